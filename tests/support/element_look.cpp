/*
 * Builds the one-line description that Place returns: the source picture name, the text narrowed
 * to ASCII, the parent's name, the local position and, for texts, an alignment word.
 */
#include "support/element_look.h"

#include <cstdio>

#include "engine/level/element.h"
#include "engine/level/level_element.h"

namespace bv {
namespace test {
namespace {

std::string Number(float value) {
  char text[32];
  // %g drops trailing zeros: 110.0f prints "110" and 0.5f prints "0.5".
  std::snprintf(text, sizeof(text), "%g", value);
  return text;
}

std::string Pair(float x, float y) { return "(" + Number(x) + ", " + Number(y) + ")"; }

// The element's picture, text, holder and place: "guifont 'Pause' on
// interfaceback at (0, 110)".
std::string PictureAndPlace(const BvLevelElement& element) {
  const BvElement* source = element.GetSourceElement();
  std::string line = source ? source->GetNameString() : std::string("(no source)");
  if (const wchar_t* text = element.GetText()) {
    line += " '";
    // Wide characters outside ASCII become '?', so "Café" reads "Caf?".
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
  // Align codes 0, 1 and 2 index kAlign. Any other value reads as left.
  return std::string(" ") + (align >= 0 && align <= 2 ? kAlign[align] : "left");
}

}  // namespace

std::string Place(const BvLevelElement* element) {
  if (!element) return "missing";
  return PictureAndPlace(*element) + Alignment(*element);
}

}  // namespace test
}  // namespace bv
