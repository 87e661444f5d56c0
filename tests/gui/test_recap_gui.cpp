// The two recaps headless: the timed count-up with its texts, colours and
// sounds, the bonuses added to the score once, the pulse of the dialog
// layer, OK only after the count-up, and the results 14 and 15. What a
// player sees is read frame by frame: moments to a tenth of a second,
// places, sizes and colours by relation, sounds by which, when and whether
// they are soft.
#include "game/gui/recap_swap_gui.h"
#include "game/gui/recap_hidden_gui.h"

#include <cmath>
#include <map>
#include <set>

#include "engine/level/camera.h"
#include "engine/platform/message_box.h"
#include "engine/sound/sound_manager.h"
#include "game/gui/gui_results.h"
#include "support/ear.h"
#include "support/dialog_world.h"
#include "support/fades.h"
#include "support/layout_relations.h"
#include "support/list_items.h"
#include "support/passage.h"
#include "support/sampler.h"
#include "support/sized_template.h"
#include "support/track_checks.h"

namespace {

using bv::test::Appearance;
using bv::test::Box;
using bv::test::DialogTest;
using bv::test::Sampler;
using bv::test::Track;

using bv::test::kMomentToleranceMs;

// The two colours of the values: green, and orange for what is taken off.
bool Green(const irr::video::SColor& c) { return c.getGreen() > c.getRed() + 60 && c.getGreen() > c.getBlue() + 60; }
bool Orange(const irr::video::SColor& c) {
  return c.getRed() > c.getGreen() + 60 && c.getGreen() > c.getBlue() + 30;
}

// A value line as it appeared: its text, the count-up time it came at, its
// element, its colour, and the sounds started in the frame it came.
struct Line {
  std::wstring text;
  float atMs;
  const BvLevelElement* value;
  irr::video::SColor colour;
  std::vector<bv::test::HeardSound> sounds;
};

class RecapGuiTest : public DialogTest {
 protected:
  void SetUp() override {
    DialogTest::SetUp();
    // The flash and the sparkles with their sizes, so their looks compare.
    for (const char* name : {"guiaura", "sparkle"}) Gui()->GetElements()->RemoveObjectByName(name);
    bv::test::AddSizedTemplate(Gui(), "guiaura", 64, 64);
    bv::test::AddSizedTemplate(Gui(), "sparkle", 16, 16);
    // The panel and its button with their sizes, so what lies inside them
    // can be told; OK under the rows, as the game's recaps have it.
    for (const char* name : {"panel", "button"}) Gui()->GetElements()->RemoveObjectByName(name);
    bv::test::AddSizedTemplate(Gui(), "panel", 420, 440);
    bv::test::AddSizedTemplate(Gui(), "button", 200, 44);
    const std::string level = Element("interfaceback", "panel", 0, 0) + Element("btnok", "button", 0, -160, 1);
    WriteGlobal({{5, level}, {6, level}});
    for (auto [key, text] :
         {std::pair{"congratulations", "Well done!"}, {"ok", "OK"}, {"recapscore", "Score"},
          {"recaptiles", "Tiles"}, {"recapmatches", "Matches"}, {"recapyourtime", "Your time"},
          {"recaptime", "Time bonus"}, {"recaphint", "Hint bonus"}, {"recaptotal", "Total"}})
      world.AddText(key, text);
    Profile().score = 1000;
  }

  BvRecapGui* Recap() const { return static_cast<BvRecapGui*>(OpenGui()); }

  // Opens recap n over the scene and runs the count-up to its end (state
  // 3), collecting the value lines in their order.
  std::vector<Line> CountUp(int n) {
    world.game()->ShowGui(n, 2, reinterpret_cast<intptr_t>(scene));
    const size_t labels = Texts().size();
    std::vector<Line> lines;
    bv::test::Ear ear(world);
    for (int frame = 0; frame < 400 && Recap()->GetState() == BvGui::kStateOpen; ++frame) {
      const float timer = Recap()->GetTimer() + kFrameMs;
      ear.Clear();
      Frame();
      const std::vector<BvLevelElement*> texts = bv::test::ElementsWhere(
          Gui(), [](const BvLevelElement& e) { return e.GetText() && bv::test::PictureOf(e) == "guifont"; });
      for (size_t i = labels + lines.size(); i < texts.size(); ++i)
        lines.push_back({texts[i]->GetText(), timer, texts[i], texts[i]->GetColor(),
                         i + 1 == texts.size() ? ear.Sounds() : std::vector<bv::test::HeardSound>{}});
    }
    return lines;
  }

