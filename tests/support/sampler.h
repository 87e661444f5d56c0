#pragma once
// Appearance over time: a sampler runs a world forward through its real
// frame path (the step a test hands it: the level pass, a board's spell step
// and the level pass, a dialog's or a screen's frame) and records, at chosen
// moments, how each element it follows looks (see appearance.h). A test
// then states what a player sees, with relations and tolerances rather than
// the code's own numbers:
//
//   bv::test::Track cloud = bv::test::SampleOver(step, element, {0, 600, 1500, 2500});
//   EXPECT_TRUE(cloud.VisibleAt(600));
//   EXPECT_TRUE(cloud.GoneBy(2500));
//   EXPECT_TRUE(bv::test::DrawnOver(cloud.At(600), bv::test::LookOf(piece)));
//
// Moments are milliseconds of game time from the start of the sampling;
// 0 is the look before any step.
#include <functional>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "support/appearance.h"
#include "support/moments.h"

class BvLevelElement;
class BvLevelManager;

namespace bv {
namespace test {

// Moves smaller than this are wobble, not motion (pixels).
constexpr float kWobblePx = 0.5f;

// One element's looks at the sampled moments.
class Track {
 public:
  struct Sample {
    float ms;
    Appearance look;
  };

  const std::vector<Sample>& Samples() const& { return m_Samples; }
  // A temporary track (as Between gives) hands its samples over, so a loop
  // over Between(...).Samples() never reads a destroyed track.
  std::vector<Sample> Samples() && { return std::move(m_Samples); }
  // The look at the moment ms: that of the latest sample taken at or
  // before it, as the screen shows the last frame drawn (a failure, and an
  // absent look, before the first sample).
  const Appearance& At(float ms) const;
  // The samples from one moment to another (both included).
  Track Between(float from, float to) const;
  // The first and the last look (a failure, and an absent look, when
  // there is no sample).
  const Appearance& First() const;
  const Appearance& Last() const;

  bool VisibleAt(float ms) const { return At(ms).Seen(); }
  bool InvisibleAt(float ms) const { return At(ms).Unseen(); }
  // Unseen at ms and at every later sample.
  bool GoneBy(float ms) const;
  // Out of its level (removed) at ms and at every later sample.
  bool RemovedBy(float ms) const;
  // The first and the last sampled moment at which it was seen.
  std::optional<float> FirstSeen() const;
  std::optional<float> LastSeen() const;

  // Motion over the samples where it is in its level, in world pixels, up to
  // half a pixel of wobble in the wrong direction: it rises (y up) or falls
  // by more than a pixel in all; comes nearer to the point by more than a
  // pixel and never goes further; stays within tolerance of where it was.
  // Rising, falling and coming nearer, it is seen on its way: at places
  // between where it was and where it gets to, in order, frame after frame
  // (support/passage.h), so a jump within a frame or two is no move.
  bool Rises() const;
  bool Falls() const;
  bool MovesTowards(const irr::core::vector2df& point) const;
  // The same, for a move a player is meant to see take about lengthMs from
  // the first sample: the middle eight tenths of the way take at least a
  // quarter of it (a move may speed up or slow down on its way, but one
  // over in a tenth of the time is a jump), and it is nine tenths of the
  // way there a tenth and a moment past its end.
  bool MovesTowards(const irr::core::vector2df& point, float lengthMs) const;
  bool StaysStill(float tolerance = 0.5f) const;
  // It goes left and right, back and forth at least twice (a tremble, a
  // jolt), while staying within reach pixels of where it is on average.
  bool SwaysWithin(float reach) const;
  // The turn from the first to the last sample where it is in its level
  // (radians, counter-clockwise, each step taken the short way round), and
  // whether every step turned the same way. Samples must be close enough
  // that no step turns half a turn or more.
  float Turned() const;
  bool TurnsOneWay() const;

  // Relations at a sampled moment (appearance.h).
  bool DrawnOver(const Track& other, float ms) const;
  bool LargerThan(const Track& other, float ms) const;

  // The looks of the samples where the element is in its level.
  std::vector<const Appearance*> Present() const;

 private:
  friend class Sampler;
  std::vector<Sample> m_Samples;
};

class Sampler {
 public:
  // One frame of the world, ms long, through its real update path.
  using Step = std::function<void(float ms)>;

  // manager: whose view (camera) the looks are read in; startMs: the game
  // time the world is at now (moments are counted on from it).
  Sampler(BvLevelManager* manager, Step step, float frameMs = kSampleFrameMs, float startMs = 0.0f);
  ~Sampler();
  Sampler(const Sampler&) = delete;
  Sampler& operator=(const Sampler&) = delete;

  // Follows the element (a level element of the manager's current level,
  // or its camera) from the next sample on. The track lives as long as the
  // sampler; an element removed meanwhile reads as absent.
  const Track& Follow(const BvLevelElement* element);
  // Follows every element of the current level showing the named picture,
  // those there now and those made later (each from the first sample after
  // it was made: sampling every frame, the frame that made it). The list
  // grows as they come, in creation order.
  const std::vector<const Track*>& FollowPicture(const std::string& picture);
  // Runs the world frame by frame to each moment in turn (ascending, not
  // before now) and samples every followed element there.
  void SampleAt(const std::vector<float>& moments);
  // Samples now and after every frame until the moment ms.
  void SampleEveryFrameUntil(float ms);
  // Game time run so far (ms).
  float Now() const { return m_Now; }

 private:
  struct Followed;
  struct PictureWatch;
  const Track& FollowId(int id);
  void RunTo(float ms);
  void SampleNow();

  BvLevelManager* m_Manager;
  Step m_Step;
  float m_FrameMs;
  float m_Now = 0.0f;
  std::vector<std::unique_ptr<Followed>> m_Followed;
  std::vector<std::unique_ptr<PictureWatch>> m_Watches;
};

// The level pass of the element's own manager, as a step.
Sampler::Step LevelPass(BvLevelManager* manager);

// One element over the moments, run by the level pass of its manager or by
// the given step.
Track SampleOver(const BvLevelElement* element, const std::vector<float>& moments);
Track SampleOver(const Sampler::Step& step, const BvLevelElement* element,
                 const std::vector<float>& moments);
// Several elements over the same run, their tracks in the same order.
std::vector<Track> SampleOver(const Sampler::Step& step, const std::vector<BvLevelElement*>& elements,
                              const std::vector<float>& moments);
// Several elements frame by frame through the step, from now until the
// moment untilMs, their tracks in the same order.
std::vector<Track> SampleEveryFrame(BvLevelManager* manager, const Sampler::Step& step,
                                    const std::vector<BvLevelElement*>& elements, float untilMs);

}  // namespace test
}  // namespace bv
