#include "Editor3DWorldGeneration.h"

#include <algorithm>
#include <cstdint>
#include <iostream>

#include "src/editor/ZonePlacer.h"
#include "src/world/CubeTypeManager.h"
#include "src/world/WorldIndexator.h"
#include "support/FatalReport.h"
#include "support/FileManager.h"
#include "support/Image.h"

const GeneratorOption generatorOptions[4] = {
    {"Configure number of additional random cubes",
     {{"None", 0},
      {"From 0 to 20", 20},
      {"From 0 to 50", 50},
      {"From 0 to 100", 100},
      {"From 0 to 250", 250},
      {"From 0 to 600", 600},
      {"From 0 to 1000", 1000}},
     &GeneratorSettings::nbAdditionalRandomCubes},
    {"Configure heightmap accuracy",
     {{"Subdivision 1 cube: very accurate", 1},
      {"Subdivision 2 cubes", 2},
      {"Subdivision 4 cubes", 4},
      {"Subdivision 8 cubes", 8}},
     &GeneratorSettings::heightmapSubdivision},
    {"Configure heightmap height factor",
     {{"x1 (small)", 1}, {"x2 (medium)", 2}, {"x4 (big)", 4}},
     &GeneratorSettings::heightmapHeightFactor},
    {"Configure number of custom objects",
     {{"None", 0}, {"From 0 to 5", 5}, {"From 0 to 20", 20}, {"From 0 to 100", 100}},
     &GeneratorSettings::nbCustomObjects},
};

namespace {

typedef Editor3DWorldGeneration::Box Box;

// Random cubes come in four sizes, made in this order.
enum CubeCategory { CUBE_BIG, CUBE_MEDIUM, CUBE_SMALL, CUBE_SINGLE, CUBE_CATEGORIES };

// The category of a draw from 0 to 99: 5 % big, 20 % medium, 37 % small.
CubeCategory cubeCategory(int percent) {
  if (percent < 5) return CUBE_BIG;
  if (percent < 25) return CUBE_MEDIUM;
  if (percent < 62) return CUBE_SMALL;
  return CUBE_SINGLE;
}

// Where a random cube starts, relative to the region's centre: on the slab,
// or on the slope of a hillside.
Int3 randomCubeBase(int variant, int dx, int dz) {
  const int heights[5] = {0, dx, -dx, dz, -dz};
  return Int3(dx, heights[variant], dz);
}

// Bar i of a hillside (i from -h to h - 1), relative to the region's centre:
// one cube square in section and R + 1 cubes long.
Box hillsideBar(int variant, int i, int h) {
  switch (variant) {
    case 1:  // rises toward +x
      return {Int3(i, i, -h), Int3(i + 1, i + 1, h + 1)};
    case 2:  // falls toward +x
      return {Int3(i, -i - 1, -h), Int3(i + 1, -i, h + 1)};
    case 3:  // rises toward +z
      return {Int3(-h, i, i), Int3(h + 1, i + 1, i + 1)};
    default:  // 4: falls toward +z
      return {Int3(-h, -i - 1, i), Int3(h + 1, -i, i + 1)};
  }
}

Box shifted(const Box& box, const Int3& offset) { return {box.lo + offset, box.hi + offset}; }

// Raises `cube` onto the first listed box it meets, again from the first box
// after every move, until it meets none. A cube meets a box when, on every
// axis, its upper corner reaches the box's lower one and its lower corner
// lies below the box's upper one: touching a box's low face counts, resting
// on its top does not. Each move raises the cube, so the walk ends.
void stackOn(const std::vector<Box>& boxes, Box& cube) {
  for (size_t k = 0; k < boxes.size();) {
    const Box& box = boxes[k];
    if (!(cube.hi >= box.lo && cube.lo < box.hi)) {
      ++k;
      continue;
    }
    const int rise = box.hi.y() - cube.lo.y();
    cube.lo[1] += rise;
    cube.hi[1] += rise;
    k = 0;
  }
}

// The height an object at (x, z) stands on: the top of the first listed box,
// wherever it lies, raised to the top of any later, higher box that holds
// (x, z) strictly inside its ground plan.
int objectHeight(const std::vector<Box>& boxes, int x, int z) {
  int y = boxes.front().hi.y();
  for (size_t k = 1; k < boxes.size(); ++k) {
    const Box& box = boxes[k];
    if (box.hi.y() > y && box.lo.x() < x && x < box.hi.x() && box.lo.z() < z && z < box.hi.z()) y = box.hi.y();
  }
  return y;
}

bool objectTypeExists(const GenerationTypes& types) {
  return types.objectType >= 0 && types.objectType < types.objectTypeCount;
}

void checkRegionsPerSide(int regionsPerSide) {
  CHECK_MSG(regionsPerSide > 0 && regionsPerSide % 2 == 0,
            "Editor3DWorldGeneration : " + std::to_string(regionsPerSide) + " regions per side, not a positive even number");
}

}  // namespace

