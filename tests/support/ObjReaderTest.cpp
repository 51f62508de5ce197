// The OBJ reader: face forms and fans, groups and their materials, index
// rules, the texture coordinate flip, and files it must refuse or read in
// spite of their line ends and lengths.

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <cstdio>

#include "support/ModelTextScanner.h"
#include "support/ObjReader.h"
#include "tests/common/ChildProcess.h"
#include "tests/common/ModelTesting.h"
#include "tests/common/TempDir.h"

namespace {

// Folder of shared OBJ fixtures; forms.obj is read from it, and nothing.obj is looked for there
// and must be missing.
const std::string fixtures = std::string(CUBEWRIGHT_FIXTURES) + "/obj/";

// One index for each corner of a triangle, in the order the triangle stores them; 0 means the
// corner has no such index, as with `none` below.
struct Corners {
  int a, b, c;
};

// Compares all three index arrays of `t` at once and names the array that differs. Indices stay
// 1-based as in the file: "f -3 -2 -1" after three vertices is expected as 1, 2, 3.
void expectTriangle(const ObjTriangle& t, Corners v, Corners tex, Corners n, const std::string& what) {
  EXPECT_EQ((std::vector<int>{v.a, v.b, v.c}), std::vector<int>(t.vindices, t.vindices + 3)) << what << " vertices";
  EXPECT_EQ((std::vector<int>{tex.a, tex.b, tex.c}), std::vector<int>(t.tindices, t.tindices + 3)) << what << " texcoords";
  EXPECT_EQ((std::vector<int>{n.a, n.b, n.c}), std::vector<int>(t.nindices, t.nindices + 3)) << what << " normals";
}

// A face of n corners becomes n - 2 triangles that share its first corner, so the five-corner face
// gives 1-2-3, 1-3-4 and 1-4-5, each taking its texture and normal indices from the same corners.
TEST(ObjReader, ReadsTheFourFaceFormsAsFansIntoTheirGroups) {
  ObjModelData model;
  // printedBy answers what the read printed, so an empty string means no warning was printed.
  EXPECT_EQ("", printedBy([&] { model = glmReadOBJ(fixtures + "forms.obj"); }));
  EXPECT_EQ(fixtures + "forms.obj", model.path);
  EXPECT_EQ("forms.mtl", model.materialLibrary);
  EXPECT_EQ(5u, model.vertices.size());
  EXPECT_EQ(Float3(1.f, 1.f, 0.f), model.vertices[2]);
  EXPECT_EQ(1u, model.normals.size());
  // The file's v is stored as 1 - v.
  ASSERT_EQ(2u, model.texcoords.size());
  EXPECT_EQ(Float2(0.25f, 0.25f), model.texcoords[0]);
  EXPECT_EQ(Float2(1.f, 1.f), model.texcoords[1]);

  // Eight triangles: one bare, two from the quad, one v//vn, three from the five-corner fan and
  // one counted back.
  ASSERT_EQ(8u, model.triangles.size());
  const Corners none{0, 0, 0};
  expectTriangle(model.triangles[0], {1, 2, 3}, none, none, "bare");
  expectTriangle(model.triangles[1], {1, 2, 3}, {1, 2, 1}, none, "v/vt quad, first");
  expectTriangle(model.triangles[2], {1, 3, 4}, {1, 1, 2}, none, "v/vt quad, second");
  expectTriangle(model.triangles[3], {1, 2, 3}, none, {1, 1, 1}, "v//vn");
  expectTriangle(model.triangles[4], {1, 2, 3}, {2, 1, 2}, {1, 1, 1}, "v/vt/vn fan, first");
  expectTriangle(model.triangles[5], {1, 3, 4}, {2, 2, 1}, {1, 1, 1}, "v/vt/vn fan, second");
  expectTriangle(model.triangles[6], {1, 4, 5}, {2, 1, 2}, {1, 1, 1}, "v/vt/vn fan, third");
  expectTriangle(model.triangles[7], {3, 4, 5}, none, none, "counted back from the fifth vertex");

  // Group names keep the blanks after "g"; faces before any group statement
  // are the default group's; "g" gives its group the current material.
  ASSERT_EQ(3u, model.groups.size());
  EXPECT_EQ("default", model.groups[0].name);
  EXPECT_EQ(" top", model.groups[1].name);
  EXPECT_EQ("  side", model.groups[2].name);
  EXPECT_EQ((std::vector<int>{0}), model.groups[0].triangles);
  // Triangle 7 joins " top" and there are only three groups, so naming a group again resumes it
  // rather than adding another.
  EXPECT_EQ((std::vector<int>{1, 2, 3, 7}), model.groups[1].triangles);
  EXPECT_EQ((std::vector<int>{4, 5, 6}), model.groups[2].triangles);
  // Material 0 is the default; a library's materials start at 1, as "skin" at index 1 of two in
  // the line-end test shows.
  EXPECT_EQ(0, model.groups[0].material);
  EXPECT_EQ(2, model.groups[1].material) << "\"g top\" came again after \"usemtl plain\"";
  EXPECT_EQ(2, model.groups[2].material) << "\"usemtl plain\" changed the current group";
}

// A negative index k means count + k + 1, where count is how many of that kind were read before
// the face. In the second face there are 4 vertices, 2 texture coordinates and 2 normals, so
// -1/-1/-2 becomes 4/2/1 and -3/-1/-1 becomes 2/2/2.
TEST(ObjReader, NegativeIndicesCountBackFromTheLastElementReadBeforeTheFace) {
  ObjModelData model = MemoryFiles()
                           .add("m.obj",
                                "v 0 0 0\nv 1 0 0\nv 0 1 0\nvt 0 0\nvn 0 0 1\n"
                                "f -3/-1/-1 -2/-1/-1 -1/-1/-1\n"
                                "v 1 1 0\nvt 1 1\nvn 0 1 0\n"
                                "f -1/-1/-2 -2/-2/-1 -3/-1/-1\n")
                           .read("m.obj");
  ASSERT_EQ(2u, model.triangles.size());
  expectTriangle(model.triangles[0], {1, 2, 3}, {1, 1, 1}, {1, 1, 1}, "before more were read");
  expectTriangle(model.triangles[1], {4, 3, 2}, {2, 1, 2}, {1, 2, 2}, "after");
}

// Each text is read as m.obj, and the reported problem must match exactly. Line numbers count
// every line, comments too. An index past the end is judged against the whole file's count, while
// a negative one is judged against the count read so far. The case with two faces shows that the
// first bad line is the one reported.
TEST(ObjReader, BadFilesAreRefusedNamingTheFileAndTheLine) {
  const std::string vertices = "v 0 0 0\nv 1 0 0\nv 0 1 0\n";
  const struct {
    std::string text, problem;
  } cases[] = {
      {vertices + "f 0 1 2\n", "m.obj: line 4: vertex index 0: indices start at 1"},
      {vertices + "f 1 2 4\n", "m.obj: line 4: vertex index 4 is beyond the 3 vertices of the file"},
      {vertices + "f 1 2 -4\n", "m.obj: line 4: vertex index -4 counts back past the first of the 3 vertices read so far"},
      {"f -1 -2 -3\n" + vertices, "m.obj: line 1: vertex index -1 counts back past the first of the 0 vertices read so far"},
      {vertices + "vt 0 0\nf 1/1 2/2 3/1\n", "m.obj: line 5: texture coordinate index 2 is beyond the 1 texture coordinates of the file"},
      {vertices + "f 1//1 2//1 3//1\n", "m.obj: line 4: normal index 1 is beyond the 0 normals of the file"},
      {vertices + "vn 0 0 1\nf 1/0/1 2/0/1 3/0/1\n", "m.obj: line 5: texture coordinate index 0: indices start at 1"},
      {vertices + "f 1 2\n", "m.obj: line 4: a face needs at least three corners"},
      {vertices + "f 1 2\nf 1 2 3\n", "m.obj: line 4: a face needs at least three corners"},
      {vertices + "vt 0 0\nf 1/1 2 3/1\n",
       "m.obj: line 5: face corner '2' does not have the form v, v/vt, v//vn or v/vt/vn of the face's first corner"},
      {vertices + "f x 2 3\n",
       "m.obj: line 4: face corner 'x' does not have the form v, v/vt, v//vn or v/vt/vn of the face's first corner"},
      {"v 0 0 nan\n", "m.obj: line 1: vertex coordinate 'nan' is not a finite number"},
      {"v 0 1e39 0\n", "m.obj: line 1: vertex coordinate '1e39' is not a finite number"},
      {"v 1.#IND 0 0\n", "m.obj: line 1: vertex coordinate '1.#IND' is not a finite number"},
      {"v 0 0\nv 1 1 1\n", "m.obj: line 1: the line ends before its vertex coordinate"},
      {"vt 0.5\n", "m.obj: line 1: the line ends before its texture coordinate v"},
      {"v 0 0 0\n# a comment\nvp 0.5\n", "m.obj: line 3: glmFirstPass(): Unknown token \"vp\""},
      {"mtllib\n", "m.obj: line 1: the material library statement names no file"},
      {"mtllib none.mtl\n", "glmReadMTL() failed: can't open material file \"none.mtl\"."},
  };
  // The loop continues past a failed case, and the failing text is printed beside it.
  for (const auto& c : cases)
    EXPECT_EQ(c.problem, modelProblem([&] { MemoryFiles().add("m.obj", c.text).read("m.obj"); })) << c.text;
}

// A file that cannot be opened throws ModelFileError with condition "file" and the full path in
// its message.
TEST(ObjReader, AMissingFileFailsTheFileCondition) {
  try {
    glmReadOBJ(fixtures + "nothing.obj");
    FAIL() << "no error";
  } catch (const ModelFileError& error) {
    EXPECT_STREQ("file", error.condition);
    EXPECT_EQ("glmReadOBJ() failed: can't open data file:" + fixtures + "nothing.obj", std::string(error.what()));
  }
  // modelProblem must answer something non-empty when a directory is passed as the model.
  EXPECT_NE("", modelProblem([] { glmReadOBJ(fixtures); })) << "a directory is no model";
  // Nothing writes to the FIFO: reading it must be refused, not waited on.
  TempDir dir;
  const std::string fifo = dir.file("fifo.obj");
  ASSERT_EQ(0, mkfifo(fifo.c_str(), 0600));
  // The read runs in a child process with a time limit, so opening a FIFO that blocks would fail
  // the test through timedOut instead of hanging it. The message reaches the parent through the
  // child's standard output.
  ChildResult result = runInChild([&] { std::printf("%s", modelProblem([&] { glmReadOBJ(fifo); }).c_str()); }, 10);
  EXPECT_FALSE(result.timedOut);
  EXPECT_EQ("glmReadOBJ() failed: can't open data file:" + fifo, result.out);
}

// Every line ends in "\r\n". Names must still match: "usemtl skin" finds the library's "skin", and
// the map_Kd file is resolved against the OBJ file's folder, giving "dir/skin.png".
TEST(ObjReader, WindowsLineEndsLeaveNoCarriageReturnInNames) {
  MemoryFiles files;
  files.add("dir/m.obj", "mtllib m.mtl\r\nv 0 0 0\r\nv 1 0 0\r\nv 0 1 0\r\ng body\r\nusemtl skin\r\nf 1 2 3\r\n")
      .add("dir/m.mtl", "newmtl skin\r\nKd 1 0.5 0\r\nmap_Kd skin.png\r\n");
  ObjModelData model;
  EXPECT_EQ("", printedBy([&] { model = files.read("dir/m.obj"); })) << "the material was found";
  ASSERT_EQ(2u, model.groups.size());
  EXPECT_EQ(" body", model.groups[1].name);
  EXPECT_EQ(1, model.groups[1].material);
  EXPECT_EQ("m.mtl", model.materialLibrary);
  ASSERT_EQ(2u, model.materials.size());
  EXPECT_EQ("skin", model.materials[1].name);
  EXPECT_EQ("dir/skin.png", model.materials[1].textureFile);
}

// The 200-dash comment must be skipped whole. If it were not, its tail would be read as a "vp"
// statement (an unknown token) or a face with index 9.
TEST(ObjReader, ALineLongerThanTheBufferIsSkippedWhole) {
  const std::string fitting(125, 'a');  // with "g", the blank and the line break: 128 characters
  const std::string tooLong(126, 'b');
  const std::string text = "v 0 0 0\nv 1 0 0\nv 0 1 0\n# " + std::string(200, '-') + " vp 1 2 f 9 9 9\ng " +
                           fitting + "\nf 1 2 3\ng " + tooLong + "\nf 3 2 1\n";
  ObjModelData model;
  EXPECT_EQ("m.obj: line 7 is too long (over 126 characters after its first word): the group statement is skipped\n",
            printedBy([&] { model = MemoryFiles().add("m.obj", text).read("m.obj"); }));
  ASSERT_EQ(2u, model.groups.size());
  EXPECT_EQ(" " + fitting, model.groups[1].name);
  // Because the long "g" line was skipped, "f 3 2 1" went to the fitting group as triangle 1.
  EXPECT_EQ((std::vector<int>{0, 1}), model.groups[1].triangles) << "the skipped statement left the group current";
  EXPECT_EQ(2u, model.triangles.size()) << "nothing was read from the comment's tail";
}

// A fourth vertex number is not a fourth vertex, and "# three" adds no corner. The unterminated "g
// last" at the end of the text keeps its final "t".
TEST(ObjReader, StatementsEndWithTheirLine) {
  // A w coordinate, a comment after a face, a face at the end of the file
  // without a line break, and a group name there keeps its last character.
  ObjModelData model = MemoryFiles()
                           .add("m.obj", "v 0 0 0 1\nv 1 0 0 1\nv 0 1 0 1\nf 1 2 3 # three\nf 3 2 1 4/4\ng last")
                           .read("m.obj");
  EXPECT_EQ(3u, model.vertices.size());
  EXPECT_EQ(2u, model.triangles.size());
  ASSERT_EQ(2u, model.groups.size());
  EXPECT_EQ(" last", model.groups[1].name);
}

}  // namespace
