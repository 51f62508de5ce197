#pragma once
// Bounds on what a game script may take: how long one call into it may run
// and how much memory its state may hold. A game folder may come from
// anyone, so an endless loop or a table grown without end must end with a
// report, not freeze the window or exhaust the machine.
//
// The guard lives with its state: it is the state's allocator data, made
// with the state and freed with the state's last block (lua_close), so
// every state made here is guarded whoever closes it.

#include <cstddef>
#include <cstdint>
#include <lua.hpp>
#include <memory>
#include <string>

#include "ScriptWatchdog.h"

struct ScriptLimits {
  static constexpr double defaultSeconds = 10;
  static constexpr size_t defaultMegabytes = 1024;  // far beyond what a game needs

  double seconds = defaultSeconds;                 // one call into the script, engine functions included
  size_t memoryBytes = defaultMegabytes << 20;     // everything the state holds
};

class ScriptGuard {
 public:
  // A new state bounded by `limits`, with a panic function that ends with the
  // fatal report; the fatal report when even that cannot be made.
  static lua_State* newState(const ScriptLimits& limits);
  // The guard of a state made by newState; find gives null for any other state.
  static ScriptGuard& of(lua_State* lua) {
    ScriptGuard* guard = find(lua);
    if (guard == nullptr) notGuarded();
    return *guard;
  }
  static ScriptGuard* find(lua_State* lua) {
    void* data = nullptr;
    return lua_getallocf(lua, &data) == allocate ? static_cast<ScriptGuard*>(data) : nullptr;
  }

  // A call into the script, named in reports: a global function, or the
  // file's first run (`whileLoading`).
  struct Call {
    const char* name;
    bool whileLoading;
  };
  // Starts a call and returns the one it interrupts (no name when none). A
  // call made while another runs (a script function calling back into the
  // script) counts in the time of the outermost call. Once that has run
  // past the bound, the script error "still running after ..." is raised at
  // the next script instruction (after the engine function running then,
  // if any, has returned).
  Call begin(const char* name, bool whileLoading) {
    Call outer = current;
    current = {name, whileLoading};
    if (depth++ == 0) watchdog.callStarted();
    return outer;
  }
  // Ends the current call; `outer` is what begin returned.
  void end(const Call& outer) {
    current = outer;
    if (--depth == 0) watchdog.callEnded();
  }
  const Call& call() const { return current; }

  // Whether an allocation was refused: the error it raised is the memory
  // report (a refusal always ends the program).
  bool memoryRefused() const { return refusedBytes != 0; }
  // Ends the program with the report "not enough memory" for the call
  // `name`. Builds its text without allocating, and first gives back the
  // memory kept for the report.
  [[noreturn]] void reportOutOfMemory(const char* name, bool whileLoading);
  // The text of that report, for a state whose failure is not fatal (a
  // script tried on a reload).
  std::string outOfMemoryText(const char* name, bool whileLoading) const;

  // A state on trial runs a script tried while another one keeps running
  // (a live reload): a call of one of its functions with the wrong number
  // of arguments is a script error, which the trial reports, instead of the
  // fatal report. The trial ends when the script is taken.
  bool onTrial = false;

  const ScriptLimits& limits() const { return bounds; }
  size_t bytesHeld() const { return held; }

 private:
  explicit ScriptGuard(const ScriptLimits& limits);
  static void* allocate(void* guard, void* block, size_t oldSize, size_t newSize);
  [[gnu::noinline]] static void* freeState(ScriptGuard* guard, void* block);
  [[gnu::noinline]] void* refuse(size_t bytes, bool bySystem);  // gives null
  static void onOvertime(lua_State* lua, lua_Debug* debug);
  static int onPanic(lua_State* lua);
  [[noreturn]] static void notGuarded();
  static void raiseOvertime(lua_State* lua);  // raises the error, never returns
  // Writes the out-of-memory report's text into `buffer`, without allocating.
  void formatOutOfMemory(char* buffer, size_t size, const char* name, bool whileLoading) const;

  ScriptLimits bounds;
  int64_t microseconds;  // bounds.seconds, clamped
  size_t held = 0;
  size_t refusedBytes = 0;    // the size of the refused request; 0 when none
  bool systemRefused = false; // the system, not the limit, said no
  void* stateBlock = nullptr; // the state's first block, freed last by lua_close
  Call current = {nullptr, false};
  int depth = 0;              // calls running, one inside the other
  ScriptWatchdog watchdog;    // stopped before the state's last block is freed
  // Memory handed back before the report is built, so that the report has
  // room even when the system itself has run out.
  std::unique_ptr<char[]> reserve;
};
