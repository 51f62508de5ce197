/*
 * Runs geometry passes over ObjModelData, whose triangles store vertex and normal numbers counting
 * from 1: scaling, facet normals, smoothed vertex normals, welding of nearby vertices, and a
 * segment-against-triangle crossing test. glmVertexNormals and glmSegmentCrossing both read each
 * triangle's findex, so glmFacetNormals must run before them. Intermediate arithmetic is done in
 * double through Vec. TrianglesPerVertex indexes the triangles by vertex, VertexNormals decides
 * which triangles share a normal at each vertex, and Welder buckets vertices into hashed grid
 * cells to find close ones.
 */
#include "ObjGeometry.h"

#include <cmath>
#include <functional>
#include <iostream>
#include <unordered_map>

namespace {

struct Vec {
  double x, y, z;
};

Vec toVec(const Float3& p) { return {p.x(), p.y(), p.z()}; }
Vec operator-(const Vec& a, const Vec& b) { return {a.x - b.x, a.y - b.y, a.z - b.z}; }
Vec operator+(const Vec& a, const Vec& b) { return {a.x + b.x, a.y + b.y, a.z + b.z}; }
Vec operator*(const Vec& a, double s) { return {a.x * s, a.y * s, a.z * s}; }
double dot(const Vec& a, const Vec& b) { return a.x * b.x + a.y * b.y + a.z * b.z; }
Vec cross(const Vec& a, const Vec& b) { return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x}; }

// The unit vector of `v`; (0, 0, 0) for a zero vector.
Float3 unit(const Vec& v) {
  double length = std::sqrt(dot(v, v));
  // A NaN length also fails the test, so it gives a zero vector too.
  if (!(length > 0.0)) return Float3(0.f, 0.f, 0.f);
  return Float3(v.x / length, v.y / length, v.z / length);
}

const Float3& vertexOf(const ObjModelData& model, const ObjTriangle& triangle, int corner) {
  return model.vertices[triangle.vindices[corner] - 1];
}

}  // namespace

void glmScale(ObjModelData& model, float scale) {
  for (Float3& vertex : model.vertices) vertex = vertex * scale;
}

void glmFacetNormals(ObjModelData& model) {
  // Rebuilt from scratch, with findex set in triangle order, so triangle i uses facet normal i.
  model.facetnorms.clear();
  model.facetnorms.reserve(model.triangles.size());
  for (ObjTriangle& triangle : model.triangles) {
    Vec p0 = toVec(vertexOf(model, triangle, 0));
    // The normal is (p1 - p0) x (p2 - p0), so counter-clockwise corners face the viewer. A
    // degenerate triangle gets a zero normal from unit.
    Vec normal = cross(toVec(vertexOf(model, triangle, 1)) - p0, toVec(vertexOf(model, triangle, 2)) - p0);
    triangle.findex = static_cast<int>(model.facetnorms.size());
    model.facetnorms.push_back(unit(normal));
  }
}

namespace {

// For every vertex, the triangles that use it, the last one first (each
// triangle goes to the front of its vertices' lists, in triangle order); a
// triangle that uses a vertex twice is listed twice.
class TrianglesPerVertex {
 public:
  // The extra slots exist because vertices count from 1 and each count goes into start[v + 1]. For
  // example, with two vertices and one triangle (1, 2, 2): the counts give [0, 0, 1, 2], the
  // prefix sums give [0, 0, 1, 3], vertex 1 gets [0, 1) and vertex 2 gets [1, 3).
  explicit TrianglesPerVertex(const ObjModelData& model) : start(model.vertices.size() + 2, 0) {
    for (const ObjTriangle& triangle : model.triangles)
      for (int vertex : triangle.vindices) start[vertex + 1]++;
    for (std::size_t i = 1; i < start.size(); ++i) start[i] += start[i - 1];
    entries.resize(start.back());
    // next[v] is the next free position in v's list.
    std::vector<int> next(start.begin(), start.end() - 1);
    // Walking the triangles backwards while writing forwards leaves each list in descending
    // triangle order.
    for (int t = static_cast<int>(model.triangles.size()) - 1; t >= 0; --t)
      for (int vertex : model.triangles[t].vindices) entries[next[vertex]++] = t;
  }
  const int* begin(int vertex) const { return entries.data() + start[vertex]; }
  const int* end(int vertex) const { return entries.data() + start[vertex + 1]; }

