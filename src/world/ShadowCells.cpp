#include "ShadowCells.h"

#include <algorithm>
#include <cmath>

#include "support/FatalReport.h"

const ShadowFaceFrame shadowFaceFrames[6] = {
    {0, false, 1, 2}, {0, true, 1, 2},  // -x, +x: h along y, v along z
    {1, false, 0, 2}, {1, true, 0, 2},  // -y, +y: h along x, v along z
    {2, false, 0, 1}, {2, true, 0, 1},  // -z, +z: h along x, v along y
};

namespace {

// Cells of a face no real zone reaches; beyond it a face's cells are not
// counted any further.
const double maxCellsPerAxis = 1e15;
// Steps the bisection takes at most: far more than the tolerance needs
// within a cell, and an end where float steps along a huge face are coarser
// than the tolerance.
const int maxBorderSteps = 64;
// How far an estimated cell index may be off before it is taken as it is.
const int maxCellAdjustments = 8;

// Corners of a cell: A (min, min), B (max, min), C (min, max), D (max, max).
enum { CORNER_A, CORNER_B, CORNER_C, CORNER_D };

// The corners pulled onto the shadow's border in a small leaf cell, by the
// corners in shadow (bit 1 A, 2 B, 4 C, 8 D): each pair is (the corner in
// shadow, the lit corner that moves towards it). Diagonal pairs, three and
// four corners move nothing.
struct BorderPull {
  int count;
  int pull[2][2];
};
const BorderPull borderPulls[16] = {
    {0, {}},                                            // none
    {2, {{CORNER_A, CORNER_B}, {CORNER_A, CORNER_C}}},  // A
    {2, {{CORNER_B, CORNER_A}, {CORNER_B, CORNER_D}}},  // B
    {2, {{CORNER_A, CORNER_C}, {CORNER_B, CORNER_D}}},  // A B
    {2, {{CORNER_C, CORNER_D}, {CORNER_C, CORNER_A}}},  // C
    {2, {{CORNER_A, CORNER_B}, {CORNER_C, CORNER_D}}},  // A C
    {0, {}},                                            // B C
    {0, {}},                                            // A B C
    {2, {{CORNER_D, CORNER_B}, {CORNER_D, CORNER_C}}},  // D
    {0, {}},                                            // A D
    {2, {{CORNER_B, CORNER_A}, {CORNER_D, CORNER_C}}},  // B D
    {0, {}},                                            // A B D
    {2, {{CORNER_C, CORNER_A}, {CORNER_D, CORNER_B}}},  // C D
    {0, {}},                                            // A C D
    {0, {}},                                            // B C D
    {0, {}},                                            // all
};

// The triangle of a leaf with one corner in shadow, by that corner; it is
// emitted in both windings.
const int singleCornerTriangles[4][3] = {
    {CORNER_A, CORNER_C, CORNER_B},
    {CORNER_A, CORNER_D, CORNER_B},
    {CORNER_A, CORNER_C, CORNER_D},
    {CORNER_B, CORNER_C, CORNER_D},
};

// The two triangles of a whole cell, wound to face out of the zone.
const int quadTriangles[2][2][3] = {
    {{CORNER_A, CORNER_D, CORNER_B}, {CORNER_A, CORNER_C, CORNER_D}},  // faces -x, +y, -z
    {{CORNER_B, CORNER_D, CORNER_A}, {CORNER_D, CORNER_C, CORNER_A}},  // faces +x, -y, +z
};
const int quadWinding[6] = {0, 1, 1, 0, 0, 1};

// Marks the corners that some triangle holds, walking the triangles in order
// until all four are found; returns how many are.
int cornersInShadow(const std::vector<Float2>& triangles, const Float2 corners[4], bool inShadow[4]) {
  int found = 0;
  for (size_t t = 0; t + 3 <= triangles.size() && found < 4; t += 3)
    for (int corner = 0; corner < 4; ++corner)
      if (!inShadow[corner] && isPointInTriangle(&triangles[t], corners[corner])) {
        inShadow[corner] = true;
        ++found;
      }
  return found;
}

void emitTriangle(std::vector<Float3>& out, float c, int face, const Float2 corners[4], const int (&triangle)[3],
                  bool reversed) {
  for (int i = 0; i < 3; ++i) out.push_back(shadowFacePoint(face, c, corners[triangle[reversed ? 2 - i : i]]));
}

// The output of a leaf cell: one triangle in both windings for a single
// corner in shadow, the whole quad otherwise.
void emitLeaf(std::vector<Float3>& out, float c, int face, const Float2 corners[4], const bool inShadow[4],
              int nbPointsInside) {
  if (nbPointsInside == 1) {
    for (int corner = 0; corner < 4; ++corner)
      if (inShadow[corner]) {
        emitTriangle(out, c, face, corners, singleCornerTriangles[corner], false);
        emitTriangle(out, c, face, corners, singleCornerTriangles[corner], true);
        return;
      }
    CHECK(nbPointsInside != 1);
  }
  for (const auto& triangle : quadTriangles[quadWinding[face]]) emitTriangle(out, c, face, corners, triangle, false);
}

}  // namespace

ShadowGridAxis::ShadowGridAxis(float halfExtent) : half(halfExtent), regularCells(0), hasRemainder(false) {
  float start = -halfExtent + shadowCellSize * 0.5f;
  firstCentre = start;
  // Centres start + 10 i lie below the half extent for i < centresBelow.
  double centresBelow = (static_cast<double>(halfExtent) - start) / shadowCellSize;
  if (centresBelow > 0) regularCells = static_cast<long long>(std::ceil(std::min(centresBelow, maxCellsPerAxis)));
  double covered = regularCells > 0 ? cell(regularCells - 1).max : -static_cast<double>(halfExtent);
  hasRemainder = static_cast<double>(halfExtent) - covered > 2 * shadowCornerInset;
}

