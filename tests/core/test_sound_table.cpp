#include <gtest/gtest.h>

#include <memory>
#include <set>
#include <string>
#include <vector>

#include "engine/sound/sound_backend.h"
#include "engine/sound/sound_manager.h"
#include "game/core/sound_table.h"

namespace {

// Records every open and every play, per opened object.
struct SoundLog {
  std::vector<std::string> opened;  // "<path> stream|memory|single|multiple"
  std::vector<int> plays;           // index into opened, per Play
  std::vector<int> prepared;        // index into opened, per Prepare
};

class FakeStream : public bv::SoundStream {
 public:
  FakeStream(SoundLog* log, int id) : m_Log(log), m_Id(id) {}
  void Play() override {
    m_Log->plays.push_back(m_Id);
    m_Playing = true;
  }
  void Stop() override { m_Playing = false; }
  void SetRepeat(bool) override {}
  void SetVolume(float) override {}
  bool IsPlaying() const override { return m_Playing; }

 private:
  SoundLog* m_Log;
  int m_Id;
  bool m_Playing = false;
};

class FakeEffect : public bv::SoundEffect {
 public:
  FakeEffect(SoundLog* log, int id) : m_Log(log), m_Id(id) {}
  void Play() override { m_Log->plays.push_back(m_Id); }
  void Stop() override {}
  void SetVolume(float) override {}
  void Prepare() override { m_Log->prepared.push_back(m_Id); }

 private:
  SoundLog* m_Log;
  int m_Id;
};

class FakeBackend : public bv::SoundBackend {
 public:
  explicit FakeBackend(SoundLog* log) : m_Log(log) {}
  std::unique_ptr<bv::SoundStream> OpenStream(const std::string& path, bool streamed) override {
    m_Log->opened.push_back(path + (streamed ? " stream" : " memory"));
    return std::make_unique<FakeStream>(m_Log, int(m_Log->opened.size()) - 1);
  }
  std::unique_ptr<bv::SoundEffect> OpenEffect(const std::string& path, bool multiple) override {
    m_Log->opened.push_back(path + (multiple ? " multiple" : " single"));
    return std::make_unique<FakeEffect>(m_Log, int(m_Log->opened.size()) - 1);
  }

