/*
 * Checks numbers read from level files: spans must fit inside a picture of kLargestPictureSide,
 * positions and radii must be finite and within kFieldReach, and scales within kLargestScale.
 * EntryNumbers returns each value unchanged while passing Note whether it was in range.
 */
#include "engine/level/file_number_ranges.h"

#include <cmath>
#include <cstdint>

#include "engine/resources/image_file_check.h"

namespace bv {
namespace {

bool WithinReach(float value, float reach) { return std::isfinite(value) && std::fabs(value) <= reach; }

bool IsSpanInPicture(int start, int length) {
  // Summed in 64 bits so that a large start plus a large length cannot overflow int and pass the
  // check.
  return start >= 0 && length >= 0 &&
         int64_t{start} + int64_t{length} <= int64_t{kLargestPictureSide};
}

}  // namespace

bool IsSourceRectInRange(int x, int y, int width, int height) {
  return IsSpanInPicture(x, width) && IsSpanInPicture(y, height);
}

bool IsPositionInRange(float x, float y) {
  return WithinReach(x, kFieldReach) && WithinReach(y, kFieldReach);
}

// Unlike positions, a radius must also be non-negative.
bool IsRadiusInRange(float radius) { return WithinReach(radius, kFieldReach) && radius >= 0.0f; }

bool IsScaleInRange(float x, float y) {
  return WithinReach(x, kLargestScale) && WithinReach(y, kLargestScale);
}

float EntryNumbers::Finite(float value) {
  Note(std::isfinite(value));
  return value;
}

float EntryNumbers::Within(float value, float reach) {
  Note(WithinReach(value, reach));
  return value;
}

}  // namespace bv
