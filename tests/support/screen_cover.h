#pragma once
// The colour a screen is covered with while it opens and while it leaves
// (the game's fade over the whole window), as a player sees it frame by
// frame. A screen opens from black: fully covered on its first frame, the
// cover thinning, never thickening, until the screen shows clear; it leaves
// the other way and is done (the next screen may show) only once fully
// covered. Either takes about kScreenFadeMs.
//
//   bv::test::CoverTrace opening = bv::test::WatchCover(*game, step, bv::test::UntilClear(*game));
//   EXPECT_TRUE(bv::test::Uncovers(opening, bv::test::kBlack));
#include <gtest/gtest.h>
#include <irrlicht.h>

#include <functional>
#include <vector>

class BvApplication;

namespace bv {
namespace test {

// How long a screen takes to show from black, or to go to black (ms).
constexpr float kScreenFadeMs = 1300.0f;
// The two colours screens fade through.
const irr::video::SColor kBlack(0xFF000000u);
const irr::video::SColor kWhite(0xFFFFFFFFu);

// How far the length of a fade, a slide or a glide may lie from the one
// meant (ms): a tenth of a second, or a sixth of its length for the long
// ones, since one a tenth quicker or slower looks the same to a player.
float LengthTolerance(float lengthMs);
// Whether a length is about the one meant, within that tolerance.
bool AboutAsLong(float lengthMs, float meantMs);

struct CoverSample {
  // Game time since the watch began, at the end of the frame (ms).
  float ms;
  // How much of the window the cover hides: 0 clear .. 1 fully covered.
  float cover;
  // The cover's colour (its alpha is the cover above).
  irr::video::SColor colour;
  // The screen asked to be closed this frame or before.
  bool done;
};

using CoverTrace = std::vector<CoverSample>;
using FrameStep = std::function<void(float ms)>;

// Records the cover after every frame of the step it wraps (for a sampler
// that runs the frames, say); done tells whether the screen asked to close.
class CoverRecorder {
 public:
  CoverRecorder(const BvApplication& app, std::function<bool()> done = nullptr);
  FrameStep Recording(FrameStep step);
  const CoverTrace& Trace() const { return m_Trace; }

 private:
  const BvApplication& m_App;
  std::function<bool()> m_Done;
  float m_Now = 0.0f;
  CoverTrace m_Trace;
};

// Runs the step frame by frame, recording the cover after each frame, until
// stop answers true or limitMs have passed.
CoverTrace WatchCover(const BvApplication& app, const FrameStep& step, const std::function<bool()>& stop,
                      const std::function<bool()>& done = nullptr, float frameMs = 16.0f,
                      float limitMs = 10000.0f);
// Stop conditions: the window shows clear; the window is fully covered.
std::function<bool()> UntilClear(const BvApplication& app);
std::function<bool()> UntilCovered(const BvApplication& app);

// The samples up to the moment ms; those after it, their moments counted
// from it.
CoverTrace Until(const CoverTrace& trace, float ms);
CoverTrace After(const CoverTrace& trace, float ms);
// The first moment the window showed clear, or fully covered; -1 if never.
// CoverStartAt: the first moment after it had shown clear that the cover
// came back; -1 if never.
float ClearAt(const CoverTrace& trace);
float CoveredAt(const CoverTrace& trace);
float CoverStartAt(const CoverTrace& trace);

// Opening: fully covered in that colour on the first frame, thinning frame
// by frame, without a jump, clear within about aboutMs.
::testing::AssertionResult Uncovers(const CoverTrace& trace, const irr::video::SColor& colour,
                                    float aboutMs = kScreenFadeMs);
// Leaving: the cover in that colour thickens frame by frame, without a jump,
// from its first frames to fully covered within about aboutMs, and the
// screen is done only once fully covered.
::testing::AssertionResult Covers(const CoverTrace& trace, const irr::video::SColor& colour,
                                  float aboutMs = kScreenFadeMs);

}  // namespace test
}  // namespace bv
