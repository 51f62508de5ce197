/*
 * Runs a ten-step cube type dialogue without a window: six face picture names, each checked by
 * nameProblem, then four yes-or-no answers. onKey sends Enter at a name step to onName and a key
 * at a later step to onYesNo; both move on through advance. Answering step 10 calls finish, which
 * appends a type or, through modifyTarget, redefines the chosen one, after firstMissingPicture has
 * found every picture in both texture folders. dialogueStep 0 means not running, and start sets it
 * to 1. answeredLines, currentLabel and prompt read the same state for the screen.
 */
#include "CubeTypeDialogueSteps.h"

#include <iostream>

#include "src/world/CubeTextureTable.h"
#include "src/world/CubeTypeManager.h"
#include "support/FatalReport.h"
#include "support/FileManager.h"
#include "support/ImageLoader.h"

// Indexed by step - 1, so step 7 reads labels[6].
const std::array<const char*, CubeTypeDialogueSteps::stepCount> CubeTypeDialogueSteps::labels = {
    "Top texture: ",
    "Bottom texture: ",
    "Front texture: ",
    "Back texture: ",
    "Left texture: ",
    "Right texture: ",
    "Stretch texture to cube aggregate: ",
    "Divide texture coordinates by 10: ",
    "Set random textures coordinates: ",
    "Is collidable: "};

namespace {

bool isControl(unsigned char c) { return c < 32 || c == 127; }

// A name as a line may show it: control characters become '?'.
std::string shown(const std::string& name) {
  std::string result = name;
  for (char& c : result)
    if (isControl(static_cast<unsigned char>(c))) c = '?';
  return result;
}

// Types are numbered from 1 on screen.
std::string typeNumber(int typeIndex) { return std::to_string(typeIndex + 1); }

}  // namespace

CubeTypeDialogueSteps::CubeTypeDialogueSteps(CubeTypeManager& cubeTypes, std::string root)
    : types(cubeTypes), textureRoot(std::move(root)) {
  // The slash lets textureRoot + cubeTexturesDirectory + name join into a path, so "data" becomes
  // "data/". An empty root stays empty, which leaves the paths relative to the working directory.
  if (!textureRoot.empty() && textureRoot.back() != '/') textureRoot += '/';
}

void CubeTypeDialogueSteps::start(bool modify, int typeIndex) {
  isModifyingCubeType = modify;
  targetType = typeIndex;
  // modifyTarget compares the manager's removal count with this snapshot to tell whether the list
  // changed while the dialogue ran.
  removalsAtStart = types.removals();
  lastRefusal.clear();
  // No answer is reset here, so the previous dialogue's names and options remain until each step
  // overwrites them.
  dialogueStep = 1;
}

std::string CubeTypeDialogueSteps::nameProblem(const std::string& name) {
  if (name.empty()) return "the name is empty";
  if (name.find('/') != std::string::npos) return "a name may not hold \"/\"";
  // Refused anywhere in the name, so even "a..png" fails.
  if (name.find("..") != std::string::npos) return "a name may not hold \"..\"";
  for (char c : name)
    if (isControl(static_cast<unsigned char>(c))) return "a name may not hold a control character";
  // Checked last, so a name with a slash or a control character reports that problem rather than
  // its extension.
  if (imageFormatOf(name) == ImageFormat::UNKNOWN)
    return "pictures are read from names ending in .png, .PNG, .jpg, .JPG, .jpeg, .JPEG or .tga";
  return std::string();
}

CubeTypeDialogueSteps::Outcome CubeTypeDialogueSteps::onKey(int key, const std::string& typed) {
  CHECK_MSG(isRunning(),
            "CubeTypeDialogueSteps::onKey : the dialogue is not running (key " + std::to_string(key) + ")");
  // Escape cancels at any step, and the answers stored so far stay in the fields.
  if (key == escapeKey) {
    dialogueStep = 0;
    return Outcome::Cancelled;
  }
  // At a name step, any key other than Enter changes nothing here.
  if (asksForName()) return key == enterKey ? onName(typed) : Outcome::Continue;
  return onYesNo(key);
}

CubeTypeDialogueSteps::Outcome CubeTypeDialogueSteps::onName(const std::string& typed) {
  const std::string problem = nameProblem(typed);
  if (!problem.empty()) {
    lastRefusal = "Texture name \"" + shown(typed) + "\" refused: " + problem + ". Type another one.";
    std::cout << lastRefusal << std::endl;
    return Outcome::Continue;
  }
  // Step 3 stores into textureNames[2], the front face.
  textureNames[size_t(dialogueStep - 1)] = typed;
  advance();
  return Outcome::Continue;
}

