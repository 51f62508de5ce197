#pragma once
// The editor's cube type dialogue as logic, without a window: ten steps
// answered one after the other (the six face pictures, three texture
// options, collidable), then a new type appended to the list or an existing
// one given the answers. The text field the names are typed in belongs to
// the owner (CubeTypeDialogue), which hands the field's text over with Enter.
//
// Names typed here end up in file paths and in the world file, so a name is
// taken only when it is a plain file name the image loader can read, and
// the dialogue finishes only when every picture exists in both texture
// folders: a typo is caught here instead of ending the game at the next
// mesh build.

#include <array>
#include <string>
#include <vector>

#include "src/world/CubeType.h"

class CubeTypeManager;

class CubeTypeDialogueSteps {
 public:
  enum class Outcome { Continue, Cancelled, Added, Modified, Refused };

  static constexpr int stepCount = 10;
  static constexpr int escapeKey = 27;
  static constexpr int enterKey = 13;
  // The label of each step, 1 to 10, at index step - 1.
  static const std::array<const char*, stepCount> labels;

  // `textureRoot` is the folder holding "cube_textures/" and
  // "cube_shadowed_textures/" ("" for the working directory).
  CubeTypeDialogueSteps(CubeTypeManager& types, std::string textureRoot);

  // Starts at step 1 in add mode, or to modify type `typeIndex`. Earlier
  // answers stay until overwritten.
  void start(bool modify, int typeIndex);
  bool isRunning() const { return dialogueStep != 0; }
  int step() const { return dialogueStep; }
  // Steps 1 to 6 take a name from the text field.
  bool asksForName() const { return dialogueStep >= 1 && dialogueStep <= 6; }

  // A key while the dialogue runs: Escape cancels; at steps 1 to 6 Enter
  // takes `typed` as the step's name (a bad name is refused with a line and
  // the step stays); at steps 7 to 10 "y" or "n" answer. Other keys change
  // nothing here (the owner's text field takes them at steps 1 to 6).
  // Answering step 10 finishes the dialogue.
  Outcome onKey(int key, const std::string& typed);

  // What the screen shows: one line per answered step, its label and answer.
  std::vector<std::string> answeredLines() const;
  // The current step's label, and what the dialogue asks for (a yes-or-no
  // step's question, then on a line of its own the keys that answer it).
  const char* currentLabel() const;
  const char* prompt() const;
  // Why the last name typed was refused; empty once a step is answered.
  const std::string& refusal() const { return lastRefusal; }

  // Why `name` cannot name a face picture; empty when it can.
  static std::string nameProblem(const std::string& name);

  // The answers, kept between dialogues. The three options are stored
  // inverted, as cube types keep them: 0 means yes.
  CubeFaceNames textureNames;
  unsigned char noStretch = 1, noDivide = 1, noRandomOffset = 1;
  unsigned char collidable = 1;  // 1 means yes

 private:
  Outcome onName(const std::string& typed);
  Outcome onYesNo(int key);
  Outcome finish();
  Outcome modifyTarget();
  // The first answer whose picture is missing from either texture folder,
  // as the line names it; empty when all twelve files are there.
  std::string firstMissingPicture() const;
  void advance();

  CubeTypeManager& types;
  std::string textureRoot;  // ends with '/' unless empty
  int dialogueStep = 0;     // 0: not running; 1 to 10: the step being answered
  bool isModifyingCubeType = false;
  int targetType = 0;                // the type a modification gives the answers to
  unsigned int removalsAtStart = 0;  // the list's removal count when the modification started
  std::string lastRefusal;
};
