/*
 * Loads a language XML file into the global table and reads its texts back by code. The fixture
 * captures message boxes so that alerts can be counted, and writes each test's XML into a fresh
 * temporary folder. It also clears the global table after each test, so no load carries over into
 * the next.
 */
#include "engine/resources/lang_table.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "engine/platform/message_box.h"
#include "support/null_video.h"

namespace fs = std::filesystem;

namespace {

class LangTableTest : public ::testing::Test {
 protected:
  void SetUp() override {
    bv::SetMessageBoxMode(bv::MessageBoxMode::Capture);
    bv::ClearShownMessages();
    dir = bv::test::MakeTempFolder("qv_lang");
  }
  void TearDown() override {
    g_LangTable.Clear();
    std::error_code ignored;
    fs::remove_all(dir, ignored);
  }
  std::string Write(const std::string& bytes) {
    const fs::path path = dir / "lang.xml";
    std::ofstream(path, std::ios::binary) << bytes;
    return path.string();
  }
  // Counts the captured alerts whose text matches exactly, trailing newline included.
  size_t Alerts(const std::string& text) const {
    size_t count = 0;
    for (const auto& message : bv::ShownMessages()) {
      count += message.caption == "Alert" && message.text == text;
    }
    return count;
  }
  fs::path dir;
};

TEST_F(LangTableTest, LoadsTextsByCodeAndReadsThemBack) {
  const std::string longText(600, 'y');
  const std::string file = Write(
      "<language>\n"
      "  <text code=\"hello\">Hello &amp; welcome</text>\n"
      "  <TEXT CODE=\"caps\">Caf\xE9</TEXT>\n"
      "  <other code=\"ignored\">no</other>\n"
      "  <text code=\"hello\">second</text>\n"
      "  <text code=\"long\">" + longText + "</text>\n"
      "  <text>no code</text>\n"
      "</language>\n");
  ASSERT_TRUE(g_LangTable.LoadLang(file.c_str()));
  EXPECT_EQ(Alerts("TRYING TO ADD EXISTING OBJECT, DELETED! hello\n"), 1u);
  // Four entries are counted: hello, caps, long and the one without a code; the second hello and
  // the non-text element are left out.
  EXPECT_EQ(g_LangTable.GetCount(), 4u);

  EXPECT_STREQ(GetText("hello"), L"Hello & welcome") << "the first entry stays";
  // Tag and attribute names match in any case, and the Latin-1 byte 0xE9 becomes the wide é, while
  // GetTextA keeps the byte.
  EXPECT_STREQ(GetText("caps"), L"Caf\u00E9");
  EXPECT_STREQ(g_LangTable.GetLang("caps")->GetTextA(), "Caf\xE9");
  EXPECT_STREQ(GetText(""), L"no code");
  const BvLang* lang = g_LangTable.GetLang("long");
  EXPECT_EQ(std::string(lang->GetTextA()), longText);
  // The wide text holds only 499 of the 600 characters, while the narrow text keeps them all.
  EXPECT_EQ(std::wstring(lang->GetText()), std::wstring(499, L'y'));
  EXPECT_STREQ(lang->GetClassName(), "BvLang");
}

TEST_F(LangTableTest, MissingKeysYieldUndefinedAndAnAlertEveryTime) {
  ASSERT_TRUE(g_LangTable.LoadLang(Write("<l><text code=\"Key\">v</text></l>").c_str()));
  EXPECT_STREQ(GetText("key"), L"undefined") << "keys are case-sensitive";
  EXPECT_STREQ(GetText("key"), L"undefined");
  EXPECT_EQ(Alerts("GetObjectByName, Object not found : key"), 2u);
  EXPECT_STREQ(GetText("Key"), L"v");
}

TEST_F(LangTableTest, FileWithoutEntriesOrWithoutChildren) {
  BvLangList list;
  EXPECT_TRUE(list.LoadLang(Write("<l><item code=\"a\">x</item></l>").c_str()))
      << "children that are not texts still count as content";
  EXPECT_TRUE(list.IsEmpty());
  // A root with only text and no child elements fails, as does a file that is not there.
  EXPECT_FALSE(list.LoadLang(Write("<l>only text</l>").c_str()));
  EXPECT_FALSE(list.LoadLang((dir / "absent.xml").c_str()));
  EXPECT_TRUE(list.IsEmpty());
}

}  // namespace
