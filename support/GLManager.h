#pragma once
// The window, its input and the frame clock, on freeglut and GLEW. There is
// one window per process, so the device state is static: the callbacks write
// it during the event pump of endFrame and every part of the engine reads it
// directly during a frame.

#include <cstdarg>
#include <cstdint>
#include <string>
#include <vector>

#include "support/BasicVector.h"
#include "support/Color.h"
#include "support/FramePacer.h"

class KeyboardManager;
class Scene2D;
class Scene3D;
class SpriteManager;

struct MouseEvent {
  int x, y;    // pointer position in window pixels (origin top-left, y downwards)
  int button;  // 0 left, 1 middle, 2 right, 3 and 4 wheel steps, ...; -1 for motion
  int kind;    // one of MouseEventKind

  bool operator==(const MouseEvent& o) const { return x == o.x && y == o.y && button == o.button && kind == o.kind; }
};

enum MouseEventKind { MOUSE_PRESSED = 0, MOUSE_RELEASED = 1, MOUSE_DRAGGED = 2, MOUSE_MOVED = 3 };

class GLManager {
 public:
  GLManager();
  virtual ~GLManager();
  GLManager(const GLManager&) = delete;
  GLManager& operator=(const GLManager&) = delete;

  // Opens the window and installs the input callbacks. Multisampling
  // smooths edges but makes presenting a frame dearer (several milliseconds
  // on a software renderer); it is chosen with the window and cannot change
  // afterwards.
  void init(const std::string& programPath, const std::string& title, int width, int height,
            bool fullscreen, bool multisampling = true);

  // Paces, presents the frame, pumps the window events once and measures
  // periodDuration, which it returns (microseconds) for whoever needs the
  // frame time. Once the window has been closed only the clock runs.
  static int64_t endFrame();
  static void onResize(int width, int height);
  static void setFullscreenMode(int width, int height);
  static void setWindowedMode(int width, int height);
  // Full screen at the desktop's own size, without a message.
  static void setDesktopFullscreen();
  // Hides the system's mouse pointer over the window (the game draws its own).
  static void hideMousePointer();
  // Moves the mouse pointer to window pixel (x, y); nothing without a window.
  static void warpPointer(int x, int y);
  static void clearScreen(Color colour);
  static Color getCurrentColor();
  // The colour everything drawn afterwards takes.
  static void setCurrentColor(Color colour);

  // A step of endFrame: adopts a new window size.
  static void checkWindowSize(int width, int height);

  // The pacing of endFrame; replaceable by one on a clock driven by hand.
  static FramePacer framePacer;

  static Int2 windowSize;  // client size as last seen (never zero)
  static Scene2D* scene2D;
  static Scene3D* scene3D;
  static SpriteManager* spriteManager;  // default image "whiteTexture.png"
  static KeyboardManager* keyboardManager;
  static bool mouseButtons[3];  // left, middle, right: true while held
  static Int2 mousePosition;    // last pointer position, in 2D view coordinates
  static std::vector<MouseEvent> mouseEvents;  // events of the last event pump, in order
  static int64_t periodDuration;  // microseconds, the last frame's duration, at most FramePacer::MAX_PERIOD
  static bool isFullscreen;
  // Set by endFrame once the user has closed the window from the desktop (or
  // another program destroyed it). The window is gone by then and drawing
  // does nothing: the game finishes its frame and shuts down as it does on quit.
  static bool closeRequested;

 private:
  void createWindow(const std::string& title, int width, int height, bool multisampling);
  static void writeExtensionList(const char* extensions);
  static void setFixedState();
  static void onMouseButton(int button, int state, int x, int y);
  static void onMouseDrag(int x, int y);
  static void onMouseMove(int x, int y);
  static bool windowGone();
  static void onToolkitError(const char* format, va_list arguments);
  static void onWindowClosed();
  static void onDisplay();
  static void closeToolkit();
};

// Milliseconds of wall-clock time since the start of the second of the first call.
int getTimeMilliseconds();
