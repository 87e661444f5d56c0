// The six spells' timed effects on small boards, with a scripted random
// source where the choice matters. The spells run frame by frame through
// the board's spell step and the level pass, as in play; what a player sees
// is read from the elements' looks over time, and moments are checked to a
// tenth of a second.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <utility>
#include <vector>

#include "board/board_grid.h"
#include "engine/level/camera.h"
#include "engine/level/level_element.h"
#include "engine/level/level_manager.h"
#include "engine/platform/message_box.h"
#include "game/board/board_geometry.h"
#include "game/board/board_placement.h"
#include "game/board/layout.h"
#include "game/board/monster_manager.h"
#include "support/board_world.h"
#include "support/fades.h"
#include "support/passage.h"
#include "support/sampler.h"

namespace {

using board_test::DrawBackgrounds;
using board_test::DrawLocks;
using board_test::DrawPieces;
using board_test::ReadBackgrounds;
using board_test::ReadPieces;
using board_test::Rows;
using bv::test::Appearance;
using bv::test::kSampleFrameMs;
using bv::test::Sampler;
using bv::test::Track;

enum Spell { kStorm = 0, kChainBurn = 1, kFreeze = 2, kCageStorm = 3, kElectric = 4, kFallBomb = 5 };

using bv::test::kMomentToleranceMs;
// Two things happen together when they happen in the same frame, or the
// next.
constexpr float kTogetherMs = 2 * kSampleFrameMs;

// A board in a world with level elements; spells are started directly and
// run through the board's spell step and the level pass only, so the cells
// show the spell's own changes (no gravity, no refill). Sounds are heard
// with the moment (ms from the cast) of the frame that played them.
struct SpellWorld {
  struct Heard {
    float ms;
    std::string name;
  };

  SpellWorld() : board(&world.host) {
    board.Reset();
    board.GetSpells()[0].locked = false;
  }
  void Start(int spell) {
    world.ClearSounds();
    heard.clear();
    now = 0.0f;
    board.StartSpell(spell);
    board.UpdateSpell(0.0f);  // the start step
    Listen();
  }
  // One frame of play: the board runs its spell while it lasts.
  void Frame(float ms) {
    if (board.IsSpellRunning()) board.UpdateSpell(ms);
    world.RunLevel(ms);
    now += ms;
    Listen();
  }
  // Frames until the moment ms from the cast.
  void RunTo(float ms) {
    while (now + kSampleFrameMs <= ms) Frame(kSampleFrameMs);
    if (ms > now) Frame(ms - now);
  }
  // A sampler over this world's frames, its moments counted from the cast.
  std::unique_ptr<Sampler> Sampling() {
    return std::make_unique<Sampler>(world.manager(), [this](float ms) { Frame(ms); }, kSampleFrameMs, now);
  }
  // The moments the named sound was heard at.
  std::vector<float> HeardAt(const char* name) const {
    std::vector<float> moments;
    for (const Heard& h : heard)
      if (h.name == name) moments.push_back(h.ms);
    return moments;
  }
  // The named sound was heard together with the moment ms.
  bool HeardWith(const char* name, float ms) const {
    for (float at : HeardAt(name))
      if (std::fabs(at - ms) <= kTogetherMs) return true;
    return false;
  }
  // A piece with its pictures in the cell (the board's own look of it).
  void PlacePiece(int column, int row, int colour) { board.GetCell(column, row).Set(1, kBackClear, colour, false); }

  void Listen() {
    const std::vector<std::string> names = world.PlayedSounds();
    for (size_t i = heard.size(); i < names.size(); ++i) heard.push_back({now, names[i]});
  }

  bv::test::BoardWorld world;
  BvLayout board;
  float now = 0.0f;
  std::vector<Heard> heard;
};

// The tracks of several elements, followed by one sampler.
std::vector<const Track*> FollowAll(Sampler& sampler, const std::vector<BvLevelElement*>& elements) {
  std::vector<const Track*> tracks;
  for (BvLevelElement* element : elements) tracks.push_back(&sampler.Follow(element));
  return tracks;
}

// Whether the direction angle (radians) points at the point from where.
bool PointsAt(float angle, const irr::core::vector2df& from, const irr::core::vector2df& point) {
  const irr::core::vector2df towards = (point - from).normalize();
  constexpr float kCosFifteenDegrees = 0.966f;
  return std::cos(angle) * towards.X + std::sin(angle) * towards.Y > kCosFifteenDegrees;
}

// How a change of colour runs over the samples: at each, the share of the
// way from the first sample's colour to the last's (summed over the red,
// green and blue channels).
bv::test::Passage TintPassage(const Track& track) {
  std::vector<bv::test::Progress> steps;
  if (track.Samples().empty()) return bv::test::PassageOf(steps);
  auto apart = [](const irr::video::SColor& a, const irr::video::SColor& b) {
    return float(std::abs(int(a.getRed()) - int(b.getRed())) + std::abs(int(a.getGreen()) - int(b.getGreen())) +
                 std::abs(int(a.getBlue()) - int(b.getBlue())));
  };
  const irr::video::SColor from = track.First().colour, to = track.Last().colour;
  const float whole = apart(from, to);
  for (const Track::Sample& sample : track.Samples())
    steps.push_back({sample.ms, whole > 0.0f ? apart(from, sample.look.colour) / whole : 0.0f});
  return bv::test::PassageOf(steps);
}

// The first random draw (0, 1, 2, ...) with which the freeze takes the
// pieces of the colour, read from what it does to a row holding one piece
// of every colour.
int FreezeDrawFor(int colour) {
  for (int draw = 0; draw < 64; ++draw) {
    SpellWorld s;
    bv::test::ScriptedRandom random({draw});
    bv::test::ScopedRandom install(&random);
    DrawPieces(s.board, {"12345"}, 2, 2);
    s.Start(kFreeze);
    s.RunTo(2500 + kMomentToleranceMs);
    if (ReadPieces(s.board, 5, 1, 2, 2)[0][colour - 1] == '.') return draw;
  }
  ADD_FAILURE() << "no draw makes the freeze take colour " << colour;
  return 0;
}

using Cell = std::pair<int, int>;  // column, row

// The cells the falling bomb clears with these random draws on a board full
// of free pieces (but for the chained cells), and how many blasts show.
struct Bombing {
  std::set<Cell> cleared;
  int blasts = 0;
};
Bombing DropBomb(const std::vector<int>& draws, const std::set<Cell>& chained = {}) {
  SpellWorld s;
  DrawPieces(s.board, Rows(kBoardRows, std::string(kBoardColumns, '2')));
  for (const Cell& cell : chained) s.board.GetCell(cell.first, cell.second).lockCounter = 1;
  bv::test::ScriptedRandom random(draws);
  bv::test::ScopedRandom install(&random);
  s.Start(kFallBomb);
  s.Frame(1500 + kMomentToleranceMs);  // one long frame: where it fell is all that counts here
  Bombing result;
  for (int c = 0; c < kBoardColumns; ++c)
    for (int r = 0; r < kBoardRows; ++r)
      if (!s.board.GetCell(c, r).present) result.cleared.insert({c, r});
  result.blasts = s.world.CountElements("explo1");
  return result;
}

// The cells within two of the centre (a disc of thirteen).
std::set<Cell> DiscRound(const Cell& centre) {
  std::set<Cell> disc;
  for (int dc = -2; dc <= 2; ++dc)
    for (int dr = -2; dr <= 2; ++dr)
      if (dc * dc + dr * dr <= 4) disc.insert({centre.first + dc, centre.second + dr});
  return disc;
}

// The middle of the cleared cells, and whether they are a whole disc round
// it lying on the board.
std::optional<Cell> DiscCentre(const std::set<Cell>& cleared) {
  if (cleared.empty()) return std::nullopt;
  int columns = 0, rows = 0;
  for (const Cell& cell : cleared) {
    columns += cell.first;
    rows += cell.second;
  }
  const Cell centre{columns / int(cleared.size()), rows / int(cleared.size())};
  for (const Cell& cell : DiscRound(centre))
    if (cell.first < 0 || cell.first >= kBoardColumns || cell.second < 0 || cell.second >= kBoardRows)
      return std::nullopt;
  if (DiscRound(centre) != cleared) return std::nullopt;
  return centre;
}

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
    s.RunTo(1500 - kMomentToleranceMs);
    EXPECT_TRUE(s.world.Played("electric"));
    EXPECT_EQ(ReadBackgrounds(s.board, 5, 1, 2, 2), Rows{"22232"}) << "nothing struck yet";
    s.RunTo(1500 + kMomentToleranceMs);
    EXPECT_EQ(ReadBackgrounds(s.board, 5, 1, 2, 2), Rows{"11122"}) << "seed " << seed;
    EXPECT_EQ(s.world.host.scores, (std::vector<int>{15, 15, 15})) << "seed " << seed;
    EXPECT_EQ(s.world.CountElements("explo1"), 4);
    EXPECT_EQ(ReadPieces(s.board, 5, 1, 2, 2), Rows{"12345"}) << "the pieces stay";
    s.RunTo(2000 - kMomentToleranceMs);
    EXPECT_TRUE(s.board.IsSpellRunning());
    s.RunTo(2000 + kMomentToleranceMs);
    EXPECT_FALSE(s.board.IsSpellRunning()) << "ends after two seconds";
  }
}

