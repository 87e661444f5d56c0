/*
 * Reads one level element the way the level pass draws it and compares such looks. LookOf first
 * fills the world fields and returns early for the manager's camera. It then runs the element
 * through the manager's camera for its screen point and size. Only after that does it check the
 * pass's drawing conditions, so a look can be present yet not drawn. DrawnOver and LargerThan work
 * only on what LookOf fills.
 */
#include "support/appearance.h"

#include <algorithm>

#include "engine/level/camera.h"
#include "engine/level/element.h"
#include "engine/level/level.h"
#include "engine/level/level_element.h"
#include "engine/level/level_manager.h"
#include "engine/resources/sprite.h"

namespace bv {
namespace test {
namespace {

// These are margins below 255 for the weakest channel. A minimum of 247 or more is plain, and 235
// or less is tinted, so a minimum of 240 counts as neither.
constexpr int kPlainMargin = 8;
constexpr int kTintMargin = 20;

// The element counts as present only when the current level's lookup by its id gives back this
// very object and the element is not flagged dead.
bool InCurrentLevel(BvLevelManager* manager, const BvLevelElement* element) {
  const BvLevel* level = manager ? manager->GetCurrentLevel() : nullptr;
  return level && level->GetObjectById(element->GetId()) == element && !element->m_bDead;
}

}  // namespace

bool Appearance::Plain() const {
  const int lowest = std::min({colour.getRed(), colour.getGreen(), colour.getBlue()});
  return lowest >= 255 - kPlainMargin;
}

bool Appearance::Tinted() const {
  const int lowest = std::min({colour.getRed(), colour.getGreen(), colour.getBlue()});
  return lowest <= 255 - kTintMargin;
}

Appearance LookOf(const BvLevelElement* element) {
  return LookOf(element ? element->GetLevelManager() : nullptr, element);
}

Appearance LookOf(BvLevelManager* manager, const BvLevelElement* element) {
  Appearance look;
  if (!element || !manager) return look;
  // The camera skips the level lookup and returns before the camera transform, so its scale stays
  // the view's zoom.
  const bool camera = element == manager->GetCamera();
  if (!camera && !InCurrentLevel(manager, element)) return look;
  look.present = true;
  look.at = element->GetPosition();
  look.angle = element->GetRotation();
  look.scale = element->GetScale();
  look.size = look.scale;
  look.colour = element->GetColor();
  look.layer = element->GetLayer();
  look.id = element->GetId();
  look.frame = element->GetFrame();
  if (const wchar_t* text = element->GetText()) look.text = text;
  const BvElement* source = element->GetSourceElement();
  if (source) look.picture = source->GetNameString();
  if (camera) return look;

  // Working copies go to ApplyCamera so that look.at and look.angle keep their world values. Scale
  // and layer are passed as the look's own fields.
  irr::core::vector2df position = look.at;
  float angle = look.angle;
  manager->ApplyCamera(position, look.scale, angle, look.layer);
  look.screen = BvLevelManager::WorldToScreen(position);
  look.size = look.scale;

  // The level pass's conditions for drawing.
  if (!element->IsVisible() || element->GetStartDelay() > 0.0f || !source) return look;
  if (look.layer < 0 || look.layer >= kLayerCount) return look;
  switch (source->GetType()) {
    case kElementImage:
    case kElementAnim: {
      const BvSprite* sprite = element->GetCurrentSprite();
      if (!sprite) return look;
      const irr::core::recti& rect = sprite->GetSourceRect();
      // A 40 by 40 source rectangle at scale 1.5 gives 60 by 60 screen pixels. A text keeps its
      // size equal to its scale.
      look.size.set(float(rect.getWidth()) * look.scale.X, float(rect.getHeight()) * look.scale.Y);
      break;
    }
    case kElementText:
      if (look.text.empty()) return look;
      break;
    default:  // emitters draw nothing of their own
      return look;
  }
  look.drawn = true;
  const irr::video::SColor& c = look.colour;
  // With an additive blit, colour (200, 100, 50, alpha 10) gives 200/255, about 0.78. With a
  // normal blit, alpha 128 gives about 0.50.
  look.opacity = element->GetBlitMode() == kBlitAdditive
                     ? float(std::max({c.getRed(), c.getGreen(), c.getBlue()})) / 255.0f
                     : float(c.getAlpha()) / 255.0f;
  return look;
}

namespace {

// The level pass's order: layer by layer, within a layer in creation order.
bool DrawnLater(const Appearance& a, const Appearance& b) {
  // Layers 2 and 1 give true whatever the ids. In the same layer, id 7 against id 3 gives true.
  return a.layer != b.layer ? a.layer > b.layer : a.id > b.id;
}

}  // namespace

bool DrawnOver(const Appearance& a, const Appearance& b) { return a.drawn && b.drawn && DrawnLater(a, b); }

bool DrawnOver(const BvLevelElement* a, const BvLevelElement* b) {
  const Appearance first = LookOf(a), second = LookOf(b);
  return first.present && second.present && DrawnLater(first, second);
}

bool LargerThan(const Appearance& a, const Appearance& b) {
  return a.drawn && b.drawn && a.Area() > b.Area();
}

}  // namespace test
}  // namespace bv
