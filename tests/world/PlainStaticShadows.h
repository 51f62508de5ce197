#pragma once
// The static shadow computation written as plainly as it can be: every
// caster projected onto every face, every cell of every face walked with
// every caster triangle, every caster asked about every hidden part. It
// shares the cell refinement and the one-line steps with the engine and
// nothing of how the engine finds what matters, so the engine's results are
// held against it byte for byte (tests and benchmarks).

#include <vector>

#include "src/world/CubeTypeManager.h"
#include "src/world/CubeZone.h"
#include "src/world/CubeZoneStaticShadows.h"
#include "src/world/ShadowCells.h"
#include "support/FatalReport.h"

namespace plain_shadows {

// Corner i of a box of centre o and half extents h is o + (sx hx, sy hy, sz hz).
inline void boxCorners(const Float3& o, const Float3& h, Float3 corners[8]) {
  static const float signs[8][3] = {{1, 1, 1},   {-1, 1, 1},  {1, -1, 1},  {1, 1, -1},
                                    {-1, -1, 1}, {1, -1, -1}, {-1, 1, -1}, {-1, -1, -1}};
  for (int i = 0; i < 8; ++i) corners[i] = o + Float3(signs[i][0] * h.x(), signs[i][1] * h.y(), signs[i][2] * h.z());
}

// Appends to the caster triangles of each face the twelve triangles of one
// caster, on the faces where all eight of its corners project.
inline void projectCaster(const CubeZone& caster, const Float3& min, const Float3& max, const Float3& position,
                          const Float3& light, std::vector<Float3> (&shadowTrianglesForEachFace)[6]) {
  Float3 half = caster.size * 0.5f, corners[8];
  boxCorners(caster.position, half, corners);
  Float3 casterMin = caster.position - half, casterMax = caster.position + half;
  bool invalid[6] = {};
  std::vector<Float3> tmpShadowTrianglesForEachFace[6];
  for (const Float3& corner : corners)
    for (int face = 0; face < 6; ++face) {
      int a = shadowFaceFrames[face].normalAxis;
      float plane = shadowFaceFrames[face].positive ? max[a] : min[a];
      Float3 seen = cornerForFace(face, corner, min, max, casterMin, casterMax, light);
      if (!isCornerBeforePlane(face, seen[a], plane, light[a])) invalid[face] = true;
      Float3 projected;
      if (!projectCorner(seen, a, plane, light, position, projected)) invalid[face] = true;
      tmpShadowTrianglesForEachFace[face].push_back(projected);
    }
  for (int i = 0; i < 6; ++i) {
    CHECK(tmpShadowTrianglesForEachFace[i].size() == 8);
    if (invalid[i]) continue;
    for (int boxFace = 0; boxFace < 6; ++boxFace)
      addProjectedBoxFace(boxFace, shadowTrianglesForEachFace[i], tmpShadowTrianglesForEachFace[i].data());
  }
}

// Every cell of the face, with every caster triangle in 2D.
inline void walkFace(int face, const Float3& half, const std::vector<Float3>& casterTriangles,
                     std::vector<Float3>& triangleVectorTmp2) {
  const ShadowFaceFrame& frame = shadowFaceFrames[face];
  std::vector<Float2> triangleVectorTmp;
  for (const Float3& point : casterTriangles)
    triangleVectorTmp.push_back(Float2(point[frame.hAxis], point[frame.vAxis]));
  CHECK(triangleVectorTmp.size() % 6 == 0);
  float c = frame.positive ? half[frame.normalAxis] : -half[frame.normalAxis];
  ShadowGridAxis h(half[frame.hAxis]), v(half[frame.vAxis]);
  for (long long i = 0; i < h.cellCount(); ++i)
    for (long long j = 0; j < v.cellCount(); ++j) {
      ShadowCellSpan sh = h.cell(i), sv = v.cell(j);
      if (sh.hasWidth() && sv.hasWidth())
        shadowCell(triangleVectorTmp2, c, triangleVectorTmp, face, sh.min, sh.max, sv.min, sv.max);
    }
  CHECK(triangleVectorTmp2.size() % 3 == 0);
}

// Drops the triangles whose three probes some zone of the list contains.
inline void removeHidden(int face, const Float3& position, const std::vector<const CubeZone*>& zones,
                         CubeTypeManager& types, std::vector<Float3>& triangles) {
  Float3 d = hiddenPartProbe(face);
  std::vector<Float3> kept;
  for (size_t t = 0; t + 3 <= triangles.size(); t += 3) {
    bool hidden = false;
    for (const CubeZone* zone : zones) {
      bool all = true;
      for (int i = 0; i < 3 && all; ++i) all = zone->containsPoint(triangles[t + i] + position + d, types);
      if (all) {
        hidden = true;
        break;
      }
    }
    if (!hidden) kept.insert(kept.end(), triangles.begin() + t, triangles.begin() + t + 3);
  }
  triangles = kept;
}

}  // namespace plain_shadows

// The computation for one receiver, every step taken literally.
inline void plainStaticShadows(CubeZone& receiver, const std::vector<const CubeZone*>& casters, CubeTypeManager& types,
                               const Float3& light) {
  Float3 half = receiver.size * 0.5f;
  Float3 min = receiver.position - half, max = receiver.position + half;
  for (int face = 0; face < 6; ++face) receiver.faceFullyShadowed[face] = isFaceFullyShadowed(face, min, max, light);
  std::vector<Float3> shadowTrianglesForEachFace[6];
  for (const CubeZone* caster : casters)
    if (caster != &receiver)
      plain_shadows::projectCaster(*caster, min, max, receiver.position, light, shadowTrianglesForEachFace);
  CHECK(shadowTrianglesForEachFace[0].size() % 6 == 0);
  std::vector<Float3> lists[6];
  for (int face = 0; face < 6; ++face)
    if (!receiver.faceFullyShadowed[face])
      plain_shadows::walkFace(face, half, shadowTrianglesForEachFace[face], lists[face]);
  for (int face = 0; face < 6; ++face)
    plain_shadows::removeHidden(face, receiver.position, casters, types, lists[face]);
  receiver.setShadowTriangles(lists);
}
