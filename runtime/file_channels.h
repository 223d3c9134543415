// BASIC's file numbers: OPEN, CLOSE and what PRINT #, INPUT #, GET and PUT
// read and write, as GW-BASIC 3.23 keeps files on DOS.
//
// FileTable holds the channels #1 to #3 (GW-BASIC's default of three
// files; a larger table plays /F:n); a number outside them is "Bad file
// number", an open one opened again "File already open". A file may be open
// for input or as a random file on several numbers at once, but for output
// or append only on one, and not beside any other use ("File already
// open"), as GW-BASIC allows.
//
// Sequential files (modes O, I, A):
//   - output goes through a buffer of 4096 bytes; what the buffer cannot
//     write (a full disk, a failing device) is reported by the statement
//     that filled it, or by CLOSE, as "Disk full" or "Device I/O error";
//     nothing failed is reported as done. Line ends are CR LF; CLOSE writes
//     a final Ctrl+Z (1AH) as GW-BASIC does. Append continues a file before
//     its final Ctrl+Z.
//   - input ends at the file's end or at its first Ctrl+Z, so EOF is true
//     before a Ctrl+Z; a line may end in CR LF, CR or LF (a Linux file's
//     LF alone counts as the line end, where GW-BASIC would keep the LF in
//     the line: a text file written here reads the same either way).
//   - INPUT # reads fields as GW-BASIC does: blanks, CR and LF before a
//     field are skipped; a number ends at a blank, a comma or a line end; a
//     string in quotation marks runs to the next quotation mark (what
//     follows up to the comma or line end is skipped), any other string to
//     the comma or line end (its trailing blanks dropped) or 255
//     characters; a field at the end of the file ends there, and a read
//     with nothing left is "Input past end". The number's text is handed
//     back as read; the interpreter reads it as VAL does.
//   - LOC counts 128-byte blocks: those read so far (1 as soon as a file
//     with data is open, since DOS has read its first block) or written
//     (for append from the file's last record on, LOF / 128); LOF is the
//     length in bytes.
// Random files (mode R): records of the record length (1 to 32767, 128 by
// default) at (n - 1) * length; GET and PUT move the record buffer (what
// FIELD divides) from and to record n, 1 to 2^32 - 1 ("Bad record number"
// otherwise), the next one when no number is given. A GET past the end
// fills the buffer with zero bytes and makes EOF true; LOC is the last
// record's number, LOF the file's length. PRINT #, WRITE # and INPUT #
// write and read the record buffer from its start after each GET or PUT;
// past its end is "FIELD overflow".
// EOF is true for a file open for output or append (nothing is there to
// read), LOF of the printer 0. A channel used against its mode is "Bad file
// mode".
//
// Errors are thrown as DosFailure (dos_names.h).
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/file_system.h"
#include "runtime/dos_names.h"
#include "runtime/output_device.h"

namespace tavolin {

inline constexpr int kDefaultMaxFiles = 3;
inline constexpr int kDefaultRecordLength = 128;
inline constexpr int kMaxRecordLength = 32767;
inline constexpr std::uint32_t kMaxRecordNumber = 4294967295;  // 2^32 - 1
inline constexpr int kFileNoWidth = kNoLineLength;
inline constexpr char kCtrlZ = 0x1A;

enum class FileMode : std::uint8_t { Input, Output, Append, Random };

// The mode letter of OPEN's first syntax ("O", "I", "A", "R", either case);
// anything else is "Bad file mode".
FileMode FileModeOfLetter(std::string_view letter);

enum class InputField : std::uint8_t { Number, String };

class FileChannel {
 public:
  FileChannel(FileMode mode, platform::OpenedFile file, int record_length);
  // A channel to a device (OPEN "LPT1:" or "SCRN:" FOR OUTPUT).
  FileChannel(FileMode mode, OutputDevice& device);
  ~FileChannel();
  FileChannel(const FileChannel&) = delete;
  FileChannel& operator=(const FileChannel&) = delete;

  FileMode mode() const { return mode_; }
  bool Holds(std::uint64_t device, std::uint64_t inode) const {
    return is_file_ && device_number_ == device && inode_ == inode;
  }

