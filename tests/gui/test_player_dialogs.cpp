// The player dialogs headless: slot choice (only the first free slot takes
// a name, a click elsewhere commits it), deletion through the alert box with
// the current index following its player, and the new player in slot 0.
#include <gtest/gtest.h>

#include <algorithm>

#include <string>
#include <vector>

#include "engine/level/element.h"
#include "engine/level/level.h"
#include "engine/level/level_element.h"
#include "engine/level/level_manager.h"
#include "engine/level/registries.h"
#include "engine/resources/image.h"
#include "engine/shell/game_host.h"
#include "engine/shell/system.h"
#include "game/core/game.h"
#include "game/core/player_store.h"
#include "game/gui/new_player_gui.h"
#include "game/gui/players_gui.h"
#include "support/appearance.h"
#include "support/element_finders.h"
#include "support/element_look.h"
#include "support/game_world.h"
#include "support/null_video.h"
#include "support/scene_doubles.h"

namespace {

// The slots' and cursors' colours as a player tells them apart.
bool Red(const irr::video::SColor& c) { return c.getRed() > 200 && c.getGreen() < 64 && c.getBlue() < 64; }
bool Plain(const irr::video::SColor& c) { return std::min({c.getRed(), c.getGreen(), c.getBlue()}) > 200; }
bool Dark(const irr::video::SColor& c) { return std::max({c.getRed(), c.getGreen(), c.getBlue()}) < 64; }

constexpr float kFrameMs = 20.0f;

using bv::test::ListeningScene;

std::string Narrow(const wchar_t* text) {
  std::string out;
  for (; text && *text; ++text) out.push_back(char(*text));
  return out;
}

class PlayerDialogsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    BvLevelManager* gui = Gui();
    for (const char* name : {"interfaceback", "frame", "item1", "item2", "item3", "item4", "btnok",
                             "btncancel", "btndelete", "editname", "cursor", "alertback",
                             "btnlarge", "btnlargeover"})
      world.AddTemplate(gui, name);
    gui->GetElements()->AddObject(new BvTextElement("guifont"));
    for (const char* key : {"players", "delete", "ok", "cancel", "welcome", "entername",
                            "currentplayermsg", "deleteplayermsg"})
      world.AddText(key, key);
    world.AddText("newplayer", "New player");
    world.AddText("freeslot", "Free");
    world.AddText("playern", "Player %d");
    auto element = [](const char* name, int y) {
      return "<lvlelement name=\"" + std::string(name) + "\"><sourceelement>" + name +
             "</sourceelement><pos x=\"0\" y=\"" + std::to_string(y) + "\"/></lvlelement>";
    };
    std::string levels = "<level name=\"pause\"></level><level name=\"options\"></level>";
    levels += "<level name=\"newplayer\"><lvlelements>" + element("interfaceback", 0) +
              element("editname", 40) + element("btnok", -100) + element("btncancel", -150) +
              "</lvlelements></level>";
    levels += "<level name=\"players\"><lvlelements>" + element("interfaceback", 0) +
              element("frame", 0) + element("item1", 90) + element("item2", 60) +
              element("item3", 30) + element("item4", 0) + element("btnok", -100) +
              element("btncancel", -150) + element("btndelete", -200) + "</lvlelements></level>";
    world.WriteLevels("global.xml", levels);
    scene = new ListeningScene;
    world.game()->SetSceneEntry(2, scene);
    world.game()->SetScene(2);
  }

  BvLevelManager* Gui() const { return world.game()->GetGlobalLevels(); }
  BvPlayerStore& Store() const { return world.game()->GetStore(); }
  BvPlayersGui* Players() const {
    return static_cast<BvPlayersGui*>(world.game()->GetGui(3));
  }
  // Frames of the open dialog, as the game runs them: none once it closed.
  void Frames(BvScene* gui, int count) {
    for (int i = 0; i < count && world.game()->GetGuiMode() != 0; ++i) {
      gui->Update(kFrameMs);
      Gui()->RenderCurrentLevel(kFrameMs, false, false);
    }
  }
  std::vector<std::string> Slots() const {
    std::vector<std::string> texts;
    for (int i = 0; i < BvPlayersGui::kSlotCount; ++i)
      texts.push_back(Narrow(Players()->GetSlotText(i)->GetText()));
    return texts;
  }
  void Name(const std::vector<const char*>& names, int current) {
    Store().Reset();
    for (size_t i = 0; i < names.size(); ++i) Store().SelectProfile(int(i), names[i]);
    Store().SelectProfile(current, nullptr);
  }
  // A press on the named element of the players dialog for one frame, then
  // its release.
  void Click(const char* name) {
    BvLevelElement* element = bv::test::FindByName(Gui(), name);
    ASSERT_NE(element, nullptr) << name;
    world.MoveCursor(element->GetPosition().X, element->GetPosition().Y);
    world.PressLeft(true);
    Frames(Players(), 1);
    world.PressLeft(false);
  }
  void TypeWord(const char* word) {
    for (; *word; ++word) Players()->TypeKey(*word);
  }

  bv::test::NullVideo video;
  bv::test::GameWorld world;
  ListeningScene* scene = nullptr;
};

