#pragma once
// What a player sees of one element of a level, in one line: its font or
// picture, its text, what it hangs on, where, on which layer, its text
// alignment, and its scale and colour when they are not the plain ones.
// Tests compare these lines against tables of what a dialog should show;
// how an element looks over time is read with the sampler (sampler.h).
#include <string>

class BvLevelElement;

namespace bv {
namespace test {

// "guifont 'Pause' on interfaceback at (0, 110) layer 1 centre"
// "checked on showhint at (0, 0) layer 2 scale (0.5, 1.3) colour ff000000"
// Null reads "missing".
std::string Look(const BvLevelElement* element);

// Which text or picture is where, in one line: Look without the layer, the
// scale and the colour, which a harmless renumbering changes; tests compare
// those by relation instead (support/appearance.h: drawn over, larger,
// tinted).
// "guifont 'Pause' on interfaceback at (0, 110) centre"
std::string Place(const BvLevelElement* element);

}  // namespace test
}  // namespace bv
