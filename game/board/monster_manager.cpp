/*
 * Runs up to kMonsterSlots monsters on the board, each held in a slot with its kind, body, life
 * gauge, life and action timers. Update counts down the spawn and respawn timers and, every 15 s
 * (7.5 s in expert mode), lets ChooseKind pick a kind that the current world offers, that is not
 * already alive and whose board condition holds; SpawnMonster then puts it in a free slot. On each
 * tick every monster acts once its interval has passed, loses life and dies at zero; clicks hit it
 * through OnClick. A death makes every empty slot wait before a new monster may use it, and
 * KillAll stretches that wait so that none return.
 */
#include "game/board/monster_manager.h"

#include <cmath>
#include <utility>

#include "engine/level/behavior.h"
#include "engine/level/fade_behaviors.h"
#include "engine/level/level.h"
#include "engine/level/level_element.h"
#include "engine/level/motion_behaviors.h"
#include "engine/platform/random_source.h"
#include "engine/resources/sprite.h"
#include "game/board/board_geometry.h"
#include "game/board/board_host.h"
#include "game/board/board_placement.h"
#include "game/board/layout.h"
#include "game/board/score_popup.h"
#include "game/core/layout_bank.h"
#include "game/core/profile.h"
#include "game/core/tip_bits.h"

namespace {
constexpr float kPi = 3.14159265f;
constexpr float kQuarterTurn = kPi / 2;
constexpr float kNoStartDelay = -1.0f;
// Live monsters, their gauges and action effects are drawn on the effects layer; the debris of a
// dead one goes on the lock layer.
constexpr int kLayerMonster = kLayerEffects;
constexpr int kLayerDebris = kLayerLock;

// Spawning and waiting, ms; expert mode halves both.
constexpr float kSpawnIntervalMs = 15000.0f;
constexpr float kExpertSpawnIntervalMs = 7500.0f;
constexpr float kRespawnWaitMs = 30000.0f;
constexpr float kExpertRespawnWaitMs = 15000.0f;
// After the level is won no monster comes back.
constexpr float kNeverAgainMs = 50000000.0f;
// Applied to both full and remaining life after spawning: a 60000 ms turtle gets 72000 ms.
constexpr float kExpertLifeFactor = 1.2f;

// Gauges above the monster.
const irr::core::vector2df kGaugeOffset(0.0f, 40.0f);
constexpr float kGaugeScale = 1.01f;

// Paths and animation.
constexpr float kPathTension = 0.5f;
// Set on every body at spawn; turtles then get kTurtleAnimSpeed instead.
constexpr float kAttachAnimSpeed = 60.0f;
constexpr float kTurtleAnimSpeed = 30.0f;
// A wandering monster's path has up to this many points; a failed pick leaves one out.
constexpr int kPathCells = 10;
// Random cell draws allowed in search of a cell whose present flag is not zero.
constexpr int kPickTries = 20;
// Two cells away from the cage, the turtle's circle.
constexpr int kTurtleReach = 2;

// A monster stands on a cell within this many pixels of its centre.
constexpr float kStandTolerance = 18.0f;

// Clicks.
constexpr float kHitDamageMs = 5000.0f;
// Points shown by a hit that leaves the monster alive; kKillPoints is shown instead for the
// killing hit.
constexpr int kHitPoints = 5;
constexpr int kKillPoints = 30;

// Effects.
constexpr float kEffectAnimSpeed = 20.0f;
// Fade speed handed to CreateEffectElement for every monster effect.
constexpr float kEffectFadeSpeed = -1.0f;
constexpr float kAppearScale = 1.0f;
constexpr float kActionScale = 1.5f;
constexpr float kHitScale = 1.3f;
constexpr float kLockFadeSpeed = 10.0f;
// Written into a newly chained cell's delay, so that for that moment no monster acts on it.
constexpr float kLockSettleDelayMs = 10.0f;

// Debris of a dead monster: thrown sideways (rand() % 40 - 20) and up.
constexpr int kThrowSpread = 40;
// Sideways speed and spin are each RandomBelow(40) - 20, so somewhere from -20 to 19.
constexpr int kThrowOffset = 20;
constexpr float kThrowUp = 30.0f;
constexpr float kDebrisFadeSpeed = 1.0f;

// Crabs may not come while more than this many cells are locked.
constexpr int kMaxLockedForCrabs = 2;
// Bats need at least this many backfill or blocker cells.
constexpr int kMinFilledForBat = 5;

// One row per monster kind: element name, body scale, optional tint, lifetime in ms, ms between
// two actions, tip bit, path flags and path speed.
struct KindInfo {
  const char* element;
  float scale;
  bool tinted;
  irr::video::SColor tint;
  float lifeMs;
  // Also bounds the random head start a new monster gets, so its first action comes sooner than
  // the later ones.
  float intervalMs;
  int tipBit;
  int pathFlags;
  float pathSpeed;
};

constexpr int kTurnAlong = BvPathBehavior::kFlagTurn;
constexpr int kAnimFollows = BvPathBehavior::kFlagAnimSpeed;

// Indexed by kind - 1.
const KindInfo kKinds[kMonsterKindCount] = {
    {"crabs", 0.7f, false, irr::video::SColor(0xFFFFFFFFu), 50000.0f, 18000.0f, kTipCrab,
     kTurnAlong | kAnimFollows, 20.0f},
    {"crabs", 1.1f, true, irr::video::SColor(255, 200, 50, 200), 50000.0f, 18000.0f, kTipCrab,
     kTurnAlong | kAnimFollows, 20.0f},
    {"bat", 1.0f, false, irr::video::SColor(0xFFFFFFFFu), 50000.0f, 15000.0f, kTipBat, 0, 25.0f},
    {"bat", 1.3f, true, irr::video::SColor(255, 255, 200, 180), 50000.0f, 10000.0f, kTipBat, 0,
     25.0f},
    {"turtle", 0.8f, false, irr::video::SColor(0xFFFFFFFFu), 60000.0f, 500.0f, kTipTurtle,
     kTurnAlong, 10.0f},
    {"turtle", 1.0f, true, irr::video::SColor(255, 180, 180, 255), 70000.0f, 500.0f, kTipTurtle,
     kTurnAlong, 10.0f},
};

// Valid only for kinds 1 to kMonsterKindCount; SpawnMonster checks that range, and the other
// callers pass the kind of a slot that holds a monster.
const KindInfo& Info(int kind) { return kKinds[kind - 1]; }
bool IsCrab(int kind) { return kind == kMonsterCrab || kind == kMonsterStrongCrab; }
bool IsBat(int kind) { return kind == kMonsterBat || kind == kMonsterStrongBat; }
bool IsTurtle(int kind) { return kind == kMonsterTurtle || kind == kMonsterStrongTurtle; }

// Kinds a world may spawn, and the most slots that may be occupied or waiting at once.
struct WorldCandidates {
  std::vector<int> kinds;
  int limit;
};

// World 0 offers only bats and turtles with a limit of 2 unless in expert mode; worlds 4 and 5
// share one list; any other world gets no kinds, which ChooseKind turns into no spawn.
WorldCandidates CandidatesFor(int world, bool expert) {
  switch (world) {
    case 0:
      if (expert) return {{kMonsterBat, kMonsterCrab, kMonsterTurtle, kMonsterStrongBat}, 3};
      return {{kMonsterBat, kMonsterTurtle}, 2};
    case 1:
      return {{kMonsterCrab, kMonsterBat, kMonsterTurtle, kMonsterStrongBat}, 3};
    case 2:
      return {{kMonsterCrab, kMonsterBat, kMonsterTurtle, kMonsterStrongBat, kMonsterStrongTurtle}, 3};
    case 3:
      return {{kMonsterCrab, kMonsterBat, kMonsterTurtle, kMonsterStrongBat, kMonsterStrongTurtle}, 4};
    case 4:
    case 5:
      return {{kMonsterCrab, kMonsterBat, kMonsterTurtle, kMonsterStrongBat, kMonsterStrongTurtle,
               kMonsterStrongCrab},
              4};
    default:
      return {{}, 0};
  }
}

// Callers pass a count above zero: a list size, a board size, an interval or kThrowSpread.
int RandomBelow(int n) { return bv::Rand() % n; }
}  // namespace

