#include "Player.h"

#include <GL/gl.h>

#include <algorithm>
#include <cmath>
#include <iterator>
#include <vector>

#include "support/Animated3DModel.h"
#include "support/BinaryReader.h"
#include "support/BinaryWriter.h"
#include "support/Camera.h"
#include "support/DrawingRoutines.h"
#include "support/FatalReport.h"
#include "support/GLManager.h"
#include "support/SoundManager.h"

namespace {

const float pi = 3.14159265358979f;

const char* const modelFrameFiles[] = {"obj_player/player_frame1.obj", "obj_player/player_frame2.obj",
                                       "obj_player/player_frame3.obj", "obj_player/player_frame4.obj",
                                       "obj_player/player_frame5.obj"};
const float modelScale = 0.3f;

// Key codes of the arrows in the key-state table.
const int KEY_RIGHT = 28, KEY_LEFT = 29, KEY_UP = 30, KEY_DOWN = 31;

const struct {
  bool PlayerControls::*control;
  int key;  // a lower-case letter also counts in upper case
} keyBindings[] = {
    {&PlayerControls::forward, KEY_UP},     {&PlayerControls::forward, 'e'}, {&PlayerControls::backward, KEY_DOWN},
    {&PlayerControls::backward, 'd'},       {&PlayerControls::left, 's'},    {&PlayerControls::right, 'f'},
    {&PlayerControls::jump, ' '},           {&PlayerControls::descend, 'c'}, {&PlayerControls::turnLeft, KEY_LEFT},
    {&PlayerControls::turnRight, KEY_RIGHT},
};

// Speeds per sub-step. An impulse is given only below the threshold and is
// larger than it, so a held key makes the speed a sawtooth.
struct MovementParameters {
  float threshold, impulse, friction;
};
const MovementParameters movementParameters[3] = {
    {0.0008f, 0.012f, 0.002f},  // walk
    {0.0016f, 0.024f, 0.001f},  // car
    {0.0008f, 0.024f, 0.002f},  // fly
};

const float subStepMicroseconds = 100;
const float longestFrameTime = 100000;  // a longer frame counts as this long
const float gravity = 0.000003f;
// A move is tested at points no further apart than this along its way, in
// world units: a tenth of the smallest cube a game is likely to use.
const float probeStep = 0.1f;
// Pieces of a move's way at most: a move beyond 102.4 units, which only
// speeds a script set can make, is tested in longer pieces, so that no way
// costs more than this many tests of each kind.
const int maxProbePieces = 1024;
const float jumpSpeed = 0.0125f;
const Float3 headHeight(0.f, 10.f, 0.f);
const float flyClimb = 0.1f;
const Float3 hopHeight(0.f, 10.f, 0.f);
const Float3 hopClearance(0.f, 20.f, 0.f);
const float turnRate = 0.00018f;  // degrees per microsecond
const float mouseLookRate = 0.5f;  // degrees per pixel
const float pitchLimit = 90;
const float zoomStep = 5, zoomFarthest = 90;
const float walkAnimationFactor = 200, walkFrameTimeNumerator = 50, walkAnimationThreshold = 0.1f;

// Loses `friction` towards 0, landing on 0 exactly from within it.
void applyFriction(float& speed, float friction) {
  if (speed > friction) speed -= friction;
  else if (speed < -friction) speed += friction;
  else speed = 0;
}

bool isHeld(const bool* keys, int key) {
  return keys[key] || (key >= 'a' && key <= 'z' && keys[key - 'a' + 'A']);
}

// True when the point `to`, reached from `from`, lies in a cube.
bool hits(Object3D& world, const Float3& from, const Float3& to) {
  Float3 out;
  return world.isCollidingMove(from, to, out);
}

// True when the piece of a way from the free point `from` to `to` is blocked:
// `to` lies in a cube, or the piece slips through the crack where two cubes
// meet along an edge. Cubes on the lattice meet that way wherever a stair
// turns a corner (a round hill or hollow is such steps all round), and two
// points a tenth of a unit apart can lie on either side of the crack, both
// free. The points the piece would reach moving along one axis first and
// then along another then lie one in each cube: both blocked, the piece is.
// (Only a gap narrower than a piece is closed that way; a corner passed
// close by blocks one of the two points, not both.)
bool pieceHits(Object3D& world, const Float3& from, const Float3& to) {
  if (hits(world, from, to)) return true;
  static const int axisPairs[3][2] = {{0, 2}, {0, 1}, {2, 1}};
  for (const auto& pair : axisPairs) {
    const int i = pair[0], j = pair[1];
    if (from[i] == to[i] || from[j] == to[j]) continue;
    Float3 iFirst = to, jFirst = to;
    iFirst[j] = from[j];
    jFirst[i] = from[i];
    if (hits(world, from, iFirst) && hits(world, from, jFirst)) return true;
  }
  return false;
}

// How many pieces of at most probeStep a way of `length` is tested in.
int probePieces(float length) {
  if (!(length > probeStep)) return 1;
  if (!(length < probeStep * maxProbePieces)) return maxProbePieces;  // also a length that is not finite
  return static_cast<int>(std::ceil(length / probeStep));
}

// Where a way tested point by point stopped.
struct WayStop {
  bool blocked = false;
  Float3 lastFree;   // the last point of the way found free, or its start
  Float3 blockedAt;  // the first point refused, when blocked
};

// Walks the straight way from `from` to `to` in pieces of at most probeStep,
// asking `blocked(previous point, next point)` at the end of each piece. The
// last point asked about is `to` itself, not a sum that rounds near it, so a
// way found free ends exactly where the frame's sub-steps put the player.
// A frame's sub-steps keep one heading, so its way is straight but for a
// bend of a few hundredths of a unit where the keys' speed sawtooths are out
// of step (speeds a script set may bend it more).
template <typename Blocked>
WayStop firstBlockedPoint(const Float3& from, const Float3& to, Blocked blocked) {
  const Float3 move = to - from;
  const int pieces = probePieces(move.length());
  WayStop stop;
  stop.lastFree = from;
  for (int k = 1; k <= pieces; ++k) {
    const Float3 next = k == pieces ? to : from + move * static_cast<float>(k) / static_cast<float>(pieces);
    if (blocked(stop.lastFree, next)) {
      stop.blocked = true;
      stop.blockedAt = next;
      return stop;
    }
    stop.lastFree = next;
  }
  return stop;
}

}  // namespace

