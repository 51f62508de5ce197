#pragma once
// The steps that turn a model as read into a model ready to draw: scale,
// facet and vertex normals, welding, and the segment test behind model
// collision. Plain arithmetic on ObjModelData, in double precision inside so
// that large coordinates never overflow into infinities or NaN.

#include "support/ObjModelData.h"

// Multiplies every vertex coordinate by `scale`.
void glmScale(ObjModelData& model, float scale);

// One unit normal per triangle, (p1 - p0) x (p2 - p0) normalised; a
// triangle without area gets (0, 0, 0). Sets every triangle's findex.
void glmFacetNormals(ObjModelData& model);

// Smooth normals: at each vertex, the triangles whose facet normal lies
// within `angle` degrees of the vertex's reference triangle share their
// averaged normal, the others keep their facet normal. Replaces the normals
// read from the file. Needs the facet normals.
void glmVertexNormals(ObjModelData& model, float angle);

// Replaces every vertex whose coordinates each differ by less than `epsilon`
// from those of a vertex kept before it by the first such kept vertex, and
// renumbers the triangles. Linear in the number of vertices.
void glmWeld(ObjModelData& model, float epsilon);

// True when the segment from `from` to `to` crosses one of the triangles;
// `out` is then the crossing point on the first one found. Needs the facet
// normals.
bool glmSegmentCrossing(const ObjModelData& model, const Float3& from, const Float3& to, Float3& out);
