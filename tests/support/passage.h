#pragma once
// How one change (clear to opaque, opaque to gone, start to target) runs
// over sampled moments, read the same way for fades and moves: when it left
// its start and when it got there, and what a player saw in between. A
// change a player sees happen is seen part-way, frame after frame; a pop or
// a jump is not.
#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace bv {
namespace test {

// The share of the way a change has left its start at, and the one it has
// all but got there at.
constexpr float kLeftShare = 0.1f;
constexpr float kReachedShare = 0.9f;
// A change may run a tenth faster or slower than meant.
constexpr float kTenthFaster = 0.9f;
constexpr float kTenthSlower = 1.1f;

// One sampled moment of a change: how far it has come, 0 at its start and 1
// at its end.
struct Progress {
  float ms;
  float share;
};

// The change as sampled: the last moment it was at most a tenth of the way
// (left) before the first it was nine tenths of the way or more (reached),
// and how many samples lie strictly between.
struct Passage {
  bool found = false;
  float leftMs = 0.0f;
  float reachedMs = 0.0f;
  int partWay = 0;
  // The longest time between two samples from left to reached (ms).
  float longestGapMs = 0.0f;

  // From a tenth to nine tenths of the way (ms).
  float Span() const { return reachedMs - leftMs; }
};

// The first passage from a tenth to nine tenths of the way; samples in time
// order. Not found when it is never a tenth of the way or less, or never
// gets nine tenths of the way after it was.
Passage PassageOf(const std::vector<Progress>& steps);

// The change is seen happen: it takes longer than kPopMs from a tenth to
// nine tenths of the way, and is sampled part-way at least twice on it (a
// pop within two frames is seen part-way once at most). what names it in
// the message ("fade-in", "move").
::testing::AssertionResult Gradual(const Passage& passage, const std::string& what);

// A steady change (a fade) lasting about lengthMs: from a tenth to nine
// tenths of the way takes eight tenths of a length from a tenth shorter to
// a tenth longer than lengthMs, with a frame and the sampling's gaps to
// spare.
::testing::AssertionResult SteadyOver(const Passage& passage, float lengthMs, const std::string& what);

}  // namespace test
}  // namespace bv
