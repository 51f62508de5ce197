#pragma once
// The script object types of one script state. A type n is four global
// functions of the script, lua_load_n, lua_manage_n, lua_draw_n and
// lua_unload_n; the engine loads a type when an instance is first managed or
// drawn, and unloads it after a world update in which none of its instances
// was managed. So a type's lua_load always runs before its first lua_manage
// or lua_draw, and never twice without its lua_unload in between.
//
// The functions are looked up by name at every call, so a script may
// redefine them; the names are composed once per type and kept in the
// script state, so that a call does not hash them again. The names belong
// to the state of the first call: a new state wants new ObjectTypes (see
// ScriptContext::beginScript).

#include <array>
#include <cstdint>
#include <lua.hpp>
#include <memory>
#include <string>
#include <vector>

class ObjectTypes {
 public:
  // The states of customObjectIsUsed.
  enum State : uint8_t {
    NOT_LOADED = 0,  // lua_load not called since the last lua_unload
    LOADED = 1,
    MANAGED = 2,  // loaded, and an instance was managed in this frame
  };
  enum Function { LOAD, MANAGE, DRAW, UNLOAD, FUNCTION_COUNT };

  // Grows the states to hold `type` (new entries NOT_LOADED). A type outside
  // 0 to maxCustomObjectTypes - 1 ends the program.
  void makeRoom(int type);
  // The type's lua_load unless it is loaded, then it is MANAGED and its
  // lua_manage runs. The type must have room.
  void manage(lua_State* lua, int type);
  // The type's lua_load unless it is loaded, then its lua_draw. The type
  // must have room.
  void draw(lua_State* lua, int type);

  // Every MANAGED type becomes LOADED: called before the frame's management.
  void beginObjectFrame();
  // lua_unload of every LOADED type, in ascending order: called after the
  // frame's management, it unloads the types none of whose instances was managed.
  void unloadUnusedObjectTypes(lua_State* lua, std::string* firstError = nullptr);
  // lua_unload of every type still loaded, in ascending order: when the
  // script ends. With `firstError`, a failing lua_unload is no report: the
  // others still run, and the first one's report text goes there.
  void unloadAllObjectTypes(lua_State* lua, std::string* firstError = nullptr);

  // "lua_manage_3" for (3, MANAGE).
  static std::string functionName(int type, Function function);

  // By type number; never shrinks.
  std::vector<uint8_t> customObjectIsUsed;

 private:
  // A type function's name, and its key in the script state (keepFunctionName).
  struct KeptName {
    std::string text;
    int key;
  };
  using TypeNames = std::array<KeptName, FUNCTION_COUNT>;

  void loadIfNeeded(lua_State* lua, int type);
  void call(lua_State* lua, int type, Function function, std::string* firstError = nullptr);
  const TypeNames& namesOf(lua_State* lua, int type);

  // By type number, made at the first call of one of its functions: most
  // numbers below the highest one in use may never be called.
  std::vector<std::unique_ptr<TypeNames>> names;
};
