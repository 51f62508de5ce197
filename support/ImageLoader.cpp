/*
 * Picks a decoder from the file name's ending, opens the file, decodes it and closes it again.
 * readImageFile returns any failure as a value. decodeImage wraps it, prints the progress line and
 * turns a failure into a fatal report naming the file. The power-of-two helpers and the closing
 * progress text serve the stretching step that follows decoding.
 */
#include "ImageLoader.h"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <iostream>

#include "FatalReport.h"
#include "FileManager.h"
#include "JpegDecoder.h"
#include "PngDecoder.h"
#include "TgaDecoder.h"

namespace {

bool endsWith(const std::string& name, const char* ending) {
  const std::string suffix = ending;
  // The strict comparison means a name equal to its ending does not match, so ".png" alone is not
  // PNG.
  return name.size() > suffix.size() && name.compare(name.size() - suffix.size(), suffix.size(), suffix) == 0;
}

std::string upperCase(std::string text) {
  std::transform(text.begin(), text.end(), text.begin(), [](unsigned char c) { return char(std::toupper(c)); });
  return text;
}

DecodedImage decode(ImageFormat format, FILE* file, bool verbose) {
  switch (format) {
    case ImageFormat::JPEG: return loadJpeg(file, verbose);
    case ImageFormat::PNG: return read_png_file(file, verbose);
    // Only TGA reaches this branch, because readImageFile returns UNKNOWN before it calls decode.
    default: return loadTga(file, verbose);
  }
}

}  // namespace

const std::string cannotOpenFailure = "loadImage: can't open";
const std::string unknownFormatFailure = "loadImage : File format not recognised";

ImageFormat imageFormatOf(const std::string& filename) {
  for (const char* ending : {".jpg", ".JPG", ".jpeg", ".JPEG"})
    if (endsWith(filename, ending)) return ImageFormat::JPEG;
  if (endsWith(filename, ".png") || endsWith(filename, ".PNG")) return ImageFormat::PNG;
  // Here a name of exactly four characters is enough, so ".tga" alone counts, in any mix of cases.
  if (filename.size() >= 4 && upperCase(filename.substr(filename.size() - 4)) == ".TGA") return ImageFormat::TGA;
  return ImageFormat::UNKNOWN;
}

DecodedImage readImageFile(const std::string& filename, bool verbose) {
  std::string problem;
  FILE* file = FileManager::openForReading(filename, problem);
  if (file == nullptr) return DecodedImage::failed(cannotOpenFailure, problem);
  const ImageFormat format = imageFormatOf(filename);
  if (format == ImageFormat::UNKNOWN) {
    // Every path that opened the file closes it before returning.
    std::fclose(file);
    return DecodedImage::failed(unknownFormatFailure, "");
  }
  DecodedImage decoded = decode(format, file, verbose);
  std::fclose(file);
  // A failed verbose load would otherwise leave its fatal report on the unfinished progress line.
  if (!decoded.ok() && verbose) std::cout << std::endl;  // end the progress line before the report
  return decoded;
}

PixelBlock decodeImage(const std::string& filename, bool verbose) {
  if (verbose) std::cout << "Loading image '" << filename << "'" << " ..." << std::flush;
  DecodedImage decoded = readImageFile(filename, verbose);
  // The unknown-format report puts the file name straight after the failure text, while other
  // failures quote it and add their detail.
  if (decoded.failure == unknownFormatFailure) FATAL_ERROR(unknownFormatFailure + filename);
  if (!decoded.ok())
    FATAL_ERROR(decoded.failure + " '" + filename + "'" + (decoded.detail.empty() ? "" : ": " + decoded.detail));
  return std::move(decoded.pixels);
}

int powerOfTwoSide(int side) {
  // The side starts at 2 and doubles: 1 gives 2, 5 gives 8 and 8 stays 8; zero or a negative side
  // gives 2.
  int power = 2;
  while (power < side) power *= 2;
  return power;
}

bool needsStretch(int width, int height) {
  // A 64 x 48 block needs a stretch, because its height of 48 goes to 64.
  return powerOfTwoSide(width) != width || powerOfTwoSide(height) != height;
}

std::string loadImageDoneText(const PixelBlock& pixels, bool stretched) {
  return std::string(stretched ? " (image was streched) " : "") + "... done (width=" + std::to_string(pixels.width) +
         " height=" + std::to_string(pixels.height) + " isAlpha=" + (pixels.isAlpha ? "1" : "0") + ")";
}
