/*
 * Lays out, hit-tests and draws one menu window. Every position comes from x, y, width, columns
 * and the wrapped lines stored by the last layOut: rowCorner, rowHeight and height recompute from
 * them on each call. handleEvent therefore tests against the last layout, and draw calls layOut
 * first on every frame, so wrapping, column count and width follow the current font and screen
 * before keepInside moves the window. Until the first layOut, wrappedItems is empty and every row
 * counts as one line of its raw text.
 */
#include "EditorWindow.h"

#include <algorithm>

#include "support/DrawingRoutines.h"
#include "support/Font.h"
#include "support/GLManager.h"
#include "support/Image.h"
#include "support/Sprite.h"
#include "support/SpriteManager.h"
#include "support/TextWrap.h"

namespace {

const Int2 firstPosition(100, 50);
// Added to the parent's position as it was when the child was built.
const int childOffset = 50;
const int textMargin = 10;  // on each side of the widest text
const int rowInset = 10;    // a row's band starts this far inside its column
const int highlightShift = 5;
const int rowBandHeight = 40;
const Int2 titleOffset(5, 5);
const Int2 itemTextOffset(15, 5);  // from a row's corner to its text

const Color translucentBlack(0, 0, 0, 128);
const Color white(255, 255, 255, 255);

int textWidth(const Font& font, const std::string& text) { return font.getTextWidth(text.c_str(), -1, 1.0f); }

// Rounds up for positive b: ceilDivision(12, 5) = (12 + 4) / 5 = 3.
int ceilDivision(int a, int b) { return (a + b - 1) / b; }

}  // namespace

EditorWindow::EditorWindow(const EditorWindow* parent, const std::string& windowTitle, SpriteManager& sprites)
    : x(parent != nullptr ? parent->x + childOffset : firstPosition.x()),
      y(parent != nullptr ? parent->y + childOffset : firstPosition.y()),
      title(windowTitle),
      spriteManager(sprites) {}

EditorWindow::~EditorWindow() {
  if (picture != nullptr) spriteManager.removeSprite(picture);
  // The window owns every sprite it made and releases each one here through the same manager.
  for (const auto& icon : icons) spriteManager.removeSprite(icon.second);
}

void EditorWindow::addItem(const std::string& text) { items.push_back(text); }

void EditorWindow::addIconItem(const std::string& imageFile, const std::string& text) {
  Sprite* icon = spriteManager.createSprite(imageFile, HOTSPOT_TOP_LEFT);
  // Scaled from the first image's size to 30 x 30, whatever the file's own size.
  icon->scaleX = float(iconSize) / float(icon->images[0]->width);
  icon->scaleY = float(iconSize) / float(icon->images[0]->height);
  // Keyed by the index the row is about to get, since addItem appends after this.
  icons[int(items.size())] = icon;
  addItem(text);
}

void EditorWindow::setPicture(const std::string& imageFile) {
  // A second picture replaces the first, and the old sprite is released.
  if (picture != nullptr) spriteManager.removeSprite(picture);
  picture = spriteManager.createSprite(imageFile, HOTSPOT_TOP_LEFT);
}

// ---- Geometry ----

std::vector<std::string> EditorWindow::linesOf(int item) const {
  // The wrapped lines count only while there is one entry per item; an item added after a layOut
  // makes every row fall back to its raw text until the next one.
  if (wrappedItems.size() == items.size()) return wrappedItems[size_t(item)];
  return {items[size_t(item)]};
}

int EditorWindow::rowsPerColumn() const {
  const int count = int(items.size());
  // Example: 12 items in 4 columns give 3 per column; with no items this is 0, so callers guard
  // with std::max(..., 1).
  return columns > 1 ? ceilDivision(count, columns) : count;
}

int EditorWindow::lineCount(int item) const {
  return wrappedItems.size() == items.size() ? int(wrappedItems[size_t(item)].size()) : 1;
}

// Example: a row wrapped to 3 lines in a 16-pixel font is 50 + 2 x 16 = 82 pixels tall.
int EditorWindow::rowHeight(int item) const { return rowSpacing + (lineCount(item) - 1) * lineHeight; }

int EditorWindow::columnHeight(int first, int count) const {
  int total = 0;
  // Stops at the last item, so the final column may be shorter.
  for (int i = first; i < std::min(first + count, int(items.size())); ++i) total += rowHeight(i);
  return total;
}

int EditorWindow::tallestColumn(int perColumn) const {
  int tallest = 0;
  // `perColumn` must be at least 1, or `first` never advances.
  for (int first = 0; first < int(items.size()); first += perColumn)
    tallest = std::max(tallest, columnHeight(first, perColumn));
  return tallest;
}