// Reaches the level manager through the board's host; null when either the board or its host is
// missing.
BvLevelManager* BvMonsterManager::GetLevelManager() const {
  BvBoardHost* host = m_Board ? m_Board->GetHost() : nullptr;
  return host ? host->GetLevelManager() : nullptr;
}

bool BvMonsterManager::IsExpert() const {
  BvBoardHost* host = m_Board ? m_Board->GetHost() : nullptr;
  return host && host->IsExpertMode();
}

// Slots go back to their defaults with their element pointers set to null; the elements themselves
// are not touched here.
void BvMonsterManager::Reset() {
  for (BvMonsterSlot& slot : m_Slots) slot = BvMonsterSlot{};
  m_SpawnTimer = 0.0f;
  m_StartIndex = 0;
}

// Only the pointers go: kind, life and timers stay, so ChooseKind still counts these slots as
// occupied while UpdateMonsters and OnClick skip them for having no body.
void BvMonsterManager::ForgetElements() {
  for (BvMonsterSlot& slot : m_Slots) slot.body = slot.gaugeBack = slot.gauge = nullptr;
}

// Order per tick: timers, a possible spawn, monster actions and life, then the mouse.
void BvMonsterManager::Update(float ms) {
  m_SpawnTimer += ms;
  for (BvMonsterSlot& slot : m_Slots) {
    // A timer that reaches zero stops near it, possibly a little below; FindFreeSlot and
    // ChooseKind treat anything not above zero as done.
    if (slot.respawnTimer > 0.0f) slot.respawnTimer -= ms;
  }
  if (m_SpawnTimer > (IsExpert() ? kExpertSpawnIntervalMs : kSpawnIntervalMs)) {
    m_SpawnTimer = 0.0f;
    const int kind = ChooseKind();
    if (kind != kMonsterNone) SpawnMonster(kind);
  }
  UpdateMonsters(ms);
  OnClick();
}

