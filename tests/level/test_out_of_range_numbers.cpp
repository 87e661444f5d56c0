// Numbers of scene and level files are read with their range in mind: a
// source rectangle inside a picture, a position, shape and scale inside a
// sane field, rotations, particle directions, times and sizes, densities
// and the behaviours' ranges and factors within sane bounds, and every real
// a number at all ("nan", "inf" and their kin are refused wherever a real
// is read). An entry holding a number outside its range is left out with
// an "Alert", the rest of the file is read, and no arithmetic overflows
// (the sanitizer build stops on a signed overflow such as x + width with x
// 2147483647, or a float cast to an integer it does not fit).
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "engine/level/file_number_ranges.h"
#include "engine/level/level.h"
#include "engine/level/level_element.h"
#include "engine/level/level_manager.h"
#include "engine/level/registries.h"
#include "engine/platform/message_box.h"
#include "engine/resources/sprite.h"
#include "support/alerts.h"
#include "support/null_video.h"

namespace fs = std::filesystem;

namespace {

using bv::test::Alerted;

// Each case writes scene.xml again and loads it into a fresh BvLevelManager. Shown messages are
// cleared just before each load, so Alerted sees only the alerts of that load.
class OutOfRangeNumbersTest : public ::testing::Test {
 protected:
  void SetUp() override {
    folder = bv::test::MakeTempFolder("qv-numbers");
    path = folder + "/scene.xml";
  }
  void TearDown() override {
    // The error_code form of remove_all does not throw, so a failed clean-up cannot fail a test.
    std::error_code ignored;
    fs::remove_all(folder, ignored);
  }
  // The temporary ofstream truncates the file and closes it at the end of the statement, so the
  // file is complete before the next load reads it.
  void Write(const std::string& text) { std::ofstream(path) << text; }

