#include "runtime/files.h"

#include <algorithm>
#include <vector>

#include "machine/cp437.h"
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

}  // namespace

std::string NameForScreen(std::string_view file_system_name) {
  std::string out;
  for (std::size_t pos = 0; pos < file_system_name.size();) {
    const char32_t c = machine::DecodeUtf8(file_system_name, pos);
    const bool control = c < 32 || c == 127 || (c >= 0x80 && c < 0xA0);
    const auto code = control ? std::nullopt : machine::Cp437FromUnicode(c);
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

std::string FreeSpaceRow(std::optional<std::uint64_t> free_bytes) {
  std::string row = " ";  // appended piece by piece: GCC 12 warns falsely on " " + string
  row += std::to_string(free_bytes.value_or(0));
  row += " Bytes free";
  return row;
}

std::string_view FilesErrorMessage(platform::DirectoryProblem problem) {
  switch (problem) {
    case platform::DirectoryProblem::PermissionDenied:
      return "Permission Denied";
    case platform::DirectoryProblem::PathNotFound:
      return "Path not found";
    case platform::DirectoryProblem::None:
      break;
  }
  return {};
}

void Files(TextConsole& console) {
  const platform::DirectoryListing listing = platform::ReadCurrentDirectory();
  console.NewLine();
  if (listing.problem != platform::DirectoryProblem::None) {
    console.Print(FilesErrorMessage(listing.problem));
    console.NewLine();
    return;
  }
  for (const platform::DirectoryEntry& entry : listing.entries) {
    const int columns_left = console.Width() - console.Pos() + 1;
    if (columns_left <= kFilesEntryColumns) console.NewLine();
    console.Print(FilesEntry(entry.name, entry.kind));
  }
  console.NewLine();
  console.Print(FreeSpaceRow(platform::FreeBytesOfCurrentDirectory()));
  console.NewLine();
}

}  // namespace tavolin