ShadowCellSpan ShadowGridAxis::cell(long long i) const {
  if (i >= regularCells) return ShadowCellSpan{regularCells > 0 ? cell(regularCells - 1).max : -half, half};
  double centre = firstCentre + static_cast<double>(shadowCellSize) * i;
  double halfCell = shadowCellSize * 0.5;
  float max = centre <= half - halfCell ? static_cast<float>(centre + halfCell) : half;
  return ShadowCellSpan{static_cast<float>(centre - halfCell), max};
}

bool ShadowGridAxis::cellsMeeting(double lo, double hi, long long& first, long long& last) const {
  long long count = cellCount();
  if (count == 0 || !(lo <= hi)) return false;
  auto estimate = [&](double x) {
    double index = (x - (firstCentre - shadowCellSize * 0.5)) / shadowCellSize;
    return !(index > 0) ? 0 : index >= count - 1 ? count - 1 : static_cast<long long>(index);
  };
  first = estimate(lo);
  for (int step = 0; step < maxCellAdjustments && first > 0 && cell(first - 1).max >= lo; ++step) --first;
  for (int step = 0; step < maxCellAdjustments && first < count - 1 && cell(first).max < lo; ++step) ++first;
  last = estimate(hi);
  for (int step = 0; step < maxCellAdjustments && last < count - 1 && cell(last + 1).min <= hi; ++step) ++last;
  for (int step = 0; step < maxCellAdjustments && last > 0 && cell(last).min > hi; ++step) --last;
  return first <= last && cell(first).max >= lo && cell(last).min <= hi;
}

Float3 shadowFacePoint(int face, float c, const Float2& p) {
  const ShadowFaceFrame& frame = shadowFaceFrames[face];
  Float3 point;
  point[frame.normalAxis] = c;
  point[frame.hAxis] = p.x();
  point[frame.vAxis] = p.y();
  return point;
}

bool isPointInTriangle(const Float2* triangle, const Float2& point) {
  bool inside = false;
  float h = point.x(), v = point.y();
  for (int edge = 0; edge < 3; ++edge) {
    const Float2& a = triangle[edge];
    const Float2& b = triangle[(edge + 1) % 3];
    if (!(v > std::min(a.y(), b.y()) && v <= std::max(a.y(), b.y()) && h <= std::max(a.x(), b.x()))) continue;
    if (a.y() == b.y()) continue;
    if (a.x() == b.x() || h <= a.x() + (v - a.y()) * (b.x() - a.x()) / (b.y() - a.y())) inside = !inside;
  }
  return inside;
}

bool isInShadow(const std::vector<Float2>& triangles, const Float2& point) {
  for (size_t t = 0; t + 3 <= triangles.size(); t += 3)
    if (isPointInTriangle(&triangles[t], point)) return true;
  return false;
}

Float2 findShadowBorder(const std::vector<Float2>& triangles, Float2 inside, Float2 outside) {
  for (int step = 0;; ++step) {
    Float2 middle = (inside + outside) * 0.5f;
    bool closeEnough = std::fabs(outside.x() - inside.x()) < shadowBorderTolerance &&
                       std::fabs(outside.y() - inside.y()) < shadowBorderTolerance;
    if (closeEnough || step == maxBorderSteps) return middle;
    if (isInShadow(triangles, middle)) {
      inside = middle;
    } else {
      outside = middle;
    }
  }
}

void shadowCell(std::vector<Float3>& out, float c, const std::vector<Float2>& triangles, int face, float minHoriz,
                float maxHoriz, float minVert, float maxVert) {
  CHECK(minHoriz < maxHoriz && minVert < maxVert);
  Float2 corners[4] = {Float2(minHoriz + shadowCornerInset, minVert + shadowCornerInset),
                       Float2(maxHoriz - shadowCornerInset, minVert + shadowCornerInset),
                       Float2(minHoriz + shadowCornerInset, maxVert - shadowCornerInset),
                       Float2(maxHoriz - shadowCornerInset, maxVert - shadowCornerInset)};
  bool small = maxHoriz - minHoriz < shadowSmallCell || maxVert - minVert < shadowSmallCell;
  bool tiny = maxHoriz - minHoriz < shadowTinyCell || maxVert - minVert < shadowTinyCell;
  bool inShadow[4] = {};
  int nbPointsInside = cornersInShadow(triangles, corners, inShadow);
  if (nbPointsInside == 0) return;

  bool leaf = nbPointsInside == 4 || (small && (nbPointsInside != 3 || tiny));
  if (!leaf) {
    float midHoriz = (minHoriz + maxHoriz) * 0.5f, midVert = (minVert + maxVert) * 0.5f;
    shadowCell(out, c, triangles, face, minHoriz, midHoriz, minVert, midVert);
    shadowCell(out, c, triangles, face, midHoriz, maxHoriz, minVert, midVert);
    shadowCell(out, c, triangles, face, minHoriz, midHoriz, midVert, maxVert);
    shadowCell(out, c, triangles, face, midHoriz, maxHoriz, midVert, maxVert);
    return;
  }
  if (small) {
    const BorderPull& pulls = borderPulls[inShadow[0] | inShadow[1] << 1 | inShadow[2] << 2 | inShadow[3] << 3];
    // Only lit corners move, each towards a corner in shadow that stays.
    for (int i = 0; i < pulls.count; ++i)
      corners[pulls.pull[i][1]] = findShadowBorder(triangles, corners[pulls.pull[i][0]], corners[pulls.pull[i][1]]);
  }
  emitLeaf(out, c, face, corners, inShadow, nbPointsInside);
}
