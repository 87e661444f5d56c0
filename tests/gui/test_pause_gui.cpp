// The pause menu headless: what it builds, the event it sends on opening,
// each way out with its result, and Escape tested before the buttons.
// Places are read as a player sees them: above and below, centred, inside
// the panel and the buttons.
#include "game/gui/pause_gui.h"

#include "game/core/scene_numbers.h"
#include "game/gui/gui_results.h"
#include "support/appearance.h"
#include "support/dialog_world.h"
#include "support/layout_relations.h"
#include "support/list_items.h"
#include "support/sized_template.h"

namespace {

using bv::test::Box;
using bv::test::DialogTest;

constexpr int kKeyEscape = 27;

class PauseGuiTest : public DialogTest {
 protected:
  void SetUp() override {
    DialogTest::SetUp();
    // The panel and its buttons with their sizes and laid out as the game
    // has them, so what lies inside what can be told.
    for (const char* name : {"panel", "button"}) Gui()->GetElements()->RemoveObjectByName(name);
    bv::test::AddSizedTemplate(Gui(), "panel", 380, 340);
    bv::test::AddSizedTemplate(Gui(), "button", 200, 44);
    WriteGlobal({{0, Element("interfaceback", "panel", 0, 0) + Element("btnresume", "button", 0, 45, 1) +
                         Element("btnoptions", "button", 0, -5, 1) + Element("btnmainmenu", "button", 0, -55, 1) +
                         Element("btnquit", "button", 0, -105, 1)}});
    for (auto [key, text] : {std::pair{"pause", "Pause"}, {"resume", "Resume"},
                             {"menuoptions", "Options"}, {"mainmenu", "Main menu"},
                             {"quit", "Quit"}})
      world.AddText(key, text);
  }
  Box BoxOf(const BvLevelElement* element) const { return bv::test::BoxOf(Gui(), element); }
  // Opens the menu as Escape does and lets the panel settle.
  void Open() {
    world.game()->ShowGui(0, 1, 0);
    Frames(40);
  }
};

TEST_F(PauseGuiTest, BuildsTitleAndLabelsAndTellsTheScreen) {
  world.game()->ShowGui(0, 1, 0);
  EXPECT_EQ(scene->events, std::vector<int>{kGuiResultOpened}) << "event 5 on opening";
  EXPECT_EQ(Texts(), (std::vector<std::wstring>{L"Pause", L"Resume", L"Options", L"Main menu", L"Quit"}));
  ASSERT_NE(TextElement(L"Pause"), nullptr);
  ASSERT_NE(TextElement(L"Quit"), nullptr);
  ASSERT_NE(Find("btnquit"), nullptr);
  EXPECT_EQ(TextElement(L"Pause")->GetParent(), Find("interfaceback"));
  EXPECT_EQ(TextElement(L"Quit")->GetParent(), Find("btnquit"));
  EXPECT_EQ(Find("btnquit")->GetParent(), Find("interfaceback"));
  Frames(40);
  EXPECT_EQ(OpenGui()->GetState(), BvGui::kStateOpen);
  const Box panel = BoxOf(Find("interfaceback"));
  EXPECT_TRUE(bv::test::Inside(panel, bv::test::Window())) << "the panel came down into the window";
  for (const char* button : {"btnresume", "btnoptions", "btnmainmenu", "btnquit"})
    EXPECT_TRUE(bv::test::Inside(BoxOf(Find(button)), panel)) << button << " came down with the panel";
}

// The menu as a player sees it once settled: the title at the top, centred
// on the panel, above the buttons; the buttons one under the other in
// their order, each with its label centred on it and drawn over it; every
// text inside the panel and clear of the others; every button hangs on the
// panel.
TEST_F(PauseGuiTest, EachTextInItsPlace) {
  Open();
  const Box panel = BoxOf(Find("interfaceback"));
  const BvLevelElement* title = TextElement(L"Pause");
  ASSERT_NE(title, nullptr);
  EXPECT_TRUE(bv::test::CentredOn(BoxOf(title), panel));
  EXPECT_TRUE(bv::test::DrawnOver(title, Find("interfaceback")));
  const std::pair<const char*, const wchar_t*> buttons[] = {
      {"btnresume", L"Resume"}, {"btnoptions", L"Options"}, {"btnmainmenu", L"Main menu"}, {"btnquit", L"Quit"}};
  std::vector<Box> column, texts = {BoxOf(title)};
  for (auto [button, label] : buttons) {
    const BvLevelElement* element = Find(button);
    const BvLevelElement* text = TextElement(label);
    ASSERT_NE(element, nullptr) << button;
    ASSERT_NE(text, nullptr) << button;
    EXPECT_EQ(element->GetParent(), Find("interfaceback")) << button;
    column.push_back(BoxOf(element));
    texts.push_back(BoxOf(text));
    EXPECT_TRUE(bv::test::Inside(texts.back(), column.back())) << button;
    EXPECT_TRUE(bv::test::CentredIn(texts.back(), column.back())) << button;
    EXPECT_TRUE(bv::test::DrawnOver(text, element)) << button;
    EXPECT_TRUE(bv::test::Inside(column.back(), panel)) << button;
  }
  EXPECT_TRUE(bv::test::Above(BoxOf(title), bv::test::Around(column)));
  EXPECT_TRUE(bv::test::InAColumn(column, bv::test::kMiddles));
  for (const Box& text : texts) EXPECT_TRUE(bv::test::Inside(text, panel));
  EXPECT_TRUE(bv::test::ClearOfEachOther(texts));
}

TEST_F(PauseGuiTest, EachWayOutClosesWithItsResult) {
  struct Case {
    const char* button;  // null: Escape
    int result;
  };
  const Case cases[] = {
      {nullptr, kGuiResultResume},       {"btnresume", kGuiResultResume},
      {"btnoptions", kGuiResultOptions}, {"btnmainmenu", kGuiResultMainMenu},
      {"btnquit", kGuiResultQuit},
  };
  for (const Case& c : cases) {
    const std::string what = c.button ? c.button : "Escape";
    scene->events.clear();
    Open();
    const int clicks = world.Plays("guiclick");
    if (c.button) {
      Click(c.button);
    } else {
      PressKey(kKeyEscape);
      Frame();
      EXPECT_EQ(world.system()->keyDown[kKeyEscape], 0) << "the dialog took the key";
    }
    EXPECT_EQ(world.Plays("guiclick"), clicks + (c.button ? 1 : 0)) << what;
    EXPECT_EQ(OpenGui()->GetState(), BvGui::kStateClosing) << what;
    ASSERT_TRUE(RunUntilClosed()) << what;
    EXPECT_EQ(scene->events, (std::vector<int>{kGuiResultOpened, c.result})) << what;
  }
}

// Escape is read first and does not end the button tests: a button pressed
// in the same frame acts too, and its result is the one delivered.
TEST_F(PauseGuiTest, EscapeIsTestedBeforeTheButtons) {
  Open();
  PressKey(kKeyEscape);
  Click("btnquit");
  ASSERT_TRUE(RunUntilClosed());
  EXPECT_EQ(bv::test::LastItem(scene->events, "the screen's events"), kGuiResultQuit);

  // Nothing is read before the panel is open, nor after it began to close.
  scene->events.clear();
  Open();
  Click("btnmainmenu");
  PressKey(kKeyEscape);
  Frame();
  EXPECT_EQ(world.system()->keyDown[kKeyEscape], 1) << "closing: the key is left alone";
  world.system()->keyDown[kKeyEscape] = 0;
  ASSERT_TRUE(RunUntilClosed());
  EXPECT_EQ(scene->events, (std::vector<int>{kGuiResultOpened, kGuiResultMainMenu}));
}

// In a whole game frame the open menu gets Escape: the game does not take
// the key to open another pause menu, so the menu resumes.
TEST_F(PauseGuiTest, EscapeInAGameFrameReachesTheOpenMenu) {
  auto* screen = new bv::test::ListeningScene;
  world.game()->SetSceneEntry(5, screen);
  world.game()->SetScene(5);
  Open();
  PressKey(kKeyEscape);
  world.game()->Update();
  EXPECT_EQ(OpenGui()->GetState(), BvGui::kStateClosing);
  ASSERT_TRUE(RunUntilClosed());
  EXPECT_EQ(screen->events, (std::vector<int>{kGuiResultOpened, kEventGuiOpened, kGuiResultResume}));
}

// Escape opens the pause menu on every screen numbered above the title
// menu (2), never on the first splash or the title menu itself.
TEST_F(PauseGuiTest, EscapeOpensTheMenuOnlyAboveTheTitleScreen) {
  for (const int n : {1, 2, 3, 5, 11, 16, 17}) {
    auto* screen = new bv::test::ListeningScene;
    world.game()->SetSceneEntry(n, screen);
    world.game()->SetScene(n);
    world.game()->SetGuiMode(0);
    PressKey(kKeyEscape);
    world.game()->UpdateMouse();
    const bool pauses = n > 2;
    EXPECT_EQ(world.game()->GetGuiMode(), pauses ? 1 : 0) << "scene " << n;
    if (pauses) {
      EXPECT_EQ(world.game()->GetCurrentGui(), 0) << "scene " << n;
    }
    world.system()->keyDown[kKeyEscape] = 0;
  }
}

}  // namespace
