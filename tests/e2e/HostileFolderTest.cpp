// Game folders made as an attacker would make them, run with the real
// program: each ends with a report (or, for a file it must not write
// through, a line) in seconds, within its bounds, and touches nothing
// outside the folder.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <functional>
#include <string>

#include "tests/common/GameFolder.h"
#include "tests/common/GameProcess.h"
#include "tests/common/ImageWriters.h"
#include "tests/common/ScriptTesting.h"

namespace {

// The demo's configuration with small bounds for the script, so that a
// runaway script is stopped quickly.
const char* const boundedConfig =
    "<config>\n"
    "  <double><size_one_cube>1.0</size_one_cube><script_time_limit>1</script_time_limit></double>\n"
    "  <int><size_one_region>16</size_one_region><script_memory_limit>16</script_memory_limit></int>\n"
    "</config>\n";

const std::string overtime =
    "still running after 1 seconds, the limit of one call into the script (configuration setting "
    "script_time_limit)";

// The lying picture takes about 800 MB once decoded; a game that refuses it
// at its header stays far below this.
const long peakMemoryBoundKiB = 512 * 1024;

TEST(HostileFolders, EachEndsInSecondsWithItsReportAndTouchesNothingOutside) {
  TempDir outside;
  const std::string target = outside.write("target.txt", "not yours");
  struct Case {
    const char* what;
    std::string script;                                // after GameFolder's prelude
    std::function<void(const TempDir& folder)> setUp;  // files of the folder
    int status;
    std::string expected;  // in standard error (status 1) or output (status 0)
  };
  const Case cases[] = {
      {"a precompiled world.lua", "",
       [](const TempDir& folder) { folder.write("world.lua", precompiledChunk("lua_loop = nil")); }, 1,
       "Message: lua ('in file world.lua'): world.lua: holds a precompiled chunk (its first byte is 27): only Lua "
       "source is run\n"},
      {"an endless loop at the top level", "while true do end", nullptr, 1,
       "Message: lua ('in file world.lua'): world.lua:5: " + overtime},
      {"an endless loop in lua_onInitGame", "function lua_onInitGame() while true do end end", nullptr, 1,
       "Message: lua ('calling function lua_onInitGame'): world.lua:5: " + overtime},
      {"an endless loop in lua_loop", "function lua_loop()\n  local n = 0 while true do n = n + 1 end\nend", nullptr,
       1, "Message: lua ('calling function lua_loop'): world.lua:6: " + overtime},
      {"a tail call without end in lua_loop", "function lua_loop() return lua_loop() end", nullptr, 1,
       "Message: lua ('calling function lua_loop'): world.lua:5: " + overtime},
      {"an endless loop in lua_onUninitGame",
       "function lua_loop() quitGame() end\nfunction lua_onUninitGame() while true do end end", nullptr, 1,
       "Message: lua ('calling function lua_onUninitGame'): world.lua:6: " + overtime},
      {"a memory bomb", "function lua_loop() local t = {} while true do t[#t + 1] = {} end end", nullptr, 1,
       "Message: lua ('calling function lua_loop'): not enough memory: the script reached its limit of 16 MiB"},
      {"a JPEG that claims 16384 x 16384 pixels in 336 bytes", "function lua_onInitGame() load2DSprite('lying.jpg') end",
       [](const TempDir& folder) {
         folder.write("lying.jpg", jpegClaiming(folder.file("lying.jpg"), true, 16384, 16384).substr(0, 336));
       },
       1, "16384 x 16384 pixels need at least"},
      {"a FIFO named as a picture", "function lua_onInitGame() load2DSprite('fifo.png') end",
       [](const TempDir& folder) { ASSERT_EQ(0, mkfifo(folder.file("fifo.png").c_str(), 0600)); }, 1,
       "not a regular file"},
      {"extensions.txt, a link to a file outside", "function lua_loop() quitGame() end",
       [&](const TempDir& folder) { ASSERT_EQ(0, symlink(target.c_str(), folder.file("extensions.txt").c_str())); },
       0, "The extension list was not written (cannot replace 'extensions.txt'"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    GameFolder folder(c.script);
    folder.dir.write("world.xml", boundedConfig);
    if (c.setUp) c.setUp(folder.dir);
    GameProcess game(folder.path());
    EXPECT_EQ(c.status, game.waitForExit(30)) << game.out() << game.err();
    const std::string report = c.status == 0 ? game.out() : game.err();
    EXPECT_NE(std::string::npos, report.find(c.expected)) << report;
    EXPECT_LT(game.peakMemoryKiB(), peakMemoryBoundKiB);
  }
  EXPECT_EQ("not yours", readFile(target));
}

}  // namespace
