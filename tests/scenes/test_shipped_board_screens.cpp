// The shipped board screens and the map's interlude as a player sees them:
// the real screens, fed from the built pack, headless. Every layout on its
// world's board screen: each piece stands inside the board's frame at set-up
// and after cascades, the frame closes round the pieces and lies whole
// between the score bar and the window's bottom, clear of the spell panel and
// the time gauge. The score bar's texts at their longest stay on their
// plates; every spell's tooltip box lies inside the window; no tooltip stays
// over a dialog. On the map, the play arrow and its label show together.
#include <gtest/gtest.h>
#include <irrlicht.h>

#include <algorithm>
#include <climits>
#include <cmath>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "engine/level/element.h"
#include "engine/level/level.h"
#include "engine/level/level_element.h"
#include "engine/level/level_manager.h"
#include "engine/platform/message_box.h"
#include "engine/resources/image.h"
#include "engine/resources/lang_table.h"
#include "engine/resources/sprite.h"
#include "engine/shell/game_host.h"
#include "engine/shell/globals.h"
#include "game/board/board_geometry.h"
#include "game/board/layout.h"
#include "game/core/game.h"
#include "game/core/layout_bank.h"
#include "game/core/player_store.h"
#include "game/core/scene_numbers.h"
#include "game/scenes/swap_scene.h"
#include "support/appearance.h"
#include "support/game_world.h"
#include "support/null_video.h"

namespace {

// Screens of the game.
constexpr int kFirstBoardScreen = 4;
constexpr int kMapScreen = 16;
// The window, in screen pixels.
constexpr float kWindowWidth = 2.0f * kFieldHalfWidth;
constexpr float kWindowHeight = 2.0f * kFieldHalfHeight;
// A pixel counts as seen when it is at least this opaque (of 255).
constexpr int kSeenAlpha = 64;
// A box whose border shows whole keeps this many pixels clear of the
// window's edge; a text on a plate keeps this much of the plate beside it.
constexpr float kClearance = 2.0f;
// Two plate pixels of one row differ by at most this much per channel.
constexpr int kPlateShade = 12;

// A box on the screen, pixels, y down; right and bottom exclusive.
struct Box {
  float left = 0, top = 0, right = 0, bottom = 0;
  bool Overlaps(const Box& o) const { return left < o.right && o.left < right && top < o.bottom && o.top < bottom; }
  void Join(const Box& o) {
    left = std::min(left, o.left);
    top = std::min(top, o.top);
    right = std::max(right, o.right);
    bottom = std::max(bottom, o.bottom);
  }
};

std::string Describe(const Box& b) {
  return "(" + std::to_string(int(b.left)) + ", " + std::to_string(int(b.top)) + ") to (" +
         std::to_string(int(b.right)) + ", " + std::to_string(int(b.bottom)) + ")";
}

// The pictures of the pack, read once each.
class Pictures {
 public:
  ~Pictures() {
    for (auto& entry : m_Images)
      if (entry.second) entry.second->drop();
  }
  irr::video::IImage* Of(const BvSprite* sprite) {
    if (!sprite || !sprite->GetImage()) return nullptr;
    const std::string file = sprite->GetImage()->GetFileName();
    auto found = m_Images.find(file);
    if (found != m_Images.end()) return found->second;
    irr::video::IImage* image = g_Driver->createImageFromFile(file.c_str());
    m_Images[file] = image;
    return image;
  }
  // Where an element's seen pixels lie on the screen (its sprite drawn
  // centred on its position at its scale); false without a picture or
  // without a seen pixel.
  bool SeenBox(const BvLevelElement* element, Box& out) {
    const BvSprite* sprite = element ? element->GetCurrentSprite() : nullptr;
    irr::video::IImage* image = Of(sprite);
    if (!image) return false;
    const irr::core::recti rect = sprite->GetSourceRect();
    int left = INT_MAX, top = INT_MAX, right = INT_MIN, bottom = INT_MIN;
    for (int y = rect.UpperLeftCorner.Y; y < rect.LowerRightCorner.Y; ++y) {
      for (int x = rect.UpperLeftCorner.X; x < rect.LowerRightCorner.X; ++x) {
        if (int(image->getPixel(x, y).getAlpha()) < kSeenAlpha) continue;
        left = std::min(left, x);
        top = std::min(top, y);
        right = std::max(right, x + 1);
        bottom = std::max(bottom, y + 1);
      }
    }
    if (left > right) return false;
    const irr::core::vector2df centre = BvLevelManager::WorldToScreen(element->GetPosition());
    const irr::core::vector2df scale = element->GetScale();
    const float halfW = rect.getWidth() / 2.0f, halfH = rect.getHeight() / 2.0f;
    out.left = centre.X + (left - rect.UpperLeftCorner.X - halfW) * scale.X;
    out.right = centre.X + (right - rect.UpperLeftCorner.X - halfW) * scale.X;
    out.top = centre.Y + (top - rect.UpperLeftCorner.Y - halfH) * scale.Y;
    out.bottom = centre.Y + (bottom - rect.UpperLeftCorner.Y - halfH) * scale.Y;
    return true;
  }
  // The middle of the lowest row of an element's seen pixels on the screen
  // (unscaled elements only): where a pointer points.
  bool LowestPoint(const BvLevelElement* element, irr::core::vector2df& out) {
    const BvSprite* sprite = element ? element->GetCurrentSprite() : nullptr;
    irr::video::IImage* image = Of(sprite);
    if (!image) return false;
    const irr::core::recti rect = sprite->GetSourceRect();
    for (int y = rect.LowerRightCorner.Y - 1; y >= rect.UpperLeftCorner.Y; --y) {
      float sum = 0.0f;
      int count = 0;
      for (int x = rect.UpperLeftCorner.X; x < rect.LowerRightCorner.X; ++x) {
        if (int(image->getPixel(x, y).getAlpha()) < kSeenAlpha) continue;
        sum += float(x) + 0.5f;
        ++count;
      }
      if (count == 0) continue;
      const irr::core::vector2df centre = BvLevelManager::WorldToScreen(element->GetPosition());
      out.X = centre.X + sum / float(count) - rect.UpperLeftCorner.X - rect.getWidth() / 2.0f;
      out.Y = centre.Y + float(y + 1 - rect.UpperLeftCorner.Y) - rect.getHeight() / 2.0f;
      return true;
    }
    return false;
  }
  // The colour of an element's picture under a screen pixel (unscaled
  // elements only); false outside the picture.
  bool ColourAt(const BvLevelElement* element, float sx, float sy, irr::video::SColor& out) {
    const BvSprite* sprite = element->GetCurrentSprite();
    irr::video::IImage* image = Of(sprite);
    if (!image) return false;
    const irr::core::recti rect = sprite->GetSourceRect();
    const irr::core::vector2df centre = BvLevelManager::WorldToScreen(element->GetPosition());
    const int x = rect.UpperLeftCorner.X + int(std::floor(sx - (centre.X - rect.getWidth() / 2.0f)));
    const int y = rect.UpperLeftCorner.Y + int(std::floor(sy - (centre.Y - rect.getHeight() / 2.0f)));
    if (!rect.isPointInside({x, y}) || x >= rect.LowerRightCorner.X || y >= rect.LowerRightCorner.Y) return false;
    out = image->getPixel(x, y);
    return true;
  }

