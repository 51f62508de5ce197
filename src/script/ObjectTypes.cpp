/*
 * Keeps a load state per script object type and calls the type's script functions, named by type
 * number. makeRoom must come first for a type, since the other methods index the vectors directly.
 * beginObjectFrame demotes managed types to loaded; those not managed again before
 * unloadUnusedObjectTypes get their unload call and return to not loaded.
 */
#include "ObjectTypes.h"

#include "CustomObject.h"
#include "ScriptHost.h"
#include "support/FatalReport.h"

void ObjectTypes::makeRoom(int type) {
  // A type already in range needs nothing; a negative one falls through to the check.
  if (type >= 0 && static_cast<size_t>(type) < customObjectIsUsed.size()) return;
  CHECK_MSG(type >= 0 && type < maxCustomObjectTypes,
            "script object type " + std::to_string(type) + " is out of range (0 to " +
                std::to_string(maxCustomObjectTypes - 1) + ")");
  // New types start not loaded; names grows alongside so each type has a slot for its kept
  // function names.
  customObjectIsUsed.resize(static_cast<size_t>(type) + 1, NOT_LOADED);
  names.resize(customObjectIsUsed.size());
}

void ObjectTypes::manage(lua_State* lua, int type) {
  loadIfNeeded(lua, type);
  customObjectIsUsed[type] = MANAGED;
  call(lua, type, MANAGE);
}

void ObjectTypes::draw(lua_State* lua, int type) {
  loadIfNeeded(lua, type);
  // Drawing alone leaves the type LOADED, not MANAGED, so the next unload pass unloads it.
  call(lua, type, DRAW);
}

void ObjectTypes::beginObjectFrame() {
  for (uint8_t& state : customObjectIsUsed)
    if (state == MANAGED) state = LOADED;
}

void ObjectTypes::unloadUnusedObjectTypes(lua_State* lua, std::string* firstError) {
  // By index: lua_unload may make room for further types (by drawing an object).
  for (size_t type = 0; type < customObjectIsUsed.size(); ++type) {
    if (customObjectIsUsed[type] != LOADED) continue;
    call(lua, static_cast<int>(type), UNLOAD, firstError);
    customObjectIsUsed[type] = NOT_LOADED;
  }
}

void ObjectTypes::unloadAllObjectTypes(lua_State* lua, std::string* firstError) {
  beginObjectFrame();
  unloadUnusedObjectTypes(lua, firstError);
}

std::string ObjectTypes::functionName(int type, Function function) {
  // For example, type 7 with DRAW gives "lua_draw_7".
  static const char* const baseNames[FUNCTION_COUNT] = {"lua_load", "lua_manage", "lua_draw", "lua_unload"};
  return std::string(baseNames[function]) + "_" + std::to_string(type);
}

const ObjectTypes::TypeNames& ObjectTypes::namesOf(lua_State* lua, int type) {
  std::unique_ptr<TypeNames>& kept = names[type];
  if (kept == nullptr) {
    kept.reset(new TypeNames());
    for (int f = 0; f < FUNCTION_COUNT; ++f) {
      std::string text = functionName(type, Function(f));
      (*kept)[f] = {text, keepFunctionName(lua, text)};
    }
  }
  return *kept;
}

void ObjectTypes::loadIfNeeded(lua_State* lua, int type) {
  if (customObjectIsUsed[type] != NOT_LOADED) return;
  call(lua, type, LOAD);
  customObjectIsUsed[type] = LOADED;
}

void ObjectTypes::call(lua_State* lua, int type, Function function, std::string* firstError) {
  const KeptName& name = namesOf(lua, type)[function];
  if (firstError == nullptr) {
    callScriptFunction(lua, name.key, name.text);
    return;
  }
  std::string error;
  // Only the first failure is kept; later errors of the same pass are dropped while the remaining
  // calls still run.
  if (!tryScriptFunction(lua, name.key, name.text, error) && firstError->empty()) *firstError = error;
}
