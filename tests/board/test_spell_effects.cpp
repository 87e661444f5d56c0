// The six spells' timed effects on small boards, with a scripted random
// source where the choice matters.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>

#include "board/board_grid.h"
#include "engine/level/behavior.h"
#include "engine/level/camera.h"
#include "engine/level/element.h"
#include "engine/level/fade_behaviors.h"
#include "engine/level/level.h"
#include "engine/level/level_element.h"
#include "engine/level/level_manager.h"
#include "engine/platform/message_box.h"
#include "game/board/layout.h"
#include "game/board/monster_manager.h"
#include "support/behavior_list.h"
#include "support/board_world.h"

namespace {

using board_test::DrawBackgrounds;
using board_test::DrawLocks;
using board_test::DrawPieces;
using board_test::ReadBackgrounds;
using board_test::ReadPieces;
using board_test::Rows;

enum Spell { kStorm = 0, kChainBurn = 1, kFreeze = 2, kCageStorm = 3, kElectric = 4, kFallBomb = 5 };

// A board in a world with level elements; spells are started directly and
// run through the board's spell step only, so the cells show the spell's
// own changes (no gravity, no refill).
struct SpellWorld {
  SpellWorld() : board(&world.host) {
    board.Reset();
    board.GetSpells()[0].locked = false;
  }
  // Runs the spell for ms in 10 ms steps.
  void Run(float ms) {
    for (float t = 0; t < ms; t += 10.0f) board.UpdateSpell(10.0f);
  }
  void Start(int spell) {
    board.StartSpell(spell);
    board.UpdateSpell(0.0f);  // the start step
  }

