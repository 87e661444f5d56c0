// Motion behaviours on an element without a body: their position,
// rotation and finishing at chosen instants.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <vector>

#include "engine/level/behavior_math.h"
#include "engine/level/level_element.h"
#include "engine/level/motion_behaviors.h"

namespace {

// Elapsed times are written as multiples of kPi so that, with speed 500, an elapsed 500·kPi/2 is a
// quarter period of the swing.
constexpr float kPi = 3.14159265f;
using irr::core::vector2df;

// The element is built with a null manager, so it has no body. The caller owns it through the
// unique_ptr.
std::unique_ptr<BvLevelElement> ElementAt(float x, float y) {
  auto element = std::make_unique<BvLevelElement>(nullptr);
  element->SetPosition(x, y);
  return element;
}

// Runs the element's behaviour list once with dt, as the element does.
void Step(BvLevelElement& element, float dt) {
  // The run comes before the sweep, so a behaviour that finishes during this step is already gone
  // when a test reads GetBehaviors(). Without the sweep, finished behaviours would still be
  // counted.
  BvBehavior::RunList(element.GetBehaviors(), dt);
  BvBehavior::SweepList(element.GetBehaviors());
}

// The cases assume an offset of range·sin(elapsed/speed + phase) on Y, or range·cos(...) on X,
// added to the start. For example, 20·sin(500·π/2 / 500) = 20 gives Y 120. Speed 0 must leave the
// element where it started.
TEST(MotionBehaviors, SineAndCosineSwingAroundTheirStart) {
  struct Case {
    const char* what;
    bool cosine;
    float range, speed, phase;
    float elapsed;
    vector2df expected;
  };
  // Element starts at (10, 100).
  const Case cases[] = {
      {"sine quarter period", false, 20, 500, 0, 500 * kPi / 2, {10, 120}},
      {"sine half period", false, 20, 500, 0, 500 * kPi, {10, 100}},
      {"sine three quarters", false, 20, 500, 0, 1500 * kPi / 2, {10, 80}},
      {"sine with phase", false, 20, 500, kPi / 2, 0.001f, {10, 120}},
      {"cosine start", true, 20, 500, 0, 0.001f, {30, 100}},
      {"cosine half period", true, 20, 500, 0, 500 * kPi, {-10, 100}},
      {"speed 0: no motion", false, 20, 0, 1, 1000, {10, 100}},
      {"cosine speed 0: no motion", true, 20, 0, 1, 1000, {10, 100}},
  };
  // A fresh element is made for each case, so no position or behaviour carries over from the case
  // before.
  for (const Case& c : cases) {
    auto element = ElementAt(10, 100);
    if (c.cosine) {
      element->AddBehavior(new BvCosinusXBehavior(c.range, c.speed, c.phase));
    } else {
      element->AddBehavior(new BvSinusYBehavior(c.range, c.speed, c.phase));
    }
    // One step carries the whole elapsed time, so the expected pose depends only on total time,
    // not on how it is split.
    Step(*element, c.elapsed);
    const vector2df p = element->GetLocalPosition();
    EXPECT_NEAR(p.X, c.expected.X, 0.01f) << c.what;
    EXPECT_NEAR(p.Y, c.expected.Y, 0.01f) << c.what;
    // The speed-0 cases divide by zero in the formula above. This check holds them to finite
    // numbers, not NaN or infinity.
    EXPECT_TRUE(std::isfinite(p.X) && std::isfinite(p.Y)) << c.what;
  }
}

// Total time reaches 500·π/2 only after the second step. Y reaching 20 (sin of π/2) shows the
// delay is counted inside the elapsed time; if the clock started after the delay, sin(0) would
// leave Y at 0.
TEST(MotionBehaviors, SineSeesTheStartDelayInItsElapsedTime) {
  auto element = ElementAt(0, 0);
  auto* sine = new BvSinusYBehavior(20, 500, 0);
  sine->SetStartDelay(500 * kPi / 2);
  element->AddBehavior(sine);
  Step(*element, 500 * kPi / 4);
  EXPECT_FLOAT_EQ(element->GetLocalPosition().Y, 0.0f) << "still in its delay";
  Step(*element, 500 * kPi / 4);
  EXPECT_NEAR(element->GetLocalPosition().Y, 20.0f, 0.01f) << "first apply at a quarter period";
}

// Four steps of 25 ms make 100 ms. In that time (3, 4) becomes the unit vector (0.6, 0.8), which
// times speed 10 gives (6, 8). A zero direction must not turn into NaN when it is normalised.
TEST(MotionBehaviors, MoveDriftsAlongItsUnitDirection) {
  struct Case {
    const char* what;
    vector2df direction;
    float speed;
    vector2df after100ms;
  };
  const Case cases[] = {
      {"(3, 4) at speed 10", {3, 4}, 10, {6, 8}},
      {"zero direction stays still", {0, 0}, 10, {0, 0}},
      {"negative speed runs backwards", {1, 0}, -5, {-5, 0}},
  };
  for (const Case& c : cases) {
    auto element = ElementAt(0, 0);
    element->AddBehavior(new BvMoveBehavior(c.direction, c.speed));
    for (int i = 0; i < 4; ++i) Step(*element, 25.0f);
    EXPECT_NEAR(element->GetLocalPosition().X, c.after100ms.X, 1e-4f) << c.what;
    EXPECT_NEAR(element->GetLocalPosition().Y, c.after100ms.Y, 1e-4f) << c.what;
    // A move has no target, so it stays in the list after every sweep.
    EXPECT_EQ(element->GetBehaviors().size(), 1u) << c.what << ": never finishes";
  }
}

TEST(MotionBehaviors, MoveToAcceleratesAndFinishesOnlyWhenBothAxesArrive) {
  // dt 20, speed 1: steps 0.01, 0.02, 0.03 pixels.
  auto element = ElementAt(0, 0);
  element->AddBehavior(new BvMoveToBehavior({100, 0}, 1));
  // These are running totals: each step is 0.01 longer than the one before, so the position goes
  // 0.01, 0.01 + 0.02, then 0.03 + 0.03.
  const float expected[] = {0.01f, 0.03f, 0.06f};
  for (float x : expected) {
    Step(*element, 20.0f);
    EXPECT_NEAR(element->GetLocalPosition().X, x, 1e-5f);
  }
  // y starts on its target and never counts as arrived: the element reaches
  // (100, 0) and stays, the behaviour never finishes.
  for (int i = 0; i < 2000; ++i) Step(*element, 20.0f);
  // Growing steps pass 100 after roughly 140 frames, so X landing exactly on 100 shows the move is
  // clamped to the target.
  EXPECT_FLOAT_EQ(element->GetLocalPosition().X, 100.0f);
  EXPECT_FLOAT_EQ(element->GetLocalPosition().Y, 0.0f);
  EXPECT_EQ(element->GetBehaviors().size(), 1u);

  // Both axes moving: finished on the frame the second axis passes.
  auto diagonal = ElementAt(0, 0);
  // Here neither axis starts on its target, so each axis can arrive and the behaviour can finish.
  diagonal->AddBehavior(new BvMoveToBehavior({30, -40}, 10));
  int frames = 0;
  // The frame cap stops the loop if the behaviour never finishes. The check that follows fails in
  // that case.
  while (!diagonal->GetBehaviors().empty() && frames < 10000) {
    Step(*diagonal, 20.0f);
    ++frames;
  }
  EXPECT_LT(frames, 10000);
  // Exact equality on both axes shows each axis is clamped on its target, not overshot.
  EXPECT_FLOAT_EQ(diagonal->GetLocalPosition().X, 30.0f);
  EXPECT_FLOAT_EQ(diagonal->GetLocalPosition().Y, -40.0f);
}

// The rate is 100/speed radians per second: speed 100 gives 1 rad after 1000 ms and speed -50
// gives -2. Speed 0 must give no turn rather than an infinite one.
TEST(MotionBehaviors, RotateTurnsAtHundredOverSpeedRadiansPerSecond) {
  struct Case {
    const char* what;
    float speed;
    float after1s;
  };
  const Case cases[] = {
      {"speed 100", 100, 1.0f},
      {"speed -50 turns clockwise", -50, -2.0f},
      {"speed 0: no rotation", 0, 0.0f},
  };
  for (const Case& c : cases) {
    auto element = ElementAt(0, 0);
    element->AddBehavior(new BvRotateBehavior(c.speed));
    Step(*element, 1000.0f);
    EXPECT_NEAR(element->GetLocalRotation(), c.after1s, 1e-5f) << c.what;
  }
}

TEST(MotionBehaviors, PathWithStopRunsThroughItsPointsAndFinishes) {
  auto element = ElementAt(0, 0);
  // Speed 1000 runs one segment per 100 ms. The 0.5 scales the tangents, as the Hermite comment
  // below traces.
  auto* path = new BvPathBehavior({{100, 0}}, BvPathBehavior::kFlagStop, 1000, 0.5f);
  element->AddBehavior(path);
  ASSERT_EQ(path->GetPoints().size(), 3u) << "start inserted, last point doubled";
  EXPECT_EQ(path->GetPoints()[0], vector2df(0, 0));

  // speed 1000: one segment per 100 ms of elapsed time.
  Step(*element, 50.0f);  // t = 0.5
  // Hermite at t = 0.5 with m0 = 0 (wraps to (100, 0) - (100, 0)) and
  // m1 = 0.5 x (100, 0): 0.5 x 100 - 0.125 x 50.
  EXPECT_NEAR(element->GetLocalPosition().X, 43.75f, 1e-3f);
  // At the middle of the only real segment the path has not ended, so it is still in the list.
  EXPECT_EQ(element->GetBehaviors().size(), 1u);
  Step(*element, 50.0f);  // u = 1: the real path is run through
  EXPECT_EQ(element->GetLocalPosition(), vector2df(100, 0));
  // The stop flag makes reaching the end finish the behaviour, and the sweep in Step removes it.
  EXPECT_TRUE(element->GetBehaviors().empty()) << "finished at the end of the path";
}

// The start is inserted before the two given points, making three segments that close back on (0,
// 0).
TEST(MotionBehaviors, PathWithoutStopLoopsAndCanTurnTheElement) {
  auto element = ElementAt(0, 0);
  element->AddBehavior(
      new BvPathBehavior({{100, 0}, {100, 100}}, BvPathBehavior::kFlagTurn, 1000, 0.5f));
  // 25 steps of 10 ms make 250 ms, which is u = 2.5, halfway along the closing segment.
  for (int i = 0; i < 25; ++i) Step(*element, 10.0f);  // u = 2.5: third segment
  EXPECT_EQ(element->GetBehaviors().size(), 1u) << "a path without stop loops";
  // Third segment runs from (100, 100) back to the start (0, 0).
  const vector2df p = element->GetLocalPosition();
  EXPECT_GT(p.X, 0.0f);
  EXPECT_LT(p.X, 100.0f);
  EXPECT_GT(p.Y, 0.0f);
  EXPECT_LT(p.Y, 100.0f);
  EXPECT_NE(element->GetLocalRotation(), 0.0f) << "turned along the path";
  for (int i = 0; i < 5; ++i) Step(*element, 10.0f);  // u = 3: back at the start
  // At u = 3 the loop has come round to the inserted start point and the behaviour keeps running.
  EXPECT_NEAR(element->GetLocalPosition().X, 0.0f, 1e-3f);
  EXPECT_NEAR(element->GetLocalPosition().Y, 0.0f, 1e-3f);
}

TEST(MotionBehaviors, PathFlagsTurnTheElementOrDriveItsAnimationByTheStep) {
  // Straight up from (0, 0) to (0, 100): half way the first step is
  // (0, 43.75), whose path angle is 270 degrees.
  struct Case {
    const char* what;
    int flags;
    float rotation;
    float animSpeed;
  };
  const float kStart = 0.25f;
  // Turning subtracts the step's angle from the start rotation: 270 degrees is 1.5·kPi radians.
  // The anim-speed flag multiplies the start anim speed of 2 by the step length, 43.75.
  const Case cases[] = {
      {"turn: the start rotation less the step's angle", BvPathBehavior::kFlagTurn,
       kStart - 1.5f * kPi, 2.0f},
      {"anim speed: step length times the start speed", BvPathBehavior::kFlagAnimSpeed, kStart,
       43.75f * 2.0f},
      {"neither", 0, kStart, 2.0f},
  };
  for (const Case& c : cases) {
    auto element = ElementAt(0, 0);
    element->SetRotation(kStart);
    element->SetAnimSpeed(2.0f);
    element->AddBehavior(
        new BvPathBehavior({{0, 100}}, BvPathBehavior::kFlagStop | c.flags, 1000, 0.5f));
    Step(*element, 50.0f);
    EXPECT_NEAR(element->GetLocalPosition().Y, 43.75f, 1e-3f) << c.what;
    EXPECT_NEAR(element->GetLocalRotation(), c.rotation, 1e-4f) << c.what;
    EXPECT_NEAR(element->GetAnimSpeed(), c.animSpeed, 1e-3f) << c.what;
  }
}

// Y points down on screen, so (0, -1) is 90 degrees. Angles lie in [0, 360): (1, 1) answers 315,
// not -45.
TEST(MotionBehaviors, PathAngleFollowsTheScreenConvention) {
  struct Case {
    vector2df d;
    double degrees;
  };
  const Case cases[] = {
      {{1, 0}, 0},     {{-1, 0}, 180},  {{0, -1}, 90},   {{0, 1}, 270},
      {{1, 1}, 315},   {{1, -1}, 45},   {{-1, -1}, 135}, {{-1, 1}, 225},
  };
  for (const Case& c : cases) {
    EXPECT_NEAR(bv::PathAngleDegrees(c.d), c.degrees, 1e-4) << c.d.X << "," << c.d.Y;
  }
}

}  // namespace