 private:
  std::map<std::string, irr::video::IImage*> m_Images;
};

bool Alike(irr::video::SColor a, irr::video::SColor b) {
  return a.getAlpha() >= kSeenAlpha && b.getAlpha() >= kSeenAlpha &&
         std::abs(int(a.getRed()) - int(b.getRed())) <= kPlateShade &&
         std::abs(int(a.getGreen()) - int(b.getGreen())) <= kPlateShade &&
         std::abs(int(a.getBlue()) - int(b.getBlue())) <= kPlateShade;
}

// The element is drawn and not see-through.
bool Seen(const BvLevelElement* element) {
  return element && element->IsVisible() && !element->m_bDead && element->GetColor().getAlpha() > 0;
}

// The game headless on the built pack, with one player.
class ShippedGame {
 public:
  ShippedGame() {
    const std::string pack = std::string(QV_BUILD_DIR) + "/data/data.pk";
    mounted = g_Device->getFileSystem()->addFileArchive(pack.c_str(), true, false, irr::io::EFAT_ZIP);
    BvPlayerStore& store = world.host()->GetStore();
    store.SelectProfile(0, "Ann");
    Profile().showHints = 0;
    Profile().timeMode = 1;
    g_CmdLayout = -1;
    g_CmdWorld = g_CmdLevel = -1;
    if (mounted) game()->LoadGlobalData();
  }
  ~ShippedGame() { g_CmdLayout = -1; }