// KillMonster gives each empty slot the normal respawn wait; the loop after it replaces that wait
// in every slot.
void BvMonsterManager::KillAll() {
  for (int i = 0; i < kMonsterSlots; ++i) {
    if (m_Slots[i].kind != kMonsterNone) KillMonster(i);
  }
  for (BvMonsterSlot& slot : m_Slots) slot.respawnTimer = kNeverAgainMs;
}

// HitMonster skips empty slots, so all present monsters take one hit, and any it kills raise the
// profile's kill count.
void BvMonsterManager::HitAll() {
  for (int i = 0; i < kMonsterSlots; ++i) HitMonster(i);
}

// ---- choosing --------------------------------------------------------------

bool BvMonsterManager::CanSpawnCrabs(const BvLayout& board) {
  // Counts cells with any lock count other than zero: with 3 locked cells crabs may not come.
  int locked = 0;
  for (int c = 0; c < kBoardColumns; ++c) {
    for (int r = 0; r < kBoardRows; ++r) {
      if (board.GetCell(c, r).lockCounter != 0) ++locked;
    }
  }
  return locked <= kMaxLockedForCrabs;
}

bool BvMonsterManager::CanSpawnBat(const BvLayout& board) {
  // Five or more fill or blocker backgrounds are needed: with 4 no bat comes.
  int filled = 0;
  for (int c = 0; c < kBoardColumns; ++c) {
    for (int r = 0; r < kBoardRows; ++r) {
      const int kind = board.GetCell(c, r).background;
      if (kind == kBackFill || kind == kBackBlocker) ++filled;
    }
  }
  return filled >= kMinFilledForBat;
}

bool BvMonsterManager::HasCage(const BvLayout& board) {
  int column, row;
  return FindCage(board, column, row);
}

// Scans row by row, so the first cage in the lowest row, then lowest column, wins; column and row
// keep their old values when there is no cage.
bool BvMonsterManager::FindCage(const BvLayout& board, int& column, int& row) {
  for (int r = 0; r < kBoardRows; ++r) {
    for (int c = 0; c < kBoardColumns; ++c) {
      if (board.GetCell(c, r).background != kBackCage) continue;
      column = c;
      row = r;
      return true;
    }
  }
  return false;
}

