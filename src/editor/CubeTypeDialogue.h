#pragma once
// The editor's cube type dialogue on screen: the ten steps of
// CubeTypeDialogueSteps with the text field the six face pictures are typed
// in, drawn with the game font. The editor starts it (F3 with "m" or "q"),
// routes every key to it while it runs, and draws it over the 3D view.

#include <string>
#include <vector>

#include "CubeTypeDialogueSteps.h"
#include "support/EditText.h"

class CubeTypeManager;
class Font;

class CubeTypeDialogue {
 public:
  using Outcome = CubeTypeDialogueSteps::Outcome;

  // `textureRoot` is the folder holding "cube_textures/" and
  // "cube_shadowed_textures/" (the game folder as the engine sees it: "" when
  // the engine runs in the game folder). Needs the device manager, as the
  // text field does.
  CubeTypeDialogue(CubeTypeManager& types, const Font& font, std::string textureRoot);
  bool isRunning() const;  // dialogueStep != 0
  int step() const;        // dialogueStep, 0..10
  // Starts at step 1 in add mode (modify=false) or to modify type
  // `typeIndex`; clears the text field.
  void start(bool modify, int typeIndex);
  // A key while running. Continue while the dialogue goes on; Cancelled after
  // Escape; Added / Modified when it finished and changed the type list (the
  // editor then selects the new last type after Added, and drops all region
  // meshes after both); Refused when it finished without changing anything
  // (a line was printed).
  Outcome onKey(int key);
  // Over a dark veil, in white: the dialogue's lines, the current label with
  // the text field, and at the bottom the prompt (its last line at
  // (10, screen height - 30)), all within a screen of `screen` pixels;
  // nothing when it is not running.
  void draw2D(const Int2& screen, int nowMilliseconds);
  // Said under the prompt while the field offers the previous name.
  static const char* const suggestionHint;

  // The logic and the field, for those who look closer (tests).
  const CubeTypeDialogueSteps& steps() const { return logic; }
  const EditText& field() const { return editText; }

 private:
  CubeTypeDialogueSteps logic;
  const Font& font;
  // The lines at the bottom of the screen, wrapped to `maxWidth`: a refused
  // name's reason, the prompt, and the hint while a name is offered.
  std::vector<std::string> bottomLines(int maxWidth) const;

  // Names are typed here; its text is not cleared between steps, so each
  // step starts with the previous answer, offered as a suggestion.
  EditText editText;
};
