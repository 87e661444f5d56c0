// The six spells: short timed shows in steps that pick their targets, put
// effect images on the board, wait, and then change cells through the
// board's own operations, so backgrounds, chains, scoring and the win test
// react as after a match.
#include <cstdio>
#include <utility>

#include "engine/level/fade_behaviors.h"
#include "engine/level/level_element.h"
#include "engine/level/motion_behaviors.h"
#include "engine/level/sequence_behaviors.h"
#include "engine/platform/random_source.h"
#include "game/board/board_host.h"
#include "game/board/board_placement.h"
#include "game/board/layout.h"
#include "game/board/layout_decorations.h"
#include "game/board/monster_manager.h"
#include "game/board/score_popup.h"

namespace {
// Rotations below are built from fractions of this value.
constexpr float kPi = 3.14159265f;
// Passed where CreateImageElement takes a start delay, instead of a paced delay.
constexpr float kNoStartDelay = -1.0f;
constexpr uint32_t kOpaqueWhite = 0xFFFFFFFFu;
// Effects made with CreateEffectElement: speeds from their templates.
constexpr float kTemplateSpeed = -1.0f;
// Storm and chain burn take at most this many targets, fewer when there are not enough candidates.
constexpr int kMaxTargets = 4;

// Storm.
constexpr float kStormScaleX = 3.0f, kStormScaleY = 1.5f;
// Storm k starts k x 200 ms late: 0, 200, 400 and 600 ms; the cage storm paces its four images the
// same way.
constexpr float kStormPaceMs = 200.0f;
constexpr float kStormFadeSpeed = 50.0f;
// Through Faded, each storm image waits 500 ms to fade in and 1500 ms to fade out.
constexpr float kStormFadeInDelayMs = 500.0f;
constexpr float kStormFadeOutDelayMs = 1500.0f;
// Strike i starts 100 x i ms late: 0, 100, 200, 300 ms, and its score popup uses the same delay.
constexpr float kStrikePaceMs = 100.0f;
// Chain burn.
constexpr float kSmokeFadeSpeed = 10.0f;
constexpr float kSmokeFadeDelayMs = 2000.0f;
// Burning locks fade from opaque white to this colour.
constexpr uint32_t kGlowColour = 0xFFFF5028u;
constexpr float kGlowSpeed = 3.0f;
// Lock i begins to glow 50 x i ms late: 0, 50, 100, 150 ms.
constexpr float kBurnPaceMs = 50.0f;
constexpr float kTrembleRange = 2.0f;
constexpr float kTrembleSpeed = 10.0f;
// Applied before a lock or frozen piece starts to tremble.
constexpr float kNudgeScale = 1.01f;
// Freeze.
constexpr float kFreezePaceMs = 50.0f;
constexpr float kFreezeFadeSpeed = 10.0f;
// Ice i fades out after 2000 - 50 x i ms: target 0 after 2000, target 10 after 1500.
constexpr float kFreezeHoldMs = 2000.0f;
constexpr float kShiverRange = 1.0f;
constexpr float kShatterPaceMs = 20.0f;
// Handed to the cell's Clear for each frozen piece removed.
constexpr float kClearedWaitMs = 500.0f;
// Each flying piece keeps its x and moves to y = 500.
constexpr float kFlyTopY = 500.0f;
constexpr float kFlySpeed = 20.0f;
constexpr float kFlyFadeDelayMs = 500.0f;
// Shatters are drawn at twice their scale, each 20 ms after the one before.
constexpr float kShatterScale = 2.0f;
// Cage storm.
constexpr float kCageStormScale = 0.5f;
constexpr uint32_t kCageStormColour = 0xFFFFC8C8u;
// The four cage storm images sit 50 pixels from the cage's centre along each axis.
constexpr float kCageStormReach = 50.0f;
// The targets sit two columns lower and two rows higher in index than each cage.
constexpr int kCageTargetDistance = 2;
// Electric.
constexpr float kJoltRange = 2.0f;
constexpr float kJoltSpeed = 10.0f;
constexpr float kJoltTurn = 40.0f;
constexpr float kBubbleScale = 1.5f;
constexpr uint32_t kBubbleColour = 0xB4FFFFFFu;
constexpr float kBubbleFadeInSpeed = 20.0f;
constexpr float kBubbleFadeOutSpeed = 80.0f;
// The bubble starts fading at 1900 ms, 100 ms before the 2000 ms mark at which the kill step is
// due.
constexpr float kBubbleFadeOutDelayMs = 1900.0f;
// Falling bomb: a disc of radius 2 round a centre in columns 4..11, rows
// 3..8.
constexpr int kBombColumns = 8, kBombFirstColumn = 4;
// Rand() % 8 + 4 gives columns 4 to 11; Rand() % 6 + 3 gives rows 3 to 8.
constexpr int kBombRows = 6, kBombFirstRow = 3;
// The disc keeps offsets with dx² + dy² up to 4: the centre, 8 neighbours and the 4 cells two away
// along an axis, 13 cells in all.
constexpr int kBombRadius = 2;
// Blast delay is squared distance x 20 ms: centre 0, side neighbours 20, diagonals 40, cells two
// away 80.
constexpr float kBombPacePerUnitMs = 20.0f;
// All three shakes are started in one call.
constexpr int kBombShakes = 3;

// Adds a fade-in and then a fade-out at the same speed, and returns the element so a call can be
// chained.
BvLevelElement* Faded(BvLevelElement* element, float speed, float inDelay, float outDelay) {
  element->AddBehavior(new BvFadeInBehavior(speed, inDelay));
  element->AddBehavior(new BvFadeOutBehavior(speed, outDelay, true, false));
  return element;
}
}  // namespace

