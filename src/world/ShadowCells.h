#pragma once
// The two-dimensional half of the static shadow computation: a face of a
// receiving zone is covered by a grid of cells, and each cell is refined by
// quadtree subdivision into the quads and border triangles that lie in the
// shadow of a list of triangles (the casters' shadows on the face's plane).
//
// Points on a face are (h, v) pairs along the face's two in-plane axes,
// relative to the zone's centre; a triangle list holds three points per
// triangle. The grid and the tolerances are in world units.

#include <vector>

#include "support/BasicVector.h"

// The frame of a face, in shadow face order (-x, +x, -y, +y, -z, +z).
struct ShadowFaceFrame {
  int normalAxis;  // 0 x, 1 y, 2 z
  bool positive;   // the face looks along +normalAxis
  int hAxis, vAxis;
};
extern const ShadowFaceFrame shadowFaceFrames[6];

// Grid and refinement constants, world units.
const float shadowCellSize = 10.f;
const float shadowCornerInset = 0.001f;  // cell corners are tested this far inside
const float shadowSmallCell = 10.f;      // a cell narrower than this may follow the shadow's border
const float shadowTinyCell = 1.f;        // a cell narrower than this is not split again
const float shadowBorderTolerance = 0.1f;

// One cell of a face's grid along one in-plane axis.
struct ShadowCellSpan {
  float min, max;
  // Float rounding of a huge face can leave a cell without width; it is skipped.
  bool hasWidth() const { return min < max; }
};

// The cells along one axis of a face of half extent `halfExtent`: cells of
// 10 centred at -halfExtent + 5, -halfExtent + 15, ... while the centre lies
// below halfExtent, the last one clamped to the face's edge. The remainder
// those leave at the edge (5 units or less, or the whole of a face narrower
// than 10) gets one cell of its own when it is wider than two corner
// insets, so that small zones get shadows too. Cells are counted with an
// integer and found by arithmetic: no size makes a loop stall or a list
// grow with the face.
class ShadowGridAxis {
 public:
  explicit ShadowGridAxis(float halfExtent);
  long long cellCount() const { return regularCells + (hasRemainder ? 1 : 0); }
  ShadowCellSpan cell(long long i) const;
  // The cells whose span meets [lo, hi]; false when there is none.
  bool cellsMeeting(double lo, double hi, long long& first, long long& last) const;

 private:
  float half;
  double firstCentre;
  long long regularCells;
  bool hasRemainder;
};

// The 3D point, relative to the zone's centre, of the 2D point `p` of face
// `face` whose plane lies at `c` along the normal axis.
Float3 shadowFacePoint(int face, float c, const Float2& p);

// Even-odd crossing test of `point` against the triangle triangle[0..2].
bool isPointInTriangle(const Float2* triangle, const Float2& point);
// True when some triangle of the list holds the point.
bool isInShadow(const std::vector<Float2>& triangles, const Float2& point);
// Bisects from `inside` (in shadow) towards `outside` (lit) until both
// coordinate differences are below the border tolerance.
Float2 findShadowBorder(const std::vector<Float2>& triangles, Float2 inside, Float2 outside);
// Appends to `out` the shadowed parts of one cell of face `face` (plane at
// `c`), as 3D triangles relative to the zone's centre.
void shadowCell(std::vector<Float3>& out, float c, const std::vector<Float2>& triangles, int face, float minHoriz,
                float maxHoriz, float minVert, float maxVert);
