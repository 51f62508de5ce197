#pragma once
// The script functions that draw the frame: clearing, the 2D set-up, the
// colours, sprites and text. Each reads its arguments and calls the engine
// operation that does the work (see LuaFuncs.h for the registered list).

#include "src/script/ScriptCall.h"

// load2DSprite(fileName) -> sprite
int scriptLoad2DSprite(ScriptCall& call);
// draw2DSprite(sprite, x, y)
int scriptDraw2DSprite(ScriptCall& call);
// unload2DSprite(sprite)
int scriptUnload2DSprite(ScriptCall& call);
// drawSpriteFullscreen(sprite)
int scriptDrawSpriteFullscreen(ScriptCall& call);
// drawSpriteFullscreenStretched(sprite)
int scriptDrawSpriteFullscreenStretched(ScriptCall& call);
// drawText(text, x, y)
int scriptDrawText(ScriptCall& call);
// drawTextCenter(text)
int scriptDrawTextCenter(ScriptCall& call);
// clearBackground()
int scriptClearBackground(ScriptCall& call);
// draw2DWorld() -> microseconds
int scriptDraw2DWorld(ScriptCall& call);
// setColor(r, g, b, a)
int scriptSetColor(ScriptCall& call);
// setFogColor(r, g, b)
int scriptSetFogColor(ScriptCall& call);
