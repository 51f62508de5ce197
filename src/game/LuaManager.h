#pragma once
// The game manager: opens the window, reads the configuration, runs the game
// script, and runs one frame after another with the main and options menus
// drawn over what the script drew.

#include <lua.hpp>
#include <memory>
#include <string>

#include "src/script/ScriptContext.h"
#include "src/script/ScriptGuard.h"
#include "support/GLManager.h"
#include "support/XMLSimple.h"

class Font;
class ScriptReloader;
class SoundManager;
class Sprite;
class World;
class WorldObjects;

// The engine's name and version, printed at start-up and shown in the main menu.
extern const char* const banner;

// A clickable rectangle of a menu picture, in window pixels. Its bounds are
// strict: a click exactly on an edge is outside.
struct MenuRegion {
  int left, top, right, bottom;
  bool contains(int x, int y) const { return x > left && x < right && y > top && y < bottom; }
};

// Points the context at the device's parts that the script functions use:
// the sprite manager, the 2D and 3D views, the model cache, the keyboard and
// the mouse.
void lendDevice(ScriptContext& context);

// Whether the window is to be multisampled: yes unless the configuration's
// bool "disable_multisampling" is true.
bool multisamplingWanted(XMLSimple& config);

// The bounds of the game script: the double "script_time_limit" (seconds
// one call into the script may run) and the int "script_memory_limit"
// (MiB the script may hold); absent, zero or negative, the defaults.
ScriptLimits scriptLimitsWanted(XMLSimple& config);

// The view distance after one click on "smaller" or "larger" in the options menu.
float changedViewDistance(float viewDistance, bool larger);

class LuaManager {
 public:
  LuaManager(const std::string& programPath, bool fullscreen, const std::string& worldDataFile,
             const std::string& worldLuaFile, const std::string& worldConfigFile);
  ~LuaManager();
  LuaManager(const LuaManager&) = delete;
  LuaManager& operator=(const LuaManager&) = delete;

  // One frame: present, input, the world's update, a pending load then a
  // pending save, the script, menus.
  void loop();
  // Shutdown, in the reverse order of construction; called once after the last frame.
  void uninit();
  // Replaces the script with the one in `fileName` and calls its lua_onInitGame.
  void loadScript(const std::string& fileName);
  // Ends the current script, if any: its lua_onUninitGame, then the
  // lua_unload of every object type still loaded. A model the script still
  // holds then is the fatal report.
  void unloadScript();
  // Live reload: from now on, between two frames, a change of the script
  // file replaces the script (ScriptReloader.h).
  void watchScript();

  bool running = true;
  bool mainMenuShown = false;
  bool optionsMenuShown = false;
  Font* font = nullptr;
  SoundManager* soundManager = nullptr;
  lua_State* script = nullptr;
  // What the script functions act on; the script state finds it. Its
  // pending savegame names are carried out at the game manager's next pass.
  // A reloaded script comes with a context of its own.
  std::unique_ptr<ScriptContext> scriptContext{new ScriptContext()};
  ScriptLimits scriptLimits;  // from the configuration
  Sprite* mainMenuSprite = nullptr;
  Sprite* optionsMenuSprite = nullptr;
  Sprite* mousePointerSprite = nullptr;
  World* world = nullptr;  // the world scene, owned; the script functions act on it
  WorldObjects* worldObjects = nullptr;  // the script's objects in the world, owned with the script

 private:
  std::string scriptFile;
  std::unique_ptr<ScriptReloader> reloader;  // only with "--watch"

  void handleKey(int key);
  void handleMouse(const MouseEvent& event);
  void handleMainMenuClick(int x, int y);
  void handleOptionsMenuClick(int x, int y);
  void handleSettingClick(int row, int column);
  void carryOutPendingSavegames();
  void drawMenus();
  bool editorMenuOpen() const;
};
