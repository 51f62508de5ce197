/*
 * Loads a script file through lua_load with a reader that gives the file in 4096-byte blocks,
 * after startsPrecompiled has looked at its first byte and skipped a first line starting with "#".
 * A file that cannot be opened or read, or that is precompiled, leaves a message on the stack
 * instead of a function.
 */
#include "ScriptSource.h"

#include <cerrno>
#include <cstdio>
#include <cstring>

#include "support/FileManager.h"

namespace {

// The first byte of every precompiled chunk.
const int precompiledSignature = 27;

struct SourceReader {
  std::FILE* file;
  bool skippedLine;  // a skipped first line is given back as an empty one, keeping line numbers
  char buffer[4096];
};

// Lua calls this reader until it returns null; the newline standing for the skipped line comes
// once, before any block of the file.
const char* readSource(lua_State*, void* data, size_t* size) {
  SourceReader& reader = *static_cast<SourceReader*>(data);
  if (reader.skippedLine) {
    reader.skippedLine = false;
    *size = 1;
    return "\n";
  }
  *size = std::fread(reader.buffer, 1, sizeof reader.buffer, reader.file);
  // A read of no bytes, at end of file or on a read error, ends the chunk; loadScriptSource tells
  // the two apart with ferror.
  return *size > 0 ? reader.buffer : nullptr;
}

// Skips a first line starting with "#"; true when the text then starts with
// the precompiled-chunk signature.
bool startsPrecompiled(SourceReader& reader) {
  int c = std::getc(reader.file);
  if (c == '#') {
    reader.skippedLine = true;
    while ((c = std::getc(reader.file)) != EOF && c != '\n') {
    }
    // The byte after the skipped line is the one tested for the signature; a "#" line without a
    // newline leaves EOF here.
    if (c == '\n') c = std::getc(reader.file);
  }
  if (c == precompiledSignature) return true;
  // Put back so that the first fread starts with this byte; an empty file puts nothing back and
  // gives an empty chunk.
  if (c != EOF) std::ungetc(c, reader.file);
  return false;
}

int fileError(lua_State* lua, const char* what, const std::string& fileName, const std::string& reason) {
  lua_pushfstring(lua, "cannot %s %s: %s", what, fileName.c_str(), reason.c_str());
  return LUA_ERRFILE;
}

}  // namespace

int loadScriptSource(lua_State* lua, const std::string& fileName) {
  std::string problem;
  SourceReader reader{FileManager::openForReading(fileName, problem), false, {}};
  if (reader.file == nullptr) return fileError(lua, "open", fileName, problem);
  if (startsPrecompiled(reader)) {
    std::fclose(reader.file);
    lua_pushfstring(lua, "%s: holds a precompiled chunk (its first byte is 27): only Lua source is run",
                    fileName.c_str());
    return LUA_ERRFILE;
  }
  // With the "@" prefix Lua names the chunk by its file name, so messages read "FILE:LINE:".
  const std::string chunkName = "@" + fileName;
  int status = lua_load(lua, readSource, &reader, chunkName.c_str());
  bool readFailed = std::ferror(reader.file) != 0;
  // Taken before fclose, which may change errno.
  int readErrno = errno;
  std::fclose(reader.file);
  if (readFailed) {
    // Drops what lua_load pushed, a function compiled from cut-off text or its message, so that
    // only the read error is left.
    lua_pop(lua, 1);
    return fileError(lua, "read", fileName, std::strerror(readErrno));
  }
  return status;
}
