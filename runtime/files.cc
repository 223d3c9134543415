/*
 * Builds and prints the rows of a directory listing. Names are turned into one byte per character,
 * then cut and padded to a fixed width, so that entries line up in columns. With a pattern,
 * ListFiles finds the folder, filters it and completes the listing before anything is printed, so
 * its failures are thrown with the screen untouched. Without one, the current directory is listed
 * directly, and a problem in reading it is printed as a row instead of thrown.
 */
#include "runtime/files.h"

#include <algorithm>
#include <vector>

#include "machine/cp437.h"
#include "runtime/dos_names.h"
#include "runtime/text.h"

namespace tavolin {
namespace {

constexpr std::size_t kNameLength = 8;
constexpr std::size_t kExtensionLength = 3;

// `part` cut to `length` with "~" as its last character, or as it is.
std::string Fit(std::string_view part, std::size_t length) {
  // With length 8, LONGFILENAME becomes LONGFIL~; the mark takes the last place, so the result
  // stays within length.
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
    // Each character adds one byte, shown or replaced, so the padding in FilesEntry can count
    // bytes as columns.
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
  // A leading dot opens no extension, so .login stays whole in the name part. Its 8 columns and 4
  // blanks equal the 8, the dot and the 3 of the other branch, which keeps entries aligned.
  if (name == "." || name == ".." || dot == std::string::npos || dot == 0) {
    entry = Padded(Fit(name, kNameLength), kNameLength) + Blanks(4);
  } else {
    // The last dot divides: archive.tar.gz gives archive~.gz and one blank.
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

namespace {

// Code page 437 upper case, as DOS folds names: ASCII and the accented
// letters that have a capital in the code page.
unsigned char FoldedCp437(unsigned char c) {
  if (c < 0x80) return static_cast<unsigned char>(AsciiCapital(static_cast<char>(c)));
  return AccentedCapital(c);
}

bool MatchesPart(std::string_view name, std::string_view pattern) {
  std::size_t at = 0;
  for (const char p : pattern) {
    if (p == '*') return true;
    if (p == '?') {
      if (at < name.size()) ++at;
      continue;
    }
    if (at >= name.size() ||
        FoldedCp437(static_cast<unsigned char>(name[at])) != FoldedCp437(static_cast<unsigned char>(p))) {
      return false;
    }
    ++at;
  }
  return at == name.size();
}

// A name split as DOS splits it: before and after the last dot ("." and
// ".." and names that begin with their only dot have no extension).
std::pair<std::string_view, std::string_view> NameAndExtension(std::string_view name) {
  const auto dot = name.rfind('.');
  if (name == "." || name == ".." || dot == std::string_view::npos || dot == 0) return {name, {}};
  return {name.substr(0, dot), name.substr(dot + 1)};
}

void FailOnListing(platform::DirectoryProblem problem) {
  switch (problem) {
    case platform::DirectoryProblem::None:
      return;
    case platform::DirectoryProblem::PermissionDenied:
      Fail(DosError::PermissionDenied);
    case platform::DirectoryProblem::PathNotFound:
      Fail(DosError::PathNotFound);
  }
}

}  // namespace

bool MatchesDosPattern(std::string_view cp437_name, std::string_view cp437_pattern) {
  const auto [name, extension] = NameAndExtension(cp437_name);
  const auto [name_pattern, extension_pattern] = NameAndExtension(cp437_pattern);
  // Each part must match by itself: * alone has an empty extension pattern and so leaves out
  // A.TXT, while *.* also takes names without an extension.
  return MatchesPart(name, name_pattern) && MatchesPart(extension, extension_pattern);
}

FilesListing ListFiles(std::string_view cp437_pattern) {
  const DosName pattern = ParseDosName(cp437_pattern, DefaultExtension::None, Wildcards::Allowed);
  std::string folder = pattern.path;
  std::string mask;
  if (pattern.has_wildcards) {
    const auto slash = folder.rfind('/');
    const std::string_view typed = cp437_pattern;
    // Without a separator find_last_of gives npos, and npos + 1 is 0, so the whole text is the
    // mask; from C:*.BAS it is *.BAS.
    mask = std::string(typed.substr(typed.find_last_of("\\/:") + 1));
    while (!mask.empty() && mask.back() == ' ') mask.pop_back();
    // No slash means the current folder. A slash at position 0 means the root, which cutting at
    // the slash would turn into an empty name.
    folder = slash == std::string::npos ? "." : slash == 0 ? "/" : folder.substr(0, slash);
  }
  const platform::ResolvedPath found = platform::ResolveIgnoringCase(folder);
  FailOn(found.problem, DosError::PathNotFound);
  std::vector<platform::DirectoryEntry> entries;
  std::string listed_folder = found.path;
  if (!found.exists) Fail(pattern.has_wildcards ? DosError::PathNotFound : DosError::FileNotFound);
  if (!found.is_directory) {
    if (pattern.has_wildcards) Fail(DosError::PathNotFound);
    // One file named: its own entry.
    const auto slash = found.path.rfind('/');
    entries.push_back({slash == std::string::npos ? found.path : found.path.substr(slash + 1),
                       platform::EntryKind::File});
    // At least one character is kept, so a file directly in / has / as its folder and not an empty
    // path.
    listed_folder = slash == std::string::npos ? "." : found.path.substr(0, std::max<std::size_t>(slash, 1));
  } else {
    platform::DirectoryListing listing = platform::ReadDirectory(found.path);
    FailOnListing(listing.problem);
    for (platform::DirectoryEntry& entry : listing.entries) {
      // A folder named without wildcards is listed whole. The mask is compared with the full
      // screen form of the name, not with the shortened entry.
      if (!pattern.has_wildcards || MatchesDosPattern(NameForScreen(entry.name), mask)) {
        entries.push_back(std::move(entry));
      }
    }
  }
  if (entries.empty()) Fail(DosError::FileNotFound);
  FilesListing listing;
  for (const platform::DirectoryEntry& entry : entries) listing.entries.push_back(FilesEntry(entry.name, entry.kind));
  listing.free_space_row = FreeSpaceRow(platform::FreeBytesOf(listed_folder));
  return listing;
}

void Files(TextConsole& console, std::string_view cp437_pattern) {
  const FilesListing listing = ListFiles(cp437_pattern);
  console.NewLine();
  for (const std::string& entry : listing.entries) {
    // The current column is still free and counts too: at Pos 73 of 80 there are 80 - 73 + 1 = 8
    // left. When exactly kFilesEntryColumns are left, the entry already goes to a new row.
    const int columns_left = console.Width() - console.Pos() + 1;
    if (columns_left <= kFilesEntryColumns) console.NewLine();
    console.Print(entry);
  }
  console.NewLine();
  console.Print(listing.free_space_row);
  console.NewLine();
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
