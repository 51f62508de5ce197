#pragma once
// One frame's input as a value. The window side collects what happened
// between two frames (keys pressed and released, mouse events, the window's
// size and focus, its closing) in the order it happened, with the frame's
// period and the frame's reading of the millisecond clock. The game manager
// hands the value down; nothing else reads the keyboard, the mouse or the
// clocks, so a recorded sequence of these values plays a session back frame
// for frame.
//
// The fields below are what a recording stores: a new field needs a new
// version of the recording format.

#include <cstdint>
#include <vector>

enum class InputEventType : uint8_t {
  KEY_DOWN = 1,  // `code`: the key code (repeats of a held key included)
  KEY_UP = 2,    // `code`: the key code
  MOUSE = 3,     // `x`, `y` window pixels, `button` and `kind` as in MouseEvent
  RESIZE = 4,    // `x`, `y`: the window's new client size, both above 0
  FOCUS = 5,     // `code`: 1 the window gained the keyboard focus, 0 it lost it
  CLOSE = 6,     // the window was closed from the desktop
};

struct InputEvent {
  InputEventType type = InputEventType::KEY_DOWN;
  int32_t code = 0;
  int32_t x = 0, y = 0;
  int32_t button = 0, kind = 0;

  bool operator==(const InputEvent& o) const {
    return type == o.type && code == o.code && x == o.x && y == o.y && button == o.button && kind == o.kind;
  }
};

struct FrameInput {
  int64_t period = 0;              // microseconds since the previous frame, at most FramePacer::MAX_PERIOD
  int32_t clockMilliseconds = 0;   // the millisecond clock as this frame reads it (animations, "getTime")
  std::vector<InputEvent> events;  // in the order they happened

  bool operator==(const FrameInput& o) const {
    return period == o.period && clockMilliseconds == o.clockMilliseconds && events == o.events;
  }
};
