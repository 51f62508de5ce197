#pragma once
// Ends a call into the script that runs past its bound without costing the
// calls that do not. Lua can only stop a running script from a hook, and any
// count hook makes the interpreter count every instruction; so no hook is
// set while calls keep within their bound. A thread of the watchdog's own
// looks at the running call a few times a second and, once one has run too
// long, sets the hook to run at the state's next instruction (lua_sethook
// may be called from another thread: Lua only reads the hook between
// instructions). The hook, on the state's thread, asks callOverdue whether
// the call it interrupts is the one found too long.
//
// A call's time is counted from the first time the thread sees it, so the
// bound is never cut short and is passed by at most one look's period.

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <lua.hpp>
#include <memory>
#include <mutex>
#include <thread>

class ScriptWatchdog {
 public:
  // Calls into the state may run `microseconds` (at least 1).
  explicit ScriptWatchdog(int64_t microseconds);
  // Stops the thread and waits for it.
  ~ScriptWatchdog();
  ScriptWatchdog(const ScriptWatchdog&) = delete;
  ScriptWatchdog& operator=(const ScriptWatchdog&) = delete;

  // Starts the thread that sets `hook` on `lua` when a call runs too long.
  // The state must stay open until the watchdog is stopped.
  void start(lua_State* lua, lua_Hook hook);

  // On the state's thread, as the outermost call into the script begins and
  // ends: one plain store each, no clock read, since a frame makes many
  // short calls.
  void callStarted() { nextCall(); }
  void callEnded() { nextCall(); }
  // In the hook, on the state's thread: whether the call running is the one
  // found past its bound. It may not be: the thread can set the hook just as
  // that call ends and another begins.
  bool callOverdue() const {
    return calls.load(std::memory_order_relaxed) == overdue.load(std::memory_order_acquire);
  }

  // Stops the threads of every watchdog of this process; the states stay
  // usable, unbounded in time. Run at exit (the fatal report's included): a
  // state left open must not leave a thread running while the process ends.
  static void stopAll();

 private:
  void nextCall() { calls.store(calls.load(std::memory_order_relaxed) + 1, std::memory_order_relaxed); }
  void stop();

  const int64_t bound;  // microseconds
  const std::chrono::microseconds lookPeriod;
  // Odd while a call runs: each outermost call adds one as it begins and
  // one as it ends, so each call has a value of its own.
  std::atomic<uint64_t> calls{0};
  // The value of `calls` the thread found past the bound; never an odd
  // value before then.
  std::atomic<uint64_t> overdue{0};

  // The thread and what wakes it; null before start and once stopped.
  struct Looker {
    std::mutex mutex;
    std::condition_variable wake;
    bool stopping = false;  // under mutex
    std::thread thread;
  };
  std::unique_ptr<Looker> looker;
  int64_t startedIn = 0;  // the process that started the thread: a fork's child has no such thread

  // The process's live watchdogs, for stopAll.
  ScriptWatchdog* previous = nullptr;
  ScriptWatchdog* next = nullptr;

  void watch(Looker& own, lua_State* lua, lua_Hook hook);
};
