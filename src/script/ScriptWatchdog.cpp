#include "ScriptWatchdog.h"

#include <algorithm>
#include <cstdlib>
#include <functional>
#include <string>
#include <system_error>

#include "platform/Platform.h"
#include "support/FatalReport.h"

namespace {

// The thread looks this often at most, and four times per bound for bounds
// under 0.2 s, so that a report comes at most a quarter of the bound late.
const int64_t longestLookMicroseconds = 50000;
const int64_t shortestLookMicroseconds = 1000;

// Every watchdog alive in the process, first to last; trivially destroyed,
// so still there for the exit handler.
std::mutex registryMutex;
ScriptWatchdog* firstWatchdog = nullptr;

int64_t steadyMicroseconds() {
  return std::chrono::duration_cast<std::chrono::microseconds>(std::chrono::steady_clock::now().time_since_epoch())
      .count();
}

}  // namespace

ScriptWatchdog::ScriptWatchdog(int64_t microseconds)
    : bound(std::max<int64_t>(microseconds, 1)),
      lookPeriod(std::clamp(bound / 4, shortestLookMicroseconds, longestLookMicroseconds)) {}

ScriptWatchdog::~ScriptWatchdog() {
  {
    std::lock_guard<std::mutex> lock(registryMutex);
    if (previous != nullptr) previous->next = next;
    else if (firstWatchdog == this) firstWatchdog = next;
    if (next != nullptr) next->previous = previous;
  }
  stop();
}

void ScriptWatchdog::start(lua_State* lua, lua_Hook hook) {
  // Registered with the first watchdog: it runs before the destructors of
  // everything made earlier.
  static const bool stopsAtExit = std::atexit(stopAll) == 0;
  (void)stopsAtExit;
  startedIn = platform::processId();
  looker = std::make_unique<Looker>();
  try {
    looker->thread = std::thread(&ScriptWatchdog::watch, this, std::ref(*looker), lua, hook);
  } catch (const std::system_error& error) {
    FATAL_ERROR(std::string("cannot start the thread that bounds the script's calls in time: ") + error.what());
  }
  std::lock_guard<std::mutex> lock(registryMutex);
  next = firstWatchdog;
  if (next != nullptr) next->previous = this;
  firstWatchdog = this;
}

void ScriptWatchdog::stop() {
  if (looker == nullptr) return;
  // In a fork's child the thread does not exist, yet its handle, mutex and
  // condition are as the fork found them (held, waited on): the thread
  // library would wait for ever on any of them. They are left untouched.
  if (startedIn != platform::processId()) {
    (void)looker.release();
    return;
  }
  {
    std::lock_guard<std::mutex> lock(looker->mutex);
    looker->stopping = true;
  }
  looker->wake.notify_one();
  looker->thread.join();
  looker.reset();
}

void ScriptWatchdog::stopAll() {
  std::lock_guard<std::mutex> lock(registryMutex);
  for (ScriptWatchdog* watchdog = firstWatchdog; watchdog != nullptr; watchdog = watchdog->next) watchdog->stop();
}

// The thread: notes when it first sees each call, and sets the hook while
// the same call is still running past the bound. The hook is set again at
// every look: the state's thread may have taken off a hook set for the call
// before, just as this one was set.
void ScriptWatchdog::watch(Looker& own, lua_State* lua, lua_Hook hook) {
  uint64_t seen = 0;
  int64_t seenSince = steadyMicroseconds();
  std::unique_lock<std::mutex> lock(own.mutex);
  while (!own.wake.wait_for(lock, lookPeriod, [&own] { return own.stopping; })) {
    const uint64_t running = calls.load(std::memory_order_relaxed);
    const int64_t now = steadyMicroseconds();
    if (running != seen) {
      seen = running;
      seenSince = now;
    } else if (running % 2 == 1 && now - seenSince >= bound) {
      overdue.store(running, std::memory_order_release);
      lua_sethook(lua, hook, LUA_MASKCOUNT, 1);
    }
  }
}
