#pragma once
// Helpers for tests of the OBJ and MTL readers: files served from memory and
// the problem a read ran into.

#include <functional>
#include <map>
#include <string>

#include "support/ObjReader.h"

// Files by path; reading any other path fails as a missing file does.
class MemoryFiles {
 public:
  MemoryFiles& add(const std::string& path, const std::string& text) {
    files[path] = text;
    return *this;
  }
  ModelFileSource source() const;
  // The model of `path` read from these files.
  ObjModelData read(const std::string& path) const { return glmReadOBJ(path, source()); }

 private:
  std::map<std::string, std::string> files;
};

// The message of the ModelFileError that `read` throws, or "" when it throws none.
std::string modelProblem(const std::function<void()>& read);
// What `body` prints on standard output. A ModelFileError it throws fails
// the test, and the output is given back first, so the failure shows.
std::string printedBy(const std::function<void()>& body);

// OBJ lines of a unit square at (x, y) in the plane z = 0, facing +z, its
// texture coordinates running from 0 to 1 with x and y; `first` is the
// number its first vertex and texture coordinate get.
std::string squareLines(int x, int y, int first);

// OBJ lines of a cube of edge 2 centred on the origin, its faces wound
// counter-clockwise seen from outside; no materials, so it is drawn in the
// current colour.
std::string cubeLines();

// Writes a 64 x 64 PNG of four quadrants: red and green in its first rows
// (left, right), blue and white below.
void writeQuadrants(const std::string& path);
