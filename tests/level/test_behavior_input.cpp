// Mouse-driven behaviours with a simulated cursor: the element switch and
// its restore, growth while hovered, following the mouse, and the GUI lock.
#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>

#include "engine/level/camera.h"
#include "engine/level/element.h"
#include "engine/level/input_behaviors.h"
#include "engine/level/level_element.h"
#include "engine/level/level_manager.h"
#include "engine/level/registries.h"
#include "engine/resources/sprite.h"
#include "engine/shell/globals.h"
#include "engine/shell/system.h"
#include "engine/sound/sound_manager.h"
#include "support/fake_sound_backend.h"

namespace {

// A BvSystem is created only when no global one exists, and TearDown clears the global only in
// that case. The element's home picture is "home". "hover" is a still replacement, and "hoveranim"
// is a two-frame animation built from one sprite.
class InputBehaviors : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!g_System) {
      ownSystem = std::make_unique<BvSystem>();
      g_System = ownSystem.get();
    }
    for (const char* name : {"home", "hover"}) {
      manager.GetElements()->AddObject(new BvImageElement(name));
    }
    hoverAnim = new BvAnimElement("hoveranim");
    hoverAnim->AddFrame(&sprite);
    hoverAnim->AddFrame(&sprite);
    manager.GetElements()->AddObject(hoverAnim);
    element.SetSourceElementByName("home");
    element.Update(1.0f);  // makes the static 20 by 20 pixel box at (0, 0)
  }
  void TearDown() override {
    // The owned system is destroyed afterwards with the fixture's members, so the global must not
    // be left pointing at it.
    if (ownSystem) g_System = nullptr;
  }

  // Cursor over the element (screen centre) or far from it.
  void CursorOver(bool over) {
    // The element is drawn around the screen centre (400, 300); (10, 10) lies outside its 20 by 20
    // box.
    g_System->mouseX = over ? 400 : 10;
    g_System->mouseY = over ? 300 : 10;
  }
  const char* SourceName() const { return element.GetSourceElement()->GetName(); }

  std::unique_ptr<BvSystem> ownSystem;
  BvLevelManager manager{nullptr, true};
  BvSprite sprite;
  BvAnimElement* hoverAnim = nullptr;
  BvLevelElement element{&manager};
};

TEST_F(InputBehaviors, MouseOverElementSwitchesAndRestores) {
  // The speed is set once before the behaviour is added and again after. The restore brings back
  // 7, not 3, so the speed is read when the cursor arrives rather than when the behaviour is made.
  element.SetAnimSpeed(3.0f);
  element.AddBehavior(new BvMouseOverElementBehavior("hover", 25.0f, nullptr));
  element.SetAnimSpeed(7.0f);  // the speed when the cursor comes is the one restored
  CursorOver(false);
  element.Update(16.0f);
  EXPECT_STREQ(SourceName(), "home");
  CursorOver(true);
  element.Update(16.0f);
  EXPECT_STREQ(SourceName(), "hover");
  EXPECT_FLOAT_EQ(element.GetAnimSpeed(), 25.0f);
  CursorOver(false);
  element.Update(16.0f);
  EXPECT_STREQ(SourceName(), "home");
  EXPECT_FLOAT_EQ(element.GetAnimSpeed(), 7.0f) << "the saved speed comes back";
}

TEST_F(InputBehaviors, AnAnimatedHoverGoesHomeAtItsEnd) {
  // An animated replacement stays after the cursor leaves. It goes back to "home" only on the
  // animation's event 1, which the 1000 ms update brings once the animation type is set.
  element.AddBehavior(new BvMouseOverElementBehavior("hoveranim", -1.0f, nullptr));
  CursorOver(true);
  element.Update(16.0f);
  ASSERT_STREQ(SourceName(), "hoveranim");
  CursorOver(false);
  element.Update(16.0f);
  EXPECT_STREQ(SourceName(), "hoveranim") << "waits for the animation's end";
  element.SetAnimType(1);
  element.Update(1000.0f);  // 10 frames per second over 2 frames: event 1
  EXPECT_STREQ(SourceName(), "home");
}

TEST_F(InputBehaviors, AMouseOverElementOnASourcelessElementHasNoHome) {
  BvLevelElement bare(&manager);
  // This element has no source, so the behaviour has no home name to go back to. Notifying event 1
  // leaves it without a source.
  auto* over = new BvMouseOverElementBehavior("hover", -1.0f, nullptr);
  bare.AddBehavior(over);
  EXPECT_EQ(over->GetHomeElementName(), "");
  bare.Notify(1);  // no source: nothing to compare, nothing happens
  EXPECT_EQ(bare.GetSourceElement(), nullptr);
}