  BvGame* game() const { return world.game(); }
  BvProfile& Profile() { return world.host()->GetStore().profiles[0]; }
  BvLevel* Level() const { return game()->GetCurrentLevels()->GetCurrentLevel(); }
  BvLevelElement* Element(const char* name) const {
    BvLevel* level = Level();
    return level ? static_cast<BvLevelElement*>(level->FindObjectByName(name)) : nullptr;
  }
  // Level elements made from the named template, in id order.
  std::vector<BvLevelElement*> Made(const char* source) const {
    std::vector<BvLevelElement*> out;
    for (const auto& entry : Level()->GetIdIndex()) {
      auto* element = static_cast<BvLevelElement*>(entry.second);
      if (!element->m_bDead && element->GetSourceElement() &&
          std::string(element->GetSourceElement()->GetName()) == source)
        out.push_back(element);
    }
    return out;
  }
  // Whole game frames (update, then drawing) for ms of the game's time.
  void Play(float ms) {
    for (float t = 0; t < ms; t += game()->GetTimeStepMs()) {
      game()->Update();
      game()->Render();
    }
  }
  // The board screen of the profile's world at its level.
  BvSwapScene* EnterBoard(int worldIndex, int level) {
    Profile().world = worldIndex;
    Profile().level = level;
    game()->SetScene(kFirstBoardScreen + worldIndex);
    // Set up one second in; the panels slid in and the pieces faded in soon after.
    Play(4000.0f);
    return static_cast<BvSwapScene*>(game()->GetCurrentScene());
  }
  // The board of the last world's last level, where all six spells are open.
  BvLayout* EnterBoardWithEverySpell() {
    BvSwapScene* scene = EnterBoard(BvProfile::kWorldCount - 1, BvProfile::kLastLevel);
    return scene ? scene->GetBoard() : nullptr;
  }
  // How far above its gauge a spell's picture is painted on the panel:
  // where a locked spell's padlock sits over it (none on a board without a
  // locked spell).
  std::optional<float> PicturesAboveGauges(BvLayout* board) const {
    for (const BvLevelElement* lock : Made("locksort"))
      for (const BvSpellRecord& spell : board->GetSpells())
        if (spell.gaugeBack && std::fabs(spell.gaugeBack->GetPosition().X - lock->GetPosition().X) < 1.0f)
          return lock->GetPosition().Y - spell.gaugeBack->GetPosition().Y;
    return std::nullopt;
  }
  // The same, read from the padlocks of the first level, where every spell
  // is locked.
  std::optional<float> SpellPicturesAboveGauges() {
    BvSwapScene* locked = EnterBoard(0, 0);
    return locked ? PicturesAboveGauges(locked->GetBoard()) : std::nullopt;
  }
  // The cursor over spell i's picture on the panel (above pictures over its
  // gauge), dx pixels to its right.
  void PointAtSpell(BvLayout* board, int spell, float dx, float above) {
    const BvLevelElement* gauge = board->GetSpells()[spell].gaugeBack;
    if (!gauge) {
      ADD_FAILURE() << "spell " << spell << " has no gauge";
      return;
    }
    world.MoveCursor(gauge->GetPosition().X + dx, gauge->GetPosition().Y + above);
  }

