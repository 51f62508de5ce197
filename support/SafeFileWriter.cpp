#include "SafeFileWriter.h"

#include <cerrno>
#include <cstdio>
#include <cstring>

#include "platform/Platform.h"

namespace {

std::string systemError(const std::string& what, const std::string& file) {
  return what + " '" + file + "': " + std::strerror(errno);
}

// Creates `partial` as a new file. A regular file of that name is what an
// interrupted save left behind and is replaced; anything else there (a
// symbolic link above all) is not ours, and stays.
std::FILE* createPartial(const std::string& partial, std::string& error) {
  std::FILE* file = platform::createNewFile(partial);
  if (file == nullptr && errno == EEXIST && platform::pathKind(partial) == platform::PathKind::REGULAR_FILE &&
      std::remove(partial.c_str()) == 0)
    file = platform::createNewFile(partial);
  if (file == nullptr) {
    error = errno == EEXIST ? "cannot create '" + partial + "': something that is not a regular file is in the way"
                            : systemError("cannot create", partial);
  }
  return file;
}

// Writes the whole content into `file`, makes sure it reached the disk and
// closes it; false with `error` set on the first failure.
bool writeAndClose(std::FILE* file, const std::string& partial, const void* data, size_t size, std::string& error) {
  bool ok = std::fwrite(data, 1, size, file) == size;
  if (!ok) error = systemError("cannot write", partial);
  if (ok && std::fflush(file) != 0) {
    ok = false;
    error = systemError("cannot write", partial);
  }
  // The data must be on disk before the rename makes it the file.
  if (ok && !platform::syncFileToDisk(file)) {
    ok = false;
    error = systemError("cannot flush to disk", partial);
  }
  if (std::fclose(file) != 0 && ok) {
    ok = false;
    error = systemError("cannot close", partial);
  }
  return ok;
}

}  // namespace

bool SafeFileWriter::replaceFile(const std::string& path, const void* data, size_t size, std::string& error) {
  if (platform::pathKind(path) == platform::PathKind::OTHER) {
    error = "cannot replace '" + path + "': it is not a regular file";
    return false;
  }
  const std::string partial = partialFileName(path);
  std::FILE* file = createPartial(partial, error);
  if (file == nullptr) return false;
  if (!writeAndClose(file, partial, data, size, error)) {
    std::remove(partial.c_str());
    return false;
  }
  if (std::rename(partial.c_str(), path.c_str()) != 0) {
    error = systemError("cannot replace", path);
    std::remove(partial.c_str());
    return false;
  }
  return true;
}
