#pragma once
// What the editor's menu windows ask of the editor: each command an item
// performs, and the few facts the windows show or test. The editor answers it
// with its own commands (the keys call the same ones); the menu tests answer
// it with a recorder, without a world or a window.

#include <string>

#include "support/BasicVector.h"

struct GeneratorSettings;

class EditorCommands {
 public:
  virtual ~EditorCommands() = default;

  // Cube types, numbered from 0.
  virtual int cubeTypeCount() const = 0;
  // The top face's texture file name of cube type `type`, as stored in the
  // type (the picture lies under "cube_textures/").
  virtual std::string cubeTypeTopTexture(int type) const = 0;
  virtual void selectCubeType(int type) = 0;
  // One type down or up, staying within the list.
  virtual void previousCubeType() = 0;
  virtual void nextCubeType() = 0;
  // False, with a line, when it was refused.
  virtual bool removeLastCubeType() = 0;
  // The cube type dialogue: adding a type, or modifying the selected one.
  virtual bool dialogueRunning() const = 0;
  virtual void startDialogue(bool modify) = 0;

  // Script object types, of which the game has `objectTypeCount`.
  virtual void previousObjectType() = 0;
  virtual void nextObjectType(int objectTypeCount) = 0;

  // Generation at the cursor with the selected types, under the settings
  // the option windows change; random objects are of the selected script
  // object type, of which the game has `objectTypeCount`.
  virtual GeneratorSettings& generatorSettings() = 0;
  virtual void generateRandomAt(int variant, int objectTypeCount) = 0;
  // False when the heightmap picture is missing.
  virtual bool generateFullWorld(int regionsPerSide, int objectTypeCount) = 0;
  virtual void addRandomObjects(int regionsPerSide, int objectTypeCount) = 0;

  // The cursor's lattice point and the cubes along a region edge.
  virtual Int3 cursorPoint() const = 0;
  virtual int cubesPerRegion() const = 0;

  // Deleting at the cursor, or in the region of a lattice point.
  virtual void removeAtCursor() = 0;
  virtual void removeNearestToCursor() = 0;
  virtual void clearRegionAtCursor() = 0;
  virtual void clearRegionAt(const Int3& point) = 0;
  virtual void clearAllRegions() = 0;
  // Shrinks the region table to what it holds after deleting.
  virtual void fitToContent() = 0;

  virtual void computeShadowsHere() = 0;
  virtual void computeAllShadows() = 0;
  // The world file the game was started with. False, with a line, when the
  // save failed (the previous file stays).
  virtual bool saveWorld() = 0;
  virtual void loadWorld() = 0;
};
