#include "EditText.h"

#include <algorithm>
#include <cstdint>

#include "support/DeviceManager.h"
#include "support/FatalReport.h"
#include "support/DrawingRoutines.h"
#include "support/Font.h"
#include "support/GLManager.h"

namespace {
const Color suggestionColour(40, 90, 200, 200);
}  // namespace

EditText::EditText(int fieldX, int fieldY, const Font& textFont) : x(fieldX), y(fieldY), font(textFont) {
  CHECK(deviceManager);
}

int EditText::clampedCaret() const { return std::clamp(caret, 0, int(text.size())); }

bool EditText::isTypable(int code) const {
  return code >= 0 && code <= 255 && font.hasChar(static_cast<unsigned char>(code));
}

// Backspace and delete empty the field; a typed character replaces the text
// (it goes in as usual once the text is gone); the caret keys end the
// suggestion and move as usual. Other keys leave it offered.
bool EditText::onSuggestionKey(int code) {
  if (code == 8 || code == 127) {
    clear();
    return true;
  }
  if (isTypable(code)) {
    clear();
    return false;
  }
  if (code == 29 || code == 28 || code == 11) suggested = false;
  return false;
}

void EditText::onKey(int code) {
  caret = clampedCaret();
  if (suggested && onSuggestionKey(code)) return;
  const int length = int(text.size());
  switch (code) {
    case 8:  // backspace
      if (caret > 0) text.erase(size_t(--caret), 1);
      return;
    case 127:  // delete
      if (caret < length) text.erase(size_t(caret), 1);
      return;
    case 29:  // left
      if (caret > 0) --caret;
      return;
    case 28:  // right
      if (caret < length) ++caret;
      return;
    case 11:
      caret = 0;
      return;
    default:
      if (!isTypable(code) || length + 1 > maxLength) return;
      text.insert(size_t(caret), 1, static_cast<char>(code));
      ++caret;
  }
}

void EditText::draw(float scale, int nowMilliseconds) {
  if (suggested) drawHighlight(scale);
  font.drawText(Float2(scale, scale), text.c_str(), x, y);
  // Compared as a difference, so that the clock wrapping around keeps the caret blinking.
  if (uint32_t(nowMilliseconds) - uint32_t(lastBlink) > uint32_t(blinkMilliseconds)) {
    lastBlink = nowMilliseconds;
    caretVisible = !caretVisible;
  }
  if (!caretVisible) return;
  const Int2 bar = caretPosition(scale);
  font.drawText(Float2(scale, scale), "|", bar.x(), bar.y());
}

Int2 EditText::caretPosition(float scale) const {
  return Int2(x + font.getTextWidth(text.c_str(), clampedCaret(), scale) - 3, y);
}

void EditText::clear() {
  text.clear();
  caret = 0;
  suggested = false;
}

void EditText::suggest() {
  suggested = !text.empty();
  caret = int(text.size());
}

// A translucent blue band behind the text, as a selection shows; the colour
// the text is drawn in comes back after it.
void EditText::drawHighlight(float scale) const {
  const Color textColour = GLManager::getCurrentColor();
  GLManager::setCurrentColor(suggestionColour);
  const int height = int(float(font.getHeight()) * scale);
  drawRect(Int2(x, y), Int2(x + font.getTextWidth(text.c_str(), -1, scale), y + height), true);
  GLManager::setCurrentColor(textColour);
}
