/*
 * Serves model files from a map, turns a thrown ModelFileError into its message, and writes small
 * OBJ text and a quadrant PNG for model tests.
 */
#include "ModelTesting.h"

#include <gtest/gtest.h>

#include "support/ModelTextScanner.h"
#include "tests/common/ImageWriters.h"

ModelFileSource MemoryFiles::source() const {
  // The returned reader refers to this MemoryFiles, so it must not outlive it; text is left
  // unchanged when the path is absent.
  return [this](const std::string& path, std::string& text) {
    auto found = files.find(path);
    if (found == files.end()) return false;
    text = found->second;
    return true;
  };
}

std::string modelProblem(const std::function<void()>& read) {
  try {
    read();
  } catch (const ModelFileError& error) {
    return error.what();
  }
  return "";
}

std::string printedBy(const std::function<void()>& body) {
  testing::internal::CaptureStdout();
  // The error is caught before capture ends, so standard output is always given back.
  std::string problem = modelProblem(body);
  std::string printed = testing::internal::GetCapturedStdout();
  EXPECT_EQ("", problem);
  return printed;
}

std::string squareLines(int x, int y, int first) {
  std::string lines;
  const int corners[4][2] = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
  for (const auto& c : corners)
    lines += "v " + std::to_string(x + c[0]) + " " + std::to_string(y + c[1]) + " 0\nvt " + std::to_string(c[0]) +
             " " + std::to_string(c[1]) + "\n";
  std::string face = "f";
  // Vertex and texture indices match: first 5 gives "f 5/5 6/6 7/7 8/8", corners
  // counter-clockwise.
  for (int i = first; i < first + 4; ++i) face += " " + std::to_string(i) + "/" + std::to_string(i);
  return lines + face + "\n";
}

std::string cubeLines() {
  return "v -1 -1 -1\nv 1 -1 -1\nv 1 1 -1\nv -1 1 -1\nv -1 -1 1\nv 1 -1 1\nv 1 1 1\nv -1 1 1\n"
         "f 5 6 7 8\nf 2 1 4 3\nf 6 2 3 7\nf 1 5 8 4\nf 8 7 3 4\nf 1 2 6 5\n";
}

void writeQuadrants(const std::string& path) {
  ASSERT_TRUE(writePicture(path, 64, 64, false, [](int x, int y) {
    if (y < 32) return x < 32 ? Color(255, 0, 0, 255) : Color(0, 255, 0, 255);
    return x < 32 ? Color(0, 0, 255, 255) : Color(255, 255, 255, 255);
  }));
}
