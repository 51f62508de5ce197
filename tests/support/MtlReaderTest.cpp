// The material library reader: colours, shininess, texture statements with
// their scale, and finding materials by name.

#include <gtest/gtest.h>

#include "support/MtlReader.h"
#include "support/ModelTextScanner.h"
#include "tests/common/ModelTesting.h"

namespace {

// Fixture models sit in the obj subfolder of the CUBEWRIGHT_FIXTURES directory.
const std::string fixtures = std::string(CUBEWRIGHT_FIXTURES) + "/obj/";

// Copies the four RGBA floats into a vector so that a colour can be compared in a single
// EXPECT_EQ.
std::vector<float> rgba(const float* colour) { return std::vector<float>(colour, colour + 4); }

// The materials of a one-triangle model in `dir` whose library is `mtl`.
std::vector<ObjMaterial> materialsOf(const std::string& mtl, const std::string& dir = "game/models/") {
  // The model is read from in-memory files and its library is found beside it in dir. Material 0
  // is always the default, so the library's first material comes back at index 1.
  return MemoryFiles()
      .add(dir + "m.obj", "mtllib m.mtl\nv 0 0 0\nv 1 0 0\nv 0 1 0\nf 1 2 3\n")
      .add(dir + "m.mtl", mtl)
      .read(dir + "m.obj")
      .materials;
}

TEST(MtlReader, ReadsColoursShininessAndAScaledTextureBesideTheModel) {
  ObjModelData model = glmReadOBJ(fixtures + "forms.obj");
  // The default material plus the two from the fixture library.
  ASSERT_EQ(3u, model.materials.size());
  const ObjMaterial& fallback = model.materials[0];
  EXPECT_EQ("default", fallback.name);
  EXPECT_EQ((std::vector<float>{0.8f, 0.8f, 0.8f, 1.f}), rgba(fallback.diffuse));
  EXPECT_EQ((std::vector<float>{0.2f, 0.2f, 0.2f, 1.f}), rgba(fallback.ambient));
  EXPECT_EQ((std::vector<float>{0.f, 0.f, 0.f, 1.f}), rgba(fallback.specular));
  EXPECT_EQ(65.f, fallback.shininess);
  EXPECT_EQ("", fallback.textureFile);

  const ObjMaterial& red = model.materials[1];
  EXPECT_EQ("red", red.name);
  EXPECT_EQ((std::vector<float>{1.f, 0.f, 0.f, 1.f}), rgba(red.diffuse)) << "alpha keeps its value";
  EXPECT_EQ((std::vector<float>{0.1f, 0.2f, 0.3f, 1.f}), rgba(red.ambient));
  EXPECT_EQ((std::vector<float>{0.5f, 0.5f, 0.5f, 1.f}), rgba(red.specular));
  // Shininess is scaled by 128 / 1000: 500 / 1000 * 128 = 64.
  EXPECT_EQ(64.f, red.shininess) << "Ns 500";
  // The texture name is joined onto the model's own directory.
  EXPECT_EQ(fixtures + "wood.png", red.textureFile);
  EXPECT_EQ((std::vector<float>{2.f, 2.f, 1.f}), std::vector<float>(red.textureScale, red.textureScale + 3));

  EXPECT_EQ("plain", model.materials[2].name);
  EXPECT_EQ("", model.materials[2].textureFile);
  // With no texture statement, the scale keeps its default of 1.
  EXPECT_EQ(1.f, model.materials[2].textureScale[0]);
}

TEST(MtlReader, TextureStatements) {
  const struct {
    std::string mtl, file;
    float scale[3];
  } cases[] = {
      {"newmtl a\nmap_Kd wood.png\n", "game/models/wood.png", {1, 1, 1}},
      {"newmtl a\nmap_Kd -s 0.5 2 1 wood.png\n", "game/models/wood.png", {0.5f, 2, 1}},
      {"newmtl a\nmap_Kd tree bark.png  \n", "game/models/tree bark.png", {1, 1, 1}},
      {"newmtl a\nmap_Kd -o 1 1 1 wood.png\n", "game/models/-o 1 1 1 wood.png", {1, 1, 1}},
      // A later map replaces the texture until a "map_Ka" was seen; after it, only another "map_Ka" does.
      {"newmtl a\nmap_Kd -s 2 2 2 first.png\nmap_Ks second.png\n", "game/models/second.png", {1, 1, 1}},
      {"newmtl a\nmap_Ka ambient.png\nmap_Kd diffuse.png\nmap_bump bump.png\n", "game/models/ambient.png", {1, 1, 1}},
      {"newmtl a\nmap_Ka a1.png\nmap_Ka a2.png\n", "game/models/a2.png", {1, 1, 1}},
      {"newmtl a\nmap_Kd " + std::string(600, 'x') + ".png\n", "", {1, 1, 1}},
  };
  std::vector<std::vector<ObjMaterial>> read;
  // Only the 600-character name warns; the reader skips that statement, so the texture stays
  // empty.
  EXPECT_EQ("game/models/m.mtl: line 2 is too long (over 510 characters after its first word): the texture "
            "statement is skipped\n",
            printedBy([&] {
              // Names with spaces are kept whole and trailing blanks are dropped. "-o" is not an
              // option the reader knows, so it becomes part of the file name.
              for (const auto& c : cases) read.push_back(materialsOf(c.mtl));
            }));
  ASSERT_EQ(std::size(cases), read.size());
  for (std::size_t i = 0; i < read.size(); ++i) {
    const auto& c = cases[i];
    // Each library defines one material "a", which sits after the default.
    ASSERT_EQ(2u, read[i].size()) << c.mtl;
    EXPECT_EQ(c.file, read[i][1].textureFile) << c.mtl;
    EXPECT_EQ(std::vector<float>(c.scale, c.scale + 3),
              std::vector<float>(read[i][1].textureScale, read[i][1].textureScale + 3))
        << c.mtl;
  }
  // An empty directory leaves the bare file name.
  EXPECT_EQ("wood.png", materialsOf("newmtl a\nmap_Kd wood.png\n", "")[1].textureFile)
      << "a model without a directory has its textures in the working directory";
}

TEST(MtlReader, ShininessAndColourEdges) {
  // Every word beginning with "N" sets the shininess; OpenGL takes 0 to 128.
  EXPECT_EQ(128.f, materialsOf("newmtl a\nNs 2000\n")[1].shininess);
  EXPECT_EQ(0.f, materialsOf("newmtl a\nNs -5\n")[1].shininess);
  EXPECT_FLOAT_EQ(1.45f / 1000.f * 128.f, materialsOf("newmtl a\nNi 1.45\n")[1].shininess);
  // "Ke" and other colour words are skipped.
  EXPECT_EQ(0.8f, materialsOf("newmtl a\nKe 0 0 0\n")[1].diffuse[0]);
  // A name is one word; the rest of its line is not read.
  std::vector<ObjMaterial> named = materialsOf("newmtl my map\nnewmtl\n");
  // "newmtl my map" creates "my", and a bare "newmtl" creates a material with an empty name.
  ASSERT_EQ(3u, named.size());
  EXPECT_EQ("my", named[1].name);
  EXPECT_EQ("", named[1].textureFile);
  EXPECT_EQ("", named[2].name);
}

TEST(MtlReader, BadLibrariesAreRefusedNamingTheFileAndTheLine) {
  const struct {
    std::string mtl, problem;
  } cases[] = {
      {"newmtl a\nKd 1 0\n", "game/models/m.mtl: line 2: the line ends before its colour component"},
      {"newmtl a\nKs 1 x 0\n", "game/models/m.mtl: line 2: colour component 'x' is not a finite number"},
      {"Ns inf\n", "game/models/m.mtl: line 1: shininess 'inf' is not a finite number"},
      {"newmtl a\nmap_Kd -s 0.1 0.2 wood.png\n",
       "game/models/m.mtl: line 2: map_Kd: \"-s\" needs three numbers and a file name, each after a single blank"},
      {"newmtl a\nmap_Kd -s 1 1 nan wood.png\n",
       "game/models/m.mtl: line 2: map_Kd: \"-s\" needs three numbers and a file name, each after a single blank"},
      {"newmtl a\nmap_Kd\n", "game/models/m.mtl: line 2: map_Kd names no texture file"},
      {"newmtl a\nmap_Kd  \r\n", "game/models/m.mtl: line 2: map_Kd names no texture file"},
  };
  // modelProblem gives back the error text, which names the library file and the 1-based line
  // number.
  for (const auto& c : cases) EXPECT_EQ(c.problem, modelProblem([&] { materialsOf(c.mtl); })) << c.mtl;

  try {
    // A missing library throws ModelFileError with condition "file", naming the path resolved
    // beside the model.
    MemoryFiles().add("game/models/m.obj", "mtllib gone.mtl\n").read("game/models/m.obj");
    FAIL() << "no error";
  } catch (const ModelFileError& error) {
    EXPECT_STREQ("file", error.condition);
    EXPECT_EQ("glmReadMTL() failed: can't open material file \"game/models/gone.mtl\".", std::string(error.what()));
  }
}

TEST(MtlReader, FindMaterialAnswersTheFirstOfTheNameOrDefault) {
  ObjModelData model;
  model.materials.resize(3);
  model.materials[0].name = "default";
  model.materials[1].name = "skin";
  model.materials[2].name = "skin";
  // With duplicate names, the first match (index 1) wins.
  EXPECT_EQ(1, glmFindMaterial(model, "skin"));
  int found = -1;
  // Matching is case-sensitive: "Skin" is not found, a line is printed, and 0 is returned.
  EXPECT_EQ("glmFindMaterial():  can't find material \"Skin\".\n", printedBy([&] { found = glmFindMaterial(model, "Skin"); }));
  EXPECT_EQ(0, found);

  // usemtl of an unknown name gives the group material 0.
  ObjModelData read;
  EXPECT_EQ("glmFindMaterial():  can't find material \"c\".\n", printedBy([&] {
              read = MemoryFiles()
                         .add("m.obj", "mtllib m.mtl\nv 0 0 0\nv 1 0 0\nv 0 1 0\ng a\nusemtl b\nusemtl c\nf 1 2 3\n")
                         .add("m.mtl", "newmtl b\n")
                         .read("m.obj");
            }));
  // Group "a" comes after the group at index 0.
  ASSERT_EQ(2u, read.groups.size());
  // The last usemtl in the group wins: "c" is unknown and gives 0, replacing "b".
  EXPECT_EQ(0, read.groups[1].material);
}

}  // namespace