TEST_F(PlayerDialogsTest, OnlyTheFirstFreeSlotTakesANameAndAnotherClickCommitsIt) {
  Name({"Ann"}, 0);
  world.game()->ShowGui(3, 2, 0);
  BvPlayersGui* players = Players();
  EXPECT_EQ(Slots(), (std::vector<std::string>{"Ann", "New player", "Free", "Free"}));
  EXPECT_EQ(players->GetSelected(), 0);
  EXPECT_TRUE(Red(players->GetSlotText(0)->GetColor())) << "the current one in red";

  players->ClickSlot(2);
  EXPECT_EQ(players->GetEditing(), -1) << "a later free slot takes no name";
  players->ClickSlot(1);
  EXPECT_EQ(players->GetEditing(), 1);
  EXPECT_EQ(Slots()[1], "");
  TypeWord("BEN");
  EXPECT_EQ(Slots()[1], "Ben");
  EXPECT_TRUE(Store().profiles[1].IsFree()) << "nothing stored while typing";

  players->ClickSlot(2);  // commits only
  EXPECT_EQ(players->GetEditing(), -1);
  EXPECT_STREQ(Store().profiles[1].name, "Ben");
  EXPECT_EQ(Store().current, 1);
  EXPECT_EQ(players->GetSelected(), 1);
  EXPECT_EQ(Slots(), (std::vector<std::string>{"Ann", "Ben", "New player", "Free"}));

  // Enter with an empty name ends typing without a player.
  players->ClickSlot(2);
  players->TypeKey(13);
  EXPECT_EQ(players->GetEditing(), -1);
  EXPECT_TRUE(Store().profiles[2].IsFree());

  // Choosing Ann and OK makes her current, result 10.
  players->ClickSlot(0);
  EXPECT_EQ(Store().current, 1) << "chosen only on OK";
  players->Accept();
  EXPECT_EQ(Store().current, 0);
  Frames(players, 80);
  EXPECT_EQ(scene->events, std::vector<int>{10});
}

