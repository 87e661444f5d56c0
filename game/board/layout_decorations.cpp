// Decorations built with each level: the frame round the playable area, the
// selection corners, the time gauge, the spell gauges and the tooltip.
#include "game/board/layout_decorations.h"

#include "engine/level/element.h"
#include "engine/level/fade_behaviors.h"
#include "engine/level/level.h"
#include "engine/level/level_element.h"
#include "engine/level/level_manager.h"
#include "game/board/board_host.h"
#include "game/board/board_placement.h"
#include "game/board/layout.h"
#include "game/core/layout_cell.h"
#include "game/core/profile.h"

namespace {
// One fade speed is shared by the frame sprites, the time gauge and the spell gauges.
constexpr float kFadeSpeed = 5.0f;
// Both colours are white and differ only in alpha. Fading from kClearWhite to kOpaqueWhite makes a
// sprite appear.
constexpr uint32_t kOpaqueWhite = 0xFFFFFFFFu;
constexpr uint32_t kClearWhite = 0x00FFFFFFu;
// Frame neighbour bits.
constexpr int kUpperLeft = 1, kAbove = 2, kUpperRight = 4, kLeft = 8, kRight = 16,
              kLowerLeft = 32, kBelow = 64, kLowerRight = 128;
// Selection corners wait off the screen until a piece is selected.
const irr::core::vector2df kOffScreen(-1000.0f, -1000.0f);
constexpr float kCornerScale = 1.1f;
// The order of names is the order in m_Corners. A corner that fails to be created is skipped, so
// later corners move down an index.
const char* const kCornerNames[] = {"seltopleft", "seltopright", "selbottomleft", "selbottomright"};
// The time gauge at the right edge, slightly narrowed.
const irr::core::vector2df kGaugePosition(380.0f, 0.0f);
// This X-only scale is applied to all three parts of the time gauge.
constexpr float kGaugeScaleX = 0.9f;
// Only the gauge bar uses this layer; its back and front go on kLayerTop.
constexpr int kLayerGaugeBar = 6;
// Spell gauges on the panel "sortgui".
constexpr float kSpellFirstX = -124.0f;
// Gauge i sits at x = -124 + 48.6 * i; gauge 2 is at -26.8.
constexpr float kSpellSpacing = 48.6f;
constexpr float kSpellGaugeY = -18.0f;
constexpr float kSpellLockY = 9.0f;
constexpr float kSpellGaugeScaleY = 1.2f;
constexpr int kNoBody = -1;
constexpr float kNoStartDelay = -1.0f;

// The frame runs round every cell that holds a piece at some time: the cells
// falling pieces fill (cleared, backfill, blocker) and those the level
// starts with a piece in (a piece in a cage or on a chain is played like any
// other until its cell breaks).
bool IsInsideFrame(const BvLayoutCell& cell) {
  return cell.back == kBackClear || cell.back == kBackFill || cell.back == kBackBlocker || StartsWithPiece(cell);
}

// Returns null when there is no manager, no current level, or when the named object is not a
// BvLevelElement (the dynamic_cast fails).
BvLevelElement* FindInCurrentLevel(BvLevelManager* manager, const char* name) {
  if (!manager || !manager->GetCurrentLevel()) return nullptr;
  return dynamic_cast<BvLevelElement*>(manager->GetCurrentLevel()->FindObjectByName(name));
}
}  // namespace

// Negative arguments mean "leave as is". The direction is applied only when its X is not below
// zero, and the lifetime and emitter delay only when they are not below zero. Elements that are
// not particles ignore all three.
BvLevelElement* SpawnEffect(BvLevelManager* manager, const irr::core::vector2df& position,
                            const char* elementName, const irr::core::vector2df& direction,
                            float lifetimeMs, float emitterDelayMs) {
  if (!manager) return nullptr;
  BvLevelElement* element = CreateLevelElement(manager, position, elementName, kNoStartDelay);
  if (!element) return nullptr;
  element->SetDynType(kNoBody);
  if (element->GetType() == kElementParticle) {
    if (direction.X >= 0.0f) element->SetDirection(direction);
    if (lifetimeMs >= 0.0f) element->SetLifetime(lifetimeMs);
    if (emitterDelayMs >= 0.0f) element->SetEmitterDelay(emitterDelayMs);
  }
  return element;
}

