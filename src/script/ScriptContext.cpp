#include "ScriptContext.h"

#include "support/GLManager.h"
#include "support/Sprite.h"

const Color ScriptContext::fullscreenBackgroundColor(0, 0, 0, 255);

void ScriptContext::showFullscreenSprite(Sprite& sprite, const Int2& view, bool stretched) {
  GLManager::clearScreen(fullscreenBackgroundColor);
  if (stretched) sprite.fitInto(float(view.x()), float(view.y()));
  sprite.drawCentredIn(view);
  if (stretched) sprite.scaleX = sprite.scaleY = 1.0f;
  fullscreenSpriteShown = true;
}
