/*
 * Checks that loadJpeg, driven through the decodeBytes and decodeFile helpers, turns JPEGs made at
 * run time by writeJpeg into RGB rows with the top scanline first and no alpha channel. It also
 * checks the two lines loadJpeg always prints to stdout. On rejected input it expects the fixed
 * failure text in result.failure and libjpeg's own message in result.detail. Encoding is lossy, so
 * pixel checks allow a small tolerance and keep away from colour edges.
 */
#include <gtest/gtest.h>

#include <cstdlib>

#include "support/JpegDecoder.h"
#include "tests/common/DecodeHelpers.h"
#include "tests/common/ImageWriters.h"
#include "tests/common/TempDir.h"

namespace {

using Bytes = std::vector<unsigned char>;

// Every rejected case must give this same failure text; only the detail changes from case to case.
const char* const jpegFailure = "loadJpeg : cannot load jpeg file";

// 16 x 16: the top 8 rows red, the bottom 8 rows blue.
std::string redOverBlue() {
  // Three bytes per pixel, row by row, so 16 * 16 * 3 = 768 bytes.
  Bytes pixels;
  for (int y = 0; y < 16; ++y)
    for (int x = 0; x < 16; ++x) pixels.insert(pixels.end(), {uint8_t(y < 8 ? 250 : 0), 0, uint8_t(y < 8 ? 0 : 250)});
  TempDir dir;
  // EXPECT rather than ASSERT, because gtest's ASSERT macros only work in functions that return
  // void.
  EXPECT_TRUE(writeJpeg(dir.file("p.jpg"), 16, 16, 3, pixels));
  return readFile(dir.file("p.jpg"));
}

// Quality 100 keeps flat colours within a few levels.
void expectNear(const Bytes& expected, const unsigned char* actual, const std::string& where) {
  // Only expected.size() bytes are compared, so a three-value list checks a single RGB pixel, with
  // each channel allowed to be off by up to 4 levels.
  for (size_t i = 0; i < expected.size(); ++i)
    EXPECT_LE(std::abs(int(expected[i]) - int(actual[i])), 4) << where << " channel " << i;
}

TEST(JpegDecoder, RowsComeTopFirstAndNeverWithAlpha) {
  DecodedImage result = decodeBytes(loadJpeg, redOverBlue());
  ASSERT_TRUE(result.ok()) << result.detail;
  EXPECT_EQ(16, result.pixels.width);
  EXPECT_EQ(16, result.pixels.height);
  EXPECT_FALSE(result.pixels.isAlpha);
  // Red at row 0 and blue at row 15 would come out swapped if rows were stored bottom-first.
  expectNear({250, 0, 0}, result.pixels.pixel(3, 0), "row 0 holds the first scanline");
  // Rows 7 and 8, where the colours meet, are not checked, because compression smears the colour
  // across that boundary.
  expectNear({250, 0, 0}, result.pixels.pixel(12, 5), "row 5");  // colour is blurred near the border
  expectNear({0, 0, 250}, result.pixels.pixel(3, 10), "row 10");
  expectNear({0, 0, 250}, result.pixels.pixel(12, 15), "row 15 holds the last scanline");
}

TEST(JpegDecoder, GreyPictureBecomesRgb) {
  Bytes grey;
  for (int y = 0; y < 8; ++y)
    for (int x = 0; x < 8; ++x) grey.push_back(uint8_t(y < 4 ? 40 : 200));
  TempDir dir;
  ASSERT_TRUE(writeJpeg(dir.file("g.jpg"), 8, 8, 1, grey));
  DecodedImage result = decodeFile(loadJpeg, dir.file("g.jpg"));
  ASSERT_TRUE(result.ok()) << result.detail;
  EXPECT_FALSE(result.pixels.isAlpha);
  expectNear({40, 40, 40}, result.pixels.pixel(1, 0), "top scanline first");
  expectNear({200, 200, 200}, result.pixels.pixel(6, 7), "bottom scanline last");
  const unsigned char* p = result.pixels.pixel(5, 5);
  // Equal channels show that each grey sample was copied into all three channels, not merely that
  // the pixel is close to grey.
  EXPECT_TRUE(p[0] == p[1] && p[1] == p[2]);
}

TEST(JpegDecoder, PrintsItsTwoLinesAlwaysAndItsTagWhenVerbose) {
  const std::string bytes = redOverBlue();
  testing::internal::CaptureStdout();
  decodeBytes(loadJpeg, bytes, false);
  // With verbose off, only the two fixed lines appear.
  EXPECT_EQ("chmu1\nchmu2\n", testing::internal::GetCapturedStdout());
  testing::internal::CaptureStdout();
  decodeBytes(loadJpeg, bytes, true);
  // Verbose adds only the "(jpeg)" prefix before the same two lines.
  EXPECT_EQ("(jpeg)chmu1\nchmu2\n", testing::internal::GetCapturedStdout());
}

// Rewrites the sides in the frame header (the SOF0 marker).
std::string withSides(std::string jpeg, int width, int height) {
  // In a frame header the marker (2 bytes), segment length (2) and sample precision (1) come
  // first, so height is at sof+5..6 and width at sof+7..8, both big-endian; for example 16385 is
  // written as the bytes 0x40 and 0x01.
  const size_t sof = jpeg.find("\xFF\xC0");
  EXPECT_NE(std::string::npos, sof);
  jpeg[sof + 5] = char(height >> 8);
  jpeg[sof + 6] = char(height & 255);
  jpeg[sof + 7] = char(width >> 8);
  jpeg[sof + 8] = char(width & 255);
  return jpeg;
}

TEST(JpegDecoder, RejectedFilesFailWithLibjpegsMessage) {
  const std::string good = redOverBlue();
  struct Case {
    const char* name;
    std::string bytes;
    std::string detail;
  } cases[] = {
      {"not a JPEG", "\x89PNG and so on", "Not a JPEG file: starts with 0x89 0x50"},
      {"empty", "", "Empty input file"},
      {"cut in the header", good.substr(0, 40), "Premature end of JPEG file"},
      {"cut in the data", good.substr(0, good.size() - 200), "Premature end of JPEG file"},
      {"wider than the limit", withSides(good, 16385, 16), "image size 16385 x 16 exceeds 16384 pixels per side"},
      {"taller than the limit", withSides(good, 16, 60000), "image size 16 x 60000 exceeds 16384 pixels per side"},
  };
  for (const Case& c : cases) {
    testing::internal::CaptureStdout();
    DecodedImage result = decodeBytes(loadJpeg, c.bytes);
    // The captured output is thrown away so that decoder prints stay out of the test log.
    testing::internal::GetCapturedStdout();
    // The side limit is 16384, so a width of 16385 is one pixel too many.
    EXPECT_EQ(jpegFailure, result.failure) << c.name;
    EXPECT_EQ(c.detail, result.detail) << c.name;
  }
}

}  // namespace
