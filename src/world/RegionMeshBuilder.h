#pragma once
// Turns the cube zones of a region into textured quads (and shadow
// triangles) in a mesh collector: faces that touch a collidable zone of the
// same region are left out, faces in full shadow get the darker texture, and
// partial shadows are laid over the faces as half-transparent triangles.
// Textures are the cube texture table's ids; the table must hold the
// textures of the region's types before the mesh is built
// (CubeTextureTable::loadTexturesFor).
//
// A face is hidden when one other zone of the region contains all four of
// its probes (points 0.5 world units out of the face's corners). The boxes of
// the collidable zones that may contain a point are found through a grid
// over the region, built once per region, so building a region's mesh grows
// about linearly with its zones rather than with their square.

#include <vector>

#include "support/BasicVector.h"

class CubeTextureTable;
class CubeTypeManager;
class CubeZone;
class MeshCollector;

// Whether meshes get their shadow triangles; true at start. Whoever changes
// it drops every region's mesh so that all are rebuilt, and whoever builds
// meshes passes it to the builder.
extern bool drawShadows;

class RegionMeshBuilder {
 public:
  // `regionZones` are all zones of the region; they must stay unchanged while
  // the builder is used. `sizeOneCube` is the edge of one cube in world
  // units; `withShadows` adds the shadow triangles.
  RegionMeshBuilder(const std::vector<CubeZone>& regionZones, CubeTypeManager& types,
                    const CubeTextureTable& textures, float sizeOneCube, bool withShadows);

  // Adds one zone of the region (an element of regionZones) to `mesh`; a
  // zone whose cube type no longer exists adds nothing. Marks the type used.
  void addZone(const CubeZone& zone, MeshCollector& mesh) const;
  // Adds every zone of the region, in list order, with room made for them
  // first.
  void addAllZones(MeshCollector& mesh) const;

 private:
  // A collidable zone's box, computed exactly as CubeZone::containsPoint
  // computes it.
  struct Box {
    Float3 min, max;
    const CubeZone* zone;
  };

  // The probe coordinates of a zone along the axes its faces lie in, and
  // their cells.
  struct ProbeSpan {
    Float3 low, high;
    int first[3], count[3];
  };
  ProbeSpan probeSpan(const CubeZone& zone, const Float3& half) const;
  bool isFaceHidden(const CubeZone& zone, int face, const Float3& half, const ProbeSpan& span) const;
  // True when a box of the cell other than the zone's own holds the box from
  // `low` to `high`.
  bool cellHides(int cell, const CubeZone& zone, const Float3& low, const Float3& high) const;
  // A coordinate's position along an axis, in cells from gridMin.
  float cellPosition(int axis, float value) const { return (value - gridMin[axis]) * inverseCellSize[axis]; }
  // The cells a coordinate on one axis is looked up in: the first, and in
  // `count` how many (2 when it lies on the border of two cells, 0 outside
  // the grid). Positions are not negative inside the grid, so truncating
  // floors them; one that is not a number comes from infinite bounds, where
  // the axis has a single cell.
  int cellRange(int axis, float value, int& count) const {
    count = 0;
    if (!(value >= gridMin[axis] && value <= gridMax[axis])) return -1;
    float position = cellPosition(axis, value);
    int last = cellCount[axis] - 1;
    int cell = !(position > 0.f) ? 0 : position >= last ? last : static_cast<int>(position);
    count = cell > 0 && cell == position ? 2 : 1;
    return cell - (count - 1);
  }
  // The last cell a box reaching `value` on one axis is held in: the cell
  // of `value`, or the one below when `value` lies on their border.
  int farCellOf(int axis, float value) const;
  void buildGrid();
  // The boxes of the collidable zones that can contain a point, with gridMin
  // and gridMax set around them.
  std::vector<Box> collidableBoxes();
  void sizeGrid(int zoneCount);
  void fillGrid(const std::vector<Box>& boxes);
  void addShadowTriangles(const CubeZone& zone, MeshCollector& mesh) const;
  void reserveRoom(MeshCollector& mesh) const;

  const std::vector<CubeZone>& zones;
  CubeTypeManager& types;
  const CubeTextureTable& textures;
  float sizeOneCube;
  bool withShadows;
  // The boxes by grid cell: those of cell c are cellBoxes[cellStart[c]] to
  // cellBoxes[cellStart[c + 1] - 1], a box repeated in every cell it touches.
  Float3 gridMin, gridMax, cellSize, inverseCellSize;
  int cellCount[3] = {0, 0, 0};
  std::vector<int> cellStart;
  std::vector<Box> cellBoxes;
};
