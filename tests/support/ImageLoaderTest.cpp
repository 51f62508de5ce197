/*
 * Tests image decoding: choosing a decoder from the ending of a file name, decoding a small
 * picture of each format, the fatal report for every kind of failure, refusing pictures whose
 * headers claim more than the file holds, and the power-of-two helpers. A failed decode ends the
 * process, so those cases run through runInChild, which returns the exit code, signal, time-out
 * and captured output; decodeInChild also measures memory growth. Pictures are made on the fly
 * with writePng, writeJpeg, jpegClaiming and tgaBytes, or read from a fixture folder.
 */
#include <gtest/gtest.h>

#include <dirent.h>
#include <sys/stat.h>
#include <zlib.h>

#include <algorithm>
#include <filesystem>

#include "support/ImageLoader.h"
#include "support/JpegDecoder.h"
#include "support/PngDecoder.h"
#include "support/TgaDecoder.h"
#include "tests/common/ChildProcess.h"
#include "tests/common/DecodeHelpers.h"
#include "tests/common/ImageWriters.h"
#include "tests/common/TempDir.h"

namespace {

using Bytes = std::vector<unsigned char>;

// JPEG and PNG endings match only in all-lower or all-upper case, and a name that is only the
// ending is refused; the TGA ending matches in any case, even as a bare ".tga". Only the last path
// part counts, so "dir.png/a" is unknown.
TEST(ImageLoader, DecoderIsChosenByExactNameEndings) {
  const struct {
    const char* name;
    ImageFormat format;
  } cases[] = {
      {"a.jpg", ImageFormat::JPEG},   {"a.JPG", ImageFormat::JPEG},     {"a.jpeg", ImageFormat::JPEG},
      {"a.JPEG", ImageFormat::JPEG},  {"a.Jpg", ImageFormat::UNKNOWN},  {"a.jPeG", ImageFormat::UNKNOWN},
      {".jpg", ImageFormat::UNKNOWN}, {".jpeg", ImageFormat::UNKNOWN},  {"x.jpeg", ImageFormat::JPEG},
      {"a.png", ImageFormat::PNG},    {"a.PNG", ImageFormat::PNG},      {"a.Png", ImageFormat::UNKNOWN},
      {".png", ImageFormat::UNKNOWN}, {"a.tga", ImageFormat::TGA},      {"a.TgA", ImageFormat::TGA},
      {".tga", ImageFormat::TGA},     {"tga", ImageFormat::UNKNOWN},    {"a.bmp", ImageFormat::UNKNOWN},
      {"", ImageFormat::UNKNOWN},     {"dir.png/a", ImageFormat::UNKNOWN}, {"menus/a.png", ImageFormat::PNG},
  };
  for (const auto& c : cases) EXPECT_EQ(c.format, imageFormatOf(c.name)) << "'" << c.name << "'";
}

// One small file of each format in a temporary folder.
class ImageFiles : public testing::Test {
 protected:
  // A 3 x 2 RGBA PNG (colour type 6) whose second row starts with sample 13, an 8 x 8
  // one-component JPEG of flat 128, and a 1 x 2 grey TGA (type 3, 8 bits) with a mixed-case ending
  // the TGA match still accepts.
  void SetUp() override {
    PngPicture png;
    png.width = 3;
    png.height = 2;
    png.colourType = 6;
    png.samples = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, /**/ 13, 14, 15, 16, 17, 18, 19, 20, 21, 22, 23, 24};
    ASSERT_TRUE(writePng(dir.file("pic.png"), png));
    ASSERT_TRUE(writeJpeg(dir.file("pic.jpg"), 8, 8, 1, Bytes(64, 128)));
    TgaHeaderFields tga;
    tga.imageType = 3;
    tga.pixelBits = 8;
    tga.width = 1;
    tga.height = 2;
    dir.write("pic.TgA", tgaBytes(tga, {10, 20}));
  }
  TempDir dir;
};

