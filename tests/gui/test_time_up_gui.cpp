// The time's-up notice headless: its texts as a player sees them, its sound
// under the sound switch, and OK's result.
#include "game/gui/time_up_gui.h"

#include "engine/sound/sound_manager.h"
#include "game/gui/gui_results.h"
#include "support/appearance.h"
#include "support/dialog_world.h"
#include "support/ear.h"
#include "support/layout_relations.h"
#include "support/sized_template.h"

namespace {

using bv::test::Box;
using bv::test::DialogTest;

class TimeUpGuiTest : public DialogTest {
 protected:
  void SetUp() override {
    DialogTest::SetUp();
    // The small panel and its button under the words, with their sizes, as
    // the game has them.
    for (const char* name : {"panel", "button"}) Gui()->GetElements()->RemoveObjectByName(name);
    bv::test::AddSizedTemplate(Gui(), "panel", 420, 200);
    bv::test::AddSizedTemplate(Gui(), "button", 128, 40);
    WriteGlobal({{10, Element("interfaceback", "panel", 0, 0) + Element("btnok", "button", 0, -40, 1)}});
    world.AddText("timeup", "Time's up!");
    world.AddText("ok", "OK");
  }
};

TEST_F(TimeUpGuiTest, PlaysItsSoundAndOkAsksForAReplay) {
  world.game()->ShowGui(10, 1, 0);
  EXPECT_EQ(world.Plays("timesup"), 1);
  EXPECT_EQ(Texts(), (std::vector<std::wstring>{L"Time's up!", L"OK"}));
  Frames(40);
  Click("btnok");
  ASSERT_TRUE(RunUntilClosed());
  EXPECT_EQ(scene->events, std::vector<int>{kGuiResultTimeUp});
}

// The notice's words centred on the panel above its button, the OK label
// centred on the button and drawn over it, both inside the panel and clear
// of each other; its sound heard once as it opens, softly.
TEST_F(TimeUpGuiTest, EachTextInItsPlaceAndItsSoundSoft) {
  bv::test::Ear ear(world);
  world.game()->ShowGui(10, 1, 0);
  EXPECT_EQ(ear.Names(), (std::vector<std::string>{"guimove", "timesup"})) << "the panel's, then its own";
  for (const float share : ear.SharesOf("timesup")) EXPECT_TRUE(bv::test::Soft(share)) << share;
  Frames(40);
  const BvLevelElement* words = TextElement(L"Time's up!");
  const BvLevelElement* ok = TextElement(L"OK");
  ASSERT_NE(words, nullptr);
  ASSERT_NE(ok, nullptr);
  ASSERT_NE(Find("btnok"), nullptr);
  const Box panel = bv::test::BoxOf(Gui(), Find("interfaceback"));
  const Box button = bv::test::BoxOf(Gui(), Find("btnok"));
  const Box said = bv::test::BoxOf(Gui(), words), label = bv::test::BoxOf(Gui(), ok);
  EXPECT_TRUE(bv::test::CentredOn(said, panel));
  EXPECT_TRUE(bv::test::Above(said, button));
  EXPECT_TRUE(bv::test::Inside(button, panel));
  EXPECT_TRUE(bv::test::Inside(label, button));
  EXPECT_TRUE(bv::test::CentredIn(label, button));
  for (const Box& text : {said, label}) EXPECT_TRUE(bv::test::Inside(text, panel));
  EXPECT_TRUE(bv::test::ClearOf(said, label));
  EXPECT_TRUE(bv::test::DrawnOver(words, Find("interfaceback")));
  EXPECT_TRUE(bv::test::DrawnOver(ok, Find("btnok"))) << "the label over its button";
  EXPECT_EQ(Find("btnok")->GetParent(), Find("interfaceback"));
  EXPECT_EQ(ear.Count("timesup"), 1) << "once";
}

TEST_F(TimeUpGuiTest, SilentWithSoundEffectsOff) {
  world.system()->config.soundOn = 0;
  world.game()->ShowGui(10, 1, 0);
  EXPECT_EQ(world.Plays("timesup"), 0);
  EXPECT_EQ(OpenGui()->GetState(), BvGui::kStateOpen);
}

// The spare operation beside the notice closes it as a cancelled quit.
TEST_F(TimeUpGuiTest, HideAsCancelledClosesWithResultThirteen) {
  world.game()->ShowGui(10, 1, 0);
  static_cast<BvTimeUpGui*>(OpenGui())->HideAsCancelled();
  EXPECT_EQ(OpenGui()->GetState(), BvGui::kStateClosing);
  ASSERT_TRUE(RunUntilClosed());
  EXPECT_EQ(scene->events, std::vector<int>{kGuiResultQuitCancelled});
}

}  // namespace
