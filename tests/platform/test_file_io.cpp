#include "engine/platform/file_io.h"

#include <gtest/gtest.h>

#include <signal.h>
#include <sys/resource.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <utility>
#include <vector>

#include "support/child_process.h"
#include "support/null_video.h"

namespace {

namespace fs = std::filesystem;

// Longest a child may take (milliseconds).
constexpr int kChildTimeoutMs = 10000;

std::string ReadAll(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), {}};
}

// Names in the folder other than the ones given.
std::vector<std::string> OtherEntries(const fs::path& folder, std::vector<std::string> known) {
  std::vector<std::string> others;
  for (const fs::directory_entry& entry : fs::directory_iterator(folder)) {
    const std::string name = entry.path().filename().string();
    if (std::find(known.begin(), known.end(), name) == known.end()) others.push_back(name);
  }
  return others;
}

TEST(FileIo, ReplacesAndReadsBackAPrefix) {
  const fs::path folder = bv::test::MakeTempFolder("file_io");
  const fs::path path = folder / "data.bin";
  const std::string first = "first version";
  ASSERT_TRUE(bv::WriteFileReplacing(path, first.data(), first.size()));
  const std::string second = "second";
  ASSERT_TRUE(bv::WriteFileReplacing(path, second.data(), second.size()));

  bv::FilePrefix read = bv::ReadRegularFilePrefix(path, 100);
  ASSERT_EQ(read.status, bv::FileReadStatus::kRead);
  EXPECT_EQ(std::string(read.bytes.begin(), read.bytes.end()), "second");
  EXPECT_FALSE(read.longer);
  read = bv::ReadRegularFilePrefix(path, 3);
  EXPECT_EQ(std::string(read.bytes.begin(), read.bytes.end()), "sec");
  EXPECT_TRUE(read.longer);
  read = bv::ReadRegularFilePrefix(path, 6);
  EXPECT_FALSE(read.longer) << "exactly the size asked for";
  EXPECT_TRUE(OtherEntries(folder, {"data.bin"}).empty()) << "no temporary left behind";
}

