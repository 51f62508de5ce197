// Sprites through the one sprite manager: images shared by name and freed
// with their last sprite, hot spots, scaling, the drawn picture and the
// checks that end the program.

#include <gtest/gtest.h>

#include <GL/gl.h>

#include <limits>

#include "support/DeviceManager.h"
#include "support/Image.h"
#include "support/SpriteManager.h"
#include "tests/common/ImageWriters.h"
#include "tests/common/TempDir.h"
#include "tests/common/TestWindow.h"

namespace {

// Colours as readPixel reports them, all opaque; black is what the tests read where no sprite was
// drawn.
const Color black(0, 0, 0, 255), white(255, 255, 255, 255), red(255, 0, 0, 255), green(0, 255, 0, 255),
    blue(0, 0, 255, 255);

// A w x h picture in four quadrants: red, green on top, blue, white below.
void writeQuadrants(const std::string& path, int w, int h) {
  // The first h / 2 rows are red then green, the rest blue then white; for 64 x 32, red covers x 0
  // to 31 of rows 0 to 15.
  ASSERT_TRUE(writePicture(path, w, h, true, [w, h](int x, int y) {
    if (y < h / 2) return x < w / 2 ? red : green;
    return x < w / 2 ? blue : white;
  }));
}

// A game folder holding the pictures the tests name, as the working directory.
class Sprites : public testing::Test {
 protected:
  void SetUp() override {
    // The manager is the shared one from GLManager, so it and its lists outlive each test.
    resetTestWindow();
    manager = GLManager::spriteManager;
    ASSERT_NE(nullptr, manager);
    ASSERT_TRUE(writePicture(game.file("whiteTexture.png"), 8, 8, false, [](int, int) { return white; }));
    // game.write makes an empty file at the path under menus and returns that path, which
    // writeQuadrants then fills with the picture.
    writeQuadrants(game.write("menus/menu_mouse.png", ""), 32, 32);
    writeQuadrants(game.file("quadrants.png"), 64, 32);
    writeQuadrants(game.file("wide.png"), 256, 128);
    // The pictures are written before the working directory moves into the game folder, so
    // relative names such as quadrants.png resolve there.
    inGame.reset(new WorkingDirectory(game.path()));
  }
  void TearDown() override {
    // Leaves the game folder before checking; a sprite a test forgot stays in the shared manager
    // and fails here.
    inGame.reset();
    EXPECT_TRUE(manager->sprites.empty()) << "every test releases its sprites";
    EXPECT_TRUE(manager->loadedImages.empty());
  }

  // What `body` prints on standard output.
  static std::string printed(const std::function<void()>& body) {
    // Only output printed inside body is captured; the manager's load and free notices are
    // compared against it.
    testing::internal::CaptureStdout();
    body();
    return testing::internal::GetCapturedStdout();
  }

