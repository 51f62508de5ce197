#pragma once
// The progress bar shown while the region table is read from a world file
// and while it is freed: a bar across the bottom of the screen that grows
// as regions are read and shrinks as they are freed. Redrawn (and
// presented) at most every 0.1 s, so a large table costs few frames.

#include <cstddef>
#include <cstdint>
#include <functional>

#include "WorldIndexator.h"

class Scene2D;

class TableProgressScreen {
 public:
  // Microseconds of a clock that never jumps.
  using Clock = std::function<int64_t()>;
  // Draws the bar ending at x = barEnd and presents the frame.
  using Painter = std::function<void(TableWork work, int barEnd)>;

  static constexpr int64_t redrawInterval = 100000;  // microseconds

  // Draws in the 2D view `view` through the window (drawProgressBar and the
  // device's end of frame), on the platform's clock, unless told otherwise.
  explicit TableProgressScreen(Scene2D& view, Clock clock = nullptr, Painter painter = nullptr);
  TableProgressScreen(const TableProgressScreen&) = delete;
  TableProgressScreen& operator=(const TableProgressScreen&) = delete;

  // The region table's progress report (WorldIndexator::progress): the
  // first cell of a pass starts its clock, later ones redraw the bar when
  // the last redraw is more than redrawInterval old.
  void report(TableWork work, size_t cellsDone, size_t cellCount);
  // Where the bar of `width` ends after cell number `cellNumber` (from 0) of
  // `cellCount`: growing from 10 while loading, shrinking to 10 while freeing.
  static int barEnd(TableWork work, size_t cellNumber, size_t cellCount, int width);
  // The bar in the 2D view: an outline across the screen 30 to 50 pixels
  // above its bottom, filled from x = 10 to `barEnd`, over a cleared screen.
  static void drawProgressBar(Scene2D& view, int barEnd);

 private:
  Scene2D& view;
  Clock clock;
  Painter painter;
  int64_t lastRedraw = 0;
};
