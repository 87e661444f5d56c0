// Effect behaviours: colour fades with their events, expiry, zoom, wait and
// the one-shot sound, run on an element of a headless level manager.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <memory>
#include <vector>

#include "engine/level/fade_behaviors.h"
#include "engine/level/level_element.h"
#include "engine/level/level_manager.h"
#include "engine/level/sequence_behaviors.h"
#include "engine/level/zoom_behaviors.h"
#include "engine/shell/globals.h"
#include "engine/shell/system.h"
#include "engine/sound/sound_manager.h"
#include "support/fake_sound_backend.h"

namespace {

// Keeps each event number it is notified of, in order, so a test can compare the events a
// behaviour sent with a list; the sender is ignored.
class EventCounter : public CManagedObjectBase {
 public:
  void OnNotify(int event, CManagedObjectBase* sender) override { events.push_back(event); }
  std::vector<int> events;
};

// Each test runs behaviours on one element owned by a fresh level manager, with the counter ready
// to be added as a listener.
class EffectBehaviors : public ::testing::Test {
 protected:
  // One frame: run every behaviour for dt ms, then sweep the list. Tests that check the list is
  // empty after a behaviour finished depend on the sweep; calling RunList alone leaves a finished
  // behaviour in the list.
  void Step(float dt) {
    BvBehavior::RunList(element.GetBehaviors(), dt);
    BvBehavior::SweepList(element.GetBehaviors());
  }
  // Packed ARGB: the tests read alpha as the top byte (>> 24) and the colour as the low 24 bits.
  uint32_t Colour() const { return element.GetColor().color; }