// Draws up to n distinct candidates at random: each pick is overwritten by the last candidate and
// dropped, so no candidate comes twice. With 6 candidates and n = 4 it returns 4, with 2 it
// returns 2, and with none it returns an empty list.
std::vector<BvLayout::SpellTarget> BvLayout::PickSpellTargets(std::vector<SpellTarget> candidates, int n) {
  std::vector<SpellTarget> chosen;
  while (int(chosen.size()) < n && !candidates.empty()) {
    // The loop condition keeps the list non-empty, so the modulo never divides by zero.
    const int index = bv::Rand() % int(candidates.size());
    chosen.push_back(candidates[index]);
    candidates[index] = candidates.back();
    candidates.pop_back();
  }
  return chosen;
}

// True only when the recorded piece still holds the same sprite, the colour of the current spell,
// no lock and no motion; the freeze spell uses it to skip pieces that changed between steps.
bool BvLayout::IsSameTarget(const SpellTarget& target) const {
  const BvPiece& cell = m_Cells[target.column][target.row];
  return cell.present == 1 && cell.GetSprite() == target.sprite && cell.colour == m_SpellColour &&
         cell.lockCounter < 1 && cell.motion == kMotionIdle;
}

// Step 0 runs on the first call; each later call adds its ms to m_SpellTime, and the else-if chain
// lets at most one step run per call.
void BvLayout::UpdateSpellStorm(float ms) {
  m_SpellTime += ms;
  BvLevelManager* manager = GetLevelManager();
  if (m_SpellStep == 0) {
    ShakeBoard();
    PlayBoardSound("sortlaunch");
    // Storm k sits at corner k and is turned 3π/4 - kπ/2: 3π/4, π/4, -π/4 and -3π/4.
    static const irr::core::vector2df kCorners[] = {{100, -100}, {-100, -100}, {-100, 100}, {100, 100}};
    for (int k = 0; k < 4; ++k) {
      BvLevelElement* storm = CreateImageElement(manager, kCorners[k], "storm", kStormPaceMs * k);
      if (!storm) continue;
      storm->SetLayer(kLayerExplosions);
      storm->SetScale(kStormScaleX, kStormScaleY);
      storm->SetColor(irr::video::SColor(kOpaqueWhite));
      storm->SetRotation(3 * kPi / 4 - k * kPi / 2);
      Faded(storm, kStormFadeSpeed, kStormFadeInDelayMs, kStormFadeOutDelayMs);
    }
    m_SpellStep = 1;
  } else if (SpellStepDue(1, 1000.0f)) {
    PlayBoardSound("electric");
    m_SpellStep = 2;
  } else if (SpellStepDue(2, 1500.0f)) {
    // Candidates are unlocked cells with a fill or blocker background, scanned row by row.
    std::vector<SpellTarget> candidates;
    for (int r = 0; r < kBoardRows; ++r) {
      for (int c = 0; c < kBoardColumns; ++c) {
        const BvPiece& cell = m_Cells[c][r];
        if ((cell.background == kBackFill || cell.background == kBackBlocker) && cell.lockCounter <= 0)
          candidates.push_back({c, r, nullptr});
      }
    }
    const std::vector<SpellTarget> chosen = PickSpellTargets(std::move(candidates), kMaxTargets);
    for (int i = 0; i < int(chosen.size()); ++i) {
      const SpellTarget& target = chosen[i];
      BvPiece& cell = m_Cells[target.column][target.row];
      const float delay = kStrikePaceMs * i;
      const irr::core::vector2df here = CellToScreen(target.column, target.row);
      // Each strike reports its own points: a cracked blocker has none.
      int points = 0;
      // points is filled in by ClearBackground; the returned flags tell whether a backfill was
      // cleared.
      const int flags = cell.ClearBackground(&points);
      if (points > 0) ShowScorePopup(m_Host, points, here, delay, false);
      if (BvLevelElement* strike = CreateEffectElement(manager, here, "explo1", kTemplateSpeed,
                                                       kTemplateSpeed, 1.0f, kEffectLifetimeMs)) {
        strike->SetStartDelay(delay);
        strike->SetLayer(kLayerExplosions);
        strike->AddBehavior(new BvSoundBehavior("explo1"));
      }
      // A cleared backfill passes the hit on to the neighbouring cells through HitNeighbours.
      if (flags & kDestroyBackfillCleared) HitNeighbours(target.column, target.row);
    }
    // The board shakes only when at least one cell was struck.
    if (!chosen.empty()) ShakeBoard();
    m_SpellStep = 3;
  } else if (SpellStepDue(3, 2000.0f)) {
    EndSpell();
  }
}

