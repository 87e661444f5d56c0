/*
 * Converts the player store to and from a fixed 844-byte save image, and reads and writes that
 * image through a KeptFile. EncodeSaveImage and DecodeSaveImage share one layout: a 16-bit current
 * index, four profile records, then ten hiscore entries, each at a constant offset. ReadSaveFile
 * decodes the file, re-encodes the result and compares the two. If the decoder had to correct a
 * value, or the file is longer than the image, the file is kept as damaged but the decoded data is
 * still used.
 */
#include "game/core/save_file.h"

#include <algorithm>
#include <cstring>
#include <string>

#include "engine/platform/file_io.h"
#include "engine/platform/little_endian.h"
#include "game/core/player_store.h"

namespace bv {
namespace {

// Field offsets inside one profile record.
constexpr size_t kPFreed = 0, kPScore = 4, kPMonstersKilled = 8, kPChains = 12, kPSpells = 16,
                 kPReserved = 20, kPMatches = 24, kPCompleted = 28, kPLevel = 32, kPWorld = 36,
                 kPAchievements = 40, kPName = 82, kPKey = 108, kPShowHints = 112,
                 kPTimeMode = 113, kPSeenTips = 116;
// The first two asserts pin the sizes that the offsets imply: 82 - 40 gives 42 achievement flags,
// and 108 - 82 gives a 26-byte name.
static_assert(kPAchievements + BvProfile::kAchievementFlags == kPName, "flags end at the name");
static_assert(kPName + BvProfile::kNameSize == kPKey, "name ends at the key");
// Bytes 114 and 115, between the time mode and the seen-tips word, are never written by
// EncodeProfile.
static_assert(kPSeenTips + 4 == kSaveProfileSize, "a profile is 120 bytes");

// Field offsets inside one hiscore entry.
constexpr size_t kHScore = 0, kHKey = 4, kHName = 8;
// With the name at 8 and three padding bytes, a 36-byte entry means a 25-byte hiscore name.
static_assert(kHName + BvHiscoreEntry::kNameSize + 3 == kSaveHiscoreSize,
              "an entry is 36 bytes with three bytes of padding");

// With 844 bytes in all, the hiscores start at 844 - 10 x 36 = 484 and the profiles at 484 - 4 x
// 120 = 4, which leaves two bytes after the 16-bit current index.
static_assert(kSaveProfileOffset + BvPlayerStore::kProfileCount * kSaveProfileSize ==
                  kSaveHiscoreOffset,
              "the hiscores follow the four profiles");
static_assert(kSaveHiscoreOffset + BvPlayerStore::kHiscoreCount * kSaveHiscoreSize ==
                  kSaveFileSize,
              "the save file is 844 bytes");

// Each field goes to its fixed offset. The name is copied whole, bytes after its terminator
// included, so the image holds exactly what the profile array holds.
void EncodeProfile(const BvProfile& p, uint8_t* at) {
  PutI32(at + kPFreed, p.freed);
  PutI32(at + kPScore, p.score);
  PutI32(at + kPMonstersKilled, p.monstersKilled);
  PutI32(at + kPChains, p.chainsBroken);
  PutI32(at + kPSpells, p.spellsCast);
  PutI32(at + kPReserved, p.reserved);
  PutI32(at + kPMatches, p.matches);
  PutI32(at + kPCompleted, p.completedGames);
  PutI32(at + kPLevel, p.level);
  PutI32(at + kPWorld, p.world);
  std::memcpy(at + kPAchievements, p.achievements, BvProfile::kAchievementFlags);
  std::memcpy(at + kPName, p.name, BvProfile::kNameSize);
  PutI32(at + kPKey, p.key);
  at[kPShowHints] = p.showHints;
  at[kPTimeMode] = p.timeMode;
  PutU32(at + kPSeenTips, p.seenTips);
}

// Mirrors EncodeProfile with three corrections: level is clamped to 0..kLastLevel, world is
// clamped to 0..kWorldCount, and the name's last byte is forced to a terminator. For example, a
// stored level of -5 reads as 0. Each correction changes the re-encoded bytes, which is how
// ReadSaveFile notices it.
void DecodeProfile(const uint8_t* at, BvProfile& p) {
  p.freed = GetI32(at + kPFreed);
  p.score = GetI32(at + kPScore);
  p.monstersKilled = GetI32(at + kPMonstersKilled);
  p.chainsBroken = GetI32(at + kPChains);
  p.spellsCast = GetI32(at + kPSpells);
  p.reserved = GetI32(at + kPReserved);
  p.matches = GetI32(at + kPMatches);
  p.completedGames = GetI32(at + kPCompleted);
  p.level = std::clamp<int32_t>(GetI32(at + kPLevel), 0, BvProfile::kLastLevel);
  p.world = std::clamp<int32_t>(GetI32(at + kPWorld), 0, BvProfile::kWorldCount);
  std::memcpy(p.achievements, at + kPAchievements, BvProfile::kAchievementFlags);
  std::memcpy(p.name, at + kPName, BvProfile::kNameSize);
  p.name[BvProfile::kNameSize - 1] = '\0';
  p.key = GetI32(at + kPKey);
  p.showHints = at[kPShowHints];
  p.timeMode = at[kPTimeMode];
  p.seenTips = GetU32(at + kPSeenTips);
}

// What the player is told about the save.
constexpr KeptFileTexts kSaveTexts = {
    "save file", "Progress will not be saved while the game runs.",
    "The last save is kept, and the game tries again after each scene."};

}  // namespace

SaveImage EncodeSaveImage(const BvPlayerStore& store) {
  SaveImage image{};
  uint8_t* bytes = image.data();
  PutI16(bytes, store.current);
  for (int i = 0; i < BvPlayerStore::kProfileCount; ++i)
    EncodeProfile(store.profiles[i], bytes + kSaveProfileOffset + i * kSaveProfileSize);
  for (int j = 0; j < BvPlayerStore::kHiscoreCount; ++j) {
    const BvHiscoreEntry& entry = store.hiscores[j];
    uint8_t* at = bytes + kSaveHiscoreOffset + j * kSaveHiscoreSize;
    PutI32(at + kHScore, entry.score);
    PutI32(at + kHKey, entry.key);
    std::memcpy(at + kHName, entry.name, BvHiscoreEntry::kNameSize);
  }
  return image;
}

// Rejects a null pointer or any size other than 844 before touching the store, so a false return
// leaves the store unchanged. A current index outside -1..3 becomes -1 instead of failing the
// read; for example, 7 reads as -1.
bool DecodeSaveImage(const uint8_t* bytes, size_t size, BvPlayerStore& store) {
  if (!bytes || size != kSaveFileSize) return false;
  int16_t current = GetI16(bytes);
  if (current < BvPlayerStore::kNoProfile || current >= BvPlayerStore::kProfileCount)
    current = BvPlayerStore::kNoProfile;
  store.current = current;
  for (int i = 0; i < BvPlayerStore::kProfileCount; ++i)
    DecodeProfile(bytes + kSaveProfileOffset + i * kSaveProfileSize, store.profiles[i]);
  for (int j = 0; j < BvPlayerStore::kHiscoreCount; ++j) {
    BvHiscoreEntry& entry = store.hiscores[j];
    const uint8_t* at = bytes + kSaveHiscoreOffset + j * kSaveHiscoreSize;
    entry.score = GetI32(at + kHScore);
    entry.key = GetI32(at + kHKey);
    std::memcpy(entry.name, at + kHName, BvHiscoreEntry::kNameSize);
    entry.name[BvHiscoreEntry::kNameSize - 1] = '\0';
  }
  return true;
}

std::string DamagedSavePath(const std::string& path) { return DamagedCopyPath(path, 0); }

KeptFile MakeSaveFile(const std::string& path) { return KeptFile(path, kSaveTexts); }

// Returns true whenever a full image was decoded, even if values were corrected or the file was
// longer. On false the store has been Reset. Only a read that returned too few bytes is reported
// as damaged; any other read status starts fresh without a report.
bool ReadSaveFile(KeptFile& file, BvPlayerStore& store) {
  const FilePrefix read = file.Read(kSaveFileSize);
  if (read.status == FileReadStatus::kRead &&
      DecodeSaveImage(read.bytes.data(), read.bytes.size(), store)) {
    // Reading is lossless for every save this game writes; anything that
    // would not come back byte for byte at the next write is damage.
    const SaveImage reread = EncodeSaveImage(store);
    // Decoding succeeded, so read.bytes holds exactly kSaveFileSize bytes and both ranges are the
    // same length.
    const bool changed = !std::equal(reread.begin(), reread.end(), read.bytes.begin());
    if (changed) {
      file.KeepDamaged(read.longer ? "values out of range were corrected, and it is longer than " +
                                         std::to_string(kSaveFileSize) + " bytes"
                                   : "values out of range were corrected");
    } else if (read.longer) {
      // When the file is longer but its first 844 bytes are unchanged, the extra bytes are
      // ignored, yet the file is still kept as damaged with this reason.
      file.KeepDamaged("it is longer than " + std::to_string(kSaveFileSize) +
                       " bytes; the first " + std::to_string(kSaveFileSize) + " are used");
    }
    return true;
  }
  store.Reset();
  if (read.status == FileReadStatus::kRead)
    file.KeepDamaged("it is too short to read; the game starts fresh");
  return false;
}

// Always writes the whole image and returns whatever file.Write reports.
bool WriteSaveFile(KeptFile& file, const BvPlayerStore& store) {
  const SaveImage image = EncodeSaveImage(store);
  return file.Write(image.data(), image.size());
}

}  // namespace bv
