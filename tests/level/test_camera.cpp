// The camera: its reset view, the per-layer parallax factor as the level
// manager applies it, and its behaviour run with the wait rule.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/level/behavior.h"
#include "engine/level/camera.h"
#include "engine/level/level_element.h"
#include "engine/level/level_manager.h"
#include "engine/level/motion_behaviors.h"
#include "support/recording_behavior.h"

namespace {

using StepBehavior = bv::test::RecordingBehavior;

// Reset puts position, scale, rotation and parallax back to their defaults but leaves the
// behaviour list alone. The camera's dynamic type is -1 and its kind is 0.
TEST(Camera, ResetRestoresTheViewButKeepsBehaviours) {
  std::vector<std::string> log;
  BvCamera camera;
  EXPECT_STREQ(camera.GetClassName(), "BvCamera");
  EXPECT_EQ(camera.GetDynType(), -1);
  EXPECT_EQ(camera.GetType(), 0);
  camera.SetPosition(30.0f, -40.0f);
  camera.SetScale(2.0f, 3.0f);
  camera.SetRotation(0.5f);
  camera.SetParallax(0.7f);
  // Going by the wait test below, the last argument counts the runs before the behaviour finishes,
  // and 0 never finishes. So "a" is still there after Reset.
  camera.AddBehavior(new StepBehavior(&log, "a", 100, 0));
  camera.Reset();
  EXPECT_EQ(camera.GetLocalPosition(), irr::core::vector2df(0.0f, 0.0f));
  EXPECT_EQ(camera.GetScale(), irr::core::vector2df(1.0f, 1.0f));
  EXPECT_EQ(camera.GetLocalRotation(), 0.0f);
  EXPECT_EQ(camera.GetParallax(), 0.0f);
  EXPECT_EQ(camera.GetBehaviors().size(), 1u);
  camera.InitPhysics();
  // The camera builds no physics body, even after InitPhysics.
  EXPECT_EQ(camera.GetBody(), nullptr);
}

// The layer factor is parallax·layer + 1, and ApplyCamera shifts by minus the camera position
// times that factor. For example, parallax 0.5 on layer 2 gives factor 2, so camera X 100 shows an
// element at 0 on -200. Parallax 0 makes every layer factor 1.
TEST(Camera, LayerFollowsParallaxTimesLayerPlusOne) {
  BvLevelManager manager(nullptr, false);
  BvCamera* camera = manager.GetCamera();
  camera->SetPosition(100.0f, 0.0f);
  struct Case {
    float parallax;
    int layer;
    float shownX;
  };
  const Case cases[] = {{0.0f, 0, -100.0f}, {0.0f, 5, -100.0f}, {1.0f, 3, -400.0f},
                        {0.5f, 2, -200.0f}, {1.0f, 0, -100.0f}};
  for (const Case& c : cases) {
    camera->SetParallax(c.parallax);
    EXPECT_FLOAT_EQ(camera->GetLayerFactor(c.layer), c.parallax * c.layer + 1.0f);
    irr::core::vector2df position(0.0f, 0.0f), scale(1.0f, 1.0f);
    float angle = 0.0f;
    manager.ApplyCamera(position, scale, angle, c.layer);
    EXPECT_FLOAT_EQ(position.X, c.shownX) << "parallax " << c.parallax << " layer " << c.layer;
  }
}

// A camera at Y 40 with parallax 0.5 moves layer 0 by -40 and layer 2 by -80. X stays at 5 because
// the camera's X is 0.
TEST(Camera, ARaisedCameraShowsEveryLayerLowerByItsFactor) {
  BvLevelManager manager(nullptr, false);
  BvCamera* camera = manager.GetCamera();
  camera->SetPosition(0.0f, 40.0f);
  camera->SetParallax(0.5f);
  for (int layer : {0, 2}) {
    irr::core::vector2df position(5.0f, 0.0f), scale(1.0f, 1.0f);
    float angle = 0.0f;
    manager.ApplyCamera(position, scale, angle, layer);
    EXPECT_FLOAT_EQ(position.X, 5.0f) << "layer " << layer;
    EXPECT_FLOAT_EQ(position.Y, -40.0f * camera->GetLayerFactor(layer)) << "layer " << layer;
  }
}

// The camera's offset, scale, rotation and parallax are all set to values other than their
// defaults, so any leftover camera effect would show.
TEST(Camera, NoTransformKeepsItsElementStillOnTheScreen) {
  // Whatever the camera does, the element is shown where and as it was
  // placed: its pose through the camera of its layer is the placed one.
  BvLevelManager manager(nullptr, false);
  BvCamera* camera = manager.GetCamera();
  camera->SetPosition(50.0f, 20.0f);
  camera->SetScale(2.0f, 0.5f);
  camera->SetRotation(0.3f);
  camera->SetParallax(0.5f);
  // The element is built with the manager here, unlike the null-manager elements elsewhere.
  BvLevelElement element(&manager);
  element.SetPosition(10.0f, 5.0f);
  element.SetRotation(0.1f);
  element.SetScale(1.5f, 3.0f);
  element.SetLayer(2);
  element.AddBehavior(new BvNoTransformBehavior());
  // One run of the behaviour lets it adjust the element's pose before the camera is applied.
  BvBehavior::RunList(element.GetBehaviors(), 16.0f);
  irr::core::vector2df position = element.GetPosition();
  irr::core::vector2df scale = element.GetScale();
  float angle = element.GetRotation();
  manager.ApplyCamera(position, scale, angle, element.GetLayer());
  EXPECT_NEAR(position.X, 10.0f, 1e-3f);
  EXPECT_NEAR(position.Y, 5.0f, 1e-3f);
  EXPECT_NEAR(scale.X, 1.5f, 1e-5f);
  EXPECT_NEAR(scale.Y, 3.0f, 1e-5f);
  EXPECT_NEAR(angle, 0.1f, 1e-5f);
}

// A wait-kind behaviour at the head of the list stops that update's run once it has run, so "zoom"
// only starts on the fourth update. Trace: update 1 logs move; update 2 logs move, ~move; update 3
// logs wait, ~wait; update 4 logs zoom.
TEST(Camera, WaitSecondHoldsUntilTheFirstIsGone) {
  std::vector<std::string> log;
  BvCamera camera;
  camera.AddBehavior(new StepBehavior(&log, "move", 100, 2));
  camera.AddBehavior(new StepBehavior(&log, "wait", kBehaviorWait, 1));
  camera.AddBehavior(new StepBehavior(&log, "zoom", 100, 0));
  camera.Update(16.0f);
  camera.Update(16.0f);  // move finishes and is deleted
  camera.Update(16.0f);  // the wait is first: runs, finishes, stops the run
  camera.Update(16.0f);
  const std::vector<std::string> expected = {"move", "move", "~move", "wait", "~wait", "zoom"};
  EXPECT_EQ(log, expected);
  // Only "zoom" is left, since its count of 0 never finishes it.
  EXPECT_EQ(camera.GetBehaviors().size(), 1u);
}

}  // namespace
