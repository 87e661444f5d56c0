#pragma once
// Which of two elements a player sees on top where they overlap, read from
// the level pass's order (layer by layer, within a layer in creation order)
// whether or not they have pictures: for dialog parts compared by relation,
// not by their layer numbers.
#include "engine/level/level_element.h"

namespace bv {
namespace test {

// a is drawn after b (a later layer, or the same layer and made later);
// false when either is missing.
inline bool DrawsOver(const BvLevelElement* a, const BvLevelElement* b) {
  if (!a || !b) return false;
  return a->GetLayer() != b->GetLayer() ? a->GetLayer() > b->GetLayer() : a->GetId() > b->GetId();
}

}  // namespace test
}  // namespace bv
