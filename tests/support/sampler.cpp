#include "support/sampler.h"

#include <gtest/gtest.h>

#include <cmath>
#include <utility>

#include "engine/level/camera.h"
#include "engine/level/level.h"
#include "engine/level/level_element.h"
#include "engine/level/level_manager.h"
#include "support/element_finders.h"
#include "support/passage.h"

namespace bv {
namespace test {
namespace {

// Two sampled moments this close are the same moment (ms).
constexpr float kSameMomentMs = 0.01f;
// A move: more than this in all (pixels).
constexpr float kLeastMovePx = 1.0f;
// Sideways steps smaller than this do not count as swaying (pixels).
constexpr float kLeastSwayPx = 0.1f;
// Turns smaller than this are no turn (radians).
constexpr float kLeastTurn = 0.001f;
// What a missing sample reads as.
const Appearance kAbsentLook;
// A timed move: its middle eight tenths take at least this part of its
// length.
constexpr float kLeastMiddleShare = 0.25f;
// A move a tenth slower than meant is over by then.
constexpr float kSlowerMove = 1.1f;

// The samples where the element is in its level.
std::vector<const Track::Sample*> PresentSamples(const std::vector<Track::Sample>& samples) {
  std::vector<const Track::Sample*> present;
  for (const Track::Sample& sample : samples)
    if (sample.look.present) present.push_back(&sample);
  return present;
}

// A move read through a measure of the look that grows on the way (a
// height, the nearness to a point): how far it has come at each sample, 0
// at the first and 1 at the last.
Passage MovePassage(const std::vector<const Track::Sample*>& samples,
                    const std::function<float(const Appearance&)>& measure) {
  std::vector<Progress> steps;
  if (samples.empty()) return PassageOf(steps);
  const float from = measure(samples.front()->look), to = measure(samples.back()->look);
  for (const Track::Sample* sample : samples)
    steps.push_back({sample->ms, to != from ? (measure(sample->look) - from) / (to - from) : 0.0f});
  return PassageOf(steps);
}

}  // namespace

// ---- track ---------------------------------------------------------------

const Appearance& Track::At(float ms) const {
  const Appearance* latest = nullptr;
  for (const Sample& sample : m_Samples)
    if (sample.ms <= ms + kSameMomentMs) latest = &sample.look;
  if (latest) return *latest;
  ADD_FAILURE() << "no sample at or before " << ms << " ms";
  return kAbsentLook;
}

Track Track::Between(float from, float to) const {
  Track part;
  for (const Sample& sample : m_Samples)
    if (sample.ms >= from - kSameMomentMs && sample.ms <= to + kSameMomentMs) part.m_Samples.push_back(sample);
  return part;
}

const Appearance& Track::First() const {
  if (!m_Samples.empty()) return m_Samples.front().look;
  ADD_FAILURE() << "no sample";
  return kAbsentLook;
}

const Appearance& Track::Last() const {
  if (!m_Samples.empty()) return m_Samples.back().look;
  ADD_FAILURE() << "no sample";
  return kAbsentLook;
}

bool Track::GoneBy(float ms) const {
  bool any = false;
  for (const Sample& sample : m_Samples) {
    if (sample.ms < ms - kSameMomentMs) continue;
    any = true;
    if (!sample.look.Unseen()) return false;
  }
  return any;
}

bool Track::RemovedBy(float ms) const {
  bool any = false;
  for (const Sample& sample : m_Samples) {
    if (sample.ms < ms - kSameMomentMs) continue;
    any = true;
    if (sample.look.present) return false;
  }
  return any;
}

std::optional<float> Track::FirstSeen() const {
  for (const Sample& sample : m_Samples)
    if (sample.look.Seen()) return sample.ms;
  return std::nullopt;
}

std::optional<float> Track::LastSeen() const {
  std::optional<float> last;
  for (const Sample& sample : m_Samples)
    if (sample.look.Seen()) last = sample.ms;
  return last;
}

std::vector<const Appearance*> Track::Present() const {
  std::vector<const Appearance*> present;
  for (const Sample* sample : PresentSamples(m_Samples)) present.push_back(&sample->look);
  return present;
}

namespace {

// The measure grows by more than a pixel in all, never falls back by more
// than wobble, and is seen grow on the way.
bool Grows(const std::vector<const Track::Sample*>& samples, const std::function<float(const Appearance&)>& measure) {
  if (samples.size() < 2) return false;
  for (size_t i = 1; i < samples.size(); ++i)
    if (measure(samples[i]->look) < measure(samples[i - 1]->look) - kWobblePx) return false;
  if (measure(samples.back()->look) - measure(samples.front()->look) <= kLeastMovePx) return false;
  return static_cast<bool>(Gradual(MovePassage(samples, measure), "move"));
}

}  // namespace

bool Track::Rises() const {
  return Grows(PresentSamples(m_Samples), [](const Appearance& look) { return look.at.Y; });
}

bool Track::Falls() const {
  return Grows(PresentSamples(m_Samples), [](const Appearance& look) { return -look.at.Y; });
}

bool Track::MovesTowards(const irr::core::vector2df& point) const {
  return Grows(PresentSamples(m_Samples), [&](const Appearance& look) { return -(look.at - point).getLength(); });
}

bool Track::MovesTowards(const irr::core::vector2df& point, float lengthMs) const {
  if (!MovesTowards(point)) return false;
  const std::vector<const Sample*> samples = PresentSamples(m_Samples);
  auto nearness = [&](const Appearance& look) { return -(look.at - point).getLength(); };
  // Measured from the first sample to the point itself, not to the last.
  std::vector<Progress> steps;
  const float from = nearness(samples.front()->look);
  for (const Sample* sample : samples) steps.push_back({sample->ms, (nearness(sample->look) - from) / -from});
  const Passage passage = PassageOf(steps);
  if (!passage.found || passage.Span() < kLeastMiddleShare * lengthMs) return false;
  return passage.reachedMs <= m_Samples.front().ms + kSlowerMove * lengthMs + kMomentToleranceMs;
}

bool Track::StaysStill(float tolerance) const {
  const std::vector<const Appearance*> looks = Present();
  if (looks.empty()) return false;
  for (const Appearance* look : looks)
    if ((look->at - looks.front()->at).getLength() > tolerance) return false;
  return true;
}

bool Track::SwaysWithin(float reach) const {
  const std::vector<const Appearance*> looks = Present();
  if (looks.size() < 3) return false;
  irr::core::vector2df centre(0, 0);
  for (const Appearance* look : looks) centre += look->at / float(looks.size());
  int turns = 0;
  float heading = 0.0f;  // the sign of the last sideways move
  for (size_t i = 0; i < looks.size(); ++i) {
    if ((looks[i]->at - centre).getLength() > reach) return false;
    if (i == 0) continue;
    const float step = looks[i]->at.X - looks[i - 1]->at.X;
    if (std::fabs(step) < kLeastSwayPx) continue;
    if (heading != 0.0f && step * heading < 0.0f) ++turns;
    heading = step;
  }
  return turns >= 2;
}

namespace {
// The turn from one angle to the next, taken the short way round (the
// engine keeps angles within one turn).
float TurnBetween(float from, float to) {
  return std::remainder(to - from, 2.0f * irr::core::PI);
}
}  // namespace

float Track::Turned() const {
  const std::vector<const Appearance*> looks = Present();
  float turned = 0.0f;
  for (size_t i = 1; i < looks.size(); ++i) turned += TurnBetween(looks[i - 1]->angle, looks[i]->angle);
  return turned;
}

bool Track::TurnsOneWay() const {
  const std::vector<const Appearance*> looks = Present();
  const float sense = Turned();
  if (std::fabs(sense) < kLeastTurn) return false;
  for (size_t i = 1; i < looks.size(); ++i)
    if (TurnBetween(looks[i - 1]->angle, looks[i]->angle) * sense < 0.0f) return false;
  return true;
}

bool Track::DrawnOver(const Track& other, float ms) const { return test::DrawnOver(At(ms), other.At(ms)); }

bool Track::LargerThan(const Track& other, float ms) const { return test::LargerThan(At(ms), other.At(ms)); }

// ---- sampler ---------------------------------------------------------------

// A followed element: the camera by pointer (it lives as long as its
// manager), a level element by id (it may be deleted while followed).
struct Sampler::Followed {
  const BvLevelElement* camera = nullptr;
  int id = -1;
  Track track;
};

Sampler::Sampler(BvLevelManager* manager, Step step, float frameMs, float startMs)
    : m_Manager(manager),
      m_Step(std::move(step)),
      m_FrameMs(frameMs > 0.0f ? frameMs : kSampleFrameMs),
      m_Now(startMs) {}

Sampler::~Sampler() = default;

// The elements of a picture the sampler follows, by id.
struct Sampler::PictureWatch {
  std::string picture;
  std::set<int> ids;
  std::vector<const Track*> tracks;
};

const Track& Sampler::Follow(const BvLevelElement* element) {
  if (m_Manager && element == m_Manager->GetCamera()) {
    m_Followed.push_back(std::make_unique<Followed>());
    m_Followed.back()->camera = element;
    return m_Followed.back()->track;
  }
  return FollowId(element ? element->GetId() : -1);
}

const Track& Sampler::FollowId(int id) {
  m_Followed.push_back(std::make_unique<Followed>());
  m_Followed.back()->id = id;
  return m_Followed.back()->track;
}

const std::vector<const Track*>& Sampler::FollowPicture(const std::string& picture) {
  m_Watches.push_back(std::make_unique<PictureWatch>());
  m_Watches.back()->picture = picture;
  return m_Watches.back()->tracks;
}

void Sampler::RunTo(float ms) {
  while (m_Now + m_FrameMs <= ms + kSameMomentMs) {
    m_Step(m_FrameMs);
    m_Now += m_FrameMs;
  }
  if (ms - m_Now > kSameMomentMs) {
    m_Step(ms - m_Now);
    m_Now = ms;
  }
}

void Sampler::SampleNow() {
  const BvLevel* level = m_Manager ? m_Manager->GetCurrentLevel() : nullptr;
  for (const auto& watch : m_Watches) {
    for (const BvLevelElement* element : FindByPicture(level, watch->picture))
      if (watch->ids.insert(element->GetId()).second) watch->tracks.push_back(&FollowId(element->GetId()));
  }
  for (const auto& followed : m_Followed) {
    const BvLevelElement* element = followed->camera;
    if (!element && level && followed->id >= 0)
      element = static_cast<const BvLevelElement*>(level->GetObjectById(followed->id));
    followed->track.m_Samples.push_back({m_Now, LookOf(m_Manager, element)});
  }
}

void Sampler::SampleAt(const std::vector<float>& moments) {
  for (float ms : moments) {
    if (ms < m_Now - kSameMomentMs) {
      ADD_FAILURE() << "moment " << ms << " ms lies before the sampler's time " << m_Now << " ms";
      continue;
    }
    RunTo(ms);
    SampleNow();
  }
}

void Sampler::SampleEveryFrameUntil(float ms) {
  SampleNow();
  while (m_Now + kSameMomentMs < ms) {
    RunTo(std::min(ms, m_Now + m_FrameMs));
    SampleNow();
  }
}

Sampler::Step LevelPass(BvLevelManager* manager) {
  return [manager](float ms) {
    if (manager) manager->RenderCurrentLevel(ms, false, false);
  };
}

Track SampleOver(const BvLevelElement* element, const std::vector<float>& moments) {
  BvLevelManager* manager = element ? element->GetLevelManager() : nullptr;
  return SampleOver(LevelPass(manager), element, moments);
}

Track SampleOver(const Sampler::Step& step, const BvLevelElement* element, const std::vector<float>& moments) {
  Sampler sampler(element ? element->GetLevelManager() : nullptr, step);
  const Track& track = sampler.Follow(element);
  sampler.SampleAt(moments);
  return track;
}

namespace {

// The elements' tracks, in their order, over the run that sample makes.
std::vector<Track> FollowAll(BvLevelManager* manager, const Sampler::Step& step,
                             const std::vector<BvLevelElement*>& elements,
                             const std::function<void(Sampler&)>& sample) {
  Sampler sampler(manager, step);
  std::vector<const Track*> followed;
  for (const BvLevelElement* element : elements) followed.push_back(&sampler.Follow(element));
  sample(sampler);
  std::vector<Track> tracks;
  for (const Track* track : followed) tracks.push_back(*track);
  return tracks;
}

}  // namespace

std::vector<Track> SampleOver(const Sampler::Step& step, const std::vector<BvLevelElement*>& elements,
                              const std::vector<float>& moments) {
  BvLevelManager* manager = nullptr;
  for (const BvLevelElement* element : elements)
    if (element && element->GetLevelManager()) manager = element->GetLevelManager();
  return FollowAll(manager, step, elements, [&](Sampler& sampler) { sampler.SampleAt(moments); });
}

std::vector<Track> SampleEveryFrame(BvLevelManager* manager, const Sampler::Step& step,
                                    const std::vector<BvLevelElement*>& elements, float untilMs) {
  return FollowAll(manager, step, elements, [&](Sampler& sampler) { sampler.SampleEveryFrameUntil(untilMs); });
}

}  // namespace test
}  // namespace bv
