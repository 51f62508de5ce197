#include "CubeTypeDialogue.h"

#include "support/Color.h"
#include "support/Font.h"
#include "support/GLManager.h"

namespace {
const Float2 unitScale(1.f, 1.f);
const int leftMargin = 10;
const int promptAboveBottom = 30;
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
  if (!forTheField) return logic.onKey(key, editText.text);
  editText.onKey(key);
  return Outcome::Continue;
}

// The answered lines from the top, then the current label with the field
// right after it; a refused name stays above the prompt until a step is
// answered.
void CubeTypeDialogue::draw2D(int screenHeight, int nowMilliseconds) {
  if (!isRunning()) return;
  GLManager::setCurrentColor(Color(255, 255, 255, 255));
  const int lineHeight = font.getHeight();
  int y = 0;
  for (const std::string& line : logic.answeredLines()) {
    font.drawText(unitScale, line.c_str(), leftMargin, y);
    y += lineHeight;
  }
  const Int2 pen = font.drawText(unitScale, logic.currentLabel(), leftMargin, y);
  if (logic.asksForName()) {
    editText.x = pen.x();
    editText.y = y;
    editText.draw(1.f, nowMilliseconds);
  }
  const int promptY = screenHeight - promptAboveBottom;
  if (!logic.refusal().empty()) font.drawText(unitScale, logic.refusal().c_str(), leftMargin, promptY - lineHeight);
  font.drawText(unitScale, logic.prompt(), leftMargin, promptY);
}
