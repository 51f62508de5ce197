// The cube type dialogue with its text field and the demo game's font: keys
// typed into the field, names carried over between steps, and the screen it
// draws, compared with the same texts drawn where they belong.

#include <GL/gl.h>
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "src/editor/CubeTypeDialogue.h"
#include "src/world/CubeTypeManager.h"
#include "support/DrawingRoutines.h"
#include "support/Font.h"
#include "support/GLManager.h"
#include "tests/common/TempDir.h"
#include "tests/common/TestWindow.h"
#include "tests/world/WorldTestHelpers.h"

namespace {

using Outcome = CubeTypeDialogue::Outcome;
const int enter = 13, escape = 27, backspace = 8;

class CubeTypeDialogues : public testing::Test {
 protected:
  void SetUp() override {
    resetTestWindow();
    font.reset(new Font(std::string(CUBEWRIGHT_SOURCE_DIR) + "/game/default_font.png"));
    for (const char* picture : {"a.png", "b.png"}) {
      dir.write(std::string("cube_textures/") + picture, "x");
      dir.write(std::string("cube_shadowed_textures/") + picture, "x");
    }
  }

  Outcome typeKeys(CubeTypeDialogue& dialogue, const std::vector<int>& keys) {
    Outcome outcome = Outcome::Continue;
    printed([&] {
      for (int key : keys) outcome = dialogue.onKey(key);
    });
    return outcome;
  }
  std::vector<int> text(const std::string& typed) { return std::vector<int>(typed.begin(), typed.end()); }

