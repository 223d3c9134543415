#include "platform/file_system.h"

#include <dirent.h>
#include <errno.h>
#include <fcntl.h>
#include <stdio.h>
#include <sys/stat.h>
#include <unistd.h>

#include <random>
#include <vector>

namespace tavolin::platform {
namespace {

// One byte of a name folded to lower case: ASCII letters; the second byte
// of UTF-8's Ä, Ö and Ü (after 0xC3) becomes that of ä, ö and ü.
std::string FoldedName(std::string_view name) {
  std::string folded(name);
  for (std::size_t i = 0; i < folded.size(); ++i) {
    unsigned char& c = reinterpret_cast<unsigned char&>(folded[i]);
    if (c >= 'A' && c <= 'Z') c = static_cast<unsigned char>(c - 'A' + 'a');
    if (c == 0xC3 && i + 1 < folded.size()) {
      unsigned char& next = reinterpret_cast<unsigned char&>(folded[i + 1]);
      if (next == 0x84 || next == 0x96 || next == 0x9C) next = static_cast<unsigned char>(next + 0x20);
      ++i;
    }
  }
  return folded;
}

std::string Joined(const std::string& folder, std::string_view part) {
  if (folder.empty()) return std::string(part);
  if (folder.ends_with('/')) return folder + std::string(part);
  return folder + "/" + std::string(part);
}

// The entry of `folder` that matches `part` without regard to case, the
// first in byte order; nothing when there is none or the folder cannot be
// read.
std::optional<std::string> EntryIgnoringCase(const std::string& folder, std::string_view part) {
  DIR* directory = opendir(folder.empty() ? "." : folder.c_str());
  if (directory == nullptr) return std::nullopt;
  const std::string wanted = FoldedName(part);
  std::optional<std::string> best;
  while (const dirent* entry = readdir(directory)) {
    const std::string_view name = entry->d_name;
    if (FoldedName(name) != wanted) continue;
    if (!best || name < *best) best = std::string(name);
  }
  closedir(directory);
  return best;
}

FileProblem LastError() { return ProblemOfErrno(errno); }

}  // namespace

FileProblem ProblemOfErrno(int error) {
  switch (error) {
    case 0:
      return FileProblem::None;
    case ENOENT:
      return FileProblem::NotFound;
    case ENOTDIR:
    case ELOOP:
      return FileProblem::PathNotFound;
    case EEXIST:
      return FileProblem::AlreadyExists;
    case EISDIR:
    case EBUSY:
    case ETXTBSY:
    case ENOTEMPTY:
    case EINVAL:
      return FileProblem::AccessDenied;
    case EACCES:
    case EPERM:
    case EROFS:
      return FileProblem::PermissionDenied;
    case ENOSPC:
    case EDQUOT:
    case EFBIG:
      return FileProblem::DiskFull;
    case EMFILE:
    case ENFILE:
      return FileProblem::TooManyOpen;
    case ENAMETOOLONG:
      return FileProblem::NameTooLong;
    case EXDEV:
      return FileProblem::CrossDevice;
    default:
      return FileProblem::IoError;
  }
}

ResolvedPath ResolveIgnoringCase(std::string_view path) {
  ResolvedPath result;
  std::string resolved = path.starts_with('/') ? "/" : "";
  std::vector<std::string_view> parts;
  for (std::size_t start = 0; start <= path.size();) {
    const std::size_t end = std::min(path.find('/', start), path.size());
    if (end > start) parts.push_back(path.substr(start, end - start));
    start = end + 1;
  }
  if (parts.empty()) {
    result.path = resolved.empty() ? "." : resolved;
    result.exists = true;
    result.is_directory = true;
    return result;
  }
  for (std::size_t i = 0; i < parts.size(); ++i) {
    const bool last = i + 1 == parts.size();
    const std::string_view part = parts[i];
    std::string candidate = Joined(resolved, part);
    struct stat status {};
    bool found = stat(candidate.c_str(), &status) == 0;
    if (!found && errno == ENAMETOOLONG) {
      result.problem = FileProblem::NameTooLong;
      return result;
    }
    if (!found && part != "." && part != "..") {
      if (auto entry = EntryIgnoringCase(resolved, part)) {
        candidate = Joined(resolved, *entry);
        found = stat(candidate.c_str(), &status) == 0;
      }
    }
    resolved = std::move(candidate);
    if (last) {
      result.exists = found;
      result.is_directory = found && S_ISDIR(status.st_mode);
      break;
    }
    if (!found || !S_ISDIR(status.st_mode)) {
      result.problem = FileProblem::PathNotFound;
      return result;
    }
  }
  result.path = std::move(resolved);
  return result;
}

FileHandle::~FileHandle() { Close(); }

FileHandle& FileHandle::operator=(FileHandle&& other) noexcept {
  if (this != &other) {
    Close();
    fd_ = other.fd_;
    other.fd_ = -1;
  }
  return *this;
}

FileProblem FileHandle::Close() {
  if (fd_ < 0) return FileProblem::None;
  const int fd = fd_;
  fd_ = -1;
  // A close interrupted by a signal has closed the descriptor all the same.
  if (close(fd) != 0 && errno != EINTR) return LastError();
  return FileProblem::None;
}

OpenedFile OpenFile(const std::string& path, OpenPurpose purpose) {
  int flags = O_CLOEXEC | O_NOCTTY;
  switch (purpose) {
    case OpenPurpose::Read:
      flags |= O_RDONLY;
      break;
    case OpenPurpose::Write:
      flags |= O_WRONLY | O_CREAT | O_TRUNC;
      break;
    case OpenPurpose::Append:
      flags |= O_RDWR | O_CREAT;
      break;
    case OpenPurpose::ReadWrite:
      flags |= O_RDWR | O_CREAT;
      break;
  }
  OpenedFile opened;
  // A folder, a FIFO nobody writes or a device must not hang or be emptied:
  // only what is (or becomes) a regular file is opened as a file. O_NONBLOCK
  // keeps a FIFO from blocking the open; it is cleared again for a file.
  struct stat status {};
  if (stat(path.c_str(), &status) == 0 && !S_ISREG(status.st_mode)) {
    opened.problem = FileProblem::AccessDenied;
    return opened;
  }
  const int fd = open(path.c_str(), flags | O_NONBLOCK, 0666);
  if (fd < 0) {
    opened.problem = LastError();
    return opened;
  }
  opened.handle = FileHandle(fd);
  if (fstat(fd, &status) != 0 || !S_ISREG(status.st_mode)) {
    opened.handle = FileHandle();
    opened.problem = FileProblem::AccessDenied;
    return opened;
  }
  fcntl(fd, F_SETFL, fcntl(fd, F_GETFL) & ~O_NONBLOCK);
  opened.device = status.st_dev;
  opened.inode = status.st_ino;
  return opened;
}

std::optional<std::pair<std::uint64_t, std::uint64_t>> FileIdentity(const std::string& path) {
  struct stat status {};
  if (stat(path.c_str(), &status) != 0) return std::nullopt;
  return std::make_pair(static_cast<std::uint64_t>(status.st_dev), static_cast<std::uint64_t>(status.st_ino));
}

ReadResult ReadSome(int fd, std::size_t size) {
  ReadResult result;
  result.bytes.resize(size);
  for (;;) {
    const ssize_t got = read(fd, result.bytes.data(), size);
    if (got < 0 && errno == EINTR) continue;
    if (got < 0) {
      result.problem = LastError();
      result.bytes.clear();
      return result;
    }
    result.bytes.resize(static_cast<std::size_t>(got));
    return result;
  }
}

ReadResult ReadAt(int fd, std::uint64_t offset, std::size_t size) {
  ReadResult result;
  result.bytes.resize(size);
  std::size_t done = 0;
  while (done < size) {
    const ssize_t got = pread(fd, result.bytes.data() + done, size - done, static_cast<off_t>(offset + done));
    if (got < 0 && errno == EINTR) continue;
    if (got < 0) {
      result.problem = LastError();
      break;
    }
    if (got == 0) break;
    done += static_cast<std::size_t>(got);
  }
  result.bytes.resize(done);
  return result;
}

FileProblem WriteAllBytes(int fd, std::string_view bytes) {
  while (!bytes.empty()) {
    const ssize_t put = write(fd, bytes.data(), bytes.size());
    if (put < 0 && errno == EINTR) continue;
    if (put < 0) return LastError();
    if (put == 0) return FileProblem::DiskFull;
    bytes.remove_prefix(static_cast<std::size_t>(put));
  }
  return FileProblem::None;
}

FileProblem WriteAt(int fd, std::uint64_t offset, std::string_view bytes) {
  while (!bytes.empty()) {
    const ssize_t put = pwrite(fd, bytes.data(), bytes.size(), static_cast<off_t>(offset));
    if (put < 0 && errno == EINTR) continue;
    if (put < 0) return LastError();
    if (put == 0) return FileProblem::DiskFull;
    bytes.remove_prefix(static_cast<std::size_t>(put));
    offset += static_cast<std::uint64_t>(put);
  }
  return FileProblem::None;
}

std::optional<std::uint64_t> FileSize(int fd) {
  struct stat status {};
  if (fstat(fd, &status) != 0) return std::nullopt;
  return static_cast<std::uint64_t>(status.st_size);
}

FileProblem Truncate(int fd, std::uint64_t size) {
  return ftruncate(fd, static_cast<off_t>(size)) == 0 ? FileProblem::None : LastError();
}

FileProblem SeekToEnd(int fd) { return lseek(fd, 0, SEEK_END) >= 0 ? FileProblem::None : LastError(); }

ReadResult ReadFileBytes(const std::string& path, std::size_t limit_bytes) {
  ReadResult result;
  OpenedFile opened = OpenFile(path, OpenPurpose::Read);
  if (opened.problem != FileProblem::None) {
    result.problem = opened.problem;
    return result;
  }
  for (;;) {
    ReadResult piece = ReadSome(opened.handle.fd(), 65536);
    if (piece.problem != FileProblem::None) {
      result.problem = piece.problem;
      result.bytes.clear();
      return result;
    }
    if (piece.bytes.empty()) break;
    result.bytes += piece.bytes;
    if (result.bytes.size() > limit_bytes) {
      result.bytes.clear();
      result.too_large = true;
      return result;
    }
  }
  return result;
}

FileProblem ReplaceFile(const std::string& path, std::string_view bytes) {
  const std::size_t slash = path.rfind('/');
  const std::string folder = slash == std::string::npos ? "" : path.substr(0, slash + 1);
  struct stat old_status {};
  const bool replaces = stat(path.c_str(), &old_status) == 0;
  if (replaces && !S_ISREG(old_status.st_mode)) return FileProblem::AccessDenied;
  if (replaces && access(path.c_str(), W_OK) != 0) return LastError();
  std::random_device random;
  std::string temporary;
  int fd = -1;
  for (int attempt = 0; attempt < 16 && fd < 0; ++attempt) {
    char suffix[16];
    std::snprintf(suffix, sizeof(suffix), "%08x", random());
    temporary = folder + ".tavolin-save-" + suffix;
    fd = open(temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    if (fd < 0 && errno != EEXIST) return LastError();
  }
  if (fd < 0) return FileProblem::IoError;
  FileHandle handle(fd);
  FileProblem problem = WriteAllBytes(fd, bytes);
  if (problem == FileProblem::None && replaces) fchmod(fd, old_status.st_mode & 07777);
  if (problem == FileProblem::None && fsync(fd) != 0) problem = LastError();
  if (const FileProblem closed = handle.Close(); problem == FileProblem::None) problem = closed;
  if (problem == FileProblem::None && rename(temporary.c_str(), path.c_str()) != 0) problem = LastError();
  if (problem != FileProblem::None) unlink(temporary.c_str());
  return problem;
}

FileProblem RemoveFile(const std::string& path) {
  struct stat status {};
  if (stat(path.c_str(), &status) == 0 && S_ISDIR(status.st_mode)) return FileProblem::NotFound;
  return unlink(path.c_str()) == 0 ? FileProblem::None : LastError();
}

FileProblem RenameFile(const std::string& from, const std::string& to) {
  struct stat status {};
  if (lstat(from.c_str(), &status) != 0) return LastError();
  // A name that differs only in case names the same entry here as on DOS
  // only when the file system folds case too; otherwise the new name must
  // be free.
  if (renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), RENAME_NOREPLACE) == 0) return FileProblem::None;
  if (errno != EINVAL && errno != ENOSYS) return LastError();
  // File systems without RENAME_NOREPLACE: a link, then the old name goes.
  if (link(from.c_str(), to.c_str()) != 0) return LastError();
  unlink(from.c_str());
  return FileProblem::None;
}

FileProblem MakeDirectory(const std::string& path) {
  return mkdir(path.c_str(), 0777) == 0 ? FileProblem::None : LastError();
}

FileProblem RemoveDirectory(const std::string& path) {
  return rmdir(path.c_str()) == 0 ? FileProblem::None : LastError();
}

FileProblem ChangeDirectory(const std::string& path) {
  return chdir(path.c_str()) == 0 ? FileProblem::None : LastError();
}

bool IsCurrentDirectory(const std::string& path) {
  struct stat current {};
  struct stat target {};
  return stat(".", &current) == 0 && stat(path.c_str(), &target) == 0 && current.st_dev == target.st_dev &&
         current.st_ino == target.st_ino;
}

}  // namespace tavolin::platform
