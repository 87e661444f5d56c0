/*
 * Tests the player store's hiscore table and profile slots, and the profile's walk through worlds
 * and levels. A FixedClock is installed as the random source, so the keys that profiles take from
 * the wall clock are known numbers. SetUp installs that clock and resets the store, and TearDown
 * removes it again. Each test then drives the store through public calls (AddHiscore,
 * SubmitScores, SelectProfile, DeleteProfile) and compares the table's scores and keys in order.
 * The last three tests use BvProfile alone.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "engine/platform/random_source.h"
#include "game/core/player_store.h"

namespace {

// Fixed clock, so profile keys are known.
class FixedClock : public bv::RandomSource {
 public:
  explicit FixedClock(int64_t seconds) : m_Seconds(seconds) {}
  // Seeding is ignored and Next always gives 0, so nothing random can move a result.
  void Seed(uint32_t) override {}
  int Next() override { return 0; }
  // Tests change m_Seconds between calls, so profiles named one after another get distinct keys,
  // for example 1000 for Ann and 2000 for Bob.
  int64_t WallClockSeconds() override { return m_Seconds; }
  int64_t m_Seconds;
};

class PlayerStoreTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The store reads its keys through this source, so the clock must be installed before any
    // profile is named.
    bv::SetRandomSource(&clock);
    store.Reset();
  }
  // The clock is a fixture member and dies with the test, so the pointer is cleared before later
  // tests run.
  void TearDown() override { bv::SetRandomSource(nullptr); }

  // Scores and Keys are compared together so that an entry at the right place but with the wrong
  // owner still fails.
  std::vector<int> Scores() const {
    std::vector<int> out;
    for (const BvHiscoreEntry& e : store.hiscores) out.push_back(e.score);
    return out;
  }
  std::vector<int> Keys() const {
    std::vector<int> out;
    for (const BvHiscoreEntry& e : store.hiscores) out.push_back(e.key);
    return out;
  }

  FixedClock clock{1000};
  BvPlayerStore store;
};

// The default table: ten descending scores whose keys are 0..9 in table order.
const std::vector<int> kDefaultScores = {100000, 50000, 30000, 20000, 10000,
                                         5000,   4000,  3000,  2000,  1000};

TEST_F(PlayerStoreTest, ResetGivesDefaultTableAndFreeProfiles) {
  EXPECT_EQ(Scores(), kDefaultScores);
  EXPECT_EQ(Keys(), (std::vector<int>{0, 1, 2, 3, 4, 5, 6, 7, 8, 9}));
  for (const BvHiscoreEntry& e : store.hiscores) EXPECT_STREQ(e.name, "Brasvolt");
  EXPECT_EQ(store.current, -1);
  EXPECT_FALSE(store.HasCurrentProfile());
  EXPECT_EQ(store.GetCurrentProfile(), nullptr);
  for (const BvProfile& p : store.profiles) {
    EXPECT_TRUE(p.IsFree());
    EXPECT_EQ(p.showHints, 1);
    EXPECT_EQ(p.timeMode, 1);
  }
  // A fresh profile (score 0) enters nothing.
  store.SubmitScores();
  EXPECT_EQ(Scores(), kDefaultScores);
}

// Each case starts from a reset table and applies its (score, key) adds in order, all under the
// name "Ann".
TEST_F(PlayerStoreTest, AddHiscoreCases) {
  struct Case {
    const char* what;
    std::vector<std::pair<int, int>> adds;  // (score, key) in order
    std::vector<int> scores;
    std::vector<int> keys;
  };
  // For example, 30000 under key 50 is placed ahead of the existing 30000 (key 2), and the last
  // default entry, 1000 with key 9, falls off the end.
  const std::vector<Case> cases = {
      {"below the table: unchanged", {{999, 50}}, kDefaultScores, {0, 1, 2, 3, 4, 5, 6, 7, 8, 9}},
      {"equal score goes before the entry",
       {{30000, 50}},
       {100000, 50000, 30000, 30000, 20000, 10000, 5000, 4000, 3000, 2000},
       {0, 1, 50, 2, 3, 4, 5, 6, 7, 8}},
      {"same key, same score twice: unchanged after the first",
       {{4500, 50}, {4500, 50}},
       {100000, 50000, 30000, 20000, 10000, 5000, 4500, 4000, 3000, 2000},
       {0, 1, 2, 3, 4, 5, 50, 6, 7, 8}},
      {"same key, higher score: moves up, those between shift by one",
       {{4500, 50}, {25000, 50}},
       {100000, 50000, 30000, 25000, 20000, 10000, 5000, 4000, 3000, 2000},
       {0, 1, 2, 50, 3, 4, 5, 6, 7, 8}},
      {"same key, lower score: the better entry stays, nothing is lost",
       {{25000, 50}, {4500, 50}},
       {100000, 50000, 30000, 25000, 20000, 10000, 5000, 4000, 3000, 2000},
       {0, 1, 2, 50, 3, 4, 5, 6, 7, 8}},
      {"top score", {{200000, 77}},
       {200000, 100000, 50000, 30000, 20000, 10000, 5000, 4000, 3000, 2000},
       {77, 0, 1, 2, 3, 4, 5, 6, 7, 8}},
  };
  for (const Case& c : cases) {
    store.Reset();
    for (auto [score, key] : c.adds) store.AddHiscore(score, "Ann", key);
    EXPECT_EQ(Scores(), c.scores) << c.what;
    EXPECT_EQ(Keys(), c.keys) << c.what;
  }
}

// A hidden-object level's hint penalty can lower a profile's score between
// two saves: the table keeps the game's better entry, holds each key once
// and loses no other entry, wherever the lower score would fall.
TEST_F(PlayerStoreTest, SubmitScoresWithALoweredScore) {
  // The lowered score is placed in turn just under the kept entry, among the lower defaults, below
  // the whole table, and below zero.
  for (int lowered : {24500, 3500, 500, -1500}) {
    store.Reset();
    clock.m_Seconds = 1000;
    store.SelectProfile(0, "Ann");
    clock.m_Seconds = 2000;
    store.SelectProfile(1, "Bob");
    store.profiles[0].score = 25000;
    store.profiles[1].score = 4500;
    store.SubmitScores();
    const std::vector<int> scores = Scores();
    const std::vector<int> keys = Keys();
    // Ann's 25000 (key 1000) lands after 30000, and Bob's 4500 (key 2000) lands after 5000. The
    // defaults 2000 and 1000 drop out.
    ASSERT_EQ(keys, (std::vector<int>{0, 1, 2, 1000, 3, 4, 5, 2000, 6, 7}));

    store.profiles[0].score = lowered;
    // Resubmitting with the lower score must leave both vectors exactly as they were.
    store.SubmitScores();
    EXPECT_EQ(Scores(), scores) << "Ann lowered to " << lowered;
    EXPECT_EQ(Keys(), keys) << "Ann lowered to " << lowered;

    // Her score grows past the kept entry again: the entry moves up.
    store.profiles[0].score = 40000;
    store.SubmitScores();
    // At 40000, key 1000 rises above 30000 to index 2. Its old entry at index 3 is gone, so the
    // key still appears once and no default is lost.
    EXPECT_EQ(Keys(), (std::vector<int>{0, 1, 1000, 2, 3, 4, 5, 2000, 6, 7})) << lowered;
    EXPECT_EQ(store.hiscores[2].score, 40000);
  }
}

TEST_F(PlayerStoreTest, AddHiscoreKeepsAtMostTwentyFourCharacters) {
  // A 26-letter name keeps its first 24 letters, and index 24 holds the terminator.
  store.AddHiscore(500000, "ABCDEFGHIJKLMNOPQRSTUVWXYZ", 42);
  EXPECT_EQ(std::string(store.hiscores[0].name), "ABCDEFGHIJKLMNOPQRSTUVWX");
  EXPECT_EQ(store.hiscores[0].name[24], '\0');
}

TEST_F(PlayerStoreTest, SelectProfileNamesWithClockKey) {
  // 0x1'2345'6789 cut to its low 32 bits gives 0x23456789.
  clock.m_Seconds = 0x1'2345'6789LL;  // only the low 32 bits are kept
  store.SelectProfile(2, "Mira");
  EXPECT_EQ(store.current, 2);
  EXPECT_STREQ(store.profiles[2].name, "Mira");
  EXPECT_EQ(store.profiles[2].key, 0x23456789);
  store.profiles[2].score = 70;
  store.SelectProfile(1, nullptr);  // selecting leaves the profile as it is
  EXPECT_EQ(store.current, 1);
  EXPECT_TRUE(store.profiles[1].IsFree());
  // Slot 4 and slot -1 lie outside slots 0..3 and are ignored, so current stays at 1.
  store.SelectProfile(4, "X");
  store.SelectProfile(-1, "X");
  EXPECT_EQ(store.current, 1);
}

// Naming a slot starts a new profile there: nothing of the slot's earlier
// player (a deleted one's leftovers, an overwritten one's progress) stays.
TEST_F(PlayerStoreTest, NamingASlotStartsANewProfile) {
  store.SelectProfile(2, "Old");
  BvProfile& profile = store.profiles[2];
  profile.world = 4;
  profile.level = 7;
  profile.score = 12345;
  profile.matches = 99;
  profile.completedGames = 1;
  profile.seenTips = 0xFF;
  profile.showHints = 0;
  std::memset(profile.achievements, 1, sizeof(profile.achievements));
  // A new clock value makes the fresh key, 777, distinguishable from the old player's key.
  clock.m_Seconds = 777;
  store.SelectProfile(2, "New");
  // A reset profile with cleared achievements gives the defaults that the reused slot must match.
  BvProfile fresh;
  fresh.Reset();
  fresh.ClearAchievements();
  EXPECT_STREQ(profile.name, "New");
  EXPECT_EQ(profile.key, 777);
  EXPECT_EQ(profile.world, 0);
  EXPECT_EQ(profile.level, 0);
  EXPECT_EQ(profile.score, 0);
  EXPECT_EQ(profile.matches, 0);
  EXPECT_EQ(profile.completedGames, 0);
  EXPECT_EQ(profile.seenTips, fresh.seenTips);
  EXPECT_EQ(profile.showHints, fresh.showHints);
  EXPECT_EQ(std::memcmp(profile.achievements, fresh.achievements, sizeof(fresh.achievements)), 0);
}

TEST_F(PlayerStoreTest, DeleteProfileMovesLaterProfilesDown) {
  store.SelectProfile(0, "A");
  store.SelectProfile(1, "B");
  store.SelectProfile(2, "C");
  // The expectation at index 1 shows that deleting enters B's 60000 under key 11 into the table,
  // between 100000 and 50000.
  store.profiles[1].score = 60000;
  store.profiles[1].key = 11;
  store.DeleteProfile(1);
  EXPECT_STREQ(store.profiles[0].name, "A");
  EXPECT_STREQ(store.profiles[1].name, "C");
  EXPECT_TRUE(store.profiles[2].IsFree());
  EXPECT_TRUE(store.profiles[3].IsFree());
  // Current was 2: a free slot after the move, so it steps back to 1.
  EXPECT_EQ(store.current, 1);
  // The deleted player's game stays in the hiscores.
  EXPECT_EQ(store.hiscores[1].key, 11);
  EXPECT_EQ(store.hiscores[1].score, 60000);
}

TEST_F(PlayerStoreTest, DeleteProfileKeepsTheSamePlayerCurrent) {
  struct Case {
    int deleted;
    int current;
    int expectedCurrent;
    const char* expectedName;
  };
  // Four players A..D; deleting below the current one moves it down a slot.
  const Case cases[] = {
      {0, 2, 1, "C"}, {1, 3, 2, "D"}, {0, 1, 0, "B"},  // below: follows its player
      {3, 1, 1, "B"}, {2, 0, 0, "A"},                   // above: unchanged
      {3, 3, 2, "C"},                                   // the current, last: steps back
  };
  for (const Case& c : cases) {
    store.Reset();
    // Naming A..D in slots 0..3 leaves current at 3, so the next line sets the case's current.
    for (int i = 0; i < 4; ++i) store.SelectProfile(i, std::string(1, char('A' + i)).c_str());
    store.SelectProfile(c.current, nullptr);
    store.DeleteProfile(c.deleted);
    EXPECT_EQ(store.current, c.expectedCurrent) << "delete " << c.deleted << " of current " << c.current;
    ASSERT_NE(store.GetCurrentProfile(), nullptr);
    EXPECT_STREQ(store.GetCurrentProfile()->name, c.expectedName);
  }
}

TEST_F(PlayerStoreTest, DeleteOnlyProfileAndIgnoredIndices) {
  store.SelectProfile(0, "A");
  store.DeleteProfile(0);
  // Deleting the only player leaves current at 0 on a free slot, and GetCurrentProfile still
  // returns that slot rather than nullptr.
  EXPECT_EQ(store.current, 0);
  EXPECT_TRUE(store.profiles[0].IsFree());
  EXPECT_EQ(store.GetCurrentProfile(), &store.profiles[0]);
  store.SelectProfile(0, "A");
  store.DeleteProfile(4);
  store.DeleteProfile(-1);
  // Slot 3 is free here, so deleting it changes nothing.
  store.DeleteProfile(3);  // free slot: nothing moves
  EXPECT_STREQ(store.profiles[0].name, "A");
}

TEST(ProfileTest, NextLevelAndLayoutIndexOverWorlds) {
  BvProfile p;
  p.Reset();
  // Walk the whole game: 6 worlds x 11 levels.
  std::vector<int> layouts;
  for (int step = 0; step < 66; ++step) {
    EXPECT_EQ(p.GetWorld(), step / 11);
    EXPECT_EQ(p.GetLevel(), step % 11);
    // Level 1 of every world is the hidden-object level, and all the others are swap levels.
    EXPECT_EQ(p.IsHiddenLevel(), step % 11 == 1);
    EXPECT_EQ(p.IsSwapLevel(), step % 11 != 1);
    // Hidden-object levels give a negative layout index, which the filter below drops.
    layouts.push_back(p.GetLayoutIndex());
    p.NextLevel();
  }
  // After 66 NextLevel calls the profile stands at world 6, level 0.
  EXPECT_EQ(p.GetWorld(), 6);
  EXPECT_EQ(p.GetLevel(), 0);
  // Board levels of world W use layouts 10W..10W+9, each once, in order.
  std::vector<int> boards;
  for (int index : layouts)
    if (index >= 0) boards.push_back(index);
  ASSERT_EQ(boards.size(), 60u);
  for (int i = 0; i < 60; ++i) EXPECT_EQ(boards[i], i);
  struct Case { int world, level, layout; };
  // For world 2: level 0 uses layout 20, level 2 uses 21 because level 1 takes no layout, level 10
  // uses 29, and the hidden level 1 gives -1.
  for (Case c : {Case{2, 0, 20}, Case{2, 2, 21}, Case{2, 10, 29}, Case{2, 1, -1}}) {
    p.world = c.world;
    p.level = c.level;
    EXPECT_EQ(p.GetLayoutIndex(), c.layout) << "world " << c.world << " level " << c.level;
  }
}

// CompleteGame counts the finished game, restarts at world 0, level 0 with score 0, and takes its
// new key from the clock's 5555 seconds.
TEST(ProfileTest, CompleteGameStartsNewGameWithNewKey) {
  FixedClock clock(5555);
  bv::SetRandomSource(&clock);
  BvProfile p;
  p.Reset();
  p.world = 6;
  p.score = 123;
  p.key = 1;
  p.CompleteGame();
  bv::SetRandomSource(nullptr);
  EXPECT_EQ(p.completedGames, 1);
  EXPECT_EQ(p.world, 0);
  EXPECT_EQ(p.level, 0);
  EXPECT_EQ(p.score, 0);
  EXPECT_EQ(p.key, 5555);
}

// Reset clears the name and seenTips but keeps the achievement bytes: for group 0, achievement 5
// reads achievements[5].
TEST(ProfileTest, ResetKeepsAchievementFlags) {
  BvProfile p;
  p.ClearAchievements();
  p.achievements[5] = 1;
  p.seenTips = 7;
  p.SetName("Zed");
  p.Reset();
  EXPECT_TRUE(p.HasAchievement(0, 5));
  EXPECT_FALSE(p.HasAchievement(0, 4));
  EXPECT_EQ(p.seenTips, 0u);
  EXPECT_TRUE(p.IsFree());
}

}  // namespace
