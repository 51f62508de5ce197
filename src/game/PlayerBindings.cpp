/*
 * Binds the script functions for the player and its camera. Each binding reaches the world through
 * the call's context, then reads or writes the player's position, speeds, movement type or camera
 * distance, or the world camera's pitch and yaw. It returns the count of values it pushed. Speeds
 * are scaled on the way in and out.
 */
#include "PlayerBindings.h"

#include "World.h"
#include "support/Camera.h"

namespace {

// Speeds are world units per sub-step; the script sees them a hundred times larger.
const float scriptSpeedScale = 100;
// The inverse of scriptSpeedScale: a script speed of 150 is stored as 1.5 and read back as 150, up
// to float rounding.
const float speedFromScript = 0.01f;

// Every player function reaches the player through the context's world.
Player& playerOf(ScriptCall& call) { return *call.part(call.context.world, "world").player; }

// Arguments 1 to 3, each narrowed to float.
Float3 threeFloats(ScriptCall& call) {
  return Float3(float(call.number(1)), float(call.number(2)), float(call.number(3)));
}

void pushThree(ScriptCall& call, float a, float b, float c) {
  call.push(a);
  call.push(b);
  call.push(c);
}

int setMovement(ScriptCall& call, MovementType type) {
  playerOf(call).setMovementType(type);
  return 0;
}

}  // namespace

int scriptGetPlayerPosition(ScriptCall& call) {
  const Float3& position = playerOf(call).position();
  pushThree(call, position.x(), position.y(), position.z());
  return 3;
}

int scriptSetPlayerPosition(ScriptCall& call) {
  playerOf(call).position() = threeFloats(call);
  return 0;
}

int scriptGetPlayerSpeed(ScriptCall& call) {
  const Player& player = playerOf(call);
  pushThree(call, player.speedForward * scriptSpeedScale, player.speedVertical * scriptSpeedScale,
            player.speedSide * scriptSpeedScale);
  return 3;
}

int scriptSetPlayerSpeed(ScriptCall& call) {
  Player& player = playerOf(call);
  const Float3 speeds = threeFloats(call);
  // Argument 1 is forward, 2 vertical and 3 side, the same order getPlayerSpeed pushes them in.
  player.speedForward = speeds.x() * speedFromScript;
  player.speedVertical = speeds.y() * speedFromScript;
  player.speedSide = speeds.z() * speedFromScript;
  return 0;
}

int scriptSetPlayerMovementWalk(ScriptCall& call) { return setMovement(call, MVT_TYPE_WALK); }
int scriptSetPlayerMovementCar(ScriptCall& call) { return setMovement(call, MVT_TYPE_CAR); }
int scriptSetPlayerMovementFly(ScriptCall& call) { return setMovement(call, MVT_TYPE_FLY); }
int scriptSetPlayerMovementNone(ScriptCall& call) { return setMovement(call, MVT_TYPE_NONE); }

int scriptGetPlayerMovementType(ScriptCall& call) {
  // The movement type is pushed as its number, so the script compares it against the numbers in
  // the header.
  call.push(playerOf(call).mvtType);
  return 1;
}

int scriptGetCameraAngleAndDistance(ScriptCall& call) {
  World& world = call.part(call.context.world, "world");
  const Camera& camera = world.camera();
  pushThree(call, camera.pitch, camera.yaw, world.player->cameraDistance);
  return 3;
}

int scriptSetCameraAngleAndDistance(ScriptCall& call) {
  World& world = call.part(call.context.world, "world");
  const Float3 values = threeFloats(call);
  // Pitch and yaw go to the world camera, and the distance goes to the player, each through its
  // setter.
  world.camera().setPitch(values.x());
  world.camera().setYaw(values.y());
  world.player->setCameraDistance(values.z());
  return 0;
}