  int Count(const char* templateName) const { return int(bv::test::FindByPicture(Gui(), templateName).size()); }
  // Where the element, or the text showing text, is drawn now.
  Box BoxOf(const BvLevelElement* element) const { return bv::test::BoxOf(Gui(), element); }
  Box BoxOf(const wchar_t* text) const { return BoxOf(TextElement(text)); }

  // The game's own font, so texts have their true widths.
  void SetUpFonts() {
    fonts = std::make_unique<bv::test::GameFonts>(video.device(), Gui());
    ASSERT_TRUE(fonts->Loaded()) << "the game's fonts from the built data";
  }
  void TearDown() override { fonts.reset(); }

  std::unique_ptr<bv::test::GameFonts> fonts;
};

// A light (a value's flash) lights up rather than being there bright at
// once: it was not there the frame before its first look (madeMs), and from
// there to its brightest it is seen part-way, frame after frame. Its
// fade-out follows soon after, so only its rise is read, not its length.
::testing::AssertionResult LightsUp(const Track& light, float madeMs) {
  float brightest = 0.0f, brightestMs = madeMs;
  for (const Track::Sample& sample : light.Samples())
    if (sample.look.drawn && sample.look.opacity > brightest) {
      brightest = sample.look.opacity;
      brightestMs = sample.ms;
    }
  if (!(brightest >= bv::test::kSeenOpacity))
    return ::testing::AssertionFailure() << "never plainly seen (at most " << brightest << ")";
  std::vector<bv::test::Progress> steps = {{madeMs, 0.0f}};
  for (const Track::Sample& sample : light.Samples())
    if (sample.ms > madeMs && sample.ms <= brightestMs)
      steps.push_back({sample.ms, sample.look.drawn ? sample.look.opacity / brightest : 0.0f});
  return bv::test::Gradual(bv::test::PassageOf(steps), "lighting up");
}

// The sound names heard, in order.
std::vector<std::string> Names(const std::vector<bv::test::HeardSound>& sounds) {
  std::vector<std::string> names;
  for (const bv::test::HeardSound& sound : sounds) names.push_back(sound.sound);
  return names;
}

TEST_F(RecapGuiTest, BoardRecapCountsUpItsLinesAndAddsTheBonusesOnce) {
  scene->stats.backgroundsCleared = 13;
  scene->stats.matches = 20;
  scene->stats.playSeconds = 3725;
  scene->stats.gaugeLeft = 12000.0f;
  world.game()->ShowGui(5, 2, reinterpret_cast<intptr_t>(scene));
  EXPECT_EQ(Texts(), (std::vector<std::wstring>{L"Well done!", L"OK", L"Score", L"Tiles", L"Matches",
                                                 L"Your time", L"Time bonus", L"Total"}));
  world.game()->SetGuiMode(0);

  const int total = 1000 + 13 * 50 + 20 * 100 + 48;
  const std::vector<Line> lines = CountUp(5);
  using Sounds = std::vector<std::string>;
  const struct {
    std::wstring text;
    float atMs;
    const wchar_t* label;  // the row's
    Sounds sounds;         // heard as it comes
  } want[] = {
      {L"1000", 1000, L"Score", {"guicourt"}},
      {L"+13 X 50", 1500, L"Tiles", {"guicourt"}},
      {L"+20 X 100", 2000, L"Matches", {"guicourt"}},
      {L"1:02:05", 2500, L"Your time", {"guicourt"}},
      {L"+48", 3000, L"Time bonus", {"guicourt"}},
      {std::to_wstring(total), 4000, L"Total", {"guilong", "explo1"}},
  };
  ASSERT_EQ(lines.size(), std::size(want));
  for (size_t i = 0; i < lines.size(); ++i) {
    EXPECT_EQ(lines[i].text, want[i].text);
    EXPECT_NEAR(lines[i].atMs, want[i].atMs, kMomentToleranceMs) << "line " << i << " on time";
    EXPECT_TRUE(bv::test::OnOneRow(BoxOf(lines[i].value), BoxOf(want[i].label))) << "line " << i << " on its label's row";
    EXPECT_TRUE(Green(lines[i].colour)) << i;
    EXPECT_EQ(Names(lines[i].sounds), want[i].sounds) << "line " << i << ": its sound as it comes";
    for (const bv::test::HeardSound& sound : lines[i].sounds)
      EXPECT_TRUE(bv::test::Soft(sound.share)) << sound.sound << " heard, softly: " << sound.share;
  }
  EXPECT_EQ(Recap()->GetState(), BvGui::kStateCountedUp);
  EXPECT_EQ(Profile().score, total);
  EXPECT_EQ(world.Plays("guicourt"), 5);
  EXPECT_EQ(world.Plays("guilong"), 1);
  EXPECT_EQ(world.Plays("explo1"), 1);

  Frames(100);
  EXPECT_EQ(Profile().score, total) << "added once";
  Click("btnok");
  ASSERT_TRUE(RunUntilClosed());
  EXPECT_EQ(scene->events, std::vector<int>{kGuiResultBoardRecap});
  EXPECT_EQ(Profile().score, total);
}

TEST_F(RecapGuiTest, HiddenRecapBonusesAndTheirColours) {
  struct Case {
    int seconds;
    int hints;
    std::vector<std::wstring> lines;
    bool hintTakesOff;  // the hint bonus shown in orange
  };
  const Case cases[] = {
      {200, 0, {L"1000", L"0:03:20", L"+0", L"+500", L"1500"}, false},
      {100, 2, {L"1000", L"0:01:40", L"+800", L"-1000", L"800"}, true},
  };
  for (const Case& c : cases) {
    Profile().score = 1000;
    scene->events.clear();
    scene->stats.playSeconds = c.seconds;
    scene->stats.hintsUsed = c.hints;
    const std::vector<Line> lines = CountUp(6);
    ASSERT_EQ(lines.size(), c.lines.size());
    for (size_t i = 0; i < lines.size(); ++i) EXPECT_EQ(lines[i].text, c.lines[i]) << c.hints << " hints";
    EXPECT_EQ(Orange(lines[3].colour), c.hintTakesOff) << c.hints << " hints";
    EXPECT_EQ(Green(lines[3].colour), !c.hintTakesOff) << c.hints << " hints";
    const wchar_t* rows[] = {L"Score", L"Your time", L"Time bonus", L"Hint bonus", L"Total"};
    for (size_t i = 0; i < lines.size(); ++i)
      EXPECT_TRUE(bv::test::OnOneRow(BoxOf(lines[i].value), BoxOf(rows[i])))
          << "line " << i << ", " << c.hints << " hints";
    EXPECT_NEAR(lines[4].atMs, 3500.0f, kMomentToleranceMs);
    Click("btnok");
    ASSERT_TRUE(RunUntilClosed());
    EXPECT_EQ(scene->events, std::vector<int>{kGuiResultHiddenRecap});
  }
}

TEST_F(RecapGuiTest, OkWorksOnlyAfterTheCountUp) {
  world.game()->ShowGui(5, 2, reinterpret_cast<intptr_t>(scene));
  Frames(100);
  ASSERT_EQ(Recap()->GetState(), BvGui::kStateOpen);
  Click("btnok");
  EXPECT_EQ(Recap()->GetState(), BvGui::kStateOpen) << "ignored during the count-up";
  EXPECT_EQ(world.Plays("guiclick"), 0);
  while (Recap()->GetState() == BvGui::kStateOpen) Frame();
  EXPECT_GT(Recap()->GetElapsed(), 4500.0f - kMomentToleranceMs);
  EXPECT_EQ(Recap()->GetStep(), 0);
  Click("btnok");
  EXPECT_EQ(Recap()->GetState(), BvGui::kStateClosing);
}

// Each recap as a player reads it once counted up: the title at the top,
// centred; then a row per line, its label on the left, the labels in a
// column in their order from the top, each value on its label's row to
// its right, the values lined up on their right ends; a free row above the
// total; the OK button under the rows with its label centred on it; every
// text inside the panel and clear of the others.
TEST_F(RecapGuiTest, EachRecapAsAPlayerReadsIt) {
  SetUpFonts();
  struct Case {
    int gui;
    std::vector<std::vector<std::wstring>> rows;  // label and value, in their order
  };
  const Case cases[] = {
      {5,
       {{L"Score", L"1000"},
        {L"Tiles", L"+0 X 50"},
        {L"Matches", L"+0 X 100"},
        {L"Your time", L"0:03:20"},
        {L"Time bonus", L"+0"},
        {L"Total", L"1000"}}},
      {6,
       {{L"Score", L"1000"},
        {L"Your time", L"0:03:20"},
        {L"Time bonus", L"+0"},
        {L"Hint bonus", L"+500"},
        {L"Total", L"1500"}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE("recap " + std::to_string(c.gui));
    Profile().score = 1000;
    scene->stats.playSeconds = 200;
    const std::vector<Line> lines = CountUp(c.gui);
    ASSERT_EQ(lines.size(), c.rows.size());
    Frames(100);  // the total's beats are over
    const Box panel = BoxOf(Find("interfaceback"));
    const Box title = BoxOf(L"Well done!");
    const Box button = BoxOf(Find("btnok"));
    const Box ok = BoxOf(L"OK");
    std::vector<Box> labels, values, texts = {title, ok};
    for (size_t i = 0; i < c.rows.size(); ++i) {
      labels.push_back(BoxOf(c.rows[i][0].c_str()));
      values.push_back(BoxOf(lines[i].value));
      EXPECT_EQ(values.back().text, c.rows[i][1]) << i;
      texts.push_back(labels.back());
      texts.push_back(values.back());
    }
    std::vector<std::vector<std::wstring>> reading = {{L"Well done!"}};
    reading.insert(reading.end(), c.rows.begin(), c.rows.end());
    reading.push_back({L"OK"});
    EXPECT_EQ(bv::test::ReadingOrder(texts), reading);

    EXPECT_TRUE(bv::test::CentredOn(title, panel));
    EXPECT_TRUE(bv::test::Above(title, bv::test::Around(labels)));
    EXPECT_TRUE(bv::test::Above(title, bv::test::Around(values)));
    EXPECT_TRUE(bv::test::InAColumn(labels, bv::test::kLeftEdges));
    EXPECT_TRUE(bv::test::InAColumn(values, bv::test::kRightEdges));
    for (size_t i = 0; i < labels.size(); ++i) {
      EXPECT_TRUE(bv::test::OnOneRow(values[i], labels[i])) << i;
      EXPECT_TRUE(bv::test::LeftOf(labels[i], values[i])) << i;
    }
    // The rows evenly spaced, one row left free above the total.
    const std::vector<Box> above(labels.begin(), labels.end() - 1);
    EXPECT_TRUE(bv::test::EvenlySpaced(above));
    const float step = above[1].MiddleY() - above[0].MiddleY();
    const float totalGap = labels.back().MiddleY() - above.back().MiddleY();
    EXPECT_GT(totalGap, 1.5f * step) << "a free row above the total";
    EXPECT_LT(totalGap, 2.5f * step) << "only one";

    EXPECT_TRUE(bv::test::Above(bv::test::Around(labels), button)) << "OK under the rows";
    EXPECT_TRUE(bv::test::Above(bv::test::Around(values), button)) << "OK under the rows";
    EXPECT_TRUE(bv::test::Inside(ok, button));
    EXPECT_TRUE(bv::test::CentredIn(ok, button));
    EXPECT_TRUE(bv::test::Inside(button, panel));
    for (const Box& text : texts) EXPECT_TRUE(bv::test::Inside(text, panel));
    EXPECT_TRUE(bv::test::ClearOfEachOther(texts));
    ASSERT_NE(Find("btnok"), nullptr);
    EXPECT_EQ(Find("btnok")->GetParent(), Find("interfaceback")) << "the button moves with the panel";
    Click("btnok");
    ASSERT_TRUE(RunUntilClosed());
  }
}

// A value as it comes: in green on its label's row right of it, fading in
// at once, with its sound, softly; drawn over its flash, which starts
// small and faint on the value's row left of it, lights up as it swells to
// many times its size, turns and fades away; and over a ring of fifteen
// sparkles round the flash, which come one after another anticlockwise
// from its right, each fading in, turning and fading away; all gone within
// two seconds.
TEST_F(RecapGuiTest, EachValueArrivesWithItsFlashAndRing) {
  world.game()->ShowGui(5, 2, reinterpret_cast<intptr_t>(scene));
  bv::test::Ear ear(world);
  Sampler sampler(Gui(), [this](float ms) { Frame(ms); }, kFrameMs);
  const std::vector<const Track*>& flashes = sampler.FollowPicture("guiaura");
  const std::vector<const Track*>& sparkles = sampler.FollowPicture("sparkle");
  for (int i = 0; i < 100 && Recap()->GetStep() < 2; ++i) sampler.SampleAt({sampler.Now() + kFrameMs});
  ASSERT_EQ(Recap()->GetStep(), 2) << "the first value shown";
  const float came = sampler.Now();
  EXPECT_EQ(ear.Names(), std::vector<std::string>{"guicourt"});
  for (const float share : ear.SharesOf("guicourt")) EXPECT_TRUE(bv::test::Soft(share)) << share;
  BvLevelElement* valueElement = TextElement(L"1000");
  ASSERT_NE(valueElement, nullptr);
  EXPECT_TRUE(bv::test::OnOneRow(BoxOf(valueElement), BoxOf(L"Score"))) << "on its label's row";
  EXPECT_TRUE(bv::test::LeftOf(BoxOf(L"Score"), BoxOf(valueElement))) << "right of its label";
  const Track& value = sampler.Follow(valueElement);
  sampler.SampleEveryFrameUntil(came + 2500.0f);

  EXPECT_TRUE(Green(value.Last().colour));
  EXPECT_TRUE(bv::test::FadesIn(value.Between(came, came + 1000.0f)));
  EXPECT_TRUE(value.VisibleAt(came + 250.0f + kMomentToleranceMs)) << "at once";
  ASSERT_GE(flashes.size(), 1u);
  const Track& flash = *flashes[0];
  const Appearance first = flash.First();
  EXPECT_EQ(first.text, L"1000") << "the flash shows the value";
  EXPECT_NEAR(first.at.Y, value.First().at.Y, bv::test::kLineUpPx) << "on the value's row";
  EXPECT_LT(first.at.X, value.First().at.X) << "left of the value's right end";
  EXPECT_TRUE(value.DrawnOver(flash, came + kFrameMs));
  EXPECT_TRUE(LightsUp(flash, came - kFrameMs)) << "the flash lights up instead of being bright at once";
  float largest = 0.0f;
  for (const Track::Sample& sample : flash.Samples()) largest = std::max(largest, sample.look.Area());
  EXPECT_GT(largest, 25.0f * first.Area()) << "it swells from small to many times its size";
  EXPECT_TRUE(flash.Between(came, came + 300.0f).TurnsOneWay());
  EXPECT_TRUE(flash.RemovedBy(came + 1000.0f)) << "and goes";

  // The first value's ring: the first fifteen (the next lines bring theirs).
  ASSERT_GE(sparkles.size(), 15u);
  const std::vector<const Track*> ring(sparkles.begin(), sparkles.begin() + 15);
  for (size_t k = 15; k < sparkles.size(); ++k)
    EXPECT_GT(bv::test::FirstWhen(*sparkles[k], [](const Appearance& look) { return look.present; }).value_or(0.0f),
              came + 250.0f)
        << "fifteen sparkles to a value";
  const irr::core::vector2df centre = first.at;
  const float radius = (ring[0]->First().at - centre).getLength();
  EXPECT_GT(radius, 10.0f);
  const irr::core::vector2df start = ring[0]->First().at - centre;
  EXPECT_GT(start.X, 0.0f) << "the first right of the flash";
  EXPECT_LT(std::fabs(start.Y), 0.1f * radius) << "the first right of the flash";
  EXPECT_GT((ring[1]->First().at - centre).Y, 0.0f) << "then on anticlockwise";
  std::optional<float> before;
  for (size_t k = 0; k < ring.size(); ++k) {
    const Track& sparkle = *ring[k];
    EXPECT_NEAR((sparkle.First().at - centre).getLength(), radius, 0.5f) << k << ": on the ring";
    // The frame a sparkle's delay runs out it is drawn as made, before its
    // fade-in has run: its fade is read from the frame after.
    const std::optional<float> shown =
        bv::test::FirstWhen(sparkle, [](const Appearance& look) { return look.drawn; });
    ASSERT_TRUE(shown.has_value()) << k;
    if (before) {
      EXPECT_GT(*shown, *before) << k << ": after the one before";
    }
    before = shown;
    EXPECT_TRUE(value.DrawnOver(sparkle, *shown)) << k;
    const Track fading = sparkle.Between(*shown + (k > 0 ? kFrameMs : 0.0f), came + 2500.0f);
    const std::optional<float> seen = fading.FirstSeen();
    ASSERT_TRUE(seen.has_value()) << k;
    EXPECT_TRUE(bv::test::FadesIn(fading.Between(0.0f, *seen))) << k << ": fading in";
    const std::optional<float> last = sparkle.LastSeen();
    ASSERT_TRUE(last.has_value()) << k;
    EXPECT_TRUE(bv::test::FadesOut(sparkle.Between(*last, came + 2500.0f))) << k;
    EXPECT_TRUE(sparkle.Between(*seen, *last).TurnsOneWay()) << k;
    EXPECT_TRUE(sparkle.RemovedBy(came + 2000.0f)) << k;
  }
  EXPECT_GT(*before, came + 500.0f) << "the ring builds up over a while";
}

// The total comes with "guilong" and "explo1", once each and both soft,
// and the dialog layer swells three times, each swell smaller than the one
// before, and is back to its size at the end.
TEST_F(RecapGuiTest, TheTotalsSoundsAndBeats) {
  world.game()->ShowGui(6, 2, reinterpret_cast<intptr_t>(scene));
  for (int i = 0; i < 400 && Recap()->GetStep() < 5; ++i) Frame();
  ASSERT_EQ(Recap()->GetStep(), 5) << "the last value shown";
  bv::test::Ear ear(world);
  Sampler sampler(Gui(), [this](float ms) { Frame(ms); }, kFrameMs);
  const Track& layer = sampler.Follow(Gui()->GetCamera());
  for (int i = 0; i < 100 && Recap()->GetStep() < 6; ++i) sampler.SampleAt({sampler.Now() + kFrameMs});
  ASSERT_EQ(Recap()->GetStep(), 6) << "the total shown";
  EXPECT_EQ(ear.Names(), (std::vector<std::string>{"guilong", "explo1"}));
  for (const bv::test::HeardSound& sound : ear.Sounds())
    EXPECT_TRUE(bv::test::Soft(sound.share)) << sound.sound << ": " << sound.share;
  sampler.SampleEveryFrameUntil(sampler.Now() + 3000.0f);
  EXPECT_EQ(ear.Count("guilong") + ear.Count("explo1"), 2) << "once each";
  EXPECT_EQ(bv::test::Swells(layer), 3);
  std::vector<float> peaks;
  float peak = 1.0f;
  for (const Track::Sample& sample : layer.Samples()) {
    const float zoom = sample.look.scale.X;
    if (zoom > peak) peak = zoom;
    if (zoom <= 1.0f + 1e-4f && peak > 1.0f + 1e-4f) {
      peaks.push_back(peak);
      peak = 1.0f;
    }
  }
  ASSERT_EQ(peaks.size(), 3u);
  EXPECT_GT(peaks[0], peaks[1]);
  EXPECT_GT(peaks[1], peaks[2]);
  EXPECT_NEAR(layer.Last().scale.X, 1.0f, 1e-4f) << "back to its size";
}

// Each value arrives with a flash and a ring of fifteen sparkles that fade
// away; the total swells the dialog layer in three beats back to 1.
TEST_F(RecapGuiTest, FlashesSparklesAndThePulse) {
  world.game()->ShowGui(5, 2, reinterpret_cast<intptr_t>(scene));
  while (Recap()->GetStep() < 2) Frame();
  EXPECT_EQ(Count("guiaura"), 1);
  EXPECT_EQ(Count("sparkle"), 15);
  BvCamera* camera = Gui()->GetCamera();
  float widest = 1.0f;
  while (Recap()->GetState() == BvGui::kStateOpen) {
    Frame();
    widest = std::max(widest, camera->GetScale().X);
  }
  EXPECT_GT(widest, 1.02f) << "a swell";
  EXPECT_LT(widest, 1.1f) << "a gentle one";
  Frames(150);
  EXPECT_EQ(camera->GetScale().X, 1.0f);
  EXPECT_TRUE(camera->GetBehaviors().empty());
  EXPECT_EQ(Count("guiaura") + Count("sparkle"), 0) << "every effect faded away";
}

// The values are drawn in front of their flash and sparkles, so the digits
// stay readable while the lights play (the total's most of all).
TEST_F(RecapGuiTest, ValuesStayInFrontOfTheirLights) {
  world.game()->ShowGui(5, 2, reinterpret_cast<intptr_t>(scene));
  int pairs = 0;
  while (Recap()->GetState() == BvGui::kStateOpen) {
    Frame();
    std::vector<Appearance> texts, lights;
    for (const BvLevelElement* element : bv::test::LivingElements(Gui())) {
      const std::string source = bv::test::PictureOf(*element);
      const Appearance look = bv::test::LookOf(Gui(), element);
      if (!look.drawn) continue;
      if (source == "guiaura" || source == "sparkle") lights.push_back(look);
      else if (element->GetText() && *element->GetText()) texts.push_back(look);
    }
    for (const Appearance& text : texts)
      for (const Appearance& light : lights) {
        EXPECT_TRUE(bv::test::DrawnOver(text, light)) << "a light over the text";
        ++pairs;
      }
    if (HasFailure()) break;
  }
  ASSERT_GT(pairs, 0);
}

// A missing effect template is reported and the recap still closes: an
// element made without its template would never fade away.
TEST_F(RecapGuiTest, MissingEffectTemplatesDoNotKeepTheRecapOpen) {
  Gui()->GetElements()->RemoveObjectByName("sparkle");
  bv::ClearShownMessages();
  world.game()->ShowGui(5, 2, reinterpret_cast<intptr_t>(scene));
  while (Recap()->GetState() == BvGui::kStateOpen) Frame();
  size_t alerts = 0;
  for (const auto& message : bv::ShownMessages())
    if (message.text.find("sparkle") != std::string::npos) ++alerts;
  EXPECT_EQ(alerts, 6u) << "once per line";
  Click("btnok");
  EXPECT_TRUE(RunUntilClosed());
}

// Finish closes each recap with its own result, whatever the count-up.
TEST_F(RecapGuiTest, FinishClosesWithTheRecapsResult) {
  for (auto [gui, result] : {std::pair{5, kGuiResultBoardRecap}, {6, kGuiResultHiddenRecap}}) {
    world.game()->ShowGui(gui, 2, reinterpret_cast<intptr_t>(scene));
    Frame();
    Recap()->Finish();
    EXPECT_EQ(Recap()->GetState(), BvGui::kStateClosing);
    ASSERT_TRUE(RunUntilClosed()) << gui;
    EXPECT_EQ(bv::test::LastItem(scene->events, "the screen's events"), result) << gui;
  }
}

}  // namespace
