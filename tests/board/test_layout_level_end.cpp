// The win test, the level-complete and no-more-moves shows, and the time
// gauge.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <iterator>
#include <optional>

#include "board/board_grid.h"
#include "engine/level/level_element.h"
#include "engine/resources/sprite.h"
#include "engine/sound/sound_functions.h"
#include "engine/sound/sound_manager.h"
#include "game/board/layout.h"
#include "game/board/monster_manager.h"
#include "support/board_world.h"
#include "support/fades.h"
#include "support/list_items.h"
#include "support/loudness.h"
#include "support/sampler.h"

namespace {

using board_test::BlockLayout;
using board_test::DrawBackgrounds;
using board_test::DrawPieces;
using board_test::Rows;

using bv::test::Appearance;
using bv::test::Track;

// The sampler's step is one frame, so sample times and frame times line up.
constexpr float kFrameMs = bv::test::kSampleFrameMs;
constexpr float kStepMs = kFrameMs;
using bv::test::kMomentToleranceMs;
// The time warning comes once four fifths of the limit are used.
constexpr float kWarningFrom = 0.8f * kTimeLimitMs;

// The result is true if the name appears anywhere in the list. Repeats do not matter.
bool Played(const std::vector<std::string>& sounds, const char* name) {
  return std::find(sounds.begin(), sounds.end(), name) != sounds.end();
}

// The backgrounds are one row of four cells drawn at column 3, row 3. Of the three cases, only
// "1456" may count as won.
TEST(LevelWon, OnlyWhenNoBackfillAndNoBlockerIsLeft) {
  struct Case {
    const char* what;
    Rows backgrounds;
    bool won;
  };
  const Case cases[] = {
      {"a backfill left", {"1112"}, false},
      {"a blocker left", {"3111"}, false},
      {"chains, cages and cleared cells", {"1456"}, true},
  };
  for (const Case& c : cases) {
    bv::test::FakeBoardHost host;
    host.profile.world = 1;
    host.profile.level = 10;
    host.stats.clockStart = 900;
    bv::test::FixedRandom random(1, 1000);
    bv::test::ScopedRandom scoped(&random);
    BvLayout board(&host);
    board.Reset();
    // clockStart is set again after Reset, so CheckLevelWon reads 900 whatever Reset did to it.
    host.stats.clockStart = 900;
    DrawBackgrounds(board, c.backgrounds, 3, 3);
    board.CheckLevelWon();
    EXPECT_EQ(board.IsWon(), c.won) << c.what;
    if (!c.won) continue;
    // Winning world 1, level 10 moves the profile to world 2, level 0.
    EXPECT_EQ(host.profile.world, 2) << "the profile advances at once";
    EXPECT_EQ(host.profile.level, 0);
    EXPECT_EQ(host.stats.playSeconds, 100);
    // A second check on a won board must not advance the profile again.
    board.CheckLevelWon();
    EXPECT_EQ(host.profile.level, 0) << "only once";
  }
}

class LevelEndShows : public ::testing::Test {
 protected:
  // The music starts at 0.6 before the sounds are cleared. Later checks then see only the sounds
  // from the test, while the music volume can still be compared with 0.6.
  LevelEndShows() : board(&world.host) {
    PlayMusic("musicswap", 0.6f);
    world.ClearSounds();
  }
  void Frames(float ms) {
    // Because t starts at 0 and steps while below ms, the loop runs one extra frame when ms is not
    // a multiple of kFrameMs.
    for (float t = 0; t < ms; t += kFrameMs) {
      board.Update(kFrameMs);
      world.RunLevel(kFrameMs);
    }
  }
  // Frames of play as a sampler's step.
  bv::test::Sampler::Step Play() {
    // The step captures this, so the fixture must outlive any Sampler built with it.
    return [this](float ms) {
      board.Update(ms);
      world.RunLevel(ms);
    };
  }
  float MusicVolume() const { return g_SoundManager->GetSoundVolume("musicswap"); }
  // The pieces of a 5 x 2 block with no move, on backfills (not won).
  void NoMoveBoard() {
    // Reset runs first so the helper can be called again in the middle of a show.
    board.Reset();
    DrawBackgrounds(board, {"22222", "22222"}, 4, 4);
    DrawPieces(board, {"12345", "45123"}, 4, 4);
    ASSERT_FALSE(board.HasPossibleMove());
  }

