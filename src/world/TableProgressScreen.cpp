#include "TableProgressScreen.h"

#include <GL/gl.h>

#include "platform/Platform.h"
#include "support/DrawingRoutines.h"
#include "support/GLManager.h"
#include "support/Scene2D.h"

namespace {

const int barMargin = 10;        // pixels left and right of the bar
const int barTop = 50, barBottom = 30;  // pixels above the screen's bottom

}  // namespace

TableProgressScreen::TableProgressScreen(Scene2D& view2D, Clock clockFunction, Painter paint)
    : view(view2D), clock(clockFunction ? clockFunction : Clock(platform::monotonicMicroseconds)),
      painter(paint ? paint : Painter([this](TableWork, int end) {
        drawProgressBar(view, end);
        GLManager::endFrame();
      })) {}

void TableProgressScreen::report(TableWork work, size_t cellsDone, size_t cellCount) {
  const int64_t now = clock();
  if (cellsDone <= 1) {  // a pass starts: that counts as a redraw
    lastRedraw = now;
    return;
  }
  if (now - lastRedraw <= redrawInterval) return;
  painter(work, barEnd(work, cellsDone - 1, cellCount, view.virtualSize.x()));
  lastRedraw = clock();
}

int TableProgressScreen::barEnd(TableWork work, size_t cellNumber, size_t cellCount, int width) {
  if (cellCount == 0) return barMargin;
  const int64_t share =
      static_cast<int64_t>(cellNumber) * (width - 2 * barMargin) / static_cast<int64_t>(cellCount);
  return static_cast<int>(work == TableWork::Loading ? share + barMargin : width - share - barMargin);
}

void TableProgressScreen::drawProgressBar(Scene2D& view, int barEnd) {
  // Also while freeing at the end of a game: whatever the last frame set up,
  // the bar is drawn in the 2D view.
  view.beginDrawing();
  GLManager::clearScreen(Color(0, 0, 0, 255));
  const int w = view.virtualSize.x(), h = view.virtualSize.y();
  drawRect(Int2(barMargin, h - barTop), Int2(w - barMargin, h - barBottom), false);
  drawRect(Int2(barMargin, h - barTop), Int2(barEnd, h - barBottom), true);
}
