/*
 * The text is split at newlines into paragraphs. Each paragraph is filled greedily word by word,
 * and every candidate line is measured in the font at scale 1. A word too wide by itself is cut
 * into the longest prefixes that fit.
 */
#include "TextWrap.h"

#include "support/Font.h"

namespace {

int widthOf(const Font& font, const std::string& text) { return font.getTextWidth(text.c_str(), -1, 1.f); }

// The longest start of `word` that fits, and at least its first character,
// so that every pass makes progress.
size_t fittingPrefix(const Font& font, const std::string& word, int maxWidth) {
  size_t length = 1;
  while (length < word.size() && widthOf(font, word.substr(0, length + 1)) <= maxWidth) ++length;
  return length;
}

void wrapParagraph(const Font& font, const std::string& paragraph, int maxWidth, std::vector<std::string>& lines) {
  std::string line;
  size_t start = 0;
  // The <= test lets the last word, which ends at the paragraph's end, be taken; start then moves
  // past size and the loop stops. Two blanks in a row give an empty word, which joins the line as
  // one extra blank.
  while (start <= paragraph.size()) {
    size_t end = paragraph.find(' ', start);
    if (end == std::string::npos) end = paragraph.size();
    std::string word = paragraph.substr(start, end - start);
    start = end + 1;
    const std::string joined = line.empty() ? word : line + ' ' + word;
    if (widthOf(font, joined) <= maxWidth) {
      line = joined;
      continue;
    }
    if (!line.empty()) lines.push_back(line);
    while (word.size() > 1 && widthOf(font, word) > maxWidth) {
      const size_t length = fittingPrefix(font, word, maxWidth);
      lines.push_back(word.substr(0, length));
      word.erase(0, length);
    }
    // The remnant that fits, or a single character, is not pushed yet: it starts the next line, so
    // the words that follow can still join it.
    line = word;
  }
  // Every paragraph ends by pushing one line, so an empty paragraph, or an empty text, yields one
  // empty line.
  lines.push_back(line);
}

}  // namespace

std::vector<std::string> wrapText(const Font& font, const std::string& text, int maxWidth) {
  std::vector<std::string> lines;
  size_t start = 0;
  for (;;) {
    const size_t end = text.find('\n', start);
    wrapParagraph(font, text.substr(start, end == std::string::npos ? std::string::npos : end - start), maxWidth,
                  lines);
    if (end == std::string::npos) return lines;
    start = end + 1;
  }
}
