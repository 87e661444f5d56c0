#pragma once
// Fades as a player sees them, read from a track sampled every frame (see
// sampler.h). Whatever the form, a fade takes its time: seen part-way
// frame after frame, so a pop from clear to opaque (or from opaque to gone)
// within a frame or two fails.
//
// Where a test knows the fade's length (the length a player is meant to
// see) and start, it states them, and the fade must keep to them within a
// tenth and a frame: a fade a tenth faster or slower, or starting a moment
// later, passes; one that is skipped, runs far too fast or too slow, comes
// far too late or never ends does not. Where it does not, the track the
// test hands over must hold the whole fade.
//
//   EXPECT_TRUE(bv::test::FadesIn(popup, 0, 500));
//   EXPECT_TRUE(bv::test::FadesOut(popup, 1000, 500, bv::test::kRemoved));
//   EXPECT_TRUE(bv::test::FadesIn(tip.Between(0, 1000)));
#include <gtest/gtest.h>

#include "support/moments.h"

namespace bv {
namespace test {

class Track;

// Whether a fade-out leaves the element in its level (kept, to come back)
// or removes it.
enum FadeEnd { kKept, kRemoved };

// From nearly clear (a quarter opaque at most) at the first sample to
// plainly seen at the last, never falling (by more than a shade) in
// between, and seen part-way on the way.
::testing::AssertionResult FadesIn(const Track& track);
// From plainly seen at the first sample to unseen at the last, never
// rising (by more than a shade) while in its level, and seen part-way on
// the way.
::testing::AssertionResult FadesOut(const Track& track);

// Faint (under a fifth opaque) in the first frame from startMs, leaving
// clear within a moment of startMs, through its middle steadily over about
// lengthMs, and plainly seen a tenth past its end (with a moment's
// tolerance).
::testing::AssertionResult FadesIn(const Track& track, float startMs, float lengthMs);
// Plainly seen a moment before startMs, starting to fade within a moment
// of it, through its middle steadily over about lengthMs, and gone a tenth
// past its end (with a moment's tolerance); with kRemoved, out of its
// level from then on.
::testing::AssertionResult FadesOut(const Track& track, float startMs, float lengthMs, FadeEnd end = kKept);

}  // namespace test
}  // namespace bv