// Picks up to four locked cells at once, fizzles and ends in the same call when there are none,
// sets the locks glowing and trembling at 500 ms, breaks them at 3000 ms and ends at 3200 ms.
void BvLayout::UpdateSpellChainBurn(float ms) {
  m_SpellTime += ms;
  if (m_SpellStep == 0) {
    std::vector<SpellTarget> candidates;
    for (int r = 0; r < kBoardRows; ++r) {
      for (int c = 0; c < kBoardColumns; ++c) {
        if (m_Cells[c][r].lockCounter > 0) candidates.push_back({c, r, nullptr});
      }
    }
    // Kept in m_SpellTargets because the later steps run in later calls.
    m_SpellTargets = PickSpellTargets(std::move(candidates), kMaxTargets);
    ShakeBoard();
    if (m_SpellTargets.empty()) {
      PlayBoardSound("fizzle");
      EndSpell();
      return;
    }
    PlayBoardSound("chainburn");
    m_SpellStep = 1;
  } else if (SpellStepDue(1, 500.0f)) {
    for (int i = 0; i < int(m_SpellTargets.size()); ++i) {
      BvPiece& cell = m_Cells[m_SpellTargets[i].column][m_SpellTargets[i].row];
      // A chain a match broke meanwhile is not burnt.
      if (cell.lockCounter <= 0) continue;
      // Smoke rises from each chain still in place and fades out after 2000 ms.
      if (BvLevelElement* smoke = SpawnEffect(GetLevelManager(), cell.GetScreenPosition(), "smoke",
                                              irr::core::vector2df(-1.0f, -1.0f), -1.0f, -1.0f)) {
        smoke->SetLayer(kLayerEffects);
        smoke->AddBehavior(new BvFadeOutBehavior(kSmokeFadeSpeed, kSmokeFadeDelayMs, true, false));
      }
      if (BvLevelElement* lock = cell.GetLockSprite()) {
        lock->AddBehavior(new BvColorFadeBehavior(kOpaqueWhite, kGlowColour, kGlowSpeed, kBurnPaceMs * i, false));
        lock->SetScale(kNudgeScale, kNudgeScale);
        lock->AddBehavior(new BvCosinusXBehavior(kTrembleRange, kTrembleSpeed, kPi / 2));
      }
    }
    m_SpellStep = 2;
  } else if (SpellStepDue(2, 3000.0f)) {
    for (const SpellTarget& target : m_SpellTargets) {
      BvPiece& cell = m_Cells[target.column][target.row];
      // Checked again because 2500 ms pass between the glow and the burn.
      if (cell.lockCounter <= 0) continue;
      cell.BreakChain();
      if (BvLevelElement* lock = cell.GetLockSprite()) {
        // Removes the glow and tremble added at 500 ms, then puts the lock back to opaque white.
        lock->ClearBehaviors();
        lock->SetColor(irr::video::SColor(kOpaqueWhite));
      }
    }
    // The shake and sound come only when there was a target.
    if (!m_SpellTargets.empty()) {
      ShakeBoard();
      PlayBoardSound("explobig");
    }
    m_SpellStep = 3;
  } else if (SpellStepDue(3, 3200.0f)) {
    EndSpell();
  }
}

