#pragma once
// Cube zones and script objects placed on the editor's lattice. Lattice
// points are integer positions in cube units: point p lies at the world
// position trunc(p x S) per component, S being the cube edge, and a world
// position w at the lattice point trunc(w / S). A box between two lattice
// corners is cut at region borders into one zone per region it covers, since
// a zone never crosses a region border.
//
// The editor's keys, the terrain generator and the script's cube creation all
// place through here.

#include <cstdint>
#include <string>

#include "support/BasicVector.h"

class WorldIndexator;

class ZonePlacer {
 public:
  // A box longer than this many cubes on an axis is refused: it could only be
  // cut into absurd numbers of pieces.
  static constexpr int64_t maxCubesPerAxis = int64_t(1) << 20;

  // `cubesPerRegion` is the configured number of cubes along a region edge
  // ("size_one_region"); the cube edge is the table's.
  ZonePlacer(WorldIndexator& table, int cubesPerRegion);

  // trunc(p x S) per component.
  Float3 worldPosition(const Int3& point) const;
  // trunc(w / S) per component (toward zero); a position beyond int's range
  // stops at the range's end, NaN gives 0.
  Int3 latticePoint(const Float3& position) const;

  // Fills the box between the lattice corners a and b (any two opposite
  // corners, different on every axis) with cubes of `cubeType`: one zone for
  // each region the box covers, x outermost, then y, then z. A box longer than
  // maxCubesPerAxis, or reaching beyond the region table's limits, is refused
  // with one line and nothing is placed. True when every zone was placed.
  bool placeZones(const Int3& a, const Int3& b, int cubeType);

  // A script object of `objectType` at the world position of `point`.
  // Nothing happens, with a line, when the game has no such type (it has
  // `objectTypeCount`) or the region table refuses the place (its line).
  bool placeObject(const Int3& point, int objectType, int objectTypeCount);
  // A script object standing on the ground of the lattice column (x, z)
  // (see groundPoint). Nothing happens where the column has no ground, nor
  // as placeObject refuses.
  bool placeObjectOnGround(int x, int z, int objectType, int objectTypeCount);
  // The lattice point on the ground of the column (x, z): the highest zone
  // top over the four cubes that meet at the column, snapped to the
  // lattice. False when none of them has ground. (A lattice point is a
  // corner of cubes, so it lies on the edge of every zone around it, where
  // a zone's own ground plan leaves it out: the cubes' centres are asked
  // instead.)
  bool groundPoint(int x, int z, Int3& point) const;

  // The script's "createCube": a box of `cubeType` between two corners given
  // as the script's numbers, rounded to the nearest lattice point (halves to
  // even). Corners equal on some axis make nothing. A cube type that does not
  // exist ends the program with the report naming "createCube" and the type;
  // corners that are not finite or lie beyond int's range are refused with
  // one line, as placeZones refuses too long a box.
  bool createCube(const double first[3], const double second[3], int cubeType);
  // The report of createCube for a cube type that does not exist.
  void checkScriptCubeType(int cubeType) const;

  int cubesPerRegion() const { return regionCubes; }
  WorldIndexator& table;

 private:
  // One zone between two corners that differ on every axis.
  bool placeZone(const Int3& c1, const Int3& c2, int cubeType);
  // Whether the table could grow to hold regions regionLo to regionHi
  // (region indices), as well as what it holds now.
  bool tableCouldHold(const Int3& regionLo, const Int3& regionHi) const;
  // Why the box from lo to hi cannot be placed ("" when it can).
  std::string boxProblem(const Int3& lo, const Int3& hi) const;

  int regionCubes;
};
