#pragma once
// More ways to read a sampled track (support/sampler.h) as a player sees
// it: bobbing up and down, swelling and shrinking back, and the moments a
// look changes (fades are read in support/fades.h). Relations and counts,
// not the numbers the code uses.
#include <functional>
#include <optional>

#include "support/sampler.h"

namespace bv {
namespace test {

// It goes up and down, turning back at least twice, within reach pixels of
// its middle height, and keeps its x (within half a pixel).
bool BobsWithin(const Track& track, float reach);
// Its drawn area, or its scale for a camera, swells above its first value
// and comes back to it this many times (a swell counts once it is a
// hundredth above the first value).
int Swells(const Track& track);
// Where it is drawn on the screen does not change (within half a pixel)
// while it is in its level, whatever the camera does.
bool StaysPutOnScreen(const Track& track);
// Its middle lies within the window (the 800 by 600 field), or its whole
// drawn rectangle does.
bool InWindow(const Appearance& look);
bool WhollyInWindow(const Appearance& look);
// The first sampled moment at which the look answers true.
std::optional<float> FirstWhen(const Track& track, const std::function<bool(const Appearance&)>& holds);
// The first sampled moment from which on it stays where it is (within half
// a pixel) to the last sample.
std::optional<float> StillFrom(const Track& track);

}  // namespace test
}  // namespace bv
