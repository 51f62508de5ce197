#include "LuaManager.h"

#include <iostream>
#include <sstream>
#include <utility>
#include <vector>

#include "LuaFuncs.h"
#include "Savegame.h"
#include "World.h"
#include "WorldObjects.h"
#include "ScriptReloader.h"
#include "src/script/ScriptHost.h"
#include "src/world/RegionMeshBuilder.h"
#include "src/world/WorldIndexator.h"
#include "support/DeviceManager.h"
#include "support/DrawingRoutines.h"
#include "support/FatalReport.h"
#include "support/FileManager.h"
#include "support/Font.h"
#include "support/KeyboardManager.h"
#include "support/ModelCache.h"
#include "support/Scene2D.h"
#include "support/SoundManager.h"
#include "support/Sprite.h"
#include "support/SpriteManager.h"

const char* const banner = "Engine made by Tessaly, version 0.25";

namespace {

const int KEY_ESCAPE = 27;

// Main menu buttons, top to bottom.
const MenuRegion backToGameButton = {50, 150, 150, 215};
const MenuRegion optionsButton = {50, 250, 150, 315};
const MenuRegion quitButton = {50, 350, 150, 415};

// Options menu: the back button, two rows of four display modes (columns of
// 100 pixels from x = 50) and four settings rows of 50 pixels with two
// columns of 100 pixels from (250, 250).
const MenuRegion optionsBackButton = {200, 10, 270, 50};
const MenuRegion displayModeRows[2] = {{50, 100, 450, 150}, {50, 150, 450, 200}};
const MenuRegion settingsBlock = {250, 250, 450, 450};

// What each display-mode button asks for; width 0 is the desktop's own size.
struct DisplayMode {
  int width, height;
  bool fullscreen;
};
const DisplayMode displayModes[2][4] = {
    {{800, 600, false}, {0, 0, true}, {640, 480, true}, {800, 600, true}},
    {{1024, 768, true}, {1280, 1024, true}, {1280, 800, true}, {1920, 1200, true}},
};

void setDisplayMode(const DisplayMode& mode) {
  if (!mode.fullscreen) {
    // Also the way out of full screen: the window comes back at its own size.
    GLManager::setWindowedMode(mode.width, mode.height);
    GLManager::isFullscreen = false;
    return;
  }
  if (mode.width == 0) GLManager::setDesktopFullscreen();
  else GLManager::setFullscreenMode(mode.width, mode.height);
  GLManager::isFullscreen = true;
}

}  // namespace

void lendDevice(ScriptContext& context) {
  context.spriteManager = GLManager::spriteManager;
  context.view2D = GLManager::scene2D;
  context.view3D = GLManager::scene3D;
  context.modelCache = &ModelCache::shared();
  context.keyboard = GLManager::keyboardManager;
  context.mouseButtons = GLManager::mouseButtons;
  context.mousePosition = &GLManager::mousePosition;
}

bool multisamplingWanted(XMLSimple& config) { return !config.getBool("disable_multisampling"); }

ScriptLimits scriptLimitsWanted(XMLSimple& config) {
  ScriptLimits limits;
  double seconds = config.getDouble("script_time_limit");
  if (seconds > 0) limits.seconds = seconds;  // NaN keeps the default too
  int megabytes = config.getInt("script_memory_limit");
  if (megabytes > 0) limits.memoryBytes = size_t(megabytes) << 20;
  return limits;
}

float changedViewDistance(float viewDistance, bool larger) {
  float d = viewDistance - 400;
  if (larger) return 400 + d * 1.2f;
  return d > 10 ? 400 + d / 1.2f : viewDistance;
}