TEST_F(PlayerDialogsTest, DeletionFollowsTheCurrentPlayer) {
  struct Case {
    const char* what;
    std::vector<const char*> names;
    int current;
    int selected;
    int answer;  // 1 OK, 2 cancel; 0: refused, no question
    std::vector<std::string> slots;
    const char* currentName;
  };
  const Case cases[] = {
      {"below the current one", {"Ann", "Ben", "Cy"}, 1, 0, 1,
       {"Ben", "Cy", "New player", "Free"}, "Ben"},
      {"below the last one", {"Ann", "Ben", "Cy"}, 2, 0, 1, {"Ben", "Cy", "New player", "Free"}, "Cy"},
      {"above the current one", {"Ann", "Ben", "Cy"}, 0, 2, 1,
       {"Ann", "Ben", "New player", "Free"}, "Ann"},
      {"cancelled", {"Ann", "Ben"}, 1, 0, 2, {"Ann", "Ben", "New player", "Free"}, "Ben"},
      {"the current player is refused", {"Ann", "Ben"}, 1, 1, 0,
       {"Ann", "Ben", "New player", "Free"}, "Ben"},
  };
  for (const Case& c : cases) {
    Name(c.names, c.current);
    world.game()->SetGuiMode(0);
    world.game()->ShowGui(3, 2, 0);
    BvPlayersGui* players = Players();
    Frames(players, 30);
    players->ClickSlot(c.selected);
    players->ShowMessage();
    BvAlertGui& alert = players->GetAlert();
    ASSERT_TRUE(alert.open) << c.what;
    EXPECT_EQ(alert.purpose, c.answer ? BvPlayersGui::kPurposeDelete : BvPlayersGui::kPurposeRefused)
        << c.what;
    EXPECT_EQ(alert.GetSecondButton() != nullptr, c.answer != 0) << c.what;
    ASSERT_NE(alert.GetMessage(), nullptr) << c.what;
    EXPECT_EQ(Narrow(alert.GetMessage()->GetText()), c.answer ? "deleteplayermsg" : "currentplayermsg")
        << c.what;
    std::vector<std::string> labels;
    for (BvLevelElement* button : {alert.GetFirstButton(), alert.GetSecondButton()})
      for (BvLevelElement* child : button ? button->GetChildren() : std::vector<BvLevelElement*>{})
        if (child->GetText()) labels.push_back(Narrow(child->GetText()));
    const std::vector<std::string> expectedLabels =
        c.answer ? std::vector<std::string>{"ok", "cancel"} : std::vector<std::string>{"ok"};
    EXPECT_EQ(labels, expectedLabels) << c.what;
    alert.SetResult(c.answer ? c.answer : BvAlertGui::kResultOk);
    Frames(players, 1);
    EXPECT_FALSE(alert.resultReady) << c.what;
    EXPECT_EQ(Slots(), c.slots) << c.what;
    ASSERT_NE(Store().GetCurrentProfile(), nullptr) << c.what;
    EXPECT_STREQ(Store().GetCurrentProfile()->name, c.currentName) << c.what;
    // After a deletion the highlight follows the current player.
    EXPECT_EQ(players->GetSelected(), c.answer == 1 ? Store().current : c.selected) << c.what;
  }
}

// The selection driven by clicks as a player makes them: each item acts on
// its own slot; clicking the slot being typed into starts the name again;
// the delete button does nothing while a name is typed; while the alert box
// is open the dialog's own buttons do nothing.
TEST_F(PlayerDialogsTest, ClicksOnItemsAndButtons) {
  Name({"Ann", "Ben", "Cy"}, 0);
  world.game()->ShowGui(3, 2, 0);
  Frames(Players(), 60);
  for (auto [item, slot] : {std::pair{"item2", 1}, {"item3", 2}, {"item1", 0}}) {
    Click(item);
    EXPECT_EQ(Players()->GetSelected(), slot) << item;
    EXPECT_EQ(Players()->GetEditing(), -1) << item;
  }
  Click("item4");
  EXPECT_EQ(Players()->GetEditing(), 3) << "the first free slot takes a name";
  TypeWord("ZED");
  EXPECT_EQ(Slots()[3], "Zed");
  Click("item4");
  EXPECT_EQ(Players()->GetEditing(), 3) << "still typing";
  EXPECT_EQ(Slots()[3], "") << "the name starts again";
  EXPECT_TRUE(Store().profiles[3].IsFree());
  Click("btndelete");
  EXPECT_FALSE(Players()->GetAlert().open) << "no question while a name is typed";
  Players()->TypeKey(27);  // Escape ends the dialog's frames below, so type nothing more
  EXPECT_EQ(Players()->GetState(), BvGui::kStateClosing);
}

