#pragma once
// What a player sees of one element of a level, in one line: its font or
// picture, its text, what it hangs on, where, on which layer, its text
// alignment, and its scale and colour when they are not the plain ones.
// Tests compare these lines against tables of what a dialog should show.
#include <string>
#include <vector>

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

// TO BE REMOVED: use the sampler (support/sampler.h) to read what a player
// sees over time. Kept only until the tests still using it are moved over;
// the check "support.old_helpers_stay_put" fails if a test that is not on
// its list starts using it.
// The element's behaviours in order, one line each with the numbers that
// shape what the player sees: "fade in speed 40", "zoom to 3 speed 200
// effect 0", "fade out speed 20 after 100 removing", "sine y range 20 speed
// 500 phase 0", "path speed 400 tension 1", "rotate", "wait"...
std::vector<std::string> Motions(const BvLevelElement* element);

}  // namespace test
}  // namespace bv
