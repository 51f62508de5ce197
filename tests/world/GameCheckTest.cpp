// cubewright-world check-game on the demo folder and on copies of it
// damaged in one way each.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <filesystem>
#include <functional>
#include <sstream>

#include "WorldTestHelpers.h"
#include "tests/common/ChildProcess.h"
#include "tests/common/TempDir.h"

namespace fs = std::filesystem;

namespace {

// The demo folder is only read here; the tests damage copies of it.
const std::string demoFolder = std::string(CUBEWRIGHT_SOURCE_DIR) + "/game";

// A copy of the demo as "game" inside a fresh folder.
struct DemoCopy {
  // Copies the whole demo recursively into a new temporary folder, so each damage starts from an
  // intact game.
  DemoCopy() { fs::copy(demoFolder, dir.file("game"), fs::copy_options::recursive); }
  std::string file(const std::string& name) const { return dir.file("game/" + name); }
  void write(const std::string& name, const std::string& content) const { dir.write("game/" + name, content); }
  void remove(const std::string& name) const { fs::remove(file(name)); }
  // Runs the world tool's check-game command on the relative name game from inside the temporary
  // folder, so its report lines begin with game/.
  ChildResult check() const {
    return runProgram({CUBEWRIGHT_WORLD_TOOL, "check-game", "game"}, dir.path(), {}, 20);
  }
  TempDir dir;
};

// Splits on newlines; a final newline gives no empty last line, so output ending in a newline
// counts only its real lines.
std::vector<std::string> lines(const std::string& text) {
  std::vector<std::string> all;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) all.push_back(line);
  return all;
}

// The picture on the top face of the demo's first cube type, whichever it is.
std::string firstCubeTexture() {
  // Reads the demo world with regions of 16 units and cubes of size 1, the same sizes configWith
  // gives, and returns the first texture name of type 0.
  const std::string bytes = readFile(demoFolder + "/world.dat");
  CubeTypeManager types;
  WorldIndexator table(types, 16.f, 1.f);
  BinaryReader in("world.dat", reinterpret_cast<const unsigned char*>(bytes.data()), bytes.size());
  IndexedWorld::readWorld(in, table);
  return types[0].textureName[0];
}

// Wraps the given setting groups in a minimal world.xml that still gives the cube and region
// sizes, so that world.dat can still be checked.
std::string configWith(const std::string& groups) {
  return "<config>\n  <double><size_one_cube>1.0</size_one_cube></double>\n"
         "  <int><size_one_region>16</size_one_region></int>\n" + groups + "</config>\n";
}

TEST(GameCheck, TheDemoHasNoProblem) {
  DemoCopy demo;
  ChildResult result = demo.check();
  // A clean game gives status 0, one summary line on stdout and nothing on stderr.
  EXPECT_EQ(0, result.exitCode) << describe(result);
  EXPECT_EQ("game: no problems found\n", result.out);
  EXPECT_EQ("", result.err);
}