// With no items this is just the 30-pixel title bar.
int EditorWindow::height() const { return titleBarHeight + tallestColumn(std::max(rowsPerColumn(), 1)); }

Int2 EditorWindow::extent() const {
  if (picture == nullptr) return Int2(width, height());
  const Int2 size = picture->getSize();
  return Int2(std::max(width, size.x()), height() + size.y());
}

bool EditorWindow::covers(const Int2& p) const {
  const Int2 size = extent();
  return x < p.x() && p.x() < x + size.x() && y < p.y() && p.y() < y + size.y();
}

Int2 EditorWindow::rowCorner(int item) const {
  const int perColumn = rowsPerColumn();
  // Example: 7 items in 3 columns give 3 per column; item 5 sits in column 1 below the heights of
  // rows 3 and 4.
  const int column = item / perColumn, first = column * perColumn;
  return Int2(x + column * columnWidth(), y + titleBarHeight + columnHeight(first, item - first));
}

bool EditorWindow::inTitleBar(const Int2& p) const {
  return x < p.x() && p.x() < x + width && y < p.y() && p.y() < y + titleBarHeight;
}

bool EditorWindow::inCloseBox(const Int2& p) const {
  // The 20-pixel box lies inside the 30-pixel title bar, so a press there is on both.
  return x + width - closeBoxSize < p.x() && p.x() < x + width && y < p.y() && p.y() < y + closeBoxSize;
}

// Within the rows' area, bounds exclusive; then the row of the pointer's
// column whose place, from its top down to the next row, holds the pointer.
int EditorWindow::rowAt(const Int2& p) const {
  if (items.empty() || !(x < p.x() && p.x() < x + width && y + titleBarHeight < p.y() && p.y() < y + height()))
    return NONE;
  const int perColumn = rowsPerColumn();
  // Integer column width leaves the spare pixels on the right, so the clamp sends them to the last
  // column; the max avoids dividing by zero.
  const int column = std::min((p.x() - x) / std::max(columnWidth(), 1), columns - 1);
  for (int i = column * perColumn; i < std::min((column + 1) * perColumn, int(items.size())); ++i) {
    const int top = rowCorner(i).y();
    // A row's place is its full rowHeight, larger than its drawn band, so presses between bands
    // still hit a row.
    if (top <= p.y() && p.y() < top + rowHeight(i)) return i;
  }
  return NONE;  // below the last row of a shorter column
}

// ---- Mouse ----

int EditorWindow::handleEvent(const MouseEvent& event) {
  const Int2 pointer(event.x, event.y);
  switch (event.kind) {
    case MOUSE_RELEASED:
      // Any release, wherever it lands, ends the drag and the highlight.
      highlightedItem = NONE;
      isDragging = false;
      return NONE;
    case MOUSE_DRAGGED:
      if (!isDragging) return NONE;
      x = pointer.x() - dragOffset.x();
      y = pointer.y() - dragOffset.y();
      // From the first drag on, keepInside keeps only a grip of the title bar on the screen.
      draggedByUser = true;
      keepInside();
      return CONSUMED;
    case MOUSE_PRESSED:
      break;
    default:
      return NONE;
  }
  if (event.button != 0 && event.button != 2) return NONE;
  // A press on the close box starts a drag too, but the window closes at once.
  if (inTitleBar(pointer)) {
    isDragging = true;
    // Keeps the pointer at the same spot on the title bar, so the window does not jump to it.
    dragOffset = pointer - Int2(x, y);
  }
  if (inCloseBox(pointer)) return CLOSE;
  const int row = rowAt(pointer);
  // The picture and the row margins answer nothing.
  if (row == NONE) return NONE;
  highlightedItem = row;
  return row;
}

// ---- Layout ----

// As many rows in each column as the fewest columns that fit allow, and no
// column left empty: 12 rows that need 5 columns of 3 take 4.
int EditorWindow::columnsFitting(int maxHeight) const {
  const int count = int(items.size());
  // Tries 1, 2, ... columns: with 12 rows, tried 4 gives 3 per column, which fits, and
  // ceilDivision(12, 3) returns 4 columns.
  for (int tried = 1; tried < count; ++tried) {
    const int perColumn = ceilDivision(count, tried);
    if (tallestColumn(perColumn) <= maxHeight) return ceilDivision(count, perColumn);
  }
  // When nothing fits, one row per column; 0 or 1 item skips the loop and gives 1 column.
  return std::max(count, 1);
}

