/*
 * Script bindings that read the keyboard, the mouse, the 2D view size and the clocks; each pushes
 * its results and returns how many it pushed.
 */
#include "InputBindings.h"

#include <string>

#include "support/FatalReport.h"
#include "support/GLManager.h"
#include "support/KeyboardManager.h"
#include "support/Scene2D.h"

int scriptGetKey(ScriptCall& call) {
  const std::string chars = call.anyText(1);
  // Exactly one byte is required, so a character that takes several bytes in the string is
  // rejected.
  CHECK_MSG(chars.size() == 1, std::string(call.functionName) + ": '" + chars + "' is not one character");
  const KeyboardManager& keyboard = call.part(call.context.keyboard, "keyboard");
  // Converted to unsigned char so bytes of 128 and above index the key table from 128 to 255, not
  // below 0.
  call.pushYesNo(keyboard.keys[static_cast<unsigned char>(chars[0])]);
  return 1;
}

int scriptGetMouseInfos(ScriptCall& call) {
  // Three buttons are read from consecutive bools starting at this one.
  const bool* buttons = &call.part(call.context.mouseButtons, "mouse");
  const Int2& position = call.part(call.context.mousePosition, "mouse");
  for (int button = 0; button < 3; ++button) call.pushYesNo(buttons[button]);
  call.push(position.x());
  call.push(position.y());
  return 5;
}

int scriptGetWindowSize(ScriptCall& call) {
  const Int2 size = call.part(call.context.view2D, "2D view").virtualSize;
  call.push(size.x());
  call.push(size.y());
  return 2;
}

int scriptGetTime(ScriptCall& call) {
  call.push(getTimeMilliseconds());
  return 1;
}

int scriptGetPeriodDuration(ScriptCall& call) {
  call.push(double(call.context.periodDuration));
  return 1;
}