 private:
  std::vector<int> start;    // by vertex number; the list of v is [start[v], start[v + 1])
  std::vector<int> entries;  // triangle indices
};

class VertexNormals {
 public:
  VertexNormals(ObjModelData& model, float threshold) : model(model), threshold(threshold) {}

  // The normals at `vertex` of the triangles [first, last) that use it.
  void atVertex(int vertex, const int* first, const int* last) {
    // Each triangle is compared only with this reference, the first (highest-numbered) triangle in
    // the list, and never with the others.
    const Vec reference = facetOf(*first);
    Vec sum{0.0, 0.0, 0.0};
    sharing.clear();
    alone.clear();
    for (const int* triangle = first; triangle != last; ++triangle) {
      // With the 90° angle the threshold is about 0, so a triangle joins the average when its
      // facet is less than 90° from the reference.
      bool close = dot(facetOf(*triangle), reference) > threshold;
      (close ? sharing : alone).push_back(*triangle);
      if (close) sum = sum + facetOf(*triangle);
    }
    if (!sharing.empty()) {
      // All sharing triangles get one new normal, the normalised sum of their facet normals.
      int averaged = addNormal(unit(sum));
      for (int triangle : sharing) setNormal(triangle, vertex, averaged);
    }
    for (int triangle : alone)
      setNormal(triangle, vertex, addNormal(model.facetnorms[model.triangles[triangle].findex]));
  }

 private:
  Vec facetOf(int triangle) const { return toVec(model.facetnorms[model.triangles[triangle].findex]); }
  int addNormal(const Float3& normal) {
    model.normals.push_back(normal);
    // The returned number counts from 1, as nindices expects; drawing treats 0 as "no normal".
    return static_cast<int>(model.normals.size());
  }
  void setNormal(int triangle, int vertex, int normal) {
    ObjTriangle& t = model.triangles[triangle];
    for (int corner = 0; corner < 3; ++corner)
      if (t.vindices[corner] == vertex) t.nindices[corner] = normal;
  }

  ObjModelData& model;
  const double threshold;
  std::vector<int> sharing, alone;  // the triangles at the current vertex
};

}  // namespace

void glmVertexNormals(ObjModelData& model, float angle) {
  // Degrees become a cosine here, so a dot product of unit normals can be compared with it
  // directly.
  const float threshold = static_cast<float>(std::cos(angle * M_PI / 180.0));
  // The normals are cleared, so each call rebuilds them rather than appending.
  model.normals.clear();
  TrianglesPerVertex lists(model);
  VertexNormals normals(model, threshold);
  for (int vertex = 1; vertex <= static_cast<int>(model.vertices.size()); ++vertex) {
    // A vertex that no triangle uses gets no normal.
    if (lists.begin(vertex) == lists.end(vertex)) {
      std::cerr << "glmVertexNormals(): vertex w/o a triangle\n";
      continue;
    }
    normals.atVertex(vertex, lists.begin(vertex), lists.end(vertex));
  }
}

namespace {

// Cells of side epsilon: a vertex within epsilon of another lies in the
// same cell or a neighbouring one.
struct Cell {
  double x, y, z;
  bool operator==(const Cell& o) const { return x == o.x && y == o.y && z == o.z; }
};

struct CellHash {
  std::size_t operator()(const Cell& c) const {
    std::hash<double> h;
    // Mixes the hashes of the three coordinates so that cells differing on a single axis rarely
    // collide.
    return h(c.x) ^ (h(c.y) * 0x9E3779B97F4A7C15ull) ^ (h(c.z) * 0xC2B2AE3D27D4EB4Full);
  }
};

class Welder {
 public:
  explicit Welder(double epsilon) : epsilon(epsilon) {}

