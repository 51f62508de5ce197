// The cube type dialogue as logic: the steps and their answers, the names it
// refuses, the pictures it requires in both texture folders, and what a
// finished, cancelled or refused dialogue leaves in the type list.

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <memory>
#include <vector>

#include "src/editor/CubeTypeDialogueSteps.h"
#include "src/world/CubeTypeManager.h"
#include "tests/common/TempDir.h"
#include "tests/world/WorldTestHelpers.h"

// Outcomes print by name in failed expectations.
void PrintTo(CubeTypeDialogueSteps::Outcome outcome, std::ostream* out) {
  const char* const names[] = {"Continue", "Cancelled", "Added", "Modified", "Refused"};
  *out << names[int(outcome)];
}

namespace {

using Outcome = CubeTypeDialogueSteps::Outcome;

// A key, or a name typed in the field and confirmed with Enter.
struct Input {
  // The key code handed to onKey; for a typed name it is enterKey.
  int key;
  // The field's text sent along with the key; empty for plain key presses.
  std::string typed;
};
// Each texture-name step is answered this way: Enter together with the text typed in the field.
Input name(const std::string& typed) { return {CubeTypeDialogueSteps::enterKey, typed}; }
Input key(int code) { return {code, ""}; }
// Escape with no text; the cases expect it to end the dialogue as Cancelled at a name step or an
// option step.
const Input escape = key(CubeTypeDialogueSteps::escapeKey);

// Joins the parts in order, so that a case can chain names(...), keys("...") and single inputs
// into one sequence.
std::vector<Input> inputs(std::initializer_list<std::vector<Input>> parts) {
  std::vector<Input> all;
  for (const auto& part : parts) all.insert(all.end(), part.begin(), part.end());
  return all;
}
// One Enter input per face, in CubeFaceNames order, which answers the six name steps.
std::vector<Input> names(const CubeFaceNames& faces) {
  std::vector<Input> all;
  for (const std::string& face : faces) all.push_back(name(face));
  return all;
}
// Each character becomes its own key code. For example, "nyny" gives four yes-or-no answers for
// steps 7 to 10.
std::vector<Input> keys(const std::string& codes) {
  std::vector<Input> all;
  for (char c : codes) all.push_back(key(c));
  return all;
}

// The parts of a CubeType that the cases compare. operator== lets EXPECT_EQ compare whole vectors,
// and operator<< prints them when it fails.
struct Record {
  CubeFaceNames names;
  unsigned char noStretch, noDivide, noRandomOffset;
  bool collidable;
  bool operator==(const Record& o) const {
    return names == o.names && noStretch == o.noStretch && noDivide == o.noDivide &&
           noRandomOffset == o.noRandomOffset && collidable == o.collidable;
  }
};
// Prints the names, then the three flags as digits, e.g. "o0.png ... o5.png 111 collidable 1".
std::ostream& operator<<(std::ostream& out, const Record& r) {
  for (const std::string& n : r.names) out << n << " ";
  return out << int(r.noStretch) << int(r.noDivide) << int(r.noRandomOffset) << " collidable " << r.collidable;
}
Record recordOf(const CubeType& type) {
  return {type.textureName, type.noStretch, type.noDivide, type.noRandomOffset, type.collidable};
}

// Endings in mixed case, such as "JPEG", all present in both texture folders. otherNames repeats
// names, which modify accepts.
const CubeFaceNames goodNames = {"top.png", "bottom.png", "front.jpg", "back.tga", "left.JPEG", "right.png"};
const CubeFaceNames otherNames = {"right.png", "right.png", "top.png", "top.png", "left.JPEG", "left.JPEG"};
// The type every case starts with: all three options 1, collidable.
const Record oldType = {{"o0.png", "o1.png", "o2.png", "o3.png", "o4.png", "o5.png"}, 1, 1, 1, true};

// A game folder: every picture of goodNames in both texture folders, and
// beside them "lit.png" without its shadowed copy, "dark.png" without its
// face picture and a folder "folder.png" in both.
class CubeTypeDialogueSteps_ : public testing::Test {
 protected:
  // Each odd entry feeds one missing-file case. lit.png has no shadowed copy, dark.png has only a
  // shadowed copy, and folder.png is a directory, not a file.
  void SetUp() override {
    for (const std::string& picture : goodNames) {
      dir.write("cube_textures/" + picture, "x");
      dir.write("cube_shadowed_textures/" + picture, "x");
    }
    dir.write("cube_textures/lit.png", "x");
    dir.write("cube_shadowed_textures/dark.png", "x");
    std::filesystem::create_directories(dir.file("cube_textures/folder.png"));
    std::filesystem::create_directories(dir.file("cube_shadowed_textures/folder.png"));
  }

