/*
 * Reads a material library in two passes over the same text. The first pass counts statements
 * starting with 'n' to size the materials, plus one for default. The second pass fills them in
 * order, keeping current at material 0 (default) until the first 'n' statement, so colours that
 * come earlier go to default. Statements are told apart by their first character alone. The
 * library is found beside the OBJ file.
 */
#include "MtlReader.h"

#include <algorithm>

#include "support/FileManager.h"
#include "support/ModelTextScanner.h"

namespace {

int countMaterials(ModelTextScanner& in) {
  // For example, two newmtl lines give 3 materials. The test matches the second pass's 'n' test,
  // so current never passes the last index.
  int count = 1;  // "default"
  std::string_view word;
  while (in.nextStatement(word))
    if (word[0] == 'n') count++;
  return count;
}

// Splits `text` at its first blank: the part before goes to `word`.
bool takeUpToBlank(std::string_view& text, std::string_view& word) {
  // Only a space splits the text here; a tab does not.
  std::size_t blank = text.find(' ');
  if (blank == std::string_view::npos) return false;
  word = text.substr(0, blank);
  text.remove_prefix(blank + 1);
  return true;
}

class MtlSecondPass {
 public:
  MtlSecondPass(ModelTextScanner& in, ObjModelData& model) : in(in), model(model) {}

  void run() {
    std::string_view word;
    while (in.nextStatement(word)) {
      if (word[0] == 'n') {
        newMaterial();
      } else if (word[0] == 'N') {
        // Ns runs from 0 to 1000; OpenGL's exponent from 0 to 128.
        float shininess = in.nextNumber("shininess") / 1000.f * 128.f;
        material().shininess = std::min(std::max(shininess, 0.f), 128.f);
      } else if (word[0] == 'K') {
        readColour(word);
      } else if (word[0] == 'm') {
        readMap(word);
      }
    }
  }

 private:
  ObjMaterial& material() { return model.materials[current]; }

  void newMaterial() {
    ++current;  // the first pass counted this statement
    std::string_view name;
    // A newmtl statement without a name gets an empty name.
    material().name = in.nextWord(name) ? std::string(name) : std::string();
  }

  void readColour(std::string_view word) {
    float* colour = nullptr;
    // The colour is chosen by the second character; statements such as "Ke" leave colour null and
    // are ignored.
    if (word.size() > 1 && word[1] == 'd') colour = material().diffuse;
    if (word.size() > 1 && word[1] == 'a') colour = material().ambient;
    if (word.size() > 1 && word[1] == 's') colour = material().specular;
    if (colour == nullptr) return;
    for (int i = 0; i < 3; ++i) colour[i] = in.nextNumber("colour component");
  }

  // "map_Ka" always sets the texture; the other maps only until a "map_Ka" was seen.
  void readMap(std::string_view word) {
    if (word == "map_Ka") {
      material().hasAmbientMap = true;
    } else if (material().hasAmbientMap) {
      return;
    }
    std::string rest;
    if (!in.restOfLine(mtlLineBuffer, rest)) {
      in.noteSkippedLine(mtlLineBuffer, "texture");
      return;
    }
    std::string_view text(rest);
    float scale[3] = {1.f, 1.f, 1.f};
    // For example, " -s 2 2 1 tex.png" gives a scale of (2, 2, 1) and the file "tex.png".
    if (text.size() > 3 && text.substr(0, 4) == " -s ") {
      text.remove_prefix(4);
      readScale(word, text, scale);
    } else if (!text.empty()) {
      // Otherwise only that one blank is removed, and the rest is the file name, inner blanks
      // included.
      text.remove_prefix(1);  // the blank after the statement word
    }
    if (text.empty()) in.fail(std::string(word) + " names no texture file");
    // The file name is prefixed with FileManager::getDirectory of the OBJ path.
    material().textureFile = FileManager::getDirectory(model.path) + std::string(text);
    std::copy(scale, scale + 3, material().textureScale);
  }

  // The three numbers of "-s", each followed by a single blank.
  void readScale(std::string_view word, std::string_view& text, float* scale) {
    for (int i = 0; i < 3; ++i) {
      std::string_view number;
      // A double blank produces an empty word, which parseNumber refuses.
      if (!takeUpToBlank(text, number) || !ModelTextScanner::parseNumber(number, scale[i]))
        in.fail(std::string(word) + ": \"-s\" needs three numbers and a file name, each after a single blank");
    }
  }

  ModelTextScanner& in;
  ObjModelData& model;
  int current = 0;
};

}  // namespace

void glmReadMTL(const std::string& name, ObjModelData& model, const ModelFileSource& source) {
  std::string::size_type slash = model.path.rfind('/');
  // The library is looked up after the last '/' of the OBJ path: "models/car.obj" with "car.mtl"
  // gives "models/car.mtl", and with no slash the name is used as it is.
  std::string path = (slash == std::string::npos ? std::string() : model.path.substr(0, slash + 1)) + name;
  std::string text;
  if (!source(path, text))
    throw ModelFileError("glmReadMTL() failed: can't open material file \"" + path + "\".", "file");
  // A scanner cannot be rewound, so each pass gets its own; text outlives both of them.
  ModelTextScanner counting(path, text);
  model.materials.assign(countMaterials(counting), ObjMaterial());
  model.materials[0].name = "default";
  ModelTextScanner in(path, text);
  MtlSecondPass(in, model).run();
}