  // world is declared before board, so it is built first. That makes &world.host valid when the
  // constructor hands it to board.
  bv::test::BoardWorld world;
  BvLayout board;
};

// The timeline is: at 100 ms step 1 without "endgame"; by 600 ms step 2, "endgame" played, music
// lowered and one banner; by 4100 ms the board's sprites are gone with no state yet. The screen
// state then has to arrive near 7500 ms.
TEST_F(LevelEndShows, TheLevelCompleteShowRunsSevenAndAHalfSeconds) {
  board.Setup(BlockLayout(4, 4, 8, 8).data());
  Frames(100);
  ASSERT_TRUE(board.IsWon());
  EXPECT_EQ(board.GetLevelCompleteStep(), 1);
  EXPECT_FALSE(Played(world.PlayedSounds(), "endgame"));
  Frames(500);
  EXPECT_EQ(board.GetLevelCompleteStep(), 2);
  EXPECT_TRUE(Played(world.PlayedSounds(), "endgame"));
  EXPECT_TRUE(bv::test::ClearlyQuieter(MusicVolume(), 0.6f)) << "the music drops under the show";
  EXPECT_EQ(world.CountElements("levelcomplete"), 1);
  Frames(3500);
  for (const char* piece : {"P1", "P2", "P3", "P4", "P5", "backclear", "bright"})
    EXPECT_EQ(world.CountElements(piece), 0) << piece << " vanished";
  EXPECT_TRUE(world.host.states.empty());
  // 4100 is the 100 + 500 + 3500 ms already run. The 9000 cap ends the loop if no state ever
  // arrives.
  float shown = 4100;
  while (world.host.states.empty() && shown < 9000) {
    board.Update(kFrameMs);
    world.RunLevel(kFrameMs);
    shown += kFrameMs;
  }
  EXPECT_EQ(world.host.states, std::vector<int>{1}) << "the screen opens the recap";
  EXPECT_NEAR(shown, 7500, kMomentToleranceMs);
  EXPECT_TRUE(bv::test::AboutAsLoud(MusicVolume(), 0.6f)) << "and comes back";
  EXPECT_EQ(board.GetLevelCompleteStep(), 0);
  // Presses during the show reach no vanished sprite.
  board.GetCell(5, 5).Click();
  board.ClearSelection();
  EXPECT_EQ(board.GetFirstColumn(), -1);
}

// A won board vanishes from the centre cell outwards: each cell's sprites
// fade away over about half a second, the farther cells later, the corners
// of the block last, within a second and a half; the frame and the hint
// fade at once, the frame faster; half a second in, the banner comes over
// what is left of the board.
TEST_F(LevelEndShows, TheWonBoardVanishesFromTheCentreOutUnderTheBanner) {
  board.Setup(BlockLayout(4, 4, 8, 8).data());
  // The world runs 3000 ms first, so the fade-in is over before sampling starts.
  world.RunLevel(3000.0f);  // the board has faded in
  struct Case {
    int column, row;
  };
  // By distance from the centre cell (8, 6): 0, 1, 4, 20.
  const Case cases[] = {{8, 6}, {7, 6}, {8, 8}, {4, 4}};
  std::vector<BvLevelElement*> followed;
  // The order fixes the indices used below: 0 to 3 are the cells, 4 the background of (4, 4), 5
  // the frame, 6 the hint.
  for (const Case& c : cases) followed.push_back(board.GetCell(c.column, c.row).GetSprite());
  followed.push_back(board.GetCell(4, 4).GetBackgroundSprite());
  BvLevelElement* frame = bv::test::FirstItem(board.GetFrameSprites(), "the frame");
  followed.push_back(frame);
  board.GetHint().SetHint(5, 5, kHintUp);
  board.GetHint().ShowHint(world.manager());
  world.RunLevel(1000.0f);
  followed.push_back(board.GetHint().GetFirstSprite());
  for (BvLevelElement* element : followed) ASSERT_NE(element, nullptr);
  // Clearing the whole 5 x 5 block makes the next update find the level won.
  for (int c = 4; c <= 8; ++c) {
    for (int r = 4; r <= 8; ++r) board.GetCell(c, r).background = kBackClear;
  }
  bv::test::Sampler sampler(world.manager(), Play());
  std::vector<const Track*> tracks;
  for (BvLevelElement* element : followed) tracks.push_back(&sampler.Follow(element));
  const std::vector<const Track*>& banners = sampler.FollowPicture("levelcomplete");
  sampler.SampleEveryFrameUntil(3000.0f);
  ASSERT_EQ(board.GetLevelCompleteStep(), 2);
  // The moment each starts to fade.
  std::vector<float> fading;
  for (const Track* track : tracks) {
    float from = -1.0f;
    // A fade counts as started at the first sample below 0.95 opacity. If none is found, from
    // stays -1 and the ASSERT below fails.
    for (const Track::Sample& sample : track->Samples())
      if (from < 0.0f && sample.look.opacity < 0.95f) from = sample.ms;
    fading.push_back(from);
  }
  // Only the first four tracks are cells, so only they are checked for starting later as the
  // distance grows.
  for (size_t i = 0; i < std::size(cases); ++i) {
    const std::string cell = std::to_string(cases[i].column) + "," + std::to_string(cases[i].row);
    ASSERT_GE(fading[i], 0.0f) << cell << " vanishes";
    EXPECT_TRUE(bv::test::FadesOut(*tracks[i], fading[i], 500, bv::test::kRemoved)) << cell;
    if (i > 0) {
      EXPECT_GT(fading[i], fading[i - 1]) << cell << " after the cells nearer the centre";
    }
  }
  EXPECT_LT(fading[0], kMomentToleranceMs) << "the centre at once";
  EXPECT_GT(fading[3], 300.0f) << "the corner a moment later";
  // The corner's start plus its 500 ms fade has to end before 1500 ms.
  EXPECT_LT(fading[3] + 500.0f, 1500.0f) << "all gone within a second and a half";
  EXPECT_NEAR(fading[4], fading[3], 2 * kStepMs) << "the background with its piece";
  EXPECT_TRUE(bv::test::FadesOut(*tracks[4], fading[4], 500, bv::test::kRemoved));
  const Track& frameTrack = *tracks[5];
  EXPECT_LT(fading[5], kMomentToleranceMs) << "the frame at once";
  EXPECT_TRUE(bv::test::FadesOut(frameTrack, fading[5], 250, bv::test::kRemoved)) << "the frame faster";
  ASSERT_TRUE(frameTrack.LastSeen().has_value());
  ASSERT_TRUE(tracks[0]->LastSeen().has_value());
  EXPECT_LT(*frameTrack.LastSeen(), *tracks[0]->LastSeen()) << "the frame gone before the centre piece";
  EXPECT_LT(fading[6], kMomentToleranceMs) << "the hint goes at once";
  EXPECT_TRUE(bv::test::FadesOut(*tracks[6], fading[6], 500, bv::test::kRemoved));
  ASSERT_EQ(banners.size(), 1u);
  const Track& banner = *banners[0];
  ASSERT_FALSE(banner.Samples().empty());
  EXPECT_NEAR(banner.Samples().front().ms, 500.0f, kMomentToleranceMs) << "the banner half a second in";
  EXPECT_TRUE(banner.DrawnOver(*tracks[3], 700.0f)) << "over the board";
}

// The monsters on the board go when the level is won, and none comes back
// during the show.
TEST_F(LevelEndShows, AWonLevelSendsItsMonstersAway) {
  // The kBackFill backgrounds keep the board unwon at setup, so the bat can be spawned before the
  // win.
  board.Setup(BlockLayout(4, 4, 8, 8, kBackFill).data());
  BvMonsterManager& monsters = *board.GetMonsters();
  monsters.SpawnMonster(kMonsterBat);
  ASSERT_EQ(monsters.GetSlot(0).kind, kMonsterBat);
  for (int c = 4; c <= 8; ++c)
    for (int r = 4; r <= 8; ++r) board.GetCell(c, r).background = kBackClear;
  Frames(100);
  ASSERT_TRUE(board.IsWon());
  EXPECT_EQ(monsters.GetSlot(0).kind, kMonsterNone);
  // These 6000 ms cover the rest of the show, so a monster that reappears would be caught.
  Frames(6000);
  for (int i = 0; i < kMonsterSlots; ++i) EXPECT_EQ(monsters.GetSlot(i).kind, kMonsterNone) << "slot " << i;
}

TEST_F(LevelEndShows, ALevelLeftDuringAShowStartsClean) {
  board.Setup(BlockLayout(4, 4, 8, 8).data());
  // After 1000 ms, step 2 is running with the music lowered, so Reset is tested in the middle of
  // the show.
  Frames(1000);
  ASSERT_EQ(board.GetLevelCompleteStep(), 2);
  ASSERT_TRUE(bv::test::ClearlyQuieter(MusicVolume(), 0.6f));
  board.Reset();
  EXPECT_TRUE(bv::test::AboutAsLoud(MusicVolume(), 0.6f)) << "the lowered music comes back";
  EXPECT_EQ(board.GetLevelCompleteStep(), 0);
  EXPECT_FLOAT_EQ(board.GetLevelCompleteTimer(), 0);

  // A no-more-moves show cut off after its shuffle, then a new level with
  // no move: its own show shuffles again.
  world.host.manager = nullptr;
  NoMoveBoard();
  board.SetNoMoreMoves();
  // 2200 ms is past the 2 s shuffle, yet the show is still busy when the next board is drawn.
  for (float t = 0; t < 2200; t += kFrameMs) board.UpdateNoMoreMoves(kFrameMs);
  ASSERT_TRUE(board.IsNoMoreMovesBusy());
  NoMoveBoard();
  EXPECT_FALSE(board.IsNoMoreMovesBusy());
  EXPECT_FLOAT_EQ(board.GetNoMoreMovesTimer(), 0);
  board.SetNoMoreMoves();
  // The 300-frame cap turns a show that never ends into a failure rather than an endless loop.
  for (int i = 0; i < 300 && board.IsNoMoreMoves(); ++i) board.UpdateNoMoreMoves(kFrameMs);
  EXPECT_FALSE(board.IsNoMoreMoves());
  EXPECT_TRUE(board.HasPossibleMove());
}

TEST_F(LevelEndShows, TheIdleWaveDoesNotRunDuringTheShows) {
  struct Case {
    const char* what;
    // Captureless lambdas convert to this plain function pointer.
    void (*startShow)(BvLayout&);
  };
  const Case cases[] = {
      {"no more moves", [](BvLayout& b) { b.SetNoMoreMoves(); }},
      {"level complete",
       [](BvLayout& b) {
         // Clearing every background on the board makes the next update find the level won.
         for (int c = 0; c < kBoardColumns; ++c)
           for (int r = 0; r < kBoardRows; ++r) b.GetCell(c, r).background = kBackClear;
       }},
  };
  world.host.manager = nullptr;
  for (const Case& c : cases) {
    // 9 s of play leave the wave 1 s from its start.
    BvLayout fresh(&world.host);
    fresh.Reset();
    board_test::RestartIdleWave(fresh);
    DrawBackgrounds(fresh, {"2222", "2222", "2222"}, 4, 4);
    DrawPieces(fresh, {"3343", "5545", "1121"}, 4, 4);
    for (float t = 0; t < 9000; t += kFrameMs) fresh.Update(kFrameMs);
    ASSERT_FALSE(fresh.IsIdleWaveActive()) << c.what;
    ASSERT_FALSE(fresh.IsNoMoreMoves()) << c.what;
    c.startShow(fresh);
    for (float t = 0; t < 2400; t += kFrameMs) {
      fresh.Update(kFrameMs);
      ASSERT_FALSE(fresh.IsIdleWaveActive()) << c.what << " at " << t << " ms of the show";
    }
    // After the show, no cell of the 4 x 3 block may be left in kAnimIdle.
    for (int col = 4; col < 8; ++col)
      for (int row = 4; row < 7; ++row)
        EXPECT_NE(fresh.GetCell(col, row).animation, kAnimIdle) << c.what;
  }
}

TEST_F(LevelEndShows, TheNoMoreMovesShowShufflesAndGivesTheBoardBack) {
  world.host.manager = nullptr;
  NoMoveBoard();
  board_test::KeepUnwon(board);
  board.SetNoMoreMoves();
  // Within a single frame the show is busy and "nomoremoves" has played.
  board.Update(kFrameMs);
  EXPECT_TRUE(board.IsNoMoreMovesBusy());
  EXPECT_TRUE(Played(world.PlayedSounds(), "nomoremoves"));
  // About 1.9 s in, the board must still have no move. A further 700 ms, 2.6 s in all, must see
  // the show over and a move available.
  for (float t = 0; t < 1900; t += kFrameMs) board.Update(kFrameMs);
  EXPECT_FALSE(board.HasPossibleMove()) << "not shuffled before 2 s";
  for (float t = 0; t < 700; t += kFrameMs) board.Update(kFrameMs);
  EXPECT_FALSE(board.IsNoMoreMoves());
  EXPECT_FALSE(board.IsNoMoreMovesBusy());
  EXPECT_TRUE(board.HasPossibleMove());
}

// No more moves: the pieces fade out (kept) from the centre outwards under a
// "nomoremoves" sign at the centre of the screen, which fades in as it
// shrinks from five times its size; at the shuffle two seconds on, the
// pieces fade back in the same order and the sign grows tenfold as it fades
// away.
TEST_F(LevelEndShows, TheNoMoreMovesSignShrinksInAndTheShuffledPiecesComeBack) {
  NoMoveBoard();
  board_test::KeepUnwon(board);
  for (int c = 4; c < 9; ++c) {
    // Each cell is set again with its own colour and kBackFill, so only what Set changes differs.
    for (int r = 4; r < 6; ++r) board.GetCell(c, r).Set(1, kBackFill, board.GetCell(c, r).colour, false);
  }
  world.RunLevel(1000.0f);  // the pieces have faded in
  // (4, 4) lies 20 units from the centre cell, (8, 5) one.
  BvLevelElement* far = board.GetCell(4, 4).GetSprite();
  BvLevelElement* near = board.GetCell(8, 5).GetSprite();
  ASSERT_NE(far, nullptr);
  ASSERT_NE(near, nullptr);
  board.SetNoMoreMoves();
  bv::test::Sampler sampler(world.manager(), Play());
  const std::vector<const Track*>& signs = sampler.FollowPicture("nomoremoves");
  const Track& farTrack = sampler.Follow(far);
  const Track& nearTrack = sampler.Follow(near);
  std::optional<float> shuffled;
  // Sampling runs every step from 0 ms to 4000 ms. shuffled records the first sample at which the
  // board has a move.
  sampler.SampleAt({0.0f});
  while (sampler.Now() < 4000.0f) {
    sampler.SampleAt({sampler.Now() + kStepMs});
    if (!shuffled && board.HasPossibleMove()) shuffled = sampler.Now();
  }
  ASSERT_TRUE(shuffled.has_value()) << "shuffled";
  EXPECT_NEAR(*shuffled, 2000.0f, kMomentToleranceMs) << "two seconds on";
  ASSERT_EQ(signs.size(), 1u);
  const Track& sign = *signs[0];
  const float shown = sign.Samples().front().ms;
  EXPECT_LT(shown, kMomentToleranceMs);
  EXPECT_EQ(sign.At(shown).at, irr::core::vector2df(0, 0)) << "at the centre of the screen";
  EXPECT_TRUE(sign.DrawnOver(farTrack, shown + kStepMs)) << "over the pieces";
  EXPECT_TRUE(bv::test::FadesIn(sign, shown, 500));
  // A sprite five times the size covers 25 times the area. The bound of 16 times (four times the
  // size) leaves room for the shrinking already begun.
  EXPECT_GT(sign.At(shown + kStepMs).Area(), 16.0f * nearTrack.At(0).Area()) << "from about five times its size";
  const Appearance settled = sign.At(*shuffled - kMomentToleranceMs);
  // The square root turns the area ratio into a size ratio, which should settle near 1.
  EXPECT_NEAR(std::sqrt(settled.Area() / nearTrack.At(0).Area()), 1.0f, 0.1f) << "down to its own size";
  // Each 100 ms the area may grow by at most 0.01, so any regrowth before the shuffle fails.
  for (float ms = shown + kStepMs; ms + 100.0f < *shuffled - kMomentToleranceMs; ms += 100.0f)
    EXPECT_LE(sign.At(ms + 100.0f).Area(), sign.At(ms).Area() + 0.01f) << ms << ": it only shrinks";
  EXPECT_TRUE(bv::test::FadesOut(sign, *shuffled, 500, bv::test::kRemoved)) << "it fades away at the shuffle";
  // Four times the settled area means more than twice its size 250 ms after the shuffle.
  EXPECT_GT(sign.At(*shuffled + 250.0f).Area(), 4.0f * settled.Area()) << "growing as it goes";
  // The pieces: out from the centre, kept hidden until the shuffle, then
  // back in the same order.
  float nearOut = -1.0f, farOut = -1.0f, nearIn = -1.0f, farIn = -1.0f;
  // Out is the first sample below 0.95 opacity. In is the first sample after the shuffle above
  // 0.05.
  for (const Track::Sample& sample : nearTrack.Samples()) {
    if (nearOut < 0.0f && sample.look.opacity < 0.95f) nearOut = sample.ms;
    if (nearIn < 0.0f && sample.ms > *shuffled && sample.look.opacity > 0.05f) nearIn = sample.ms;
  }
  for (const Track::Sample& sample : farTrack.Samples()) {
    if (farOut < 0.0f && sample.look.opacity < 0.95f) farOut = sample.ms;
    if (farIn < 0.0f && sample.ms > *shuffled && sample.look.opacity > 0.05f) farIn = sample.ms;
  }
  ASSERT_GE(nearOut, 0.0f);
  ASSERT_GE(farOut, 0.0f);
  EXPECT_LT(nearOut, kMomentToleranceMs) << "the centre at once";
  EXPECT_GT(farOut, nearOut + 2 * kStepMs) << "the farther later";
  EXPECT_LT(farOut, 500.0f) << "within a moment";
  EXPECT_TRUE(bv::test::FadesOut(nearTrack, nearOut, 500, bv::test::kKept));
  EXPECT_TRUE(bv::test::FadesOut(farTrack, farOut, 500, bv::test::kKept));
  EXPECT_TRUE(nearTrack.At(*shuffled - kStepMs).present) << "kept";
  EXPECT_TRUE(farTrack.InvisibleAt(*shuffled - kStepMs)) << "hidden until the shuffle";
  ASSERT_GE(nearIn, 0.0f);
  ASSERT_GE(farIn, 0.0f);
  EXPECT_GT(farIn, nearIn + 2 * kStepMs) << "back in the same order";
  EXPECT_LT(farIn, *shuffled + 500.0f);
  // The fade-in is checked from one step before the first visible sample, so its start is
  // included.
  EXPECT_TRUE(bv::test::FadesIn(nearTrack, nearIn - kStepMs, 500));
  EXPECT_TRUE(bv::test::FadesIn(farTrack, farIn - kStepMs, 500));
  EXPECT_TRUE(farTrack.Last().Seen());
  EXPECT_TRUE(farTrack.Last().Plain()) << "in full sight again";
}

// The time warning loops at the board's volume until the time is up.
TEST_F(LevelEndShows, TheTimeWarningLoopsAtHalfVolume) {
  board.Setup(BlockLayout(4, 4, 8, 8, 2).data());
  // Setting the time one second short and then running a 1000 ms update lands exactly on the 80 %
  // mark.
  board.SetTimeUsed(kWarningFrom - 1000);
  board.UpdateTimeGauge(1000);
  ASSERT_EQ(world.PlayCount("warning"), 1);
  EXPECT_TRUE(world.Sound("warning").repeat);
  EXPECT_TRUE(bv::test::ClearlyQuieter(world.Sound("warning").volume, 1.0f)) << "softly, as the board's sounds";
}

TEST_F(LevelEndShows, ALongFrameDoesNotSkipTheShuffle) {
  world.host.manager = nullptr;
  NoMoveBoard();
  board.SetNoMoreMoves();
  for (float t = 0; t < 1900; t += kFrameMs) board.UpdateNoMoreMoves(kFrameMs);
  // Together with the 1900 ms before it, this frame takes the timer to about 2.9 s, past 2.5 s.
  // The frame after it must still shuffle.
  board.UpdateNoMoreMoves(1000);  // the timer jumps past 2.5 s
  board.UpdateNoMoreMoves(kFrameMs);
  EXPECT_FALSE(board.IsNoMoreMoves());
  EXPECT_TRUE(board.HasPossibleMove()) << "shuffled on the way out";
}

TEST_F(LevelEndShows, TheTimeGaugeRunsDownInTimeMode) {
  board.Setup(BlockLayout(4, 4, 8, 8, 2).data());
  BvLevelElement* bar = board.GetGaugeBar();
  ASSERT_NE(bar, nullptr);
  ASSERT_TRUE(bar->IsVisible());
  // The share of the limit used after a second's frame; the bar (the test
  // world's picture is 420 pixels high) loses as much from its top.
  for (const float used : {1000.0f / kTimeLimitMs, 0.5f, 0.75f}) {
    board.SetTimeUsed(used * kTimeLimitMs - 1000);
    board.UpdateTimeGauge(1000);
    EXPECT_FLOAT_EQ(world.host.stats.gaugeLeft, (1 - used) * kTimeLimitMs) << used;
    // For used 0.5, v is 210: the top edge moves to 210 and the bar's local Y to -105, half the
    // height lost.
    const float v = 420 * used;
    const irr::core::recti rect = bar->GetCurrentSprite()->GetSourceRect();
    EXPECT_EQ(rect.UpperLeftCorner.Y, int(v)) << used;
    EXPECT_EQ(rect.LowerRightCorner, irr::core::vector2di(90, 420)) << used << ": the bottom stays";
    EXPECT_NEAR(bar->GetLocalPosition().Y, -v / 2.0f, 1e-3f) << used;
  }
  EXPECT_FALSE(board.IsWarningPlayed());
  board.SetTimeUsed(kWarningFrom - 1000);
  board.UpdateTimeGauge(1000);
  EXPECT_TRUE(board.IsWarningPlayed()) << "from 80 %";
  EXPECT_TRUE(g_SoundManager->IsSoundPlaying("warning"));
  // A second update past the warning point must not start the warning again: it still counts once.
  board.UpdateTimeGauge(1000);
  const std::vector<std::string> sounds = world.PlayedSounds();
  EXPECT_EQ(std::count(sounds.begin(), sounds.end(), "warning"), 1);
  EXPECT_TRUE(world.host.guis.empty());
  // 10 ms short of the limit, a 16 ms frame crosses it. That adds one gui and stops the warning.
  board.SetTimeUsed(kTimeLimitMs - 10);
  board.UpdateTimeGauge(16);
  ASSERT_EQ(world.host.guis.size(), 1u);
  EXPECT_EQ(world.host.guis[0].n, 10);
  EXPECT_EQ(world.host.guis[0].mode, 1);
  EXPECT_FALSE(g_SoundManager->IsSoundPlaying("warning"));
}

TEST_F(LevelEndShows, AShortenedLimitHoldsForEveryLevelSetUpAfterwards) {
  // The limit is set before any Setup, and each of the two setups has to keep it.
  board.SetLevelTimeLimit(5000);
  for (int level = 0; level < 2; ++level) {
    board.Setup(BlockLayout(4, 4, 8, 8, 2).data());
    EXPECT_EQ(board.GetTimeLimit(), 5000.0f);
    board.UpdateTimeGauge(3000);
    EXPECT_FLOAT_EQ(world.host.stats.gaugeLeft, 2000);
    // The host's guis carry over between levels, so each level adds exactly one, at time up.
    EXPECT_EQ(world.host.guis.size(), size_t(level));
    board.UpdateTimeGauge(2000);
    ASSERT_EQ(world.host.guis.size(), size_t(level + 1));
    EXPECT_EQ(world.host.guis[level].n, 10) << "time's up at the shortened limit";
  }
}

TEST_F(LevelEndShows, WithTimeModeOffTheGaugeHidesAndPlayTimeCounts) {
  board.Setup(BlockLayout(4, 4, 8, 8, 2).data());
  // timeMode is turned off after Setup. The gauge still counts down the play time, but time used
  // stays 0.
  world.host.profile.timeMode = 0;
  board.UpdateTimeGauge(1000);
  EXPECT_FALSE(board.GetGaugeBar()->IsVisible());
  EXPECT_FLOAT_EQ(board.GetTimeUsed(), 0);
  EXPECT_FLOAT_EQ(board.GetPlayTimeTotal(), 1000);
  EXPECT_FLOAT_EQ(world.host.stats.gaugeLeft, kTimeLimitMs - 1000);
  // A 700000 ms frame takes the gauge below zero, where it must clamp at 0 without adding a gui.
  board.UpdateTimeGauge(700000);
  EXPECT_FLOAT_EQ(world.host.stats.gaugeLeft, 0) << "never below 0";
  EXPECT_TRUE(world.host.guis.empty());
}

TEST_F(LevelEndShows, TheWinStopsTheWarning) {
  board.Setup(BlockLayout(4, 4, 8, 8, 2).data());
  // Far past the limit, a single 16 ms frame leaves the warning playing. The win must then stop
  // it.
  board.SetTimeUsed(500000);
  board.UpdateTimeGauge(16);
  ASSERT_TRUE(g_SoundManager->IsSoundPlaying("warning"));
  for (int c = 4; c <= 8; ++c) {
    for (int r = 4; r <= 8; ++r) board.GetCell(c, r).background = kBackClear;
  }
  board.CheckLevelWon();
  EXPECT_FALSE(g_SoundManager->IsSoundPlaying("warning"));
}

}  // namespace
