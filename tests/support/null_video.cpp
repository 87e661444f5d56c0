/*
 * Swaps a headless Irrlicht NULL device, its driver and a new texture manager into the program's
 * globals for a test's life, with message boxes captured, and puts back what was there when the
 * test ends. It also writes one-colour PNGs through that driver and makes temporary folders that a
 * function-local registry removes at program exit, giving back owner rights to any folder it
 * cannot remove on the first try.
 */
#include "support/null_video.h"

#include <unistd.h>

#include <filesystem>
#include <mutex>
#include <random>
#include <string>
#include <vector>

#include "engine/platform/message_box.h"
#include "engine/resources/texture_manager.h"
#include "engine/shell/globals.h"

namespace bv {
namespace test {

// The previous globals are saved before anything is replaced so the destructor can put each back;
// g_Driver becomes null when the device could not be made.
NullVideo::NullVideo() {
  m_PreviousDevice = g_Device;
  m_PreviousDriver = g_Driver;
  m_PreviousTextures = g_TextureManager;
  irr::SIrrlichtCreationParameters params;
  params.DriverType = irr::video::EDT_NULL;
  params.WindowSize = irr::core::dimension2du(800, 600);
  params.LoggingLevel = irr::ELL_NONE;
  m_Device = irr::createDeviceEx(params);
  m_Driver = m_Device ? m_Device->getVideoDriver() : nullptr;
  g_Device = m_Device;
  g_Driver = m_Driver;
  g_TextureManager = new BvTextureManager();
  // The earlier mode is kept as an int so the destructor can set it again.
  m_PreviousMessageMode = static_cast<int>(GetMessageBoxMode());
  SetMessageBoxMode(MessageBoxMode::Capture);
  ClearShownMessages();
}

// Undoes the constructor in reverse: the test's texture manager goes before the device is dropped,
// then each saved global is restored.
NullVideo::~NullVideo() {
  delete g_TextureManager;
  g_TextureManager = static_cast<BvTextureManager*>(m_PreviousTextures);
  if (m_Device) m_Device->drop();
  g_Device = m_PreviousDevice;
  g_Driver = m_PreviousDriver;
  SetMessageBoxMode(static_cast<MessageBoxMode>(m_PreviousMessageMode));
}

// False without a driver (the device was not made), when the image cannot be made, or when writing
// fails; once made, the image is dropped either way.
bool NullVideo::WritePng(const std::string& path, int w, int h, irr::video::SColor colour) const {
  if (!m_Driver) return false;
  irr::video::IImage* image = m_Driver->createImage(
      irr::video::ECF_A8R8G8B8, irr::core::dimension2du(irr::u32(w), irr::u32(h)));
  if (!image) return false;
  image->fill(colour);
  const bool written = m_Driver->writeImageToFile(image, path.c_str());
  image->drop();
  return written;
}

namespace {

namespace fs = std::filesystem;

// Gives back what a test took from its folders (a folder made unreadable or
// unwritable), so they can go.
void RestoreOwnerRights(const fs::path& folder) {
  // Errors are ignored here; whatever stays locked makes the second remove_all fail, and that
  // failure is ignored too.
  std::error_code ignored;
  fs::permissions(folder, fs::perms::owner_all, fs::perm_options::add, ignored);
  // Does not follow symlinked folders, so only folders really inside the temporary folder get
  // their rights changed.
  for (fs::directory_iterator it(folder, ignored), end; it != end; it.increment(ignored)) {
    if (it->is_directory(ignored) && !it->is_symlink(ignored)) RestoreOwnerRights(it->path());
  }
}

// The folders this test program made, removed when it ends. A forked child
// that ends through exit() shares the list but leaves the folders to the
// process that made them.
class TempFolders {
 public:
  void Add(const fs::path& folder) {
    std::lock_guard<std::mutex> lock(m_Mutex);
    m_Folders.push_back(folder);
  }
  ~TempFolders() {
    // A forked child has another pid, so its copy of the list removes nothing.
    if (getpid() != m_Owner) return;
    for (const fs::path& folder : m_Folders) {
      std::error_code failed;
      // First try; only on failure are owner rights given back throughout and removal tried once
      // more.
      fs::remove_all(folder, failed);
      if (!failed) continue;
      RestoreOwnerRights(folder);
      std::error_code ignored;
      fs::remove_all(folder, ignored);
    }
  }

 private:
  // Set when the registry is first built, in the process that first made a folder.
  const pid_t m_Owner = getpid();
  std::mutex m_Mutex;
  std::vector<fs::path> m_Folders;
};

// Built on first use and destroyed at program exit, which is when the folders go.
TempFolders& MadeFolders() {
  static TempFolders folders;
  return folders;
}

}  // namespace

std::string MakeTempFolder(const std::string& stem) {
  std::random_device seed;
  // Two random_device draws after the stem make a name unlikely to clash, such as
  // "shots-123456789987654321"; create_directories throws if the folder cannot be made, so a
  // failed folder is never registered.
  const fs::path folder =
      fs::temp_directory_path() / (stem + "-" + std::to_string(seed()) + std::to_string(seed()));
  fs::create_directories(folder);
  MadeFolders().Add(folder);
  return folder.string();
}

}  // namespace test
}  // namespace bv
