// What ends the program while an ObjModel is made, before any GL work.

#include <gtest/gtest.h>

#include "support/ObjModel.h"
#include "tests/common/ChildProcess.h"
#include "tests/common/TempDir.h"

namespace {

TEST(ObjModel, FilesThatCannotBeLoadedEndTheProgram) {
  TempDir folder;
  const std::string missing = folder.file("missing.obj");
  const std::string unknown = folder.write("unknown.obj", "v 0 0 0\nvp 1\n");
  const std::string badIndex = folder.write("bad.obj", "v 0 0 0\nv 1 0 0\nf 1 2 3\n");
  const struct {
    std::string file;
    int exitCode;
    std::string err, out;
  } cases[] = {
      {"", 1, "\nCondition: parFilename != \"\"\n", ""},
      {missing, 1, "\nCondition: file\nMessage: glmReadOBJ() failed: can't open data file:" + missing + "\n", ""},
      {badIndex, 1, "\nMessage: " + badIndex + ": line 3: vertex index 3 is beyond the 2 vertices of the file\n", ""},
      {unknown, 1, "", "glmFirstPass(): Unknown token \"vp\".\n(" + unknown + ", line 2)\n"},
  };
  for (const auto& c : cases) {
    ModelCache cache;
    ChildResult result = runInChild([&] { ObjModel model(c.file, 1.f, 0.f, cache); });
    EXPECT_EQ(c.exitCode, result.exitCode) << describe(result);
    EXPECT_NE(std::string::npos, result.out.find(c.out)) << describe(result);
    if (c.err.empty()) {
      EXPECT_EQ("", result.err) << "no report";
    } else {
      EXPECT_NE(std::string::npos, result.err.find(c.err)) << describe(result);
    }
  }
}

}  // namespace
