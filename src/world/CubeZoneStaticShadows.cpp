#include "CubeZoneStaticShadows.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "CubeZone.h"
#include "ShadowCells.h"

// Which casters and triangles may be left out, and why the result stays the
// same to the bit.
//
// A face tests points (cell corners and the bisection's midpoints) that lie
// within its cells. isPointInTriangle counts an edge only when the point's v
// lies in (min v, max v] of the edge and its h is at most the edge's max h:
// exact comparisons, so a triangle entirely below, above or on the -h side
// of every tested point never holds one. On the +h side the interpolated
// crossing is rounded; it stays above the edge's smaller h less a few units
// in the last place of the triangle's largest h, provided no product
// overflows or drops below the normal floats (differences of coordinates
// near the light and the zones never come that close to zero). So a
// triangle of moderate coordinates that lies farther on the +h side than
// hRoundingMargin times its largest h cannot hold a point either. Those
// triangles are dropped (ShadowReach).
//
// A caster can only cast on a face if its box meets the cone from the light
// through the face. When every caster lies in the half of the cone nearer to
// the face, a projection is at most twice as far from the light as its
// corner, and the float projection differs from the exact one by less than
// 2^-19 of the largest coordinate involved (light, casters, receiver). A
// caster that misses the cone by coneMarginFactor of that magnitude (2^-15,
// well above the rounding and the +h margin together) projects only to
// triangles that would be dropped, so it is not projected at all. When the
// casters reach farther towards the light, or the coordinates are beyond
// maxModerate, every caster is projected.
//
// The casters that may meet the cone come from the grid cells around its
// part inside the casters' bounds; a box test in floats, rounded outwards,
// passes over the others before the exact tests. A caster's corners
// projected onto a plane are kept for the next receiver with a face in the
// same plane: they are the same floats.

namespace {

const double hRoundingMargin = 1.0 / (1 << 20);
const double coneMarginFactor = 1.0 / (1 << 15);
const double maxModerate = 1e17;
// Below any rounding of numbers near zero, where relative bounds give out.
const double coneMarginFloor = 1e-30;
const double infinity = std::numeric_limits<double>::infinity();

const float hiddenProbeDistance = 0.1f;

bool isFinite(const Float3& v) { return std::isfinite(v.x()) && std::isfinite(v.y()) && std::isfinite(v.z()); }

double largestMagnitude(const Float3& v) {
  return std::max({std::fabs(static_cast<double>(v.x())), std::fabs(static_cast<double>(v.y())),
                   std::fabs(static_cast<double>(v.z()))});
}

// Where a triangle can hold a point: h from (min h less the +h margin) to
// max h, v from min v to max v; without the lower bound on h when the
// coordinates are not moderate. Caster triangles are finite: corners that
// project to no finite point cast nothing.
struct ShadowReach {
  double lo[2], hi[2];

  ShadowReach(const Float2* triangle, bool moderateFace) {
    for (int axis = 0; axis < 2; ++axis) {
      float a = triangle[0][axis], b = triangle[1][axis], c = triangle[2][axis];
      lo[axis] = std::min(std::min(a, b), c);
      hi[axis] = std::max(std::max(a, b), c);
    }
    double largestH = std::max(-lo[0], hi[0]);
    bool moderate = moderateFace && std::max({largestH, -lo[1], hi[1]}) <= maxModerate;
    lo[0] = moderate ? lo[0] - largestH * hRoundingMargin : -infinity;
  }
  bool meets(const double boxLo[2], const double boxHi[2]) const {
    return lo[0] <= boxHi[0] && hi[0] >= boxLo[0] && lo[1] <= boxHi[1] && hi[1] >= boxLo[1];
  }
};

// The twelve triangles of a caster's box, made without allocating.
struct BoxTriangles {
  Float2 points[36];
  int count = 0;
  void push_back(const Float2& point) { points[count++] = point; }
};

// Points a cell tests lie within the cell; this much more is allowed around
// them, for nothing but safety.
double pointSlack(double bound) { return 2 * shadowCornerInset + std::fabs(bound) * hRoundingMargin; }

}  // namespace

bool isFaceFullyShadowed(int face, const Float3& min, const Float3& max, const Float3& light) {
  const ShadowFaceFrame& frame = shadowFaceFrames[face];
  int a = frame.normalAxis;
  return frame.positive ? max[a] >= light[a] : min[a] <= light[a];
}

