#pragma once
// Terrain and random things made on the editor's command, all on the lattice
// and placed through the zone placer:
//   - one region of ground around a point: a flat slab or one of four
//     staircase hillsides (generateRandomAt);
//   - N x N regions of ground whose column heights are the grey levels of a
//     heightmap picture (generateFullWorld);
//   - random cube boxes stacked on what a generated region holds, and random
//     script objects standing on it (both part of generateRegion);
//   - random script objects on whatever ground N x N squares hold
//     (addRandomObjects).
// Every random choice is one number of the random source taken modulo a
// bound, in a fixed order; a bound of 0 takes no number. The game's source is
// rand(), never seeded, so each run of the game makes the same terrain.

#include <functional>
#include <string>
#include <vector>

#include "support/BasicVector.h"

class ZonePlacer;
struct PixelBlock;

// Random numbers from 0 up, like rand().
typedef std::function<int()> RandomSource;

// The generator's settings, chosen in the editor's option windows.
struct GeneratorSettings {
  int nbAdditionalRandomCubes = 0;  // bound of the random cube boxes per generated region
  int heightmapSubdivision = 2;     // edge, in cubes, of the ground square one heightmap sample covers
  int heightmapHeightFactor = 2;    // a sample's height is grey x factor / 10 + 1 cubes
  int nbCustomObjects = 0;          // bound of the random script objects per region
};

// An option window of the editor: its title, its choices and the setting
// they set.
struct GeneratorOption {
  struct Choice {
    const char* text;
    int value;
  };
  const char* title;
  std::vector<Choice> choices;
  int GeneratorSettings::*setting;
};
// The four option windows, in the order of GeneratorSettings.
extern const GeneratorOption generatorOptions[4];

// What a generation makes its things of.
struct GenerationTypes {
  int cubeType;         // the ground's body; cubeType + 1 makes its top layer
  int objectType;       // the random script objects' type
  int objectTypeCount;  // the script object types the game has
};

// Column heights over one region, in cubes (1 or more): `width` columns along
// x by `depth` rows along z.
struct RegionHeightmap {
  int width = 0;
  int depth = 0;
  std::vector<int> cells;  // cell (col, row) at row * width + col

  int at(int col, int row) const { return cells[size_t(row) * size_t(width) + size_t(col)]; }
};

class Editor3DWorldGeneration {
 public:
  // An axis-aligned box of lattice points from its lower to its upper corner.
  struct Box {
    Int3 lo, hi;
  };

  Editor3DWorldGeneration(ZonePlacer& placer, RandomSource random);

  // One region of ground centred on `cursor`: variant 0 a slab one cube
  // thick, 1 to 4 a hillside; then its random cubes and objects. Prints
  // "Generate random at <cursor> (type <variant>)".
  void generateRandomAt(const Int3& cursor, const GenerationTypes& types, int variant);
  // `regionsPerSide` x `regionsPerSide` regions centred on `cursor`, their
  // ground from the picture `heightmapFileName`, decoded by the image loader
  // (a damaged picture ends the program with the loader's report). False
  // when the picture file is missing, and only then.
  bool generateFullWorld(const Int3& cursor, int regionsPerSide, const GenerationTypes& types);
  // The same from a decoded picture: its first (red) byte is the grey level,
  // picture x runs along world x and picture rows along world z.
  void generateFromHeightmap(const PixelBlock& picture, const Int3& cursor, int regionsPerSide,
                             const GenerationTypes& types);
  // Random script objects on the ground of regionsPerSide x regionsPerSide
  // squares of a region's size around the column (cursorX, cursorZ).
  void addRandomObjects(int regionsPerSide, const GenerationTypes& types, int cursorX, int cursorZ);

  // One region centred on `centre`: its ground (with variant 0, from the
  // heightmap when there is one), random cubes and random objects. The cube
  // types must exist (the commands above refuse with a line when they do not).
  void generateRegion(const Int3& centre, int variant, const RegionHeightmap* heightmap, const GenerationTypes& types);
  // The box from a to b (a below b on every axis), its top layer of
  // `topType` and the rest of `type`.
  void addCubesWithTopLayer(const Int3& a, const Int3& b, int type, int topType);

  GeneratorSettings settings;
  std::string heightmapFileName = "world_heightmap.png";

 private:
  // Says in one line why a generation with `types` cannot run: regions too
  // small, or no cube type for the body or the top layer.
  bool refused(const GenerationTypes& types) const;
  // Says in one line when random objects are asked for but the object type
  // does not exist; they are then left out.
  void warnIfObjectsLeftOut(const GenerationTypes& types) const;
  // A number from 0 to bound - 1; 0 without a draw when the bound is 0.
  int draw(int bound);

  void buildGround(const Int3& c, int variant, const RegionHeightmap* heightmap, int type, int topType,
                   std::vector<Box>& boxes);
  void buildHeightmapGround(const Int3& c, const RegionHeightmap& map, int type, int topType,
                            std::vector<Box>& boxes);
  // The runs of equal height along each column (or each row) of the map.
  std::vector<Box> heightRuns(const Int3& c, const RegionHeightmap& map, bool alongRows,
                              std::vector<Box>& boxes) const;
  Box cellBox(const Int3& c, const RegionHeightmap& map, int col, int row) const;
  void addRandomCubes(const Int3& c, int variant, int type, int topType, std::vector<Box>& boxes);
  Box randomCube(int category, const Int3& base);
  void addRegionObjects(const Int3& c, const GenerationTypes& types, const std::vector<Box>& boxes);
  void sampleHeightmap(const PixelBlock& picture, int i, int j, int regionsPerSide, RegionHeightmap& map) const;

  ZonePlacer& placer;
  RandomSource random;
};
