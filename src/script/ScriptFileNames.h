#pragma once
// The files a game script names as literal strings in its calls of the
// engine functions that load them: "load2DSprite" (a picture), "loadSound"
// (a sound), "load3DModel" and every file argument of "load3DModelAnimated"
// (models). Found by reading the script's tokens, never by running it, so
// names built at run time ("gem" .. n .. ".obj") are not seen.

#include <string>
#include <vector>

enum class ScriptFileKind { PICTURE, SOUND, MODEL };

struct ScriptFileName {
  std::string name;      // the string's value, escapes decoded
  ScriptFileKind kind;
  const char* function;  // the engine function it is given to
  int line;              // where the string starts, from 1
};

// Every literal file name of `source` (Lua 5.1 text), in the order they
// appear. Comments and strings are read as Lua reads them; a call through a
// field or a method (obj.loadSound, obj:loadSound) and a definition of a
// function of that name are not the engine's and are left out. Text that is
// not valid Lua gives what could be read of it.
std::vector<ScriptFileName> scriptFileNames(const std::string& source);
