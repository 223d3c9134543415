/*
 * Keeps the screen, the key queue, break requests and the list of programs in one block of shared
 * memory that several processes map at once. Create makes the block as a sealed memfd;
 * ExportToChildren, called before a child is started, passes its descriptor number through the
 * environment, and AttachInherited in the child maps the same memory after checking it. The
 * methods that change keys, breaks or programs do so under Lock, which holds a mutex shared
 * between the processes. Marking a change on the Lock raises a generation counter at release, and
 * WaitForChange sleeps on such a counter.
 */
#include "platform/machine.h"

#include <errno.h>
#include <fcntl.h>
#include <linux/futex.h>
#include <pthread.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <time.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <new>
#include <stdexcept>
#include <string>

namespace tavolin::platform {
namespace {

constexpr std::uint32_t kMagic = 0x54415631;  // "TAV1"
constexpr std::uint32_t kLayoutVersion = 2;

// The mutex is built in raw bytes of the segment, so it has to fit there. The kernel's futex call
// reads a plain 32-bit word, so the atomic may hold nothing besides its value.
static_assert(sizeof(pthread_mutex_t) <= sizeof(MachineSegment::lock_storage));
static_assert(std::atomic<std::uint32_t>::is_always_lock_free);
static_assert(sizeof(std::atomic<std::uint32_t>) == sizeof(std::uint32_t));

pthread_mutex_t* MutexOf(MachineSegment* segment) {
  return reinterpret_cast<pthread_mutex_t*>(segment->lock_storage);
}

// `value` depends on `op`: for FUTEX_WAIT it is the value the word must still have, for FUTEX_WAKE
// the number of waiters to wake.
long Futex(const std::atomic<std::uint32_t>* word, int op, std::uint32_t value,
           const struct timespec* timeout) {
  // Not FUTEX_PRIVATE_FLAG: the word is shared between processes.
  return syscall(SYS_futex, reinterpret_cast<const std::uint32_t*>(word), op, value, timeout,
                 nullptr, 0);
}

void InitialiseSegment(MachineSegment* m) {
  // The memory of a fresh memfd is zero; set what is not.
  m->magic = kMagic;
  m->layout_version = kLayoutVersion;
  m->size = sizeof(MachineSegment);
  pthread_mutexattr_t attributes;
  pthread_mutexattr_init(&attributes);
  // By default a mutex works within one process only. Robust makes the next locker get EOWNERDEAD
  // when a holder has died, instead of waiting forever; LockMutex relies on that.
  pthread_mutexattr_setpshared(&attributes, PTHREAD_PROCESS_SHARED);
  pthread_mutexattr_setrobust(&attributes, PTHREAD_MUTEX_ROBUST);
  pthread_mutex_init(MutexOf(m), &attributes);
  pthread_mutexattr_destroy(&attributes);
  new (&m->screen_generation) std::atomic<std::uint32_t>(0);
  new (&m->input_generation) std::atomic<std::uint32_t>(0);
  VideoState& v = m->video;
  for (auto& row : v.text) {
    for (Cell& cell : row) cell = Cell{' ', 7};
  }
  v.cursor_row = 1;
  v.cursor_column = 1;
  v.cursor_visibility = CursorVisibility::Hidden;
  v.cursor_shape = CursorShape::Underline;
  v.display_mode = 0;
  v.columns = kTextColumns;
}

}  // namespace

std::unique_ptr<Machine> Machine::Create() {
  const int fd = memfd_create("tavolin-machine", MFD_ALLOW_SEALING);
  if (fd < 0) throw std::runtime_error("memfd_create failed");
  // The size must be set before the seals go on: F_SEAL_GROW would refuse to enlarge the empty
  // file.
  if (ftruncate(fd, sizeof(MachineSegment)) != 0) {
    close(fd);
    throw std::runtime_error("cannot size the machine segment");
  }
  // Nobody may resize the segment under the others' mappings.
  fcntl(fd, F_ADD_SEALS, F_SEAL_SHRINK | F_SEAL_GROW | F_SEAL_SEAL);
  void* memory = mmap(nullptr, sizeof(MachineSegment), PROT_READ | PROT_WRITE, MAP_SHARED, fd, 0);
  if (memory == MAP_FAILED) {
    close(fd);
    throw std::runtime_error("cannot map the machine segment");
  }
  auto* segment = static_cast<MachineSegment*>(memory);
  InitialiseSegment(segment);
  return std::unique_ptr<Machine>(new Machine(fd, segment));
}

// Returns null when the descriptor is no machine of this layout, and then leaves `fd` open for the
// caller. On success the Machine owns `fd` and closes it. The size is checked before mapping,
// because touching pages past a file's end raises SIGBUS.
std::unique_ptr<Machine> Machine::AttachDescriptor(int fd) {
  struct stat status {};
  if (fd < 0 || fstat(fd, &status) != 0 || !S_ISREG(status.st_mode) ||
      status.st_size != static_cast<off_t>(sizeof(MachineSegment))) {
    return nullptr;
  }
  // Only a sealed memfd: a file of the same size that happens to sit at that
  // descriptor number is not a machine.
  const int seals = fcntl(fd, F_GET_SEALS);
  if (seals < 0 || (seals & (F_SEAL_SHRINK | F_SEAL_GROW)) != (F_SEAL_SHRINK | F_SEAL_GROW)) {
    return nullptr;
  }
  void* memory = mmap(nullptr, sizeof(MachineSegment), PROT_READ | PROT_WRITE, MAP_SHARED, fd, 0);
  if (memory == MAP_FAILED) return nullptr;
  auto* segment = static_cast<MachineSegment*>(memory);
  if (segment->magic != kMagic || segment->layout_version != kLayoutVersion ||
      segment->size != sizeof(MachineSegment)) {
    munmap(memory, sizeof(MachineSegment));
    return nullptr;
  }
  return std::unique_ptr<Machine>(new Machine(fd, segment));
}

std::unique_ptr<Machine> Machine::AttachInherited() {
  const char* value = std::getenv(kMachineFdVariable);
  if (value == nullptr || *value == '\0') return nullptr;
  char* end = nullptr;
  const long fd = std::strtol(value, &end, 10);
  // Rejects "12x", where strtol stops at the x; the upper bound keeps the cast to int from losing
  // anything.
  if (*end != '\0' || fd < 0 || fd > 1 << 20) return nullptr;
  return AttachDescriptor(static_cast<int>(fd));
}

Machine::Machine(int fd, MachineSegment* segment) : fd_(fd), segment_(segment) {}

// Gives up this process's view only. The mutex is not destroyed, since other processes may still
// be using the segment.
Machine::~Machine() {
  munmap(segment_, sizeof(MachineSegment));
  close(fd_);
}

void Machine::ExportToChildren() const {
  // The descriptor must survive exec.
  const int flags = fcntl(fd_, F_GETFD);
  if (flags >= 0) fcntl(fd_, F_SETFD, flags & ~FD_CLOEXEC);
  setenv(kMachineFdVariable, std::to_string(fd_).c_str(), 1);
}

void Machine::LockMutex() {
  const int result = pthread_mutex_lock(MutexOf(segment_));
  if (result == EOWNERDEAD) {
    // The holder died mid-update. Cells may be half-written, which shows as
    // at most a wrong character; the structure itself stays valid.
    pthread_mutex_consistent(MutexOf(segment_));
  }
}

void Machine::UnlockMutex() { pthread_mutex_unlock(MutexOf(segment_)); }

Machine::Lock::Lock(Machine& machine) : machine_(machine), segment_(machine.segment_) {
  machine_.LockMutex();
}

// Unlocks first, so that a woken process does not run straight into the held mutex. The counter
// rises before the wake: a waiter just about to sleep then finds the value changed and returns at
// once.
Machine::Lock::~Lock() {
  machine_.UnlockMutex();
  if (screen_changed_) {
    segment_->screen_generation.fetch_add(1, std::memory_order_release);
    WakeAll(segment_->screen_generation);
  }
  if (input_changed_) {
    segment_->input_generation.fetch_add(1, std::memory_order_release);
    WakeAll(segment_->input_generation);
  }
}

bool Machine::PushKey(std::uint16_t word) {
  Lock m(*this);
  KeyQueue& q = m->keys;
  if (q.tail - q.head >= kKeyQueueSize) return false;
  // `head` and `tail` run on without being wrapped, so their difference is the number of waiting
  // keys; only the index is reduced. With a size of 16, a tail of 18 would write slot 2.
  q.words[q.tail % kKeyQueueSize] = word;
  ++q.tail;
  m.InputChanged();
  return true;
}

void Machine::RequestBreak() {
  Lock m(*this);
  // A count apart from the key queue, so a break gets through even when the queue is full.
  ++m->break_requests;
  m.InputChanged();
}

// Returns the program's index, or -1 when the table is full. TruncatePrograms and SetProgramState
// ignore a negative place, so the result can be handed to them unchecked.
int Machine::RegisterProgram(std::string_view name) {
  Lock m(*this);
  if (m->program_count >= kMaxPrograms) return -1;
  const int place = static_cast<int>(m->program_count++);
  ProgramEntry& entry = m->programs[place];
  entry.pid = static_cast<std::int32_t>(getpid());
  entry.state = ProgramState::Running;
  const std::size_t length = std::min(name.size(), sizeof(entry.name) - 1);
  std::memcpy(entry.name, name.data(), length);
  entry.name[length] = '\0';
  m.InputChanged();
  return place;
}

// Drops the entry at `place` and those after it by lowering the count: with 3 programs, place 1
// leaves only entry 0.
void Machine::TruncatePrograms(int place) {
  if (place < 0) return;
  Lock m(*this);
  if (m->program_count > static_cast<std::uint32_t>(place)) {
    m->program_count = static_cast<std::uint32_t>(place);
    m.InputChanged();
  }
}

void Machine::SetProgramState(int place, ProgramState state) {
  if (place < 0) return;
  Lock m(*this);
  // Waiters are woken only by a real change of state; a place already cut off by TruncatePrograms
  // is ignored.
  if (static_cast<std::uint32_t>(place) < m->program_count && m->programs[place].state != state) {
    m->programs[place].state = state;
    m.InputChanged();
  }
}

// `seen` must be read before the caller looks at the shared state; a change made in between then
// ends the wait at once. The return does not tell a change from a timeout or a signal, so the
// caller has to look again. 1500 ms becomes 1 s and 500000000 ns.
void Machine::WaitForChange(const std::atomic<std::uint32_t>& word, std::uint32_t seen,
                            int timeout_ms) {
  struct timespec timeout {};
  timeout.tv_sec = timeout_ms / 1000;
  timeout.tv_nsec = static_cast<long>(timeout_ms % 1000) * 1000000L;
  Futex(&word, FUTEX_WAIT, seen, &timeout);
}

void Machine::WakeAll(std::atomic<std::uint32_t>& word) {
  Futex(&word, FUTEX_WAKE, INT32_MAX, nullptr);
}

}  // namespace tavolin::platform
