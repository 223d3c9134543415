// The speaker queue: the PC speaker's tones on their way from a course
// program to the sound device.
//
// On a PC the program itself switches timer channel 2's square wave on and
// off and counts the time. Here the program only describes the sound: a run
// of segments, each a tone of one timer divisor (the frequency is the timer
// rate 1193182 Hz divided by it) or a silence, with its length in timer
// periods (1/1193182 s). It appends them to this queue in the machine
// segment and sleeps until the speaker output, in the process that owns the
// display, reports them heard. So a SOUND or PLAY returns when its sound has
// ended, as the PC's did, while the sound device belongs to one process.
//
// Sequence numbers count the segments queued since the machine was made:
// queued, taken (by the speaker output) and heard (played to their end) only
// grow. A program whose sound must stop early
// (it ends, or the speaker output goes) flushes the queue: what is not yet
// heard is dropped and counts as heard.
//
// SpeakerQueue is a view on a locked machine. Queuing wakes the
// SpeakerQueue word (the speaker output sleeps on it), hearing the
// SpeakerHeard word (a waiting program sleeps on it), when the lock is
// released.
#pragma once

#include <cstdint>
#include <optional>
#include <utility>

#include "machine/machine.h"

namespace tavolin::machine {

// The PC timer's input clock: channel 2's square wave has this rate divided
// by its divisor.
inline constexpr std::uint32_t kTimerRateHz = 1193182;
inline constexpr int kSpeakerQueueSize = 1024;

enum class SpeakerSound : std::uint8_t {
  Silence,
  Tone,
  Bell,  // the bell's tone: where no sound device plays it, the terminal bell rings
};

struct SpeakerSegment {
  std::uint64_t duration_periods;  // in timer periods
  std::uint32_t divisor;           // of a tone or bell; 0 for a silence
  SpeakerSound sound;
};

// The queue's state in the machine segment (segment_layout.h).
struct SpeakerQueueState {
  std::uint64_t queued;
  std::uint64_t taken;
  std::uint64_t heard;
  std::int32_t output_pid;  // the process whose speaker output takes segments; 0 for none
  SpeakerSegment ring[kSpeakerQueueSize];
};

class SpeakerQueue {
 public:
  explicit SpeakerQueue(Machine::Lock& lock);

  // --- for programs ----------------------------------------------------------
  // Appends a segment (the speaker output is woken); its sequence number, or
  // nothing when the ring is full.
  std::optional<std::uint64_t> Push(const SpeakerSegment& segment);
  std::uint64_t Heard() const;
  // Whether a speaker output in a living process takes the segments; where
  // none does, a program times its sound itself.
  bool OutputPresent() const;
  // Drops every segment not yet heard; all count as heard.
  void Flush();

  // --- for the speaker output --------------------------------------------------
  void AttachOutput(std::int32_t pid);
  // The output goes: what was queued counts as heard.
  void DetachOutput();
  // The next segment not yet taken, with its sequence number.
  std::optional<std::pair<std::uint64_t, SpeakerSegment>> Take();
  // Every segment up to `sequence` has been heard (waiting programs are woken).
  void MarkHeard(std::uint64_t sequence);

 private:
  Machine::Lock& lock_;
  SpeakerQueueState& state_;
};

}  // namespace tavolin::machine