// Returns kMonsterNone when there is no profile, the world offers nothing, the limit is reached or
// no offered kind passes its tests.
int BvMonsterManager::ChooseKind() {
  BvBoardHost* host = m_Board ? m_Board->GetHost() : nullptr;
  BvProfile* profile = host ? host->GetProfile() : nullptr;
  if (!profile) return kMonsterNone;
  WorldCandidates candidates = CandidatesFor(profile->world, IsExpert());
  std::vector<int>& list = candidates.kinds;
  if (list.empty()) return kMonsterNone;
  // Shuffles the list in place: each position from the end down takes a random one at or before
  // it; with n == 1 the element swaps with itself.
  for (int n = int(list.size()); n >= 1; --n) std::swap(list[n - 1], list[RandomBelow(n)]);
  // Live monsters and slots still waiting both count: in world 1, two monsters plus one waiting
  // slot reach the limit of 3.
  int occupied = 0;
  for (const BvMonsterSlot& slot : m_Slots) {
    if (slot.kind != kMonsterNone || slot.respawnTimer > 0.0f) ++occupied;
  }
  if (occupied >= candidates.limit) return kMonsterNone;
  const uint32_t length = uint32_t(list.size());
  // Walks the shuffled list once, starting at m_StartIndex and wrapping; a kind that is already
  // alive is passed over.
  for (uint32_t t = 0; t < length; ++t) {
    const uint32_t position = (m_StartIndex + t) % length;
    const int kind = list[position];
    bool alive = false;
    for (const BvMonsterSlot& slot : m_Slots) alive = alive || slot.kind == kind;
    if (alive) continue;
    // Crabs need few locked cells, bats enough filled cells, and every other kind, the turtles, a
    // cage.
    const bool fits = IsCrab(kind) ? CanSpawnCrabs(*m_Board)
                      : IsBat(kind) ? CanSpawnBat(*m_Board)
                                    : HasCage(*m_Board);
    if (!fits) continue;
    // The next call starts its walk at this position, within a list it shuffles again.
    m_StartIndex = position;
    return kind;
  }
  return kMonsterNone;
}

// ---- spawning --------------------------------------------------------------

int BvMonsterManager::FindFreeSlot() const {
  // A slot is free only when it holds no monster and its respawn wait is over; -1 when none is.
  for (int i = 0; i < kMonsterSlots; ++i) {
    if (m_Slots[i].kind == kMonsterNone && !(m_Slots[i].respawnTimer > 0.0f)) return i;
  }
  return -1;
}

// position is written only on success; after 20 misses the caller keeps its own value.
bool BvMonsterManager::PickRandomCell(irr::core::vector2df& position) const {
  for (int i = 0; i < kPickTries; ++i) {
    const int column = RandomBelow(kBoardColumns);
    const int row = RandomBelow(kBoardRows);
    if (m_Board->GetCell(column, row).present != 0) {
      position = CellToScreen(column, row);
      return true;
    }
  }
  return false;
}

// Points are drawn independently, so a path may visit a cell twice or have fewer than ten points.
std::vector<irr::core::vector2df> BvMonsterManager::PickRandomCells() const {
  std::vector<irr::core::vector2df> cells;
  for (int i = 0; i < kPathCells; ++i) {
    irr::core::vector2df position;
    if (PickRandomCell(position)) cells.push_back(position);
  }
  return cells;
}

// Untinted kinds keep the element's own colour; debris is styled the same way so it looks like the
// body.
void BvMonsterManager::StyleBody(BvLevelElement* body, int kind) const {
  const KindInfo& info = Info(kind);
  body->SetScale(info.scale, info.scale);
  if (info.tinted) body->SetColor(info.tint);
}

