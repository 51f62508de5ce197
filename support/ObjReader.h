#pragma once
// Reads the subset of Wavefront OBJ the engine draws into ObjModelData, in
// two passes over the text: the first counts, creates the groups and reads
// the material library; the second fills vertices, texture coordinates,
// normals and triangles. Faces become fans of triangles.
//
// Every problem throws a ModelFileError naming the file and the line: a
// missing file, a face index of 0 or beyond what the file holds, a face with
// fewer than three vertices, a number that is not finite, and a statement
// word beginning with "v" that is not "v", "vn" or "vt".
// Statements the engine does not draw ("o", "s", "l", comments, ...) are
// skipped whole.

#include <functional>
#include <string>

#include "support/ObjModelData.h"

// Gives the whole text of a file, false when it cannot be read. The readers
// use the disk (ModelTextScanner::readFile); the fuzzer serves memory.
using ModelFileSource = std::function<bool(const std::string& path, std::string& text)>;

class ModelTextScanner;

// What the first pass counted.
struct ObjCounts {
  int vertices = 0;
  int normals = 0;
  int texcoords = 0;
  int triangles = 0;
};

// The model of the OBJ file `path`, its material library read beside it.
ObjModelData glmReadOBJ(const std::string& path, const ModelFileSource& source);
ObjModelData glmReadOBJ(const std::string& path);

// First pass: counts the elements, creates the groups (the group "default"
// first) and reads the material library at its "mtllib" statement.
ObjCounts glmFirstPass(ModelTextScanner& in, ObjModelData& model, const ModelFileSource& source);
// Second pass: fills the model with what `counts` announced.
void glmSecondPass(ModelTextScanner& in, ObjModelData& model, const ObjCounts& counts);

// The index of the first material named exactly `name`; else prints
// "glmFindMaterial():  can't find material" and answers 0.
int glmFindMaterial(const ObjModelData& model, const std::string& name);

// Lines longer than this buffer (line break and terminator included) are
// skipped whole when a statement needs the rest of its line (group names).
constexpr std::size_t objLineBuffer = 128;
