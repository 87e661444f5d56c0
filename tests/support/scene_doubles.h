#pragma once
// Stand-ins for the screens and dialogs a test does not exercise: a screen
// that records the events it receives and keeps level statistics, and a
// dialog that records the arguments it was opened with.
#include <cstdint>
#include <vector>

#include "game/core/level_stats.h"
#include "game/scenes/scene.h"

namespace bv {
namespace test {

// The current screen under a dialog: every event the game sends it, in
// order, and the statistics record a recap reads.
class ListeningScene : public BvScene {
 public:
  void Init(intptr_t) override {}
  void OnEvent(int code) override { events.push_back(code); }
  BvLevelStats* GetLevelStats() override { return &stats; }
  std::vector<int> events;
  BvLevelStats stats;
};

// A dialog that only records its openings (the argument of each Init).
class RecordingGui : public BvScene {
 public:
  void Init(intptr_t argument) override { arguments.push_back(argument); }
  std::vector<intptr_t> arguments;
};

}  // namespace test
}  // namespace bv
