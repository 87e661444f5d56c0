/*
 * Sets up and tears down the headless game that GameWorld offers. The constructor moves into a
 * fresh temporary folder, puts message boxes in capture mode, and installs its own BvSystem as
 * g_System with a fake sound manager. It then turns sound and music on, registers the game's
 * sounds, and creates the host, whose game it keeps. The destructor undoes this, restoring the
 * saved system, device and texture manager, clearing the language table and deleting the folder.
 * The helpers write texts, level files, templates and elements, and drive the cursor and left
 * button through the system object.
 */
#include "support/game_world.h"

#include <unistd.h>

#include <cstdlib>
#include <fstream>

#include "engine/level/element.h"
#include "engine/level/level.h"
#include "engine/level/level_element.h"
#include "engine/level/level_manager.h"
#include "engine/level/registries.h"
#include "engine/platform/message_box.h"
#include "engine/resources/lang_table.h"
#include "engine/resources/texture_manager.h"
#include "engine/shell/game_host.h"
#include "engine/shell/globals.h"
#include "engine/shell/system.h"
#include "engine/sound/sound_manager.h"
#include "game/core/game.h"
#include "game/core/sound_table.h"
#include "support/null_video.h"

namespace bv {
namespace test {

GameWorld::GameWorld() {
  m_Dir = MakeTempFolder("qv_world");
  char cwd[4096];
  if (getcwd(cwd, sizeof(cwd))) m_OldCwd = cwd;
  if (chdir(m_Dir.c_str()) != 0) std::abort();
  // The last argument 0 keeps any value already set in the environment.
  setenv("ALSOFT_DRIVERS", "nodriver", 0);
  bv::SetMessageBoxMode(bv::MessageBoxMode::Capture);
  bv::ClearShownMessages();
  g_Quit = false;
  // This is saved before the system is made, because the system replaces g_TextureManager while it
  // lives.
  m_SavedTextures = g_TextureManager;
  m_System = std::make_unique<BvSystem>();
  m_SavedSystem = g_System;
  g_System = m_System.get();
  m_Sounds = InstallFakeSoundManager(*m_System);
  m_System->config.soundOn = 1;
  m_System->config.musicOn = 1;
  // The sounds are registered only once the fake manager is installed and both switches are on.
  RegisterGameSounds(*g_SoundManager);
  m_Host = std::make_unique<BvGameHost>(nullptr);
  m_Game = m_Host->GetGame();
  m_Host->GetStore().Reset();
}

GameWorld::~GameWorld() {
  // The host goes first, while g_System still points at this world's system.
  m_Host.reset();
  g_System = m_SavedSystem;
  // The system deletes the sound manager and its own texture manager; the
  // device and the texture manager before it belong to whoever installed
  // them (a NullVideo).
  irr::IrrlichtDevice* device = g_Device;
  g_Device = nullptr;
  m_System.reset();
  g_Device = device;
  g_TextureManager = m_SavedTextures;
  g_LangTable.Clear();
  g_Quit = false;
  if (chdir(m_OldCwd.c_str()) != 0) std::abort();
  std::string cmd = "rm -rf '" + m_Dir + "'";
  if (std::system(cmd.c_str()) != 0) std::abort();
}

void GameWorld::AddText(const char* key, const char* text) {
  // Removing the key first lets a test replace a text under the same key.
  g_LangTable.RemoveObjectByName(key);
  auto* lang = new BvLang(key);
  lang->SetText(text);
  g_LangTable.AddObject(lang);
}

void GameWorld::AddTemplate(BvLevelManager* manager, const char* name) {
  manager->GetElements()->AddObject(new BvImageElement(name));
}

void GameWorld::WriteLevels(const char* file, const std::string& levelsXml) {
  std::ofstream out(file);
  // For example, "<level name='a'/>" is written as "<scene><levels><level
  // name='a'/></levels></scene>".
  out << "<scene><levels>" << levelsXml << "</levels></scene>";
  // The game keeps the level file it read last (its data never changes
  // while it runs); a rewritten one is read again, as a new run would.
  if (m_Game && m_Game->GetGlobalLevels()) m_Game->GetGlobalLevels()->DropKeptLevelFile();
}

BvLevelElement* GameWorld::AddElement(BvLevelManager* manager, const char* name,
                                      const char* source, float x, float y) {
  BvLevel* level = manager->GetCurrentLevel();
  // A manager with no current level gets a new level named "test" in its level list.
  if (!level) {
    level = new BvLevel("test");
    manager->GetLevels()->AddObject(level);
  }
  auto* element = new BvLevelElement(manager);
  element->SetName(name);
  element->SetSourceElementByName(source);
  element->SetPosition(x, y);
  level->AddObject(element);
  return element;
}

void GameWorld::MoveCursor(float x, float y) {
  // The world point is converted to screen coordinates, then truncated to the 16-bit ints the
  // system keeps for the mouse.
  const irr::core::vector2df screen = BvLevelManager::WorldToScreen(irr::core::vector2df(x, y));
  m_System->mouseX = int16_t(screen.X);
  m_System->mouseY = int16_t(screen.Y);
}

void GameWorld::PressLeft(bool down) { m_System->leftDown = down ? 1 : 0; }

int GameWorld::Plays(const char* soundName) const {
  int plays = 0;
  int rows = 0;
  // The name is looked up in the sound table, and plays are summed over every object opened on
  // that row's file under data/sounds/. Only the first matching row counts, and an unknown name
  // gives 0.
  const BvSoundTableRow* table = GetSoundTable(&rows);
  for (int i = 0; i < rows; ++i) {
    if (std::string(table[i].name) != soundName) continue;
    for (int n : m_Sounds->OpenedOn(std::string("data/sounds/") + table[i].file))
      plays += m_Sounds->At(n).plays;
    break;
  }
  return plays;
}

bool GameWorld::IsPlaying(const char* soundName) const {
  // This asks the global manager, not the fake, and gives false when there is no manager.
  return g_SoundManager && g_SoundManager->IsSoundPlaying(soundName);
}

}  // namespace test
}  // namespace bv
