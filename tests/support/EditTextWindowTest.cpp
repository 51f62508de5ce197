// The text field with the demo game's font: its keys as a table, an offered
// text and how it shows, where the caret is drawn and how it blinks.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "support/EditText.h"
#include "support/Font.h"
#include "tests/common/TestWindow.h"

namespace {

// Gives every test a reset test window and the demo game's font loaded from the source tree, which
// each field measures and draws with.
class EditTexts : public testing::Test {
 protected:
  void SetUp() override {
    resetTestWindow();
    font.reset(new Font(std::string(CUBEWRIGHT_SOURCE_DIR) + "/game/default_font.png"));
  }

  std::unique_ptr<Font> font;
};

TEST_F(EditTexts, KeysEditTheTextAtTheCaret) {
  const std::string full(EditText::maxLength, 'a');
  struct Case {
    const char* name;
    std::string text;
    int caret;
    std::vector<int> keys;
    std::string textAfter;
    int caretAfter;
  };
  // Keys 8 and 127 erase before and at the caret, 28 and 29 move right and left, 11 goes to the
  // start. In the first case "abc" leaves the caret at 3, two lefts bring it to 1, and 'x' goes in
  // there, giving "axbc" with the caret at 2. In the full case backspace leaves 254 bytes, 11
  // moves to 0 and delete takes the first byte, leaving 253.
  const Case cases[] = {
      {"typing goes before the caret", "", 0, {'a', 'b', 'c', 29, 29, 'x'}, "axbc", 2},
      {"backspace removes the byte before the caret", "axbc", 2, {8}, "abc", 1},
      {"delete removes the byte at the caret", "abc", 1, {127}, "ac", 1},
      {"11 moves to the start", "abc", 2, {11}, "abc", 0},
      {"right moves right", "ab", 0, {28}, "ab", 1},
      {"the blank and the line break are typed", "", 0, {' ', '\n'}, " \n", 2},
      {"tab, enter, bytes above 126 and function keys are not", "ab", 1, {9, 13, 0, 127 + 73, 255, 256, 266, -1},
       "ab", 1},
      {"nothing before the start", "ab", 0, {8, 29}, "ab", 0},
      {"nothing after the end", "ab", 2, {127, 28}, "ab", 2},
      {"a full text takes nothing more", full, 255, {'b', ' '}, full, 255},
      {"a full text still loses bytes", full, 255, {8, 11, 127}, std::string(253, 'a'), 0},
      {"a caret left beyond the text counts from its end", "ab", 7, {'c'}, "abc", 3},
  };
  for (const Case& c : cases) {
    // A new field for every case, so no caret, text or blink state carries over from one case to
    // the next.
    EditText field(10, 20, *font);
    field.text = c.text;
    field.caret = c.caret;
    for (int key : c.keys) field.onKey(key);
    EXPECT_EQ(c.textAfter, field.text) << c.name;
    EXPECT_EQ(c.caretAfter, field.caret) << c.name;
  }
}

// An offered text: the first typed character replaces it, backspace and
// delete empty the field, the caret keys take it for editing from its end,
// and keys that type nothing leave it offered.
TEST_F(EditTexts, ASuggestionIsReplacedByTypingOrTakenForEditing) {
  struct Case {
    const char* name;
    std::vector<int> keys;
    std::string textAfter;
    int caretAfter;
    bool stillSuggested;
  };
  // The caret was set to 2 yet "no key" expects 7: offering a text puts the caret at its end. So
  // left moves to 6 and 'x' lands before the 'g'.
  const Case cases[] = {
      {"no key", {}, "red.png", 7, true},
      {"a character replaces it", {'b', 'l'}, "bl", 2, false},
      {"a blank too", {' '}, " ", 1, false},
      {"backspace empties the field", {8, 'x'}, "x", 1, false},
      {"delete too", {127}, "", 0, false},
      {"left edits from its end", {29, 'x'}, "red.pnxg", 7, false},
      {"right stays at its end", {28, 'x'}, "red.pngx", 8, false},
      {"11 edits from its start", {11, 'x'}, "xred.png", 1, false},
      {"function keys, tab and enter leave it offered", {256, 9, 13, 300}, "red.png", 7, true},
  };
  for (const Case& c : cases) {
    EditText field(10, 20, *font);
    field.text = "red.png";
    field.caret = 2;
    field.suggest();
    for (int key : c.keys) field.onKey(key);
    EXPECT_EQ(c.textAfter, field.text) << c.name;
    EXPECT_EQ(c.caretAfter, field.caret) << c.name;
    EXPECT_EQ(c.stillSuggested, field.isSuggestion()) << c.name;
  }
  EditText empty(10, 20, *font);
  empty.suggest();
  // An empty text has nothing to offer, and clear ends an offer that was made.
  EXPECT_FALSE(empty.isSuggestion()) << "nothing to offer";
  EditText cleared(10, 20, *font);
  cleared.text = "a.png";
  cleared.suggest();
  cleared.clear();
  EXPECT_FALSE(cleared.isSuggestion());
}

// An offered text shows on a blue band, as a selection does; typed, it does not.
TEST_F(EditTexts, ASuggestionIsDrawnOnAHighlight) {
  EditText field(100, 100, *font);
  field.text = "red.png";
  field.suggest();
  // Where the offered text ends at scale 1, so the pixel two past it must be the black background.
  const int right = 100 + font->getTextWidth("red.png", -1, 1.f);
  start2DPicture();
  field.draw(1.f, 0);
  const Color band = readPixel(101, 101);
  EXPECT_GT(band.b, 100) << band;
  EXPECT_GT(band.b, band.r + 60) << band;
  EXPECT_EQ(Color(0, 0, 0, 255), readPixel(right + 2, 101)) << "the band ends with the text";
  // Just below one line of the font is background too: the band is no taller than the text.
  EXPECT_EQ(Color(0, 0, 0, 255), readPixel(101, 100 + font->getHeight() + 1));

  // Typing 'r' replaces the offered text, so it is no longer a suggestion and loses its band.
  field.onKey('r');
  start2DPicture();
  field.draw(1.f, 0);
  EXPECT_EQ(Color(0, 0, 0, 255), readPixel(101, 101)) << "typed text has no band";
}

TEST_F(EditTexts, TheCaretBlinksEveryHalfSecondThreeLeftOfThePen) {
  EditText field(100, 200, *font);
  // With an empty text the caret sits three pixels left of the field's x of 100; with "ab" and the
  // caret at 1 it moves past the width of 'a', halved at scale 0.5.
  EXPECT_EQ(Int2(97, 200), field.caretPosition(1.f));
  field.text = "ab";
  field.caret = 1;
  EXPECT_EQ(Int2(97 + font->glyphWidth['a'], 200), field.caretPosition(1.f));
  EXPECT_EQ(Int2(97 + font->glyphWidth['a'] / 2, 200), field.caretPosition(0.5f));

  // Hidden at first; each state lasts from one toggle to the first draw more
  // than 500 ms later.
  const struct {
    int time;
    bool visible;
  } draws[] = {{400, false}, {501, true}, {1000, true}, {1002, false}, {1501, false}, {1503, true}};
  start2DPicture();
  for (const auto& d : draws) {
    field.draw(1.f, d.time);
    EXPECT_EQ(d.visible, field.caretVisible) << "at " << d.time << " ms";
  }
}

TEST_F(EditTexts, TheCaretBarIsDrawnOnlyWhileVisible) {
  EditText field(100, 100, *font);
  const int barWidth = font->glyphWidth['|'];
  // Counts the bright pixels in the box where the bar glyph would be: one bar width from x 97 and
  // one font height down from y 100.
  auto barPixels = [&] {
    int lit = 0;
    for (int x = 97; x < 97 + barWidth; ++x)
      for (int y = 100; y < 100 + font->getHeight(); ++y) lit += readPixel(x, y).r > 128;
    return lit;
  };
  start2DPicture();
  // At 100 ms the caret is still hidden; at 700, more than 500 ms after the start, it shows.
  field.draw(1.f, 100);
  EXPECT_EQ(0, barPixels());
  start2DPicture();
  field.draw(1.f, 700);
  EXPECT_GT(barPixels(), 10);
}

}  // namespace
