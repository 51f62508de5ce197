#pragma once
// A temporary game folder for end-to-end tests, and the waits that tell a
// test when the game has handled what it was sent.

#include <functional>
#include <string>

#include "tests/common/GameProcess.h"
#include "tests/common/TempDir.h"

// The demo's folder (its font, menus, configuration and every picture, sound
// and model they name, and its world without script objects) with a script of the test's own, after a prelude: lua_onUninitGame prints "uninit",
// lua_getNbObjects prints "game input" (so a test sees which keys and clicks
// reached the game), and lua_loop calls sentinel(). A test script may
// redefine any of them; a lua_loop of its own calls sentinel() when the test
// waits with passSentinel.
class GameFolder {
 public:
  explicit GameFolder(const std::string& script);
  const std::string& path() const { return dir.path(); }
  TempDir dir;
};

// How many times `text` occurs in `haystack`.
int count(const std::string& haystack, const std::string& text);

// Asks `done` every 50 ms until it answers true or `seconds` have passed.
bool waitUntil(const std::function<bool()>& done, double seconds);

// Holds "y" down until the script's sentinel() has seen it in one frame
// ("lua print: sentinel") and the next frame has begun ("lua print: sentinel
// shown"), then lets it go and waits until the script has seen it up
// ("lua print: sentinel released"). Keys and clicks are handled in the order
// they were sent, so by then everything sent before has been handled, and
// the picture drawn after it is on the screen. False when that never happened.
bool passSentinel(GameProcess& game);