void shadowBoxCorners(const Float3& min, const Float3& max, Float3 corners[8]) {
  // Which corners take the max on x, y and z.
  static const bool upper[8][3] = {{1, 1, 1}, {0, 1, 1}, {1, 0, 1}, {1, 1, 0},
                                   {0, 0, 1}, {1, 0, 0}, {0, 1, 0}, {0, 0, 0}};
  for (int corner = 0; corner < 8; ++corner)
    for (int axis = 0; axis < 3; ++axis) corners[corner][axis] = upper[corner][axis] ? max[axis] : min[axis];
}

float pulledOntoPlanes(float corner, float receiverMin, float receiverMax, float casterMin, float casterMax,
                       float light) {
  if (corner < receiverMax && light > receiverMax && casterMax >= receiverMax) corner = receiverMax;
  if (light < receiverMin && corner > receiverMin && casterMin <= receiverMin) corner = receiverMin;
  return corner;
}

Float3 cornerForFace(int face, const Float3& corner, const Float3& receiverMin, const Float3& receiverMax,
                     const Float3& casterMin, const Float3& casterMax, const Float3& light) {
  int a = shadowFaceFrames[face].normalAxis;
  if (a == 1) return corner;
  Float3 pulled = corner;
  pulled[a] = pulledOntoPlanes(corner[a], receiverMin[a], receiverMax[a], casterMin[a], casterMax[a], light[a]);
  return pulled;
}

bool isCornerBeforePlane(int face, float corner, float plane, float light) {
  return shadowFaceFrames[face].positive ? plane <= corner && corner < light : light < corner && corner <= plane;
}

Float3 projectOntoPlane(const Float3& corner, int axis, float plane, const Float3& light) {
  float t = (plane - light[axis]) / (corner[axis] - light[axis]);
  Float3 onPlane;
  for (int b = 0; b < 3; ++b) onPlane[b] = b == axis ? plane : light[b] + t * (corner[b] - light[b]);
  return onPlane;
}

bool projectCorner(const Float3& corner, int axis, float plane, const Float3& light, const Float3& receiverPosition,
                   Float3& projected) {
  projected = projectOntoPlane(corner, axis, plane, light) - receiverPosition;
  return isFinite(projected);
}

Float3 hiddenPartProbe(int face) {
  const ShadowFaceFrame& frame = shadowFaceFrames[face];
  Float3 probe;
  probe[frame.normalAxis] = frame.positive ? hiddenProbeDistance : -hiddenProbeDistance;
  return probe;
}

struct CubeZoneStaticShadows::Receiver {
  explicit Receiver(const CubeZone& receiver)
      : zone(&receiver),
        position(receiver.position),
        half(receiver.size * 0.5f),
        min(position - half),
        max(position + half),
        regular(isFinite(min) && isFinite(max) && min <= max) {}
  const CubeZone* zone;
  Float3 position, half, min, max;
  bool regular;
};

// A face's grid and the bounds of every point it tests, (h, v) relative to
// the receiver's centre.
struct CubeZoneStaticShadows::FaceBounds {
  FaceBounds(float halfH, float halfV) : h(halfH), v(halfV) {
    const ShadowGridAxis* axes[2] = {&h, &v};
    for (int axis = 0; axis < 2; ++axis) {
      long long cells = axes[axis]->cellCount();
      lo[axis] = cells > 0 ? axes[axis]->cell(0).min : 0.f;
      hi[axis] = cells > 0 ? axes[axis]->cell(cells - 1).max : 0.f;
      lo[axis] -= pointSlack(lo[axis]);
      hi[axis] += pointSlack(hi[axis]);
    }
    moderate = std::max({std::fabs(lo[0]), std::fabs(hi[0]), std::fabs(lo[1]), std::fabs(hi[1])}) <= maxModerate;
  }
  bool hasCells() const { return h.cellCount() > 0 && v.cellCount() > 0; }
  ShadowGridAxis h, v;
  double lo[2], hi[2];
  bool moderate;
};

