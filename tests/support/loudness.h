#pragma once
// Volumes as a player hears them (0 silent .. 1 the sound at full): silent
// or heard, about as loud as meant, or clearly quieter than another sound.
// A few percent either way is not heard, so none of these tells 0.50 from
// 0.52; a sound at full that should be soft, or a silent one, fails.
//
//   EXPECT_TRUE(bv::test::ClearlyQuieter(g_SoundManager->GetSoundVolume("guiclick"), 0.9f));
#include <gtest/gtest.h>

#include <cmath>

namespace bv {
namespace test {

// Below this a sound is as good as unheard.
constexpr float kHeardVolume = 0.05f;
// Louder or softer by less than this share is not heard as a change.
constexpr float kSameLoudnessShare = 0.1f;
// Clearly quieter: at most this share of the other's volume (a quarter
// softer or more).
constexpr float kClearlyQuieterShare = 0.75f;

inline ::testing::AssertionResult Silent(float volume) {
  if (volume <= 0.0f) return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure() << "heard at volume " << volume << ", meant silent";
}

inline ::testing::AssertionResult Heard(float volume) {
  if (volume >= kHeardVolume) return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure() << "volume " << volume << " is as good as silent";
}

inline ::testing::AssertionResult AboutAsLoud(float volume, float meant) {
  if (std::fabs(volume - meant) <= kSameLoudnessShare * meant + 1e-4f) return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure() << "volume " << volume << ", a player hears it differ from " << meant;
}

// Heard, and clearly quieter than a sound at volume other.
inline ::testing::AssertionResult ClearlyQuieter(float volume, float other) {
  if (volume >= kHeardVolume && volume <= kClearlyQuieterShare * other) return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure() << "volume " << volume << " is not heard clearly quieter than " << other;
}

// Heard, and clearly under full volume.
inline ::testing::AssertionResult Soft(float volume) { return ClearlyQuieter(volume, 1.0f); }

}  // namespace test
}  // namespace bv
