#include "engine/platform/kept_file.h"

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <initializer_list>
#include <iterator>
#include <string>
#include <vector>

#include "engine/platform/message_box.h"
#include "support/alerts.h"
#include "support/child_process.h"
#include "support/null_video.h"

namespace {

namespace fs = std::filesystem;

// Longest a child may take (milliseconds).
constexpr int kChildTimeoutMs = 10000;

constexpr bv::KeptFileTexts kTexts = {"test file", "Nothing will be saved.", "The old one stays."};

std::string ReadAll(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), {}};
}

bool IsLink(const fs::path& path) { return fs::is_symlink(fs::symlink_status(path)); }

class KeptFileTest : public ::testing::Test {
 protected:
  void SetUp() override {
    bv::SetMessageBoxMode(bv::MessageBoxMode::Capture);
    bv::ClearShownMessages();
    fs::create_directories(user);
    fs::create_directories(sync);
  }
  void TearDown() override {
    bv::SetMessageBoxMode(bv::DefaultMessageBoxMode());
    bv::ClearShownMessages();
  }
  static std::vector<std::string> Entries(const fs::path& folder) { return bv::test::FolderEntries(folder); }
  static int Alerts(std::initializer_list<std::string> parts) { return bv::test::CountAlerts(parts); }

  fs::path root = bv::test::MakeTempFolder("kept_file");
  fs::path user = root / "user";
  fs::path sync = root / "sync";
  fs::path path = user / "savegame.sav";
};

// A save kept in a synced folder through a link: a damaged one is copied
// beside the link (the link never moves), and the writes after it go to the
// file the link leads to, which stays the one the player syncs.
TEST_F(KeptFileTest, ADamagedFileBehindALinkIsCopiedAndTheLinkStays) {
  struct Case {
    const char* what;
    std::string link;  // what the save's link holds
    const char* chainLink;  // a link in the synced folder the first one leads to
  };
  const Case cases[] = {
      {"absolute link", (sync / "real.sav").string(), nullptr},
      {"relative link", "../sync/real.sav", nullptr},
      {"chain of links", "../sync/middle.sav", "real.sav"},
  };
  for (const Case& c : cases) {
    fs::remove_all(user);
    fs::remove_all(sync);
    fs::create_directories(user);
    fs::create_directories(sync);
    bv::ClearShownMessages();
    std::ofstream(sync / "real.sav") << "damaged";
    if (c.chainLink) fs::create_symlink(c.chainLink, sync / "middle.sav");
    fs::create_symlink(c.link, path);

    bv::KeptFile file(path.string(), kTexts);
    ASSERT_EQ(file.Read(100).status, bv::FileReadStatus::kRead) << c.what;
    ASSERT_TRUE(file.KeepDamaged("a test reason")) << c.what;
    const fs::path kept = bv::DamagedCopyPath(path.string(), 0);
    EXPECT_EQ(fs::symlink_status(kept).type(), fs::file_type::regular) << c.what;
    EXPECT_EQ(ReadAll(kept), "damaged") << c.what;
    EXPECT_EQ(Alerts({path.string(), "a test reason", kept.string()}), 1) << c.what;

    ASSERT_TRUE(file.Write("fresh", 5)) << c.what;
    ASSERT_TRUE(IsLink(path)) << c.what << ": the link became a file";
    EXPECT_EQ(fs::read_symlink(path).string(), c.link) << c.what;
    EXPECT_EQ(ReadAll(sync / "real.sav"), "fresh") << c.what;
    EXPECT_EQ(ReadAll(kept), "damaged") << c.what;
    EXPECT_EQ(Entries(user), (std::vector<std::string>{"savegame.sav", "savegame.sav.bad"}))
        << c.what;
    const std::vector<std::string> synced =
        c.chainLink ? std::vector<std::string>{"middle.sav", "real.sav"}
                    : std::vector<std::string>{"real.sav"};
    EXPECT_EQ(Entries(sync), synced) << c.what << ": something left beside the target";
  }
}

