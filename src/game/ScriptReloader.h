#pragma once
// Live script reload ("--watch"): between two frames, when the game's script
// file has changed, the new script is tried in a state of its own, with a
// context of its own that starts with the game's global variables: its file
// is run and its lua_onInitGame called. Only when both succeeded does the
// game switch to it: the old script's lua_onUninitGame and its object types'
// lua_unload run, what it still holds (sprites, models) is given back, and
// its state is closed. Anything else of the old state (its Lua variables,
// functions, tables, handles) goes with it; the new script's own top level
// makes its own.
//
// A new script that fails (syntax error, error at its top level or in its
// lua_onInitGame, a precompiled file, a call running past its time or
// memory bound) prints its error; the old script, untouched, goes on, and
// the next change of the file is tried again. Errors of the old script
// while it ends are printed too: it is being replaced, so they end nothing.

#include <string>

#include "support/FileWatcher.h"

class LuaManager;

class ScriptReloader {
 public:
  explicit ScriptReloader(const std::string& scriptFile) : watcher(scriptFile) {}

  // Reloads the script when its file has changed; called between two frames.
  void reloadIfChanged(LuaManager& game) {
    if (watcher.changed()) reload(game);
  }
  // Tries the script file now; true when the game runs the new script.
  bool reload(LuaManager& game);

 private:
  void endOldScript(LuaManager& game);

  FileWatcher watcher;
};