TEST_F(ImageFiles, EachFormatDecodesAtItsOwnSizeWithItsProgressLine) {
  testing::internal::CaptureStdout();
  PixelBlock png = decodeImage(dir.file("pic.png"), true);
  // A verbose decode prints its progress line without a newline, ending in the format name; the
  // JPEG decoder prints further lines after it.
  EXPECT_EQ("Loading image '" + dir.file("pic.png") + "' ...(png)", testing::internal::GetCapturedStdout());
  EXPECT_EQ(3, png.width);
  EXPECT_EQ(2, png.height);
  EXPECT_TRUE(png.isAlpha);
  EXPECT_EQ(13, png.row(1)[0]);

  testing::internal::CaptureStdout();
  PixelBlock jpeg = decodeImage(dir.file("pic.jpg"), true);
  EXPECT_EQ("Loading image '" + dir.file("pic.jpg") + "' ...(jpeg)chmu1\nchmu2\n", testing::internal::GetCapturedStdout());
  EXPECT_EQ(8, jpeg.width);
  EXPECT_FALSE(jpeg.isAlpha);

  testing::internal::CaptureStdout();
  PixelBlock tga = decodeImage(dir.file("pic.TgA"), false);
  EXPECT_EQ("", testing::internal::GetCapturedStdout());
  // Each grey byte becomes three channels and the rows come back in opposite order: file bytes
  // {10, 20} give 20 20 20 then 10 10 10.
  EXPECT_EQ((Bytes{20, 20, 20, 10, 10, 10}), pixelBytes(tga));
}

// The fatal report's message line for a failed load of `path`.
std::string reportMessage(const std::string& path, bool verbose = false) {
  ChildResult result = runInChild([&] { decodeImage(path, verbose); });
  EXPECT_EQ(1, result.exitCode) << describe(result);
  const size_t at = result.err.find("\nMessage: ");
  if (at == std::string::npos) return "(no message) " + result.err;
  // 10 is the length of "\nMessage: ", so the result runs from just after that label to the next
  // newline.
  return result.err.substr(at + 10, result.err.find('\n', at + 10) - at - 10);
}

// Covers a missing file, an ending in an unaccepted case, a PNG without its signature, a PNG cut
// 30 bytes short, a JPEG that starts with text, and a TGA of unknown type 5.
TEST_F(ImageFiles, EveryFailureIsFatalAndNamesTheFile) {
  EXPECT_EQ("loadImage: can't open '" + dir.file("missing.png") + "': No such file or directory",
            reportMessage(dir.file("missing.png")));
  const std::string oddName = dir.write("pic.Png", readFile(dir.file("pic.png")));
  EXPECT_EQ("loadImage : File format not recognised" + oddName, reportMessage(oddName));

  const std::string notPng = dir.write("bad.png", "hello");
  EXPECT_EQ("[read_png_file] File is not recognized as a PNG file '" + notPng + "'", reportMessage(notPng));
  const std::string png = readFile(dir.file("pic.png"));
  const std::string cut = dir.write("cut.png", png.substr(0, png.size() - 30));
  EXPECT_EQ("[read_png_file] Error during read_image '" + cut + "': Read Error", reportMessage(cut));

  const std::string notJpeg = dir.write("bad.jpg", "hello");
  EXPECT_EQ("loadJpeg : cannot load jpeg file '" + notJpeg + "': Not a JPEG file: starts with 0x68 0x65",
            reportMessage(notJpeg));

  TgaHeaderFields unknown;
  unknown.imageType = 5;
  const std::string badTga = dir.write("bad.tga", tgaBytes(unknown, {1, 2, 3}));
  EXPECT_EQ("loadTga : cannot load tga file '" + badTga + "': unknown TGA image type 5", reportMessage(badTga));
}

TEST_F(ImageFiles, OnlyARegularFileIsOpened) {
  const std::string fifo = dir.file("fifo.png");
  ASSERT_EQ(0, mkfifo(fifo.c_str(), 0600));
  // Opening a FIFO for reading blocks until a writer appears, so the child has a limit of 10 and
  // must not time out; a directory named ".png" has the PNG ending yet is refused the same way.
  for (const std::string& path : {fifo, dir.path() + "/.png"}) {
    if (path != fifo) std::filesystem::create_directory(path);
    ChildResult result = runInChild([&] { decodeImage(path, false); }, 10);
    EXPECT_FALSE(result.timedOut) << path;
    EXPECT_EQ(1, result.exitCode) << describe(result);
    EXPECT_NE(std::string::npos, result.err.find("Message: loadImage: can't open '" + path + "': not a regular file\n"))
        << result.err;
  }
}