  BvLevelManager manager{nullptr, false};
  BvLevelElement element{&manager};
  EventCounter counter;
};

// At speed 20 the fade takes 250 ms, so after 125 ms alpha is about 255 × 125 / 250 ≈ 127. The
// second step brings the total to 255 ms, which passes 250, so the fade ends and event 2 is sent.
TEST_F(EffectBehaviors, FadeInReachesTheOwnColourAndSendsEvent2) {
  element.SetColor(0xFF336699u);
  auto* fade = new BvFadeInBehavior(20.0f, 0.0f);
  element.AddBehavior(fade);
  fade->AddListener(&counter);
  Step(125.0f);
  EXPECT_EQ(Colour() & 0x00FFFFFFu, 0x336699u) << "only alpha fades";
  EXPECT_NEAR(double(Colour() >> 24), 127.0, 1.0) << "half way after 125 ms";
  EXPECT_TRUE(counter.events.empty());
  Step(130.0f);
  EXPECT_EQ(Colour(), 0xFF336699u);
  EXPECT_EQ(counter.events, std::vector<int>{2});
  EXPECT_TRUE(element.GetBehaviors().empty()) << "deleted in the update that finished it";
  EXPECT_FALSE(element.m_bDead);
}

// Speed 20 with a 500 ms delay; the third argument makes the finished fade flag the element dead.
// Five steps bring the elapsed time to 499 ms, which is still inside the delay.
TEST_F(EffectBehaviors, FadeOutWithDelayShowsItsColourThenRemovesTheElement) {
  element.SetColor(0xFF808080u);
  auto* fade = new BvFadeOutBehavior(20.0f, 500.0f, true, false);
  element.AddBehavior(fade);
  fade->AddListener(&counter);
  for (int i = 0; i < 4; ++i) Step(100.0f);
  Step(99.0f);
  EXPECT_EQ(Colour(), 0xFF808080u) << "from colour during the delay";
  // Elapsed reaches the delay: the fade applies from this update on.
  Step(26.0f);
  // 255 × (1 − 26 / 250) ≈ 228.5, so alpha rounds to about 229.
  EXPECT_NEAR(double(Colour() >> 24), 229.0, 1.0) << "26 ms of 250 faded";
  // 126 of the 250 ms have faded, so the element is not dead yet. The next 130 ms pass the end of
  // the fade.
  Step(100.0f);
  EXPECT_FALSE(element.m_bDead);
  Step(130.0f);
  EXPECT_EQ(Colour(), 0x00808080u);
  EXPECT_TRUE(element.m_bDead) << "remove element flags it dead";
  EXPECT_EQ(counter.events, std::vector<int>{3});
}

// With blit mode 2 the fade goes from black to white instead of only changing alpha. The own
// colour 0x80112233 shows in neither end: after 1 ms the low byte is near 0, and after 301 ms the
// colour is 0xFFFFFFFF.
TEST_F(EffectBehaviors, AdditiveElementsFadeThroughBlack) {
  element.SetBlitMode(2);
  element.SetColor(0x80112233u);
  element.AddBehavior(new BvFadeInBehavior(20.0f, 0.0f));
  Step(1.0f);
  EXPECT_LT(Colour() & 0xFFu, 0x10u) << "from black, whatever the own colour";
  Step(300.0f);
  EXPECT_EQ(Colour(), 0xFFFFFFFFu) << "to white";
}

TEST_F(EffectBehaviors, AdditiveElementsFadeOutFromWhiteToBlack) {
  // The fade-out and the expiry's fade share their ends.
  for (bool expire : {false, true}) {
    // The same checks run twice: an expiry whose long lifetime leaves only its fade speed of 20,
    // and a plain fade-out at speed 20.
    const char* what = expire ? "expire" : "fade-out";
    BvLevelElement e(&manager);
    e.SetBlitMode(2);
    e.SetColor(0x80112233u);
    if (expire)
      e.AddBehavior(new BvExpireBehavior(100000.0f, 0.0f, 20.0f));
    else
      e.AddBehavior(new BvFadeOutBehavior(20.0f, 0.0f, false, false));
    // A single 1 ms run with no sweep shows the colour the fade starts from.
    BvBehavior::RunList(e.GetBehaviors(), 1.0f);
    EXPECT_GT(e.GetColor().color & 0xFFu, 0xF0u) << what << ": from white, whatever the own colour";
    // 30 steps of 10 ms give 300 ms, more than the 250 ms fade. The loop stops as soon as the
    // sweep has emptied the list.
    for (int i = 0; i < 30 && !e.GetBehaviors().empty(); ++i) {
      BvBehavior::RunList(e.GetBehaviors(), 10.0f);
      BvBehavior::SweepList(e.GetBehaviors());
    }
    EXPECT_EQ(e.GetColor().color, 0x00000000u) << what << ": to black";
  }
}

TEST_F(EffectBehaviors, HoldKeepsTheElementsColourDuringTheDelay) {
  element.SetColor(0xFF000000u);
  // Red to blue at speed 20 with a 200 ms delay and hold set. The colour is set to green after
  // this line, and the hold keeps that green through the delay.
  element.AddBehavior(new BvColorFadeBehavior(0xFFFF0000u, 0xFF0000FFu, 20.0f, 200.0f, true));
  element.SetColor(0xFF00FF00u);
  Step(100.0f);
  EXPECT_EQ(Colour(), 0xFF00FF00u) << "hold: own colour kept";
  Step(100.0f);
  // 100 of 250 ms is 0.4: red 255 × 0.6 = 153 = 0x99, blue 255 × 0.4 = 102 = 0x66.
  EXPECT_EQ(Colour(), 0xFF990066u) << "delay reached: 100 ms of the 250 ms fade, red to blue";
}

TEST_F(EffectBehaviors, FadesWaitForALevelManager) {
  // The element has no level manager. At speed 1000 the fade would otherwise end within the ten
  // steps, yet the element stays alive and keeps its behaviour.
  BvLevelElement orphan(nullptr);
  orphan.SetColor(0xFF123456u);
  orphan.AddBehavior(new BvFadeOutBehavior(1000.0f, 0.0f, true, false));
  for (int i = 0; i < 10; ++i) BvBehavior::RunList(orphan.GetBehaviors(), 100.0f);
  EXPECT_FALSE(orphan.m_bDead);
  EXPECT_EQ(orphan.GetBehaviors().size(), 1u);
}

TEST_F(EffectBehaviors, ExpireEndsTheElementAtTheFirstOfItsLimits) {
  struct Case {
    const char* what;
    float lifetime, fadeSpeed;
    int deadAfterSteps;  // of 100 ms
  };
  // A lifetime of 1000 ms ends the element after 10 steps of 100 ms. Fade speed 10 (half of 20's
  // rate, so a 500 ms fade) ends it after 6 steps, long before its lifetime.
  const Case cases[] = {
      {"lifetime 1000", 1000.0f, 0.0f, 10},
      {"fade speed 10 before a long lifetime", 100000.0f, 10.0f, 6},
  };
  for (const Case& c : cases) {
    BvLevelElement e(&manager);
    e.AddBehavior(new BvExpireBehavior(c.lifetime, 0.0f, c.fadeSpeed));
    int steps = 0;
    // The cap of 100 steps makes an expiry that never ends fail the count instead of hanging the
    // test.
    while (!e.m_bDead && steps < 100) {
      BvBehavior::RunList(e.GetBehaviors(), 100.0f);
      ++steps;
    }
    EXPECT_EQ(steps, c.deadAfterSteps) << c.what;
    EXPECT_EQ(e.GetBehaviors().size(), 1u) << c.what << ": the behaviour goes with its element";
  }
}

TEST_F(EffectBehaviors, ExpireEndsAPlayOnceAnimationsElementAtItsEnd) {
  // For an element with animation type 3, notifying event 1 is enough for the expiry to kill it at
  // once. Its lifetime and speeds play no part.
  element.SetAnimType(3);
  element.AddBehavior(new BvExpireBehavior(100000.0f, 0.0f, 0.0f));
  element.Notify(1);
  EXPECT_TRUE(element.m_bDead);
}

TEST_F(EffectBehaviors, ExpireGivesItsElementOnlyAPositiveAnimationSpeed) {
  // The element's speed starts at 5. Only a positive expiry speed (12) replaces it; 0 and −3 leave
  // it at 5.
  for (float speed : {12.0f, 0.0f, -3.0f}) {
    BvLevelElement e(&manager);
    e.SetAnimSpeed(5.0f);
    e.AddBehavior(new BvExpireBehavior(1000.0f, speed, 0.0f));
    EXPECT_FLOAT_EQ(e.GetAnimSpeed(), speed > 0.0f ? speed : 5.0f) << "expire speed " << speed;
  }
}

TEST_F(EffectBehaviors, SmoothZoomGrowsByAShareOfItsScale) {
  // Effect 0 grows each axis by speed × dt / 10000 of its current scale per step: 20 × 20 / 10000
  // = 4 %, so 1 → 1.04 → 1.0816. The loop then runs until the zoom passes 2, capped at 1000 steps.
  element.AddBehavior(new BvZoomToBehavior(2.0f, 20.0f, 0));
  Step(20.0f);
  EXPECT_FLOAT_EQ(element.GetScale().X, 1.04f);
  Step(20.0f);
  EXPECT_FLOAT_EQ(element.GetScale().Y, 1.0816f);
  int steps = 2;
  while (!element.GetBehaviors().empty() && steps < 1000) {
    Step(20.0f);
    ++steps;
  }
  EXPECT_EQ(element.GetScale(), irr::core::vector2df(2.0f, 2.0f)) << "set exactly on passing";
}

TEST_F(EffectBehaviors, SmoothZoomShrinksByAShareAndFinishesWhenBothAxesArrive) {
  // x from 3 down, y from 1.5 down to 1: y arrives first, the zoom goes
  // on until x has arrived too.
  element.SetScale(3.0f, 1.5f);
  element.AddBehavior(new BvZoomToBehavior(1.0f, 20.0f, 0));
  Step(20.0f);
  // The same 4 % share works when shrinking: y goes 1.5 → 1.44 in the same step.
  EXPECT_FLOAT_EQ(element.GetScale().X, 2.88f) << "3 less 3 x 20 x 20 / 10000";
  EXPECT_FLOAT_EQ(element.GetScale().Y, 1.44f);
  int steps = 1;
  while (!element.GetBehaviors().empty() && steps < 1000) {
    Step(20.0f);
    ++steps;
  }
  EXPECT_EQ(element.GetScale(), irr::core::vector2df(1.0f, 1.0f));
}

TEST_F(EffectBehaviors, ZoomToTheCurrentScaleOrAnUnknownEffect) {
  struct Case {
    const char* what;
    int effect;
    bool finishesFirstUpdate;
  };
  // Every case starts at scale 1.5. Effects 0 to 2 aim at 1.5; effect numbers past 2 aim at 4, yet
  // they also finish on the first update and leave the scale unchanged.
  const Case cases[] = {
      {"smooth: already there", 0, true},
      {"elastic: both amplitudes 0", 1, true},
      {"squash: both amplitudes 0", 2, true},
      {"unknown effect finishes at once", 3, true},
      {"any other effect too", 7, true},
  };
  for (const Case& c : cases) {
    BvLevelElement e(&manager);
    e.SetScale(1.5f, 1.5f);
    e.AddBehavior(new BvZoomToBehavior(c.effect >= 3 ? 4.0f : 1.5f, 20.0f, c.effect));
    BvBehavior::RunList(e.GetBehaviors(), 20.0f);
    BvBehavior::SweepList(e.GetBehaviors());
    EXPECT_EQ(e.GetBehaviors().empty(), c.finishesFirstUpdate) << c.what;
    EXPECT_EQ(e.GetScale(), irr::core::vector2df(1.5f, 1.5f)) << c.what;
  }
}

TEST_F(EffectBehaviors, ElasticZoomStartsAtItsScaleAndSettlesOnTheTarget) {
  element.AddBehavior(new BvZoomToBehavior(2.0f, 60.0f, 1));
  // A 0.001 ms step lets the start scale be seen before the swing has moved it.
  Step(0.001f);
  EXPECT_NEAR(element.GetScale().X, 1.0f, 1e-3f) << "starts at its own scale";
  int steps = 0;
  while (!element.GetBehaviors().empty() && steps < 10000) {
    Step(20.0f);
    ++steps;
  }
  // Amplitude 1 shrinks at 60 / 60000 per ms: gone after 1000 ms.
  EXPECT_NEAR(steps, 50, 1);
  EXPECT_EQ(element.GetScale(), irr::core::vector2df(2.0f, 2.0f));
}

TEST_F(EffectBehaviors, ElasticZoomSwingsPastTheTargetAtItsSpeed) {
  // The swing's angle grows by speed / 5000 per ms from a quarter turn:
  // 250 ms at speed 60 is 3 radians on, where it has overshot the target
  // by nearly the whole (not yet shrunk) amplitude of 1.
  element.AddBehavior(new BvZoomToBehavior(2.0f, 60.0f, 1));
  Step(250.0f);
  // 60 / 5000 × 250 = 3 radians, and 2 − cos 3 ≈ 2.99, so the scale is about 0.99 past the target
  // of 2.
  EXPECT_NEAR(element.GetScale().X, 2.0f - std::cos(3.0f), 1e-3f);
}

TEST_F(EffectBehaviors, ElasticZoomSwingsEachAxisFromItsOwnScale) {
  // y already at the target: only x swings.
  element.SetScale(1.0f, 2.0f);
  element.AddBehavior(new BvZoomToBehavior(2.0f, 60.0f, 1));
  Step(0.001f);
  EXPECT_NEAR(element.GetScale().X, 1.0f, 1e-3f);
  EXPECT_NEAR(element.GetScale().Y, 2.0f, 1e-3f);
  for (int i = 0; i < 10; ++i) {
    Step(20.0f);
    EXPECT_FLOAT_EQ(element.GetScale().Y, 2.0f) << "step " << i;
  }
}

TEST_F(EffectBehaviors, SquashZoomSettlesYTwiceAsFast) {
  element.AddBehavior(new BvZoomToBehavior(2.0f, 60.0f, 2));
  // With effect 2, y's amplitude is gone after 500 ms, while x, like the elastic zoom at speed 60,
  // needs 1000 ms. At 520 ms only y has settled, and the behaviour is still in the list.
  for (int i = 0; i < 26; ++i) Step(20.0f);  // just past 500 ms
  EXPECT_FLOAT_EQ(element.GetScale().Y, 2.0f) << "y amplitude gone after 500 ms";
  EXPECT_NE(element.GetScale().X, 2.0f) << "x still swinging";
  EXPECT_EQ(element.GetBehaviors().size(), 1u);
}

TEST_F(EffectBehaviors, WaitFinishesOnceMoreThanItsDurationElapsed) {
  element.AddBehavior(new BvWaitBehavior(1000.0f));
  int steps = 0;
  // After 10 steps the elapsed time is exactly 1000 ms, which is not more than the duration, so an
  // eleventh step is needed.
  while (!element.GetBehaviors().empty() && steps < 100) {
    Step(100.0f);
    ++steps;
  }
  EXPECT_EQ(steps, 11) << "elapsed 1100 > 1000";
}

TEST_F(EffectBehaviors, SoundBehaviorFinishesAfterItsFirstApplyEvenUnheard) {
  // No sound manager: nothing can be heard, the behaviour ends all the same.
  element.AddBehavior(new BvSoundBehavior("click"));
  Step(10.0f);
  EXPECT_TRUE(element.GetBehaviors().empty());
}

TEST(SoundBehavior, PlaysItsSoundOnceAtHalfVolumeOnlyWithTheSoundSwitchOn) {
  // The third argument 0 keeps any value the environment already set.
  setenv("ALSOFT_DRIVERS", "nodriver", 0);  // the system's own manager stays silent
  // The global system is swapped for a fresh one so the fake sound manager can be installed on it.
  // The old one is restored at the end.
  BvSystem* savedSystem = g_System;
  auto system = std::make_unique<BvSystem>();
  g_System = system.get();
  bv::FakeSoundBackend* fake = bv::InstallFakeSoundManager(*system);
  // A stream, so that a loop would show.
  g_SoundManager->LoadSound("data/sounds/chime.ogg", "chime", kSoundKindStream, 1);
  BvLevelManager manager(nullptr, false);
  // The same sound is run with the switch on and then off, three frames each. A single play across
  // both runs shows it played once and only while the switch was on.
  for (int soundOn : {1, 0}) {
    system->config.soundOn = static_cast<uint8_t>(soundOn);
    BvLevelElement element(&manager);
    element.AddBehavior(new BvSoundBehavior("chime"));
    for (int i = 0; i < 3; ++i) {
      BvBehavior::RunList(element.GetBehaviors(), 10.0f);
      BvBehavior::SweepList(element.GetBehaviors());
    }
  }
  // Follows the first handle the fake opened on the sound's file.
  const bv::FakeSoundState& chime = fake->At(fake->OpenedOn("data/sounds/chime.ogg").at(0));
  EXPECT_EQ(chime.plays, 1) << "once, and only with the sound switch on";
  EXPECT_FALSE(chime.repeat);
  EXPECT_FLOAT_EQ(g_SoundManager->GetSoundVolume("chime"), 0.5f);
  g_System = savedSystem;
  system.reset();  // deletes g_SoundManager
}

}  // namespace
