// OBJ models drawn in a real window: textures as the file's coordinates
// place them, texture scale, group order, materials under lighting, and the
// corpus of files written by other programs, each of which loads or ends the
// program with its report.

#include <gtest/gtest.h>

#include <GL/gl.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <set>

#include "support/ObjModel.h"
#include "tests/common/ModelTesting.h"
#include "tests/common/TempDir.h"
#include "tests/common/TestWindow.h"

namespace {

const Color red(255, 0, 0, 255), green(0, 255, 0, 255), blue(0, 0, 255, 255), white(255, 255, 255, 255);

// A view one unit a pixel with its origin at the bottom left, deep enough
// for models scaled by 100, and a game folder holding quadrants.png.
class ObjModels : public testing::Test {
 protected:
  void SetUp() override {
    resetTestWindow();
    writeQuadrants(folder.file("quadrants.png"));
    beginFlatPicture(0, 800, 0, 600, -500, 500);
    while (glGetError() != GL_NO_ERROR) {
    }
  }
  void TearDown() override {
    EXPECT_EQ(GLenum(GL_NO_ERROR), glGetError());
    endFlatPicture();
  }
  // Writes `name`.obj using the library `name`.mtl and answers its path.
  std::string write(const std::string& name, const std::string& obj, const std::string& mtl) {
    folder.write(name + ".mtl", mtl);
    return folder.write(name + ".obj", "mtllib " + name + ".mtl\n" + obj);
  }
  // The colour at (x, y), origin at the bottom left.
  static Color at(int x, int y) { return readPixel(x, 599 - y); }
  // Lighting on, with only light 0: white, shining along -z, no ambient light.
  static void lightFromFront() {
    const float direction[4] = {0.f, 0.f, 1.f, 0.f}, one[4] = {1.f, 1.f, 1.f, 1.f}, none[4] = {0.f, 0.f, 0.f, 1.f};
    glLightfv(GL_LIGHT0, GL_POSITION, direction);
    glLightfv(GL_LIGHT0, GL_DIFFUSE, one);
    glLightfv(GL_LIGHT0, GL_AMBIENT, none);
    glLightfv(GL_LIGHT0, GL_SPECULAR, none);
    glLightModelfv(GL_LIGHT_MODEL_AMBIENT, none);
    glEnable(GL_LIGHTING);
    glEnable(GL_LIGHT0);
  }
  static void lightsOff() {
    const float defaultAmbient[4] = {0.2f, 0.2f, 0.2f, 1.f};
    glLightModelfv(GL_LIGHT_MODEL_AMBIENT, defaultAmbient);
    glDisable(GL_LIGHT0);
    glDisable(GL_LIGHTING);
  }

