#include <gtest/gtest.h>

#include <vector>

#include "support/FramePacer.h"
#include "tests/common/HandClock.h"

namespace {

using hand_clock::now;
using hand_clock::sleeps;

class FramePacing : public testing::Test {
 protected:
  void SetUp() override {
    now = 5000000;
    sleeps.clear();
  }
  // One frame as the game runs it: the wait, presenting, the period, then
  // the frame's own work. Returns the period.
  int64_t frame(int64_t presenting, int64_t work) {
    pacer.waitForDeadline();
    now += presenting;
    int64_t period = pacer.measurePeriod();
    now += work;
    return period;
  }
  FramePacer pacer{hand_clock::clock, hand_clock::sleep};
};

TEST_F(FramePacing, SleepsUntilTheDeadline) {
  const struct {
    int64_t late;  // microseconds since the previous deadline
    std::vector<int64_t> expectedSleeps;
  } cases[] = {{3000, {7000}}, {3999, {6001}}, {0, {10000}}, {9999, {1}}, {10000, {}}};
  for (const auto& c : cases) {
    pacer.deadline = 7000000;
    now = pacer.deadline + c.late;
    sleeps.clear();
    pacer.waitForDeadline();
    EXPECT_EQ(c.expectedSleeps, sleeps) << c.late << " us after the previous deadline";
    EXPECT_EQ(7010000, pacer.deadline) << "due one interval after the previous one";
  }
}

TEST_F(FramePacing, PresentingCountsInsideThePeriod) {
  // 6 ms to present and 1 ms of work: the old pacing (10 ms counted from the
  // end of presenting) ran these frames at 17 ms.
  frame(6000, 1000);
  for (int i = 0; i < 20; ++i) EXPECT_EQ(10000, frame(6000, 1000)) << "frame " << i;
  EXPECT_EQ(std::vector<int64_t>(20, 3000), sleeps);
}

TEST_F(FramePacing, AFrameThatMissesItsDeadlineStartsTheDeadlinesAfresh) {
  frame(2000, 1000);
  pacer.waitForDeadline();  // a frame of 25 ms of work and presenting
  now += 25000;
  pacer.measurePeriod();
  sleeps.clear();
  pacer.waitForDeadline();
  EXPECT_TRUE(sleeps.empty()) << "a late frame does not sleep";
  EXPECT_EQ(now, pacer.deadline);
  now += 2000;
  pacer.measurePeriod();
  now += 1000;
  // No burst of short frames to catch up: the next one is due 10 ms after the late one.
  EXPECT_EQ(10000, frame(2000, 1000));
  EXPECT_EQ(std::vector<int64_t>{7000}, sleeps);
}

TEST_F(FramePacing, PeriodIsMeasuredFromTheLastMarkAndCapped) {
  EXPECT_EQ(FramePacer::MAX_PERIOD, pacer.measurePeriod()) << "the first frame measures from 0";
  EXPECT_EQ(now, pacer.lastFrameMark);
  const struct {
    int64_t elapsed, expected;
  } cases[] = {{10000, 10000}, {199999, 199999}, {200000, 200000}, {200001, 200000}, {3000000, 200000}};
  for (const auto& c : cases) {
    now += c.elapsed;
    EXPECT_EQ(c.expected, pacer.measurePeriod()) << c.elapsed;
    EXPECT_EQ(now, pacer.lastFrameMark);
  }
}

}  // namespace