TEST_F(PlayerDialogsTest, TheDialogsButtonsWaitWhileTheAlertIsOpen) {
  Name({"Ann", "Ben"}, 1);
  world.game()->ShowGui(3, 2, 0);
  Frames(Players(), 60);
  Click("item1");
  Click("btndelete");
  ASSERT_TRUE(Players()->GetAlert().open);
  for (const char* button : {"btncancel", "btnok", "item2"}) {
    Click(button);
    EXPECT_EQ(Players()->GetState(), BvGui::kStateOpen) << button;
    EXPECT_EQ(Players()->GetSelected(), 0) << button;
  }
  EXPECT_TRUE(scene->events.empty());
}

// The delete button asks about the highlighted player. After a name is
// typed and committed the cursor goes away.
TEST_F(PlayerDialogsTest, DeleteButtonAsksAboutTheHighlightedPlayer) {
  Name({"Ann", "Ben"}, 1);
  world.game()->ShowGui(3, 2, 0);
  Frames(Players(), 60);
  Players()->ClickSlot(0);
  Click("btndelete");
  ASSERT_TRUE(Players()->GetAlert().open) << "Ann highlighted";
  EXPECT_EQ(Narrow(Players()->GetAlert().GetMessage()->GetText()), "deleteplayermsg");
  Players()->GetAlert().SetResult(BvAlertGui::kResultCancel);
  Frames(Players(), 1);

  Players()->ClickSlot(2);
  TypeWord("CY");
  ASSERT_TRUE(Players()->GetCursor()->IsVisible()) << "typing";
  Players()->TypeKey(13);
  EXPECT_FALSE(Players()->GetCursor()->IsVisible()) << "committed";
}

// Each dialog's own texts on its panel and buttons (every text here reads
// as its key).
TEST_F(PlayerDialogsTest, EachDialogShowsItsOwnTitlesAndButtonLabels) {
  struct Case {
    int gui;
    std::vector<std::pair<const char*, std::vector<std::string>>> parts;
  };
  const Case cases[] = {
      {2, {{"interfaceback", {"welcome", "entername"}}, {"btnok", {"ok"}}, {"btncancel", {"cancel"}}}},
      {3,
       {{"interfaceback", {"players"}},
        {"btnok", {"ok"}},
        {"btncancel", {"cancel"}},
        {"btndelete", {"delete"}}}},
  };
  Name({"Ann"}, 0);
  for (const Case& c : cases) {
    world.game()->SetGuiMode(0);
    world.game()->ShowGui(c.gui, 2, 0);
    BvLevel* level = Gui()->GetCurrentLevel();
    for (const auto& [name, expected] : c.parts) {
      BvLevelElement* parent = bv::test::FindByName(level, name);
      ASSERT_NE(parent, nullptr) << name;
      std::vector<std::string> texts;
      for (BvLevelElement* child : parent->GetChildren())
        if (child->GetText() && *child->GetText()) texts.push_back(Narrow(child->GetText()));
      EXPECT_EQ(texts, expected) << "dialog " << c.gui << ", " << name;
    }
  }
}