  TempDir folder;
  ModelCache cache;
};

TEST_F(ObjModels, TheFilesTextureCoordinatesShowThePictureUpright) {
  // The file's v runs up from the picture's bottom: a square whose v runs
  // up with y shows the picture the right way up.
  ObjModel square(write("quad", "usemtl picture\n" + squareLines(1, 1, 1), "newmtl picture\nmap_Kd quadrants.png\n"),
                  100.f, 0.f, cache);
  square.draw();
  EXPECT_EQ(red, at(115, 165)) << "the picture's top left";
  EXPECT_EQ(green, at(185, 185));
  EXPECT_EQ(blue, at(115, 115));
  EXPECT_EQ(white, at(165, 135));
  EXPECT_EQ(Color(0, 0, 0, 255), at(95, 135)) << "nothing outside the scaled square";
  EXPECT_EQ(Color(0, 0, 0, 255), at(205, 135));
}

TEST_F(ObjModels, GroupsDrawNewestFirstAndAPlainMaterialShowsNoTexture) {
  // Drawn in the order picture, plain, twice: the doubled picture ends on
  // top of the plain one, and the plain square right after a textured one
  // shows the current colour, not the texture left bound.
  ObjModel model(write("groups",
                       "g twice\nusemtl twice\n" + squareLines(1, 1, 1) + "g plain\nusemtl plain\n" +
                           squareLines(3, 1, 5) + "g picture\nusemtl picture\n" + squareLines(1, 1, 9),
                       "newmtl picture\nmap_Kd quadrants.png\nnewmtl twice\nmap_Kd -s 2 2 1 quadrants.png\n"
                       "newmtl plain\nKd 1 0 0\n"),
                 100.f, 0.f, cache);
  model.draw();
  EXPECT_EQ(red, at(108, 137)) << "doubled: the first copy's red quarter, upright";
  EXPECT_EQ(green, at(137, 145));
  EXPECT_EQ(red, at(162, 137)) << "the second copy";
  EXPECT_EQ(blue, at(108, 112));
  EXPECT_EQ(red, at(108, 187)) << "the copy above";
  EXPECT_EQ(white, at(315, 135));
  EXPECT_EQ(white, at(385, 115));
}

TEST_F(ObjModels, MaterialsAndComputedNormalsAreLit) {
  // A red square lying flat (normal +z) and a grey one sloped so that its
  // normal is (0, 0.6, 0.8), under a white light shining along -z.
  const std::string sloped = "v 3 1 0\nv 4 1 0\nv 4 2 -0.75\nv 3 2 -0.75\n";
  ObjModel model(write("lit", "g flat\nusemtl red\n" + squareLines(1, 1, 1) + "g slope\nusemtl grey\n" + sloped +
                                  "f 5 6 7 8\n",
                       "newmtl red\nKa 0 0 0\nKd 1 0 0\nKs 0 0 0\nnewmtl grey\nKa 0 0 0\nKd 0.5 0.5 0.5\n"),
                 100.f, 0.f, cache);
  lightFromFront();
  model.draw();
  lightsOff();
  const Color flat = at(115, 135), slope = at(315, 135);
  EXPECT_NEAR(255, flat.r, 3);
  EXPECT_NEAR(0, flat.g, 3);
  EXPECT_NEAR(102, slope.r, 3) << "0.5 x 0.8";
  EXPECT_NEAR(102, slope.b, 3);
}

TEST_F(ObjModels, AModelWithoutALibraryDrawsWithTheCallersColourAndMaterial) {
  ObjModel bare(folder.write("bare.obj", squareLines(1, 1, 1)), 100.f, 0.f, cache);
  lightFromFront();
  glEnable(GL_COLOR_MATERIAL);  // the caller's colour is the diffuse colour
  glDisable(GL_TEXTURE_2D);
  glColor4f(0.f, 1.f, 0.f, 1.f);
  bare.draw();
  glDisable(GL_COLOR_MATERIAL);
  lightsOff();
  glColor4f(1.f, 1.f, 1.f, 1.f);
  EXPECT_EQ(green, at(115, 135));
}

// What loading a corpus file through ObjModel gives.
enum Outcome { LOADS, REPORT };

struct CorpusCase {
  const char* file;
  Outcome outcome;
  const char* text;  // what the report or the printed lines hold (after the corpus folder's path)
};

const std::string corpus = std::string(CUBEWRIGHT_FIXTURES) + "/obj/corpus/";

const CorpusCase corpusCases[] = {
    {"catmark_torus_creases0.obj", REPORT,
     "catmark_torus_creases0.obj: line 62: normal index 1 is beyond the 0 normals of the file"},
    {"colorspace-issue-184.obj", REPORT,
     "colorspace-issue-184.mtl: line 7: map_Ks: \"-s\" needs three numbers and a file name, each after a single "
     "blank"},
    {"cornell_box.obj", LOADS, ""},
    {"cornell_box_multimaterial.obj", LOADS, ""},
    {"cube-vertex-w-component.obj", LOADS, ""},
    {"cube-vertexcol.obj", LOADS, ""},
    {"cube.obj", LOADS, ""},
    {"invalid-face-definition.obj", REPORT, "invalid-face-definition.obj: line 15: a face needs at least three corners"},
    {"invalid-relative-texture-index.obj", REPORT,
     "invalid-relative-texture-index.obj: line 2: vertex index 1 is beyond the 0 vertices of the file"},
    {"invalid-relative-vertex-index.obj", REPORT,
     "invalid-relative-vertex-index.obj: line 1: vertex index -4 counts back past the first of the 0 vertices read "
     "so far"},
    {"issue-138.obj", LOADS, ""},
    {"issue-140-zero-face-idx.obj", REPORT, "issue-140-zero-face-idx.obj: line 16: vertex index 0: indices start at 1"},
    {"issue-161-inconsistent-f.obj", LOADS, ""},
    {"issue-162-smoothing-group.obj", LOADS, ""},
    {"issue-235-usemtl-then-o.obj", LOADS, ""},
    {"issue-244-mtl-searchpaths.obj", REPORT, "issue-244.mtl\"."},
    {"issue-246-usemtl-whitespace.obj", LOADS, ""},
    {"issue-248-texres-texopt.obj", REPORT, "loadImage: can't open '"},
    {"issue-295-trianguation-failure.obj", LOADS, ""},
    {"issue-319-002.obj", LOADS, ""},
    {"issue-319-003.obj", LOADS, ""},
    {"issue-330.obj", LOADS, ""},
    {"issue-356-leading-spaces-newmtl.obj", LOADS, ""},
    {"issue-92.obj", REPORT, "tmp.png'"},
    {"issue-95-2.obj", LOADS, ""},
    {"issue-95.obj", LOADS, ""},
    {"leading-decimal-dot-issue-201.obj", LOADS, ""},
    {"leading-zero-in-exponent-notation-issue-210.obj", LOADS, ""},
    {"line-prim.obj", LOADS, ""},
    {"map-bump.obj", REPORT, "bump.jpg'"},
    {"missing_material_file.obj", LOADS, ""},
    {"mtl filename with whitespace issue46.obj", REPORT, "invalid-file-without-spaces.mtl\"."},
    {"mtllib-multiple-files-issue-112.obj", REPORT, "invalid-file-aaa.mtl\"."},
    {"no_material.obj", LOADS, ""},
    {"norm-texopt.obj", LOADS, ""},
    {"pbr-mat-ext.obj", REPORT, "emissive.tex'"},
    {"points-prim.obj", LOADS, ""},
    {"refl.obj", LOADS, ""},
    {"skin-weight.obj", REPORT, "skin-weight.obj: line 13: glmFirstPass(): Unknown token \"vw\""},
    {"smoothing-group-two-squares.obj", REPORT,
     "smoothing-group-two-squares.obj: line 21: normal index 1 is beyond the 0 normals of the file"},
    {"smoothing-normal.obj", LOADS, ""},
    {"test-nan.obj", REPORT, "test-nan.obj: line 12: vertex coordinate 'nan' is not a finite number"},
    {"texture-filename-with-whitespace.obj", REPORT, "texture 01.png'"},
    {"texture-options-issue-85.obj", REPORT, "-clamp on ambient.jpg'"},
    {"tr-and-d-issue-43.obj", LOADS, ""},
    {"usemtl-issue-104.obj", LOADS, ""},
    {"usemtl-issue-68.obj", LOADS, ""},
};

// Runs this test again in a process of its own, which loads and draws the
// file `path` and ends as loading it ends the program.
ChildResult loadAlone(const std::string& path) {
  char self[4096];
  ssize_t length = readlink("/proc/self/exe", self, sizeof self - 1);
  self[length > 0 ? length : 0] = '\0';
  return runProgram({self, "--gtest_filter=ObjModelCorpus.EveryFileLoadsOrEndsWithItsReport"}, "",
                    {"CUBEWRIGHT_TEST_ALONE=1", "CUBEWRIGHT_MODEL_FILE=" + path});
}

TEST(ObjModelCorpus, EveryFileLoadsOrEndsWithItsReport) {
  ensureTestWindow();
  const char* alone = std::getenv("CUBEWRIGHT_MODEL_FILE");
  if (runningAlone() && alone != nullptr) {
    ObjModel model(alone, 1.f, 0.f);
    model.draw();
    return;
  }
  std::set<std::string> listed;
  for (const CorpusCase& c : corpusCases) {
    listed.insert(c.file);
    const std::string path = corpus + c.file;
    if (c.outcome == LOADS) {
      ModelCache cache;
      testing::internal::CaptureStdout();
      {
        ObjModel model(path, 1.f, 0.f, cache);
        model.draw();
      }
      const std::string printed = testing::internal::GetCapturedStdout();
      EXPECT_NE(std::string::npos, printed.find("...loading model done\n")) << c.file << ": " << printed;
      EXPECT_EQ(GLenum(GL_NO_ERROR), glGetError()) << c.file;
      continue;
    }
    ChildResult result = loadAlone(path);
    EXPECT_EQ(1, result.exitCode) << c.file << "\n" << describe(result);
    EXPECT_NE(std::string::npos, result.err.find("ERROR : ")) << c.file << "\n" << describe(result);
    EXPECT_NE(std::string::npos, result.err.find(c.text)) << c.file << "\n" << describe(result);
  }
  for (const auto& entry : std::filesystem::directory_iterator(corpus)) {
    if (entry.path().extension() != ".obj") continue;
    EXPECT_EQ(1u, listed.count(entry.path().filename().string())) << entry.path() << " is not in the table";
  }
}

}  // namespace
