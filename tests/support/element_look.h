#pragma once
// Which text or picture of a level is where, in one line: its font or
// picture, its text, what it hangs on, where, and its text alignment. How
// an element looks over time is read with the sampler (sampler.h); its
// layer, scale and colour, which a harmless renumbering changes, are
// compared by relation (appearance.h: drawn over, larger, tinted).
#include <string>

class BvLevelElement;

namespace bv {
namespace test {

// "guifont 'Pause' on interfaceback at (0, 110) centre"; null reads
// "missing".
std::string Place(const BvLevelElement* element);

}  // namespace test
}  // namespace bv
