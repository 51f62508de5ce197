#include "EditorWindow.h"

#include <algorithm>

#include "support/DrawingRoutines.h"
#include "support/Font.h"
#include "support/GLManager.h"
#include "support/Image.h"
#include "support/Sprite.h"
#include "support/SpriteManager.h"

namespace {

const Int2 firstPosition(100, 50);
const int childOffset = 50;
const int textMargin = 10;  // on each side of the widest text
const int rowInset = 10;    // a row's band starts this far inside the window
const int highlightShift = 5;
const int rowBandHeight = 40;
const Int2 titleOffset(5, 5);
const Int2 itemTextOffset(15, 35);  // from the window's corner to row 0's text

const Color translucentBlack(0, 0, 0, 128);
const Color white(255, 255, 255, 255);

int textWidth(const Font& font, const std::string& text) { return font.getTextWidth(text.c_str(), -1, 1.0f); }

}  // namespace

EditorWindow::EditorWindow(const EditorWindow* parent, const std::string& windowTitle, SpriteManager& sprites)
    : x(parent != nullptr ? parent->x + childOffset : firstPosition.x()),
      y(parent != nullptr ? parent->y + childOffset : firstPosition.y()),
      title(windowTitle),
      spriteManager(sprites) {}

EditorWindow::~EditorWindow() {
  if (picture != nullptr) spriteManager.removeSprite(picture);
  for (const auto& icon : icons) spriteManager.removeSprite(icon.second);
}

void EditorWindow::addItem(const std::string& text) { items.push_back(text); }

void EditorWindow::addIconItem(const std::string& imageFile, const std::string& text) {
  Sprite* icon = spriteManager.createSprite(imageFile, HOTSPOT_TOP_LEFT);
  icon->scaleX = float(iconSize) / float(icon->images[0]->width);
  icon->scaleY = float(iconSize) / float(icon->images[0]->height);
  icons[int(items.size())] = icon;
  addItem(text);
}

void EditorWindow::setPicture(const std::string& imageFile) {
  if (picture != nullptr) spriteManager.removeSprite(picture);
  picture = spriteManager.createSprite(imageFile, HOTSPOT_TOP_LEFT);
}

int EditorWindow::height() const { return rowSpacing * int(items.size()) + titleBarHeight; }

bool EditorWindow::inTitleBar(const Int2& p) const {
  return x < p.x() && p.x() < x + width && y < p.y() && p.y() < y + titleBarHeight;
}

bool EditorWindow::inCloseBox(const Int2& p) const {
  return x + width - closeBoxSize < p.x() && p.x() < x + width && y < p.y() && p.y() < y + closeBoxSize;
}

bool EditorWindow::inRows(const Int2& p) const {
  return x < p.x() && p.x() < x + width && y + titleBarHeight < p.y() && p.y() < y + height();
}

int EditorWindow::handleEvent(const MouseEvent& event) {
  const Int2 pointer(event.x, event.y);
  switch (event.kind) {
    case MOUSE_RELEASED:
      highlightedItem = NONE;
      isDragging = false;
      return NONE;
    case MOUSE_DRAGGED:
      if (!isDragging) return NONE;
      x = pointer.x() - dragOffset.x();
      y = pointer.y() - dragOffset.y();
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
    dragOffset = pointer - Int2(x, y);
  }
  if (inCloseBox(pointer)) return CLOSE;
  if (!inRows(pointer)) return NONE;
  highlightedItem = (pointer.y() - y - titleBarHeight) / rowSpacing;
  return highlightedItem;
}

void EditorWindow::draw(const Font& font) {
  width = textWidth(font, title) + 2 * textMargin;
  for (const std::string& item : items) width = std::max(width, textWidth(font, item));
  width += 2 * textMargin;
  drawFrame();
  drawTexts(font);
  if (picture != nullptr) picture->drawAt(Int2(x, y + height()));
}

void EditorWindow::drawFrame() const {
  GLManager::setCurrentColor(translucentBlack);
  drawRect(Int2(x, y), Int2(x + width, y + height()), true);
  // The rows over the window: the translucency makes them darker.
  for (int i = 0; i < int(items.size()); ++i) {
    const int shift = i == highlightedItem ? highlightShift : 0;
    const int top = y + titleBarHeight + rowSpacing * i;
    drawRect(Int2(x + rowInset + shift, top), Int2(x + width - rowInset + shift, top + rowBandHeight), true);
  }
  GLManager::setCurrentColor(white);
  const int right = x + width;
  drawLine(Int2(right - closeBoxSize, y), Int2(right, y + closeBoxSize));
  drawLine(Int2(right, y), Int2(right - closeBoxSize, y + closeBoxSize));
}

Int2 EditorWindow::itemTextPosition(int item) const {
  return Int2(x + itemTextOffset.x(), y + itemTextOffset.y() + rowSpacing * item);
}

// All the texts, then the icons after theirs.
void EditorWindow::drawTexts(const Font& font) const {
  font.drawText(Float2(1, 1), title.c_str(), x + titleOffset.x(), y + titleOffset.y());
  for (int i = 0; i < int(items.size()); ++i) {
    const Int2 text = itemTextPosition(i);
    font.drawText(Float2(1, 1), items[size_t(i)].c_str(), text.x(), text.y());
  }
  for (const auto& icon : icons) {
    const Int2 text = itemTextPosition(icon.first);
    icon.second->drawAt(Int2(text.x() + textWidth(font, items[size_t(icon.first)]), text.y()));
  }
}
