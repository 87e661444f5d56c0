// The spot the map shows for each world and level. (What the story's pages
// show is read from the story screen itself: test_title_and_map.cpp.)
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "game/scenes/map_scene.h"

namespace {

TEST(MapSpotTest, EveryWorldAndLevelHasItsOwnSpot) {
  std::set<int> seen;
  for (int world = 0; world < 6; ++world) {
    for (int level = 0; level <= 10; ++level) {
      const int spot = MapSpotIndex(world, level);
      EXPECT_EQ(spot, level + 11 * world) << world << "/" << level;
      seen.insert(spot);
    }
  }
  EXPECT_EQ(seen.size(), 66u);
  EXPECT_EQ(*seen.begin(), 0);
  EXPECT_EQ(*seen.rbegin(), 65);
}

TEST(MapSpotTest, PositionsOutOfRangeStayOnTheMap) {
  struct Case {
    int world;
    int level;
    int spot;
  };
  // The finished game's world 6, damaged files and command lines.
  for (const Case& c : {Case{6, 0, 55}, Case{-1, 3, 3}, Case{2, 11, 32}, Case{0, -4, 0},
                        Case{100, 100, 65}, Case{-7, -7, 0}})
    EXPECT_EQ(MapSpotIndex(c.world, c.level), c.spot) << c.world << "/" << c.level;
}

}  // namespace
