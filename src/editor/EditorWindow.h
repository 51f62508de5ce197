#pragma once
// One window of the editor's mouse menus: a title bar that drags the window,
// a close box in its top-right corner, one row per item (with an optional
// 30 x 30 icon after the text) and an optional picture below. The editor
// keeps its windows oldest first and offers them each mouse event; what an
// item does is the editor's business, keyed by the window's title.

#include <map>
#include <string>
#include <vector>

#include "support/BasicVector.h"

class Font;
class Sprite;
class SpriteManager;
struct MouseEvent;

class EditorWindow {
 public:
  // Answers of handleEvent besides an item index.
  static constexpr int NONE = -1;
  static constexpr int CONSUMED = -2;
  static constexpr int CLOSE = -100;

  // Layout, in 2D pixels.
  static constexpr int titleBarHeight = 30;
  static constexpr int rowSpacing = 50;  // rows start below the title bar
  static constexpr int closeBoxSize = 20;
  static constexpr int iconSize = 30;

  // A window at (100, 50), or 50 right of and below `parent`. Its icons and
  // picture are made and released through `sprites`.
  EditorWindow(const EditorWindow* parent, const std::string& title, SpriteManager& sprites);
  // Releases the picture and the icons.
  ~EditorWindow();
  EditorWindow(const EditorWindow&) = delete;
  EditorWindow& operator=(const EditorWindow&) = delete;

  void addItem(const std::string& text);
  // A row with the picture `imageFile`, sized 30 x 30, after its text.
  void addIconItem(const std::string& imageFile, const std::string& text);
  // The picture `imageFile` below the window, at its own size.
  void setPicture(const std::string& imageFile);

  // A press of the left or right button on the title bar starts a drag, on
  // the close box answers CLOSE, on a row answers the row's index and
  // highlights it; all bounds are exclusive. A movement with a button held
  // moves a dragged window (CONSUMED); a release ends the drag and the
  // highlight. Everything else answers NONE.
  int handleEvent(const MouseEvent& event);
  // Sizes the window to its texts and draws it over what is there: the
  // translucent window and rows, the close box, the title, the texts, the
  // icons and the picture. Blending is the caller's.
  void draw(const Font& font);
  // 30 for the title bar and 50 per row.
  int height() const;

  int x, y;        // top-left corner, 2D pixels
  int width = 50;  // set from the texts on every draw
  std::string title;
  std::vector<std::string> items;
  int highlightedItem = NONE;  // the row last pressed, drawn shifted
  bool isDragging = false;
  Int2 dragOffset;             // pointer minus (x, y) when the drag started
  Sprite* picture = nullptr;
  std::map<int, Sprite*> icons;  // by row

 private:
  bool inTitleBar(const Int2& p) const;
  bool inCloseBox(const Int2& p) const;
  bool inRows(const Int2& p) const;
  void drawFrame() const;
  void drawTexts(const Font& font) const;
  // Where the text of row `item` starts.
  Int2 itemTextPosition(int item) const;

  SpriteManager& spriteManager;
};
