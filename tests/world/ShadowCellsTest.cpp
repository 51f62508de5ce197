#include <gtest/gtest.h>

#include <cmath>
#include <sstream>

#include "src/world/ShadowCells.h"

namespace {

std::string cellsOf(float halfExtent) {
  ShadowGridAxis axis(halfExtent);
  std::ostringstream text;
  for (long long i = 0; i < axis.cellCount(); ++i) text << "[" << axis.cell(i).min << ", " << axis.cell(i).max << "] ";
  return text.str();
}

TEST(ShadowCells, AFaceIsCutIntoCellsOfTenWithItsEdgesCovered) {
  struct Case {
    float extent;
    const char* cells;
  } cases[] = {
      {30.f, "[-15, -5] [-5, 5] [5, 15] "},
      {20.f, "[-10, 0] [0, 10] "},
      {10.f, "[-5, 5] "},
      // Six units left over: the last cell is clamped to the edge.
      {26.f, "[-13, -3] [-3, 7] [7, 13] "},
      // Five units left over, and faces narrower than a cell: a cell of their own.
      {25.f, "[-12.5, -2.5] [-2.5, 7.5] [7.5, 12.5] "},
      {5.f, "[-2.5, 2.5] "},
      {1.f, "[-0.5, 0.5] "},
      {0.01f, "[-0.005, 0.005] "},
      // Too narrow for inset corners, or no face at all.
      {0.002f, ""},
      {0.f, ""},
      {-4.f, ""},
      {NAN, ""},
  };
  for (const Case& c : cases) EXPECT_EQ(c.cells, cellsOf(c.extent / 2)) << "extent " << c.extent;
}

TEST(ShadowCells, HugeFacesAreCountedWithoutWalkingThem) {
  // Far beyond where adding 10 to a float moves it.
  ShadowGridAxis axis(1e9f);
  EXPECT_EQ(200000000, axis.cellCount());
  EXPECT_EQ(-1e9f, axis.cell(0).min);
  EXPECT_EQ(1e9f, axis.cell(axis.cellCount() - 1).max);
  long long first = -1, last = -1;
  ASSERT_TRUE(axis.cellsMeeting(-3.0, 12.0, first, last));
  EXPECT_LE(axis.cell(first).min, -3.f);
  EXPECT_GE(axis.cell(last).max, 12.f);
  EXPECT_LE(last - first, 3);
  // A cell that float rounding leaves without width is skipped, not checked.
  ShadowGridAxis absurd(3e38f);
  EXPECT_GT(absurd.cellCount(), 0);
  EXPECT_FALSE(absurd.cell(1).hasWidth());
}

TEST(ShadowCells, CellsMeetingARangeAreFoundAtTheirBorders) {
  ShadowGridAxis axis(13.f);  // [-13, -3] [-3, 7] [7, 13]
  struct Case {
    double lo, hi;
    long long first, last;  // -1: none
  } cases[] = {
      {-20, -14, -1, -1}, {-20, -13, 0, 0}, {-3, -3, 0, 1}, {-2.9, 6.9, 1, 1},
      {7, 100, 1, 2},     {13, 14, 2, 2},   {13.1, 14, -1, -1}, {-INFINITY, INFINITY, 0, 2},
  };
  for (const Case& c : cases) {
    long long first = -1, last = -1;
    bool found = axis.cellsMeeting(c.lo, c.hi, first, last);
    EXPECT_EQ(c.first >= 0, found) << c.lo << " " << c.hi;
    if (found && c.first >= 0) {
      EXPECT_EQ(c.first, first) << c.lo << " " << c.hi;
      EXPECT_EQ(c.last, last) << c.lo << " " << c.hi;
    }
  }
}

TEST(ShadowCells, PointInTriangleCountsEdgeCrossingsAsTheShadowTestDefinesThem) {
  const Float2 triangle[3] = {Float2(0.f, 0.f), Float2(4.f, 0.f), Float2(0.f, 4.f)};
  struct Case {
    Float2 point;
    bool inside;
  } cases[] = {
      {Float2(1.f, 1.f), true},    {Float2(5.f, 1.f), false},  {Float2(-1.f, 1.f), false},
      {Float2(1.f, -1.f), false},  {Float2(3.f, 3.f), false},
      // On the bottom edge (v = min v): no edge counts. On the left edge and
      // its top vertex: the vertical edge always counts and so does the
      // slanted one, an even count. On the slanted edge: h <= the crossing.
      {Float2(1.f, 0.f), false},   {Float2(0.f, 2.f), false}, {Float2(0.f, 4.f), false},
      {Float2(2.f, 2.f), true},
  };
  for (const Case& c : cases) EXPECT_EQ(c.inside, isPointInTriangle(triangle, c.point)) << c.point;
  const Float2 flat[3] = {Float2(0.f, 1.f), Float2(4.f, 1.f), Float2(2.f, 1.f)};
  EXPECT_FALSE(isPointInTriangle(flat, Float2(1.f, 1.f)));
}

TEST(ShadowCells, TheShadowBorderIsFoundWithinTheTolerance) {
  // The shadow is everything with h below 3.3.
  std::vector<Float2> shadow = {Float2(-100.f, -100.f), Float2(3.3f, -100.f), Float2(3.3f, 100.f),
                                Float2(-100.f, -100.f), Float2(3.3f, 100.f), Float2(-100.f, 100.f)};
  Float2 border = findShadowBorder(shadow, Float2(0.f, 1.f), Float2(10.f, 1.f));
  EXPECT_NEAR(3.3f, border.x(), shadowBorderTolerance);
  EXPECT_EQ(1.f, border.y());
  // Where float steps are coarser than the tolerance the bisection still ends.
  std::vector<Float2> far = {Float2(0.f, 0.f), Float2(3e7f, 0.f), Float2(0.f, 3e7f)};
  Float2 end = findShadowBorder(far, Float2(1e7f, 1e7f), Float2(2e7f, 2e7f));
  EXPECT_TRUE(std::isfinite(end.x()) && std::isfinite(end.y()));
}

}  // namespace
