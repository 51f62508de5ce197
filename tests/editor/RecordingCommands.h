#pragma once
// Editor commands that only write down what they were asked, as one line per
// call ("nextObjectType 3", "clearRegionAt 1 2 3"), for the menu tests.

#include <string>
#include <vector>

#include "src/editor/Editor3DWorldGeneration.h"
#include "src/editor/EditorCommands.h"

class RecordingCommands : public EditorCommands {
 public:
  // The count follows topTextures, so a test changes how many cube types the menu sees by editing
  // that vector.
  int cubeTypeCount() const override { return int(topTextures.size()); }
  // at() throws std::out_of_range for a type outside topTextures, so a menu asking past the count
  // fails the test loudly.
  std::string cubeTypeTopTexture(int type) const override { return topTextures.at(size_t(type)); }
  void selectCubeType(int type) override { record("selectCubeType " + std::to_string(type)); }
  void previousCubeType() override { record("previousCubeType"); }
  void nextCubeType() override { record("nextCubeType"); }
  // Always reports that a type was removed.
  bool removeLastCubeType() override {
    record("removeLastCubeType");
    return true;
  }
  bool dialogueRunning() const override { return dialogueRuns; }
  void startDialogue(bool modify) override { record(modify ? "startDialogue modify" : "startDialogue add"); }
  void previousObjectType() override { record("previousObjectType"); }
  void nextObjectType(int objectTypeCount) override { record("nextObjectType " + std::to_string(objectTypeCount)); }
  GeneratorSettings& generatorSettings() override { return settings; }
  void generateRandomAt(int variant, int objectTypeCount) override {
    record("generateRandomAt " + std::to_string(variant) + " " + std::to_string(objectTypeCount));
  }
  // The result comes from heightmapPresent, so a test sets it false to drive the menu's failure
  // path; the call is recorded either way.
  bool generateFullWorld(int regionsPerSide, int objectTypeCount) override {
    record("generateFullWorld " + std::to_string(regionsPerSide) + " " + std::to_string(objectTypeCount));
    return heightmapPresent;
  }
  void addRandomObjects(int regionsPerSide, int objectTypeCount) override {
    record("addRandomObjects " + std::to_string(regionsPerSide) + " " + std::to_string(objectTypeCount));
  }
  Int3 cursorPoint() const override { return cursor; }
  int cubesPerRegion() const override { return regionCubes; }
  void removeAtCursor() override { record("removeAtCursor"); }
  void removeNearestToCursor() override { record("removeNearestToCursor"); }
  void clearRegionAtCursor() override { record("clearRegionAtCursor"); }
  void clearRegionAt(const Int3& p) override {
    record("clearRegionAt " + std::to_string(p.x()) + " " + std::to_string(p.y()) + " " + std::to_string(p.z()));
  }
  void clearAllRegions() override { record("clearAllRegions"); }
  void fitToContent() override { record("fitToContent"); }
  void computeShadowsHere() override { record("computeShadowsHere"); }
  void computeAllShadows() override { record("computeAllShadows"); }
  // Always reports success.
  bool saveWorld() override {
    record("saveWorld");
    return true;
  }
  void loadWorld() override { record("loadWorld"); }

  // Every recorded call in order, one line each, with integers written by std::to_string.
  std::vector<std::string> calls;
  std::vector<std::string> topTextures{"grass.png", "rock.png"};
  bool dialogueRuns = false;
  bool heightmapPresent = true;
  // An uneven cursor with a negative y, so a swapped or dropped coordinate shows in recorded lines
  // such as clearRegionAt.
  Int3 cursor{5, -3, 7};
  int regionCubes = 16;
  GeneratorSettings settings;

 private:
  // The only writer of calls.
  void record(const std::string& call) { calls.push_back(call); }
};