  bv::test::BoardWorld world;
  BvLayout board;
};

TEST(SpellStorm, StrikesUpToFourFreeBackfillsAndBlockersAtOneAndAHalfSeconds) {
  // Four candidates (three backfills and a blocker), all struck whatever
  // their order; the locked backfill is left alone. Each seed orders them
  // differently: a blocker struck after a backfill shows no points.
  for (uint32_t seed : {1u, 2u, 3u, 4u, 5u}) {
    SpellWorld s;
    bv::test::FixedRandom random(seed);
    bv::test::ScopedRandom install(&random);
    DrawPieces(s.board, {"12345"}, 2, 2);
    DrawBackgrounds(s.board, {"22232"}, 2, 2);
    DrawLocks(s.board, {"00001"}, 2, 2);
    s.Start(kStorm);
    EXPECT_TRUE(s.world.Played("sortlaunch"));
    EXPECT_EQ(s.world.CountElements("storm"), 4);
    s.Run(1490);
    EXPECT_TRUE(s.world.Played("electric"));
    EXPECT_EQ(ReadBackgrounds(s.board, 5, 1, 2, 2), Rows{"22232"}) << "nothing struck yet";
    s.Run(20);
    EXPECT_EQ(ReadBackgrounds(s.board, 5, 1, 2, 2), Rows{"11122"}) << "seed " << seed;
    EXPECT_EQ(s.world.host.scores, (std::vector<int>{15, 15, 15})) << "seed " << seed;
    EXPECT_EQ(s.world.CountElements("explo1"), 4);
    EXPECT_EQ(ReadPieces(s.board, 5, 1, 2, 2), Rows{"12345"}) << "the pieces stay";
    EXPECT_TRUE(s.board.IsSpellRunning());
    s.Run(500);
    EXPECT_FALSE(s.board.IsSpellRunning()) << "ends after two seconds";
  }
}

TEST(SpellChainBurn, BreaksOneLinkOfEachLockedPieceAfterThreeSeconds) {
  SpellWorld s;
  DrawPieces(s.board, {"1234"}, 3, 3);
  DrawLocks(s.board, {"1020"}, 3, 3);
  s.Start(kChainBurn);
  EXPECT_TRUE(s.world.Played("chainburn"));
  s.Run(510);
  EXPECT_EQ(s.world.CountElements("smoke"), 2);
  s.Run(2480);
  EXPECT_EQ(s.board.GetCell(3, 3).lockCounter, 1) << "not yet";
  s.Run(20);
  EXPECT_EQ(s.board.GetCell(3, 3).lockCounter, 0);
  EXPECT_EQ(s.board.GetCell(5, 3).lockCounter, 1) << "a double lock loses one link";
  EXPECT_EQ(s.world.host.profile.chainsBroken, 2);
  EXPECT_TRUE(s.world.Played("explobig"));
  s.Run(200);
  EXPECT_FALSE(s.board.IsSpellRunning());
}

TEST(SpellTargets, StormAndChainBurnTakeFourOfMoreCandidates) {
  // Seven candidates in a row; every seed chooses another four.
  for (uint32_t seed : {1u, 2u, 3u, 4u}) {
    {
      SpellWorld s;
      bv::test::FixedRandom random(seed);
      bv::test::ScopedRandom install(&random);
      DrawPieces(s.board, {"1234512"}, 2, 2);
      DrawBackgrounds(s.board, {"2222222"}, 2, 2);
      s.Start(kStorm);
      s.Run(1510);
      const std::string after = ReadBackgrounds(s.board, 7, 1, 2, 2)[0];
      EXPECT_EQ(std::count(after.begin(), after.end(), '1'), 4) << "storm, seed " << seed << ": " << after;
      EXPECT_EQ(s.world.CountElements("explo1"), 4) << "storm, seed " << seed;
      EXPECT_EQ(s.world.host.scores, (std::vector<int>{15, 15, 15, 15})) << "storm, seed " << seed;
    }
    {
      SpellWorld s;
      bv::test::FixedRandom random(seed);
      bv::test::ScopedRandom install(&random);
      DrawPieces(s.board, {"1234512"}, 2, 2);
      DrawLocks(s.board, {"1111111"}, 2, 2);
      s.Start(kChainBurn);
      s.Run(510);
      EXPECT_EQ(s.world.CountElements("smoke"), 4) << "chain burn, seed " << seed;
      s.Run(2500);
      int freed = 0;
      for (int c = 2; c < 9; ++c) freed += s.board.GetCell(c, 2).lockCounter == 0;
      EXPECT_EQ(freed, 4) << "chain burn, seed " << seed;
      EXPECT_EQ(s.world.host.profile.chainsBroken, 4) << "chain burn, seed " << seed;
    }
  }
}

TEST(SpellChainBurn, AChainAMatchBrokeBeforeTheSmokeIsLeftAlone) {
  SpellWorld s;
  DrawPieces(s.board, {"12"}, 3, 3);
  DrawLocks(s.board, {"11"}, 3, 3);
  s.Start(kChainBurn);
  s.board.GetCell(3, 3).lockCounter = 0;  // broken by a match meanwhile
  s.Run(510);
  EXPECT_EQ(s.world.CountElements("smoke"), 1);
  s.Run(2500);
  EXPECT_EQ(s.world.host.profile.chainsBroken, 1);
}

TEST(SpellFizzle, SpellsWithoutTargetsFizzleAndEndAtOnce) {
  for (int spell : {kChainBurn, kCageStorm, kElectric}) {
    SpellWorld s;
    DrawPieces(s.board, {"1234"}, 3, 3);
    s.Start(spell);
    EXPECT_TRUE(s.world.Played("fizzle")) << spell;
    EXPECT_FALSE(s.board.IsSpellRunning()) << spell;
    EXPECT_EQ(s.world.host.profile.spellsCast, 1) << "the cast counts all the same";
  }
}

TEST(SpellFreeze, RemovesEveryFreePieceOfOneColour) {
  SpellWorld s;
  bv::test::ScriptedRandom random({2});  // colour 3
  bv::test::ScopedRandom install(&random);
  DrawPieces(s.board, {"1323", "3453"}, 2, 2);
  DrawLocks(s.board, {"0000", "1000"}, 2, 2);  // the locked 3 stays
  s.Start(kFreeze);
  s.Run(510);
  EXPECT_EQ(s.world.CountElements("freeze"), 3);
  s.Run(1990);
  EXPECT_EQ(ReadPieces(s.board, 4, 2, 2, 2), (Rows{"1323", "3453"})) << "not before 2.5 s";
  s.Run(20);
  EXPECT_EQ(ReadPieces(s.board, 4, 2, 2, 2), (Rows{"1.2.", "345."}));
  EXPECT_EQ(s.board.GetCell(3, 2).delay, 500.0f) << "the cell waits before taking a piece";
  EXPECT_EQ(s.world.CountElements("P3"), 3) << "the frozen pieces fly away";
  EXPECT_TRUE(s.world.host.scores.empty()) << "no points";
  s.Run(500);
  EXPECT_FALSE(s.board.IsSpellRunning());
}

TEST(SpellFreeze, ManyTargetsShowTheirIceInTurnAndFadeOutInTurn) {
  // 45 pieces of colour 1 in row-major order: target i's ice shows 50 i ms
  // late and starts fading 2000 - 50 i ms after it shows, at once from the
  // 41st on.
  SpellWorld s;
  bv::test::ScriptedRandom random({0});  // colour 1
  bv::test::ScopedRandom install(&random);
  DrawPieces(s.board, Rows(3, std::string(15, '1')), 1, 1);
  s.Start(kFreeze);
  s.Run(510);
  ASSERT_EQ(s.world.CountElements("freeze"), 45);
  int checked = 0;
  for (const auto& entry : s.world.level()->GetIdIndex()) {
    auto* ice = static_cast<BvLevelElement*>(entry.second);
    if (!ice->GetSourceElement() || ice->GetSourceElement()->GetNameString() != "freeze") continue;
    const irr::core::vector2df at = ice->GetPosition();
    const int column = int(std::lround((at.X + 350.0f) / 44.0f));
    const int row = int(std::lround((257.0f - at.Y) / 44.0f));
    const int i = (row - 1) * 15 + (column - 1);
    EXPECT_FLOAT_EQ(ice->GetStartDelay(), 50.0f * i) << "target " << i;
    EXPECT_EQ(ice->GetLayer(), 4) << "target " << i;
    const BvFadeOutBehavior* out = nullptr;
    for (const BvBehavior* behaviour : ice->GetBehaviors()) {
      if (auto* fade = dynamic_cast<const BvFadeOutBehavior*>(behaviour)) out = fade;
    }
    ASSERT_NE(out, nullptr) << "target " << i;
    EXPECT_FLOAT_EQ(out->GetStartDelay(), 2000.0f - 50.0f * i) << "target " << i;
    EXPECT_TRUE(out->GetRemoveElement()) << "target " << i;
    ++checked;
  }
  EXPECT_EQ(checked, 45);
  s.Run(2000);
  EXPECT_EQ(ReadPieces(s.board, 15, 3, 1, 1), Rows(3, std::string(15, '.'))) << "all go at 2.5 s";
}

TEST(SpellFreeze, APieceThatMovedOrGotChainedSinceItWasChosenStays) {
  SpellWorld s;
  bv::test::ScriptedRandom random({2});  // colour 3
  bv::test::ScopedRandom install(&random);
  DrawPieces(s.board, {"3333", "1111"}, 2, 2);
  s.Start(kFreeze);
  s.Run(510);
  // Meanwhile: a piece of colour 1 takes the place of (2, 2), and (3, 2)
  // is chained by a crab.
  s.board.Exchange(2, 2, 2, 3);
  s.board.GetCell(3, 2).lockCounter = 1;
  s.Run(2000);
  EXPECT_EQ(ReadPieces(s.board, 4, 2, 2, 2), (Rows{"13..", "3111"}));
}

TEST(SpellCageStorm, StrikesTwoCellsAroundEachCage) {
  SpellWorld s;
  DrawPieces(s.board, {"11111", "11111", "11111"}, 4, 4);
  DrawBackgrounds(s.board, {"31411", "11111", "11211"}, 4, 4);
  s.Start(kCageStorm);
  EXPECT_EQ(s.world.CountElements("storm"), 4);
  s.Run(990);
  EXPECT_EQ(ReadBackgrounds(s.board, 5, 3, 4, 4), (Rows{"31411", "11111", "11211"}));
  s.Run(20);
  EXPECT_EQ(ReadBackgrounds(s.board, 5, 3, 4, 4), (Rows{"11411", "11111", "11111"}))
      << "the blocker two columns left turns backfill and is cleared at once";
  EXPECT_TRUE(s.world.host.scores.empty()) << "no score pop-up";
  EXPECT_EQ(s.world.host.stats.backgroundsCleared, 2) << "both count as cleared tiles";
  s.Run(500);
  EXPECT_FALSE(s.board.IsSpellRunning());
}

TEST(SpellElectric, KillsEveryMonsterAtTwoSeconds) {
  SpellWorld s;
  DrawPieces(s.board, {"1234"}, 3, 3);
  BvMonsterManager& monsters = *s.board.GetMonsters();
  monsters.SpawnMonster(kMonsterBat);
  monsters.SpawnMonster(kMonsterCrab);
  ASSERT_NE(monsters.GetSlot(1).body, nullptr);
  s.Start(kElectric);
  EXPECT_EQ(s.world.CountElements("bulleeffect"), 2);
  s.Run(1990);
  EXPECT_EQ(monsters.GetSlot(0).kind, kMonsterBat);
  s.Run(20);
  EXPECT_EQ(monsters.GetSlot(0).kind, kMonsterNone);
  EXPECT_EQ(monsters.GetSlot(1).kind, kMonsterNone);
  EXPECT_EQ(s.world.host.profile.monstersKilled, 0) << "only clicks count kills";
  s.Run(100);
  EXPECT_FALSE(s.board.IsSpellRunning());
}

TEST(SpellFallBomb, BlowsUpADiscRoundARandomCentre) {
  SpellWorld s;
  DrawPieces(s.board, Rows(kBoardRows, std::string(kBoardColumns, '2')));
  s.board.GetCell(5, 3).lockCounter = 1;
  // The column is drawn first: 0 % 8 + 4 = 4; then the row: 0 % 6 + 3 = 3.
  bv::test::ScriptedRandom random({0, 0});
  bv::test::ScopedRandom install(&random);
  s.Start(kFallBomb);
  EXPECT_TRUE(s.world.Played("fallbomb"));
  s.Run(1490);
  EXPECT_EQ(random.drawn, 0);
  s.Run(20);
  EXPECT_EQ(ReadPieces(s.board, 7, 7, 1, 0), (Rows{"2222222",
                                                   "222.222",
                                                   "22...22",
                                                   "2...2.2",
                                                   "22...22",
                                                   "222.222",
                                                   "2222222"}))
      << "thirteen cells round (4, 3), the locked one kept";
  EXPECT_EQ(s.world.CountElements("explo1"), 12);
  EXPECT_TRUE(s.world.Played("explobig"));
  s.Run(100);
  EXPECT_FALSE(s.board.IsSpellRunning());
}

// What a spell sounds like and when: every sound with the time of its
// playing (ms from the cast; the board and the level run in 10 ms frames),
// every shake of the view, and the time the spell ends.
std::vector<std::string> Timeline(SpellWorld& s, int spell) {
  std::vector<std::string> events;
  BvCamera* camera = s.world.manager()->GetCamera();
  s.world.ClearSounds();
  size_t heard = 0;
  int t = 0;
  auto step = [&](float ms) {
    const size_t before = camera->GetBehaviors().size();
    s.board.UpdateSpell(ms);
    for (size_t n = camera->GetBehaviors().size(); n > before; n -= 12) events.push_back(std::to_string(t) + " shake");
    s.world.RunLevel(ms);
    const std::vector<std::string> sounds = s.world.PlayedSounds();
    for (; heard < sounds.size(); ++heard) events.push_back(std::to_string(t) + " " + sounds[heard]);
  };
  s.board.StartSpell(spell);
  step(0.0f);
  while (s.board.IsSpellRunning() && t < 10000) {
    t += 10;
    step(10.0f);
  }
  events.push_back(std::to_string(t) + " end");
  return events;
}

TEST(SpellTimeline, EachSpellSoundsAndShakesOnTime) {
  struct Case {
    int spell;
    void (*prepare)(SpellWorld&);
    std::vector<std::string> events;
  };
  const Case cases[] = {
      {kStorm,
       [](SpellWorld& s) {
         DrawPieces(s.board, {"12"}, 2, 2);
         DrawBackgrounds(s.board, {"22"}, 2, 2);
       },
       {"0 shake", "0 sortlaunch", "1010 electric", "1510 shake", "1510 break1", "1510 break1", "1510 explo1",
        "1610 explo1", "2010 end"}},
      {kChainBurn,
       [](SpellWorld& s) {
         DrawPieces(s.board, {"12"}, 2, 2);
         DrawLocks(s.board, {"12"}, 2, 2);
       },
       {"0 shake", "0 chainburn", "3010 shake", "3010 chaine", "3010 chaine", "3010 explobig", "3210 end"}},
      {kFreeze, [](SpellWorld& s) { DrawPieces(s.board, {"12345"}, 2, 2); },
       {"0 shake", "0 sortlaunch", "510 freeze", "2510 shake", "2510 exploglace", "3010 end"}},
      {kCageStorm,
       [](SpellWorld& s) {
         DrawPieces(s.board, {"11111", "11111", "11111"}, 4, 4);
         DrawBackgrounds(s.board, {"21411", "11111", "11211"}, 4, 4);
       },
       {"0 shake", "0 sortlaunch", "510 electric", "1010 break1", "1010 break1", "1510 end"}},
      {kElectric,
       [](SpellWorld& s) {
         DrawPieces(s.board, {"1234"}, 3, 3);
         s.board.GetMonsters()->SpawnMonster(kMonsterBat);
       },
       {"0 shake", "0 electric", "0 sortlaunch", "2010 shake", "2010 monsterdie", "2010 explo1", "2110 end"}},
      {kFallBomb, [](SpellWorld& s) { DrawPieces(s.board, Rows(kBoardRows, std::string(kBoardColumns, '2'))); },
       {"0 fallbomb", "1510 shake", "1510 shake", "1510 shake", "1510 explobig", "1610 end"}},
  };
  for (const Case& c : cases) {
    SpellWorld s;
    bv::test::FixedRandom random(3);
    bv::test::ScopedRandom install(&random);
    c.prepare(s);
    EXPECT_EQ(Timeline(s, c.spell), c.events) << "spell " << c.spell;
  }
}

constexpr float kPi = 3.14159265f;

// The storm: four clouds round the centre, three times wide and half as
// high again, each turned toward the middle, coming 200 ms apart over the
// board's explosions and showing from 500 ms to 1.5 s; its strikes explode
// in turn, 100 ms apart, each with its sound.
TEST(SpellLooks, StormCloudsAndStrikes) {
  SpellWorld s;
  DrawPieces(s.board, {"12"}, 2, 2);
  DrawBackgrounds(s.board, {"22"}, 2, 2);
  s.Start(kStorm);
  const std::vector<BvLevelElement*> clouds = s.world.Elements("storm");
  ASSERT_EQ(clouds.size(), 4u);
  const irr::core::vector2df corners[4] = {{100, -100}, {-100, -100}, {-100, 100}, {100, 100}};
  for (int k = 0; k < 4; ++k) {
    BvLevelElement* cloud = clouds[k];
    EXPECT_EQ(cloud->GetPosition(), corners[k]) << k;
    EXPECT_EQ(cloud->GetLayer(), 6) << k;
    EXPECT_EQ(cloud->GetScale(), irr::core::vector2df(3.0f, 1.5f)) << k;
    EXPECT_EQ(cloud->GetColor().color, 0xFFFFFFFFu) << k;
    EXPECT_NEAR(cloud->GetRotation(), 3 * kPi / 4 - k * kPi / 2, 1e-5f) << k;
    EXPECT_FLOAT_EQ(cloud->GetStartDelay(), 200.0f * k) << k;
    EXPECT_EQ(bv::test::DescribeBehaviors(*cloud),
              (std::vector<std::string>{"fadein 50 after 500", "fadeout 50 after 1500 remove"}))
        << k;
  }
  s.Run(1510);
  const std::vector<BvLevelElement*> strikes = s.world.Elements("explo1");
  ASSERT_EQ(strikes.size(), 2u);
  for (int i = 0; i < 2; ++i) {
    EXPECT_EQ(strikes[i]->GetLayer(), 6) << i;
    EXPECT_FLOAT_EQ(strikes[i]->GetStartDelay(), 100.0f * i) << i;
    EXPECT_EQ(strikes[i]->GetScale(), irr::core::vector2df(1, 1)) << i;
    EXPECT_EQ(bv::test::DescribeBehaviors(*strikes[i]), (std::vector<std::string>{"expire", "sound"})) << i;
  }
  // Each struck backfill's points show with its own strike.
  std::vector<float> pointDelays;
  for (BvLevelElement* points : s.world.Elements("pt15")) pointDelays.push_back(points->GetStartDelay());
  std::sort(pointDelays.begin(), pointDelays.end());
  EXPECT_EQ(pointDelays, (std::vector<float>{0.0f, 100.0f}));
}

// The chain burn: smoke over each burning chain for two seconds, the chain
// glowing orange (one after the other, 50 ms apart), a little larger and
// trembling; once broken, what is left of the chain is plain again.
TEST(SpellLooks, ChainBurnSmokeAndGlow) {
  SpellWorld s;
  DrawPieces(s.board, {"12"}, 2, 2);
  for (int c = 2; c <= 3; ++c) {
    s.board.GetCell(c, 2).lockCounter = 2;
    s.board.GetCell(c, 2).Set(1, kBackClear, c - 1, false);
  }
  s.Start(kChainBurn);
  s.Run(510);
  const std::vector<BvLevelElement*> smoke = s.world.Elements("smoke");
  ASSERT_EQ(smoke.size(), 2u);
  for (BvLevelElement* puff : smoke) {
    EXPECT_EQ(puff->GetLayer(), 5);
    EXPECT_EQ(bv::test::DescribeBehaviors(*puff), std::vector<std::string>{"fadeout 10 after 2000 remove"});
  }
  std::vector<std::string> glows;
  for (int c = 2; c <= 3; ++c) {
    BvLevelElement* lock = s.board.GetCell(c, 2).GetLockSprite();
    ASSERT_NE(lock, nullptr);
    EXPECT_EQ(lock->GetScale(), irr::core::vector2df(1.01f, 1.01f));
    const std::vector<std::string> behaviours = bv::test::DescribeBehaviors(*lock);
    ASSERT_GE(behaviours.size(), 2u);
    EXPECT_EQ(behaviours.back(), "cosx 2 at 10 phase 1.5708");
    glows.push_back(behaviours[behaviours.size() - 2]);
  }
  std::sort(glows.begin(), glows.end());
  EXPECT_EQ(glows, (std::vector<std::string>{"colour ffffffff>ffff5028 3 after 0", "colour ffffffff>ffff5028 3 after 50"}));
  s.Run(2500);
  for (int c = 2; c <= 3; ++c) {
    BvLevelElement* lock = s.board.GetCell(c, 2).GetLockSprite();
    ASSERT_NE(lock, nullptr) << "one link left";
    EXPECT_EQ(lock->GetColor().color, 0xFFFFFFFFu);
    EXPECT_TRUE(lock->GetBehaviors().empty());
  }
}

// The freeze: ice over each piece of the colour (under the effects), coming
// 50 ms apart, with its sound, kept two seconds from the first; the pieces
// shiver, then fly up to the top of the screen as the ice shatters at twice
// its size, 20 ms apart.
TEST(SpellLooks, FreezeIceShiverAndFlight) {
  SpellWorld s;
  bv::test::ScriptedRandom random({2});  // colour 2 % 5 + 1 = 3
  bv::test::ScopedRandom install(&random);
  DrawPieces(s.board, {"3132"}, 2, 2);
  for (int c = 2; c <= 5; ++c) s.board.GetCell(c, 2).Set(1, kBackClear, s.board.GetCell(c, 2).colour, false);
  s.Start(kFreeze);
  s.Run(510);
  const std::vector<BvLevelElement*> ice = s.world.Elements("freeze");
  ASSERT_EQ(ice.size(), 2u);
  for (int i = 0; i < 2; ++i) {
    EXPECT_EQ(ice[i]->GetLayer(), 4) << i;
    EXPECT_EQ(ice[i]->GetPosition(), CellToScreen(2 + 2 * i, 2)) << i;
    EXPECT_FLOAT_EQ(ice[i]->GetStartDelay(), 50.0f * i) << i;
    EXPECT_EQ(bv::test::DescribeBehaviors(*ice[i]),
              (std::vector<std::string>{"fadein 10 after 0", "fadeout 10 after " + std::to_string(2000 - 50 * i) +
                                                                 " remove",
                                        "sound"}))
        << i;
  }
  s.Run(1000);
  BvLevelElement* piece = s.board.GetCell(4, 2).GetSprite();
  ASSERT_NE(piece, nullptr);
  EXPECT_EQ(piece->GetScale(), irr::core::vector2df(1.01f, 1.01f));
  EXPECT_EQ(bv::test::DescribeBehaviors(*piece).back(), "cosx 1 at 10 phase 1.5708");
  s.Run(1000);
  const std::vector<BvLevelElement*> flying = s.world.Elements("P3");
  ASSERT_EQ(flying.size(), 2u) << "the frozen pieces' pictures fly off";
  for (BvLevelElement* flyer : flying) {
    EXPECT_EQ(flyer->GetLayer(), 5);
    EXPECT_EQ(bv::test::DescribeBehaviors(*flyer), (std::vector<std::string>{"moveto", "fadeout 10 after 500 remove"}));
  }
  const std::vector<BvLevelElement*> shattering = s.world.Elements("exploglace");
  ASSERT_EQ(shattering.size(), 2u);
  for (int i = 0; i < 2; ++i) EXPECT_FLOAT_EQ(shattering[i]->GetStartDelay(), 20.0f * i) << "in turn";
  const float x = flying[1]->GetPosition().X;
  for (int i = 0; i < 30; ++i) s.world.RunLevel(10.0f);
  EXPECT_FLOAT_EQ(flying[1]->GetPosition().X, x) << "straight up";
  // Accelerating at speed 20: 10^3 x 20 / 800000 x n (n + 1) / 2 pixels
  // after n frames of 10 ms, some 11 after 30.
  EXPECT_NEAR(flying[1]->GetPosition().Y - CellToScreen(4, 2).Y, 11.25f, 0.5f);
  const std::vector<BvLevelElement*> shatters = s.world.Elements("exploglace");
  ASSERT_EQ(shatters.size(), 2u);
  for (int i = 0; i < 2; ++i) {
    EXPECT_EQ(shatters[i]->GetLayer(), 6) << i;
    EXPECT_EQ(shatters[i]->GetScale(), irr::core::vector2df(2, 2)) << i;
  }
  EXPECT_FLOAT_EQ(s.board.GetCell(2, 2).delay, 500.0f) << "the cleared cell waits half a second";
}

// The cage storm: four small pink clouds round each cage, 50 pixels out,
// turned about it, 200 ms apart.
TEST(SpellLooks, CageStormCloudsRoundEachCage) {
  SpellWorld s;
  DrawPieces(s.board, {"11111", "11111", "11111"}, 4, 4);
  DrawBackgrounds(s.board, {"21411", "11111", "11211"}, 4, 4);
  s.Start(kCageStorm);
  const std::vector<BvLevelElement*> clouds = s.world.Elements("storm");
  ASSERT_EQ(clouds.size(), 4u);
  const irr::core::vector2df cage = CellToScreen(6, 4);
  const irr::core::vector2df around[4] = {{50, 0}, {0, 50}, {-50, 0}, {0, -50}};
  for (int j = 0; j < 4; ++j) {
    EXPECT_EQ(clouds[j]->GetPosition(), cage + around[j]) << j;
    EXPECT_EQ(clouds[j]->GetLayer(), 6) << j;
    EXPECT_EQ(clouds[j]->GetScale(), irr::core::vector2df(0.5f, 0.5f)) << j;
    EXPECT_EQ(clouds[j]->GetColor().color, 0xFFFFC8C8u) << j;
    EXPECT_NEAR(clouds[j]->GetRotation(), j * kPi / 2 + kPi, 1e-5f) << j;
    EXPECT_FLOAT_EQ(clouds[j]->GetStartDelay(), 200.0f * j) << j;
  }
}

// The electric spell: each monster jolts and spins inside a see-through
// bubble half as large again that fades out just before it dies.
TEST(SpellLooks, ElectricBubblesOnEachMonster) {
  SpellWorld s;
  DrawPieces(s.board, {"1234"}, 3, 3);
  BvMonsterManager& monsters = *s.board.GetMonsters();
  monsters.SpawnMonster(kMonsterBat);
  BvLevelElement* body = monsters.GetSlot(0).body;
  ASSERT_NE(body, nullptr);
  const size_t before = body->GetBehaviors().size();
  s.Start(kElectric);
  const std::vector<std::string> behaviours = bv::test::DescribeBehaviors(*body);
  EXPECT_EQ(std::vector<std::string>(behaviours.begin() + before, behaviours.end()),
            (std::vector<std::string>{"cosx 2 at 10 phase 0", "rotate"}));
  const std::vector<BvLevelElement*> bubbles = s.world.Elements("bulleeffect");
  ASSERT_EQ(bubbles.size(), 1u);
  EXPECT_EQ(bubbles[0]->GetParent(), body);
  EXPECT_EQ(bubbles[0]->GetLayer(), 5);
  EXPECT_EQ(bubbles[0]->GetScale(), irr::core::vector2df(1.5f, 1.5f));
  EXPECT_EQ(bubbles[0]->GetColor().color, 0xB4FFFFFFu);
  EXPECT_EQ(bv::test::DescribeBehaviors(*bubbles[0]),
            (std::vector<std::string>{"fadein 20 after 0", "fadeout 80 after 1900 remove"}));
  // The spin: a radian every 400 ms.
  const float turned = body->GetRotation();
  for (int i = 0; i < 10; ++i) s.world.RunLevel(10.0f);
  EXPECT_NEAR(body->GetRotation() - turned, 100.0f / 400.0f, 0.03f);
}

// The falling bomb's blasts go off from the centre outwards, 20 ms for each
// unit of squared distance, over the board.
// The bomb's centre lies in columns 4 to 11 and rows 3 to 8, the column
// drawn first.
TEST(SpellFallBomb, TheCentreIsDrawnInsideTheBoard) {
  struct Case {
    int columnDraw, rowDraw;
    int column, row;
  };
  for (const Case& c : {Case{0, 0, 4, 3}, Case{7, 5, 11, 8}, Case{15, 11, 11, 8}, Case{8, 6, 4, 3}}) {
    SpellWorld s;
    DrawPieces(s.board, Rows(kBoardRows, std::string(kBoardColumns, '2')));
    bv::test::ScriptedRandom random({c.columnDraw, c.rowDraw});
    bv::test::ScopedRandom install(&random);
    s.Start(kFallBomb);
    s.Run(1510);
    EXPECT_EQ(s.board.GetCell(c.column, c.row).present, 0) << c.columnDraw << "," << c.rowDraw;
    EXPECT_EQ(s.world.CountElements("explo1"), 13) << c.columnDraw << "," << c.rowDraw;
    for (int dc : {-2, 2}) EXPECT_EQ(s.board.GetCell(c.column + dc, c.row).present, 0) << c.columnDraw;
    EXPECT_EQ(s.board.GetCell(c.column + 3, c.row).present, 1) << c.columnDraw;
  }
}

TEST(SpellLooks, FallBombBlastsSpreadFromTheCentre) {
  SpellWorld s;
  DrawPieces(s.board, Rows(kBoardRows, std::string(kBoardColumns, '2')));
  bv::test::ScriptedRandom random({0, 0});  // centre (4, 3)
  bv::test::ScopedRandom install(&random);
  s.Start(kFallBomb);
  s.Run(1510);
  std::vector<std::pair<float, float>> blasts;  // distance from (4, 3), start delay
  for (BvLevelElement* blast : s.world.Elements("explo1")) {
    EXPECT_EQ(blast->GetLayer(), 6);
    const irr::core::vector2df d = (blast->GetPosition() - CellToScreen(4, 3)) / 44.0f;
    blasts.push_back({d.X * d.X + d.Y * d.Y, blast->GetStartDelay()});
  }
  ASSERT_EQ(blasts.size(), 13u);
  for (const auto& [distance, delay] : blasts) EXPECT_NEAR(delay, std::round(distance) * 20.0f, 1e-3f) << distance;
}

TEST(SpellUnknown, AnUnknownSpellNumberIsReportedAndDropped) {
  bv::test::FakeBoardHost host;
  BvLayout board(&host);
  board.Reset();
  const bv::MessageBoxMode mode = bv::GetMessageBoxMode();
  bv::SetMessageBoxMode(bv::MessageBoxMode::Capture);
  bv::ClearShownMessages();
  board.UpdateSpell(10.0f);  // no spell number: -1
  bv::SetMessageBoxMode(mode);
  ASSERT_EQ(bv::ShownMessages().size(), 1u);
  EXPECT_EQ(bv::ShownMessages()[0].caption, "Alert");
  EXPECT_EQ(bv::ShownMessages()[0].text, "Erreur sort numero : -1");
  EXPECT_FALSE(board.IsSpellRunning());
}

}  // namespace

