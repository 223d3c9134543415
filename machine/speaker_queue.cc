#include "machine/speaker_queue.h"

#include <signal.h>

#include <cerrno>

#include "machine/segment_layout.h"

namespace tavolin::machine {

SpeakerQueue::SpeakerQueue(Machine::Lock& lock) : lock_(lock), state_(lock.layout().speaker) {}

std::optional<std::uint64_t> SpeakerQueue::Push(const SpeakerSegment& segment) {
  if (state_.queued - state_.taken >= kSpeakerQueueSize) return std::nullopt;
  state_.ring[state_.queued % kSpeakerQueueSize] = segment;
  ++state_.queued;
  lock_.Wake(WakeWord::SpeakerQueue);
  return state_.queued;
}

std::uint64_t SpeakerQueue::Heard() const { return state_.heard; }

bool SpeakerQueue::OutputPresent() const {
  // An output whose process died (killed with its display) takes nothing.
  return state_.output_pid > 0 && (kill(state_.output_pid, 0) == 0 || errno == EPERM);
}

void SpeakerQueue::Flush() {
  state_.taken = state_.queued;
  state_.heard = state_.queued;
  lock_.Wake(WakeWord::SpeakerQueue);
  lock_.Wake(WakeWord::SpeakerHeard);
}

void SpeakerQueue::AttachOutput(std::int32_t pid) { state_.output_pid = pid; }

void SpeakerQueue::DetachOutput() {
  state_.output_pid = 0;
  Flush();
}

std::optional<std::pair<std::uint64_t, SpeakerSegment>> SpeakerQueue::Take() {
  if (state_.taken == state_.queued) return std::nullopt;
  const SpeakerSegment segment = state_.ring[state_.taken % kSpeakerQueueSize];
  ++state_.taken;
  return std::pair{state_.taken, segment};
}

void SpeakerQueue::MarkHeard(std::uint64_t sequence) {
  if (sequence <= state_.heard || sequence > state_.taken) return;
  state_.heard = sequence;
  lock_.Wake(WakeWord::SpeakerHeard);
}

}  // namespace tavolin::machine
