// The demo player's five frames (made by tools/player_model): they load,
// share one structure so that flipping between them only moves vertices,
// stand on the ground at the height the player's camera expects, show
// their face the right way up, and are what the tool writes.

#include <gtest/gtest.h>

#include <algorithm>

#include "support/Color.h"
#include "support/ImageLoader.h"
#include "support/ObjGeometry.h"
#include "support/ObjReader.h"
#include "tests/common/ChildProcess.h"
#include "tests/common/TempDir.h"

namespace {

const std::string folder = std::string(CUBEWRIGHT_SOURCE_DIR) + "/game/obj_player/";

std::string frameFile(int frame) { return "player_frame" + std::to_string(frame) + ".obj"; }

// A frame as the player loads it: scale 0.3.
ObjModelData loadFrame(int frame) {
  ObjModelData model = glmReadOBJ(folder + frameFile(frame));
  glmScale(model, 0.3f);
  return model;
}

std::vector<int> corners(const ObjModelData& model) {
  std::vector<int> all;
  for (const ObjTriangle& t : model.triangles) all.insert(all.end(), {t.vindices[0], t.vindices[1], t.vindices[2],
                                                                      t.tindices[0], t.tindices[1], t.tindices[2]});
  return all;
}

TEST(DemoPlayerModel, FiveFramesOfOneStructureWithTheirTexture) {
  const ObjModelData first = loadFrame(1);
  ASSERT_FALSE(first.triangles.empty());
  ASSERT_EQ(2u, first.materials.size());
  EXPECT_EQ(folder + "player.png", first.materials[1].textureFile);
  PixelBlock texture = decodeImage(first.materials[1].textureFile, false);
  EXPECT_FALSE(needsStretch(texture.width, texture.height));
  for (const ObjGroup& group : first.groups) {
    if (!group.triangles.empty()) {
      EXPECT_EQ(1, group.material) << group.name;
    }
  }

  for (int frame = 2; frame <= 5; ++frame) {
    const ObjModelData model = loadFrame(frame);
    EXPECT_EQ(first.vertices.size(), model.vertices.size()) << frame;
    EXPECT_EQ(first.texcoords, model.texcoords) << frame;
    EXPECT_EQ(corners(first), corners(model)) << frame;
    ASSERT_EQ(first.groups.size(), model.groups.size()) << frame;
    for (size_t g = 0; g < first.groups.size(); ++g) {
      EXPECT_EQ(first.groups[g].name, model.groups[g].name);
      EXPECT_EQ(first.groups[g].triangles, model.groups[g].triangles);
      EXPECT_EQ(first.groups[g].material, model.groups[g].material);
    }
    EXPECT_NE(first.vertices, model.vertices) << "frame " << frame << " moves something";
  }
}

TEST(DemoPlayerModel, StandsOnTheGroundAboutTwelveUnitsTallFacingForward) {
  const ObjModelData standing = loadFrame(1);
  float low = 1e9f, high = -1e9f;
  for (const Float3& v : standing.vertices) {
    low = std::min(low, v.y());
    high = std::max(high, v.y());
  }
  EXPECT_EQ(0.f, low) << "the model's origin is at its feet";
  EXPECT_GE(high, 10.f);
  EXPECT_LE(high, 15.f);
  // The face (the front of the head, the highest box) looks along +z: the
  // camera behind the player sees its back.
  ObjModelData model = standing;
  glmFacetNormals(model);
  float frontOfHead = -1e9f;
  for (const ObjTriangle& t : model.triangles) {
    if (model.facetnorms[t.findex] != Float3(0.f, 0.f, 1.f)) continue;
    for (int vertex : t.vindices) frontOfHead = std::max(frontOfHead, model.vertices[vertex - 1].y());
  }
  EXPECT_EQ(high, frontOfHead);
}

TEST(DemoPlayerModel, TheFaceIsUprightWithTheHairAboveTheChin) {
  ObjModelData model = loadFrame(1);
  glmFacetNormals(model);
  const PixelBlock texture = decodeImage(folder + "player.png", false);
  // The texel each corner of the front of the head shows. The reader keeps
  // (u, 1 - v): the file's v runs up the picture, whose top row is t = 0.
  float top = -1e9f, bottom = 1e9f;
  Color atTop, atBottom;
  for (const ObjTriangle& t : model.triangles) {
    if (model.facetnorms[t.findex] != Float3(0.f, 0.f, 1.f)) continue;
    bool head = true;  // the head is the box above 9 (30 in the file)
    for (int v : t.vindices) head = head && model.vertices[v - 1].y() > 8.9f;
    if (!head) continue;
    for (int corner = 0; corner < 3; ++corner) {
      const float y = model.vertices[t.vindices[corner] - 1].y();
      const Float2& uv = model.texcoords[t.tindices[corner] - 1];
      const unsigned char* texel = texture.pixel(int(uv.x() * texture.width), int(uv.y() * texture.height));
      const Color seen(texel[0], texel[1], texel[2], 255);
      if (y > top) top = y, atTop = seen;
      if (y < bottom) bottom = y, atBottom = seen;
    }
  }
  ASSERT_GT(top, bottom + 2.f) << "the head's front";
  EXPECT_LT(atTop.r, 110) << "hair at the top of the head's front";
  EXPECT_GT(atBottom.r, 200) << "skin at the chin";
}

TEST(DemoPlayerModel, TheCommittedFilesAreWhatTheToolWrites) {
  TempDir out;
  ChildResult result = runProgram({CUBEWRIGHT_PLAYER_MODEL_TOOL, out.path()});
  ASSERT_EQ(0, result.exitCode) << describe(result);
  for (int frame = 1; frame <= 5; ++frame)
    EXPECT_EQ(readFile(folder + frameFile(frame)), readFile(out.file(frameFile(frame)))) << frameFile(frame);
  EXPECT_EQ(readFile(folder + "player.mtl"), readFile(out.file("player.mtl")));
  // The PNG's bytes depend on the zlib at hand; its pixels must not.
  PixelBlock committed = decodeImage(folder + "player.png", false), written = decodeImage(out.file("player.png"), false);
  ASSERT_EQ(committed.byteCount(), written.byteCount());
  EXPECT_TRUE(std::equal(committed.data.get(), committed.data.get() + committed.byteCount(), written.data.get()));
}

}  // namespace
