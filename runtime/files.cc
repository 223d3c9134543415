#include "runtime/files.h"

#include <algorithm>

#include "platform/cp437.h"
#include "runtime/text.h"

namespace tavolin {
namespace {

constexpr std::size_t kNameLength = 8;
constexpr std::size_t kExtensionLength = 3;

// `part` cut to `length` with "~" as its last character, or as it is.
std::string Fit(std::string_view part, std::size_t length) {
  if (part.size() <= length) return std::string(part);
  return std::string(part.substr(0, length - 1)) + "~";
}

std::string Padded(std::string text, std::size_t length) {
  text.resize(std::max(text.size(), length), ' ');
  return text;
}

char FoldedCase(char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c; }

int ListingRank(std::string_view name) {
  if (name == ".") return 0;
  if (name == "..") return 1;
  return 2;
}

}  // namespace

std::string NameForScreen(std::string_view file_system_name) {
  std::string out;
  for (std::size_t pos = 0; pos < file_system_name.size();) {
    const char32_t c = platform::DecodeUtf8(file_system_name, pos);
    const bool control = c < 32 || c == 127 || (c >= 0x80 && c < 0xA0);
    const auto code = control ? std::nullopt : platform::Cp437FromUnicode(c);
    // Codes below 32 are the pictures of the control codes; PRINT would carry
    // some of them out (bell, line end, cursor moves), so none is written.
    out += (code && *code >= 32) ? static_cast<char>(*code) : kFilesReplacement;
  }
  return out;
}

std::string FilesEntry(std::string_view file_system_name, platform::EntryKind kind) {
  const std::string name = NameForScreen(file_system_name);
  const auto dot = name.rfind('.');
  std::string entry;
  if (name == "." || name == ".." || dot == std::string::npos || dot == 0) {
    entry = Padded(Fit(name, kNameLength), kNameLength) + Blanks(4);
  } else {
    entry = Padded(Fit(std::string_view(name).substr(0, dot), kNameLength), kNameLength) + "." +
            Padded(Fit(std::string_view(name).substr(dot + 1), kExtensionLength), kExtensionLength);
  }
  return entry + (kind == platform::EntryKind::Subdirectory ? "<DIR> " : Blanks(6));
}

void SortForFiles(std::vector<platform::DirectoryEntry>& entries) {
  std::stable_sort(entries.begin(), entries.end(),
                   [](const platform::DirectoryEntry& a, const platform::DirectoryEntry& b) {
                     const int rank_a = ListingRank(a.name);
                     const int rank_b = ListingRank(b.name);
                     if (rank_a != rank_b) return rank_a < rank_b;
                     const bool folded_less = std::lexicographical_compare(
                         a.name.begin(), a.name.end(), b.name.begin(), b.name.end(),
                         [](char x, char y) { return FoldedCase(x) < FoldedCase(y); });
                     const bool folded_greater = std::lexicographical_compare(
                         b.name.begin(), b.name.end(), a.name.begin(), a.name.end(),
                         [](char x, char y) { return FoldedCase(x) < FoldedCase(y); });
                     if (folded_less || folded_greater) return folded_less;
                     return a.name < b.name;
                   });
}

std::string FreeSpaceRow(std::optional<std::uint64_t> free_bytes) {
  return " " + std::to_string(free_bytes.value_or(0)) + " Bytes free";
}

void Files(TextConsole& console) {
  std::vector<platform::DirectoryEntry> entries = platform::ReadCurrentDirectory();
  SortForFiles(entries);
  console.NewLine();
  for (const platform::DirectoryEntry& entry : entries) {
    int columns_left = 0;
    {
      platform::Machine::Lock m(console.machine());
      const int columns = m->video.columns == 40 ? 40 : 80;
      columns_left = columns - m->video.cursor_column + 1;
    }
    if (columns_left <= kFilesEntryColumns) console.NewLine();
    console.Print(FilesEntry(entry.name, entry.kind));
  }
  console.NewLine();
  console.Print(FreeSpaceRow(platform::FreeBytesOfCurrentDirectory()));
  console.NewLine();
}

}  // namespace tavolin
