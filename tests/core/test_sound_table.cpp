// The game's sound table: every name registered, each playing its own file
// from the built data, the music streamed, the pools taking turns, and what
// the dialogs play as they open decoded ahead.
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <map>
#include <memory>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "engine/sound/sound_backend.h"
#include "engine/sound/sound_manager.h"
#include "game/core/achievement.h"
#include "game/core/sound_table.h"
#include "support/dialog_world.h"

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

// The rows of the table, each name once (its first row: a second
// registration of a name changes nothing).
std::vector<BvSoundTableRow> NamedRows() {
  int rows = 0;
  const BvSoundTableRow* table = GetSoundTable(&rows);
  std::vector<BvSoundTableRow> named;
  std::set<std::string> seen;
  for (int i = 0; i < rows; ++i)
    if (seen.insert(table[i].name).second) named.push_back(table[i]);
  return named;
}

// Every name is registered and plays the file of its row, and no file is
// played under two names: a name played by mistake for another would sound
// the same and go unnoticed.
TEST_F(SoundTableTest, EveryNamePlaysItsOwnFile) {
  const std::vector<BvSoundTableRow> rows = NamedRows();
  ASSERT_GT(rows.size(), 40u) << "the game's sounds";
  std::map<std::string, std::string> nameOfFile;
  for (const BvSoundTableRow& row : rows) {
    ASSERT_TRUE(manager->HasSound(row.name)) << row.name;
    log.plays.clear();
    manager->PlaySound(row.name, false, 1.0f);
    ASSERT_EQ(log.plays.size(), 1u) << row.name;
    const std::string played = log.opened.at(size_t(log.plays[0]));
    EXPECT_EQ(played.substr(0, played.find(' ')), std::string("data/sounds/") + row.file) << row.name;
    const auto [other, fresh] = nameOfFile.emplace(row.file, row.name);
    EXPECT_TRUE(fresh) << row.file << " plays as both " << other->second << " and " << row.name;
  }
}

// Every file the table names is in the built data.
TEST_F(SoundTableTest, EveryNamesFileIsInTheBuiltData) {
  for (const BvSoundTableRow& row : NamedRows())
    EXPECT_TRUE(std::filesystem::is_regular_file(std::string(QV_BUILD_DIR) + "/data/sounds/" + row.file))
        << row.name << ": " << row.file;
}

// The music, the opening jingle and the board's looping alarm are streamed
// from their files rather than held in memory.
TEST_F(SoundTableTest, TheMusicStreams) {
  int music = 0;
  for (const BvSoundTableRow& row : NamedRows()) {
    const std::string name = row.name;
    if (name.rfind("music", 0) != 0 && name != "intro" && name != "warning") continue;
    ++music;
    log.plays.clear();
    manager->PlaySound(row.name, false, 1.0f);
    ASSERT_EQ(log.plays.size(), 1u) << row.name;
    const std::string played = log.opened.at(size_t(log.plays[0]));
    EXPECT_EQ(played.substr(played.find(' ') + 1), "stream") << row.name;
  }
  EXPECT_GE(music, 5) << "the screens' music";
}

// The sounds the board plays several at once (pieces falling and matching
// together, explosions, freed creatures, ice) overlap rather than cut each
// other off.
TEST_F(SoundTableTest, SoundsPlayedSeveralAtOnceOverlap) {
  for (const char* name : {"fall", "match", "explo1", "freeluminos", "exploglace"}) {
    log.plays.clear();
    manager->PlaySound(name, false, 1.0f);
    ASSERT_EQ(log.plays.size(), 1u) << name;
    const std::string played = log.opened.at(size_t(log.plays[0]));
    EXPECT_EQ(played.substr(played.find(' ') + 1), "multiple") << name;
  }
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

// Every sound a dialog plays as it opens, counts up and runs its first
// seconds was decoded ahead of its first play: a dialog opens in the middle
// of play, and its first frames must not wait for a decoding.
class DialogSoundsTest : public bv::test::DialogTest {};

TEST_F(DialogSoundsTest, EverySoundADialogPlaysAsItOpensWasPreparedBeforeItsFirstPlay) {
  std::map<int, std::string> levels;
  for (int n = 0; n <= 10; ++n) levels[n] = PanelWithButtons({"btnok"});
  WriteGlobal(levels);
  BvAchievement achievement;
  std::strcpy(achievement.id, "achievefreed");
  const intptr_t arguments[] = {0, 0, 0, 0, 0, reinterpret_cast<intptr_t>(scene), reinterpret_cast<intptr_t>(scene),
                                reinterpret_cast<intptr_t>(&achievement), 1, 0, 0};
  bv::FakeSoundBackend& sounds = *world.sounds();
  std::set<std::string> heard;
  for (int n = 0; n <= 10; ++n) {
    world.game()->SetGuiMode(0);
    const size_t from = sounds.log->size();
    world.game()->ShowGui(n, 2, arguments[n]);
    Frames(250);  // five seconds
    for (size_t i = from; i < sounds.log->size(); ++i) {
      std::istringstream line((*sounds.log)[i]);
      std::string what;
      size_t object = 0;
      line >> what >> object;
      if (what != "play" || !sounds.At(object).effect) continue;
      heard.insert(sounds.At(object).path);
      bool prepared = false;
      for (size_t j = 0; j < i; ++j) prepared = prepared || (*sounds.log)[j] == "prepare " + std::to_string(object);
      EXPECT_TRUE(prepared) << "dialog " << n << " plays " << sounds.At(object).path << " undecoded";
    }
  }
  EXPECT_GE(heard.size(), 5u) << "the dialogs' openings and count-ups are heard";
}

}  // namespace