// Each damage gives its problem lines (each must start as given), in this
// order and no others, and the status 1.
TEST(GameCheck, EveryDamageIsOneLineNamingTheFile) {
  const std::string texture = firstCubeTexture();
  // A line appended to world.lua becomes line count + 1, and the missing-sound report must name
  // that line.
  const std::string scriptLines = std::to_string(lines(readFile(demoFolder + "/world.lua")).size() + 1);
  const std::string namedByType0 = " (cube type 0, top face)";
  struct Damage {
    const char* name;
    std::function<void(const DemoCopy&)> damage;
    std::vector<std::string> problems;
  };
  // Each entry names the damage, applies it to a fresh copy and lists the expected starts of the
  // report lines.
  const Damage damages[] = {
      {"a texture missing from the shadowed folder",
       [&](const DemoCopy& d) { d.remove("cube_shadowed_textures/" + texture); },
       {"game/cube_shadowed_textures/" + texture + ": cannot open: No such file or directory" + namedByType0}},
      {"a texture that is a folder",
       [&](const DemoCopy& d) {
         // Removing the file first lets a folder take its name; the checker must then refuse it as
         // not a regular file instead of opening it.
         d.remove("cube_textures/" + texture);
         fs::create_directory(d.file("cube_textures/" + texture));
       },
       {"game/cube_textures/" + texture + ": cannot open: not a regular file" + namedByType0}},
      {"a texture that does not decode",
       [&](const DemoCopy& d) { d.write("cube_textures/" + texture, "not a picture"); },
       {"game/cube_textures/" + texture + ": cannot be decoded: "}},
      {"a script with a syntax error", [](const DemoCopy& d) { d.write("world.lua", "x = = 1\n"); },
       {"game/world.lua:1: unexpected symbol near '='"}},
      {"a precompiled script", [](const DemoCopy& d) { d.write("world.lua", "\x1bLuaQ\x00\x01\x04"); },
       {"game/world.lua: holds a precompiled chunk (its first byte is 27): only Lua source is run"}},
      {"a script naming a missing sound",
       [](const DemoCopy& d) {
         d.write("world.lua", readFile(d.file("world.lua")) + "local s = loadSound 'sound/missing.wav'\n");
       },
       {"game/sound/missing.wav: cannot open: No such file or directory (loadSound, world.lua line " + scriptLines +
        ")"}},
      {"a script naming a missing frame of an animated model",
       [](const DemoCopy& d) {
         // For the missing frame only the path is pinned; the reason that follows it is left open.
         d.write("world.lua", readFile(d.file("world.lua")) +
                                  "local m = load3DModelAnimated(100, 'obj_player/player_frame1.obj', 'gone.obj')\n");
       },
       {"game/gone.obj: "}},
      {"a sound the engine always loads that does not decode",
       [](const DemoCopy& d) { d.write("sound/walk.wav", "not a sound at all"); },
       {"game/sound/walk.wav: cannot be decoded: Unsupported file type (the engine loads it at every start)"}},
      {"a model's texture missing", [](const DemoCopy& d) { d.remove("obj_player/player.png"); },
       {"game/obj_player/player.png: cannot open: No such file or directory (material "}},
      {"a menu picture missing", [](const DemoCopy& d) { d.remove("menus/menu_mouse.png"); },
       {"game/menus/menu_mouse.png: cannot open: No such file or directory (the engine loads it at every start)"}},
      {"a bool that is no bool",
       [](const DemoCopy& d) { d.write("world.xml", configWith("  <bool><enable_water>yes</enable_water></bool>\n")); },
       {"game/world.xml: enable_water 'yes' is not true, false, 0 or 1 (the engine reads false)"}},
      {"a bool the engine refuses",
       [](const DemoCopy& d) { d.write("world.xml", configWith("  <bool><render_under_water>2</render_under_water></bool>\n")); },
       {"game/world.xml: Erroneous bool value in xml (game/world.xml: render_under_water = '2')",
        "game/world.dat: not checked: the configuration gives no cube and region sizes to read it with"}},
      {"numbers written loosely and settings in the wrong group",
       [](const DemoCopy& d) {
         // These four settings give four lines in file order: a comma used as decimal point, a
         // setting in a group the engine does not read it from, a non-number in the right group,
         // and a group name that differs only in case.
         d.write("world.xml", configWith("  <double><water_waves_amplitude>1,5</water_waves_amplitude>"
                                         "<script_memory_limit>64</script_memory_limit></double>\n"
                                         "  <int><script_memory_limit>sixty</script_memory_limit></int>\n"
                                         "  <Bool><enable_water>true</enable_water></Bool>\n"));
       },
       {"game/world.xml: water_waves_amplitude '1,5' is not a number (the engine reads 1)",
        "game/world.xml: script_memory_limit is in <double>, where the engine does not read it: it belongs in <int>",
        "game/world.xml: script_memory_limit 'sixty' is not a whole number (the engine reads 0)",
        "game/world.xml: enable_water is in <Bool>, where the engine does not read it: it belongs in <bool>"}},
      {"water switched on without its pictures",
       [](const DemoCopy& d) {
         // With water switched on, both water pictures become required, and each report names the
         // setting that asked for it.
         d.write("world.xml", configWith("  <bool><enable_water>true</enable_water></bool>\n"));
         d.remove("water.png");
         d.remove("water_sub.png");
       },
       {"game/water.png: cannot open: No such file or directory (enable_water)",
        "game/water_sub.png: cannot open: No such file or directory (enable_water)"}},
      {"a configuration that is not XML", [](const DemoCopy& d) { d.write("world.xml", "<config>"); },
       {"game/world.xml: XMLSimple::XMLSimple : could not parse xml file (game/world.xml)", "game/world.dat: "}},
      {"a truncated world", [](const DemoCopy& d) { d.write("world.dat", readFile(d.file("world.dat")).substr(0, 100)); },
       {"game/world.dat: byte "}},
  };
  // Each damage gets its own copy, so damages never add up.
  for (const Damage& d : damages) {
    SCOPED_TRACE(d.name);
    DemoCopy demo;
    d.damage(demo);
    ChildResult result = demo.check();
    EXPECT_EQ(1, result.exitCode) << describe(result);
    std::vector<std::string> out = lines(result.out);
    // The output must have exactly one line per problem plus the summary, so an extra or missing
    // report fails here, before any line is compared.
    ASSERT_EQ(d.problems.size() + 1, out.size()) << result.out;
    for (size_t i = 0; i < d.problems.size(); ++i)
      EXPECT_EQ(0u, out[i].find(d.problems[i])) << "line " << i << ": " << out[i];
    // The summary gives the number of problems and uses the singular only for one.
    EXPECT_EQ("game: " + std::to_string(d.problems.size()) + (d.problems.size() == 1 ? " problem" : " problems"),
              out.back());
  }
}

// A file named twice (by the script and by the engine) is checked once, and
// a FIFO is refused without being waited on.
TEST(GameCheck, AFileNamedTwiceIsOneLineAndAFifoIsNotWaitedOn) {
  DemoCopy demo;
  // Removing a sound that both the script and the engine name must give a single line, and that
  // line cites the script.
  const std::string script = readFile(demo.file("world.lua")) + "local jump = loadSound('sound/jump.wav')\n";
  demo.write("world.lua", script);
  demo.remove("sound/jump.wav");
  demo.remove("loading.png");
  // A FIFO in place of loading.png would block a plain open until a writer appears; the check must
  // refuse it instead, which timedOut being false confirms.
  ASSERT_EQ(0, mkfifo(demo.file("loading.png").c_str(), 0600));
  ChildResult result = demo.check();
  EXPECT_FALSE(result.timedOut);
  EXPECT_EQ(1, result.exitCode) << describe(result);
  // Here the script already holds the appended line, so its line number is the line count itself.
  const std::string line = std::to_string(lines(script).size());
  // The whole output is compared, so the sound appears once and the two problems come in this
  // order.
  EXPECT_EQ((std::vector<std::string>{
                "game/sound/jump.wav: cannot open: No such file or directory (loadSound, world.lua line " + line + ")",
                "game/loading.png: cannot open: not a regular file (the engine loads it at every start)",
                "game: 2 problems"}),
            lines(result.out));
}

}  // namespace
