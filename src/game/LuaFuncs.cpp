/*
 * Lists every function the script can call, each with its name, its handler and the rule its
 * argument count must meet. The handlers come from the binding headers included above. scriptApi
 * copies the list once into a static vector and hands that vector to every caller.
 */
#include "LuaFuncs.h"

#include "DrawingBindings.h"
#include "EditorBindings.h"
#include "GameStateBindings.h"
#include "InputBindings.h"
#include "ObjectBindings.h"
#include "PlayerBindings.h"
#include "PositionBindings.h"
#include "SoundBindings.h"
#include "WorldBindings.h"

namespace {

// The array is constexpr, so the list is built at compile time and cannot change while the program
// runs. Most entries fix their argument count with exactly(n); load3DModelAnimated accepts two or
// more, loadGame and saveGame none or one, and getPeriodDuration accepts any arguments, which it
// ignores. The order of the array is the order of the vector scriptApi returns.
constexpr ScriptFunction functions[] = {
    {"load3DModel", scriptLoad3DModel, exactly(1)},
    {"load3DModelAnimated", scriptLoad3DModelAnimated, atLeast(2)},
    {"draw3DModel", scriptDraw3DModel, exactly(1)},
    {"unload3DModel", scriptUnload3DModel, exactly(1)},
    {"load2DSprite", scriptLoad2DSprite, exactly(1)},
    {"draw2DSprite", scriptDraw2DSprite, exactly(3)},
    {"unload2DSprite", scriptUnload2DSprite, exactly(1)},
    {"drawText", scriptDrawText, exactly(3)},
    {"drawTextCenter", scriptDrawTextCenter, exactly(1)},
    {"print", scriptPrint, exactly(1)},
    {"assert", scriptAssert, exactly(1)},
    {"isEditorMode", scriptIsEditorMode, exactly(0)},
    {"getKey", scriptGetKey, exactly(1)},
    {"getMouseInfos", scriptGetMouseInfos, exactly(0)},
    {"getDistanceToPlayer", scriptGetDistanceToPlayer, exactly(0)},
    {"move3DPosition", scriptMove3DPosition, exactly(3)},
    {"getPeriodDuration", scriptGetPeriodDuration, anyArguments},
    {"setGlobalVar", scriptSetGlobalVar, exactly(2)},
    {"getGlobalVar", scriptGetGlobalVar, exactly(1)},
    {"addToGlobalVar", scriptAddToGlobalVar, exactly(2)},
    {"getTime", scriptGetTime, exactly(0)},
    {"getWindowSize", scriptGetWindowSize, exactly(0)},
    {"quitGame", scriptQuitGame, exactly(0)},
    {"loadGame", scriptLoadGame, noneOrOne},
    {"saveGame", scriptSaveGame, noneOrOne},
    {"setPlayerPosition", scriptSetPlayerPosition, exactly(3)},
    {"getPlayerPosition", scriptGetPlayerPosition, noArgument},
    {"setPlayerSpeed", scriptSetPlayerSpeed, exactly(3)},
    {"getPlayerSpeed", scriptGetPlayerSpeed, noArgument},
    {"setCameraAngleAndDistance", scriptSetCameraAngleAndDistance, exactly(3)},
    {"getCameraAngleAndDistance", scriptGetCameraAngleAndDistance, noArgument},
    {"setCurrentPosition", scriptSetCurrentPosition, exactly(3)},
    {"rotatePosition", scriptRotatePosition, exactly(3)},
    {"getCurrentObjectPosition", scriptGetCurrentObjectPosition, noArgument},
    {"setCurrentObjectPosition", scriptSetCurrentObjectPosition, exactly(3)},
    {"setModelAnimationSpeed", scriptSetModelAnimationSpeed, exactly(2)},
    {"stopModelAnimation", scriptStopModelAnimation, exactly(1)},
    {"startModelAnimation", scriptStartModelAnimation, exactly(1)},
    {"setPlayerMovementWalk", scriptSetPlayerMovementWalk, exactly(0)},
    {"setPlayerMovementCar", scriptSetPlayerMovementCar, exactly(0)},
    {"setPlayerMovementFly", scriptSetPlayerMovementFly, exactly(0)},
    {"setPlayerMovementNone", scriptSetPlayerMovementNone, exactly(0)},
    {"getPlayerMovementType", scriptGetPlayerMovementType, noArgument},
    {"setObjectLocalVariable1", scriptSetObjectLocalVariable1, exactly(1)},
    {"setObjectLocalVariable2", scriptSetObjectLocalVariable2, exactly(1)},
    {"getObjectLocalVariable1", scriptGetObjectLocalVariable1, noArgument},
    {"getObjectLocalVariable2", scriptGetObjectLocalVariable2, noArgument},
    {"loadSound", scriptLoadSound, exactly(1)},
    {"playSound", scriptPlaySound, exactly(1)},
    {"isPlayingSound", scriptIsPlayingSound, exactly(1)},
    {"setColor", scriptSetColor, exactly(4)},
    {"setFogColor", scriptSetFogColor, exactly(3)},
    {"drawSpriteFullscreen", scriptDrawSpriteFullscreen, exactly(1)},
    {"drawSpriteFullscreenStretched", scriptDrawSpriteFullscreenStretched, exactly(1)},
    {"clearBackground", scriptClearBackground, exactly(0)},
    {"draw2DWorld", scriptDraw2DWorld, exactly(0)},
    {"draw3DWorld", scriptDraw3DWorld, exactly(0)},
    {"startCubeCreation", scriptStartCubeCreation, exactly(3)},
    {"manageCubeCreation", scriptManageCubeCreation, exactly(0)},
    {"createCube", scriptCreateCube, exactly(7)},
    {"isCollidingPoint", scriptIsCollidingPoint, exactly(3)},
};

}  // namespace

const std::vector<ScriptFunction>& scriptApi() {
  // A function-local static: it is built on the first call, and every call returns a reference to
  // the same vector, so references to its entries stay valid while the program runs.
  static const std::vector<ScriptFunction> api(std::begin(functions), std::end(functions));
  return api;
}
