/*
 * Finds, in time-ordered progress samples, the first run from a tenth to nine tenths of the way
 * and judges it: Gradual rejects pops and jumps, and SteadyOver also checks the run's span against
 * a meant length.
 */
#include "support/passage.h"

#include <algorithm>

#include "support/moments.h"

namespace bv {
namespace test {

Passage PassageOf(const std::vector<Progress>& steps) {
  Passage passage;
  // Starts past the end to mean "never yet near the start"; each sample at or under a tenth moves
  // it on, so it marks the last such sample before reaching.
  size_t left = steps.size();
  for (size_t i = 0; i < steps.size(); ++i) {
    if (steps[i].share <= kLeftShare) left = i;
    // Nine tenths of the way before it was ever at its start is not this
    // change (an element shown as made for the frame before its fade runs).
    if (steps[i].share < kReachedShare || left == steps.size()) continue;
    passage.found = true;
    passage.leftMs = steps[left].ms;
    passage.reachedMs = steps[i].ms;
    // Samples strictly between left and reached: left 2 and i 5 give 2 (samples 3 and 4).
    passage.partWay = int(i - left) - 1;
    for (size_t k = left + 1; k <= i; ++k)
      passage.longestGapMs = std::max(passage.longestGapMs, steps[k].ms - steps[k - 1].ms);
    return passage;
  }
  return passage;
}

::testing::AssertionResult Gradual(const Passage& passage, const std::string& what) {
  if (!passage.found)
    return ::testing::AssertionFailure() << what << ": never seen run from its start to its end";
  // Both must hold: a span over two frames (about 26.7 ms) and at least two part-way samples.
  if (passage.Span() <= kPopMs || passage.partWay < 2)
    return ::testing::AssertionFailure() << what << ": a pop, from a tenth to nine tenths of the way between "
                                         << passage.leftMs << " and " << passage.reachedMs << " ms, seen part-way "
                                         << passage.partWay << " times";
  return ::testing::AssertionSuccess();
}

::testing::AssertionResult SteadyOver(const Passage& passage, float lengthMs, const std::string& what) {
  ::testing::AssertionResult gradual = Gradual(passage, what);
  if (!gradual) return gradual;
  const float middle = kReachedShare - kLeftShare;
  // For lengthMs 500 with 13.3 ms gaps: shortest 0.8 × 0.9 × 500 − 13.3 ≈ 346.7 ms, longest 440 +
  // 13.3 + 26.7 = 480 ms.
  const float shortest = middle * kTenthFaster * lengthMs - kSampleFrameMs;
  const float longest = middle * kTenthSlower * lengthMs + kSampleFrameMs + 2.0f * passage.longestGapMs;
  if (passage.Span() < shortest || passage.Span() > longest)
    return ::testing::AssertionFailure() << what << ": from a tenth to nine tenths of the way in "
                                         << passage.Span() << " ms (" << passage.leftMs << " to "
                                         << passage.reachedMs << "), not about " << middle << " of " << lengthMs
                                         << " ms";
  return ::testing::AssertionSuccess();
}

}  // namespace test
}  // namespace bv
