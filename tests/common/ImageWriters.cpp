/*
 * Writes test pictures: writePng passes a PngPicture's stored rows, palette and tRNS to libpng,
 * writePicture fills one from a colour function, writeJpeg feeds libjpeg row by row, and
 * jpegClaiming and tgaBytes edit or assemble raw bytes. The file writers succeed only when writing
 * and closing both worked.
 */
#include "ImageWriters.h"

#include <csetjmp>
#include <cstdio>
#include <jpeglib.h>
#include <png.h>

#include <gtest/gtest.h>

#include "TempDir.h"

namespace {

// Plain-data half of the PNG writer: libpng's errors jump back here.
bool writePngRows(png_structp png, png_infop info, FILE* file, const PngPicture& picture, png_bytepp rows,
                  png_colorp palette) {
  // libpng reports errors by jumping back to this setjmp, which then answers false; the caller
  // still frees the structs and closes the file.
  if (setjmp(png_jmpbuf(png))) return false;
  png_init_io(png, file);
  png_set_IHDR(png, info, png_uint_32(picture.width), png_uint_32(picture.height), picture.bitDepth,
               picture.colourType, picture.interlaced ? PNG_INTERLACE_ADAM7 : PNG_INTERLACE_NONE,
               PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
  if (!picture.palette.empty()) png_set_PLTE(png, info, palette, int(picture.palette.size() / 3));
  if (!picture.transparency.empty()) {
    const std::vector<unsigned char>& t = picture.transparency;
    if (picture.colourType == PNG_COLOR_TYPE_PALETTE) {
      png_set_tRNS(png, info, t.data(), int(t.size()), nullptr);
    } else {
      // Grey and RGB keys are stored big-endian, two bytes per sample: {1, 2} gives grey 258. Such
      // a tRNS needs two bytes at least; with six, the first pair is also red.
      png_color_16 key{};
      key.gray = png_uint_16((t[0] << 8) | t[1]);
      if (t.size() >= 6) {
        key.red = key.gray;
        key.green = png_uint_16((t[2] << 8) | t[3]);
        key.blue = png_uint_16((t[4] << 8) | t[5]);
      }
      png_set_tRNS(png, info, nullptr, 0, &key);
    }
  }
  png_write_info(png, info);
  png_write_image(png, rows);
  png_write_end(png, nullptr);
  return true;
}

}  // namespace

bool writePng(const std::string& path, const PngPicture& picture) {
  FILE* file = std::fopen(path.c_str(), "wb");
  if (file == nullptr) return false;
  png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
  png_infop info = png_create_info_struct(png);
  // Every row has the same length, derived from the samples: 36 bytes over 3 rows gives 12 bytes
  // per row.
  const size_t rowBytes = picture.samples.size() / size_t(picture.height);
  std::vector<png_bytep> rows;
  for (int y = 0; y < picture.height; ++y)
    rows.push_back(const_cast<png_bytep>(picture.samples.data()) + rowBytes * size_t(y));
  std::vector<png_color> palette;
  // Palette bytes are read as red, green and blue triples; a trailing incomplete triple is
  // dropped, so 7 bytes give 2 entries.
  for (size_t i = 0; i + 2 < picture.palette.size(); i += 3)
    palette.push_back({picture.palette[i], picture.palette[i + 1], picture.palette[i + 2]});
  const bool ok = writePngRows(png, info, file, picture, rows.data(), palette.data());
  png_destroy_write_struct(&png, &info);
  return std::fclose(file) == 0 && ok;
}

bool writePicture(const std::string& path, int width, int height, bool alpha,
                  const std::function<Color(int x, int y)>& colourAt) {
  PngPicture picture;
  picture.width = width;
  picture.height = height;
  picture.colourType = alpha ? PNG_COLOR_TYPE_RGBA : PNG_COLOR_TYPE_RGB;
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x) {
      const Color c = colourAt(x, y);
      picture.samples.insert(picture.samples.end(), {c.r, c.g, c.b});
      if (alpha) picture.samples.push_back(c.a);
    }
  return writePng(path, picture);
}

bool writeJpeg(const std::string& path, int width, int height, int components,
               const std::vector<unsigned char>& pixels, bool progressive) {
  FILE* file = std::fopen(path.c_str(), "wb");
  if (file == nullptr) return false;
  jpeg_compress_struct info;
  jpeg_error_mgr errors;
  info.err = jpeg_std_error(&errors);  // the test pictures are valid: libjpeg's own exit is enough
  jpeg_create_compress(&info);
  jpeg_stdio_dest(&info, file);
  info.image_width = JDIMENSION(width);
  info.image_height = JDIMENSION(height);
  info.input_components = components;
  // libjpeg's defaults depend on in_color_space, so it is set before jpeg_set_defaults.
  info.in_color_space = components == 1 ? JCS_GRAYSCALE : JCS_RGB;
  jpeg_set_defaults(&info);
  jpeg_set_quality(&info, 100, TRUE);
  if (progressive) jpeg_simple_progression(&info);
  jpeg_start_compress(&info, TRUE);
  while (info.next_scanline < info.image_height) {
    // Rows are packed without padding: width 16 with 3 components puts row 2 at byte 96.
    JSAMPROW row = const_cast<JSAMPROW>(&pixels[size_t(info.next_scanline) * size_t(width * components)]);
    jpeg_write_scanlines(&info, &row, 1);
  }
  jpeg_finish_compress(&info);
  jpeg_destroy_compress(&info);
  return std::fclose(file) == 0;
}

std::string jpegClaiming(const std::string& path, bool progressive, int width, int height) {
  EXPECT_TRUE(writeJpeg(path, 16, 16, 3, std::vector<unsigned char>(16 * 16 * 3, 90), progressive));
  std::string bytes = readFile(path);
  // Steps over the segments after the start marker, each by 2 plus its big-endian length, so a
  // length of 16 moves 18 bytes; at + 9 keeps the four size bytes in range.
  for (size_t at = 2; at + 9 < bytes.size(); at += 2 + (size_t(uint8_t(bytes[at + 2])) << 8 | uint8_t(bytes[at + 3]))) {
    const uint8_t marker = uint8_t(bytes[at + 1]);
    if (marker != 0xC0 && marker != 0xC2) continue;
    // In a baseline or progressive frame header the precision byte is followed by height, then
    // width, both big-endian, so only those four bytes change.
    bytes.replace(at + 5, 4, {char(height >> 8), char(height & 255), char(width >> 8), char(width & 255)});
    return bytes;
  }
  ADD_FAILURE() << "no frame header in " << path;
  return bytes;
}

std::string tgaBytes(const TgaHeaderFields& h, const std::vector<unsigned char>& rest) {
  auto low = [](int v) { return char(v & 255); };
  auto high = [](int v) { return char((v >> 8) & 255); };
  // TGA fields are little-endian; a width of 300 is written as 44, 1. The four zero bytes are the
  // x and y origin.
  std::string bytes = {low(h.idLength),  low(h.colourMapType), low(h.imageType), low(h.mapFirst),
                       high(h.mapFirst), low(h.mapLength),     high(h.mapLength), low(h.mapEntryBits),
                       0,                0,                    0,                 0,
                       low(h.width),     high(h.width),        low(h.height),     high(h.height),
                       low(h.pixelBits), low(h.descriptor)};
  bytes.append(rest.begin(), rest.end());
  return bytes;
}
