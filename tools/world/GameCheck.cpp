/*
 * Checks a game folder and collects one line per problem in `problems`, in the order found. `run`
 * reads the configuration first; only if it parses are the settings checked against
 * `knownSettings` and the world file loaded with the configured sizes, so that every cube type's
 * face pictures can be checked. The script is compiled and then scanned for literal file names,
 * and the engine's own files come last. Every file check passes through `firstTime`, so a file
 * named many times is reported once, under whoever named it first.
 */
#include "GameCheck.h"

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <lua.hpp>
#include <memory>
#include <sstream>

#include "WorldFiles.h"
#include "src/script/ScriptSource.h"
#include "src/world/CubeTextureTable.h"
#include "support/BinaryReader.h"
#include "support/FileManager.h"
#include "support/ImageLoader.h"
#include "support/ModelTextScanner.h"
#include "support/ObjReader.h"
#include "support/SoundFileCheck.h"
#include "support/XMLSimple.h"

namespace {

// The game's three files under the names the engine uses by default.
const char* const configFile = "world.xml";
const char* const worldFile = "world.dat";
const char* const scriptFile = "world.lua";

// Every setting the engine reads, with the group it reads it from.
struct KnownSetting {
  const char* key;
  const char* group;
};
// Only keys in this list are looked at: a key found in another group is reported as misplaced, and
// keys missing from the list are never reported.
const KnownSetting knownSettings[] = {
    {"size_one_cube", "double"},         {"size_one_region", "int"},
    {"enable_water", "bool"},            {"water_deep_amplitude", "double"},
    {"enable_multi_layered_water", "bool"}, {"enable_water_waves", "bool"},
    {"water_waves_amplitude", "double"}, {"skybox_directory", "string"},
    {"render_under_water", "bool"},      {"disable_multisampling", "bool"},
    {"script_time_limit", "double"},     {"script_memory_limit", "int"},
};

// What the engine loads at every start, whatever the game.
const char* const enginePictures[] = {"default_font.png", "whiteTexture.png", "menus/main_menu.png",
                                      "menus/options_menu.png", "menus/menu_mouse.png", "loading.png",
                                      cubeShadowTextureName};
const char* const engineModels[] = {"obj_player/player_frame1.obj", "obj_player/player_frame2.obj",
                                    "obj_player/player_frame3.obj", "obj_player/player_frame4.obj",
                                    "obj_player/player_frame5.obj"};
const char* const engineSounds[] = {"sound/walk.wav", "sound/jump.wav"};
const char* const skyboxPictures[] = {"top.png", "bottom.png", "left.png", "right.png", "front.png", "back.png"};
// Indexed by face number in checkCubeTextures, so the labels follow the order of a cube type's
// textureName entries.
const char* const faceLabels[6] = {"top", "bottom", "front", "back", "left", "right"};
const char* const alwaysLoaded = "the engine loads it at every start";

// Gives "" for text that is all blanks; " 12\n" becomes "12".
std::string trimmed(const std::string& text) {
  const size_t first = text.find_first_not_of(" \t\r\n");
  if (first == std::string::npos) return "";
  return text.substr(first, text.find_last_not_of(" \t\r\n") - first + 1);
}

// Why `text` is not a value of `group` as written, or "" when it is: the
// engine reads numbers leniently ("1,5" as 1, "ten" as 0) and a bool other
// than "true", "false", "0" and "1" as a number ("TRUE" as false), so such
// text is a mistake. Says what the engine makes of it.
std::string formProblem(const std::string& group, const std::string& text) {
  // Parsing uses the trimmed text, while the engine's reading in the message comes from the text
  // as written.
  const std::string value = trimmed(text);
  char* end = nullptr;
  // Cleared so that an ERANGE seen below can only come from this strtol call.
  errno = 0;
  std::ostringstream readAs;
  if (group == "int") {
    const long number = std::strtol(value.c_str(), &end, 10);
    // "1,5" stops strtol at the comma, so `end` is not at the end and the message shows atoi's 1;
    // values that do not fit an int fail the cast comparison.
    if (!value.empty() && *end == '\0' && errno != ERANGE && number == static_cast<int>(number)) return "";
    readAs << "is not a whole number (the engine reads " << std::atoi(text.c_str()) << ")";
  } else if (group == "double") {
    const double number = std::strtod(value.c_str(), &end);
    // isfinite rejects "inf", "nan" and values that overflow to infinity.
    if (!value.empty() && *end == '\0' && std::isfinite(number)) return "";
    readAs << "is not a number (the engine reads " << std::atof(text.c_str()) << ")";
  } else if (group == "bool" && text != "true" && text != "false" && text != "0" && text != "1") {
    // "TRUE" and "2" both give atoi values other than 1, so the message says false.
    readAs << "is not true, false, 0 or 1 (the engine reads " << (std::atoi(text.c_str()) == 1 ? "true" : "false")
           << ")";
  }
  // Empty when no branch wrote anything, which callers take to mean the text is fine.
  return readAs.str();
}

// `message` as it stands when it starts with `file`, else after it.
std::string aboutFile(const std::string& file, const std::string& message) {
  // With file "g/world.xml", the message "g/world.xml:3: bad tag" is kept as it is, and "bad tag"
  // becomes "g/world.xml: bad tag".
  return message.compare(0, file.size(), file) == 0 ? message : file + ": " + message;
}

}  // namespace

