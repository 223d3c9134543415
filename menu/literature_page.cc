// The literature page, reached with "i"/"I" from the main menu: four books
// for going on after the course, each a title row (title in blue, publisher
// in black) and a price row with the ISBN. The first is marked as
// recommended; the third comes with a diskette, drawn beside it.
#include <array>
#include <string>

#include "menu/main_menu.h"
#include "runtime/page_kit.h"
#include "runtime/text.h"

namespace tavolin::menu {
namespace {

enum class Diskette { None, Included };

struct Book {
  std::string_view title;
  std::string_view publisher;
  std::string_view price;  // German marks, decimal comma
  std::string_view isbn;
  Diskette diskette = Diskette::None;
};

constexpr std::array<Book, 4> kBooks = {{
    {"GW-BASIC für Einsteiger"_cp, "Lernwerk Verlag", "29,80 DM", "3-8155-2317-6"},
    {"Programmieren lernen mit GW-BASIC", "Technik & Praxis", "24,80 DM", "3-921803-46-2"},
    {"Das GW-BASIC Lernpaket", "Softbuch", "49 DM", "3-89507-118-8", Diskette::Included},
    {"BASIC Schritt für Schritt"_cp, "Heimcomputer-Bibliothek", "16,80 DM", "3-7723-6045-9"},
}};

constexpr std::string_view kTitle =
    " *                      L I T E R A T U R - H I N W E I S E                  * "_cp;
constexpr int kFirstBookRow = 6;
constexpr int kIsbnColumn = 24;

// The mark of the first book, red beside its title.
constexpr std::string_view kRecommended = "empfehlenswert";
constexpr int kRecommendedRow = 6;
constexpr int kRecommendedColumn = 55;

// A 5 1/4" floppy disk in three rows of box characters, and its label.
constexpr int kDrawingColumn = 50;
constexpr std::string_view kDrawingTop = "┌▄▄▄┐"_cp;
constexpr std::string_view kDrawingMiddle = "│ o ┤"_cp;
constexpr std::string_view kDrawingBottom = "└───┘"_cp;
constexpr std::string_view kDisketteLabel = "mit Diskette";
constexpr int kDisketteLabelColumn = 57;

constexpr int kPauseBlanks = 30;

// `text` filled with blanks up to (not including) `column`.
std::string PadTo(std::string text, int column) {
  const auto width = static_cast<std::size_t>(column - 1);
  if (text.size() < width) text.append(width - text.size(), ' ');
  return text;
}

// "- Publisher -": the part of the title row that stands in black.
std::string PublisherPart(const Book& book) { return "- " + std::string(book.publisher) + " -"; }

int PublisherColumn(const Book& book) { return 2 + static_cast<int>(book.title.size()) + 2; }

// For the diskette book the publisher part runs on to the top of the drawing.
std::string PublisherPartWithDrawing(const Book& book) {
  std::string part = PublisherPart(book);
  if (book.diskette == Diskette::Included) {
    // Padded so that the drawing begins in its column of the row.
    part = PadTo(part, kDrawingColumn - PublisherColumn(book) + 1) + kDrawingTop;
  }
  return part;
}

std::string TitleRow(const Book& book) {
  return "  " + std::string(book.title) + " " + PublisherPartWithDrawing(book);
}

std::string PriceRow(const Book& book) {
  std::string row = PadTo("  " + std::string(book.price), kIsbnColumn) + "ISBN " + book.isbn;
  if (book.diskette == Diskette::Included) {
    row = PadTo(PadTo(row, kDrawingColumn) + kDrawingMiddle, kDisketteLabelColumn) + kDisketteLabel;
  }
  return row;
}

// The number of rows a book's entry takes, the two empty rows after it included.
int EntryRows(const Book& book) { return (book.diskette == Diskette::Included ? 3 : 2) + 2; }

}  // namespace

void LiteraturePage(Course& course) {
  TextConsole& con = course.console;
  con.Cls();
  TitleBox(con, kTitle);
  con.NewLine();
  con.NewLine();
  for (const Book& book : kBooks) {
    SetRole(con, TextRole::Listing);
    PrintRow(con, TitleRow(book));
    SetRole(con, TextRole::Explanation);
    PrintRow(con, PriceRow(book));
    if (book.diskette == Diskette::Included) PrintRow(con, Blanks(kDrawingColumn - 1) + kDrawingBottom);
    con.NewLine();
    con.NewLine();
  }

  SetRole(con, TextRole::Test);
  con.Locate(kRecommendedRow, kRecommendedColumn);
  con.Print(kRecommended);
  SetRole(con, TextRole::Explanation);
  // The title rows went out in blue as a whole; their publisher parts are
  // written over in black.
  int row = kFirstBookRow;
  for (const Book& book : kBooks) {
    con.Locate(row, PublisherColumn(book));
    con.Print(PublisherPartWithDrawing(book));
    row += EntryRows(book);
  }

  con.Locate(24, 1);
  PagePause(con, kPauseBlanks, kContinuePrompt, QuestionMark::None, AfterPause::Keep);
}

}  // namespace tavolin::menu
