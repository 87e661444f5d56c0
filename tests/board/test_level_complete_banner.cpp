// The "levelcomplete" banner: where and how it appears, holds and leaves.
#include "game/board/level_complete_banner.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/level/level_element.h"
#include "support/behavior_list.h"
#include "support/board_world.h"
#include "support/list_items.h"

namespace {

constexpr float kFrameMs = 10.0f;

TEST(LevelCompleteBanner, ZoomsInAtTheCentreHoldsHalfASecondAndZoomsAway) {
  for (int layer : {5, 7}) {
    bv::test::BoardWorld world;
    BvLevelElement* banner = CreateLevelCompleteBanner(world.manager(), layer);
    ASSERT_NE(banner, nullptr);
    EXPECT_EQ(world.Elements("levelcomplete"), std::vector<BvLevelElement*>{banner});
    EXPECT_EQ(banner->GetLayer(), layer);
    EXPECT_EQ(banner->GetPosition(), irr::core::vector2df(0, 0)) << "layer " << layer;
    EXPECT_FLOAT_EQ(banner->GetScale().X, 0.05f) << "layer " << layer;
    EXPECT_FLOAT_EQ(banner->GetScale().Y, 0.05f) << "layer " << layer;
    // Fading in from clear white while it bounces to full size, a wait,
    // then five times larger as it fades away for good.
    EXPECT_EQ(bv::test::DescribeBehaviors(*banner),
              (std::vector<std::string>{"colour 00ffffff>ffffffff 10 after 0", "zoom 1 at 10 effect 2", "wait",
                                        "zoom 5 at 20 effect 0", "fadeout 8 after 0 remove"}))
        << "layer " << layer;
  }
}

// The hold lasts half a second from the moment the banner stands at full
// size and fully shown.
TEST(LevelCompleteBanner, TheHoldLastsHalfASecond) {
  bv::test::BoardWorld world;
  BvLevelElement* banner = CreateLevelCompleteBanner(world.manager(), 5);
  float t = 0.0f;
  while (bv::test::FirstItem(bv::test::DescribeBehaviors(*banner)) != "wait" && t < 10000.0f) {
    world.RunLevel(kFrameMs);
    t += kFrameMs;
  }
  ASSERT_EQ(bv::test::FirstItem(bv::test::DescribeBehaviors(*banner)), "wait");
  EXPECT_EQ(banner->GetColor().color, 0xFFFFFFFFu);
  for (int i = 0; i < 48; ++i) world.RunLevel(kFrameMs);
  EXPECT_EQ(bv::test::FirstItem(bv::test::DescribeBehaviors(*banner)), "wait") << "480 ms into the hold";
  EXPECT_NEAR(banner->GetScale().X, 1.0f, 1e-3f);
  for (int i = 0; i < 4; ++i) world.RunLevel(kFrameMs);
  EXPECT_NE(bv::test::FirstItem(bv::test::DescribeBehaviors(*banner)), "wait") << "520 ms into the hold";
}

}  // namespace
