#pragma once
// Which way the editor's keys move a lattice point: the arrow keys turn with
// the quarter of the compass the editor's camera looks along, so that "up"
// always moves away from the viewer; Page Up and Page Down move up and down.

#include "support/BasicVector.h"

// Key codes of the arrows and pages (the typed characters of the same codes
// move the same way).
namespace EditorKey {
constexpr int right = 28, left = 29, up = 30, down = 31, pageUp = 33, pageDown = 34;
}

// The unit step of `key` in view quadrant `quadrant` (0 to 3); (0, 0, 0) for
// every other key. A quadrant outside 0 to 3 is fatal.
Int3 keyDirection(int key, int quadrant);

// The quadrant a camera of this yaw (degrees, any number of turns) looks
// along: floor((45 - (yaw + 180)) / 90) taken modulo 4 into 0 to 3.
int quadrantOfYaw(float yaw);