PlayerControls PlayerControls::fromKeys(const bool* keys, bool rightButtonHeld) {
  PlayerControls controls;
  for (const auto& binding : keyBindings)
    if (isHeld(keys, binding.key)) controls.*binding.control = true;
  if (rightButtonHeld) controls.jump = true;
  return controls;
}

// What a frame's movement works with, fixed at its start.
struct Player::Motion {
  MovementParameters parameters;
  float steps;        // sub-steps of frame time, possibly fractional
  int subSteps;       // whole sub-steps of gravity: none for a frame of no time
  float cosA, sinA;   // the heading, 90 degrees minus the camera's yaw
  float cosB, sinB;   // a quarter turn further: the player's right
};

static std::unique_ptr<Animated3DModel> loadPlayerModel() {
  std::vector<std::string> names(std::begin(modelFrameFiles), std::end(modelFrameFiles));
  return std::unique_ptr<Animated3DModel>(new Animated3DModel(names, modelScale));
}

Player::Player(SoundManager& soundManager, Camera& camera, const Int2& windowSize)
    : model(loadPlayerModel()), camera(camera), warpPointer(GLManager::warpPointer) {
  soundWalk = soundManager.getSound("sound/walk.wav");
  CHECK(soundWalk != NULL);
  soundJump = soundManager.getSound("sound/jump.wav");
  CHECK(soundJump != NULL);
  centrePointer(windowSize);
}

