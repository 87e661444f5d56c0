#pragma once
// Where the texts and pictures of a dialog lie as a player sees them, and
// the relations tests state between them: above and below, left and right,
// in a column, on one row, centred, inside a panel, clear of each other.
// Rectangles are read from the element's look (support/appearance.h): a
// picture's drawn rectangle (turned with it), a text's line as its font
// fills it by the text's alignment. A relation leaves a few pixels of room,
// so a part moved a pixel or two still holds it; a part over another, out
// of order or outside its panel does not.
//
//   const bv::test::Box title = bv::test::BoxOf(Gui(), TextElement(L"Score"));
//   EXPECT_TRUE(bv::test::Inside(title, bv::test::BoxOf(Gui(), Find("interfaceback"))));
//   EXPECT_TRUE(bv::test::InAColumn({score, tiles, total}, bv::test::kLeftEdges));
#include <gtest/gtest.h>
#include <irrlicht.h>

#include <memory>
#include <string>
#include <vector>

class BvLevelElement;
class BvLevelManager;

namespace bv {
namespace test {

// Edges or middles this close (screen pixels) count as lined up: a column,
// a row, a label on its value's row (a label sits a few pixels off its
// control's middle by design, and may move a pixel or two more).
constexpr float kLineUpPx = 6.0f;
// A part whose middle lies this close to another's counts as centred on
// it (a title on its panel, a label on its button).
constexpr float kCentredPx = 8.0f;
// A text without a font (a test world loads none unless asked) is taken
// to fill this much per character, and a line this high: about the size
// of the dialogs' own font.
constexpr float kGlyphWidthPx = 10.0f;
constexpr float kLineHeightPx = 20.0f;

// A rectangle on the screen (pixels, y down) and what fills it.
struct Box {
  // The text in quotes, or the picture's name; "missing" for no element.
  std::string what;
  std::wstring text;
  // Drawn by the level pass (see Appearance::drawn); a box that is not
  // holds no relation.
  bool drawn = false;
  float left = 0.0f, top = 0.0f, right = 0.0f, bottom = 0.0f;

  float MiddleX() const { return (left + right) / 2.0f; }
  float MiddleY() const { return (top + bottom) / 2.0f; }
  float Width() const { return right - left; }
  float Height() const { return bottom - top; }
};

// The rectangle the element covers now, in its manager's view.
Box BoxOf(BvLevelManager* manager, const BvLevelElement* element);
Box BoxOf(const BvLevelElement* element);
// The boxes of several elements, in the same order.
std::vector<Box> BoxesOf(BvLevelManager* manager, const std::vector<BvLevelElement*>& elements);
// The smallest box round all drawn ones (not drawn when none is).
Box Around(const std::vector<Box>& boxes);

// Inner lies wholly inside outer (within half a pixel).
::testing::AssertionResult Inside(const Box& inner, const Box& outer);
// The two do not overlap (touching edges are clear).
::testing::AssertionResult ClearOf(const Box& a, const Box& b);
// Every box is clear of every other.
::testing::AssertionResult ClearOfEachOther(const std::vector<Box>& boxes);
// a lies wholly above b (a's bottom at or over b's top), or wholly left of
// it.
::testing::AssertionResult Above(const Box& a, const Box& b);
::testing::AssertionResult LeftOf(const Box& a, const Box& b);
// Their vertical middles lie within kLineUpPx: one row.
::testing::AssertionResult OnOneRow(const Box& a, const Box& b);
// a's horizontal middle lies within kCentredPx of b's (CentredOn), or
// both middles do (CentredIn).
::testing::AssertionResult CentredOn(const Box& a, const Box& b);
::testing::AssertionResult CentredIn(const Box& a, const Box& b);

// How a column lines its parts up.
enum ColumnEdge { kLeftEdges, kRightEdges, kMiddles };
// The boxes, in the order given, stand one under the other from the top
// (each wholly below the one before), their left edges, right edges or
// middles lined up within kLineUpPx.
::testing::AssertionResult InAColumn(const std::vector<Box>& boxes, ColumnEdge edge);
// Consecutive boxes lie the same distance apart downwards (their middles'
// steps within kLineUpPx of each other).
::testing::AssertionResult EvenlySpaced(const std::vector<Box>& boxes);

// The texts of the boxes as a player reads them: rows from the top (texts
// whose middles lie within half a line of each other share a row), each
// row from the left. Boxes not drawn are left out.
std::vector<std::vector<std::wstring>> ReadingOrder(const std::vector<Box>& boxes);

// The window (800 by 600) as a box; Inside(box, Window()) for "wholly in
// the window".
Box Window();

// The game's own fonts for the dialogs' text elements ("guifont",
// "tutofont", "scorefont", "trophyfont") read from the built data pack, so
// that texts have their true sizes; given back on destruction (keep it
// alive no longer than the manager).
class GameFonts {
 public:
  GameFonts(irr::IrrlichtDevice* device, BvLevelManager* manager);
  ~GameFonts();
  GameFonts(const GameFonts&) = delete;
  GameFonts& operator=(const GameFonts&) = delete;

  // Every alias of the manager that exists got its font.
  bool Loaded() const { return m_Loaded; }

 private:
  struct Held;
  std::vector<std::unique_ptr<Held>> m_Held;
  bool m_Loaded = false;
};

std::ostream& operator<<(std::ostream& out, const Box& box);

}  // namespace test
}  // namespace bv
