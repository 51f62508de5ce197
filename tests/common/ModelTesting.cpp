#include "ModelTesting.h"

#include <gtest/gtest.h>

#include "support/ModelTextScanner.h"
#include "tests/common/ImageWriters.h"

ModelFileSource MemoryFiles::source() const {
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
  for (int i = first; i < first + 4; ++i) face += " " + std::to_string(i) + "/" + std::to_string(i);
  return lines + face + "\n";
}

void writeQuadrants(const std::string& path) {
  ASSERT_TRUE(writePicture(path, 64, 64, false, [](int x, int y) {
    if (y < 32) return x < 32 ? Color(255, 0, 0, 255) : Color(0, 255, 0, 255);
    return x < 32 ? Color(0, 0, 255, 255) : Color(255, 255, 255, 255);
  }));
}
