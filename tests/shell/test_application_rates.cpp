/*
 * Checks the application's frame-rate conversions against an average that each test sets.
 * ConvertFrameCount scales counts below 55 fps and above the lookup tables, leaves them unchanged
 * from 55 up to 70, and looks counts of 0 to 10 up in one table from 70 fps and another from 80.
 * The 60 Hz conversions guard against a zero average. SeedRandom seeds the globally installed
 * random source from the clock's tick counter; the test installs a recording source and resets it
 * to null after the call.
 */
#include <gtest/gtest.h>

#include <vector>

#include "engine/platform/random_source.h"
#include "engine/shell/application.h"
#include "support/fake_clock.h"

namespace {

// An application whose frames-per-second average is set by the test.
class RateApp : public BvApplication {
 public:
  // The average is written before any conversion runs, so each RateApp converts at exactly the
  // rate its case names.
  explicit RateApp(float fps) : BvApplication(nullptr) { fpsAverage = fps; }
};

struct FrameCountCase {
  float fps;
  int n;
  int expected;
};

TEST(ApplicationRates, ConvertFrameCountFollowsTheRateBands) {
  // Scaling is n * 60 / fps truncated toward zero: at 75 fps, 11 frames gives 660 / 75 = 8.8,
  // which becomes 8. The tables cover only 0 to 10, so 11 is scaled even at 75.
  const FrameCountCase cases[] = {
      {0.0f, 7, 7},        // no average yet: unchanged
      {40.0f, 4, 6},       // below 55: scaled, 4 * 60 / 40
      {52.0f, 10, 11},     // trunc(11.54)
      {54.9f, 10, 10},     // trunc(10.93)
      {55.0f, 10, 10},     // 55 up to 70: unchanged
      {69.9f, 9, 9},
      {70.0f, 3, 2},       // the 70 Hz table from 70 on
      {70.0f, 10, 8},
      {79.9f, 9, 7},
      {80.0f, 2, 1},       // the 80 Hz table from 80 on
      {80.0f, 10, 7},
      {144.0f, 5, 3},
      {75.0f, 11, 8},      // beyond the tables: scaled, trunc(8.8)
      {60.0f, 11, 11},
      {75.0f, -5, -4},     // negative counts are scaled, never looked up
  };
  // A fresh app per case, so no average carries over from the previous row.
  for (const FrameCountCase& c : cases) {
    RateApp app(c.fps);
    EXPECT_EQ(app.ConvertFrameCount(c.n), c.expected) << "n " << c.n << " at " << c.fps << " fps";
  }
}

TEST(ApplicationRates, TablesHoldEveryCountFromZeroToTen) {
  // The index is the frame count. For example, 7 frames become 6 from 70 fps and 5 from 80 fps.
  const std::vector<int> from70 = {0, 1, 2, 2, 3, 4, 5, 6, 7, 7, 8};
  const std::vector<int> from80 = {0, 1, 1, 2, 3, 3, 4, 5, 5, 6, 7};
  RateApp at75(75.0f);
  RateApp at85(85.0f);
  for (int n = 0; n <= 10; ++n) {
    EXPECT_EQ(at75.ConvertFrameCount(n), from70[n]) << n;
    EXPECT_EQ(at85.ConvertFrameCount(n), from80[n]) << n;
  }
}

TEST(ApplicationRates, SixtyHertzConversions) {
  RateApp app(75.0f);
  // The other direction is n * fps / 60: 60 at 75 fps gives 75.
  EXPECT_EQ(app.FramesFor(60), 75);
  EXPECT_EQ(app.FramesFor(1), 1) << "trunc(1.25)";
  EXPECT_EQ(app.FramesFor(0), 1) << "at least one frame";
  EXPECT_FLOAT_EQ(app.ToSixtyHertz(75.0f), 60.0f);
  EXPECT_FLOAT_EQ(app.FromSixtyHertz(60.0f), 75.0f);

  RateApp idle(0.0f);
  EXPECT_FLOAT_EQ(idle.ToSixtyHertz(3.5f), 3.5f) << "no division by a zero average";
  EXPECT_FLOAT_EQ(idle.FromSixtyHertz(3.5f), 0.0f);
  EXPECT_EQ(idle.FramesFor(10), 1);
}

// Records every seed it is given. Next and WallClockSeconds return 0 because only the seeding is
// under test.
class RecordingRandom : public bv::RandomSource {
 public:
  void Seed(uint32_t seed) override { seeds.push_back(seed); }
  int Next() override { return 0; }
  int64_t WallClockSeconds() override { return 0; }
  std::vector<uint32_t> seeds;
};

// 4,295,000 ms is 4,295,000,000 microsecond ticks, past 2^32 = 4,294,967,296, so the expected seed
// is only the low 32 bits: 32,704.
TEST(ApplicationRates, SeedRandomSeedsTheRandomSourceWithTheCounter) {
  bv::test::FakeClock clock(0);
  bv::test::ScopedClock useClock(&clock);
  clock.AdvanceMs(4295000.0);  // beyond 32 bits of microsecond ticks
  RecordingRandom random;
  bv::SetRandomSource(&random);
  RateApp app(75.0f);
  app.SeedRandom();
  // The random source is a global, so it is cleared before the asserts can end the test early.
  bv::SetRandomSource(nullptr);
  ASSERT_EQ(random.seeds.size(), 1u);
  EXPECT_EQ(random.seeds[0], static_cast<uint32_t>(int64_t{4295000000} & 0xFFFFFFFF));
}

}  // namespace
