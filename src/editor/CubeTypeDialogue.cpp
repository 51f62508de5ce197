#include "CubeTypeDialogue.h"

#include <utility>

namespace {
const int escapeKey = 27;
}

CubeTypeDialogue::CubeTypeDialogue(CubeTypeManager& cubeTypes, const Font& textFont, std::string textureRoot)
    : types(cubeTypes), font(textFont), root(std::move(textureRoot)) {}

void CubeTypeDialogue::start(bool modify, int typeIndex) {
  modifying = modify;
  modifiedType = typeIndex;
  dialogueStep = 1;
}

CubeTypeDialogue::Outcome CubeTypeDialogue::onKey(int key) {
  if (dialogueStep == 0) return Outcome::Continue;
  if (key == escapeKey) {
    dialogueStep = 0;
    return Outcome::Cancelled;
  }
  return Outcome::Continue;
}

void CubeTypeDialogue::draw2D(int, int) {}
