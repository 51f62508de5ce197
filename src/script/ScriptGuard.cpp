#include "ScriptGuard.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>

#include "ScriptHost.h"
#include "support/FatalReport.h"

namespace {

// Room given back before the memory report is built.
const size_t reserveBytes = 256 << 10;
// The longest bound a call may have: far beyond any game, short enough that
// a deadline never overflows.
const double longestSeconds = 1e9;

int64_t boundInMicroseconds(double seconds) {
  if (!(seconds > 0)) seconds = ScriptLimits::defaultSeconds;  // NaN included
  return static_cast<int64_t>(std::min(seconds, longestSeconds) * 1e6);
}

}  // namespace

ScriptGuard::ScriptGuard(const ScriptLimits& limits)
    : bounds(limits),
      microseconds(boundInMicroseconds(limits.seconds)),
      watchdog(microseconds),
      reserve(new char[reserveBytes]) {}

lua_State* ScriptGuard::newState(const ScriptLimits& limits) {
  ScriptGuard* guard = new ScriptGuard(limits);
  // The state's first block is the state itself; from then on the state owns the guard.
  lua_State* lua = lua_newstate(allocate, guard);
  CHECK_MSG(lua != NULL, "not enough memory for the script state");
  lua_atpanic(lua, onPanic);
  guard->watchdog.start(lua, onOvertime);
  return lua;
}

void ScriptGuard::notGuarded() { FATAL_ERROR("the script state was not made by ScriptGuard::newState"); }

// Lua's allocation function: a new block has old size 0, a freed one new
// size 0, and a block that shrinks must not fail. It runs for every table
// and string a script makes: the rare cases are functions of their own, so
// that the common ones take few instructions.
void* ScriptGuard::allocate(void* data, void* block, size_t oldSize, size_t newSize) {
  ScriptGuard* guard = static_cast<ScriptGuard*>(data);
  if (newSize == 0) {
    if (block == guard->stateBlock && block != nullptr) return freeState(guard, block);
    guard->held -= oldSize;
    std::free(block);
    return nullptr;
  }
  if (newSize > oldSize && newSize - oldSize > guard->bounds.memoryBytes - guard->held) {
    return guard->refuse(newSize - oldSize, false);
  }
  // Most requests are new blocks: malloc takes them without realloc's detour.
  void* moved = block == nullptr ? std::malloc(newSize) : std::realloc(block, newSize);
  if (moved == nullptr) return guard->refuse(newSize > oldSize ? newSize - oldSize : 1, true);
  guard->held = guard->held - oldSize + newSize;
  if (guard->stateBlock == nullptr) guard->stateBlock = moved;
  return moved;
}

// lua_close frees the state last; the watchdog, which may still set a hook
// in it, stops with the guard before.
void* ScriptGuard::freeState(ScriptGuard* guard, void* block) {
  delete guard;
  std::free(block);
  return nullptr;
}

void* ScriptGuard::refuse(size_t bytes, bool bySystem) {
  refusedBytes = bytes;
  systemRefused = bySystem;
  return nullptr;
}

// Set by the watchdog when a call has run past its bound. A hook set for a
// call that has since ended is taken off: no later call pays for it.
void ScriptGuard::onOvertime(lua_State* lua, lua_Debug*) {
  if (of(lua).watchdog.callOverdue()) raiseOvertime(lua);
  lua_sethook(lua, nullptr, 0, 0);
}

// Pushes "FILE:LINE: " for the innermost script function running (an engine
// function called from it has no line), or "".
static void pushScriptLine(lua_State* lua) {
  lua_Debug running;
  for (int level = 0; lua_getstack(lua, level, &running); ++level) {
    if (lua_getinfo(lua, "Sl", &running) && running.currentline > 0) {
      lua_pushfstring(lua, "%s:%d: ", running.short_src, running.currentline);
      return;
    }
  }
  lua_pushstring(lua, "");
}

// Raised as the script's own error, so that it ends with the script error
// report of the call, at the line the script was running.
void ScriptGuard::raiseOvertime(lua_State* lua) {
  const double seconds = static_cast<double>(of(lua).microseconds) / 1e6;
  pushScriptLine(lua);
  lua_pushfstring(lua, "still running after %f seconds, the limit of one call into the script "
                       "(configuration setting script_time_limit)", seconds);
  lua_concat(lua, 2);
  lua_error(lua);
}

// An error outside any protected call: only the engine's own pushes can
// raise one, when the script has used up its memory. Those made between
// calls (keeping a function's name) are named as the engine's.
int ScriptGuard::onPanic(lua_State* lua) {
  const Call& call = of(lua).current;
  reportScriptError(lua, call.name != nullptr ? call.name : "(none: the engine, between calls)", call.whileLoading);
}

void ScriptGuard::formatOutOfMemory(char* buffer, size_t size, const char* name, bool whileLoading) const {
  const char* what = whileLoading ? "in file " : "calling function ";
  if (systemRefused) {
    std::snprintf(buffer, size,
                  "lua ('%s%.300s'): not enough memory: the system refused %zu more bytes to a script holding %zu",
                  what, name, refusedBytes, held);
  } else {
    std::snprintf(buffer, size,
                  "lua ('%s%.300s'): not enough memory: the script reached its limit of %g MiB "
                  "(configuration setting script_memory_limit)",
                  what, name, static_cast<double>(bounds.memoryBytes) / (1 << 20));
  }
}

std::string ScriptGuard::outOfMemoryText(const char* name, bool whileLoading) const {
  char message[512];
  formatOutOfMemory(message, sizeof message, name, whileLoading);
  return message;
}

void ScriptGuard::reportOutOfMemory(const char* name, bool whileLoading) {
  reserve.reset();
  char message[512];
  formatOutOfMemory(message, sizeof message, name, whileLoading);
  FATAL_ERROR(message);
}
