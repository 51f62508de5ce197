// The model cache: one load per file name shared by its users, the lines it
// prints, what unloading frees, and entries that unloaded models leave.

#include <gtest/gtest.h>

#include <GL/gl.h>

#include <functional>
#include <memory>

#include "support/GLManager.h"
#include "support/ObjModel.h"
#include "support/Sprite.h"
#include "support/SpriteManager.h"
#include "tests/common/ModelTesting.h"
#include "tests/common/TempDir.h"
#include "tests/common/TestWindow.h"

namespace {

// Returns everything the body wrote to stdout, so the tests can compare the cache's log lines
// exactly.
std::string printed(const std::function<void()>& body) {
  testing::internal::CaptureStdout();
  body();
  return testing::internal::GetCapturedStdout();
}

class ModelCaching : public testing::Test {
 protected:
  // Each test starts with a fresh window and a folder holding one picture, a library whose two
  // materials both use that picture, and two one-square models that use different materials.
  void SetUp() override {
    resetTestWindow();
    writeQuadrants(folder.file("quadrants.png"));
    folder.write("m.mtl", "newmtl picture\nmap_Kd quadrants.png\nnewmtl again\nmap_Kd quadrants.png\n");
    square = folder.write("square.obj", "mtllib m.mtl\nusemtl picture\n" + squareLines(0, 0, 1));
    other = folder.write("other.obj", "mtllib m.mtl\nusemtl again\n" + squareLines(2, 0, 1));
  }
  void TearDown() override {
    // Models are locals of each test body, so they are destroyed before this runs; any sprite
    // still present means a texture was never released.
    EXPECT_TRUE(GLManager::spriteManager->sprites.empty()) << "every texture released";
  }

