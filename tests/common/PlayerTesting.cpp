/*
 * Supplies a windowless player with five inert frames and sounds that count plays and reject
 * waiting.
 */
#include "PlayerTesting.h"

#include <gtest/gtest.h>

#include <vector>

#include "support/Object3D.h"

namespace {

class BlankFrame : public Object3D {
 public:
  bool isCollidingMove(const Float3&, const Float3&, Float3&) override { return false; }
  void draw() override {}
};

}  // namespace

void CountingSound::play(bool wait) {
  // Records a failure but still counts the play.
  EXPECT_FALSE(wait) << "the player never waits for a sound";
  ++plays;
}

std::unique_ptr<Animated3DModel> fiveBlankFrames() {
  std::vector<std::unique_ptr<Object3D>> frames;
  for (int i = 0; i < 5; ++i) frames.emplace_back(new BlankFrame);
  // The clock passed to the model always returns 0.
  return std::unique_ptr<Animated3DModel>(new Animated3DModel(std::move(frames), [] { return 0; }));
}
