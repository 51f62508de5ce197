#include "EditText.h"

#include <algorithm>
#include <cstdint>

#include "support/DeviceManager.h"
#include "support/FatalReport.h"
#include "support/Font.h"

EditText::EditText(int fieldX, int fieldY, const Font& textFont) : x(fieldX), y(fieldY), font(textFont) {
  CHECK(deviceManager);
}

int EditText::clampedCaret() const { return std::clamp(caret, 0, int(text.size())); }

void EditText::onKey(int code) {
  caret = clampedCaret();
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
      if (code < 0 || code > 255 || !font.hasChar(static_cast<unsigned char>(code)) || length + 1 > maxLength) return;
      text.insert(size_t(caret), 1, static_cast<char>(code));
      ++caret;
  }
}

void EditText::draw(float scale, int nowMilliseconds) {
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
}
