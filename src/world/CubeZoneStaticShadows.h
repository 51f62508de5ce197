#pragma once
// Static shadows of a cube zone against a list of casting zones and a point
// light: which faces look away from the light (fully shadowed), and which
// parts of the others lie in a caster's shadow, as triangles on the face
// (three points each, relative to the zone's centre). The result is stored
// with the zone; nothing is drawn here.
//
// Per face that the light reaches: every caster whose eight corners lie
// between the light and the face's plane is projected onto the plane (the
// twelve triangles of its box are its shadow); the face's grid of 10 x 10
// cells is refined into shadowed quads and border triangles (ShadowCells);
// triangles on a part of the face that an adjoining collidable zone covers
// are dropped. The light always lies outside every face it reaches, so a
// caster's x and z corners that reach through the receiver's x or z planes
// are pulled onto them; no such adjustment is made for y, so a caster that
// straddles a horizontal plane casts nothing on it.
//
// Only the casters that can reach a face are projected: they are found
// through a grid (ShadowCasterGrid) inside the cone from the light through
// the face, and triangles that cannot hold a point the face tests are left
// out. The results are those of projecting every caster, byte for byte.

#include <cstdint>
#include <limits>
#include <vector>

#include "ShadowCasterGrid.h"
#include "support/BasicVector.h"

class CubeTypeManager;
class CubeZone;

// Building blocks of the computation, one step each, in world units.

// The face (shadow face order) looks away from the light: the light is not
// strictly in front of its plane.
bool isFaceFullyShadowed(int face, const Float3& min, const Float3& max, const Float3& light);
// The eight corners of a box given by its min and max, in the computation's
// corner order.
void shadowBoxCorners(const Float3& min, const Float3& max, Float3 corners[8]);
// One coordinate (x or z) of a caster's corner, pulled onto the receiver's
// plane on that axis where the caster reaches through it towards the light.
float pulledOntoPlanes(float corner, float receiverMin, float receiverMax, float casterMin, float casterMax,
                       float light);
// The corner as seen from receiver face `face`: x pulled for the x faces, z
// for the z faces.
Float3 cornerForFace(int face, const Float3& corner, const Float3& receiverMin, const Float3& receiverMax,
                     const Float3& casterMin, const Float3& casterMax, const Float3& light);
// The corner lies between the light and the face's plane (on the plane
// included, level with the light not: it would project to infinity).
bool isCornerBeforePlane(int face, float corner, float plane, float light);
// The corner projected from the light onto the plane at `plane` along `axis`.
Float3 projectOntoPlane(const Float3& corner, int axis, float plane, const Float3& light);
// The same relative to the receiver's centre; false when that is not a
// finite point.
bool projectCorner(const Float3& corner, int axis, float plane, const Float3& light, const Float3& receiverPosition,
                   Float3& projected);
// Appends the two triangles of box face `boxFace` (-x, +x, -y, +y, -z, +z)
// of the projected corners to a list of points.
template <typename Points, typename Point>
void addProjectedBoxFace(int boxFace, Points& target, const Point corners[8]) {
  static const int boxFaceTriangles[6][6] = {{1, 7, 4, 1, 6, 7}, {0, 2, 5, 0, 5, 3}, {2, 4, 7, 2, 7, 5},
                                             {0, 6, 1, 0, 3, 6}, {3, 5, 7, 3, 7, 6}, {0, 1, 4, 0, 4, 2}};
  for (int corner : boxFaceTriangles[boxFace]) target.push_back(corners[corner]);
}
// The offset of the hidden-part probes: 0.1 out of the face.
Float3 hiddenPartProbe(int face);

class CubeZoneStaticShadows {
 public:
  // Shadows of the casters of `casters` (which must outlive this) from a
  // light at `light`.
  CubeZoneStaticShadows(const ShadowCasterGrid& casters, const Float3& light);
  // Replaces the receiver's six triangle lists and six fully shadowed
  // flags. The receiver may be among the casters: it is recognised by
  // identity and casts nothing on itself.
  void computeStaticShadows(CubeZone& receiver);

 private:
  struct Receiver;
  struct FaceBounds;
  struct Cone;
  void shadowFace(const Receiver& receiver, int face, std::vector<Float3>& out);
  void gatherCasterTriangles(const Receiver& receiver, int face, const FaceBounds& bounds);
  bool coneOfFace(const Receiver& receiver, int face, const FaceBounds& bounds, Cone& cone) const;
  struct CasterProjection {
    float plane = std::numeric_limits<float>::quiet_NaN();  // none made yet
    bool valid = false;
    Float2 onPlane[8];  // h and v of each corner's projection, world coordinates
  };
  bool mayCast(const Receiver& receiver, int face, const ShadowCaster& caster, const Cone& cone) const;
  void project(const Receiver& receiver, int face, const ShadowCaster& caster, CasterProjection& projection) const;
  void addCasterTriangles(const Receiver& receiver, int face, const FaceBounds& bounds, uint32_t caster,
                          const Cone* cone);
  void walkCells(int face, float c, const FaceBounds& bounds, std::vector<Float3>& out);
  void fileTrianglesInCells(const FaceBounds& bounds);
  void removeHiddenTriangles(const Receiver& receiver, int face, std::vector<Float3>& points) const;
  bool isHidden(const ShadowCaster& caster, const Float3 probes[3]) const;

  const ShadowCasterGrid& grid;
  Float3 light;
  // Scratch, kept from one face to the next.
  std::vector<Float2> casterTriangles;  // of the current face: three points each
  std::vector<uint32_t> seen;           // per caster: the search that last met it
  uint32_t search = 0;
  struct CellEntry {
    long long h, v;
    uint32_t triangle;
  };
  std::vector<CellEntry> cellEntries;
  std::vector<Float2> cellTriangles;
  std::vector<Float3> faceTriangles[6];
  // Per caster and face (caster * 6 + face), the last projection made.
  std::vector<CasterProjection> projections;
};

// One receiver against a list of casters, with a grid made for them.
void computeStaticShadows(CubeZone& receiver, const std::vector<const CubeZone*>& casters, const CubeTypeManager& types,
                          const Float3& light);
