#include "Sprite.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>

#include "support/ClampToInt.h"
#include "support/DrawingRoutines.h"
#include "support/FatalReport.h"
#include "support/Image.h"

Sprite::Sprite(const std::vector<Image*>& images, int hotSpotAlignment) : images(images) {
  CHECK(images.size() >= 1);
  const int w = images[0]->width, h = images[0]->height;
  switch (hotSpotAlignment) {
    case HOTSPOT_TOP_LEFT: hotSpot = Int2(0, 0); break;
    case HOTSPOT_CENTRE: hotSpot = Int2(w / 2, h / 2); break;
    case HOTSPOT_BOTTOM_RIGHT: hotSpot = Int2(w, h); break;
    case HOTSPOT_MIDDLE_LEFT: hotSpot = Int2(0, h / 2); break;
    case HOTSPOT_MIDDLE_RIGHT: hotSpot = Int2(w, h / 2); break;
    default: FATAL_ERROR("Sprite::Sprite : unknown value of hotSpotAlignment");
  }
}

// The corners are reckoned in 64 bits: a script may place a sprite at the
// ends of int's range, and its far corners lie beyond them.
void Sprite::draw() {
  CHECK(images[currentImage]!= NULL);
  const Int2 size = getSize();
  const int64_t left = int64_t(position.x()) - hotSpot.x(), top = int64_t(position.y()) - hotSpot.y();
  const int64_t right = left + size.x(), bottom = top + size.y();
  const int64_t points[4][2] = {{right, bottom}, {left, bottom}, {left, top}, {right, top}};
  for (int i = 0; i < 4; ++i) corners[i] = polarCorner(position, points[i][0], points[i][1]);
  drawQuad(corners, getTexture(), false, false);
}

void Sprite::drawAt(const Int2& anchor) {
  position = anchor;
  draw();
}

void Sprite::drawCentredIn(const Int2& area) {
  const Int2 size = getSize();
  drawAt(Int2(area.x() / 2 - size.x() / 2, area.y() / 2 - size.y() / 2));
}

void Sprite::fitInto(float width, float height) {
  const Image* image = images[currentImage];
  const float scale = std::min(height / float(image->height), width / float(image->width));
  scaleX = scale;
  scaleY = scale;
}

Int2 Sprite::getSize() const {
  const Image* image = images[currentImage];
  return Int2(clampToInt(double(float(image->width) * scaleX)), clampToInt(double(float(image->height) * scaleY)));
}

unsigned int Sprite::getTexture() const { return images[currentImage]->textureId; }

namespace {

// 1 / sqrt(x) in single precision: the bit-pattern estimate and one Newton step.
float reciprocalSquareRoot(float x) {
  int32_t bits;
  std::memcpy(&bits, &x, sizeof bits);
  bits = 0x5F3759DF - (bits >> 1);
  float r;
  std::memcpy(&r, &bits, sizeof r);
  return r * (1.5f - 0.5f * x * r * r);
}

}  // namespace

// Pictures are drawn through length and direction rather than the plain
// point: the estimated length is off by up to about 0.2 %, so the corners of
// a large picture may land a pixel further out. Halves round away from zero.
Int2 Sprite::polarCorner(const Int2& position, int64_t pointX, int64_t pointY) {
  const float dx = float(pointX - position.x()), dy = float(pointY - position.y());
  const float length = 1.0f / reciprocalSquareRoot(dx * dx + dy * dy);
  const float direction = std::atan2(dy, dx);
  return Int2(clampToInt(position.x() + int64_t(std::lround(length * std::cos(direction)))),
              clampToInt(position.y() + int64_t(std::lround(length * std::sin(direction)))));
}
