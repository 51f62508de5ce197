// The water in the picture: the surface where the clock puts it, seen from
// above and below, the deep layers, the wave patch, and the blue tint of the
// 2D pass under water. Pictures of one colour each, so a pixel tells which
// layer it shows.

#include <gtest/gtest.h>

#include <GL/gl.h>

#include <climits>
#include <cstdlib>
#include <memory>

#include "src/world/Water.h"
#include "support/GLManager.h"
#include "support/Scene2D.h"
#include "support/Scene3D.h"
#include "support/SpriteManager.h"
#include "tests/common/ImageWriters.h"
#include "tests/common/TempDir.h"
#include "tests/common/TestWindow.h"

namespace {

const Color black(0, 0, 0, 255);
const Color surfaceColour(40, 200, 240, 255);
const Color underColour(200, 40, 40, 255);

class WaterPictures : public testing::Test {
 protected:
  void SetUp() override {
    resetTestWindow();
    ASSERT_TRUE(writePicture(dir.file("water.png"), 8, 8, false, [](int, int) { return surfaceColour; }));
    ASSERT_TRUE(writePicture(dir.file("water_sub.png"), 8, 8, false, [](int, int) { return underColour; }));
    scene = GLManager::scene3D;
    scene->fov = 90;
    scene->lighting = false;
    scene->farPlane = 3000;
  }
  void TearDown() override {
    water.reset();
    scene->fov = 110;
    scene->farPlane = 10000;
    scene->camera.position = Float3(0.f, 0.f, 0.f);
    scene->camera.setRotation(Float3(0.f, 0.f, 0.f));
    EXPECT_TRUE(GLManager::spriteManager->sprites.empty()) << "the water releases its sprites";
  }

  void makeWater(const WaterSettings& settings) {
    WorkingDirectory inGame(dir.path());
    water.reset(new Water(1.f, settings, GLManager::spriteManager));
  }
  // What the middle of the picture shows from `eye`, looking straight down
  // (pitch -90) or up (90), with the water drawn at `time`.
  Color seen(const Float3& eye, float pitch, int64_t time) {
    scene->camera.position = eye;
    scene->camera.setRotation(Float3(pitch, 0.f, 0.f));
    GLManager::clearScreen(black);
    scene->apply();
    glColor4ub(255, 255, 255, 255);
    water->drawWater(1500, *scene, time);
    return readPixel(400, 300);
  }

