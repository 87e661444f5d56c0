#include "support/fades.h"

#include <algorithm>

#include "support/sampler.h"

namespace bv {
namespace test {
namespace {

// Opacities that read as faint, and as part-way through a fade.
constexpr float kFaint = 0.2f;
constexpr float kPartWayHigh = 0.8f;
// A fade a tenth slower than meant is over by then.
constexpr float kSlowerFade = 1.1f;

::testing::AssertionResult PartWay(const Track& track, float ms, const char* fade) {
  const float opacity = track.At(ms).opacity;
  if (!track.At(ms).drawn || opacity < kFaint || opacity > kPartWayHigh)
    return ::testing::AssertionFailure() << fade << " not part-way at " << ms << " ms (opacity " << opacity
                                         << (track.At(ms).drawn ? "" : ", not drawn") << ")";
  return ::testing::AssertionSuccess();
}

}  // namespace

::testing::AssertionResult FadesIn(const Track& track, float startMs, float lengthMs) {
  // The first frame drawn once it has started.
  const float first = startMs + kSampleFrameMs;
  const Appearance& start = track.At(first);
  if (start.drawn && start.opacity >= kFaint)
    return ::testing::AssertionFailure() << "fade-in: already seen as it starts, " << first << " ms (opacity "
                                         << start.opacity << ")";
  ::testing::AssertionResult middle = PartWay(track, startMs + lengthMs / 2, "fade-in");
  if (!middle) return middle;
  const float end = startMs + lengthMs * kSlowerFade + kMomentTolerance;
  if (!track.VisibleAt(end))
    return ::testing::AssertionFailure() << "fade-in: not plainly seen at " << end << " ms (opacity "
                                         << track.At(end).opacity << ")";
  return ::testing::AssertionSuccess();
}

::testing::AssertionResult FadesOut(const Track& track, float startMs, float lengthMs, FadeEnd end) {
  // A moment before it, or the first look when the fade starts with it.
  const float first = track.Samples().empty() ? startMs : track.Samples().front().ms;
  const float before = std::max(startMs - kMomentTolerance, first);
  if (!track.VisibleAt(before))
    return ::testing::AssertionFailure() << "fade-out: not plainly seen before it, at " << before << " ms (opacity "
                                         << track.At(before).opacity << ")";
  ::testing::AssertionResult middle = PartWay(track, startMs + lengthMs / 2, "fade-out");
  if (!middle) return middle;
  const float over = startMs + lengthMs * kSlowerFade + kMomentTolerance;
  if (!track.InvisibleAt(over))
    return ::testing::AssertionFailure() << "fade-out: still seen at " << over << " ms (opacity "
                                         << track.At(over).opacity << ")";
  if (end == kRemoved && !track.RemovedBy(over))
    return ::testing::AssertionFailure() << "fade-out: still in its level at " << over << " ms or after";
  return ::testing::AssertionSuccess();
}

}  // namespace test
}  // namespace bv
