// Score pop-ups: the picture of each value, the larger golden look of
// doubled points, and the points reaching the score.
#include "game/board/score_popup.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/level/element.h"
#include "engine/level/level.h"
#include "engine/level/level_element.h"
#include "support/behavior_list.h"
#include "support/board_world.h"

namespace {

TEST(ScorePopup, EachValueShowsItsOwnPictureAndReachesTheScore) {
  struct Case {
    int points;
    const char* picture;
    bool big;
  };
  const Case cases[] = {{5, "pt5", false}, {10, "pt10", true}, {15, "pt15", false}, {30, "pt30", true}};
  for (const Case& c : cases) {
    bv::test::BoardWorld world;
    ShowScorePopup(&world.host, c.points, irr::core::vector2df(10, 20), 0.0f, c.big);
    for (const char* picture : {"pt5", "pt10", "pt15", "pt30"})
      EXPECT_EQ(world.CountElements(picture), std::string(picture) == c.picture ? 1 : 0)
          << c.points << " points, " << picture;
    EXPECT_EQ(world.host.scores, std::vector<int>{c.points}) << c.points << " points";
    for (const BvLevelElement* popup : world.Elements(c.picture)) {
      EXPECT_EQ(popup->GetPosition(), irr::core::vector2df(10, 20)) << c.points << " points";
      EXPECT_FLOAT_EQ(popup->GetScale().X, c.big ? 1.2f : 1.0f) << c.points << " points";
    }
  }
}

// The pop-up shows over the pieces and their locks (layer 5), in gold and
// a little larger for doubled points, waits for its delay, rises 7 pixels
// every 100 ms while it fades in over half a second, and fades away from
// its second second on.
TEST(ScorePopup, RisesOverTheBoardAndFadesAfterASecond) {
  struct Case {
    bool big;
    uint32_t colour;
  };
  for (const Case c : {Case{false, 0xFFFFFFFFu}, Case{true, 0xFFFFB400u}}) {
    bv::test::BoardWorld world;
    ShowScorePopup(&world.host, 15, irr::core::vector2df(10, 20), 300.0f, c.big);
    const std::vector<BvLevelElement*> popups = world.Elements("pt15");
    ASSERT_EQ(popups.size(), 1u);
    BvLevelElement* popup = popups[0];
    EXPECT_EQ(popup->GetLayer(), 5) << "big " << c.big;
    EXPECT_EQ(popup->GetColor().color, c.colour) << "big " << c.big;
    EXPECT_FLOAT_EQ(popup->GetStartDelay(), 300.0f) << "big " << c.big;
    EXPECT_EQ(bv::test::DescribeBehaviors(*popup),
              (std::vector<std::string>{"move", "fadein 10 after 0", "fadeout 10 after 1000 remove"}))
        << "big " << c.big;
    // The delay holds it in place; then it rises straight up.
    for (int i = 0; i < 30; ++i) world.RunLevel(10.0f);
    EXPECT_EQ(popup->GetPosition(), irr::core::vector2df(10, 20)) << "big " << c.big;
    for (int i = 0; i < 10; ++i) world.RunLevel(10.0f);
    EXPECT_NEAR(popup->GetPosition().X, 10.0f, 1e-3f) << "big " << c.big;
    EXPECT_NEAR(popup->GetPosition().Y, 27.0f, 1e-3f) << "big " << c.big;
  }
}

}  // namespace
