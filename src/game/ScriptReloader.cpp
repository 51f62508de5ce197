#include "ScriptReloader.h"

#include <iostream>
#include <memory>
#include <vector>

#include "LuaFuncs.h"
#include "LuaManager.h"
#include "World.h"
#include "WorldObjects.h"
#include "src/script/ScriptHost.h"

namespace {

// A failed reload: one line, and the game goes on with the script it had.
bool refuse(const std::string& error) {
  std::cout << "!!! ERROR !!! the script was not reloaded (" << error << "); the old script keeps running"
            << std::endl;
  return false;
}

void warnOldScript(const std::string& problem) {
  std::cout << "!!! ERROR !!! the replaced script, while it ended: " << problem << std::endl;
}

// The new script's context: the old one's engine parts, global variables and pending savegame requests.
std::unique_ptr<ScriptContext> contextTakingOver(const ScriptContext& old) {
  std::unique_ptr<ScriptContext> context(new ScriptContext());
  context->borrowPartsFrom(old);
  context->globalVars = old.globalVars;
  context->pendingLoadFile = old.pendingLoadFile;
  context->pendingSaveFile = old.pendingSaveFile;
  return context;
}

// Lets go of a script that is dropped: its object types' lua_unload, what
// it still holds, its state. Returns its problems: the first error of a
// lua_unload, and the models it had not unloaded.
std::vector<std::string> closeScript(lua_State* lua, ScriptContext& context) {
  std::vector<std::string> problems(1);
  context.objectTypes.unloadAllObjectTypes(lua, &problems[0]);
  problems.push_back(context.modelsLeftText());
  context.releaseHandles();
  lua_close(lua);
  return problems;
}

}  // namespace

bool ScriptReloader::reload(LuaManager& game) {
  std::cout << "==== Reload script file" << std::endl;
  std::unique_ptr<ScriptContext> context = contextTakingOver(*game.scriptContext);
  std::string error;
  lua_State* lua = tryScriptState(*context, watcher.path(), scriptApi(), game.scriptLimits, error);
  if (lua == nullptr) {
    context->releaseHandles();  // what its top level loaded before it failed
    return refuse(error);
  }
  // What the new script draws while it starts is its own objects.
  std::unique_ptr<WorldObjects> objects(new WorldObjects(lua, *context, *game.world));
  RegionObjectCalls* oldObjects = game.world->objects;
  game.world->objects = objects.get();
  if (!tryScriptFunction(lua, "lua_onInitGame", error)) {
    game.world->objects = oldObjects;
    objects.reset();
    closeScript(lua, *context);  // its problems after the first one are of no interest
    return refuse(error);
  }
  ScriptGuard::of(lua).onTrial = false;  // from now on it is the game's script
  endOldScript(game);
  game.script = lua;
  game.scriptContext = std::move(context);
  game.worldObjects = objects.release();
  std::cout << "==== Script file reloaded" << std::endl;
  return true;
}

void ScriptReloader::endOldScript(LuaManager& game) {
  std::string error;
  if (!tryScriptFunction(game.script, "lua_onUninitGame", error)) warnOldScript(error);
  for (const std::string& problem : closeScript(game.script, *game.scriptContext)) {
    if (!problem.empty()) warnOldScript(problem);
  }
  game.script = nullptr;
  delete game.worldObjects;
  game.worldObjects = nullptr;
}
