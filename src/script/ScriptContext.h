#pragma once
// What the script functions act on: the engine parts the game manager lends
// them, the frame they run in and the state the script API keeps between
// calls. The game manager owns the one context of the run and gives it to
// the script state, where every script function finds it (ScriptHost.h).
// Nothing here is process-wide: a test makes a context of its own with only
// the parts it needs, most of them without a window.

#include <cstdint>
#include <memory>
#include <string>

#include "GlobalVars.h"
#include "HandleTable.h"
#include "ObjectTypes.h"
#include "support/BasicVector.h"
#include "support/Color.h"

class Animated3DModel;
class Font;
class KeyboardManager;
class ModelCache;
class Scene2D;
class Scene3D;
class SoundManager;
class Sound_Abstract;
class Sprite;
class SpriteManager;
class World;
struct CustomObject;

class ScriptContext {
 public:
  // The colour the screen is cleared with before a full-screen sprite.
  static const Color fullscreenBackgroundColor;

  ScriptContext() = default;
  // Frees the models the script left loaded.
  ~ScriptContext();
  ScriptContext(const ScriptContext&) = delete;
  ScriptContext& operator=(const ScriptContext&) = delete;

  // Clears the screen with fullscreenBackgroundColor and draws `sprite`
  // centred in a 2D view of size `view`, at its own size or, `stretched`, as
  // large as its proportions allow (its scale is 1 again afterwards). The
  // world scene holds the player still until the next "draw2DWorld".
  void showFullscreenSprite(Sprite& sprite, const Int2& view, bool stretched);

  // Forgets the object types of an earlier script and its current object:
  // a new script state starts with none loaded and none managed.
  void beginScript();
  // A script unloads every model it loaded: one left when it ends is the
  // fatal report "models.size() == 0", naming the files of the models left.
  void checkNoModelsLeft() const;
  // The text of that report; empty when no model is left.
  std::string modelsLeftText() const;

  // Lends this context the engine parts of `owner` and its frame: a script
  // tried on a reload acts on the same engine as the one it replaces.
  void borrowPartsFrom(const ScriptContext& owner);
  // Gives back what a script that ends without unloading them still holds:
  // its sprites to the sprite manager, its models freed. For a script
  // replaced while the game goes on (a reload); at the end of the game the
  // owners free them.
  void releaseHandles();

  // ---- Engine parts, lent by the owner; null where the game has none ----
  Font* font = nullptr;                       // the text functions draw with it
  SoundManager* soundManager = nullptr;       // "loadSound" asks it
  SpriteManager* spriteManager = nullptr;     // the script's sprites come from it
  Scene2D* view2D = nullptr;                  // the 2D view: its set-up and virtual size
  Scene3D* view3D = nullptr;                  // the 3D view: its camera's view places 3D drawing
  ModelCache* modelCache = nullptr;           // the script's models load their frames through it
  const KeyboardManager* keyboard = nullptr;  // "getKey" reads its key states
  const bool* mouseButtons = nullptr;         // left, middle, right: true while held
  const Int2* mousePosition = nullptr;        // in 2D view coordinates
  World* world = nullptr;                     // the world scene

  // ---- The frame, kept up to date by the game manager and the world ----
  int64_t periodDuration = 0;                 // microseconds, the duration of the last frame
  std::weak_ptr<CustomObject> currentObject;  // whose lua_manage ran last; expired once removed
  float distanceToPlayer = 0;                 // from currentObject to the player, taken with it

  // ---- The script API's own state ----
  GlobalVars globalVars;         // the script's persistent integers; savegames hold them
  bool quitRequested = false;    // "quitGame": the game ends after the frame
  std::string pendingLoadFile;   // "loadGame" request, empty when none
  std::string pendingSaveFile;   // "saveGame" request, empty when none
  Color fogColor{255, 255, 255, 255};  // "setFogColor"; "clearBackground" clears with it
  bool fullscreenSpriteShown = false;  // a full-screen sprite was drawn since the last "draw2DWorld"
  ObjectTypes objectTypes;             // the states of the script object types

  // ---- Handles the script holds ----
  HandleTable<Sprite> sprites{HandleKind::Sprite};
  HandleTable<Sound_Abstract> sounds{HandleKind::Sound};
  // The script owns its models: "load3DModel" makes them, "unload3DModel" frees them.
  HandleTable<Animated3DModel> models{HandleKind::Model};
};