TEST(SpellChainBurn, BreaksOneLinkOfEachLockedPieceAfterThreeSeconds) {
  SpellWorld s;
  DrawPieces(s.board, {"1234"}, 3, 3);
  DrawLocks(s.board, {"1020"}, 3, 3);
  s.Start(kChainBurn);
  EXPECT_TRUE(s.world.Played("chainburn"));
  s.RunTo(500 + kMomentToleranceMs);
  EXPECT_EQ(s.world.CountElements("smoke"), 2);
  s.RunTo(3000 - kMomentToleranceMs);
  EXPECT_EQ(s.board.GetCell(3, 3).lockCounter, 1) << "not yet";
  s.RunTo(3000 + kMomentToleranceMs);
  EXPECT_EQ(s.board.GetCell(3, 3).lockCounter, 0);
  EXPECT_EQ(s.board.GetCell(5, 3).lockCounter, 1) << "a double lock loses one link";
  EXPECT_EQ(s.world.host.profile.chainsBroken, 2);
  EXPECT_TRUE(s.world.Played("explobig"));
  s.RunTo(3200 + kMomentToleranceMs);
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
      s.RunTo(1500 + kMomentToleranceMs);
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
      s.RunTo(500 + kMomentToleranceMs);
      EXPECT_EQ(s.world.CountElements("smoke"), 4) << "chain burn, seed " << seed;
      s.RunTo(3000 + kMomentToleranceMs);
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
  s.RunTo(500 + kMomentToleranceMs);
  EXPECT_EQ(s.world.CountElements("smoke"), 1);
  s.RunTo(3000 + kMomentToleranceMs);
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

// The freeze takes one colour, drawn at random: at two and a half seconds
// every free piece of it flies away, for no points, its cell waiting half a
// second before taking a piece; the chained pieces of it and all the
// pieces of the other colours stay. Over many casts each colour is taken.
TEST(SpellFreeze, RemovesEveryFreePieceOfOneColour) {
  std::set<char> taken;
  for (uint32_t seed = 1; seed <= 30; ++seed) {
    SCOPED_TRACE("seed " + std::to_string(seed));
    SpellWorld s;
    bv::test::FixedRandom random(seed);
    bv::test::ScopedRandom install(&random);
    // A free piece of every colour, and a chained one of every colour.
    DrawPieces(s.board, {"13231", "34534", "12345"}, 2, 2);
    DrawLocks(s.board, {"00000", "00000", "11111"}, 2, 2);
    const Rows before = ReadPieces(s.board, 5, 3, 2, 2);
    s.Start(kFreeze);
    s.RunTo(500 + kMomentToleranceMs);
    const int ice = s.world.CountElements("freeze");
    s.RunTo(2500 - kMomentToleranceMs);
    ASSERT_EQ(ReadPieces(s.board, 5, 3, 2, 2), before) << "not before 2.5 s";
    s.RunTo(2500 + kMomentToleranceMs);
    const Rows after = ReadPieces(s.board, 5, 3, 2, 2);
    char colour = 0;
    int gone = 0;
    for (int r = 0; r < 3; ++r) {
      for (int c = 0; c < 5; ++c) {
        if (after[r][c] != '.') continue;
        if (!colour) colour = before[r][c];
        EXPECT_EQ(before[r][c], colour) << "one colour only, cell " << c << "," << r;
        if (!gone++) {
          EXPECT_NEAR(s.board.GetCell(c + 2, r + 2).delay, 500.0f, kMomentToleranceMs)
              << "the cell waits half a second before taking a piece";
        }
      }
    }
    ASSERT_NE(colour, 0) << "a colour is taken";
    taken.insert(colour);
    for (int r = 0; r < 2; ++r)
      for (int c = 0; c < 5; ++c)
        if (before[r][c] == colour) {
          EXPECT_EQ(after[r][c], '.') << "every free piece of it, cell " << c << "," << r;
        }
    EXPECT_EQ(after[2], before[2]) << "the chained pieces stay";
    EXPECT_EQ(ice, gone) << "ice over each piece taken";
    EXPECT_EQ(s.world.CountElements(("P" + std::string(1, colour)).c_str()), gone) << "the frozen pieces fly away";
    EXPECT_TRUE(s.world.host.scores.empty()) << "no points";
    s.RunTo(3000 + kMomentToleranceMs);
    EXPECT_FALSE(s.board.IsSpellRunning());
  }
  EXPECT_EQ(taken.size(), 5u) << "each colour is taken in some cast";
}

// Many targets: each one's ice comes after the one before it; every ice
// shown before the frozen pieces fly off stays until they do and fades out
// with them; the ice of targets so late that the pieces have flown (past
// the fortieth) fades out as soon as it shows. All the pieces go at 2.5 s.
TEST(SpellFreeze, ManyTargetsShowTheirIceInTurnAndAllFadeWithTheFlight) {
  const int takesColourOne = FreezeDrawFor(1);
  SpellWorld s;
  bv::test::ScriptedRandom random({takesColourOne});
  bv::test::ScopedRandom install(&random);
  DrawPieces(s.board, Rows(3, std::string(15, '1')), 1, 1);
  s.Start(kFreeze);
  std::unique_ptr<Sampler> sampler = s.Sampling();
  const std::vector<const Track*>& watched = sampler->FollowPicture("freeze");
  sampler->SampleEveryFrameUntil(5500);
  std::vector<const Track*> tracks = watched;
  ASSERT_EQ(tracks.size(), 45u);
  // In the board's order: row by row from the top, left to right.
  std::sort(tracks.begin(), tracks.end(), [](const Track* a, const Track* b) {
    const irr::core::vector2df p = a->First().at, q = b->First().at;
    return p.Y != q.Y ? p.Y > q.Y : p.X < q.X;
  });
  EXPECT_EQ(ReadPieces(s.board, 15, 3, 1, 1), Rows(3, std::string(15, '.'))) << "all go";
  const float flight = 2500.0f;
  float previous = 0.0f;
  for (size_t i = 0; i < tracks.size(); ++i) {
    const Track& track = *tracks[i];
    const std::optional<float> shown = track.FirstSeen();
    ASSERT_TRUE(shown.has_value()) << "target " << i;
    EXPECT_GT(*shown, previous) << "target " << i << " comes after the one before it";
    previous = *shown;
    if (*shown < flight - kMomentToleranceMs) {
      EXPECT_TRUE(track.VisibleAt(flight - kMomentToleranceMs)) << "target " << i << " stays until the flight";
      EXPECT_TRUE(track.GoneBy(flight + 500.0f + kMomentToleranceMs)) << "target " << i << " fades with it";
    } else if (*shown > flight + kMomentToleranceMs) {
      EXPECT_LT(track.At(*shown + 250.0f).opacity, track.At(*shown).opacity - 0.25f)
          << "target " << i << " fades as it shows";
      EXPECT_TRUE(track.GoneBy(*shown + 500.0f + kMomentToleranceMs)) << "target " << i;
    }
  }
  EXPECT_LT(*tracks.front()->FirstSeen(), flight - 1500.0f) << "the first ice holds a while";
  EXPECT_GT(*tracks.back()->FirstSeen(), flight + kMomentToleranceMs) << "the last comes after the flight";
}

TEST(SpellFreeze, APieceThatMovedOrGotChainedSinceItWasChosenStays) {
  const int takesColourThree = FreezeDrawFor(3);
  SpellWorld s;
  bv::test::ScriptedRandom random({takesColourThree});
  bv::test::ScopedRandom install(&random);
  DrawPieces(s.board, {"3333", "1111"}, 2, 2);
  s.Start(kFreeze);
  s.RunTo(500 + kMomentToleranceMs);
  // Meanwhile: a piece of colour 1 takes the place of (2, 2), and (3, 2)
  // is chained by a crab.
  s.board.Exchange(2, 2, 2, 3);
  s.board.GetCell(3, 2).lockCounter = 1;
  s.RunTo(2500 + kMomentToleranceMs);
  EXPECT_EQ(ReadPieces(s.board, 4, 2, 2, 2), (Rows{"13..", "3111"}));
}

TEST(SpellCageStorm, StrikesTwoCellsAroundEachCage) {
  SpellWorld s;
  DrawPieces(s.board, {"11111", "11111", "11111"}, 4, 4);
  DrawBackgrounds(s.board, {"31411", "11111", "11211"}, 4, 4);
  s.Start(kCageStorm);
  EXPECT_EQ(s.world.CountElements("storm"), 4);
  s.RunTo(1000 - kMomentToleranceMs);
  EXPECT_EQ(ReadBackgrounds(s.board, 5, 3, 4, 4), (Rows{"31411", "11111", "11211"}));
  s.RunTo(1000 + kMomentToleranceMs);
  EXPECT_EQ(ReadBackgrounds(s.board, 5, 3, 4, 4), (Rows{"11411", "11111", "11111"}))
      << "the blocker two columns left turns backfill and is cleared at once";
  EXPECT_TRUE(s.world.host.scores.empty()) << "no score pop-up";
  EXPECT_EQ(s.world.host.stats.backgroundsCleared, 2) << "both count as cleared tiles";
  s.RunTo(1500 + kMomentToleranceMs);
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
  s.RunTo(2000 - kMomentToleranceMs);
  EXPECT_EQ(monsters.GetSlot(0).kind, kMonsterBat);
  s.RunTo(2000 + kMomentToleranceMs);
  EXPECT_EQ(monsters.GetSlot(0).kind, kMonsterNone);
  EXPECT_EQ(monsters.GetSlot(1).kind, kMonsterNone);
  EXPECT_EQ(s.world.host.profile.monstersKilled, 0) << "only clicks count kills";
  s.RunTo(2100 + kMomentToleranceMs);
  EXPECT_FALSE(s.board.IsSpellRunning());
}

// The falling bomb is heard at the cast; a second and a half later it
// falls where the random source says (drawn only then) and blows up the
// thirteen cells within two of a centre, a chained piece among them kept,
// with its sound.
TEST(SpellFallBomb, BlowsUpADiscRoundARandomCentre) {
  const std::vector<int> draws = {1234, 4321};
  const std::optional<Cell> centre = DiscCentre(DropBomb(draws).cleared);
  ASSERT_TRUE(centre.has_value()) << "a whole disc on the board";
  const Cell kept{centre->first + 1, centre->second};

  SpellWorld s;
  DrawPieces(s.board, Rows(kBoardRows, std::string(kBoardColumns, '2')));
  s.board.GetCell(kept.first, kept.second).lockCounter = 1;
  bv::test::ScriptedRandom random(draws);
  bv::test::ScopedRandom install(&random);
  s.Start(kFallBomb);
  EXPECT_TRUE(s.world.Played("fallbomb"));
  s.RunTo(1500 - kMomentToleranceMs);
  EXPECT_EQ(random.drawn, 0) << "where it falls is drawn as it falls";
  EXPECT_EQ(s.world.CountElements("explo1"), 0);
  s.RunTo(1500 + kMomentToleranceMs);
  std::set<Cell> cleared;
  for (int c = 0; c < kBoardColumns; ++c)
    for (int r = 0; r < kBoardRows; ++r)
      if (!s.board.GetCell(c, r).present) cleared.insert({c, r});
  std::set<Cell> expected = DiscRound(*centre);
  expected.erase(kept);
  EXPECT_EQ(cleared, expected) << "the disc but for the chained piece";
  EXPECT_EQ(s.world.CountElements("explo1"), 12) << "a blast on each cell cleared";
  EXPECT_TRUE(s.world.Played("explobig"));
  s.RunTo(1600 + kMomentToleranceMs);
  EXPECT_FALSE(s.board.IsSpellRunning());
}

// The view's shakes, read from its zoom frame by frame: a shake starts when
// the view leaves rest and lasts until it is back at rest for longer than
// a pause between swells; its swells are the zoom's peaks.
struct Shake {
  float startMs = 0.0f;
  float endMs = 0.0f;
  std::vector<float> peaks;
  float LengthMs() const { return endMs - startMs; }
};
constexpr float kRestZoomTolerance = 0.001f;
constexpr float kPauseBetweenShakesMs = 50.0f;

std::vector<Shake> ShakesOf(const Track& view) {
  std::vector<Shake> shakes;
  const std::vector<Track::Sample>& samples = view.Samples();
  bool shaking = false;
  float restSince = 0.0f;
  for (size_t i = 0; i < samples.size(); ++i) {
    const float zoom = samples[i].look.scale.X;
    const float ms = samples[i].ms;
    const bool atRest = std::fabs(zoom - 1.0f) < kRestZoomTolerance;
    if (atRest) {
      if (shaking) {
        shaking = false;
        restSince = ms;
        shakes.back().endMs = ms;
      }
      continue;
    }
    if (!shaking && (shakes.empty() || ms - restSince > kPauseBetweenShakesMs)) shakes.push_back({ms, ms, {}});
    shaking = true;
    shakes.back().endMs = ms;
    const bool peak = i > 0 && i + 1 < samples.size() && zoom > samples[i - 1].look.scale.X &&
                      zoom >= samples[i + 1].look.scale.X;
    if (peak) shakes.back().peaks.push_back(zoom);
  }
  return shakes;
}

// The view's zoom over ms from now, the board shaken shakes times first,
// in frames of frameMs (a 75 Hz display's unless given).
Track ViewAfterShaking(SpellWorld& s, int shakes, float ms, float frameMs = 1000.0f / 75.0f) {
  for (int i = 0; i < shakes; ++i) s.board.ShakeBoard();
  Sampler sampler(
      s.world.manager(), [&s](float step) { s.world.RunLevel(step); }, frameMs);
  const Track& view = sampler.Follow(s.world.manager()->GetCamera());
  sampler.SampleEveryFrameUntil(ms);
  return view;
}

// The shake every spell gives the view: three swells, each smaller than
// the one before, the first a jolt a player sees, over in a moment and back
// at rest, so the rest of the level and the recap over it are not drawn
// zoomed in. Shakes that follow each other (the falling bomb shakes three
// times at once) come one after the other.
TEST(SpellShake, TheViewSwellsThreeTimesEachSmallerAndComesBackToRest) {
  SpellWorld one;
  const std::vector<Shake> lone = ShakesOf(ViewAfterShaking(one, 1, 2000));
  ASSERT_EQ(lone.size(), 1u);
  ASSERT_EQ(lone[0].peaks.size(), 3u) << "three swells";
  EXPECT_GE(lone[0].peaks[0], 1.1f) << "a jolt a player sees";
  EXPECT_GT(lone[0].peaks[0], lone[0].peaks[1]);
  EXPECT_GT(lone[0].peaks[1], lone[0].peaks[2]);
  EXPECT_GT(lone[0].peaks[2], 1.0f + kRestZoomTolerance);
  EXPECT_LT(lone[0].LengthMs(), 300.0f) << "over in a moment";
  EXPECT_FLOAT_EQ(one.world.manager()->GetCamera()->GetScale().X, 1.0f);
  EXPECT_FLOAT_EQ(one.world.manager()->GetCamera()->GetScale().Y, 1.0f);

  SpellWorld three;
  const std::vector<Shake> row = ShakesOf(ViewAfterShaking(three, 3, 2000));
  ASSERT_EQ(row.size(), 1u) << "one after the other, without a pause";
  EXPECT_EQ(row[0].peaks.size(), 9u);
  EXPECT_NEAR(row[0].LengthMs(), 3 * lone[0].LengthMs(), kMomentToleranceMs);
  EXPECT_FLOAT_EQ(three.world.manager()->GetCamera()->GetScale().X, 1.0f);
}

// Whatever the display's rate, the view comes back to rest after a shake:
// a frame that lands exactly on a swell's top must not leave it zoomed in
// for the rest of the level.
TEST(SpellShake, TheViewComesBackToRestAtEveryFrameRate) {
  for (const float hz : {50.0f, 60.0f, 75.0f, 100.0f, 120.0f, 144.0f, 200.0f}) {
    SpellWorld s;
    const std::vector<Shake> shakes = ShakesOf(ViewAfterShaking(s, 1, 2000, 1000.0f / hz));
    EXPECT_EQ(shakes.size(), 1u) << hz << " Hz";
    EXPECT_NEAR(s.world.manager()->GetCamera()->GetScale().X, 1.0f, kRestZoomTolerance) << hz << " Hz";
    EXPECT_NEAR(s.world.manager()->GetCamera()->GetScale().Y, 1.0f, kRestZoomTolerance) << hz << " Hz";
  }
}

// What a spell sounds like and shows of the view's shaking, and when: every
// sound with the moment it was heard, "shake" where the view starts to
// shake, "end" where the spell ends (ms from the cast), and how long each
// shake lasted. Recorded until a second after the end, so a sound played
// late is heard too.
struct Timeline {
  std::vector<SpellWorld::Heard> events;
  std::vector<float> shakeLengths;
};

Timeline RecordTimeline(SpellWorld& s, int spell) {
  constexpr float kLongestSpellMs = 10000.0f;
  std::optional<float> endedAt;
  s.Start(spell);
  Sampler sampler(s.world.manager(), [&](float ms) {
    s.Frame(ms);
    if (!endedAt && !s.board.IsSpellRunning()) endedAt = s.now;
  });
  if (!s.board.IsSpellRunning()) endedAt = 0.0f;
  const Track& view = sampler.Follow(s.world.manager()->GetCamera());
  sampler.SampleAt({0.0f});
  while (!endedAt && sampler.Now() < kLongestSpellMs) sampler.SampleAt({sampler.Now() + kSampleFrameMs});
  sampler.SampleEveryFrameUntil(sampler.Now() + 1000.0f);
  Timeline timeline;
  timeline.events = s.heard;
  for (const Shake& shake : ShakesOf(view)) {
    timeline.events.push_back({shake.startMs, "shake"});
    timeline.shakeLengths.push_back(shake.LengthMs());
  }
  if (endedAt) timeline.events.push_back({*endedAt, "end"});
  return timeline;
}

// The events of heard matched one to one with those expected, each within
// a tenth of a second of its moment: what was expected and not heard, and
// what was heard and not expected.
void ExpectEvents(const std::vector<SpellWorld::Heard>& heard, const std::vector<SpellWorld::Heard>& expected,
                  const std::string& what) {
  std::vector<bool> used(heard.size(), false);
  std::vector<std::string> missing, extra;
  auto line = [](const SpellWorld::Heard& h) { return std::to_string(int(std::lround(h.ms))) + " " + h.name; };
  for (const SpellWorld::Heard& want : expected) {
    int best = -1;
    for (size_t i = 0; i < heard.size(); ++i) {
      if (used[i] || heard[i].name != want.name || std::fabs(heard[i].ms - want.ms) > kMomentToleranceMs) continue;
      if (best < 0 || std::fabs(heard[i].ms - want.ms) < std::fabs(heard[best].ms - want.ms)) best = int(i);
    }
    if (best < 0) missing.push_back(line(want));
    else used[best] = true;
  }
  for (size_t i = 0; i < heard.size(); ++i)
    if (!used[i]) extra.push_back(line(heard[i]));
  EXPECT_TRUE(missing.empty()) << what << ": expected and missing: " << testing::PrintToString(missing);
  EXPECT_TRUE(extra.empty()) << what << ": not expected: " << testing::PrintToString(extra);
}

// Each spell's sounds and shakes at their moments, to a tenth of a second,
// and nothing else: a shake as long as a lone one (the falling bomb's as
// long as three), and no sound the spell should not make.
TEST(SpellTimeline, EachSpellSoundsAndShakesOnTime) {
  SpellWorld one;
  const std::vector<Shake> lone = ShakesOf(ViewAfterShaking(one, 1, 2000));
  ASSERT_EQ(lone.size(), 1u);
  struct Case {
    int spell;
    void (*prepare)(SpellWorld&);
    std::vector<SpellWorld::Heard> events;
    int shakesPerShake;  // shakes run together in each shake seen
  };
  const Case cases[] = {
      {kStorm,
       [](SpellWorld& s) {
         DrawPieces(s.board, {"12"}, 2, 2);
         DrawBackgrounds(s.board, {"22"}, 2, 2);
       },
       {{0, "shake"}, {0, "sortlaunch"}, {1000, "electric"}, {1500, "shake"}, {1500, "break1"},
        {1500, "break1"}, {1500, "explo1"}, {1600, "explo1"}, {2000, "end"}},
       1},
      {kChainBurn,
       [](SpellWorld& s) {
         DrawPieces(s.board, {"12"}, 2, 2);
         DrawLocks(s.board, {"12"}, 2, 2);
       },
       {{0, "shake"}, {0, "chainburn"}, {3000, "shake"}, {3000, "chaine"}, {3000, "chaine"},
        {3000, "explobig"}, {3200, "end"}},
       1},
      {kFreeze, [](SpellWorld& s) { DrawPieces(s.board, {"12345"}, 2, 2); },
       {{0, "shake"}, {0, "sortlaunch"}, {500, "freeze"}, {2500, "shake"}, {2500, "exploglace"}, {3000, "end"}},
       1},
      {kCageStorm,
       [](SpellWorld& s) {
         DrawPieces(s.board, {"11111", "11111", "11111"}, 4, 4);
         DrawBackgrounds(s.board, {"21411", "11111", "11211"}, 4, 4);
       },
       {{0, "shake"}, {0, "sortlaunch"}, {500, "electric"}, {1000, "break1"}, {1000, "break1"}, {1500, "end"}},
       1},
      {kElectric,
       [](SpellWorld& s) {
         DrawPieces(s.board, {"1234"}, 3, 3);
         s.board.GetMonsters()->SpawnMonster(kMonsterBat);
       },
       {{0, "shake"}, {0, "electric"}, {0, "sortlaunch"}, {2000, "shake"}, {2000, "monsterdie"},
        {2000, "explo1"}, {2100, "end"}},
       1},
      {kFallBomb, [](SpellWorld& s) { DrawPieces(s.board, Rows(kBoardRows, std::string(kBoardColumns, '2'))); },
       {{0, "fallbomb"}, {1500, "shake"}, {1500, "explobig"}, {1600, "end"}},
       3},
  };
  for (const Case& c : cases) {
    SpellWorld s;
    bv::test::FixedRandom random(3);
    bv::test::ScopedRandom install(&random);
    c.prepare(s);
    const Timeline timeline = RecordTimeline(s, c.spell);
    const std::string what = "spell " + std::to_string(c.spell);
    ExpectEvents(timeline.events, c.events, what);
    for (float length : timeline.shakeLengths)
      EXPECT_NEAR(length, c.shakesPerShake * lone[0].LengthMs(), kMomentToleranceMs) << what;
  }
}

// The storm: four wide clouds round the middle of the board, each turned
// towards it, coming one after the other over the pieces, all there when the
// lightning strikes and fading away soon after; the strikes over the pieces,
// one after the other, each sounding as it shows, each struck backfill's
// points showing with its own strike.
TEST(SpellLooks, StormCloudsAndStrikes) {
  SpellWorld s;
  DrawPieces(s.board, {"12"}, 2, 2);
  for (int c = 2; c <= 3; ++c) s.PlacePiece(c, 2, c - 1);
  DrawBackgrounds(s.board, {"22"}, 2, 2);
  BvLevelElement* piece = s.board.GetCell(2, 2).GetSprite();
  ASSERT_NE(piece, nullptr);
  s.Start(kStorm);
  std::unique_ptr<Sampler> sampler = s.Sampling();
  const std::vector<const Track*>& cloudTracks = sampler->FollowPicture("storm");
  const std::vector<const Track*>& strikeTracks = sampler->FollowPicture("explo1");
  const std::vector<const Track*>& pointTracks = sampler->FollowPicture("pt15");
  const Track& pieceTrack = sampler->Follow(piece);
  sampler->SampleEveryFrameUntil(3000);
  ASSERT_EQ(cloudTracks.size(), 4u);
  ASSERT_EQ(strikeTracks.size(), 2u);
  ASSERT_EQ(pointTracks.size(), 2u);

  const float strike = 1500.0f;
  irr::core::vector2df middle(0, 0);
  for (const Track* cloud : cloudTracks) middle += cloud->At(strike).at / 4.0f;
  const irr::core::vector2df boardMiddle = CellToScreen(kBoardColumns / 2, kBoardRows / 2);
  EXPECT_LT((middle - boardMiddle).getLength(), kCellSize) << "round the middle of the board";
  std::set<std::pair<bool, bool>> quarters;
  float previous = -1.0f;
  for (size_t k = 0; k < cloudTracks.size(); ++k) {
    const Track& cloud = *cloudTracks[k];
    const Appearance look = cloud.At(strike);
    ASSERT_TRUE(look.Seen()) << "cloud " << k << " is there when the lightning strikes";
    quarters.insert({look.at.X > middle.X, look.at.Y > middle.Y});
    EXPECT_NEAR((look.at - middle).getLength(), (cloudTracks[0]->At(strike).at - middle).getLength(), 5.0f) << k;
    EXPECT_TRUE(PointsAt(look.angle, look.at, middle)) << "cloud " << k << " turned towards the middle";
    EXPECT_GT(look.size.X, 1.5f * look.size.Y) << "cloud " << k << " is wide";
    EXPECT_TRUE(bv::test::LargerThan(look, pieceTrack.At(strike))) << k;
    EXPECT_TRUE(look.Plain()) << k;
    EXPECT_TRUE(cloud.DrawnOver(pieceTrack, strike)) << "cloud " << k << " over the pieces";
    ASSERT_TRUE(cloud.FirstSeen().has_value());
    EXPECT_GT(*cloud.FirstSeen(), previous) << "cloud " << k << " comes after the one before";
    previous = *cloud.FirstSeen();
    EXPECT_TRUE(bv::test::FadesOut(cloud.Between(strike - kMomentToleranceMs, 2500 + kMomentToleranceMs)))
        << "cloud " << k << " fades away after the strike";
    EXPECT_TRUE(cloud.RemovedBy(2500 + kMomentToleranceMs)) << "cloud " << k << " goes soon after";
  }
  EXPECT_EQ(quarters.size(), 4u) << "one cloud in each quarter round the middle";
  EXPECT_LT(*cloudTracks.back()->FirstSeen(), strike - 500.0f) << "all gathered well before the strike";

  std::vector<float> shown;
  for (size_t i = 0; i < strikeTracks.size(); ++i) {
    const Track& blast = *strikeTracks[i];
    ASSERT_TRUE(blast.FirstSeen().has_value()) << i;
    const float at = *blast.FirstSeen();
    EXPECT_GT(at, strike - kMomentToleranceMs) << i;
    EXPECT_LT(at, strike + 500.0f) << "strike " << i << " within half a second of the lightning";
    EXPECT_TRUE(blast.DrawnOver(pieceTrack, at)) << "strike " << i << " over the pieces";
    EXPECT_TRUE(s.HeardWith("explo1", at)) << "strike " << i << " sounds as it shows";
    // Its cell's points show with it.
    bool pointsWithIt = false;
    for (const Track* points : pointTracks) {
      // Over its strike's cell (the points rise from it as they show).
      if (!points->FirstSeen() ||
          (points->At(*points->FirstSeen()).at - blast.At(at).at).getLength() > kCellSize / 4)
        continue;
      pointsWithIt = std::fabs(*points->FirstSeen() - at) <= kTogetherMs;
    }
    EXPECT_TRUE(pointsWithIt) << "strike " << i;
    shown.push_back(at);
  }
  EXPECT_NEAR(std::min(shown[0], shown[1]), strike, kMomentToleranceMs) << "the first strike with the lightning";
  EXPECT_NE(shown[0], shown[1]) << "the strikes come one after the other";
  EXPECT_EQ(s.HeardAt("explo1").size(), 2u);
}

// The chain burn: smoke over each burning chain for about two seconds, then
// fading away over half a second; the chains glowing up red over more than
// a second (one starting after the other), a little larger and trembling on
// their spot; once broken, what is left of a chain is plain and still again.
TEST(SpellLooks, ChainBurnSmokeAndGlow) {
  // Eight tenths of a glow that builds up over more than a second take
  // longer than this.
  constexpr float kGlowMiddleAtLeastMs = 0.8f * 1000.0f;
  SpellWorld s;
  DrawPieces(s.board, {"12"}, 2, 2);
  for (int c = 2; c <= 3; ++c) {
    s.board.GetCell(c, 2).lockCounter = 2;
    s.PlacePiece(c, 2, c - 1);
  }
  std::vector<BvLevelElement*> locks;
  for (int c = 2; c <= 3; ++c) locks.push_back(s.board.GetCell(c, 2).GetLockSprite());
  ASSERT_NE(locks[0], nullptr);
  ASSERT_NE(locks[1], nullptr);
  const Appearance plainLock = bv::test::LookOf(locks[0]);
  s.Start(kChainBurn);
  std::unique_ptr<Sampler> sampler = s.Sampling();
  const std::vector<const Track*>& smokeTracks = sampler->FollowPicture("smoke");
  const std::vector<const Track*> lockTracks = FollowAll(*sampler, locks);
  const float burst = 3000.0f;
  sampler->SampleEveryFrameUntil(burst + 600.0f);
  ASSERT_EQ(smokeTracks.size(), 2u);

  std::vector<float> glowStarts;
  for (size_t i = 0; i < lockTracks.size(); ++i) {
    const Track& lock = *lockTracks[i];
    const Track burning = lock.Between(500.0f + kMomentToleranceMs, burst - kMomentToleranceMs);
    const Appearance hot = lock.At(burst - kMomentToleranceMs);
    EXPECT_TRUE(hot.Tinted()) << "chain " << i << " glows";
    EXPECT_GT(hot.colour.getRed(), std::max(hot.colour.getGreen(), hot.colour.getBlue()) + 100u)
        << "chain " << i << " glows red";
    EXPECT_TRUE(bv::test::LargerThan(hot, plainLock)) << "chain " << i;
    EXPECT_LT(hot.Area(), 1.2f * plainLock.Area()) << "chain " << i << " only a little larger";
    EXPECT_TRUE(burning.SwaysWithin(5.0f)) << "chain " << i << " trembles on its spot";
    const bv::test::Passage glow = TintPassage(lock.Between(500.0f - kMomentToleranceMs, burst - kMomentToleranceMs));
    EXPECT_TRUE(bv::test::Gradual(glow, "glow")) << "chain " << i << " glows up, not red at once";
    EXPECT_GT(glow.Span(), kGlowMiddleAtLeastMs) << "chain " << i << " glows up over more than a second";
    for (const Track::Sample& sample : lock.Samples()) {
      if (sample.look.Plain()) continue;
      glowStarts.push_back(sample.ms);
      break;
    }
    const Track broken = lock.Between(burst + kMomentToleranceMs, burst + 600.0f);
    EXPECT_TRUE(broken.Last().present) << "chain " << i << " keeps one link";
    EXPECT_TRUE(broken.Last().Plain()) << "chain " << i << " is plain again";
    EXPECT_TRUE(broken.StaysStill()) << "chain " << i << " no longer trembles";
  }
  ASSERT_EQ(glowStarts.size(), 2u);
  EXPECT_NE(glowStarts[0], glowStarts[1]) << "one chain starts glowing after the other";

  for (size_t i = 0; i < smokeTracks.size(); ++i) {
    const Track& puff = *smokeTracks[i];
    ASSERT_TRUE(puff.FirstSeen().has_value()) << i;
    const float from = *puff.FirstSeen();
    EXPECT_NEAR(from, 500.0f, kMomentToleranceMs) << i;
    bool overAChain = false;
    for (const Track* lock : lockTracks)
      overAChain = overAChain || ((puff.At(from).at - lock->At(from).at).getLength() < kCellSize / 2 &&
                                  puff.DrawnOver(*lock, from));
    EXPECT_TRUE(overAChain) << "smoke " << i << " over a burning chain";
    EXPECT_TRUE(bv::test::FadesOut(puff, from + 2000.0f, 500.0f, bv::test::kRemoved))
        << "smoke " << i << " stays two seconds, then fades away over half a second";
  }
}

// The freeze: ice over each piece of the colour, one after the other, each
// with its sound, kept until the pieces fly; the pieces shiver and grow a
// little, then their pictures fly straight up, over the ice, and fade away
// on their way, as the ice shatters into something larger than itself, one
// after the other, over everything.
TEST(SpellLooks, FreezeIceShiverAndFlight) {
  const int takesColourThree = FreezeDrawFor(3);
  SpellWorld s;
  bv::test::ScriptedRandom random({takesColourThree});
  bv::test::ScopedRandom install(&random);
  DrawPieces(s.board, {"3132"}, 2, 2);
  for (int c = 2; c <= 5; ++c) s.PlacePiece(c, 2, s.board.GetCell(c, 2).colour);
  std::vector<BvLevelElement*> pieces{s.board.GetCell(2, 2).GetSprite(), s.board.GetCell(4, 2).GetSprite()};
  ASSERT_NE(pieces[0], nullptr);
  ASSERT_NE(pieces[1], nullptr);
  s.Start(kFreeze);
  std::unique_ptr<Sampler> sampler = s.Sampling();
  const std::vector<const Track*>& iceTracks = sampler->FollowPicture("freeze");
  const std::vector<const Track*>& pictures = sampler->FollowPicture("P3");
  const std::vector<const Track*>& shatterTracks = sampler->FollowPicture("exploglace");
  const std::vector<const Track*> pieceTracks = FollowAll(*sampler, pieces);
  const float flight = 2500.0f;
  sampler->SampleEveryFrameUntil(flight + 1500.0f);
  // The pieces' pictures made for the flight (the pieces show the same).
  std::vector<const Track*> flyingTracks;
  for (const Track* picture : pictures)
    if (!picture->Samples().empty() && picture->Samples().front().ms > flight - kMomentToleranceMs)
      flyingTracks.push_back(picture);
  ASSERT_EQ(iceTracks.size(), 2u);
  ASSERT_EQ(flyingTracks.size(), 2u) << "the frozen pieces' pictures fly off";
  ASSERT_EQ(shatterTracks.size(), 2u);

  float previous = -1.0f;
  for (size_t i = 0; i < iceTracks.size(); ++i) {
    const Track& cold = *iceTracks[i];
    ASSERT_TRUE(cold.FirstSeen().has_value()) << i;
    const float shown = *cold.FirstSeen();
    EXPECT_GT(shown, previous) << "ice " << i << " comes after the one before";
    previous = shown;
    EXPECT_TRUE(s.HeardWith("freeze", shown)) << "ice " << i << " sounds as it shows";
    EXPECT_LT((cold.At(shown).at - pieceTracks[i]->At(shown).at).getLength(), 1.0f) << "ice " << i << " on its piece";
    EXPECT_TRUE(cold.DrawnOver(*pieceTracks[i], shown)) << "ice " << i << " over its piece";
    EXPECT_TRUE(cold.VisibleAt(flight - kMomentToleranceMs)) << "ice " << i << " kept until the flight";
    EXPECT_TRUE(cold.GoneBy(flight + 500.0f + kMomentToleranceMs)) << "ice " << i << " goes with it";
  }
  EXPECT_EQ(s.HeardAt("freeze").size(), 2u);
  for (size_t i = 0; i < pieceTracks.size(); ++i) {
    const Track shiver = pieceTracks[i]->Between(flight - 800.0f, flight - kMomentToleranceMs);
    EXPECT_TRUE(shiver.SwaysWithin(3.0f)) << "piece " << i << " shivers on its spot";
    EXPECT_TRUE(bv::test::LargerThan(shiver.Last(), pieceTracks[i]->At(1000.0f)))
        << "piece " << i << " swells a little";
    EXPECT_TRUE(pieceTracks[i]->Between(600.0f, 1000.0f).StaysStill()) << "piece " << i << " still before";
  }
  for (size_t i = 0; i < flyingTracks.size(); ++i) {
    const Track& flyer = *flyingTracks[i];
    ASSERT_TRUE(flyer.FirstSeen().has_value()) << i;
    const float from = *flyer.FirstSeen();
    EXPECT_NEAR(from, flight, kMomentToleranceMs) << i;
    const Track rising = flyer.Between(from, from + 400.0f);
    EXPECT_TRUE(rising.Rises()) << "piece " << i << " flies up";
    EXPECT_NEAR(rising.Last().at.X, rising.First().at.X, 0.5f)
        << "piece " << i << " straight up";
    bool overIce = false;
    for (const Track* cold : iceTracks) overIce = overIce || flyer.DrawnOver(*cold, from);
    EXPECT_TRUE(overIce) << "piece " << i << " flies over the ice";
    EXPECT_TRUE(flyer.RemovedBy(from + 1000.0f + kMomentToleranceMs)) << "piece " << i << " fades away";
    // The flight lasts as long as the piece is seen: from half faded until
    // it is gone it still rises, rather than waiting at the end of a flight
    // long over.
    ASSERT_TRUE(flyer.LastSeen().has_value()) << i;
    EXPECT_TRUE(flyer.Between(*flyer.LastSeen(), from + 1000.0f + kMomentToleranceMs).Rises())
        << "piece " << i << " still flies on as it fades away";
  }
  previous = -1.0f;
  for (size_t i = 0; i < shatterTracks.size(); ++i) {
    const Track& shatter = *shatterTracks[i];
    ASSERT_TRUE(shatter.FirstSeen().has_value()) << i;
    const float shown = *shatter.FirstSeen();
    EXPECT_NEAR(shown, flight, kMomentToleranceMs) << i;
    EXPECT_GT(shown, previous) << "shatter " << i << " comes after the one before";
    previous = shown;
    for (const Track* cold : iceTracks) {
      if ((cold->At(flight).at - shatter.At(shown).at).getLength() > 1.0f) continue;
      EXPECT_GT(shatter.At(shown).Area(), 2.0f * cold->At(flight).Area()) << "shatter " << i << " outgrows its ice";
    }
    for (const Track* flyer : flyingTracks) EXPECT_TRUE(shatter.DrawnOver(*flyer, shown)) << i;
  }
  EXPECT_NEAR(s.board.GetCell(2, 2).delay, 500.0f, kMomentToleranceMs) << "the cleared cell waits half a second";
}

// The cage storm: four small pink clouds round each cage, one on each side
// and turned towards it, coming one after the other over the pieces and
// fading away after the strike.
TEST(SpellLooks, CageStormCloudsRoundEachCage) {
  SpellWorld s;
  DrawPieces(s.board, {"11111", "11111", "11111"}, 4, 4);
  DrawBackgrounds(s.board, {"21411", "11111", "11211"}, 4, 4);
  s.PlacePiece(4, 5, 1);
  BvLevelElement* piece = s.board.GetCell(4, 5).GetSprite();
  ASSERT_NE(piece, nullptr);
  s.Start(kCageStorm);
  const std::vector<BvLevelElement*> clouds = s.world.Elements("storm");
  ASSERT_EQ(clouds.size(), 4u);
  std::unique_ptr<Sampler> sampler = s.Sampling();
  const std::vector<const Track*> tracks = FollowAll(*sampler, clouds);
  const Track& pieceTrack = sampler->Follow(piece);
  sampler->SampleEveryFrameUntil(2500 + kMomentToleranceMs);

  const irr::core::vector2df cage = CellToScreen(6, 4);
  const float strike = 1000.0f;
  std::set<std::string> sides;
  float previous = -1.0f;
  for (size_t j = 0; j < tracks.size(); ++j) {
    const Track& cloud = *tracks[j];
    const Appearance look = cloud.At(strike);
    ASSERT_TRUE(look.Seen()) << "cloud " << j << " is there when the lightning strikes";
    const irr::core::vector2df off = look.at - cage;
    EXPECT_LT(off.getLength(), 1.5f * kCellSize) << "cloud " << j << " close round the cage";
    if (std::fabs(off.X) > std::fabs(off.Y)) sides.insert(off.X > 0 ? "right" : "left");
    else sides.insert(off.Y > 0 ? "above" : "below");
    EXPECT_TRUE(PointsAt(look.angle, look.at, cage)) << "cloud " << j << " turned towards the cage";
    EXPECT_TRUE(bv::test::LargerThan(pieceTrack.At(strike), look)) << "cloud " << j << " is small";
    EXPECT_TRUE(look.Tinted()) << j;
    EXPECT_GT(look.colour.getRed(), look.colour.getGreen() + 20u) << "cloud " << j << " is pink";
    EXPECT_GT(look.colour.getRed(), look.colour.getBlue() + 20u) << "cloud " << j << " is pink";
    EXPECT_TRUE(cloud.DrawnOver(pieceTrack, strike)) << "cloud " << j << " over the pieces";
    ASSERT_TRUE(cloud.FirstSeen().has_value());
    EXPECT_GT(*cloud.FirstSeen(), previous) << "cloud " << j << " comes after the one before";
    previous = *cloud.FirstSeen();
    EXPECT_TRUE(bv::test::FadesOut(cloud.Between(strike, 2500 + kMomentToleranceMs)))
        << "cloud " << j << " fades away after the strike";
    EXPECT_TRUE(cloud.RemovedBy(2500 + kMomentToleranceMs)) << "cloud " << j << " goes soon after";
  }
  EXPECT_EQ(sides.size(), 4u) << "one cloud on each side";
}

// The electric spell: each monster jolts and spins inside a see-through
// bubble larger than itself that goes with it and fades out just before it
// dies.
TEST(SpellLooks, ElectricBubblesOnEachMonster) {
  SpellWorld s;
  DrawPieces(s.board, {"1234"}, 3, 3);
  BvMonsterManager& monsters = *s.board.GetMonsters();
  monsters.SpawnMonster(kMonsterBat);
  BvLevelElement* body = monsters.GetSlot(0).body;
  ASSERT_NE(body, nullptr);
  std::unique_ptr<Sampler> before = s.Sampling();
  const Track& calm = before->Follow(body);
  before->SampleEveryFrameUntil(500);
  s.Start(kElectric);
  const std::vector<BvLevelElement*> bubbles = s.world.Elements("bulleeffect");
  ASSERT_EQ(bubbles.size(), 1u);
  std::unique_ptr<Sampler> sampler = s.Sampling();
  const Track& monster = sampler->Follow(body);
  const Track& bubble = sampler->Follow(bubbles[0]);
  sampler->SampleEveryFrameUntil(2500);

  const float death = 2000.0f;
  ASSERT_TRUE(monster.RemovedBy(death + kMomentToleranceMs)) << "the monster dies";
  const Track shocked = monster.Between(0, death - kMomentToleranceMs);
  EXPECT_FALSE(calm.SwaysWithin(10.0f) && std::fabs(calm.Turned()) > 0.5f) << "calm before";
  EXPECT_TRUE(shocked.SwaysWithin(10.0f)) << "the monster jolts on its spot";
  EXPECT_TRUE(shocked.TurnsOneWay()) << "and spins";
  EXPECT_GT(std::fabs(shocked.Turned()), 1.0f) << "a spin a player sees";
  for (float at : {100.0f, 1000.0f, 1800.0f}) {
    const Appearance look = bubble.At(at);
    EXPECT_TRUE(look.drawn) << at;
    EXPECT_LT((look.at - monster.At(at).at).getLength(), 1.0f) << "the bubble goes with the monster, " << at;
    EXPECT_TRUE(bubble.DrawnOver(monster, at)) << at;
    EXPECT_TRUE(bubble.LargerThan(monster, at)) << at;
  }
  EXPECT_GT(bubble.At(1000).opacity, 0.2f) << "see-through";
  EXPECT_LT(bubble.At(1000).opacity, 0.9f) << "see-through";
  EXPECT_GT(bubble.At(death - 200.0f).opacity, 0.2f) << "still there just before";
  EXPECT_TRUE(bubble.GoneBy(death)) << "gone by the monster's death";
}

// Wherever the bomb falls its whole disc lies on the board; the first
// draw chooses the column it falls on, the second the row, and either
// spreads it over the board.
TEST(SpellFallBomb, WhereverItFallsItsWholeDiscIsOnTheBoard) {
  struct Sweep {
    const char* what;
    bool columnDraw;  // the draw that changes; the other stays 0
    int draws;        // 0 .. draws - 1
  };
  for (const Sweep& sweep : {Sweep{"the first draw", true, kBoardColumns}, Sweep{"the second draw", false, kBoardRows}}) {
    std::set<int> columns, rows;
    for (int draw = 0; draw < sweep.draws; ++draw) {
      const Bombing bombing = DropBomb(sweep.columnDraw ? std::vector<int>{draw, 0} : std::vector<int>{0, draw});
      const std::optional<Cell> centre = DiscCentre(bombing.cleared);
      ASSERT_TRUE(centre.has_value()) << sweep.what << " " << draw << ": a whole disc on the board";
      EXPECT_EQ(bombing.blasts, 13) << sweep.what << " " << draw;
      columns.insert(centre->first);
      rows.insert(centre->second);
    }
    const std::set<int>& moved = sweep.columnDraw ? columns : rows;
    const std::set<int>& kept = sweep.columnDraw ? rows : columns;
    EXPECT_EQ(kept.size(), 1u) << sweep.what << " moves the bomb along one line only";
    EXPECT_GE(moved.size(), 4u) << sweep.what << " spreads it over the board";
  }
}

// The falling bomb's blasts go off over the board from the centre outwards:
// the centre first, every ring after the rings inside it, all within a
// moment.
TEST(SpellLooks, FallBombBlastsSpreadFromTheCentre) {
  const std::optional<Cell> centre = DiscCentre(DropBomb({0, 0}).cleared);
  ASSERT_TRUE(centre.has_value());
  // A piece out of the blast, three cells beside its centre.
  const Cell outside{centre->first + 3 < kBoardColumns ? centre->first + 3 : centre->first - 3, centre->second};
  SpellWorld s;
  DrawPieces(s.board, Rows(kBoardRows, std::string(kBoardColumns, '2')));
  s.PlacePiece(outside.first, outside.second, 2);
  BvLevelElement* piece = s.board.GetCell(outside.first, outside.second).GetSprite();
  ASSERT_NE(piece, nullptr);
  bv::test::ScriptedRandom random({0, 0});
  bv::test::ScopedRandom install(&random);
  s.Start(kFallBomb);
  const float blast = 1500.0f;
  std::unique_ptr<Sampler> sampler = s.Sampling();
  const std::vector<const Track*>& tracks = sampler->FollowPicture("explo1");
  const Track& pieceTrack = sampler->Follow(piece);
  sampler->SampleEveryFrameUntil(blast + 500.0f);
  ASSERT_EQ(tracks.size(), 13u);

  // The moments each ring of cells (by distance from the centre) showed.
  std::map<float, std::vector<float>> rings;
  for (size_t i = 0; i < tracks.size(); ++i) {
    const Track& track = *tracks[i];
    ASSERT_TRUE(track.FirstSeen().has_value()) << i;
    const float shown = *track.FirstSeen();
    const float distance = std::round((track.At(shown).at - CellToScreen(centre->first, centre->second)).getLength() / kCellSize * 10) / 10;
    rings[distance].push_back(shown);
    EXPECT_TRUE(track.DrawnOver(pieceTrack, shown)) << "blast " << i << " over the pieces";
    EXPECT_LE(shown, blast + 2 * kMomentToleranceMs) << "blast " << i << " within a moment";
  }
  ASSERT_EQ(rings.begin()->first, 0.0f) << "a blast at the centre";
  EXPECT_EQ(rings.begin()->second.size(), 1u);
  float insideLatest = -1.0f;
  for (const auto& [distance, moments] : rings) {
    const float earliest = *std::min_element(moments.begin(), moments.end());
    EXPECT_GT(earliest, insideLatest) << "ring " << distance << " after the rings inside it";
    insideLatest = *std::max_element(moments.begin(), moments.end());
  }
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