// The shake every spell start gives the view: the camera swells and
// settles in beats and ends at rest, also when shakes follow each other (the
// falling bomb shakes three times at once), so the rest of the level and
// the recap over it are not drawn zoomed in.
TEST(SpellShake, CameraSwellsInBeatsAndComesBackToRest) {
  for (int shakes : {1, 3}) {
    SpellWorld s;
    BvCamera* camera = s.world.manager()->GetCamera();
    for (int i = 0; i < shakes; ++i) s.board.ShakeBoard();
    float widest = 1.0f;
    for (int frame = 0; frame < 150; ++frame) {  // two seconds at 75 Hz
      camera->Update(13.333f);
      widest = std::max(widest, camera->GetScale().X);
    }
    EXPECT_FLOAT_EQ(widest, 1.2f) << shakes << " shakes";
    EXPECT_FLOAT_EQ(camera->GetScale().X, 1.0f) << shakes << " shakes";
    EXPECT_FLOAT_EQ(camera->GetScale().Y, 1.0f) << shakes << " shakes";
    EXPECT_TRUE(camera->GetBehaviors().empty()) << shakes << " shakes";
  }
  // The beats: 1.2, 1, 1.1, 1, 1.05, 1, smoothly at speed 100.
  SpellWorld s;
  BvCamera* camera = s.world.manager()->GetCamera();
  s.board.ShakeBoard();
  EXPECT_EQ(bv::test::DescribeBehaviors(*camera),
            (std::vector<std::string>{"zoom 1.2 at 100 effect 0", "wait", "zoom 1 at 100 effect 0", "wait",
                                      "zoom 1.1 at 100 effect 0", "wait", "zoom 1 at 100 effect 0", "wait",
                                      "zoom 1.05 at 100 effect 0", "wait", "zoom 1 at 100 effect 0", "wait"}));
}
