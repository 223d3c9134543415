// Fresh folders for the tests of files. InTemporaryDirectory is the
// current directory while the object lives, for the tests of the file
// layers (FILES, the DOS names and file channels): each test starts in an
// empty folder and leaves nothing behind, even a folder it made unreadable.
// TemporaryFolder is only made and removed again, for a program that runs
// in it (the interpreter's file statements), with its files' bytes.
#pragma once

#include <stdlib.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <string>
#include <iterator>
#include <system_error>
#include <vector>

namespace tavolin::testing {

class InTemporaryDirectory {
 public:
  InTemporaryDirectory() {
    std::string pattern = (std::filesystem::temp_directory_path() / "tavolin-files-XXXXXX").string();
    path_ = mkdtemp(pattern.data());
    previous_ = std::filesystem::current_path();
    std::filesystem::current_path(path_);
  }
  ~InTemporaryDirectory() {
    std::filesystem::current_path(previous_);
    std::error_code ignored;
    std::filesystem::permissions(path_, std::filesystem::perms::owner_all, ignored);
    std::filesystem::remove_all(path_, ignored);
  }
  InTemporaryDirectory(const InTemporaryDirectory&) = delete;
  InTemporaryDirectory& operator=(const InTemporaryDirectory&) = delete;

  const std::filesystem::path& path() const { return path_; }
  void File(const std::string& name) { std::ofstream(path_ / name) << "x"; }
  void Folder(const std::string& name) { std::filesystem::create_directory(path_ / name); }

 private:
  std::filesystem::path path_;
  std::filesystem::path previous_;
};

class TemporaryFolder {
 public:
  // An empty path() where no folder could be made.
  TemporaryFolder() {
    std::string pattern = (std::filesystem::temp_directory_path() / "tavolin-folder-XXXXXX").string();
    if (mkdtemp(pattern.data()) != nullptr) path_ = pattern;
  }
  ~TemporaryFolder() {
    std::error_code ignored;
    if (!path_.empty()) std::filesystem::remove_all(path_, ignored);
  }
  TemporaryFolder(const TemporaryFolder&) = delete;
  TemporaryFolder& operator=(const TemporaryFolder&) = delete;

  const std::filesystem::path& path() const { return path_; }
  std::string Read(const std::string& name) const {
    std::ifstream in(path_ / name, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
  }
  void Write(const std::string& name, const std::string& bytes) const {
    std::ofstream(path_ / name, std::ios::binary) << bytes;
  }
  // The names in the folder, sorted.
  std::vector<std::string> Names() const {
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(path_)) {
      names.push_back(entry.path().filename().string());
    }
    std::sort(names.begin(), names.end());
    return names;
  }

 private:
  std::filesystem::path path_;
};

}  // namespace tavolin::testing