  // --- PRINT #, WRITE # (modes O and A) -----------------------------------
  // Bytes as they are; the column counts them (a CR or LF starts it again),
  // and a WIDTH below 255 starts a new line when the line is full.
  void Write(std::string_view bytes);
  void NewLine();  // CR LF
  int Column() const {  // 0 for the first
    if (mode_ == FileMode::Random) return static_cast<int>(record_pos_);
    return device_ != nullptr ? device_->Column() : column_;
  }
  int Width() const { return device_ != nullptr ? device_->Width() : width_; }
  void SetWidth(int width);

  // --- INPUT #, LINE INPUT #, INPUT$ (mode I) ---------------------------------
  std::string ReadField(InputField kind);
  std::string ReadLine();
  std::string ReadBytes(std::size_t count);

  // --- GET #, PUT #, FIELD (mode R) -------------------------------------------
  int RecordLength() const { return record_length_; }
  std::string& RecordBuffer();
  void GetRecord(std::optional<std::uint32_t> number);
  void PutRecord(std::optional<std::uint32_t> number);

  // --- EOF, LOC, LOF ----------------------------------------------------------
  bool AtEnd();
  std::uint64_t Loc();
  std::uint64_t Lof();

  // Writes what is buffered (and the final Ctrl+Z) and closes; the first
  // failure is thrown after the file is closed. Closing again does nothing.
  void Close();

 private:
  void Require(FileMode a, FileMode b) const;
  void Require(FileMode a) const { Require(a, a); }
  void Flush();
  // The next byte of input, or -1 at the end (the file's, or a Ctrl+Z).
  int Peek();
  int Take();
  void TakeLineEnd();  // CR, CR LF or LF, if one is next
  // The end of the data: "Input past end", or in the record buffer "FIELD
  // overflow".
  [[noreturn]] void FailAtEnd() const;
  std::uint32_t RecordNumber(std::optional<std::uint32_t> number) const;

  FileMode mode_;
  platform::FileHandle handle_;
  bool is_file_ = true;
  OutputDevice* device_ = nullptr;
  std::uint64_t device_number_ = 0;
  std::uint64_t inode_ = 0;
  bool closed_ = false;
  // Output.
  std::string pending_;
  std::uint64_t written_ = 0;  // bytes handed to the file since OPEN, buffered ones too
  std::uint64_t start_size_ = 0;
  int column_ = 0;
  int width_ = kFileNoWidth;
  // Input.
  std::string input_;
  std::size_t input_pos_ = 0;
  std::uint64_t consumed_ = 0;
  std::uint64_t input_size_ = 0;
  bool input_ended_ = false;  // the file's end or a Ctrl+Z reached
  // Random.
  int record_length_ = kDefaultRecordLength;
  std::string record_;
  std::uint32_t record_number_ = 0;
  std::size_t record_pos_ = 0;  // PRINT #, WRITE #, INPUT # in the record buffer
  bool past_end_ = false;
};

class FileTable {
 public:
  explicit FileTable(int max_files = kDefaultMaxFiles) : channels_(static_cast<std::size_t>(max_files)) {}
  ~FileTable();
  FileTable(const FileTable&) = delete;
  FileTable& operator=(const FileTable&) = delete;

  // The devices "LPT1:" and "SCRN:" open; without one, it is "Device
  // Unavailable".
  void SetPrinter(OutputDevice* printer) { printer_ = printer; }
  void SetScreen(OutputDevice* screen) { screen_ = screen; }

  // OPEN: `number` 1 to max_files, the name as the program gave it.
  // "LPT1:" is the printer and "SCRN:" the screen (output only); the other
  // DOS devices (KYBD:, COM1: ...) are "Device Unavailable".
  FileChannel& Open(int number, FileMode mode, std::string_view cp437_name,
                    int record_length = kDefaultRecordLength);
  // The channel of an open number; "Bad file number" otherwise.
  FileChannel& Channel(int number);
  bool IsOpen(int number) const;
  // CLOSE #n: an unopened number in range is closed already.
  void Close(int number);
  // CLOSE, RESET, END, RUN, NEW: every file is closed, then the first
  // failure is thrown.
  void CloseAll();
  // Whether the file at the resolved path is open on any number.
  bool HoldsFile(const std::string& path) const;
  int max_files() const { return static_cast<int>(channels_.size()); }

 private:
  void CheckNumber(int number) const;
  std::vector<std::unique_ptr<FileChannel>> channels_;
  OutputDevice* printer_ = nullptr;
  OutputDevice* screen_ = nullptr;
};

}  // namespace tavolin