// Every part of both dialogs in its place (every text reads as its key):
// titles and labels over the panel and their buttons, the player slots'
// names over their slots with the current one red, the dark name on the
// name field, and the cursors over the names, narrow and tall, the
// selection's hidden until a name is typed.
TEST_F(PlayerDialogsTest, EachPartInItsPlace) {
  Name({"Ann"}, 0);
  auto text = [&](const wchar_t* shown) -> const BvLevelElement* { return bv::test::FindByText(Gui(), shown); };
  auto parentOf = [&](const char* name) -> BvLevelElement* {
    BvLevelElement* element = bv::test::FindByName(Gui(), name);
    return element ? element->GetParent() : nullptr;
  };
  auto tallAndNarrow = [](const BvLevelElement* cursor) {
    return cursor && cursor->GetScale().Y > 2.0f * cursor->GetScale().X;
  };
  using Places = std::vector<std::pair<const wchar_t*, std::string>>;

  world.game()->ShowGui(2, 2, 0);
  auto* newPlayer = static_cast<BvNewPlayerGui*>(world.game()->GetGui(2));
  const Places newPlayerPlaces = {
      {L"welcome", "guifont 'welcome' on interfaceback at (0, 110) centre"},
      {L"entername", "guifont 'entername' on interfaceback at (0, 30) centre"},
      {L"ok", "guifont 'ok' on btnok at (0, 3) centre"},
      {L"cancel", "guifont 'cancel' on btncancel at (0, 3) centre"},
  };
  for (const auto& [shown, place] : newPlayerPlaces) {
    EXPECT_EQ(bv::test::Place(text(shown)), place);
    EXPECT_TRUE(bv::test::DrawnOver(text(shown), text(shown)->GetParent())) << place;
  }
  const BvLevelElement* name = newPlayer->GetNameText();
  EXPECT_EQ(bv::test::Place(name), "guifont '' on editname at (0, 3) centre");
  EXPECT_TRUE(Dark(name->GetColor())) << "the typed name dark on the field";
  EXPECT_TRUE(bv::test::DrawnOver(name, name->GetParent()));
  EXPECT_EQ(bv::test::Place(newPlayer->GetCursor()), "cursor on " + name->GetNameString() + " at (0, -3)");
  EXPECT_TRUE(Dark(newPlayer->GetCursor()->GetColor())) << "a dark cursor";
  EXPECT_TRUE(tallAndNarrow(newPlayer->GetCursor()));
  EXPECT_TRUE(bv::test::DrawnOver(newPlayer->GetCursor(), name)) << "the cursor over the name";
  for (const char* part : {"editname", "btnok", "btncancel"})
    EXPECT_EQ(parentOf(part), bv::test::FindByName(Gui(), "interfaceback"))
        << part << " hangs on the panel";

  world.game()->SetGuiMode(0);
  world.game()->ShowGui(3, 2, 0);
  BvPlayersGui* players = Players();
  const Places playersPlaces = {
      {L"players", "guifont 'players' on interfaceback at (0, 115) centre"},
      {L"ok", "guifont 'ok' on btnok at (0, 3) centre"},
      {L"cancel", "guifont 'cancel' on btncancel at (0, 3) centre"},
      {L"delete", "guifont 'delete' on btndelete at (0, 3) centre"},
      {L"Ann", "guifont 'Ann' on item1 at (0, 3) centre"},
      {L"New player", "guifont 'New player' on item2 at (0, 3) centre"},
  };
  for (const auto& [shown, place] : playersPlaces) {
    EXPECT_EQ(bv::test::Place(text(shown)), place);
    EXPECT_TRUE(bv::test::DrawnOver(text(shown), text(shown)->GetParent())) << place;
  }
  EXPECT_TRUE(Red(text(L"Ann")->GetColor())) << "the current player red";
  EXPECT_TRUE(Plain(text(L"New player")->GetColor())) << "the others plain";
  for (int i = 2; i < BvPlayersGui::kSlotCount; ++i) {
    EXPECT_EQ(bv::test::Place(players->GetSlotText(i)), "guifont 'Free' on item" + std::to_string(i + 1) + " at (0, 3) centre");
    EXPECT_TRUE(Plain(players->GetSlotText(i)->GetColor())) << "the free slots plain";
  }
  EXPECT_EQ(bv::test::Place(players->GetCursor()), "cursor at (0, -3)");
  EXPECT_TRUE(tallAndNarrow(players->GetCursor()));
  EXPECT_TRUE(bv::test::DrawnOver(players->GetCursor(), text(L"Ann"))) << "over the names";
  EXPECT_FALSE(players->GetCursor()->IsVisible()) << "no name typed yet";
  for (const char* part : {"frame", "item1", "item2", "item3", "item4", "btnok", "btncancel", "btndelete"})
    EXPECT_EQ(parentOf(part), bv::test::FindByName(Gui(), "interfaceback"))
        << part << " hangs on the panel";
}