// Whatever is at the path, the read answers at once: a named pipe with no
// writer would hold a plain open for ever, so each read runs in a child
// that must end in time.
TEST(FileIo, OnlyRegularFilesAreReadAndNothingBlocks) {
  const fs::path folder = bv::test::MakeTempFolder("file_io_kinds");
  const fs::path pipe = folder / "pipe";
  ASSERT_EQ(mkfifo(pipe.c_str(), 0644), 0);
  fs::create_directory(folder / "folder");
  fs::create_symlink(pipe, folder / "link_to_pipe");
  std::ofstream(folder / "file") << "abc";
  std::ofstream(folder / "empty");
  // A socket cannot even be opened.
  const int sock = socket(AF_UNIX, SOCK_STREAM, 0);
  ASSERT_GE(sock, 0);
  sockaddr_un address{};
  address.sun_family = AF_UNIX;
  const std::string socketPath = (folder / "socket").string();
  ASSERT_LT(socketPath.size(), sizeof address.sun_path);
  std::strcpy(address.sun_path, socketPath.c_str());
  ASSERT_EQ(bind(sock, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);

  struct Case {
    const char* name;
    bv::FileReadStatus status;
    size_t size;
  };
  for (Case c : {Case{"file", bv::FileReadStatus::kRead, 3},
                 Case{"empty", bv::FileReadStatus::kRead, 0},
                 Case{"missing", bv::FileReadStatus::kMissing, 0},
                 Case{"pipe", bv::FileReadStatus::kNotAFile, 0},
                 Case{"link_to_pipe", bv::FileReadStatus::kNotAFile, 0},
                 Case{"folder", bv::FileReadStatus::kNotAFile, 0},
                 Case{"socket", bv::FileReadStatus::kNotAFile, 0}}) {
    const fs::path path = folder / c.name;
    const int result = bv::test::RunInChild(
        [&] {
          const bv::FilePrefix read = bv::ReadRegularFilePrefix(path, 10);
          return int(read.status) * 16 + int(read.bytes.size());
        },
        kChildTimeoutMs);
    ASSERT_NE(result, -1) << c.name << ": the read blocked or crashed";
    EXPECT_EQ(result / 16, int(c.status)) << c.name;
    EXPECT_EQ(result % 16, int(c.size)) << c.name;
  }
  close(sock);
}

// Run as an ordinary user (root reads anything).
TEST(FileIo, AFileThatCannotBeOpenedIsAFailureNotAMissingFile) {
  const fs::path folder = bv::test::MakeTempFolder("file_io_locked");
  ASSERT_EQ(chmod(folder.c_str(), 0755), 0);
  const fs::path path = folder / "locked";
  std::ofstream(path) << "kept";
  ASSERT_EQ(chmod(path.c_str(), 0), 0);
  const int result = bv::test::RunUnprivileged(
      [&] {
        const bv::FilePrefix read = bv::ReadRegularFilePrefix(path, 10);
        return read.status == bv::FileReadStatus::kFailed && read.error == EACCES ? 0 : 1;
      },
      kChildTimeoutMs);
  ASSERT_NE(result, bv::test::kPrivilegesKept) << "the child could not give up root";
  EXPECT_EQ(result, 0);
}

TEST(FileIo, WriteFailuresReportTheirErrorAndKeepTheOldFile) {
  const fs::path folder = bv::test::MakeTempFolder("file_io_fail");
  // A file where the folder would be made.
  std::ofstream(folder / "no") << "x";
  int error = 0;
  EXPECT_FALSE(bv::WriteFileReplacing(folder / "no" / "such" / "file", "x", 1, &error));
  EXPECT_EQ(error, ENOTDIR);
  // A missing folder is made.
  EXPECT_TRUE(bv::WriteFileReplacing(folder / "new" / "file", "x", 1, &error));
  EXPECT_EQ(error, 0);

  // A full disk, as a file size limit: the write stops part way.
  const fs::path path = folder / "data.bin";
  const std::string old = "the old content";
  ASSERT_TRUE(bv::WriteFileReplacing(path, old.data(), old.size()));
  const int result = bv::test::RunInChild(
      [&] {
        signal(SIGXFSZ, SIG_IGN);
        const rlimit limit{100, 100};
        if (setrlimit(RLIMIT_FSIZE, &limit) != 0) return 2;
        const std::vector<char> big(1000, 'n');
        int failure = 0;
        if (bv::WriteFileReplacing(path, big.data(), big.size(), &failure)) return 1;
        return failure == EFBIG ? 0 : 3;
      },
      kChildTimeoutMs);
  EXPECT_EQ(result, 0) << "1: reported as written, 3: another error";
  EXPECT_EQ(ReadAll(path), old);
  EXPECT_TRUE(OtherEntries(folder, {"no", "new", "data.bin"}).empty()) << "no temporary left";
}

// Writers that shared one temporary name truncated and renamed each other's
// half-written files: with a temporary of its own, every write succeeds and
// a reader only ever sees one writer's bytes, whole.
TEST(FileIo, RacingWritersNeverLeaveATornFile) {
  const fs::path folder = bv::test::MakeTempFolder("file_io_race");
  const fs::path path = folder / "data.bin";
  constexpr int kWriters = 4, kWrites = 40;
  constexpr size_t kSize = 256 * 1024;
  std::vector<pid_t> writers;
  for (int w = 0; w < kWriters; ++w) {
    const pid_t pid = fork();
    if (pid == 0) {
      const std::vector<char> content(kSize, char('a' + w));
      int failed = 0;
      for (int i = 0; i < kWrites; ++i)
        if (!bv::WriteFileReplacing(path, content.data(), content.size())) ++failed;
      _exit(failed > 0 ? 1 : 0);
    }
    writers.push_back(pid);
  }
  int torn = 0, reads = 0;
  for (int i = 0; i < 200; ++i) {
    const std::string seen = ReadAll(path);
    if (seen.empty()) continue;
    ++reads;
    if (seen.size() != kSize || seen.find_first_not_of(seen[0]) != std::string::npos) ++torn;
  }
  for (pid_t pid : writers) EXPECT_EQ(bv::test::WaitForExit(pid, 60000), 0) << "a write failed";
  EXPECT_EQ(torn, 0) << "of " << reads << " reads";
  const std::string last = ReadAll(path);
  EXPECT_EQ(last.size(), kSize);
  EXPECT_TRUE(OtherEntries(folder, {"data.bin"}).empty()) << "no temporary left";
}

// A save kept in a synced folder through a symbolic link stays a link after
// every write: the new bytes go to the file the link leads to (through
// relative links and chains), nothing is left beside either, and a link
// that cannot be followed is left as it is.
TEST(FileIo, WritesGoThroughLinksAndLeaveThemLinks) {
  struct Case {
    const char* what;
    // Links made in order: {link, what it holds}, relative to the folder.
    std::vector<std::pair<std::string, std::string>> links;
    // The file the save's link leads to, relative to the folder ("" when
    // the write must fail).
    const char* target;
    int error;  // errno of a failed write
  };
  const Case cases[] = {
      {"absolute link", {{"user/save", "@/sync/real"}}, "sync/real", 0},
      {"relative link", {{"user/save", "../sync/real"}}, "sync/real", 0},
      {"chain of links",
       {{"sync/middle", "real"}, {"user/save", "../sync/middle"}},
       "sync/real",
       0},
      {"link to a missing file", {{"user/save", "../sync/new"}}, "sync/new", 0},
      {"link into a missing folder", {{"user/save", "../unmounted/real"}}, "", ENOENT},
      {"loop", {{"user/other", "save"}, {"user/save", "other"}}, "", ELOOP},
  };
  for (const Case& c : cases) {
    const fs::path folder = bv::test::MakeTempFolder("file_io_links");
    fs::create_directories(folder / "user");
    fs::create_directories(folder / "sync");
    std::ofstream(folder / "sync" / "real") << "old";
    for (const auto& [link, to] : c.links) {
      const std::string held = to[0] == '@' ? (folder / to.substr(2)).string() : to;
      fs::create_symlink(held, folder / link);
    }
    const fs::path save = folder / "user" / "save";
    const std::string before = fs::read_symlink(save).string();
    const std::string bytes = "new content";
    int error = 0;
    const bool written = bv::WriteFileReplacing(save, bytes.data(), bytes.size(), &error);
    EXPECT_EQ(written, c.error == 0) << c.what;
    EXPECT_EQ(error, c.error) << c.what;
    ASSERT_TRUE(fs::is_symlink(save)) << c.what << ": the link became a file";
    EXPECT_EQ(fs::read_symlink(save).string(), before) << c.what;
    if (written) {
      EXPECT_EQ(ReadAll(folder / c.target), bytes) << c.what;
    }
    if (c.target != std::string("sync/real")) {
      EXPECT_EQ(ReadAll(folder / "sync" / "real"), "old") << c.what << ": another file written";
    }
    EXPECT_FALSE(fs::exists(folder / "unmounted")) << c.what << ": no folder made on the far side";
    EXPECT_TRUE(OtherEntries(folder / "sync", {"real", "new", "middle"}).empty())
        << c.what << ": a temporary left";
    EXPECT_TRUE(OtherEntries(folder / "user", {"save", "other"}).empty()) << c.what;
  }
}

// Each step that moves a kept copy must refuse to replace one: a rename that
// replaced would drop a copy another game had just put there.
TEST(FileIo, RenameWithoutReplacingNeverReplaces) {
  struct Case {
    const char* what;
    void (*makeFrom)(const fs::path&);
    void (*makeTo)(const fs::path&);  // null: nothing there
  };
  auto file = [](const fs::path& at) { std::ofstream(at) << at.filename().string(); };
  auto folder = [](const fs::path& at) { fs::create_directory(at); };
  auto pipe = [](const fs::path& at) { mkfifo(at.c_str(), 0644); };
  const Case cases[] = {
      {"file to a free name", file, nullptr},
      {"folder to a free name", folder, nullptr},
      {"file onto a file", file, file},
      {"folder onto an empty folder", folder, folder},
      {"pipe onto a file", pipe, file},
  };
  for (const Case& c : cases) {
    const fs::path dir = bv::test::MakeTempFolder("file_io_noreplace");
    c.makeFrom(dir / "from");
    if (c.makeTo) c.makeTo(dir / "to");
    const fs::file_type fromType = fs::symlink_status(dir / "from").type();
    const fs::file_type toType = fs::symlink_status(dir / "to").type();
    int error = 0;
    const bool renamed = bv::RenameWithoutReplacing(dir / "from", dir / "to", &error);
    if (c.makeTo == nullptr) {
      EXPECT_TRUE(renamed) << c.what;
      EXPECT_FALSE(fs::exists(fs::symlink_status(dir / "from"))) << c.what;
      EXPECT_EQ(fs::symlink_status(dir / "to").type(), fromType) << c.what;
    } else {
      EXPECT_FALSE(renamed) << c.what;
      EXPECT_EQ(error, EEXIST) << c.what;
      EXPECT_EQ(fs::symlink_status(dir / "from").type(), fromType) << c.what << ": moved";
      EXPECT_EQ(fs::symlink_status(dir / "to").type(), toType) << c.what << ": replaced";
      // Read only what is still a file: a pipe moved there would block.
      if (fs::symlink_status(dir / "to").type() == fs::file_type::regular) {
        EXPECT_EQ(ReadAll(dir / "to"), "to") << c.what;
      }
    }
  }
}

TEST(FileIo, CopyKeepsEveryByteAndRefusesWhatIsNotAFile) {
  const fs::path folder = bv::test::MakeTempFolder("file_io_copy");
  const std::string content(100000, 'q');
  ASSERT_TRUE(bv::WriteFileReplacing(folder / "from", content.data(), content.size()));
  std::string copy;
  ASSERT_TRUE(bv::CopyToTemporary(folder / "from", (folder / "to.").string(), &copy));
  EXPECT_EQ(fs::path(copy).parent_path(), folder);
  EXPECT_EQ(fs::path(copy).filename().string().rfind("to.", 0), 0u) << copy;
  EXPECT_EQ(ReadAll(copy), content);
  ASSERT_EQ(mkfifo((folder / "pipe").c_str(), 0644), 0);
  int error = 0;
  std::string none;
  EXPECT_FALSE(
      bv::CopyToTemporary(folder / "pipe", (folder / "pipe_copy.").string(), &none, &error));
  EXPECT_NE(error, 0);
  EXPECT_EQ(OtherEntries(folder, {"from", "pipe", fs::path(copy).filename().string()}).size(), 0u);
}

}  // namespace
