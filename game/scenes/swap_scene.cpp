/*
 * Runs one level of the swap board. The scene file supplies the score bar, spell panel and menu
 * button, and a BvLayout passed in by pointer plays the board. Init fades in from black, slides
 * the bar and panel home, labels them and picks the music. Update sets the board up from the
 * layout bank a second in and then advances it, opens the recap when the level is won, and fades
 * out when leaving. OnEvent maps dialog results to the next state and result, and AddScore keeps
 * the profile's score and its label in step.
 */
#include "game/scenes/swap_scene.h"

#include "engine/level/camera.h"
#include "engine/level/element.h"
#include "engine/level/level.h"
#include "engine/level/level_element.h"
#include "engine/level/level_manager.h"
#include "engine/level/motion_behaviors.h"
#include "engine/level/registries.h"
#include "engine/platform/random_source.h"
#include "engine/resources/image.h"
#include "engine/resources/lang_table.h"
#include "engine/resources/text_format.h"
#include "engine/shell/globals.h"
#include "engine/sound/sound_functions.h"
#include "engine/sound/sound_manager.h"
#include "game/board/layout.h"
#include "game/core/game.h"
#include "game/core/layout_bank.h"
#include "game/core/player_store.h"
#include "game/gui/create_text.h"
#include "game/scenes/font_alias.h"
#include "game/gui/gui_results.h"
#include "game/scenes/play_screen_events.h"

namespace {
constexpr const char* kFile = "swap1.xml";
// The board starts one second into the visit, with this sound.
constexpr float kSetupMs = 1000.0f;
constexpr const char* kSetupSound = "layout";
// -1: the sound's own volume.
constexpr float kOwnVolume = -1.0f;
constexpr const char* kAlarm = "warning";
constexpr const char* kMusicEven = "musicswap";
constexpr const char* kMusicOdd = "musicswap2";
constexpr float kFadeSpeed = 200.0f;
const irr::video::SColor kClearBlack(0xFF000000);
const irr::video::SColor kFromBlack(0x00000000);

// The score bar, the spell panel and the menu button.
constexpr const char* kScoreBar = "scoregui";
constexpr const char* kSpellPanel = "sortgui";
constexpr const char* kMenuButton = "btnmenu";
// The positions the bar and panel slide to at kSlideSpeed when the scene opens.
const irr::core::vector2df kScoreBarHome(0.0f, 253.0f);
const irr::core::vector2df kSpellPanelHome(246.0f, -270.0f);
constexpr float kSlideSpeed = 10.0f;
const irr::core::vector2df kScorePosition(-185.0f, 14.0f);
const irr::core::vector2df kLevelPosition(20.0f, 14.0f);
const irr::core::vector2df kMenuLabelPosition(0.0f, 0.0f);
constexpr int kTextAlign = 1;  // left-aligned
constexpr int kTextLayer = 7;

// The screen's own font: a text element made from the scene's font image.
constexpr const char* kFontImage = "galaxy-font16";
constexpr const char* kFontAlias = "galaxy16";

// Returns null if there is no manager, no current level or no object of that name.
BvLevelElement* FindInLevel(BvLevelManager* levels, const char* name) {
  BvLevel* level = levels ? levels->GetCurrentLevel() : nullptr;
  return level ? static_cast<BvLevelElement*>(level->FindObjectByName(name)) : nullptr;
}

// Every label uses the screen's font alias and layer 7 and is parented to its bar or button.
// Returns null when the text cannot be made.
BvLevelElement* MakeLabel(BvLevelManager* levels, const irr::core::vector2df& position,
                          const wchar_t* text, BvLevelElement* parent) {
  BvLevelElement* label = CreateText(levels, position, text, kFontAlias);
  if (!label) return nullptr;
  label->SetParent(parent);
  label->SetLayer(kTextLayer);
  return label;
}
}  // namespace

BvSwapScene::BvSwapScene(BvLayout* board) : BvSwapScene(board, kFile) {}

// The stats start from the wall-clock time at construction; Init leaves them alone.
BvSwapScene::BvSwapScene(BvLayout* board, const char* file) : m_File(file), m_Board(board) {
  m_Stats.Reset(bv::WallClockSeconds());
}

bool BvSwapScene::Load() { return LoadSceneFile(m_File); }

void BvSwapScene::Init(intptr_t) {
  // The previous visit's level is gone with everything made on it.
  if (m_Board) m_Board->ForgetElements();
  // Cleared before CreateScoreBar, so a level without a score bar leaves both pointers null.
  m_ScoreText = nullptr;
  m_LevelText = nullptr;
  BvGame* game = GetGame();
  if (game) {
    game->SetClearColour(kClearBlack);
    game->StartFade(kFromBlack, kFadeSpeed);
  }
  BvLevelManager* levels = GetLevelManager();
  if (levels) levels->GetCamera()->Reset();
  CreateFontAlias();
  CreateScoreBar();
  if (BvLevelElement* panel = FindInLevel(levels, kSpellPanel))
    panel->AddBehavior(new BvMoveToBehavior(kSpellPanelHome, kSlideSpeed));
  if (BvLevelElement* menu = FindInLevel(levels, kMenuButton))
    MakeLabel(levels, kMenuLabelPosition, GetText("menu"), menu);
  m_State = kStatePlaying;
  // Music alternates from level to level and runs on when a level is
  // replayed.
  StartMusic(LayoutNumber() % 2 == 0 ? kMusicEven : kMusicOdd);
}