// A link that leads to something that is no file (a named pipe, a folder)
// or into a folder that is not there (a drive not mounted) is neither moved
// nor written through: the player's arrangement stays as it is, the game
// plays on without saving and says so once.
TEST_F(KeptFileTest, ALinkToWhatIsNoFileIsLeftAsItIs) {
  struct Case {
    const char* what;
    const char* held;  // what the link holds
    bool (*make)(const fs::path& at);
    fs::file_type type;
    bv::FileReadStatus status;
    const char* told;
  };
  const Case cases[] = {
      {"named pipe", "../sync/thing",
       [](const fs::path& at) { return mkfifo(at.c_str(), 0644) == 0; }, fs::file_type::fifo,
       bv::FileReadStatus::kNotAFile, "It is a link"},
      {"folder", "../sync/thing", [](const fs::path& at) { return fs::create_directory(at); },
       fs::file_type::directory, bv::FileReadStatus::kNotAFile, "It is a link"},
      {"missing folder", "../unmounted/thing", [](const fs::path&) { return true; },
       fs::file_type::not_found, bv::FileReadStatus::kFailed, "Could not read"},
  };
  for (const Case& c : cases) {
    fs::remove_all(sync / "thing");
    fs::remove(path);
    ASSERT_TRUE(c.make(sync / "thing")) << c.what;
    fs::create_symlink(c.held, path);
    // In a child: a read that blocked on the pipe fails the case, not the run.
    const int result = bv::test::RunInChild(
        [&] {
          bv::ClearShownMessages();
          bv::KeptFile file(path.string(), kTexts);
          if (file.Read(100).status != c.status) return 1;
          if (file.Write("fresh", 5) || !file.AreWritesRefused()) return 2;
          if (Alerts({path.string(), c.told, "Nothing will be saved"}) != 1) return 3;
          return bv::ShownMessages().size() == 1 ? 0 : 4;
        },
        kChildTimeoutMs);
    EXPECT_EQ(result, 0) << c.what << " (-1: blocked; 1: read; 2: written; 3, 4: not told once)";
    ASSERT_TRUE(IsLink(path)) << c.what << ": the link was moved";
    EXPECT_EQ(fs::read_symlink(path).string(), c.held) << c.what;
    EXPECT_EQ(fs::symlink_status(sync / "thing").type(), c.type) << c.what;
    EXPECT_FALSE(fs::exists(root / "unmounted")) << c.what;
    EXPECT_EQ(Entries(user), std::vector<std::string>{"savegame.sav"}) << c.what;
  }
}

// A user folder under a name that is not ASCII (a home folder "josé"): the
// alerts show the path as it is, on stderr as in the box, where the game's
// own words are converted from Latin-1 and a path already UTF-8 must not
// be converted again.
TEST_F(KeptFileTest, AlertsShowPathsAsTheyAre) {
  const std::string name = "jos\xc3\xa9";       // "josé" in UTF-8
  const std::string twice = "jos\xc3\x83\xc2\xa9";  // the same converted again
  const fs::path home = root / name;
  fs::create_directories(home);
  std::ofstream(home / "blocked") << "a file where a folder should be";
  struct Case {
    const char* what;
    fs::path file;
    bool (*act)(bv::KeptFile& file);
    const char* told;
  };
  const Case cases[] = {
      {"a write that fails", home / "blocked" / "savegame.sav",
       [](bv::KeptFile& file) { return !file.Write("x", 1); }, "Could not write"},
      {"a damaged file kept", home / "damaged.sav",
       [](bv::KeptFile& file) { return file.KeepDamaged("a test reason"); }, "kept as"},
  };
  std::ofstream(home / "damaged.sav") << "damaged";
  for (const Case& c : cases) {
    bv::SetMessageBoxMode(bv::MessageBoxMode::Stderr);
    bv::KeptFile file(c.file.string(), kTexts);
    testing::internal::CaptureStderr();
    const bool acted = c.act(file);
    const std::string shown = testing::internal::GetCapturedStderr();
    ASSERT_TRUE(acted) << c.what;
    EXPECT_NE(shown.find("[Alert] "), std::string::npos) << c.what << ": " << shown;
    EXPECT_NE(shown.find(c.told), std::string::npos) << c.what << ": " << shown;
    EXPECT_NE(shown.find(c.file.string()), std::string::npos) << c.what << ": " << shown;
    EXPECT_EQ(shown.find(twice), std::string::npos) << c.what << ": converted twice: " << shown;
  }
}

}  // namespace