  // The number (from 1) of the kept vertex that `vertex` becomes.
  int keep(const Float3& vertex) {
    Cell cell = cellOf(vertex);
    int found = 0;
    // A vertex closer than epsilon on every axis lies at most one cell away on each axis, so the
    // 27 surrounding cells cover every candidate.
    for (double dx = -1; dx <= 1; ++dx)
      for (double dy = -1; dy <= 1; ++dy)
        for (double dz = -1; dz <= 1; ++dz) found = firstClose(vertex, {cell.x + dx, cell.y + dy, cell.z + dz}, found);
    // The lowest-numbered close vertex wins, whatever cell it is in, so the result does not depend
    // on the order the cells are searched.
    if (found != 0) return found;
    kept.push_back(vertex);
    // A newly kept vertex is registered only in its own cell.
    cells[cell].push_back(static_cast<int>(kept.size()));
    return static_cast<int>(kept.size());
  }

  std::vector<Float3> kept;

 private:
  Cell cellOf(const Float3& p) const {
    // Adding 0 turns -0 into 0, which hashes the same as the 0 it equals.
    return {std::floor(p.x() / epsilon) + 0.0, std::floor(p.y() / epsilon) + 0.0, std::floor(p.z() / epsilon) + 0.0};
  }
  bool close(const Float3& a, const Float3& b) const {
    // The test is strict and per axis (a box, not a sphere): with an epsilon of 0.01, (0, 0, 0)
    // and (0.009, 0.009, 0.009) merge.
    return std::fabs(a.x() - b.x()) < epsilon && std::fabs(a.y() - b.y()) < epsilon &&
           std::fabs(a.z() - b.z()) < epsilon;
  }
  // The lowest of `best` (0: none yet) and the kept vertices of `cell` close to `vertex`.
  int firstClose(const Float3& vertex, const Cell& cell, int best) const {
    auto found = cells.find(cell);
    if (found == cells.end()) return best;
    for (int number : found->second)
      if ((best == 0 || number < best) && close(vertex, kept[number - 1])) best = number;
    return best;
  }

  double epsilon;
  std::unordered_map<Cell, std::vector<int>, CellHash> cells;
};

}  // namespace

void glmWeld(ObjModelData& model, float epsilon) {
  Welder welder(epsilon);
  // Indexed by the old vertex number, which counts from 1, so slot 0 stays unused.
  std::vector<int> numbers(model.vertices.size() + 1, 0);
  for (std::size_t i = 0; i < model.vertices.size(); ++i) numbers[i + 1] = welder.keep(model.vertices[i]);
  for (ObjTriangle& triangle : model.triangles)
    for (int& vertex : triangle.vindices) vertex = numbers[vertex];
  // Only the vertices are replaced; the triangles' facet and normal indices are left unchanged.
  model.vertices.swap(welder.kept);
}

bool glmSegmentCrossing(const ObjModelData& model, const Float3& from, const Float3& to, Float3& out) {
  const Vec a = toVec(from), b = toVec(to);
  for (const ObjTriangle& triangle : model.triangles) {
    const Vec normal = toVec(model.facetnorms[triangle.findex]);
    const Vec p[3] = {toVec(vertexOf(model, triangle, 0)), toVec(vertexOf(model, triangle, 1)),
                      toVec(vertexOf(model, triangle, 2))};
    // Dotting with the facet normal gives each endpoint's signed distance from the triangle's
    // plane.
    double da = dot(a - p[0], normal), db = dot(b - p[0], normal);
    // When da equals db they share a sign or are both zero; a zero normal makes both zero, so
    // degenerate triangles are skipped. A single endpoint lying on the plane still passes.
    if ((da > 0 && db > 0) || (da < 0 && db < 0) || da == db) continue;  // one side, or in the plane
    // The fraction of the way from a to b: with da = 2 and db = -1 it is 2/3.
    Vec crossing = a + (b - a) * (da / (da - db));
    bool inside = true;
    // The crossing point must lie on the inner side of every edge, judged with the facet normal; a
    // point exactly on an edge counts as inside.
    for (int i = 0; i < 3 && inside; ++i) inside = dot(cross(p[(i + 1) % 3] - p[i], crossing - p[i]), normal) >= 0;
    if (!inside) continue;
    // The crossing reported is the first triangle's in model order, which need not be the one
    // nearest to `from`.
    out = Float3(crossing.x, crossing.y, crossing.z);
    return true;
  }
  return false;
}
