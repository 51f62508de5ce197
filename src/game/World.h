#pragma once
// The world scene: the cube world (its types, regions and their meshes),
// the player, the sky and the water. The game manager updates it once a
// frame; the script draws it ("draw3DWorld": placeCamera, then draw;
// "draw2DWorld": draw2D). It is the Object3D the player collides with.
//
// The in-game editor toggles with "a" (editorMode): while it is on it takes
// the keys, the mouse and the camera, and the player stands still; while it
// is off it runs the script's cube creations, during which the player stands
// still too.

#include <cstdint>
#include <memory>
#include <string>

#include "src/editor/Editor3D.h"
#include "src/player/Player.h"
#include "src/world/CubeTextureTable.h"
#include "src/world/IndexedWorld.h"
#include "src/world/RegionStreamer.h"
#include "src/world/SceneRegionPainter.h"
#include "src/world/TableProgressScreen.h"
#include "src/world/Water.h"
#include "support/Color.h"
#include "support/Object3D.h"

class Camera;
class Font;
class Scene3D;
class Skybox;
class SoundManager;
class XMLSimple;
struct MouseEvent;

class World : public Object3D {
 public:
  // Loads the world file (with its progress bar), shows "loading.png",
  // then makes the player and the sky; the water only with "enable_water".
  // Needs the window.
  World(XMLSimple& config, const std::string& worldFileName, const std::string& scriptFileName, Font& font,
        SoundManager& soundManager);
  ~World() override;

  // True when the point lies in a collidable cube (of its own region).
  bool isCollidingPoint(const Float3& point) override;
  // When `to` collides, `out` becomes `from`.
  bool isCollidingMove(const Float3& from, const Float3& to, Float3& out) override;
  // The 3D pass: sky, player, fogged regions with their objects, water.
  void draw() override;

  // Once a frame, before the script draws: the light, the editor's camera
  // while it is on, the regions around the camera (meshes, textures, script
  // objects) and, unless the editor is on, a script's cube creation runs or
  // the script's full-screen picture hides the world, the player's move with
  // `controls` over `frameTime` microseconds.
  void update(const PlayerControls& controls, int64_t frameTime);
  // The camera: around the editor's cursor while it is on, else behind the
  // player, at its camera distance.
  void placeCamera();
  // The 2D pass: the under-water tint, unless the script's full-screen
  // picture was drawn (`fullscreenSpriteShown`), which also hides the
  // world from the next 3D pass; then the editor's screens while it is on.
  // The game has `objectTypeCount` script object types.
  void draw2D(bool fullscreenSpriteShown, int objectTypeCount);
  // A typed key: "a" (either case) toggles the editor unless its cube type
  // dialogue runs; then the key goes to the editor while it is on, else to
  // a script's cube creation, else to the player.
  void onKey(int key, int objectTypeCount);
  // A mouse event nobody else took: to the editor while it is on, else to
  // a script's cube creation, else to the player.
  void onMouse(const MouseEvent& event, int objectTypeCount);
  // Whether the editor is on with its cube type dialogue running (Escape
  // then cancels the dialogue and opens no menu).
  bool editorDialogueOpen() const;

  // The options menu's settings.
  void setViewDistance(float distance);
  void setReverseMouseY(bool reversed);
  void setProgressiveLoading(bool progressive);

  // The 3D view's camera, which the player steers, and its view of the last apply.
  Camera& camera();
  const float* viewMatrix() const;
  // The world file's name, whose savegames are named after it.
  const std::string& worldFileName() const { return worldFile; }

  bool editorMode = false;
  bool hideWorld = false;  // a full-screen picture of the script covers the world
  Color fogColor{255, 255, 255, 255};
  float viewDistance = 1500;  // world units; the options menu changes it
  // The script objects' calls, lent by the game manager; none without a script.
  RegionObjectCalls* objects = nullptr;

  // Declared in the order they are made; destroyed the other way round.
  TableProgressScreen progressScreen;
  IndexedWorld indexedWorld;
  CubeTextureTable textures;
  RegionStreamer streamer;
  SceneRegionPainter painter;
  std::unique_ptr<Player> player;
  std::unique_ptr<Skybox> skybox;  // none when the configuration names no "skybox_directory"
  std::unique_ptr<Water> water;    // only with "enable_water"
  std::unique_ptr<Editor3D> editor;

 private:
  void showLoadingScreen();
  void loadSkybox(XMLSimple& config);
  void placeLight();
  void createEditor(XMLSimple& config);

  Scene3D& scene;
  Font& gameFont;
  std::string worldFile, scriptFile;
  bool renderUnderWater;  // "render_under_water"
};