// The dialog opens when no player is current. The first player takes slot
// 0; a save read back without a current player (its index was out of
// range) may still hold others, and the new player then takes the first
// free slot, leaving theirs as they were (all four taken: slot 0 anew).
TEST_F(PlayerDialogsTest, NewPlayerTakesTheFirstFreeSlotWithTheTypedOrDefaultName) {
  struct Case {
    std::vector<const char*> players;
    const char* typed;
    const char* name;
    int slot;
  };
  const Case cases[] = {
      {{}, "ZOE", "Zoe", 0},
      {{}, "", "Player 1", 0},
      {{"Ann", "Ben"}, "ZOE", "Zoe", 2},
      {{"Ann", "Ben", "Cy", "Di"}, "ZOE", "Zoe", 0},
  };
  for (const Case& c : cases) {
    Name(c.players, BvPlayerStore::kNoProfile);
    for (int i = 0; i < int(c.players.size()); ++i) Store().profiles[i].score = 100 * (i + 1);
    world.game()->SetGuiMode(0);
    world.game()->ShowGui(2, 2, 0);
    auto* dialog = static_cast<BvNewPlayerGui*>(world.game()->GetGui(2));
    for (const char* key = c.typed; *key; ++key) {
      world.system()->lastKey = *key;
      Frames(dialog, 1);
    }
    EXPECT_EQ(Narrow(dialog->GetNameText()->GetText()), c.name[0] == 'P' ? "" : c.name);
    dialog->CreatePlayer();
    EXPECT_EQ(Store().current, c.slot) << c.name;
    EXPECT_STREQ(Store().profiles[c.slot].name, c.name);
    EXPECT_EQ(Store().profiles[c.slot].score, 0) << "the new player starts afresh";
    for (int i = 0; i < int(c.players.size()); ++i) {
      if (i == c.slot) continue;
      EXPECT_STREQ(Store().profiles[i].name, c.players[i]) << "slot " << i;
      EXPECT_EQ(Store().profiles[i].score, 100 * (i + 1)) << "slot " << i;
    }
    scene->events.clear();
    Frames(dialog, 80);
    EXPECT_EQ(scene->events, std::vector<int>{6});
  }
}

// A key that closes does not end the frame: a button pressed in the same
// frame acts too, and the last result stored is the one delivered.
TEST_F(PlayerDialogsTest, EnterOrEscapeLeaveTheFramesButtonTestsRunning) {
  struct Case {
    const char* what;
    int gui;
    int key;
    const char* button;
    int result;
    int current;  // the store's current index afterwards
  };
  const Case cases[] = {
      // The new player takes the first free slot: Ann and Ben keep theirs.
      {"new player: Escape and OK", 2, 27, "btnok", 6, 2},
      {"new player: Enter and cancel", 2, 13, "btncancel", 7, 2},
      {"selection: Escape and OK", 3, 27, "btnok", 10, 0},
      {"selection: Escape and cancel", 3, 27, "btncancel", 11, 1},
  };
  for (const Case& c : cases) {
    Name({"Ann", "Ben"}, 1);
    scene->events.clear();
    world.game()->SetGuiMode(0);
    world.game()->ShowGui(c.gui, 2, 0);
    BvScene* dialog = world.game()->GetGui(c.gui);
    if (c.gui == 3) Players()->ClickSlot(0);  // Ann highlighted, Ben still current
    Frames(dialog, 40);
    BvLevelElement* button = bv::test::FindByName(Gui(), c.button);
    ASSERT_NE(button, nullptr) << c.what;
    world.MoveCursor(button->GetPosition().X, button->GetPosition().Y);
    world.PressLeft(true);
    world.system()->lastKey = c.key;
    Frames(dialog, 1);
    world.PressLeft(false);
    world.system()->lastKey = -1;
    Frames(dialog, 100);
    EXPECT_EQ(scene->events, std::vector<int>{c.result}) << c.what;
    EXPECT_EQ(Store().current, c.current) << c.what;
  }
}

