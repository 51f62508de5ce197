/*
 * Draws the water around the camera once a frame. drawWater sets the square's edge to four view
 * distances, with one texture repetition per 50 units, and update snaps its centre to the grid and
 * takes the bobbing height. draw then reads size, tileCount, centreX, centreZ and heightCurrent,
 * so update must run first. It draws either one double-sided square at the bobbing height or, with
 * waves on, eight flat frame pieces and a 7 x 7 wave patch at the deep level, optionally with deep
 * layers beneath. The under-water tint is a separate 2D step.
 */
#include "Water.h"

#include <GL/gl.h>

#include <cmath>
#include <cstdlib>

#include "support/DrawingRoutines.h"
#include "support/FatalReport.h"
#include "support/GLManager.h"
#include "support/Image.h"
#include "support/Scene3D.h"
#include "support/SpriteManager.h"
#include "support/XMLSimple.h"

namespace {

const char* const surfacePicture = "water.png";
const char* const underPicture = "water_sub.png";
const float tileSize = 50;          // world units per texture repetition of the square
const float deepDrop = 5;           // the deep level lies this far under the bobbing
const float patchHalf = 175;        // half the edge of the wave patch (7 squares of 50)
const float frameTilesPerUnit = 0.02f;
const int patchReach = 3;           // wave squares on each side of the centre one
// heightCurrent stays within [-1, 1], so the sine's argument stays within about ±0.785 and the
// crest reaches at most about 0.707 of wavesAmplitude.
const float quarterTurnPerHeight = 0.7853982f;

// Without a sprite manager both sprites stay null, and everything is then drawn with texture id 0.
unsigned int textureOf(const Sprite* sprite) { return sprite != nullptr ? sprite->images[0]->textureId : 0; }

// The camera's view, moved to `at`.
void placeAt(const float viewMatrix[16], const Float3& at) {
  // Loading the view matrix replaces the modelview rather than adding to it, so each piece is
  // placed from the camera's view alone and placements never pile up.
  glLoadMatrixf(viewMatrix);
  glTranslatef(at.x(), at.y(), at.z());
}

// Seen from above and from below.
void drawDoubleSided(unsigned int texture, const Float2& size, const Float2& tiles) {
  drawHorizontalQuad(size, static_cast<int>(texture), tiles, true);
  drawHorizontalQuad(size, -1, tiles, false);
}

}  // namespace

WaterSettings WaterSettings::fromConfig(XMLSimple& config) {
  WaterSettings settings;
  settings.deepAmplitude = static_cast<float>(config.getDouble("water_deep_amplitude"));
  settings.multiLayered = config.getBool("enable_multi_layered_water");
  settings.waves = config.getBool("enable_water_waves");
  settings.wavesAmplitude = static_cast<float>(config.getDouble("water_waves_amplitude"));
  return settings;
}

Water::Water(float cubeSize, const WaterSettings& settings, SpriteManager* sprites)
    : cubeSize(cubeSize), settings(settings), sprites(sprites) {
  if (sprites == nullptr) return;
  surfaceSprite = sprites->createSprite(surfacePicture, HOTSPOT_TOP_LEFT);
  underSprite = sprites->createSprite(underPicture, HOTSPOT_TOP_LEFT);
}

Water::~Water() {
  if (sprites == nullptr) return;
  sprites->removeSprite(surfaceSprite);
  sprites->removeSprite(underSprite);
}

// Traced: 1000 ms gives 1000 * 4 / 4000 - 1 = 0, and 2000 gives 1. 3000 gives 1 - 1000 * 4 / 4000
// = 0, and -1000 folds to 3000 and so also gives 0.
float Water::heightAt(int64_t timeMilliseconds) {
  // The remainder of a negative reading is negative: fold it into the period.
  int64_t phase = timeMilliseconds % PERIOD;
  if (phase < 0) phase += PERIOD;
  const float t = static_cast<float>(phase);
  const float half = PERIOD / 2;
  return t <= half ? t * 4 / PERIOD - 1 : 1 - (t - half) * 4 / PERIOD;
}

// Truncation snaps towards zero: 74 gives 50 and -74 gives -50, so the cell around the origin is
// 100 units wide.
float Water::snapToGrid(float coordinate) { return std::trunc(coordinate / GRID) * GRID; }

float Water::waveCornerShare(int i, int j, bool plusX, bool plusZ) {
  // Corners on the patch's outer border, at x or z = ±175, get share 0 and so meet the flat frame
  // at the deep level.
  const bool onEdge = (plusX ? i == patchReach : i == -patchReach) || (plusZ ? j == patchReach : j == -patchReach);
  if (onEdge) return 0;
  // a and b count corner lines out from the centre square, and both squares that share a corner
  // give it the same parity. For example, x = -25 is a = 0 from square 0's -x side and a = 2 from
  // square -1's +x side, so neighbouring squares meet without gaps.
  const int a = std::abs(i) + (plusX ? 1 : 0);
  const int b = std::abs(j) + (plusZ ? 1 : 0);
  if (a % 2 == 0 && b % 2 == 0) return 1;
  if (a % 2 == 1 && b % 2 == 1) return -1;
  return 0;
}

