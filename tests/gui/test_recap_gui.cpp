// The two recaps headless: the timed count-up with its texts, colours and
// sounds, the bonuses added to the score once, the pulse of the dialog
// layer, OK only after the count-up, and the results 14 and 15.
#include "game/gui/recap_swap_gui.h"
#include "game/gui/recap_hidden_gui.h"

#include <cmath>
#include <map>
#include <set>

#include "engine/level/camera.h"
#include "engine/platform/message_box.h"
#include "engine/sound/sound_manager.h"
#include "game/gui/gui_results.h"
#include "support/dialog_world.h"
#include "support/element_look.h"
#include "support/list_items.h"

namespace {

using bv::test::DialogTest;

constexpr uint32_t kRgb = 0x00FFFFFFu;
constexpr uint32_t kGreen = 0x64FF00u;
constexpr uint32_t kOrange = 0xFF6400u;

// A value line as it appeared: its text, the count-up time it came at, its
// row's y and colour (without alpha: it is fading in).
struct Line {
  std::wstring text;
  float atMs;
  float y;
  uint32_t colour;
};

class RecapGuiTest : public DialogTest {
 protected:
  void SetUp() override {
    DialogTest::SetUp();
    const std::string level = PanelWithButtons({"btnok"});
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
    for (int frame = 0; frame < 400 && Recap()->GetState() == BvGui::kStateOpen; ++frame) {
      const float timer = Recap()->GetTimer() + kFrameMs;
      Frame();
      const std::vector<std::wstring> texts = Texts();
      for (size_t i = labels + lines.size(); i < texts.size(); ++i) {
        BvLevelElement* value = TextElement(texts[i]);
        lines.push_back({texts[i], timer, value->GetLocalPosition().Y, value->GetColor().color & kRgb});
      }
    }
    return lines;
  }

