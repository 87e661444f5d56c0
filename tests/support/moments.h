#pragma once
// Game time as the tests read it: the frame a sampler steps by, how far a
// moment a player would notice may lie from the one meant, and how quick a
// change is a pop or a jump rather than a fade or a move.
namespace bv {
namespace test {

// A frame of the game at its usual 75 Hz (ms): what a sampler steps by
// unless told otherwise.
constexpr float kSampleFrameMs = 1000.0f / 75.0f;

// How far a moment a player would notice may lie from the one meant (ms):
// a tenth of a second.
constexpr float kMomentToleranceMs = 100.0f;

// A change that runs its course within this long (two frames) is a pop or
// a jump: a player sees no fade and no move (ms).
constexpr float kPopMs = 2.0f * kSampleFrameMs;

}  // namespace test
}  // namespace bv
