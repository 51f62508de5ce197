#pragma once
// The in-game world editor. While it is on, the camera circles a lattice
// cursor and the keys and mouse edit the world: cube zones placed between two
// corners, script objects, cube types (through the cube type dialogue),
// terrain, static shadows, and saving and loading the world file. A menu of
// windows offers the same commands with the mouse; every command is a public
// member, so that the keys and the menu items call the same code.
//
// While the editor is off, the same object runs the script's interactive
// cube creation: the user moves one corner of a box with the keys and
// confirms it with Space, and the script reads the corners back.
//
// Only the drawing members touch OpenGL (through EditorDrawing); keys, mouse,
// camera steering and every command run without a window.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "Editor3DWorldGeneration.h"
#include "EditorCommands.h"
#include "EditorMenus.h"
#include "ZonePlacer.h"
#include "support/BasicVector.h"

class CubeTextureTable;
class CubeTypeDialogue;
class CubeTypeManager;
class Font;
class Scene3D;
class SpriteManager;
class WorldIndexator;
struct MouseEvent;

// What the editor reads of the device: the camera it steers, the held keys
// and buttons, and the size of the 2D drawing area. All must outlive it.
struct EditorDevices {
  Scene3D& scene;
  const bool* heldKeys;      // KeyboardManager::KEY_COUNT entries, true while held
  const bool* mouseButtons;  // left, middle, right: true while held
  const Int2& viewSize;      // the 2D drawing area, where the "Menu" box sits
  SpriteManager& sprites;    // the menu windows' pictures
};

// The answer to the script's "manageCubeCreation".
struct CubeCreation {
  bool done = false;     // confirmed with Space: the creation ended with this answer
  bool active = false;   // a creation was running; the corners are meaningful
  Int3 start, corner;    // lattice points
};

class Editor3D : public EditorCommands {
 public:
  // Edits `table` (and its cube types) with regions of `cubesPerRegion`
  // cubes; "s" and "l" save and load `worldFileName`. `textures` gives the
  // previews their pictures (none without a window); `dialogue` asks for
  // new cube types (none in tests without a window: F3 with "m" or "q" then
  // does nothing).
  Editor3D(WorldIndexator& table, int cubesPerRegion, const std::string& worldFileName, const EditorDevices& devices,
           CubeTextureTable* textures, std::unique_ptr<CubeTypeDialogue> dialogue);
  ~Editor3D() override;
  Editor3D(const Editor3D&) = delete;
  Editor3D& operator=(const Editor3D&) = delete;

  // ---- While the editor is on ----
  // A typed key; the game has `objectTypeCount` script object types. While
  // the dialogue runs, every key is the dialogue's.
  void onKey(int key, int objectTypeCount);
  // Wheel distance, the "Menu" box, the menu windows, then the camera drag
  // with what the windows did not take.
  void onMouse(const MouseEvent& event, int objectTypeCount);
  // Once a frame: while the left button is held the camera follows the drag
  // and the view quadrant follows the camera; otherwise the camera eases to
  // the view angles over `periodDuration` microseconds.
  void updateCamera(int64_t periodDuration);
  // Places the camera around the cursor at viewDistance (draws: needs GL).
  void placeCamera();
  // The cursor's marker, and the selection while one is being made.
  void draw3D();
  // The "Menu" box, the windows, then the dialogue or the overlay's lines
  // and the current cube type's previews.
  void draw2D(const Font& font, int objectTypeCount);
  // The overlay's lines. Types are numbered from 0, as the script, the world
  // file and "cubewright-world info" number them: the current cube type and
  // the range of the list ("Cube type 2 (0 to 11)"), the current script
  // object type and the range of the game's ("Object type 0 (0 to 4)"), the
  // cursor's lattice point and its region ("Cursor (3, 0, -2), region (0, 0, -1)").
  std::string cubeTypeLine() const;
  std::string objectTypeLine(int objectTypeCount) const;
  std::string cursorLine() const;
  bool dialogueRunning() const override;

  // ---- While the editor is off: the script's cube creation ----
  // The key moves the creation's corner (Space confirms) and is consumed
  // while a creation runs; false otherwise.
  bool onKeyWhileOff(int key);
  // Pointer movements turn the camera while a creation runs; true then.
  bool onMouseWhileOff(const MouseEvent& event);
  // The creation's corners and box, while one runs.
  void drawCreation3D();
  // Starts a creation at the lattice point of a world position, unless one runs.
  void startCubeCreation(const Float3& position);
  // The creation's state; ends it when the user has confirmed it, so that
  // `done` is answered once.
  CubeCreation manageCubeCreation();
  // The script's "createCube" (see ZonePlacer::createCube).
  bool createCube(const double first[3], const double second[3], int cubeType);

