// Level files: levels counted among "level" children only, children applied
// in document order, parents resolved after the section, every behaviour
// type with its parameter defaults, and the reader's messages.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <string>

#include "engine/level/element.h"
#include "engine/level/fade_behaviors.h"
#include "engine/level/input_behaviors.h"
#include "engine/level/level.h"
#include "engine/level/level_element.h"
#include "engine/level/level_manager.h"
#include "engine/level/motion_behaviors.h"
#include "engine/level/registries.h"
#include "engine/level/zoom_behaviors.h"
#include "engine/platform/message_box.h"
#include "support/null_video.h"

namespace {

namespace fs = std::filesystem;

// Fixture for every test: a level manager with two source elements, "img" with blit mode 1 and
// "hover", message boxes captured rather than shown, and a temporary folder for the level files
// that is removed after each test.
class LevelReader : public ::testing::Test {
 protected:
  void SetUp() override {
    // Capture mode records each message box so Messages() can compare texts, and clearing right
    // after keeps messages from earlier tests out of the comparison.
    bv::SetMessageBoxMode(bv::MessageBoxMode::Capture);
    bv::ClearShownMessages();
    dir = bv::test::MakeTempFolder("qv_level_reader");
    // The blit mode of 1 is what the "child" element in kLevels inherits from its source, which
    // shows that source settings overwrite earlier children.
    auto* image = new BvImageElement("img");
    image->SetBlitMode(1);
    manager.GetElements()->AddObject(image);
    // "hover" exists so the mouseoverelement behaviour in the behaviours test can name a real
    // switch element.
    manager.GetElements()->AddObject(new BvImageElement("hover"));
  }
  void TearDown() override {
    // Restores the default mode so suites that run later show their message boxes normally again.
    bv::SetMessageBoxMode(bv::DefaultMessageBoxMode());
    // The error_code overload keeps a failed removal from throwing inside TearDown.
    std::error_code ignored;
    fs::remove_all(dir, ignored);
  }

  // Overwrites any file of the same name, so a test can change a file's content between two loads
  // of one path and see whether the manager read it again.
  std::string Write(const std::string& name, const std::string& text) {
    const fs::path path = dir / name;
    // The temporary stream is flushed and closed at the end of this statement, so the file is
    // complete before its path is returned.
    std::ofstream(path) << text;
    return path.string();
  }
  // Returns null when no level is current; the static_cast assumes every object a level holds is a
  // BvLevelElement.
  BvLevelElement* Find(const char* name) {
    BvLevel* level = manager.GetCurrentLevel();
    return level ? static_cast<BvLevelElement*>(level->FindObjectByName(name)) : nullptr;
  }
  // Each captured message must carry the caption "Alert"; the texts come back in the order they
  // were shown.
  std::vector<std::string> Messages() {
    std::vector<std::string> texts;
    for (const auto& m : bv::ShownMessages()) {
      EXPECT_EQ(m.caption, "Alert");
      texts.push_back(m.text);
    }
    return texts;
  }

  fs::path dir;
  BvLevelManager manager{nullptr, true};
};

// Levels are numbered among "level" children only, so "notalevel" is skipped and "two" is number
// 2. "two" holds seven entries in two lvlelements sections: a duplicate "boss", "ghost" naming a
// missing source and parent, and "self" naming itself as parent.
const char kLevels[] = R"(<file>
 <levels>
  <level name="zero"><lvlelements><lvlelement name="a"/></lvlelements></level>
  <notalevel/>
  <level name="one"/>
  <level name="two">
   <lvlelements>
    <lvlelement name="child">
     <parent>boss</parent>
     <pos x="10" y="0"/>
     <blitmode>2</blitmode>
     <sourceelement>img</sourceelement>
     <color r="255"/>
     <rotation>90</rotation>
     <flip x="2" y="0"/>
     <layer>3</layer>
     <lineardamping>-3</lineardamping>
     <dyntype>7</dyntype>
     <unknownchild>1</unknownchild>
    </lvlelement>
    <lvlelement name="boss"><pos x="100" y="50"/><sourceelement>img</sourceelement></lvlelement>
    <lvlelement name="boss"><pos x="-1" y="-1"/></lvlelement>
    <lvlelement name="ghost"><sourceelement>missing</sourceelement><parent>nobody</parent></lvlelement>
    <lvlelement name="self"><parent>self</parent></lvlelement>
    <lvlelement name="opaque"><color a="511" r="1" g="2" b="3"/><scale x="2" y="0.5"/></lvlelement>
   </lvlelements>
   <lvlelements>
    <lvlelement name="late"><parent>boss</parent><dyntype>2</dyntype></lvlelement>
   </lvlelements>
  </level>
 </levels>
</file>)";

