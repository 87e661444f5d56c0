/*
 * Sets up a headless board world and takes it down again. The constructor saves the global system,
 * application, texture and sound manager pointers before replacing them. It installs a system with
 * sound and music on, the fake sound manager holding the game's sounds, a null video, a scripted
 * application and the fixed random source. It then fills a level manager with textured templates
 * and an empty "board" level. Sound queries read the fake backend's log from an index that
 * ClearSounds moves forward, mapping opened files back to sound table names. The destructor undoes
 * the setup in reverse.
 */
#include "support/board_world.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <iterator>

#include "engine/level/element.h"
#include "engine/level/level.h"
#include "engine/level/level_element.h"
#include "engine/level/level_manager.h"
#include "engine/level/registries.h"
#include "engine/resources/image.h"
#include "engine/resources/sprite.h"
#include "engine/resources/texture_manager.h"
#include "engine/shell/globals.h"
#include "engine/shell/system.h"
#include "engine/sound/sound_manager.h"
#include "game/board/board_element_names.h"
#include "game/core/sound_table.h"
#include "support/element_finders.h"
#include "support/fake_sound_backend.h"
#include "support/null_video.h"
#include "support/scripted_app.h"

namespace bv {
namespace test {
namespace {

// Where the sound table's files lie.
const std::string kSoundFolder = "data/sounds/";

// The sound table's row of a name, or null.
const BvSoundTableRow* SoundRow(const std::string& name) {
  // This is a linear scan in which the first row with a matching name wins.
  int rows = 0;
  const BvSoundTableRow* table = GetSoundTable(&rows);
  for (int i = 0; i < rows; ++i)
    if (name == table[i].name) return &table[i];
  return nullptr;
}

// The name first registered on a file of the sound folder ("" for none).
std::string SoundNameOfFile(const std::string& path) {
  // A row matches when its file joined to the sound folder equals the path. A file registered
  // under several names yields the first row's name.
  int rows = 0;
  const BvSoundTableRow* table = GetSoundTable(&rows);
  for (int i = 0; i < rows; ++i)
    if (path == kSoundFolder + std::string(table[i].file)) return table[i].name;
  return "";
}

}  // namespace

BoardWorld::BoardWorld(uint32_t seed) : random(seed) {
  // The driver variable is set only when absent, so a driver chosen from outside is kept.
  if (!std::getenv("ALSOFT_DRIVERS")) m_AudioDriver.emplace("ALSOFT_DRIVERS", "nodriver");
  // The destructor restores exactly these four saved pointers.
  m_SavedSystem = g_System;
  m_SavedApp = g_App;
  m_SavedTextures = g_TextureManager;
  m_SavedSounds = g_SoundManager;
  m_System = std::make_unique<BvSystem>();
  g_System = m_System.get();
  m_System->config.soundOn = 1;
  m_System->config.musicOn = 1;
  // RegisterGameSounds goes through g_SoundManager, so it must come after the fake manager is
  // installed.
  m_Sounds = InstallFakeSoundManager(*m_System);
  RegisterGameSounds(*g_SoundManager);
  m_Video = std::make_unique<NullVideo>();
  m_App = std::make_unique<ScriptedApp>();
  g_App = m_App.get();
  m_ScopedRandom = std::make_unique<ScopedRandom>(&random);

  m_Manager = std::make_unique<BvLevelManager>(nullptr, true);
  m_Folder = MakeTempFolder("qv-board");
  const std::string& folder = m_Folder;
  // The cell picture is 44 by 44, but its sprite takes only a 40 by 40 corner. The gauge sprite
  // covers its whole 90 by 420 picture.
  m_Video->WritePng(folder + "/cell.png", 44, 44, irr::video::SColor(255, 255, 255, 255));
  m_Video->WritePng(folder + "/gauge.png", 90, 420, irr::video::SColor(255, 255, 255, 255));
  auto* image = new BvImage("cell");
  image->SetFileName((folder + "/cell.png").c_str());
  m_Manager->GetImages()->AddObject(image);
  auto* gaugeImage = new BvImage("gauge");
  gaugeImage->SetFileName((folder + "/gauge.png").c_str());
  m_Manager->GetImages()->AddObject(gaugeImage);
  auto* sprite = new BvSprite("cell");
  sprite->SetImage(image);
  sprite->SetSourceRect(0, 0, 40, 40);
  m_Manager->GetSprites()->AddObject(sprite);
  m_CellSprite = sprite;
  std::vector<std::string> names(std::begin(kBoardElementNames), std::end(kBoardElementNames));
  names.push_back("stars");  // the found objects' burst
  for (const std::string& name : names) {
    if (name == "timegauge") continue;  // made below
    auto* element = new BvImageElement(name.c_str());
    element->SetSprite(sprite);
    m_Manager->GetElements()->AddObject(element);
  }
  // The time gauge's bar has a sprite of its own, which the gauge crops.
  auto* gaugeSprite = new BvSprite("timegauge");
  gaugeSprite->SetImage(gaugeImage);
  gaugeSprite->SetSourceRect(0, 0, 90, 420);
  m_Manager->GetSprites()->AddObject(gaugeSprite);
  auto* gauge = new BvImageElement("timegauge");
  gauge->SetSprite(gaugeSprite);
  m_Manager->GetElements()->AddObject(gauge);
  // Textures are loaded after both images are registered, so each picture gets its texture.
  m_Manager->LoadImageTextures();
  m_Level = new BvLevel("board");
  m_Manager->GetLevels()->AddObject(m_Level);
  // The host receives the manager last, once its templates and level exist.
  host.manager = m_Manager.get();
}

BoardWorld::~BoardWorld() {
  // The manager goes first, while the system, application and random source still exist.
  m_Manager.reset();
  m_ScopedRandom.reset();
  m_App.reset();
  m_Video.reset();
  // The system deletes the sound manager and its own texture manager; the
  // device belongs to whoever installed it (an enclosing world's video).
  irr::IrrlichtDevice* device = g_Device;
  irr::video::IVideoDriver* driver = g_Driver;
  // The device pointer is nulled only while the system is destroyed. Then the device and driver
  // pointers are both put back.
  g_Device = nullptr;
  m_System.reset();
  g_Device = device;
  g_Driver = driver;
  g_System = m_SavedSystem;
  g_App = m_SavedApp;
  g_TextureManager = m_SavedTextures;
  g_SoundManager = m_SavedSounds;
  // Because remove_all is given an error code, a folder that cannot be removed does not throw from
  // the destructor.
  std::error_code ignored;
  std::filesystem::remove_all(m_Folder, ignored);
}

void BoardWorld::RunLevel(float ms) { m_Manager->RenderCurrentLevel(ms, false, false); }

std::vector<std::string> BoardWorld::PlayedSounds() const {
  std::vector<std::string> names;
  const auto& log = *m_Sounds->log;
  // Only lines after the last clear count. For example, "play 3" gives index 3 of the opened
  // sounds, and its path maps to a table name, or "" when it is not in the table. The call to .at
  // throws for an index that was never opened.
  for (size_t i = m_SoundLogStart; i < log.size(); ++i) {
    if (log[i].rfind("play ", 0) != 0) continue;
    const size_t number = std::stoul(log[i].substr(5));
    names.push_back(SoundNameOfFile(m_Sounds->opened.at(number)->path));
  }
  return names;
}

bool BoardWorld::Played(const char* name) const {
  const std::vector<std::string> names = PlayedSounds();
  return std::find(names.begin(), names.end(), name) != names.end();
}

int BoardWorld::PlayCount(const char* name) const {
  const std::vector<std::string> names = PlayedSounds();
  return int(std::count(names.begin(), names.end(), name));
}

const FakeSoundState& BoardWorld::Sound(const char* name) const {
  // For an unknown name or a file never opened, the test is marked failed and a shared default
  // state comes back instead of a throw.
  static const FakeSoundState kNone;
  const BvSoundTableRow* row = SoundRow(name);
  const std::vector<int> opened = row ? m_Sounds->OpenedOn(kSoundFolder + row->file) : std::vector<int>();
  if (opened.empty()) {
    ADD_FAILURE() << "no game sound named " << name;
    return kNone;
  }
  // When a file was opened several times, the first opening's state is returned.
  return m_Sounds->At(size_t(opened.front()));
}

void BoardWorld::ClearSounds() { m_SoundLogStart = m_Sounds->log->size(); }

void BoardWorld::MoveCursorTo(float x, float y) {
  // The screen point is truncated into the system's 16-bit mouse fields, so its fractions are
  // dropped.
  const irr::core::vector2df screen = BvLevelManager::WorldToScreen(irr::core::vector2df(x, y));
  g_System->mouseX = static_cast<int16_t>(screen.X);
  g_System->mouseY = static_cast<int16_t>(screen.Y);
}

void BoardWorld::SetLeftButton(bool down) { g_System->leftDown = down ? 1 : 0; }

void BoardWorld::AnimateTemplate(const char* name, int animType, int frames, float fps) {
  // The name's old template is removed before the animation takes its place. Each of its frames
  // shows the cell sprite.
  m_Manager->GetElements()->RemoveObjectByName(name);
  auto* animation = new BvAnimElement(name);
  for (int i = 0; i < frames; ++i) animation->AddFrame(m_CellSprite);
  animation->SetAnimType(animType);
  animation->SetAnimSpeed(fps);
  m_Manager->GetElements()->AddObject(animation);
}

int BoardWorld::CountElements(const char* sourceName) const { return int(Elements(sourceName).size()); }

std::vector<BvLevelElement*> BoardWorld::Elements(const char* sourceName) const {
  return FindByPicture(m_Level, sourceName);
}

}  // namespace test
}  // namespace bv
