/*
 * Carries out BASIC's file statements on buffered files, record files and two output devices.
 * FileTable::Open checks the number, the device name, existence and sharing, then puts a
 * FileChannel in the slot, where Channel finds it. Output to a file collects in pending_ until
 * Flush, input comes through Peek and Take, and a random file works on record_, which GetRecord
 * fills and PutRecord writes out. Failures are thrown, so closed_ and the table slot are updated
 * before the closing that can fail.
 */
#include "runtime/file_channels.h"

#include <algorithm>

#include "runtime/text.h"

namespace tavolin {
namespace {

constexpr std::size_t kOutputBuffer = 4096;
constexpr std::size_t kInputBlock = 4096;
constexpr std::uint64_t kDosBlock = 128;
constexpr std::size_t kLongestString = 255;

// The DOS devices a GW-BASIC program may OPEN by name.
enum class Device { None, Printer, Screen, Other };
// Letter case and blanks at either end do not matter, but the colon does: " lpt1: " is the
// printer, while "LPT1" gives None and Open looks for a file of that name.
Device DeviceOfName(std::string_view cp437_name) {
  std::string name = AsciiCapitals(cp437_name);
  while (!name.empty() && name.back() == ' ') name.pop_back();
  while (!name.empty() && name.front() == ' ') name.erase(0, 1);
  if (name == "LPT1:") return Device::Printer;
  if (name == "SCRN:") return Device::Screen;
  static constexpr std::string_view kOthers[] = {"LPT2:", "LPT3:", "KYBD:", "COM1:", "COM2:", "CAS1:"};
  for (const std::string_view other : kOthers) {
    if (name == other) return Device::Other;
  }
  return Device::None;
}

bool IsLineEnd(int c) { return c == '\r' || c == '\n'; }

}  // namespace

FileMode FileModeOfLetter(std::string_view letter) {
  const std::string upper = AsciiCapitals(letter);
  if (upper == "O") return FileMode::Output;
  if (upper == "I") return FileMode::Input;
  if (upper == "A") return FileMode::Append;
  if (upper == "R") return FileMode::Random;
  Fail(DosError::BadFileMode);
}

FileChannel::FileChannel(FileMode mode, platform::OpenedFile file, int record_length)
    : mode_(mode),
      handle_(std::move(file.handle)),
      device_number_(file.device),
      inode_(file.inode),
      record_length_(record_length) {
  const int fd = handle_.fd();
  switch (mode_) {
    case FileMode::Input:
      input_size_ = platform::FileSize(fd).value_or(0);
      break;
    case FileMode::Append: {
      // Written on before the Ctrl+Z that ended the file.
      std::uint64_t size = platform::FileSize(fd).value_or(0);
      // Goes back one byte at a time, so a run of Ctrl+Z is dropped whole: 5 bytes ending in two
      // of them leave size 3. A failed read stops the search and keeps the size reached.
      while (size > 0) {
        const platform::ReadResult last = platform::ReadAt(fd, size - 1, 1);
        if (last.problem != platform::FileProblem::None || last.bytes != std::string(1, kCtrlZ)) break;
        --size;
      }
      FailOn(platform::Truncate(fd, size));
      FailOn(platform::SeekToEnd(fd));
      start_size_ = size;
      break;
    }
    case FileMode::Output:
      break;
    case FileMode::Random:
      record_.assign(static_cast<std::size_t>(record_length_), '\0');
      break;
  }
}

// With is_file_ false, Holds matches no file, Lof gives 0 and Close adds no Ctrl+Z.
FileChannel::FileChannel(FileMode mode, OutputDevice& device) : mode_(mode), is_file_(false), device_(&device) {}

void FileChannel::SetWidth(int width) {
  if (device_ != nullptr) {
    device_->SetWidth(width);
  } else {
    width_ = width;
  }
}

FileChannel::~FileChannel() {
  try {
    Close();
  } catch (const DosFailure&) {
  }
}

void FileChannel::Require(FileMode a, FileMode b) const {
  if (mode_ != a && mode_ != b) Fail(DosError::BadFileMode);
}

// --- output -------------------------------------------------------------------

void FileChannel::Write(std::string_view bytes) {
  // The space is checked before the copy, so an overflow leaves record and position as they were.
  // With a record of 128 and record_pos_ at 120, 8 bytes fit and 9 fail.
  if (mode_ == FileMode::Random) {
    // Into the record buffer, for PUT to write.
    if (record_pos_ + bytes.size() > record_.size()) Fail(DosError::FieldOverflow);
    record_.replace(record_pos_, bytes.size(), bytes);
    record_pos_ += bytes.size();
    return;
  }
  Require(FileMode::Output, FileMode::Append);
  if (device_ != nullptr) {
    written_ += bytes.size();
    device_->Write(bytes);
    column_ = device_->Column();
    return;
  }
  // Every byte that goes to the file counts, the line ends of the wrap too.
  const std::size_t pending_before = pending_.size();
  AppendWrapped(bytes, width_, column_, pending_);
  written_ += pending_.size() - pending_before;
  if (pending_.size() >= kOutputBuffer) Flush();
}

void FileChannel::NewLine() { Write("\r\n"); }

void FileChannel::Flush() {
  if (pending_.empty()) return;
  std::string bytes;
  // pending_ is emptied before the write, so bytes that failed are not written a second time by a
  // later Flush or by Close.
  bytes.swap(pending_);
  FailOn(platform::WriteAllBytes(handle_.fd(), bytes), DosError::DeviceIoError);
}

// --- input --------------------------------------------------------------------

int FileChannel::Peek() {
  if (mode_ == FileMode::Random) {
    // The cast keeps byte 255 apart from the -1 that marks the end. A Ctrl+Z in a record is
    // ordinary data.
    return record_pos_ < record_.size() ? static_cast<unsigned char>(record_[record_pos_]) : -1;
  }
  if (input_pos_ >= input_.size()) {
    if (input_ended_) return -1;
    platform::ReadResult block = platform::ReadSome(handle_.fd(), kInputBlock);
    FailOn(block.problem, DosError::DeviceIoError);
    if (block.bytes.empty()) {
      input_ended_ = true;
      return -1;
    }
    input_ = std::move(block.bytes);
    input_pos_ = 0;
  }
  const auto c = static_cast<unsigned char>(input_[input_pos_]);
  if (c == static_cast<unsigned char>(kCtrlZ)) {
    input_ended_ = true;
    input_.clear();
    input_pos_ = 0;
    return -1;
  }
  return c;
}

int FileChannel::Take() {
  const int c = Peek();
  if (c >= 0 && mode_ == FileMode::Random) {
    ++record_pos_;
  } else if (c >= 0) {
    ++input_pos_;
    ++consumed_;
  }
  return c;
}

void FileChannel::FailAtEnd() const {
  Fail(mode_ == FileMode::Random ? DosError::FieldOverflow : DosError::InputPastEnd);
}

void FileChannel::TakeLineEnd() {
  const int c = Peek();
  if (c == '\n') {
    Take();
  } else if (c == '\r') {
    Take();
    // A CR that ends one block still finds its LF, because Peek loads the next block.
    if (Peek() == '\n') Take();
  }
}

std::string FileChannel::ReadField(InputField kind) {
  Require(FileMode::Input, FileMode::Random);
  while (Peek() == ' ' || IsLineEnd(Peek())) Take();
  if (Peek() < 0) FailAtEnd();
  std::string field;
  if (kind == InputField::String && Peek() == '"') {
    // Commas and line ends inside the quotation marks belong to the string. From "AB" x,12 this
    // reads AB, drops the blank and the x, and the comma is taken below, so the next field starts
    // at 12.
    Take();
    while (Peek() >= 0 && Peek() != '"') field += static_cast<char>(Take());
    Take();  // the closing quotation mark
    // What stands between it and the separator is not part of the string.
    while (Peek() >= 0 && Peek() != ',' && !IsLineEnd(Peek())) Take();
  } else if (kind == InputField::String) {
    // Stopping at the limit leaves the rest of the text unread, and the next call goes on there:
    // 300 plain characters come back as 255 and then 45.
    while (Peek() >= 0 && Peek() != ',' && !IsLineEnd(Peek()) && field.size() < kLongestString) {
      field += static_cast<char>(Take());
    }
    while (!field.empty() && field.back() == ' ') field.pop_back();
  } else {
    // Blanks behind the number are skipped below so that a comma after them is still taken: in 12
    // ,34 the second field is 34, not an empty one.
    while (Peek() >= 0 && Peek() != ' ' && Peek() != ',' && !IsLineEnd(Peek())) {
      field += static_cast<char>(Take());
    }
    while (Peek() == ' ') Take();
  }
  // At most one separator is taken, so 1,,2 gives 1, an empty field and 2.
  if (Peek() == ',') {
    Take();
  } else {
    TakeLineEnd();
  }
  return field;
}

std::string FileChannel::ReadLine() {
  Require(FileMode::Input, FileMode::Random);
  // An empty line is a valid result, so the end of the data has to be told apart before reading.
  if (Peek() < 0) FailAtEnd();
  std::string line;
  while (Peek() >= 0 && !IsLineEnd(Peek()) && line.size() < kLongestString) line += static_cast<char>(Take());
  TakeLineEnd();
  return line;
}

std::string FileChannel::ReadBytes(std::size_t count) {
  Require(FileMode::Input, FileMode::Random);
  std::string bytes;
  while (bytes.size() < count) {
    if (Peek() < 0) FailAtEnd();
    bytes += static_cast<char>(Take());
  }
  return bytes;
}

// --- random -------------------------------------------------------------------

std::string& FileChannel::RecordBuffer() {
  Require(FileMode::Random);
  // The caller changes the record in place and must keep its size: PutRecord writes the buffer
  // whole, so a longer one would run into the next record.
  return record_;
}

std::uint32_t FileChannel::RecordNumber(std::optional<std::uint32_t> number) const {
  // Added in 64 bits, so the record after 4294967295 is 4294967296 and fails the upper limit
  // without wrapping. Before the first GET or PUT the next record is 1.
  const std::uint64_t wanted = number ? *number : std::uint64_t{record_number_} + 1;
  if (wanted < 1 || wanted > kMaxRecordNumber) Fail(DosError::BadRecordNumber);
  return static_cast<std::uint32_t>(wanted);
}

void FileChannel::GetRecord(std::optional<std::uint32_t> number) {
  Require(FileMode::Random);
  const std::uint32_t record = RecordNumber(number);
  const std::uint64_t offset = std::uint64_t{record - 1} * static_cast<std::uint64_t>(record_length_);
  platform::ReadResult read =
      platform::ReadAt(handle_.fd(), offset, static_cast<std::size_t>(record_length_));
  FailOn(read.problem, DosError::DeviceIoError);
  // A record cut short by the file's end counts as past the end too: with 300 bytes and length
  // 128, record 3 starts at 256, reads 44 bytes, sets past_end_ and gets 84 zero bytes.
  past_end_ = read.bytes.size() < static_cast<std::size_t>(record_length_);
  read.bytes.resize(static_cast<std::size_t>(record_length_), '\0');
  record_ = std::move(read.bytes);
  record_number_ = record;
  record_pos_ = 0;
}

void FileChannel::PutRecord(std::optional<std::uint32_t> number) {
  Require(FileMode::Random);
  const std::uint32_t record = RecordNumber(number);
  const std::uint64_t offset = std::uint64_t{record - 1} * static_cast<std::uint64_t>(record_length_);
  // Number and position move before the write and stay moved if it fails, whereas GetRecord moves
  // them only after a read that worked.
  record_number_ = record;
  record_pos_ = 0;
  FailOn(platform::WriteAt(handle_.fd(), offset, record_), DosError::DeviceIoError);
  past_end_ = false;
}

// --- EOF, LOC, LOF ------------------------------------------------------------

bool FileChannel::AtEnd() {
  switch (mode_) {
    case FileMode::Input:
      return Peek() < 0;
    case FileMode::Random:
      return past_end_;
    case FileMode::Output:
    case FileMode::Append:
      break;
  }
  return true;
}

std::uint64_t FileChannel::Loc() {
  switch (mode_) {
    case FileMode::Input: {
      // Rounded up to whole blocks: 300 bytes make 3, an empty file 0. After 128 bytes read the
      // result is 128 / 128 + 1 = 2. The cap matters for a file of 256 bytes read to its end,
      // where 3 becomes 2.
      const std::uint64_t blocks = (input_size_ + kDosBlock - 1) / kDosBlock;
      return std::min(blocks, consumed_ / kDosBlock + 1);
    }
    case FileMode::Random:
      return record_number_;
    case FileMode::Output:
    case FileMode::Append:
      break;
  }
  // Append starts at the file's last record (LOF / 128), as GW-BASIC sets it.
  return (start_size_ + written_) / kDosBlock;
}

std::uint64_t FileChannel::Lof() {
  if (!is_file_) return 0;
  if (mode_ == FileMode::Input) return input_size_;
  const std::uint64_t size = platform::FileSize(handle_.fd()).value_or(0);
  // Buffered bytes are not yet in the size the system reports, so they are added.
  return size + pending_.size();
}

void FileChannel::Close() {
  if (closed_) return;
  // Set first, so that the destructor does not repeat a Close that threw.
  closed_ = true;
  DosError first{};
  bool failed = false;
  try {
    if (mode_ == FileMode::Output || mode_ == FileMode::Append) {
      // Appended directly and not through Write, so the mark changes neither the column nor the
      // count for LOC and cannot start a new line.
      if (is_file_) pending_ += kCtrlZ;
      Flush();
    }
  } catch (const DosFailure& failure) {
    failed = true;
    first = failure.error;
  }
  // The handle is closed even after a failed write, and that earlier failure is then the one
  // reported.
  const platform::FileProblem closed = handle_.Close();
  if (failed) Fail(first);
  FailOn(closed, DosError::DeviceIoError);
}

// --- the table ----------------------------------------------------------------

FileTable::~FileTable() {
  try {
    CloseAll();
  } catch (const DosFailure&) {
  }
}

void FileTable::CheckNumber(int number) const {
  if (number < 1 || number > max_files()) Fail(DosError::BadFileNumber);
}

bool FileTable::IsOpen(int number) const {
  return number >= 1 && number <= max_files() && channels_[static_cast<std::size_t>(number - 1)] != nullptr;
}

FileChannel& FileTable::Channel(int number) {
  if (!IsOpen(number)) Fail(DosError::BadFileNumber);
  return *channels_[static_cast<std::size_t>(number - 1)];
}

FileChannel& FileTable::Open(int number, FileMode mode, std::string_view cp437_name, int record_length) {
  CheckNumber(number);
  auto& slot = channels_[static_cast<std::size_t>(number - 1)];
  if (slot) Fail(DosError::FileAlreadyOpen);
  switch (DeviceOfName(cp437_name)) {
    case Device::Printer:
    case Device::Screen: {
      OutputDevice* device = DeviceOfName(cp437_name) == Device::Printer ? printer_ : screen_;
      if (device == nullptr) Fail(DosError::DeviceUnavailable);
      if (mode != FileMode::Output && mode != FileMode::Append) Fail(DosError::BadFileMode);
      slot = std::make_unique<FileChannel>(mode, *device);
      return *slot;
    }
    case Device::Other:
      Fail(DosError::DeviceUnavailable);
    case Device::None:
      break;
  }
  const platform::ResolvedPath found = FindDosFile(cp437_name);
  if (mode == FileMode::Input && !found.exists) Fail(DosError::FileNotFound);
  if (found.exists) {
    if (found.is_directory) Fail(DosError::PathFileAccessError);
    // Files are compared by device and inode, so two names for one file are recognised as the
    // same.
    const auto identity = platform::FileIdentity(found.path);
    for (const auto& channel : channels_) {
      if (!channel || !identity || !channel->Holds(identity->first, identity->second)) continue;
      const bool shared = (mode == FileMode::Input || mode == FileMode::Random) &&
                          (channel->mode() == FileMode::Input || channel->mode() == FileMode::Random);
      if (!shared) Fail(DosError::FileAlreadyOpen);
    }
  }
  // Indexed by the value of FileMode, so the entries must keep that enum's order: Input, Output,
  // Append, Random.
  static constexpr platform::OpenPurpose kPurpose[] = {platform::OpenPurpose::Read, platform::OpenPurpose::Write,
                                                       platform::OpenPurpose::Append,
                                                       platform::OpenPurpose::ReadWrite};
  platform::OpenedFile opened = platform::OpenFile(found.path, kPurpose[static_cast<int>(mode)]);
  FailOn(opened.problem, DosError::FileNotFound);
  slot = std::make_unique<FileChannel>(mode, std::move(opened), record_length);
  return *slot;
}

void FileTable::Close(int number) {
  CheckNumber(number);
  auto& slot = channels_[static_cast<std::size_t>(number - 1)];
  if (!slot) return;
  // Moved out before closing, so the number is free again even when Close throws.
  std::unique_ptr<FileChannel> channel = std::move(slot);
  channel->Close();
}

void FileTable::CloseAll() {
  std::optional<DosError> first;
  for (auto& slot : channels_) {
    if (!slot) continue;
    std::unique_ptr<FileChannel> channel = std::move(slot);
    try {
      channel->Close();
    } catch (const DosFailure& failure) {
      if (!first) first = failure.error;
    }
  }
  if (first) Fail(*first);
}

bool FileTable::HoldsFile(const std::string& path) const {
  const auto identity = platform::FileIdentity(path);
  if (!identity) return false;
  return std::any_of(channels_.begin(), channels_.end(), [&](const auto& channel) {
    return channel && channel->Holds(identity->first, identity->second);
  });
}

}  // namespace tavolin