// Does nothing for an unknown kind or when no slot is free; otherwise the slot is filled even if
// some of its elements cannot be created.
void BvMonsterManager::SpawnMonster(int kind) {
  if (kind < kMonsterCrab || kind > kMonsterStrongTurtle) return;
  const int index = FindFreeSlot();
  if (index < 0) return;
  BvMonsterSlot& slot = m_Slots[index];
  const KindInfo& info = Info(kind);
  BvLevelManager* manager = GetLevelManager();
  BvBoardHost* host = m_Board->GetHost();
  // Setting the kind first makes the slot occupied for ChooseKind and FindFreeSlot from now on.
  slot.kind = kind;
  // The back starts at the offset itself and is moved above the body on each tick by UpdateGauge;
  // the gauge is its child at (0, 0).
  slot.gaugeBack = CreateImageElement(manager, kGaugeOffset, "gaugeentback", kNoStartDelay);
  if (slot.gaugeBack) {
    slot.gaugeBack->SetLayer(kLayerMonster);
    slot.gaugeBack->SetScale(kGaugeScale, kGaugeScale);
  }
  slot.gauge = CreateImageElement(manager, irr::core::vector2df(0, 0), "gaugeent", kNoStartDelay);
  if (slot.gauge) {
    slot.gauge->SetScale(kGaugeScale, kGaugeScale);
    slot.gauge->SetLayer(kLayerMonster);
    slot.gauge->SetParent(slot.gaugeBack);
  }
  const bool turtle = IsTurtle(kind);
  // Turtles schedule their tip only once a cage is found below.
  if (!turtle && host) host->ScheduleTip(info.tipBit, kTipMonsterDelayMs);
  slot.fullLife = slot.lifeLeft = info.lifeMs;
  slot.body = CreateLevelElement(manager, irr::core::vector2df(0, 0), info.element, kNoStartDelay);
  // A head start in [0, interval): a crab with 18000 ms interval and 12000 ms head start first
  // acts after another 6000 ms.
  if (!turtle) slot.elapsed = float(RandomBelow(int(info.intervalMs)));

  irr::core::vector2df start(0, 0);
  if (!turtle) {
    if (!PickRandomCell(start)) start = irr::core::vector2df(0, 0);
    const std::vector<irr::core::vector2df> points = PickRandomCells();
    if (slot.body) {
      slot.body->SetLayer(kLayerMonster);
      if (IsCrab(kind)) slot.body->SetRotation(kQuarterTurn);
      slot.body->SetAnimSpeed(kAttachAnimSpeed);
      slot.body->SetPosition(start);
      slot.body->AddBehavior(new BvPathBehavior(points, info.pathFlags, info.pathSpeed, kPathTension));
      StyleBody(slot.body, kind);
    }
  } else {
    // A turtle starts two rows from the cage, then follows the other three cells two steps away
    // from it on the same axes. Without a cage its body stays at the origin with no path and no
    // head start.
    int c = 0, r = 0;
    if (FindCage(*m_Board, c, r)) {
      if (host) host->ScheduleTip(info.tipBit, kTipMonsterDelayMs);
      slot.elapsed = float(RandomBelow(int(info.intervalMs)));
      start = CellToScreen(c, r - kTurtleReach);
      const std::vector<irr::core::vector2df> points = {CellToScreen(c + kTurtleReach, r),
                                                        CellToScreen(c, r + kTurtleReach),
                                                        CellToScreen(c - kTurtleReach, r)};
      if (slot.body) {
        slot.body->SetLayer(kLayerMonster);
        slot.body->SetAnimSpeed(kAttachAnimSpeed);
        slot.body->SetRotation(kQuarterTurn);
        slot.body->SetPosition(start);
        slot.body->AddBehavior(new BvPathBehavior(points, info.pathFlags, info.pathSpeed, kPathTension));
        StyleBody(slot.body, kind);
        // Replaces the kAttachAnimSpeed set above for turtles.
        slot.body->SetAnimSpeed(kTurtleAnimSpeed);
      }
    }
  }
  // Scales the life after it was set from the kind, so the gauge stays full at spawn.
  if (IsExpert()) {
    slot.fullLife *= kExpertLifeFactor;
    slot.lifeLeft *= kExpertLifeFactor;
  }
  PlayBoardSound("monsterappear");
  if (BvLevelElement* effect = CreateEffectElement(manager, start, "monsterappear", kEffectAnimSpeed,
                                                   kEffectFadeSpeed, kAppearScale, kEffectLifetimeMs))
    effect->SetLayer(kLayerMonster);
}

// ---- living ----------------------------------------------------------------

void BvMonsterManager::UpdateMonsters(float ms) {
  // A slot without a body is skipped whole: it neither acts nor loses life.
  for (int i = 0; i < kMonsterSlots; ++i) {
    BvMonsterSlot& slot = m_Slots[i];
    if (slot.kind == kMonsterNone || !slot.body) continue;
    slot.elapsed += ms;
    if (IsCrab(slot.kind)) UpdateCrabs(slot, slot.kind == kMonsterStrongCrab);
    else if (IsBat(slot.kind)) UpdateBat(slot, slot.kind == kMonsterStrongBat);
    else UpdateTurtle(slot, slot.kind == kMonsterStrongTurtle);
    UpdateGauge(slot);
    slot.lifeLeft -= ms;
    // Life runs out in the same tick that the gauge shows it.
    if (slot.lifeLeft <= 0.0f) KillMonster(i);
  }
}