TEST_F(LevelReader, ReadsTheNumberedLevelWithItsElementsInDocumentOrder) {
  const std::string path = Write("levels.xml", kLevels);
  ASSERT_TRUE(manager.LoadLevel(2, path.c_str(), false));
  BvLevel* level = manager.GetCurrentLevel();
  ASSERT_NE(level, nullptr);
  EXPECT_STREQ(level->GetName(), "two") << "only level children are counted";
  // Seven entries minus the second "boss" leaves child, boss, ghost, self, opaque and late.
  EXPECT_EQ(level->GetCount(), 6u) << "the duplicate boss is dropped";

  BvLevelElement* child = Find("child");
  ASSERT_NE(child, nullptr);
  // The blitmode 2 line comes before sourceelement "img", whose mode 1 is then copied over it, so
  // children are applied in document order.
  EXPECT_EQ(child->GetBlitMode(), 1) << "the source's blit mode overwrites an earlier child";
  // Only r="255" is given, so the ARGB value is alpha 0, red 0xFF, green 0, blue 0.
  EXPECT_EQ(child->GetColor().color, 0x00FF0000u) << "missing alpha is 0";
  // 90 degrees times pi/180 gives about 1.5707964 radians as a float.
  EXPECT_FLOAT_EQ(child->GetLocalRotation(), 1.5707964f);
  // flip x="2" is nonzero and counts as true.
  EXPECT_TRUE(child->GetFlipX());
  EXPECT_FALSE(child->GetFlipY());
  EXPECT_EQ(child->GetLayer(), 3);
  EXPECT_FLOAT_EQ(child->GetLinearDamping(), 0.0f) << "negative damping clamped";
  EXPECT_EQ(child->GetDynType(), -1) << "unknown body type";

  BvLevelElement* opaque = Find("opaque");
  ASSERT_NE(opaque, nullptr);
  // a="511" is clamped to 255, then r=1, g=2, b=3 give 0xFF010203.
  EXPECT_EQ(opaque->GetColor().color, 0xFF010203u) << "a 511 is cut to 0xFF";
  EXPECT_EQ(opaque->GetScale(), irr::core::vector2df(2.0f, 0.5f));
  // "opaque" names no sourceelement, so it has no source.
  EXPECT_EQ(opaque->GetSourceElement(), nullptr);

  BvLevelElement* boss = Find("boss");
  ASSERT_NE(boss, nullptr);
  // The first boss sits at (100, 50); the later one at (-1, -1) was rejected when it was added.
  EXPECT_EQ(boss->GetLocalPosition(), irr::core::vector2df(100, 50)) << "the first boss stays";
}

// Every setting here comes after sourceelement, so none of them is overwritten by the source; blit
// mode stays 2, not img's 1.
TEST_F(LevelReader, LookAnimationAndEmitterChildrenAfterTheSourceStand) {
  const std::string path = Write("glow.xml", R"(<file><levels><level name="l"><lvlelements>
    <lvlelement name="glow"><sourceelement>img</sourceelement><blitmode>2</blitmode>
     <animtype>2</animtype><animspeed>12.5</animspeed>
     <lifetime>700</lifetime><emitterdelay>40</emitterdelay><particlesize>0.5</particlesize>
     <direction x="3" y="4"/><collision>0</collision><gravity>1</gravity></lvlelement>
  </lvlelements></level></levels></file>)");
  ASSERT_TRUE(manager.LoadLevel(0, path.c_str(), false));
  BvLevelElement* glow = Find("glow");
  ASSERT_NE(glow, nullptr);
  EXPECT_EQ(glow->GetBlitMode(), 2);
  EXPECT_EQ(glow->GetAnimType(), 2);
  EXPECT_FLOAT_EQ(glow->GetAnimSpeed(), 12.5f);
  EXPECT_FLOAT_EQ(glow->GetLifetime(), 700.0f);
  EXPECT_FLOAT_EQ(glow->GetEmitterDelay(), 40.0f);
  EXPECT_FLOAT_EQ(glow->GetParticleSize(), 0.5f);
  EXPECT_EQ(glow->GetDirection(), irr::core::vector2df(3.0f, 4.0f));
  EXPECT_FALSE(glow->GetCollision());
  EXPECT_TRUE(glow->GetGravity());
}

