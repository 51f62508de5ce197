/*
 * Binds the script functions for models and for the current script object. Each binding reads its
 * arguments through the ScriptCall, acts on the context's model table or on the object locked from
 * the context's current-object pointer, and returns how many values it pushed. loadModel adds a
 * model to the table and pushes its handle. unload3DModel takes the handle back out and deletes
 * the model.
 */
#include "ObjectBindings.h"

#include <climits>
#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "src/script/CustomObject.h"
#include "support/Animated3DModel.h"
#include "support/FatalReport.h"
#include "support/Scene3D.h"

namespace {

// Passed to every model handle check and take; its strings go into the report for a bad model
// argument.
const HandleNaming modelNaming = {"model", "modelp != 0"};

// Script models are drawn at the size their files give.
const float scriptModelScale = 1.0f;

// Argument 1 is checked against the live models; every model function but unload3DModel takes its
// model this way.
Animated3DModel& modelArgument(ScriptCall& call) { return call.handle(1, call.context.models, modelNaming); }

// A model of `files`, one frame each, handed to the script.
Animated3DModel& loadModel(ScriptCall& call, const std::vector<std::string>& files) {
  ModelCache& cache = call.part(call.context.modelCache, "model cache");
  // The unique_ptr holds the model until add and pushHandle have returned; from then on the table
  // entry holds it, until unload3DModel deletes it.
  std::unique_ptr<Animated3DModel> model(new Animated3DModel(files, scriptModelScale, cache));
  call.pushHandle(call.context.models.add(model.get()));
  return *model.release();
}

// The current object, held for the rest of the call.
std::shared_ptr<CustomObject> currentObject(ScriptCall& call) {
  // lock() gives null both when no object was ever current and when the one managed last has been
  // removed.
  std::shared_ptr<CustomObject> object = call.context.currentObject.lock();
  if (object == nullptr) {
    std::string message = std::string(call.functionName) +
                          ": no script object is current (none was managed since the script started, or the "
                          "one managed last has been removed)";
    assertFailed(__DATE__, __FILE__, "currentObject != NULL", __LINE__, __TIME__, message.c_str());
  }
  return object;
}

// The frame duration for an animation speed: 100000 / speed milliseconds,
// truncated. The speed comes as a float, as the script's numbers do.
int frameDurationForSpeed(const ScriptCall& call, double speed) {
  const std::string given = std::string(call.functionName) + ": speed " + numberText(speed);
  CHECK_MSG(speed > 0 && std::isfinite(speed), given + " is not a positive finite number");
  // Example: speed 3 gives 100000 / 3 = 33333.33 ms, truncated to 33333. A speed below about
  // 100000 / INT_MAX (near 4.7e-5) makes a duration past INT_MAX and fails the check.
  const double duration = 100000.0 / double(float(speed));
  int64_t milliseconds = 0;
  CHECK_MSG(roundToInteger(duration, Rounding::TowardZero, 0, INT_MAX, milliseconds),
            given + " makes frames of " + numberText(duration) + " ms, beyond " + std::to_string(INT_MAX));
  return static_cast<int>(milliseconds);
}

}  // namespace

int scriptLoad3DModel(ScriptCall& call) {
  loadModel(call, {call.text(1, "a file name")});
  return 1;
}

int scriptLoad3DModelAnimated(ScriptCall& call) {
  // Argument 1 is the duration; every argument after it, up to the top of the Lua stack, is a
  // frame file, in order.
  const int frameDuration = call.integer(1, Rounding::TowardZero);
  std::vector<std::string> files;
  for (int i = 2; i <= lua_gettop(call.lua); ++i) files.push_back(call.text(i, "a file name"));
  loadModel(call, files).frameDuration = frameDuration;
  return 1;
}

int scriptDraw3DModel(ScriptCall& call) {
  modelArgument(call).draw();
  return 0;
}

int scriptUnload3DModel(ScriptCall& call) {
  // takeHandle checks the handle and removes it from the table, so a later use of the same handle
  // fails its check; the model is deleted here.
  delete &call.takeHandle(1, call.context.models, modelNaming);
  return 0;
}

int scriptSetModelAnimationSpeed(ScriptCall& call) {
  Animated3DModel& model = modelArgument(call);
  // The model is checked before the speed is read, so a bad handle is reported ahead of a bad
  // speed.
  model.frameDuration = frameDurationForSpeed(call, call.number(2));
  return 0;
}

int scriptStopModelAnimation(ScriptCall& call) {
  modelArgument(call).playing = false;
  return 0;
}

int scriptStartModelAnimation(ScriptCall& call) {
  modelArgument(call).playing = true;
  return 0;
}

int scriptGetCurrentObjectPosition(ScriptCall& call) {
  const Float3 position = currentObject(call)->position;
  for (int axis = 0; axis < 3; ++axis) call.push(position[axis]);
  return 3;
}

int scriptSetCurrentObjectPosition(ScriptCall& call) {
  std::shared_ptr<CustomObject> object = currentObject(call);
  Scene3D& view = call.part(call.context.view3D, "3D view");
  object->position = call.threeFloats(1);
  // The 3D view is also placed at the new position, so models drawn later in this call appear
  // there.
  view.placeAt(object->position);
  return 0;
}

int scriptGetDistanceToPlayer(ScriptCall& call) {
  // The object itself is not read: this ends the call when none is current, and the distance comes
  // from the context.
  currentObject(call);
  call.push(call.context.distanceToPlayer);
  return 1;
}

int scriptSetObjectLocalVariable1(ScriptCall& call) {
  // Stored as float, so large script numbers lose precision: 16777217 reads back as 16777216.
  currentObject(call)->localVariable1 = float(call.number(1));
  return 0;
}

int scriptSetObjectLocalVariable2(ScriptCall& call) {
  currentObject(call)->localVariable2 = float(call.number(1));
  return 0;
}

int scriptGetObjectLocalVariable1(ScriptCall& call) {
  call.push(currentObject(call)->localVariable1);
  return 1;
}

int scriptGetObjectLocalVariable2(ScriptCall& call) {
  call.push(currentObject(call)->localVariable2);
  return 1;
}
