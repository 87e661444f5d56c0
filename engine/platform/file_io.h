#pragma once
// Small whole-file helpers for the fixed-layout files ("config.dat",
// "savegame.sav").
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

namespace bv {

enum class FileReadStatus {
  kRead,      // a regular file, read
  kMissing,   // nothing at the path
  kNotAFile,  // something else there: a named pipe, a folder, a device
  kFailed,    // a file that could not be opened or read (error says why)
};

struct FilePrefix {
  FileReadStatus status = FileReadStatus::kMissing;
  // At most the requested number of bytes from the start of the file.
  std::vector<uint8_t> bytes;
  // The file holds more bytes than were requested.
  bool longer = false;
  // errno of a failure, else 0.
  int error = 0;
};

// Reads at most maxBytes from the start of a regular file. The file is
// opened without blocking and checked before anything is read, so a named
// pipe or a device at the path never holds the caller.
FilePrefix ReadRegularFilePrefix(const std::filesystem::path& path, size_t maxBytes);

// The file a path stands for once symbolic links are followed: a link's
// target (a relative one counts from the link's own folder), that target's
// target, and so on; the path itself when it is no link. A link whose target
// is missing stands for that missing target. False (errno in *error: ELOOP
// for a loop or a chain too long) when the links cannot be followed.
bool ResolveLinks(const std::filesystem::path& path, std::filesystem::path* target,
                  int* error = nullptr);

// True when the path itself is a symbolic link (whatever it leads to).
bool IsLink(const std::filesystem::path& path);

// Writes the bytes to a temporary file of its own (a unique name in the
// same folder, so two writers never share one), syncs it, renames it over
// the target and syncs the folder, so an interrupted write or a power loss
// leaves the old file or the new one whole. Creates the folder when it is
// missing. An existing target that is not writable is left alone. False
// (errno in *error, no temporary left) on any failure.
//
// A path that is a symbolic link stays one: the temporary is made beside the
// file the link leads to (through every link of a chain) and renamed over
// that file. A link whose target is missing gets it made when the target's
// folder exists; no folder is made on a link's far side (a drive not
// mounted), the write failing with ENOENT and the link left as it is.
bool WriteFileReplacing(const std::filesystem::path& path, const void* data, size_t size,
                        int* error = nullptr);

// Copies every byte of the regular file `from` (through links) into a new
// file named nameStart and a unique ending, in nameStart's folder, and syncs
// it; its name goes to *temporary. False (errno in *error, nothing left
// behind) on any failure, such as a full disk.
bool CopyToTemporary(const std::filesystem::path& from, const std::string& nameStart,
                     std::string* temporary, int* error = nullptr);

// Moves `from` itself, whatever it is (a named pipe, a folder, a link), to
// a new name that starts with nameStart, in the same folder; the name goes
// to *temporary. False (errno in *error, `from` left where it was) on any
// failure.
bool MoveToTemporary(const std::filesystem::path& from, const std::string& nameStart,
                     std::string* temporary, int* error = nullptr);

// Renames `from` to `to` unless something is at `to` already (EEXIST then),
// as one atomic step: no writer in between is ever replaced. On a file
// system that cannot refuse a rename, a hard link and an unlink do the same
// for everything but folders.
bool RenameWithoutReplacing(const std::filesystem::path& from, const std::filesystem::path& to,
                            int* error = nullptr);

// Syncs the folder that holds path, so the renames in it survive a power
// loss.
bool SyncFolderOf(const std::filesystem::path& path);

}  // namespace bv
