// The demo game's pictures (made by tools/make-demo-assets.sh,
// tools/make-cube-textures.sh and tools/make-sky-and-water.sh): they decode,
// need no stretching, and hold what the engine will look for in them.

#include <gtest/gtest.h>

#include <cstring>

#include "support/BasicVector.h"
#include <cstdlib>
#include <set>

#include "src/world/CubeTypeManager.h"
#include "src/world/IndexedWorld.h"
#include "src/world/WorldIndexator.h"
#include "support/BinaryReader.h"
#include "support/ImageLoader.h"
#include "support/XMLSimple.h"
#include "tests/common/ChildProcess.h"
#include "tests/common/TempDir.h"

namespace {

std::string demoFile(const std::string& name) { return std::string(CUBEWRIGHT_SOURCE_DIR) + "/game/" + name; }

PixelBlock loadDemoPicture(const std::string& name) {
  PixelBlock block = decodeImage(demoFile(name), false);
  EXPECT_FALSE(needsStretch(block.width, block.height)) << name << " would be stretched";
  return block;
}

bool columnIsEmpty(const PixelBlock& image, int x) {
  for (int y = 0; y < image.height; ++y)
    if (image.pixel(x, y)[3] != 0) return false;
  return true;
}

struct InkRun {
  int first, last;  // columns holding ink, inclusive
};

// The runs of non-empty columns, which the font's scan takes as glyphs "!"
// to "~" in order.
std::vector<InkRun> glyphRuns(const PixelBlock& image) {
  std::vector<InkRun> runs;
  for (int x = 0; x < image.width; ++x) {
    if (columnIsEmpty(image, x)) continue;
    if (runs.empty() || runs.back().last != x - 1) runs.push_back({x, x});
    runs.back().last = x;
  }
  return runs;
}

TEST(DemoAssets, FontHoldsExactly94GlyphRunsWithRoomAroundEach) {
  const PixelBlock font = loadDemoPicture("default_font.png");
  ASSERT_TRUE(font.isAlpha);
  const std::vector<InkRun> runs = glyphRuns(font);
  ASSERT_EQ(94u, runs.size());
  // A glyph's rectangle reaches from one column before its ink to three after
  // it: it must stay inside the picture and off the next glyph's ink.
  EXPECT_GE(runs.front().first - 1, 0);
  EXPECT_LT(runs.back().last + 3, font.width);
  for (size_t i = 1; i < runs.size(); ++i)
    EXPECT_GT(runs[i].first, runs[i - 1].last + 3) << "glyph " << char(33 + i) << " is too close to the previous one";

  auto width = [&](char c) { return runs[size_t(c - 33)].last - runs[size_t(c - 33)].first + 1; };
  EXPECT_LT(width('!'), width('W'));
  EXPECT_LT(width('l'), width('m'));
  EXPECT_LT(width('.'), width('@'));
  EXPECT_LT(width('|'), width('~'));
}

TEST(DemoAssets, PlainPictures) {
  const PixelBlock white = loadDemoPicture("whiteTexture.png");
  for (int y = 0; y < white.height; ++y)
    for (int x = 0; x < white.width; ++x)
      for (int k = 0; k < white.bytesPerPixel(); ++k) ASSERT_EQ(255, white.pixel(x, y)[k]);

  const PixelBlock shadow = loadDemoPicture("black_semi_transparent.png");
  ASSERT_TRUE(shadow.isAlpha);
  for (int y = 0; y < shadow.height; ++y)
    for (int x = 0; x < shadow.width; ++x) {
      const unsigned char* p = shadow.pixel(x, y);
      ASSERT_EQ(0, p[0] + p[1] + p[2]);
      ASSERT_EQ(128, p[3]);
    }

  // The pointer's tip is its top-left pixel, where the sprite is anchored.
  const PixelBlock pointer = loadDemoPicture("menus/menu_mouse.png");
  ASSERT_TRUE(pointer.isAlpha);
  EXPECT_GT(pointer.pixel(1, 1)[3], 128);
  EXPECT_EQ(0, pointer.pixel(pointer.width - 1, pointer.height - 1)[3]);

  const PixelBlock loading = loadDemoPicture("loading.png");
  EXPECT_GE(loading.width, 256);
}

struct Region {
  int x0, y0, x1, y1;  // the click region: x0 < x < x1, y0 < y < y1
};

// Every click region shows a button: (nearly) opaque inside, with light label pixels.
void expectButtons(const std::string& name, const std::vector<Region>& regions) {
  const PixelBlock menu = loadDemoPicture(name);
  ASSERT_TRUE(menu.isAlpha);
  for (const Region& r : regions) {
    ASSERT_LE(r.x1, menu.width);
    ASSERT_LE(r.y1, menu.height);
    int light = 0, seeThrough = 0;
    for (int y = r.y0 + 5; y < r.y1 - 5; ++y)
      for (int x = r.x0 + 5; x < r.x1 - 5; ++x) {
        const unsigned char* p = menu.pixel(x, y);
        if (p[3] < 200) ++seeThrough;
        if (p[0] > 200 && p[1] > 200 && p[2] > 200) ++light;
      }
    EXPECT_EQ(0, seeThrough) << name << ": the button at " << r.x0 << ", " << r.y0 << " is not opaque";
    EXPECT_GT(light, 20) << name << ": no label in the button at " << r.x0 << ", " << r.y0;
  }
}

TEST(DemoAssets, MenusShowAButtonInEveryClickRegion) {
  expectButtons("menus/main_menu.png", {{50, 150, 150, 215}, {50, 250, 150, 315}, {50, 350, 150, 415}});
  std::vector<Region> options = {{200, 10, 270, 50}};
  for (int row = 0; row < 2; ++row)
    for (int column = 0; column < 4; ++column)
      options.push_back({50 + 100 * column, 100 + 50 * row, 150 + 100 * column, 150 + 50 * row});
  for (int row = 0; row < 4; ++row)
    for (int column = 0; column < 2; ++column)
      options.push_back({250 + 100 * column, 250 + 50 * row, 350 + 100 * column, 300 + 50 * row});
  expectButtons("menus/options_menu.png", options);
}

// Made by tools/make-heightmap.sh: an island, sea (grey 0) along the edges
// and hills in the middle, its grey levels in the first (red) byte.
TEST(DemoAssets, HeightmapIsAGreyIsland) {
  const PixelBlock heightmap = loadDemoPicture("world_heightmap.png");
  EXPECT_EQ(256, heightmap.width);
  EXPECT_EQ(256, heightmap.height);
  for (int i = 0; i < 256; ++i)
    for (const Int2& edge : {Int2(i, 0), Int2(i, 255), Int2(0, i), Int2(255, i)})
      ASSERT_EQ(0, heightmap.pixel(edge.x(), edge.y())[0]) << "sea at " << edge.x() << ", " << edge.y();
  EXPECT_GT(heightmap.pixel(128, 128)[0], 150);
  const unsigned char* p = heightmap.pixel(100, 140);
  EXPECT_TRUE(p[0] == p[1] && p[1] == p[2]);
}

// The mean of the red, green and blue bytes of every pixel.
double brightness(const PixelBlock& image) {
  double sum = 0;
  for (int y = 0; y < image.height; ++y)
    for (int x = 0; x < image.width; ++x)
      for (int k = 0; k < 3; ++k) sum += image.pixel(x, y)[k];
  return sum / (3.0 * image.width * image.height);
}

// The face pictures the committed world names.
std::set<std::string> faceNamesOfTheWorld() {
  const std::string file = demoFile("world.dat");
  std::FILE* in = std::fopen(file.c_str(), "rb");
  EXPECT_NE(nullptr, in) << file;
  if (in == nullptr) return {};
  FileBytes bytes;
  std::string error;
  EXPECT_TRUE(readWholeFile(in, bytes, error)) << error;
  std::fclose(in);
  XMLSimple config(demoFile("world.xml"));
  const float cube = static_cast<float>(config.getDouble("size_one_cube"));
  CubeTypeManager types;
  WorldIndexator table(types, cube * config.getInt("size_one_region"), cube);
  BinaryReader reader(file, bytes.data.get(), bytes.size);
  IndexedWorld::readWorld(reader, table);
  std::set<std::string> names;
  for (int id = 0; id < types.count(); ++id) names.insert(types[id].textureName.begin(), types[id].textureName.end());
  return names;
}

// Every face has its picture and its darker copy for full shadow.
TEST(DemoAssets, EveryFaceTheWorldNamesHasItsPictureAndADarkerShadowedCopy) {
  const std::set<std::string> names = faceNamesOfTheWorld();
  EXPECT_GE(names.size(), 10u);
  for (const std::string& name : names) {
    const PixelBlock face = loadDemoPicture("cube_textures/" + name);
    const PixelBlock shadowed = loadDemoPicture("cube_shadowed_textures/" + name);
    EXPECT_LT(brightness(shadowed), 0.8 * brightness(face)) << name;
  }
}

// The mean difference of two columns of two pictures of the same height.
double columnDifference(const PixelBlock& a, int columnA, const PixelBlock& b, int columnB) {
  double sum = 0;
  for (int y = 0; y < a.height; ++y)
    for (int k = 0; k < 3; ++k) sum += std::abs(a.pixel(columnA, y)[k] - b.pixel(columnB, y)[k]);
  return sum / (3.0 * a.height);
}

// The six faces of the sky; going round, each side picture runs on into the
// next without a seam: left (-z), front (+x), right (+z), back (-x).
TEST(DemoAssets, TheSkyboxHasItsSixFacesAndItsSidesJoin) {
  XMLSimple config(demoFile("world.xml"));
  const std::string folder = config.getString("skybox_directory");
  ASSERT_FALSE(folder.empty());
  for (const char* face : {"top.png", "bottom.png"}) loadDemoPicture(folder + "/" + face);
  const char* const round[] = {"left.png", "front.png", "right.png", "back.png"};
  std::vector<PixelBlock> sides;
  for (const char* face : round) sides.push_back(loadDemoPicture(folder + "/" + face));
  for (size_t i = 0; i < sides.size(); ++i) {
    const PixelBlock& here = sides[i];
    const PixelBlock& next = sides[(i + 1) % sides.size()];
    ASSERT_EQ(here.height, next.height);
    EXPECT_LT(columnDifference(here, here.width - 1, next, 0), 4.0) << round[i] << " and the next";
    EXPECT_GT(columnDifference(here, here.width - 1, here, 0), 4.0) << round[i] << " is not one flat colour";
  }
}

// The surface lets the lake bed show through; the deep layers under it are
// darker.
TEST(DemoAssets, TheWaterIsPartlyTransparentOverDarkerDepths) {
  XMLSimple config(demoFile("world.xml"));
  EXPECT_TRUE(config.getBool("enable_water"));
  const PixelBlock surface = loadDemoPicture("water.png");
  const PixelBlock depths = loadDemoPicture("water_sub.png");
  ASSERT_TRUE(surface.isAlpha);
  for (int y = 0; y < surface.height; ++y)
    for (int x = 0; x < surface.width; ++x) {
      ASSERT_GT(surface.pixel(x, y)[3], 100);
      ASSERT_LT(surface.pixel(x, y)[3], 230);
    }
  EXPECT_LT(brightness(depths), brightness(surface));
}

// Made by tools/make-editor-help.sh: the committed picture is the one the
// script draws, and it fits an 800 x 600 window below the Help window (top
// left at 150, 100, under a title bar of 30).
TEST(DemoAssets, EditorHelpIsWhatItsScriptDrawsAndFitsBelowItsWindow) {
  const PixelBlock committed = loadDemoPicture("menus/editor_box.png");
  ASSERT_TRUE(committed.isAlpha);
  EXPECT_LE(150 + committed.width, 800);
  EXPECT_LE(130 + committed.height, 600);
  TempDir out;
  const ChildResult made = runProgram({std::string(CUBEWRIGHT_SOURCE_DIR) + "/tools/make-editor-help.sh", out.path()});
  ASSERT_EQ(0, made.exitCode) << describe(made);
  const PixelBlock drawn = decodeImage(out.file("menus/editor_box.png"), false);
  ASSERT_EQ(Int2(committed.width, committed.height), Int2(drawn.width, drawn.height));
  ASSERT_EQ(committed.isAlpha, drawn.isAlpha);
  EXPECT_EQ(0, std::memcmp(committed.data.get(), drawn.data.get(), committed.byteCount()))
      << "game/menus/editor_box.png is not what tools/make-editor-help.sh draws: run it and commit the picture";
}

}  // namespace
