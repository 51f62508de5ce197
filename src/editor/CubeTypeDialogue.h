#pragma once
// The editor's ten-step cube type dialogue: six face texture names typed in
// a text field, then four yes/no answers; it adds a cube type or gives the
// current one new faces and options.
//
// This version only steps through the dialogue and cancels with Escape: it
// changes no cube type. The full dialogue replaces it.

#include <string>

class CubeTypeManager;
class Font;

class CubeTypeDialogue {
 public:
  enum class Outcome { Continue, Cancelled, Added, Modified, Refused };

  // `textureRoot` is the folder holding "cube_textures/" and
  // "cube_shadowed_textures/" ("" for the working folder).
  CubeTypeDialogue(CubeTypeManager& types, const Font& font, std::string textureRoot);

  bool isRunning() const { return dialogueStep != 0; }
  int step() const { return dialogueStep; }
  // Starts at step 1, adding a type or modifying type `typeIndex`.
  void start(bool modify, int typeIndex);
  // A key while running: Escape cancels; the rest leaves the dialogue going.
  Outcome onKey(int key);
  // The dialogue's lines and prompt; nothing in this version.
  void draw2D(int screenHeight, int nowMilliseconds);

 private:
  CubeTypeManager& types;
  const Font& font;
  std::string root;
  int dialogueStep = 0;
  bool modifying = false;
  int modifiedType = 0;
};
