#pragma once
// The in-memory form of one OBJ model with its materials: plain data that
// the readers fill and the geometry steps change, without any GL work, so
// tools, tests and fuzzers use it without a window.
//
// Vertices, normals and texture coordinates are numbered from 1 in the
// triangles (as in the file); element i sits at index i - 1 of its list.

#include <string>
#include <vector>

#include "support/BasicVector.h"

struct ObjMaterial {
  std::string name;
  float diffuse[4] = {0.8f, 0.8f, 0.8f, 1.f};
  float ambient[4] = {0.2f, 0.2f, 0.2f, 1.f};
  float specular[4] = {0.f, 0.f, 0.f, 1.f};
  float shininess = 65.f;  // the OpenGL exponent, 0 to 128
  // The texture picture: the OBJ file's directory followed by the name the
  // library gives; empty for none. It is loaded when the model is prepared
  // for drawing.
  std::string textureFile;
  float textureScale[3] = {1.f, 1.f, 1.f};  // the first two multiply the texture coordinates
  bool hasAmbientMap = false;                // a "map_Ka" statement was seen
};

struct ObjTriangle {
  int vindices[3] = {0, 0, 0};  // from 1
  int nindices[3] = {0, 0, 0};  // from 1; 0 where the face gave none
  int tindices[3] = {0, 0, 0};  // from 1; 0 where the face gave none
  int findex = 0;               // its facet normal, from 0
};

struct ObjGroup {
  std::string name;
  int material = 0;            // index into materials
  std::vector<int> triangles;  // indices into triangles, from 0
};

struct ObjModelData {
  std::string path;             // the OBJ file name as given
  std::string materialLibrary;  // the MTL name the file gives, if any
  std::vector<Float3> vertices;
  std::vector<Float3> normals;
  std::vector<Float2> texcoords;  // (u, 1 - v) of the file's (u, v)
  std::vector<Float3> facetnorms;
  std::vector<ObjTriangle> triangles;
  // Empty without a library; else material 0 is "default".
  std::vector<ObjMaterial> materials;
  // In creation order: "default" first. Drawing and the model's group list
  // run newest first.
  std::vector<ObjGroup> groups;
};
