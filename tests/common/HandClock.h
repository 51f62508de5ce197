#pragma once
// A frame clock driven by hand, for FramePacer: time moves only when the
// test moves `now`, or when the pacer sleeps (the sleep is recorded).

#include <cstdint>
#include <vector>

namespace hand_clock {
extern int64_t now;                  // microseconds
extern std::vector<int64_t> sleeps;  // every sleep asked for, in microseconds, in order
int64_t clock();
void sleep(int64_t microseconds);
}  // namespace hand_clock
