// Animated models made from files share the cached models of their frames.

#include <gtest/gtest.h>

#include <memory>

#include "support/Animated3DModel.h"
#include "support/GLManager.h"
#include "support/SpriteManager.h"
#include "tests/common/ModelTesting.h"
#include "tests/common/TempDir.h"
#include "tests/common/TestWindow.h"

namespace {

TEST(Animated3DModelFiles, TwoModelsOfTheSameFilesShareTheirFrames) {
  resetTestWindow();
  TempDir folder;
  writeQuadrants(folder.file("quadrants.png"));
  folder.write("m.mtl", "newmtl picture\nmap_Kd quadrants.png\n");
  std::vector<std::string> files;
  for (int i = 0; i < 3; ++i)
    files.push_back(folder.write("frame" + std::to_string(i) + ".obj", "mtllib m.mtl\nusemtl picture\n" +
                                                                           squareLines(i, 0, 1)));
  ModelCache cache;
  // Loading the frames prints to standard output; capturing it keeps that out of the test log, and
  // the captured text is thrown away.
  testing::internal::CaptureStdout();
  auto first = std::make_unique<Animated3DModel>(files, 0.3f, cache);
  auto second = std::make_unique<Animated3DModel>(files, 0.3f, cache);
  testing::internal::GetCapturedStdout();
  // Six frame loads but three cache elements: the second model finds each file already cached and
  // reuses it, so every element counts two uses.
  ASSERT_EQ(3u, cache.elements.size());
  for (int i = 0; i < 3; ++i) {
    EXPECT_EQ(files[i], cache.elements[i].filename);
    EXPECT_EQ(2, cache.elements[i].nbUses);
  }
  EXPECT_EQ(Float3(3.f, 1.f, 0.f) * 0.3f, cache.elements[2].model->vertices[2]) << "scaled by 0.3";
  EXPECT_EQ(2, first->idFrameMax);
  first->draw();  // the first draw steps down to frame 2
  EXPECT_EQ(2, first->currentFrame);

  testing::internal::CaptureStdout();
  // Each destroyed model gives back one use of each frame, so all counts fall to zero while the
  // elements stay in the cache.
  first.reset();
  second.reset();
  testing::internal::GetCapturedStdout();
  for (const ModelElement& element : cache.elements) EXPECT_EQ(0, element.nbUses);
  // With no model using the frames, the sprite manager holds no sprite, so the texture read
  // through the material is not kept.
  EXPECT_TRUE(GLManager::spriteManager->sprites.empty());
}

}  // namespace
