#include "FramePacer.h"

#include <algorithm>

void FramePacer::waitForDeadline() {
  const int64_t now = clock();
  const int64_t next = deadline + FRAME_INTERVAL;
  if (now >= next) {
    deadline = now;  // late (or the first frame): the next one is due a full interval from now
    return;
  }
  sleep(next - now);
  deadline = next;
}

int64_t FramePacer::measurePeriod() {
  const int64_t now = clock();
  const int64_t period = std::min(now - lastFrameMark, MAX_PERIOD);
  lastFrameMark = now;
  return period;
}