  TempDir dir;
  Scene3D* scene = nullptr;
  std::unique_ptr<Water> water;
};

TEST_F(WaterPictures, TheSurfaceBobsBetweenMinusOneAndOneUnderTheCamera) {
  testing::internal::CaptureStdout();
  makeWater(WaterSettings());
  const std::string loaded = testing::internal::GetCapturedStdout();
  EXPECT_NE(std::string::npos, loaded.find("Loading image 'water.png'")) << loaded;
  EXPECT_NE(std::string::npos, loaded.find("Loading image 'water_sub.png'")) << loaded;

  EXPECT_EQ(surfaceColour, seen(Float3(1234.f, 20.f, -987.f), -90, 0));
  EXPECT_EQ(6000.f, water->size);
  EXPECT_EQ(120.f, water->tileCount);
  EXPECT_EQ(1200.f, water->centreX);
  EXPECT_EQ(-950.f, water->centreZ);
  for (const Int2& corner : {Int2(0, 0), Int2(799, 0), Int2(0, 599), Int2(799, 599)})
    EXPECT_EQ(surfaceColour, readPixel(corner.x(), corner.y())) << "the square fills the view";

  const struct {
    float eyeHeight, pitch;
    int64_t time;
    bool showsSurface;
    const char* what;
  } cases[] = {
      {0.5f, -90, 0, true, "above low water, looking down"},
      {0.5f, -90, 2000, false, "below high water, looking down"},
      {0.5f, 90, 2000, true, "below high water, looking up: the surface has two sides"},
      {0.5f, 90, 0, false, "above low water, looking up"},
      {0.5f, -90, -4000, true, "a clock reading below 0 is low water too"},
  };
  for (const auto& c : cases)
    EXPECT_EQ(c.showsSurface ? surfaceColour : black, seen(Float3(10.f, c.eyeHeight, 10.f), c.pitch, c.time)) << c.what;
}

TEST_F(WaterPictures, DeepLayersLieTwentyToSixtyUnitsUnderTheDeepLevel) {
  WaterSettings settings;
  settings.multiLayered = true;
  makeWater(settings);
  // The first layer is at -5 - 20: between the surface and it, looking down
  // shows the layer; under the last one, at -65, nothing lies below.
  EXPECT_EQ(underColour, seen(Float3(0.f, -10.f, 0.f), -90, 0));
  EXPECT_EQ(underColour, seen(Float3(0.f, -10.f, 0.f), -90, 2000));
  EXPECT_EQ(black, seen(Float3(0.f, -70.f, 0.f), -90, 0));
  EXPECT_EQ(surfaceColour, seen(Float3(0.f, -10.f, 0.f), 90, 0));

  makeWater(WaterSettings());
  EXPECT_EQ(black, seen(Float3(0.f, -10.f, 0.f), -90, 0)) << "no layers unless asked for";
}

// With waves the surface is a patch of waves under the camera inside a flat
// frame, both at the deep level 5 under the bobbing square; the patch's
// check of the height holds for any clock reading.
TEST_F(WaterPictures, WavesLieAtTheDeepLevelForAnyClockReading) {
  WaterSettings settings;
  settings.waves = true;
  settings.wavesAmplitude = 1;
  makeWater(settings);
  for (int64_t time : {int64_t(0), int64_t(1000), int64_t(-1), int64_t(INT_MIN), int64_t(INT_MAX)}) {
    EXPECT_EQ(surfaceColour, seen(Float3(30.f, -3.f, 30.f), -90, time)) << time << " ms: the patch below";
    // From 300 up the picture's corners lie beyond the patch, on the frame.
    EXPECT_EQ(surfaceColour, seen(Float3(30.f, 300.f, 30.f), -90, time)) << time << " ms";
    for (const Int2& corner : {Int2(0, 0), Int2(799, 0), Int2(0, 599), Int2(799, 599)})
      EXPECT_EQ(surfaceColour, readPixel(corner.x(), corner.y())) << time << " ms: the frame at " << corner;
  }
  makeWater(WaterSettings());
  EXPECT_EQ(black, seen(Float3(30.f, -3.f, 30.f), -90, 0)) << "the flat square is at -1, above the camera";
}

TEST_F(WaterPictures, BelowTheSurfaceThe2DPassIsTintedBlue) {
  makeWater(WaterSettings());
  water->update(Float3(), 1800);
  ASSERT_NEAR(0.8f, water->heightCurrent, 1e-6f);
  const Int2 view = GLManager::scene2D->virtualSize;
  const struct {
    float eyeHeight;
    bool tinted;
  } cases[] = {{0.5f, true}, {0.79f, true}, {0.9f, false}};
  for (const auto& c : cases) {
    start2DPicture();
    GLManager::setCurrentColor(Color(255, 0, 255, 255));
    water->drawUnderWaterTint(Float3(0.f, c.eyeHeight, 0.f), view);
    for (const Int2& pixel : {Int2(0, 0), Int2(400, 300), Int2(799, 599)}) {
      const Color shown = readPixel(pixel.x(), pixel.y());
      // (0, 104, 255) at alpha 128 over black.
      const Color expected = c.tinted ? Color(0, 52, 128, 255) : black;
      EXPECT_LE(std::abs(shown.g - expected.g) + std::abs(shown.b - expected.b) + shown.r, 2)
          << "camera at " << c.eyeHeight << ", pixel " << pixel << ": " << shown;
    }
    EXPECT_EQ(Color(255, 0, 255, 255), GLManager::getCurrentColor()) << "the colour comes back";
  }
}

}  // namespace