  int Count(const char* templateName) const { return int(bv::test::FindByPicture(Gui(), templateName).size()); }
};

TEST_F(RecapGuiTest, BoardRecapCountsUpItsLinesAndAddsTheBonusesOnce) {
  scene->stats.backgroundsCleared = 13;
  scene->stats.matches = 20;
  scene->stats.playSeconds = 3725;
  scene->stats.gaugeLeft = 12000.0f;
  world.game()->ShowGui(5, 2, reinterpret_cast<intptr_t>(scene));
  EXPECT_EQ(Texts(), (std::vector<std::wstring>{L"Well done!", L"OK", L"Score", L"Tiles", L"Matches",
                                                 L"Your time", L"Time bonus", L"Total"}));
  EXPECT_EQ(TextElement(L"Total")->GetLocalPosition(), irr::core::vector2df(-145, -72))
      << "one row left free above the total";
  EXPECT_EQ(TextElement(L"Tiles")->GetTextAlign(), 1);
  world.game()->SetGuiMode(0);

  const int total = 1000 + 13 * 50 + 20 * 100 + 48;
  const std::vector<Line> lines = CountUp(5);
  const std::vector<Line> want = {
      {L"1000", 1000, 120, kGreen},     {L"+13 X 50", 1500, 88, kGreen},
      {L"+20 X 100", 2000, 56, kGreen}, {L"1:02:05", 2500, 24, kGreen},
      {L"+48", 3000, -8, kGreen},       {std::to_wstring(total), 4000, -72, kGreen},
  };
  ASSERT_EQ(lines.size(), want.size());
  for (size_t i = 0; i < want.size(); ++i) {
    EXPECT_EQ(lines[i].text, want[i].text);
    EXPECT_GT(lines[i].atMs, want[i].atMs) << "line " << i << " not before its time";
    EXPECT_LE(lines[i].atMs, want[i].atMs + kFrameMs) << "line " << i << " in the first frame after";
    EXPECT_EQ(lines[i].y, want[i].y) << i;
    EXPECT_EQ(lines[i].colour, want[i].colour) << i;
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
    uint32_t hintColour;
  };
  const Case cases[] = {
      {200, 0, {L"1000", L"0:03:20", L"+0", L"+500", L"1500"}, kGreen},
      {100, 2, {L"1000", L"0:01:40", L"+800", L"-1000", L"800"}, kOrange},
  };
  for (const Case& c : cases) {
    Profile().score = 1000;
    scene->events.clear();
    scene->stats.playSeconds = c.seconds;
    scene->stats.hintsUsed = c.hints;
    const std::vector<Line> lines = CountUp(6);
    ASSERT_EQ(lines.size(), c.lines.size());
    for (size_t i = 0; i < lines.size(); ++i) EXPECT_EQ(lines[i].text, c.lines[i]) << c.hints << " hints";
    EXPECT_EQ(lines[3].colour, c.hintColour);
    const float rows[] = {120, 88, 56, 24, -40};
    for (size_t i = 0; i < lines.size(); ++i) EXPECT_EQ(lines[i].y, rows[i]) << "line " << i << ", " << c.hints << " hints";
    EXPECT_GT(lines[4].atMs, 3500.0f);
    EXPECT_LE(lines[4].atMs, 3500.0f + kFrameMs);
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
  EXPECT_GT(Recap()->GetElapsed(), 4500.0f);
  EXPECT_EQ(Recap()->GetStep(), 0);
  Click("btnok");
  EXPECT_EQ(Recap()->GetState(), BvGui::kStateClosing);
}

// The title and the labels on the left, each on its row, in front of the
// lights; the OK label on its button.
TEST_F(RecapGuiTest, TitleAndLabelsInTheirPlaces) {
  struct Case {
    int gui;
    std::vector<std::pair<const wchar_t*, const char*>> looks;
  };
  const Case cases[] = {
      {5,
       {{L"Score", "guifont 'Score' on interfaceback at (-145, 120) layer 3 left"},
        {L"Tiles", "guifont 'Tiles' on interfaceback at (-145, 88) layer 3 left"},
        {L"Matches", "guifont 'Matches' on interfaceback at (-145, 56) layer 3 left"},
        {L"Your time", "guifont 'Your time' on interfaceback at (-145, 24) layer 3 left"},
        {L"Time bonus", "guifont 'Time bonus' on interfaceback at (-145, -8) layer 3 left"},
        {L"Total", "guifont 'Total' on interfaceback at (-145, -72) layer 3 left"}}},
      {6,
       {{L"Score", "guifont 'Score' on interfaceback at (-145, 120) layer 3 left"},
        {L"Your time", "guifont 'Your time' on interfaceback at (-145, 88) layer 3 left"},
        {L"Time bonus", "guifont 'Time bonus' on interfaceback at (-145, 56) layer 3 left"},
        {L"Hint bonus", "guifont 'Hint bonus' on interfaceback at (-145, 24) layer 3 left"},
        {L"Total", "guifont 'Total' on interfaceback at (-145, -40) layer 3 left"}}},
  };
  for (const Case& c : cases) {
    world.game()->SetGuiMode(0);
    world.game()->ShowGui(c.gui, 2, reinterpret_cast<intptr_t>(scene));
    EXPECT_EQ(bv::test::Look(TextElement(L"Well done!")),
              "guifont 'Well done!' on interfaceback at (0, 160) layer 3 centre") << c.gui;
    EXPECT_EQ(bv::test::Look(TextElement(L"OK")), "guifont 'OK' on btnok at (0, 3) layer 3 centre") << c.gui;
    EXPECT_EQ(Find("btnok")->GetParent(), Find("interfaceback")) << c.gui;
    for (const auto& [text, look] : c.looks) EXPECT_EQ(bv::test::Look(TextElement(text)), look) << c.gui;
  }
}

// A value as it is made, before any level pass: right-aligned at x 120 on
// its row in green, fading in over a quarter of a second; its flash at x 90
// from a tenth of its size, fading in, swelling three times, turning and
// fading out; fifteen sparkles on a 30-pixel ring round the flash, one
// every 80 ms from the right round anticlockwise, each fading in, turning
// and fading out. The line's sound at half volume.
TEST_F(RecapGuiTest, EachValueArrivesWithItsFlashAndRing) {
  g_SoundManager->SetSoundVolume("guicourt", 1.0f);
  world.game()->ShowGui(5, 2, reinterpret_cast<intptr_t>(scene));
  std::set<const BvLevelElement*> before;
  for (const BvLevelElement* element : bv::test::LivingElements(Gui())) before.insert(element);
  // Frames until the first line is made, without the level pass after it.
  for (int i = 0; i < 100; ++i) {
    Recap()->Update(kFrameMs);
    if (Recap()->GetStep() >= 2) break;
    Gui()->RenderCurrentLevel(kFrameMs, false, false);
  }
  ASSERT_EQ(Recap()->GetStep(), 2);
  EXPECT_FLOAT_EQ(g_SoundManager->GetSoundVolume("guicourt"), 0.5f);
  const BvLevelElement* value = nullptr;
  const BvLevelElement* flash = nullptr;
  std::vector<const BvLevelElement*> sparkles;
  for (const BvLevelElement* element : bv::test::LivingElements(Gui())) {
    if (before.count(element)) continue;
    const std::string source = bv::test::PictureOf(*element);
    if (source == "guifont") value = element;
    else if (source == "guiaura") flash = element;
    else if (source == "sparkle") sparkles.push_back(element);
  }
  EXPECT_EQ(bv::test::Look(value), "guifont '1000' on interfaceback at (120, 120) layer 3 right colour ff64ff00");
  EXPECT_EQ(bv::test::Motions(value), std::vector<std::string>{"fade in speed 20"});
  EXPECT_EQ(bv::test::Look(flash), "guiaura '1000' on interfaceback at (90, 120) layer 1 centre scale (0.1, 0.1)");
  EXPECT_EQ(bv::test::Motions(flash),
            (std::vector<std::string>{"fade in speed 40", "zoom to 3 speed 200 effect 0", "rotate",
                                      "fade out speed 20 after 100 removing"}));
  ASSERT_EQ(sparkles.size(), 15u);
  for (size_t k = 0; k < sparkles.size(); ++k) {
    const BvLevelElement* sparkle = sparkles[k];
    const double angle = 2.0 * k * 3.14159265358979323846 / 13.0;
    EXPECT_NEAR(sparkle->GetLocalPosition().X, 90.0 + 30.0 * std::cos(angle), 0.01) << "sparkle " << k;
    EXPECT_NEAR(sparkle->GetLocalPosition().Y, 120.0 + 30.0 * std::sin(angle), 0.01) << "sparkle " << k;
    EXPECT_EQ(sparkle->GetStartDelay(), 80.0f * k) << "sparkle " << k;
    EXPECT_EQ(sparkle->GetLayer(), 2) << "sparkle " << k;
    EXPECT_EQ(sparkle->GetScale(), irr::core::vector2df(1.01f, 1.01f)) << "sparkle " << k;
    EXPECT_EQ(sparkle->GetParent(), Find("interfaceback")) << "sparkle " << k;
    EXPECT_EQ(bv::test::Motions(sparkle),
              (std::vector<std::string>{"fade 00ffffff to ffffffff speed 20", "rotate",
                                        "fade out speed 20 after 100 removing"}))
        << "sparkle " << k;
  }
  // The flash turns a radian every second, a sparkle one every half second.
  Gui()->RenderCurrentLevel(kFrameMs, false, false);
  EXPECT_NEAR(flash->GetLocalRotation(), 0.02f, 1e-4f);
  EXPECT_NEAR(sparkles[0]->GetLocalRotation(), 0.04f, 1e-4f);
}

// The total comes with "guilong" and "explo1", both at half volume, and the
// dialog layer's three beats: 1.04, 1.02, 1.01, each back to 1, at speed 100.
TEST_F(RecapGuiTest, TheTotalsSoundsAndBeats) {
  for (const char* sound : {"guilong", "explo1"}) g_SoundManager->SetSoundVolume(sound, 1.0f);
  world.game()->ShowGui(6, 2, reinterpret_cast<intptr_t>(scene));
  for (int i = 0; i < 400 && Recap()->GetStep() < 5; ++i) Frame();
  ASSERT_EQ(Recap()->GetStep(), 5) << "the last value shown";
  Recap()->Update(1000.0f);
  ASSERT_EQ(Recap()->GetStep(), 6) << "the total shown";
  EXPECT_FLOAT_EQ(g_SoundManager->GetSoundVolume("guilong"), 0.5f);
  EXPECT_FLOAT_EQ(g_SoundManager->GetSoundVolume("explo1"), 0.5f);
  std::vector<std::string> beats;
  for (float zoom : {1.04f, 1.0f, 1.02f, 1.0f, 1.01f, 1.0f}) {
    char line[64];
    std::snprintf(line, sizeof(line), "zoom to %g speed 100 effect 0", zoom);
    beats.push_back(line);
    beats.push_back("wait");
  }
  EXPECT_EQ(bv::test::Motions(Gui()->GetCamera()), beats);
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
  EXPECT_NEAR(widest, 1.04f, 0.001f);
  Frames(150);
  EXPECT_EQ(camera->GetScale().X, 1.0f);
  EXPECT_TRUE(camera->GetBehaviors().empty());
  EXPECT_EQ(Count("guiaura") + Count("sparkle"), 0) << "every effect faded away";
}

// The values are drawn in front of their flash and sparkles, so the digits
// stay readable while the lights play (the total's most of all).
TEST_F(RecapGuiTest, ValuesStayInFrontOfTheirLights) {
  world.game()->ShowGui(5, 2, reinterpret_cast<intptr_t>(scene));
  int lowestText = 1000, highestLight = -1, lights = 0;
  while (Recap()->GetState() == BvGui::kStateOpen) {
    Frame();
    for (const BvLevelElement* element : bv::test::LivingElements(Gui())) {
      const std::string source = bv::test::PictureOf(*element);
      if (source.empty()) continue;
      if (source == "guiaura" || source == "sparkle") {
        highestLight = std::max(highestLight, element->GetLayer());
        ++lights;
      } else if (element->GetText() && *element->GetText()) {
        lowestText = std::min(lowestText, element->GetLayer());
      }
    }
  }
  ASSERT_GT(lights, 0);
  EXPECT_LT(highestLight, lowestText);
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
