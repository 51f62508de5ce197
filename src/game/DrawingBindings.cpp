/*
 * Script bindings for 2D drawing. Each one reads its arguments through ScriptCall, gets engine
 * parts with call.part (whose name appears in the report when the part is missing), and returns
 * how many results it pushed. Sprites reach the script as handles in context.sprites: loading adds
 * one, drawing looks it up, and unloading takes it out and removes the sprite from the sprite
 * manager. The fullscreen sprite functions work with draw2DWorld through
 * context.fullscreenSpriteShown, which draw2DWorld passes to the world and then clears.
 */
#include "DrawingBindings.h"

#include <string>

#include "World.h"
#include "platform/Platform.h"
#include "src/script/ScriptHost.h"
#include "support/FatalReport.h"
#include "support/Font.h"
#include "support/GLManager.h"
#include "support/Scene2D.h"
#include "support/Sprite.h"
#include "support/SpriteManager.h"

namespace {

// Passed to every sprite-handle lookup to name the expected kind in the report.
const HandleNaming spriteNaming = {"sprite", "spritep != 0"};

// The sprite handle is always argument 1.
Sprite& spriteArgument(ScriptCall& call) { return call.handle(1, call.context.sprites, spriteNaming); }

// "setColor(1, 2, 3, 300)": what a colour function was given, for its report.
std::string colourCall(const char* functionName, const int* components, int count) {
  std::string text = std::string(functionName) + "(";
  for (int i = 0; i < count; ++i) text += (i > 0 ? ", " : "") + std::to_string(components[i]);
  return text + ")";
}

// The components of "setColor" (with alpha) and "setFogColor" (without; the
// colour is opaque), rounded, the upper bounds checked before the lower ones.
Color colourArguments(ScriptCall& call, bool withAlpha) {
  // Alpha starts at 255, so setFogColor, which reads only three components, yields an opaque
  // colour.
  int c[4] = {0, 0, 0, 255};
  const int count = withAlpha ? 4 : 3;
  // Rounding comes before the range check: 254.5 becomes 254 and passes, while 255.5 becomes 256
  // and fails.
  for (int i = 0; i < count; ++i) c[i] = call.integer(i + 1, Rounding::NearestEven);
  const int &r = c[0], &g = c[1], &b = c[2], &a = c[3];
  if (withAlpha) {
    // Any failed check is fatal, and the report shows the rounded components, e.g. "setColor(1, 2,
    // 3, 300)".
    CHECK_MSG(r < 256 && g < 256 && b < 256 && a < 256, colourCall(call.functionName, c, count));
    CHECK_MSG(r >= 0 && g >= 0 && b >= 0 && a >= 0, colourCall(call.functionName, c, count));
  } else {
    CHECK_MSG(r < 256 && g < 256 && b < 256, colourCall(call.functionName, c, count));
    CHECK_MSG(r >= 0 && g >= 0 && b >= 0, colourCall(call.functionName, c, count));
  }
  return Color(r, g, b, a);
}

// The full-screen sprite functions, `stretched` or not.
int showFullscreenSprite(ScriptCall& call, bool stretched) {
  Sprite& sprite = spriteArgument(call);
  call.context.showFullscreenSprite(sprite, call.part(call.context.view2D, "2D view").virtualSize, stretched);
  return 0;
}

}  // namespace

int scriptLoad2DSprite(ScriptCall& call) {
  const std::string name = call.text(1, "a file name");
  // The sprite is created with its hotspot at the top left, then added to the handle table; the
  // script receives the new handle.
  Sprite* sprite = call.part(call.context.spriteManager, "sprite manager").createSprite(name, HOTSPOT_TOP_LEFT);
  call.pushHandle(call.context.sprites.add(sprite));
  return 1;
}

int scriptDraw2DSprite(ScriptCall& call) {
  Sprite& sprite = spriteArgument(call);
  // Coordinates are truncated toward zero, so 10.9 gives 10 and -0.5 gives 0.
  sprite.drawAt(Int2(call.integer(2, Rounding::TowardZero), call.integer(3, Rounding::TowardZero)));
  return 0;
}

int scriptUnload2DSprite(ScriptCall& call) {
  // The handle is taken out of the table before the sprite manager removes the sprite.
  Sprite& sprite = call.takeHandle(1, call.context.sprites, spriteNaming);
  call.part(call.context.spriteManager, "sprite manager").removeSprite(&sprite);
  return 0;
}

int scriptDrawSpriteFullscreen(ScriptCall& call) { return showFullscreenSprite(call, false); }

int scriptDrawSpriteFullscreenStretched(ScriptCall& call) { return showFullscreenSprite(call, true); }

int scriptDrawText(ScriptCall& call) {
  const std::string text = call.text(1, "a text");
  const int x = call.integer(2, Rounding::TowardZero), y = call.integer(3, Rounding::TowardZero);
  // The text is drawn at unit scale, with x and y truncated as in draw2DSprite.
  call.part(call.context.font, "font").drawText(Float2(1, 1), text.c_str(), x, y);
  return 0;
}

int scriptDrawTextCenter(ScriptCall& call) {
  const std::string text = call.text(1, "a text");
  const Int2 view = call.part(call.context.view2D, "2D view").virtualSize;
  call.part(call.context.font, "font").drawTextCentred(text.c_str(), view);
  return 0;
}

int scriptClearBackground(ScriptCall& call) {
  // Clears to the colour last set by setFogColor.
  GLManager::clearScreen(call.context.fogColor);
  return 0;
}

// 2D drawing for the rest of the frame, over the world scene's 2D layer
// (the under-water tint, the editor's screens) when there is a world.
int scriptDraw2DWorld(ScriptCall& call) {
  // The time returned covers the 2D set-up, the object-count script call and the world's 2D
  // drawing.
  const int64_t start = platform::monotonicMicroseconds();
  call.part(call.context.view2D, "2D view").beginDrawing();
  // The object type count is read from the script function lua_getNbObjects on every call and
  // handed to the world's 2D drawing.
  const int objectTypeCount = callScriptFunctionForNumber(call.lua, "lua_getNbObjects");
  if (call.context.world != nullptr) call.context.world->draw2D(call.context.fullscreenSpriteShown, objectTypeCount);
  // Cleared even without a world, so a fullscreen sprite counts for one frame only.
  call.context.fullscreenSpriteShown = false;
  call.push(double(platform::monotonicMicroseconds() - start));
  return 1;
}

int scriptSetColor(ScriptCall& call) {
  GLManager::setCurrentColor(colourArguments(call, true));
  return 0;
}

int scriptSetFogColor(ScriptCall& call) {
  call.context.fogColor = colourArguments(call, false);
  return 0;
}