void Water::drawWater(float viewDistance, const Scene3D& scene, int64_t timeMilliseconds) {
  size = 2 * (2 * viewDistance);
  tileCount = std::trunc(size / tileSize);
  update(scene.camera.position, timeMilliseconds);
  draw(scene.viewMatrix);
}

void Water::update(const Float3& cameraPosition, int64_t timeMilliseconds) {
  centreX = snapToGrid(cameraPosition.x());
  centreZ = snapToGrid(cameraPosition.z());
  heightCurrent = heightAt(timeMilliseconds);
}

float Water::deepLevel() const { return heightCurrent * settings.deepAmplitude - deepDrop; }

void Water::draw(const float viewMatrix[16]) {
  glMatrixMode(GL_MODELVIEW);
  // The push and pop keep the caller's modelview, because placeAt overwrites it for every piece.
  glPushMatrix();
  glEnable(GL_TEXTURE_2D);
  glPolygonMode(GL_BACK, GL_LINE);
  glPolygonMode(GL_FRONT, GL_FILL);
  glCullFace(GL_BACK);
  glEnable(GL_CULL_FACE);
  if (settings.multiLayered) drawDeepLayers(viewMatrix);
  if (settings.waves) {
    drawWaveFrame(viewMatrix);
    drawWavePatch(viewMatrix);
  } else {
    // Without waves, the single square bobs at the bare height in [-1, 1] rather than at the deep
    // level.
    placeAt(viewMatrix, Float3(centreX, heightCurrent, centreZ));
    drawDoubleSided(textureOf(surfaceSprite), Float2(size, size), Float2(tileCount, tileCount));
  }
  glPopMatrix();
}

void Water::drawDeepLayers(const float viewMatrix[16]) const {
  // Three layers, at 60, 40 and 20 units under the deep level; the steps are whole numbers, so the
  // float loop counts exactly.
  for (float drop = -60; drop <= -20; drop += 20) {
    placeAt(viewMatrix, Float3(centreX, deepLevel() + drop, centreZ));
    drawDoubleSided(textureOf(underSprite), Float2(size, size), Float2(tileCount, tileCount));
  }
}

// Eight flat pieces at the deep level around the wave patch: the square
// minus the patch, split into a 3 x 3 grid whose middle is the patch.
void Water::drawWaveFrame(const float viewMatrix[16]) const {
  // For size 2000: half is 1000, a side piece is 825 wide, and its middle lies 587.5 from the
  // centre, so it spans 175 to 1000 and meets the patch's edge at 175.
  const float half = size / 2;
  const float middle = (half + patchHalf) / 2;  // from the centre to the middle of a piece
  const float width = half - patchHalf;         // of a piece beside the patch
  for (int sx = -1; sx <= 1; ++sx) {
    for (int sz = -1; sz <= 1; ++sz) {
      if (sx == 0 && sz == 0) continue;
      const Float2 piece(sx == 0 ? 2 * patchHalf : width, sz == 0 ? 2 * patchHalf : width);
      placeAt(viewMatrix, Float3(centreX + sx * middle, deepLevel(), centreZ + sz * middle));
      drawHorizontalQuad(piece, static_cast<int>(textureOf(surfaceSprite)), piece * frameTilesPerUnit, false);
    }
  }
}

// 7 x 7 squares of 50 around the centre, their corners raised and lowered
// by the crest height of the moment.
void Water::drawWavePatch(const float viewMatrix[16]) const {
  CHECK(-1.f <= heightCurrent && heightCurrent <= 1.f);
  const float crest = std::sin(heightCurrent * quarterTurnPerHeight) * settings.wavesAmplitude;
  placeAt(viewMatrix, Float3(centreX, deepLevel(), centreZ));
  const int texture = static_cast<int>(textureOf(surfaceSprite));
  for (int i = -patchReach; i <= patchReach; ++i) {
    for (int j = -patchReach; j <= patchReach; ++j) {
      // Square -3 starts at x = -175 and square 3 ends at 175, so the patch exactly fills the
      // frame's 350-wide hole.
      const float x0 = tileSize * i - tileSize / 2, x1 = x0 + tileSize;
      const float z0 = tileSize * j - tileSize / 2, z1 = z0 + tileSize;
      const Float3 corners[4] = {Float3(x0, crest * waveCornerShare(i, j, false, false), z0),
                                 Float3(x0, crest * waveCornerShare(i, j, false, true), z1),
                                 Float3(x1, crest * waveCornerShare(i, j, true, true), z1),
                                 Float3(x1, crest * waveCornerShare(i, j, true, false), z0)};
      drawCornerQuad(texture, corners, Float2(1.f, 1.f));
    }
  }
}

void Water::drawUnderWaterTint(const Float3& cameraPosition, const Int2& viewSize) const {
  // Only the bobbing height is compared, not the deep level. A NaN on either side fails the test
  // and leaves the screen untinted.
  if (!(heightCurrent > cameraPosition.y())) return;
  const Color remembered = GLManager::getCurrentColor();
  GLManager::setCurrentColor(underWaterColor);
  drawRect(Int2(0, 0), viewSize, true);
  GLManager::setCurrentColor(remembered);
}
