#include "Image.h"

#include <GL/glew.h>

#include <iostream>

#include "support/GLManager.h"
#include "support/ImageLoader.h"
#include "support/PixelStretch.h"

Image::Image(const std::string& filename, bool verbose) : filename(filename) {
  std::cout << "Loading image '" << filename << "'" << std::endl;
  PixelBlock pixels = loadImage(filename, verbose);
  width = pixels.width;
  height = pixels.height;
  isAlpha = pixels.isAlpha;
  data = std::move(pixels.data);
  textureId = GLManager::createTexture(data.get(), width, height, isAlpha);
}

Image::~Image() {
  std::cout << "Freeing image '" << filename << "'" << std::endl;
  glDeleteTextures(1, &textureId);
}

PixelBlock Image::loadImage(const std::string& filename, bool verbose) {
  PixelBlock pixels = decodeImage(filename, verbose);
  const bool stretched = needsStretch(pixels.width, pixels.height);
  if (stretched) pixels = stretchToPowersOfTwo(pixels);
  if (verbose) std::cout << loadImageDoneText(pixels, stretched) << std::endl;
  return pixels;
}

// The aspect ratio is not kept: each side goes to its own power of two.
PixelBlock Image::stretchToPowersOfTwo(const PixelBlock& pixels) {
  return stretchPixels(pixels, powerOfTwoSide(pixels.width), powerOfTwoSide(pixels.height));
}
