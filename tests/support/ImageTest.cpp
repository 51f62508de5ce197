/*
 * Checks that making a texture from a null pixel pointer ends the process with code 1, naming its
 * failed condition.
 */
#include <gtest/gtest.h>

#include "support/Image.h"
#include "tests/common/ChildProcess.h"

namespace {

TEST(Image, ATextureWithoutPixelsIsFatal) {
  ChildResult result = runInChild([] { Image::createTexture(nullptr, 2, 2, false); });
  EXPECT_EQ(1, result.exitCode) << describe(result);
  EXPECT_NE(std::string::npos, result.err.find("\nCondition: data != NULL\n")) << result.err;
}

}  // namespace