TEST_F(LevelReader, ParentsAreResolvedAfterEachSection) {
  const std::string path = Write("levels.xml", kLevels);
  ASSERT_TRUE(manager.LoadLevel(2, path.c_str(), false));
  BvLevelElement* boss = Find("boss");
  BvLevelElement* child = Find("child");
  BvLevelElement* late = Find("late");
  ASSERT_TRUE(boss && child && late);
  EXPECT_EQ(child->GetParent(), boss) << "a parent defined later in the section";
  EXPECT_EQ(late->GetParent(), boss) << "a parent from an earlier section";
  EXPECT_EQ(boss->GetChildren().size(), 2u) << "attached once each";
  // The world position adds child's local (10, 0) to boss's (100, 50), giving (110, 50).
  EXPECT_EQ(child->GetPosition(), irr::core::vector2df(110, 50));
  EXPECT_EQ(Find("ghost")->GetParent(), nullptr);
  EXPECT_EQ(Find("self")->GetParent(), nullptr) << "an element is not its own parent";

  // The duplicate is reported when it is added and "missing" when ghost is read. "nobody" is
  // reported once per section, because each section's resolution walks every element read so far.
  const std::vector<std::string> expected = {
      "TRYING TO ADD EXISTING OBJECT, DELETED! boss\n",
      "GetObjectByName, Object not found : missing",
      "GetObjectByName, Object not found : nobody",
      // Every section's resolution walks the whole level again.
      "GetObjectByName, Object not found : nobody",
  };
  EXPECT_EQ(Messages(), expected);
}

// With the last argument true, four "_bdr" elements precede "a" in the id index, so their ids are
// taken before any element of the file.
TEST_F(LevelReader, BordersAreOlderThanEveryElementOfTheFile) {
  const std::string path = Write("levels.xml", kLevels);
  ASSERT_TRUE(manager.LoadLevel(0, path.c_str(), true));
  BvLevel* level = manager.GetCurrentLevel();
  ASSERT_NE(level, nullptr);
  EXPECT_STREQ(level->GetName(), "zero");
  std::vector<std::string> names;
  for (const auto& entry : level->GetIdIndex()) names.push_back(entry.second->GetName());
  const std::vector<std::string> expected = {"_bdr0", "_bdr1", "_bdr2", "_bdr3", "a"};
  EXPECT_EQ(names, expected);
}

TEST_F(LevelReader, FailuresAndTheirMessages) {
  struct Case {
    const char* what;
    const char* file;  // null: no file written
    int number;
    std::vector<std::string> messages;
  };
  const std::string missing = (dir / "missing.xml").string();
  // The first case writes nothing and loads a path that does not exist; the other three reach no
  // level and show no message.
  const Case cases[] = {
      {"missing file", nullptr, 0, {"LoadLevel : Empty or Not Found " + missing}},
      {"nothing below the root", "<file/>", 0, {}},
      {"no levels section", "<file><scene/></file>", 0, {}},
      {"fewer levels than asked", "<file><levels><level/></levels></file>", 1, {}},
  };
  for (const Case& c : cases) {
    bv::ClearShownMessages();
    const std::string path = c.file ? Write("case.xml", c.file) : missing;
    EXPECT_FALSE(manager.LoadLevel(c.number, path.c_str(), false)) << c.what;
    EXPECT_EQ(manager.GetCurrentLevel(), nullptr) << c.what;
    // An empty root reports the same message as a missing file, naming the path Write returned, so
    // its expected text is built here.
    if (c.file && std::string(c.file) == "<file/>") {
      EXPECT_EQ(Messages(), std::vector<std::string>{"LoadLevel : Empty or Not Found " + path})
          << c.what;
    } else {
      EXPECT_EQ(Messages(), c.messages) << c.what;
    }
  }
  bv::ClearShownMessages();
  // A null path fails without showing any message.
  EXPECT_FALSE(manager.LoadLevel(0, nullptr, false));
  EXPECT_TRUE(bv::ShownMessages().empty());
}