// Registered in this scene's own manager from its own font image. Init runs it before any label is
// made with kFontAlias.
void BvSwapScene::CreateFontAlias() {
  bv::AddFontAlias(GetLevelManager(), GetLevelManager(), kFontImage, kFontAlias);
}

void BvSwapScene::CreateScoreBar() {
  BvLevelManager* levels = GetLevelManager();
  BvLevelElement* bar = FindInLevel(levels, kScoreBar);
  if (!bar) return;
  bar->AddBehavior(new BvMoveToBehavior(kScoreBarHome, kSlideSpeed));
  m_ScoreText = MakeLabel(levels, kScorePosition, L"", bar);
  m_LevelText = MakeLabel(levels, kLevelPosition, L"", bar);
  if (m_ScoreText) m_ScoreText->SetTextAlign(kTextAlign);
  if (m_LevelText) {
    m_LevelText->SetTextAlign(kTextAlign);
    const BvProfile* profile = GetGame() ? GetGame()->GetCurrentProfile() : nullptr;
    const int world = profile ? profile->world : 0;
    const int level = profile ? profile->level : 0;
    // World 0 and level 2 show as 1 and 3.
    m_LevelText->SetText(FormatText(GetText("niv"), {world + 1, level + 1}).c_str());
  }
  // Adding 0 changes nothing; the call only fills the score label with the current score.
  AddScore(0);
}

// A g_CmdLayout other than -1 overrides the profile for setup and music alike. For example, layout
// 4 plays musicswap and layout 5 plays musicswap2.
int BvSwapScene::LayoutNumber() const {
  if (g_CmdLayout != -1) return g_CmdLayout;
  const BvProfile* profile = GetGame() ? GetGame()->GetCurrentProfile() : nullptr;
  return profile ? profile->GetLayoutIndex() : 0;
}

void BvSwapScene::Update(float ms) {
  BvScene::Update(ms);
  // Buttons are read before the fade, in every state.
  HandleButtons();
  BvGame* game = GetGame();
  if (game) game->FadeFromColour(ms);
  switch (m_State) {
    case kStatePlaying:
      if (HasPassed(kSetupMs)) {
        // Straight through the manager: the sound switch does not apply.
        if (g_SoundManager) g_SoundManager->PlaySound(kSetupSound, false, kOwnVolume);
        SetupLevel();
      }
      // The board is updated only once more than kSetupMs has elapsed.
      if (m_Elapsed > kSetupMs && m_Board) m_Board->Update(ms);
      break;
    case kStateWon:
      // The recap must open even over a notice (mode 3).
      if (game) {
        game->SetGuiMode(kGuiModeNone);
        // The scene itself goes as the dialog's argument. The scene then waits in kStateRecap
        // until OnEvent receives a result.
        game->ShowGui(kGuiRecapSwap, kGuiModeRunning, reinterpret_cast<intptr_t>(this));
      }
      m_State = kStateRecap;
      break;
    case kStateRecap:
      break;
    case kStateLeaving:
      StopEffect(kAlarm);
      // The alarm is stopped on each leaving frame. A close is requested once FadeToColour returns
      // false, or at once when there is no game.
      if (!game || !game->FadeToColour(ms)) RequestClose();
      break;
  }
}

// Does nothing when there is no board, no bank or no valid layout number. Otherwise it hands the
// board the address of cell (0, 0) of layout n.
void BvSwapScene::SetupLevel() {
  BvGame* game = GetGame();
  BvLayoutBank* bank = game ? game->GetLayoutBank() : nullptr;
  const int n = LayoutNumber();
  if (!m_Board || !bank || !BvLayoutBank::IsValidLayout(n)) return;
  m_Board->Setup(&bank->GetCell(n, 0, 0));
}

// While a frozen or running dialog is up, no button or right click reaches the board. The menu
// button takes precedence over the spell panel in the same frame, and the right button clears the
// selection on every frame it is held.
void BvSwapScene::HandleButtons() {
  BvGame* game = GetGame();
  if (!game) return;
  const int mode = game->GetGuiMode();
  if (mode == kGuiModeFrozen || mode == kGuiModeRunning) return;
  if (IsButtonClicked(kMenuButton, true)) {
    game->ShowGui(kGuiPause, kGuiModeFrozen, 0);
  } else if (IsButtonClicked(kSpellPanel, false)) {
    if (m_Board) m_Board->OnSpellPanelClick();
  }
  if (game->IsRightButtonDown() && m_Board) m_Board->ClearSelection();
}

void BvSwapScene::OnEvent(int code) {
  // No board tooltip shows over a dialog.
  if (code == kEventGuiOpened && m_Board) m_Board->HideSpellTooltipNow();
  if (HandlePlayScreenEvent(*this, code, kStateLeaving, m_Stats)) return;
  if (code == kGuiResultBoardRecap || code == kGuiResultTimeUp) {
    // A finished board continues to the next level, and running out of time replays the level;
    // both fade out through kStateLeaving.
    m_Result = code == kGuiResultBoardRecap ? kResultContinue : kResultReplay;
    m_State = kStateLeaving;
  }
}

// The points go into the current profile's running total. Without a profile the label shows 0.
void BvSwapScene::AddScore(int points) {
  BvProfile* profile = GetGame() ? GetGame()->GetCurrentProfile() : nullptr;
  if (profile) profile->score += points;
  if (!m_ScoreText) return;
  const int score = profile ? profile->score : 0;
  m_ScoreText->SetText(FormatText(GetText("score"), {score}).c_str());
}
