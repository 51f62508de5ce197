// The report's dialog on an X display: shown only where a desktop is
// present, and never left waiting once there is none. Each test runs in a
// process of its own: a reporting child forked from a process that holds a
// window would close that window on the connection it shares with it.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <cstdlib>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "support/FatalReport.h"
#include "tests/common/ChildProcess.h"
#include "tests/common/TempDir.h"
#include "tests/common/TestWindow.h"

// Last: Xlib's macros (None, Bool, Status) must not meet the headers above.
#include <X11/Xatom.h>
#include <X11/Xlib.h>

namespace {

// What a window manager puts on the display's root window to announce itself
// (Xvfb has none): _NET_SUPPORTING_WM_CHECK naming a window that names itself.
class AnnouncedDesktop {
 public:
  AnnouncedDesktop() : display(XOpenDisplay(nullptr)) {
    root = DefaultRootWindow(display);
    check = XInternAtom(display, "_NET_SUPPORTING_WM_CHECK", False);
    manager = XCreateSimpleWindow(display, root, 0, 0, 1, 1, 0, 0, 0);
    for (Window on : {manager, root})
      XChangeProperty(display, on, check, XA_WINDOW, 32, PropModeReplace,
                      reinterpret_cast<unsigned char*>(&manager), 1);
    XSync(display, False);
  }
  ~AnnouncedDesktop() {
    XDeleteProperty(display, root, check);
    if (manager != 0) XDestroyWindow(display, manager);
    XCloseDisplay(display);
  }
  // The manager is gone but its announcement stays on the root window, as
  // after a window manager that crashed.
  void leaveStaleAnnouncement() {
    XDestroyWindow(display, manager);
    manager = 0;
    XSync(display, False);
  }

 private:
  Display* display;
  Window root, manager;
  Atom check;
};

// A stand-in for zenity, first on PATH: it logs its arguments, says on
// standard error that the dialog closed and, when asked, first takes the
// desktop's announcement away and waits for a click that never comes.
class FakeDialog {
 public:
  FakeDialog() {
    dir.write("zenity",
              "#!/bin/sh\n"
              "printf '%s\\n' \"$@\" > \"$DIALOG_LOG\"\n"
              "if [ -n \"$DIALOG_LEAVES_DESKTOP\" ]; then\n"
              "  xprop -root -remove _NET_SUPPORTING_WM_CHECK\n"
              "  exec sleep 60\n"
              "fi\n"
              "echo 'dialog closed' >&2\n");
    chmod(dir.file("zenity").c_str(), 0755);
  }
  // Ends with a fatal report in a child whose environment is `env` on top
  // of an attended run that finds this dialog.
  ChildResult report(const std::vector<std::pair<const char*, const char*>>& env) {
    return runInChild(
        [&] {
          unsetenv("CUBEWRIGHT_NO_DIALOG");
          unsetenv("CI");
          setenv("PATH", (dir.path() + ":" + std::getenv("PATH")).c_str(), 1);
          setenv("DIALOG_LOG", dir.file("log").c_str(), 1);
          for (const auto& entry : env) {
            if (entry.second == nullptr) unsetenv(entry.first);
            else setenv(entry.first, entry.second, 1);
          }
          FATAL_ERROR("boom");
        },
        20);
  }
  std::string log() { return readFile(dir.file("log")); }

 private:
  TempDir dir;
};

TEST(ProblemDialog, ShownOnlyOnAnAttendedDesktop) {
  if (ranInOwnProcess()) return;
  struct Case {
    const char* what;
    bool desktop, stale;
    std::vector<std::pair<const char*, const char*>> env;
    bool shown;
  };
  const Case cases[] = {
      {"desktop", true, false, {}, true},
      {"no window manager", false, false, {}, false},
      {"a window manager that has gone", true, true, {}, false},
      {"CUBEWRIGHT_NO_DIALOG=1", true, false, {{"CUBEWRIGHT_NO_DIALOG", "1"}}, false},
      {"CI set", true, false, {{"CI", "true"}}, false},
      {"no display named", true, false, {{"DISPLAY", nullptr}}, false},
  };
  for (const Case& c : cases) {
    FakeDialog dialog;
    std::unique_ptr<AnnouncedDesktop> desktop(c.desktop ? new AnnouncedDesktop : nullptr);
    if (c.stale) desktop->leaveStaleAnnouncement();
    ChildResult result = dialog.report(c.env);
    EXPECT_EQ(1, result.exitCode) << c.what << "\n" << describe(result);
    EXPECT_NE(std::string::npos, result.err.find("ERROR : The program aborted")) << c.what;
    EXPECT_EQ(c.shown, !dialog.log().empty()) << c.what;
    if (c.shown) {
      // Caption and text, and the error stream written after the dialog closed.
      EXPECT_NE(std::string::npos, dialog.log().find("--title\nProblem\n--text\nThe program aborted")) << dialog.log();
      EXPECT_NE(std::string::npos, dialog.log().find("\nMessage: boom\n")) << dialog.log();
      EXPECT_EQ(0u, result.err.find("dialog closed\nERROR : ")) << result.err;
    }
  }
}

TEST(ProblemDialog, AWaitingDialogIsClosedWhenTheDesktopGoes) {
  if (ranInOwnProcess()) return;
  FakeDialog dialog;
  AnnouncedDesktop desktop;
  ChildResult result = dialog.report({{"DIALOG_LEAVES_DESKTOP", "1"}});
  EXPECT_FALSE(result.timedOut) << "the dialog kept the process alive";
  EXPECT_EQ(1, result.exitCode) << describe(result);
  EXPECT_NE(std::string::npos, dialog.log().find("Problem")) << "the dialog was shown first";
  EXPECT_NE(std::string::npos, result.err.find("\nMessage: boom\n")) << result.err;
}

}  // namespace
