// Animated models stepping with a clock the test drives, over frames that
// record their draws; the checks of the frame range.

#include <gtest/gtest.h>

#include "support/Animated3DModel.h"
#include "tests/common/ChildProcess.h"

namespace {

// A frame that notes its number in a shared log when drawn.
class LoggingFrame : public Object3D {
 public:
  LoggingFrame(int number, std::vector<int>& log) : number(number), log(log) {}
  bool isCollidingMove(const Float3& from, const Float3&, Float3& out) override {
    out = from + Float3(float(number), 0.f, 0.f);
    return number % 2 == 1;
  }
  void draw() override { log.push_back(number); }

 private:
  int number;
  std::vector<int>& log;
};

// An animated model of `count` logging frames on a clock read from `now`.
class Flipbook {
 public:
  explicit Flipbook(int count) : model(makeFrames(count, shown), [this] { return now; }) {}

  // Draws at each of the clock readings and answers the frames shown.
  std::vector<int> drawAt(const std::vector<int>& readings) {
    shown.clear();
    for (int reading : readings) {
      now = reading;
      model.draw();
    }
    return shown;
  }

  int now = 0;
  std::vector<int> shown;
  Animated3DModel model;

 private:
  static std::vector<std::unique_ptr<Object3D>> makeFrames(int count, std::vector<int>& log) {
    std::vector<std::unique_ptr<Object3D>> frames;
    for (int i = 0; i < count; ++i) frames.emplace_back(new LoggingFrame(i, log));
    return frames;
  }
};

TEST(Animated3DModel, StartsAtFrameZeroPlayingDownwardsWithHalfSecondFrames) {
  Flipbook book(3);
  EXPECT_EQ(0, book.model.idFrameMin);
  EXPECT_EQ(2, book.model.idFrameMax);
  EXPECT_EQ(0, book.model.currentFrame);
  EXPECT_EQ(500, book.model.frameDuration);
  EXPECT_EQ(0, book.model.nextFrameTime);
  EXPECT_FALSE(book.model.forward);
  EXPECT_TRUE(book.model.playing);
  EXPECT_EQ(Float3(0.f, 0.f, 0.f), book.model.position);
  // The first draw steps already, wrapping from the minimum to the maximum;
  // then one step per 500 ms, never more than one per draw.
  EXPECT_EQ((std::vector<int>{2, 2, 2, 1, 1, 0, 2, 1}), book.drawAt({1, 300, 501, 502, 1001, 1503, 2004, 99999}));
  EXPECT_EQ(100499, book.model.nextFrameTime);
}

TEST(Animated3DModel, ForwardInsideARangeWraps) {
  Flipbook book(5);
  book.model.forward = true;
  book.model.frameDuration = 10;
  book.model.setFrameRange(3, 4);
  EXPECT_EQ(3, book.model.currentFrame) << "frame 0 lies below the new range";
  EXPECT_EQ((std::vector<int>{4, 3, 4, 3}), book.drawAt({1, 12, 23, 34}));
  book.model.setFrameRange(2, 4);
  EXPECT_EQ(3, book.model.currentFrame) << "inside the new range: stays";
  book.model.setFrameRange(0, 2);
  EXPECT_EQ(0, book.model.currentFrame);
}

TEST(Animated3DModel, NotPlayingFreezesUntilPlayingAgainPastTheNextStep) {
  Flipbook book(3);
  EXPECT_EQ((std::vector<int>{2}), book.drawAt({1000}));
  book.model.playing = false;
  EXPECT_EQ((std::vector<int>{2, 2}), book.drawAt({1600, 5000}));
  book.model.playing = true;
  EXPECT_EQ((std::vector<int>{1, 1, 0}), book.drawAt({5001, 5400, 5502}));
  // A long frame duration cannot wrap the next step's time around.
  book.model.frameDuration = 2147483647;
  EXPECT_EQ((std::vector<int>{2, 2}), book.drawAt({6003, 2147483646}));
}

TEST(Animated3DModel, CollisionAsksTheCurrentFrame) {
  Flipbook book(3);
  Float3 out;
  book.model.currentFrame = 1;
  EXPECT_TRUE(book.model.isCollidingMove(Float3(1.f, 2.f, 3.f), Float3(), out));
  EXPECT_EQ(Float3(2.f, 2.f, 3.f), out);
  book.model.currentFrame = 2;
  EXPECT_FALSE(book.model.isCollidingMove(Float3(1.f, 2.f, 3.f), Float3(), out));
  EXPECT_FALSE(book.model.isCollidingPoint(Float3()));
  EXPECT_FALSE(book.model.isCollidingSegment(Float3(), Float3(1.f, 1.f, 1.f), out));
}

TEST(Animated3DModel, BadRangesAndFramesEndTheProgram) {
  const struct {
    int min, max;
    std::string report;
  } cases[] = {
      {1, 1, "Condition: idFrameMin < idFrameMax && idFrameMin >= 0\nMessage: Animated3DModel::setFrameRange: "
             "frames 1 to 1 of 5\n"},
      {3, 2, "Condition: idFrameMin < idFrameMax && idFrameMin >= 0\n"},
      {-1, 2, "Condition: idFrameMin < idFrameMax && idFrameMin >= 0\n"},
      {0, 5, "Condition: idFrameMax < frames.size()\nMessage: Animated3DModel::setFrameRange: frames 0 to 5 of 5\n"},
  };
  for (const auto& c : cases) {
    ChildResult result = runInChild([&] { Flipbook(5).model.setFrameRange(c.min, c.max); });
    EXPECT_EQ(1, result.exitCode) << describe(result);
    EXPECT_NE(std::string::npos, result.err.find(c.report)) << c.min << " to " << c.max << ": " << result.err;
  }
  ChildResult outside = runInChild([] {
    Flipbook book(2);
    book.model.currentFrame = 7;
    book.model.playing = false;
    book.model.draw();
  });
  EXPECT_EQ(1, outside.exitCode);
  EXPECT_NE(std::string::npos, outside.err.find("Message: Animated3DModel: current frame 7 of 2\n")) << outside.err;
  ChildResult empty = runInChild([] { Animated3DModel({}, [] { return 0; }); });
  EXPECT_EQ(1, empty.exitCode);
  EXPECT_NE(std::string::npos, empty.err.find("Message: Animated3DModel: a model needs at least one frame\n"))
      << empty.err;
}

}  // namespace
