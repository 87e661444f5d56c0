// Monsters: which kind comes, spawning, each kind's action on the board,
// the gauges, clicks, hits and kills.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <memory>
#include <optional>
#include <set>

#include "board/board_grid.h"
#include "engine/level/behavior.h"
#include "engine/level/element.h"
#include "engine/level/fade_behaviors.h"
#include "engine/level/level.h"
#include "engine/level/level_element.h"
#include "engine/level/motion_behaviors.h"
#include "game/board/board_placement.h"
#include "game/board/layout.h"
#include "game/board/monster_manager.h"
#include "game/core/layout_bank.h"
#include "game/core/tip_bits.h"
#include "support/board_world.h"
#include "support/fades.h"
#include "support/list_items.h"
#include "support/sampler.h"

namespace {

using board_test::DrawBackgrounds;
using board_test::DrawLocks;
using board_test::DrawPieces;
using board_test::Rows;
using bv::test::Appearance;
using bv::test::Track;

constexpr float kStepMs = bv::test::kSampleFrameMs;
using bv::test::kMomentToleranceMs;
constexpr float kQuarterTurn = 3.14159265f / 2;

std::string SourceName(const BvLevelElement* element) {
  return element && element->GetSourceElement() ? element->GetSourceElement()->GetNameString() : "";
}

// A board with level elements, a layouts bank (layout 0 being played) and
// a scripted random source (0 once its values run out).
struct MonsterWorld {
  MonsterWorld() : board(&world.host), bank(std::make_unique<BvLayoutBank>()), install(&random) {
    board.Reset();
    world.host.bank = bank.get();
    world.host.layoutIndex = 0;
  }
  BvMonsterManager& monsters() { return *board.GetMonsters(); }
  // Board states the conditions read: a cage, five backfills, locks.
  void AddCage(int column = 8, int row = 6) { board.GetCell(column, row).background = kBackCage; }
  void AddBackfills(int n = 5) {
    for (int i = 0; i < n; ++i) board.GetCell(i, 12).background = kBackFill;
  }
  void AddLocks(int n) {
    for (int i = 0; i < n; ++i) board.GetCell(i, 11).lockCounter = 1;
  }
  // A monster of the kind in the next free slot, standing still on a cell.
  BvMonsterSlot& Place(int kind, int column, int row, float dx = 0.0f) {
    monsters().SpawnMonster(kind);
    for (int i = kMonsterSlots - 1; i >= 0; --i) {
      BvMonsterSlot& slot = monsters().GetSlot(i);
      if (slot.kind != kind) continue;
      slot.body->ClearBehaviors();
      slot.body->SetPosition(CellToScreen(column, row) + irr::core::vector2df(dx, 0.0f));
      return slot;
    }
    ADD_FAILURE() << "no slot took the monster";
    return monsters().GetSlot(0);
  }
  void SetLayoutCode(int column, int row, int back) { bank->SetCell(0, column, row, BvLayoutCell{back, 1}); }

