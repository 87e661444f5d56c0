/*
 * Turns the application's fade overlay into frame-by-frame cover samples and judges a screen's
 * opening and leaving from them. CoverRecorder wraps a frame step so each frame appends one
 * sample, and WatchCover drives such a wrapped step until a stop condition or a time limit. The
 * trace helpers cut a trace at a moment or find when the cover reached clear or full. Uncovers and
 * Covers then walk a trace in order and report the first broken rule as a gtest failure message.
 */
#include "support/screen_cover.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "engine/shell/application.h"
#include "support/moments.h"

namespace bv {
namespace test {
namespace {

// The cover's alpha when it hides the window completely.
constexpr float kFullAlpha = 255.0f;
// Within this much of full (or of clear) the cover reads as full (clear).
constexpr float kNearlyFull = 0.9f;
// A frame's step of a smooth cover: at most this part of the whole.
constexpr float kSmoothStep = 0.1f;
// Moments and short lengths may be kMomentToleranceMs off, long lengths
// this part of themselves.
constexpr float kLengthToleranceShare = 1.0f / 6.0f;

// The overlay's alpha divided by 255 and clamped, so 0 and 1 are reachable exactly; an alpha of
// 128 gives about 0.502.
float CoverNow(const BvApplication& app) { return std::clamp(app.GetOverlayAlpha() / kFullAlpha, 0.0f, 1.0f); }

// Only red, green and blue are compared; the alpha carries the cover amount and differs from frame
// to frame.
bool SameHue(const irr::video::SColor& a, const irr::video::SColor& b) {
  return a.getRed() == b.getRed() && a.getGreen() == b.getGreen() && a.getBlue() == b.getBlue();
}

std::string Describe(const CoverSample& sample) {
  return "cover " + std::to_string(sample.cover) + " at " + std::to_string(sample.ms) + " ms";
}

}  // namespace

// For a 1300 ms fade the share gives about 216.7 ms, which is used unless kMomentToleranceMs is
// larger.
float LengthTolerance(float lengthMs) { return std::max(kMomentToleranceMs, lengthMs * kLengthToleranceShare); }

// The tolerance is scaled by the meant length, not the measured one, so the same measurement can
// pass against one target and fail against another.
bool AboutAsLong(float lengthMs, float meantMs) { return std::fabs(lengthMs - meantMs) <= LengthTolerance(meantMs); }

CoverRecorder::CoverRecorder(const BvApplication& app, std::function<bool()> done)
    : m_App(app), m_Done(std::move(done)) {}

// The returned step captures this, so the recorder must outlive it. Time advances after the
// wrapped step runs, so each sample is stamped at the end of its frame, and done is asked after
// that frame; with no done function it records false.
FrameStep CoverRecorder::Recording(FrameStep step) {
  return [this, step = std::move(step)](float ms) {
    step(ms);
    m_Now += ms;
    m_Trace.push_back({m_Now, CoverNow(m_App), m_App.GetFadeColour(), m_Done && m_Done()});
  };
}

CoverTrace WatchCover(const BvApplication& app, const FrameStep& step, const std::function<bool()>& stop,
                      const std::function<bool()>& done, float frameMs, float limitMs) {
  CoverRecorder recorder(app, done);
  const FrameStep recording = recorder.Recording(step);
  // With the defaults (16 ms frames, 10000 ms limit) this runs at most 625 frames. Stop is checked
  // after the frame is recorded, so the frame that met it is in the trace.
  for (float now = 0.0f; now < limitMs; now += frameMs) {
    recording(frameMs);
    if (stop && stop()) break;
  }
  // The recorder is local, so its trace is copied out.
  return recorder.Trace();
}

std::function<bool()> UntilClear(const BvApplication& app) {
  // The application is held by reference and must outlive the returned function.
  return [&app] { return CoverNow(app) <= 0.0f; };
}

std::function<bool()> UntilCovered(const BvApplication& app) {
  return [&app] { return CoverNow(app) >= 1.0f; };
}

CoverTrace Until(const CoverTrace& trace, float ms) {
  CoverTrace part;
  for (const CoverSample& sample : trace)
    if (sample.ms <= ms) part.push_back(sample);
  return part;
}

// Samples are taken by value so their moments can be shifted; a sample exactly at ms is dropped
// here and kept by Until.
CoverTrace After(const CoverTrace& trace, float ms) {
  CoverTrace part;
  for (CoverSample sample : trace) {
    if (sample.ms <= ms) continue;
    sample.ms -= ms;
    part.push_back(sample);
  }
  return part;
}

// Covered samples before the first clear one are ignored. For covers 1, 0, 0, 0.05 at 16, 32, 48,
// 64 ms this returns 64.
float CoverStartAt(const CoverTrace& trace) {
  bool clear = false;
  for (const CoverSample& sample : trace) {
    if (sample.cover <= 0.0f) clear = true;
    else if (clear) return sample.ms;
  }
  return -1.0f;
}

float ClearAt(const CoverTrace& trace) {
  for (const CoverSample& sample : trace)
    if (sample.cover <= 0.0f) return sample.ms;
  return -1.0f;
}

float CoveredAt(const CoverTrace& trace) {
  for (const CoverSample& sample : trace)
    if (sample.cover >= 1.0f) return sample.ms;
  return -1.0f;
}

::testing::AssertionResult Uncovers(const CoverTrace& trace, const irr::video::SColor& colour, float aboutMs) {
  if (trace.empty()) return ::testing::AssertionFailure() << "no frame watched";
  // The first frame may already be slightly thinned, down to 0.9.
  if (trace.front().cover < kNearlyFull)
    return ::testing::AssertionFailure() << "the screen shows through on its first frame: " << Describe(trace.front());
  for (size_t i = 0; i < trace.size(); ++i) {
    // The hue is checked on every frame, even once clear.
    if (!SameHue(trace[i].colour, colour))
      return ::testing::AssertionFailure() << "uncovered from another colour, " << std::hex
                                           << trace[i].colour.color << std::dec << ", at " << trace[i].ms << " ms";
    if (i > 0 && trace[i].cover > trace[i - 1].cover)
      return ::testing::AssertionFailure() << "the cover thickens again: " << Describe(trace[i]);
    // A fall of more than a tenth in one frame fails, so thinning from 0.9 takes at least nine
    // frames.
    if (i > 0 && trace[i - 1].cover - trace[i].cover > kSmoothStep)
      return ::testing::AssertionFailure() << "the cover jumps from " << trace[i - 1].cover << " to "
                                           << Describe(trace[i]);
  }
  const float clear = ClearAt(trace);
  if (clear < 0.0f)
    return ::testing::AssertionFailure() << "still covered after " << trace.back().ms << " ms: "
                                         << Describe(trace.back());
  if (!AboutAsLong(clear, aboutMs))
    return ::testing::AssertionFailure() << "clear after " << clear << " ms, not about " << aboutMs << " ms";
  return ::testing::AssertionSuccess();
}

::testing::AssertionResult Covers(const CoverTrace& trace, const irr::video::SColor& colour, float aboutMs) {
  if (trace.empty()) return ::testing::AssertionFailure() << "no frame watched";
  const float covered = CoveredAt(trace);
  for (size_t i = 0; i < trace.size(); ++i) {
    const CoverSample& sample = trace[i];
    // A frame with no cover shows no colour, so its hue is not checked.
    if (sample.cover > 0.0f && !SameHue(sample.colour, colour))
      return ::testing::AssertionFailure() << "covered in another colour, " << std::hex << sample.colour.color
                                           << std::dec << ", at " << sample.ms << " ms";
    if (sample.done && sample.cover < 1.0f)
      return ::testing::AssertionFailure() << "done before the screen was covered: " << Describe(sample);
    // The frame before the first counts as clear, so the first frame may hold at most a tenth of
    // cover: leaving must start from a clear screen.
    const float before = i > 0 ? trace[i - 1].cover : 0.0f;
    if (sample.cover < before)
      return ::testing::AssertionFailure() << "the cover thins again: " << Describe(sample);
    // Samples after the first fully covered one are still checked, so the cover may not thin again
    // later in the trace.
    if (sample.cover - before > kSmoothStep)
      return ::testing::AssertionFailure() << "the cover jumps from " << before << " to " << Describe(sample);
  }
  if (covered < 0.0f)
    return ::testing::AssertionFailure() << "not covered after " << trace.back().ms << " ms: "
                                         << Describe(trace.back());
  if (!AboutAsLong(covered, aboutMs))
    return ::testing::AssertionFailure() << "covered after " << covered << " ms, not about " << aboutMs << " ms";
  return ::testing::AssertionSuccess();
}

}  // namespace test
}  // namespace bv
