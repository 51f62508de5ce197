/*
 * Checks scriptFileNames, which reads Lua source as text without running it and lists each literal
 * string given to load2DSprite, loadSound, load3DModel or load3DModelAnimated, with the loader,
 * the line the string is on and the kind of file. The cases fix how it reads the text: every
 * string form with its escapes decoded, long brackets and comments skipped, and a leading # line
 * ignored. Nothing is reported for names built at run time, for fields, methods or definitions, or
 * for calls inside strings. Reading stops where the text is no longer valid Lua, and what came
 * before is kept.
 */
#include <gtest/gtest.h>

#include "src/script/ScriptFileNames.h"

namespace {

// "function name line" for each name found, one a line.
std::string found(const std::string& source) {
  std::string text;
  // One line per name turns each case into a single string comparison, so order and line numbers
  // are checked along with the names.
  for (const ScriptFileName& file : scriptFileNames(source))
    text += std::string(file.function) + " " + file.name + " " + std::to_string(file.line) + "\n";
  return text;
}

TEST(ScriptFileNames, FindsTheLiteralNamesGivenToTheLoaders) {
  // In the escape case the Lua text is 'a\\b\65\'.wav', which decodes to a\bA'.wav. In the
  // animated case the first argument is also a literal, yet only the arguments after it count as
  // files.
  const struct {
    const char* name;
    std::string source;
    std::string expected;
  } cases[] = {
      {"each loader in parentheses",
       "a = load2DSprite('a.png')\nb = loadSound(\"b.wav\")\nc = load3DModel( [[c.obj]] )\n",
       "load2DSprite a.png 1\nloadSound b.wav 2\nload3DModel c.obj 3\n"},
      {"a call with a string and no parentheses", "s = loadSound 'bell.wav'", "loadSound bell.wav 1\n"},
      {"every file of an animated model, not its duration",
       "m = load3DModelAnimated(\"100\", 'f1.obj',\n  'f2.obj', name)", "load3DModelAnimated f1.obj 1\nload3DModelAnimated f2.obj 2\n"},
      {"escapes decoded", "loadSound('a\\\\b\\65\\'.wav')", "loadSound a\\bA'.wav 1\n"},
      {"a long bracket with levels, its first line break dropped",
       "load2DSprite([==[\nx]]y.png]==])", "load2DSprite x]]y.png 1\n"},
      {"comments skipped, short and long",
       "-- loadSound('no1.wav')\n--[[ loadSound('no2.wav')\n]] --[=[ x ]=] loadSound('yes.wav')",
       "loadSound yes.wav 3\n"},
      {"a name inside a string is not a call", "print(\"loadSound('no.wav')\")", ""},
      {"names built at run time are not literal",
       "loadSound('a' .. n)\nloadSound(prefix .. 'b.wav')\nload3DModel(pick('c.obj'))", ""},
      {"fields, methods and definitions are the script's own",
       "t.loadSound('a.wav') t:loadSound('b.wav') function loadSound(x) end local function load2DSprite(y) end", ""},
      {"a first line beginning with # is not Lua", "#!/usr/bin/lua loadSound('no.wav')\nloadSound('yes.wav')",
       "loadSound yes.wav 2\n"},
      {"numbers and concatenation around calls",
       "x = 1e+5 .. load2DSprite('p.png') .. 0x1F", "load2DSprite p.png 1\n"},
      {"text that is not valid Lua ends where it can no longer be read",
       "loadSound('ok.wav')\nloadSound('unfinished.wav\nloadSound([[never closed.wav", "loadSound ok.wav 1\n"},
  };
  for (const auto& c : cases) EXPECT_EQ(c.expected, found(c.source)) << c.name;
}

TEST(ScriptFileNames, SaysWhatKindOfFileEachNameIs) {
  const std::vector<ScriptFileName> files =
      scriptFileNames("load2DSprite('a') loadSound('b') load3DModel('c') load3DModelAnimated(1, 'd')");
  ASSERT_EQ(4u, files.size());
  // These names have no extension, so the kind comes from the loader alone: both model loaders
  // give MODEL.
  EXPECT_EQ(ScriptFileKind::PICTURE, files[0].kind);
  EXPECT_EQ(ScriptFileKind::SOUND, files[1].kind);
  EXPECT_EQ(ScriptFileKind::MODEL, files[2].kind);
  EXPECT_EQ(ScriptFileKind::MODEL, files[3].kind);
}

}  // namespace
