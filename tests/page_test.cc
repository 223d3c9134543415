// The page vocabulary's pure parts: the labels drawn under a listing row's
// columns, and the program a page's listings name for F2. What the items
// put on the screen is read through the course programs' own tests.
#include "runtime/page.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace tavolin::pages {
namespace {

std::vector<std::string> Cp(std::initializer_list<std::string_view> rows) {
  return {rows.begin(), rows.end()};
}

TEST(PageLabels, DrawStemsDownToEachLabelRightmostFirst) {
  struct Case {
    const char* name;
    ListingRow labels;
    std::vector<std::string> rows;
  };
  const Case cases[] = {
      {"stems above, close",
       Labels({At(5, "Variable"), At(9, "Funktion"), At(11, "Zeichen")}),
       Cp({"    │   │ │"_cp, "    │   │ └ Zeichen"_cp, "    │   └ Funktion"_cp, "    └ Variable"_cp})},
      {"stems above, spaced",
       Labels({At(3, "Zeilennummer"), At(8, "Befehl"), At(13, "Farbe")}, LabelStems::Above,
              LabelSpacing::Spaced),
       Cp({"  │    │    │"_cp, "  │    │    └ Farbe"_cp, "  │    │"_cp, "  │    └ Befehl"_cp, "  │"_cp,
           "  └ Zeilennummer"_cp})},
      {"no stem row",
       Labels({At(5, "Variable"), At(15, "Anzahl")}, LabelStems::None),
       Cp({"    │         └ Anzahl"_cp, "    └ Variable"_cp})},
      {"a label of two rows",
       Labels({At(8, "Ziel"), At(14, {"ab dem ..ten Zeichen einge-", "lesen werden."})}),
       Cp({"       │     │"_cp, "       │     └ ab dem ..ten Zeichen einge-"_cp, "       │       lesen werden."_cp,
           "       └ Ziel"_cp})},
      {"a single label",
       Labels({At(13, "Potenzierungszeichen (^)")}),
       Cp({"            │"_cp, "            └ Potenzierungszeichen (^)"_cp})},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(c.labels.kind, ListingRowKind::Note);
    EXPECT_EQ(c.labels.rows, c.rows);
  }
}

// The program F2 types: the program lines of the listings since the last
// one that began a program, without the page's blanks around them.
TEST(PageProgramTest, ListingsBeginContinueOrLeaveTheProgram) {
  const auto listing = [](ListingRows rows, ProgramPart part) {
    return items::ProgramListing{TextRole::Listing, std::move(rows), part, ListingShown::Yes};
  };
  PageProgram program;
  program.Take(listing({Line(" 10 PRINT 1 "), Elision("     ...."), Labels({At(4, "Zeilennummer")})},
                       ProgramPart::Begins));
  EXPECT_EQ(program.lines(), Cp({"10 PRINT 1"}));
  program.Take(listing({Line(" 20 GOTO 10")}, ProgramPart::Continues));
  EXPECT_EQ(program.lines(), Cp({"10 PRINT 1", "20 GOTO 10"}));
  // A command shown as an example (RUN 100) is no part of the program, not
  // even a direct statement typed last.
  program.Take(listing({Shown(" RUN 100"), Line(" RUN 100")}, ProgramPart::None));
  EXPECT_EQ(program.lines(), Cp({"10 PRINT 1", "20 GOTO 10"}));
  program.Take(listing({Line(" KILL \"test.bas\"")}, ProgramPart::Begins));
  EXPECT_EQ(program.lines(), Cp({"KILL \"test.bas\""}));
  program.Take(listing({Elision("     ....")}, ProgramPart::Begins));
  EXPECT_TRUE(program.Empty());
}

}  // namespace
}  // namespace tavolin::pages
