#pragma once
// Parts for a player without a window: a model of five frames that draw
// nothing, and sounds that count their plays.

#include <memory>

#include "support/Animated3DModel.h"
#include "support/Sound_Abstract.h"

class CountingSound : public Sound_Abstract {
 public:
  void play(bool wait) override;
  void setPosition(unsigned char) override {}
  bool isPlaying() override { return playingNow; }

  int plays = 0;
  bool playingNow = false;
};

// Five frames that draw nothing and never collide, on a clock that stands still.
std::unique_ptr<Animated3DModel> fiveBlankFrames();
