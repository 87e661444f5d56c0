/*
 * Runs a dialog described by a template without a native window. Show sends the init message to
 * the registered handlers, then each round asks for the background and label colours and offers
 * the enabled non-label controls as buttons of a choice box. The box also shows a text summary of
 * the labels and radio states, and the chosen control is pressed, which sends a command message. A
 * handler ends the loop by calling End, whose code Show returns. The most recently constructed
 * dialog is reachable through g_Dialog.
 */
#include "engine/shell/dialog.h"

#include "engine/platform/choice_box.h"
#include "engine/platform/message_box.h"
#include "engine/platform/quit_signal.h"

BvDialog* g_Dialog = nullptr;

namespace {

// The window handle a shown dialog gives its procedure (there is no native
// window behind the message box).
constexpr unsigned long kDialogWindow = 1;
// The command's control id is the low word of the first parameter.
constexpr uintptr_t kLowWord = 0xFFFF;

}  // namespace

BvDialog::BvDialog(uint16_t id, unsigned long parentWindow) : templateId(id), parent(parentWindow) {
  // Without a template, Show returns kDialogFailed at once, but the dialog still becomes g_Dialog.
  if (const BvDialogTemplate* layout = bv::FindDialogTemplate(id)) {
    caption = layout->caption;
    controls = layout->controls;
    hasTemplate = true;
  }
  g_Dialog = this;
}

BvDialog::~BvDialog() {
  // Cleared only when no newer dialog has taken its place.
  if (g_Dialog == this) g_Dialog = nullptr;
  window = 0;
}

irr::video::SColor BvDialog::GetBrush() const { return brush; }

irr::video::SColor BvDialog::OnCtlColor(int controlId) {
  // An unknown id leaves every control unchanged but still gets the brush.
  if (BvDialogControl* control = GetItem(controlId)) control->transparent = true;
  return brush;
}

BvDialogControl* BvDialog::GetItem(int id) {
  for (BvDialogControl& control : controls) {
    if (control.id == id) return &control;
  }
  return nullptr;
}

// A second handler for the same message replaces the first.
void BvDialog::AddHandler(uint32_t message, Handler handler) { messageMap[message] = std::move(handler); }

void BvDialog::End(intptr_t code) {
  result = code;
  ended = true;
}

intptr_t BvDialog::Dispatch(unsigned long fromWindow, uint32_t message, uintptr_t first,
                            intptr_t second) {
  // The window of the first dispatch is kept and later calls do not change it; a message with no
  // handler answers 0.
  if (window == 0) window = fromWindow;
  auto found = messageMap.find(message);
  if (found == messageMap.end()) return 0;
  return found->second(fromWindow, first, second);
}

void BvDialog::CheckRadio(int id) {
  BvDialogControl* chosen = GetItem(id);
  if (chosen == nullptr) return;
  for (BvDialogControl& control : controls) {
    // This also clears the chosen control, which is set again below, so afterwards the chosen
    // control is the only checked radio of its group.
    if (control.kind == BvControlKind::Radio && control.group == chosen->group) {
      control.checked = false;
    }
  }
  chosen->checked = true;
}

void BvDialog::Press(int id) {
  BvDialogControl* control = GetItem(id);
  if (control == nullptr || !control->enabled || control->kind == BvControlKind::Label) return;
  // The radio is checked before the command is sent, so its handler already sees the new choice.
  if (control->kind == BvControlKind::Radio) CheckRadio(id);
  Dispatch(kDialogWindow, bv::kWmCommand, static_cast<uintptr_t>(id) & kLowWord, 0);
}

std::string BvDialog::DescribeControls() const {
  std::string text;
  for (const BvDialogControl& control : controls) {
    if (control.kind == BvControlKind::Label) {
      text += control.text + "\n";
    } else if (control.kind == BvControlKind::Radio) {
      text += std::string(control.checked ? "(*) " : "( ) ") + control.text + "\n";
    }
  }
  return text;
}

intptr_t BvDialog::Show() {
  if (!hasTemplate) return bv::kDialogFailed;
  // Each Show starts unended with a result of 0, so the same dialog object can be shown again.
  ended = false;
  result = 0;
  Dispatch(kDialogWindow, bv::kWmInitDialog, 0, 0);
  while (!ended) {
    // What painting asks of a dialog: its background, then each label's.
    Dispatch(kDialogWindow, bv::kWmCtlColorDlg, 0, 0);
    for (const BvDialogControl& control : controls) {
      if (control.kind == BvControlKind::Label) {
        Dispatch(kDialogWindow, bv::kWmCtlColorStatic, 0, control.id);
      }
    }
    std::vector<bv::ChoiceButton> buttons;
    for (const BvDialogControl& control : controls) {
      if (control.kind != BvControlKind::Label && control.enabled) {
        buttons.push_back({control.id, control.text});
      }
    }
    const int pressed = bv::ShowChoiceBox(caption, DescribeControls(), buttons,
                                          bv::kControlPlay, bv::kControlQuit);
    // An id that matches no enabled, non-label control does nothing here.
    Press(pressed);
    // Without a player to answer (no boxes shown, or a quit under way), a
    // press that ends nothing would repeat for ever.
    const bool unanswered = bv::QuitUnderWay() ||
                            (pressed == bv::kControlPlay &&
                             bv::GetMessageBoxMode() != bv::MessageBoxMode::Interactive);
    if (!ended && unanswered) EndCancel();
  }
  return result;
}
