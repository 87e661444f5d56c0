#include "support/element_look.h"

#include <cstdio>

#include "engine/level/behavior.h"
#include "engine/level/element.h"
#include "engine/level/fade_behaviors.h"
#include "engine/level/level_element.h"
#include "engine/level/motion_behaviors.h"
#include "engine/level/zoom_behaviors.h"
#include "game/gui/own_colour_fade_in.h"

namespace bv {
namespace test {
namespace {

std::string Number(float value) {
  char text[32];
  std::snprintf(text, sizeof(text), "%g", value);
  return text;
}

std::string Pair(float x, float y) { return "(" + Number(x) + ", " + Number(y) + ")"; }

std::string Hex(uint32_t value) {
  char hex[16];
  std::snprintf(hex, sizeof(hex), "%08x", value);
  return hex;
}

std::string Motion(const BvBehavior* behavior) {
  std::string line;
  if (auto* fade = dynamic_cast<const BvColorFadeBehavior*>(behavior)) {
    if (dynamic_cast<const BvOwnColourFadeIn*>(behavior)) line = "fade in to its colour";
    else if (dynamic_cast<const BvFadeInBehavior*>(behavior)) line = "fade in";
    else if (dynamic_cast<const BvFadeOutBehavior*>(behavior)) line = "fade out";
    else line = "fade " + Hex(fade->GetFrom()) + " to " + Hex(fade->GetTo());
    line += " speed " + Number(fade->GetSpeed());
  } else if (auto* zoom = dynamic_cast<const BvZoomToBehavior*>(behavior)) {
    line = "zoom to " + Number(zoom->GetTargetFactor()) + " speed " + Number(zoom->GetSpeed()) +
           " effect " + std::to_string(zoom->GetEffect());
  } else if (auto* wave = dynamic_cast<const BvSinusYBehavior*>(behavior)) {
    line = std::string(behavior->GetType() == kBehaviorCosinusX ? "cosine x" : "sine y") + " range " +
           Number(wave->GetRange()) + " speed " + Number(wave->GetSpeed()) + " phase " +
           Number(wave->GetPhase());
  } else if (auto* path = dynamic_cast<const BvPathBehavior*>(behavior)) {
    line = "path speed " + Number(path->GetSpeed()) + " tension " + Number(path->GetTension());
  } else if (behavior->GetType() == kBehaviorRotate) {
    line = "rotate";
  } else if (behavior->GetType() == kBehaviorWait) {
    line = "wait";
  } else {
    line = "type " + std::to_string(behavior->GetType());
  }
  if (behavior->GetStartDelay() != 0.0f) line += " after " + Number(behavior->GetStartDelay());
  if (auto* out = dynamic_cast<const BvFadeOutBehavior*>(behavior))
    if (out->GetRemoveElement()) line += " removing";
  return line;
}

// The element's picture, text, holder and place: "guifont 'Pause' on
// interfaceback at (0, 110)".
std::string PictureAndPlace(const BvLevelElement& element) {
  const BvElement* source = element.GetSourceElement();
  std::string line = source ? source->GetNameString() : std::string("(no source)");
  if (const wchar_t* text = element.GetText()) {
    line += " '";
    for (; *text; ++text) line.push_back(*text < 128 ? char(*text) : '?');
    line += "'";
  }
  if (const BvLevelElement* parent = element.GetParent()) line += " on " + parent->GetNameString();
  const irr::core::vector2df at = element.GetLocalPosition();
  return line + " at " + Pair(at.X, at.Y);
}

// A text's alignment, " centre", " left" or " right"; "" for a picture.
std::string Alignment(const BvLevelElement& element) {
  if (!element.GetText()) return "";
  static const char* const kAlign[] = {"centre", "left", "right"};
  const int align = element.GetTextAlign();
  return std::string(" ") + (align >= 0 && align <= 2 ? kAlign[align] : "left");
}

}  // namespace

std::vector<std::string> Motions(const BvLevelElement* element) {
  std::vector<std::string> lines;
  if (!element) return lines;
  for (const BvBehavior* behavior : element->GetBehaviors()) lines.push_back(Motion(behavior));
  return lines;
}

std::string Place(const BvLevelElement* element) {
  if (!element) return "missing";
  return PictureAndPlace(*element) + Alignment(*element);
}

std::string Look(const BvLevelElement* element) {
  if (!element) return "missing";
  std::string line = PictureAndPlace(*element) + " layer " + std::to_string(element->GetLayer()) + Alignment(*element);
  const irr::core::vector2df scale = element->GetScale();
  if (scale.X != 1.0f || scale.Y != 1.0f) line += " scale " + Pair(scale.X, scale.Y);
  const uint32_t colour = element->GetColor().color;
  if (colour != 0xFFFFFFFFu) line += " colour " + Hex(colour);
  return line;
}

}  // namespace test
}  // namespace bv
