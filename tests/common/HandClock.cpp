/*
 * Sleeping records each request in sleeps, then moves now forward by it.
 */
#include "HandClock.h"

namespace hand_clock {

int64_t now = 0;
std::vector<int64_t> sleeps;

int64_t clock() { return now; }

void sleep(int64_t microseconds) {
  sleeps.push_back(microseconds);
  now += microseconds;
}

}  // namespace hand_clock
