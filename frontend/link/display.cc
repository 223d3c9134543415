#include "frontend/link/display.h"

#include <unistd.h>

#include <cstdlib>
#include <string>
#include <string_view>

#include "frontend/link/display_settings.h"

namespace tavolin::frontend {
namespace {

bool Set(const char* variable) {
  const char* value = std::getenv(variable);
  return value != nullptr && *value != '\0';
}

bool OnTerminal() { return isatty(STDIN_FILENO) && isatty(STDOUT_FILENO); }

// The first of LC_ALL, LC_CTYPE and LANG that is set: the character set the
// terminal is said to use.
std::string_view CharacterSetting() {
  for (const char* variable : {"LC_ALL", "LC_CTYPE", "LANG"}) {
    if (Set(variable)) return std::getenv(variable);
  }
  return {};
}

bool NamesUtf8(std::string_view locale) {
  std::string folded;
  for (const char c : locale) {
    if (c != '-' && c != '_') folded += static_cast<char>(c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c);
  }
  return folded.find("utf8") != std::string::npos;
}

}  // namespace

std::string TerminalProblem(const TerminalSurroundings& surroundings) {
  if (!surroundings.on_terminal) {
    return "Der Kurs braucht ein Terminal: Standardeingabe und -ausgabe sind keines.";
  }
  const std::string_view term = surroundings.term != nullptr ? surroundings.term : "";
  if (term.empty() || term == "dumb") {
    return std::string("Der Kurs braucht ein Terminal mit Farben und Cursorsteuerung; TERM ist ") +
           (term.empty() ? "nicht gesetzt." : "\"dumb\".");
  }
  if (!NamesUtf8(surroundings.character_setting)) {
    const std::string shown = surroundings.character_setting.empty() ? std::string("nicht gesetzt")
                                                                     : "\"" + std::string(surroundings.character_setting) + "\"";
    return "Der Kurs braucht ein Terminal mit UTF-8; die Spracheinstellung (LC_ALL, LC_CTYPE, LANG) ist " + shown +
           " (zum Beispiel LANG=C.UTF-8 setzen).";
  }
  return {};
}

TerminalSurroundings CurrentTerminalSurroundings() {
  return {OnTerminal(), std::getenv("TERM"), CharacterSetting()};
}

DisplayKind ChooseDisplayKind(const DisplaySurroundings& surroundings) {
  if (surroundings.setting != nullptr) {
    const std::string_view value = surroundings.setting;
    if (value == kDisplayHeadless) return DisplayKind::Headless;
    if (value == kDisplayTerminal) return DisplayKind::Terminal;
    if (value == kDisplayWindow) return DisplayKind::Window;
  }
  if (surroundings.on_terminal) return DisplayKind::Terminal;
  if (surroundings.graphical_session) return DisplayKind::Window;
  // Nothing to show the course on: the terminal display says what it needs.
  return DisplayKind::Terminal;
}

DisplaySurroundings CurrentSurroundings() {
  return {std::getenv(kDisplayVariable), OnTerminal(), Set("WAYLAND_DISPLAY") || Set("DISPLAY")};
}

DisplayKind ChosenDisplayKind() { return ChooseDisplayKind(CurrentSurroundings()); }

OpenedDisplay OpenDisplay(machine::Machine& machine, DisplayKind kind, const std::string& folder) {
  OpenedDisplay opened;
  // A setting the course does not know ends it before anything is shown.
  opened.problem = SettingsProblem(CurrentDisplaySettings(),
                                   kind == DisplayKind::Headless ? SoundFileCheck::Skip : SoundFileCheck::Check);
  if (!opened.problem.empty()) return opened;
  if (kind == DisplayKind::Window) {
    opened.link = StartWindowDisplay(machine, folder, opened.problem);
    if (opened.link) return opened;
    if (!OnTerminal()) {
      opened.problem += "; ohne Fenster braucht der Kurs ein Terminal.";
      return opened;
    }
    // No window, but a terminal: the course runs there.
    opened.problem.clear();
    kind = DisplayKind::Terminal;
  }
  if (kind == DisplayKind::Terminal) {
    opened.problem = TerminalProblem(CurrentTerminalSurroundings());
    if (!opened.problem.empty()) return opened;
    opened.link = StartTerminalDisplay(machine, folder, opened.problem);
  }
  return opened;
}

}  // namespace tavolin::frontend