// Without the alert box's back panel or its button picture the box makes
// nothing that could not fade away: the deletion question is answered or
// closes as cancelled, and the player selection still closes.
TEST_F(PlayerDialogsTest, AnAlertBoxWithoutItsPicturesLetsTheDialogClose) {
  struct Case {
    const char* removed;
    bool answerable;
  };
  for (const Case& c : {Case{"alertback", true}, Case{"btnlarge", false}}) {
    Gui()->GetElements()->RemoveObjectByName(c.removed);
    Name({"Ann", "Ben"}, 1);
    scene->events.clear();
    world.game()->SetGuiMode(0);
    world.game()->ShowGui(3, 2, 0);
    BvPlayersGui* players = Players();
    Frames(players, 30);
    players->ClickSlot(0);
    players->ShowMessage();
    BvAlertGui& alert = players->GetAlert();
    EXPECT_EQ(alert.open, c.answerable) << c.removed;
    if (c.answerable) alert.SetResult(BvAlertGui::kResultCancel);
    Frames(players, 2);
    EXPECT_FALSE(alert.resultReady) << c.removed;
    EXPECT_STREQ(Store().profiles[0].name, "Ann") << c.removed << ": nothing deleted";
    players->Cancel();
    Frames(players, 200);
    EXPECT_EQ(world.game()->GetGuiMode(), 0) << c.removed << ": the dialog closed";
    EXPECT_EQ(scene->events, std::vector<int>{11}) << c.removed;
    // The next dialog opens.
    world.game()->ShowGui(3, 2, 0);
    EXPECT_EQ(world.game()->GetGuiMode(), 2) << c.removed;
    world.game()->SetGuiMode(0);
    world.AddTemplate(Gui(), c.removed);
  }
}

// With the game's own font, the cursor stands five pixels after the end of
// the centred name, slightly lowered, in both dialogs, and it follows the
// name as it grows.
TEST_F(PlayerDialogsTest, TheCursorStandsJustAfterTheTypedName) {
  const std::string pack = std::string(QV_BUILD_DIR) + "/data/data.pk";
  ASSERT_TRUE(video.device()->getFileSystem()->addFileArchive(pack.c_str(), true, false, irr::io::EFAT_ZIP))
      << pack;
  BvImage image("guifont image");
  image.SetFileName("fonts/andalous-font18.png");
  auto* font = bv::test::FindTemplateAs<BvTextElement>(Gui(), "guifont");
  ASSERT_NE(font, nullptr);
  font->SetFontImage(&image);
  ASSERT_NE(font->GetFont(), nullptr);
  auto expectAfter = [](const BvLevelElement* name, const BvLevelElement* cursor, const char* what) {
    const int width = name->GetTextWidth();
    ASSERT_GT(width, 20) << what;
    EXPECT_EQ(cursor->GetParent(), name) << what;
    EXPECT_EQ(cursor->GetLocalPosition(), irr::core::vector2df(float(width / 2 + 5), -3.0f)) << what;
  };

  world.game()->ShowGui(2, 2, 0);
  auto* newPlayer = static_cast<BvNewPlayerGui*>(world.game()->GetGui(2));
  for (const char key : std::string("BOB 7")) {
    world.system()->lastKey = key;
    Frames(newPlayer, 1);
  }
  EXPECT_EQ(Narrow(newPlayer->GetNameText()->GetText()), "Bob 7");
  expectAfter(newPlayer->GetNameText(), newPlayer->GetCursor(), "new player");

  world.game()->SetGuiMode(0);
  Name({"Ann"}, 0);
  world.game()->ShowGui(3, 2, 0);
  Players()->ClickSlot(1);
  TypeWord("ZOE");
  expectAfter(Players()->GetSlotText(1), Players()->GetCursor(), "player selection");
  font->SetFontImage(nullptr);
}

