// The chain of running course programs: who runs, innermost last, and what
// each is doing.
//
// On DOS a program started with SHELL runs while its parent waits; the
// chain is that stack of programs. It lets a parent take off a child that
// died without leaving, and it is how a test driver knows the innermost
// program is waiting for the user (and so has shown its screen) without
// guessing with sleeps.
//
// The state of a program follows one rule, written here once
// (ProgramChain::NoteKeyboardLook): a program counts as waiting for a key
// only while it blocks on an empty keyboard or polls one again and again in
// a loop; it runs from the moment it finds a key or a Break. Starting a
// child makes it WaitingForChild until the child has ended.
//
// ProgramChain is a view on a locked machine; every change wakes the
// Keyboard word (the word a driver waits on).
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "machine/machine.h"

namespace tavolin::machine {

inline constexpr int kMaxPrograms = 32;

enum class ProgramState : std::uint8_t {
  Running,
  WaitingForKey,    // looks at the keyboard and finds nothing
  WaitingForChild,  // inside a program start, waiting for the child to end
};

// How a program looks at the keyboard.
enum class KeyWait {
  Blocking,  // sleeps until a key comes (INPUT, a pause)
  Polling,   // looks once and goes on (the first INKEY$ of a loop)
};

// What it found there.
enum class KeyboardFinding { Nothing, KeyOrBreak };

class ProgramChain {
 public:
  explicit ProgramChain(Machine::Lock& lock);

  // Adds the process `pid` as the innermost program, Running; its place in
  // the chain, or -1 when the chain is full.
  int Register(std::string_view name, std::int32_t pid);
  // Removes every program from `place` on: the caller's own entry when it
  // ends, or a child (and its children) that died without removing itself.
  void Truncate(int place);
  // Sets the state of the program at `place` (nothing for a place not in the
  // chain, such as -1).
  void SetState(int place, ProgramState state);
  // The rule above: the state of the program at `place` after it looked at
  // the keyboard in the way `wait` and found `finding`.
  void NoteKeyboardLook(int place, KeyWait wait, KeyboardFinding finding);

  // One more key poll (INKEY$) of the program at `place` found no key: an
  // animation that runs until a key polls once a step, so the count is its
  // number of steps, for whoever measures its pace. Nothing is woken.
  void CountEmptyPoll(int place);
  std::uint32_t EmptyPolls(int place) const;

  int Count() const;
  std::string Name(int place) const;
  std::int32_t Pid(int place) const;
  std::optional<ProgramState> State(int place) const;

 private:
  // Whether `place` is a place in the chain (not -1, not past its end).
  bool Holds(int place) const;

  Machine::Lock& lock_;
  detail::SegmentLayout& segment_;
};

// Whether the innermost program waits for a key with nothing left for it to
// take (no key, no Break, no poll let through): the moment a driver may look
// at the screen.
bool InnermostWaitsForKey(Machine::Lock& lock);

}  // namespace tavolin::machine