LuaManager::LuaManager(const std::string& programPath, bool fullscreen, const std::string& worldDataFile,
                       const std::string& worldLuaFile, const std::string& worldConfigFile) {
  CHECK_MSG(FileManager::fileExists(worldDataFile), "cannot read the world file '" + worldDataFile + "'");
  CHECK_MSG(FileManager::fileExists(worldLuaFile), "cannot read the script file '" + worldLuaFile + "'");
  CHECK_MSG(FileManager::fileExists(worldConfigFile),
            "cannot read the configuration file '" + worldConfigFile + "'");
  std::cout << "================ Initializing: " << banner << std::endl;

  // Multisampling is chosen when the window is made: the configuration is
  // read before, and handed to the device manager once it exists.
  XMLSimple config(worldConfigFile);
  scriptLimits = scriptLimitsWanted(config);
  DeviceManager::create(programPath, "", 800, 600, fullscreen, multisamplingWanted(config));
  deviceManager->config = std::move(config);
  soundManager = new SoundManager(programPath);
  font = new Font();
  scriptContext->font = font;
  scriptContext->soundManager = soundManager;
  lendDevice(*scriptContext);
  GLManager::scene2D->followWindow = true;
  GLManager::hideMousePointer();

  mainMenuSprite = GLManager::spriteManager->createSprite("menus/main_menu.png", 1);
  optionsMenuSprite = GLManager::spriteManager->createSprite("menus/options_menu.png", 1);
  mousePointerSprite = GLManager::spriteManager->createSprite("menus/menu_mouse.png", 1);
  mainMenuSprite->position = Int2(0, 0);
  optionsMenuSprite->position = Int2(0, 0);

  scriptFile = worldLuaFile;
  world = new World(deviceManager->config, worldDataFile, worldLuaFile, *font, *soundManager);
  scriptContext->world = world;
  loadScript(worldLuaFile);
  std::cout << "================ Initialized, first draw ..." << std::endl;
}

LuaManager::~LuaManager() = default;

void LuaManager::watchScript() { reloader.reset(new ScriptReloader(scriptFile)); }

void LuaManager::loadScript(const std::string& fileName) {
  std::cout << "==== Reload script file" << std::endl;
  unloadScript();
  script = createScriptState(*scriptContext, fileName, scriptApi(), scriptLimits);
  worldObjects = new WorldObjects(script, *scriptContext, *world);
  world->objects = worldObjects;
  callScriptFunction(script, "lua_onInitGame");
  std::cout << "==== Script file reloaded" << std::endl;
}

void LuaManager::unloadScript() {
  if (script == nullptr) return;
  callScriptFunction(script, "lua_onUninitGame");
  scriptContext->objectTypes.unloadAllObjectTypes(script);
  world->objects = nullptr;
  delete worldObjects;
  worldObjects = nullptr;
  scriptContext->checkNoModelsLeft();
  scriptContext->globalVars.clear();
  lua_close(script);
  script = nullptr;
}

void LuaManager::loop() {
  scriptContext->periodDuration = GLManager::endFrame();
  // Copies: loading the world from the editor shows its progress, which
  // pumps the window's events again while these are being handled.
  const std::vector<int> keys = GLManager::keyboardManager->getKeysPressed();
  const std::vector<MouseEvent> mouseEvents = GLManager::mouseEvents;
  for (int key : keys) handleKey(key);
  for (const MouseEvent& event : mouseEvents) handleMouse(event);
  scriptContext->world = world;
  world->update(PlayerControls::fromKeys(GLManager::keyboardManager->keys, GLManager::mouseButtons[2]),
                scriptContext->periodDuration);
  carryOutPendingSavegames();
  world->fogColor = scriptContext->fogColor;
  callScriptFunction(script, "lua_loop");
  drawMenus();
  // Closing the window from the desktop ends the game like "q" does.
  if (scriptContext->quitRequested || GLManager::closeRequested) running = false;
  // Between this frame and the next one.
  if (running && reloader != nullptr) reloader->reloadIfChanged(*this);
}

void LuaManager::carryOutPendingSavegames() {
  // A load asked for in the same frame as a save reads the file before it is written.
  std::string load, save;
  load.swap(scriptContext->pendingLoadFile);
  save.swap(scriptContext->pendingSaveFile);
  if (!load.empty()) Savegame::load(load, *world->player, scriptContext->globalVars);
  if (!save.empty()) Savegame::save(save, *world->player, scriptContext->globalVars);
}

bool LuaManager::editorMenuOpen() const {
  // The editor's text dialogue takes Escape for itself; its menu windows
  // answer the mouse only.
  return world->editorDialogueOpen();
}