void EditorWindow::layOut(const Font& font, const Int2& screenSize) {
  screen = screenSize;
  lineHeight = font.getHeight();
  // Texts wider than the screen allows are wrapped; an icon keeps its room.
  const int widestWindow = screen.x() - 2 * screenMargin;
  wrappedItems.clear();
  int widestItem = 0;
  for (int i = 0; i < int(items.size()); ++i) {
    const int iconWidth = icons.count(i) != 0 ? iconSize : 0;
    // The room for a row's text is the screen less 10 pixels on each side, both text margins and
    // its icon.
    std::vector<std::string> lines = wrapText(font, items[size_t(i)], widestWindow - 2 * textMargin - iconWidth);
    for (const std::string& line : lines) widestItem = std::max(widestItem, textWidth(font, line) + iconWidth);
    wrappedItems.push_back(std::move(lines));
  }
  columns = columnsFitting(screen.y() - 2 * screenMargin - titleBarHeight);
  // The title needs 40 pixels beyond its text; each column needs the widest row plus 20, and
  // columnWidth splits this total back.
  width = std::max(textWidth(font, title) + 4 * textMargin, columns * (widestItem + 2 * textMargin));
  keepInside();
}

// Within the screen, and off its edges by screenMargin where there is room.
int EditorWindow::placeWithin(int position, int size, int screenSize) {
  // A window larger than the screen sits at 0, its top-left corner on the screen.
  if (size >= screenSize) return 0;
  // The margin shrinks when room is short: a 790-pixel window on an 800-pixel screen keeps 5 on
  // each side.
  const int margin = std::min(screenMargin, (screenSize - size) / 2);
  return std::clamp(position, margin, screenSize - size - margin);
}

void EditorWindow::keepInside() {
  // With no screen known yet there is nothing to keep the window inside.
  if (screen == Int2(0, 0)) return;
  if (draggedByUser) {
    const int grip = std::min(gripWidth, width);
    // Example: width 200 on an 800-pixel screen keeps x within [-140, 740], so 60 pixels of the
    // title bar stay visible; the max handles screens narrower than the grip.
    x = std::clamp(x, grip - width, std::max(screen.x() - grip, grip - width));
    // The whole title bar stays within the screen's height.
    y = std::clamp(y, 0, std::max(screen.y() - titleBarHeight, 0));
    return;
  }
  const Int2 size = extent();
  x = placeWithin(x, size.x(), screen.x());
  y = placeWithin(y, size.y(), screen.y());
}

// ---- Drawing ----

void EditorWindow::draw(const Font& font, const Int2& screenSize) {
  // Laying out on every frame keeps the hit tests of the next event in step with what was drawn.
  layOut(font, screenSize);
  drawFrame();
  drawTexts(font);
  // The picture's top-left corner sits at the window's bottom-left corner.
  if (picture != nullptr) picture->drawAt(Int2(x, y + height()));
}

void EditorWindow::drawFrame() const {
  GLManager::setCurrentColor(translucentBlack);
  drawRect(Int2(x, y), Int2(x + width, y + height()), true);
  // The rows over the window: the translucency makes them darker.
  for (int i = 0; i < int(items.size()); ++i) {
    const int shift = i == highlightedItem ? highlightShift : 0;
    const Int2 corner = rowCorner(i);
    // 40 pixels for a single line plus a font line for each extra line, leaving 10 pixels free
    // below each band.
    const int bandHeight = rowBandHeight + rowHeight(i) - rowSpacing;
    drawRect(Int2(corner.x() + rowInset + shift, corner.y()),
             Int2(corner.x() + columnWidth() - rowInset + shift, corner.y() + bandHeight), true);
  }
  GLManager::setCurrentColor(white);
  const int right = x + width;
  // Two crossing lines draw an X in the close box.
  drawLine(Int2(right - closeBoxSize, y), Int2(right, y + closeBoxSize));
  drawLine(Int2(right, y), Int2(right - closeBoxSize, y + closeBoxSize));
}

// All the texts, then the icons after their rows' last lines.
void EditorWindow::drawTexts(const Font& font) const {
  font.drawText(Float2(1, 1), title.c_str(), x + titleOffset.x(), y + titleOffset.y());
  for (int i = 0; i < int(items.size()); ++i) {
    const Int2 text = rowCorner(i) + itemTextOffset;
    const std::vector<std::string> lines = linesOf(i);
    for (size_t line = 0; line < lines.size(); ++line)
      font.drawText(Float2(1, 1), lines[line].c_str(), text.x(), text.y() + int(line) * lineHeight);
  }
  for (const auto& icon : icons) {
    const Int2 text = rowCorner(icon.first) + itemTextOffset;
    const std::vector<std::string> lines = linesOf(icon.first);
    // Each icon goes right after the width of its row's last line, on that line's height.
    icon.second->drawAt(
        Int2(text.x() + textWidth(font, lines.back()), text.y() + int(lines.size() - 1) * lineHeight));
  }
}