// At 500 ms chooses a colour and ices every unlocked piece of that colour, with no cap on their
// number; at 1500 ms sets those still in place shivering; at 2500 ms removes them with a flying
// copy and a shatter each; ends at 3000 ms.
void BvLayout::UpdateSpellFreeze(float ms) {
  m_SpellTime += ms;
  BvLevelManager* manager = GetLevelManager();
  if (m_SpellStep == 0) {
    ShakeBoard();
    PlayBoardSound("sortlaunch");
    m_SpellStep = 1;
  } else if (SpellStepDue(1, 500.0f)) {
    // Rand() % kColourCount gives 0 to kColourCount - 1, and + 1 moves the colour into 1 to
    // kColourCount.
    m_SpellColour = bv::Rand() % kColourCount + 1;
    // Emptied here because this spell fills the list itself, without PickSpellTargets.
    m_SpellTargets.clear();
    for (int r = 0; r < kBoardRows; ++r) {
      for (int c = 0; c < kBoardColumns; ++c) {
        const BvPiece& cell = m_Cells[c][r];
        // The sprite is stored so that IsSameTarget can later tell whether the same piece still
        // sits in the cell.
        if (cell.present == 1 && cell.colour == m_SpellColour && cell.lockCounter < 1)
          m_SpellTargets.push_back({c, r, cell.GetSprite()});
      }
    }
    for (int i = 0; i < int(m_SpellTargets.size()); ++i) {
      const irr::core::vector2df here = CellToScreen(m_SpellTargets[i].column, m_SpellTargets[i].row);
      // Ice i appears 50 x i ms late: the eleventh target, i = 10, starts at 500 ms.
      BvLevelElement* ice = CreateImageElement(manager, here, "freeze", kFreezePaceMs * i);
      if (!ice) continue;
      ice->SetLayer(kLayerLock);
      // Past the 40th target the fade-out delay is negative: it fades at once.
      Faded(ice, kFreezeFadeSpeed, 0.0f, kFreezeHoldMs - kFreezePaceMs * i);
      ice->AddBehavior(new BvSoundBehavior("freeze"));
    }
    m_SpellStep = 2;
  } else if (SpellStepDue(2, 1500.0f)) {
    for (const SpellTarget& target : m_SpellTargets) {
      if (!IsSameTarget(target)) continue;
      if (BvLevelElement* sprite = m_Cells[target.column][target.row].GetSprite()) {
        sprite->SetScale(kNudgeScale, kNudgeScale);
        sprite->AddBehavior(new BvCosinusXBehavior(kShiverRange, kTrembleSpeed, kPi / 2));
      }
    }
    m_SpellStep = 3;
  } else if (SpellStepDue(3, 2500.0f)) {
    char image[16];
    // The flying copy's image name comes from the spell colour: colour 3 gives "P3". With no
    // targets the loop below never runs, so the name goes unused.
    std::snprintf(image, sizeof(image), "P%d", m_SpellTargets.empty() ? 0 : m_SpellColour);
    for (int i = 0; i < int(m_SpellTargets.size()); ++i) {
      const SpellTarget& target = m_SpellTargets[i];
      // A piece that fell, matched or got chained since it was chosen stays.
      if (!IsSameTarget(target)) continue;
      BvPiece& cell = m_Cells[target.column][target.row];
      const irr::core::vector2df here = cell.GetScreenPosition();
      // The screen position is read before Clear, so the copy and shatter appear where the piece
      // was.
      cell.Clear(kClearedWaitMs);
      if (BvLevelElement* flying = CreateImageElement(manager, here, image, kNoStartDelay)) {
        flying->SetLayer(kLayerEffects);
        flying->AddBehavior(new BvMoveToBehavior(irr::core::vector2df(here.X, kFlyTopY), kFlySpeed));
        flying->AddBehavior(new BvFadeOutBehavior(kFreezeFadeSpeed, kFlyFadeDelayMs, true, false));
      }
      if (BvLevelElement* shatter = CreateEffectElement(manager, here, "exploglace", kTemplateSpeed,
                                                        kTemplateSpeed, 1.0f, kEffectLifetimeMs)) {
        shatter->SetStartDelay(kShatterPaceMs * i);
        shatter->SetScale(kShatterScale, kShatterScale);
        shatter->SetLayer(kLayerExplosions);
      }
    }
    // The sound and shake come whether or not a piece was cleared.
    PlayBoardSound("exploglace");
    ShakeBoard();
    m_SpellStep = 4;
  } else if (SpellStepDue(4, 3000.0f)) {
    EndSpell();
  }
}

