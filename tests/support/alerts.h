#pragma once
// What the game told the player in "Alert" boxes, as the tests capture
// them (SetMessageBoxMode(Capture)), and what a folder holds.
#include <algorithm>
#include <filesystem>
#include <initializer_list>
#include <string>
#include <vector>

#include "engine/platform/message_box.h"

namespace bv {
namespace test {

// Alerts shown since the last clear whose text holds every part.
inline int CountAlerts(std::initializer_list<std::string> parts) {
  int count = 0;
  for (const ShownMessage& m : ShownMessages()) {
    bool all = m.caption == "Alert";
    for (const std::string& part : parts) all = all && m.text.find(part) != std::string::npos;
    count += all;
  }
  return count;
}

// Whether an alert holding the text was shown since the last clear.
inline bool Alerted(const std::string& text) { return CountAlerts({text}) > 0; }

// The names in a folder, sorted.
inline std::vector<std::string> FolderEntries(const std::filesystem::path& folder) {
  std::vector<std::string> names;
  for (const auto& entry : std::filesystem::directory_iterator(folder)) names.push_back(entry.path().filename().string());
  std::sort(names.begin(), names.end());
  return names;
}

}  // namespace test
}  // namespace bv
