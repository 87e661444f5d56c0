// The level element's per-frame update: start delay, behaviour run with the
// wait rule and the sweep, velocity reset, animation advance with event 1,
// particle emission.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/level/element.h"
#include "engine/level/fade_behaviors.h"
#include "engine/level/level.h"
#include "engine/level/level_element.h"
#include "engine/level/level_manager.h"
#include "engine/level/motion_behaviors.h"
#include "engine/level/registries.h"
#include "engine/level/sequence_behaviors.h"
#include "engine/platform/random_source.h"
#include "engine/resources/sprite.h"

namespace {

// Logs the elapsed time of each apply; never finishes.
class TimeLogBehavior : public BvBehavior {
 public:
  // The log is only pointed to, not held; each test keeps its vector alive across every update
  // that can apply this behaviour.
  explicit TimeLogBehavior(std::vector<float>* log) : m_Log(log) {}
  // Records the inherited elapsed time as it stands when Apply runs. The start-delay test expects
  // 40 after one counted 40 ms update, so the element adds dt to the elapsed time before calling
  // Apply.
  void Apply(float dt) override { m_Log->push_back(m_Elapsed); }
  // A fixed type number that no test here compares against.
  int GetType() const override { return 100; }

 private:
  std::vector<float>* m_Log;
};

class EventCounter : public CManagedObjectBase {
 public:
  // Each notification is appended with its event number; the animation tests count entries and
  // expect event 1 when an animation reaches an end.
  void OnNotify(int event, CManagedObjectBase* sender) override { events.push_back(event); }
  std::vector<int> events;
};

// Fixed random values for the particle spread.
class FixedRandom : public bv::RandomSource {
 public:
  void Seed(uint32_t) override {}
  // Cycles through values by index modulo their count, so values must not be empty; the default
  // single 0 makes every draw 0.
  int Next() override { return values[next++ % values.size()]; }
  int64_t WallClockSeconds() override { return 0; }
  std::vector<int> values{0};
  size_t next = 0;
};

class LevelElementUpdate : public ::testing::Test {
 protected:
  // The image and the four-frame animation go into the manager's element list, and the element
  // starts with the image as its source. The sprites are held by the fixture so the animation's
  // frames stay valid for the whole test.
  LevelElementUpdate() {
    image = new BvImageElement("image");
    manager.GetElements()->AddObject(image);
    animation = new BvAnimElement("anim4");
    for (auto& sprite : sprites) {
      sprite = std::make_unique<BvSprite>();
      animation->AddFrame(sprite.get());
    }
    manager.GetElements()->AddObject(animation);
    element.SetSourceElement(image);
  }

  // An animated element at speed 10 of the given type.
  void Animate(int type) {
    // At 10 frames per second one frame passes every 100 ms, which the expected positions below
    // rely on.
    element.SetSourceElement(animation);
    element.SetAnimSpeed(10.0f);
    element.SetAnimType(type);
    element.AddListener(&counter);
  }

