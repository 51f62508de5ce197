#pragma once
// Frame pacing on an absolute deadline: each frame is due FRAME_INTERVAL
// after the previous one was, so the work of a frame and the presenting of
// its picture both count inside its period, and the frame rate holds at
// about 100 per second however long presenting takes. A frame that misses
// its deadline does not sleep, and the deadlines start again from it: an
// overrun is never made up with a burst of short frames.

#include <cstdint>

#include "platform/Platform.h"

class FramePacer {
 public:
  static constexpr int64_t FRAME_INTERVAL = 10000;  // microseconds from one deadline to the next
  static constexpr int64_t MAX_PERIOD = 200000;     // microseconds: one frame never counts longer

  using Clock = int64_t (*)();                   // microseconds, monotonic
  using Sleep = void (*)(int64_t microseconds);

  // The platform's clock and sleep, or others that drive the pacing by hand.
  explicit FramePacer(Clock clock = platform::monotonicMicroseconds, Sleep sleep = platform::sleepMicroseconds)
      : clock(clock), sleep(sleep) {}

  // Sleeps until the next deadline.
  void waitForDeadline();
  // Microseconds since the previous call, at most MAX_PERIOD; the first call
  // measures from 0, so it gets MAX_PERIOD.
  int64_t measurePeriod();

  int64_t deadline = 0;       // the clock reading at which the last frame was due
  int64_t lastFrameMark = 0;  // the clock reading of the last measurePeriod

 private:
  Clock clock;
  Sleep sleep;
};