// The cone from the light through a face, relative to the receiver's
// centre: at level s along the normal axis, lambda(s) = (s - plane) /
// (light - plane) runs from 0 on the face to 1 at the light, and the cone's
// cross-section spans face + lambda (light - face) on each in-plane axis.
struct CubeZoneStaticShadows::Cone {
  int axis, in[2];
  double centre[3];                    // the receiver's, world coordinates
  double plane, light[3], face[2][2];  // face[b]: low and high end along in-plane axis b
  double margin;
  bool empty = false;   // no regular caster reaches into it
  double lo[3], hi[3];  // the box around its part that meets the casters, in world coordinates

  double lambda(double level) const { return (level - plane) / (light[axis] - plane); }
  double level(double lambda) const { return plane + lambda * (light[axis] - plane); }
  double crossSection(int b, int end, double lambda) const {
    return face[b][end] + lambda * (light[in[b]] - face[b][end]);
  }
  // Narrows [lambda0, lambda1] to where the cross-section meets the box from
  // boxLo to boxHi (relative) on both in-plane axes.
  void clip(const double boxLo[3], const double boxHi[3], double& lambda0, double& lambda1) const {
    for (int b = 0; b < 2; ++b) {
      // Low end of the section at most boxHi + margin, high end at least boxLo - margin.
      limit(light[in[b]] - face[b][0], boxHi[in[b]] + margin - face[b][0], lambda0, lambda1);
      limit(-(light[in[b]] - face[b][1]), -(boxLo[in[b]] - margin - face[b][1]), lambda0, lambda1);
    }
  }
  // lambda0 <= lambda <= lambda1 narrowed by slope * lambda <= bound.
  static void limit(double slope, double bound, double& lambda0, double& lambda1) {
    if (slope > 0) lambda1 = std::min(lambda1, bound / slope);
    if (slope < 0) lambda0 = std::max(lambda0, bound / slope);
    if (slope == 0 && bound < 0) lambda1 = -infinity;
  }
  // Sets lo and hi around the part of the cone from lambda0 to lambda1,
  // with the margin.
  void surround(double lambda0, double lambda1) {
    for (int a = 0; a < 3; ++a) {
      lo[a] = infinity;
      hi[a] = -infinity;
    }
    for (double lambda : {lambda0, lambda1}) {
      lo[axis] = std::min(lo[axis], level(lambda));
      hi[axis] = std::max(hi[axis], level(lambda));
      for (int b = 0; b < 2; ++b) {
        lo[in[b]] = std::min(lo[in[b]], crossSection(b, 0, lambda));
        hi[in[b]] = std::max(hi[in[b]], crossSection(b, 1, lambda));
      }
    }
    for (int a = 0; a < 3; ++a) {
      lo[a] += centre[a] - margin;
      hi[a] += centre[a] + margin;
    }
  }
  // True when a box (relative) whose levels give lambdas in [lambda0,
  // lambda1] misses the cone by more than the margin.
  bool misses(const double boxLo[3], const double boxHi[3], double lambda0, double lambda1) const {
    for (int b = 0; b < 2; ++b) {
      double low = std::min(crossSection(b, 0, lambda0), crossSection(b, 0, lambda1));
      double high = std::max(crossSection(b, 1, lambda0), crossSection(b, 1, lambda1));
      if (boxHi[in[b]] < low - margin || boxLo[in[b]] > high + margin) return true;
    }
    return false;
  }
};

CubeZoneStaticShadows::CubeZoneStaticShadows(const ShadowCasterGrid& casters, const Float3& lightPosition)
    : grid(casters),
      light(lightPosition),
      seen(casters.casters().size(), 0),
      projections(casters.casters().size() * 6) {}

void CubeZoneStaticShadows::computeStaticShadows(CubeZone& receiver) {
  Receiver r(receiver);
  for (int face = 0; face < 6; ++face)
    receiver.faceFullyShadowed[face] = isFaceFullyShadowed(face, r.min, r.max, light);
  for (int face = 0; face < 6; ++face) {
    faceTriangles[face].clear();
    if (!receiver.faceFullyShadowed[face]) shadowFace(r, face, faceTriangles[face]);
  }
  receiver.setShadowTriangles(faceTriangles);
}

