#include "machine/program_chain.h"

#include <algorithm>
#include <cstring>

#include "machine/segment_layout.h"

namespace tavolin::machine {

ProgramChain::ProgramChain(Machine::Lock& lock) : lock_(lock), segment_(lock.layout()) {}

int ProgramChain::Register(std::string_view name, std::int32_t pid) {
  detail::ChainState& chain = segment_.chain;
  if (chain.count >= kMaxPrograms) return -1;
  const int place = static_cast<int>(chain.count++);
  detail::ProgramEntry& entry = chain.programs[place];
  entry.pid = pid;
  entry.state = ProgramState::Running;
  entry.empty_polls = 0;
  const std::size_t length = std::min(name.size(), sizeof(entry.name) - 1);
  std::memcpy(entry.name, name.data(), length);
  entry.name[length] = '\0';
  lock_.Wake(WakeWord::Keyboard);
  return place;
}

void ProgramChain::Truncate(int place) {
  if (place < 0) return;
  detail::ChainState& chain = segment_.chain;
  if (chain.count > static_cast<std::uint32_t>(place)) {
    chain.count = static_cast<std::uint32_t>(place);
    lock_.Wake(WakeWord::Keyboard);
  }
}

void ProgramChain::SetState(int place, ProgramState state) {
  if (!Holds(place)) return;
  detail::ProgramEntry& entry = segment_.chain.programs[place];
  if (entry.state == state) return;
  entry.state = state;
  lock_.Wake(WakeWord::Keyboard);
}

void ProgramChain::NoteKeyboardLook(int place, KeyWait wait, KeyboardFinding finding) {
  const bool waits = finding == KeyboardFinding::Nothing && wait == KeyWait::Blocking;
  SetState(place, waits ? ProgramState::WaitingForKey : ProgramState::Running);
}

int ProgramChain::Count() const { return static_cast<int>(segment_.chain.count); }

bool ProgramChain::Holds(int place) const { return place >= 0 && place < Count(); }

std::string ProgramChain::Name(int place) const {
  if (!Holds(place)) return {};
  const char* name = segment_.chain.programs[place].name;
  return std::string(name, strnlen(name, sizeof(segment_.chain.programs[place].name)));
}

std::int32_t ProgramChain::Pid(int place) const {
  return Holds(place) ? segment_.chain.programs[place].pid : -1;
}

void ProgramChain::CountEmptyPoll(int place) {
  if (Holds(place)) ++segment_.chain.programs[place].empty_polls;
}

std::uint32_t ProgramChain::EmptyPolls(int place) const {
  return Holds(place) ? segment_.chain.programs[place].empty_polls : 0;
}

std::optional<ProgramState> ProgramChain::State(int place) const {
  if (!Holds(place)) return std::nullopt;
  return segment_.chain.programs[place].state;
}

bool InnermostWaitsForKey(Machine::Lock& lock) {
  const KeyboardBuffer keyboard(lock);
  const ProgramChain chain(lock);
  if (!keyboard.Empty() || keyboard.BreakPending() || keyboard.PollsLetThrough()) return false;
  return chain.State(chain.Count() - 1) == ProgramState::WaitingForKey;
}

}  // namespace tavolin::machine
