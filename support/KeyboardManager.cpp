/*
 * Tracks which keys are held by taking freeglut's keyboard callbacks and writing them into a
 * per-code array of flags plus a list of presses. install registers four static callbacks, and
 * each one forwards to the single current instance. Special keys are first turned into engine
 * codes through the table, and keys the table does not list are dropped. The constructor and
 * install both make the manager current; the destructor clears it only if it is still the current
 * one. The callbacks dereference instance, so a manager must exist whenever freeglut delivers a
 * key.
 */
#include "KeyboardManager.h"

#include <GL/freeglut.h>

#include "support/FatalReport.h"

// The manager the static callbacks forward to: the one most recently constructed or installed.
KeyboardManager* KeyboardManager::instance = nullptr;

// freeglut's special keys that the engine knows, with their key codes.
static const struct {
  int glutKey;
  int code;
} specialKeys[] = {
    {GLUT_KEY_F1, 256},      {GLUT_KEY_F2, 257},         {GLUT_KEY_F3, 258},    {GLUT_KEY_F4, 259},
    {GLUT_KEY_F5, 260},      {GLUT_KEY_F6, 261},         {GLUT_KEY_F7, 262},    {GLUT_KEY_F8, 263},
    {GLUT_KEY_F9, 264},      {GLUT_KEY_F10, 265},        {GLUT_KEY_F11, 266},   {GLUT_KEY_F12, 267},
    {GLUT_KEY_LEFT, 29},     {GLUT_KEY_UP, 30},          {GLUT_KEY_RIGHT, 28},  {GLUT_KEY_DOWN, 31},
    {GLUT_KEY_PAGE_UP, 33},  {GLUT_KEY_PAGE_DOWN, 34},
};

KeyboardManager::KeyboardManager() : keys{} { instance = this; }

KeyboardManager::~KeyboardManager() {
  // Destroying a manager that has since been replaced leaves the newer one current.
  if (instance == this) instance = nullptr;
}

void KeyboardManager::install() {
  instance = this;
  CHECK(this != NULL);
  glutKeyboardFunc(keyDownCallback);
  glutKeyboardUpFunc(keyUpCallback);
  glutSpecialFunc(specialDownCallback);
  glutSpecialUpFunc(specialUpCallback);
}

// A linear search of the table; for example, GLUT_KEY_F3 gives 258. A key the table does not list
// gives -1, and the special callbacks then ignore it.
int KeyboardManager::specialKeyCode(int glutKey) {
  for (const auto& key : specialKeys)
    if (key.glutKey == glutKey) return key.code;
  return -1;
}

void KeyboardManager::onKeyDown(int code) {
  CHECK(code >= 0 && code < KEY_COUNT);
  // Each down event is appended, so a key pressed twice appears twice in keysPressed.
  keysPressed.push_back(code);
  keys[code] = true;
}

void KeyboardManager::onKeyUp(int code) {
  CHECK(code >= 0 && code < KEY_COUNT);
  keys[code] = false;
  // A letter comes up in the case of the moment: released after Shift, "F"
  // comes up as "f". Both cases go up, or the other one would stay held.
  if (code >= 'a' && code <= 'z') keys[code - 'a' + 'A'] = false;
  if (code >= 'A' && code <= 'Z') keys[code - 'A' + 'a'] = false;
}

// freeglut's mouse position arguments are ignored.
void KeyboardManager::keyDownCallback(unsigned char character, int, int) { instance->onKeyDown(character); }

void KeyboardManager::keyUpCallback(unsigned char character, int, int) { instance->onKeyUp(character); }

void KeyboardManager::specialDownCallback(int key, int, int) {
  int code = specialKeyCode(key);
  if (code >= 0) instance->onKeyDown(code);
}

void KeyboardManager::specialUpCallback(int key, int, int) {
  int code = specialKeyCode(key);
  if (code >= 0) instance->onKeyUp(code);
}
