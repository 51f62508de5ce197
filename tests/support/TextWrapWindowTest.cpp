// Texts broken into lines that fit a width, measured in the demo game's font.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "support/Font.h"
#include "support/TextWrap.h"
#include "tests/common/TestWindow.h"

namespace {

class TextWraps : public testing::Test {
 protected:
  void SetUp() override {
    // A window exists before the font is loaded; the font comes from the source tree's game
    // folder.
    ensureTestWindow();
    font.reset(new Font(std::string(CUBEWRIGHT_SOURCE_DIR) + "/game/default_font.png"));
  }
  // Limits are measured with the same font the wrapper uses, so width("ab cd") - 1 is exactly one
  // pixel short of the whole text.
  int width(const std::string& text) const { return font->getTextWidth(text.c_str(), -1, 1.f); }

  std::unique_ptr<Font> font;
};

TEST_F(TextWraps, LinesBreakAtBlanksAndLongWordsBetweenCharacters) {
  struct Case {
    const char* name;
    std::string text;
    int maxWidth;
    std::vector<std::string> lines;
  };
  const Case cases[] = {
      {"an empty text is one empty line", "", 100, {""}},
      {"a text that fits stays whole", "ab cd", width("ab cd"), {"ab cd"}},
      {"the blank at a break is dropped", "ab cd", width("ab cd") - 1, {"ab", "cd"}},
      {"as many words as fit go on a line", "aa bb cc dd", width("aa bb"), {"aa bb", "cc dd"}},
      {"line breaks end lines", "ab\ncd", 1000, {"ab", "cd"}},
      {"an empty line is kept", "ab\n\ncd", 1000, {"ab", "", "cd"}},
      {"a word wider than the line is cut", "xx aaaaaaa", width("aaa"), {"xx", "aaa", "aaa", "a"}},
      {"a character wider than the line still gets one", "ab", 1, {"a", "b"}},
  };
  // With the width of "aaa", the word "aaaaaaa" is cut into 3, 3 and 1 characters, and "xx" keeps
  // a line of its own.
  for (const Case& c : cases) EXPECT_EQ(c.lines, wrapText(*font, c.text, c.maxWidth)) << c.name;
}

}  // namespace
