// The texture table's books without a window: ids per picture path, what a
// region's zones make it load, what it releases and when. The pictures
// themselves are CubeTextureTableWindowTest's.

#include <gtest/gtest.h>

#include <memory>

#include "WorldTestHelpers.h"
#include "src/world/CubeTextureTable.h"
#include "src/world/CubeZone.h"
#include "tests/common/ChildProcess.h"

namespace {

// Printed once for each type whose textures are freed, so freeLines + freeLines means two types
// were released.
const std::string freeLines = "Free unused texture for CubeType ...\n ... free unused texture done\n";

class CubeTextureTableTest : public WithCubeTypes {
 protected:
  // Adding types prints output, which printed captures; grass comes out as type 2, the id that the
  // last test's report names.
  CubeTextureTableTest() {
    printed([&] {
      grass = types.addCubeType({"grass.png", "dirt.png", "side.png", "side.png", "side.png", "side.png"}, 1, 1, 1,
                                true);
      stone = types.addCubeType({"stone.png", "stone.png", "stone.png", "stone.png", "stone.png", "stone.png"}, 1,
                                1, 1, true);
    });
  }
  std::string path(unsigned int id) { return textures.pathOf(id); }

  int grass = -1, stone = -1;
  // Without a sprite manager the table keeps ids and paths but makes no GL textures, so
  // glTextureOf gives 0.
  CubeTextureTable textures{types, nullptr};
};

TEST_F(CubeTextureTableTest, EachPicturePathHasOneIdThatNamesIt) {
  textures.loadTextures(grass);
  textures.loadTextures(stone);
  const CubeTypeTextures& ids = textures.texturesOf(grass);
  const char* const expected[6] = {"grass.png", "dirt.png", "side.png", "side.png", "side.png", "side.png"};
  for (int face = 0; face < 6; ++face) {
    // Each face has a plain picture under cube_textures/ and a shadowed one under
    // cube_shadowed_textures/, and the two get different ids.
    EXPECT_EQ(std::string("cube_textures/") + expected[face], path(ids.face[face])) << face;
    EXPECT_EQ(std::string("cube_shadowed_textures/") + expected[face], path(ids.faceShadowed[face])) << face;
    EXPECT_EQ(0u, textures.glTextureOf(ids.face[face])) << "no sprite manager, no GL texture";
  }
  EXPECT_EQ(ids.face[FACE_FRONT], ids.face[FACE_RIGHT]) << "one picture, one id";
  EXPECT_NE(ids.face[FACE_FRONT], ids.faceShadowed[FACE_FRONT]);
  EXPECT_EQ("black_semi_transparent.png", path(textures.shadowTexture()));
  EXPECT_EQ(textures.texturesOf(stone).face[FACE_TOP], textures.texturesOf(stone).face[FACE_LEFT]);

  // An id outlives the type that named its picture.
  unsigned int stoneTop = textures.texturesOf(stone).face[FACE_TOP];
  printed([&] {
    types.removeLastCubeType();
    textures.freeUnusedTextures();
    // The sixth name, the one at FACE_RIGHT, is stone.png again, so it must get stoneTop back even
    // after stone's textures were freed.
    int again = types.addCubeType({"x.png", "y.png", "z.png", "z.png", "z.png", "stone.png"}, 1, 1, 1, true);
    textures.loadTextures(again);
    EXPECT_EQ(stoneTop, textures.texturesOf(again).face[FACE_RIGHT]);
  });
  EXPECT_EQ("cube_textures/stone.png", path(stoneTop));
}

TEST_F(CubeTextureTableTest, ARegionLoadsTheTexturesOfTheTypesItsZonesUseAndNothingElse) {
  // Two zones share stone, and type 7 is not defined.
  std::vector<CubeZone> zones = {unitZone(0, 0, 0, stone), unitZone(1, 0, 0, stone), unitZone(2, 0, 0, 7)};
  EXPECT_EQ("", printed([&] { textures.loadTexturesFor(zones); })) << "without a window nothing is said";
  EXPECT_TRUE(textures.hasTextures(stone));
  EXPECT_FALSE(textures.hasTextures(grass));
  EXPECT_FALSE(textures.hasTextures(7)) << "a zone of a type that does not exist loads nothing";
}

TEST_F(CubeTextureTableTest, FreeUnusedTexturesReleasesExactlyTheLoadedTypesNeitherUsedNorPreviewed) {
  for (int id : {0, grass, stone}) textures.loadTextures(id);
  types.markAllUnused();
  // getCubeType marks stone as used again after markAllUnused.
  types.getCubeType(stone);   // used
  types[grass].previewed = true;
  // Type 0 is loaded but neither used nor previewed, so it is the only type freed.
  EXPECT_EQ(freeLines, printed([&] { textures.freeUnusedTextures(); })) << "only type 0 goes";
  EXPECT_FALSE(textures.hasTextures(0));
  EXPECT_TRUE(textures.hasTextures(grass));
  EXPECT_TRUE(textures.hasTextures(stone));
  EXPECT_EQ("", printed([&] {
              textures.freeUnusedTextures();
              // Type 1 was never loaded, so freeing it prints nothing.
              textures.freeTextures(1);
            })) << "types without textures say nothing";

  types.markAllUnused();
  types[grass].previewed = false;
  // Now grass is no longer previewed and neither type is marked used, so both go, which prints two
  // sets of lines.
  EXPECT_EQ(freeLines + freeLines, printed([&] { textures.freeUnusedTextures(); }));
  EXPECT_FALSE(textures.hasTextures(grass) || textures.hasTextures(stone));
  textures.loadTextures(stone);  // a type whose textures went loads them again when asked
  EXPECT_TRUE(textures.hasTextures(stone));
}

TEST_F(CubeTextureTableTest, TheTableFollowsTypesRemovedReplacedAndRedefined) {
  textures.loadTextures(grass);
  textures.loadTextures(stone);
  // Removed: the textures go the next time the table is asked anything.
  EXPECT_EQ("", printed([&] { types.removeLastCubeType(); }));
  EXPECT_EQ(freeLines, printed([&] { EXPECT_FALSE(textures.hasTextures(stone)); }));
  // Replaced at the same id by a type of other pictures: not loaded, new ids.
  unsigned int oldTop = textures.texturesOf(grass).face[FACE_TOP];
  printed([&] {
    types.removeLastCubeType();
    // Removing stone and then grass, then adding one type, gives grass's id to the new sand type.
    types.addCubeType({"sand.png", "", "", "", "", ""}, 1, 1, 1, true);
  });
  EXPECT_EQ(freeLines, printed([&] { EXPECT_FALSE(textures.hasTextures(grass)); }));
  textures.loadTextures(grass);
  EXPECT_NE(oldTop, textures.texturesOf(grass).face[FACE_TOP]);
  EXPECT_EQ("cube_textures/sand.png", path(textures.texturesOf(grass).face[FACE_TOP]));
  // Redefined: the old pictures go and the new ones come at once.
  EXPECT_EQ(freeLines, printed([&] {
              // Redefining a loaded type frees its old textures, printing once, and loads the new
              // names straight away.
              textures.redefine(grass, 0, 0, 0, {"a.png", "b.png", "c.png", "d.png", "e.png", "f.png"}, false);
            }));
  EXPECT_TRUE(textures.hasTextures(grass));
  EXPECT_EQ("cube_shadowed_textures/e.png", path(textures.texturesOf(grass).faceShadowed[FACE_LEFT]));
  // The first name of the list goes to FACE_TOP and the fifth to FACE_LEFT, as e.png above shows.
  EXPECT_EQ("a.png", types[grass].textureName[FACE_TOP]);
  EXPECT_EQ(0, types[grass].noStretch);
  EXPECT_FALSE(types[grass].collidable);
  // A type not loaded yet is loaded by its redefinition (the editor shows it).
  textures.redefine(0, 1, 1, 1, {"s.png", "s.png", "s.png", "s.png", "s.png", "s.png"}, true);
  EXPECT_TRUE(textures.hasTextures(0));
}

TEST_F(CubeTextureTableTest, GoingTheTableReleasesWhatItHolds) {
  std::unique_ptr<CubeTextureTable> table(new CubeTextureTable(types, nullptr));
  table->loadTextures(0);
  table->loadTextures(stone);
  // Two loaded types, 0 and stone, each print their lines on release.
  EXPECT_EQ(freeLines + freeLines, printed([&] { table.reset(); }));
}

TEST_F(CubeTextureTableTest, AMeshOfATypeWhoseTexturesAreNotLoadedEndsWithTheReport) {
  // Reading grass's ids before any load ends the process, so the call runs in a child.
  ChildResult result = runInChild([&] { textures.texturesOf(grass); });
  EXPECT_EQ(1, result.exitCode) << describe(result);
  EXPECT_NE(std::string::npos, result.err.find("the textures of cube type 2 are not loaded")) << result.err;
}

}  // namespace
