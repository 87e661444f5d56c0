#include "engine/platform/kept_file.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <utility>

#include "engine/platform/message_box.h"

namespace bv {
namespace {

constexpr const char* kAlertCaption = "Alert";

// The game's own words as UTF-8; paths and system error texts beside them
// are UTF-8 (or the bytes the system gave) already and go in unchanged.
std::string Own(const std::string& latin1) { return Latin1ToUtf8(latin1); }

std::string ErrorText(int error) { return std::strerror(error); }

// A link into a folder that is not there (a drive not mounted, a synced
// folder moved): the file may well be whole where the link leads, so it is
// not a first start.
bool LeadsIntoMissingFolder(const std::string& path) {
  std::filesystem::path target;
  if (!IsLink(path) || !ResolveLinks(path, &target)) return false;
  struct stat st;
  return ::stat(target.parent_path().c_str(), &st) != 0;
}

}  // namespace

KeptFile::KeptFile(std::string path, KeptFileTexts texts)
    : m_Path(std::move(path)), m_Texts(texts) {}

FilePrefix KeptFile::Read(size_t size) {
  if (m_Path.empty()) return FilePrefix();
  FilePrefix read = ReadRegularFilePrefix(m_Path, size);
  if (read.status == FileReadStatus::kMissing && LeadsIntoMissingFolder(m_Path)) {
    read.status = FileReadStatus::kFailed;
    read.error = ENOENT;
  }
  if (read.status == FileReadStatus::kNotAFile) {
    KeepDamaged("it is not a regular file", true);
  } else if (read.status == FileReadStatus::kFailed) {
    // Most likely passing (permissions, a failing disk): the file may well
    // be whole, so nothing may replace it.
    m_WritesRefused = true;
    Tell(&m_ToldUnreadable, Own("Could not read the " + std::string(m_Texts.noun) + " ") + m_Path +
                                " (" + ErrorText(read.error) +
                                Own("). It is left as it is. " + std::string(m_Texts.notSaved)));
  }
  return read;
}

bool KeptFile::KeepCopy(bool moveAside, int* error) const {
  std::string staged;
  const std::string start = StagedCopyStart(m_Path);
  if (!(moveAside ? MoveToTemporary(m_Path, start, &staged, error)
                  : CopyToTemporary(m_Path, start, &staged, error)))
    return false;
  if (KeepAsNewestCopy(m_Path, staged, error)) return true;
  // Nothing may be lost: what was moved goes back unless something new took
  // its name meanwhile (it then stays under the temporary name); a copy goes.
  if (moveAside) RenameWithoutReplacing(staged, m_Path);
  else ::unlink(staged.c_str());
  return false;
}

bool KeptFile::KeepDamaged(const std::string& reason, bool moveAside) {
  if (m_Path.empty()) return false;
  const std::string kept = DamagedCopyPath(m_Path, 0);
  const std::string damaged =
      Own("The " + std::string(m_Texts.noun) + " ") + m_Path + Own(" was damaged (" + reason + ")");
  if (moveAside && IsLink(m_Path)) {
    // The player's own arrangement (a save kept in a synced folder) must
    // not end silently, and what the link leads to is no file to copy.
    m_WritesRefused = true;
    Tell(&m_ToldDamaged, damaged + Own(". It is a link, and it is left as it is with what it "
                                       "leads to. " + std::string(m_Texts.notSaved)));
    return false;
  }
  int error = 0;
  if (KeepCopy(moveAside, &error)) {
    Tell(&m_ToldDamaged, damaged + Own(". What it held is kept as ") + kept + ".");
    return true;
  }
  m_WritesRefused = true;
  Tell(&m_ToldDamaged, damaged + Own(", and no copy of it could be kept (") + ErrorText(error) +
                           Own("). It is left as it is. " + std::string(m_Texts.notSaved)));
  return false;
}

bool KeptFile::Write(const void* data, size_t size) {
  if (m_Path.empty() || m_WritesRefused) return false;
  int error = 0;
  if (WriteFileReplacing(m_Path, data, size, &error)) return true;
  Tell(&m_ToldWriteFailure, Own("Could not write the " + std::string(m_Texts.noun) + " ") + m_Path +
                                " (" + ErrorText(error) +
                                Own("). " + std::string(m_Texts.afterFailedWrite)));
  return false;
}

void KeptFile::Tell(bool* told, const std::string& text) {
  if (*told) return;
  *told = true;
  ShowUtf8MessageBox(kAlertCaption, text);
}

}  // namespace bv
