#include "ObjReader.h"

#include <iostream>
#include <unordered_map>

#include "support/MtlReader.h"
#include "support/ModelTextScanner.h"

namespace {

// The four ways a face names its corners; the first corner decides for the face.
enum FaceForm { FORM_V, FORM_V_T, FORM_V_N, FORM_V_T_N, FORM_NONE };

// A corner's indices as written; 0 where the form has none.
struct FaceCorner {
  long long v = 0, t = 0, n = 0;
};

// An optionally signed decimal integer at the front of `text`, consumed.
// Values beyond any index are capped (they are refused later).
bool takeInteger(std::string_view& text, long long& value) {
  std::size_t at = 0;
  bool negative = false;
  if (at < text.size() && (text[at] == '+' || text[at] == '-')) negative = text[at++] == '-';
  std::size_t digitsStart = at;
  value = 0;
  for (; at < text.size() && text[at] >= '0' && text[at] <= '9'; ++at)
    if (value < 1000000000000LL) value = value * 10 + (text[at] - '0');
  if (at == digitsStart) return false;
  if (negative) value = -value;
  text.remove_prefix(at);
  return true;
}

bool takeText(std::string_view& text, std::string_view expected) {
  if (text.substr(0, expected.size()) != expected) return false;
  text.remove_prefix(expected.size());
  return true;
}

// True when the whole of `word` is a corner in `form`.
bool parseCorner(std::string_view word, FaceForm form, FaceCorner& corner) {
  corner = FaceCorner();
  if (!takeInteger(word, corner.v)) return false;
  switch (form) {
    case FORM_V_N:
      if (!takeText(word, "//") || !takeInteger(word, corner.n)) return false;
      break;
    case FORM_V_T_N:
      if (!takeText(word, "/") || !takeInteger(word, corner.t) || !takeText(word, "/") ||
          !takeInteger(word, corner.n))
        return false;
      break;
    case FORM_V_T:
      if (!takeText(word, "/") || !takeInteger(word, corner.t)) return false;
      break;
    default:
      break;
  }
  return word.empty();
}

FaceForm formOf(std::string_view word) {
  FaceCorner unused;
  if (word.find("//") != std::string_view::npos) return FORM_V_N;
  for (FaceForm form : {FORM_V_T_N, FORM_V_T, FORM_V})
    if (parseCorner(word, form, unused)) return form;
  return FORM_NONE;
}

// The corners of the face statement being read: three in the form of the
// first, then more as long as they parse; the rest of the line is left.
// Answers the form.
FaceForm readFace(ModelTextScanner& in, std::vector<FaceCorner>& corners) {
  corners.clear();
  std::string_view word;
  FaceForm form = FORM_NONE;
  while (in.nextWord(word)) {
    if (corners.empty()) form = formOf(word);
    FaceCorner corner;
    if (form == FORM_NONE || !parseCorner(word, form, corner)) {
      if (corners.size() >= 3) return form;
      in.fail("face corner '" + std::string(word) +
              "' does not have the form v, v/vt, v//vn or v/vt/vn of the face's first corner");
    }
    corners.push_back(corner);
  }
  if (corners.size() < 3) in.fail("a face needs at least three corners");
  return form;
}

// The group of `name`, created when new.
int findOrAddGroup(ObjModelData& model, std::unordered_map<std::string, int>& byName, const std::string& name) {
  auto found = byName.emplace(name, static_cast<int>(model.groups.size()));
  if (found.second) {
    model.groups.emplace_back();
    model.groups.back().name = name;
  }
  return found.first->second;
}

// The name of a group statement; false (with a line saying so) when the line
// is too long to be read, and the statement is then left out.
bool groupName(ModelTextScanner& in, bool report, std::string& name) {
  if (in.restOfLine(objLineBuffer, name)) return true;
  if (report) in.noteSkippedLine(objLineBuffer, "group");
  return false;
}

void countStatement(ModelTextScanner& in, std::string_view word, ObjCounts& counts) {
  if (word == "v") {
    counts.vertices++;
  } else if (word == "vn") {
    counts.normals++;
  } else if (word == "vt") {
    counts.texcoords++;
  } else {
    in.fail("glmFirstPass(): Unknown token \"" + std::string(word) + "\"");
  }
}

}  // namespace

ObjCounts glmFirstPass(ModelTextScanner& in, ObjModelData& model, const ModelFileSource& source) {
  ObjCounts counts;
  std::unordered_map<std::string, int> groups;
  findOrAddGroup(model, groups, "default");
  std::vector<FaceCorner> corners;
  std::string_view word;
  std::string name;
  while (in.nextStatement(word)) {
    switch (word[0]) {
      case 'v':
        countStatement(in, word, counts);
        break;
      case 'm':
        if (!in.nextWord(word)) in.fail("the material library statement names no file");
        model.materialLibrary = std::string(word);
        glmReadMTL(model.materialLibrary, model, source);
        break;
      case 'g':
        if (groupName(in, true, name)) findOrAddGroup(model, groups, name);
        break;
      case 'f':
        readFace(in, corners);
        counts.triangles += static_cast<int>(corners.size()) - 2;
        break;
      default:
        break;
    }
  }
  return counts;
}