  // Built with false, which in the manager tests leaves no physics world until ClearLevels.
  BvLevelManager manager{nullptr, false};
  BvImageElement* image = nullptr;
  BvAnimElement* animation = nullptr;
  std::unique_ptr<BvSprite> sprites[4];
  // Declared after the manager, so it is built after it and destroyed before it.
  BvLevelElement element{&manager};
  EventCounter counter;
};

TEST_F(LevelElementUpdate, StartDelayHoldsEverythingBackForItsFrames) {
  std::vector<float> log;
  element.SetStartDelay(100.0f);
  element.AddBehavior(new TimeLogBehavior(&log));
  // The delay falls 100 → 60 → 20 → -20; it was still positive on entry to each of these three
  // updates, so nothing else ran.
  for (int i = 0; i < 3; ++i) element.Update(40.0f);  // 100, 60, 20 -> -20
  EXPECT_TRUE(log.empty());
  EXPECT_FLOAT_EQ(element.GetStartDelay(), -20.0f);
  element.Update(40.0f);
  // Only the fourth update's 40 ms reaches the behaviour; the 120 ms spent in the delay are not
  // added to its elapsed time.
  EXPECT_EQ(log, std::vector<float>{40.0f}) << "runs normally from the fourth update";
}

TEST_F(LevelElementUpdate, WithoutSourceOnlyThePhysicsIsSetUp) {
  std::vector<float> log;
  // Without a source element, the update sets up physics and stops there, so no behaviour is
  // applied.
  BvLevelElement bare(&manager);
  bare.AddBehavior(new TimeLogBehavior(&log));
  bare.Update(10.0f);
  EXPECT_TRUE(bare.IsPhysicsInitialised());
  EXPECT_TRUE(log.empty());
}

TEST_F(LevelElementUpdate, AWaitTurnsTheListIntoASequence) {
  // [fade-in, wait 1000, later]: the wait counts only once the fade-in is
  // gone, and "later" starts about a second after the fade ended.
  std::vector<float> log;
  element.AddBehavior(new BvFadeInBehavior(20.0f, 0.0f));
  element.AddBehavior(new BvWaitBehavior(1000.0f));
  element.AddBehavior(new TimeLogBehavior(&log));
  float now = 0.0f;
  float fadeGoneAt = -1.0f;
  // Runs 50 ms frames until the logger first applies, capped at 5000 ms so a wait that never ends
  // cannot hang the test.
  while (log.empty() && now < 5000.0f) {
    element.Update(50.0f);
    now += 50.0f;
    // Two behaviours left means the fade-in has just been deleted, leaving the wait and the
    // logger.
    if (fadeGoneAt < 0.0f && element.GetBehaviors().size() == 2) fadeGoneAt = now;
  }
  ASSERT_FALSE(log.empty());
  EXPECT_NEAR(fadeGoneAt, 250.0f, 50.0f);
  // Time from the fade's removal to the logger's first apply; the bounds allow the wait's 1000 ms
  // plus up to two 50 ms frames of hand-over.
  const float later = now - fadeGoneAt;
  EXPECT_GE(later, 1000.0f);
  EXPECT_LE(later, 1100.0f);
  // An elapsed time of one frame shows that the logger was held back while the wait lasted, not
  // merely skipped with its clock running.
  EXPECT_FLOAT_EQ(log[0], 50.0f) << "it had not counted any time before";
}

TEST_F(LevelElementUpdate, AZeroWaitFirstInTheListGoesInItsFirstUpdate) {
  std::vector<float> log;
  // A zero wait at the head of the list is spent and deleted in the first update, but it still
  // holds back the next behaviour until the following frame.
  element.AddBehavior(new BvWaitBehavior(0.0f));
  element.AddBehavior(new TimeLogBehavior(&log));
  element.Update(16.0f);
  EXPECT_EQ(element.GetBehaviors().size(), 1u) << "the wait is deleted in the same update";
  EXPECT_TRUE(log.empty()) << "what follows starts next frame";
  element.Update(16.0f);
  EXPECT_EQ(log.size(), 1u);
}

TEST_F(LevelElementUpdate, MotionBehavioursStartEachFrameFromRest) {
  element.SetVelocity(5.0f, 5.0f);
  element.AddBehavior(new BvRotateBehavior(100.0f));
  element.Update(10.0f);
  // A rotation behaviour alone does not reset the velocity.
  EXPECT_EQ(element.GetVelocity(), irr::core::vector2df(5.0f, 5.0f)) << "rotate keeps motion";
  // Once a motion behaviour is in the list, each update starts from zero velocity, so the 5, 5 set
  // above is gone after one frame.
  element.AddBehavior(new BvSinusYBehavior(20.0f, 500.0f, 0.0f));
  element.Update(10.0f);
  EXPECT_EQ(element.GetVelocity(), irr::core::vector2df(0.0f, 0.0f));
}

TEST(LevelElementUpdateBody, SineDrivesADynamicBodyThroughItsVelocity) {
  // True gives this manager a physics world, so the dynamic element gets a body in its first
  // update.
  BvLevelManager manager(nullptr, true);
  auto* image = new BvImageElement("image");
  manager.GetElements()->AddObject(image);
  BvLevelElement element(&manager);
  element.SetSourceElement(image);
  element.SetDynType(2);
  element.AddBehavior(new BvSinusYBehavior(20.0f, 500.0f, 0.0f));
  // With the period parameter 500, this dt gives a phase of dt / 500 = π/2, so sin = 1 and the
  // velocity is the full amplitude of 20.
  const float dt = 500.0f * 3.14159265f / 2.0f;  // a quarter period
  element.Update(dt);
  ASSERT_NE(element.GetBody(), nullptr);
  EXPECT_NEAR(element.GetLinearVelocity().Y, 20.0f, 1e-3f) << "metres per second";
  // With a body, the behaviour sets the body's velocity and leaves the local position to the
  // simulation.
  EXPECT_FLOAT_EQ(element.GetLocalPosition().Y, 0.0f) << "the position is left to the body";
  // The elapsed time is now 2·dt, a phase of π, so sin = 0; the velocity from the first update is
  // not kept because each frame starts from rest.
  element.Update(dt);  // half a period: from rest again, then sin = 0
  EXPECT_NEAR(element.GetLinearVelocity().Y, 0.0f, 1e-3f);
}

TEST(LevelElementUpdateBody, CosineDrivesADynamicBodyAlongX) {
  BvLevelManager manager(nullptr, true);
  auto* image = new BvImageElement("image");
  manager.GetElements()->AddObject(image);
  BvLevelElement element(&manager);
  element.SetSourceElement(image);
  element.SetDynType(2);
  element.AddBehavior(new BvCosinusXBehavior(20.0f, 500.0f, 0.0f));
  // The phase is dt / 500 = π, so cos = -1 and the x velocity is -20 while y stays at 0.
  element.Update(500.0f * 3.14159265f);  // half a period: cos = -1
  ASSERT_NE(element.GetBody(), nullptr);
  EXPECT_NEAR(element.GetLinearVelocity().X, -20.0f, 1e-3f) << "metres per second";
  EXPECT_NEAR(element.GetLinearVelocity().Y, 0.0f, 1e-3f) << "y left alone";
}

// The cases below are worked at 10 frames per second over 4 frames. A loop running 1000 ms covers
// 10 frames: 0 → 10 wraps at 4 and 8 to 2 and sends two events. From 3 plus 1 frame, a loop lands
// on 4 and wraps to 0. In ping-pong, 3.5 + 1 = 4.5 reflects at 4 back to 3.5 with direction -1 and
// one event. At the first frame, 0.5 - 1 reflects to 0.5 with no event. Once clamps 4.5 to the
// last frame, 3, and stops.
TEST_F(LevelElementUpdate, AnimationTypesAtTheirEnds) {
  struct Case {
    const char* what;
    int type;
    float startPosition;
    int startDirection;
    float dt;
    float position;
    int direction;
    int events;
    bool playing;
  };
  // 4 frames at 10 frames per second.
  const Case cases[] = {
      {"loop wraps twice", 1, 0.0f, 1, 1000.0f, 2.0f, 1, 2, true},
      {"loop inside the frames", 1, 0.0f, 1, 150.0f, 1.5f, 1, 0, true},
      {"loop landing on its end is back at the first frame", 1, 3.0f, 1, 100.0f, 0.0f, 1, 1,
       true},
      {"ping-pong at the last frame", 2, 3.5f, 1, 100.0f, 3.5f, -1, 1, true},
      {"ping-pong at the first frame", 2, 0.5f, -1, 100.0f, 0.5f, 1, 0, true},
      {"once stops on the last frame", 3, 3.5f, 1, 100.0f, 3.0f, 1, 1, false},
      {"unknown type ends as once", 7, 3.5f, 1, 100.0f, 3.0f, 1, 1, false},
  };
  for (const Case& c : cases) {
    // A fresh element and counter for each case, so no position, direction or event carries over
    // from the case before.
    BvLevelElement e(&manager);
    e.SetSourceElement(animation);
    e.SetAnimSpeed(10.0f);
    e.SetAnimType(c.type);
    e.SetAnimPosition(c.startPosition);
    e.SetAnimDirection(c.startDirection);
    EventCounter events;
    e.AddListener(&events);
    e.Update(c.dt);
    EXPECT_FLOAT_EQ(e.GetAnimPosition(), c.position) << c.what;
    EXPECT_EQ(e.GetAnimDirection(), c.direction) << c.what;
    EXPECT_EQ(events.events.size(), size_t(c.events)) << c.what;
    EXPECT_EQ(e.IsPlaying(), c.playing) << c.what;
  }
}

TEST_F(LevelElementUpdate, PlayOnceSendsItsEventOnlyOnce) {
  Animate(3);
  // Each 200 ms update advances 2 frames, so the end is reached in the second update; the eight
  // updates after it send nothing because the animation is no longer playing.
  for (int i = 0; i < 10; ++i) element.Update(200.0f);
  EXPECT_EQ(counter.events, std::vector<int>{1});
  EXPECT_FLOAT_EQ(element.GetAnimPosition(), 3.0f);
  EXPECT_EQ(element.GetFrame(), 3);
}

TEST_F(LevelElementUpdate, AnAnimationWithoutFramesStaysPut) {
  auto* empty = new BvAnimElement("empty");
  manager.GetElements()->AddObject(empty);
  element.SetSourceElement(empty);
  element.SetAnimType(1);
  element.AddListener(&counter);
  // With no frames, even a looping animation keeps position 0 and never sends its end event.
  element.Update(1000.0f);
  EXPECT_FLOAT_EQ(element.GetAnimPosition(), 0.0f);
  EXPECT_TRUE(counter.events.empty());
}

TEST_F(LevelElementUpdate, EmitterMakesOneFadingDriftingParticlePerDelay) {
  FixedRandom random;
  random.values = {0, 4};  // spread +2 on x, -2 on y
  // The fixed source is installed globally for the emitter's spread and must be removed again, as
  // below.
  bv::SetRandomSource(&random);
  manager.GetLevels()->AddObject(new BvLevel("level"));
  BvLevel* level = manager.GetCurrentLevel();
  ASSERT_NE(level, nullptr);
  auto* emitter = new BvParticleElement("emitter");
  emitter->SetSourceElement(image);
  emitter->SetEmitterDelay(100.0f);
  emitter->SetLifetime(50.0f);
  emitter->SetParticleSize(0.5f);
  emitter->SetDirection(0.0f, 2.0f);
  manager.GetElements()->AddObject(emitter);
  BvLevelElement* source = new BvLevelElement(&manager);
  source->SetName("source");
  source->SetSourceElement(emitter);
  source->SetPosition(10.0f, 20.0f);
  source->SetLayer(3);
  level->AddObject(source);

  int updates = 0;
  // Updates until the level holds a second object, capped at 20 updates so a silent emitter cannot
  // loop forever.
  while (level->GetCount() == 1 && updates < 20) {
    source->Update(16.7f);
    ++updates;
  }
  // Removed before any assertion, so an assertion that returns early cannot leave the fixed source
  // installed for later tests.
  bv::SetRandomSource(nullptr);
  // 6 × 16.7 = 100.2 exceeds the 100 ms delay, while 5 × 16.7 = 83.5 does not.
  EXPECT_EQ(updates, 6) << "timer about 100.2 > 100";
  // The timer restarts at 0 after an emission, dropping the 0.2 ms overshoot.
  EXPECT_FLOAT_EQ(source->GetEmitterTimer(), 0.0f);
  ASSERT_EQ(level->GetCount(), 2u);

  BvLevelElement* particle = nullptr;
  // The particle is found as the one id-index entry that is not the source.
  for (const auto& entry : level->GetIdIndex()) {
    if (entry.second != source) particle = static_cast<BvLevelElement*>(entry.second);
  }
  ASSERT_NE(particle, nullptr);
  EXPECT_EQ(particle->GetSourceElement(), image);
  // The source position (10, 20) plus the spread (+2, -2).
  EXPECT_EQ(particle->GetLocalPosition(), irr::core::vector2df(12.0f, 18.0f));
  EXPECT_EQ(particle->GetScale(), irr::core::vector2df(0.5f, 0.5f));
  EXPECT_EQ(particle->GetDynType(), -1);
  EXPECT_EQ(particle->GetLayer(), 3);
  EXPECT_FALSE(particle->GetCollision());
  ASSERT_EQ(particle->GetBehaviors().size(), 2u);
  EXPECT_EQ(particle->GetBehaviors()[0]->GetType(), kBehaviorColorFade);
  EXPECT_EQ(particle->GetBehaviors()[1]->GetType(), kBehaviorMove);

  // It drifts 100 x |direction| pixels per second and is gone after
  // 10 x lifetime ms.
  particle->Update(100.0f);
  EXPECT_NEAR(particle->GetLocalPosition().Y, 18.0f + 20.0f, 1e-3f);
  // The lifetime of 50 means 500 ms; after the first 100 ms update, up to five more updates bring
  // the total to 600 ms.
  for (int i = 0; i < 5 && !particle->m_bDead; ++i) particle->Update(100.0f);
  EXPECT_TRUE(particle->m_bDead);
}

}  // namespace