// Sets one bit for each of the eight neighbours that is on the board and inside the frame. A cell
// with playable cells directly above and to the left gets kAbove | kLeft = 10.
int BvLayout::FrameMask(const BvLayoutCell* layout, int column, int row) {
  auto playable = [&](int c, int r) {
    // The layout array is column-major: cell (c, r) is at c * kBoardRows + r.
    return IsOnBoard(c, r) && IsInsideFrame(layout[c * kBoardRows + r]);
  };
  int mask = 0;
  if (row > 0) {
    if (column > 0 && playable(column - 1, row - 1)) mask |= kUpperLeft;
    if (playable(column, row - 1)) mask |= kAbove;
    if (column < kBoardColumns - 1 && playable(column + 1, row - 1)) mask |= kUpperRight;
  }
  if (column > 0 && playable(column - 1, row)) mask |= kLeft;
  if (column < kBoardColumns - 1 && playable(column + 1, row)) mask |= kRight;
  if (row < kBoardRows - 1) {
    if (column > 0 && playable(column - 1, row + 1)) mask |= kLowerLeft;
    if (playable(column, row + 1)) mask |= kBelow;
    if (column < kBoardColumns - 1 && playable(column + 1, row + 1)) mask |= kLowerRight;
  }
  return mask;
}

// Side sprites are named from the frame cell's point of view: a playable cell to the left gives
// "bright". An outer corner is added only when the diagonal is playable and both sides next to it
// are not. An inner corner is added when both sides are playable, whatever the diagonal. Mask 10
// gives "bright", "bbottom", "binnertopleft". Mask kUpperLeft | kAbove gives only "bbottom".
std::vector<const char*> BvLayout::FrameSpriteNames(int mask) {
  std::vector<const char*> names;
  if (mask & kLeft) names.push_back("bright");
  if (mask & kRight) names.push_back("bleft");
  if (mask & kAbove) names.push_back("bbottom");
  if (mask & kBelow) names.push_back("btop");
  if ((mask & (kUpperLeft | kAbove | kLeft)) == kUpperLeft) names.push_back("bbottomright");
  else if ((mask & (kAbove | kLeft)) == (kAbove | kLeft)) names.push_back("binnertopleft");
  if ((mask & (kAbove | kUpperRight | kRight)) == kUpperRight) names.push_back("bbottomleft");
  else if ((mask & (kAbove | kRight)) == (kAbove | kRight)) names.push_back("binnertopright");
  if ((mask & (kLeft | kLowerLeft | kBelow)) == kLowerLeft) names.push_back("btopright");
  else if ((mask & (kLeft | kBelow)) == (kLeft | kBelow)) names.push_back("binnerbottomleft");
  if ((mask & (kRight | kBelow | kLowerRight)) == kLowerRight) names.push_back("btopleft");
  else if ((mask & (kRight | kBelow)) == (kRight | kBelow)) names.push_back("binnerbottomright");
  return names;
}

// Sprites are placed only in cells outside the frame. Such a cell may get several stacked sprites,
// or none when no neighbour is playable. A null layout leaves m_FrameSprites empty.
void BvLayout::CreateFrame(const BvLayoutCell* layout) {
  m_FrameSprites.clear();
  if (!layout) return;
  for (int r = 0; r < kBoardRows; ++r) {
    for (int c = 0; c < kBoardColumns; ++c) {
      if (IsInsideFrame(layout[c * kBoardRows + r])) continue;
      for (const char* name : FrameSpriteNames(FrameMask(layout, c, r))) CreateFrameSprite(c, r, name);
    }
  }
}

void BvLayout::CreateFrameSprite(int column, int row, const char* name) {
  BvLevelElement* piece = CreateImageElement(GetLevelManager(), CellToScreen(column, row), name, kNoStartDelay);
  if (!piece) return;
  piece->SetLayer(kLayerBackground);
  // Each frame sprite fades in from fully transparent to opaque.
  piece->AddBehavior(new BvColorFadeBehavior(kClearWhite, kOpaqueWhite, kFadeSpeed, 0.0f, false));
  m_FrameSprites.push_back(piece);
}

// Corners are made once, hidden and parked off-screen. Showing one means moving it and making it
// visible.
void BvLayout::CreateSelection() {
  m_Corners.clear();
  for (const char* name : kCornerNames) {
    BvLevelElement* corner = CreateImageElement(GetLevelManager(), kOffScreen, name, kNoStartDelay);
    if (!corner) continue;
    corner->SetLayer(kLayerTop);
    corner->SetVisible(false);
    corner->SetScale(kCornerScale, kCornerScale);
    m_Corners.push_back(corner);
  }
}

