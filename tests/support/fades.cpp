/*
 * Checks fades on a sampled Track by their opacity. The untimed forms check the first and last
 * samples, and check that opacity never steps the wrong way by more than kShade. The timed forms
 * probe the track at times derived from startMs and lengthMs, stretched by kTenthSlower and
 * widened by kMomentToleranceMs. Both forms then turn the samples into a Passage, with each
 * opacity taken as a share of the highest seen, and hand it to Gradual or SteadyOver to judge how
 * it moves. The timed forms also require the passage to leave its start near startMs.
 */
#include "support/fades.h"

#include <algorithm>
#include <vector>

#include "support/passage.h"
#include "support/sampler.h"

namespace bv {
namespace test {
namespace {

// Opacities that read as faint, and as nearly clear where a fade-in
// begins (0..1).
constexpr float kFaint = 0.2f;
constexpr float kNearlyClear = 0.25f;
// Opacity changes smaller than this are no change.
constexpr float kShade = 0.01f;

// The highest opacity among the samples, or 0 when there are none or all are clear.
float Peak(const std::vector<Track::Sample>& samples) {
  float peak = 0.0f;
  for (const Track::Sample& sample : samples) peak = std::max(peak, sample.look.opacity);
  return peak;
}

// The fade's progress at each sample: the opacity as a share of the
// highest, rising for a fade-in, falling for a fade-out.
Passage FadePassage(const std::vector<Track::Sample>& samples, bool in) {
  const float peak = Peak(samples);
  std::vector<Progress> steps;
  for (const Track::Sample& sample : samples) {
    // With peak 0.8, opacity 0.2 gives share 0.25: progress 0.25 for a fade-in and 0.75 for a
    // fade-out. A zero peak makes every share 0.
    const float share = peak > 0.0f ? sample.look.opacity / peak : 0.0f;
    steps.push_back({sample.ms, in ? share : 1.0f - share});
  }
  return PassageOf(steps);
}

// The fade left its start within a moment of startMs (a tenth of the
// slower fade after it at the latest).
::testing::AssertionResult StartsAbout(const Passage& passage, float startMs, float lengthMs, const char* fade) {
  const float earliest = startMs - kMomentToleranceMs;
  // The latest allowed start grows with lengthMs, scaled by kLeftShare and kTenthSlower, so a
  // longer fade may leave its start later.
  const float latest = startMs + kLeftShare * kTenthSlower * lengthMs + kMomentToleranceMs;
  if (passage.leftMs < earliest || passage.leftMs > latest)
    return ::testing::AssertionFailure() << fade << ": under way from " << passage.leftMs << " ms, not about "
                                         << startMs << " ms";
  return ::testing::AssertionSuccess();
}

}  // namespace

::testing::AssertionResult FadesIn(const Track& track) {
  const std::vector<Track::Sample>& samples = track.Samples();
  if (samples.empty()) return ::testing::AssertionFailure() << "fade-in: no sample";
  // A first sample more than a quarter opaque is already too far in to count as the start of a
  // fade-in.
  if (samples.front().look.opacity > kNearlyClear)
    return ::testing::AssertionFailure() << "fade-in: not nearly clear at first, " << samples.front().ms
                                         << " ms (opacity " << samples.front().look.opacity << ")";
  if (!samples.back().look.Seen())
    return ::testing::AssertionFailure() << "fade-in: not plainly seen at last, " << samples.back().ms
                                         << " ms (opacity " << samples.back().look.opacity << ")";
  // Dips up to kShade count as noise: 0.50 then 0.495 passes, but 0.50 then 0.48 fails.
  for (size_t i = 1; i < samples.size(); ++i)
    if (samples[i].look.opacity < samples[i - 1].look.opacity - kShade)
      return ::testing::AssertionFailure() << "fade-in: fades back at " << samples[i].ms << " ms";
  // The checks above cannot catch a sudden jump, so Gradual judges that from the normalised
  // passage.
  return Gradual(FadePassage(samples, true), "fade-in");
}

::testing::AssertionResult FadesOut(const Track& track) {
  const std::vector<Track::Sample>& samples = track.Samples();
  if (samples.empty()) return ::testing::AssertionFailure() << "fade-out: no sample";
  if (!samples.front().look.Seen())
    return ::testing::AssertionFailure() << "fade-out: not plainly seen at first, " << samples.front().ms
                                         << " ms (opacity " << samples.front().look.opacity << ")";
  if (!samples.back().look.Unseen())
    return ::testing::AssertionFailure() << "fade-out: still seen at last, " << samples.back().ms << " ms (opacity "
                                         << samples.back().look.opacity << ")";
  for (size_t i = 1; i < samples.size(); ++i)
    if (samples[i].look.present && samples[i].look.opacity > samples[i - 1].look.opacity + kShade)
      return ::testing::AssertionFailure() << "fade-out: comes back at " << samples[i].ms << " ms";
  return Gradual(FadePassage(samples, false), "fade-out");
}

::testing::AssertionResult FadesIn(const Track& track, float startMs, float lengthMs) {
  // The first frame drawn once it has started.
  const float first = startMs + kSampleFrameMs;
  // The track is read one frame after startMs, so the frame that starts the fade is not judged. An
  // undrawn element passes as faint.
  const Appearance& start = track.At(first);
  if (start.drawn && start.opacity >= kFaint)
    return ::testing::AssertionFailure() << "fade-in: already seen as it starts, " << first << " ms (opacity "
                                         << start.opacity << ")";
  // For example, startMs 0 and lengthMs 500 give 500 times kTenthSlower plus the tolerance, so a
  // fade a tenth slower still ends in time.
  const float end = startMs + lengthMs * kTenthSlower + kMomentToleranceMs;
  if (!track.VisibleAt(end))
    return ::testing::AssertionFailure() << "fade-in: not plainly seen at " << end << " ms (opacity "
                                         << track.At(end).opacity << ")";
  // The window opens a moment early, so the passage includes clear samples from before the fade
  // leaves its start.
  const Passage passage = FadePassage(track.Between(startMs - kMomentToleranceMs, end).Samples(), true);
  ::testing::AssertionResult steady = SteadyOver(passage, lengthMs, "fade-in");
  if (!steady) return steady;
  return StartsAbout(passage, startMs, lengthMs, "fade-in");
}

::testing::AssertionResult FadesOut(const Track& track, float startMs, float lengthMs, FadeEnd end) {
  // A moment before it, or the first look when the fade starts with it.
  const float first = track.Samples().empty() ? startMs : track.Samples().front().ms;
  // For example, with startMs 1000 and the first sample at 980, before is the later of 1000 minus
  // the tolerance and 980.
  const float before = std::max(startMs - kMomentToleranceMs, first);
  if (!track.VisibleAt(before))
    return ::testing::AssertionFailure() << "fade-out: not plainly seen before it, at " << before << " ms (opacity "
                                         << track.At(before).opacity << ")";
  const float over = startMs + lengthMs * kTenthSlower + kMomentToleranceMs;
  if (!track.InvisibleAt(over))
    return ::testing::AssertionFailure() << "fade-out: still seen at " << over << " ms (opacity "
                                         << track.At(over).opacity << ")";
  // Only kRemoved asks RemovedBy. With kKept the element may stay in its level, unseen.
  if (end == kRemoved && !track.RemovedBy(over))
    return ::testing::AssertionFailure() << "fade-out: still in its level at " << over << " ms or after";
  const Passage passage = FadePassage(track.Between(before, over).Samples(), false);
  ::testing::AssertionResult steady = SteadyOver(passage, lengthMs, "fade-out");
  // SteadyOver runs first, so a wrong speed is reported before a late start.
  if (!steady) return steady;
  return StartsAbout(passage, startMs, lengthMs, "fade-out");
}

}  // namespace test
}  // namespace bv
