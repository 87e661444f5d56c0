// The player dialogs headless: slot choice (only the first free slot takes
// a name, a click elsewhere commits it), deletion through the alert box with
// the current index following its player, and the new player in slot 0.
// Places are read as a player sees them: above and below, centred, inside
// the panel, a field or a button, clear of each other.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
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
#include "support/appearance.h"
#include "support/game_world.h"
#include "support/layout_relations.h"
#include "support/null_video.h"
#include "support/scene_doubles.h"
#include "support/sized_template.h"

namespace {

// The slots' and cursors' colours as a player tells them apart.
bool Red(const irr::video::SColor& c) { return c.getRed() > 200 && c.getGreen() < 64 && c.getBlue() < 64; }
bool Plain(const irr::video::SColor& c) { return std::min({c.getRed(), c.getGreen(), c.getBlue()}) > 200; }
bool Dark(const irr::video::SColor& c) { return std::max({c.getRed(), c.getGreen(), c.getBlue()}) < 64; }

constexpr float kFrameMs = 20.0f;

// The layers of the dialogs' level parts in the game's data: the panel at
// the back, everything on it in the layer over it.
constexpr int kBack = 0, kOverPanel = 1;

using bv::test::Box;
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
    for (const char* name : {"alertback", "btnlarge", "btnlargeover"}) world.AddTemplate(gui, name);
    // The dialogs' pictures with their sizes, so what lies inside what can
    // be told.
    const struct {
      const char* name;
      int width, height;
    } sized[] = {{"panelnew", 420, 300}, {"panelplayers", 460, 360}, {"frame", 330, 180},
                 {"item1", 300, 38},     {"item2", 300, 38},         {"item3", 300, 38},
                 {"item4", 300, 38},     {"btnok", 128, 40},         {"btncancel", 128, 40},
                 {"btndelete", 128, 40}, {"editname", 280, 40},      {"cursor", 8, 20}};
    for (const auto& picture : sized) bv::test::AddSizedTemplate(gui, picture.name, picture.width, picture.height);
    gui->GetElements()->AddObject(new BvTextElement("guifont"));
    for (const char* key : {"players", "delete", "ok", "cancel", "welcome", "entername",
                            "currentplayermsg", "deleteplayermsg"})
      world.AddText(key, key);
    world.AddText("newplayer", "New player");
    world.AddText("freeslot", "Free");
    world.AddText("playern", "Player %d");
    // The panels' parts laid out as in the game: the name field under the
    // prompt, the four slots in their frame, the buttons along the bottom;
    // the panel in the back layer and its parts in the layer over it, as the
    // game's dialogs have them, so what is drawn over what is the game's.
    auto element = [](const char* name, int x, int y, int layer = kOverPanel, const char* source = nullptr) {
      return "<lvlelement name=\"" + std::string(name) + "\"><sourceelement>" + (source ? source : name) +
             "</sourceelement><pos x=\"" + std::to_string(x) + "\" y=\"" + std::to_string(y) +
             "\"/><layer>" + std::to_string(layer) + "</layer></lvlelement>";
    };
    std::string levels = "<level name=\"pause\"></level><level name=\"options\"></level>";
    levels += "<level name=\"newplayer\"><lvlelements>" + element("interfaceback", 0, 0, kBack, "panelnew") +
              element("editname", 0, -18) + element("btnok", 90, -88) + element("btncancel", -90, -88) +
              "</lvlelements></level>";
    levels += "<level name=\"players\"><lvlelements>" + element("interfaceback", 0, 0, kBack, "panelplayers") +
              element("frame", 0, -1) + element("item1", 0, 62) + element("item2", 0, 20) +
              element("item3", 0, -22) + element("item4", 0, -64) + element("btnok", 135, -128) +
              element("btncancel", -135, -128) + element("btndelete", 0, -128) + "</lvlelements></level>";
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
  // The slots' texts; "missing" (and a failure) for a slot without one.
  std::vector<std::string> Slots() const {
    std::vector<std::string> texts;
    for (int i = 0; i < BvPlayersGui::kSlotCount; ++i) {
      const BvLevelElement* text = Players()->GetSlotText(i);
      if (!text) ADD_FAILURE() << "slot " << i << " has no text";
      texts.push_back(text ? Narrow(text->GetText()) : "missing");
    }
    return texts;
  }
  // A slot's text colour; a failure, and clear, when the slot has none.
  irr::video::SColor SlotColour(int slot) const {
    const BvLevelElement* text = Players()->GetSlotText(slot);
    if (!text) ADD_FAILURE() << "slot " << slot << " has no text";
    return text ? text->GetColor() : irr::video::SColor(0);
  }
  Box BoxOf(const BvLevelElement* element) const { return bv::test::BoxOf(Gui(), element); }
  Box BoxOf(const char* name) const { return BoxOf(bv::test::FindByName(Gui(), name)); }
  Box BoxOf(const wchar_t* text) const { return BoxOf(bv::test::FindByText(Gui(), text)); }
  // The game's own font, so texts have their true sizes.
  void SetUpFonts() {
    fonts = std::make_unique<bv::test::GameFonts>(video.device(), Gui());
    ASSERT_TRUE(fonts->Loaded()) << "the game's fonts from the built data";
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
  std::unique_ptr<bv::test::GameFonts> fonts;
};

// Room between a typed name and its cursor that still reads as "just
// after": about a letter's width.
constexpr float kCursorGapPx = 12.0f;

// The text cursor as a player sees it by a typed name: a narrow upright
// bar drawn over the name, on its line, just after its last letter.
::testing::AssertionResult JustAfter(const Box& cursor, const Box& name, bool cursorOver) {
  if (!cursor.drawn || !name.drawn) return ::testing::AssertionFailure() << "not drawn: " << cursor << ", " << name;
  if (!cursorOver) return ::testing::AssertionFailure() << "the cursor is drawn under the name";
  if (cursor.Height() < 2.0f * cursor.Width()) return ::testing::AssertionFailure() << cursor << " is no narrow bar";
  if (!(cursor.top < name.MiddleY() && name.MiddleY() < cursor.bottom))
    return ::testing::AssertionFailure() << cursor << " is not on the line of " << name;
  const float gap = cursor.left - name.right;
  if (gap < 0.0f || gap > kCursorGapPx)
    return ::testing::AssertionFailure() << cursor << " is not just after " << name << " (gap " << gap << ")";
  return ::testing::AssertionSuccess();
}

TEST_F(PlayerDialogsTest, OnlyTheFirstFreeSlotTakesANameAndAnotherClickCommitsIt) {
  Name({"Ann"}, 0);
  world.game()->ShowGui(3, 2, 0);
  BvPlayersGui* players = Players();
  EXPECT_EQ(Slots(), (std::vector<std::string>{"Ann", "New player", "Free", "Free"}));
  EXPECT_EQ(players->GetSelected(), 0);
  EXPECT_TRUE(Red(SlotColour(0))) << "the current one in red";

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
  ASSERT_NE(Players()->GetAlert().GetMessage(), nullptr);
  EXPECT_EQ(Narrow(Players()->GetAlert().GetMessage()->GetText()), "deleteplayermsg");
  Players()->GetAlert().SetResult(BvAlertGui::kResultCancel);
  Frames(Players(), 1);

  Players()->ClickSlot(2);
  TypeWord("CY");
  ASSERT_NE(Players()->GetCursor(), nullptr);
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

// Every part of both dialogs in its place, as a player sees it (every
// text reads as its key): the new player's welcome above its prompt, above
// the name field, above the buttons, the two texts centred on the panel; the
// typed name dark and centred on its field with a dark cursor just after
// it; the selection's title above the slots' frame, the four slots in a
// column inside it, each name centred on its slot, the current one red,
// the buttons under the frame; each button's label centred on it; every
// part inside its panel and the texts clear of each other.
TEST_F(PlayerDialogsTest, EachPartInItsPlace) {
  SetUpFonts();
  Name({"Ann"}, 0);
  auto labelled = [&](const char* button, const wchar_t* label) {
    EXPECT_TRUE(bv::test::Inside(BoxOf(label), BoxOf(button))) << button;
    EXPECT_TRUE(bv::test::CentredIn(BoxOf(label), BoxOf(button))) << button;
    EXPECT_TRUE(bv::test::DrawnOver(bv::test::FindByText(Gui(), label), bv::test::FindByName(Gui(), button))) << button;
  };

  world.game()->ShowGui(2, 2, 0);
  auto* newPlayer = static_cast<BvNewPlayerGui*>(world.game()->GetGui(2));
  Frames(newPlayer, 40);  // the panel has settled
  for (const char key : std::string("BOB")) {
    world.system()->lastKey = key;
    Frames(newPlayer, 1);
  }
  world.system()->lastKey = -1;
  const BvLevelElement* name = newPlayer->GetNameText();
  ASSERT_NE(name, nullptr);
  ASSERT_NE(newPlayer->GetCursor(), nullptr);
  Box panel = BoxOf("interfaceback");
  const Box field = BoxOf("editname");
  const Box welcome = BoxOf(L"welcome"), prompt = BoxOf(L"entername");
  EXPECT_TRUE(bv::test::Above(welcome, prompt));
  EXPECT_TRUE(bv::test::Above(prompt, field));
  for (const char* button : {"btnok", "btncancel"}) {
    EXPECT_TRUE(bv::test::Above(field, BoxOf(button))) << button;
    EXPECT_TRUE(bv::test::Inside(BoxOf(button), panel)) << button;
  }
  EXPECT_TRUE(bv::test::CentredOn(welcome, panel));
  EXPECT_TRUE(bv::test::CentredOn(prompt, panel));
  EXPECT_TRUE(bv::test::Inside(field, panel));
  labelled("btnok", L"ok");
  labelled("btncancel", L"cancel");
  EXPECT_TRUE(bv::test::Inside(BoxOf(name), field)) << "the name on its field";
  EXPECT_TRUE(bv::test::CentredIn(BoxOf(name), field));
  EXPECT_TRUE(Dark(name->GetColor())) << "the typed name dark on the field";
  EXPECT_TRUE(bv::test::DrawnOver(name, bv::test::FindByName(Gui(), "editname")));
  EXPECT_TRUE(JustAfter(BoxOf(newPlayer->GetCursor()), BoxOf(name), bv::test::DrawnOver(newPlayer->GetCursor(), name)));
  EXPECT_TRUE(Dark(newPlayer->GetCursor()->GetColor())) << "a dark cursor";
  std::vector<Box> texts = {welcome, prompt, BoxOf(L"ok"), BoxOf(L"cancel"), BoxOf(name)};
  for (const Box& text : texts) EXPECT_TRUE(bv::test::Inside(text, panel));
  EXPECT_TRUE(bv::test::ClearOfEachOther(texts));

  world.game()->SetGuiMode(0);
  world.game()->ShowGui(3, 2, 0);
  BvPlayersGui* players = Players();
  Frames(players, 40);
  panel = BoxOf("interfaceback");
  const Box frame = BoxOf("frame");
  EXPECT_TRUE(bv::test::Above(BoxOf(L"players"), frame));
  EXPECT_TRUE(bv::test::CentredOn(BoxOf(L"players"), panel));
  EXPECT_TRUE(bv::test::Inside(frame, panel));
  std::vector<Box> slots;
  texts = {BoxOf(L"players")};
  for (int i = 0; i < BvPlayersGui::kSlotCount; ++i) {
    const std::string item = "item" + std::to_string(i + 1);
    slots.push_back(BoxOf(item.c_str()));
    EXPECT_TRUE(bv::test::Inside(slots.back(), frame)) << item;
    const BvLevelElement* slotText = players->GetSlotText(i);
    ASSERT_NE(slotText, nullptr) << item;
    texts.push_back(BoxOf(slotText));
    EXPECT_TRUE(bv::test::Inside(texts.back(), slots.back())) << item << ": its name on it";
    EXPECT_TRUE(bv::test::CentredIn(texts.back(), slots.back())) << item;
    EXPECT_TRUE(bv::test::DrawnOver(slotText, bv::test::FindByName(Gui(), item))) << item;
  }
  EXPECT_TRUE(bv::test::InAColumn(slots, bv::test::kMiddles)) << "the slots one under the other";
  EXPECT_EQ(Slots(), (std::vector<std::string>{"Ann", "New player", "Free", "Free"}));
  EXPECT_TRUE(Red(SlotColour(0))) << "the current player red";
  for (int i = 1; i < BvPlayersGui::kSlotCount; ++i) EXPECT_TRUE(Plain(SlotColour(i))) << "the others plain";
  for (const char* button : {"btnok", "btncancel", "btndelete"}) {
    EXPECT_TRUE(bv::test::Above(frame, BoxOf(button))) << button << " under the slots";
    EXPECT_TRUE(bv::test::Inside(BoxOf(button), panel)) << button;
  }
  labelled("btnok", L"ok");
  labelled("btncancel", L"cancel");
  labelled("btndelete", L"delete");
  for (const wchar_t* label : {L"ok", L"cancel", L"delete"}) texts.push_back(BoxOf(label));
  for (const Box& text : texts) EXPECT_TRUE(bv::test::Inside(text, panel));
  EXPECT_TRUE(bv::test::ClearOfEachOther(texts));
  ASSERT_NE(players->GetCursor(), nullptr);
  EXPECT_FALSE(players->GetCursor()->IsVisible()) << "no name typed yet";
  players->ClickSlot(1);
  TypeWord("ZOE");
  EXPECT_TRUE(JustAfter(BoxOf(players->GetCursor()), BoxOf(players->GetSlotText(1)),
                        bv::test::DrawnOver(players->GetCursor(), players->GetSlotText(1))));
  EXPECT_TRUE(Plain(players->GetCursor()->GetColor())) << "a light cursor on the dark slots";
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
    ASSERT_NE(dialog->GetNameText(), nullptr);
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

// With the game's own font, the cursor stands just after the end of the
// centred name, on its line, in both dialogs, and it follows the name as it
// grows.
TEST_F(PlayerDialogsTest, TheCursorStandsJustAfterTheTypedName) {
  SetUpFonts();
  auto expectAfter = [&](const BvLevelElement* name, const BvLevelElement* cursor, const char* what) {
    ASSERT_NE(name, nullptr) << what;
    ASSERT_NE(cursor, nullptr) << what;
    ASSERT_GT(name->GetTextWidth(), 20) << what << ": the game's font";
    EXPECT_TRUE(JustAfter(BoxOf(cursor), BoxOf(name), bv::test::DrawnOver(cursor, name))) << what;
  };

  world.game()->ShowGui(2, 2, 0);
  auto* newPlayer = static_cast<BvNewPlayerGui*>(world.game()->GetGui(2));
  ASSERT_NE(newPlayer->GetNameText(), nullptr);
  std::vector<float> cursorAt;
  for (const char key : std::string("BOB 7")) {
    world.system()->lastKey = key;
    Frames(newPlayer, 1);
    cursorAt.push_back(BoxOf(newPlayer->GetCursor()).left);
  }
  EXPECT_EQ(Narrow(newPlayer->GetNameText()->GetText()), "Bob 7");
  expectAfter(newPlayer->GetNameText(), newPlayer->GetCursor(), "new player");
  for (size_t i = 1; i < cursorAt.size(); ++i) EXPECT_GT(cursorAt[i], cursorAt[i - 1]) << "letter " << i;

  world.game()->SetGuiMode(0);
  Name({"Ann"}, 0);
  world.game()->ShowGui(3, 2, 0);
  Players()->ClickSlot(1);
  TypeWord("ZOE");
  expectAfter(Players()->GetSlotText(1), Players()->GetCursor(), "player selection");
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
    EXPECT_EQ(Red(SlotColour(i)), i == 1) << "slot " << i;
    EXPECT_EQ(Plain(SlotColour(i)), i != 1) << "slot " << i;
  }
  players->ClickSlot(2);
  Frames(players, 30);
  for (int i = 0; i < BvPlayersGui::kSlotCount; ++i) {
    EXPECT_EQ(Red(SlotColour(i)), i == 2) << "slot " << i;
    EXPECT_EQ(Plain(SlotColour(i)), i != 2) << "slot " << i;
  }
}

}  // namespace