// The bar and the front are placed at the origin and parented to the back. The whole gauge is
// shown only when a profile exists and its timeMode is non-zero.
void BvLayout::CreateTimeGauge() {
  BvLevelManager* manager = GetLevelManager();
  m_GaugeBack = CreateImageElement(manager, kGaugePosition, "timegaugeback", kNoStartDelay);
  m_GaugeBar = CreateImageElement(manager, irr::core::vector2df(0, 0), "timegauge", kNoStartDelay);
  m_GaugeFront = CreateImageElement(manager, irr::core::vector2df(0, 0), "timegaugefront", kNoStartDelay);
  if (m_GaugeBack) {
    m_GaugeBack->SetLayer(kLayerTop);
    m_GaugeBack->SetScale(kGaugeScaleX, 1.0f);
    m_GaugeBack->AddBehavior(new BvFadeInBehavior(kFadeSpeed, 0.0f));
  }
  if (m_GaugeBar) {
    m_GaugeBar->SetLayer(kLayerGaugeBar);
    m_GaugeBar->SetScale(kGaugeScaleX, 1.0f);
    m_GaugeBar->SetParent(m_GaugeBack);
    m_GaugeBar->AddBehavior(new BvFadeInBehavior(kFadeSpeed, 0.0f));
  }
  if (m_GaugeFront) {
    m_GaugeFront->SetLayer(kLayerTop);
    m_GaugeFront->SetScale(kGaugeScaleX, 1.0f);
    m_GaugeFront->SetParent(m_GaugeBack);
    m_GaugeFront->AddBehavior(new BvFadeInBehavior(kFadeSpeed, 0.0f));
  }
  BvProfile* profile = GetProfile();
  SetGaugeVisible(profile && profile->timeMode != 0);
}

// Without the "sortgui" panel, nothing is created and m_Spells is left as it was.
void BvLayout::CreateSpellGauges() {
  BvLevelManager* manager = GetLevelManager();
  BvLevelElement* panel = FindInCurrentLevel(manager, "sortgui");
  if (!panel) return;
  BvProfile* profile = GetProfile();
  const int world = profile ? profile->world : 0;
  const int level = profile ? profile->level : 0;
  m_Spells.resize(kSpellCount);
  for (int i = 0; i < kSpellCount; ++i) {
    const float x = kSpellFirstX + kSpellSpacing * i;
    BvLevelElement* back = CreateImageElement(manager, irr::core::vector2df(x, kSpellGaugeY), "jaugeback", kNoStartDelay);
    BvLevelElement* gauge = CreateImageElement(manager, irr::core::vector2df(0, 0), "jauge", kNoStartDelay);
    // Styling needs both images, but the record below is filled either way, possibly with null
    // pointers.
    if (back && gauge) {
      back->SetParent(panel);
      back->SetLayer(kLayerTop);
      back->SetScale(1.0f, kSpellGaugeScaleY);
      gauge->SetLayer(kLayerTop);
      gauge->SetScale(1.0f, kSpellGaugeScaleY);
      back->AddBehavior(new BvFadeInBehavior(kFadeSpeed, 0.0f));
      gauge->AddBehavior(new BvFadeInBehavior(kFadeSpeed, 0.0f));
    }
    BvSpellRecord& spell = m_Spells[i];
    spell = BvSpellRecord{};
    spell.gauge = gauge;
    spell.gaugeBack = back;
    // Spell i is open when i < world, or when i == world and level > 0. World 2 level 0 opens
    // spells 0 and 1; world 2 level 1 opens spell 2 as well. Without a profile, every spell is
    // locked.
    spell.locked = !(i < world || (i == world && level > 0));
    if (gauge) {
      // The gauge starts at zero width. This call replaces the scale set in the styling block
      // above.
      gauge->SetScale(0.0f, 1.0f);
      gauge->SetParent(back);
    }
    // The padlock is opaque from its first frame: the spell icons are
    // painted on the panel, which arrives opaque, so a lock fading in would
    // show a locked spell as open for a moment.
    if (spell.locked) {
      if (BvLevelElement* lock = CreateImageElement(manager, irr::core::vector2df(x, kSpellLockY), "locksort", kNoStartDelay)) {
        lock->SetParent(panel);
        lock->SetLayer(kLayerTop);
        lock->SetColor(irr::video::SColor(kOpaqueWhite));
      }
    }
  }
}

// The pointer is created only when the tooltip frame exists. Text and pointer are hidden and
// parented to it. m_TooltipShown is reset even if creation fails.
void BvLayout::CreateTooltip() {
  BvLevelManager* manager = GetLevelManager();
  m_Tooltip = CreateImageElement(manager, irr::core::vector2df(0, 0), "tooltip", kNoStartDelay);
  m_TooltipText = CreateImageElement(manager, irr::core::vector2df(0, 0), "galaxy16", kNoStartDelay);
  if (m_TooltipText) m_TooltipText->SetText(L"");
  if (m_Tooltip) {
    m_TooltipPointer = CreateImageElement(manager, irr::core::vector2df(0, 0), "tooltippointer", kNoStartDelay);
    m_Tooltip->SetVisible(false);
    m_Tooltip->SetLayer(kLayerTop);
    for (BvLevelElement* part : {m_TooltipText, m_TooltipPointer}) {
      if (!part) continue;
      part->SetVisible(false);
      part->SetLayer(kLayerTop);
      part->SetParent(m_Tooltip);
    }
    if (m_TooltipText) m_TooltipText->SetTextAlign(0);
  }
  m_TooltipShown = false;
}
