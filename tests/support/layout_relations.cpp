/*
 * Turns level elements into screen boxes and checks layout relations between them. BoxOf reads an
 * element's Appearance through LookOf and derives a rectangle. For texts the rectangle comes from
 * the measured font size (or a per-glyph estimate) and the alignment; for pictures it comes from
 * the size turned by the angle. The relation checks compare edges with half a pixel of slack, or
 * middles within kLineUpPx or kCentredPx, and print both boxes on failure. ReadingOrder groups
 * drawn boxes into rows by height and orders each row left to right. GameFonts mounts the build's
 * data pack briefly to give the manager's font aliases their images, and takes them back on
 * destruction.
 */
#include "support/layout_relations.h"

#include <algorithm>
#include <cmath>
#include <ostream>

#include "engine/level/element.h"
#include "engine/level/level_element.h"
#include "engine/level/level_manager.h"
#include "engine/level/registries.h"
#include "engine/resources/image.h"
#include "support/appearance.h"

namespace bv {
namespace test {
namespace {

// Half a pixel: what rounding to whole pixels may move an edge.
constexpr float kEdgePx = 0.5f;
constexpr float kWindowWidth = 800.0f;
constexpr float kWindowHeight = 600.0f;

// Non-ASCII characters become '?' so failure messages stay plain text.
std::string Narrow(const std::wstring& text) {
  std::string out;
  for (wchar_t c : text) out.push_back(c < 128 ? char(c) : '?');
  return out;
}

// Text alignments of a text element, as the level pass draws them.
constexpr int kAlignLeft = 1;
constexpr int kAlignRight = 2;

// The text's size in its font, or the estimate without one.
irr::core::vector2df TextSize(const BvLevelElement& element, const std::wstring& text) {
  // Only a text-element source with a loaded font is measured; anything else falls back to the
  // estimate.
  const auto* source = dynamic_cast<const BvTextElement*>(element.GetSourceElement());
  if (source && source->GetFont()) {
    const irr::core::dimension2du size = source->GetFont()->getDimension(text.c_str());
    return {float(size.Width), float(size.Height)};
  }
  // The estimate is kGlyphWidthPx per character and one line of kLineHeightPx, so 5 characters are
  // 5 glyph widths wide.
  return {kGlyphWidthPx * float(text.size()), kLineHeightPx};
}

::testing::AssertionResult Failure(const Box& a, const char* relation, const Box& b) {
  return ::testing::AssertionFailure() << a << " is not " << relation << " " << b;
}

bool BothDrawn(const Box& a, const Box& b) { return a.drawn && b.drawn; }

::testing::AssertionResult NotDrawn(const Box& a, const Box& b) {
  // This names the undrawn box; when neither box is drawn, a is named.
  return ::testing::AssertionFailure() << "not drawn: " << (a.drawn ? b : a);
}

// The sole place that knows a column's edge.
float EdgeOf(const Box& box, ColumnEdge edge) {
  switch (edge) {
    case kLeftEdges: return box.left;
    case kRightEdges: return box.right;
    // Any other edge value means middles and uses the horizontal middle.
    default: return box.MiddleX();
  }
}

const char* EdgeName(ColumnEdge edge) {
  switch (edge) {
    case kLeftEdges: return "left edges";
    case kRightEdges: return "right edges";
    default: return "middles";
  }
}

}  // namespace

Box BoxOf(BvLevelManager* manager, const BvLevelElement* element) {
  Box box;
  if (!element) {
    box.what = "missing";
    return box;
  }
  const Appearance look = LookOf(manager, element);
  box.text = look.text;
  // A picture is named by its picture, and a text element, even an empty one, by its quoted text.
  box.what = look.text.empty() && !element->GetText() ? look.picture : "'" + Narrow(look.text) + "'";
  box.drawn = look.drawn;
  // An undrawn box returns without edges; the pair checks below test drawn first.
  if (!look.drawn) return box;
  if (element->GetText()) {
    // The level pass draws texts upright and unscaled, vertically centred on
    // their place and starting there, ending there or centred on it by
    // their alignment.
    const irr::core::vector2df size = TextSize(*element, look.text);
    const int align = element->GetTextAlign();
    // For example, a 100-pixel text placed at x 400 spans 400..500 left-aligned, 300..400
    // right-aligned and 350..450 otherwise.
    box.left = align == kAlignLeft ? look.screen.X
               : align == kAlignRight ? look.screen.X - size.X
                                      : look.screen.X - size.X / 2.0f;
    box.right = box.left + size.X;
    box.top = look.screen.Y - size.Y / 2.0f;
    box.bottom = box.top + size.Y;
    return box;
  }
  // A picture: its drawn rectangle round its place, turned with it.
  const float c = std::fabs(std::cos(look.angle)), s = std::fabs(std::sin(look.angle));
  // Sizes are taken as absolute values, so a mirrored picture with a negative size still gets a
  // positive width.
  const float w = std::fabs(look.size.X) * c + std::fabs(look.size.Y) * s;
  const float h = std::fabs(look.size.X) * s + std::fabs(look.size.Y) * c;
  box.left = look.screen.X - w / 2.0f;
  box.right = look.screen.X + w / 2.0f;
  box.top = look.screen.Y - h / 2.0f;
  box.bottom = look.screen.Y + h / 2.0f;
  return box;
}

Box BoxOf(const BvLevelElement* element) {
  // The element's own manager is used, and a null element gives the missing box.
  return BoxOf(element ? element->GetLevelManager() : nullptr, element);
}

std::vector<Box> BoxesOf(BvLevelManager* manager, const std::vector<BvLevelElement*>& elements) {
  std::vector<Box> boxes;
  // There is one box per element, in the same order; missing elements give undrawn boxes.
  for (const BvLevelElement* element : elements) boxes.push_back(BoxOf(manager, element));
  return boxes;
}

Box Around(const std::vector<Box>& boxes) {
  Box around;
  around.what = "all";
  for (const Box& box : boxes) {
    // Undrawn boxes are skipped, and if none is drawn the result stays undrawn.
    if (!box.drawn) continue;
    // The first drawn box seeds the edges, so the default edges never widen the result.
    if (!around.drawn) {
      around.left = box.left, around.right = box.right, around.top = box.top, around.bottom = box.bottom;
      around.drawn = true;
      continue;
    }
    around.left = std::min(around.left, box.left);
    around.right = std::max(around.right, box.right);
    around.top = std::min(around.top, box.top);
    around.bottom = std::max(around.bottom, box.bottom);
  }
  return around;
}

::testing::AssertionResult Inside(const Box& inner, const Box& outer) {
  if (!BothDrawn(inner, outer)) return NotDrawn(inner, outer);
  // Each edge may stick out by half a pixel, so an inner left of 99.6 lies inside an outer left of
  // 100.
  if (inner.left >= outer.left - kEdgePx && inner.right <= outer.right + kEdgePx &&
      inner.top >= outer.top - kEdgePx && inner.bottom <= outer.bottom + kEdgePx)
    return ::testing::AssertionSuccess();
  return Failure(inner, "inside", outer);
}

::testing::AssertionResult ClearOf(const Box& a, const Box& b) {
  if (!BothDrawn(a, b)) return NotDrawn(a, b);
  // Being apart on either axis is enough, and boxes overlapping by up to half a pixel count as
  // clear.
  const bool apart = a.right <= b.left + kEdgePx || b.right <= a.left + kEdgePx ||
                     a.bottom <= b.top + kEdgePx || b.bottom <= a.top + kEdgePx;
  if (apart) return ::testing::AssertionSuccess();
  return Failure(a, "clear of", b);
}

::testing::AssertionResult ClearOfEachOther(const std::vector<Box>& boxes) {
  // Each pair is checked once, and the first overlap found is returned.
  for (size_t i = 0; i < boxes.size(); ++i)
    for (size_t j = i + 1; j < boxes.size(); ++j)
      if (::testing::AssertionResult clear = ClearOf(boxes[i], boxes[j]); !clear) return clear;
  return ::testing::AssertionSuccess();
}

::testing::AssertionResult Above(const Box& a, const Box& b) {
  if (!BothDrawn(a, b)) return NotDrawn(a, b);
  // Only a's bottom and b's top are compared; horizontal place does not matter.
  if (a.bottom <= b.top + kEdgePx) return ::testing::AssertionSuccess();
  return Failure(a, "above", b);
}

::testing::AssertionResult LeftOf(const Box& a, const Box& b) {
  if (!BothDrawn(a, b)) return NotDrawn(a, b);
  if (a.right <= b.left + kEdgePx) return ::testing::AssertionSuccess();
  return Failure(a, "left of", b);
}

::testing::AssertionResult OnOneRow(const Box& a, const Box& b) {
  if (!BothDrawn(a, b)) return NotDrawn(a, b);
  if (std::fabs(a.MiddleY() - b.MiddleY()) <= kLineUpPx) return ::testing::AssertionSuccess();
  return Failure(a, "on one row with", b);
}

::testing::AssertionResult CentredOn(const Box& a, const Box& b) {
  if (!BothDrawn(a, b)) return NotDrawn(a, b);
  if (std::fabs(a.MiddleX() - b.MiddleX()) <= kCentredPx) return ::testing::AssertionSuccess();
  return Failure(a, "centred on", b);
}

::testing::AssertionResult CentredIn(const Box& a, const Box& b) {
  if (!BothDrawn(a, b)) return NotDrawn(a, b);
  if (std::fabs(a.MiddleX() - b.MiddleX()) <= kCentredPx && std::fabs(a.MiddleY() - b.MiddleY()) <= kCentredPx)
    return ::testing::AssertionSuccess();
  return Failure(a, "centred in", b);
}

::testing::AssertionResult InAColumn(const std::vector<Box>& boxes, ColumnEdge edge) {
  // Every box must be drawn before any pair is compared, so the failure names the undrawn one.
  for (const Box& box : boxes)
    if (!box.drawn) return ::testing::AssertionFailure() << "not drawn: " << box;
  for (size_t i = 1; i < boxes.size(); ++i) {
    // Each box must lie above the next in the order given, and the failure notes the pair's index.
    if (::testing::AssertionResult above = Above(boxes[i - 1], boxes[i]); !above)
      return above << " (part " << i - 1 << " of the column)";
    // Each edge is compared with the first box's edge rather than the previous one, so small
    // drifts cannot add up.
    if (std::fabs(EdgeOf(boxes[i], edge) - EdgeOf(boxes[0], edge)) > kLineUpPx)
      return ::testing::AssertionFailure() << "the " << EdgeName(edge) << " of " << boxes[0] << " and "
                                           << boxes[i] << " are not lined up";
  }
  return ::testing::AssertionSuccess();
}

::testing::AssertionResult EvenlySpaced(const std::vector<Box>& boxes) {
  // Fewer than three boxes pass. Each gap between middles is compared with the first: middles 100,
  // 140 and 182 fail when 2 px exceeds kLineUpPx.
  for (size_t i = 2; i < boxes.size(); ++i) {
    const float first = boxes[1].MiddleY() - boxes[0].MiddleY();
    const float step = boxes[i].MiddleY() - boxes[i - 1].MiddleY();
    if (std::fabs(step - first) > kLineUpPx)
      return ::testing::AssertionFailure() << boxes[i] << " lies " << step << " px below " << boxes[i - 1]
                                           << ", the first step is " << first << " px";
  }
  return ::testing::AssertionSuccess();
}

std::vector<std::vector<std::wstring>> ReadingOrder(const std::vector<Box>& boxes) {
  std::vector<Box> drawn;
  for (const Box& box : boxes)
    if (box.drawn) drawn.push_back(box);
  // A stable sort keeps the given order among boxes at the same height.
  std::stable_sort(drawn.begin(), drawn.end(), [](const Box& a, const Box& b) { return a.MiddleY() < b.MiddleY(); });
  std::vector<std::vector<Box>> rows;
  for (const Box& box : drawn) {
    // A new row starts when a middle lies more than half its own height below the row's first box.
    // For 20-pixel boxes, middles 100 and 108 share a row, but 100 and 111 do not.
    if (rows.empty() || box.MiddleY() - rows.back().front().MiddleY() > box.Height() / 2.0f) rows.emplace_back();
    rows.back().push_back(box);
  }
  std::vector<std::vector<std::wstring>> texts;
  for (std::vector<Box>& row : rows) {
    // Within a row, the left edges decide the order.
    std::stable_sort(row.begin(), row.end(), [](const Box& a, const Box& b) { return a.left < b.left; });
    texts.emplace_back();
    for (const Box& box : row) texts.back().push_back(box.text);
  }
  return texts;
}

Box Window() {
  Box window;
  window.what = "the window";
  window.drawn = true;
  // The window is drawn and spans 0..800 by 0..600 from the top left.
  window.right = kWindowWidth;
  window.bottom = kWindowHeight;
  return window;
}

struct GameFonts::Held {
  // Keeps a font image alive for as long as an alias uses it; the image takes the alias's name and
  // reads the given file.
  Held(BvLevelManager* manager, const char* alias, const char* file)
      : manager(manager), name(alias), image(alias) {
    image.SetFileName(file);
  }
  // The alias, when the manager still holds this very one.
  BvTextElement* Alias() const {
    // The alias is looked up by name each time, so a replaced or removed alias is noticed.
    return dynamic_cast<BvTextElement*>(manager->GetElements()->FindObjectByName(name.c_str()));
  }
  BvLevelManager* manager;
  std::string name;
  BvImage image;
  BvTextElement* given = nullptr;
};

GameFonts::GameFonts(irr::IrrlichtDevice* device, BvLevelManager* manager) {
  static const struct {
    const char* alias;
    const char* file;
  } kFonts[] = {{"guifont", "fonts/andalous-font18.png"},
                {"tutofont", "fonts/andalus-font12.png"},
                {"scorefont", "fonts/showcard-font12.png"},
                {"trophyfont", "fonts/matura-font13.png"}};
  // Without a device or manager nothing is loaded, and m_Loaded keeps its default.
  if (!device || !manager) return;
  // The pack is mounted only while the fonts are read: its own level files
  // must not stand in for the ones a test writes.
  irr::io::IFileSystem* files = device->getFileSystem();
  // The archive count before mounting is kept, so only the archives added here are removed
  // afterwards.
  const irr::u32 mounted = files->getFileArchiveCount();
  const std::string pack = std::string(QV_BUILD_DIR) + "/data/data.pk";
  // If the pack cannot be mounted, m_Loaded stays unset and no alias is touched.
  if (!files->addFileArchive(pack.c_str(), true, false, irr::io::EFAT_ZIP)) return;
  m_Loaded = true;
  for (const auto& font : kFonts) {
    auto held = std::make_unique<Held>(manager, font.alias, font.file);
    held->given = held->Alias();
    // An alias the manager does not hold is skipped and does not fail m_Loaded.
    if (!held->given) continue;
    held->given->SetFontImage(&held->image);
    // m_Loaded ends true only if every alias found got a font from its image.
    m_Loaded = m_Loaded && held->given->GetFont() != nullptr;
    // Held is kept in a unique_ptr, so the image's address given to the alias stays put as the
    // vector grows.
    m_Held.push_back(std::move(held));
  }
  while (files->getFileArchiveCount() > mounted) files->removeFileArchive(files->getFileArchiveCount() - 1);
}

GameFonts::~GameFonts() {
  for (const std::unique_ptr<Held>& held : m_Held)
    if (held->Alias() == held->given) held->given->SetFontImage(nullptr);
}

std::ostream& operator<<(std::ostream& out, const Box& box) {
  out << box.what;
  // An undrawn box prints as "'OK' (not drawn)", and a drawn one as "what [left..right x
  // top..bottom]".
  if (!box.drawn) return out << " (not drawn)";
  return out << " [" << box.left << ".." << box.right << " x " << box.top << ".." << box.bottom << "]";
}

}  // namespace test
}  // namespace bv
