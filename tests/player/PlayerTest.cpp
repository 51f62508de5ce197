// The player as logic: frames of chosen lengths against a world of boxes,
// sounds that count their plays, a camera of its own and a pointer warp that
// only records. The drawing and the real model are in PlayerWindowTest.

#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <functional>
#include <limits>
#include <random>
#include <thread>

#include "src/player/Player.h"
#include "support/Animated3DModel.h"
#include "support/BinaryWriter.h"
#include "support/Camera.h"
#include "support/GLManager.h"
#include "support/KeyboardManager.h"
#include "support/SoundManager.h"
#include "support/Sound_Abstract.h"
#include "tests/common/AudioTesting.h"
#include "tests/common/ChildProcess.h"
#include "tests/common/PlayerTesting.h"
#include "tests/common/TempDir.h"

namespace {

struct Box {
  Float3 min, max;  // a point lies inside when min <= p < max on every axis
};

// A world of boxes that answers the point tests the way the world scene
// does, and keeps every point it was asked about.
class BoxWorld : public Object3D {
 public:
  bool isCollidingPoint(const Float3& p) override {
    for (const Box& box : boxes)
      if (box.min <= p && p < box.max) return true;
    return false;
  }
  bool isCollidingMove(const Float3& from, const Float3& to, Float3& out) override {
    tested.push_back(to);
    bool hit = isCollidingPoint(to);
    if (hit) out = from;
    return hit;
  }
  void draw() override {}

  std::vector<Box> boxes;
  std::vector<Float3> tested;
};

// Ground under y = 0 everywhere the tests go.
const Box ground{Float3(-1000.f, -50.f, -1000.f), Float3(1000.f, 0.f, 1000.f)};

PlayerControls holding(bool PlayerControls::*control) {
  PlayerControls controls;
  controls.*control = true;
  return controls;
}

const PlayerControls nothingHeld;
const float tolerance = 1e-5f;

class PlayerTest : public testing::Test {
 protected:
  PlayerTest()
      : player(fiveBlankFrames(), &walk, &jump, camera, Int2(800, 600),
               [this](int x, int y) { warps.push_back(Int2(x, y)); }) {}

  // `count` frames of `frameTime` microseconds each.
  void frames(int count, const PlayerControls& controls, int64_t frameTime = 100) {
    for (int i = 0; i < count; ++i) player.move(world, controls, frameTime);
  }
  // The player standing on the ground at the origin.
  void standOnGround() {
    world.boxes.push_back(ground);
    frames(1, nothingHeld);
    ASSERT_TRUE(player.isOnGround);
    world.tested.clear();
  }

