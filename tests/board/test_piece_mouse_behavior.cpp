// The game's two behaviours: the piece's mouse (type 1001) and the found
// object's stars (type 1002).
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <optional>

#include "board/board_grid.h"
#include "engine/level/element.h"
#include "engine/level/level.h"
#include "engine/level/level_element.h"
#include "engine/level/level_manager.h"
#include "game/board/layout.h"
#include "game/board/piece_mouse_behavior.h"
#include "game/board/stars_behavior.h"
#include "support/board_world.h"
#include "support/element_finders.h"
#include "support/fades.h"
#include "support/sampler.h"

namespace {

using bv::test::Track;

constexpr float kFrameMs = 16.0f;
constexpr float kStepMs = bv::test::kSampleFrameMs;
using bv::test::kMomentToleranceMs;

class PieceMouse : public ::testing::Test {
 protected:
  PieceMouse() : board(&world.host) {
    board.Setup(board_test::BlockLayout(4, 4, 8, 8).data());
    world.RunLevel(kFrameMs);  // bodies are made
    world.host.profile.matches = 1;
  }
  void Hover(int c, int r) {
    const irr::core::vector2df p = CellToScreen(c, r);
    world.MoveCursorTo(p.X, p.Y);
  }
  bv::test::BoardWorld world;
  BvLayout board;
};

TEST_F(PieceMouse, HoverShowsTheIdleAnimationAndAHeldButtonPresses) {
  Hover(6, 6);
  world.RunLevel(kFrameMs);
  EXPECT_EQ(board.GetCell(6, 6).animation, kAnimIdle);
  EXPECT_EQ(board.GetFirstColumn(), -1);
  world.SetLeftButton(true);
  world.RunLevel(kFrameMs);
  EXPECT_EQ(board.GetFirstColumn(), 6);
  EXPECT_EQ(board.GetFirstRow(), 6);
  // Dragging onto the neighbour with the button held swaps.
  Hover(7, 6);
  world.RunLevel(kFrameMs);
  EXPECT_TRUE(board.IsSwapRunning());
  world.SetLeftButton(false);
  Hover(0, 0);
  world.RunLevel(kFrameMs);
  EXPECT_EQ(board.GetCell(7, 6).animation, kAnimPlain) << "an image sprite resets at once";
}

TEST_F(PieceMouse, NoPressOnAMovingPieceOrUnderADialog) {
  board.GetCell(5, 5).motion = kMotionFall;
  Hover(5, 5);
  world.SetLeftButton(true);
  world.RunLevel(kFrameMs);
  EXPECT_EQ(board.GetFirstColumn(), -1);
  board.GetCell(5, 5).motion = kMotionIdle;
  world.manager()->RenderCurrentLevel(kFrameMs, false, true);  // under a GUI
  EXPECT_EQ(board.GetFirstColumn(), -1);
  world.RunLevel(kFrameMs);
  EXPECT_EQ(board.GetFirstColumn(), 5);
}

TEST_F(PieceMouse, ASpriteThatIsNoLongerACellsPieceIsLeftAlone) {
  BvLevelElement* sprite = board.GetCell(5, 5).GetSprite();
  // A user pointer that is no piece, and one of a cell holding another
  // sprite: neither is pressed.
  BvFoundObject stranger;
  sprite->m_pUser = &stranger;
  Hover(5, 5);
  world.SetLeftButton(true);
  world.RunLevel(kFrameMs);
  EXPECT_EQ(board.GetFirstColumn(), -1);
  sprite->m_pUser = &board.GetCell(6, 6);
  world.RunLevel(kFrameMs);
  EXPECT_EQ(board.GetFirstColumn(), -1);
  EXPECT_EQ(board.GetCell(6, 6).animation, kAnimPlain);
  sprite->m_pUser = &board.GetCell(5, 5);
  world.RunLevel(kFrameMs);
  EXPECT_EQ(board.GetFirstColumn(), 5);
}

// Pieces whose idle sprites are animations of four frames at 40 frames a
// second: one run lasts 100 ms and ends with the element's notification.
TEST(IdlePieces, AnIdleAnimationThatEndsReturnsThePieceToRestThroughItsNotification) {
  constexpr int kLoop = 1, kOnce = 3;
  struct Case {
    const char* what;
    int animType;
    bool hovered;       // the cursor over the piece from the start
    float leaveAtMs;    // the cursor moves away then (-1: never)
    bool plainAtEnd;    // back to "P%d" once the run has ended
  };
  const Case cases[] = {
      {"the idle wave's animation, cursor elsewhere", kLoop, false, -1, true},
      {"a play-once animation under the cursor", kOnce, true, -1, true},
      {"a looping animation under the cursor plays on", kLoop, true, -1, false},
      {"the cursor leaves half-way: the run ends first", kLoop, true, 48, true},
  };
  for (const Case& c : cases) {
    bv::test::BoardWorld world;
    for (const char* name : {"P1Idle", "P2Idle", "P3Idle", "P4Idle", "P5Idle"})
      world.AnimateTemplate(name, c.animType, 4, 40.0f);
    BvLayout board(&world.host);
    board.Setup(board_test::BlockLayout(4, 4, 8, 8).data());
    world.RunLevel(kFrameMs);
    BvPiece& cell = board.GetCell(6, 6);  // anti-diagonal 12
    const std::string plain = "P" + std::to_string(cell.colour);
    auto shown = [&cell] { return cell.GetSprite() ? bv::test::PictureOf(*cell.GetSprite()) : std::string("none"); };
    const std::string idle = plain + "Idle";
    if (c.hovered) {
      const irr::core::vector2df p = CellToScreen(6, 6);
      world.MoveCursorTo(p.X, p.Y);
    } else {
      board_test::RestartIdleWave(board);
      board.UpdateIdleWave(11000.0f);  // the wave starts
      for (int i = 0; i < 1000 && cell.animation != kAnimIdle; ++i) board.UpdateIdleWave(10.0f);
    }
    world.RunLevel(0.0f);
    ASSERT_EQ(cell.animation, kAnimIdle) << c.what;
    float t = 0;
    for (; t < 96; t += kFrameMs) {
      if (c.leaveAtMs >= 0 && t >= c.leaveAtMs) world.MoveCursorTo(-1000, -1000);
      world.RunLevel(kFrameMs);
      ASSERT_EQ(cell.animation, kAnimIdle) << c.what << " at " << t << " ms: the run is not over";
      EXPECT_EQ(shown(), idle) << c.what;
    }
    world.RunLevel(kFrameMs);  // past 100 ms
    EXPECT_EQ(cell.animation, c.plainAtEnd ? kAnimPlain : kAnimIdle) << c.what;
    EXPECT_EQ(shown(), c.plainAtEnd ? plain : idle)
        << c.what;
  }
}

// A hidden object to be found, over a scene of one picture in a middle
// layer.
class StarsBehavior : public ::testing::Test {
 protected:
  StarsBehavior() {
    scene = CreateLevelElement(world.manager(), irr::core::vector2df(60, 30), "P2", -1);
    scene->SetLayer(kLayerLock);
    target = CreateLevelElement(world.manager(), irr::core::vector2df(100, 50), "P1", -1);
    target->m_pUser = &record;
    target->AddBehavior(new BvStarsBehavior());
    world.RunLevel(kFrameMs);
  }
  // The object and the scene frame by frame until untilMs (and the stars,
  // as they come).
  std::vector<Track> Watch(float untilMs) {
    sampler = std::make_unique<bv::test::Sampler>(world.manager(), bv::test::LevelPass(world.manager()));
    const Track& object = sampler->Follow(target);
    const Track& picture = sampler->Follow(scene);
    stars = &sampler->FollowPicture("stars");
    sampler->SampleEveryFrameUntil(untilMs);
    return {object, picture};
  }
  bv::test::BoardWorld world;
  BvFoundObject record;
  BvLevelElement* scene = nullptr;
  BvLevelElement* target = nullptr;
  std::unique_ptr<bv::test::Sampler> sampler;
  const std::vector<const Track*>* stars = nullptr;
};

TEST_F(StarsBehavior, UntilFoundItTracksTheCursor) {
  world.MoveCursorTo(100, 50);
  world.RunLevel(kFrameMs);
  EXPECT_TRUE(record.hovered);
  world.MoveCursorTo(-300, 50);
  world.RunLevel(kFrameMs);
  EXPECT_FALSE(record.hovered);
  EXPECT_EQ(world.CountElements("stars"), 0);
}

// A found object bursts once into stars, however many frames it keeps
// spinning; both go over the scene and away.
TEST_F(StarsBehavior, AFoundObjectBurstsOnceAndSpinsAway) {
  record.found = true;
  world.RunLevel(0);  // a frame with no time still bursts only once
  const std::vector<Track> tracks = Watch(5000.0f);
  EXPECT_EQ(world.CountElements("stars"), 0) << "the stars went too";
  EXPECT_EQ(world.CountElements("P1"), 0) << "the object faded away";
  EXPECT_TRUE(tracks[0].DrawnOver(tracks[1], 500.0f)) << "over the scene";
  ASSERT_EQ(stars->size(), 1u) << "one burst";
}

// Once found, the object spins fast one way and grows steadily as it flies
// to the centre, accelerating, over the scene; it fades away from a second
// and a half on. Its stars come where it was, over the scene, fly with it
// turning the other way, slower, show from a moment on and fade away a
// little after it.
TEST_F(StarsBehavior, AFoundObjectSpinsGrowsAndFliesToTheCentreUnderItsStars) {
  record.found = true;
  const std::vector<Track> tracks = Watch(4000.0f);
  const Track& object = tracks[0];
  const Track& scene = tracks[1];
  ASSERT_EQ(stars->size(), 1u);
  const Track& burst = *(*stars)[0];
  const irr::core::vector2df centre(0, 0);
  // The object.
  EXPECT_TRUE(object.Between(0, 1000).TurnsOneWay()) << "it spins";
  EXPECT_GT(object.Between(0, 1000).Turned(), 5.0f) << "fast, counter-clockwise";
  for (float ms = 100.0f; ms < 1500.0f; ms += 100.0f)
    EXPECT_GT(object.At(ms + 100.0f).Area(), object.At(ms).Area()) << ms << ": it grows";
  EXPECT_LT(object.At(1500.0f).Area(), 2.0f * object.At(kStepMs).Area()) << "steadily, not wildly";
  EXPECT_TRUE(object.Between(0, 2000).MovesTowards(centre)) << "to the centre";
  const float early = (object.At(500.0f).at - object.At(400.0f).at).getLength();
  const float late = (object.At(1500.0f).at - object.At(1400.0f).at).getLength();
  EXPECT_GT(late, 2.0f * early) << "accelerating";
  EXPECT_TRUE(object.DrawnOver(scene, 500.0f)) << "over the scene";
  EXPECT_TRUE(bv::test::FadesOut(object, 1500, 1667, bv::test::kRemoved));
  // The stars.
  EXPECT_LT((burst.First().at - irr::core::vector2df(100, 50)).getLength(), 1.0f) << "where the object was";
  EXPECT_TRUE(burst.DrawnOver(scene, 1000.0f)) << "over the scene";
  EXPECT_TRUE(burst.Between(0, 2000).MovesTowards(centre)) << "to the centre with it";
  EXPECT_TRUE(burst.Between(0, 2000).TurnsOneWay());
  EXPECT_LT(burst.Between(0, 2000).Turned(), -1.0f) << "clockwise";
  EXPECT_LT(std::fabs(burst.Between(0, 1000).Turned()), object.Between(0, 1000).Turned()) << "slower";
  EXPECT_TRUE(burst.InvisibleAt(300.0f - kMomentToleranceMs)) << "not at once";
  EXPECT_TRUE(bv::test::FadesIn(burst, 300, 1667));
  EXPECT_TRUE(burst.RemovedBy(1800.0f + 1667.0f * 1.1f + kMomentToleranceMs)) << "gone a little after the object";
  const std::optional<float> objectLastSeen = object.LastSeen();
  ASSERT_TRUE(objectLastSeen.has_value()) << "the object is seen before it goes";
  EXPECT_TRUE(burst.At(*objectLastSeen).drawn) << "still there when the object has gone";
}

TEST_F(StarsBehavior, ATargetWhoseUserIsNoFoundObjectIsLeftAlone) {
  BvLayout board(&world.host);
  target->m_pUser = &board.GetCell(1, 1);
  world.MoveCursorTo(100, 50);
  for (int i = 0; i < 5; ++i) world.RunLevel(kFrameMs);
  EXPECT_EQ(world.CountElements("stars"), 0);
  EXPECT_FLOAT_EQ(target->GetScale().X, 1.0f);
  target->m_pUser = nullptr;
}

}  // namespace