// At the start, each cage marks the cell two columns lower and the cell two rows higher in index
// when they are on the board, and gets four small storms; no target fizzles and ends. At 1000 ms,
// each target with a blocker or fill background is cleared.
void BvLayout::UpdateSpellCageStorm(float ms) {
  m_SpellTime += ms;
  if (m_SpellStep == 0) {
    BvLevelManager* manager = GetLevelManager();
    static const irr::core::vector2df kAround[] = {
        {kCageStormReach, 0}, {0, kCageStormReach}, {-kCageStormReach, 0}, {0, -kCageStormReach}};
    m_SpellTargets.clear();
    for (int r = 0; r < kBoardRows; ++r) {
      for (int c = 0; c < kBoardColumns; ++c) {
        if (m_Cells[c][r].background != kBackCage) continue;
        if (IsOnBoard(c - kCageTargetDistance, r)) m_SpellTargets.push_back({c - kCageTargetDistance, r, nullptr});
        if (IsOnBoard(c, r + kCageTargetDistance)) m_SpellTargets.push_back({c, r + kCageTargetDistance, nullptr});
        for (int j = 0; j < 4; ++j) {
          BvLevelElement* storm = CreateImageElement(manager, CellToScreen(c, r) + kAround[j], "storm",
                                                     kStormPaceMs * j);
          if (!storm) continue;
          storm->SetLayer(kLayerExplosions);
          storm->SetScale(kCageStormScale, kCageStormScale);
          storm->SetColor(irr::video::SColor(kCageStormColour));
          // Image j is turned jπ/2 + π: π, 3π/2, 2π and 5π/2.
          storm->SetRotation(j * kPi / 2 + kPi);
          Faded(storm, kStormFadeSpeed, kStormFadeInDelayMs, kStormFadeOutDelayMs);
        }
      }
    }
    ShakeBoard();
    if (m_SpellTargets.empty()) {
      PlayBoardSound("fizzle");
      EndSpell();
      return;
    }
    PlayBoardSound("sortlaunch");
    m_SpellStep = 1;
  } else if (SpellStepDue(1, 500.0f)) {
    if (!m_SpellTargets.empty()) PlayBoardSound("electric");
    m_SpellStep = 2;
  } else if (SpellStepDue(2, 1000.0f)) {
    for (const SpellTarget& target : m_SpellTargets) {
      BvPiece& cell = m_Cells[target.column][target.row];
      // Turning a blocker into fill first lets the single ClearBackground below remove it instead
      // of only cracking it.
      if (cell.background == kBackBlocker) cell.SetBackground(kBackFill);
      // Clear, cage, chain and empty backgrounds are left as they are.
      if (cell.background != kBackFill) continue;
      // nullptr for the points: this spell shows no score popups.
      if (cell.ClearBackground(nullptr) & kDestroyBackfillCleared) HitNeighbours(target.column, target.row);
    }
    m_SpellStep = 3;
  } else if (SpellStepDue(3, 1500.0f)) {
    EndSpell();
  }
}

