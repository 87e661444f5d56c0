#include "engine/platform/damaged_copies.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <set>
#include <string>
#include <vector>

#include "support/child_process.h"
#include "support/null_video.h"

namespace {

namespace fs = std::filesystem;

// Longest a game keeping its copy may take (milliseconds).
constexpr int kChildTimeoutMs = 20000;

std::string ReadAll(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), {}};
}

void WriteAll(const std::string& path, const std::string& content) {
  std::ofstream(path, std::ios::binary) << content;
}

// A whole copy under a temporary name beside the kept ones, as a game makes
// it before it takes its place.
std::string Stage(const std::string& path, const std::string& content) {
  std::string name = bv::StagedCopyStart(path) + "XXXXXX";
  const int fd = mkstemp(name.data());
  EXPECT_GE(fd, 0);
  EXPECT_EQ(write(fd, content.data(), content.size()), ssize_t(content.size()));
  close(fd);
  return name;
}

TEST(DamagedCopies, TheNewCopyIsTheNewestAndTheOthersMoveUpOneAge) {
  const std::string path = bv::test::MakeTempFolder("copies_order") + "/savegame.sav";
  for (int n = 0; n < 7; ++n) {
    int error = 0;
    ASSERT_TRUE(bv::KeepAsNewestCopy(path, Stage(path, "copy " + std::to_string(n)), &error))
        << "copy " << n << ": " << error;
  }
  for (int age = 0; age < bv::kKeptDamagedCopies; ++age) {
    EXPECT_EQ(ReadAll(bv::DamagedCopyPath(path, age)), "copy " + std::to_string(6 - age))
        << "age " << age;
  }
  EXPECT_FALSE(fs::exists(bv::DamagedCopyPath(path, bv::kKeptDamagedCopies)));
  size_t entries = 0;
  for ([[maybe_unused]] const auto& entry : fs::directory_iterator(fs::path(path).parent_path()))
    ++entries;
  EXPECT_EQ(entries, size_t(bv::kKeptDamagedCopies)) << "no temporary left";
}

// Games started at once each keep a copy of the same damaged file: however
// their steps interleave, no game's copy replaces another's, and what is
// kept is what one game after the other would have kept: the new copies in
// the newest places, then the older ones in their order, the oldest
// dropped.
TEST(DamagedCopies, GamesKeepingCopiesAtOnceLoseNone) {
  struct Case {
    int games;
    int keptBefore;
  };
  constexpr int kRounds = 25;
  for (Case c : {Case{2, 5}, Case{3, 5}, Case{4, 2}, Case{2, 0}}) {
    for (int round = 0; round < kRounds; ++round) {
      const std::string what = std::to_string(c.games) + " games, " +
                               std::to_string(c.keptBefore) + " kept, round " +
                               std::to_string(round);
      const std::string folder = bv::test::MakeTempFolder("copies_race");
      const std::string path = folder + "/savegame.sav";
      for (int age = 0; age < c.keptBefore; ++age)
        WriteAll(bv::DamagedCopyPath(path, age), "old " + std::to_string(age));
      // Every game waits at the start line until the pipe closes.
      int start[2];
      ASSERT_EQ(pipe(start), 0);
      std::vector<pid_t> games;
      for (int g = 0; g < c.games; ++g) {
        const std::string staged = Stage(path, "new " + std::to_string(g));
        const pid_t pid = fork();
        if (pid == 0) {
          close(start[1]);
          char byte;
          if (read(start[0], &byte, 1) != 0) _exit(3);
          int error = 0;
          _exit(bv::KeepAsNewestCopy(path, staged, &error) ? 0 : 1);
        }
        games.push_back(pid);
      }
      close(start[0]);
      close(start[1]);
      for (pid_t pid : games)
        ASSERT_EQ(bv::test::WaitForExit(pid, kChildTimeoutMs), 0) << what << ": a copy failed";

      std::set<std::string> newest;
      std::vector<std::string> older;
      for (int age = 0; age < bv::kKeptDamagedCopies; ++age) {
        const std::string copy = ReadAll(bv::DamagedCopyPath(path, age));
        if (age < c.games) newest.insert(copy);
        else if (!copy.empty()) older.push_back(copy);
      }
      std::set<std::string> made;
      for (int g = 0; g < c.games; ++g) made.insert("new " + std::to_string(g));
      ASSERT_EQ(newest, made) << what << ": a new copy was lost or moved too far";
      std::vector<std::string> expected;
      for (int age = 0; age < c.keptBefore && age + c.games < bv::kKeptDamagedCopies; ++age)
        expected.push_back("old " + std::to_string(age));
      ASSERT_EQ(older, expected) << what << ": the older copies";
      size_t entries = 0;
      for ([[maybe_unused]] const auto& entry : fs::directory_iterator(folder)) ++entries;
      ASSERT_EQ(entries, made.size() + expected.size()) << what << ": a temporary left";
      fs::remove_all(folder);
    }
  }
}

}  // namespace