namespace {

// What a kind of face index refers to, for resolving and for messages.
struct IndexKind {
  const char* singular;
  const char* plural;
  int total;      // in the whole file
  int readSoFar;  // before the face being read
};

// A written index as a number from 1: a negative one counts back from the
// last element read before the face.
int resolveIndex(const ModelTextScanner& in, long long written, const IndexKind& kind) {
  const std::string what = std::string(kind.singular) + " index " + std::to_string(written);
  if (written == 0) in.fail(what + ": indices start at 1");
  if (written > 0) {
    if (written > kind.total)
      in.fail(what + " is beyond the " + std::to_string(kind.total) + " " + kind.plural + " of the file");
    return static_cast<int>(written);
  }
  long long resolved = kind.readSoFar + written + 1;
  if (resolved < 1)
    in.fail(what + " counts back past the first of the " + std::to_string(kind.readSoFar) + " " + kind.plural +
            " read so far");
  return static_cast<int>(resolved);
}

// A corner's indices from 1; 0 where the face gives none.
struct ResolvedCorner {
  int v = 0, t = 0, n = 0;
};

class SecondPass {
 public:
  SecondPass(ModelTextScanner& in, ObjModelData& model, const ObjCounts& counts)
      : in(in), model(model), counts(counts) {
    for (std::size_t i = 0; i < model.groups.size(); ++i) groups[model.groups[i].name] = static_cast<int>(i);
    model.vertices.reserve(counts.vertices);
    model.normals.reserve(counts.normals);
    model.texcoords.reserve(counts.texcoords);
    model.triangles.reserve(counts.triangles);
  }

  void run() {
    std::string_view word;
    while (in.nextStatement(word)) {
      if (word == "v") {
        model.vertices.push_back(readFloat3("vertex coordinate"));
      } else if (word == "vn") {
        model.normals.push_back(readFloat3("normal coordinate"));
      } else if (word == "vt") {
        float u = in.nextNumber("texture coordinate u");
        model.texcoords.push_back(Float2(u, 1.f - in.nextNumber("texture coordinate v")));
      } else if (word[0] == 'f') {
        addFace();
      } else if (word[0] == 'g') {
        selectGroup();
      } else if (word[0] == 'u') {
        material = glmFindMaterial(model, in.nextWord(word) ? std::string(word) : std::string());
        model.groups[current].material = material;
      }
    }
  }

 private:
  Float3 readFloat3(const char* what) {
    float x = in.nextNumber(what);
    float y = in.nextNumber(what);
    return Float3(x, y, in.nextNumber(what));
  }

  void selectGroup() {
    std::string name;
    if (!groupName(in, false, name)) return;
    current = groups.at(name);  // the first pass made every group
    model.groups[current].material = material;
  }

  // The face as a fan: (first, previous, next) for every corner after the second.
  void addFace() {
    FaceForm form = readFace(in, written);
    resolved.resize(written.size());
    for (std::size_t i = 0; i < written.size(); ++i) resolved[i] = resolve(written[i], form);
    for (std::size_t d = 2; d < resolved.size(); ++d) addTriangle(resolved[0], resolved[d - 1], resolved[d]);
  }

  ResolvedCorner resolve(const FaceCorner& corner, FaceForm form) const {
    ResolvedCorner r;
    r.v = resolveIndex(in, corner.v,
                       {"vertex", "vertices", counts.vertices, static_cast<int>(model.vertices.size())});
    if (form == FORM_V_T || form == FORM_V_T_N)
      r.t = resolveIndex(in, corner.t,
                         {"texture coordinate", "texture coordinates", counts.texcoords,
                          static_cast<int>(model.texcoords.size())});
    if (form == FORM_V_N || form == FORM_V_T_N)
      r.n = resolveIndex(in, corner.n, {"normal", "normals", counts.normals, static_cast<int>(model.normals.size())});
    return r;
  }

  void addTriangle(const ResolvedCorner& a, const ResolvedCorner& b, const ResolvedCorner& c) {
    ObjTriangle triangle;
    const ResolvedCorner* corners[3] = {&a, &b, &c};
    for (int i = 0; i < 3; ++i) {
      triangle.vindices[i] = corners[i]->v;
      triangle.tindices[i] = corners[i]->t;
      triangle.nindices[i] = corners[i]->n;
    }
    model.groups[current].triangles.push_back(static_cast<int>(model.triangles.size()));
    model.triangles.push_back(triangle);
  }

  ModelTextScanner& in;
  ObjModelData& model;
  const ObjCounts& counts;
  std::unordered_map<std::string, int> groups;
  int current = 0;  // the group "default" until the first group statement
  int material = 0;
  std::vector<FaceCorner> written;
  std::vector<ResolvedCorner> resolved;
};

}  // namespace

void glmSecondPass(ModelTextScanner& in, ObjModelData& model, const ObjCounts& counts) {
  SecondPass(in, model, counts).run();
}

ObjModelData glmReadOBJ(const std::string& path, const ModelFileSource& source) {
  std::string text;
  if (!source(path, text))
    throw ModelFileError("glmReadOBJ() failed: can't open data file:" + path, "file");
  ObjModelData model;
  model.path = path;
  ModelTextScanner first(path, text);
  ObjCounts counts = glmFirstPass(first, model, source);
  ModelTextScanner second(path, text);
  glmSecondPass(second, model, counts);
  return model;
}

ObjModelData glmReadOBJ(const std::string& path) { return glmReadOBJ(path, ModelTextScanner::readFile); }

int glmFindMaterial(const ObjModelData& model, const std::string& name) {
  for (std::size_t i = 0; i < model.materials.size(); ++i)
    if (model.materials[i].name == name) return static_cast<int>(i);
  std::cout << "glmFindMaterial():  can't find material \"" << name << "\"." << std::endl;
  return 0;
}
