// What the start-up draws to make the driver's drawing states ready: each
// font in a translucent (clear) and an opaque colour, which the driver draws
// differently.
#include "engine/resources/drawing_states.h"

#include <gtest/gtest.h>

#include <set>
#include <vector>

#include "support/null_video.h"
#include "support/recording_font.h"

namespace {

using bv::test::RecordingFont;

TEST(DrawingStates, EveryFontIsDrawnClearAndOpaque) {
  bv::test::NullVideo video;
  RecordingFont gui(8, 12), score(6, 10);
  bv::PrepareTextDrawing(video.driver(), {&gui, &score});
  for (RecordingFont* font : {&gui, &score}) {
    std::set<irr::u32> alphas;
    for (const RecordingFont::Drawn& drawn : font->drawn) alphas.insert(drawn.colour >> 24);
    EXPECT_EQ(alphas, (std::set<irr::u32>{0, 255}));
  }
}

}  // namespace