TEST_F(InputBehaviors, GrowthTowardAFactorBelowOneStaysThere) {
  // Factor 0.5: a single hovered frame reaches 0.5. When the cursor leaves, the scale stays at 0.5
  // because shrinking back happens only above 1.
  auto* grow = new BvMouseOverGrowBehavior(0.5f, 20.0f, nullptr);
  element.AddBehavior(grow);
  CursorOver(true);
  element.Update(16.0f);
  EXPECT_FLOAT_EQ(grow->GetCurrentFactor(), 0.5f) << "the first hovered frame passes 0.5";
  CursorOver(false);
  element.Update(16.0f);
  EXPECT_FLOAT_EQ(element.GetScale().X, 0.5f) << "shrinking back works only above 1";
}

TEST_F(InputBehaviors, GrowthSlowsAsItApproachesAndShrinksBack) {
  auto* grow = new BvMouseOverGrowBehavior(2.0f, 50.0f, nullptr);
  element.AddBehavior(grow);
  CursorOver(true);
  element.Update(100.0f);
  // current = 1 + |2 - 1| x 50 x 100 / 5000 = 2: capped at the factor.
  EXPECT_FLOAT_EQ(grow->GetCurrentFactor(), 2.0f);
  CursorOver(false);
  // Shrinking uses the same rate: 2 − 1 × 50 × 50 / 5000 = 1.5. A further 100 ms would take it to
  // 0.5, but it stops at 1.
  element.Update(50.0f);
  EXPECT_FLOAT_EQ(grow->GetCurrentFactor(), 1.5f);
  EXPECT_FLOAT_EQ(element.GetScale().X, 1.5f);
  element.Update(100.0f);
  EXPECT_FLOAT_EQ(grow->GetCurrentFactor(), 1.0f);
}

// The factor multiplies each axis's own scale: y goes 2 → 4 when hovered, then 3 and 2 on the way
// back.
TEST_F(InputBehaviors, GrowthScalesEachAxisFromItsOwnScale) {
  element.SetScale(1.0f, 2.0f);
  auto* grow = new BvMouseOverGrowBehavior(2.0f, 50.0f, nullptr);
  element.AddBehavior(grow);
  CursorOver(true);
  element.Update(100.0f);
  EXPECT_EQ(element.GetScale(), irr::core::vector2df(2.0f, 4.0f));
  CursorOver(false);
  element.Update(50.0f);
  EXPECT_EQ(element.GetScale(), irr::core::vector2df(1.5f, 3.0f));
  element.Update(1000.0f);  // a long frame would overshoot: stops at the own scale
  EXPECT_EQ(element.GetScale(), irr::core::vector2df(1.0f, 2.0f));
}

TEST_F(InputBehaviors, TheCursorIsTestedThroughTheCameraOfTheElementsLayer) {
  // Parallax 1 moves layer 2 three times the camera's offset: an element at
  // the world's origin is drawn 300 pixels left of the centre.
  manager.GetCamera()->SetParallax(1.0f);
  manager.GetCamera()->SetPosition(100.0f, 0.0f);
  element.SetLayer(2);
  element.AddBehavior(new BvMouseOverElementBehavior("hover", -1.0f, nullptr));
  g_System->mouseX = 100;
  g_System->mouseY = 300;
  // The camera offset of 100 times 3 puts the element at 400 − 300 = 100, where the cursor is.
  element.Update(16.0f);
  EXPECT_STREQ(SourceName(), "hover") << "over the element where it is drawn";
  g_System->mouseX = 400;
  element.Update(16.0f);
  EXPECT_STREQ(SourceName(), "home") << "not where layer 0 would put it";
}