// Keeps the gauge back above the body, then sizes the gauge to the life left.
void BvMonsterManager::UpdateGauge(BvMonsterSlot& slot) {
  if (slot.gaugeBack) slot.gaugeBack->SetPosition(slot.body->GetPosition() + kGaugeOffset);
  if (!slot.gauge || slot.fullLife <= 0.0f) return;
  // Fraction of life left: 25000 of 50000 ms gives 0.5; the guard above avoids dividing by zero.
  const float f = slot.lifeLeft / slot.fullLife;
  slot.gauge->SetScale(f, 1.0f);
  const BvSprite* sprite = slot.gauge->GetCurrentSprite();
  const float width = sprite ? float(sprite->GetSourceRect().getWidth()) : 0.0f;
  slot.gauge->SetPosition(-width * (1.0f - f) / 2.0f, 0.0f);
}

BvPiece* BvMonsterManager::CellUnder(const BvMonsterSlot& slot) const {
  const irr::core::vector2df p = slot.body->GetPosition();
  const int column = int((p.X - kBoardOriginX) / kCellSize);
  // Rows are counted with a negative cell size, so the row index grows as the screen y value falls
  // from the board's origin.
  const int row = int((p.Y - kBoardOriginY) / -kCellSize);
  if (!IsOnBoard(column, row)) return nullptr;
  const irr::core::vector2df centre = CellToScreen(column, row);
  // A monster between cells, more than 18 pixels off a centre on either axis, stands on no cell
  // and does nothing.
  if (std::fabs(p.X - centre.X) > kStandTolerance || std::fabs(p.Y - centre.Y) > kStandTolerance)
    return nullptr;
  return &m_Board->GetCell(column, row);
}

void BvMonsterManager::ShowActionEffect(const irr::core::vector2df& position) {
  if (BvLevelElement* effect = CreateEffectElement(GetLevelManager(), position, "effectmonster",
                                                   kEffectAnimSpeed, kEffectFadeSpeed, kActionScale,
                                                   kEffectLifetimeMs))
    effect->SetLayer(kLayerMonster);
}

// Once the interval has passed, chains the idle, unlocked piece under the crab with one lock, or
// two for the strong crab. If the cell does not qualify, elapsed is not reset, so the crab tries
// again on each tick.
void BvMonsterManager::UpdateCrabs(BvMonsterSlot& slot, bool strong) {
  if (!(slot.elapsed > Info(slot.kind).intervalMs)) return;
  BvPiece* cell = CellUnder(slot);
  // A piece moving, waiting or already locked is left alone, as are a missing piece and an empty
  // cell.
  if (!cell || cell->present != 1 || cell->motion != kMotionIdle || cell->delay > 0.0f ||
      cell->lockCounter != 0)
    return;
  const irr::core::vector2df here = cell->GetScreenPosition();
  // The lock, its count and the cell delay are set only when the element is made; sound, effect
  // and timer reset follow either way.
  if (BvLevelElement* lock = CreateImageElement(GetLevelManager(), here, nullptr, kNoStartDelay)) {
    cell->delay = kLockSettleDelayMs;
    cell->lockCounter = strong ? 2 : 1;
    lock->SetLayer(kLayerLock);
    lock->AddBehavior(new BvFadeInBehavior(kLockFadeSpeed, 0.0f));
    lock->SetSourceElementByName(strong ? "chaine2" : "chaine1");
    cell->SetLockSprite(lock);
  }
  PlayBoardSound("effectmonster");
  ShowActionEffect(here);
  slot.elapsed = 0.0f;
}

// The background code of the layout being played at a cell; -1 when the
// game has no layouts bank.
static int LayoutCode(const BvLayout& board, int column, int row) {
  BvBoardHost* host = board.GetHost();
  BvLayoutBank* bank = host ? host->GetLayoutBank() : nullptr;
  if (!bank) return -1;
  // Reads the designed background for the layout being played, not the cell's current one.
  return bank->GetCell(host->GetLayoutIndex(), column, row).back;
}