// Steps 7 to 9 store their option inverted (0 for yes), step 10 as it is.
CubeTypeDialogueSteps::Outcome CubeTypeDialogueSteps::onYesNo(int key) {
  const bool yes = key == 'y' || key == 'Y';
  if (!yes && key != 'n' && key != 'N') return Outcome::Continue;
  // Step 7 writes noStretch, 8 noDivide, 9 noRandomOffset and 10 collidable; for example, 'y' at
  // step 8 stores noDivide = 0.
  unsigned char* const answers[4] = {&noStretch, &noDivide, &noRandomOffset, &collidable};
  *answers[dialogueStep - 7] = dialogueStep == stepCount ? yes : !yes;
  // The last step finishes instead of advancing, so dialogueStep never reaches 11.
  if (dialogueStep == stepCount) return finish();
  advance();
  return Outcome::Continue;
}

void CubeTypeDialogueSteps::advance() {
  lastRefusal.clear();
  ++dialogueStep;
}

CubeTypeDialogueSteps::Outcome CubeTypeDialogueSteps::finish() {
  // Zeroed before any check, so a refused finish also ends the dialogue; the answers are kept for
  // the next start.
  dialogueStep = 0;
  lastRefusal.clear();
  if (isModifyingCubeType) return modifyTarget();
  const std::string missing = firstMissingPicture();
  if (!missing.empty()) {
    std::cout << "Could not create new cube aggregate type, missing file : " << missing << std::endl;
    return Outcome::Refused;
  }
  types.addCubeType(textureNames, noStretch, noDivide, noRandomOffset, collidable != 0);
  return Outcome::Added;
}

// The type to modify was chosen when the dialogue started; types removed or
// a world loaded since may have taken it away or put another in its place.
CubeTypeDialogueSteps::Outcome CubeTypeDialogueSteps::modifyTarget() {
  // The count check catches a removal even when an index with the same number still exists.
  if (!types.exists(targetType) || types.removals() != removalsAtStart) {
    std::cout << "Could not modify cube aggregate type " << typeNumber(targetType)
              << ": it was removed or the world was loaded again while the dialogue ran" << std::endl;
    return Outcome::Refused;
  }
  const std::string missing = firstMissingPicture();
  if (!missing.empty()) {
    std::cout << "Could not modify cube aggregate type " << typeNumber(targetType) << ", missing file : " << missing
              << std::endl;
    return Outcome::Refused;
  }
  types[targetType].redefine(noStretch, noDivide, noRandomOffset, textureNames, collidable != 0);
  return Outcome::Modified;
}

// A picture missing from "cube_textures/" is named alone, one missing from
// "cube_shadowed_textures/" with its folder.
std::string CubeTypeDialogueSteps::firstMissingPicture() const {
  for (const std::string& name : textureNames) {
    // Each name is checked in both folders in turn, and the loop stops at the first missing file.
    if (!FileManager::fileExists(textureRoot + cubeTexturesDirectory + name)) return name;
    if (!FileManager::fileExists(textureRoot + cubeShadowedTexturesDirectory + name))
      return cubeShadowedTexturesDirectory + name;
  }
  return std::string();
}

std::vector<std::string> CubeTypeDialogueSteps::answeredLines() const {
  std::vector<std::string> lines;
  // Only the three inverted options are listed, since the loop never reaches step 10.
  const unsigned char options[3] = {noStretch, noDivide, noRandomOffset};
  // Only steps before the current one are shown, so the list is empty at step 1.
  for (int step = 1; step < dialogueStep; ++step) {
    std::string answer;
    if (step <= 6)
      answer = textureNames[size_t(step - 1)];
    else  // step 10 is never answered while the dialogue shows: answering it finishes
      answer = options[step - 7] == 0 ? "yes" : "no";
    lines.push_back(labels[size_t(step - 1)] + answer);
  }
  return lines;
}

const char* CubeTypeDialogueSteps::currentLabel() const {
  CHECK_MSG(isRunning(), "CubeTypeDialogueSteps::currentLabel : the dialogue is not running");
  return labels[size_t(dialogueStep - 1)];
}

// Each yes-or-no step asks its own question, in the words of what the answer
// does to the cubes' faces.
const char* CubeTypeDialogueSteps::prompt() const {
  CHECK_MSG(isRunning(), "CubeTypeDialogueSteps::prompt : the dialogue is not running");
  static const char* const questions[stepCount - 6] = {
      "Stretch the texture once over the whole aggregate?\nPress 'y' for yes or 'n' for no.",
      "Spread each copy of the texture over 25 cubes?\nPress 'y' for yes or 'n' for no.",
      "Shift each aggregate's texture by a random offset?\nPress 'y' for yes or 'n' for no.",
      "Is collidable? Press 'y' for yes or 'n' for no."};
  if (asksForName()) return "Enter texture filename and then press enter.";
  // Step 7 reads questions[0]; name steps returned above, so the index is 0 to 3.
  return questions[dialogueStep - 7];
}