// A kept file is read once: its other levels load from memory (a dialog's
// opening reads nothing), another path is read as usual, a file that failed
// to read is not kept, and a scene load always reads its file.
TEST_F(LevelReader, AKeptFileIsReadOnceAndAFailedOneIsReadAgain) {
  // Keeping makes the manager hold the last file it read successfully, and later loads of the same
  // path use that copy.
  manager.KeepLevelFile(true);
  const std::string path = Write("kept.xml", kLevels);
  ASSERT_TRUE(manager.LoadLevel(1, path.c_str(), false));
  // The file on disk now has no levels, so success at level 0 proves that the kept copy was used.
  Write("kept.xml", "<file/>");
  ASSERT_TRUE(manager.LoadLevel(0, path.c_str(), false)) << "the kept file was read again";
  EXPECT_NE(Find("a"), nullptr);
  // Level 1, "one", also comes from memory.
  ASSERT_TRUE(manager.LoadLevel(1, path.c_str(), false));
  EXPECT_STREQ(manager.GetCurrentLevel()->GetName(), "one");

  // Another file replaces it; the damaged one is not kept.
  const std::string other = Write("other.xml", "<file/>");
  bv::ClearShownMessages();
  // A different path is read from disk; its empty root fails and is reported.
  EXPECT_FALSE(manager.LoadLevel(0, other.c_str(), false));
  EXPECT_EQ(Messages(), std::vector<std::string>{"LoadLevel : Empty or Not Found " + other});
  // The path is now valid on disk, so success shows that the failed read was not kept.
  Write("other.xml", kLevels);
  EXPECT_TRUE(manager.LoadLevel(0, other.c_str(), false)) << "a failed read was kept";

  // A scene load reads its file anew; one that fails drops the kept copy.
  Write("other.xml", "<file/>");
  // LoadScene reads from disk and fails; the failing LoadLevel that follows shows the kept copy of
  // this path was discarded.
  EXPECT_FALSE(manager.LoadScene(other.c_str()));
  EXPECT_FALSE(manager.LoadLevel(0, other.c_str(), false)) << "the dropped copy was used";

  // Not keeping: every load reads the file as it is now.
  manager.KeepLevelFile(false);
  Write("other.xml", kLevels);
  EXPECT_TRUE(manager.LoadLevel(0, other.c_str(), false));
  Write("other.xml", "<file/>");
  EXPECT_FALSE(manager.LoadLevel(0, other.c_str(), false));
}

