/*
 * Judgements about a Track's looks that go beyond Track's own checks: bobbing up and down,
 * swelling in size, holding a screen position, lying inside the window, when a condition first
 * holds and from when motion has settled. Most read only the samples where the element is in its
 * level, through Present; FirstWhen and StillFrom walk every sample.
 */
#include "support/track_checks.h"

#include <cmath>
#include <vector>

#include "engine/level/level_manager.h"

namespace bv {
namespace test {
namespace {

// Steps smaller than this are no motion (pixels).
constexpr float kLeastStepPx = 0.1f;
// A swell: this part above the first value.
constexpr float kLeastSwell = 0.01f;

}  // namespace

// Needs at least three present looks. Every Y must lie within reach of the average Y, and X must
// stay within wobble of the first look. A turn is counted when a step of 0.1 px or more reverses
// the last such step; Y values 0, 2, 0, 2 give steps +2, −2, +2, which is two turns.
bool BobsWithin(const Track& track, float reach) {
  const std::vector<const Appearance*> looks = track.Present();
  if (looks.size() < 3) return false;
  float middle = 0.0f;
  for (const Appearance* look : looks) middle += look->at.Y / float(looks.size());
  int turns = 0;
  float heading = 0.0f;
  for (size_t i = 0; i < looks.size(); ++i) {
    if (std::fabs(looks[i]->at.Y - middle) > reach) return false;
    if (std::fabs(looks[i]->at.X - looks.front()->at.X) > kWobblePx) return false;
    if (i == 0) continue;
    const float step = looks[i]->at.Y - looks[i - 1]->at.Y;
    if (std::fabs(step) < kLeastStepPx) continue;
    if (heading != 0.0f && step * heading < 0.0f) ++turns;
    heading = step;
  }
  return turns >= 2;
}

int Swells(const Track& track) {
  const std::vector<const Appearance*> looks = track.Present();
  if (looks.empty()) return 0;
  // A camera is never drawn: its scale is its size.
  auto size = [](const Appearance* look) { return look->drawn ? look->Area() : look->scale.X * look->scale.Y; };
  const float base = size(looks.front());
  int swells = 0;
  bool above = false;
  for (const Appearance* look : looks) {
    const float share = base > 0.0f ? size(look) / base - 1.0f : 0.0f;
    // A swell is counted on rising above 1% over the base, and the next one only after falling
    // below 0.5%. With base 100, sizes 102, 100.8, 102 count one swell, since 100.8 never drops
    // below the lower mark.
    if (!above && share > kLeastSwell) {
      above = true;
      ++swells;
    } else if (above && share < kLeastSwell / 2.0f) {
      above = false;
    }
  }
  return swells;
}

bool StaysPutOnScreen(const Track& track) {
  const std::vector<const Appearance*> looks = track.Present();
  if (looks.empty()) return false;
  for (const Appearance* look : looks)
    if ((look->screen - looks.front()->screen).getLength() > kWobblePx) return false;
  return true;
}

bool InWindow(const Appearance& look) {
  // Only the centre is tested; WhollyInWindow tests the whole extent, using absolute sizes so a
  // negative size still counts by its magnitude.
  return look.present && look.screen.X >= 0.0f && look.screen.X <= 2.0f * kFieldHalfWidth &&
         look.screen.Y >= 0.0f && look.screen.Y <= 2.0f * kFieldHalfHeight;
}

bool WhollyInWindow(const Appearance& look) {
  const float halfWidth = std::fabs(look.size.X) / 2.0f, halfHeight = std::fabs(look.size.Y) / 2.0f;
  return look.present && look.screen.X - halfWidth >= 0.0f && look.screen.X + halfWidth <= 2.0f * kFieldHalfWidth &&
         look.screen.Y - halfHeight >= 0.0f && look.screen.Y + halfHeight <= 2.0f * kFieldHalfHeight;
}

std::optional<float> FirstWhen(const Track& track, const std::function<bool(const Appearance&)>& holds) {
  // Absent samples are passed to holds as well.
  for (const Track::Sample& sample : track.Samples())
    if (holds(sample.look)) return sample.ms;
  return std::nullopt;
}

std::optional<float> StillFrom(const Track& track) {
  const std::vector<Track::Sample>& samples = track.Samples();
  // The final sample must be present; its position is the settled place.
  if (samples.empty() || !samples.back().look.present) return std::nullopt;
  const irr::core::vector2df last = samples.back().look.at;
  std::optional<float> from;
  for (const Track::Sample& sample : samples) {
    const bool still = sample.look.present && (sample.look.at - last).getLength() <= kWobblePx;
    // Any sample that is absent or off that place by more than wobble restarts the run, so the
    // result is the start of the final still run. For positions 0, 5, 5.2, 5 it is the second
    // sample's moment.
    if (!still) from.reset();
    else if (!from) from = sample.ms;
  }
  return from;
}

}  // namespace test
}  // namespace bv
