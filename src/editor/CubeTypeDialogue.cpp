#include "CubeTypeDialogue.h"

#include "support/Color.h"
#include "support/DrawingRoutines.h"
#include "support/Font.h"
#include "support/GLManager.h"
#include "support/TextWrap.h"

const char* const CubeTypeDialogue::suggestionHint = "Enter keeps this name, typing replaces it.";

namespace {
const Float2 unitScale(1.f, 1.f);
const int leftMargin = 10;  // and as much on the right, where lines wrap
const int promptAboveBottom = 30;
const Color veilColour(0, 0, 0, 224);  // leaves an eighth of what is under it
const Color white(255, 255, 255, 255);
}  // namespace

CubeTypeDialogue::CubeTypeDialogue(CubeTypeManager& types, const Font& textFont, std::string textureRoot)
    : logic(types, std::move(textureRoot)), font(textFont), editText(leftMargin, 0, textFont) {}

bool CubeTypeDialogue::isRunning() const { return logic.isRunning(); }

int CubeTypeDialogue::step() const { return logic.step(); }

void CubeTypeDialogue::start(bool modify, int typeIndex) {
  editText.clear();
  logic.start(modify, typeIndex);
}

CubeTypeDialogue::Outcome CubeTypeDialogue::onKey(int key) {
  const bool forTheField =
      logic.asksForName() && key != CubeTypeDialogueSteps::escapeKey && key != CubeTypeDialogueSteps::enterKey;
  if (forTheField) {
    editText.onKey(key);
    return Outcome::Continue;
  }
  const int stepBefore = logic.step();
  const Outcome outcome = logic.onKey(key, editText.text);
  // The next name starts from the one just taken, offered: Enter keeps it,
  // typing replaces it.
  if (logic.step() != stepBefore && logic.asksForName()) editText.suggest();
  return outcome;
}

std::vector<std::string> CubeTypeDialogue::bottomLines(int maxWidth) const {
  std::vector<std::string> lines;
  const auto add = [&](const std::string& text) {
    for (std::string& line : wrapText(font, text, maxWidth)) lines.push_back(std::move(line));
  };
  if (!logic.refusal().empty()) add(logic.refusal());
  add(logic.prompt());
  if (logic.asksForName() && editText.isSuggestion()) add(suggestionHint);
  return lines;
}

// A veil over the whole screen first, so that the dialogue reads the same
// over the world and over menu windows left open under it. Then the
// answered lines from the top, the current label with the field right after
// it (or on the next line when the name would run off the screen), and at
// the bottom a refused name's reason and the prompt, every text wrapped to
// the screen's width. The prompt's last line is at screen height - 30.
void CubeTypeDialogue::draw2D(const Int2& screen, int nowMilliseconds) {
  if (!isRunning()) return;
  GLManager::setCurrentColor(veilColour);
  drawRect(Int2(0, 0), screen, true);
  GLManager::setCurrentColor(white);
  const int lineHeight = font.getHeight();
  const int maxWidth = screen.x() - 2 * leftMargin;
  int y = 0;
  for (const std::string& answered : logic.answeredLines())
    for (const std::string& line : wrapText(font, answered, maxWidth)) {
      font.drawText(unitScale, line.c_str(), leftMargin, y);
      y += lineHeight;
    }
  const Int2 pen = font.drawText(unitScale, logic.currentLabel(), leftMargin, y);
  if (logic.asksForName()) {
    const bool fitsAfterLabel = pen.x() + font.getTextWidth(editText.text.c_str(), -1, 1.f) <= leftMargin + maxWidth;
    editText.x = fitsAfterLabel ? pen.x() : leftMargin;
    editText.y = fitsAfterLabel ? y : y + lineHeight;
    editText.draw(1.f, nowMilliseconds);
  }
  const std::vector<std::string> bottom = bottomLines(maxWidth);
  int lineY = screen.y() - promptAboveBottom - int(bottom.size() - 1) * lineHeight;
  for (const std::string& line : bottom) {
    font.drawText(unitScale, line.c_str(), leftMargin, lineY);
    lineY += lineHeight;
  }
}
