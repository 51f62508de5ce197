/*
 * Checks TableProgressScreen's bar arithmetic, and that report throttles redraws through an
 * injected microsecond clock and a draw callback.
 */
#include <gtest/gtest.h>

#include <vector>

#include "src/world/TableProgressScreen.h"
#include "support/Scene2D.h"

namespace {

TEST(TableProgressScreen, TheBarGrowsWhileLoadingAndShrinksWhileFreeing) {
  struct Case {
    TableWork work;
    size_t cell, cells;
    // The bar runs from 10 to width minus 10: loading ends at 10 + cell*780/cells, and freeing
    // ends at 790 - cell*780/cells.
    int width, end;
  } cases[] = {
      {TableWork::Loading, 0, 1, 800, 10},  // a table of one region shows an empty bar
      {TableWork::Loading, 0, 32, 800, 10},
      {TableWork::Loading, 16, 32, 800, 400},
      {TableWork::Loading, 31, 32, 800, 765},  // integer arithmetic: 31 * 780 / 32 = 755
      {TableWork::Freeing, 0, 32, 800, 790},
      {TableWork::Freeing, 16, 32, 800, 400},
      {TableWork::Loading, (1u << 20) - 1, 1u << 20, 1920, 1909},  // no overflow on the largest table
  };
  for (const Case& c : cases)
    EXPECT_EQ(c.end, TableProgressScreen::barEnd(c.work, c.cell, c.cells, c.width))
        << c.cell << " of " << c.cells << (c.work == TableWork::Loading ? " loading" : " freeing");
}

TEST(TableProgressScreen, RedrawsAtMostEveryTenthOfASecondFromTheStartOfAPass) {
  Scene2D view;
  view.virtualSize = Int2(800, 600);
  // Times are in microseconds, so 100000 is 0.1 s.
  int64_t now = 5000000;
  std::vector<int> ends;
  TableProgressScreen screen(view, [&] { return now; }, [&](TableWork, int end) { ends.push_back(end); });

  screen.report(TableWork::Loading, 1, 32);  // the start counts as a redraw
  now += 100000;
  screen.report(TableWork::Loading, 2, 32);
  EXPECT_TRUE(ends.empty()) << "exactly 0.1 s is not more than 0.1 s";
  now += 1;
  screen.report(TableWork::Loading, 3, 32);
  ASSERT_EQ(1u, ends.size());
  // Counts passed to report start at 1, so the draw on the third report shows two cells: 1560/32
  // truncates to 48, plus 10 gives 58.
  EXPECT_EQ(2 * 780 / 32 + 10, ends[0]) << "the bar of cell number 2";
  screen.report(TableWork::Loading, 4, 32);
  EXPECT_EQ(1u, ends.size());

  now += 50000;
  // Switching work restarts the timer, so only the report 110000 µs into this pass draws: 800 -
  // 195 - 10 = 595.
  screen.report(TableWork::Freeing, 1, 8);  // a new pass starts its clock again
  now += 60000;
  screen.report(TableWork::Freeing, 2, 8);
  EXPECT_EQ(1u, ends.size());
  now += 50000;
  screen.report(TableWork::Freeing, 3, 8);
  ASSERT_EQ(2u, ends.size());
  EXPECT_EQ(800 - 2 * 780 / 8 - 10, ends[1]);
}

}  // namespace