  bv::test::NullVideo video;
  bv::test::GameWorld world;
  bool mounted = false;
  Pictures pictures;
};

// The profile's level whose board is layout n: a world's first board is
// level 0, its others follow the hidden-object level 1.
int LevelOfLayout(int n) { return n % 10 == 0 ? 0 : n % 10 + 1; }

// The cell a frame piece or a piece stands on.
std::pair<int, int> CellAt(const irr::core::vector2df& p) {
  return {int(std::lround((p.X - kBoardOriginX) / kCellSize)), int(std::lround((kBoardOriginY - p.Y) / kCellSize))};
}

std::string CellName(int c, int r) { return "(" + std::to_string(c) + ", " + std::to_string(r) + ")"; }

// ---- every layout ----------------------------------------------------------

class ShippedBoards : public ::testing::TestWithParam<int> {};

TEST_P(ShippedBoards, EveryPieceIsInsideAWholeFrameClearOfTheScoreBarThePanelAndTheWindowsEdge) {
  const int n = GetParam();
  ShippedGame shipped;
  ASSERT_TRUE(shipped.mounted) << QV_BUILD_DIR << "/data/data.pk";
  BvSwapScene* scene = shipped.EnterBoard(n / 10, LevelOfLayout(n));
  ASSERT_NE(scene, nullptr);
  BvLayout* board = scene->GetBoard();
  ASSERT_EQ(shipped.Profile().GetLayoutIndex(), n);
  for (const bv::ShownMessage& m : bv::ShownMessages()) ADD_FAILURE() << m.caption << ": " << m.text;

  std::set<std::pair<int, int>> framed;
  for (const BvLevelElement* piece : board->GetFrameSprites()) framed.insert(CellAt(piece->GetPosition()));
  ASSERT_FALSE(framed.empty());
  auto holds = [&](int c, int r) { return IsOnBoard(c, r) && board->GetCell(c, r).present == 1; };

  // At set-up: no frame piece on a cell with a piece, and each side of such
  // a cell meets another piece or the frame.
  int pieces = 0;
  for (int c = 0; c < kBoardColumns; ++c) {
    for (int r = 0; r < kBoardRows; ++r) {
      if (!holds(c, r)) continue;
      ++pieces;
      EXPECT_EQ(framed.count({c, r}), 0u) << "layout " << n << ": the frame runs over the piece at " << CellName(c, r);
      const int sides[4][2] = {{c - 1, r}, {c + 1, r}, {c, r - 1}, {c, r + 1}};
      for (const auto& side : sides) {
        const int sc = side[0], sr = side[1];
        EXPECT_TRUE(holds(sc, sr) || (IsOnBoard(sc, sr) && framed.count({sc, sr})))
            << "layout " << n << ": the frame is open beside the piece at " << CellName(c, r) << " toward "
            << CellName(sc, sr);
      }
    }
  }
  ASSERT_GT(pieces, 0);

  // The board as seen: its frame and its pieces, between the score bar and
  // the window's bottom, clear of the spell panel and the time gauge.
  Box bar, panel, gauge;
  ASSERT_TRUE(shipped.pictures.SeenBox(shipped.Element("scoregui"), bar));
  ASSERT_TRUE(shipped.pictures.SeenBox(shipped.Element("sortgui"), panel));
  const std::vector<BvLevelElement*> gauges = shipped.Made("timegaugeback");
  ASSERT_EQ(gauges.size(), 1u);
  ASSERT_TRUE(shipped.pictures.SeenBox(gauges[0], gauge));
  std::vector<std::pair<std::string, Box>> parts;
  for (const BvLevelElement* piece : board->GetFrameSprites()) {
    Box box;
    if (shipped.pictures.SeenBox(piece, box)) {
      const auto cell = CellAt(piece->GetPosition());
      parts.push_back({std::string(piece->GetSourceElement()->GetName()) + " at " + CellName(cell.first, cell.second),
                       box});
    }
  }
  for (int c = 0; c < kBoardColumns; ++c) {
    for (int r = 0; r < kBoardRows; ++r) {
      Box box;
      if (holds(c, r) && shipped.pictures.SeenBox(board->GetCell(c, r).GetSprite(), box))
        parts.push_back({"the piece at " + CellName(c, r), box});
    }
  }
  ASSERT_FALSE(parts.empty());
  Box whole = parts[0].second;
  for (const auto& part : parts) {
    whole.Join(part.second);
    EXPECT_FALSE(part.second.Overlaps(panel)) << "layout " << n << ": " << part.first << " " << Describe(part.second)
                                             << " under the spell panel " << Describe(panel);
    EXPECT_FALSE(part.second.Overlaps(gauge)) << "layout " << n << ": " << part.first << " " << Describe(part.second)
                                             << " under the time gauge " << Describe(gauge);
  }
  EXPECT_GE(whole.top, bar.bottom) << "layout " << n << ": the board " << Describe(whole) << " reaches under the score bar "
                                   << Describe(bar);
  EXPECT_LE(whole.bottom, kWindowHeight) << "layout " << n << ": the board " << Describe(whole)
                                         << " runs past the window's bottom";
  EXPECT_GE(whole.left, 0.0f) << "layout " << n;
  EXPECT_LE(whole.right, kWindowWidth) << "layout " << n;

  // Cascades: pieces destroyed here and there (the chain or cage of their
  // cell breaking with them), the board refilled; every piece at rest still
  // stands inside the frame.
  for (int round = 0; round < 6; ++round) {
    int destroyed = 0;
    for (int c = 1 + round % 3; c < kBoardColumns && destroyed < 8; c += 3) {
      for (int r = 1 + round % 2; r < kBoardRows && destroyed < 8; r += 4) {
        if (!holds(c, r) || board->GetCell(c, r).motion != 0) continue;
        board->GetCell(c, r).Destroy(0, false);
        ++destroyed;
      }
    }
    shipped.Play(3000.0f);
    for (int c = 0; c < kBoardColumns; ++c) {
      for (int r = 0; r < kBoardRows; ++r) {
        if (holds(c, r) && board->GetCell(c, r).motion == 0) {
          EXPECT_EQ(framed.count({c, r}), 0u) << "layout " << n << " round " << round << ": a piece on the frame at "
                                              << CellName(c, r);
        }
      }
    }
  }
}

INSTANTIATE_TEST_SUITE_P(Layout, ShippedBoards, ::testing::Range(0, BvLayoutBank::kBinaryLayoutCount));

// ---- the score bar and the tooltips -----------------------------------------

// The run of plate pixels along a screen row through a point of the plate.
Box PlateRow(Pictures& pictures, const BvLevelElement* plate, float x, float y) {
  Box run{x, y, x, y + 1};
  irr::video::SColor at, other;
  if (!pictures.ColourAt(plate, x, y, at)) return run;
  while (pictures.ColourAt(plate, run.left - 1, y, other) && Alike(at, other)) run.left -= 1;
  while (pictures.ColourAt(plate, run.right, y, other) && Alike(at, other)) run.right += 1;
  run.right += 1;
  return run;
}

// A text's box on the screen: its font's size of the text, placed as the
// text is drawn (alignment 0 centred, else from its position).
Box TextBox(const BvLevelElement* text) {
  auto* font = dynamic_cast<BvTextElement*>(text->GetSourceElement());
  const irr::core::dimension2du size = font && font->GetFont() && text->GetText()
                                           ? font->GetFont()->getDimension(text->GetText())
                                           : irr::core::dimension2du(0, 0);
  const irr::core::vector2df at = BvLevelManager::WorldToScreen(text->GetPosition());
  const float left = text->GetTextAlign() == 0 ? at.X - size.Width / 2.0f : at.X;
  return {left, at.Y - size.Height / 2.0f, left + size.Width, at.Y + size.Height / 2.0f};
}

// The text lies on its plate: along its middle rows the plate's colour runs
// on past both its ends.
void ExpectOnPlate(Pictures& pictures, const BvLevelElement* plate, const BvLevelElement* text, const std::string& what) {
  ASSERT_NE(plate, nullptr) << what;
  ASSERT_NE(text, nullptr) << what;
  const Box box = TextBox(text);
  ASSERT_GT(box.right - box.left, 0.0f) << what << ": no text drawn";
  const float middle = (box.top + box.bottom) / 2.0f, quarter = (box.bottom - box.top) / 4.0f;
  for (float y : {middle - quarter, middle, middle + quarter}) {
    const Box run = PlateRow(pictures, plate, box.left, y);
    EXPECT_LE(run.left, box.left - kClearance)
        << what << ": the text from x " << box.left << " starts off its plate (the plate's row at y " << y << " runs "
        << run.left << " to " << run.right << ")";
    EXPECT_GE(run.right, box.right + kClearance)
        << what << ": the text ending at x " << box.right << " runs past its plate (the plate's row at y " << y
        << " runs " << run.left << " to " << run.right << ")";
  }
}

TEST(ShippedBoardScreens, TheScoreBarsTextsAtTheirLongestStayOnTheirPlates) {
  for (int worldIndex = 0; worldIndex < BvProfile::kWorldCount; ++worldIndex) {
    ShippedGame shipped;
    ASSERT_TRUE(shipped.mounted);
    shipped.Profile().score = INT_MAX;
    // The last level of a world: two digits.
    BvSwapScene* scene = shipped.EnterBoard(worldIndex, BvProfile::kLastLevel);
    ASSERT_NE(scene, nullptr);
    const std::string world = "world " + std::to_string(worldIndex + 1);
    ASSERT_NE(scene->GetScoreText(), nullptr) << world;
    ASSERT_EQ(std::wstring(scene->GetScoreText()->GetText()), L"Score " + std::to_wstring(INT_MAX)) << world;
    ExpectOnPlate(shipped.pictures, shipped.Element("scoregui"), scene->GetScoreText(), world + " score");
    ExpectOnPlate(shipped.pictures, shipped.Element("scoregui"), scene->GetLevelText(), world + " level");
    BvLevelElement* menu = shipped.Element("btnmenu");
    ASSERT_NE(menu, nullptr);
    ASSERT_EQ(menu->GetChildren().size(), 1u);
    ExpectOnPlate(shipped.pictures, menu, menu->GetChildren()[0], world + " menu");
  }
}

// All along the spells' pictures on the panel, from a gauge's width left of
// the first to one right of the last, wherever the tooltip shows its box
// lies inside the window with its border clear of the edges; on the way it
// names every spell.
TEST(ShippedBoardScreens, EverySpellsTooltipBoxLiesInsideTheWindow) {
  ShippedGame shipped;
  ASSERT_TRUE(shipped.mounted);
  const std::optional<float> above = shipped.SpellPicturesAboveGauges();
  ASSERT_TRUE(above.has_value()) << "a padlock over a gauge";
  BvLayout* board = shipped.EnterBoardWithEverySpell();
  ASSERT_NE(board, nullptr);
  const BvLevelElement* first = board->GetSpells().front().gaugeBack;
  const BvLevelElement* last = board->GetSpells().back().gaugeBack;
  ASSERT_TRUE(first && last);
  const float spacing = (last->GetPosition().X - first->GetPosition().X) / float(kSpellCount - 1);
  std::set<std::wstring> named;
  for (float dx = -spacing; dx <= kSpellCount * spacing; dx += 6.0f) {
    shipped.PointAtSpell(board, 0, dx, *above);
    shipped.Play(100.0f);
    if (!board->IsTooltipShown()) continue;
    ASSERT_NE(board->GetTooltipText(), nullptr);
    named.insert(board->GetTooltipText()->GetText() ? board->GetTooltipText()->GetText() : L"");
    {
      const BvLevelElement* tip = board->GetTooltipText()->GetParent();
      Box box;
      ASSERT_TRUE(shipped.pictures.SeenBox(tip, box));
      const std::string where = std::to_string(int(dx)) + " px right of the first spell: the tooltip at " +
                                Describe(box);
      EXPECT_GE(box.left, kClearance) << where;
      EXPECT_GE(box.top, kClearance) << where;
      EXPECT_LE(box.right, kWindowWidth - kClearance) << where;
      EXPECT_LE(box.bottom, kWindowHeight - kClearance) << where;
      const Box text = TextBox(board->GetTooltipText());
      EXPECT_TRUE(text.left >= box.left && text.right <= box.right) << where << ", its text " << Describe(text);
    }
  }
  EXPECT_EQ(named.size(), size_t(kSpellCount)) << "every spell named along the panel";
}

// Over each spell, also where the box moves in to stay inside the window,
// its tail hangs from the box and points at the spell under the cursor:
// its point lies just above the cursor, over that spell's gauge and nearer
// to it than to any other spell's.
TEST(ShippedBoardScreens, EverySpellsTooltipPointsAtTheSpellUnderTheCursor) {
  ShippedGame shipped;
  ASSERT_TRUE(shipped.mounted);
  const std::optional<float> above = shipped.SpellPicturesAboveGauges();
  ASSERT_TRUE(above.has_value()) << "a padlock over a gauge";
  BvLayout* board = shipped.EnterBoardWithEverySpell();
  ASSERT_NE(board, nullptr);
  std::vector<Box> gauges;
  for (const BvSpellRecord& record : board->GetSpells()) {
    Box gauge;
    ASSERT_TRUE(shipped.pictures.SeenBox(record.gaugeBack, gauge));
    gauges.push_back(gauge);
  }
  ASSERT_EQ(gauges.size(), size_t(kSpellCount));
  // Screen pixels a pointer's point may lie from the cursor: a pointer
  // reaching into the spell's picture, not one of its neighbours'.
  constexpr float kPointReach = 12.0f;
  for (int spell = 0; spell < kSpellCount; ++spell) {
    // Over the spell's picture: its middle and either side of it.
    for (float dx : {-12.0f, 0.0f, 12.0f}) {
      shipped.PointAtSpell(board, spell, dx, *above);
      shipped.Play(300.0f);
      const std::string where = "spell " + std::to_string(spell + 1) + ", " + std::to_string(int(dx)) + " from its middle";
      ASSERT_TRUE(board->IsTooltipShown()) << where;
      const BvLevelElement* pointer = board->GetTooltipPointer();
      ASSERT_NE(pointer, nullptr) << where;
      const BvLevelElement* tip = board->GetTooltipText()->GetParent();
      ASSERT_TRUE(Seen(pointer) && Seen(tip)) << where;
      Box box, tail;
      irr::core::vector2df point;
      ASSERT_TRUE(shipped.pictures.SeenBox(tip, box)) << where;
      ASSERT_TRUE(shipped.pictures.SeenBox(pointer, tail)) << where;
      ASSERT_TRUE(shipped.pictures.LowestPoint(pointer, point)) << where;
      const irr::core::vector2df cursor = BvLevelManager::WorldToScreen(
          shipped.game()->GetCurrentLevels()->GetMouseWorldPosition(0));
      EXPECT_LE(tail.top, box.bottom + 1.0f) << where << ": the tail hangs from the box";
      EXPECT_TRUE(tail.left >= box.left && tail.right <= box.right) << where << ": the tail under the box";
      EXPECT_LE(point.Y, cursor.Y + 1.0f) << where << ": the point above the cursor";
      EXPECT_GT(point.Y, cursor.Y - kPointReach) << where << ": the point near the cursor";
      EXPECT_NEAR(point.X, cursor.X, kPointReach) << where;
      const Box& gauge = gauges[spell];
      EXPECT_TRUE(point.X > gauge.left && point.X < gauge.right)
          << where << ": the point at x " << point.X << ", the spell's gauge " << Describe(gauge);
      int nearest = 0;
      for (int other = 1; other < kSpellCount; ++other) {
        auto middle = [&](int i) { return (gauges[i].left + gauges[i].right) / 2.0f; };
        if (std::fabs(middle(other) - point.X) < std::fabs(middle(nearest) - point.X)) nearest = other;
      }
      EXPECT_EQ(nearest, spell) << where << ": the point at x " << point.X;
    }
  }
}

// The cursor rests on a spell while a dialog opens: the pause menu, or the
// recap after a won level. The tooltip is gone while the dialog shows (and
// from early in the won level's end show, which leaves the panel alone).
TEST(ShippedBoardScreens, NoTooltipShowsOverADialog) {
  for (const bool won : {false, true}) {
    SCOPED_TRACE(won ? "recap" : "pause");
    ShippedGame shipped;
    ASSERT_TRUE(shipped.mounted);
    // World 1 level 3: the first spell open.
    BvSwapScene* scene = shipped.EnterBoard(0, 2);
    ASSERT_NE(scene, nullptr);
    BvLayout* board = scene->GetBoard();
    const std::optional<float> above = shipped.PicturesAboveGauges(board);
    ASSERT_TRUE(above.has_value()) << "a padlock over a gauge";
    shipped.PointAtSpell(board, 0, 0.0f, *above);
    shipped.Play(500.0f);
    ASSERT_TRUE(board->IsTooltipShown());
    BvLevelElement* text = board->GetTooltipText();
    BvLevelElement* tip = text->GetParent();
    BvLevelElement* pointer = board->GetTooltipPointer();
    ASSERT_TRUE(Seen(tip) && Seen(text) && Seen(pointer));
    if (won) {
      // Every backfill cleared: the level is won, its end show plays, the
      // recap opens.
      for (int c = 0; c < kBoardColumns; ++c)
        for (int r = 0; r < kBoardRows; ++r)
          if (board->GetCell(c, r).background == kBackFill || board->GetCell(c, r).background == kBackBlocker)
            board->GetCell(c, r).SetBackground(kBackClear);
      shipped.Play(1000.0f);
      ASSERT_TRUE(board->IsWon());
      ASSERT_EQ(shipped.game()->GetGuiMode(), 0) << "the end show still plays";
      EXPECT_FALSE(Seen(tip) || Seen(text) || Seen(pointer)) << "the tooltip stays through the end show";
    } else {
      shipped.game()->ShowGui(0, 1, 0);
    }
    // A dialog is first drawn some frames after it opens (its pictures come
    // in meanwhile): from the frame after the opening one on, no tooltip.
    int openFrames = 0;
    for (float t = 0; t < 12000.0f; t += shipped.game()->GetTimeStepMs()) {
      shipped.Play(1.0f);
      if (shipped.game()->GetGuiMode() == 0 || ++openFrames < 2) continue;
      EXPECT_FALSE(Seen(tip)) << "the tooltip shows over the dialog " << shipped.game()->GetCurrentGui();
      EXPECT_FALSE(Seen(text)) << "its text shows over the dialog " << shipped.game()->GetCurrentGui();
      EXPECT_FALSE(Seen(pointer)) << "its tail shows over the dialog " << shipped.game()->GetCurrentGui();
      if (HasFailure()) break;
    }
    EXPECT_GT(openFrames, 1);
    if (won) {
      EXPECT_EQ(shipped.game()->GetCurrentGui(), 5) << "the recap";
    }
  }
}

// ---- the map's interlude ------------------------------------------------------

// What comes over the play arrow during the interlude comes over its label
// too, or under both: the label never shows without its arrow.
TEST(ShippedMapScreen, ThePlayArrowAndItsLabelShowTogetherInTheInterlude) {
  ShippedGame shipped;
  ASSERT_TRUE(shipped.mounted);
  // Level 3 of a world: the interlude comes first.
  shipped.Profile().world = 1;
  shipped.Profile().level = 2;
  shipped.game()->SetScene(kMapScreen);
  shipped.Play(4000.0f);
  BvLevelElement* arrow = shipped.Element("arrow");
  ASSERT_NE(arrow, nullptr);
  ASSERT_EQ(arrow->GetChildren().size(), 1u);
  BvLevelElement* label = arrow->GetChildren()[0];
  ASSERT_NE(label->GetText(), nullptr);
  const irr::core::vector2df at = arrow->GetPosition();
  shipped.world.MoveCursor(at.X, at.Y);
  shipped.world.PressLeft(true);
  shipped.Play(1.0f);
  shipped.world.PressLeft(false);
  int covering = 0;
  for (float t = 0; t < 3000.0f; t += shipped.game()->GetTimeStepMs()) {
    shipped.Play(1.0f);
    ASSERT_EQ(shipped.game()->GetCurrentSceneNumber(), kMapScreen) << "the first click shows the interlude";
    Box arrowBox;
    ASSERT_TRUE(shipped.pictures.SeenBox(arrow, arrowBox));
    for (const auto& entry : shipped.Level()->GetIdIndex()) {
      auto* other = static_cast<BvLevelElement*>(entry.second);
      Box box;
      if (other == arrow || !Seen(other) || other->GetLayer() < 0 || other->GetLayer() >= kLayerCount ||
          !shipped.pictures.SeenBox(other, box) || !box.Overlaps(arrowBox))
        continue;
      const bool underArrow = bv::test::DrawnOver(arrow, other);
      if (!underArrow) ++covering;
      EXPECT_EQ(underArrow, bv::test::DrawnOver(label, other))
          << other->GetName() << " (" << other->GetSourceElement()->GetName() << ", layer " << other->GetLayer()
          << ") is drawn " << (underArrow ? "under the arrow but over its label" : "over the arrow but under its label");
    }
    if (HasFailure()) break;
  }
  EXPECT_TRUE(Seen(arrow) && Seen(label));
  EXPECT_EQ(covering, 0) << "something covers the arrow in the interlude";
}

// ---- the story book ------------------------------------------------------------

// The run of a picture's row around x where no pixel differs by more than a
// shade from its neighbour: a page's face between the lines that frame it.
Box FaceRow(Pictures& pictures, const BvLevelElement* picture, float x, float y) {
  Box run{x, y, x + 1, y + 1};
  irr::video::SColor here, next;
  if (!pictures.ColourAt(picture, x, y, here)) return run;
  irr::video::SColor last = here;
  while (pictures.ColourAt(picture, run.left - 1, y, next) && Alike(last, next)) {
    run.left -= 1;
    last = next;
  }
  last = here;
  while (pictures.ColourAt(picture, run.right, y, next) && Alike(last, next)) {
    run.right += 1;
    last = next;
  }
  return run;
}

// A spell's page as the reader finds it: the spell's name stands centred on
// its page, over the page's lines, and the titles of the other page centred
// over the spell's picture.
TEST(ShippedStoryBook, EachSpellPagesTitlesAreCentredOverWhatTheyHead) {
  // Screen pixels a centred title may stand off the middle of what it heads.
  constexpr float kCentred = 6.0f;
  for (int worldIndex = 0; worldIndex < BvProfile::kWorldCount; ++worldIndex) {
    ShippedGame shipped;
    ASSERT_TRUE(shipped.mounted);
    // After the world's hidden-object level: its spell's page.
    shipped.Profile().world = worldIndex;
    shipped.Profile().level = 2;
    shipped.game()->SetScene(kSceneStory);
    shipped.Play(6000.0f);
    const int book = worldIndex + 1;
    const std::string page = "spell page " + std::to_string(book);
    // The element showing the language text of a key, if any.
    auto showing = [&](const std::string& key) -> BvLevelElement* {
      const std::wstring text = GetText(key.c_str());
      if (text.empty()) return nullptr;
      for (const auto& entry : shipped.Level()->GetIdIndex()) {
        auto* element = static_cast<BvLevelElement*>(entry.second);
        if (Seen(element) && element->GetText() && text == element->GetText()) return element;
      }
      return nullptr;
    };
    auto middle = [](const Box& b) { return (b.left + b.right) / 2.0f; };

    BvLevelElement* name = showing("so" + std::to_string(book) + "p1");
    ASSERT_NE(name, nullptr) << page << ": the spell's name";
    const Box nameBox = TextBox(name);
    Box lines{1e9f, 1e9f, -1e9f, -1e9f};
    int lineCount = 0;
    for (int k = 2; k <= 10; ++k) {
      if (BvLevelElement* line = showing("so" + std::to_string(book) + "p" + std::to_string(k))) {
        const Box box = TextBox(line);
        EXPECT_GE(box.top, nameBox.bottom) << page << ", line " << k << ": under the spell's name";
        lines.Join(box);
        ++lineCount;
      }
    }
    ASSERT_GT(lineCount, 3) << page;
    EXPECT_TRUE(nameBox.left > lines.left && nameBox.right < lines.right)
        << page << ": the name " << Describe(nameBox) << " over its lines " << Describe(lines);
    // The book: the picture drawn first under the name.
    const BvLevelElement* bookPicture = nullptr;
    for (const auto& entry : shipped.Level()->GetIdIndex()) {
      auto* element = static_cast<BvLevelElement*>(entry.second);
      Box box;
      if (Seen(element) && !element->GetText() && shipped.pictures.SeenBox(element, box) &&
          box.left <= nameBox.left && box.right >= nameBox.right && box.top <= nameBox.top &&
          box.bottom >= nameBox.bottom && (!bookPicture || element->GetLayer() < bookPicture->GetLayer()))
        bookPicture = element;
    }
    ASSERT_NE(bookPicture, nullptr) << page << ": the book under the name";
    const Box face = FaceRow(shipped.pictures, bookPicture, middle(nameBox), (nameBox.top + nameBox.bottom) / 2.0f);
    EXPECT_TRUE(face.left < nameBox.left && face.right > nameBox.right)
        << page << ": the name " << Describe(nameBox) << " on its page's face " << Describe(face);
    EXPECT_NEAR(middle(nameBox), middle(face), kCentred)
        << page << ": the name " << Describe(nameBox) << " on its page's face " << Describe(face);

    const std::vector<BvLevelElement*> pictures = shipped.Made(("sort" + std::to_string(book)).c_str());
    ASSERT_EQ(pictures.size(), 1u) << page << ": the spell's picture";
    Box picture;
    ASSERT_TRUE(shipped.pictures.SeenBox(pictures[0], picture)) << page;
    for (int k = 1; k <= 2; ++k) {
      BvLevelElement* title = showing("so" + std::to_string(book) + "ap" + std::to_string(k));
      ASSERT_NE(title, nullptr) << page << ", title line " << k;
      EXPECT_NEAR(middle(TextBox(title)), middle(picture), kCentred)
          << page << ", title line " << k << " " << Describe(TextBox(title)) << " over the picture "
          << Describe(picture);
    }
  }
}

}  // namespace
