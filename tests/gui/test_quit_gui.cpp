// The quit confirmation headless: its texts, as a player sees them, and its
// two results.
#include "game/gui/quit_gui.h"

#include "game/gui/gui_results.h"
#include "engine/shell/system.h"
#include "game/core/game.h"
#include "support/appearance.h"
#include "support/dialog_world.h"
#include "support/layout_relations.h"
#include "support/sized_template.h"

namespace {

using bv::test::Box;
using bv::test::DialogTest;

class QuitGuiTest : public DialogTest {
 protected:
  void SetUp() override {
    DialogTest::SetUp();
    // The small panel and its two buttons side by side under the question,
    // with their sizes, as the game has them.
    for (const char* name : {"panel", "button"}) Gui()->GetElements()->RemoveObjectByName(name);
    bv::test::AddSizedTemplate(Gui(), "panel", 420, 200);
    bv::test::AddSizedTemplate(Gui(), "button", 128, 40);
    WriteGlobal({{4, Element("interfaceback", "panel", 0, 0) + Element("btnok", "button", 80, -40, 1) +
                         Element("btncancel", "button", -80, -40, 1)}});
    world.AddText("quitconfirm", "Leave the game?");
    world.AddText("ok", "OK");
    world.AddText("cancel", "Cancel");
  }
};

TEST_F(QuitGuiTest, OkConfirmsAndCancelCancels) {
  for (auto [button, result] : {std::pair{"btnok", kGuiResultQuitConfirmed},
                                std::pair{"btncancel", kGuiResultQuitCancelled}}) {
    scene->events.clear();
    world.game()->ShowGui(4, 2, 0);
    EXPECT_EQ(Texts(), (std::vector<std::wstring>{L"Leave the game?", L"OK", L"Cancel"}));
    Frames(40);
    Click(button);
    ASSERT_TRUE(RunUntilClosed()) << button;
    EXPECT_EQ(scene->events, std::vector<int>{result}) << button << ": nothing on opening";
  }
}


// The question centred on the panel above the two buttons, each button's
// label centred on it and drawn over it, every text inside the panel and
// clear of the others; both buttons hang on the panel.
TEST_F(QuitGuiTest, EachTextInItsPlace) {
  world.game()->ShowGui(4, 2, 0);
  Frames(40);
  const BvLevelElement* question = TextElement(L"Leave the game?");
  ASSERT_NE(question, nullptr);
  ASSERT_NE(Find("interfaceback"), nullptr);
  const Box panel = bv::test::BoxOf(Gui(), Find("interfaceback"));
  const Box asked = bv::test::BoxOf(Gui(), question);
  EXPECT_TRUE(bv::test::CentredOn(asked, panel));
  EXPECT_TRUE(bv::test::DrawnOver(question, Find("interfaceback")));
  std::vector<Box> texts = {asked};
  for (auto [button, label] : {std::pair{"btnok", L"OK"}, {"btncancel", L"Cancel"}}) {
    const BvLevelElement* element = Find(button);
    const BvLevelElement* text = TextElement(label);
    ASSERT_NE(element, nullptr) << button;
    ASSERT_NE(text, nullptr) << button;
    EXPECT_EQ(element->GetParent(), Find("interfaceback")) << button;
    const Box box = bv::test::BoxOf(Gui(), element);
    texts.push_back(bv::test::BoxOf(Gui(), text));
    EXPECT_TRUE(bv::test::Above(asked, box)) << button;
    EXPECT_TRUE(bv::test::Inside(box, panel)) << button;
    EXPECT_TRUE(bv::test::Inside(texts.back(), box)) << button;
    EXPECT_TRUE(bv::test::CentredIn(texts.back(), box)) << button;
    EXPECT_TRUE(bv::test::DrawnOver(text, element)) << button;
  }
  for (const Box& text : texts) EXPECT_TRUE(bv::test::Inside(text, panel));
  EXPECT_TRUE(bv::test::ClearOfEachOther(texts));
}

// The two buttons are the only ways out: a click on the panel beside them,
// Enter and Escape leave the question open and send nothing.
TEST_F(QuitGuiTest, OnlyTheButtonsClose) {
  world.game()->ShowGui(4, 2, 0);
  Frames(40);
  Click("interfaceback");
  Frames(5);
  for (int key : {13, 27}) {
    world.system()->lastKey = key;
    PressKey(key);
    Frames(5);
  }
  EXPECT_NE(world.game()->GetGuiMode(), 0) << "still asking";
  EXPECT_TRUE(scene->events.empty());
  Click("btncancel");
  ASSERT_TRUE(RunUntilClosed());
  EXPECT_EQ(scene->events, std::vector<int>{kGuiResultQuitCancelled});
}

}  // namespace