Editor3DWorldGeneration::Editor3DWorldGeneration(ZonePlacer& zonePlacer, RandomSource randomSource)
    : placer(zonePlacer), random(std::move(randomSource)) {}

int Editor3DWorldGeneration::draw(int bound) {
  CHECK_MSG(bound >= 0, "Editor3DWorldGeneration : a random bound of " + std::to_string(bound));
  if (bound == 0) return 0;
  const int value = random();
  CHECK_MSG(value >= 0, "Editor3DWorldGeneration : the random source gave " + std::to_string(value));
  return value % bound;
}

bool Editor3DWorldGeneration::refused(const GenerationTypes& types) const {
  const int r = placer.cubesPerRegion();
  if (r < 2) {
    std::cout << "Generation refused: regions of " << r
              << " cube are too small, the generator needs at least 2 cubes along a region edge" << std::endl;
    return true;
  }
  const int count = placer.table.cubeTypes.count();
  if (types.cubeType < 0 || types.cubeType >= count - 1) {
    // Numbered from 1, as the editor shows them.
    std::cout << "Generation refused: the ground takes cube type " << int64_t(types.cubeType) + 1
              << " and, for its top layer, the next one, " << int64_t(types.cubeType) + 2 << "; there are " << count
              << " cube types" << std::endl;
    return true;
  }
  return false;
}

void Editor3DWorldGeneration::warnIfObjectsLeftOut(const GenerationTypes& types) const {
  if (settings.nbCustomObjects > 0 && !objectTypeExists(types))
    std::cout << "Random objects left out: script object type " << types.objectType << " does not exist (the game has "
              << types.objectTypeCount << ")" << std::endl;
}

void Editor3DWorldGeneration::generateRandomAt(const Int3& cursor, const GenerationTypes& types, int variant) {
  if (refused(types)) return;
  warnIfObjectsLeftOut(types);
  std::cout << "Generate random at " << cursor << " (type " << variant << ")" << std::flush;
  generateRegion(cursor, variant, nullptr, types);
  std::cout << std::endl;
}

bool Editor3DWorldGeneration::generateFullWorld(const Int3& cursor, int regionsPerSide, const GenerationTypes& types) {
  checkRegionsPerSide(regionsPerSide);
  if (refused(types)) return true;
  std::cout << "Generate random full world ..." << std::endl;
  if (!FileManager::fileExists(heightmapFileName)) return false;
  const PixelBlock picture = Image::loadImage(heightmapFileName, true);
  generateFromHeightmap(picture, cursor, regionsPerSide, types);
  std::cout << "... Generate random full world done." << std::endl;
  return true;
}

void Editor3DWorldGeneration::generateFromHeightmap(const PixelBlock& picture, const Int3& cursor, int regionsPerSide,
                                                    const GenerationTypes& types) {
  checkRegionsPerSide(regionsPerSide);
  CHECK_MSG(picture.data && picture.width > 0 && picture.height > 0, "Editor3DWorldGeneration : an empty heightmap");
  CHECK_MSG(settings.heightmapSubdivision > 0, "Editor3DWorldGeneration : heightmap subdivision " +
                                                   std::to_string(settings.heightmapSubdivision));
  if (refused(types)) return;
  warnIfObjectsLeftOut(types);
  const int r = placer.cubesPerRegion(), h = r / 2, half = regionsPerSide / 2;
  // A region smaller than the subdivision still takes one sample.
  const int samples = std::max(1, r / settings.heightmapSubdivision);
  RegionHeightmap map;
  map.width = map.depth = samples;
  map.cells.resize(size_t(samples) * size_t(samples));
  for (int i = -half; i < half; ++i)
    for (int j = -half; j < half; ++j) {
      sampleHeightmap(picture, i, j, regionsPerSide, map);
      generateRegion(Int3(cursor.x() + h + r * i, cursor.y(), cursor.z() + h + r * j), 0, &map, types);
    }
}

// Region (i, j) takes the picture's rectangle (i + N/2, j + N/2) of an N x N
// grid, sampled map.width x map.depth times from its top-left corner.
void Editor3DWorldGeneration::sampleHeightmap(const PixelBlock& picture, int i, int j, int regionsPerSide,
                                              RegionHeightmap& map) const {
  const int half = regionsPerSide / 2;
  const float n = float(regionsPerSide), w = float(picture.width), hgt = float(picture.height);
  const int x1 = int(w * float(i + half) / n), x2 = int(w * float(i + half + 1) / n);
  const int y1 = int(hgt * float(j + half) / n), y2 = int(hgt * float(j + half + 1) / n);
  for (int col = 0; col < map.width; ++col)
    for (int row = 0; row < map.depth; ++row) {
      const int px = x1 + (col * (x2 - x1)) / map.width;
      const int py = y1 + (row * (y2 - y1)) / map.depth;
      const int grey = picture.pixel(px, py)[0];
      map.cells[size_t(row) * size_t(map.width) + size_t(col)] = grey * settings.heightmapHeightFactor / 10 + 1;
    }
}

