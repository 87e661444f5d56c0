#pragma once
// What a player hears: which sounds play, in which order, and how loud
// each one is as it starts, read from the fake sound backend's log. How
// loud is judged with loudness.h, as a player tells it apart.
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "engine/sound/sound_manager.h"
#include "game/core/sound_table.h"
#include "support/game_world.h"
#include "support/loudness.h"

namespace bv {
namespace test {

struct HeardSound {
  std::string sound;  // the game's sound name ("guimove")
  // How loud it started, as a share of full volume at the player's effects
  // setting (1: as loud as an effect plays).
  float share;
};

// Listens from its making on.
class Ear {
 public:
  explicit Ear(const GameWorld& world) : m_World(world), m_From(world.sounds()->log->size()) {}

  // Forget what was heard so far.
  void Clear() { m_From = m_World.sounds()->log->size(); }

  // The sounds started since, in order.
  std::vector<HeardSound> Sounds() const {
    const std::vector<std::string>& log = *m_World.sounds()->log;
    const float setting = g_SoundManager && g_SoundManager->GetEffectsVolume() > 0.0f
                              ? g_SoundManager->GetEffectsVolume()
                              : 1.0f;
    std::vector<HeardSound> heard;
    for (size_t i = m_From; i < log.size(); ++i) {
      int number = -1;
      if (std::sscanf(log[i].c_str(), "play %d", &number) != 1) continue;
      // The volume the manager gave it last, just before it started.
      float volume = 1.0f;
      const std::string prefix = "volume " + std::to_string(number) + " ";
      for (size_t j = i; j-- > 0;)
        if (log[j].compare(0, prefix.size(), prefix) == 0) {
          volume = std::stof(log[j].substr(prefix.size()));
          break;
        }
      heard.push_back({NameOf(number), volume / setting});
    }
    return heard;
  }
  // How many times the named sound started, and how loud each time.
  int Count(const char* sound) const { return int(SharesOf(sound).size()); }
  std::vector<float> SharesOf(const char* sound) const {
    std::vector<float> shares;
    for (const HeardSound& heard : Sounds())
      if (heard.sound == sound) shares.push_back(heard.share);
    return shares;
  }
  // The names alone, in order.
  std::vector<std::string> Names() const {
    std::vector<std::string> names;
    for (const HeardSound& heard : Sounds()) names.push_back(heard.sound);
    return names;
  }

 private:
  std::string NameOf(int number) const {
    const std::string& path = m_World.sounds()->At(size_t(number)).path;
    int rows = 0;
    const BvSoundTableRow* table = GetSoundTable(&rows);
    for (int i = 0; i < rows; ++i)
      if (path == std::string("data/sounds/") + table[i].file) return table[i].name;
    return path;
  }

  const GameWorld& m_World;
  size_t m_From;
};

}  // namespace test
}  // namespace bv