void CubeZoneStaticShadows::shadowFace(const Receiver& receiver, int face, std::vector<Float3>& out) {
  const ShadowFaceFrame& frame = shadowFaceFrames[face];
  FaceBounds bounds(receiver.half[frame.hAxis], receiver.half[frame.vAxis]);
  if (!bounds.hasCells()) return;
  gatherCasterTriangles(receiver, face, bounds);
  if (casterTriangles.empty()) return;
  float c = frame.positive ? receiver.half[frame.normalAxis] : -receiver.half[frame.normalAxis];
  walkCells(face, c, bounds, out);
  removeHiddenTriangles(receiver, face, out);
}

void CubeZoneStaticShadows::gatherCasterTriangles(const Receiver& receiver, int face, const FaceBounds& bounds) {
  casterTriangles.clear();
  if (++search == 0) {
    std::fill(seen.begin(), seen.end(), 0);
    search = 1;
  }
  Cone cone;
  bool pruned = coneOfFace(receiver, face, bounds, cone);
  auto firstTime = [&](uint32_t caster) {
    if (seen[caster] == search) return false;
    seen[caster] = search;
    return true;
  };
  auto examine = [&](uint32_t caster) {
    if (firstTime(caster)) addCasterTriangles(receiver, face, bounds, caster, pruned ? &cone : nullptr);
  };
  if (!pruned) {
    for (uint32_t caster = 0; caster < grid.casters().size(); ++caster) examine(caster);
    return;
  }
  if (!cone.empty) {
    // The box around the cone in floats, rounded outwards, passes over the
    // grid cells' other casters at little cost.
    float lo[3], hi[3];
    for (int axis = 0; axis < 3; ++axis) {
      lo[axis] = std::nextafter(static_cast<float>(cone.lo[axis]), -std::numeric_limits<float>::infinity());
      hi[axis] = std::nextafter(static_cast<float>(cone.hi[axis]), std::numeric_limits<float>::infinity());
    }
    grid.forEachInBox(cone.lo, cone.hi, [&](uint32_t caster) {
      if (!firstTime(caster)) return;
      const ShadowCaster& box = grid.casters()[caster];
      if (box.max.x() < lo[0] || box.min.x() > hi[0] || box.max.y() < lo[1] || box.min.y() > hi[1] ||
          box.max.z() < lo[2] || box.min.z() > hi[2])
        return;
      addCasterTriangles(receiver, face, bounds, caster, &cone);
    });
  }
  for (uint32_t caster : grid.irregularCasters()) examine(caster);
}

// False when the casters cannot be pruned by the cone (see the top of the file).
bool CubeZoneStaticShadows::coneOfFace(const Receiver& receiver, int face, const FaceBounds& bounds, Cone& cone) const {
  if (!receiver.regular || !grid.hasRegularCasters()) return false;
  double magnitude = std::max({grid.regularMagnitude(), largestMagnitude(light),
                               largestMagnitude(receiver.position) + largestMagnitude(receiver.half)});
  if (!(magnitude <= maxModerate)) return false;
  cone.margin = magnitude * coneMarginFactor + coneMarginFloor;
  const ShadowFaceFrame& frame = shadowFaceFrames[face];
  cone.axis = frame.normalAxis;
  cone.in[0] = frame.hAxis;
  cone.in[1] = frame.vAxis;
  double casterLo[3], casterHi[3];
  for (int axis = 0; axis < 3; ++axis) {
    cone.centre[axis] = receiver.position[axis];
    cone.light[axis] = light[axis] - cone.centre[axis];
    casterLo[axis] = grid.regularMin()[axis] - cone.centre[axis];
    casterHi[axis] = grid.regularMax()[axis] - cone.centre[axis];
  }
  cone.plane = (frame.positive ? receiver.max : receiver.min)[cone.axis] - cone.centre[cone.axis];
  for (int b = 0; b < 2; ++b) {
    cone.face[b][0] = bounds.lo[b];
    cone.face[b][1] = bounds.hi[b];
  }
  double farthest = cone.lambda(frame.positive ? casterHi[cone.axis] : casterLo[cone.axis]);
  if (farthest > 0.5) return false;
  double lambda0 = 0, lambda1 = farthest;
  cone.clip(casterLo, casterHi, lambda0, lambda1);
  cone.empty = !(lambda0 <= lambda1);
  if (!cone.empty) cone.surround(lambda0, lambda1);
  return true;
}

