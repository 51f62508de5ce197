#include "Font.h"

#include <algorithm>
#include <cstring>

#include "support/ClampToInt.h"
#include "support/DrawingRoutines.h"
#include "support/FatalReport.h"
#include "support/Image.h"

namespace {
const int firstGlyphChar = 33;  // "!"
const int lastGlyphChar = 126;  // "~"

// A length in pixels times a scale, truncated like every advance and size.
int scaledLength(int length, float scale) { return clampToInt(double(float(length) * scale)); }
}  // namespace

Font::Font(const std::string& filename) {
  image = new Image(filename, false);
  CHECK_MSG(image->getIsAlpha(), "Font::Font : the font picture '" + filename + "' has no alpha channel");
  std::fill(glyphStart, glyphStart + 256, -1);
  std::fill(glyphWidth, glyphWidth + 256, -1);
  findGlyphs();
  image->freeData();
}

Font::~Font() { delete image; }

bool Font::columnIsEmpty(int x) const {
  const size_t rowBytes = size_t(image->width) * 4;
  const unsigned char* alpha = image->data.get() + size_t(x) * 4 + 3;
  for (int y = 0; y < image->height; ++y, alpha += rowBytes)
    if (*alpha != 0) return false;
  return true;
}

// Each glyph is a run of columns holding ink, from a to b; its rectangle
// reaches from one column before the ink to three after it (start a - 1,
// width b - a + 5). The picture's right edge ends a run like an empty column,
// and characters left when the picture runs out of ink get no glyph.
void Font::findGlyphs() {
  int x = 0;
  for (int c = firstGlyphChar; c <= lastGlyphChar; ++c) {
    while (x < image->width && columnIsEmpty(x)) ++x;
    if (x == image->width) return;
    const int first = x;
    while (x < image->width && !columnIsEmpty(x)) ++x;
    const int last = x - 1;
    glyphStart[c] = first - 1;
    glyphWidth[c] = last - first + 5;
  }
}

// The pen moves in 64 bits: text drawn near the ends of int's range (or a
// very long one) runs off the screen instead of overflowing.
Int2 Font::drawText(const Float2& scale, const char* text, int x, int y) const {
  CHECK(text != NULL);
  const int lineHeight = scaledLength(image->height, scale.y());
  int64_t penX = x, penY = y;
  for (const unsigned char* p = reinterpret_cast<const unsigned char*>(text); *p != '\0'; ++p) {
    const unsigned char c = *p;
    if (c == '\n') {
      penX = x;
      penY += lineHeight;
      continue;
    }
    if (c != ' ' && !hasGlyph(c)) continue;
    int advance = spaceWidth;
    if (c != ' ') {
      drawGlyph(c, Int2(clampToInt(penX), clampToInt(penY)), scale);
      advance = glyphWidth[c];
    }
    penX += scaledLength(advance, scale.x());
  }
  return Int2(clampToInt(penX), clampToInt(penY));
}

void Font::drawGlyph(unsigned char c, const Int2& topLeft, const Float2& scale) const {
  const float texWidth = float(image->width);
  drawTexturedRect(image->textureId, topLeft.x(), topLeft.y(), float(glyphStart[c]) / texWidth, 0.f,
                   float(glyphStart[c] + glyphWidth[c]) / texWidth, 1.f, scaledLength(glyphWidth[c], scale.x()),
                   scaledLength(image->height, scale.y()));
}

Int2 Font::drawTextCentred(const char* text, const Int2& area) const {
  CHECK(text != NULL);
  return drawText(Float2(1, 1), text, (area.x() - getTextWidth(text, -1, 1.0f)) / 2, (area.y() - getHeight()) / 2);
}

int Font::getTextWidth(const char* text, int length, float scale) const {
  CHECK(text != NULL);
  if (length == -1) length = int(std::strlen(text));
  int64_t widest = 0, line = 0;
  // Stops at the terminating zero even when `length` says more.
  for (int i = 0; i < length && text[i] != '\0'; ++i) {
    const unsigned char c = static_cast<unsigned char>(text[i]);
    if (c == '\n') {
      widest = std::max(widest, line);
      line = 0;
    } else if (c == ' ') {
      line += scaledLength(spaceWidth, scale);
    } else if (hasGlyph(c)) {
      line += scaledLength(glyphWidth[c], scale);
    }
  }
  return clampToInt(std::max(widest, line));
}

bool Font::hasChar(unsigned char c) const { return c == ' ' || c == '\n' || hasGlyph(c); }

int Font::getHeight() const { return image->height; }
