#pragma once
// The world's one endless water surface around the plane y = 0. Nothing of
// it is stored: every frame a textured square centred under the camera (on
// a 50-unit grid) is drawn, bobbing between -1 and 1 in a triangle wave of
// 4000 ms, optionally with darker layers below it and a patch of waves near
// the camera. Below the surface the 2D pass tints the screen blue.
//
// The owner reads the settings once and gives the time to every frame, so
// the water reads no clock and no configuration of its own.

#include <cstdint>

#include "support/BasicVector.h"
#include "support/Color.h"

class Scene3D;
class Sprite;
class SpriteManager;
class XMLSimple;

struct WaterSettings {
  float deepAmplitude = 0;    // how far the deep layers and the wave patch follow the bobbing
  bool multiLayered = false;  // darker layers 20, 40 and 60 units under the deep level
  bool waves = false;         // a frame and a patch of waves in place of the flat square
  float wavesAmplitude = 0;   // height of the waves' crests

  // "water_deep_amplitude", "enable_multi_layered_water", "enable_water_waves"
  // and "water_waves_amplitude"; absent keys read as 0 or false.
  static WaterSettings fromConfig(XMLSimple& config);
};

class Water {
 public:
  static constexpr int PERIOD = 4000;  // milliseconds from low water to low water
  static constexpr float GRID = 50;    // the square's centre snaps to this grid

  // Takes the pictures "water.png" (surface) and "water_sub.png" (deep
  // layers) from `sprites`; without a sprite manager (tests, tools) the water
  // keeps its books but has no pictures.
  Water(float cubeSize, const WaterSettings& settings, SpriteManager* sprites);
  ~Water();
  Water(const Water&) = delete;
  Water& operator=(const Water&) = delete;

  // The surface height at a clock reading: from -1 up to 1 and back every
  // PERIOD. Any reading gives a height in [-1, 1], also a negative one (a
  // clock that wrapped or stepped back).
  static float heightAt(int64_t timeMilliseconds);
  // A coordinate snapped to the grid, towards zero.
  static float snapToGrid(float coordinate);
  // The height of a wave-patch corner, as a share of the crest height: the
  // corner lies on the `plusX` or -x side of patch square `i` (-3 to 3) and
  // on the `plusZ` or -z side of square `j`. Crests and troughs alternate,
  // and the patch's outer edge stays level.
  static float waveCornerShare(int i, int j, bool plusX, bool plusZ);

  // Once a drawn frame, after the regions: a square four view distances
  // wide, placed by update, then drawn in the view of the last 3D apply.
  void drawWater(float viewDistance, const Scene3D& scene, int64_t timeMilliseconds);
  // Centres the square under the camera and sets the height of the moment.
  void update(const Float3& cameraPosition, int64_t timeMilliseconds);
  // Draws the square (or the frame and waves) and the deep layers.
  void draw(const float viewMatrix[16]);
  // In the 2D pass: fills a 2D view of `viewSize` with the under-water
  // colour when the camera lies below the surface; the colour is put back.
  void drawUnderWaterTint(const Float3& cameraPosition, const Int2& viewSize) const;

  float size = 30;      // edge of the drawn square, world units
  float tileCount = 0;  // texture repetitions across it, one per 50 units
  float cubeSize;
  Sprite* surfaceSprite = nullptr;
  Sprite* underSprite = nullptr;
  Color underWaterColor{0, 104, 255, 128};
  float centreX = 0, centreZ = 0;  // the camera snapped to the grid
  float heightCurrent = -1;        // always within [-1, 1]
  WaterSettings settings;

 private:
  float deepLevel() const;
  void drawDeepLayers(const float viewMatrix[16]) const;
  void drawWaveFrame(const float viewMatrix[16]) const;
  void drawWavePatch(const float viewMatrix[16]) const;

  SpriteManager* sprites;
};