Player::Player(std::unique_ptr<Animated3DModel> playerModel, Sound_Abstract* walk, Sound_Abstract* jump,
               Camera& camera, const Int2& windowSize, PointerWarp warp)
    : model(std::move(playerModel)), soundWalk(walk), soundJump(jump), camera(camera), warpPointer(std::move(warp)) {
  CHECK(soundWalk != NULL);
  CHECK(soundJump != NULL);
  centrePointer(windowSize);
}

Player::~Player() = default;

Float3& Player::position() { return model->position; }

void Player::move(Object3D& world, const PlayerControls& controls, int64_t frameTime) {
  if (mvtType == MVT_TYPE_NONE) {
    model->setFrameRange(0, 2);
    stopAnimation();
    return;
  }
  if (mvtType < MVT_TYPE_WALK || mvtType > MVT_TYPE_FLY)
    CHECK_MSG(mvtType == MVT_TYPE_WALK, "Player: movement type " + std::to_string(mvtType) + " is not 0 to 3");
  Motion motion;
  motion.parameters = movementParameters[mvtType];
  // A clock never runs backwards, but a negative time must not turn or push the other way.
  const float t = std::min(std::max(static_cast<float>(frameTime), 0.f), longestFrameTime);
  motion.steps = t / subStepMicroseconds;
  motion.subSteps = static_cast<int>(std::ceil(motion.steps));

  if (controls.turnLeft) camera.rotateYaw(turnRate * t);
  else if (controls.turnRight) camera.rotateYaw(-turnRate * t);
  if (mvtType == MVT_TYPE_WALK && controls.jump && isOnGround) {
    speedVertical = jumpSpeed;
    isOnGround = false;
    soundJump->play(false);
  }
  const Float3 afterFall = mvtType == MVT_TYPE_FLY ? position() : verticalPhase(world, motion);
  position() = afterFall;

  const float a = (180.f - (camera.yaw + 90.f)) * pi / 180.f;
  motion.cosA = std::cos(a), motion.sinA = std::sin(a);
  motion.cosB = std::cos(a + pi / 2), motion.sinB = std::sin(a + pi / 2);
  const Float3 newPos = horizontalPhase(controls, motion, position());
  animate(motion);
  if (mvtType == MVT_TYPE_FLY) collideFlying(world, newPos);
  else collideOnGround(world, newPos);
}

// Gravity in sub-steps, then the feet and the head tested along the way.
// A long frame (up to a tenth of a second) falls further than a thin floor
// is thick, so the fall is tested in pieces, and the player stops at the
// last free one. Answers where the player stands.
Float3 Player::verticalPhase(Object3D& world, const Motion& motion) {
  Float3 newPos = position();
  for (int i = 0; i < motion.subSteps; ++i) {
    speedVertical -= gravity;
    newPos[1] += speedVertical;
  }
  bool headHit = false;
  const WayStop stop = firstBlockedPoint(position(), newPos, [&](const Float3& from, const Float3& to) {
    const bool feetHit = hits(world, from, to);
    headHit = hits(world, from + headHeight, to + headHeight);
    return feetHit || headHit;
  });
  if (!stop.blocked) return newPos;
  speedVertical = 0;
  isOnGround = !headHit;
  return stop.lastFree;
}

