// What the start-up draws to make the driver's drawing states ready: each
// font in a clear, a translucent and an opaque colour (the driver draws a
// translucent and an opaque text differently), after pictures of each kind.
#include "engine/resources/drawing_states.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <vector>

#include "support/null_video.h"
#include "support/recording_font.h"

namespace {

using bv::test::RecordingFont;

TEST(DrawingStates, EveryFontIsDrawnClearTranslucentAndOpaque) {
  bv::test::NullVideo video;
  RecordingFont gui(8, 12), score(6, 10);
  bv::PrepareTextDrawing(video.driver(), {&gui, &score});
  for (RecordingFont* font : {&gui, &score}) {
    std::set<irr::u32> alphas;
    for (const RecordingFont::Drawn& drawn : font->drawn) alphas.insert(drawn.colour >> 24);
    EXPECT_TRUE(alphas.count(0)) << "no clear text";
    EXPECT_TRUE(alphas.count(255)) << "no opaque text";
    EXPECT_TRUE(std::any_of(alphas.begin(), alphas.end(), [](irr::u32 a) { return a > 0 && a < 255; }))
        << "no translucent text";
  }
}

}  // namespace
