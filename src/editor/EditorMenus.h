#pragma once
// The editor's menu tree: the root window "Menu", the command windows it
// opens, the option windows of the terrain generator, the cube type
// selection with its pictures, the help picture and the heightmap warning.
// A window's title says which of them it is; an item's row index says what
// it does. Windows are kept oldest first and drawn in that order, so a
// mouse event goes to the newest window that answers it: the one on top.

#include <memory>
#include <string>
#include <vector>

#include "src/editor/EditorWindow.h"

class EditorCommands;
class Font;
class SpriteManager;
struct MouseEvent;

// Clears the regions of the lattice points cursor + (a, b, c) x R for a, b
// and c from -half to half - 1 (a outermost), R being the cubes per region
// edge, then fits the table once. Points beyond the lattice's range hold no
// region and are passed over.
void clearRegionsAroundCursor(EditorCommands& commands, int half);

class EditorMenus {
 public:
  // Items act through `commands`; windows make their pictures through
  // `sprites`.
  EditorMenus(EditorCommands& commands, SpriteManager& sprites);

  // A new root window at (100, 50), over whatever is open.
  void openRootMenu();
  // Offers `event` to the windows, newest first. The first one that answers
  // takes it: its close box closes it, a drag moves it, a row performs the
  // row's command (the game has `objectTypeCount` script object types); a
  // press of the left or right button on a window that answers nothing
  // goes no further. True when the windows took the event (a window
  // answered it, or it is such a press): what the windows take is no one
  // else's.
  bool dispatchMenuEvent(const MouseEvent& event, int objectTypeCount);
  // Sizes every window to its texts in `font` and fits it in a screen of
  // `screen` pixels (EditorWindow::layOut).
  void layOut(const Font& font, const Int2& screen);
  // Every window, oldest first, laid out for `screen`.
  void draw(const Font& font, const Int2& screen);

  // How an item leaves its window and what it opens.
  enum class Opening {
    STAY,                // the window stays, nothing opens
    CLOSE,               // the window closes
    OVER,                // a window opens at (100, 50) and this one stays
    REPLACING,           // a window opens at (100, 50) in place of this one
    REPLACING_AS_CHILD,  // a window opens below this one's corner in its place
  };
  struct Outcome {
    Opening how;
    const char* title;  // of the window opened, if any
  };

  std::vector<std::unique_ptr<EditorWindow>> windows;  // oldest first

 private:
  // A window of the kind `title` with its items, its pictures and, for an
  // option window, the current value marked.
  std::unique_ptr<EditorWindow> makeWindow(const std::string& title, const EditorWindow* parent);
  void performItem(EditorWindow& window, int item, int objectTypeCount);
  void apply(EditorWindow& window, const Outcome& outcome);
  void close(const EditorWindow& window);

  EditorCommands& commands;
  SpriteManager& sprites;
};
