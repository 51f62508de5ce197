#include "ObjectModels.h"

#include <cstdio>

#include "../common/AssetFiles.h"

namespace object_models {

namespace {

// The gem's tip, its four equator corners (+x, +z, -x, -z) and its foot.
const float gemVertices[6][3] = {{0, 3, 0}, {1, 1.8f, 0}, {0, 1.8f, 1}, {-1, 1.8f, 0}, {0, 1.8f, -1}, {0, 0, 0}};
// Counter-clockwise seen from outside: four faces up to the tip, four down to the foot.
const int gemFaces[8][3] = {{1, 3, 2}, {1, 4, 3}, {1, 5, 4}, {1, 2, 5}, {6, 2, 3}, {6, 3, 4}, {6, 4, 5}, {6, 5, 2}};

std::string number(float value) {
  char text[32];
  std::snprintf(text, sizeof text, "%g", value);
  return text;
}

}  // namespace

std::string gemObj() {
  std::string text = "# Cubewright demo gem (written by tools/object_models)\nmtllib objects.mtl\n";
  for (const auto& v : gemVertices) text += "v " + number(v[0]) + " " + number(v[1]) + " " + number(v[2]) + "\n";
  text += "g gem\nusemtl gem\n";
  for (const auto& f : gemFaces)
    text += "f " + std::to_string(f[0]) + " " + std::to_string(f[1]) + " " + std::to_string(f[2]) + "\n";
  return text;
}

std::string materialLibrary() {
  return "# Cubewright demo objects (written by tools/object_models)\n"
         "newmtl gem\nKa 0.05 0.35 0.15\nKd 0.1 0.85 0.35\nKs 0.9 0.9 0.9\nNs 600\n";
}

bool writeAll(const std::string& directory) {
  return writeTextFile(directory + "/gem.obj", gemObj()) && writeTextFile(directory + "/objects.mtl", materialLibrary());
}

}  // namespace object_models
