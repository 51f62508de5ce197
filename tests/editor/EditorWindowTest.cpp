// The editor's menu windows as logic: where they open and how they answer
// the mouse.

#include <gtest/gtest.h>

#include "src/editor/EditorWindow.h"
#include "support/GLManager.h"
#include "support/SpriteManager.h"

namespace {

// Button 0 is the left button; the cases below treat 1 as middle, 2 as right and 3 as a wheel
// step.
MouseEvent press(int x, int y, int button = 0) { return MouseEvent{x, y, button, MOUSE_PRESSED}; }

TEST(EditorWindow, OpensAtItsPlaceOrBelowItsParentAndGrowsWithItsRows) {
  SpriteManager sprites("whiteTexture.png");
  EditorWindow root(nullptr, "Menu", sprites);
  EXPECT_EQ(100, root.x);
  EXPECT_EQ(50, root.y);
  EditorWindow child(&root, "Help", sprites);
  EXPECT_EQ(150, child.x);
  EXPECT_EQ(100, child.y);
  // An empty window is only its 30-pixel title bar, and each row adds 50: with eight rows, 30 + 8
  // * 50 = 430.
  EXPECT_EQ(30, root.height());
  for (int i = 0; i < 8; ++i) root.addItem("item");
  EXPECT_EQ(430, root.height());
}

// A window at (100, 50), 200 wide, with three rows: title bar y 50 to 80,
// close box x 280 to 300 and y 50 to 70, rows from y 80 to 230.
TEST(EditorWindow, HandleEventAnswersByPlaceWithExclusiveBounds) {
  // Each case starts from the same state: a not yet dragged window with row 1 highlighted, unless
  // `dragging` says otherwise.
  struct Case {
    const char* name;
    MouseEvent event;
    bool dragging;  // before the event, with row 1 highlighted
    int answer;
    bool dragAfter;
    int highlightAfter;
  };
  // NONE serves both as the answer for "no row" and as the highlight after a release clears it.
  const int none = EditorWindow::NONE;
  const Case cases[] = {
      {"left press on the title bar starts a drag", press(150, 60), false, none, true, 1},
      {"right press on the title bar too", press(150, 60, 2), false, none, true, 1},
      {"middle press does nothing", press(150, 60, 1), false, none, false, 1},
      {"wheel step does nothing", press(150, 130, 3), false, none, false, 1},
      {"press on the close box closes and drags", press(290, 60), false, EditorWindow::CLOSE, true, 1},
      {"close box left edge is the title bar", press(280, 60), false, none, true, 1},
      {"close box bottom edge is the title bar", press(290, 70), false, none, true, 1},
      {"right edge is outside", press(300, 60), false, none, false, 1},
      {"top edge is outside", press(150, 50), false, none, false, 1},
      {"left edge is outside", press(100, 130), false, none, false, 1},
      {"title bar bottom edge is neither bar nor row", press(150, 80), false, none, false, 1},
      {"row 0 just below the bar", press(150, 81), false, 0, false, 0},
      {"row 1", press(150, 130), false, 1, false, 1},
      {"row 2 at its last pixel", press(150, 229), false, 2, false, 2},
      {"below the last row is outside", press(150, 230), false, none, false, 1},
      {"movement without a button", MouseEvent{150, 130, -1, MOUSE_MOVED}, true, none, true, 1},
      {"movement with a button, not dragging", MouseEvent{150, 130, 0, MOUSE_DRAGGED}, false, none, false, 1},
      {"release ends drag and highlight", MouseEvent{150, 130, 0, MOUSE_RELEASED}, true, none, false, none},
  };
  SpriteManager sprites("whiteTexture.png");
  for (const Case& c : cases) {
    // A fresh window for each case keeps one case's drag or highlight from leaking into the next.
    // The width of 200 puts the close box at x 280 to 300.
    EditorWindow window(nullptr, "Menu", sprites);
    window.width = 200;
    for (const char* text : {"a", "b", "c"}) window.addItem(text);
    window.highlightedItem = 1;
    window.isDragging = c.dragging;
    EXPECT_EQ(c.answer, window.handleEvent(c.event)) << c.name;
    EXPECT_EQ(c.dragAfter, window.isDragging) << c.name;
    EXPECT_EQ(c.highlightAfter, window.highlightedItem) << c.name;
    // None of these events is a drag of a window already being dragged, so every case must leave
    // it at its opening place.
    EXPECT_EQ(Int2(100, 50), Int2(window.x, window.y)) << c.name;  // only a drag moves it
  }
}

TEST(EditorWindow, ADraggedTitleBarMovesTheWindowWithThePointerUntilReleased) {
  SpriteManager sprites("whiteTexture.png");
  EditorWindow window(nullptr, "Menu", sprites);
  window.width = 200;
  // The title-bar press starts a drag but answers NONE, and it records the pointer's offset from
  // the corner, (30, 10).
  EXPECT_EQ(EditorWindow::NONE, window.handleEvent(press(130, 60)));
  EXPECT_EQ(EditorWindow::CONSUMED, window.handleEvent(MouseEvent{250, 10, 0, MOUSE_DRAGGED}));
  // The offset is kept: the pointer at (250, 10) puts the corner at (220, 0), and at (40, 300) at
  // (10, 290).
  EXPECT_EQ(Int2(220, 0), Int2(window.x, window.y));
  EXPECT_EQ(EditorWindow::CONSUMED, window.handleEvent(MouseEvent{40, 300, 0, MOUSE_DRAGGED}));
  EXPECT_EQ(Int2(10, 290), Int2(window.x, window.y));
  EXPECT_EQ(EditorWindow::NONE, window.handleEvent(MouseEvent{40, 300, 0, MOUSE_RELEASED}));
  // After the release a drag event no longer moves the window and answers NONE instead of
  // CONSUMED.
  EXPECT_EQ(EditorWindow::NONE, window.handleEvent(MouseEvent{90, 90, 0, MOUSE_DRAGGED}));
  EXPECT_EQ(Int2(10, 290), Int2(window.x, window.y));
}

}  // namespace
