// The file system as a DOS program sees it: names found without regard to
// case, and every failure sorted into the kinds DOS reports.
//
// DOS finds "TEST.BAS" when the user types "test.bas": its directory
// entries are upper case and the name typed is made upper case before the
// search. This file system tells case apart, so each part of a path is
// looked up in its folder: an entry spelled exactly as typed wins,
// otherwise the first entry (in byte order) that is the same name when
// ASCII letters and the German umlauts are folded to one case. A name that
// is not there yet keeps the spelling typed, so a new file is written as
// the user wrote it. Paths here are already in the file system's form: '/'
// between the parts, UTF-8 names.
//
// Every operation reports a FileProblem instead of an errno; which DOS
// error a kind becomes is the caller's business. Nothing here follows the
// BASIC program's idea of open files; the caller checks those first.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace tavolin::platform {

enum class FileProblem : std::uint8_t {
  None,
  NotFound,          // the last part of the path is not there
  PathNotFound,      // a folder on the way is not there, or is no folder
  AlreadyExists,     // the new name of a rename, a file created exclusively
  AccessDenied,      // a folder where a file is wanted, a folder in use or not empty
  PermissionDenied,  // not allowed, or a read-only file system
  DiskFull,
  TooManyOpen,
  NameTooLong,
  CrossDevice,  // a rename to another file system
  IoError,
};

// The kind of failure an errno stands for.
FileProblem ProblemOfErrno(int error);

// `path` with each part replaced by the entry of its folder that matches it
// without regard to case (an exact spelling first); a last part that matches
// nothing keeps its spelling, `exists` false. PathNotFound when a folder on
// the way is missing (or is a file).
struct ResolvedPath {
  std::string path;
  bool exists = false;
  bool is_directory = false;
  FileProblem problem = FileProblem::None;
};
ResolvedPath ResolveIgnoringCase(std::string_view path);

// An open file's descriptor, closed with the object.
class FileHandle {
 public:
  FileHandle() = default;
  explicit FileHandle(int fd) : fd_(fd) {}
  ~FileHandle();
  FileHandle(FileHandle&& other) noexcept : fd_(other.fd_) { other.fd_ = -1; }
  FileHandle& operator=(FileHandle&& other) noexcept;
  FileHandle(const FileHandle&) = delete;
  FileHandle& operator=(const FileHandle&) = delete;
  int fd() const { return fd_; }
  bool valid() const { return fd_ >= 0; }
  // Closes now; the close's own failure (a network disk that could not
  // write its cache) as a problem.
  FileProblem Close();

 private:
  int fd_ = -1;
};

enum class OpenPurpose : std::uint8_t {
  Read,        // an existing file
  Write,       // created, or emptied
  Append,      // created, or written on at its end
  ReadWrite,   // created, or kept; read and written anywhere (random files)
};

struct OpenedFile {
  FileHandle handle;
  FileProblem problem = FileProblem::None;
  // Identifies the file itself, whatever name it was opened by.
  std::uint64_t device = 0;
  std::uint64_t inode = 0;
};
// Opens the file at the resolved `path`; a folder is AccessDenied.
OpenedFile OpenFile(const std::string& path, OpenPurpose purpose);

// The device and inode of the file at `path`, when there is one.
std::optional<std::pair<std::uint64_t, std::uint64_t>> FileIdentity(const std::string& path);

// Reads up to `size` bytes at the file position; nothing at the end, a
// problem on a read error.
struct ReadResult {
  std::string bytes;
  FileProblem problem = FileProblem::None;
  bool too_large = false;  // ReadFileBytes: longer than its limit, nothing read
};
ReadResult ReadSome(int fd, std::size_t size);
ReadResult ReadAt(int fd, std::uint64_t offset, std::size_t size);
// Writes all of `bytes` at the file position, or at `offset`.
FileProblem WriteAllBytes(int fd, std::string_view bytes);
FileProblem WriteAt(int fd, std::uint64_t offset, std::string_view bytes);
std::optional<std::uint64_t> FileSize(int fd);
FileProblem Truncate(int fd, std::uint64_t size);
FileProblem SeekToEnd(int fd);

// The whole file at `path`, when it holds at most `limit_bytes`.
ReadResult ReadFileBytes(const std::string& path, std::size_t limit_bytes);

// Writes `bytes` to a new file in the folder of `path` and renames it over
// `path`, so that the old file stays as it was unless all of the new one was
// written (and synced). A new file gets the usual mode (umask applied); one
// that replaces a file keeps that file's mode.
FileProblem ReplaceFile(const std::string& path, std::string_view bytes);

// KILL: removes a file (a folder is NotFound, as DOS's delete sees only files).
FileProblem RemoveFile(const std::string& path);
// NAME: renames; an existing new name is AlreadyExists, never replaced.
FileProblem RenameFile(const std::string& from, const std::string& to);
FileProblem MakeDirectory(const std::string& path);
FileProblem RemoveDirectory(const std::string& path);
FileProblem ChangeDirectory(const std::string& path);
// Whether `path` is the current directory itself.
bool IsCurrentDirectory(const std::string& path);

}  // namespace tavolin::platform