  BoxWorld world;
  CountingSound walk, jump;
  Camera camera;
  std::vector<Int2> warps;
  Player player;
};

TEST_F(PlayerTest, StartsWalkingAtRestWithTheCameraThirtyAwayAndThePointerCentred) {
  EXPECT_EQ(MVT_TYPE_WALK, player.mvtType);
  EXPECT_FALSE(player.isOnGround);
  EXPECT_EQ(30.f, player.cameraDistance);
  EXPECT_FALSE(player.isReverseMouseYCamera);
  EXPECT_EQ(0.f, player.speedForward + player.speedVertical + player.speedSide);
  EXPECT_EQ(std::vector<Int2>{Int2(400, 300)}, warps);
  EXPECT_EQ(&player.model->position, &player.position());
}

TEST(PlayerSounds, AMissingSoundEndsTheProgram) {
  CountingSound sound;
  Camera camera;
  for (int missing = 0; missing < 2; ++missing) {
    ChildResult result = runInChild([&] {
      Player player(fiveBlankFrames(), missing == 0 ? nullptr : &sound, missing == 1 ? nullptr : &sound, camera,
                    Int2(800, 600), [](int, int) {});
    });
    EXPECT_EQ(1, result.exitCode) << describe(result);
    const char* condition = missing == 0 ? "Condition: soundWalk != NULL\n" : "Condition: soundJump != NULL\n";
    EXPECT_NE(std::string::npos, result.err.find(condition)) << result.err;
  }
}

// Through the sound manager and OpenAL Soft's wave driver: one jump, held
// for a third of a second, is one jump sound, played once to its end.
TEST(PlayerSounds, AJumpIsHeardOnceThroughTheSoundManager) {
  TempDir dir;
  const std::string walkFile = dir.write("sound/walk.wav", toneWave(0.2, 0));  // silence
  const std::string jumpFile = dir.write("sound/jump.wav", toneWave(0.2));
  const std::string recording = dir.file("out.wav");
  ChildResult result = runInChild([&] {
    useAudioDriver("wave", recording);
    SoundManager sounds("cubewright");
    Camera camera;
    Player player(fiveBlankFrames(), sounds.getSound(walkFile), sounds.getSound(jumpFile), camera, Int2(800, 600),
                  [](int, int) {});
    BoxWorld world;
    world.boxes.push_back(ground);
    player.move(world, nothingHeld, 100);
    for (int frame = 0; frame < 33; ++frame) {
      player.move(world, holding(&PlayerControls::jump), 10000);
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    while (player.soundJump->isPlaying()) std::this_thread::sleep_for(std::chrono::milliseconds(10));
  });
  ASSERT_EQ(0, result.exitCode) << describe(result);
  const Recording heard = readRecording(recording);
  ASSERT_EQ("", heard.problem);
  EXPECT_GT(heard.peak(0), 0.3f);
  // A sine spends about 81% of its time above 0.3 of its peak.
  const double secondsLoud = heard.framesAbove(0, 0.3f) / 0.81 / heard.sampleRate;
  EXPECT_NEAR(0.2, secondsLoud, 0.04) << "one whole jump sound";
}

TEST(PlayerControlsTest, KeysOfBothCasesArrowsAndTheRightButton) {
  const struct {
    int key;
    bool PlayerControls::*control;
  } cases[] = {
      {30, &PlayerControls::forward},   {'e', &PlayerControls::forward},   {'E', &PlayerControls::forward},
      {31, &PlayerControls::backward},  {'d', &PlayerControls::backward},  {'D', &PlayerControls::backward},
      {'s', &PlayerControls::left},     {'S', &PlayerControls::left},      {'f', &PlayerControls::right},
      {'F', &PlayerControls::right},    {' ', &PlayerControls::jump},      {'c', &PlayerControls::descend},
      {'C', &PlayerControls::descend},  {29, &PlayerControls::turnLeft},   {28, &PlayerControls::turnRight},
  };
  const bool PlayerControls::*all[] = {&PlayerControls::forward, &PlayerControls::backward, &PlayerControls::left,
                                       &PlayerControls::right,   &PlayerControls::jump,     &PlayerControls::descend,
                                       &PlayerControls::turnLeft, &PlayerControls::turnRight};
  for (const auto& c : cases) {
    bool keys[KeyboardManager::KEY_COUNT] = {};
    keys[c.key] = true;
    PlayerControls controls = PlayerControls::fromKeys(keys, false);
    for (auto control : all) EXPECT_EQ(control == c.control, controls.*control) << "key " << c.key;
  }
  bool keys[KeyboardManager::KEY_COUNT] = {};
  keys['x'] = keys['q'] = keys[256] = true;
  PlayerControls none = PlayerControls::fromKeys(keys, false);
  for (auto control : all) EXPECT_FALSE(none.*control) << "an unbound key does nothing";
  EXPECT_TRUE(PlayerControls::fromKeys(keys, true).jump) << "the right button jumps";
}

// One sub-step per frame: the speed after each, for each movement type. The
// impulse exceeds the threshold, so a held key gives a sawtooth.
TEST_F(PlayerTest, HeldKeysGiveSawtoothSpeeds) {
  const struct {
    int type;
    bool PlayerControls::*control;
    float Player::*speed;
    std::vector<float> expected;
  } cases[] = {
      {MVT_TYPE_WALK, &PlayerControls::forward, &Player::speedForward, {0.010f, 0.008f, 0.006f, 0.004f, 0.002f, 0, 0.010f}},
      {MVT_TYPE_WALK, &PlayerControls::backward, &Player::speedForward, {-0.010f, -0.008f, -0.006f, -0.004f, -0.002f, 0}},
      {MVT_TYPE_WALK, &PlayerControls::right, &Player::speedSide, {0.010f, 0.008f, 0.006f, 0.004f, 0.002f, 0, 0.010f}},
      {MVT_TYPE_WALK, &PlayerControls::left, &Player::speedSide, {-0.010f, -0.008f, -0.006f, -0.004f, -0.002f, 0}},
      // The car's friction is smaller than its threshold: it never stops.
      {MVT_TYPE_CAR, &PlayerControls::forward, &Player::speedForward, {0.023f, 0.022f, 0.021f}},
      {MVT_TYPE_FLY, &PlayerControls::forward, &Player::speedForward, {0.022f, 0.020f, 0.018f}},
  };
  world.boxes.push_back(ground);
  for (const auto& c : cases) {
    player.setMovementType(c.type);
    for (size_t i = 0; i < c.expected.size(); ++i) {
      frames(1, holding(c.control));
      EXPECT_NEAR(c.expected[i], player.*c.speed, tolerance) << "type " << c.type << ", sub-step " << i;
    }
  }
  player.setMovementType(MVT_TYPE_CAR);
  frames(23, holding(&PlayerControls::forward));
  EXPECT_NEAR(0.001f, player.speedForward, tolerance);
  frames(1, holding(&PlayerControls::forward));
  EXPECT_NEAR(0.024f, player.speedForward, tolerance) << "below the threshold again: a new impulse";
}

// At yaw 0 forward is -z and right is +x; a walk covers 0.005 a sub-step on average.
TEST_F(PlayerTest, WalkingCoversFivePerSecondAlongTheHeading) {
  standOnGround();
  frames(1, holding(&PlayerControls::forward), 60000);  // 600 sub-steps: 100 sawtooth periods
  EXPECT_NEAR(-3.f, player.position().z(), 1e-3f);
  EXPECT_NEAR(0.f, player.position().x(), 1e-3f);
  EXPECT_EQ(0.f, player.position().y());

  player.position() = Float3();
  frames(1, holding(&PlayerControls::right), 60000);
  EXPECT_NEAR(3.f, player.position().x(), 1e-3f);
  EXPECT_NEAR(0.f, player.position().z(), 1e-3f);

  // Turned by 90 degrees to the left, forward is -x.
  player.position() = Float3();
  camera.setYaw(90);
  frames(1, holding(&PlayerControls::forward), 60000);
  EXPECT_NEAR(-3.f, player.position().x(), 1e-3f);
  EXPECT_NEAR(0.f, player.position().z(), 1e-3f);
}

// Gravity in sub-steps of 100 microseconds, counted up to 100000; a frame of
// no time has no gravity but one horizontal sub-step. The world is asked for
// the feet and the head once per tenth of a unit fallen (at least once), and
// for each tenth of a unit walked about the feet and the head at its end and
// at most two more points each: the cost follows the distance, however many
// sub-steps there are.
TEST_F(PlayerTest, GravityAndMovementInSubStepsOfFrameTime) {
  const struct {
    int64_t frameTime;
    int subSteps;  // of gravity
    float forward;  // distance walked forward from rest
  } cases[] = {
      {0, 0, 0.010f}, {100, 1, 0.010f}, {150, 2, 0.018f}, {10000, 100, 0.508f},
      {100000, 1000, 5.008f}, {250000, 1000, 5.008f},
  };
  for (const auto& c : cases) {
    player.position() = Float3();
    player.speedVertical = player.speedForward = 0;
    world.tested.clear();
    frames(1, holding(&PlayerControls::forward), c.frameTime);
    const float n = float(c.subSteps);
    EXPECT_NEAR(-0.000003f * n, player.speedVertical, 1e-7f) << c.frameTime;
    const float fallen = 0.000003f * n * (n + 1) / 2;
    EXPECT_NEAR(-fallen, player.position().y(), 1e-6f + 1e-4f * fallen) << c.frameTime;
    EXPECT_NEAR(-c.forward, player.position().z(), 1e-3f) << c.frameTime;
    const size_t fallPieces = std::max(1, static_cast<int>(std::ceil(fallen / 0.1f)));
    const size_t walkPieces = std::max(1, static_cast<int>(std::ceil(c.forward / 0.1f)));
    EXPECT_GE(world.tested.size(), 2 * fallPieces + 2 * walkPieces) << c.frameTime;
    EXPECT_LE(world.tested.size(), 2 * fallPieces + 6 * walkPieces) << c.frameTime;
  }
}

// A long frame falls further than a thin floor is thick: the player lands on
// the floor, within a tenth of a unit, instead of falling through it.
TEST_F(PlayerTest, ALongFrameLandsOnAThinFloor) {
  world.boxes.push_back({Float3(-100.f, -0.5f, -100.f), Float3(100.f, 0.f, 100.f)});
  player.position() = Float3(0.f, 1.f, 0.f);
  player.speedVertical = -0.002f;  // already falling: 2 units in the first thousand sub-steps alone
  frames(1, nothingHeld, 100000);
  EXPECT_TRUE(player.isOnGround);
  EXPECT_GE(player.position().y(), 0.f);
  EXPECT_LT(player.position().y(), 0.1f + tolerance);
  EXPECT_EQ(0.f, player.speedVertical);
}

// A wall one cube thick across the way, walked, driven and flown at from
// random places and headings, at frame times up to the longest counted, the
// keys held for 0.4 s of game time: the player ends against the wall, at the
// last free place before it (within a tenth of a unit), never on its far side
// and never inside it. Flying players meet walls too high to hop onto;
// walking and driving ones walls from a cube high to well over their heads.
TEST_F(PlayerTest, NoFrameTimeTakesThePlayerThroughAWallOneCubeThick) {
  std::mt19937 random(20);
  auto uniform = [&](float lo, float hi) { return std::uniform_real_distribution<float>(lo, hi)(random); };
  const float degree = 3.14159265f / 180;
  const int64_t frameTimes[] = {10000, 16667, 33333, 50000, 100000};
  for (int type : {MVT_TYPE_WALK, MVT_TYPE_CAR, MVT_TYPE_FLY})
    for (int64_t frameTime : frameTimes) {
      int passes = 0, shortOfTheWall = 0, inACube = 0;
      for (int trial = 0; trial < 400; ++trial) {
        PlayerControls keys;
        const int ahead = type != MVT_TYPE_FLY && random() % 2 ? -1 : 1;  // forward or backward
        (ahead > 0 ? keys.forward : keys.backward) = true;
        const int side = type == MVT_TYPE_CAR ? 0 : static_cast<int>(random() % 3) - 1;
        keys.right = side > 0;
        keys.left = side < 0;
        const float yaw = uniform(0, 360), a = (90 - yaw) * degree;
        // Forward is (-cos a, -sin a) on x and z, right a quarter turn further.
        const float travelX = -ahead * std::cos(a) + side * std::sin(a);
        const float travelZ = -ahead * std::sin(a) - side * std::cos(a);
        const int axis = std::fabs(travelX) >= std::fabs(travelZ) ? 0 : 2;
        const float sign = (axis == 0 ? travelX : travelZ) > 0 ? 1.f : -1.f;

        const Float3 start(uniform(-40, 40), type == MVT_TYPE_FLY ? 1.f : 0.f, uniform(-40, 40));
        const float gap = uniform(0.05f, 6);
        const float height = type == MVT_TYPE_FLY ? 40 : uniform(1, 40);
        Box wall{start - Float3(100.f, 0.f, 100.f), start + Float3(100.f, 0.f, 100.f)};
        wall.min[1] = 0;
        wall.max[1] = height;
        const float nearFace = start[axis] + sign * gap;
        wall.min[axis] = sign > 0 ? nearFace : nearFace - 1;
        wall.max[axis] = sign > 0 ? nearFace + 1 : nearFace;
        world.boxes = {ground, wall};

        camera.setYaw(yaw);
        player.setMovementType(type);
        player.position() = start;
        float along = 0;  // how far the player went towards the wall
        for (int64_t t = 0; t < 400000; t += frameTime) {
          player.move(world, keys, frameTime);
          along = (player.position()[axis] - start[axis]) * sign;
          if (world.isCollidingPoint(player.position())) ++inACube;
          if (along > gap + 1) {
            ++passes;
            break;
          }
        }
        if (gap - along > 0.1f + tolerance) ++shortOfTheWall;
      }
      EXPECT_EQ(0, passes) << "type " << type << ", frames of " << frameTime << " us: through the wall";
      EXPECT_EQ(0, shortOfTheWall) << "type " << type << ", frames of " << frameTime << " us: stopped short";
      EXPECT_EQ(0, inACube) << "type " << type << ", frames of " << frameTime << " us: left in a cube";
    }
}

// Cubes on the lattice meet along edges wherever a stair turns a corner,
// with no room between them: the way through that crack is blocked too.
// Walking, driving and flying at the vertical edge where two tall cubes meet
// (aimed at it within half a degree), and flying forward and down at the
// horizontal edge of a stair, the player never comes out in the free cell
// beyond it.
// How far above `start` the flying player's way, with nothing in it,
// crosses x = 1: the frames' ways are straight lines between their ends.
float heightOfTheWayAtX1(Player& player, Object3D& emptyWorld, const PlayerControls& keys, int64_t frameTime,
                         const Float3& start) {
  player.setMovementType(MVT_TYPE_FLY);
  player.position() = start;
  for (int frame = 0; frame < 100; ++frame) {
    const Float3 before = player.position();
    player.move(emptyWorld, keys, frameTime);
    const Float3& after = player.position();
    if (after.x() >= 1)
      return before.y() + (after.y() - before.y()) * (1 - before.x()) / (after.x() - before.x()) - start.y();
  }
  ADD_FAILURE() << "the way never reaches x = 1";
  return 0;
}

TEST_F(PlayerTest, NoWayThroughTheCrackWhereTwoCubesMeetAlongAnEdge) {
  std::mt19937 random(21);
  auto uniform = [&](float lo, float hi) { return std::uniform_real_distribution<float>(lo, hi)(random); };
  const float degree = 3.14159265f / 180;
  // Seen from above: cubes at x -1..0, z 0..1 and x 0..1, z 1..2 meet along
  // x = 0, z = 1; the player starts in x 0..1, z 0..1.
  const std::vector<Box> corner = {ground, {Float3(-1.f, 0.f, 0.f), Float3(0.f, 40.f, 1.f)},
                                   {Float3(0.f, 0.f, 1.f), Float3(1.f, 40.f, 2.f)}};
  // Seen from the side: a step at x 0..1, y 0..1 and the next one at x 1..2,
  // y 1..2 meet along x = 1, y = 1; the player starts above the first. The
  // cell under the second step is closed below and beyond, so that nothing
  // but the crack leads into it.
  const std::vector<Box> stair = {{Float3(0.f, 0.f, -100.f), Float3(1.f, 1.f, 100.f)},
                                  {Float3(1.f, 1.f, -100.f), Float3(2.f, 2.f, 100.f)},
                                  {Float3(1.f, -1.f, -100.f), Float3(2.f, 0.f, 100.f)},
                                  {Float3(2.f, -1.f, -100.f), Float3(3.f, 2.f, 100.f)}};
  const struct {
    int type;
    bool downTheStair;
    const char* what;
  } cases[] = {
      {MVT_TYPE_WALK, false, "walking at the corner"},
      {MVT_TYPE_CAR, false, "driving at the corner"},
      {MVT_TYPE_FLY, false, "flying at the corner"},
      {MVT_TYPE_FLY, true, "flying down the stair"},
  };
  for (const auto& c : cases)
    for (int64_t frameTime : {10000, 16667, 33333, 100000}) {
      int through = 0;
      for (int trial = 0; trial < 100; ++trial) {
        PlayerControls keys;
        keys.forward = true;
        Float3 start;
        if (!c.downTheStair) {
          world.boxes = corner;
          start = Float3(uniform(0.05f, 0.95f), c.type == MVT_TYPE_FLY ? 1.f : 0.f, uniform(0.05f, 0.95f));
          // Forward is (-sin yaw, -cos yaw) on x and z.
          camera.setYaw(std::atan2(start.x(), start.z() - 1) / degree + uniform(-0.5f, 0.5f));
        } else {
          keys.descend = true;
          camera.setYaw(-90);  // forward along +x
          start = Float3(uniform(0.5f, 0.95f), 0.f, 0.f);
          world.boxes.clear();
          start[1] = 1 - heightOfTheWayAtX1(player, world, keys, frameTime, start) + uniform(-0.005f, 0.005f);
          world.boxes = stair;
        }
        player.setMovementType(c.type);
        player.position() = start;
        for (int64_t t = 0; t < 300000; t += frameTime) {
          player.move(world, keys, frameTime);
          const Float3& p = player.position();
          if (c.downTheStair ? p.x() > 1 && p.x() < 2 && p.y() < 1 : p.x() < 0 && p.z() > 1) {
            ++through;
            break;
          }
        }
      }
      EXPECT_EQ(0, through) << c.what << ", frames of " << frameTime << " us";
    }
}

TEST_F(PlayerTest, ArrowsTurnTheCameraAndLeftWinsOverRight) {
  PlayerControls both;
  both.turnLeft = both.turnRight = true;
  const struct {
    PlayerControls controls;
    int64_t frameTime;
    float yaw;
  } cases[] = {
      {holding(&PlayerControls::turnLeft), 10000, 1.8f},
      {holding(&PlayerControls::turnRight), 10000, -1.8f},
      {both, 10000, 1.8f},
      {holding(&PlayerControls::turnLeft), 250000, 18.f},
      {holding(&PlayerControls::turnLeft), 0, 0.f},
  };
  for (const auto& c : cases) {
    camera.setYaw(0);
    frames(1, c.controls, c.frameTime);
    EXPECT_NEAR(c.yaw, camera.yaw, tolerance) << c.frameTime;
  }
}

// A jump from the ground plays its sound once; holding the key jumps again
// as soon as the player has landed.
TEST_F(PlayerTest, JumpingFromTheGroundAndAgainOnLanding) {
  standOnGround();
  frames(1, holding(&PlayerControls::jump));
  EXPECT_NEAR(0.0125f - 0.000003f, player.speedVertical, 1e-7f);
  EXPECT_FALSE(player.isOnGround);
  EXPECT_EQ(1, jump.plays);
  EXPECT_GT(player.position().y(), 0.f);

  float highest = 0;
  int framesInTheAir = 0;
  while (jump.plays == 1 && framesInTheAir < 200) {
    frames(1, holding(&PlayerControls::jump), 10000);
    highest = std::max(highest, player.position().y());
    ++framesInTheAir;
  }
  EXPECT_EQ(2, jump.plays);
  EXPECT_NEAR(26.f, highest, 0.5f) << "0.0125 up, 0.000003 less each sub-step";
  EXPECT_NEAR(85, framesInTheAir, 3);
}

TEST_F(PlayerTest, HeadAndFeetHitsInTheVerticalPhase) {
  standOnGround();
  EXPECT_EQ(0.f, player.speedVertical);
  EXPECT_EQ(0.f, player.position().y());
  // A ceiling 15 up: the head point (10 above the feet) meets it when the
  // feet are 5 up. The rise stops there and the player is not on the ground.
  world.boxes.push_back({Float3(-100.f, 15.f, -100.f), Float3(100.f, 30.f, 100.f)});
  frames(1, holding(&PlayerControls::jump), 100);
  float previous = 0;
  for (int i = 0; i < 100 && player.speedVertical != 0; ++i) {
    previous = player.position().y();
    frames(1, nothingHeld, 1000);
  }
  EXPECT_EQ(0.f, player.speedVertical);
  EXPECT_FALSE(player.isOnGround);
  EXPECT_EQ(previous, player.position().y()) << "the frame that hit the ceiling kept its position";
  EXPECT_LT(player.position().y(), 5.f);
  EXPECT_GT(player.position().y(), 4.f);
  frames(100, nothingHeld, 10000);
  EXPECT_TRUE(player.isOnGround) << "falls back and lands";
  EXPECT_EQ(1, jump.plays);
}

// A fall without a hit keeps isOnGround, so a player that walks off a ledge
// can still jump while falling.
TEST_F(PlayerTest, OffALedgeTheGroundFlagStays) {
  player.isOnGround = true;
  frames(1, nothingHeld, 10000);
  EXPECT_TRUE(player.isOnGround);
  EXPECT_LT(player.position().y(), 0.f);
  frames(1, holding(&PlayerControls::jump));
  EXPECT_EQ(1, jump.plays);
}

// A wall in front: at head height it stops the move but keeps the speeds;
// at the feet it stops the move and the speeds.
TEST_F(PlayerTest, WallsAtTheHeadKeepTheSpeedsWallsAtTheFeetStopThem) {
  const struct {
    int type;
    Box wall;
    bool speedsKept;
  } cases[] = {
      {MVT_TYPE_WALK, {Float3(-100.f, 8.f, -100.f), Float3(100.f, 20.f, -0.005f)}, true},
      {MVT_TYPE_WALK, {Float3(-100.f, 0.f, -100.f), Float3(100.f, 5.f, -0.005f)}, false},
      {MVT_TYPE_CAR, {Float3(-100.f, 8.f, -100.f), Float3(100.f, 20.f, -0.005f)}, true},
      {MVT_TYPE_CAR, {Float3(-100.f, 0.f, -100.f), Float3(100.f, 5.f, -0.005f)}, false},
  };
  for (const auto& c : cases) {
    world.boxes = {ground, c.wall};
    player.setMovementType(c.type);
    player.position() = Float3();
    frames(1, nothingHeld);
    player.model->playing = true;
    player.model->currentFrame = 2;
    frames(1, holding(&PlayerControls::forward));
    EXPECT_EQ(Float3(), player.position()) << "type " << c.type;
    EXPECT_EQ(c.speedsKept, player.speedForward != 0) << "type " << c.type;
    EXPECT_FALSE(player.model->playing);
    EXPECT_EQ(0, player.model->currentFrame);
  }
}

TEST_F(PlayerTest, WalkingAnimatesTheFirstThreeFramesWithItsSound) {
  standOnGround();
  frames(1, holding(&PlayerControls::forward));
  EXPECT_EQ(0, walk.plays) << "the model was not playing yet";
  frames(1, holding(&PlayerControls::forward));
  EXPECT_TRUE(player.model->playing);
  EXPECT_FALSE(player.model->forward) << "frames run 2, 1, 0";
  EXPECT_EQ(0, player.model->idFrameMin);
  EXPECT_EQ(2, player.model->idFrameMax);
  EXPECT_EQ(31, player.model->frameDuration) << "50 / (200 x 0.008) ms";
  EXPECT_EQ(1, walk.plays) << "the model was playing and the sound was not";
  walk.playingNow = true;
  frames(3, holding(&PlayerControls::forward));
  EXPECT_EQ(1, walk.plays) << "not restarted while it plays";

  // Standing still, or in the air, the model rests on frame 0.
  player.model->currentFrame = 2;
  frames(10, nothingHeld);
  EXPECT_FALSE(player.model->playing);
  EXPECT_EQ(0, player.model->currentFrame);
  walk.playingNow = false;
  player.model->playing = true;
  player.isOnGround = false;
  world.boxes.clear();
  frames(1, holding(&PlayerControls::forward));
  EXPECT_FALSE(player.model->playing);
  EXPECT_EQ(1, walk.plays) << "no steps heard in the air";
}

// The car moves forward and back only, never jumps and never animates.
TEST_F(PlayerTest, TheCarIgnoresSidewaysAndJumpAndDoesNotAnimate) {
  standOnGround();
  player.setMovementType(MVT_TYPE_CAR);
  PlayerControls sideways;
  sideways.left = sideways.right = sideways.jump = true;
  frames(1, holding(&PlayerControls::right));
  frames(1, holding(&PlayerControls::left));
  frames(1, holding(&PlayerControls::jump));
  EXPECT_EQ(Float3(), player.position());
  EXPECT_EQ(0.f, player.speedSide);
  EXPECT_EQ(0, jump.plays);
  EXPECT_TRUE(player.isOnGround);
  frames(1, holding(&PlayerControls::backward));
  EXPECT_NEAR(0.023f, player.position().z(), tolerance);
  EXPECT_FALSE(player.model->playing);
  EXPECT_EQ(0, player.model->currentFrame);
  EXPECT_EQ(0, walk.plays);
}

TEST_F(PlayerTest, FlyingClimbsAndDescendsWithoutGravityAndNeverBacksUp) {
  player.setMovementType(MVT_TYPE_FLY);
  player.speedVertical = 0.5f;
  frames(1, holding(&PlayerControls::jump), 10000);
  EXPECT_NEAR(10.f, player.position().y(), 1e-3f) << "0.1 a sub-step";
  EXPECT_EQ(0.f, player.speedVertical);
  frames(1, holding(&PlayerControls::descend), 5000);
  EXPECT_NEAR(5.f, player.position().y(), 1e-3f);
  frames(1, nothingHeld, 10000);
  EXPECT_NEAR(5.f, player.position().y(), 1e-3f) << "no gravity";
  frames(1, holding(&PlayerControls::backward), 10000);
  EXPECT_EQ(0.f, player.speedForward);
  EXPECT_NEAR(0.f, player.position().z(), tolerance);
  frames(1, holding(&PlayerControls::left));
  EXPECT_NEAR(-0.022f, player.position().x(), tolerance);
  EXPECT_TRUE(player.model->playing);
  EXPECT_EQ(3, player.model->idFrameMin);
  EXPECT_EQ(4, player.model->idFrameMax);
  EXPECT_EQ(3, player.model->currentFrame);
  EXPECT_EQ(0, walk.plays + jump.plays);
}

// Blocked at its feet, a flying player hops onto a low step: ten units up
// and one more frame's movement on from the first blocked point of its way,
// when the hop's way is free; a wall 10 or 20 units up, or a cube on the
// hop's way or at its end, keeps it at the last free point. The frame's way
// to z = -0.498 is tested in five pieces: -0.2988 is free, -0.3984 is in the step.
TEST_F(PlayerTest, FlyingHopsOntoLowStepsOnlyWhereTheHopIsFree) {
  const Box lowStep{Float3(-100.f, -50.f, -100.f), Float3(100.f, 5.f, -0.3f)};
  const struct {
    std::vector<Box> boxes;
    bool hops;
    const char* what;
  } cases[] = {
      {{lowStep}, true, "a low step"},
      {{lowStep, {Float3(-100.f, 5.f, -100.f), Float3(100.f, 12.f, -0.3f)}}, false, "a wall 10 up"},
      {{lowStep, {Float3(-100.f, 18.f, -100.f), Float3(100.f, 25.f, -0.3f)}}, false, "a wall 20 up"},
      {{lowStep, {Float3(-100.f, 9.f, -0.7f), Float3(100.f, 11.f, -0.6f)}}, false, "a cube on the hop's way"},
      {{lowStep, {Float3(-100.f, 9.f, -2.f), Float3(100.f, 11.f, -0.8f)}}, false, "a cube at the hop's end"},
  };
  player.setMovementType(MVT_TYPE_FLY);
  for (const auto& c : cases) {
    world.boxes = c.boxes;
    player.position() = Float3();
    player.speedForward = 0.5f;  // one sub-step: 0.498 on
    player.speedSide = 0.001f;
    player.speedVertical = 0.25f;
    frames(1, nothingHeld);
    EXPECT_EQ(0.f, player.speedForward) << c.what;
    EXPECT_EQ(0.f, player.speedSide) << c.what;
    EXPECT_FALSE(player.model->playing) << c.what;
    EXPECT_NEAR(0.f, player.position().x(), tolerance) << c.what;
    if (c.hops) {
      EXPECT_NEAR(10.f, player.position().y(), tolerance) << c.what;
      EXPECT_NEAR(-0.3984f - 0.498f, player.position().z(), tolerance) << c.what;
      EXPECT_EQ(0.f, player.speedVertical) << c.what;
    } else {
      EXPECT_EQ(0.f, player.position().y()) << c.what;
      EXPECT_NEAR(-0.2988f, player.position().z(), tolerance) << c.what;
    }
    EXPECT_FALSE(world.isCollidingPoint(player.position())) << c.what << ": never left inside a cube";
  }
}

TEST_F(PlayerTest, MovementNoneStandsStillOnFrameZero) {
  player.setMovementType(MVT_TYPE_NONE);
  player.speedVertical = -1;
  player.model->currentFrame = 4;
  PlayerControls everything;
  everything.forward = everything.right = everything.jump = everything.turnLeft = true;
  frames(1, everything, 10000);
  EXPECT_EQ(Float3(), player.position());
  EXPECT_EQ(-1.f, player.speedVertical);
  EXPECT_EQ(0.f, camera.yaw);
  EXPECT_TRUE(world.tested.empty());
  EXPECT_FALSE(player.model->playing);
  EXPECT_EQ(0, player.model->currentFrame);
  EXPECT_EQ(2, player.model->idFrameMax);
  EXPECT_EQ(0, jump.plays);
}

TEST_F(PlayerTest, SwitchingTheMovementTypeStopsThePlayerButKeepsTheGroundFlag) {
  standOnGround();
  player.speedForward = player.speedVertical = player.speedSide = 1;
  player.setMovementType(MVT_TYPE_FLY);
  EXPECT_EQ(MVT_TYPE_FLY, player.mvtType);
  EXPECT_EQ(0.f, player.speedForward + player.speedVertical + player.speedSide);
  EXPECT_TRUE(player.isOnGround);
}

TEST_F(PlayerTest, AMovementTypeOutsideZeroToThreeEndsTheProgram) {
  const struct {
    std::function<void()> act;
    std::string report;
  } cases[] = {
      {[&] {
         player.mvtType = 7;
         frames(1, nothingHeld);
       },
       "Condition: mvtType == MVT_TYPE_WALK\nMessage: Player: movement type 7 is not 0 to 3\n"},
      {[&] { player.setMovementType(4); },
       "Condition: type >= MVT_TYPE_WALK && type <= MVT_TYPE_NONE\nMessage: Player: movement type 4 is not 0 to 3\n"},
  };
  for (const auto& c : cases) {
    ChildResult result = runInChild(c.act);
    EXPECT_EQ(1, result.exitCode) << describe(result);
    EXPECT_NE(std::string::npos, result.err.find(c.report)) << result.err;
  }
}

// "o" and "p" typed, the wheel pressed: steps of 5, never below 0.
TEST_F(PlayerTest, CameraDistanceStepsOfFiveAndNeverBelowZero) {
  const MouseEvent wheelUp{0, 0, 3, MOUSE_PRESSED}, wheelDown{0, 0, 4, MOUSE_PRESSED};
  const struct {
    float from;
    std::function<void(Player&)> act;
    float to;
    const char* what;
  } cases[] = {
      {30, [](Player& p) { p.onKey('o'); }, 25, "o"},
      {30, [](Player& p) { p.onKey('O'); }, 25, "O"},
      {2, [](Player& p) { p.onKey('o'); }, 0, "o at 2"},
      {0, [](Player& p) { p.onKey('o'); }, 0, "o at 0"},
      {88, [](Player& p) { p.onKey('p'); }, 93, "p at 88 (only the wheel stops at 90)"},
      {90, [](Player& p) { p.onKey('P'); }, 90, "P at 90"},
      {2, [&](Player& p) { p.onMouse(wheelUp, Int2(800, 600)); }, 0, "wheel up at 2"},
      {88, [&](Player& p) { p.onMouse(wheelDown, Int2(800, 600)); }, 90, "wheel down at 88"},
      {90, [&](Player& p) { p.onMouse(wheelDown, Int2(800, 600)); }, 90, "wheel down at 90"},
      {30, [](Player& p) { p.onMouse({0, 0, 3, MOUSE_RELEASED}, Int2(800, 600)); }, 30, "wheel released"},
      {30, [](Player& p) { p.onMouse({0, 0, 0, MOUSE_PRESSED}, Int2(800, 600)); }, 30, "left button"},
      {30, [](Player& p) { p.setCameraDistance(-3); }, 0, "a script's -3"},
      {30, [](Player& p) { p.setCameraDistance(std::numeric_limits<float>::quiet_NaN()); }, 0, "a script's NaN"},
  };
  for (const auto& c : cases) {
    player.cameraDistance = c.from;
    c.act(player);
    EXPECT_EQ(c.to, player.cameraDistance) << c.what;
  }
  EXPECT_EQ(1u, warps.size()) << "only motion re-centres the pointer";
}

TEST_F(PlayerTest, MotionLooksAroundFromTheCentreAndPutsThePointerBack) {
  const struct {
    MouseEvent event;
    Int2 window;
    bool reversed;
    float pitch, yaw;
  } cases[] = {
      {{410, 290, -1, MOUSE_MOVED}, Int2(800, 600), false, 5, -5},
      {{410, 290, -1, MOUSE_DRAGGED}, Int2(800, 600), true, -5, -5},
      {{390, 320, -1, MOUSE_MOVED}, Int2(801, 601), false, -10, 5},
      {{400, -1000, -1, MOUSE_MOVED}, Int2(800, 600), false, 90, 0},
      {{400, 2000, -1, MOUSE_MOVED}, Int2(800, 600), false, -90, 0},
  };
  for (const auto& c : cases) {
    camera.setRotation(Float3());
    warps.clear();
    player.isReverseMouseYCamera = c.reversed;
    player.onMouse(c.event, c.window);
    EXPECT_NEAR(c.pitch, camera.pitch, tolerance) << c.event.x << "," << c.event.y;
    EXPECT_NEAR(c.yaw, camera.yaw, tolerance) << c.event.x << "," << c.event.y;
    EXPECT_EQ(std::vector<Int2>{Int2(c.window.x() / 2, c.window.y() / 2)}, warps);
  }
}

TEST_F(PlayerTest, RecordHoldsPositionCameraAnglesAndMovementType) {
  player.position() = Float3(1.5f, -2.f, 3.f);
  camera.setYaw(45);
  camera.setPitch(-10);
  player.mvtType = MVT_TYPE_FLY;
  BinaryWriter out;
  player.save(out);
  const std::vector<unsigned char> expected = {
      0x00, 0x00, 0xc0, 0x3f, 0x00, 0x00, 0x00, 0xc0, 0x00, 0x00, 0x40, 0x40,  // 1.5, -2, 3
      0x00, 0x00, 0x34, 0x42, 0x00, 0x00, 0x20, 0xc1, 0x02, 0x00, 0x00, 0x00,  // 45, -10, 2
  };
  ASSERT_EQ(Player::RECORD_SIZE, out.data.size());
  EXPECT_EQ(expected, out.data);
  EXPECT_EQ("", Player::recordProblem(out.data.data()));

  // Loaded into a player that is flying: the speeds, the ground flag and the
  // camera distance are not part of the record.
  Camera otherCamera;
  CountingSound sound;
  Player other(fiveBlankFrames(), &sound, &sound, otherCamera, Int2(800, 600), [](int, int) {});
  other.setMovementType(MVT_TYPE_WALK);
  other.speedForward = 0.25f;
  other.speedVertical = -0.5f;
  other.isOnGround = true;
  other.cameraDistance = 12;
  otherCamera.setRotation(Float3(20.f, 70.f, 0.f));
  other.load(out.data.data());
  EXPECT_EQ(Float3(1.5f, -2.f, 3.f), other.position());
  EXPECT_NEAR(45.f, otherCamera.yaw, tolerance);
  EXPECT_NEAR(-10.f, otherCamera.pitch, tolerance);
  Camera fresh;
  fresh.rotateYaw(45);
  fresh.rotatePitch(-10);
  const Quaternion& q = otherCamera.orientation;
  EXPECT_NEAR(fresh.orientation.x, q.x, tolerance) << "the orientation follows the angles";
  EXPECT_NEAR(fresh.orientation.y, q.y, tolerance);
  EXPECT_NEAR(fresh.orientation.z, q.z, tolerance);
  EXPECT_NEAR(fresh.orientation.w, q.w, tolerance);
  EXPECT_EQ(MVT_TYPE_FLY, other.mvtType);
  EXPECT_EQ(0.25f, other.speedForward);
  EXPECT_EQ(-0.5f, other.speedVertical);
  EXPECT_TRUE(other.isOnGround);
  EXPECT_EQ(12.f, other.cameraDistance);
}

TEST_F(PlayerTest, RecordsThatCannotBeLoadedSayWhy) {
  const float nan = std::numeric_limits<float>::quiet_NaN(), inf = std::numeric_limits<float>::infinity();
  const struct {
    float numbers[5];
    int32_t type;
    const char* problem;
  } cases[] = {
      {{nan, 0, 0, 0, 0}, 0, "player position x is not a finite number"},
      {{0, 0, -inf, 0, 0}, 0, "player position z is not a finite number"},
      {{0, 0, 0, inf, 0}, 0, "player camera yaw is not a finite number"},
      {{0, 0, 0, 0, nan}, 0, "player camera pitch is not a finite number"},
      {{0, 0, 0, 0, 0}, 4, "player movement type 4 is not 0 to 3"},
      {{0, 0, 0, 0, 0}, -1, "player movement type -1 is not 0 to 3"},
      {{0, 0, 0, 0, 0}, 3, ""},
  };
  for (const auto& c : cases) {
    BinaryWriter record;
    for (float number : c.numbers) record.writeFloat(number);
    record.writeInt32(c.type);
    EXPECT_EQ(c.problem, Player::recordProblem(record.data.data()));
  }
  ChildResult result = runInChild([&] {
    BinaryWriter record;
    for (int i = 0; i < 5; ++i) record.writeFloat(0);
    record.writeInt32(9);
    player.load(record.data.data());
  });
  EXPECT_EQ(1, result.exitCode) << describe(result);
  EXPECT_NE(std::string::npos, result.err.find("Message: Player::load: player movement type 9 is not 0 to 3\n"))
      << result.err;
}

}  // namespace