TEST_F(ImageFiles, VerboseFailureEndsTheProgressLineBeforeTheReport) {
  // A 5-byte file is shorter than the 18-byte TGA header; the progress line still gets its newline
  // before the report, so standard output ends with "...(tga)\n".
  const std::string badTga = dir.write("bad.tga", "short");
  ChildResult result = runInChild([&] { decodeImage(badTga, true); });
  EXPECT_EQ(1, result.exitCode);
  EXPECT_EQ("Loading image '" + badTga + "' ...(tga)\n", result.out);
  EXPECT_NE(std::string::npos, result.err.find("data ends early, in the 18-byte header"));
}

// Damaged PNGs that once crashed decoders: each loads, or ends with the
// report naming it; none ends with a signal.
TEST(ImageLoader, PngCrashersLoadOrEndWithTheReport) {
  const std::string folder = imageFixture("crashers");
  std::vector<std::string> names;
  DIR* dir = opendir(folder.c_str());
  ASSERT_NE(nullptr, dir);
  while (dirent* entry = readdir(dir))
    if (imageFormatOf(entry->d_name) == ImageFormat::PNG) names.push_back(entry->d_name);
  closedir(dir);
  // The count of 23 keeps an empty or misread fixture folder from passing with nothing tried.
  ASSERT_EQ(23u, names.size());
  for (const std::string& name : names) {
    const std::string path = folder + "/" + name;
    ChildResult result = runInChild([&] { decodeImage(path, false); }, 20);
    EXPECT_EQ(0, result.signal) << name << describe(result);
    EXPECT_FALSE(result.timedOut) << name;
    // Exit 0 is a successful load and 1 the fatal report, which must then quote the file's path.
    EXPECT_TRUE(result.exitCode == 0 || result.exitCode == 1) << name << describe(result);
    if (result.exitCode == 1) {
      EXPECT_NE(std::string::npos, result.err.find("'" + path + "'")) << name << result.err;
    }
  }
}

// A PNG written with libpng whose header (IHDR) then claims other sides.
std::string pngClaiming(const std::string& path, int colourType, bool interlaced, int width, int height) {
  PngPicture png;
  png.width = png.height = 16;
  png.colourType = colourType;
  png.interlaced = interlaced;
  png.samples = Bytes(16 * 16 * 4, 200);
  EXPECT_TRUE(writePng(path, png));
  std::string bytes = readFile(path);
  auto putInt32 = [&bytes](size_t at, uint32_t v) {
    bytes.replace(at, 4, {char(v >> 24), char(v >> 16 & 255), char(v >> 8 & 255), char(v & 255)});
  };
  putInt32(16, uint32_t(width));  // IHDR data starts at byte 16, its CRC at 29
  putInt32(20, uint32_t(height));
  // The CRC covers the chunk type and data, 4 + 13 = 17 bytes from byte 12, and is recomputed so
  // the altered header is still accepted as well formed.
  putInt32(29, uint32_t(crc32(0, reinterpret_cast<const Bytef*>(bytes.data() + 12), 17)));
  return bytes;
}

// Headers that claim the largest pictures over a few hundred bytes of data:
// each is refused before room is made for the pixels, so the decode takes
// hardly any memory (a progressive JPEG once took 1.5 GB here).
TEST(ImageLoader, PicturesThatClaimMoreThanTheirFileHoldsAreRefusedInLittleMemory) {
  TempDir dir;
  TgaHeaderFields tga;
  tga.width = tga.height = 16384;
  tga.pixelBits = 32;
  TgaHeaderFields tgaRle = tga;
  tgaRle.imageType = 10;
  const std::string progressive = jpegClaiming(dir.file("p.jpg"), true, 16384, 16384);
  // Each detail is the least data the claimed size needs; for raw 32-bit TGA that is 16384 * 16384
  // = 268435456 pixels times 4 bytes, 1073741824.
  const struct {
    const char* name;
    ImageDecoder decoder;
    std::string bytes;
    const char* detail;
  } cases[] = {
      {"progressive.jpg", loadJpeg, progressive.substr(0, 336), "16384 x 16384 pixels need at least 786432 bytes"},
      {"whole-progressive.jpg", loadJpeg, progressive, "16384 x 16384 pixels need at least 786432 bytes"},
      {"baseline.jpg", loadJpeg, jpegClaiming(dir.file("b.jpg"), false, 16384, 16384),
       "16384 x 16384 pixels need at least 786432 bytes"},
      {"rgba.png", read_png_file, pngClaiming(dir.file("a.png"), 6, false, 16384, 16384),
       "16384 x 16384 pixels need at least 1040448 bytes"},
      {"interlaced.png", read_png_file, pngClaiming(dir.file("i.png"), 6, true, 16384, 16384),
       "16384 x 16384 pixels need at least 1040448 bytes"},
      {"raw.tga", loadTga, tgaBytes(tga, Bytes(300, 1)), "268435456 pixels need at least 1073741824 bytes"},
      {"rle.tga", loadTga, tgaBytes(tgaRle, Bytes(300, 255)), "268435456 pixels need at least 10485760 bytes"},
  };
  for (const auto& c : cases) {
    const MeasuredDecode result = decodeInChild(c.decoder, dir.write(c.name, c.bytes));
    EXPECT_FALSE(result.ok) << c.name;
    // find returning 0 means the detail begins with "data ends early: " followed by the case's own
    // text.
    EXPECT_EQ(0u, result.detail.find(std::string("data ends early: ") + c.detail)) << c.name << ": " << result.detail;
    EXPECT_GE(result.peakGrowthKiB, 0) << c.name;
    // Growth below 32 MiB shows the refusal came before any pixel buffer of the claimed size was
    // made.
    EXPECT_LT(result.peakGrowthKiB, 32 * 1024) << c.name;
  }
}