  // Only NumbersAtTheEdgesOfTheirRangesPlayOn uses it, to write the PNG that its sprite shows.
  bv::test::NullVideo video;
  std::string folder;
  std::string path;
};

// attributes is the text spliced into an entry, and kept says whether that entry must survive the
// load. The shape and position tests reuse this struct with whole child elements in place of
// attributes.
struct RectCase {
  const char* attributes;
  bool kept;
};

// A valid sprite follows the odd one in every case. This shows that refusing one entry does not
// stop the rest of the file from being read.
TEST_F(OutOfRangeNumbersTest, SourceRectangleOutsideAPictureLeavesTheSpriteOut) {
  // An end at 0 + 4096 = 4096 is kept, while 4000 + 97 = 4097 is refused. 2147483647 + 16 would
  // overflow a signed int. 4294967296 is one past the largest 32-bit unsigned value.
  const RectCase cases[] = {
      {"x=\"0\" y=\"0\" width=\"800\" height=\"600\"", true},
      {"x=\"4\" y=\"8\" width=\"16\"", true},  // a missing attribute is 0
      {"x=\"0\" y=\"0\" width=\"4096\" height=\"4096\"", true},
      {"x=\"2147483647\" y=\"0\" width=\"16\" height=\"16\"", false},
      {"x=\"0\" y=\"0\" width=\"16\" height=\"2147483647\"", false},
      {"x=\"4294967296\" y=\"0\" width=\"16\" height=\"16\"", false},
      {"x=\"-2147483648\" y=\"0\" width=\"16\" height=\"16\"", false},
      {"x=\"0\" y=\"0\" width=\"-16\" height=\"16\"", false},
      {"x=\"4000\" y=\"0\" width=\"97\" height=\"16\"", false},
  };
  for (const RectCase& c : cases) {
    Write(std::string("<scene><sprites><sprite name=\"bad\"><sourcerect ") + c.attributes +
          "/></sprite><sprite name=\"good\"><sourcerect x=\"1\" y=\"2\" width=\"3\" "
          "height=\"4\"/></sprite></sprites></scene>");
    // Each case gets a new manager, so no registry entry is left over from the previous load.
    BvLevelManager levels(nullptr, true);
    bv::ClearShownMessages();
    // LoadScene still returns true when an entry is left out.
    ASSERT_TRUE(levels.LoadScene(path.c_str())) << c.attributes;
    EXPECT_EQ(levels.GetSprites()->GetObjectByName("bad") != nullptr, c.kept) << c.attributes;
    // The alert names the sprite that was dropped, and it must appear exactly when the sprite is
    // missing.
    EXPECT_EQ(Alerted("Number out of range, sprite left out : bad"), !c.kept) << c.attributes;
    // The rest of the file is read.
    auto* good = static_cast<BvSprite*>(levels.GetSprites()->GetObjectByName("good"));
    ASSERT_NE(good, nullptr) << c.attributes;
    // recti takes corners, so x 1, y 2, width 3 and height 4 become (1, 2) to (4, 6).
    EXPECT_EQ(good->GetSourceRect(), irr::core::recti(1, 2, 4, 6));
  }
}

TEST_F(OutOfRangeNumbersTest, ShapeBeyondTheFieldLeavesTheElementOut) {
  const RectCase cases[] = {
      {"<shape type=\"polygon\"><vertex x=\"-10\" y=\"10\"/></shape>", true},
      {"<shape type=\"circle\"><radius>12</radius></shape>", true},
      {"<shape type=\"polygon\"><vertex x=\"2147483647\" y=\"0\"/></shape>", false},
      {"<shape type=\"polygon\"><vertex x=\"0\" y=\"inf\"/></shape>", false},
      {"<shape type=\"circle\"><radius>4294967296</radius></shape>", false},
      {"<shape type=\"circle\"><radius>-1</radius></shape>", false},
  };
  for (const RectCase& c : cases) {
    // Each shape is tried on both an image and an anim element, so both element types must apply
    // the same check.
    for (const char* type : {"image", "anim"}) {
      Write(std::string("<scene><elements><element type=\"") + type + "\" name=\"e\">" +
            c.attributes + "</element></elements></scene>");
      BvLevelManager levels(nullptr, true);
      bv::ClearShownMessages();
      ASSERT_TRUE(levels.LoadScene(path.c_str()));
      EXPECT_EQ(levels.GetElements()->GetObjectByName("e") != nullptr, c.kept)
          << type << " " << c.attributes;
      EXPECT_EQ(Alerted("Number out of range, element left out : e"), !c.kept) << c.attributes;
    }
  }
}

// Level elements are read through LoadLevel rather than LoadScene. The kept case 100000 and the
// refused case 1e30 show that the field bound lies between those two values.
TEST_F(OutOfRangeNumbersTest, PositionOrScaleBeyondTheFieldLeavesTheLevelElementOut) {
  const RectCase cases[] = {
      {"<pos x=\"-280\" y=\"195\"/>", true},
      {"<pos x=\"100000\" y=\"-100000\"/>", true},
      {"<scale x=\"2\" y=\"0.5\"/>", true},
      {"<pos x=\"2147483647\" y=\"0\"/>", false},
      {"<pos x=\"0\" y=\"-4294967296\"/>", false},
      {"<pos x=\"1e30\" y=\"0\"/>", false},
      {"<scale x=\"2147483647\" y=\"1\"/>", false},
  };
  for (const RectCase& c : cases) {
    Write(std::string("<scene><levels><level name=\"l\"><lvlelements>"
                      "<lvlelement name=\"odd\">") +
          c.attributes +
          "</lvlelement><lvlelement name=\"plain\"><pos x=\"1\" y=\"2\"/></lvlelement>"
          "</lvlelements></level></levels></scene>");
    BvLevelManager levels(nullptr, true);
    bv::ClearShownMessages();
    ASSERT_TRUE(levels.LoadLevel(0, path.c_str(), false)) << c.attributes;
    BvLevel* level = static_cast<BvLevel*>(levels.GetLevels()->GetObjectByName("l"));
    ASSERT_NE(level, nullptr);
    EXPECT_EQ(level->GetObjectByName("odd") != nullptr, c.kept) << c.attributes;
    EXPECT_EQ(Alerted("Number out of range, element left out : odd"), !c.kept) << c.attributes;
    // "plain" follows "odd" in the file, so it must load whatever happens to "odd".
    EXPECT_NE(level->GetObjectByName("plain"), nullptr) << c.attributes;
  }
}

// Spellings of numbers that are no numbers, as the readers meet them.
const char* const kNotNumbers[] = {"nan", "-nan", "NaN", "NAN", "inf", "-inf", "INF",
                                   "+Infinity", "1e999", "-1e999", "1e39", "-3.5e38"};
// Finite but beyond any sane field, scale, time or angle.
const char* const kHuge[] = {"1e30", "-1e30"};

// One number of an entry: the entry's text with "#" where the number goes,
// a value a shipped file gives, and whether the number has a range of its
// own beyond being finite.
struct NumberField {
  // This label prefixes failure messages.
  const char* what;
  // Each entry holds exactly one '#', which Fill replaces.
  const char* entry;
  // A value taken from a shipped file, which must always be kept.
  const char* shipped;
  // When true, both values in kHuge must be refused. When false, they are kept, because only
  // finiteness is checked.
  bool ranged;
};

// The text with "#" replaced by value.
std::string Fill(const char* entry, const char* value) {
  std::string text = entry;
  // find returns the first '#'; every entry in this file has exactly one.
  text.replace(text.find('#'), 1, value);
  return text;
}

// Each of the 24 fields is tried with 15 values: its shipped value (kept), the 12 spellings in
// kNotNumbers (refused), and the 2 huge values (refused only when the field is ranged).
TEST_F(OutOfRangeNumbersTest, EveryRealOfALevelElementIsANumberInItsRange) {
  const NumberField fields[] = {
      {"position", "<pos x=\"#\" y=\"10\"/>", "-280", true},
      {"scale", "<scale x=\"1\" y=\"#\"/>", "0.5", true},
      {"rotation", "<rotation>#</rotation>", "166", true},
      {"direction x", "<direction x=\"#\" y=\"1\"/>", "0.12", true},
      {"direction y", "<direction x=\"0\" y=\"#\"/>", "1.1", true},
      {"lifetime", "<lifetime>#</lifetime>", "450", true},
      {"emitter delay", "<emitterdelay>#</emitterdelay>", "650", true},
      {"particle size", "<particlesize>#</particlesize>", "0.7", true},
      {"density", "<density>#</density>", "1", true},
      {"anim speed", "<animspeed>#</animspeed>", "24", false},
      {"friction", "<friction>#</friction>", "0.3", false},
      {"restitution", "<restitution>#</restitution>", "0.5", false},
      {"angular damping", "<angulardamping>#</angulardamping>", "0.1", false},
      {"linear damping", "<lineardamping>#</lineardamping>", "0.1", false},
      {"sine range", "<behaviors><behavior type=\"sinusy\"><range>#</range></behavior>"
                     "</behaviors>", "160", true},
      {"cosine range", "<behaviors><behavior type=\"cosinusx\"><range>#</range></behavior>"
                       "</behaviors>", "12", true},
      {"sine speed", "<behaviors><behavior type=\"sinusy\"><speed>#</speed></behavior>"
                     "</behaviors>", "2600", false},
      {"sine phase", "<behaviors><behavior type=\"sinusy\"><phase>#</phase></behavior>"
                     "</behaviors>", "5.6", false},
      {"grow factor", "<behaviors><behavior type=\"mouseovergrow\"><growfactor>#</growfactor>"
                      "</behavior></behaviors>", "1.08", true},
      {"grow speed", "<behaviors><behavior type=\"mouseovergrow\"><growspeed>#</growspeed>"
                     "</behavior></behaviors>", "20", false},
      {"zoom factor", "<behaviors><behavior type=\"zoomto\"><targetfactor>#</targetfactor>"
                      "</behavior></behaviors>", "1.2", true},
      {"zoom speed", "<behaviors><behavior type=\"zoomto\"><speed>#</speed></behavior>"
                     "</behaviors>", "20", false},
      {"fade-in speed", "<behaviors><behavior type=\"fadein\"><speed>#</speed></behavior>"
                        "</behaviors>", "20", false},
      {"fade-out delay", "<behaviors><behavior type=\"fadeout\"><delay>#</delay></behavior>"
                         "</behaviors>", "300", false},
  };
  // The lambda returns the manager by unique_ptr, so the level it owns stays valid while the
  // caller checks it. It uses EXPECT_TRUE because gtest's ASSERT macros only work in functions
  // that return void.
  auto load = [&](const std::string& odd) {
    Write("<scene><levels><level name=\"l\"><lvlelements><lvlelement name=\"odd\">" + odd +
          "</lvlelement><lvlelement name=\"plain\"><pos x=\"1\" y=\"2\"/></lvlelement>"
          "</lvlelements></level></levels></scene>");
    auto levels = std::make_unique<BvLevelManager>(nullptr, true);
    bv::ClearShownMessages();
    EXPECT_TRUE(levels->LoadLevel(0, path.c_str(), false)) << odd;
    return levels;
  };
  for (const NumberField& field : fields) {
    std::vector<std::pair<const char*, bool>> values = {{field.shipped, true}};
    // 1e39 and -3.5e38 lie beyond the largest float, about 3.4e38. They are refused in the same
    // way as the infinities.
    for (const char* value : kNotNumbers) values.push_back({value, false});
    // For example, friction 1e30 is kept because friction has no range, while position 1e30 is
    // refused.
    for (const char* value : kHuge) values.push_back({value, !field.ranged});
    for (const auto& [value, kept] : values) {
      const std::string odd = Fill(field.entry, value);
      std::unique_ptr<BvLevelManager> levels = load(odd);
      BvLevel* level = static_cast<BvLevel*>(levels->GetLevels()->GetObjectByName("l"));
      ASSERT_NE(level, nullptr) << odd;
      // Failure messages name the field and the value, so a single failing load among the 360 is
      // easy to find.
      EXPECT_EQ(level->GetObjectByName("odd") != nullptr, kept) << field.what << ": " << value;
      EXPECT_EQ(Alerted("Number out of range, element left out : odd"), !kept)
          << field.what << ": " << value;
      // The entry that follows must survive every refusal of "odd".
      EXPECT_NE(level->GetObjectByName("plain"), nullptr) << odd;
    }
  }
}

// This uses the same scheme for element templates read by LoadScene: 8 fields of 15 values each.
// The valid "plain" element follows "odd" in every file.
TEST_F(OutOfRangeNumbersTest, EveryRealOfAnElementTemplateIsANumberInItsRange) {
  const NumberField fields[] = {
      {"direction x", "<element type=\"particle\" name=\"odd\"><direction x=\"#\" y=\"1\"/>"
                      "</element>", "0.04", true},
      {"direction y", "<element type=\"particle\" name=\"odd\"><direction x=\"0\" y=\"#\"/>"
                      "</element>", "0.9", true},
      {"lifetime", "<element type=\"particle\" name=\"odd\"><lifetime>#</lifetime></element>",
       "120", true},
      {"emitter delay", "<element type=\"particle\" name=\"odd\"><emitterdelay>#</emitterdelay>"
                        "</element>", "60", true},
      {"particle size", "<element type=\"particle\" name=\"odd\"><particlesize>#</particlesize>"
                        "</element>", "1", true},
      {"anim speed", "<element type=\"anim\" name=\"odd\"><animspeed>#</animspeed></element>",
       "2.5", false},
      {"radius", "<element type=\"image\" name=\"odd\"><shape type=\"circle\"><radius>#"
                 "</radius></shape></element>", "46", true},
      {"vertex", "<element type=\"anim\" name=\"odd\"><shape type=\"polygon\"><vertex x=\"#\" "
                 "y=\"21\"/></shape></element>", "-21", true},
  };
  for (const NumberField& field : fields) {
    std::vector<std::pair<const char*, bool>> values = {{field.shipped, true}};
    for (const char* value : kNotNumbers) values.push_back({value, false});
    for (const char* value : kHuge) values.push_back({value, !field.ranged});
    for (const auto& [value, kept] : values) {
      Write("<scene><elements>" + Fill(field.entry, value) +
            "<element type=\"image\" name=\"plain\"/></elements></scene>");
      BvLevelManager levels(nullptr, true);
      bv::ClearShownMessages();
      // ASSERT ends the test at the first load that fails outright, before the registry is read.
      ASSERT_TRUE(levels.LoadScene(path.c_str()));
      EXPECT_EQ(levels.GetElements()->GetObjectByName("odd") != nullptr, kept)
          << field.what << ": " << value;
      EXPECT_EQ(Alerted("Number out of range, element left out : odd"), !kept)
          << field.what << ": " << value;
      EXPECT_NE(levels.GetElements()->GetObjectByName("plain"), nullptr);
    }
  }
}

// Every number at the edge of its range is kept, and the level plays on:
// bodies, particles, animation and behaviours run for some seconds of
// frames (the sanitizer build stops on any overflowing conversion).
TEST_F(OutOfRangeNumbersTest, NumbersAtTheEdgesOfTheirRangesPlayOn) {
  // This 8 by 8 picture gives sprite spr a texture, so the elements below have something to draw.
  ASSERT_TRUE(video.WritePng(folder + "/pic.png", 8, 8, irr::video::SColor(255, 9, 9, 9)));
  // std::to_string of a float uses the %f format, with six digits after the point.
  const auto n = [](float value) { return std::to_string(value); };
  // The bounds come from file_number_ranges.h, so each number sits on the edge of its range. A "-"
  // written in front of a value tests the other end.
  const std::string reach = n(bv::kFieldReach), scale = n(bv::kLargestScale);
  const std::string time = n(bv::kLongestParticleTime), way = n(bv::kLargestDirection);
  // Fields with no range take 1e30 or 1e-30, and delay and lifetime take a negative longest time.
  // This pushes the arithmetic while a frame plays.
  Write("<scene><images><image name=\"pic\"><filename>" + folder + "/pic.png</filename></image>"
        "</images><sprites><sprite name=\"spr\"><sourceimage>pic</sourceimage><sourcerect x=\"0\" "
        "y=\"0\" width=\"8\" height=\"8\"/></sprite></sprites><elements>"
        "<element type=\"image\" name=\"img\"><sourcesprite>spr</sourcesprite>"
        "<shape type=\"circle\"><radius>" + reach + "</radius></shape></element>"
        "<element type=\"anim\" name=\"anim\"><sprites><sprite>spr</sprite><sprite>spr</sprite>"
        "</sprites><animspeed>1e30</animspeed><animtype>1</animtype></element>"
        "<element type=\"particle\" name=\"dust\"><sourceelement>img</sourceelement>"
        "<direction x=\"" + way + "\" y=\"-" + way + "\"/><lifetime>" + time + "</lifetime>"
        "<emitterdelay>-" + time + "</emitterdelay><particlesize>" + scale + "</particlesize>"
        "</element></elements>"
        "<levels><level name=\"l\"><lvlelements>"
        "<lvlelement name=\"far\"><sourceelement>img</sourceelement><pos x=\"" + reach +
        "\" y=\"-" + reach + "\"/><scale x=\"" + scale + "\" y=\"-" + scale + "\"/><rotation>" +
        n(bv::kLargestRotation) + "</rotation><density>" + n(bv::kLargestDensity) +
        "</density><dyntype>2</dyntype><friction>1e30</friction><restitution>1e30</restitution>"
        "<behaviors><behavior type=\"sinusy\"><range>" + reach + "</range><speed>1e-30</speed>"
        "<phase>1e30</phase></behavior><behavior type=\"zoomto\"><targetfactor>" + scale +
        "</targetfactor><speed>1e30</speed></behavior></behaviors></lvlelement>"
        "<lvlelement name=\"near\"><sourceelement>anim</sourceelement><pos x=\"0\" y=\"0\"/>"
        "<dyntype>0</dyntype><behaviors><behavior type=\"mouseovergrow\"><growfactor>-" + scale +
        "</growfactor><growspeed>1e30</growspeed></behavior><behavior type=\"cosinusx\"><range>-" +
        reach + "</range></behavior><behavior type=\"fadein\"><speed>1e30</speed><delay>-1e30"
        "</delay></behavior></behaviors></lvlelement>"
        "<lvlelement name=\"emitter\"><sourceelement>dust</sourceelement><pos x=\"-" + reach +
        "\" y=\"" + reach + "\"/><lifetime>-" + time + "</lifetime></lvlelement>"
        "</lvlelements></level></levels></scene>");
  BvLevelManager levels(nullptr, true);
  bv::ClearShownMessages();
  // The scene loads first so that the templates named by the level already exist.
  ASSERT_TRUE(levels.LoadScene(path.c_str()));
  ASSERT_TRUE(levels.LoadLevel(0, path.c_str(), true));
  // No out-of-range alert at all may appear for the edge values.
  EXPECT_FALSE(Alerted("Number out of range"));
  BvLevel* level = levels.GetCurrentLevel();
  ASSERT_NE(level, nullptr);
  // All three level elements must survive their edge values.
  for (const char* name : {"far", "near", "emitter"}) EXPECT_NE(level->GetObjectByName(name), nullptr);
  // 300 frames of 16 ms each play about 4.8 seconds, enough for bodies, particles, animation and
  // behaviours to run many times.
  for (int frame = 0; frame < 300; ++frame) levels.RenderCurrentLevel(16.0f, false, false);
  // The level must still be current after all the frames have played.
  EXPECT_NE(levels.GetCurrentLevel(), nullptr);
}

}  // namespace