GameCheck::GameCheck(const std::string& folderName) : folder(folderName) {
  // The trailing slash lets path() join names directly; an empty folder leaves names as given.
  if (!folder.empty() && folder.back() != '/') folder += '/';
}

std::string GameCheck::path(const std::string& name) const {
  // Names starting with '/' are used as they are, without the folder.
  return !name.empty() && name[0] == '/' ? name : folder + name;
}

void GameCheck::problem(const std::string& file, const std::string& what, const std::string& namedBy) {
  std::string line = aboutFile(file, what) + (namedBy.empty() ? "" : " (" + namedBy + ")");
  std::replace(line.begin(), line.end(), '\n', ' ');  // one problem, one line
  problems.push_back(line);
}

const std::vector<std::string>& GameCheck::run() {
  XMLSimple config;
  // The script and engine files are checked even when the configuration cannot be read.
  if (readConfiguration(config)) {
    checkSettings(config);
    checkWorld(config);
  }
  checkScript();
  checkEngineFiles(config);
  return problems;
}

bool GameCheck::readConfiguration(XMLSimple& config) {
  ConfigProblem failure;
  if (config.readFile(path(configFile), failure)) return true;
  problem(path(configFile), failure.message);
  // The world file needs the configured sizes, so it is reported as unchecked rather than skipped
  // silently.
  problem(path(worldFile), "not checked: the configuration gives no cube and region sizes to read it with");
  return false;
}

void GameCheck::checkSettings(const XMLSimple& config) {
  for (const ConfigEntry& entry : config.entries) {
    for (const KnownSetting& setting : knownSettings) {
      if (entry.key != setting.key) continue;
      // E.g. size_one_cube under <int> is reported as belonging in <double>, and its value is then
      // not checked.
      if (entry.group != setting.group) {
        problem(path(configFile), entry.key + " is in <" + entry.group + ">, where the engine does not read it: it "
                                      "belongs in <" + setting.group + ">");
      } else {
        const std::string wrong = formProblem(entry.group, entry.text);
        if (!wrong.empty()) problem(path(configFile), entry.key + " '" + entry.text + "' " + wrong);
      }
    }
  }
}

void GameCheck::checkWorld(XMLSimple& config) {
  float sizeOneCube = 0, sizeOneRegion = 0;
  std::string failure;
  if (!sizesFromConfig(config, path(configFile), sizeOneCube, sizeOneRegion, failure)) {
    problem(path(configFile), failure);
    return;
  }
  // The world is only loaded when both sizes could be read from the configuration.
  LoadedWorld world(sizeOneCube, sizeOneRegion);
  if (!readWorldFile(path(worldFile), world, failure)) {
    problem(path(worldFile), failure);
    return;
  }
  // Reached only when the world file was read in full.
  checkCubeTextures(world.types);
}

void GameCheck::checkCubeTextures(const CubeTypeManager& types) {
  for (int id = 0; id < types.count(); ++id) {
    for (int face = 0; face < 6; ++face) {
      const std::string& name = types[id].textureName[face];
      const std::string namedBy = "cube type " + std::to_string(id) + ", " + faceLabels[face] + " face";
      checkPicture(cubeTexturesDirectory + name, namedBy);
      // Each name is checked in both texture directories, so a picture missing from only one of
      // them is still reported.
      checkPicture(cubeShadowedTexturesDirectory + name, namedBy);
    }
  }
}