// Jolts and spins every monster slot that has a kind and a body and wraps it in a bubble, fizzling
// and ending when there is none; at 2000 ms it kills them all through KillMonster and ends at 2100
// ms.
void BvLayout::UpdateSpellElectric(float ms) {
  m_SpellTime += ms;
  if (m_SpellStep == 0) {
    BvLevelManager* manager = GetLevelManager();
    m_SpellTargets.clear();
    for (int slot = 0; slot < kMonsterSlots; ++slot) {
      BvLevelElement* body = m_Monsters->GetSlot(slot).body;
      if (m_Monsters->GetSlot(slot).kind == kMonsterNone || !body) continue;
      body->AddBehavior(new BvCosinusXBehavior(kJoltRange, kJoltSpeed, 0.0f));
      body->AddBehavior(new BvRotateBehavior(kJoltTurn));
      if (BvLevelElement* bubble = CreateImageElement(manager, irr::core::vector2df(0, 0), "bulleeffect",
                                                      kNoStartDelay)) {
        // Parented to the body at (0, 0), the bubble follows the monster.
        bubble->SetParent(body);
        bubble->SetLayer(kLayerEffects);
        bubble->SetScale(kBubbleScale, kBubbleScale);
        bubble->SetColor(irr::video::SColor(kBubbleColour));
        bubble->AddBehavior(new BvFadeInBehavior(kBubbleFadeInSpeed, 0.0f));
        bubble->AddBehavior(new BvFadeOutBehavior(kBubbleFadeOutSpeed, kBubbleFadeOutDelayMs, true, false));
      }
      // The column field carries the slot index; the row is unused.
      m_SpellTargets.push_back({slot, 0, nullptr});
      // One electric sound per monster found.
      PlayBoardSound("electric");
    }
    ShakeBoard();
    if (m_SpellTargets.empty()) {
      PlayBoardSound("fizzle");
      EndSpell();
      return;
    }
    PlayBoardSound("sortlaunch");
    m_SpellStep = 1;
  } else if (SpellStepDue(1, 2000.0f)) {
    // A monster that died meanwhile leaves an empty slot, which the kill
    // passes over.
    for (const SpellTarget& target : m_SpellTargets) m_Monsters->KillMonster(target.column);
    if (!m_SpellTargets.empty()) {
      ShakeBoard();
      PlayBoardSound("explo1");
    }
    m_SpellStep = 2;
  } else if (SpellStepDue(2, 2100.0f)) {
    EndSpell();
  }
}

// Sounds at once, then at 1500 ms destroys the present, unlocked pieces within the disc round a
// random centre, and ends at 1600 ms.
void BvLayout::UpdateSpellFallBomb(float ms) {
  m_SpellTime += ms;
  if (m_SpellStep == 0) {
    PlayBoardSound("fallbomb");
    m_SpellStep = 1;
  } else if (SpellStepDue(1, 1500.0f)) {
    BvLevelManager* manager = GetLevelManager();
    // The column is drawn before the row.
    const int cx = bv::Rand() % kBombColumns + kBombFirstColumn;
    const int cy = bv::Rand() % kBombRows + kBombFirstRow;
    for (int dy = -kBombRadius; dy <= kBombRadius; ++dy) {
      for (int dx = -kBombRadius; dx <= kBombRadius; ++dx) {
        const int c = cx + dx, r = cy + dy;
        // distance is the squared distance; it also sets the blast's delay.
        const int distance = dx * dx + dy * dy;
        // Off-board cells and the corners of the 5 x 5 square, such as (2, 1) with 5 > 4, are
        // skipped.
        if (!IsOnBoard(c, r) || distance > kBombRadius * kBombRadius) continue;
        BvPiece& cell = m_Cells[c][r];
        // Absent or locked pieces are skipped, and get no blast either.
        if (cell.present != 1 || cell.lockCounter > 0) continue;
        // A cleared backfill passes the hit to the neighbours, as after a storm strike.
        if (cell.Destroy(0, false) & kDestroyBackfillCleared) HitNeighbours(c, r);
        if (BvLevelElement* blast = CreateEffectElement(manager, CellToScreen(c, r), "explo1", kTemplateSpeed,
                                                        kTemplateSpeed, 1.0f, kEffectLifetimeMs)) {
          blast->SetStartDelay(distance * kBombPacePerUnitMs);
          blast->SetLayer(kLayerExplosions);
        }
      }
    }
    PlayBoardSound("explobig");
    // Three shakes are started in the same call.
    for (int i = 0; i < kBombShakes; ++i) ShakeBoard();
    m_SpellStep = 2;
  } else if (SpellStepDue(2, 1600.0f)) {
    EndSpell();
  }
}