// The speeds' sub-steps along the heading and sideways (and up and down in
// flight); at least one, even for a frame of no time. Answers the candidate.
Float3 Player::horizontalPhase(const PlayerControls& controls, const Motion& motion, Float3 newPos) {
  const MovementParameters& p = motion.parameters;
  const int n = std::max(1, motion.subSteps);
  for (int i = 0; i < n; ++i) {
    if (mvtType != MVT_TYPE_CAR) {
      if (controls.right && speedSide < p.threshold) speedSide += p.impulse;
      if (controls.left && speedSide > -p.threshold) speedSide -= p.impulse;
    }
    if (controls.forward && speedForward < p.threshold) speedForward += p.impulse;
    if (mvtType != MVT_TYPE_FLY && controls.backward && speedForward > -p.threshold) speedForward -= p.impulse;
    if (mvtType == MVT_TYPE_FLY && (controls.jump || controls.descend)) {
      if (controls.jump) newPos[1] += flyClimb;
      if (controls.descend) newPos[1] -= flyClimb;
      speedVertical = 0;
    }
    applyFriction(speedSide, p.friction);
    applyFriction(speedForward, p.friction);
    newPos[0] -= motion.cosA * speedForward;
    newPos[2] -= motion.sinA * speedForward;
    newPos[0] -= motion.cosB * speedSide;
    newPos[2] -= motion.sinB * speedSide;
  }
  return newPos;
}

void Player::animate(const Motion& motion) {
  if (mvtType == MVT_TYPE_FLY) {
    model->setFrameRange(3, 4);
    model->playing = true;
    return;
  }
  model->setFrameRange(0, 2);
  if (mvtType == MVT_TYPE_CAR || !isOnGround) {
    stopAnimation();
    return;
  }
  const float animSpeed = walkAnimationFactor * std::sqrt(speedForward * speedForward + speedSide * speedSide);
  // The step sound starts again once it ends, for as long as the walk goes on.
  if (std::fabs(animSpeed) > motion.parameters.threshold / 2 && model->playing && !soundWalk->isPlaying())
    soundWalk->play(false);
  if (animSpeed > walkAnimationThreshold) {
    model->playing = true;
    model->forward = false;
    model->frameDuration = static_cast<int>(walkFrameTimeNumerator / animSpeed);
  } else {
    stopAnimation();
  }
}

// The way of the frame's move is tested in pieces, so that no frame time
// takes the player through a wall one cube thick, and the player stops at
// the last free point before the first blocked one. There the head point is
// tested first: a wall at head height stops the move but keeps the speeds;
// one at the feet stops both.
void Player::collideOnGround(Object3D& world, const Float3& newPos) {
  bool headHit = false;
  const WayStop stop = firstBlockedPoint(position(), newPos, [&](const Float3& from, const Float3& to) {
    headHit = pieceHits(world, from + headHeight, to + headHeight);
    return headHit || pieceHits(world, from, to);
  });
  if (!stop.blocked) {
    position() = newPos;
    return;
  }
  stopAnimation();
  if (!headHit) speedForward = speedSide = 0;
  position() = stop.lastFree;
}

// A flying player tests its feet along the way and stops at the last free
// point. Where the way is blocked, an obstacle whose piece of the way is free
// 10 and 20 units up is a low step: the player hops onto it, ten units up and
// one more frame's movement on from there, unless something lies on that
// hop's way (its start, 10 up, is the point found free).
void Player::collideFlying(Object3D& world, const Float3& newPos) {
  const Float3 start = position();
  const auto feet = [&](const Float3& from, const Float3& to) { return pieceHits(world, from, to); };
  const WayStop stop = firstBlockedPoint(start, newPos, feet);
  if (!stop.blocked) {
    position() = newPos;
    return;
  }
  stopAnimation();
  speedForward = speedSide = 0;
  position() = stop.lastFree;
  if (pieceHits(world, stop.lastFree + hopClearance, stop.blockedAt + hopClearance) ||
      pieceHits(world, stop.lastFree + hopHeight, stop.blockedAt + hopHeight))
    return;
  if (speedVertical > 0) speedVertical = 0;
  const Float3 hop = stop.blockedAt + hopHeight + (newPos - start);
  if (!firstBlockedPoint(stop.blockedAt + hopHeight, hop, feet).blocked) position() = hop;
}

void Player::stopAnimation() {
  model->playing = false;
  model->currentFrame = 0;
}