void GameCheck::checkScript() {
  const std::string file = path(scriptFile);
  // lua_close runs on every return path, including the early ones below.
  std::unique_ptr<lua_State, void (*)(lua_State*)> lua(luaL_newstate(), lua_close);
  // On failure, the error message is left on top of the Lua stack.
  if (loadScriptSource(lua.get(), file) != 0) problem(file, lua_tostring(lua.get(), -1));
  // The file is read a second time as text, to scan it for file names.
  std::string reason;
  std::FILE* opened = FileManager::openForReading(file, reason);
  // An unreadable file was already reported by the failed load, so nothing more is said here.
  if (opened == nullptr) return;  // said above
  FileBytes bytes;
  const bool read = readWholeFile(opened, bytes, reason);
  std::fclose(opened);
  if (!read) return;
  const std::string source(reinterpret_cast<const char*>(bytes.data.get()), bytes.size);
  // The scan still runs after a compile error, as long as the bytes could be read.
  for (const ScriptFileName& named : scriptFileNames(source)) checkScriptFile(named);
}

void GameCheck::checkScriptFile(const ScriptFileName& named) {
  const std::string namedBy = std::string(named.function) + ", " + scriptFile + " line " + std::to_string(named.line);
  switch (named.kind) {
    case ScriptFileKind::PICTURE: checkPicture(named.name, namedBy); break;
    case ScriptFileKind::SOUND: checkSound(named.name, namedBy); break;
    // Models and any other kind of name go to checkModel.
    default: checkModel(named.name, namedBy); break;
  }
}

void GameCheck::checkEngineFiles(XMLSimple& config) {
  for (const char* name : enginePictures) checkPicture(name, alwaysLoaded);
  for (const char* name : engineModels) checkModel(name, alwaysLoaded);
  for (const char* name : engineSounds) checkSound(name, alwaysLoaded);
  const std::string skybox = config.getString("skybox_directory");
  // The skybox pictures are looked for inside the configured directory, joined with '/'.
  if (!skybox.empty())
    for (const char* name : skyboxPictures) checkPicture(skybox + "/" + name, "skybox_directory");
  if (config.getBool("enable_water")) {
    checkPicture("water.png", "enable_water");
    checkPicture("water_sub.png", "enable_water");
  }
}

// set::insert's second member is true only on the first insertion, so later namings of the same
// full path are skipped.
bool GameCheck::firstTime(const std::string& file) { return checked.insert(file).second; }

void GameCheck::checkPicture(const std::string& name, const std::string& namedBy) {
  // Names are resolved against the folder here; checkPictureFile expects a path that is already
  // complete, such as a model material's texture.
  checkPictureFile(path(name), namedBy);
}

void GameCheck::checkPictureFile(const std::string& file, const std::string& namedBy) {
  if (!firstTime(file)) return;
  // The extension is tested before any attempt to open, so a misnamed file gets only this report.
  if (imageFormatOf(file) == ImageFormat::UNKNOWN) {
    problem(file, "not a picture the engine reads (the name must end in .png, .jpg, .jpeg or .tga)", namedBy);
    return;
  }
  const DecodedImage image = readImageFile(file);
  // A file that cannot be opened is reported apart from one that opens but fails to decode.
  if (image.failure == cannotOpenFailure) {
    problem(file, "cannot open: " + image.detail, namedBy);
  } else if (!image.ok()) {
    problem(file, "cannot be decoded: " + image.failure + (image.detail.empty() ? "" : ": " + image.detail), namedBy);
  }
}

void GameCheck::checkSound(const std::string& name, const std::string& namedBy) {
  if (!firstTime(path(name))) return;
  const std::string reason = soundFileProblem(path(name));
  if (!reason.empty()) problem(path(name), reason, namedBy);
}

void GameCheck::checkModel(const std::string& name, const std::string& namedBy) {
  if (!firstTime(path(name))) return;
  ObjModelData model;
  try {
    model = glmReadOBJ(path(name));
  } catch (const ModelFileError& error) {
    problem(path(name), error.what(), namedBy);
    return;
  }
  for (const ObjMaterial& material : model.materials) {
    // The texture's name already holds the model's folder.
    if (!material.textureFile.empty())
      checkPictureFile(material.textureFile, "material " + material.name + " of " + path(name));
  }
}
