// The game's player with its real parts: the five model frames and the two
// sounds of the demo game, the pointer warped in the window, and the model
// drawn behind the camera's target unless the view is first-person.

#include <gtest/gtest.h>

#include <GL/gl.h>

#include "src/player/Player.h"
#include "support/Animated3DModel.h"
#include "support/GLManager.h"
#include "support/Scene3D.h"
#include "support/SoundManager.h"
#include "tests/common/TempDir.h"
#include "tests/common/TestWindow.h"

namespace {

const Color black(0, 0, 0, 255);

// Frames until a motion to (x, y) arrives; false when none does.
bool pointerArrivesAt(int x, int y) {
  return pumpUntil([&] {
    for (const MouseEvent& event : GLManager::mouseEvents)
      if (event.x == x && event.y == y && event.kind == MOUSE_MOVED) return true;
    return false;
  });
}

// How many pixels of the picture are not black, counted on a 10-pixel grid.
int inkedPixels() {
  int count = 0;
  for (int y = 0; y < 600; y += 10)
    for (int x = 0; x < 800; x += 10)
      if (readPixel(x, y) != black) ++count;
  return count;
}

class PlayerPictures : public testing::Test {
 protected:
  void SetUp() override {
    resetTestWindow();
    scene = GLManager::scene3D;
    scene->fov = 90;
    scene->lighting = false;
  }
  void TearDown() override {
    scene->fov = 110;
    scene->camera.position = Float3(0.f, 0.f, 0.f);
    scene->camera.setRotation(Float3(0.f, 0.f, 0.f));
  }
  // The camera 30 units behind (0, 10, 0), the picture cleared, the player drawn.
  void drawFromBehind(Player& player) {
    GLManager::clearScreen(black);
    scene->placeCamera(Float3(0.f, 10.f, 0.f), 30);
    glColor4ub(255, 255, 255, 255);
    player.draw();
  }

  Scene3D* scene = nullptr;
};

TEST_F(PlayerPictures, TheGamesPlayerTakesItsModelAndSoundsAndCentresThePointer) {
  xdotool({"mousemove", "--window", testWindowId(), "10", "10"});
  ASSERT_TRUE(pointerArrivesAt(10, 10));
  WorkingDirectory game(CUBEWRIGHT_SOURCE_DIR "/game");
  SoundManager sounds("cubewright");
  Player player(sounds, scene->camera, GLManager::windowSize);
  EXPECT_TRUE(pointerArrivesAt(400, 300));
  EXPECT_EQ(5u, player.model->frames.size());
  EXPECT_EQ(sounds.getSound("sound/walk.wav"), player.soundWalk);
  EXPECT_EQ(sounds.getSound("sound/jump.wav"), player.soundJump);
  EXPECT_EQ(2u, sounds.sounds.size());
}

TEST_F(PlayerPictures, TheModelIsDrawnAtThePlayerUnlessTheViewIsFirstPerson) {
  WorkingDirectory game(CUBEWRIGHT_SOURCE_DIR "/game");
  SoundManager sounds("cubewright");
  Player player(sounds, scene->camera, GLManager::windowSize);
  player.model->playing = false;

  drawFromBehind(player);
  EXPECT_NE(black, readPixel(400, 300)) << "the head lies 10 up, where the camera looks";
  EXPECT_EQ(black, readPixel(400, 100)) << "nothing above the head";
  const int inked = inkedPixels();
  EXPECT_GT(inked, 20);
  EXPECT_LT(inked, 800) << "a figure, not the whole picture";

  // Moved 10 to the right, the figure leaves the middle of the picture (the
  // vertical field of view is 90 degrees: 300 pixels a unit at distance 1).
  player.position() = Float3(10.f, 0.f, 0.f);
  drawFromBehind(player);
  float after[16];
  glGetFloatv(GL_MODELVIEW_MATRIX, after);
  EXPECT_EQ(black, readPixel(400, 300));
  EXPECT_NE(black, readPixel(400 + 10 * 300 / 30, 300));
  for (int i = 0; i < 16; ++i) EXPECT_EQ(scene->viewMatrix[i], after[i]) << "the matrix comes back, " << i;

  player.position() = Float3();
  for (float distance : {1.f, 0.f}) {
    player.cameraDistance = distance;
    drawFromBehind(player);
    EXPECT_EQ(0, inkedPixels()) << "first-person at " << distance;
  }
}

}  // namespace
