// The texture table with the window's sprite manager: face pictures loaded
// on first use and shared by name, released when unused, swapped by a
// redefinition, drawn by a region's mesh, and all gone by shutdown.

#include <gtest/gtest.h>

#include <GL/gl.h>

#include <cstdlib>
#include <fstream>
#include <memory>

#include "WorldTestHelpers.h"
#include "src/world/CubeTextureTable.h"
#include "src/world/IndexedWorld.h"
#include "src/world/RegionMeshBuilder.h"
#include "support/DeviceManager.h"
#include "support/GLManager.h"
#include "support/Image.h"
#include "support/MeshCollector.h"
#include "support/SpriteManager.h"
#include "support/VBO.h"
#include "support/XMLSimple.h"
#include "tests/common/ImageWriters.h"
#include "tests/common/TempDir.h"
#include "tests/common/TestWindow.h"

namespace {

// Face pictures and their darker copies for faces in full shadow.
struct Picture {
  const char* name;
  Color colour, shadowed;
};
const Picture pictures[] = {
    {"grass.png", Color(40, 200, 40, 255), Color(16, 80, 16, 255)},
    {"dirt.png", Color(140, 90, 40, 255), Color(56, 36, 16, 255)},
    {"side.png", Color(200, 200, 0, 255), Color(80, 80, 0, 255)},
    {"stone.png", Color(0, 0, 255, 255), Color(0, 0, 100, 255)},
    {"sand.png", Color(230, 210, 150, 255), Color(92, 84, 60, 255)},
};
const Color black(0, 0, 0, 255);

const CubeFaceNames grassNames = {"grass.png", "dirt.png", "side.png", "side.png", "side.png", "side.png"};
const CubeFaceNames sandNames = {"sand.png", "dirt.png", "side.png", "side.png", "sand.png", "sand.png"};
const CubeFaceNames stoneNames = {"stone.png", "stone.png", "stone.png", "stone.png", "stone.png", "stone.png"};

std::string loading(const std::string& file) { return "Loading image '" + file + "'\n"; }
std::string freeing(const std::string& file) { return "Freeing image '" + file + "'\n"; }
// The lines of the first load of a face picture and its shadowed copy.
std::string loadingFace(const std::string& name) {
  return loading("cube_textures/" + name) + loading("cube_shadowed_textures/" + name);
}
std::string freeingFace(const std::string& name) {
  return freeing("cube_textures/" + name) + freeing("cube_shadowed_textures/" + name);
}
const std::string freeLines[2] = {"Free unused texture for CubeType ...\n", " ... free unused texture done\n"};

// A game folder with the face pictures and the shadow overlay, as the
// working directory of the window.
class CubeTextures : public testing::Test {
 protected:
  void SetUp() override {
    resetTestWindow();
    manager = GLManager::spriteManager;
    ASSERT_NE(nullptr, manager);
    for (const Picture& p : pictures) {
      writeSolid("cube_textures/" + std::string(p.name), p.colour);
      writeSolid("cube_shadowed_textures/" + std::string(p.name), p.shadowed);
    }
    writeSolid(cubeShadowTextureName, Color(0, 0, 0, 128));
    inGame.reset(new WorkingDirectory(game.path()));
  }
  void TearDown() override {
    inGame.reset();
    EXPECT_TRUE(manager->sprites.empty()) << "the table released every sprite";
    EXPECT_TRUE(manager->loadedImages.empty());
  }
  void writeSolid(const std::string& name, Color colour) {
    ASSERT_TRUE(writePicture(game.write(name, ""), 8, 8, colour.a != 255, [colour](int, int) { return colour; }));
  }
  int users(const std::string& file) const {
    auto entry = manager->loadedImages.find(file);
    return entry == manager->loadedImages.end() ? 0 : entry->second.nbSpritesUsingThisImage;
  }
  std::vector<std::string> loadedFiles() const {
    std::vector<std::string> names;
    for (const auto& entry : manager->loadedImages) names.push_back(entry.first);
    return names;
  }
  int addType(const CubeFaceNames& names) {
    int id = -1;
    printed([&] { id = types.addCubeType(names, 1, 1, 1, true); });
    return id;
  }

