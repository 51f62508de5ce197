#pragma once
// The engine's only contract with the operating system. Everything that
// needs a system call or a desktop service goes through these functions;
// the Linux implementation lives in PlatformLinux.cpp.

#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

namespace platform {

// The program path followed by the arguments exactly as the process got them.
std::vector<std::string> commandLineArguments(int argc, char** argv);

// True when a problem dialog may be asked for: a display is named and the
// run is attended (CUBEWRIGHT_NO_DIALOG and CI are both unset).
bool problemDialogAllowed();

// Shows text in a modal dialog captioned `caption` and waits until the user
// closes it. Does nothing when problemDialogAllowed() is false, when the
// display has no desktop (no window manager announces itself on it) or no
// dialog program (zenity, xmessage) is installed; stops waiting when the
// desktop goes away.
void showProblemDialog(const std::string& caption, const std::string& text);

// Clocks. The monotonic clock never jumps with the wall clock: frame periods
// and timings use it. The wall clock is the system time.
int64_t monotonicMicroseconds();
struct WallClockTime {
  int64_t seconds;   // whole seconds since the epoch
  int microseconds;  // 0 to 999999 within that second
};
WallClockTime wallClock();
// Sleeps at least `microseconds` (nothing when it is 0 or less). The frame
// pacing needs better than whole milliseconds to keep its deadlines.
void sleepMicroseconds(int64_t microseconds);

// This process's id: a child made by fork has another, and none of its
// parent's threads but the one that forked.
int64_t processId();

// OpenGL entry points. A driver may answer with a stub for a name it does
// not implement, so the extension string is the authority on support.
void* glEntryPoint(const char* name);
// True when the window system can choose framebuffer configurations by
// attribute (the pixel-format query of multisampled windows).
bool pixelFormatQueryAvailable();
// Leaves the current OpenGL context, so that later GL calls do nothing;
// used once the window that held it is gone.
void releaseGLContext();

// Watches the window of the current OpenGL context. When another program
// destroys it, the errors that drawing into it raises are absorbed and
// windowLost() answers true from then on.
void watchForWindowLoss();
bool windowLost();

// Display modes. The screen's own resolution is never changed: full screen
// is the active window covering the screen. Each returns false, and does
// nothing, when there is no active window.
bool showActiveWindowFullscreen();
// Leaves full screen and places the active window's client area at (x, y)
// with the given size.
bool showActiveWindowAt(int x, int y, int width, int height);

// Makes sure what was written to `file` has reached the disk (fsync), so a
// file renamed over another one is never found empty after a crash.
bool syncFileToDisk(std::FILE* file);

// Opens `path` (a symbolic link to a file is followed) for reading in binary
// mode, only when it is a regular file: a FIFO, a device or a directory is
// refused without waiting for a writer or waking the device. Returns null
// and says why in `problem` ("not a regular file", or the system's reason).
std::FILE* openRegularFileForReading(const std::string& path, std::string& problem);

// What stands at `path` itself; a symbolic link is not followed. A name
// that cannot be looked at (a missing folder, no permission) is NOTHING: the
// next step on it fails with the system's own reason.
enum class PathKind { NOTHING, REGULAR_FILE, OTHER };
PathKind pathKind(const std::string& path);

// What tells one version of a file from the next: the file it names (a
// symbolic link is followed), its size and its modification time. Two looks
// at an unchanged file give equal stamps; a file that cannot be looked at
// has `exists` false.
struct FileStamp {
  bool exists = false;
  uint64_t device = 0, inode = 0;  // a file saved by renaming a new one over it is another file
  int64_t size = 0;
  int64_t modifiedNanoseconds = 0;
  bool operator==(const FileStamp& other) const {
    return exists == other.exists && device == other.device && inode == other.inode && size == other.size &&
           modifiedNanoseconds == other.modifiedNanoseconds;
  }
  bool operator!=(const FileStamp& other) const { return !(*this == other); }
};
FileStamp fileStamp(const std::string& path);

// Creates `path` as a new, empty regular file and opens it for writing in
// binary mode. Fails (null, errno EEXIST) when anything already has that
// name, a symbolic link included: nothing is ever written through a link.
std::FILE* createNewFile(const std::string& path);

// Sends what the process writes to its standard error nowhere until
// restoreStandardError, for library calls that complain there in their own
// words (the audio libraries while they look for a sound card). Answers what
// restoreStandardError takes back; -1 when standard error was left as it was.
int silenceStandardError();
void restoreStandardError(int saved);

}  // namespace platform