  TempDir folder;
  std::string square, other;
  // Members are destroyed in reverse order, so the cache goes away before the folder.
  ModelCache cache;
};

TEST_F(ModelCaching, UsersOfOneFileShareOneLoadUntilTheLastLetsGo) {
  std::unique_ptr<ObjModel> first, second;
  const std::string picture = folder.file("quadrants.png");
  // The first load prints the loading lines, including the image; the second construction of the
  // same file prints only the "Getting" line and gets the same index.
  EXPECT_EQ("Loading model '" + square + "' ... \nLoading image '" + picture + "'\n...loading model done\n",
            printed([&] { first.reset(new ObjModel(square, 1.f, 0.f, cache)); }));
  EXPECT_EQ("Getting model '" + square + "'\n", printed([&] { second.reset(new ObjModel(square, 1.f, 0.f, cache)); }));
  EXPECT_EQ(first->modelIndex, second->modelIndex);
  ASSERT_EQ(1u, cache.elements.size());
  const ModelElement& element = cache.elements[0];
  EXPECT_EQ(2, element.nbUses);
  EXPECT_EQ(square, element.filename);
  const unsigned int list = element.displayList;
  EXPECT_TRUE(glIsList(list));
  // Three texture slots: the default material plus the two materials from m.mtl.
  ASSERT_EQ(3u, element.textures.size());
  EXPECT_EQ(nullptr, element.textures[0]) << "the default material has no texture";
  ASSERT_NE(nullptr, element.textures[1]);
  EXPECT_EQ(element.textures[1]->images, element.textures[2]->images) << "one picture for both materials";
  // Two sprites for the two materials, even though they share one picture.
  EXPECT_EQ(2u, GLManager::spriteManager->sprites.size());

  // Dropping one of the two users prints only "Ungetting"; the display list survives until the
  // last user goes.
  EXPECT_EQ("Ungetting model '" + square + "'\n", printed([&] { first.reset(); }));
  EXPECT_EQ("Unloading model " + square + " ...\nFreeing image '" + picture + "'\n... unloading model done\n",
            printed([&] { second.reset(); }));
  EXPECT_FALSE(glIsList(list));
  // After unloading, the entry stays in elements with its fields cleared, ready to be reused.
  EXPECT_EQ("", element.filename);
  EXPECT_EQ(nullptr, element.model);
  EXPECT_EQ(0, element.nbUses);
}

TEST_F(ModelCaching, FilesGetTheirOwnEntriesAndUnloadedEntriesAreReused) {
  auto a = std::make_unique<ObjModel>(square, 1.f, 0.f, cache);
  auto b = std::make_unique<ObjModel>(other, 1.f, 0.f, cache);
  EXPECT_EQ(0, a->modelIndex);
  EXPECT_EQ(1, b->modelIndex);
  // One loaded image but four sprites: two materials for each model.
  EXPECT_EQ(1u, GLManager::spriteManager->loadedImages.size()) << "both models' materials share the picture";
  EXPECT_EQ(4u, GLManager::spriteManager->sprites.size());
  // This frees entry 0 while b keeps entry 1.
  a.reset();
  // Loading again (every frame, for a type drawn without being managed)
  // takes the free entry instead of growing the cache.
  for (int frame = 0; frame < 3; ++frame) {
    // Each loop copy is destroyed at the end of its iteration and frees entry 0 again, so every
    // iteration lands on index 0 and the cache stays at two entries.
    ObjModel again(square, 1.f, 0.f, cache);
    EXPECT_EQ(0, again.modelIndex);
  }
  ObjModel third(other, 1.f, 0.f, cache);
  EXPECT_EQ(1, third.modelIndex);
  EXPECT_EQ(2u, cache.elements.size());
  // The same file at another scale is another model.
  ObjModel half(other, 0.5f, 0.f, cache);
  EXPECT_EQ(0, half.modelIndex) << "in the free entry";
  // The vertex stored at x = 1 rather than x = 2 shows that the scale is applied to the stored
  // vertices at load time.
  EXPECT_EQ(Float3(1.f, 0.f, 0.f), cache.element(half.modelIndex).model->vertices[0]);
  EXPECT_EQ(Float3(2.f, 0.f, 0.f), cache.element(third.modelIndex).model->vertices[0]);
}

TEST_F(ModelCaching, ScaleAppliesAtLoadAndAModelWithoutTexcoordsOrMaterialsWarns) {
  // No mtllib and no texture coordinates, which leads to the two warnings below.
  const std::string bare = folder.write("bare.obj", "v 0 0 0\nv 2 0 0\nv 0 2 0\nf 1 2 3\n");
  std::unique_ptr<ObjModel> model;
  EXPECT_EQ("Loading model '" + bare +
                "' ... \nglmDraw() warning: texture render mode requested with no texture coordinates defined.\n"
                "glmDraw() warning: material render mode requested with no materials defined.\n"
                "...loading model done\n",
            printed([&] { model.reset(new ObjModel(bare, 0.5f, 0.f, cache)); }));
  const ObjModelData& data = *cache.element(model->modelIndex).model;
  // Vertex (2, 0, 0) at scale 0.5 becomes (1, 0, 0).
  EXPECT_EQ(Float3(1.f, 0.f, 0.f), data.vertices[1]);
  // The vertices and facet normals stay for collision, in model coordinates.
  Float3 out;
  // The scaled triangle is (0,0,0), (1,0,0), (0,1,0), so a vertical segment through (0.25, 0.25)
  // crosses it at z = 0.
  EXPECT_TRUE(model->isCollidingMove(Float3(0.25f, 0.25f, 1.f), Float3(0.25f, 0.25f, -1.f), out));
  EXPECT_EQ(Float3(0.25f, 0.25f, 0.f), out);
  // At x = 1.25, x + y = 1.5 is beyond the hypotenuse x + y = 1, so this segment misses.
  EXPECT_FALSE(model->isCollidingMove(Float3(1.25f, 0.25f, 1.f), Float3(1.25f, 0.25f, -1.f), out));
}

}  // namespace