 private:
  SoundLog* m_Log;
};

class SoundTableTest : public ::testing::Test {
 protected:
  void SetUp() override {
    manager = std::make_unique<BvSoundManager>(std::make_unique<FakeBackend>(&log));
    RegisterGameSounds(*manager);
  }
  int IndexOf(const std::string& entry) const {
    for (size_t i = 0; i < log.opened.size(); ++i)
      if (log.opened[i] == entry) return int(i);
    return -1;
  }
  SoundLog log;
  std::unique_ptr<BvSoundManager> manager;
};

TEST_F(SoundTableTest, RegistersEveryRowInOrderWithItsKind) {
  int rows = 0;
  const BvSoundTableRow* table = GetSoundTable(&rows);
  ASSERT_EQ(rows, 52);
  // The first opens, in table order.
  ASSERT_GE(log.opened.size(), 3u);
  EXPECT_EQ(log.opened[0], "data/sounds/intro.ogg stream");
  EXPECT_EQ(log.opened[1], "data/sounds/quorvel.ogg stream");
  EXPECT_EQ(log.opened[2], "data/sounds/musichidden.ogg stream");
  struct Case { const char* entry; };
  for (Case c : {Case{"data/sounds/item_fall.ogg multiple"}, Case{"data/sounds/match.ogg multiple"},
                 Case{"data/sounds/guiclick.ogg single"}, Case{"data/sounds/warning.wav stream"},
                 Case{"data/sounds/explo1.ogg multiple"}, Case{"data/sounds/wordfound.ogg single"}})
    EXPECT_GE(IndexOf(c.entry), 0) << c.entry;
  for (int i = 0; i < rows; ++i) EXPECT_TRUE(manager->HasSound(table[i].name)) << table[i].name;
  // "freeze" is a pool of three separately opened copies.
  int freezeCopies = 0;
  for (const std::string& entry : log.opened) freezeCopies += entry == "data/sounds/freeze.wav memory";
  EXPECT_EQ(freezeCopies, 3);
}

// What a dialog plays as it opens or counts up is decoded ahead (a dialog
// opens in the middle of play); nothing else is, which keeps the other
// samples out of memory until their first play.
TEST_F(SoundTableTest, OnlyTheDialogsSoundsAreDecodedAhead) {
  std::set<std::string> prepared;
  for (int id : log.prepared) prepared.insert(log.opened.at(size_t(id)));
  const std::set<std::string> expected = {
      "data/sounds/guimove.ogg single",   "data/sounds/guiclick.ogg single",
      "data/sounds/guimouseover.ogg single", "data/sounds/achieve.ogg single",
      "data/sounds/timesup.ogg single",   "data/sounds/tuto.ogg single",
      "data/sounds/guicourt.ogg single",  "data/sounds/guilong.ogg single",
      "data/sounds/explo1.ogg multiple"};
  EXPECT_EQ(prepared, expected);
}

TEST_F(SoundTableTest, SecondChainburnLeavesTheFirst) {
  int chainburnOpens = 0;
  for (const std::string& entry : log.opened)
    chainburnOpens += entry.rfind("data/sounds/chainburn.ogg", 0) == 0;
  // The second registration may open the file, but the first stays registered.
  const int first = IndexOf("data/sounds/chainburn.ogg single");
  ASSERT_GE(first, 0);
  log.plays.clear();
  manager->PlaySound("chainburn", false, 1.0f);
  ASSERT_EQ(log.plays.size(), 1u);
  EXPECT_EQ(log.plays[0], first) << "opens of chainburn: " << chainburnOpens;
}

TEST_F(SoundTableTest, FreezeFourthPlayReusesFirstCopy) {
  std::vector<int> copies;
  for (size_t i = 0; i < log.opened.size(); ++i)
    if (log.opened[i] == "data/sounds/freeze.wav memory") copies.push_back(int(i));
  ASSERT_EQ(copies.size(), 3u);
  log.plays.clear();
  for (int i = 0; i < 4; ++i) manager->PlaySound("freeze", false, 1.0f);
  ASSERT_EQ(log.plays.size(), 4u);
  // Copies 1, 2, 0, then copy 1 again.
  EXPECT_EQ(log.plays[0], copies[1]);
  EXPECT_EQ(log.plays[1], copies[2]);
  EXPECT_EQ(log.plays[2], copies[0]);
  EXPECT_EQ(log.plays[3], copies[1]);
}

// Every name the game plays, the file it plays and how it is opened: the
// five music tracks, the intro jingle and the looping warning streamed; a
// pool of three "freeze" copies; sounds that may overlap with several
// voices; every other one a single voice.
TEST_F(SoundTableTest, EveryNamePlaysItsOwnFile) {
  struct Row {
    const char* name;
    const char* file;
    const char* how;  // "stream", "single", "multiple" or "3 copies"
  };
  const Row rows[] = {
      {"intro", "intro.ogg", "stream"}, {"musicintro", "quorvel.ogg", "stream"},
      {"musichidden", "musichidden.ogg", "stream"}, {"musicswap", "musicswap.ogg", "stream"},
      {"musicswap2", "musicswap2.ogg", "stream"}, {"musicmap", "musicmap.ogg", "stream"},
      {"guimove", "guimove.ogg", "single"}, {"guiclick", "guiclick.ogg", "single"},
      {"guimouseover", "guimouseover.ogg", "single"}, {"guistartplay", "guistartplay.ogg", "single"},
      {"fall", "item_fall.ogg", "multiple"}, {"match", "match.ogg", "multiple"},
      {"locked", "locked.ogg", "single"}, {"chaine", "chaine.ogg", "single"},
      {"break1", "break1.ogg", "single"}, {"matchauto", "matchauto.ogg", "single"},
      {"matchauto2", "matchauto2.ogg", "single"}, {"matchauto3", "matchauto3.ogg", "single"},
      {"matchauto4", "matchauto4.ogg", "single"}, {"match4", "match4.ogg", "single"},
      {"nomoremoves", "nomoremoves.ogg", "single"}, {"hint", "hint.ogg", "single"},
      {"achieve", "achieve.ogg", "single"}, {"layout", "layout.ogg", "single"},
      {"monsterappear", "monsterappear.ogg", "single"}, {"effectmonster", "effectmonster.ogg", "single"},
      {"effectmonsterbat", "effectmonsterbat.ogg", "single"}, {"hitmonster", "hitmonster.ogg", "single"},
      {"monsterdie", "monsterdie.ogg", "single"}, {"sortappear", "sortappear.ogg", "single"},
      {"electric", "electric.ogg", "single"}, {"sortlaunch", "sortlaunch.ogg", "single"},
      {"endgame", "endgame.ogg", "single"}, {"timesup", "timesup.ogg", "single"},
      {"clickfail", "clickfail.ogg", "single"}, {"hintactive", "hintactive.ogg", "single"},
      {"explo1", "explo1.ogg", "multiple"}, {"freeze", "freeze.wav", "3 copies"},
      {"freeluminos", "freeluminos.ogg", "multiple"}, {"exploglace", "exploglace.ogg", "multiple"},
      {"explobig", "explobig.ogg", "single"}, {"fallbomb", "fallbomb.ogg", "single"},
      {"chainburn", "chainburn.ogg", "single"}, {"fizzle", "fizzle.ogg", "single"},
      {"guicourt", "guicourt.ogg", "single"}, {"guilong", "guilong.ogg", "single"},
      {"tuto", "tuto.ogg", "single"}, {"warning", "warning.wav", "stream"},
      {"excellent", "excellent.ogg", "single"}, {"arrowmove", "arrowmove.ogg", "single"},
      {"wordfound", "wordfound.ogg", "single"},
  };
  std::vector<std::string> expected;
  for (const Row& row : rows) {
    const std::string path = std::string("data/sounds/") + row.file;
    if (std::string(row.how) == "3 copies") {
      expected.insert(expected.end(), 3, path + " memory");
    } else {
      expected.push_back(path + " " + row.how);
    }
  }
  EXPECT_EQ(log.opened, expected);
  for (const Row& row : rows) {
    ASSERT_TRUE(manager->HasSound(row.name)) << row.name;
    log.plays.clear();
    manager->PlaySound(row.name, false, 1.0f);
    ASSERT_EQ(log.plays.size(), 1u) << row.name;
    const std::string played = log.opened.at(log.plays[0]);
    EXPECT_EQ(played.substr(0, played.find(' ')), std::string("data/sounds/") + row.file) << row.name;
  }
}

}  // namespace
