#pragma once
// TO BE REMOVED. Tests now state what a player sees through the sampler
// (support/sampler.h, support/appearance.h): behaviour strings copy the
// code's own speeds and delays, so they fail on harmless renumberings and
// miss visible faults. Kept only until the tests still using it are moved
// over; the check "support.old_helpers_stay_put" fails if a test that is
// not on its list starts using it.
//
// The behaviours of a level element as short texts, in list order, for
// tests of how an effect fades, zooms, swings and moves. Each text is the
// type with every parameter its class lets a test read, for instance
//   "fadein 10 after 0"          speed 10, no delay
//   "fadeout 8 after 0 remove"   removes its element at the end
//   "colour 00ffffff>ffffffff 10 after 0"
//   "zoom 5 at 20 effect 0"
//   "cosx 10 at 100 phase 3.14159"
//   "path 3 points at 20 tension 0.5"
// and the bare type for the others ("move", "moveto", "rotate", "wait",
// "sound", "expire", "pulse"), with " after <delay>" when delayed.
#include <cstdio>
#include <string>
#include <vector>

#include "engine/level/behavior.h"
#include "engine/level/fade_behaviors.h"
#include "engine/level/level_element.h"
#include "engine/level/motion_behaviors.h"
#include "engine/level/zoom_behaviors.h"

namespace bv {
namespace test {

inline std::string FormatNumber(float value) {
  char text[32];
  std::snprintf(text, sizeof(text), "%g", value);
  return text;
}

inline std::string DescribeBehavior(const BvBehavior& behaviour) {
  const std::string after = " after " + FormatNumber(behaviour.GetStartDelay());
  if (auto* fade = dynamic_cast<const BvFadeOutBehavior*>(&behaviour))
    return "fadeout " + FormatNumber(fade->GetSpeed()) + after + (fade->GetRemoveElement() ? " remove" : "") +
           (fade->GetHold() ? " hold" : "");
  if (auto* fade = dynamic_cast<const BvFadeInBehavior*>(&behaviour))
    return "fadein " + FormatNumber(fade->GetSpeed()) + after;
  if (auto* fade = dynamic_cast<const BvColorFadeBehavior*>(&behaviour)) {
    char colours[24];
    std::snprintf(colours, sizeof(colours), "%08x>%08x", unsigned(fade->GetFrom()), unsigned(fade->GetTo()));
    return std::string("colour ") + colours + " " + FormatNumber(fade->GetSpeed()) + after +
           (fade->GetHold() ? " hold" : "");
  }
  if (auto* zoom = dynamic_cast<const BvZoomToBehavior*>(&behaviour))
    return "zoom " + FormatNumber(zoom->GetTargetFactor()) + " at " + FormatNumber(zoom->GetSpeed()) + " effect " +
           std::to_string(zoom->GetEffect());
  if (auto* swing = dynamic_cast<const BvSinusYBehavior*>(&behaviour))
    return std::string(behaviour.GetType() == kBehaviorCosinusX ? "cosx " : "siny ") +
           FormatNumber(swing->GetRange()) + " at " + FormatNumber(swing->GetSpeed()) + " phase " +
           FormatNumber(swing->GetPhase());
  if (auto* path = dynamic_cast<const BvPathBehavior*>(&behaviour))
    return "path " + std::to_string(path->GetPoints().size()) + " points at " + FormatNumber(path->GetSpeed()) +
           " tension " + FormatNumber(path->GetTension());
  std::string name;
  switch (behaviour.GetType()) {
    case kBehaviorMove: name = "move"; break;
    case kBehaviorMoveTo: name = "moveto"; break;
    case kBehaviorRotate: name = "rotate"; break;
    case kBehaviorWait: name = "wait"; break;
    case kBehaviorSound: name = "sound"; break;
    case kBehaviorExpire: name = "expire"; break;
    case kBehaviorPulse: name = "pulse"; break;
    default: name = "type " + std::to_string(behaviour.GetType()); break;
  }
  return behaviour.GetStartDelay() > 0.0f ? name + after : name;
}

inline std::vector<std::string> DescribeBehaviors(const BvLevelElement& element) {
  std::vector<std::string> texts;
  for (const BvBehavior* behaviour : element.GetBehaviors()) texts.push_back(DescribeBehavior(*behaviour));
  return texts;
}

}  // namespace test
}  // namespace bv
