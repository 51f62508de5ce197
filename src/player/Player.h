#pragma once
// The avatar the user steers: an animated model whose position, at its feet,
// is the player's position. Every frame it turns the scene camera on the
// arrow keys, integrates its speeds in sub-steps of 100 microseconds of frame
// time, tests the way to where they lead against the world at points a
// tenth of a unit apart, stopping at the last free one (only through
// Object3D's collision operations), animates the model and plays the walking
// and jumping sounds. It walks (gravity, jumps), drives (gravity, no
// sideways movement), flies (climbs, descends, hops onto low steps) or stands
// still, as the script sets it.
//
// Everything a frame needs comes in as arguments (the controls held, the
// frame time, the window size), so the movement runs without a window; only
// draw and the pointer warp touch the device.

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "support/BasicVector.h"

class Animated3DModel;
class BinaryWriter;
class Camera;
class Object3D;
class SoundManager;
class Sound_Abstract;
struct MouseEvent;

enum MovementType { MVT_TYPE_WALK = 0, MVT_TYPE_CAR = 1, MVT_TYPE_FLY = 2, MVT_TYPE_NONE = 3 };

// What the player's controls ask for in one frame, sampled once.
struct PlayerControls {
  bool forward = false;    // up arrow, "e"
  bool backward = false;   // down arrow, "d" (walk and car)
  bool left = false;       // "s", sideways (walk and fly)
  bool right = false;      // "f", sideways (walk and fly)
  bool jump = false;       // space or the right mouse button: jump (walk), climb (fly)
  bool descend = false;    // "c" (fly)
  bool turnLeft = false;   // left arrow
  bool turnRight = false;  // right arrow

  // From a key-state table indexed by key code (KeyboardManager::keys); a
  // letter counts in either case.
  static PlayerControls fromKeys(const bool* keys, bool rightButtonHeld);
};

class Player {
 public:
  // Byte size of the player's part of a savegame: position x, y, z, camera
  // yaw and pitch (float32 each), movement type (int32), little-endian.
  static constexpr std::size_t RECORD_SIZE = 24;

  using PointerWarp = std::function<void(int x, int y)>;

  // The game's player: the five frames under "obj_player/" at scale 0.3,
  // "sound/walk.wav" and "sound/jump.wav" from `soundManager`, steering
  // `camera`; the pointer goes to the centre of a window of `windowSize`.
  Player(SoundManager& soundManager, Camera& camera, const Int2& windowSize);
  // The same from parts the caller made (at least five frames; sounds that
  // the caller keeps alive), warping the pointer through `warpPointer`.
  Player(std::unique_ptr<Animated3DModel> model, Sound_Abstract* soundWalk, Sound_Abstract* soundJump,
         Camera& camera, const Int2& windowSize, PointerWarp warpPointer);
  ~Player();
  Player(const Player&) = delete;
  Player& operator=(const Player&) = delete;

  // One frame of movement against `world`, `frameTime` microseconds long
  // (counted up to 100000).
  void move(Object3D& world, const PlayerControls& controls, int64_t frameTime);
  // Draws the model at the player's position, turned with the camera; nothing
  // in the first-person view (a camera distance of 1 or less).
  void draw();
  // A typed character nobody else took: "o" and "p" move the camera closer
  // and farther.
  void onKey(int character);
  // A mouse event nobody else took: the wheel moves the camera, motion looks
  // around and puts the pointer back in the middle of the window.
  void onMouse(const MouseEvent& event, const Int2& windowSize);

  // Appends the 24-byte record.
  void save(BinaryWriter& out) const;
  // Why a record cannot be loaded (a movement type outside 0 to 3, a number
  // that is not finite), or "" when it can.
  static std::string recordProblem(const unsigned char* record);
  // Takes the position, the camera angles and the movement type from a
  // record that recordProblem accepts; everything else keeps its value.
  void load(const unsigned char* record);

  // The script's switch of movement type (0 to 3): stops the player.
  void setMovementType(int type);
  // Never below 0: a camera at a negative distance would sit in front of the player.
  void setCameraDistance(float distance);
  Float3& position();

  bool isOnGround = false;  // the last vertical step ended on a cube; jumps need it
  float cameraDistance = 30;
  std::unique_ptr<Animated3DModel> model;
  // World units per sub-step: along the heading, up, to the right of the heading.
  float speedForward = 0;
  float speedVertical = 0;
  float speedSide = 0;
  int32_t mvtType = MVT_TYPE_WALK;
  Sound_Abstract* soundWalk;  // kept by the sound manager
  Sound_Abstract* soundJump;
  bool isReverseMouseYCamera = false;

 private:
  struct Motion;

  Float3 verticalPhase(Object3D& world, const Motion& motion);
  Float3 horizontalPhase(const PlayerControls& controls, const Motion& motion, Float3 newPos);
  void animate(const Motion& motion);
  void collideOnGround(Object3D& world, const Float3& newPos);
  void collideFlying(Object3D& world, const Float3& newPos);
  void stopAnimation();
  void centrePointer(const Int2& windowSize);

  Camera& camera;
  PointerWarp warpPointer;
};
