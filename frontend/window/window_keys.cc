#include "frontend/window/window_keys.h"

#include <optional>
#include <string_view>

#include "machine/cp437.h"
#include "machine/pc_keyboard.h"

namespace tavolin::frontend {
namespace {

using machine::ExtendedKey;

struct ExtendedKeyOfSdl {
  SDL_Keycode sym;
  ExtendedKey key;
};

constexpr ExtendedKeyOfSdl kExtendedKeys[] = {
    {SDLK_UP, ExtendedKey::Up},         {SDLK_DOWN, ExtendedKey::Down},     {SDLK_LEFT, ExtendedKey::Left},
    {SDLK_RIGHT, ExtendedKey::Right},   {SDLK_HOME, ExtendedKey::Home},     {SDLK_END, ExtendedKey::End},
    {SDLK_PAGEUP, ExtendedKey::PageUp}, {SDLK_PAGEDOWN, ExtendedKey::PageDown},
    {SDLK_INSERT, ExtendedKey::Insert}, {SDLK_DELETE, ExtendedKey::Delete}, {SDLK_F1, ExtendedKey::F1},
    {SDLK_F2, ExtendedKey::F2},         {SDLK_F3, ExtendedKey::F3},         {SDLK_F4, ExtendedKey::F4},
    {SDLK_F5, ExtendedKey::F5},         {SDLK_F6, ExtendedKey::F6},         {SDLK_F7, ExtendedKey::F7},
    {SDLK_F8, ExtendedKey::F8},         {SDLK_F9, ExtendedKey::F9},         {SDLK_F10, ExtendedKey::F10},
    {SDLK_F12, ExtendedKey::F12},
};

// The keypad with Num Lock off: the cursor block of the PC's keypad.
constexpr ExtendedKeyOfSdl kKeypadCursorKeys[] = {
    {SDLK_KP_1, ExtendedKey::End},      {SDLK_KP_2, ExtendedKey::Down},  {SDLK_KP_3, ExtendedKey::PageDown},
    {SDLK_KP_4, ExtendedKey::Left},     {SDLK_KP_6, ExtendedKey::Right}, {SDLK_KP_7, ExtendedKey::Home},
    {SDLK_KP_8, ExtendedKey::Up},       {SDLK_KP_9, ExtendedKey::PageUp}, {SDLK_KP_0, ExtendedKey::Insert},
    {SDLK_KP_PERIOD, ExtendedKey::Delete},
};

// Ctrl with a key that is no letter: the control codes the PC gives for
// them (Ctrl+[ is Esc, Ctrl+2 is code 0).
struct ControlOfSdl {
  SDL_Keycode sym;
  std::uint8_t code;
};
constexpr ControlOfSdl kControlKeys[] = {
    {SDLK_LEFTBRACKET, machine::control::kEsc}, {SDLK_RIGHTBRACKET, 29}, {SDLK_6, 30}, {SDLK_CARET, 30},
    {SDLK_MINUS, 31},                           {SDLK_2, 0},             {SDLK_AT, 0},
};

std::optional<ExtendedKey> Find(const ExtendedKeyOfSdl* begin, const ExtendedKeyOfSdl* end, SDL_Keycode sym) {
  for (const ExtendedKeyOfSdl* entry = begin; entry != end; ++entry) {
    if (entry->sym == sym) return entry->key;
  }
  return std::nullopt;
}

KeyEvent KeyOf(std::uint16_t word) { return KeyEvent{KeyEvent::Kind::Key, word}; }

// The word of `key` with the modifiers held, Ctrl before Alt before Shift as
// the PC's keyboard BIOS ranks them.
std::uint16_t ModifiedWord(ExtendedKey key, Uint16 mod) {
  const machine::ExtendedKeyScans& scans = machine::ScansOf(key);
  std::uint8_t scan = scans.plain;
  if (mod & KMOD_CTRL) {
    scan = scans.ctrl;
  } else if (mod & KMOD_ALT) {
    scan = scans.alt;
  } else if (mod & KMOD_SHIFT) {
    scan = scans.shift;
  }
  return machine::KeyWord(scan, 0);
}

bool IsBreakKey(const SDL_Keysym& key) {
  if ((key.mod & KMOD_CTRL) == 0) return false;
  return key.sym == SDLK_PAUSE || key.scancode == SDL_SCANCODE_PAUSE || key.sym == SDLK_SCROLLLOCK ||
         key.sym == SDLK_BACKSLASH || key.scancode == SDL_SCANCODE_BACKSLASH;
}

WindowAction TranslateKeyDown(const SDL_Keysym& key, std::vector<KeyEvent>& keys) {
  const Uint16 mod = key.mod;
  const bool ctrl = (mod & KMOD_CTRL) != 0;
  // AltGr is Alt (or Ctrl and Alt) to some layouts: what it types comes as text.
  const bool alt = (mod & (KMOD_ALT | KMOD_MODE)) != 0;

  if (key.sym == SDLK_F11 || ((key.sym == SDLK_RETURN || key.sym == SDLK_KP_ENTER) && (mod & KMOD_ALT))) {
    return WindowAction::ToggleFullScreen;
  }
  if (IsBreakKey(key)) {
    keys.push_back(KeyEvent{KeyEvent::Kind::Break, 0});
    return WindowAction::None;
  }
  switch (key.sym) {
    case SDLK_RETURN:
    case SDLK_KP_ENTER:
      keys.push_back(KeyOf(ctrl ? machine::kCtrlEnterWord : machine::kEnterWord));
      return WindowAction::None;
    case SDLK_BACKSPACE: keys.push_back(KeyOf(machine::kBackspaceWord)); return WindowAction::None;
    case SDLK_ESCAPE: keys.push_back(KeyOf(machine::kEscWord)); return WindowAction::None;
    case SDLK_TAB:
      keys.push_back(KeyOf((mod & KMOD_SHIFT) ? machine::WordOf(ExtendedKey::BackTab) : machine::kTabWord));
      return WindowAction::None;
    default: break;
  }
  if (const auto extended = Find(std::begin(kExtendedKeys), std::end(kExtendedKeys), key.sym)) {
    keys.push_back(KeyOf(ModifiedWord(*extended, mod)));
    return WindowAction::None;
  }
  if ((mod & KMOD_NUM) == 0) {
    if (const auto pad = Find(std::begin(kKeypadCursorKeys), std::end(kKeypadCursorKeys), key.sym)) {
      keys.push_back(KeyOf(ModifiedWord(*pad, mod)));
      return WindowAction::None;
    }
  }
  if (ctrl && !alt) {
    if (key.sym >= SDLK_a && key.sym <= SDLK_z) {
      keys.push_back(KeyOf(machine::kControlWords[key.sym - SDLK_a + 1]));
      return WindowAction::None;
    }
    for (const ControlOfSdl& control : kControlKeys) {
      if (control.sym == key.sym) {
        keys.push_back(KeyOf(machine::kControlWords[control.code]));
        return WindowAction::None;
      }
    }
  }
  // Everything that types a character arrives as text input.
  return WindowAction::None;
}

void TranslateText(std::string_view text, std::vector<KeyEvent>& keys) {
  std::size_t pos = 0;
  while (pos < text.size()) {
    const char32_t character = machine::DecodeUtf8(text, pos);
    const auto code = machine::Cp437FromUnicode(character);
    if (!code) continue;
    // Printable ASCII and the upper half; never a control code (the
    // pictures of 1 to 31, ♪ for 13, typed as characters must not act as
    // Enter or Esc), nor DEL.
    const bool printable_ascii = *code >= 0x20 && *code < 0x7F && character < 0x80;
    if (printable_ascii || *code >= 0x80) keys.push_back(KeyOf(machine::CharacterWord(*code)));
  }
}

}  // namespace

WindowAction TranslateWindowEvent(const SDL_Event& event, std::vector<KeyEvent>& keys) {
  switch (event.type) {
    case SDL_KEYDOWN: return TranslateKeyDown(event.key.keysym, keys);
    case SDL_TEXTINPUT: TranslateText(event.text.text, keys); return WindowAction::None;
    case SDL_QUIT: return WindowAction::Close;
    case SDL_WINDOWEVENT:
      return event.window.event == SDL_WINDOWEVENT_CLOSE ? WindowAction::Close : WindowAction::None;
    default: return WindowAction::None;
  }
}

}  // namespace tavolin::frontend