// "defaults" gives each behaviour type without parameters; "given" supplies them, including an
// unknown "extra" child that is ignored.
TEST_F(LevelReader, EveryBehaviourTypeWithItsDefaults) {
  const std::string path = Write("behaviours.xml", R"(<file><levels><level><lvlelements>
   <lvlelement name="defaults"><sourceelement>img</sourceelement><behaviors>
    <behavior type="sinusy"/>
    <behavior type="cosinusx"/>
    <behavior type="mousemove"/>
    <behavior type="notransform"/>
    <behavior type="mouseoverelement"/>
    <behavior type="mouseovergrow"/>
    <behavior type="zoomto"/>
    <behavior type="fadein"/>
    <behavior type="fadeout"/>
    <behavior type="FadeIn"/>
    <behavior type="teleport"/>
   </behaviors></lvlelement>
   <lvlelement name="given"><sourceelement>img</sourceelement><behaviors>
    <behavior type="sinusy"><range>5</range><speed>100</speed><phase>1.5</phase><extra>9</extra></behavior>
    <behavior type="mousemove"><followx>0</followx><followy>3</followy></behavior>
    <behavior type="mouseoverelement"><switchelement>hover</switchelement><animspeed>12.7</animspeed><soundover>a_very_long_sound_name_over_29_chars</soundover></behavior>
    <behavior type="mouseovergrow"><growfactor>2</growfactor><growspeed>40</growspeed><soundover>pop</soundover></behavior>
    <behavior type="zoomto"><targetfactor>3</targetfactor><speed>10</speed><effect>2</effect></behavior>
    <behavior type="fadeout"><delay>500</delay><speed>40</speed></behavior>
   </behaviors></lvlelement>
  </lvlelements></level></levels></file>)");
  ASSERT_TRUE(manager.LoadLevel(0, path.c_str(), false));

  const auto& d = Find("defaults")->GetBehaviors();
  // Eleven entries, but "FadeIn" (case differs) and "teleport" create no behaviour, leaving nine
  // in document order.
  ASSERT_EQ(d.size(), 9u) << "case-different and unknown types make nothing";
  // Type codes in document order: zoomto is 11, and fadein and fadeout both report 7.
  const int types[] = {1, 2, 3, 4, 5, 6, 11, 7, 7};
  for (size_t i = 0; i < 9; ++i) EXPECT_EQ(d[i]->GetType(), types[i]) << "behaviour " << i;
  // The static_casts rely on the position-to-type mapping checked just above.
  auto* sine = static_cast<BvSinusYBehavior*>(d[0]);
  EXPECT_FLOAT_EQ(sine->GetRange(), 20.0f);
  EXPECT_FLOAT_EQ(sine->GetSpeed(), 500.0f);
  EXPECT_FLOAT_EQ(sine->GetPhase(), 0.0f);
  auto* follow = static_cast<BvMouseMoveBehavior*>(d[2]);
  EXPECT_TRUE(follow->GetFollowX() && follow->GetFollowY());
  auto* over = static_cast<BvMouseOverElementBehavior*>(d[4]);
  EXPECT_EQ(over->GetSwitchElementName(), "");
  EXPECT_FLOAT_EQ(over->GetHoverAnimSpeed(), -1.0f);
  EXPECT_EQ(over->GetSoundName(), "");
  // The home element name comes from the element's sourceelement, "img".
  EXPECT_EQ(over->GetHomeElementName(), "img");
  auto* grow = static_cast<BvMouseOverGrowBehavior*>(d[5]);
  EXPECT_FLOAT_EQ(grow->GetGrowFactor(), 1.5f);
  EXPECT_FLOAT_EQ(grow->GetGrowSpeed(), 20.0f);
  auto* zoom = static_cast<BvZoomToBehavior*>(d[6]);
  EXPECT_FLOAT_EQ(zoom->GetTargetFactor(), 1.0f);
  EXPECT_FLOAT_EQ(zoom->GetSpeed(), 20.0f);
  EXPECT_EQ(zoom->GetEffect(), 0);
  auto* fadeIn = static_cast<BvColorFadeBehavior*>(d[7]);
  EXPECT_FLOAT_EQ(fadeIn->GetSpeed(), 20.0f);
  EXPECT_FLOAT_EQ(fadeIn->GetStartDelay(), 0.0f);
  EXPECT_FALSE(fadeIn->GetHold());
  auto* fadeOut = static_cast<BvFadeOutBehavior*>(d[8]);
  EXPECT_FLOAT_EQ(fadeOut->GetSpeed(), 20.0f);
  EXPECT_TRUE(fadeOut->GetRemoveElement());
  EXPECT_FALSE(fadeOut->GetHold());

  const auto& g = Find("given")->GetBehaviors();
  ASSERT_EQ(g.size(), 6u);
  sine = static_cast<BvSinusYBehavior*>(g[0]);
  EXPECT_FLOAT_EQ(sine->GetRange(), 5.0f);
  EXPECT_FLOAT_EQ(sine->GetSpeed(), 100.0f);
  EXPECT_FLOAT_EQ(sine->GetPhase(), 1.5f);
  follow = static_cast<BvMouseMoveBehavior*>(g[1]);
  EXPECT_FALSE(follow->GetFollowX());
  EXPECT_TRUE(follow->GetFollowY());
  over = static_cast<BvMouseOverElementBehavior*>(g[2]);
  EXPECT_EQ(over->GetSwitchElementName(), "hover");
  // animspeed is read as an integer, so 12.7 becomes 12.
  EXPECT_FLOAT_EQ(over->GetHoverAnimSpeed(), 12.0f) << "an integer parameter";
  // The sound name is truncated to its first 29 characters.
  EXPECT_EQ(over->GetSoundName(), std::string("a_very_long_sound_name_over_29_chars").substr(0, 29));
  grow = static_cast<BvMouseOverGrowBehavior*>(g[3]);
  EXPECT_FLOAT_EQ(grow->GetGrowFactor(), 2.0f);
  EXPECT_FLOAT_EQ(grow->GetGrowSpeed(), 40.0f);
  EXPECT_EQ(grow->GetSoundName(), "pop");
  zoom = static_cast<BvZoomToBehavior*>(g[4]);
  EXPECT_FLOAT_EQ(zoom->GetTargetFactor(), 3.0f);
  EXPECT_EQ(zoom->GetEffect(), 2);
  fadeOut = static_cast<BvFadeOutBehavior*>(g[5]);
  EXPECT_FLOAT_EQ(fadeOut->GetSpeed(), 40.0f);
  EXPECT_FLOAT_EQ(fadeOut->GetStartDelay(), 500.0f);
}

}  // namespace
