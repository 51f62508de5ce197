// The editor's key directions per view quadrant, and the quadrant a camera
// yaw looks along, for yaws of any sign and any number of turns.

#include <gtest/gtest.h>

#include <cmath>

#include "src/editor/EditorDirections.h"

namespace {

TEST(EditorDirections, EachQuadrantTurnsTheArrowsAndPagesMoveUpAndDown) {
  const struct {
    int quadrant;
    Int3 right, left, up, down;
  } table[] = {
      {0, Int3(-1, 0, 0), Int3(1, 0, 0), Int3(0, 0, 1), Int3(0, 0, -1)},
      {1, Int3(0, 0, -1), Int3(0, 0, 1), Int3(-1, 0, 0), Int3(1, 0, 0)},
      {2, Int3(1, 0, 0), Int3(-1, 0, 0), Int3(0, 0, -1), Int3(0, 0, 1)},
      {3, Int3(0, 0, 1), Int3(0, 0, -1), Int3(1, 0, 0), Int3(-1, 0, 0)},
  };
  for (const auto& row : table) {
    EXPECT_EQ(row.right, keyDirection(EditorKey::right, row.quadrant)) << row.quadrant;
    EXPECT_EQ(row.left, keyDirection(EditorKey::left, row.quadrant)) << row.quadrant;
    EXPECT_EQ(row.up, keyDirection(EditorKey::up, row.quadrant)) << row.quadrant;
    EXPECT_EQ(row.down, keyDirection(EditorKey::down, row.quadrant)) << row.quadrant;
    EXPECT_EQ(Int3(0, 1, 0), keyDirection(EditorKey::pageUp, row.quadrant));
    EXPECT_EQ(Int3(0, -1, 0), keyDirection(EditorKey::pageDown, row.quadrant));
    for (int other : {0, 27, 32, int('b'), 127, 257})
      EXPECT_EQ(Int3(0, 0, 0), keyDirection(other, row.quadrant)) << other;
  }
}

TEST(EditorDirections, TheQuadrantOfAYawIsATrueModuloOfItsQuarterTurns) {
  const struct {
    float yaw;
    int quadrant;
  } cases[] = {
      {-180.f, 0},  // the editor's resting view
      {-270.f, 1},  // dragged a quarter turn to the right
      {-360.f, 2}, {-450.f, 3},
      {-90.f, 3},   // dragged to the left: the quotient is negative
      {0.f, 2},     {180.f, 0},   {-135.f, 0}, {-134.f, 3}, {-224.f, 0}, {-225.f, 1},
      {3420.f, 0},  // ten turns away
      {-3780.f, 0},
  };
  for (const auto& c : cases) EXPECT_EQ(c.quadrant, quadrantOfYaw(c.yaw)) << "yaw " << c.yaw;
  EXPECT_EQ(0, quadrantOfYaw(NAN));
}

}  // namespace