  // ---- Commands, for the keys and the menu items ----
  // Space: the first corner, or the second one, which places the box.
  void selectCorner();
  void moveCursor(const Int3& step);
  void resetCursor() { cursor = Int3(0, 0, 0); }
  Int3 cursorPoint() const override { return cursor; }
  int cubesPerRegion() const override { return placer.cubesPerRegion(); }
  int cubeTypeCount() const override;
  std::string cubeTypeTopTexture(int type) const override;
  // Selects an existing type; anything else is left alone.
  void selectCubeType(int type) override;
  void previousCubeType() override;
  void nextCubeType() override;
  // Refused with a line while zones use the last type. True when removed.
  bool removeLastCubeType() override;
  // Starts the cube type dialogue, unless one runs (modify needs a type).
  void startDialogue(bool modify) override;
  void previousObjectType() override;
  void nextObjectType(int objectTypeCount) override;
  // "x": a script object of the current type at the cursor; "v": on the
  // ground of the cursor's column (a line says so when it has none). Each
  // placement prints the lattice point it went to.
  void placeObjectAtCursor(int objectTypeCount);
  void placeObjectOnGround(int objectTypeCount);
  GeneratorSettings& generatorSettings() override { return generation.settings; }
  void generateRandomAt(int variant, int objectTypeCount) override;
  bool generateFullWorld(int regionsPerSide, int objectTypeCount) override;
  void addRandomObjects(int regionsPerSide, int objectTypeCount) override;
  void removeAtCursor() override;
  void removeNearestToCursor() override;
  void clearRegionAtCursor() override;
  // Every cube and object of every region.
  void clearAllRegions() override;
  // The regions cursor + (a, b, c) x R for a, b, c from -half to half - 1,
  // then the table fitted to its content.
  void clearRegionsAround(int half);
  void fitToContent() override;
  // The region of a lattice point emptied.
  void clearRegionAt(const Int3& point) override;
  void computeShadowsHere() override;
  void computeAllShadows() override;
  bool saveWorld() override;
  void loadWorld() override;

  // ---- Menu windows ----
  // Appends a root "Menu" window.
  void openRootMenu() { menus.openRootMenu(); }
  // Offers the event to the windows, newest first; the first that answers
  // takes it and performs what it was asked. True when the windows took it.
  bool dispatchMenuEvent(const MouseEvent& event, int objectTypeCount) {
    return menus.dispatchMenuEvent(event, objectTypeCount);
  }
  EditorMenus menus;  // the windows, oldest first

  // The world position of a lattice point.
  Float3 worldPosition(const Int3& point) const { return placer.worldPosition(point); }

  Int3 cursor;                    // the lattice point being edited
  Int3 selectionStart;            // first corner of a zone being placed
  bool isSelecting = false;       // a first corner has been set
  float viewPitch = 30, viewYaw = 180, viewRoll = 0;  // degrees the camera eases to (negated)
  int viewQuadrant = 0;           // 0 to 3: turns the arrow keys
  int currentObjectType = 0;      // placed by "x" and "v"
  int currentCubeType = 0;        // of new zones
  float viewDistance = 30;        // of the camera from the cursor, world units
  bool isCreationActive = false;  // the script's cube creation runs
  Int3 creationStart, creationCorner;
  bool isCreationDone = false;    // confirmed with Space
  float markerSize;               // edge of the wire cubes marking lattice points
  std::string worldFileName;

  ZonePlacer placer;
  Editor3DWorldGeneration generation;

 private:
  bool held(int keyCode) const;
  // Keys of the table with a fixed letter; false for the rest.
  bool letterCommand(int key, int objectTypeCount);
  // F3 and "t" with their keys; false for the rest.
  bool typeCommand(int key, int objectTypeCount);
  void dialogueKey(int key);
  // The hillside variant of "g": 1 to 4 while "1" to "4" is held, else 0.
  int heldVariant() const;
  GenerationTypes generationTypes(int objectTypeCount) const;
  void reportObjectPlaced(const Int3& point) const;
  Float3 cursorPosition() const { return worldPosition(cursor); }

  WorldIndexator& table;
  CubeTypeManager& types;
  EditorDevices devices;
  CubeTextureTable* textures;
  std::unique_ptr<CubeTypeDialogue> dialogue;
  // The left button went down on a menu window or the "Menu" box and is
  // still held: its drags are the windows', not the camera's.
  bool leftButtonHeldByMenus = false;
};
