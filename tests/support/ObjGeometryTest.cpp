// The steps between reading a model and drawing it: facet and vertex
// normals, welding, and the segment test behind model collision.

#include <gtest/gtest.h>

#include <cmath>

#include "support/ObjGeometry.h"
#include "tests/common/ModelTesting.h"

namespace {

// A model of the given vertices and triangles (vertex numbers from 1).
ObjModelData modelOf(const std::vector<Float3>& vertices, const std::vector<std::vector<int>>& triangles) {
  ObjModelData model;
  model.vertices = vertices;
  for (const std::vector<int>& corners : triangles) {
    ObjTriangle triangle;
    for (int i = 0; i < 3; ++i) triangle.vindices[i] = corners[i];
    model.triangles.push_back(triangle);
  }
  return model;
}

void expectNear(const Float3& expected, const Float3& actual, const std::string& what) {
  for (int i = 0; i < 3; ++i) EXPECT_NEAR(expected[i], actual[i], 1e-6f) << what << " component " << i;
}

Float3 normalAt(const ObjModelData& model, int triangle, int corner) {
  return model.normals[model.triangles[triangle].nindices[corner] - 1];
}

TEST(ObjGeometry, FacetNormalsAreUnitAndNeverNaN) {
  ObjModelData model = modelOf({Float3(0.f, 0.f, 0.f), Float3(2.f, 0.f, 0.f), Float3(0.f, 2.f, 0.f),
                                Float3(1e30f, 0.f, 0.f), Float3(0.f, 1e30f, 0.f), Float3(4.f, 0.f, 0.f)},
                               {{1, 2, 3}, {1, 3, 2}, {1, 4, 5}, {1, 2, 6}, {2, 2, 2}});
  glmFacetNormals(model);
  ASSERT_EQ(5u, model.facetnorms.size());
  for (int t = 0; t < 5; ++t) EXPECT_EQ(t, model.triangles[t].findex);
  EXPECT_EQ(Float3(0.f, 0.f, 1.f), model.facetnorms[0]) << "counter-clockwise seen from +z";
  EXPECT_EQ(Float3(0.f, 0.f, -1.f), model.facetnorms[1]);
  EXPECT_EQ(Float3(0.f, 0.f, 1.f), model.facetnorms[2]) << "coordinates whose products overflow a float";
  EXPECT_EQ(Float3(0.f, 0.f, 0.f), model.facetnorms[3]) << "no area";
  EXPECT_EQ(Float3(0.f, 0.f, 0.f), model.facetnorms[4]);
}

TEST(ObjGeometry, VertexNormalsAreSharedWithinNinetyDegreesOfTheReference) {
  // Around vertex 1: two triangles flat in z = 0 (facing +z), one tilted 45
  // degrees (facing -y and +z) and one upright (facing -y).
  ObjModelData model = modelOf({Float3(0.f, 0.f, 0.f), Float3(1.f, 0.f, 0.f), Float3(0.f, -1.f, 0.f),
                                Float3(-1.f, 0.f, 0.f), Float3(0.f, 1.f, 1.f), Float3(0.f, 0.f, 1.f),
                                Float3(5.f, 5.f, 5.f)},
                               {{1, 3, 2}, {1, 4, 3}, {1, 2, 5}, {1, 6, 4}});
  model.normals.push_back(Float3(9.f, 9.f, 9.f));  // as read from a file: replaced
  glmFacetNormals(model);
  testing::internal::CaptureStderr();
  glmVertexNormals(model, 90.f);
  EXPECT_EQ("glmVertexNormals(): vertex w/o a triangle\n", testing::internal::GetCapturedStderr()) << "vertex 7";

  const float h = std::sqrt(0.5f);
  const Float3 flat(0.f, 0.f, 1.f), tilted(0.f, -h, h), upright(0.f, -1.f, 0.f);
  expectNear(tilted, model.facetnorms[2], "the tilted facet");
  expectNear(upright, model.facetnorms[3], "the upright facet");
  // At vertex 1 the reference is the last triangle using it, the upright
  // one: the tilted one lies within 90 degrees and shares the normalised
  // sum; the flat ones stand at exactly 90 degrees and keep their own.
  const Float3 uprightAndTilted = Float3(0.f, -1.f - h, h) / std::sqrt((1.f + h) * (1.f + h) + h * h);
  expectNear(uprightAndTilted, normalAt(model, 3, 0), "upright triangle at vertex 1");
  expectNear(uprightAndTilted, normalAt(model, 2, 0), "tilted triangle at vertex 1");
  EXPECT_EQ(model.triangles[3].nindices[0], model.triangles[2].nindices[0]) << "one shared normal";
  expectNear(flat, normalAt(model, 0, 0), "first flat triangle at vertex 1");
  expectNear(flat, normalAt(model, 1, 0), "second flat triangle at vertex 1");
  // At vertex 2 the tilted triangle is the reference and the flat one shares.
  const Float3 tiltedAndFlat = Float3(0.f, -h, 1.f + h) / std::sqrt(h * h + (1.f + h) * (1.f + h));
  expectNear(tiltedAndFlat, normalAt(model, 0, 2), "flat triangle at vertex 2");
  expectNear(tiltedAndFlat, normalAt(model, 2, 1), "tilted triangle at vertex 2");
  // At vertex 4 the upright reference leaves the flat triangle alone.
  expectNear(upright, normalAt(model, 3, 2), "upright triangle at vertex 4");
  expectNear(flat, normalAt(model, 1, 1), "flat triangle at vertex 4");
  // Vertex 1 makes three normals, 2, 3, 5 and 6 one each, 4 two.
  EXPECT_EQ(9u, model.normals.size());
  for (const Float3& normal : model.normals) EXPECT_NEAR(1.f, normal.length(), 1e-6f);
}

TEST(ObjGeometry, VertexNormalsAtAVertexOfDegenerateTrianglesAreZeroNotNaN) {
  ObjModelData model = modelOf({Float3(0.f, 0.f, 0.f), Float3(1.f, 0.f, 0.f)}, {{1, 1, 2}});
  glmFacetNormals(model);
  glmVertexNormals(model, 90.f);
  for (int corner = 0; corner < 3; ++corner) EXPECT_EQ(Float3(0.f, 0.f, 0.f), normalAt(model, 0, corner));
}

TEST(ObjGeometry, WeldingKeepsTheFirstCloseVertexAndRenumbers) {
  ObjModelData model = modelOf({Float3(0.f, 0.f, 0.f), Float3(0.05f, 0.f, 0.f), Float3(0.15f, 0.f, 0.f),
                                Float3(0.08f, 0.f, 0.f), Float3(0.f, 0.1f, 0.f), Float3(-0.05f, 0.05f, -0.09f)},
                               {{1, 2, 3}, {4, 5, 6}});
  glmWeld(model, 0.1f);
  // 2 is close to 1; 3 is close to 2 only, which was not kept; 4 is close
  // to 1 and 3 and takes the first; 5 is 0.1 from 1, not closer; 6 is close to 1.
  EXPECT_EQ((std::vector<Float3>{Float3(0.f, 0.f, 0.f), Float3(0.15f, 0.f, 0.f), Float3(0.f, 0.1f, 0.f)}),
            model.vertices);
  EXPECT_EQ((std::vector<int>{1, 1, 2}), std::vector<int>(model.triangles[0].vindices, model.triangles[0].vindices + 3));
  EXPECT_EQ((std::vector<int>{1, 3, 1}), std::vector<int>(model.triangles[1].vindices, model.triangles[1].vindices + 3));
}

TEST(ObjGeometry, WeldingManyScatteredVerticesKeepsThemAll) {
  // Far apart for the tolerance: every vertex is kept, in order (a pairwise
  // comparison would take minutes here).
  std::vector<Float3> vertices;
  for (int i = 0; i < 200000; ++i) vertices.push_back(Float3(float(i % 100) * 2000.f, float(i / 100) * 2000.f, 0.f));
  ObjModelData model = modelOf(vertices, {{1, 2, 200000}});
  glmWeld(model, 1000.f);
  EXPECT_EQ(vertices, model.vertices);
  EXPECT_EQ(200000, model.triangles[0].vindices[2]);
}

TEST(ObjGeometry, SegmentCrossingFindsTheFirstTriangleCrossed) {
  ObjModelData model = modelOf({Float3(0.f, 0.f, 0.f), Float3(4.f, 0.f, 0.f), Float3(0.f, 4.f, 0.f),
                                Float3(0.f, 0.f, 2.f), Float3(4.f, 0.f, 2.f), Float3(0.f, 4.f, 2.f)},
                               {{1, 2, 3}, {4, 5, 6}, {1, 1, 2}});
  glmFacetNormals(model);
  Float3 out(-7.f, -7.f, -7.f);
  EXPECT_TRUE(glmSegmentCrossing(model, Float3(1.f, 1.f, -1.f), Float3(1.f, 1.f, 3.f), out));
  EXPECT_EQ(Float3(1.f, 1.f, 0.f), out);
  EXPECT_TRUE(glmSegmentCrossing(model, Float3(1.f, 2.f, 3.f), Float3(1.f, 2.f, 1.f), out));
  EXPECT_EQ(Float3(1.f, 2.f, 2.f), out) << "from the other side";
  const Float3 misses[][2] = {
      {Float3(3.f, 3.f, -1.f), Float3(3.f, 3.f, 3.f)},   // beside the triangles' hypotenuse
      {Float3(1.f, 1.f, 0.5f), Float3(1.f, 1.f, 1.5f)},  // between them
      {Float3(-1.f, 1.f, 1.f), Float3(5.f, 1.f, 1.f)},   // parallel
  };
  out = Float3(-7.f, -7.f, -7.f);
  for (const auto& segment : misses) EXPECT_FALSE(glmSegmentCrossing(model, segment[0], segment[1], out));
  EXPECT_EQ(Float3(-7.f, -7.f, -7.f), out) << "left alone";
}

}  // namespace
