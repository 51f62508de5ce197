#pragma once
// One window of the editor's mouse menus: a title bar that drags the window,
// a close box in its top-right corner, one row per item (with an optional
// 30 x 30 icon after the text) and an optional picture below. The editor
// keeps its windows oldest first and offers them each mouse event; what an
// item does is the editor's business, keyed by the window's title.
//
// A window keeps to the screen it is shown on: layOut wraps a row's text
// onto more lines when the window would be wider than the screen, sets the
// rows out in columns when they would reach below it, and moves the window
// inside when it sticks out. The rows' texts keep the font's size, whatever
// font the game has. Once the user has dragged it, the window stays where
// it was put, out of the way partly beyond the screen if need be, but a
// piece of its title bar always stays on the screen to drag it back by.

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
  static constexpr int screenMargin = 10;  // kept free around a window where there is room
  static constexpr int gripWidth = 60;     // of a dragged window's title bar, kept on the screen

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
  // moves a dragged window (CONSUMED), keeping a grip of its title bar on
  // the screen of the last layOut; a release ends the drag and the
  // highlight. Everything else answers NONE.
  int handleEvent(const MouseEvent& event);
  // Sizes the window to its texts in `font` and fits it in a screen of
  // `screen` pixels, or keeps a grip of a dragged one on it (see above).
  // Until the first layOut a window has one line per row, one column and
  // the width it was given.
  void layOut(const Font& font, const Int2& screen);
  // Lays the window out, then draws it over what is there: the translucent
  // window and rows, the close box, the title, the texts, the icons and the
  // picture. Blending is the caller's.
  void draw(const Font& font, const Int2& screen);
  // 30 for the title bar and, in its tallest column, 50 per row and a line
  // of the font for each line a row has beyond its first.
  int height() const;
  // The window with its picture: width, and height down to the picture's
  // bottom.
  Int2 extent() const;
  // Whether `p` lies on the window or its picture (bounds exclusive).
  bool covers(const Int2& p) const;
  // The lines row `item` shows: its text, or the lines it was wrapped into.
  std::vector<std::string> linesOf(int item) const;
  // How many columns the rows are set out in, each this wide.
  int columnCount() const { return columns; }
  int columnWidth() const { return width / columns; }
  // The top-left corner of row `item`'s place (its band and text are inside
  // it), and the place's height: 50, and a line of the font for each line
  // beyond the first.
  Int2 rowCorner(int item) const;
  int rowHeight(int item) const;

  int x, y;        // top-left corner, 2D pixels
  int width = 50;  // set from the texts on every layOut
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
  // The row under `p`, or NONE.
  int rowAt(const Int2& p) const;
  int lineCount(int item) const;
  // Rows per column: all of them in a single column.
  int rowsPerColumn() const;
  // The height of the column holding rows first to first + count - 1.
  int columnHeight(int first, int count) const;
  // The height of the tallest column when each holds `perColumn` rows.
  int tallestColumn(int perColumn) const;
  // The fewest columns whose tallest fits in `maxHeight`.
  int columnsFitting(int maxHeight) const;
  // Moves the window so that it and its picture lie inside the screen of
  // the last layOut, its top-left corner first when it is larger; a window
  // the user dragged keeps only its grip on the screen.
  void keepInside();
  static int placeWithin(int position, int size, int screenSize);
  void drawFrame() const;
  void drawTexts(const Font& font) const;

  SpriteManager& spriteManager;
  // What the last layOut found.
  std::vector<std::vector<std::string>> wrappedItems;  // one entry per item, or none before
  int columns = 1;
  int lineHeight = 0;  // of the font
  Int2 screen;         // (0, 0) before the first layOut: nowhere to keep inside
  bool draggedByUser = false;  // placed by a drag: kept by its grip only
};
