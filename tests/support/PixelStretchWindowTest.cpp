#include <gtest/gtest.h>

#include <GL/glew.h>
#include <GL/glu.h>

#include <random>

#include "support/PixelStretch.h"
#include "tests/common/DecodeHelpers.h"
#include "tests/common/TestWindow.h"

namespace {

// What GLU's scaler makes of the same pixels (it needs a GL context for its
// pixel storage modes).
std::vector<unsigned char> stretchedByGlu(const PixelBlock& in, int width, int height) {
  std::vector<unsigned char> out(size_t(width) * size_t(height) * size_t(in.bytesPerPixel()));
  glPixelStorei(GL_PACK_ALIGNMENT, 1);
  glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
  const GLenum format = in.isAlpha ? GL_RGBA : GL_RGB;
  EXPECT_EQ(0, gluScaleImage(format, in.width, in.height, GL_UNSIGNED_BYTE, in.data.get(), width, height,
                             GL_UNSIGNED_BYTE, out.data()));
  return out;
}

// Every stretch the image loader makes, from the smallest picture to wide,
// tall and barely-stretched ones, in both layouts, with random pixels (so
// the edges, where the footprint wraps around, show): byte for byte what
// GLU gives.
TEST(PixelStretch, GivesWhatGlusScalerGives) {
  ensureTestWindow();
  const struct {
    int width, height, newWidth, newHeight;
  } sizes[] = {{1, 1, 2, 2},     {3, 5, 4, 8},      {100, 50, 128, 64},  {300, 200, 512, 256},
               {17, 1, 32, 2},   {64, 3, 64, 4},    {1, 129, 2, 256},    {1000, 7, 1024, 8},
               {257, 255, 512, 256}, {4095, 33, 4096, 64}};
  std::mt19937 random(7);
  for (const auto& s : sizes) {
    for (bool alpha : {false, true}) {
      PixelBlock in;
      in.allocate(s.width, s.height, alpha);
      for (size_t i = 0; i < in.byteCount(); ++i) in.data[i] = static_cast<unsigned char>(random());
      const PixelBlock ours = stretchPixels(in, s.newWidth, s.newHeight);
      ASSERT_EQ(s.newWidth, ours.width);
      ASSERT_EQ(s.newHeight, ours.height);
      EXPECT_EQ(alpha, ours.isAlpha);
      EXPECT_TRUE(pixelBytes(ours) == stretchedByGlu(in, s.newWidth, s.newHeight))
          << s.width << " x " << s.height << (alpha ? " RGBA" : " RGB");
    }
  }
}

}  // namespace
