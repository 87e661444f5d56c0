#include "engine/platform/file_io.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <string>
#include <system_error>

namespace bv {
namespace {

// Mode of a file written where there was none (what fopen gives with the
// usual umask).
constexpr mode_t kNewFileMode = 0644;

// Reads until count bytes or the end; false (errno kept) on an error.
bool ReadFully(int fd, uint8_t* into, size_t count, size_t* got) {
  *got = 0;
  while (*got < count) {
    const ssize_t n = ::read(fd, into + *got, count - *got);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) return false;
    if (n == 0) break;
    *got += size_t(n);
  }
  return true;
}

bool WriteFully(int fd, const uint8_t* from, size_t count) {
  while (count > 0) {
    const ssize_t n = ::write(fd, from, count);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) return false;
    // A write that stores nothing without an error would loop for ever.
    if (n == 0) {
      errno = ENOSPC;
      return false;
    }
    from += n;
    count -= size_t(n);
  }
  return true;
}

// Opens a regular file for reading without blocking on a pipe or device;
// -1 with errno set (ENOENT, or EINVAL standing for "not a file").
int OpenRegularFile(const std::filesystem::path& path, bool* notAFile) {
  *notAFile = false;
  // A socket cannot even be opened: look first, then check what was opened.
  struct stat seen;
  if (::stat(path.c_str(), &seen) == 0 && !S_ISREG(seen.st_mode)) {
    *notAFile = true;
    errno = EINVAL;
    return -1;
  }
  const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
  if (fd < 0) return -1;
  struct stat st;
  if (::fstat(fd, &st) != 0) {
    const int saved = errno;
    ::close(fd);
    errno = saved;
    return -1;
  }
  if (!S_ISREG(st.st_mode)) {
    *notAFile = true;
    ::close(fd);
    errno = EINVAL;
    return -1;
  }
  // Reads of a regular file never block; clearing the flag keeps them
  // ordinary all the same.
  ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK);
  return fd;
}

void SetError(int* error, int value) {
  if (error) *error = value;
}

// Links followed before a chain counts as a loop (the kernel's own bound).
constexpr int kMaxLinkHops = 40;

// Copies what is left of the open file `source` into the open file `into`.
bool CopyRest(int source, int into) {
  uint8_t buffer[1 << 16];
  for (;;) {
    size_t got = 0;
    if (!ReadFully(source, buffer, sizeof buffer, &got)) return false;
    if (got == 0) return true;
    if (!WriteFully(into, buffer, got)) return false;
  }
}

// A new empty file named nameStart and a unique ending; -1 (errno set) when
// none can be made.
int MakeUniqueFile(const std::string& nameStart, std::string* name) {
  *name = nameStart + "XXXXXX";
  return ::mkstemp(name->data());
}

// Writes what `fill` puts into a new temporary beside target, then renames
// it over target. `fill` returns false with errno set.
template <typename Fill>
bool ReplaceThroughTemporary(const std::filesystem::path& target, int* error, Fill fill) {
  mode_t mode = kNewFileMode;
  struct stat old;
  if (::stat(target.c_str(), &old) == 0) {
    // A file the user made read-only keeps its content, as a direct write
    // would (the rename alone would replace it).
    if (::access(target.c_str(), W_OK) != 0) {
      SetError(error, errno);
      return false;
    }
    if (S_ISREG(old.st_mode)) mode = old.st_mode & 07777;
  }
  std::string temp;
  const int fd = MakeUniqueFile(target.string() + ".tmp.", &temp);
  if (fd < 0) {
    SetError(error, errno);
    return false;
  }
  bool ok = ::fchmod(fd, mode) == 0 && fill(fd) && ::fsync(fd) == 0;
  int saved = ok ? 0 : errno;
  if (::close(fd) != 0 && ok) {
    ok = false;
    saved = errno;
  }
  if (ok && ::rename(temp.c_str(), target.c_str()) != 0) {
    ok = false;
    saved = errno;
  }
  if (!ok) {
    ::unlink(temp.c_str());
    SetError(error, saved);
    return false;
  }
  // The rename is only durable once the folder is: without this a power
  // loss can bring the old file back.
  SyncFolderOf(target);
  return true;
}

}  // namespace

FilePrefix ReadRegularFilePrefix(const std::filesystem::path& path, size_t maxBytes) {
  FilePrefix result;
  bool notAFile = false;
  const int fd = OpenRegularFile(path, &notAFile);
  if (fd < 0) {
    result.error = errno;
    result.status = notAFile            ? FileReadStatus::kNotAFile
                    : errno == ENOENT   ? FileReadStatus::kMissing
                                        : FileReadStatus::kFailed;
    return result;
  }
  // One byte more than asked tells a longer file from one of the size.
  result.bytes.resize(maxBytes + 1);
  size_t got = 0;
  if (!ReadFully(fd, result.bytes.data(), result.bytes.size(), &got)) {
    result.error = errno;
    result.status = FileReadStatus::kFailed;
    result.bytes.clear();
  } else {
    result.status = FileReadStatus::kRead;
    result.longer = got > maxBytes;
    result.bytes.resize(got > maxBytes ? maxBytes : got);
  }
  ::close(fd);
  return result;
}