void Player::draw() {
  if (cameraDistance <= 1) return;
  glEnable(GL_TEXTURE_2D);
  glPolygonMode(GL_BACK, GL_LINE);
  glPolygonMode(GL_FRONT, GL_FILL);
  glEnable(GL_CULL_FACE);
  glMatrixMode(GL_MODELVIEW);
  glPushMatrix();
  glTranslatef(position().x(), position().y(), position().z());
  rotateXYZ(0, camera.yaw + 180, 0);
  model->draw();
  glPopMatrix();
}

void Player::onKey(int character) {
  if (character >= 'A' && character <= 'Z') character += 'a' - 'A';
  if (character == 'o' && cameraDistance > 0) setCameraDistance(cameraDistance - zoomStep);
  else if (character == 'p' && cameraDistance < zoomFarthest) cameraDistance += zoomStep;
}

void Player::onMouse(const MouseEvent& event, const Int2& windowSize) {
  if (event.kind == MOUSE_PRESSED) {
    if (event.button == 3 && cameraDistance > 0) setCameraDistance(cameraDistance - zoomStep);
    else if (event.button == 4 && cameraDistance < zoomFarthest)
      cameraDistance = std::min(cameraDistance + zoomStep, zoomFarthest);
    return;
  }
  if (event.kind != MOUSE_DRAGGED && event.kind != MOUSE_MOVED) return;
  const Int2 centre(static_cast<int>(0.5f * windowSize.x()), static_cast<int>(0.5f * windowSize.y()));
  const float pitchSign = isReverseMouseYCamera ? 1.f : -1.f;
  camera.rotatePitch((event.y - centre.y()) * pitchSign * mouseLookRate);
  camera.rotateYaw((centre.x() - event.x) * mouseLookRate);
  if (camera.pitch > pitchLimit) camera.setPitch(pitchLimit);
  else if (camera.pitch < -pitchLimit) camera.setPitch(-pitchLimit);
  warpPointer(centre.x(), centre.y());
}

void Player::centrePointer(const Int2& windowSize) {
  warpPointer(static_cast<int>(0.5f * windowSize.x()), static_cast<int>(0.5f * windowSize.y()));
}

void Player::save(BinaryWriter& out) const {
  for (int axis = 0; axis < 3; ++axis) out.writeFloat(model->position[axis]);
  out.writeFloat(camera.yaw);
  out.writeFloat(camera.pitch);
  out.writeInt32(mvtType);
}

std::string Player::recordProblem(const unsigned char* record) {
  static const char* const floatNames[5] = {"position x", "position y", "position z", "camera yaw", "camera pitch"};
  for (int i = 0; i < 5; ++i) {
    const float value = BinaryReader::floatAt(record + 4 * i);
    if (!std::isfinite(value)) return "player " + std::string(floatNames[i]) + " is not a finite number";
  }
  const int32_t type = BinaryReader::int32At(record + 20);
  if (type < MVT_TYPE_WALK || type > MVT_TYPE_NONE)
    return "player movement type " + std::to_string(type) + " is not 0 to 3";
  return "";
}

void Player::load(const unsigned char* record) {
  const std::string problem = recordProblem(record);
  CHECK_MSG(problem.empty(), "Player::load: " + problem);
  for (int axis = 0; axis < 3; ++axis) model->position[axis] = BinaryReader::floatAt(record + 4 * axis);
  camera.setYaw(BinaryReader::floatAt(record + 12));
  camera.setPitch(BinaryReader::floatAt(record + 16));
  mvtType = BinaryReader::int32At(record + 20);
}

void Player::setMovementType(int type) {
  CHECK_MSG(type >= MVT_TYPE_WALK && type <= MVT_TYPE_NONE,
            "Player: movement type " + std::to_string(type) + " is not 0 to 3");
  mvtType = type;
  speedForward = speedVertical = speedSide = 0;
}

void Player::setCameraDistance(float distance) { cameraDistance = distance > 0 ? distance : 0; }
