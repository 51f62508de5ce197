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
  // Each ends through the report (whose exit hooks close the window and the
  // sound device), with status 1.
  const struct {
    std::string file, err;
  } cases[] = {
      {"", "\nCondition: parFilename != \"\"\n"},
      {missing, "\nCondition: file\nMessage: glmReadOBJ() failed: can't open data file:" + missing + "\n"},
      {badIndex, "\nMessage: " + badIndex + ": line 3: vertex index 3 is beyond the 2 vertices of the file\n"},
      {unknown, "\nMessage: " + unknown + ": line 2: glmFirstPass(): Unknown token \"vp\"\n"},
  };
  for (const auto& c : cases) {
    ModelCache cache;
    ChildResult result = runInChild([&] { ObjModel model(c.file, 1.f, 0.f, cache); });
    EXPECT_EQ(1, result.exitCode) << describe(result);
    EXPECT_EQ(0u, result.err.find("ERROR : ")) << describe(result);
    EXPECT_NE(std::string::npos, result.err.find(c.err)) << describe(result);
  }
}

}  // namespace
