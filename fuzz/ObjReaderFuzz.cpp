// Feeds arbitrary text to the OBJ and MTL readers: the input up to its first
// NUL byte is the OBJ file, the rest (when there is a NUL) is the material
// library that any "mtllib" statement names. Every input must either be
// refused with a ModelFileError or give a model whose every index points
// inside its lists; the model then goes through the steps that prepare it
// for drawing (scale, normals, welding) and a collision query, after which
// every index and normal must still be sound. Anything else (a crash, a
// sanitizer report, a failed check, an abort below) is a finding.

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "support/ModelTextScanner.h"
#include "support/ObjGeometry.h"
#include "support/ObjReader.h"

namespace {

[[noreturn]] void broken(const char* what) {
  std::fprintf(stderr, "fuzz check failed: %s\n", what);
  std::abort();
}

bool finite(const Float3& v) { return std::isfinite(v.x()) && std::isfinite(v.y()) && std::isfinite(v.z()); }

void checkIndices(const ObjModelData& model) {
  const int vertices = int(model.vertices.size()), normals = int(model.normals.size());
  const int texcoords = int(model.texcoords.size()), facets = int(model.facetnorms.size());
  for (const ObjTriangle& t : model.triangles)
    for (int i = 0; i < 3; ++i) {
      if (t.vindices[i] < 1 || t.vindices[i] > vertices) broken("vertex index");
      if (t.nindices[i] < 0 || t.nindices[i] > normals) broken("normal index");
      if (t.tindices[i] < 0 || t.tindices[i] > texcoords) broken("texture coordinate index");
      if (facets > 0 && (t.findex < 0 || t.findex >= facets)) broken("facet index");
    }
  if (model.groups.empty() || model.groups[0].name != "default") broken("no default group");
  for (const ObjGroup& group : model.groups) {
    if (!model.materials.empty() && (group.material < 0 || group.material >= int(model.materials.size())))
      broken("group material");
    for (int triangle : group.triangles)
      if (triangle < 0 || triangle >= int(model.triangles.size())) broken("group triangle");
  }
  for (const Float3& v : model.vertices)
    if (!finite(v)) broken("vertex not finite");
}

void prepare(ObjModelData& model) {
  glmScale(model, 0.3f);
  glmFacetNormals(model);
  glmVertexNormals(model, 90.f);
  for (const Float3& n : model.normals)
    if (!finite(n)) broken("normal not finite");
  for (const ObjTriangle& t : model.triangles)
    for (int n : t.nindices)
      if (n < 1) broken("a corner without a normal");
  checkIndices(model);
  glmWeld(model, 0.05f);
  checkIndices(model);
  Float3 out;
  if (glmSegmentCrossing(model, Float3(-1e3f, 0.1f, 0.2f), Float3(1e3f, 0.3f, -0.1f), out) && !finite(out))
    broken("crossing not finite");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string input(reinterpret_cast<const char*>(data), size);
  const std::string::size_type split = input.find('\0');
  const std::string obj = input.substr(0, split);
  ModelFileSource source = [&](const std::string& path, std::string& text) {
    if (path == "fuzz.obj") {
      text = obj;
      return true;
    }
    if (split == std::string::npos) return false;
    text = input.substr(split + 1);
    return true;
  };
  ObjModelData model;
  try {
    model = glmReadOBJ("fuzz.obj", source);
  } catch (const ModelFileError&) {
    return 0;
  }
  checkIndices(model);
  prepare(model);
  return 0;
}
