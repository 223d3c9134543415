// The emulated PC: one machine segment shared by every course program of a run.
//
// On a PC all programs share the video memory, the keyboard buffer and the
// BIOS state; a child writes onto the screen its parent left, and the parent
// goes on from whatever the child left. The course programs are separate
// processes, so this state lives in one anonymous shared-memory segment
// (a memfd). The first program of a run creates it; every program it starts
// inherits the descriptor, whose number is passed in TAVOLIN_MACHINE_FD, and
// maps the same segment. The memfd has no name in any file system, so no
// other user can open it to read the screen or inject keys.
//
// All access goes through Machine::Lock, a process-shared robust mutex: a
// program killed while it holds the lock does not freeze the others, the next
// locker takes over. Two futex words let the display sleep until the screen
// changes and let programs sleep until a key arrives, without polling.
//
// The segment holds:
//   - video memory: 25 x 80 cells of character and attribute, the cursor, the
//     display mode, the column count, and the graphics page and palette;
//   - the keyboard queue, BIOS style: one 16-bit word per key, scan code in
//     the high byte and character code in the low byte (0 for keys without
//     a character), plus a count of pending Break requests;
//   - the chain of running programs, innermost last, with what each is doing,
//     so that a test driver can wait until the innermost program waits for a
//     key.
#pragma once

#include <atomic>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace tavolin::platform {

inline constexpr int kTextRows = 25;
inline constexpr int kTextColumns = 80;
inline constexpr int kPixelWidth = 640;
inline constexpr int kPixelHeight = 350;
inline constexpr int kKeyQueueSize = 256;
inline constexpr int kMaxPrograms = 32;

// Name of the environment variable that carries the machine descriptor.
inline constexpr const char* kMachineFdVariable = "TAVOLIN_MACHINE_FD";

struct Cell {
  std::uint8_t character;
  std::uint8_t attribute;
};

// The shape of the cursor mark, as the BIOS sets it with its start and end
// scan lines.
enum class CursorShape : std::uint8_t {
  Underline,  // the usual input cursor: the bottom lines of the cell
  HalfBlock,  // insert mode: the lower half of the cell
};

enum class CursorVisibility : std::uint8_t { Hidden, Shown };

struct VideoState {
  Cell text[kTextRows][kTextColumns];
  std::uint8_t cursor_row;     // 1 to 25
  std::uint8_t cursor_column;  // 1 to columns
  CursorVisibility cursor_visibility;
  CursorShape cursor_shape;
  std::uint8_t display_mode;  // 0 text, 7 (320 x 200), 9 (640 x 350)
  std::uint8_t columns;       // text columns: 80 or 40
  std::uint8_t border_colour;
  std::uint8_t palette[16];  // EGA colour 0 to 63 of each attribute (graphics modes)
  std::uint8_t pixels[kPixelHeight][kPixelWidth];  // attribute of each pixel of the graphics page
};

enum class ProgramState : std::uint8_t {
  Running,
  WaitingForKey,    // polled the keyboard and found nothing
  WaitingForChild,  // inside a program start, waiting for the child to end
};

struct ProgramEntry {
  std::int32_t pid;
  ProgramState state;
  char name[31];
};

// How a key poll (INKEY$) that finds the keyboard empty goes on.
enum class KeyPolls : std::uint8_t {
  // At once, as on the PC: the program runs on. A program's timed delays
  // take their time.
  Free,
  // Set by the headless test driver: the poll holds, the program counting
  // as waiting for a key, until a key arrives or the driver lets polls
  // through (polls_let_through); timed delays pass at once. So a program
  // that draws while it polls (an animation that runs until a key) stands
  // still at each poll, to be looked at step by step.
  Stepped,
};

struct KeyQueue {
  std::uint16_t words[kKeyQueueSize];
  std::uint32_t head;  // next word to take
  std::uint32_t tail;  // next free place
};