  SpriteManager* manager = nullptr;
  TempDir game;
  std::unique_ptr<WorkingDirectory> inGame;
  CubeTypeManager types;
};

TEST_F(CubeTextures, FacePicturesLoadOnFirstUseOnceEachAndGiveTheirGLTextures) {
  int grass = addType(grassNames), sand = addType(sandNames);
  std::unique_ptr<CubeTextureTable> table(new CubeTextureTable(types, manager));
  // The overlay comes with the first use, once for all types.
  EXPECT_EQ(loading(cubeShadowTextureName) + loadingFace("grass.png") + loadingFace("dirt.png") +
                loadingFace("side.png"),
            printed([&] { table->loadTextures(grass); }));
  EXPECT_NE(0u, table->glTextureOf(table->shadowTexture()));

  const CubeTypeTextures ids = table->texturesOf(grass);
  for (int face = 0; face < 6; ++face) {
    EXPECT_NE(0u, table->glTextureOf(ids.face[face])) << face;
    EXPECT_NE(table->glTextureOf(ids.face[face]), table->glTextureOf(ids.faceShadowed[face]));
  }
  EXPECT_NE(table->glTextureOf(ids.face[FACE_TOP]), table->glTextureOf(ids.face[FACE_BOTTOM]));
  EXPECT_EQ(1, users("cube_textures/side.png")) << "one sprite per picture, whatever holds it";

  // Later uses load nothing; another type loads only the pictures not loaded yet.
  EXPECT_EQ("", printed([&] { table->loadTextures(grass); }));
  EXPECT_EQ(loadingFace("sand.png"), printed([&] { table->loadTextures(sand); }));
  EXPECT_EQ(table->texturesOf(grass).face[FACE_BOTTOM], table->texturesOf(sand).face[FACE_BOTTOM]);

  // Going, the table releases every type (an image with its last holder), then the overlay.
  EXPECT_EQ(freeLines[0] + freeingFace("grass.png") + freeLines[1] + freeLines[0] + freeingFace("dirt.png") +
                freeingFace("side.png") + freeingFace("sand.png") + freeLines[1] + freeing(cubeShadowTextureName),
            printed([&] { table.reset(); }));
}

TEST_F(CubeTextures, FreeUnusedTexturesFreesExactlyTheUnusedOnesAndAUsedTypeReloads) {
  int grass = addType(grassNames), sand = addType(sandNames), stone = addType(stoneNames);
  addType(stoneNames);  // never loaded
  CubeTextureTable table(types, manager);
  printed([&] {
    for (int id : {grass, sand, stone}) table.loadTextures(id);
  });

  types.markAllUnused();
  types.getCubeType(grass);
  types[stone].previewed = true;
  // Only the pictures no other loaded type holds go; a type not loaded says nothing.
  EXPECT_EQ(freeLines[0] + freeingFace("sand.png") + freeLines[1], printed([&] { table.freeUnusedTextures(); }));
  EXPECT_FALSE(table.hasTextures(sand));
  EXPECT_TRUE(table.hasTextures(grass) && table.hasTextures(stone));
  EXPECT_EQ(1, users(cubeShadowTextureName)) << "the overlay stays while types exist";

  // Used again, the type loads its pictures again.
  EXPECT_EQ(loadingFace("sand.png"), printed([&] { table.loadTextures(sand); }));
  unsigned int sandTop = table.texturesOf(sand).face[FACE_TOP];
  EXPECT_NE(0u, table.glTextureOf(sandTop));

  // Nothing used and nothing previewed: every loaded type goes, in id order.
  types.markAllUnused();
  types[stone].previewed = false;
  // A picture goes with its last holder: sand.png at the sand type's last face.
  EXPECT_EQ(freeLines[0] + freeingFace("grass.png") + freeLines[1] + freeLines[0] + freeingFace("dirt.png") +
                freeingFace("side.png") + freeingFace("sand.png") + freeLines[1] + freeLines[0] +
                freeingFace("stone.png") + freeLines[1],
            printed([&] { table.freeUnusedTextures(); }));
  EXPECT_EQ(std::vector<std::string>{cubeShadowTextureName}, loadedFiles());
  EXPECT_EQ(0u, table.glTextureOf(sandTop)) << "a released picture has no GL texture";

  // With the last type gone, the overlay goes too.
  EXPECT_EQ(freeing(cubeShadowTextureName), printed([&] {
              types.clearCubeTypes();
              table.hasTextures(0);
            }));
}

TEST_F(CubeTextures, RedefineReleasesAndLoadsTheNewPicturesAtOnce) {
  int type = addType(grassNames);
  CubeTextureTable table(types, manager);
  printed([&] { table.loadTextures(type); });
  EXPECT_EQ(freeLines[0] + freeingFace("grass.png") + freeingFace("dirt.png") + freeingFace("side.png") +
                freeLines[1] + loadingFace("stone.png"),
            printed([&] { table.redefine(type, 0, 0, 0, stoneNames, false); }));
  EXPECT_EQ(loadedFiles(), (std::vector<std::string>{cubeShadowTextureName, "cube_shadowed_textures/stone.png",
                                                     "cube_textures/stone.png"}));
  EXPECT_EQ(table.texturesOf(type).face[FACE_TOP], table.texturesOf(type).face[FACE_RIGHT]);
  printed([&] { types.clearCubeTypes(); table.hasTextures(0); });
}

// A small world in the game folder: a grass zone, a stone zone with a shadow
// triangle over the lower left half of its front face, and a grass zone whose
// front face lies in full shadow, side by side along x.
void writeWorldFile(const std::string& path) {
  CubeTypeManager types;
  WorldIndexator table(types, 16.f, 1.f);
  printed([&] {
    types.addCubeType(grassNames, 1, 1, 1, true);
    types.addCubeType(stoneNames, 1, 1, 1, true);
  });
  CubeZone grass(0, Float3(1.f, 1.f, 1.f), Float3(2.f, 2.f, 2.f));
  CubeZone stone(1, Float3(4.f, 1.f, 1.f), Float3(2.f, 2.f, 2.f));
  stone.setShadowTriangles(SHADOW_FACE_FRONT, {Float3(-1.f, -1.f, 1.f), Float3(1.f, -1.f, 1.f), Float3(-1.f, 1.f, 1.f)});
  CubeZone shaded(0, Float3(7.f, 1.f, 1.f), Float3(2.f, 2.f, 2.f));
  shaded.faceFullyShadowed[SHADOW_FACE_FRONT] = true;
  for (const CubeZone& zone : {grass, stone, shaded}) ASSERT_TRUE(table.addCubeZone(zone));
  std::ofstream(path, std::ios::binary) << worldBytes(table);
}

XMLSimple worldConfig() {
  XMLSimple config;
  config.doubles["size_one_cube"] = 1.0;
  config.ints["size_one_region"] = 16;
  return config;
}

// The colour at world point (x, y) of the picture drawn by drawFrontView.
Color colourAt(float x, float y) { return readPixel(int((x + 1.f) * 80.f), 600 - int((y + 2.75f) * 80.f)); }

// Looks down -z at the front faces, 80 pixels a unit, (-1, -2.75) at the
// bottom left; back faces culled, transparent pieces blended.
void drawFrontView(const VBO& vbo) {
  beginFlatPicture(-1, 9, -2.75, 4.75, -100, 100);
  vbo.draw();
  endFlatPicture();
}

void expectNear(const Color& expected, const Color& actual, const std::string& what) {
  bool near = std::abs(actual.r - expected.r) <= 3 && std::abs(actual.g - expected.g) <= 3 &&
              std::abs(actual.b - expected.b) <= 3;
  EXPECT_TRUE(near) << what << ": expected " << expected << ", got " << actual;
}

// The seams end to end: a world read without GL, its region's textures
// resolved, its mesh collected and built into vertex buffers by the caller.
TEST_F(CubeTextures, AMeshFromAWorldFileDrawsEachZoneWithItsCubeTypesTextures) {
  ASSERT_TRUE(VBO::vboSupported);
  writeWorldFile(game.file("world.dat"));
  XMLSimple config = worldConfig();
  std::unique_ptr<IndexedWorld> world;
  EXPECT_EQ(std::string::npos,
            printed([&] { world.reset(new IndexedWorld(config, nullptr, "world.dat", nullptr)); }).find("image"))
      << "reading the world loads no picture";
  std::unique_ptr<CubeTextureTable> table(new CubeTextureTable(*cubeTypeManager, manager));
  const WorldRegion& region = worldIndexator->getRegion(Int3(1, 1, 1));
  ASSERT_EQ(3u, region.cubeZones.size());
  EXPECT_EQ(loading(cubeShadowTextureName) + loadingFace("grass.png") + loadingFace("dirt.png") +
                loadingFace("side.png") + loadingFace("stone.png"),
            printed([&] { table->loadTexturesFor(region.cubeZones); }));
  MeshCollector mesh;
  EXPECT_EQ("", printed([&] {
              RegionMeshBuilder(region.cubeZones, *cubeTypeManager, *table, world->sizeOneCube, true).addAllZones(mesh);
            }));
  VBO vbo;
  vbo.build(mesh, [&](unsigned int id) { return table->glTextureOf(id); });
  EXPECT_LT(0, vbo.vertexCount);
  drawFrontView(vbo);

  const Color side = pictures[2].colour, sideShadowed = pictures[2].shadowed, stone = pictures[3].colour;
  expectNear(side, colourAt(1.f, 1.f), "front face of the grass zone");
  expectNear(stone, colourAt(4.6f, 1.6f), "front face of the stone zone");
  expectNear(Color(0, 0, 127, 255), colourAt(3.4f, 0.4f), "the shadow overlay over the stone face");
  expectNear(sideShadowed, colourAt(7.f, 1.f), "front face in full shadow");
  expectNear(black, colourAt(2.5f, 1.f), "between the zones");
  EXPECT_EQ(GLenum(GL_NO_ERROR), glGetError());
  printed([&] {
    table.reset();
    world.reset();
  });
}

// The whole run's order: the world and its table go before the window, and
// the sprite manager then finds every sprite released.
TEST(CubeTexturesAlone, ShutdownAfterTheWorldLeavesNoSprite) {
  if (ranInOwnProcess()) return;
  ensureTestWindow();
  TempDir game;
  for (const Picture& p : pictures) {
    ASSERT_TRUE(writePicture(game.write("cube_textures/" + std::string(p.name), ""), 4, 4, false,
                             [](int, int) { return black; }));
    ASSERT_TRUE(writePicture(game.write("cube_shadowed_textures/" + std::string(p.name), ""), 4, 4, false,
                             [](int, int) { return black; }));
  }
  ASSERT_TRUE(writePicture(game.file(cubeShadowTextureName), 4, 4, true, [](int, int) { return black; }));
  WorkingDirectory inGame(game.path());
  writeWorldFile("world.dat");
  XMLSimple config = worldConfig();
  printed([&] {
    IndexedWorld world(config, nullptr, "world.dat", nullptr);
    CubeTextureTable table(*cubeTypeManager, GLManager::spriteManager);
    for (const std::unique_ptr<WorldRegion>& region : worldIndexator->tableRegions) {
      table.loadTexturesFor(region->cubeZones);
      MeshCollector mesh;
      RegionMeshBuilder(region->cubeZones, *cubeTypeManager, table, world.sizeOneCube, true).addAllZones(mesh);
      VBO vbo;
      vbo.build(mesh, [&](unsigned int id) { return table.glTextureOf(id); });
    }
    world.getCubeType(1).previewed = true;
    world.addCubeType(stoneNames, 1, 1, 1, true);  // a type that never loaded its faces
    EXPECT_TRUE(table.hasTextures(0));
    EXPECT_LT(0u, GLManager::spriteManager->sprites.size());
  });
  EXPECT_EQ(0u, GLManager::spriteManager->sprites.size());
  DeviceManager::destroy();  // checks "sprites.size() == 0"
  EXPECT_EQ(nullptr, GLManager::spriteManager);
}

}  // namespace