// Each dialog's text cursor reads on its own background: white on the dark
// player slots, black on the new player's light name field.
TEST_F(PlayerDialogsTest, TextCursorsReadOnTheirBackgrounds) {
  world.game()->ShowGui(3, 2, 0);
  Players()->ClickSlot(0);
  ASSERT_NE(Players()->GetCursor(), nullptr);
  EXPECT_TRUE(Players()->GetCursor()->IsVisible());
  EXPECT_TRUE(Plain(Players()->GetCursor()->GetColor())) << "white on the dark slots";
  world.game()->SetGuiMode(0);
  world.game()->ShowGui(2, 2, 0);
  auto* dialog = static_cast<BvNewPlayerGui*>(world.game()->GetGui(2));
  ASSERT_NE(dialog->GetCursor(), nullptr);
  EXPECT_TRUE(Dark(dialog->GetCursor()->GetColor())) << "black on the light field";
}

TEST_F(PlayerDialogsTest, CancelAndEscapeCloseBothDialogsWithoutAChange) {
  struct Case {
    const char* what;
    int gui;
    bool escape;  // else "btncancel"
    int result;
  };
  const Case cases[] = {
      {"new player, Escape", 2, true, 7},
      {"new player, Cancel", 2, false, 7},
      {"players, Escape", 3, true, 11},
      {"players, Cancel", 3, false, 11},
  };
  for (const Case& c : cases) {
    Name({"Ann", "Ben"}, 1);
    world.game()->SetGuiMode(0);
    scene->events.clear();
    world.game()->ShowGui(c.gui, 2, 0);
    BvScene* dialog = world.game()->GetGui(c.gui);
    Frames(dialog, 60);  // the panel has settled
    if (c.gui == 3) Players()->ClickSlot(0);  // a choice that Cancel drops
    if (c.escape) {
      world.system()->lastKey = 27;
      Frames(dialog, 1);
    } else {
      BvLevelElement* cancel = bv::test::FindByName(Gui(), "btncancel");
      ASSERT_NE(cancel, nullptr) << c.what;
      world.MoveCursor(cancel->GetPosition().X, cancel->GetPosition().Y);
      world.PressLeft(true);
      Frames(dialog, 1);
      world.PressLeft(false);
    }
    Frames(dialog, 80);
    EXPECT_EQ(world.game()->GetGuiMode(), 0) << c.what << ": closed";
    EXPECT_EQ(scene->events, std::vector<int>{c.result}) << c.what;
    EXPECT_EQ(Store().current, 1) << c.what << ": the current player stays";
    EXPECT_STREQ(Store().profiles[0].name, "Ann") << c.what;
    EXPECT_TRUE(Store().profiles[2].IsFree()) << c.what;
  }
}

TEST_F(PlayerDialogsTest, TheSelectedSlotStaysRedOnceTheOpeningFadeHasRun) {
  Name({"Ann", "Ben", "Cy"}, 1);
  world.game()->ShowGui(3, 2, 0);
  BvPlayersGui* players = Players();
  Frames(players, 100);  // well past the opening fade
  for (int i = 0; i < BvPlayersGui::kSlotCount; ++i) {
    EXPECT_EQ(Red(players->GetSlotText(i)->GetColor()), i == 1) << "slot " << i;
    EXPECT_EQ(Plain(players->GetSlotText(i)->GetColor()), i != 1) << "slot " << i;
  }
  players->ClickSlot(2);
  Frames(players, 30);
  for (int i = 0; i < BvPlayersGui::kSlotCount; ++i) {
    EXPECT_EQ(Red(players->GetSlotText(i)->GetColor()), i == 2) << "slot " << i;
    EXPECT_EQ(Plain(players->GetSlotText(i)->GetColor()), i != 2) << "slot " << i;
  }
}

}  // namespace
