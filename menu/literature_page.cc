// The literature page, reached with "i"/"I" from the main menu: four books
// for going on after the course, each a title row (title in blue, publisher
// in black) and a price row with the ISBN. The first is marked as
// recommended; the third comes with a diskette, drawn beside it.
#include <array>
#include <string>

#include "menu/main_menu.h"
#include "runtime/page.h"
#include "runtime/text.h"

namespace tavolin::menu {
namespace {

using namespace tavolin::pages;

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

Page LiteratureRows() {
  Page page = {Clear(), Title(kTitle), Empty(2)};
  for (const Book& book : kBooks) {
    page.push_back(Row(kListing, TitleRow(book)));
    page.push_back(Row(kText, PriceRow(book)));
    if (book.diskette == Diskette::Included) page.push_back(Row(kText, Blanks(kDrawingColumn - 1) + kDrawingBottom));
    page.push_back(Empty(kText, 2));
  }
  page.push_back(Locate(kRecommendedRow, kRecommendedColumn));
  page.push_back(RowStay(kTest, kRecommended));
  // The title rows went out in blue as a whole; their publisher parts are
  // written over in black.
  int row = kFirstBookRow;
  for (const Book& book : kBooks) {
    page.push_back(Locate(row, PublisherColumn(book)));
    page.push_back(RowStay(kText, PublisherPartWithDrawing(book)));
    row += EntryRows(book);
  }
  page.push_back(Locate(24, 1));
  page.push_back(Pause(kPauseBlanks, kContinuePrompt, QuestionMark::None, AfterPause::Keep));
  return page;
}

}  // namespace

void LiteraturePage(Course& course) { PlayPage(course, LiteratureRows()); }

}  // namespace tavolin::menu
