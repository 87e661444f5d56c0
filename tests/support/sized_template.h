#pragma once
// A template with a picture of a given size, for tests that compare what
// is drawn (support/appearance.h: sizes, drawn over): an element without a
// picture is not drawn at all. The picture's image is left out, so nothing
// is loaded and the level pass draws nothing of it; its looks still have
// their sizes.
#include <string>

#include "engine/level/element.h"
#include "engine/level/level_manager.h"
#include "engine/level/registries.h"
#include "engine/resources/sprite.h"

namespace bv {
namespace test {

// An image template named name in the manager's element list, its picture
// width by height pixels (a sprite of the same name in the manager's sprite
// list, which owns it).
inline void AddSizedTemplate(BvLevelManager* manager, const char* name, int width, int height) {
  auto* sprite = new BvSprite(name);
  sprite->SetSourceRect(irr::core::recti(0, 0, width, height));
  manager->GetSprites()->AddObject(sprite);
  auto* element = new BvImageElement(name);
  element->SetSprite(sprite);
  manager->GetElements()->AddObject(element);
}

}  // namespace test
}  // namespace bv