void Editor3DWorldGeneration::generateRegion(const Int3& centre, int variant, const RegionHeightmap* heightmap,
                                             const GenerationTypes& types) {
  const int r = placer.cubesPerRegion();
  CHECK_MSG(variant >= 0 && variant <= 4, "Editor3DWorldGeneration::generateRegion : variant " + std::to_string(variant));
  CHECK_MSG(r >= 2 && types.cubeType >= 0 && types.cubeType < placer.table.cubeTypes.count() - 1,
            "Editor3DWorldGeneration::generateRegion : cube type " + std::to_string(types.cubeType) +
                " or the next one does not exist, or regions of " + std::to_string(r) + " cubes are too small");
  if (heightmap != nullptr)
    CHECK_MSG(heightmap->width > 0 && heightmap->depth > 0 && heightmap->width <= r && heightmap->depth <= r &&
                  heightmap->cells.size() == size_t(heightmap->width) * size_t(heightmap->depth),
              "Editor3DWorldGeneration::generateRegion : a heightmap of " + std::to_string(heightmap->width) + " x " +
                  std::to_string(heightmap->depth) + " for regions of " + std::to_string(r) + " cubes");
  std::cout << "=" << std::flush;
  // Every box built, in order: random cubes stack on them, objects stand on them.
  std::vector<Box> boxes;
  buildGround(centre, variant, heightmap, types.cubeType, types.cubeType + 1, boxes);
  addRandomCubes(centre, variant, types.cubeType, types.cubeType + 1, boxes);
  addRegionObjects(centre, types, boxes);
}

void Editor3DWorldGeneration::addCubesWithTopLayer(const Int3& a, const Int3& b, int type, int topType) {
  if (a.y() + 1 < b.y()) {
    placer.placeZones(a, Int3(b.x(), b.y() - 1, b.z()), type);
    placer.placeZones(Int3(a.x(), b.y() - 1, a.z()), b, topType);
  } else {
    placer.placeZones(a, b, topType);
  }
}

void Editor3DWorldGeneration::buildGround(const Int3& c, int variant, const RegionHeightmap* heightmap, int type,
                                          int topType, std::vector<Box>& boxes) {
  const int h = placer.cubesPerRegion() / 2;
  if (variant == 0 && heightmap != nullptr) {
    buildHeightmapGround(c, *heightmap, type, topType, boxes);
    return;
  }
  std::vector<Box> pieces;
  if (variant == 0) {
    pieces.push_back({Int3(-h, 0, -h), Int3(h, 1, h)});  // the slab, 2h wide
  } else {
    for (int i = -h; i < h; ++i) pieces.push_back(hillsideBar(variant, i, h));
  }
  for (const Box& piece : pieces) {
    const Box placed = shifted(piece, c);
    placer.placeZones(placed.lo, placed.hi, topType);
    boxes.push_back(placed);
  }
}

// A heightmap of one height is one box over the whole region; otherwise the
// columns are cut into runs of equal height, and so are the rows, and the
// pass with fewer runs is built (the rows on a tie). Both passes also list
// their runs ended by a change of height.
void Editor3DWorldGeneration::buildHeightmapGround(const Int3& c, const RegionHeightmap& map, int type, int topType,
                                                   std::vector<Box>& boxes) {
  const int r = placer.cubesPerRegion(), h = r / 2;
  const int v = map.cells.front();
  if (std::all_of(map.cells.begin(), map.cells.end(), [v](int cell) { return cell == v; })) {
    const Box whole{c + Int3(-h, 0, -h), c + Int3(r - h, v, r - h)};
    addCubesWithTopLayer(whole.lo, whole.hi, type, topType);
    boxes.push_back(whole);
    return;
  }
  const std::vector<Box> columnRuns = heightRuns(c, map, false, boxes);
  const std::vector<Box> rowRuns = heightRuns(c, map, true, boxes);
  for (const Box& run : columnRuns.size() < rowRuns.size() ? columnRuns : rowRuns) {
    addCubesWithTopLayer(run.lo, run.hi, type, topType);
    boxes.push_back(run);
  }
}