// For a regular caster and receiver: whether the caster's box lies between
// the light and the face's plane, as its eight corners do (those reaching
// through an x or z plane pulled onto it), and meets the cone.
bool CubeZoneStaticShadows::mayCast(const Receiver& receiver, int face, const ShadowCaster& caster,
                                    const Cone& cone) const {
  const ShadowFaceFrame& frame = shadowFaceFrames[face];
  int a = frame.normalAxis;
  float plane = frame.positive ? receiver.max[a] : receiver.min[a];
  float lo = caster.min[a], hi = caster.max[a];
  bool pulled = a != 1;
  if (frame.positive) {
    if (!((pulled ? hi : lo) >= plane && hi < light[a])) return false;
    if (pulled) lo = std::max(lo, plane);
  } else {
    if (!(lo > light[a] && (pulled ? lo : hi) <= plane)) return false;
    if (pulled) hi = std::min(hi, plane);
  }
  double boxLo[3], boxHi[3];
  for (int axis = 0; axis < 3; ++axis) {
    boxLo[axis] = static_cast<double>(axis == a ? lo : caster.min[axis]) - receiver.position[axis];
    boxHi[axis] = static_cast<double>(axis == a ? hi : caster.max[axis]) - receiver.position[axis];
  }
  return !cone.misses(boxLo, boxHi, cone.lambda(boxLo[a]), cone.lambda(boxHi[a]));
}

// Projects a caster's corners onto the plane of a receiver's face, in world
// coordinates; not valid when a corner does not lie between the light and
// the plane.
void CubeZoneStaticShadows::project(const Receiver& receiver, int face, const ShadowCaster& caster,
                                    CasterProjection& projection) const {
  const ShadowFaceFrame& frame = shadowFaceFrames[face];
  int a = frame.normalAxis;
  projection.plane = frame.positive ? receiver.max[a] : receiver.min[a];
  projection.valid = false;
  Float3 corners[8];
  shadowBoxCorners(caster.min, caster.max, corners);
  for (int i = 0; i < 8; ++i) {
    Float3 corner = cornerForFace(face, corners[i], receiver.min, receiver.max, caster.min, caster.max, light);
    if (!isCornerBeforePlane(face, corner[a], projection.plane, light[a])) return;
    Float3 onPlane = projectOntoPlane(corner, a, projection.plane, light);
    projection.onPlane[i] = Float2(onPlane[frame.hAxis], onPlane[frame.vAxis]);
  }
  projection.valid = true;
}

// A caster's projection onto a plane serves every regular receiver with a
// face in that plane (corners are pulled onto the plane itself), so it is
// kept for the next one; the receivers of a region share many planes.
void CubeZoneStaticShadows::addCasterTriangles(const Receiver& receiver, int face, const FaceBounds& bounds,
                                               uint32_t index, const Cone* cone) {
  const ShadowCaster& caster = grid.casters()[index];
  if (caster.zone == receiver.zone) return;
  if (cone != nullptr && caster.regular && !mayCast(receiver, face, caster, *cone)) return;
  const ShadowFaceFrame& frame = shadowFaceFrames[face];
  float plane = frame.positive ? receiver.max[frame.normalAxis] : receiver.min[frame.normalAxis];
  CasterProjection fresh;
  CasterProjection& projection = receiver.regular ? projections[index * 6 + face] : fresh;
  if (!(projection.plane == plane)) project(receiver, face, caster, projection);
  if (!projection.valid) return;
  Float2 projected[8];
  Float2 centre(receiver.position[frame.hAxis], receiver.position[frame.vAxis]);
  for (int i = 0; i < 8; ++i) {
    projected[i] = projection.onPlane[i] - centre;
    if (!std::isfinite(projected[i].x()) || !std::isfinite(projected[i].y())) return;
  }
  BoxTriangles box;
  for (int boxFace = 0; boxFace < 6; ++boxFace) addProjectedBoxFace(boxFace, box, projected);
  for (int t = 0; t < box.count; t += 3)
    if (ShadowReach(&box.points[t], bounds.moderate).meets(bounds.lo, bounds.hi))
      casterTriangles.insert(casterTriangles.end(), box.points + t, box.points + t + 3);
}