// Rendering with a final true makes the manager report that it is under a GUI. While that holds,
// neither behaviour reacts to the cursor; after a render with false, both react on their next
// update.
TEST_F(InputBehaviors, NothingReactsUnderAGui) {
  element.AddBehavior(new BvMouseOverElementBehavior("hover", -1.0f, nullptr));
  BvLevelElement grown(&manager);
  grown.SetSourceElementByName("home");
  grown.Update(1.0f);
  grown.AddBehavior(new BvMouseOverGrowBehavior(2.0f, 50.0f, nullptr));
  manager.RenderCurrentLevel(0.0f, true, true);
  ASSERT_TRUE(manager.IsUnderGui());
  CursorOver(true);
  element.Update(16.0f);
  grown.Update(16.0f);
  EXPECT_STREQ(SourceName(), "home");
  EXPECT_FLOAT_EQ(grown.GetScale().X, 1.0f);
  manager.RenderCurrentLevel(0.0f, true, false);
  element.Update(16.0f);
  grown.Update(16.0f);
  EXPECT_STREQ(SourceName(), "hover");
  EXPECT_GT(grown.GetScale().X, 1.0f);
}

TEST_F(InputBehaviors, MouseMoveAddsTheMouseMovementToTheVelocity) {
  // The installed source supplies the mouse movement. Its y is negated in the velocity; passing
  // nullptr removes the source.
  SetMouseDeltaSource([] { return BvMouseDelta{30.0f, 20.0f}; });
  BvLevelElement body(&manager);
  body.SetSourceElementByName("home");
  body.SetDynType(1);
  body.AddBehavior(new BvMouseMoveBehavior(true, true));
  body.Update(16.0f);
  EXPECT_EQ(body.GetLinearVelocity(), irr::core::vector2df(30.0f, -20.0f)) << "screen y is down";
  SetMouseDeltaSource(nullptr);
  body.Update(16.0f);
  EXPECT_EQ(body.GetLinearVelocity(), irr::core::vector2df(0.0f, 0.0f)) << "from rest each frame";
}

// The hover sounds over a fake sound backend: "over" is a stream of own
// volume 0.8, so a loop or a changed volume shows.
class HoverSounds : public InputBehaviors {
 protected:
  // The sound system is installed before the base SetUp, so the base finds a global system and
  // does not make its own. TearDown undoes this in reverse order.
  void SetUp() override {
    setenv("ALSOFT_DRIVERS", "nodriver", 0);  // the system's own manager stays silent
    savedSystem = g_System;
    soundSystem = std::make_unique<BvSystem>();
    g_System = soundSystem.get();
    fake = bv::InstallFakeSoundManager(*soundSystem);
    g_SoundManager->LoadSound("data/sounds/over.ogg", "over", kSoundKindStream, 1);
    g_SoundManager->SetSoundVolume("over", 0.8f);
    InputBehaviors::SetUp();
  }
  void TearDown() override {
    InputBehaviors::TearDown();
    g_System = savedSystem;
    soundSystem.reset();  // deletes g_SoundManager
  }
  // The first handle the fake opened on the hover sound's file.
  bv::FakeSoundState& Over() { return fake->At(fake->OpenedOn("data/sounds/over.ogg").at(0)); }

  BvSystem* savedSystem = nullptr;
  std::unique_ptr<BvSystem> soundSystem;
  bv::FakeSoundBackend* fake = nullptr;
};

TEST_F(HoverSounds, EachHoverPlaysItsSoundOnceAtItsOwnVolumeWhateverTheSwitch) {
  // With the sound switch off, a hover sound still plays; the behaviour plays "over" at its own
  // volume regardless.
  g_System->config.soundOn = 0;  // hover sounds ignore the sound switch
  for (bool grow : {false, true}) {
    const char* what = grow ? "grow" : "switch element";
    BvLevelElement e(&manager);
    e.SetSourceElementByName("home");
    e.Update(1.0f);
    if (grow)
      e.AddBehavior(new BvMouseOverGrowBehavior(1.5f, 20.0f, "over"));
    else
      e.AddBehavior(new BvMouseOverElementBehavior("hover", -1.0f, "over"));
    // Both behaviours share the one sound, so plays are counted from the value before each run.
    const int before = Over().plays;
    CursorOver(false);
    e.Update(16.0f);
    EXPECT_EQ(Over().plays, before) << what << ": not hovered";
    CursorOver(true);
    e.Update(16.0f);
    // A second hovered update must not play the sound again; only entering the element does.
    e.Update(16.0f);
    EXPECT_EQ(Over().plays, before + 1) << what << ": once on entering";
    EXPECT_FALSE(Over().repeat) << what;
    EXPECT_FLOAT_EQ(g_SoundManager->GetSoundVolume("over"), 0.8f) << what << ": own volume";
    CursorOver(false);
    e.Update(16.0f);
    CursorOver(true);
    e.Update(16.0f);
    EXPECT_EQ(Over().plays, before + 2) << what << ": again on coming back";
  }
}

}  // namespace
