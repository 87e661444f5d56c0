#pragma once
// A file the player keeps between runs ("savegame.sav", "config.dat"): read
// and written so that nothing in it is lost without a copy, and every
// failure told to the player once (an "Alert" box).
//
// A file that could not be used as it was is kept aside: the newest copy as
// "<name>.bad", older ones as "<name>.bad.1" .. "<name>.bad.4", the oldest
// dropped first (damaged_copies.h). A file that exists but cannot be read,
// or a damaged one of which no copy can be kept, is left as it is and never
// written over while this object lives.
//
// A file that is a symbolic link (a save kept in a synced folder) stays one:
// writes go to the file it leads to, and a damaged copy is a copy of what it
// leads to, kept beside the link; the link itself is never moved. A link to
// a missing file is a first start (the file is made where it leads), but a
// link into a missing folder (a drive not mounted) counts as a file that
// cannot be read.
#include <cstddef>
#include <string>

#include "engine/platform/damaged_copies.h"
#include "engine/platform/file_io.h"

namespace bv {

// What the player is told about a file, in the file's own words (Latin-1,
// as the game's texts are; paths and system error texts are shown as they
// are).
struct KeptFileTexts {
  // "save file"
  const char* noun;
  // What a refused write costs: "Progress will not be saved while the game
  // runs."
  const char* notSaved;
  // What remains after a failed write: "The last save is kept; ..."
  const char* afterFailedWrite;
};

class KeptFile {
 public:
  KeptFile(std::string path, KeptFileTexts texts);

  const std::string& GetPath() const { return m_Path; }

  // Reads at most size bytes. A missing file reads as kMissing; something
  // that is not a regular file is moved aside and reads as kNotAFile; a
  // file that cannot be read is left alone, writes are refused and the
  // player is told (kFailed). An empty path reads as missing.
  FilePrefix Read(size_t size);

  // The reader could not use the file as it is (reason says why, e.g. "it
  // is too short to read"): keeps a copy of every byte, moving the file
  // itself aside when moveAside is set (never a link: what a link leads to
  // when it is no file cannot be copied, so it is left as it is), and tells
  // the player where. When no copy can be kept the file is left alone and
  // writes are refused. True when a copy was kept.
  bool KeepDamaged(const std::string& reason, bool moveAside = false);

  // Replaces the file with the bytes unless writes are refused; the first
  // failure is told, later ones are not. Silent false for an empty path.
  bool Write(const void* data, size_t size);

  bool AreWritesRefused() const { return m_WritesRefused; }

 private:
  // Makes the new copy under a temporary name and then the newest kept
  // one; false (errno in *error) with everything left as it was.
  bool KeepCopy(bool moveAside, int* error) const;
  // Shows a UTF-8 text once.
  void Tell(bool* told, const std::string& text);

  std::string m_Path;
  KeptFileTexts m_Texts;
  bool m_WritesRefused = false;
  bool m_ToldUnreadable = false;
  bool m_ToldDamaged = false;
  bool m_ToldWriteFailure = false;
};

}  // namespace bv
