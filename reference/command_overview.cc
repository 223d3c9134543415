// Two pages: the first shows entries 1 to 17 in a left column and 18 to 34
// beside them in a right column, split by a "│"; the second shows entries
// 35 to 53 in a single column. Each page ends with a pause for Enter.
#include "reference/command_overview.h"

#include <array>
#include <span>
#include <string>
#include <string_view>

#include "runtime/page.h"
#include "runtime/text.h"

namespace tavolin::reference {
namespace {

using namespace tavolin::pages;

enum class Kind { Statement, Function };

struct CommandEntry {
  std::string_view name;
  Kind kind;
  int lesson;
};

constexpr Kind B = Kind::Statement;
constexpr Kind F = Kind::Function;

// In alphabetical order. FRE is listed as "Befehl", as the course calls it.
constexpr std::array<CommandEntry, 53> kCommands = {{
    {"ASC", F, 4},           {"BEEP", B, 8},     {"CHDIR", B, 7},   {"CHR$", F, 4},
    {"CIRCLE", B, 6},        {"CLS", B, 2},      {"COLOR", B, 2},   {"CONT", B, 1},
    {"DELETE", B, 1},        {"END", B, 2},      {"FILES", B, 7},   {"FRE", B, 1},
    {"GOSUB", B, 2},         {"GOTO", B, 2},     {"IF THEN", B, 5}, {"INKEY$", F, 5},
    {"INPUT", B, 2},         {"INPUT$", F, 5},   {"KEY", B, 1},     {"KILL", B, 7},
    {"LCOPY", B, 5},         {"LEFT$", F, 4},    {"LEN", F, 4},     {"LINE", B, 6},
    {"LINE INPUT", B, 2},    {"LIST", B, 1},     {"LLIST", B, 5},   {"LOAD", B, 2},
    {"LPRINT", B, 5},        {"MID$", F, 4},     {"MKDIR", B, 7},   {"NAME", B, 7},
    {"NEW", B, 1},           {"ON ERROR GOTO", B, 5}, {"PAINT", B, 6}, {"PALETTE", B, 6},
    {"PLAY", B, 8},          {"PRESET", B, 6},   {"PRINT", B, 2},   {"PSET", B, 6},
    {"REM", B, 2},           {"RENUM", B, 1},    {"RIGHT$", F, 4},  {"RMDIR", B, 7},
    {"RUN", B, 1},           {"SAVE", B, 1},     {"SCREEN", B, 6},  {"SHELL", B, 7},
    {"SOUND", B, 8},         {"SWAP", B, 3},     {"SYSTEM", B, 1},  {"VIEW PRINT", B, 5},
    {"WIDTH", B, 5},
}};

constexpr int kPageOneRows = 17;  // entries 1-17 on the left, 18-34 on the right
constexpr std::size_t kPageOneEntries = 2 * kPageOneRows;

// Where the fields of a column begin: the name from `name_column`, the kind
// from `kind_column`, then "Lektion n". Each field is padded with blanks up
// to the next.
struct ColumnLayout {
  int name_column;
  int kind_column;
  int lesson_column;
};

constexpr ColumnLayout kPageOneLeft{2, 13, 27};   // ends in column 35
constexpr ColumnLayout kPageOneRight{44, 58, 70};  // ends in column 78
constexpr ColumnLayout kPageTwo{2, 15, 29};       // ends in column 37
constexpr int kSeparatorColumn = 40;

std::string_view KindText(Kind kind) { return kind == Kind::Function ? "Funktion" : "Befehl"; }

// Appends `entry` to `row` in `layout`, padding the row up to each field.
void AppendEntry(std::string& row, const CommandEntry& entry, const ColumnLayout& layout) {
  const auto pad_to = [&row](int column) {
    if (row.size() < static_cast<std::size_t>(column - 1)) row.resize(static_cast<std::size_t>(column - 1), ' ');
  };
  pad_to(layout.name_column);
  row += entry.name;
  pad_to(layout.kind_column);
  row += KindText(entry.kind);
  pad_to(layout.lesson_column);
  row += "Lektion " + std::to_string(entry.lesson);
}

// Under the title box and an empty row: entries 1 to 17 on the left and 18
// to 34 on the right, two empty rows, the pause.
Page PageOne() {
  Page page = {
      SwitchTo(kText),
      Clear(),
      Title(" *                               BEFEHLSÜBERSICHT                            *"_cp),
      Empty(),
  };
  for (int i = 0; i < kPageOneRows; ++i) {
    std::string row;
    AppendEntry(row, kCommands[static_cast<std::size_t>(i)], kPageOneLeft);
    row.resize(kSeparatorColumn - 1, ' ');
    row += "│"_cp;
    AppendEntry(row, kCommands[static_cast<std::size_t>(i + kPageOneRows)], kPageOneRight);
    page.push_back(Row(row));
  }
  page.push_back(Empty(2));
  page.push_back(Pause(34));
  return page;
}

// An empty row, entries 35 to 53, two empty rows, the pause; the page stays.
Page PageTwo() {
  Page page = {Empty()};
  for (const CommandEntry& entry : std::span(kCommands).subspan(kPageOneEntries)) {
    std::string row;
    AppendEntry(row, entry, kPageTwo);
    page.push_back(Row(row));
  }
  page.push_back(Empty(2));
  page.push_back(Pause(32, kContinuePrompt, QuestionMark::None, AfterPause::Keep));
  return page;
}

}  // namespace

void CommandOverview(Course& course) {
  PlayPage(course, PageOne());
  PlayPage(course, PageTwo());
  course.launcher.End();
}

}  // namespace tavolin::reference
