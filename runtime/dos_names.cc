#include "runtime/dos_names.h"

#include <string_view>
#include <vector>

#include "machine/cp437.h"
#include "runtime/text.h"

namespace tavolin {
namespace {

// The characters DOS refuses in a name besides the control codes; '*' and
// '?' are the wildcards, checked apart.
constexpr std::string_view kRefusedCharacters = "\"+,;<=>[]|:";
constexpr std::size_t kLongestPart = 255;  // bytes, as the file system counts

std::string_view Trimmed(std::string_view name) {
  while (!name.empty() && name.front() == ' ') name.remove_prefix(1);
  while (!name.empty() && name.back() == ' ') name.remove_suffix(1);
  return name;
}

bool OnlyDots(std::string_view part) { return part.find_first_not_of('.') == std::string_view::npos; }

void CheckPart(std::string_view part, bool last, Wildcards wildcards, bool& has_wildcards) {
  if (part.empty()) Fail(DosError::BadFileName);
  if (OnlyDots(part) && part != "." && part != "..") Fail(DosError::BadFileName);
  for (const char c : part) {
    const auto code = static_cast<unsigned char>(c);
    if (code < 32 || code == 127 || kRefusedCharacters.find(c) != std::string_view::npos) {
      Fail(DosError::BadFileName);
    }
    if (c == '*' || c == '?') {
      if (!last || wildcards == Wildcards::Refused) Fail(DosError::BadFileName);
      has_wildcards = true;
    }
  }
}

// ".BAS" in the case of the name: lower case for a name typed in lower case.
std::string_view BasExtensionFor(std::string_view part) {
  bool lower = false;
  bool upper = false;
  for (const char c : part) {
    lower = lower || (c >= 'a' && c <= 'z');
    upper = upper || (c >= 'A' && c <= 'Z');
  }
  return lower && !upper ? ".bas" : ".BAS";
}

}  // namespace

DosError ErrorOf(platform::FileProblem problem, DosError not_found) {
  using platform::FileProblem;
  switch (problem) {
    case FileProblem::None:
    case FileProblem::NotFound:
      return not_found;
    case FileProblem::PathNotFound:
      return DosError::PathNotFound;
    case FileProblem::AlreadyExists:
      return DosError::FileAlreadyExists;
    case FileProblem::AccessDenied:
      return DosError::PathFileAccessError;
    case FileProblem::PermissionDenied:
      return DosError::PermissionDenied;
    case FileProblem::DiskFull:
      return DosError::DiskFull;
    case FileProblem::TooManyOpen:
      return DosError::TooManyFiles;
    case FileProblem::NameTooLong:
      return DosError::BadFileName;
    case FileProblem::CrossDevice:
      return DosError::RenameAcrossDisks;
    case FileProblem::IoError:
      break;
  }
  return DosError::DeviceIoError;
}

void FailOn(platform::FileProblem problem, DosError not_found) {
  if (problem != platform::FileProblem::None) Fail(ErrorOf(problem, not_found));
}

DosName ParseDosName(std::string_view cp437_name, DefaultExtension extension, Wildcards wildcards) {
  std::string_view name = Trimmed(cp437_name);
  if (name.size() >= 2 && name[1] == ':' && IsAsciiLetter(name[0])) {
    if (name[0] != 'C' && name[0] != 'c') Fail(DosError::PathNotFound);
    name.remove_prefix(2);
  }
  if (name.empty()) Fail(DosError::BadFileName);
  DosName result;
  const bool absolute = name.front() == '\\' || name.front() == '/';
  if (absolute) name.remove_prefix(1);
  // "SUB\" names the folder SUB.
  if (!name.empty() && (name.back() == '\\' || name.back() == '/')) name.remove_suffix(1);
  std::vector<std::string> parts;
  if (!name.empty()) {
    for (std::size_t start = 0;;) {
      const std::size_t end = name.find_first_of("\\/", start);
      parts.emplace_back(name.substr(start, end == std::string_view::npos ? std::string_view::npos : end - start));
      if (end == std::string_view::npos) break;
      start = end + 1;
    }
  }
  for (std::size_t i = 0; i < parts.size(); ++i) {
    CheckPart(parts[i], i + 1 == parts.size(), wildcards, result.has_wildcards);
  }
  if (!parts.empty()) {
    std::string& last = parts.back();
    if (last != "." && last != "..") {
      if (last.ends_with('.')) {
        last.pop_back();  // "TEST." : no extension, and none added
        if (last.empty() || OnlyDots(last)) Fail(DosError::BadFileName);
      } else if (extension == DefaultExtension::Bas && last.find('.') == std::string::npos &&
                 !result.has_wildcards) {
        last += BasExtensionFor(last);
      }
    }
  }
  result.path = absolute ? "/" : "";
  for (std::size_t i = 0; i < parts.size(); ++i) {
    const std::string part = machine::Cp437ToUtf8(parts[i]);
    if (part.size() > kLongestPart) Fail(DosError::BadFileName);
    if (i > 0) result.path += '/';
    result.path += part;
  }
  if (result.path.empty()) result.path = ".";
  return result;
}

platform::ResolvedPath FindDosFile(std::string_view cp437_name, DefaultExtension extension) {
  const DosName name = ParseDosName(cp437_name, extension);
  platform::ResolvedPath resolved = platform::ResolveIgnoringCase(name.path);
  FailOn(resolved.problem, DosError::PathNotFound);
  return resolved;
}

}  // namespace tavolin
