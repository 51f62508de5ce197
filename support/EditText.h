#pragma once
// A one-line text field drawn with the bitmap font: a byte string and a
// caret, edited from key codes, drawn with a caret bar that blinks every half
// second. The owner reads, replaces and clears the text directly and may move
// the field between draws.
//
// The owner may offer the text as a suggestion (an earlier answer, say): it
// is drawn on a highlight, the first character typed replaces it whole,
// backspace or delete empties the field, and the caret keys take it as the
// text to edit. Taking it as it is stays the owner's business (Enter).

#include <string>

#include "support/BasicVector.h"

class Font;

class EditText {
 public:
  static constexpr int maxLength = 255;          // bytes
  static constexpr int blinkMilliseconds = 500;  // each state of the caret lasts about this long

  // The field's top-left corner at (x, y) in 2D view coordinates. The font,
  // which is not the field's, decides which characters may be typed. Fatal
  // before the device manager exists.
  EditText(int x, int y, const Font& font);

  // Edits the text from a key code: 8 removes the byte before the caret, 127
  // the one at it, 29 and 28 move the caret left and right, 11 to the start;
  // any other code is typed when it is a byte the font can draw (the blank
  // and the line break included) and the text has room. Key codes above 255
  // (the function keys) are not characters.
  void onKey(int code);
  // Draws the text at scale `scale` and, while it shows, the caret bar.
  // `nowMilliseconds` is the game's millisecond clock: the caret toggles on
  // the first draw more than blinkMilliseconds after its last toggle.
  void draw(float scale, int nowMilliseconds);
  // Where the caret bar is drawn: 3 units left of the pen after the first
  // `caret` bytes of the text.
  Int2 caretPosition(float scale) const;
  // Empties the text and puts the caret at its start.
  void clear();
  // Offers the text as a suggestion, the caret at its end (nothing to offer
  // when it is empty).
  void suggest();
  // Whether the text is still a suggestion: no key has changed it since.
  bool isSuggestion() const { return suggested; }

  std::string text;
  int caret = 0;  // insertion point, 0 to the text's length
  int x, y;
  int lastBlink = 0;          // milliseconds, the caret's last toggle
  bool caretVisible = false;  // a new field hides its caret until the first toggle

 private:
  // The caret within the text, whatever the owner did to the text.
  int clampedCaret() const;
  // Whether `code` is a byte the font can draw.
  bool isTypable(int code) const;
  // What a key does to a suggestion; true when that is all it does.
  bool onSuggestionKey(int code);
  void drawHighlight(float scale) const;

  bool suggested = false;

  const Font& font;
};
