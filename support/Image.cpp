/*
 * Loads a picture's pixels, stretches them to power-of-two sides when needed and makes a mipmapped
 * OpenGL texture from them. The constructor runs loadImage (decodeImage, then any stretch) and
 * then createTexture on the pixels it keeps, and the destructor deletes that texture.
 */
#include "Image.h"

#include <GL/gl.h>
#include <GL/glu.h>

#include <iostream>

#include "support/FatalReport.h"
#include "support/ImageLoader.h"
#include "support/PixelStretch.h"

Image::Image(const std::string& filename, bool verbose) : filename(filename) {
  std::cout << "Loading image '" << filename << "'" << std::endl;
  PixelBlock pixels = loadImage(filename, verbose);
  width = pixels.width;
  height = pixels.height;
  isAlpha = pixels.isAlpha;
  // The block's buffer moves into the member, so the Image alone owns the pixels from here on.
  data = std::move(pixels.data);
  textureId = createTexture(data.get(), width, height, isAlpha);
}

Image::~Image() {
  std::cout << "Freeing image '" << filename << "'" << std::endl;
  glDeleteTextures(1, &textureId);
}

PixelBlock Image::loadImage(const std::string& filename, bool verbose) {
  PixelBlock pixels = decodeImage(filename, verbose);
  const bool stretched = needsStretch(pixels.width, pixels.height);
  // A 100 x 64 picture is stretched to 128 x 64, because powerOfTwoSide(100) is 128; a 64 x 64
  // picture is used as it is.
  if (stretched) pixels = stretchToPowersOfTwo(pixels);
  if (verbose) std::cout << loadImageDoneText(pixels, stretched) << std::endl;
  return pixels;
}

// The aspect ratio is not kept: each side goes to its own power of two.
PixelBlock Image::stretchToPowersOfTwo(const PixelBlock& pixels) {
  // Each side goes up on its own: 300 x 50 becomes 512 x 64.
  return stretchPixels(pixels, powerOfTwoSide(pixels.width), powerOfTwoSide(pixels.height));
}

unsigned int Image::createTexture(const unsigned char* data, int width, int height, bool isAlpha) {
  CHECK(data != NULL);
  GLuint texture = 0;
  glGenTextures(1, &texture);
  glBindTexture(GL_TEXTURE_2D, texture);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_REPEAT);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_REPEAT);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR_MIPMAP_NEAREST);
  glPixelStorei(GL_UNPACK_ALIGNMENT, 1);  // rows have no padding
  const GLenum format = isAlpha ? GL_RGBA : GL_RGB;
  // gluBuild2DMipmaps returns 0 on success, so the CHECK makes any other result fatal.
  const GLint mipmapres = gluBuild2DMipmaps(GL_TEXTURE_2D, GLint(format), width, height, format, GL_UNSIGNED_BYTE, data);
  CHECK(mipmapres == 0);
  return texture;
}
