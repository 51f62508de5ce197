#include "Platform.h"

#include <GL/freeglut.h>
#include <GL/glx.h>
#include <X11/Xatom.h>
#include <signal.h>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

namespace platform {

std::vector<std::string> commandLineArguments(int argc, char** argv) {
  std::vector<std::string> args;
  args.reserve(argc > 0 ? argc : 1);
  for (int i = 0; i < argc; ++i) args.emplace_back(argv[i]);
  if (args.empty()) args.emplace_back("");  // element 0 is always there
  return args;
}

static bool envSet(const char* name) {
  const char* value = std::getenv(name);
  return value != nullptr && value[0] != '\0';
}

bool problemDialogAllowed() {
  return envSet("DISPLAY") && !envSet("CUBEWRIGHT_NO_DIALOG") && !envSet("CI");
}

static int ignoreXError(Display*, XErrorEvent*) { return 0; }

// The window a window manager names in `property` of `window`, or 0.
static Window namedWindow(Display* display, Window window, Atom property) {
  Atom type = None;
  int format = 0;
  unsigned long count = 0, left = 0;
  unsigned char* data = nullptr;
  Window named = 0;
  if (XGetWindowProperty(display, window, property, 0, 1, False, XA_WINDOW, &type, &format, &count, &left,
                         &data) == Success &&
      type == XA_WINDOW && format == 32 && count == 1)
    named = *reinterpret_cast<Window*>(data);
  if (data != nullptr) XFree(data);
  return named;
}

// A desktop is there when a window manager announces itself: the root
// window's _NET_SUPPORTING_WM_CHECK names a window that names itself the
// same way. A manager that has gone leaves a name whose window is gone.
static bool desktopPresent(Display* display) {
  Atom check = XInternAtom(display, "_NET_SUPPORTING_WM_CHECK", True);
  if (check == None) return false;
  // Asking about a window that is gone raises BadWindow: not a failure here.
  XErrorHandler previous = XSetErrorHandler(ignoreXError);
  Window manager = namedWindow(display, DefaultRootWindow(display), check);
  bool present = manager != 0 && namedWindow(display, manager, check) == manager;
  XSync(display, False);
  XSetErrorHandler(previous);
  return present;
}

static pid_t startProgram(const std::vector<std::string>& command) {
  std::vector<char*> argv;
  for (const std::string& a : command) argv.push_back(const_cast<char*>(a.c_str()));
  argv.push_back(nullptr);
  pid_t pid = fork();
  if (pid == 0) {
    execvp(argv[0], argv.data());
    _exit(127);
  }
  return pid;
}

// Runs a dialog program and waits until it is closed, or until the desktop
// is gone: a dialog left without one would wait for a click that never
// comes. False when the program could not be started.
static bool runDialog(Display* display, const std::vector<std::string>& command) {
  pid_t pid = startProgram(command);
  if (pid < 0) return false;
  int status = 0;
  for (int waited = 0;; waited += 50) {
    pid_t done = waitpid(pid, &status, WNOHANG);
    if (done == pid) return !(WIFEXITED(status) && WEXITSTATUS(status) == 127);
    if (done < 0 && errno != EINTR) return true;
    if (waited % 500 == 0 && !desktopPresent(display)) {
      kill(pid, SIGTERM);
      while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {
      }
      return true;
    }
    sleepMicroseconds(50000);
  }
}

void showProblemDialog(const std::string& caption, const std::string& text) {
  if (!problemDialogAllowed()) return;
  Display* display = XOpenDisplay(nullptr);
  if (display == nullptr) return;
  if (desktopPresent(display)) {
    // zenity is the friendlier dialog; xmessage is part of every X install.
    if (!runDialog(display, {"zenity", "--warning", "--no-markup", "--title", caption, "--text", text}))
      runDialog(display, {"xmessage", "-center", "-title", caption, "-buttons", "OK", text});
  }
  XCloseDisplay(display);
}

int64_t monotonicMicroseconds() {
  timespec now;
  clock_gettime(CLOCK_MONOTONIC, &now);
  return int64_t(now.tv_sec) * 1000000 + now.tv_nsec / 1000;
}

int64_t processId() { return int64_t(getpid()); }

WallClockTime wallClock() {
  timespec now;
  clock_gettime(CLOCK_REALTIME, &now);
  return {int64_t(now.tv_sec), int(now.tv_nsec / 1000)};
}

void sleepMicroseconds(int64_t microseconds) {
  if (microseconds <= 0) return;
  timespec left{time_t(microseconds / 1000000), long(microseconds % 1000000) * 1000L};
  while (nanosleep(&left, &left) != 0 && errno == EINTR) {
  }
}

void* glEntryPoint(const char* name) {
  return reinterpret_cast<void*>(glXGetProcAddressARB(reinterpret_cast<const GLubyte*>(name)));
}

bool pixelFormatQueryAvailable() { return glEntryPoint("glXChooseFBConfig") != nullptr; }

void releaseGLContext() {
  Display* display = glXGetCurrentDisplay();
  if (display != nullptr) glXMakeCurrent(display, None, nullptr);
}

static Window watchedWindow = 0;
static bool watchedWindowLost = false;
static XErrorHandler previousErrorHandler = nullptr;

// Drawing into a destroyed window raises BadWindow and BadDrawable errors
// naming it; any other error goes to the handler that was there before (by
// default: print it and exit).
static int onXError(Display* display, XErrorEvent* error) {
  bool aboutWatchedWindow = watchedWindow != 0 && error->resourceid == watchedWindow;
  if (aboutWatchedWindow && (error->error_code == BadWindow || error->error_code == BadDrawable)) {
    watchedWindowLost = true;
    return 0;
  }
  return previousErrorHandler != nullptr ? previousErrorHandler(display, error) : 0;
}

void watchForWindowLoss() {
  watchedWindow = glXGetCurrentDrawable();
  if (previousErrorHandler == nullptr) previousErrorHandler = XSetErrorHandler(onXError);
}

bool windowLost() { return watchedWindowLost; }

// freeglut owns the window; its current window is the active one. Its
// full-screen switch makes the window cover the screen (through the window
// manager when there is one) without touching the screen's mode.
bool showActiveWindowFullscreen() {
  if (glutGetWindow() == 0) return false;
  // Moving a full-screen window would take it out of full screen.
  if (glutGet(GLUT_FULL_SCREEN)) return true;
  glutFullScreen();
  // Without a window manager freeglut places the window itself, then makes
  // up for a frame that is not there by the window's last position: a
  // window that stood at (10, 10) would cover the screen from (-10, -10).
  // Both requests are carried out at the next event pump, this one last.
  glutPositionWindow(0, 0);
  return true;
}

bool showActiveWindowAt(int x, int y, int width, int height) {
  if (glutGetWindow() == 0) return false;
  glutLeaveFullScreen();
  glutPositionWindow(x, y);
  glutReshapeWindow(width, height);
  return true;
}

bool syncFileToDisk(std::FILE* file) { return fsync(fileno(file)) == 0; }

int silenceStandardError() {
  std::fflush(stderr);
  const int saved = fcntl(STDERR_FILENO, F_DUPFD_CLOEXEC, 0);
  const int nowhere = open("/dev/null", O_WRONLY | O_CLOEXEC);
  if (saved < 0 || nowhere < 0 || dup2(nowhere, STDERR_FILENO) < 0) {
    if (saved >= 0) close(saved);
    if (nowhere >= 0) close(nowhere);
    return -1;
  }
  close(nowhere);
  return saved;
}

void restoreStandardError(int saved) {
  if (saved < 0) return;
  std::fflush(stderr);
  dup2(saved, STDERR_FILENO);
  close(saved);
}

// Opening a FIFO without O_NONBLOCK waits for a writer; the flag is dropped
// again once the descriptor is known to be a regular file.
std::FILE* openRegularFileForReading(const std::string& path, std::string& problem) {
  struct stat status;
  if (stat(path.c_str(), &status) != 0) {
    problem = std::strerror(errno);
    return nullptr;
  }
  int fd = S_ISREG(status.st_mode) ? open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC) : -1;
  if (fd < 0) {
    problem = S_ISREG(status.st_mode) ? std::strerror(errno) : "not a regular file";
    return nullptr;
  }
  // The name may have been replaced between stat and open.
  if (fstat(fd, &status) != 0 || !S_ISREG(status.st_mode) || fcntl(fd, F_SETFL, 0) != 0) {
    problem = "not a regular file";
    close(fd);
    return nullptr;
  }
  std::FILE* file = fdopen(fd, "rb");
  if (file == nullptr) {
    problem = std::strerror(errno);
    close(fd);
  }
  return file;
}

PathKind pathKind(const std::string& path) {
  struct stat status;
  if (lstat(path.c_str(), &status) != 0) return PathKind::NOTHING;
  return S_ISREG(status.st_mode) ? PathKind::REGULAR_FILE : PathKind::OTHER;
}

FileStamp fileStamp(const std::string& path) {
  FileStamp stamp;
  struct stat status;
  if (stat(path.c_str(), &status) != 0) return stamp;
  stamp.exists = true;
  stamp.device = static_cast<uint64_t>(status.st_dev);
  stamp.inode = static_cast<uint64_t>(status.st_ino);
  stamp.size = static_cast<int64_t>(status.st_size);
  stamp.modifiedNanoseconds = int64_t(status.st_mtim.tv_sec) * 1000000000 + status.st_mtim.tv_nsec;
  return stamp;
}

std::FILE* createNewFile(const std::string& path) {
  int fd = open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0666);
  if (fd < 0) return nullptr;
  std::FILE* file = fdopen(fd, "wb");
  if (file == nullptr) {
    int error = errno;
    close(fd);
    unlink(path.c_str());
    errno = error;
  }
  return file;
}

}  // namespace platform
