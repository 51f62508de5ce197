#pragma once
// Checks a game folder the way the engine would use it, without a window and
// without running anything: the configuration's settings, the world file,
// the pictures of every cube type in both texture folders, the script (it
// must compile), the pictures, sounds and models the script names as
// literal file names, and the files the engine itself always loads.
// Every problem is one line naming the file and what is wrong.

#include <set>
#include <string>
#include <vector>

#include "src/script/ScriptFileNames.h"

class CubeTypeManager;
class XMLSimple;

class GameCheck {
 public:
  // `folder` is the game folder, as the engine's working directory would be.
  explicit GameCheck(const std::string& folder);

  // Runs every check and answers the problems found, in the order above.
  const std::vector<std::string>& run();

 private:
  std::string path(const std::string& name) const;
  void problem(const std::string& file, const std::string& what, const std::string& namedBy = "");

  bool readConfiguration(XMLSimple& config);
  void checkSettings(const XMLSimple& config);
  void checkWorld(XMLSimple& config);
  void checkCubeTextures(const CubeTypeManager& types);
  void checkScript();
  void checkEngineFiles(XMLSimple& config);

  // Each checks one file (named relative to the folder) once, however many
  // times it is named; `namedBy` says who names it.
  bool firstTime(const std::string& file);
  void checkPicture(const std::string& name, const std::string& namedBy);
  void checkPictureFile(const std::string& file, const std::string& namedBy);
  void checkSound(const std::string& name, const std::string& namedBy);
  void checkModel(const std::string& name, const std::string& namedBy);
  void checkScriptFile(const ScriptFileName& file);

  std::string folder;  // ends in '/' unless empty
  std::vector<std::string> problems;
  std::set<std::string> checked;
};