// The most compressible pictures each format can store sit right at those
// bounds, and load (in a child: their pixels are not kept by this process).
TEST(ImageLoader, GenuinePicturesAsSmallAsTheirFormatAllowsLoad) {
  TempDir dir;
  const int side = 2048;
  const std::string progressive = dir.file("flat.jpg");
  // A flat grey progressive JPEG and an all-black 1-bit PNG compress about as far as their formats
  // allow, so they sit near the bounds and must still load.
  ASSERT_TRUE(writeJpeg(progressive, side, side, 3, Bytes(size_t(side) * side * 3, 128), true));
  PngPicture png;
  png.width = png.height = 2 * side;
  png.colourType = 0;
  png.bitDepth = 1;
  // At 1 bit per sample a row is width / 8 bytes: 4096 / 8 = 512 bytes, over 4096 rows.
  png.samples = Bytes(size_t(png.width / 8) * size_t(png.height), 0);
  ASSERT_TRUE(writePng(dir.file("flat.png"), png));
  const struct {
    std::string path;
    ImageDecoder decoder;
    int width;
  } cases[] = {{progressive, loadJpeg, side}, {dir.file("flat.png"), read_png_file, 2 * side}};
  for (const auto& c : cases) {
    const MeasuredDecode image = decodeInChild(c.decoder, c.path);
    EXPECT_TRUE(image.ok) << c.path << ": " << image.detail;
    EXPECT_EQ(c.width, image.width) << c.path;
  }
}

TEST(ImageLoader, PowerOfTwoSides) {
  const int cases[][2] = {{1, 2}, {2, 2}, {3, 4}, {50, 64}, {64, 64}, {100, 128}, {200, 256}, {256, 256},
                          {300, 512}, {16384, 16384}};
  // powerOfTwoSide rounds up to a power of two with 2 as the least side, so 1 gives 2;
  // needsStretch is true when either side is not such a side, so 1 x 1 stretches while 2 x 1024
  // does not.
  for (const auto& c : cases) EXPECT_EQ(c[1], powerOfTwoSide(c[0])) << c[0];
  EXPECT_FALSE(needsStretch(256, 256));
  EXPECT_FALSE(needsStretch(2, 1024));
  EXPECT_TRUE(needsStretch(300, 200));
  EXPECT_TRUE(needsStretch(256, 200));
  EXPECT_TRUE(needsStretch(1, 1));
}

TEST(ImageLoader, DoneTextEndsTheVerboseLine) {
  PixelBlock block;
  block.width = 128;
  block.height = 64;
  block.isAlpha = true;
  // The stretch note comes first only when the second argument is true; the sizes and isAlpha as 0
  // or 1 follow in both cases.
  EXPECT_EQ(" (image was streched) ... done (width=128 height=64 isAlpha=1)", loadImageDoneText(block, true));
  block.width = 256;
  block.height = 256;
  block.isAlpha = false;
  EXPECT_EQ("... done (width=256 height=256 isAlpha=0)", loadImageDoneText(block, false));
}

}  // namespace
