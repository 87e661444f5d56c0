#include "engine/platform/damaged_copies.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <filesystem>
#include <thread>

#include "engine/platform/file_io.h"

namespace bv {
namespace {

// How long a game waits for another to finish keeping its copy (the steps
// take milliseconds; a game stopped in the middle must not hold the next
// one's start for ever), and how often it looks (milliseconds).
constexpr int kLockWaitMs = 2000;
constexpr int kLockPollMs = 5;
// Rounds tried when a game that could not lock the folder took a name
// between two steps.
constexpr int kMaxRounds = 8;

// Holds an advisory lock on a folder while it lives (closing the folder
// releases it). Holds nothing when the folder cannot be locked.
class FolderLock {
 public:
  explicit FolderLock(const std::filesystem::path& folder) {
    m_Fd = ::open(folder.empty() ? "." : folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (m_Fd < 0) return;
    for (int waited = 0; waited <= kLockWaitMs; waited += kLockPollMs) {
      if (::flock(m_Fd, LOCK_EX | LOCK_NB) == 0) return;
      if (errno != EWOULDBLOCK && errno != EINTR) break;
      std::this_thread::sleep_for(std::chrono::milliseconds(kLockPollMs));
    }
    ::close(m_Fd);
    m_Fd = -1;
  }
  ~FolderLock() {
    if (m_Fd >= 0) ::close(m_Fd);
  }
  FolderLock(const FolderLock&) = delete;
  FolderLock& operator=(const FolderLock&) = delete;

 private:
  int m_Fd = -1;
};

bool Exists(const std::string& path) {
  struct stat st;
  return ::lstat(path.c_str(), &st) == 0;
}

// Empties the oldest place: a file, a link, a pipe, or an empty folder (a
// folder moved aside that still holds something stays, and so does every
// younger copy).
bool DropOldest(const std::string& oldest, int* error) {
  if (::unlink(oldest.c_str()) == 0 || errno == ENOENT) return true;
  if (errno == EISDIR && (::rmdir(oldest.c_str()) == 0 || errno == ENOENT))
    return true;
  *error = errno;
  return false;
}

enum class Round { kDone, kTakenMeanwhile, kFailed };

// Moves every kept copy one age up, the oldest first.
Round MoveCopiesUp(const std::string& path, int* error) {
  for (int age = kKeptDamagedCopies - 1; age > 0; --age) {
    const std::string older = DamagedCopyPath(path, age - 1);
    const std::string place = DamagedCopyPath(path, age);
    if (!Exists(older)) continue;
    if (age == kKeptDamagedCopies - 1 && Exists(place) && !DropOldest(place, error))
      return Round::kFailed;
    int failure = 0;
    if (RenameWithoutReplacing(older, place, &failure)) continue;
    // Moved on already by a game that could not lock the folder.
    if (failure == ENOENT) continue;
    if (failure == EEXIST) return Round::kTakenMeanwhile;
    *error = failure;
    return Round::kFailed;
  }
  return Round::kDone;
}

}  // namespace

std::string DamagedCopyPath(const std::string& path, int age) {
  std::string name = path + ".bad";
  if (age > 0) name += "." + std::to_string(age);
  return name;
}

std::string StagedCopyStart(const std::string& path) { return DamagedCopyPath(path, 0) + ".tmp."; }

bool KeepAsNewestCopy(const std::string& path, const std::string& staged, int* error) {
  const std::string newest = DamagedCopyPath(path, 0);
  const FolderLock lock(std::filesystem::path(newest).parent_path());
  *error = EEXIST;
  for (int round = 0; round < kMaxRounds; ++round) {
    const Round moved = MoveCopiesUp(path, error);
    if (moved == Round::kFailed) return false;
    if (moved == Round::kTakenMeanwhile) continue;
    int failure = 0;
    if (RenameWithoutReplacing(staged, newest, &failure)) {
      *error = 0;
      SyncFolderOf(newest);
      return true;
    }
    *error = failure;
    if (failure != EEXIST) return false;
  }
  return false;
}

}  // namespace bv
