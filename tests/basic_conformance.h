// Conformance of the BASIC interpreter with GW-BASIC 3.23 on an EGA PC: a
// program is a list of lines typed into `tavolin basic` after CLS, and the
// screen GW-BASIC shows for them, row by row (light grey on black, rows 1
// to 24, the cursor where the next line is typed). Each typed line appears
// as the editor leaves it (wrapped at column 80); an answer to INPUT goes on
// the row of its prompt. A transcript longer than the text window scrolls
// as the screen does, so its last 24 rows are what the screen shows.
#pragma once

#include <gtest/gtest.h>

#include <optional>
#include <ostream>
#include <string>
#include <utility>
#include <vector>

#include "tests/screen_check.h"

namespace tavolin::testing::conformance {

using namespace screen;

// GW-BASIC's start colours: light grey on black.
inline constexpr std::uint8_t kLightGrey = 7;

// Where a typed line is echoed.
enum class Echo {
  OwnRow,      // a line typed at the "Ok" prompt (or LINE INPUT without prompt)
  AfterPrompt,  // an answer to INPUT: on the row of the prompt, the last answer row
  // An answer to INPUT; (the semicolon keeps the cursor after the answer):
  // the first row of the answer goes on the same row.
  AfterPromptRowGoesOn
};

// A typed line and the rows the interpreter answers with.
struct Step {
  std::string typed;
  std::vector<std::string> answer = {};
  Echo echo = Echo::OwnRow;
};

struct BasicProgram {
  std::string name;
  std::vector<Step> steps;
  // Where the cursor waits at the end; the start of the row after the
  // transcript when not given.
  std::optional<std::pair<int, int>> cursor = std::nullopt;
};

// `text` cut into rows of 80 cells, as the screen editor wraps a long line.
inline std::vector<std::string> Wrapped(const std::string& text) {
  std::vector<std::string> rows;
  std::size_t at = 0;
  do {
    rows.push_back(text.substr(at, 80));
    at += 80;
  } while (at < text.size());
  return rows;
}

// Starts `tavolin basic`, clears the screen, types the program's lines and
// compares the screen with the transcript.
inline void ExpectTranscript(const BasicProgram& program) {
  auto run = Started("tavolin", TavolinBasic());
  Answer(*run, "CLS");
  std::vector<std::string> rows = {"Ok"};
  for (const Step& step : program.steps) {
    Answer(*run, step.typed);
    std::string echoed = step.typed;
    if (step.echo != Echo::OwnRow && !rows.empty()) {
      echoed = rows.back() + step.typed;
      rows.pop_back();
    }
    auto answer = step.answer.begin();
    if (step.echo == Echo::AfterPromptRowGoesOn && answer != step.answer.end()) echoed += *answer++;
    for (const std::string& row : Wrapped(echoed)) rows.push_back(row);
    rows.insert(rows.end(), answer, step.answer.end());
  }
  // The row the cursor stands on; above the window's end the screen scrolls.
  rows.push_back("");
  const std::size_t first = rows.size() > 24 ? rows.size() - 24 : 0;
  Page page{.name = program.name, .cleared = kLightGrey, .exact = {}};
  for (std::size_t i = first; i < rows.size(); ++i) {
    if (!rows[i].empty()) page.exact.push_back({static_cast<int>(i - first) + 1, rows[i], kLightGrey});
  }
  page.cursor = program.cursor.value_or(std::make_pair(static_cast<int>(rows.size() - first), 1));
  ExpectPage(*run, page);
}

// A failing case is named, not dumped as bytes.
inline void PrintTo(const BasicProgram& program, std::ostream* out) { *out << program.name; }

inline std::string ProgramName(const ::testing::TestParamInfo<BasicProgram>& info) { return info.param.name; }

}  // namespace tavolin::testing::conformance