  TempDir dir;
  std::unique_ptr<Font> font;
  CubeTypeManager types;
};

TEST_F(CubeTypeDialogues, NamesAreTypedInTheFieldAndCarryOverFromStepToStep) {
  CubeTypeDialogue dialogue(types, *font, dir.path());
  dialogue.start(false, 0);
  EXPECT_TRUE(dialogue.isRunning());
  // Function keys are no characters; a line break is, and the name is refused.
  typeKeys(dialogue, {'a', 256, 266, '.', 'p', 'n', 'g', '\n', enter});
  EXPECT_EQ(1, dialogue.step());
  EXPECT_EQ("a.png\n", dialogue.field().text);
  typeKeys(dialogue, {backspace, enter, enter});
  EXPECT_EQ(3, dialogue.step());
  typeKeys(dialogue, {backspace, backspace, backspace, backspace, backspace});
  typeKeys(dialogue, text("b.png"));
  typeKeys(dialogue, {enter, enter, enter, enter, 'n', 'y', 'n'});
  EXPECT_EQ(10, dialogue.step());
  EXPECT_EQ(Outcome::Added, typeKeys(dialogue, {'y'}));
  EXPECT_FALSE(dialogue.isRunning());
  ASSERT_EQ(1, types.count());
  const CubeFaceNames expected = {"a.png", "a.png", "b.png", "b.png", "b.png", "b.png"};
  EXPECT_EQ(expected, types[0].textureName);
  EXPECT_EQ(1, types[0].noStretch);
  EXPECT_EQ(0, types[0].noDivide);
  EXPECT_EQ(1, types[0].noRandomOffset);
  EXPECT_TRUE(types[0].collidable);

  // A new start empties the field; Escape reaches the dialogue, not the field.
  dialogue.start(true, 0);
  EXPECT_EQ("", dialogue.field().text);
  EXPECT_EQ(0, dialogue.field().caret);
  EXPECT_EQ(Outcome::Cancelled, typeKeys(dialogue, {'a', escape}));
  EXPECT_EQ(expected, types[0].textureName);
}

std::vector<unsigned char> windowPixels() {
  std::vector<unsigned char> pixels(800 * 600 * 4);
  glReadPixels(0, 0, 800, 600, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
  return pixels;
}

// Over a veil that darkens whatever is under it (here a white screen), the
// answers from the top, the field after its label, and at the bottom the
// refusal wrapped to the screen's width above the prompt.
TEST_F(CubeTypeDialogues, DrawsTheAnswersTheFieldAfterItsLabelTheRefusalAndThePrompt) {
  CubeTypeDialogue dialogue(types, *font, dir.path());
  dialogue.start(false, 0);
  typeKeys(dialogue, text("a.png"));
  typeKeys(dialogue, {enter, enter, enter, 28, 'x', '/', enter});
  ASSERT_EQ(4, dialogue.step());
  ASSERT_EQ("Texture name \"a.pngx/\" refused: a name may not hold \"/\". Type another one.",
            dialogue.steps().refusal());
  const Color white(255, 255, 255, 255), veil(0, 0, 0, 224);
  start2DPicture();
  GLManager::clearScreen(white);
  glColor4f(1, 0, 0, 1);              // the dialogue draws in white whatever the colour was
  dialogue.draw2D(Int2(800, 600), 0);  // the caret has not blinked on yet
  const std::vector<unsigned char> drawn = windowPixels();
  const Color veiled = readPixel(790, 300);
  EXPECT_LE(veiled.r, 40) << "the white under the dialogue is darkened: " << veiled;

  start2DPicture();
  GLManager::clearScreen(white);
  GLManager::setCurrentColor(veil);
  drawRect(Int2(0, 0), Int2(800, 600), true);
  GLManager::setCurrentColor(white);
  const Float2 one(1, 1);
  const int h = font->getHeight();
  font->drawText(one, "Top texture: a.png", 10, 0);
  font->drawText(one, "Bottom texture: a.png", 10, h);
  font->drawText(one, "Front texture: a.png", 10, 2 * h);
  const Int2 pen = font->drawText(one, "Back texture: ", 10, 3 * h);
  font->drawText(one, "a.pngx/", pen.x(), 3 * h);
  font->drawText(one, "Texture name \"a.pngx/\" refused: a name may not hold", 10, 570 - 2 * h);
  font->drawText(one, "\"/\". Type another one.", 10, 570 - h);
  font->drawText(one, "Enter texture filename and then press enter.", 10, 570);
  EXPECT_TRUE(drawn == windowPixels()) << "the dialogue's screen differs from its texts drawn in place";

  typeKeys(dialogue, {escape});
  start2DPicture();
  const std::vector<unsigned char> blank = windowPixels();
  dialogue.draw2D(Int2(800, 600), 0);
  EXPECT_TRUE(blank == windowPixels()) << "a dialogue that is not running draws nothing";
}

// The name taken at one step is offered at the next: Enter keeps it, typing
// replaces it (retyping it gives it once, not twice), and the hint under the
// prompt says so while it is offered. A refused name is left to be mended.
TEST_F(CubeTypeDialogues, ThePreviousNameIsOfferedAndTypingReplacesIt) {
  CubeTypeDialogue dialogue(types, *font, dir.path());
  dialogue.start(false, 0);
  EXPECT_FALSE(dialogue.field().isSuggestion()) << "the first step starts empty";
  typeKeys(dialogue, text("red.png"));
  typeKeys(dialogue, {enter});
  EXPECT_EQ("red.png", dialogue.field().text);
  EXPECT_TRUE(dialogue.field().isSuggestion());
  typeKeys(dialogue, text("red.png"));
  typeKeys(dialogue, {enter});
  typeKeys(dialogue, {enter});
  typeKeys(dialogue, {backspace});
  typeKeys(dialogue, text("x/"));
  typeKeys(dialogue, {enter});
  EXPECT_EQ(4, dialogue.step());
  EXPECT_FALSE(dialogue.field().isSuggestion()) << "a refused name is not offered";
  typeKeys(dialogue, {backspace, backspace});
  typeKeys(dialogue, text("blue.png"));
  typeKeys(dialogue, {enter});
  typeKeys(dialogue, {29, 29, 29, 29, '2'});  // mended from the offered name
  typeKeys(dialogue, {enter, enter});
  ASSERT_EQ(7, dialogue.step());
  const CubeFaceNames expected = {"red.png", "red.png", "red.png", "blue.png", "blue2.png", "blue2.png"};
  EXPECT_EQ(expected, dialogue.steps().textureNames);

  // The hint shows under the prompt only while a name is offered.
  const auto bottomLine = [&] {
    start2DPicture();
    dialogue.draw2D(Int2(800, 600), 0);
    int lit = 0;
    for (int x = 10; x < 400; ++x)
      for (int y = 570; y < 570 + font->getHeight(); ++y) lit += readPixel(x, y).r > 200;
    return lit;
  };
  const auto lineOf = [&](const char* line) {
    start2DPicture();
    font->drawText(Float2(1, 1), line, 10, 570);
    int lit = 0;
    for (int x = 10; x < 400; ++x)
      for (int y = 570; y < 570 + font->getHeight(); ++y) lit += readPixel(x, y).r > 200;
    return lit;
  };
  dialogue.start(false, 0);
  typeKeys(dialogue, text("a.png"));
  typeKeys(dialogue, {enter});
  EXPECT_EQ(lineOf(CubeTypeDialogue::suggestionHint), bottomLine());
  typeKeys(dialogue, text("b.png"));
  const int promptOnly = lineOf("Enter texture filename and then press enter.");
  EXPECT_EQ(promptOnly, bottomLine());
  typeKeys(dialogue, {enter, enter, enter, enter, enter});
  ASSERT_EQ(7, dialogue.step());
  EXPECT_EQ(lineOf("Press 'y' for yes or 'n' for no."), bottomLine()) << "no name is asked for";
}

}  // namespace