  TempDir dir;
};

// Replaces only the left face, so that a refusal names exactly that picture.
CubeFaceNames withLeft(const std::string& left) {
  CubeFaceNames faces = goodNames;
  faces[FACE_LEFT] = left;
  return faces;
}

// Each case builds a fresh manager holding oldType, plus a second copy when target > 0. It feeds
// the inputs and then checks the outcome of the last input, the step, the lines that input printed
// and the resulting type list.
TEST_F(CubeTypeDialogueSteps_, AnswersAddOrModifyATypeOnlyWhenEveryNameAndPictureIsSound) {
  struct Case {
    const char* name;
    bool modify;
    int target;
    std::vector<Input> inputs;
    Outcome outcome;  // of the last input
    // dialogue.step() after the last input. It is 0 once the dialogue is finished, cancelled or
    // refused; otherwise it is the step still waiting (1 is the top texture).
    int stepAfter;
    // Looked for only in what the last input printed; "" demands that it printed nothing.
    const char* printedLine;  // the one line printed, or "" for none
    std::vector<Record> typesAfter;
    // Runs once the dialogue is open, so the type list can change between starting and finishing
    // it.
    std::function<void(CubeTypeManager&)> meanwhile = nullptr;  // after the first input
    bool inWorkingDirectory = false;                            // texture root ""
  };
  // "nyny" stored inverted: 'n' to stretch gives noStretch 1, 'y' to divide gives noDivide 0, 'n'
  // to random gives noRandomOffset 1. Collidable keeps its 'y' as true.
  const Record added = {goodNames, 1, 0, 1, true};
  // clang-format off
  const Case cases[] = {
      {"add: options stored inverted, collidable as it is", false, 0,
       inputs({names(goodNames), keys("nyny")}), Outcome::Added, 0,
       "Add cube type with top.png, etc. and collidable = 1\n", {oldType, added}},
      {"add from the game folder as working directory, capital answers", false, 0,
       inputs({names(goodNames), keys("YNYN")}), Outcome::Added, 0,
       "Add cube type with top.png, etc. and collidable = 0\n", {oldType, {goodNames, 0, 1, 0, false}},
       nullptr, true},
      {"add: a picture missing from cube_textures/", false, 0,
       inputs({names(withLeft("dark.png")), keys("yyyy")}), Outcome::Refused, 0,
       "Could not create new cube aggregate type, missing file : dark.png\n", {oldType}},
      {"add: a picture missing from cube_shadowed_textures/", false, 0,
       inputs({names(withLeft("lit.png")), keys("yyyy")}), Outcome::Refused, 0,
       "Could not create new cube aggregate type, missing file : cube_shadowed_textures/lit.png\n", {oldType}},
      {"add: a folder under a picture's name", false, 0,
       inputs({names(withLeft("folder.png")), keys("yyyy")}), Outcome::Refused, 0,
       "Could not create new cube aggregate type, missing file : folder.png\n", {oldType}},
      {"an empty name is refused and the step stays", false, 0,
       {name("")}, Outcome::Continue, 1, "refused", {oldType}},
      {"a name with / is refused", false, 0,
       {name("sub/top.png")}, Outcome::Continue, 1, "\"sub/top.png\" refused", {oldType}},
      {"a name climbing out with ../ is refused", false, 0,
       {name("../x.png")}, Outcome::Continue, 1, "refused", {oldType}},
      {"a name holding .. is refused", false, 0,
       {name("..png")}, Outcome::Continue, 1, "refused", {oldType}},
      {"a line break is refused (and not printed)", false, 0,
       {name("top\n.png")}, Outcome::Continue, 1, "\"top?.png\" refused", {oldType}},
      {"a tab and a delete byte are refused", false, 0,
       {name("a\tb\x7f.png")}, Outcome::Continue, 1, "refused", {oldType}},
      {"an ending the image loader does not know is refused", false, 0,
       {name("top.txt")}, Outcome::Continue, 1, "refused", {oldType}},
      {"a refused name at step 4 keeps the step", false, 0,
       {name("top.png"), name("top.png"), name("top.png"), name("")}, Outcome::Continue, 4, "refused", {oldType}},
      {"Escape halfway through the names creates nothing", false, 0,
       {name("top.png"), name("top.png"), escape}, Outcome::Cancelled, 0, "", {oldType}},
      {"Escape at an option creates nothing", false, 0,
       inputs({names(goodNames), keys("y"), {escape}}), Outcome::Cancelled, 0, "", {oldType}},
      {"steps 7 to 10 ignore every other key", false, 0,
       inputs({names(goodNames), keys("y"), {key('x'), key(13), key(' '), key('a'), key(256), key(-1)}}),
       Outcome::Continue, 8, "", {oldType}},
      {"modify gives the type the answers", true, 0,
       inputs({names(otherNames), keys("yyyn")}), Outcome::Modified, 0, "", {{otherNames, 0, 0, 0, false}}},
      {"modify with a missing picture changes nothing", true, 0,
       inputs({names(withLeft("dark.png")), keys("yyyn")}), Outcome::Refused, 0,
       "Could not modify cube aggregate type 1, missing file : dark.png\n", {oldType}},
      {"modify with a missing shadowed picture changes nothing", true, 0,
       inputs({names(withLeft("lit.png")), keys("yyyn")}), Outcome::Refused, 0,
       "missing file : cube_shadowed_textures/lit.png", {oldType}},
      {"modify of a type removed meanwhile is refused", true, 1,
       inputs({names(goodNames), keys("yyyy")}), Outcome::Refused, 0,
       "Could not modify cube aggregate type 2: it was removed", {oldType},
       [](CubeTypeManager& types) { types.removeLastCubeType(); }},
      {"modify after the world was loaded again is refused", true, 0,
       inputs({names(goodNames), keys("yyyy")}), Outcome::Refused, 0,
       "Could not modify cube aggregate type 1: it was removed or the world was loaded again", {oldType, oldType},
       [](CubeTypeManager& types) {
         // After this the list again has a type at the target index, yet the modify must be
         // refused. The expected list shows both copies untouched.
         types.clearCubeTypes();
         for (int i = 0; i < 2; ++i) types.addCubeType(oldType.names, 1, 1, 1, true);
       }},
  };
  // clang-format on
  for (const Case& c : cases) {
    // A new manager per case keeps one case's additions or changes out of the next.
    CubeTypeManager types;
    // The setup's own output is captured here so it does not count as the dialogue's output.
    printed([&] {
      types.addCubeType(oldType.names, 1, 1, 1, true);
      if (c.target > 0) types.addCubeType(oldType.names, 1, 1, 1, true);
    });
    // When the case asks for it, the working directory becomes the game folder for this iteration,
    // and the dialogue gets the texture root "" to resolve pictures from there.
    std::unique_ptr<WorkingDirectory> inFolder(c.inWorkingDirectory ? new WorkingDirectory(dir.path()) : nullptr);
    CubeTypeDialogueSteps dialogue(types, c.inWorkingDirectory ? "" : dir.path());
    dialogue.start(c.modify, c.target);
    Outcome outcome = Outcome::Continue;
    std::string lastOutput;
    // Every input but the last must leave the dialogue at Continue. Only the output of the last
    // input is kept for the printed-line checks.
    for (size_t i = 0; i < c.inputs.size(); ++i) {
      EXPECT_EQ(Outcome::Continue, outcome) << c.name << ": the dialogue ended before input " << i;
      lastOutput = printed([&] { outcome = dialogue.onKey(c.inputs[i].key, c.inputs[i].typed); });
      // Applied right after the first input, while the dialogue waits at its second name step.
      if (i == 0 && c.meanwhile) printed([&] { c.meanwhile(types); });
    }
    EXPECT_EQ(c.outcome, outcome) << c.name;
    EXPECT_EQ(c.stepAfter, dialogue.step()) << c.name;
    const std::string expected = c.printedLine;
    if (expected.empty())
      EXPECT_EQ("", lastOutput) << c.name;
    else
      EXPECT_NE(std::string::npos, lastOutput.find(expected)) << c.name << ": printed " << lastOutput;
    // One line at most. This is what makes the line-break case show that the typed "\n" was not
    // printed as it was typed.
    EXPECT_LE(std::count(lastOutput.begin(), lastOutput.end(), '\n'), 1) << c.name << ": printed " << lastOutput;
    std::vector<Record> after;
    // Records the types by index from 0 up to count(), so order matters in typesAfter.
    for (int i = 0; i < types.count(); ++i) after.push_back(recordOf(types[i]));
    EXPECT_EQ(c.typesAfter, after) << c.name;
  }
}

// A refused name sets refusal() and keeps the step. The next answered step clears it.
// answeredLines() grows by one line per answered step, in the "label: answer" form.
TEST_F(CubeTypeDialogueSteps_, TheScreenShowsEachAnsweredStepTheCurrentLabelAndItsPrompt) {
  CubeTypeManager types;
  CubeTypeDialogueSteps dialogue(types, dir.path());
  dialogue.start(false, 0);
  EXPECT_STREQ("Top texture: ", dialogue.currentLabel());
  EXPECT_STREQ("Enter texture filename and then press enter.", dialogue.prompt());
  EXPECT_TRUE(dialogue.answeredLines().empty());

  // The "/" makes this name refused, so the step stays at the top texture.
  printed([&] { dialogue.onKey(CubeTypeDialogueSteps::enterKey, "a/b.png"); });
  EXPECT_NE("", dialogue.refusal());
  // The six good names answer steps 1 to 6, which clears the earlier refusal.
  for (const std::string& face : goodNames) dialogue.onKey(CubeTypeDialogueSteps::enterKey, face);
  EXPECT_EQ("", dialogue.refusal()) << "a refusal is shown until a step is answered";
  // Each yes-or-no step asks its own question.
  const struct {
    const char* label;
    const char* prompt;
    int answer;
  } questions[] = {
      {"Stretch texture to cube aggregate: ",
       "Stretch the texture once over the whole aggregate?\nPress 'y' for yes or 'n' for no.", 'n'},
      {"Divide texture coordinates by 10: ",
       "Spread each copy of the texture over 25 cubes?\nPress 'y' for yes or 'n' for no.", 'y'},
      {"Set random textures coordinates: ",
       "Shift each aggregate's texture by a random offset?\nPress 'y' for yes or 'n' for no.", 'y'},
  };
  // Steps 7 to 9 each show their own label and prompt before the answer moves the dialogue on; 'n'
  // shows as "no".
  for (const auto& question : questions) {
    EXPECT_STREQ(question.label, dialogue.currentLabel());
    EXPECT_STREQ(question.prompt, dialogue.prompt());
    dialogue.onKey(question.answer, "");
  }
  // Collidable is asked but not yet answered, so the answered lines stop at nine.
  EXPECT_STREQ("Is collidable: ", dialogue.currentLabel());
  EXPECT_STREQ("Is collidable? Press 'y' for yes or 'n' for no.", dialogue.prompt());
  const std::vector<std::string> expected = {"Top texture: top.png",
                                             "Bottom texture: bottom.png",
                                             "Front texture: front.jpg",
                                             "Back texture: back.tga",
                                             "Left texture: left.JPEG",
                                             "Right texture: right.png",
                                             "Stretch texture to cube aggregate: no",
                                             "Divide texture coordinates by 10: yes",
                                             "Set random textures coordinates: yes"};
  EXPECT_EQ(expected, dialogue.answeredLines());
}

// The answers stay from one dialogue to the next until overwritten, and a new
// start forgets the step and the refusal of the last one.
TEST_F(CubeTypeDialogueSteps_, ANewStartBeginsAtStepOneWithTheEarlierAnswersKept) {
  // Answers the six names and the stretch step, then starts again as a modify.
  CubeTypeManager types;
  CubeTypeDialogueSteps dialogue(types, dir.path());
  dialogue.start(false, 0);
  for (const std::string& face : goodNames) dialogue.onKey(CubeTypeDialogueSteps::enterKey, face);
  dialogue.onKey('y', "");
  // The restart puts the step back at 1 but keeps the answers. noStretch is 0 because the earlier
  // 'y' to stretching is stored inverted.
  dialogue.start(true, 0);
  EXPECT_EQ(1, dialogue.step());
  EXPECT_EQ(goodNames, dialogue.textureNames);
  EXPECT_EQ(0, dialogue.noStretch);
}

}  // namespace