void LuaManager::handleKey(int key) {
  if (optionsMenuShown) {
    optionsMenuShown = false;
    mainMenuShown = true;
    return;
  }
  bool escape = key == KEY_ESCAPE && !editorMenuOpen();
  if (mainMenuShown) {
    if (escape) mainMenuShown = optionsMenuShown = false;
    else if (key == 'q' || key == 'Q') running = false;
    return;
  }
  if (escape) {
    mainMenuShown = true;
    optionsMenuShown = false;
  }
  // The key also reaches the game; the script is asked for its number of
  // object types first, as every key handed to the world is.
  world->onKey(key, callScriptFunctionForNumber(script, "lua_getNbObjects"));
}

void LuaManager::handleMouse(const MouseEvent& event) {
  if (mainMenuShown || optionsMenuShown) {
    if (event.kind != MOUSE_PRESSED) return;
    if (mainMenuShown) handleMainMenuClick(event.x, event.y);
    else handleOptionsMenuClick(event.x, event.y);
    return;
  }
  world->onMouse(event, callScriptFunctionForNumber(script, "lua_getNbObjects"));
}

void LuaManager::handleMainMenuClick(int x, int y) {
  if (backToGameButton.contains(x, y)) {
    mainMenuShown = false;
  } else if (optionsButton.contains(x, y)) {
    mainMenuShown = false;
    optionsMenuShown = true;
  } else if (quitButton.contains(x, y)) {
    running = false;
  }
}

void LuaManager::handleOptionsMenuClick(int x, int y) {
  if (optionsBackButton.contains(x, y)) {
    optionsMenuShown = false;
    mainMenuShown = true;
    return;
  }
  for (int row = 0; row < 2; ++row) {
    if (displayModeRows[row].contains(x, y)) {
      setDisplayMode(displayModes[row][(x - 50) / 100]);
      return;
    }
  }
  if (settingsBlock.contains(x, y)) handleSettingClick((y - 250) / 50, (x - 250) / 100);
}

void LuaManager::handleSettingClick(int row, int column) {
  bool second = column == 1;
  switch (row) {
    case 0:
      world->setViewDistance(changedViewDistance(world->viewDistance, second));
      break;
    case 1:
      drawShadows = second;
      worldIndexator->dropAllMeshes();  // rebuilt with the new setting
      break;
    case 2:
      world->setReverseMouseY(second);
      break;
    default:
      world->setProgressiveLoading(second);
      break;
  }
}

void LuaManager::drawMenus() {
  const bool menuShown = mainMenuShown || optionsMenuShown;
  if (!menuShown && !world->editorMode) return;
  GLManager::scene2D->beginOverlay();  // over whatever the script left, which comes back after
  if (menuShown) {
    GLManager::setCurrentColor(Color(0, 0, 0, 128));
    drawRect(Int2(0, 0), GLManager::scene2D->virtualSize, true);
    GLManager::setCurrentColor(Color(255, 255, 255, 255));
  }
  if (mainMenuShown) {
    mainMenuSprite->draw();
    Color remembered = GLManager::getCurrentColor();
    GLManager::setCurrentColor(Color(255, 255, 255, 255));
    font->drawText(Float2(1, 1), banner, 155, 100);
    std::ostringstream fps;
    fps << "FPS: " << static_cast<float>(1000000.0 / scriptContext->periodDuration) << "\n";
    font->drawText(Float2(1, 1), fps.str().c_str(), 155, 100 + font->getHeight());
    GLManager::setCurrentColor(remembered);
  }
  if (optionsMenuShown) optionsMenuSprite->draw();
  // The pointer of the menus, and of the editor.
  mousePointerSprite->position = GLManager::mousePosition;
  mousePointerSprite->draw();
  GLManager::scene2D->endOverlay();
}

void LuaManager::uninit() {
  unloadScript();
  GLManager::spriteManager->removeSprite(mainMenuSprite);
  GLManager::spriteManager->removeSprite(optionsMenuSprite);
  GLManager::spriteManager->removeSprite(mousePointerSprite);
  scriptContext->world = nullptr;
  delete world;
  world = nullptr;
  delete soundManager;
  soundManager = nullptr;
  delete font;
  font = nullptr;
  DeviceManager::destroy();
}
