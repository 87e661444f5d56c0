#pragma once
// What a player sees of one level element at one moment, read the way the
// level pass draws it: shown or not, how opaque, where on the screen and in
// the world, how large, turned how far, in which colour, with which picture
// or text, and in which order against the other elements. Tests compare
// looks by relations (drawn over, larger than, tinted) rather than by the
// numbers the code happens to use.
#include <irrlicht.h>

#include <string>

class BvLevelElement;
class BvLevelManager;

namespace bv {
namespace test {

// A look at least this opaque is plainly seen; one at most this opaque is
// as good as gone (alpha, or brightness for an additive drawing, 0..1).
constexpr float kSeenOpacity = 0.5f;
constexpr float kUnseenOpacity = 0.05f;

struct Appearance {
  // Still in its level (neither removed nor flagged dead).
  bool present = false;
  // The level pass draws it: its visible flag set, its start delay over, a
  // layer the pass draws, and a picture or a text to draw. (A text counts
  // without its font: a test world has no font files.)
  bool drawn = false;
  // 0 clear .. 1 opaque: the alpha, or for an additive drawing (which
  // ignores alpha) its brightness; 0 when not drawn.
  float opacity = 0.0f;
  // World position (pixels, y up) and where it is drawn on the screen
  // (pixels, y down, the camera applied).
  irr::core::vector2df at;
  irr::core::vector2df screen;
  // Scale with the camera's zoom, and the drawn size in screen pixels (the
  // picture's rectangle times that scale; the scale alone for a text).
  irr::core::vector2df scale{1.0f, 1.0f};
  irr::core::vector2df size{1.0f, 1.0f};
  // World rotation, radians counter-clockwise.
  float angle = 0.0f;
  irr::video::SColor colour{0xFFFFFFFFu};
  // Draw order: layer by layer, and within a layer in creation order.
  int layer = 0;
  int id = -1;
  // The source element's name ("" without), the animation frame, the text.
  std::string picture;
  int frame = 0;
  std::wstring text;

  // Drawn and at least half opaque.
  bool Seen() const { return drawn && opacity >= kSeenOpacity; }
  // Not drawn, or nearly clear.
  bool Unseen() const { return !drawn || opacity <= kUnseenOpacity; }
  // The colour is white but for a shade a player would not tell (within
  // 8 of 255 on each channel), or clearly tinted (a channel 20 or more
  // below full).
  bool Plain() const;
  bool Tinted() const;
  // Drawn area in square screen pixels.
  float Area() const { return size.X * size.Y; }
};

// The element's look now, in its level manager's view (a null element, or
// one without a manager, reads as absent). The manager's camera itself may
// be looked at: its scale is the view's zoom.
Appearance LookOf(const BvLevelElement* element);
Appearance LookOf(BvLevelManager* manager, const BvLevelElement* element);

// a is drawn after b, so it covers b where they overlap: a in a later
// layer, or in the same layer and made later (the level pass's order). The
// one draw-order check, for two looks (both drawn), for two tracks at a
// moment (Track::DrawnOver), and for two elements of the current level as
// they are now, whether or not they have a picture to draw (a test world's
// dialogs may have none).
bool DrawnOver(const Appearance& a, const Appearance& b);
bool DrawnOver(const BvLevelElement* a, const BvLevelElement* b);
// a's drawn area is larger than b's (both drawn).
bool LargerThan(const Appearance& a, const Appearance& b);

}  // namespace test
}  // namespace bv