// Puts a background back where the layout designed fill or blocker: a bat turns a clear cell into
// fill, a strong bat turns clear or fill into blocker.
void BvMonsterManager::UpdateBat(BvMonsterSlot& slot, bool strong) {
  if (!(slot.elapsed > Info(slot.kind).intervalMs)) return;
  BvPiece* cell = CellUnder(slot);
  if (!cell || cell->present != 1 || cell->motion != kMotionIdle || cell->delay > 0.0f) return;
  // A normal bat acts only on clear cells; a strong bat acts on clear and fill cells.
  if (!(cell->background == kBackClear || (strong && cell->background == kBackFill))) return;
  const int code = LayoutCode(*m_Board, cell->column, cell->row);
  // Cells whose design has no fill or blocker, or any cell when there is no layouts bank, are left
  // alone.
  if (code != kBackFill && code != kBackBlocker) return;
  cell->SetBackground(strong ? kBackBlocker : kBackFill);
  PlayBoardSound("effectmonsterbat");
  ShowActionEffect(cell->GetScreenPosition());
  slot.elapsed = 0.0f;
}

// Once the interval has passed and the turtle stands on a cell, lays a chain between that cell and
// a cage two cells away, then fills the turtle's own cell with fill, or blocker for the strong
// turtle.
void BvMonsterManager::UpdateTurtle(BvMonsterSlot& slot, bool strong) {
  if (!(slot.elapsed > Info(slot.kind).intervalMs)) return;
  BvPiece* own = CellUnder(slot);
  if (!own) return;
  // Only a playable cell can take the backfill the turtle leaves; on a hole
  // it would be invisible and never cleared.
  const int code = LayoutCode(*m_Board, own->column, own->row);
  if (code < kBackClear || code > kBackBlocker) return;
  const int c = own->column, r = own->row;
  struct Option {
    int cageDc, cageDr, chainKind;
  };
  // Tried in this order, cage two rows away first, and the first that fits wins: row offsets give
  // a vertical chain, column offsets a horizontal one.
  static const Option kOptions[] = {
      {0, 2, kBackChainV}, {0, -2, kBackChainV}, {-2, 0, kBackChainH}, {2, 0, kBackChainH}};
  const Option* chosen = nullptr;
  for (const Option& option : kOptions) {
    const int cc = c + option.cageDc, cr = r + option.cageDr;
    if (!IsOnBoard(cc, cr)) continue;
    if (m_Board->GetCell(cc, cr).background != kBackCage) continue;
    // Halving the offset finds the cell between: an offset of 2 gives 1, 0 stays 0. That cell must
    // have no background yet.
    if (m_Board->GetCell(c + option.cageDc / 2, r + option.cageDr / 2).background != kBackNone) continue;
    chosen = &option;
    break;
  }
  if (!chosen) return;
  BvPiece& cage = m_Board->GetCell(c + chosen->cageDc, r + chosen->cageDr);
  BvPiece& middle = m_Board->GetCell(c + chosen->cageDc / 2, r + chosen->cageDr / 2);
  BvLevelElement* chain = CreateImageElement(GetLevelManager(), middle.GetScreenPosition(), nullptr,
                                             kNoStartDelay);
  if (chain) chain->SetLayer(kLayerBackground);
  middle.SetBackgroundSprite(chain);
  middle.SetBackground(chosen->chainKind);
  // The new chain takes over the cage's wobble timing, so both move in step.
  SyncWobble(cage, middle);
  // Done last, after the chain, and only when an option was found.
  own->SetBackground(strong ? kBackBlocker : kBackFill);
  PlayBoardSound("effectmonsterbat");
  ShowActionEffect(middle.GetScreenPosition());
  ShowActionEffect(own->GetScreenPosition());
  slot.elapsed = 0.0f;
}

// For each of the two wobble types, the last matching behaviour on the source gives its elapsed
// time, or 0 when there is none, to every matching behaviour on the target.
void BvMonsterManager::SyncWobble(const BvPiece& from, const BvPiece& to) {
  BvLevelElement* source = from.GetBackgroundSprite();
  BvLevelElement* target = to.GetBackgroundSprite();
  if (!source || !target) return;
  // Only these two types are copied; other behaviours keep their own timing.
  for (int type : {kBehaviorCosinusX, kBehaviorSinusY}) {
    float elapsed = 0.0f;
    for (BvBehavior* behavior : source->GetBehaviors()) {
      if (behavior->GetType() == type) elapsed = behavior->GetElapsed();
    }
    for (BvBehavior* behavior : target->GetBehaviors()) {
      if (behavior->GetType() == type) behavior->SetElapsed(elapsed);
    }
  }
}

