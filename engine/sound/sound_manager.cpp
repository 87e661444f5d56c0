/*
 * Keeps every registered sound in a map keyed by name, each entry owning the backend objects of
 * its kind: pool copies (non-streamed streams), one effect or one streamed stream. LoadSound opens
 * them through the backend. The play, stop and volume calls dispatch on the entry's kind. Every
 * output volume is the sound's own volume times its kind's master volume, and the master setters
 * reapply that product to each matching entry.
 */
#include "engine/sound/sound_manager.h"

#include <algorithm>

#include "engine/sound/sfml_sound_backend.h"

BvSoundManager* g_SoundManager = nullptr;

BvSoundManager::BvSoundManager() : m_Backend(bv::CreateDefaultSoundBackend()) {}

BvSoundManager::BvSoundManager(std::unique_ptr<bv::SoundBackend> backend)
    : m_Backend(std::move(backend)) {}

BvSoundManager::~BvSoundManager() {
  // Every sound goes before the backend that made it.
  Clear();
  m_Backend.reset();
}

// A null name returns before the lookup, since building the std::string key from a null pointer is
// undefined.
BvSoundEntry* BvSoundManager::Find(const char* name) {
  if (name == nullptr) return nullptr;
  auto it = m_Sounds.find(name);
  return it != m_Sounds.end() ? &it->second : nullptr;
}

const BvSoundEntry* BvSoundManager::Find(const char* name) const {
  if (name == nullptr) return nullptr;
  auto it = m_Sounds.find(name);
  return it != m_Sounds.end() ? &it->second : nullptr;
}

bool BvSoundManager::HasSound(const char* name) const {
  return IsDeviceOpen() && Find(name) != nullptr;
}

void BvSoundManager::LoadSound(const char* file, const char* name, int kind, int count) {
  if (file == nullptr || name == nullptr || HasSound(name)) return;
  // The cap keeps a pool within the fixed copies array: a count of 8 becomes 5.
  count = std::min(count, kSoundMaxCopies);
  if (!IsDeviceOpen()) return;

  BvSoundEntry entry;
  if (kind == kSoundKindPool) {
    // A count below 1 would leave nothing to play: one copy then.
    count = std::max(count, 1);
    for (int i = 0; i < count; ++i) {
      entry.copies[i] = m_Backend->OpenStream(file, false);
      // One failed copy drops the whole registration; the copies already opened are released with
      // the local entry.
      if (!entry.copies[i]) return;
    }
  } else if (kind == kSoundKindEffect) {
    // More than one requested copy asks for overlapping voices; 0 or 1 gives a single voice.
    entry.effect = m_Backend->OpenEffect(file, count > 1);
    if (!entry.effect) return;
  } else {
    entry.stream = m_Backend->OpenStream(file, true);
    if (!entry.stream) return;
  }
  entry.volume = 1.0f;
  entry.index = 0;
  entry.playing = false;
  // Only pools keep a count, and theirs is at least 1, which PlaySound relies on as a modulus.
  entry.count = static_cast<short>(kind == kSoundKindPool ? count : 0);
  entry.kind = static_cast<short>(kind);
  m_Sounds.emplace(name, std::move(entry));
}

void BvSoundManager::PrepareSound(const char* name) {
  BvSoundEntry* entry = Find(name);
  if (entry && entry->effect) entry->effect->Prepare();
}

void BvSoundManager::PlaySound(const char* name, bool repeat, float volume) {
  if (!IsDeviceOpen()) return;
  BvSoundEntry* entry = Find(name);
  if (entry == nullptr) return;
  if (volume >= 0.0f) entry->volume = volume;

  if (entry->kind == kSoundKindEffect) {
    // Output is own volume times master: 0.5 with effects at 0.8 plays at 0.4.
    entry->effect->SetVolume(entry->volume * m_EffectsVolume);
    entry->effect->Play();
  } else if (entry->kind == kSoundKindPool) {
    // Round robin: the index moves before the play, so with three copies successive plays use
    // copies 1, 2, 0, 1; with one copy it stays 0.
    entry->index = static_cast<short>((entry->index + 1) % entry->count);
    bv::SoundStream* copy = entry->copies[entry->index].get();
    if (copy != nullptr) {
      copy->SetVolume(entry->volume * m_EffectsVolume);
      copy->Play();
      entry->playing = true;
    }
  } else {
    entry->stream->SetRepeat(repeat);
    entry->stream->SetVolume(entry->volume * m_MusicVolume);
    entry->stream->Play();
    entry->playing = true;
  }
}

void BvSoundManager::StopSound(const char* name) {
  BvSoundEntry* entry = Find(name);
  if (entry == nullptr) return;
  if (entry->kind == kSoundKindPool) {
    // Only the copy played last stops; earlier copies still sounding from overlapping plays go on.
    if (entry->copies[entry->index]) entry->copies[entry->index]->Stop();
  } else if (entry->kind != kSoundKindEffect) {
    entry->stream->Stop();
  }
  entry->playing = false;
}

bool BvSoundManager::IsSoundPlaying(const char* name) const {
  if (!IsDeviceOpen()) return false;
  const BvSoundEntry* entry = Find(name);
  return entry != nullptr && entry->playing;
}

float BvSoundManager::GetSoundVolume(const char* name) const {
  const BvSoundEntry* entry = Find(name);
  return entry != nullptr ? entry->volume : 0.0f;
}

void BvSoundManager::SetSoundVolume(const char* name, float volume) {
  BvSoundEntry* entry = Find(name);
  if (entry == nullptr) return;
  if (entry->kind == kSoundKindEffect) {
    entry->effect->SetVolume(volume * m_EffectsVolume);
  } else if (entry->kind == kSoundKindPool) {
    // Only the current pool copy changes now; the others get the volume when PlaySound next picks
    // them.
    if (entry->copies[entry->index]) entry->copies[entry->index]->SetVolume(volume * m_EffectsVolume);
  } else {
    entry->stream->SetVolume(volume * m_MusicVolume);
  }
  entry->volume = volume;
}

void BvSoundManager::SetMusicVolume(float volume) {
  m_MusicVolume = volume;
  for (auto& [name, entry] : m_Sounds) {
    if (entry.kind != kSoundKindPool && entry.kind != kSoundKindEffect) {
      // Passing the stored volume back reapplies it under the new master without changing it; the
      // map's structure is untouched, so the loop stays valid.
      SetSoundVolume(name.c_str(), entry.volume);
    }
  }
}

void BvSoundManager::SetEffectsVolume(float volume) {
  m_EffectsVolume = volume;
  for (auto& [name, entry] : m_Sounds) {
    if (entry.kind == kSoundKindPool || entry.kind == kSoundKindEffect) {
      SetSoundVolume(name.c_str(), entry.volume);
    }
  }
}

void BvSoundManager::Clear() { m_Sounds.clear(); }

void BvSoundManager::RemoveSound(const char* name) {
  if (name != nullptr) m_Sounds.erase(name);
}
