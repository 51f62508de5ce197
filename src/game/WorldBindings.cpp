#include "WorldBindings.h"

#include <string>

#include "Savegame.h"
#include "World.h"
#include "platform/Platform.h"
#include "support/FatalReport.h"
#include "support/FileManager.h"

namespace {

World& worldOf(ScriptCall& call) { return call.part(call.context.world, "world"); }

// The savegame a call names: its argument, or the world file's name without
// its folders followed by ".savegame". A name that would reach outside the
// game folder ends the program, so that a game cannot touch a user's files.
std::string savegameName(ScriptCall& call) {
  if (lua_gettop(call.lua) == 0) return FileManager::getFileName(worldOf(call).worldFileName()) + ".savegame";
  const std::string name = call.text(1, "a file name");
  const std::string problem = Savegame::nameProblem(name);
  CHECK_MSG(problem.empty(), std::string(call.functionName) + ": the savegame name '" + name + "' is refused: " +
                                 problem + " (only names inside the game folder are taken)");
  return name;
}

}  // namespace

int scriptDraw3DWorld(ScriptCall& call) {
  const int64_t start = platform::monotonicMicroseconds();
  World& world = worldOf(call);
  world.placeCamera();
  world.draw();
  call.push(double(platform::monotonicMicroseconds() - start));
  return 1;
}

int scriptIsEditorMode(ScriptCall& call) {
  call.pushYesNo(worldOf(call).editorMode);
  return 1;
}

int scriptIsCollidingPoint(ScriptCall& call) {
  const Float3 point(float(call.number(1)), float(call.number(2)), float(call.number(3)));
  call.pushYesNo(worldOf(call).isCollidingPoint(point));
  return 1;
}

int scriptSaveGame(ScriptCall& call) {
  call.context.pendingSaveFile = savegameName(call);
  return 0;
}

int scriptLoadGame(ScriptCall& call) {
  call.context.pendingLoadFile = savegameName(call);
  return 0;
}