// ---- clicks and deaths -----------------------------------------------------

void BvMonsterManager::OnClick() {
  // Each tick, shows the game cursor while the mouse is over a live monster and hits that monster
  // on a left click.
  BvBoardHost* host = m_Board ? m_Board->GetHost() : nullptr;
  if (!host) return;
  for (int i = 0; i < kMonsterSlots; ++i) {
    const BvMonsterSlot& slot = m_Slots[i];
    if (slot.kind == kMonsterNone || !slot.body) continue;
    if (!host->IsMouseOver(slot.body->GetName())) continue;
    if (host->WasLeftClicked()) HitMonster(i);
    host->ShowGameCursor(true);
    // Returning at the first monster under the mouse means one click hits at most one monster.
    return;
  }
  host->ShowGameCursor(false);
}

// Takes 5000 ms of life; 5 points while the monster lives on, 30 points, a kill and a profile
// count when life drops below zero.
void BvMonsterManager::HitMonster(int index) {
  if (index < 0 || index >= kMonsterSlots) return;
  BvMonsterSlot& slot = m_Slots[index];
  if (slot.kind == kMonsterNone) return;
  BvBoardHost* host = m_Board->GetHost();
  const irr::core::vector2df at = slot.body ? slot.body->GetPosition() : irr::core::vector2df(0, 0);
  slot.lifeLeft -= kHitDamageMs;
  // Exactly zero life left still counts as a hit here.
  if (slot.lifeLeft >= 0.0f) {
    PlayBoardSound("hitmonster");
    ShowScorePopup(host, kHitPoints, at, 0.0f, false);
    if (BvLevelElement* effect = CreateEffectElement(GetLevelManager(), at, "monsterhit", kEffectAnimSpeed,
                                                     kEffectFadeSpeed, kHitScale, kEffectLifetimeMs))
      effect->SetLayer(kLayerMonster);
    return;
  }
  ShowScorePopup(host, kKillPoints, at, 0.0f, false);
  KillMonster(index);
  if (BvProfile* profile = host ? host->GetProfile() : nullptr) ++profile->monstersKilled;
}

// Marks the body and gauges dead, throws a falling copy of the body, and empties the slot; it
// gives no points and no profile count.
void BvMonsterManager::KillMonster(int index) {
  if (index < 0 || index >= kMonsterSlots) return;
  BvMonsterSlot& slot = m_Slots[index];
  if (slot.kind == kMonsterNone) return;
  for (BvLevelElement* element : {slot.body, slot.gaugeBack, slot.gauge}) {
    if (element) element->m_bDead = true;
  }
  if (slot.body) {
    BvLevelElement* debris = CreateFallingElement(GetLevelManager(), slot.body->GetPosition(),
                                                  Info(slot.kind).element, true, kNoStartDelay);
    if (debris) {
      debris->SetLayer(kLayerDebris);
      StyleBody(debris, slot.kind);
      // RandomBelow(40) - 20 gives -20 to 19, used for the sideways speed and, drawn again, for
      // the spin.
      const int sideways = RandomBelow(kThrowSpread) - kThrowOffset;
      debris->SetVelocity(float(sideways), kThrowUp);
      const int spin = RandomBelow(kThrowSpread) - kThrowOffset;
      debris->SetAngularVelocity(float(spin));
      debris->AddBehavior(new BvFadeOutBehavior(kDebrisFadeSpeed, 0.0f, true, false));
    }
  }
  PlayBoardSound("monsterdie");
  // Cleared before the loop below, so this slot gets the wait too.
  slot = BvMonsterSlot{};
  // Every empty slot, not only this one, restarts its wait, which can make a nearly done wait
  // longer again.
  const float wait = IsExpert() ? kExpertRespawnWaitMs : kRespawnWaitMs;
  for (BvMonsterSlot& other : m_Slots) {
    if (other.kind == kMonsterNone) other.respawnTimer = wait;
  }
}
