/*
 * Shows messages in one of three modes, chosen from the environment on first use unless set, and
 * keeps the caller's caption and text of each in g_shown. Show records the message, then in Stderr
 * and Interactive mode writes its UTF-8 form to stderr; in Interactive mode it also hands an SDL
 * box to AnswerInOwnProcess, but not once a quit is under way.
 */
#include "engine/platform/message_box.h"

#include <SDL.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "engine/platform/box_process.h"
#include "engine/platform/quit_signal.h"

namespace bv {
namespace {

bool g_modeChosen = false;
MessageBoxMode g_mode = MessageBoxMode::Stderr;
std::vector<ShownMessage> g_shown;

bool EnvSet(const char* name) {
  const char* v = std::getenv(name);
  return v != nullptr && v[0] != '\0';
}

// Keeps the message as given and shows its UTF-8 form.
void Show(const std::string& caption, const std::string& text, const std::string& utf8Caption,
          const std::string& utf8Text) {
  // Drops the oldest before adding, so the list never exceeds kMaxKeptMessages; Capture mode still
  // keeps each message.
  if (g_shown.size() >= kMaxKeptMessages) g_shown.erase(g_shown.begin());
  g_shown.push_back({caption, text});
  MessageBoxMode mode = GetMessageBoxMode();
  if (mode == MessageBoxMode::Capture) return;
  std::fprintf(stderr, "[%s] %s\n", utf8Caption.c_str(), utf8Text.c_str());
  // A game asked to end must not wait for a click: the player may be gone.
  if (mode == MessageBoxMode::Interactive && !QuitUnderWay()) {
    // Only the exact caption "Error" gets the error icon; "Alert" and any other caption get a
    // warning.
    const Uint32 flags = caption == "Error" ? SDL_MESSAGEBOX_ERROR : SDL_MESSAGEBOX_WARNING;
    AnswerInOwnProcess(
        [&] {
          // A nonzero result means no box was shown; the text is already on stderr, so only SDL's
          // reason is added.
          if (SDL_ShowSimpleMessageBox(flags, utf8Caption.c_str(), utf8Text.c_str(), nullptr) != 0) {
            std::fprintf(stderr, "(message box unavailable: %s)\n", SDL_GetError());
          }
          return 0;
        },
        0);
  }
}

}  // namespace

MessageBoxMode DefaultMessageBoxMode() {
  const char* choice = std::getenv("QUORVEL_MESSAGES");
  if (choice != nullptr && std::strcmp(choice, "capture") == 0) return MessageBoxMode::Capture;
  if (choice != nullptr && std::strcmp(choice, "stderr") == 0) return MessageBoxMode::Stderr;
  // Reached when QUORVEL_MESSAGES is unset or names neither mode; CI or an empty DISPLAY then keep
  // output off the screen.
  if (EnvSet("CI") || !EnvSet("DISPLAY")) return MessageBoxMode::Stderr;
  return MessageBoxMode::Interactive;
}

MessageBoxMode GetMessageBoxMode() {
  // The environment is read once; a SetMessageBoxMode call before the first use means it is never
  // read.
  if (!g_modeChosen) {
    g_mode = DefaultMessageBoxMode();
    g_modeChosen = true;
  }
  return g_mode;
}

void SetMessageBoxMode(MessageBoxMode mode) {
  g_mode = mode;
  g_modeChosen = true;
}

std::string Latin1ToUtf8(const std::string& latin1) {
  std::string out;
  out.reserve(latin1.size());
  for (unsigned char c : latin1) {
    if (c < 0x80) {
      out.push_back(static_cast<char>(c));
    } else {
      // Bytes 0x80..0xFF become two bytes: 0xE9 gives 0xC0|3 = 0xC3, then 0x80|0x29 = 0xA9.
      out.push_back(static_cast<char>(0xC0 | (c >> 6)));
      out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
    }
  }
  return out;
}

void ShowMessageBox(const std::string& caption, const std::string& text) {
  Show(caption, text, Latin1ToUtf8(caption), Latin1ToUtf8(text));
}

void ShowUtf8MessageBox(const std::string& caption, const std::string& text) {
  Show(caption, text, caption, text);
}

const std::vector<ShownMessage>& ShownMessages() { return g_shown; }

void ClearShownMessages() { g_shown.clear(); }

}  // namespace bv