bool ResolveLinks(const std::filesystem::path& path, std::filesystem::path* target, int* error) {
  SetError(error, 0);
  std::filesystem::path at = path;
  for (int hop = 0; hop <= kMaxLinkHops; ++hop) {
    struct stat st;
    if (::lstat(at.c_str(), &st) != 0) {
      // Nothing there: the path (or the last link's target) is to be made.
      if (errno != ENOENT) {
        SetError(error, errno);
        return false;
      }
      *target = at;
      return true;
    }
    if (!S_ISLNK(st.st_mode)) {
      *target = at;
      return true;
    }
    std::string linked(st.st_size > 0 ? size_t(st.st_size) + 1 : 4096, '\0');
    const ssize_t length = ::readlink(at.c_str(), linked.data(), linked.size());
    if (length < 0) {
      SetError(error, errno);
      return false;
    }
    linked.resize(size_t(length));
    const std::filesystem::path next(linked);
    at = next.is_absolute() ? next : at.parent_path() / next;
  }
  SetError(error, ELOOP);
  return false;
}

bool IsLink(const std::filesystem::path& path) {
  struct stat st;
  return ::lstat(path.c_str(), &st) == 0 && S_ISLNK(st.st_mode);
}

bool WriteFileReplacing(const std::filesystem::path& path, const void* data, size_t size,
                        int* error) {
  SetError(error, 0);
  std::filesystem::path target;
  if (!ResolveLinks(path, &target, error)) return false;
  // The user folder is made when missing; a link's far side never is.
  if (target == path && path.has_parent_path()) {
    std::error_code ignored;
    std::filesystem::create_directories(path.parent_path(), ignored);
  }
  return ReplaceThroughTemporary(target, error, [&](int fd) {
    return WriteFully(fd, static_cast<const uint8_t*>(data), size);
  });
}

bool CopyToTemporary(const std::filesystem::path& from, const std::string& nameStart,
                     std::string* temporary, int* error) {
  SetError(error, 0);
  bool notAFile = false;
  const int source = OpenRegularFile(from, &notAFile);
  if (source < 0) {
    SetError(error, errno);
    return false;
  }
  std::string name;
  const int fd = MakeUniqueFile(nameStart, &name);
  bool ok = fd >= 0 && CopyRest(source, fd) && ::fsync(fd) == 0;
  int saved = ok ? 0 : errno;
  ::close(source);
  if (fd >= 0 && ::close(fd) != 0 && ok) {
    ok = false;
    saved = errno;
  }
  if (!ok) {
    if (fd >= 0) ::unlink(name.c_str());
    SetError(error, saved);
    return false;
  }
  *temporary = name;
  return true;
}

bool MoveToTemporary(const std::filesystem::path& from, const std::string& nameStart,
                     std::string* temporary, int* error) {
  SetError(error, 0);
  struct stat st;
  if (::lstat(from.c_str(), &st) != 0) {
    SetError(error, errno);
    return false;
  }
  // The unique name is taken by something of the same kind, which the
  // rename then replaces: a folder may only replace an empty folder.
  std::string name = nameStart + "XXXXXX";
  const bool folder = S_ISDIR(st.st_mode);
  if (folder) {
    if (::mkdtemp(name.data()) == nullptr) {
      SetError(error, errno);
      return false;
    }
  } else {
    const int fd = ::mkstemp(name.data());
    if (fd < 0) {
      SetError(error, errno);
      return false;
    }
    ::close(fd);
  }
  if (::rename(from.c_str(), name.c_str()) != 0) {
    SetError(error, errno);
    if (folder) ::rmdir(name.c_str());
    else ::unlink(name.c_str());
    return false;
  }
  *temporary = name;
  return true;
}

bool RenameWithoutReplacing(const std::filesystem::path& from, const std::filesystem::path& to,
                            int* error) {
  SetError(error, 0);
  if (::renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), RENAME_NOREPLACE) == 0) return true;
  if (errno != EINVAL && errno != ENOSYS) {
    SetError(error, errno);
    return false;
  }
  // A file system that cannot refuse a rename: a hard link fails when the
  // name is taken. Folders cannot be linked; for them a look first is the
  // best there is.
  struct stat st;
  if (::lstat(from.c_str(), &st) != 0) {
    SetError(error, errno);
    return false;
  }
  if (S_ISDIR(st.st_mode)) {
    if (::lstat(to.c_str(), &st) == 0) {
      SetError(error, EEXIST);
      return false;
    }
    if (::rename(from.c_str(), to.c_str()) != 0) {
      SetError(error, errno);
      return false;
    }
    return true;
  }
  if (::link(from.c_str(), to.c_str()) != 0) {
    SetError(error, errno);
    return false;
  }
  ::unlink(from.c_str());
  return true;
}

bool SyncFolderOf(const std::filesystem::path& path) {
  std::filesystem::path folder = path.parent_path();
  if (folder.empty()) folder = ".";
  const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return false;
  const bool ok = ::fsync(fd) == 0;
  ::close(fd);
  return ok;
}

}  // namespace bv