// Every cell that some caster triangle can reach gets those triangles, in
// the grid's order (h outer, v inner); a cell none reaches has no corner in
// shadow and gives nothing.
void CubeZoneStaticShadows::walkCells(int face, float c, const FaceBounds& bounds, std::vector<Float3>& out) {
  if (bounds.h.cellCount() == 1 && bounds.v.cellCount() == 1) {
    // Every triangle kept reaches the face, which is this one cell.
    ShadowCellSpan h = bounds.h.cell(0), v = bounds.v.cell(0);
    if (h.hasWidth() && v.hasWidth()) shadowCell(out, c, casterTriangles, face, h.min, h.max, v.min, v.max);
    return;
  }
  fileTrianglesInCells(bounds);
  for (size_t i = 0; i < cellEntries.size();) {
    size_t end = i;
    cellTriangles.clear();
    for (; end < cellEntries.size() && cellEntries[end].h == cellEntries[i].h && cellEntries[end].v == cellEntries[i].v;
         ++end)
      cellTriangles.insert(cellTriangles.end(), casterTriangles.begin() + cellEntries[end].triangle,
                           casterTriangles.begin() + cellEntries[end].triangle + 3);
    ShadowCellSpan h = bounds.h.cell(cellEntries[i].h), v = bounds.v.cell(cellEntries[i].v);
    if (h.hasWidth() && v.hasWidth()) shadowCell(out, c, cellTriangles, face, h.min, h.max, v.min, v.max);
    i = end;
  }
}

// Every caster triangle in each cell it reaches, the entries sorted by cell.
void CubeZoneStaticShadows::fileTrianglesInCells(const FaceBounds& bounds) {
  cellEntries.clear();
  for (size_t t = 0; t < casterTriangles.size(); t += 3) {
    ShadowReach reach(&casterTriangles[t], bounds.moderate);
    long long h0, h1, v0, v1;
    if (!bounds.h.cellsMeeting(reach.lo[0] - pointSlack(reach.lo[0]), reach.hi[0] + pointSlack(reach.hi[0]), h0, h1) ||
        !bounds.v.cellsMeeting(reach.lo[1] - pointSlack(reach.lo[1]), reach.hi[1] + pointSlack(reach.hi[1]), v0, v1))
      continue;
    for (long long h = h0; h <= h1; ++h)
      for (long long v = v0; v <= v1; ++v) cellEntries.push_back(CellEntry{h, v, static_cast<uint32_t>(t)});
  }
  std::sort(cellEntries.begin(), cellEntries.end(), [](const CellEntry& a, const CellEntry& b) {
    return a.h != b.h ? a.h < b.h : a.v != b.v ? a.v < b.v : a.triangle < b.triangle;
  });
}

void CubeZoneStaticShadows::removeHiddenTriangles(const Receiver& receiver, int face,
                                                  std::vector<Float3>& points) const {
  Float3 probe = hiddenPartProbe(face);
  size_t kept = 0;
  for (size_t t = 0; t + 3 <= points.size(); t += 3) {
    Float3 probes[3];
    for (int i = 0; i < 3; ++i) probes[i] = points[t + i] + receiver.position + probe;
    bool hidden = false;
    grid.forEachAtPoint(probes[0],
                        [&](uint32_t caster) { hidden = hidden || isHidden(grid.casters()[caster], probes); });
    for (uint32_t caster : grid.irregularCasters()) hidden = hidden || isHidden(grid.casters()[caster], probes);
    if (hidden) continue;
    std::copy(points.begin() + t, points.begin() + t + 3, points.begin() + kept);
    kept += 3;
  }
  points.resize(kept);
}

// As CubeZone::containsPoint answers for all three probes.
bool CubeZoneStaticShadows::isHidden(const ShadowCaster& caster, const Float3 probes[3]) const {
  if (!caster.collidable) return false;
  for (int i = 0; i < 3; ++i)
    if (!(caster.min <= probes[i] && probes[i] <= caster.max)) return false;
  return true;
}

void computeStaticShadows(CubeZone& receiver, const std::vector<const CubeZone*>& casters, const CubeTypeManager& types,
                          const Float3& light) {
  ShadowCasterGrid grid(casters, types);
  CubeZoneStaticShadows(grid, light).computeStaticShadows(receiver);
}