  SpriteManager* manager = nullptr;
  TempDir game;
  std::unique_ptr<WorkingDirectory> inGame;
};

TEST_F(Sprites, OneImagePerNameSharedUntilItsLastSpriteGoes) {
  const std::string name = "menus/menu_mouse.png";
  Sprite *first = nullptr, *second = nullptr;
  // One load notice for two sprites: the second createSprite, given the same name as a C string,
  // finds the image already loaded.
  EXPECT_EQ("Loading image '" + name + "'\n", printed([&] {
              first = manager->createSprite(name, 1);
              second = manager->createSprite(name.c_str(), 1);
            }));
  ASSERT_NE(first, second);
  ASSERT_EQ(1u, first->images.size());
  EXPECT_EQ(first->images[0], second->images[0]);
  EXPECT_EQ(first->getTexture(), second->getTexture());
  // The count lives on the loaded-image entry keyed by the name.
  EXPECT_EQ(2, manager->loadedImages.at(name).nbSpritesUsingThisImage);
  EXPECT_EQ((std::list<Sprite*>{first, second}), manager->sprites) << "in creation order";
  EXPECT_TRUE(manager->isLiveSprite(first));
  EXPECT_TRUE(manager->isLiveSprite(second));

  EXPECT_EQ("", printed([&] { manager->removeSprite(first); }));
  EXPECT_FALSE(manager->isLiveSprite(first));
  EXPECT_EQ(1, manager->loadedImages.at(name).nbSpritesUsingThisImage);
  // The removed sprite is no longer among the live ones, so a second removal does nothing and the
  // count cannot fall twice for one sprite.
  EXPECT_EQ("", printed([&] { manager->removeSprite(first); })) << "a second removal finds nothing";
  EXPECT_EQ(1, manager->loadedImages.at(name).nbSpritesUsingThisImage) << "and leaves the count alone";
  ASSERT_TRUE(manager->isLiveSprite(second));

  // The texture id is taken before the last removal so the test can check afterwards that OpenGL
  // no longer knows it.
  const unsigned int texture = second->getTexture();
  EXPECT_EQ("Freeing image '" + name + "'\n", printed([&] { manager->removeSprite(second); }));
  EXPECT_TRUE(manager->loadedImages.empty());
  EXPECT_FALSE(glIsTexture(texture));
  EXPECT_EQ("", printed([&] { manager->removeSprite(second); }));

  // Once freed, the next sprite of that name loads the file again.
  Sprite* again = nullptr;
  EXPECT_EQ("Loading image '" + name + "'\n", printed([&] { again = manager->createSprite(name, 1); }));
  manager->removeSprite(again);
}

TEST_F(Sprites, HandlesNotMadeByTheManagerAreNotLive) {
  int notASprite = 0;
  EXPECT_FALSE(manager->isLiveSprite(nullptr));
  // isLiveSprite compares addresses with the manager's list only, so null, a foreign int and,
  // below, an address one byte into a sprite are not live.
  EXPECT_FALSE(manager->isLiveSprite(&notASprite));
  manager->removeSprite(nullptr);
  manager->removeSprite(reinterpret_cast<Sprite*>(&notASprite));  // never looked into
  Sprite* sprite = manager->createSprite("quadrants.png", 1);
  EXPECT_TRUE(manager->isLiveSprite(static_cast<const void*>(sprite)));
  EXPECT_FALSE(manager->isLiveSprite(reinterpret_cast<const char*>(sprite) + 1));
  manager->removeSprite(sprite);
}

TEST_F(Sprites, NoNameMeansThePlainWhitePicture) {
  // A null name loads whiteTexture.png from the working directory and shares the image with a
  // sprite made from that name.
  Sprite* sprite = manager->createSprite(nullptr, 1);
  Sprite* named = manager->createSprite("whiteTexture.png", 1);
  EXPECT_EQ("whiteTexture.png", sprite->images[0]->filename);
  EXPECT_EQ(named->images[0], sprite->images[0]);
  start2DPicture();
  glColor4ub(255, 255, 0, 255);  // drawn in the current colour
  sprite->position = Int2(20, 30);
  sprite->draw();
  // The white 8 x 8 picture at (20, 30) covers x 20 to 27 and y 30 to 37, tinted by the current
  // colour; (28, 38) lies just outside.
  EXPECT_EQ(Color(255, 255, 0, 255), readPixel(20, 30));
  EXPECT_EQ(Color(255, 255, 0, 255), readPixel(27, 37));
  EXPECT_EQ(black, readPixel(28, 38));
  manager->removeSprite(sprite);
  manager->removeSprite(named);
}

TEST_F(Sprites, HotSpotFollowsTheAlignment) {
  const struct {
    int alignment;
    Int2 hotSpot;
  } cases[] = {{1, Int2(0, 0)}, {2, Int2(32, 16)}, {3, Int2(64, 32)}, {4, Int2(0, 16)}, {5, Int2(64, 16)}};
  for (const auto& c : cases) {
    Sprite* sprite = manager->createSprite("quadrants.png", c.alignment);
    EXPECT_EQ(c.hotSpot, sprite->hotSpot) << "alignment " << c.alignment;
    EXPECT_EQ(Int2(0, 0), sprite->position);
    EXPECT_EQ(1.0f, sprite->scaleX);
    EXPECT_EQ(1.0f, sprite->scaleY);
    EXPECT_EQ(0, sprite->currentImage);
    manager->removeSprite(sprite);
  }
}

TEST_F(Sprites, ACentredSpriteIsDrawnAroundItsAnchorFirstRowOnTop) {
  Sprite* sprite = manager->createSprite("quadrants.png", 2);
  start2DPicture();
  sprite->position = Int2(100, 100);
  sprite->draw();
  // With the hot spot at (32, 16), position (100, 100) puts the corners 32 and 16 away: x from 68
  // to 132, y from 84 to 116, starting at (132, 116).
  EXPECT_EQ(Int2(132, 116), sprite->corners[0]);
  EXPECT_EQ(Int2(68, 116), sprite->corners[1]);
  EXPECT_EQ(Int2(68, 84), sprite->corners[2]);
  EXPECT_EQ(Int2(132, 84), sprite->corners[3]);
  const struct {
    int x, y;
    Color colour;
  } pixels[] = {{68, 84, red},    {99, 99, red},     {100, 84, green},  {131, 99, green}, {68, 100, blue},
                {99, 115, blue},  {100, 100, white}, {131, 115, white}, {67, 84, black},  {68, 83, black},
                {132, 115, black}, {131, 116, black}};
  // Red at (68, 84) shows the picture's first rows drawn at the smallest y; the black probes one
  // pixel outside each edge show 132 and 116 are not covered.
  for (const auto& p : pixels) EXPECT_EQ(p.colour, readPixel(p.x, p.y)) << "at (" << p.x << ", " << p.y << ")";
  manager->removeSprite(sprite);
}

TEST_F(Sprites, TopLeftSpritesReachTheWindowsCornerPixels) {
  Sprite* sprite = manager->createSprite("menus/menu_mouse.png", 1);
  start2DPicture();
  sprite->position = Int2(0, 0);
  sprite->draw();
  // The 32 x 32 sprite at (799, 599) shows only its red first pixel in the last window pixel; with
  // (0, 0) this shows both window corners are reached with no pixel lost.
  sprite->position = Int2(799, 599);
  sprite->draw();
  EXPECT_EQ(red, readPixel(0, 0));
  EXPECT_EQ(red, readPixel(799, 599));
  EXPECT_EQ(black, readPixel(798, 599));
  EXPECT_EQ(black, readPixel(799, 598));
  manager->removeSprite(sprite);
}

TEST_F(Sprites, FitIntoScalesUniformlyToTheTighterSide) {
  Sprite* sprite = manager->createSprite("wide.png", 1);
  // 256 x 128 into 800 x 600: 800 / 256 is 3.125 and 600 / 128 is 4.6875, so the smaller 3.125
  // scales both ways, giving 800 x 400.
  sprite->fitInto(800, 600);
  EXPECT_EQ(3.125f, sprite->scaleX);
  EXPECT_EQ(3.125f, sprite->scaleY);
  EXPECT_EQ(Int2(800, 400), sprite->getSize());
  sprite->fitInto(100, 300);  // now the width is the tighter side
  // 100 / 256 is 0.390625, under 300 / 128, so the size is 100 x 50.
  EXPECT_EQ(Int2(100, 50), sprite->getSize());
  sprite->scaleX = 0.3f;  // 76.8 and 38.4, truncated
  sprite->scaleY = 0.3f;
  EXPECT_EQ(Int2(76, 38), sprite->getSize());

  // Drawn at twice its size it covers twice the pixels.
  sprite->scaleX = sprite->scaleY = 0.5f;
  start2DPicture();
  sprite->position = Int2(10, 10);
  // At 0.5 the picture is 128 x 64 from (10, 10), so its last pixel is (137, 73).
  sprite->draw();
  EXPECT_EQ(red, readPixel(10, 10));
  EXPECT_EQ(white, readPixel(137, 73));
  EXPECT_EQ(black, readPixel(138, 73));
  EXPECT_EQ(black, readPixel(137, 74));
  manager->removeSprite(sprite);
}

// A script may place a sprite at any int: the corners beyond the range stop
// at its ends instead of wrapping around onto the screen.
TEST_F(Sprites, SpritesAtTheEndsOfIntsRangeRunOffTheScreen) {
  const int most = std::numeric_limits<int>::max(), least = std::numeric_limits<int>::min();
  Sprite* sprite = manager->createSprite("quadrants.png", 2);  // 64 x 32, anchored at its centre
  start2DPicture();
  // With the hot spot at (32, 16), corner 0 would be most + 32 and most + 16; both stay at most,
  // and at the other end corner 2 stays at least.
  sprite->position = Int2(most, most);
  sprite->draw();
  EXPECT_EQ(Int2(most, most), sprite->corners[0]);
  EXPECT_EQ(Int2(most - 32, most), sprite->corners[1]);
  EXPECT_EQ(Int2(most - 32, most - 16), sprite->corners[2]);
  EXPECT_EQ(Int2(most, most - 16), sprite->corners[3]);
  sprite->position = Int2(least, least);
  sprite->draw();
  EXPECT_EQ(Int2(least + 32, least + 16), sprite->corners[0]);
  EXPECT_EQ(Int2(least, least), sprite->corners[2]);
  // Neither window corner pixel is touched by a sprite this far out.
  EXPECT_EQ(black, readPixel(0, 0));
  EXPECT_EQ(black, readPixel(799, 599));
  manager->removeSprite(sprite);
}

// Checks that end the program, each run alone with a window of its own.
TEST(SpritesAlone, AnUnknownAlignmentIsFatal) {
  // Outside a lone run the test reruns itself by name and checks the report; inside, alignment 6
  // must end the program in createSprite.
  if (!runningAlone()) {
    ChildResult result = runTestAlone("SpritesAlone.AnUnknownAlignmentIsFatal");
    EXPECT_EQ(1, result.exitCode) << describe(result);
    EXPECT_NE(std::string::npos,
              result.err.find("\nMessage: Sprite::Sprite : unknown value of hotSpotAlignment\n"))
        << result.err;
    return;
  }
  ensureTestWindow();
  // There is no fixture here, so the picture goes into the window's own folder by full path.
  const std::string picture = testWindowDirectory() + "/quadrants.png";
  writeQuadrants(picture, 64, 32);
  GLManager::spriteManager->createSprite(picture, 6);
}

TEST(SpritesAlone, ASpriteLeftAtShutdownIsFatal) {
  if (!runningAlone()) {
    ChildResult result = runTestAlone("SpritesAlone.ASpriteLeftAtShutdownIsFatal");
    EXPECT_EQ(1, result.exitCode) << describe(result);
    // The report says how many sprites are left, and of which pictures.
    const std::string expected[] = {
        "\nCondition: sprites.size() == 0\nMessage: SpriteManager::~SpriteManager : 3 sprites still loaded at "
        "shutdown: '",
        "/menu.png' (1), '", "/quadrants.png' (2)\n"};
    // Each piece is searched for apart, so the folder path between them need not be known and
    // their order is not checked.
    for (const std::string& piece : expected) EXPECT_NE(std::string::npos, result.err.find(piece)) << result.err;
    return;
  }
  ensureTestWindow();
  const std::string picture = testWindowDirectory() + "/quadrants.png";
  const std::string menu = testWindowDirectory() + "/menu.png";
  writeQuadrants(picture, 64, 32);
  writeQuadrants(menu, 32, 32);
  SpriteManager& manager = *GLManager::spriteManager;
  // Three sprites stay, quadrants twice and menu once, and a fourth is made and removed, so the
  // count of 3 leaves out released sprites; destroy then runs the manager's destructor and its
  // report.
  for (const std::string& kept : {picture, menu, picture}) manager.createSprite(kept, 1);
  manager.removeSprite(manager.createSprite(picture, 1));
  DeviceManager::destroy();
}

TEST(SpritesAlone, ShutdownWithEverySpriteReleasedIsClean) {
  // After destroy the shared manager pointer must be null and no report may end the program.
  if (ranInOwnProcess()) return;
  ensureTestWindow();
  const std::string picture = testWindowDirectory() + "/quadrants.png";
  writeQuadrants(picture, 64, 32);
  GLManager::spriteManager->removeSprite(GLManager::spriteManager->createSprite(picture, 1));
  DeviceManager::destroy();
  EXPECT_EQ(nullptr, GLManager::spriteManager);
}

}  // namespace