struct MachineSegment {
  std::uint32_t magic;
  std::uint32_t layout_version;
  std::uint64_t size;
  alignas(16) unsigned char lock_storage[64];  // the process-shared robust mutex
  // Bumped (and woken) after every change of the video state.
  std::atomic<std::uint32_t> screen_generation;
  // Bumped (and woken) after every change of the keyboard queue, the break
  // count or the program chain.
  std::atomic<std::uint32_t> input_generation;
  VideoState video;
  KeyQueue keys;
  std::uint32_t break_requests;
  std::uint32_t bell_count;  // bell tones asked for; the display sounds them
  std::uint32_t program_count;
  ProgramEntry programs[kMaxPrograms];
  KeyPolls key_polls;
  std::uint32_t polls_let_through;  // empty polls that go on at once in KeyPolls::Stepped
};

class Machine {
 public:
  // Locked access to the segment. What a holder changes is seen by others
  // only as a whole, when the lock is released.
  class Lock {
   public:
    explicit Lock(Machine& machine);
    ~Lock();
    Lock(const Lock&) = delete;
    Lock& operator=(const Lock&) = delete;
    MachineSegment& operator*() const { return *segment_; }
    MachineSegment* operator->() const { return segment_; }
    // Marks the video state as changed: the display is woken at unlock.
    void ScreenChanged() { screen_changed_ = true; }
    // Marks the keyboard or the program chain as changed.
    void InputChanged() { input_changed_ = true; }

   private:
    Machine& machine_;
    MachineSegment* segment_;
    bool screen_changed_ = false;
    bool input_changed_ = false;
  };

  // A new machine: blank screen in attribute 7, cursor at row 1, column 1,
  // hidden, text mode of 80 columns, empty keyboard. The descriptor is
  // inherited by programs started later.
  static std::unique_ptr<Machine> Create();
  // The machine named by TAVOLIN_MACHINE_FD, when that names a valid machine
  // segment; otherwise nothing.
  static std::unique_ptr<Machine> AttachInherited();
  // Attaches to a machine by descriptor; nothing if it is not a machine segment.
  static std::unique_ptr<Machine> AttachDescriptor(int fd);

  ~Machine();
  Machine(const Machine&) = delete;
  Machine& operator=(const Machine&) = delete;

  int descriptor() const { return fd_; }
  // Sets TAVOLIN_MACHINE_FD in this process's environment, so that programs
  // started from here attach to this machine.
  void ExportToChildren() const;

  // Unlocked view for readers that only sample (the display reads under the
  // lock; tests use Lock too).
  MachineSegment& segment() { return *segment_; }

  // --- keyboard --------------------------------------------------------------
  // Appends a key word; false when the queue is full.
  bool PushKey(std::uint16_t word);
  // Asks the innermost program to stop, as Ctrl+Break does.
  void RequestBreak();

  // --- program chain ---------------------------------------------------------
  // Adds the calling process as the innermost program; returns its place.
  int RegisterProgram(std::string_view name);
  // Removes every program from `place` on (the caller's own entry when it
  // ends, or a child that died without removing itself).
  void TruncatePrograms(int place);
  // Sets the state of the program at `place` (no-op for place < 0).
  void SetProgramState(int place, ProgramState state);

  // --- waiting ---------------------------------------------------------------
  // Sleeps until a generation word differs from `seen` or the timeout passes.
  static void WaitForChange(const std::atomic<std::uint32_t>& word, std::uint32_t seen,
                            int timeout_ms);
  static void WakeAll(std::atomic<std::uint32_t>& word);

 private:
  Machine(int fd, MachineSegment* segment);
  void LockMutex();
  void UnlockMutex();

  int fd_;
  MachineSegment* segment_;
};

// Helpers on a locked segment, shared by the console and the driver.
inline bool KeyQueueEmpty(const MachineSegment& m) { return m.keys.head == m.keys.tail; }

}  // namespace tavolin::platform
