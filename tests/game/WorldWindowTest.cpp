// The world scene in a window of its own (it sets the 3D view up for the
// rest of the process): what it loads, the sizes it gives the view, the
// fog and the sky, the full-screen picture that hides it, its collision
// answers, the editor key and the editor's part of the scene.

#include <gtest/gtest.h>

#include <GL/gl.h>

#include <filesystem>
#include <memory>

#include "src/game/World.h"
#include "src/world/CubeTypeManager.h"
#include "src/world/WorldIndexator.h"
#include "support/DeviceManager.h"
#include "support/Font.h"
#include "support/Scene2D.h"
#include "support/Scene3D.h"
#include "support/Skybox.h"
#include "support/SoundManager.h"
#include "tests/common/ImageWriters.h"
#include "tests/common/TempDir.h"
#include "tests/common/TestWindow.h"

namespace {

namespace fs = std::filesystem;

// The demo's folder with a sky of six grey pictures.
void makeGameFolder(const TempDir& game) {
  fs::copy(fs::path(CUBEWRIGHT_SOURCE_DIR) / "game", game.path(), fs::copy_options::recursive);
  for (const char* side : {"top", "bottom", "left", "right", "front", "back"})
    ASSERT_TRUE(writePicture(game.write(std::string("sky/") + side + ".png", ""), 8, 8, false,
                             [](int, int) { return Color(128, 128, 128, 255); }));
  game.write("world.xml",
             "<config><double><size_one_cube>1</size_one_cube></double>"
             "<int><size_one_region>16</size_one_region></int>"
             "<string><skybox_directory>sky</skybox_directory></string></config>");
}

TEST(WorldScene, LoadsDrawsHidesAndAnswers) {
  if (ranInOwnProcess()) return;
  ensureTestWindow();
  TempDir game;
  makeGameFolder(game);
  WorkingDirectory inGame(game.path());
  deviceManager->config = XMLSimple("world.xml");
  SoundManager sounds("cubewright");
  Font font;
  testing::internal::CaptureStdout();
  std::unique_ptr<World> world(new World(deviceManager->config, "world.dat", "world.lua", font, sounds));
  const std::string loaded = testing::internal::GetCapturedStdout();
  size_t at = 0;
  for (const char* line : {"==== Loading world done\n", "Loading image 'loading.png'\n", "==== Loading player\n",
                           "==== Player loaded\n", "==== Loading skybox\n", "Loading image 'sky/bottom.png'\n",
                           "==== Skybox loaded\n"}) {
    at = loaded.find(line, at);
    ASSERT_NE(std::string::npos, at) << "in order: " << line << loaded;
  }
  Scene3D& scene = *GLManager::scene3D;
  EXPECT_EQ(90.f, scene.fov);
  EXPECT_TRUE(scene.lighting);

  // Standing on the demo's ground, at a view distance of 1500.
  world->player->position() = Float3(24.5f, 40.f, 24.5f);
  testing::internal::CaptureStdout();
  for (int frame = 0; frame < 60; ++frame) {
    world->update(PlayerControls(), 10000);
    world->placeCamera();
    world->draw();
    GLManager::endFrame();
  }
  testing::internal::GetCapturedStdout();
  EXPECT_EQ(3000.f, scene.farPlane);
  EXPECT_EQ(Float3(2999.f, 2999.f, 2999.f), world->skybox->size);
  float fogStart = 0, fogEnd = 0;
  glGetFloatv(GL_FOG_START, &fogStart);
  glGetFloatv(GL_FOG_END, &fogEnd);
  EXPECT_EQ(825.f, fogStart);
  EXPECT_EQ(1100.f, fogEnd);
  EXPECT_FALSE(glIsEnabled(GL_FOG)) << "off again after the pass";
  const Float3 standing = world->player->position();
  EXPECT_LT(standing.y(), 40.f) << "fallen onto the ground";

  // A full-screen picture of the script hides the world and holds the player.
  world->draw2D(true, 0);
  EXPECT_TRUE(world->hideWorld);
  PlayerControls forward;
  forward.forward = true;
  world->update(forward, 10000);
  EXPECT_EQ(standing, world->player->position());
  GLManager::clearScreen(Color(10, 20, 30, 255));
  world->placeCamera();
  world->draw();
  EXPECT_EQ(Color(10, 20, 30, 255), readPixel(400, 300)) << "nothing drawn";
  world->draw2D(false, 0);
  world->update(forward, 10000);
  EXPECT_NE(standing, world->player->position());

  // Collisions: a free point leaves `out` alone, a point in a cube gives `from`.
  Float3 out(7.f, 7.f, 7.f);
  EXPECT_FALSE(world->isCollidingMove(Float3(1.f, 1.f, 1.f), Float3(24.5f, 100.f, 24.5f), out));
  EXPECT_EQ(Float3(7.f, 7.f, 7.f), out);
  EXPECT_TRUE(world->isCollidingMove(Float3(1.f, 2.f, 3.f), Float3(0.5f, 3.5f, 0.5f), out));  // the square at the origin
  EXPECT_EQ(Float3(1.f, 2.f, 3.f), out);

  // "A" toggles the editor, which keeps the keys from the player.
  world->onKey('A', 0);
  EXPECT_TRUE(world->editorMode);
  world->onKey('o', 0);
  EXPECT_EQ(30.f, world->player->cameraDistance);
  world->onKey('a', 0);
  EXPECT_FALSE(world->editorMode);
  world->onKey('o', 0);
  EXPECT_EQ(25.f, world->player->cameraDistance);

  // The editor: its camera circles the cursor at its distance, the light
  // stands above the cursor, the player stands still, and its red markers
  // and its overlay with the current type's previews are drawn.
  world->onKey('a', 0);
  Editor3D& editor = *world->editor;
  editor.cursor = Int3(24, 80, 24);  // above the ground, so that nothing hides the markers
  const Float3 held = world->player->position();
  world->update(forward, 100000);  // a long frame: the camera settles at once
  EXPECT_EQ(held, world->player->position());
  world->placeCamera();
  const Float3 cursorAt(24.f, 80.f, 24.f);
  EXPECT_NEAR(30.f, (scene.camera.position - cursorAt).length(), 1e-3f);
  EXPECT_NEAR(-30.f, scene.camera.pitch, 1e-3f);
  const float* light = scene.lights[0].position;
  EXPECT_EQ(cursorAt + Float3(-3000.f, 10000.f, -3000.f), Float3(light[0], light[1], light[2]));
  editor.selectCorner();
  editor.cursor = Int3(30, 84, 30);  // the camera still looks at the first corner
  GLManager::clearScreen(Color(0, 0, 0, 255));
  world->draw();
  int red = 0;
  for (int y = 200; y < 400; y += 2)
    for (int x = 300; x < 500; x += 2) {
      const Color c = readPixel(x, y);
      red += c.r > 200 && c.g < 60 && c.b < 60 ? 1 : 0;
    }
  EXPECT_GT(red, 10) << "the selection's wire box";
  GLManager::scene2D->beginDrawing();
  world->draw2D(false, 0);
  EXPECT_TRUE(world->textures.hasTextures(0)) << "the preview loads the current type's pictures";
  EXPECT_TRUE((*cubeTypeManager)[0].previewed);
  EXPECT_FALSE((*cubeTypeManager)[1].previewed);

  // "a" cannot leave the editor while the cube type dialogue runs; Escape ends it.
  editor.startDialogue(false);
  EXPECT_TRUE(world->editorDialogueOpen());
  world->onKey('a', 0);
  EXPECT_TRUE(world->editorMode);
  world->onKey(27, 0);
  EXPECT_FALSE(world->editorDialogueOpen());

  // A type added through the dialogue becomes the current one.
  const int typesBefore = cubeTypeManager->count();
  editor.startDialogue(false);
  for (char c : std::string("brick.png")) world->onKey(c, 0);
  for (int step = 0; step < 6; ++step) world->onKey(13, 0);  // the name carries over
  testing::internal::CaptureStdout();
  for (char answer : {'n', 'n', 'n', 'y'}) world->onKey(answer, 0);
  testing::internal::GetCapturedStdout();
  EXPECT_FALSE(world->editorDialogueOpen());
  EXPECT_EQ(typesBefore + 1, cubeTypeManager->count());
  EXPECT_EQ(typesBefore, editor.currentCubeType);
  world->onKey('a', 0);
  EXPECT_FALSE(world->editorMode);

  // A script's cube creation holds the player and takes its keys.
  editor.startCubeCreation(world->player->position());
  world->update(forward, 10000);
  EXPECT_EQ(held, world->player->position());
  world->onKey('o', 0);
  EXPECT_EQ(25.f, world->player->cameraDistance);
  world->onKey(' ', 0);
  EXPECT_TRUE(editor.manageCubeCreation().done);
  world->update(forward, 10000);
  EXPECT_NE(held, world->player->position());

  testing::internal::CaptureStdout();
  world.reset();
  const std::string freed = testing::internal::GetCapturedStdout();
  EXPECT_NE(std::string::npos, freed.find("Freeing image 'sky/bottom.png'\n")) << freed;
}

}  // namespace