  bv::test::BoardWorld world;
  BvLayout board;
  std::unique_ptr<BvLayoutBank> bank;
  bv::test::ScriptedRandom random;
  bv::test::ScopedRandom install;
};

// One frame of the monsters' play: their manager's update, then the level
// pass (bodies, behaviours, removals).
bv::test::Sampler::Step MonsterFrames(MonsterWorld& m) {
  return [&m](float ms) {
    m.monsters().UpdateMonsters(ms);
    m.world.RunLevel(ms);
  };
}

// The element's looks frame by frame over the monsters' play, from now until
// the moment untilMs.
Track Sampled(MonsterWorld& m, BvLevelElement* element, float untilMs) {
  bv::test::Sampler sampler(m.world.manager(), MonsterFrames(m), kStepMs);
  const Track& track = sampler.Follow(element);
  sampler.SampleEveryFrameUntil(untilMs);
  return track;
}

TEST(MonsterChoice, TheWorldsCandidatesShuffledFromTheStartIndex) {
  // With every draw 0 the shuffle moves the first candidate to the end:
  // {a, b, c, d} becomes {b, c, d, a}; each world's list is spelled out.
  struct Case {
    int world;
    bool expert;
    uint32_t start;
    int kind;
    uint32_t startAfter;
  };
  const Case cases[] = {
      {0, false, 0, kMonsterTurtle, 0},       // {5, 3}
      {0, false, 1, kMonsterBat, 1},
      {0, true, 0, kMonsterCrab, 0},          // {1, 5, 4, 3}
      {1, false, 0, kMonsterBat, 0},          // {3, 5, 4, 1}
      {1, false, 2, kMonsterStrongBat, 2},
      {1, false, 3, kMonsterCrab, 3},
      {4, false, 4, kMonsterStrongCrab, 4},   // {3, 5, 4, 6, 2, 1}
      {4, false, 9, kMonsterStrongTurtle, 3}, // positions taken modulo the length
      {6, false, 0, kMonsterNone, 0},         // the game is finished: none
  };
  for (const Case& c : cases) {
    MonsterWorld m;
    m.AddCage();
    m.AddBackfills();
    m.world.host.profile.world = c.world;
    m.world.host.expert = c.expert;
    m.monsters().SetStartIndex(c.start);
    EXPECT_EQ(m.monsters().ChooseKind(), c.kind) << "world " << c.world << " start " << c.start;
    if (c.kind != kMonsterNone) {
      EXPECT_EQ(m.monsters().GetStartIndex(), c.startAfter) << "world " << c.world << " start " << c.start;
    }
  }
}

// Which kinds each world (and world 0 in expert mode) may bring, and how
// many slots may be taken (alive or waiting) before none comes.
TEST(MonsterChoice, EachWorldHasItsKindsAndItsLimit) {
  struct Case {
    int world;
    bool expert;
    std::set<int> kinds;
    int limit;
  };
  const Case cases[] = {
      {0, false, {kMonsterBat, kMonsterTurtle}, 2},
      {0, true, {kMonsterBat, kMonsterCrab, kMonsterTurtle, kMonsterStrongBat}, 3},
      {1, false, {kMonsterCrab, kMonsterBat, kMonsterTurtle, kMonsterStrongBat}, 3},
      {2, false, {kMonsterCrab, kMonsterBat, kMonsterTurtle, kMonsterStrongBat, kMonsterStrongTurtle}, 3},
      {3, false, {kMonsterCrab, kMonsterBat, kMonsterTurtle, kMonsterStrongBat, kMonsterStrongTurtle}, 4},
      {4, false, {kMonsterCrab, kMonsterBat, kMonsterTurtle, kMonsterStrongBat, kMonsterStrongTurtle, kMonsterStrongCrab}, 4},
      {5, false, {kMonsterCrab, kMonsterBat, kMonsterTurtle, kMonsterStrongBat, kMonsterStrongTurtle, kMonsterStrongCrab}, 4},
  };
  for (const Case& c : cases) {
    MonsterWorld m;
    m.AddCage();
    m.AddBackfills();
    m.world.host.profile.world = c.world;
    m.world.host.expert = c.expert;
    std::set<int> kinds;
    for (uint32_t start = 0; start < 6; ++start) {
      m.monsters().SetStartIndex(start);
      kinds.insert(m.monsters().ChooseKind());
    }
    EXPECT_EQ(kinds, c.kinds) << "world " << c.world << (c.expert ? " expert" : "");
    for (int i = 0; i < c.limit - 1; ++i) m.monsters().GetSlot(i).respawnTimer = 1000.0f;
    EXPECT_NE(m.monsters().ChooseKind(), kMonsterNone) << "world " << c.world << ": one slot short of the limit";
    m.monsters().GetSlot(c.limit - 1).respawnTimer = 1000.0f;
    EXPECT_EQ(m.monsters().ChooseKind(), kMonsterNone) << "world " << c.world << ": at the limit";
  }
}

TEST(MonsterChoice, TheBoardAndTheSlotsDecideWhichKindsMayCome) {
  struct Case {
    const char* what;
    int world;
    bool cage;
    int backfills;
    int locks;
    std::vector<int> alive;  // kinds alive in slots 0..
    int waiting;             // further slots waiting to reopen
    int kind;
  };
  const Case cases[] = {
      {"world 0: a bat needs five backfills or blockers", 0, false, 4, 0, {}, 0, kMonsterNone},
      {"world 0: five are enough", 0, false, 5, 0, {}, 0, kMonsterBat},
      {"world 0: a turtle needs a cage", 0, true, 0, 0, {}, 0, kMonsterTurtle},
      {"world 0: at most two slots alive or waiting", 0, true, 5, 0, {kMonsterBat}, 1, kMonsterNone},
      {"a kind alive is not chosen again", 0, true, 0, 0, {kMonsterTurtle}, 0, kMonsterNone},
      {"the other kind still may come", 0, true, 5, 0, {kMonsterTurtle}, 0, kMonsterBat},
      {"three locked cells keep crabs away", 1, false, 0, 3, {}, 0, kMonsterNone},
      {"two locked cells do not", 1, false, 0, 2, {}, 0, kMonsterCrab},
  };
  for (const Case& c : cases) {
    MonsterWorld m;
    if (c.cage) m.AddCage();
    m.AddBackfills(c.backfills);
    m.AddLocks(c.locks);
    m.world.host.profile.world = c.world;
    int slot = 0;
    for (int kind : c.alive) m.monsters().GetSlot(slot++).kind = kind;
    for (int i = 0; i < c.waiting; ++i) m.monsters().GetSlot(slot++).respawnTimer = 1000.0f;
    EXPECT_EQ(m.monsters().ChooseKind(), c.kind) << c.what;
  }
}

// A bat starts on a random cell holding a piece and flies, cell after cell,
// over the ten cells it picked, in their order, a leg every few seconds, and
// round again; it comes with its tip and its "monsterappear" sound.
TEST(MonsterSpawn, ABatFliesFromARandomCellOverTheCellsItPicked) {
  MonsterWorld m;
  DrawPieces(m.board, Rows(kBoardRows, std::string(kBoardColumns, '1')));
  // The first action after 1234 ms, the start (5, 6), then ten cells.
  const std::vector<std::pair<int, int>> cells = {{2, 2}, {9, 3}, {14, 8}, {6, 11}, {1, 7},
                                                  {12, 1}, {8, 9}, {3, 4}, {15, 11}, {10, 5}};
  m.random.Push({1234, 5, 6});
  for (const auto& cell : cells) m.random.Push({cell.first, cell.second});
  m.monsters().SpawnMonster(kMonsterBat);
  const BvMonsterSlot& bat = m.monsters().GetSlot(0);
  ASSERT_EQ(bat.kind, kMonsterBat);
  ASSERT_NE(bat.body, nullptr);
  EXPECT_EQ(SourceName(bat.body), "bat");
  EXPECT_FLOAT_EQ(bat.elapsed, 1234.0f);
  EXPECT_EQ(bat.body->GetPosition(), CellToScreen(5, 6));
  ASSERT_EQ(m.world.host.tips.size(), 1u);
  EXPECT_EQ(m.world.host.tips[0].first, kTipBat);
  EXPECT_TRUE(m.world.Played("monsterappear"));

  // Where the bat passes: the moment it comes nearest each cell.
  bv::test::Sampler sampler(m.world.manager(), MonsterFrames(m), kStepMs);
  const Track& flight = sampler.Follow(bat.body);
  const float lap = 60000.0f;
  sampler.SampleEveryFrameUntil(lap);
  std::vector<irr::core::vector2df> stops{CellToScreen(5, 6)};
  for (const auto& cell : cells) stops.push_back(CellToScreen(cell.first, cell.second));
  float previous = -1.0f;
  size_t reached = 0;
  for (const Track::Sample& sample : flight.Samples()) {
    if (reached == stops.size()) break;
    const irr::core::vector2df target = stops[(reached + 1) % stops.size()];
    if ((sample.look.at - target).getLength() > 1.0f) continue;
    EXPECT_GT(sample.ms, previous + 1000.0f) << "leg " << reached << " takes a while";
    EXPECT_LT(sample.ms, previous + 10000.0f) << "leg " << reached << " comes within seconds";
    previous = sample.ms;
    ++reached;
  }
  EXPECT_EQ(reached, stops.size()) << "over every cell in turn, then back to its start";
}

// How much bigger than a board piece a monster is drawn.
enum class Size { kSmaller, kAbout, kLarger };

bool Purple(const irr::video::SColor& c) {
  return std::min(c.getRed(), c.getBlue()) > c.getGreen() + 100u;
}
bool Warm(const irr::video::SColor& c) { return c.getRed() > c.getBlue() + 40u; }
bool Bluish(const irr::video::SColor& c) {
  return c.getBlue() > std::max(c.getRed(), c.getGreen()) + 40u;
}

// A newborn monster of the kind, one frame after it came: its look.
Appearance Newborn(int kind) {
  MonsterWorld m;
  DrawPieces(m.board, {"1"}, 5, 6);
  m.AddCage(8, 6);
  m.random.Push({0, 5, 6});
  m.monsters().SpawnMonster(kind);
  m.monsters().UpdateMonsters(kStepMs);
  m.world.RunLevel(kStepMs);
  return bv::test::LookOf(m.monsters().GetSlot(0).body);
}

// What a player sees of each kind, from the moment it comes to the moment it
// falls away: its picture over the pieces and their chains; its size against
// a piece, a strong form larger than the plain one and tinted; its life
// gauge just above it, the bar over its frame; the "monsterappear" burst
// where it comes, with its sound; the kind's tip; how fast it goes from one
// point of its way to the next and how fast it moves its limbs; how long it
// lives (longer in expert mode); and at its end, debris of its own size and
// colour thrown off the board, spinning, that fades away.
TEST(MonsterLooks, EachKindComesLivesAndFallsAwayWithItsOwnLook) {
  struct Case {
    const char* what;
    int kind;
    bool expert;
    const char* picture;
    Size size;
    int plainForm;                              // kMonsterNone: the plain form itself
    bool (*tint)(const irr::video::SColor&);   // null: plain
    int tip;
    int pace;  // the faster it goes from point to point, the higher
    float lifeMs;
  };
  const Case cases[] = {
      {"crab", kMonsterCrab, false, "crabs", Size::kSmaller, kMonsterNone, nullptr, kTipCrab, 2, 50000},
      {"strong crab", kMonsterStrongCrab, false, "crabs", Size::kLarger, kMonsterCrab, Purple, kTipCrab, 2, 50000},
      {"bat", kMonsterBat, false, "bat", Size::kAbout, kMonsterNone, nullptr, kTipBat, 3, 50000},
      {"strong bat", kMonsterStrongBat, false, "bat", Size::kLarger, kMonsterBat, Warm, kTipBat, 3, 50000},
      {"turtle", kMonsterTurtle, false, "turtle", Size::kSmaller, kMonsterNone, nullptr, kTipTurtle, 1, 60000},
      {"strong turtle", kMonsterStrongTurtle, false, "turtle", Size::kAbout, kMonsterTurtle, Bluish, kTipTurtle, 1,
       70000},
      {"strong crab in expert mode", kMonsterStrongCrab, true, "crabs", Size::kLarger, kMonsterCrab, Purple, kTipCrab,
       2, 60000},
  };
  std::map<int, float> legs;  // pace: the time from the start to the first point of the way
  std::map<std::string, int> limbs;  // animation frames shown in its first second
  for (const Case& c : cases) {
    const Appearance plain = c.plainForm == kMonsterNone ? Appearance() : Newborn(c.plainForm);
    MonsterWorld m;
    m.world.host.expert = c.expert;
    for (const char* picture : {"crabs", "bat", "turtle"}) m.world.AnimateTemplate(picture, 1, 8, 10.0f);
    // Crabs and bats start on the piece at (5, 6) and make for (0, 0); a
    // turtle circles the cage at (8, 6).
    DrawPieces(m.board, {"1"}, 0, 0);
    m.board.GetCell(5, 6).lockCounter = 1;
    m.board.GetCell(5, 6).Set(1, kBackClear, 2, false);
    BvLevelElement* piece = m.board.GetCell(5, 6).GetSprite();
    BvLevelElement* chain = m.board.GetCell(5, 6).GetLockSprite();
    ASSERT_NE(piece, nullptr);
    ASSERT_NE(chain, nullptr);
    m.AddCage(8, 6);
    m.random.Push({0, 5, 6});
    m.world.ClearSounds();
    m.monsters().SpawnMonster(c.kind);
    const BvMonsterSlot& slot = m.monsters().GetSlot(0);
    ASSERT_EQ(slot.kind, c.kind) << c.what;
    BvLevelElement* body = slot.body;
    ASSERT_NE(body, nullptr) << c.what;
    const irr::core::vector2df start = body->GetPosition();
    const std::vector<BvLevelElement*> bursts = m.world.Elements("monsterappear");
    ASSERT_EQ(bursts.size(), 1u) << c.what;

    bv::test::Sampler sampler(m.world.manager(), MonsterFrames(m), kStepMs);
    const Track& monster = sampler.Follow(body);
    const Track& frame = sampler.Follow(slot.gaugeBack);
    const Track& bar = sampler.Follow(slot.gauge);
    const Track& burst = sampler.Follow(bursts[0]);
    const Track& pieceTrack = sampler.Follow(piece);
    const Track& chainTrack = sampler.Follow(chain);
    sampler.SampleEveryFrameUntil(1000.0f);
    const float born = kStepMs;
    const Appearance look = monster.At(born);
    EXPECT_EQ(look.picture, c.picture) << c.what;
    EXPECT_TRUE(look.Seen()) << c.what;
    EXPECT_TRUE(monster.DrawnOver(pieceTrack, born)) << c.what << " over the pieces";
    EXPECT_TRUE(monster.DrawnOver(chainTrack, born)) << c.what << " over the chains";
    const float size = std::sqrt(look.Area() / pieceTrack.At(born).Area());
    switch (c.size) {
      case Size::kSmaller: EXPECT_LT(size, 0.9f) << c.what << " smaller than a piece"; break;
      case Size::kAbout: EXPECT_NEAR(size, 1.0f, 0.1f) << c.what << " about a piece's size"; break;
      case Size::kLarger: EXPECT_GT(size, 1.05f) << c.what << " larger than a piece"; break;
    }
    if (c.plainForm != kMonsterNone) {
      EXPECT_TRUE(bv::test::LargerThan(look, plain)) << c.what << " larger than the plain form";
      EXPECT_TRUE(look.Tinted()) << c.what;
      EXPECT_TRUE(c.tint(look.colour)) << c.what << " in its own colour";
    } else {
      EXPECT_TRUE(look.Plain()) << c.what;
    }
    // The gauge just above the monster, full, the bar over its frame, both
    // over the pieces.
    const Appearance gauge = frame.At(born);
    EXPECT_TRUE(gauge.Seen()) << c.what;
    EXPECT_NEAR(gauge.screen.X, look.screen.X, 1.0f) << c.what;
    EXPECT_LT(gauge.screen.Y, look.screen.Y - kCellSize / 2) << c.what << ": the gauge above";
    EXPECT_GT(gauge.screen.Y, look.screen.Y - 2 * kCellSize) << c.what << ": just above";
    EXPECT_TRUE(bar.DrawnOver(frame, born)) << c.what;
    EXPECT_TRUE(frame.DrawnOver(pieceTrack, born)) << c.what;
    EXPECT_NEAR(bar.At(born).size.X, gauge.size.X, 0.05f * gauge.size.X) << c.what << ": full at birth";
    // The burst where it came, over the pieces, its sound, its tip.
    EXPECT_EQ(burst.At(born).at, start) << c.what;
    EXPECT_TRUE(burst.VisibleAt(born)) << c.what;
    EXPECT_TRUE(burst.DrawnOver(pieceTrack, born)) << c.what;
    EXPECT_EQ(m.world.PlayedSounds(), std::vector<std::string>{"monsterappear"}) << c.what;
    ASSERT_EQ(m.world.host.tips.size(), 1u) << c.what;
    EXPECT_EQ(m.world.host.tips[0].first, c.tip) << c.what;
    EXPECT_NEAR(m.world.host.tips[0].second, 2500.0f, kMomentToleranceMs) << c.what << ": the tip a little later";
    // The legs' pace: every animation frame it shows in a second.
    int changes = 0;
    for (size_t i = 1; i < monster.Samples().size(); ++i)
      changes += monster.Samples()[i].look.frame != monster.Samples()[i - 1].look.frame;
    limbs[c.what] = changes;

    // Its way to the first point, then the end of its life.
    const std::vector<BvLevelElement*> before = m.world.Elements(c.picture);
    const irr::core::vector2df first =
        c.kind == kMonsterTurtle || c.kind == kMonsterStrongTurtle ? CellToScreen(10, 6) : CellToScreen(0, 0);
    std::optional<float> arrived, died;
    irr::core::vector2df last;
    while (!died && sampler.Now() < c.lifeMs + 1000.0f) {
      sampler.SampleAt({sampler.Now() + kStepMs});
      const Appearance now = monster.Last();
      if (!now.present) died = sampler.Now();
      else last = now.at;
      if (!arrived && now.present && (now.at - first).getLength() < 1.0f) arrived = sampler.Now();
    }
    ASSERT_TRUE(arrived.has_value()) << c.what << " reaches the first point of its way";
    if (c.plainForm == kMonsterNone) legs[c.pace] = *arrived;
    else EXPECT_NEAR(*arrived, legs[c.pace], 0.15f * legs[c.pace]) << c.what << " goes as fast as the plain form";
    ASSERT_TRUE(died.has_value()) << c.what << " dies";
    EXPECT_NEAR(*died, c.lifeMs, kMomentToleranceMs) << c.what << " lives its time";

    // Its debris: of its own size and colour where it was, thrown off the
    // board spinning, over the pieces, and fading away.
    BvLevelElement* debris = nullptr;
    for (BvLevelElement* element : m.world.Elements(c.picture))
      if (std::find(before.begin(), before.end(), element) == before.end()) debris = element;
    ASSERT_NE(debris, nullptr) << c.what;
    bv::test::Sampler fall(m.world.manager(), MonsterFrames(m), kStepMs);
    const Track& thrown = fall.Follow(debris);
    const Track& pieceLeft = fall.Follow(piece);
    fall.SampleEveryFrameUntil(6000.0f);
    const Appearance fallen = thrown.First();
    EXPECT_LT((fallen.at - last).getLength(), 5.0f) << c.what << " where it was";
    EXPECT_NEAR(fallen.Area(), look.Area(), 0.02f * look.Area()) << c.what << " its size";
    for (irr::u32 channel : {fallen.colour.getRed() - look.colour.getRed(),
                             fallen.colour.getGreen() - look.colour.getGreen(),
                             fallen.colour.getBlue() - look.colour.getBlue()})
      EXPECT_LT(int(channel) < 0 ? -int(channel) : int(channel), 9) << c.what << " its colour";
    EXPECT_TRUE(thrown.DrawnOver(pieceLeft, 0)) << c.what;
    EXPECT_GT(thrown.Between(0, 500).Last().at.Y, fallen.at.Y) << c.what << " thrown up";
    EXPECT_LT(thrown.Between(0, 3000).Last().at.Y, fallen.at.Y - 2 * kCellSize) << c.what << " falls away";
    EXPECT_GT(std::fabs(thrown.Between(0, 1000).Turned()), 0.5f) << c.what << " spinning";
    EXPECT_TRUE(bv::test::FadesOut(thrown, 0, 5000, bv::test::kRemoved)) << c.what;
  }
  EXPECT_LT(legs[3] * 1.1f, legs[2]) << "a bat flies faster than a crab walks";
  EXPECT_LT(legs[2] * 1.1f, legs[1]) << "a turtle is the slowest";
  EXPECT_NEAR(limbs["turtle"], limbs["bat"] / 2, 5) << "a turtle moves its limbs at half a bat's pace";
  EXPECT_NEAR(limbs["strong turtle"], limbs["turtle"], 2);
}

// A crab's action: its chain fades in over the piece it chains, and a burst
// half as large again as a piece shows over the cell, with the crab's sound.
// (How long the burst stays: BoardEffects.)
TEST(MonsterActions, ACrabsChainFadesInOverThePieceUnderItsBurst) {
  MonsterWorld m;
  BvPiece& cell = m.board.GetCell(6, 7);
  cell.Set(1, kBackClear, 3, true);
  m.SetLayoutCode(6, 7, 1);
  BvMonsterSlot& slot = m.Place(kMonsterCrab, 6, 7);
  slot.elapsed = 18000 + kMomentToleranceMs;  // past the crab's interval
  m.world.ClearSounds();
  m.monsters().UpdateMonsters(20.0f);
  const std::vector<BvLevelElement*> bursts = m.world.Elements("effectmonster");
  ASSERT_EQ(bursts.size(), 1u);
  BvLevelElement* lock = cell.GetLockSprite();
  ASSERT_NE(lock, nullptr);
  EXPECT_EQ(m.world.PlayedSounds(), std::vector<std::string>{"effectmonster"});
  bv::test::Sampler sampler(m.world.manager(), MonsterFrames(m), kStepMs);
  const Track& chain = sampler.Follow(lock);
  const Track& burst = sampler.Follow(bursts[0]);
  const Track& piece = sampler.Follow(cell.GetSprite());
  sampler.SampleEveryFrameUntil(1500.0f);
  EXPECT_EQ(chain.At(kStepMs).at, CellToScreen(6, 7));
  EXPECT_EQ(chain.At(kStepMs).picture, "chaine1");
  EXPECT_TRUE(bv::test::FadesIn(chain, 0, 500)) << "the chain fades in";
  EXPECT_TRUE(chain.DrawnOver(piece, 1000)) << "over the piece";
  EXPECT_EQ(burst.At(kStepMs).at, CellToScreen(6, 7));
  EXPECT_TRUE(burst.VisibleAt(kStepMs));
  EXPECT_TRUE(burst.DrawnOver(piece, kStepMs));
  EXPECT_TRUE(burst.DrawnOver(chain, 1000)) << "the burst over the chain it brings";
  const float size = std::sqrt(burst.At(kStepMs).Area() / piece.At(kStepMs).Area());
  EXPECT_NEAR(size, 1.5f, 0.1f) << "half as large again as a piece";
}

// A hit that leaves the monster alive: "hitmonster", five points where it
// stands and a "monsterhit" burst a little larger than the monster, over
// it; a killing hit: "monsterdie" and thirty points there instead, and the
// monster's debris fading away.
TEST(MonsterHits, AHitShowsItsPointsAndBurstWhereTheMonsterIs) {
  for (bool kills : {false, true}) {
    MonsterWorld m;
    BvMonsterSlot& slot = m.Place(kMonsterBat, 4, 4);
    BvLevelElement* body = slot.body;
    if (kills) slot.lifeLeft = 1000.0f;
    m.world.ClearSounds();
    m.monsters().HitMonster(0);
    const std::vector<BvLevelElement*> points = m.world.Elements(kills ? "pt30" : "pt5");
    ASSERT_EQ(points.size(), 1u) << kills;
    EXPECT_EQ(points[0]->GetPosition(), CellToScreen(4, 4)) << kills;
    const std::vector<BvLevelElement*> bursts = m.world.Elements("monsterhit");
    EXPECT_EQ(m.world.CountElements("effectmonster"), 0) << "a hit's own burst";
    ASSERT_EQ(bursts.size(), kills ? 0u : 1u);
    EXPECT_EQ(m.world.PlayedSounds(), std::vector<std::string>{kills ? "monsterdie" : "hitmonster"});
    if (kills) {
      const std::vector<BvLevelElement*> debris = m.world.Elements("bat");
      ASSERT_EQ(debris.size(), 1u);
      const Track fading = Sampled(m, debris[0], 6000.0f);
      EXPECT_TRUE(bv::test::FadesOut(fading, 0, 5000, bv::test::kRemoved));
      continue;
    }
    m.world.RunLevel(kStepMs);
    const Appearance hit = bv::test::LookOf(bursts[0]);
    EXPECT_EQ(hit.at, CellToScreen(4, 4));
    EXPECT_TRUE(hit.Seen());
    EXPECT_TRUE(bv::test::DrawnOver(hit, bv::test::LookOf(body))) << "over the monster";
    EXPECT_TRUE(bv::test::LargerThan(hit, bv::test::LookOf(body)));
    EXPECT_LT(hit.Area(), 2.0f * bv::test::LookOf(body).Area()) << "a little larger";
  }
}

// A turtle comes two cells above the first cage (in board order) and walks
// round it, two cells off: to its right, below it, to its left and back
// above it, again and again, never wandering off to the other cage.
TEST(MonsterSpawn, ATurtleCirclesTheFirstCageTwoCellsAway) {
  MonsterWorld m;
  m.AddCage(8, 6);
  m.AddCage(3, 9);  // a later row: not the first
  m.random.Push({321});
  m.monsters().SpawnMonster(kMonsterTurtle);
  const BvMonsterSlot& turtle = m.monsters().GetSlot(0);
  ASSERT_EQ(turtle.kind, kMonsterTurtle);
  ASSERT_NE(turtle.body, nullptr);
  EXPECT_FLOAT_EQ(turtle.elapsed, 321.0f) << "its first action after the drawn wait";
  const irr::core::vector2df cage = CellToScreen(8, 6);
  const std::vector<irr::core::vector2df> stops = {CellToScreen(8, 4), CellToScreen(10, 6), CellToScreen(8, 8),
                                                   CellToScreen(6, 6)};
  const Track walk = Sampled(m, turtle.body, 50000.0f);
  ASSERT_FALSE(walk.Samples().empty());
  EXPECT_LT((walk.First().at - stops[0]).getLength(), 1.0f) << "it comes two cells above the cage";
  size_t reached = 1;  // stops passed in turn, the first one where it came
  for (const Track::Sample& sample : walk.Samples()) {
    if (!sample.look.present) break;
    const float away = (sample.look.at - cage).getLength() / kCellSize;
    EXPECT_GT(away, 1.3f) << "round the cage, at " << sample.ms << " ms";
    EXPECT_LT(away, 2.1f) << "two cells off it at most, at " << sample.ms << " ms";
    if ((sample.look.at - stops[reached % stops.size()]).getLength() < 1.0f) ++reached;
  }
  EXPECT_GT(reached, stops.size()) << "right, below, left and back above, in turn";
}

TEST(MonsterSpawn, AnAttemptComesEachIntervalEvenWhenNoKindFits) {
  struct Case {
    bool expert;
    float interval;
    int kind;  // with five backfills, crabs kept away by locks
  };
  for (const Case& c : {Case{false, 15000.0f, kMonsterBat}, Case{true, 7500.0f, kMonsterStrongBat}}) {
    MonsterWorld m;
    m.world.host.expert = c.expert;
    m.AddLocks(3);
    m.monsters().Update(c.interval - kMomentToleranceMs);
    EXPECT_GT(m.monsters().GetSpawnTimer(), 0.0f) << "not past it yet";
    m.monsters().Update(2 * kMomentToleranceMs);
    EXPECT_LT(m.monsters().GetSpawnTimer(), 2 * kMomentToleranceMs) << "restarts without a monster";
    EXPECT_EQ(m.monsters().GetSlot(0).kind, kMonsterNone);
    m.AddBackfills();
    m.monsters().Update(c.interval - kMomentToleranceMs);
    EXPECT_EQ(m.monsters().GetSlot(0).kind, kMonsterNone) << "expert " << c.expert << ": not before the interval";
    m.monsters().Update(2 * kMomentToleranceMs);
    EXPECT_EQ(m.monsters().GetSlot(0).kind, c.kind) << "expert " << c.expert;
  }
}

TEST(MonsterActions, CrabsChainAndBatsRefillTheCellTheyStandOn) {
  struct Case {
    const char* what;
    int kind;
    int background;
    int layoutCode;
    int motion;
    int lock;
    float offset;   // pixels off the cell's centre
    float elapsed;  // before a 20 ms frame: a tenth of a second past the kind's interval, or before it
    bool acts;
    int backgroundAfter;
    int lockAfter;
  };
  const Case cases[] = {
      {"crab", kMonsterCrab, 1, 1, kMotionIdle, 0, 0, 18100, true, 1, 1},
      {"strong crab", kMonsterStrongCrab, 1, 1, kMotionIdle, 0, 17, 18100, true, 1, 2},
      {"crab too early", kMonsterCrab, 1, 1, kMotionIdle, 0, 0, 17880, false, 1, 0},
      {"crab over a falling piece", kMonsterCrab, 1, 1, kMotionFall, 0, 0, 18100, false, 1, 0},
      {"crab over a chained piece", kMonsterCrab, 1, 1, kMotionIdle, 1, 0, 18100, false, 1, 1},
      {"crab between two cells", kMonsterCrab, 1, 1, kMotionIdle, 0, 19, 18100, false, 1, 0},
      {"bat", kMonsterBat, 1, 2, kMotionIdle, 0, 0, 15100, true, 2, 0},
      {"bat over a blocker's place", kMonsterBat, 1, 3, kMotionIdle, 0, 0, 15100, true, 2, 0},
      {"bat where the layout had no backfill", kMonsterBat, 1, 1, kMotionIdle, 0, 0, 15100, false, 1, 0},
      {"bat over a backfill", kMonsterBat, 2, 2, kMotionIdle, 0, 0, 15100, false, 2, 0},
      {"strong bat over a backfill", kMonsterStrongBat, 2, 2, kMotionIdle, 0, 0, 10100, true, 3, 0},
      {"strong bat over a cleared cell", kMonsterStrongBat, 1, 3, kMotionIdle, 0, 0, 10100, true, 3, 0},
  };
  for (const Case& c : cases) {
    MonsterWorld m;
    BvPiece& cell = m.board.GetCell(6, 7);
    cell.Set(1, c.background, 3, true);  // with its sprites
    cell.motion = c.motion;
    cell.lockCounter = c.lock;
    m.SetLayoutCode(6, 7, c.layoutCode);
    BvMonsterSlot& slot = m.Place(c.kind, 6, 7, c.offset);
    slot.elapsed = c.elapsed;
    m.world.ClearSounds();
    m.monsters().UpdateMonsters(20.0f);
    EXPECT_EQ(cell.background, c.backgroundAfter) << c.what;
    EXPECT_EQ(cell.lockCounter, c.lockAfter) << c.what;
    EXPECT_FLOAT_EQ(slot.elapsed, c.acts ? 0.0f : c.elapsed + 20.0f) << c.what << ": tried again next frame";
    EXPECT_EQ(m.world.CountElements("effectmonster"), c.acts ? 1 : 0) << c.what;
    if (c.acts && c.lockAfter > 0) {
      EXPECT_EQ(SourceName(cell.GetLockSprite()), c.lockAfter == 1 ? "chaine1" : "chaine2") << c.what;
      EXPECT_GT(cell.delay, 0.0f) << c.what << ": the chained cell settles a moment";
      EXPECT_LT(cell.delay, kMomentToleranceMs) << c.what;
      EXPECT_TRUE(m.world.Played("effectmonster")) << c.what;
    }
    if (c.acts && c.kind >= kMonsterBat) {
      EXPECT_TRUE(m.world.Played("effectmonsterbat")) << c.what;
    }
  }
}

TEST(MonsterActions, ATurtleGrowsABrokenChainBackOutOfTheCage) {
  struct Case {
    const char* what;
    int kind;
    int column, row;  // where the turtle stands
    int layoutCode;   // of the turtle's cell
    int chainColumn, chainRow, chainKind;  // -1: nothing grows
    int ownAfter;
  };
  const Case cases[] = {
      {"above the cage", kMonsterTurtle, 8, 4, 1, 8, 5, kBackChainV, kBackFill},
      {"right of the cage", kMonsterStrongTurtle, 10, 6, 2, 9, 6, kBackChainH, kBackBlocker},
      {"on a hole of the layout", kMonsterTurtle, 8, 4, 0, -1, -1, 0, kBackNone},
      {"three cells away", kMonsterTurtle, 8, 3, 1, -1, -1, 0, kBackClear},
  };
  for (const Case& c : cases) {
    MonsterWorld m;
    BvPiece& cage = m.board.GetCell(8, 6);
    cage.Set(0, kBackCage, kNoColour, true);
    ASSERT_NE(cage.GetBackgroundSprite(), nullptr);
    BvPiece& piece = m.board.GetCell(0, 0);
    piece.Set(1, kBackClear, 2, true);
    // The cage has swayed for a while when the chain comes.
    for (int i = 0; i < 90; ++i) m.world.RunLevel(kStepMs);
    BvPiece& own = m.board.GetCell(c.column, c.row);
    own.background = c.layoutCode == 0 ? kBackNone : kBackClear;
    m.SetLayoutCode(c.column, c.row, c.layoutCode);
    BvMonsterSlot& slot = m.Place(c.kind, c.column, c.row);
    slot.elapsed = 500.0f + kMomentToleranceMs;  // past the turtle's interval
    m.monsters().UpdateMonsters(20.0f);
    EXPECT_EQ(own.background, c.ownAfter) << c.what;
    if (c.chainColumn < 0) {
      EXPECT_EQ(m.board.GetCell(8, 5).background, kBackNone) << c.what;
      EXPECT_GT(slot.elapsed, 500.0f) << c.what;
      continue;
    }
    const BvPiece& chain = m.board.GetCell(c.chainColumn, c.chainRow);
    EXPECT_EQ(chain.background, c.chainKind) << c.what;
    ASSERT_NE(chain.GetBackgroundSprite(), nullptr) << c.what;
    EXPECT_EQ(SourceName(chain.GetBackgroundSprite()), "chaineh") << c.what;
    // The chain sways in step with the cage: both as far off their cells,
    // the same way, frame after frame; drawn under the pieces and the
    // turtle, among the board's backgrounds.
    bv::test::Sampler sampler(m.world.manager(), MonsterFrames(m), kStepMs);
    const Track& chainTrack = sampler.Follow(chain.GetBackgroundSprite());
    const Track& cageTrack = sampler.Follow(cage.GetBackgroundSprite());
    const Track& pieceTrack = sampler.Follow(piece.GetSprite());
    const Track& turtleTrack = sampler.Follow(slot.body);
    sampler.SampleEveryFrameUntil(400.0f);
    const irr::core::vector2df chainCell = CellToScreen(c.chainColumn, c.chainRow), cageCell = CellToScreen(8, 6);
    float sway = 0.0f;
    const Track swaying = chainTrack.Between(kStepMs, 400.0f);
    for (const Track::Sample& sample : swaying.Samples()) {
      const irr::core::vector2df off = sample.look.at - chainCell;
      const irr::core::vector2df cageOff = cageTrack.At(sample.ms).at - cageCell;
      EXPECT_LT((off - cageOff).getLength(), 0.25f) << c.what << ": in step with the cage at " << sample.ms << " ms";
      sway = std::max(sway, off.getLength());
    }
    EXPECT_GT(sway, 0.5f) << c.what << ": it sways";
    EXPECT_TRUE(pieceTrack.DrawnOver(chainTrack, 400.0f)) << c.what << ": under the pieces";
    EXPECT_TRUE(turtleTrack.DrawnOver(chainTrack, 400.0f)) << c.what << ": under the turtle";
    EXPECT_TRUE(chainTrack.VisibleAt(400.0f)) << c.what;
    EXPECT_EQ(m.world.CountElements("effectmonster"), 2) << c.what;
    EXPECT_TRUE(m.world.Played("effectmonsterbat")) << c.what;
  }
}

// Crabs and turtles turn to follow their path, keeping the same quarter
// turn to the way they walk; bats fly as they are.
TEST(MonsterSpawn, CrabsAndTurtlesTurnAlongTheirPath) {
  struct Case {
    int kind;
    bool turns;
  };
  for (const Case& c : {Case{kMonsterCrab, true}, Case{kMonsterBat, false}, Case{kMonsterTurtle, true}}) {
    MonsterWorld m;
    DrawPieces(m.board, Rows(kBoardRows, std::string(kBoardColumns, '1')));
    m.AddCage(8, 6);
    // No wait, the start at (2, 6), then a zigzag across the board.
    m.random.Push({0, 2, 6, 8, 6, 8, 10, 14, 10, 14, 2, 8, 2, 8, 6, 2, 6, 2, 10, 8, 10, 8, 6});
    m.monsters().SpawnMonster(c.kind);
    BvLevelElement* body = m.monsters().GetSlot(0).body;
    ASSERT_NE(body, nullptr);
    bv::test::Sampler sampler(m.world.manager(), bv::test::LevelPass(m.world.manager()), 10.0f);
    const Track& walk = sampler.Follow(body);
    sampler.SampleEveryFrameUntil(3000.0f);
    EXPECT_EQ(std::fabs(walk.Last().angle - walk.First().angle) > 0.01f, c.turns) << "kind " << c.kind;
    int steps = 0;
    for (size_t i = 1; i < walk.Samples().size(); ++i) {
      const Appearance& from = walk.Samples()[i - 1].look;
      const Appearance& to = walk.Samples()[i].look;
      const irr::core::vector2df step = to.at - from.at;
      if (step.getLength() < 0.1f) continue;
      ++steps;
      const float heading = std::atan2(step.Y, step.X);
      const float turn = c.turns ? std::remainder(to.angle - heading - kQuarterTurn, 2 * 3.14159265f) : to.angle;
      EXPECT_LT(std::fabs(turn), 0.15f) << "kind " << c.kind << " at " << walk.Samples()[i].ms << " ms";
    }
    EXPECT_GT(steps, 100) << "kind " << c.kind << " walks";
  }
}

TEST(MonsterActions, ATurtleTriesTheCageBelowAboveLeftThenRight) {
  struct Case {
    const char* what;
    std::vector<std::pair<int, int>> cages;
    int middleColumn, middleRow, chainKind;
  };
  const Case cases[] = {
      {"cages on all four sides", {{8, 8}, {8, 4}, {6, 6}, {10, 6}}, 8, 7, kBackChainV},
      {"above, left and right", {{8, 4}, {6, 6}, {10, 6}}, 8, 5, kBackChainV},
      {"left and right", {{6, 6}, {10, 6}}, 7, 6, kBackChainH},
      {"right only", {{10, 6}}, 9, 6, kBackChainH},
  };
  for (const Case& c : cases) {
    MonsterWorld m;
    for (const auto& cage : c.cages) m.AddCage(cage.first, cage.second);
    m.board.GetCell(8, 6).background = kBackClear;
    m.SetLayoutCode(8, 6, kBackClear);
    BvMonsterSlot& slot = m.Place(kMonsterTurtle, 8, 6);
    slot.elapsed = 500.0f + kMomentToleranceMs;  // past the turtle's interval
    m.monsters().UpdateMonsters(20.0f);
    for (const auto& middle : std::vector<std::pair<int, int>>{{8, 7}, {8, 5}, {7, 6}, {9, 6}}) {
      const bool chosen = middle.first == c.middleColumn && middle.second == c.middleRow;
      EXPECT_EQ(m.board.GetCell(middle.first, middle.second).background, chosen ? c.chainKind : kBackNone)
          << c.what << ": cell " << middle.first << "," << middle.second;
    }
    EXPECT_EQ(m.board.GetCell(8, 6).background, kBackFill) << c.what;
  }
}

TEST(MonsterSpawn, PickRandomCellTriesTwentyCells) {
  struct Case {
    const char* what;
    int misses;  // draws on a cell without piece before (5, 6)
    irr::core::vector2df start;
  };
  const Case cases[] = {
      {"the twentieth try finds the piece", 19, CellToScreen(5, 6)},
      {"twenty misses: no cell", 20, irr::core::vector2df(0, 0)},
  };
  for (const Case& c : cases) {
    MonsterWorld m;
    DrawPieces(m.board, {"2"}, 5, 6);  // the only piece
    std::vector<int> values = {0};     // the first action's time
    for (int i = 0; i < c.misses; ++i) values.insert(values.end(), {0, 1});  // cell (0, 1)
    values.insert(values.end(), {5, 6});
    m.random.Push(values);
    m.monsters().SpawnMonster(kMonsterBat);
    const BvMonsterSlot& bat = m.monsters().GetSlot(0);
    ASSERT_NE(bat.body, nullptr) << c.what;
    EXPECT_EQ(bat.body->GetPosition(), c.start) << c.what;
  }
}

// A dead monster's debris flies off to the side the random draw says.
TEST(MonsterHits, ADeadMonstersDebrisFliesToTheSideTheDrawSays) {
  struct Case {
    int draw;
    bool right;
  };
  for (const Case& c : {Case{5, false}, Case{35, true}}) {
    MonsterWorld m;
    BvMonsterSlot& slot = m.Place(kMonsterStrongCrab, 4, 4);
    BvLevelElement* body = slot.body;
    m.random.Push({c.draw, 7});
    m.world.ClearSounds();
    m.monsters().KillMonster(0);
    EXPECT_TRUE(body->m_bDead);
    EXPECT_EQ(m.world.PlayedSounds(), std::vector<std::string>{"monsterdie"});
    BvLevelElement* debris = nullptr;
    for (BvLevelElement* element : m.world.Elements("crabs"))
      if (element != body) debris = element;
    ASSERT_NE(debris, nullptr);
    const Track thrown = Sampled(m, debris, 500.0f);
    EXPECT_EQ(thrown.First().at, CellToScreen(4, 4));
    const float sideways = thrown.Last().at.X - thrown.First().at.X;
    EXPECT_GT(c.right ? sideways : -sideways, 1.0f) << "draw " << c.draw;
  }
}

TEST(MonsterActions, AMonsterOffTheBoardDoesNothing) {
  MonsterWorld m;
  m.AddCage(0, 2);
  BvMonsterSlot& slot = m.Place(kMonsterTurtle, 0, 0);
  slot.body->SetPosition(CellToScreen(-2, 2));
  slot.elapsed = 500.0f + kMomentToleranceMs;  // past the turtle's interval
  m.monsters().UpdateMonsters(20.0f);
  EXPECT_EQ(m.board.GetCell(0, 2).background, kBackCage);
  EXPECT_FLOAT_EQ(slot.elapsed, 500.0f + kMomentToleranceMs + 20.0f);
}

// The gauge stays just above the monster wherever it goes; its bar shrinks
// towards its left end as the monster's life runs out: at half its life,
// half as wide.
TEST(MonsterGauge, TheGaugeFollowsTheMonsterAndShrinksWithItsLife) {
  MonsterWorld m;
  BvMonsterSlot& slot = m.Place(kMonsterBat, 4, 4);
  slot.elapsed = 0.0f;
  const float life = slot.lifeLeft;
  m.monsters().UpdateMonsters(1000.0f);
  m.monsters().UpdateMonsters(1000.0f);
  EXPECT_NEAR(slot.lifeLeft, life - 2000.0f, 1.0f) << "its life runs out with the clock";
  slot.body->SetPosition(CellToScreen(9, 7));
  m.monsters().UpdateMonsters(23000.0f);
  m.monsters().UpdateMonsters(0.0f);  // the gauge shows the life left after the last frame
  m.world.RunLevel(0.0f);
  const Appearance body = bv::test::LookOf(slot.body);
  const Appearance frame = bv::test::LookOf(slot.gaugeBack);
  const Appearance bar = bv::test::LookOf(slot.gauge);
  EXPECT_NEAR(frame.screen.X, body.screen.X, 1.0f) << "it followed the monster";
  EXPECT_LT(frame.screen.Y, body.screen.Y - kCellSize / 2) << "above it";
  EXPECT_GT(frame.screen.Y, body.screen.Y - 2 * kCellSize) << "just above it";
  EXPECT_NEAR(bar.size.X, frame.size.X / 2, 0.02f * frame.size.X) << "half its life left";
  EXPECT_NEAR(bar.screen.X - bar.size.X / 2, frame.screen.X - frame.size.X / 2, 1.0f) << "from its left end";
}

// The life one hit costs (ms): about five seconds.
float HitCost() {
  MonsterWorld m;
  BvMonsterSlot& slot = m.Place(kMonsterBat, 4, 4);
  const float before = slot.lifeLeft;
  m.monsters().HitMonster(0);
  return before - slot.lifeLeft;
}

// A hit costs about five seconds of life and shows five points; a hit that
// leaves exactly nothing still leaves the monster alive; one that would go
// below kills it, for thirty points and a kill.
TEST(MonsterHits, HitsCostLifeAndPointsAndOnlyAClickedDeathCounts) {
  const float cost = HitCost();
  EXPECT_NEAR(cost, 5000.0f, kMomentToleranceMs) << "five seconds of life";
  struct Case {
    const char* what;
    float life;  // before the hit, in hits
    std::vector<int> scores;
    bool dead;
    int kills;
  };
  const Case cases[] = {
      {"a hit", 10, {5}, false, 0},
      {"a hit down to exactly 0 leaves it alive", 1, {5}, false, 0},
      {"a hit below 0 kills", 0.8f, {30}, true, 1},
  };
  for (const Case& c : cases) {
    MonsterWorld m;
    BvMonsterSlot& slot = m.Place(kMonsterBat, 4, 4);
    BvLevelElement* body = slot.body;
    slot.lifeLeft = c.life * cost;
    m.monsters().HitMonster(0);
    EXPECT_EQ(m.world.host.scores, c.scores) << c.what;
    EXPECT_EQ(slot.kind == kMonsterNone, c.dead) << c.what;
    EXPECT_EQ(body->m_bDead, c.dead) << c.what;
    EXPECT_EQ(m.world.host.profile.monstersKilled, c.kills) << c.what;
    EXPECT_EQ(m.world.Played(c.dead ? "monsterdie" : "hitmonster"), true) << c.what;
    if (!c.dead) {
      EXPECT_FLOAT_EQ(slot.lifeLeft, (c.life - 1) * cost) << c.what;
    }
  }
  // The next frame's time ends the monster left at 0: no points, no kill.
  MonsterWorld m;
  BvMonsterSlot& slot = m.Place(kMonsterBat, 4, 4);
  slot.lifeLeft = cost;
  m.monsters().HitMonster(0);
  m.monsters().UpdateMonsters(10.0f);
  EXPECT_EQ(slot.kind, kMonsterNone);
  EXPECT_EQ(m.world.host.scores, std::vector<int>{5});
  EXPECT_EQ(m.world.host.profile.monstersKilled, 0);
  EXPECT_EQ(m.world.CountElements("bat"), 1) << "its debris falls";
}

TEST(MonsterHits, ADeathMakesEveryFreeSlotWait) {
  for (bool expert : {false, true}) {
    MonsterWorld m;
    m.world.host.expert = expert;
    m.Place(kMonsterBat, 4, 4);
    m.Place(kMonsterCrab, 5, 5);
    m.monsters().GetSlot(2).respawnTimer = 1000.0f;
    m.monsters().KillMonster(0);
    const float wait = expert ? 15000.0f : 30000.0f;
    EXPECT_NEAR(m.monsters().GetSlot(0).respawnTimer, wait, kMomentToleranceMs);
    EXPECT_FLOAT_EQ(m.monsters().GetSlot(1).respawnTimer, 0.0f) << "the crab lives on";
    EXPECT_NEAR(m.monsters().GetSlot(2).respawnTimer, wait, kMomentToleranceMs) << "a waiting slot starts again";
    EXPECT_NEAR(m.monsters().GetSlot(3).respawnTimer, wait, kMomentToleranceMs);
    m.monsters().KillMonster(0);  // an empty slot: harmless
    EXPECT_EQ(m.monsters().GetSlot(1).kind, kMonsterCrab);
  }
}

TEST(MonsterClicks, TheFirstMonsterUnderTheCursorTakesTheClick) {
  const float cost = HitCost();
  MonsterWorld m;
  m.Place(kMonsterBat, 4, 4);
  BvMonsterSlot& crab = m.Place(kMonsterCrab, 5, 5);
  m.world.host.mouseOver.insert(crab.body->GetName());
  m.monsters().OnClick();
  EXPECT_FLOAT_EQ(crab.lifeLeft, crab.fullLife) << "no click yet";
  EXPECT_EQ(m.world.host.cursors, std::vector<bool>{true}) << "the game cursor over a monster";
  m.world.host.leftClicked = true;
  m.monsters().OnClick();
  EXPECT_FLOAT_EQ(crab.lifeLeft, crab.fullLife - cost) << "the crab took the hit";
  EXPECT_FALSE(m.world.host.leftClicked) << "the click is used up";
  EXPECT_FLOAT_EQ(m.monsters().GetSlot(0).lifeLeft, m.monsters().GetSlot(0).fullLife) << "the bat did not";
  m.world.host.mouseOver.clear();
  m.monsters().OnClick();
  EXPECT_EQ(bv::test::LastItem(m.world.host.cursors, "the cursors shown"), false) << "the default cursor elsewhere";
}

TEST(MonsterLevel, KillAllClearsTheBoardForTheRestOfTheLevelAndResetReopensIt) {
  MonsterWorld m;
  m.AddBackfills();
  m.Place(kMonsterBat, 4, 4);
  m.Place(kMonsterCrab, 5, 5);
  m.monsters().KillAll();
  for (int i = 0; i < kMonsterSlots; ++i) {
    EXPECT_EQ(m.monsters().GetSlot(i).kind, kMonsterNone);
    EXPECT_GT(m.monsters().GetSlot(i).respawnTimer, 3600000.0f) << "longer than any level";
  }
  EXPECT_EQ(m.world.host.profile.monstersKilled, 0);
  for (int i = 0; i < 10; ++i) m.monsters().Update(15000.0f + kMomentToleranceMs);
  for (int i = 0; i < kMonsterSlots; ++i) EXPECT_EQ(m.monsters().GetSlot(i).kind, kMonsterNone);
  m.monsters().SetStartIndex(3);
  m.monsters().Reset();
  EXPECT_FLOAT_EQ(m.monsters().GetSlot(0).respawnTimer, 0.0f);
  EXPECT_EQ(m.monsters().GetStartIndex(), 0u);
  m.monsters().Update(15000.0f + kMomentToleranceMs);
  EXPECT_EQ(m.monsters().GetSlot(0).kind, kMonsterBat);
}

}  // namespace
