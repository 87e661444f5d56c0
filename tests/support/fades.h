#pragma once
// Fades as a player sees them, read from a track sampled every frame (see
// sampler.h): faint when the fade starts, part-way at its middle, over once
// its length has passed. Lengths and starts are what the player is meant to
// see; the checks leave room for a fade a tenth faster or slower and for a
// start a little later, but not for a fade that is skipped, runs the wrong
// way, comes far too late or never ends.
//
//   EXPECT_TRUE(bv::test::FadesIn(popup, 0, 500));
//   EXPECT_TRUE(bv::test::FadesOut(popup, 1000, 500, bv::test::kRemoved));
#include <gtest/gtest.h>

namespace bv {
namespace test {

class Track;

// How far a moment a player would notice may lie from the one meant (ms).
constexpr float kMomentTolerance = 100.0f;

// Whether a fade-out leaves the element in its level (kept, to come back)
// or removes it.
enum FadeEnd { kKept, kRemoved };

// Faint (under a fifth opaque) in the first frame from startMs, part-way (a fifth to four fifths)
// halfway through lengthMs, and plainly seen a tenth past its end (with a
// moment's tolerance).
::testing::AssertionResult FadesIn(const Track& track, float startMs, float lengthMs);
// Plainly seen a moment before startMs, part-way halfway through lengthMs,
// and gone a tenth past its end (with a moment's tolerance); with kRemoved,
// out of its level from then on.
::testing::AssertionResult FadesOut(const Track& track, float startMs, float lengthMs, FadeEnd end = kKept);

}  // namespace test
}  // namespace bv
