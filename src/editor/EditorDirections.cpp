#include "EditorDirections.h"

#include <cmath>

#include "support/FatalReport.h"

namespace {

// Right, left, up and down in each quadrant.
const int quadrantSteps[4][4][3] = {
    {{-1, 0, 0}, {1, 0, 0}, {0, 0, 1}, {0, 0, -1}},
    {{0, 0, -1}, {0, 0, 1}, {-1, 0, 0}, {1, 0, 0}},
    {{1, 0, 0}, {-1, 0, 0}, {0, 0, -1}, {0, 0, 1}},
    {{0, 0, 1}, {0, 0, -1}, {1, 0, 0}, {-1, 0, 0}},
};

}  // namespace

Int3 keyDirection(int key, int quadrant) {
  CHECK_MSG(quadrant >= 0 && quadrant < 4, "keyDirection : view quadrant " + std::to_string(quadrant));
  if (key == EditorKey::pageUp) return Int3(0, 1, 0);
  if (key == EditorKey::pageDown) return Int3(0, -1, 0);
  if (key < EditorKey::right || key > EditorKey::down) return Int3(0, 0, 0);
  const int* step = quadrantSteps[quadrant][key - EditorKey::right];
  return Int3(step[0], step[1], step[2]);
}

int quadrantOfYaw(float yaw) {
  // A true modulo: the camera's yaw is never wrapped, so the quotient may be
  // negative or several turns away.
  const double quarter = std::floor((45.0 - (double(yaw) + 180.0)) / 90.0);
  const double quadrant = quarter - 4.0 * std::floor(quarter / 4.0);
  return std::isfinite(quadrant) ? int(quadrant) : 0;
}