std::vector<Box> Editor3DWorldGeneration::heightRuns(const Int3& c, const RegionHeightmap& map, bool alongRows,
                                                     std::vector<Box>& boxes) const {
  std::vector<Box> runs;
  const int lines = alongRows ? map.depth : map.width;
  const int cellsPerLine = alongRows ? map.width : map.depth;
  for (int line = 0; line < lines; ++line) {
    Box run;
    int height = 0;
    for (int k = 0; k < cellsPerLine; ++k) {
      const int col = alongRows ? k : line, row = alongRows ? line : k;
      const Box cell = cellBox(c, map, col, row);
      if (k > 0 && map.at(col, row) == height) {
        run.hi = cell.hi;
        continue;
      }
      if (k > 0) {  // a change of height ends the run
        runs.push_back(run);
        boxes.push_back(run);
      }
      run = cell;
      height = map.at(col, row);
    }
    runs.push_back(run);
  }
  return runs;
}

Box Editor3DWorldGeneration::cellBox(const Int3& c, const RegionHeightmap& map, int col, int row) const {
  const int r = placer.cubesPerRegion(), h = r / 2;
  return {c + Int3(col * r / map.width - h, 0, row * r / map.depth - h),
          c + Int3((col + 1) * r / map.width - h, map.at(col, row), (row + 1) * r / map.depth - h)};
}

void Editor3DWorldGeneration::addRandomCubes(const Int3& c, int variant, int type, int topType,
                                             std::vector<Box>& boxes) {
  const int r = placer.cubesPerRegion(), h = r / 2;
  const int count = draw(settings.nbAdditionalRandomCubes);
  int perCategory[CUBE_CATEGORIES] = {};
  for (int k = 0; k < count; ++k) perCategory[cubeCategory(draw(100))]++;
  for (int category = 0; category < CUBE_CATEGORIES; ++category)
    for (int k = 0; k < perCategory[category]; ++k) {
      const int dx = draw(r) - h;
      const int dz = draw(r) - h;
      Box cube = randomCube(category, c + randomCubeBase(variant, dx, dz));
      stackOn(boxes, cube);
      cube.lo[0] = std::max(cube.lo[0], c.x() - h);
      cube.lo[2] = std::max(cube.lo[2], c.z() - h);
      cube.hi[0] = std::min(cube.hi[0], c.x() + h);
      cube.hi[2] = std::min(cube.hi[2], c.z() + h);
      if (!(cube.lo < cube.hi)) continue;  // clamped away on some axis
      boxes.push_back(cube);
      addCubesWithTopLayer(cube.lo, cube.hi, type, topType);
    }
}

// Each corner takes its draws axis by axis in the order z, y, x, the lower
// corner first.
Box Editor3DWorldGeneration::randomCube(int category, const Int3& base) {
  auto offset = [&](bool upper) {
    switch (category) {
      case CUBE_BIG: {
        const int first = 1 + draw(3);
        return first * (1 + draw(3));
      }
      case CUBE_MEDIUM:
        return 1 + draw(3);
      case CUBE_SMALL:
        return (upper ? 1 : 0) + draw(2);
      default:
        return upper ? 1 : 0;
    }
  };
  Box cube;
  for (int axis = 2; axis >= 0; --axis) cube.lo[axis] = base[axis] - offset(false);
  for (int axis = 2; axis >= 0; --axis) cube.hi[axis] = base[axis] + offset(true);
  return cube;
}

void Editor3DWorldGeneration::addRegionObjects(const Int3& c, const GenerationTypes& types,
                                               const std::vector<Box>& boxes) {
  if (!objectTypeExists(types)) return;
  const int r = placer.cubesPerRegion(), h = r / 2;
  const int count = draw(settings.nbCustomObjects);
  for (int k = 0; k < count; ++k) {
    const int x = c.x() - h + draw(r);
    const int z = c.z() - h + draw(r);
    placer.placeObject(Int3(x, objectHeight(boxes, x, z), z), types.objectType, types.objectTypeCount);
  }
}

void Editor3DWorldGeneration::addRandomObjects(int regionsPerSide, const GenerationTypes& types, int cursorX,
                                               int cursorZ) {
  checkRegionsPerSide(regionsPerSide);
  if (!objectTypeExists(types)) {
    std::cout << "No random objects: script object type " << types.objectType << " does not exist (the game has "
              << types.objectTypeCount << ")" << std::endl;
    return;
  }
  const int r = placer.cubesPerRegion(), h = r / 2, half = regionsPerSide / 2;
  for (int i = -half; i < half; ++i)
    for (int j = -half; j < half; ++j) {
      const int cx = cursorX + i * r, cz = cursorZ + j * r;
      const int count = draw(settings.nbCustomObjects);
      std::cout << "Generate " << count << " random objects on " << cx << " x " << cz << std::endl;
      for (int k = 0; k < count; ++k) {
        const int x = cx + h - draw(r);
        const int z = cz + h - draw(r);
        placer.placeObjectOnGround(x, z, types.objectType, types.objectTypeCount);
      }
    }
}
