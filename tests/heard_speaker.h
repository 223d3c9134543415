// A speaker heard through a WAV file: a machine of its own whose speaker
// output writes every sample into a file, and what the file must hold. A
// table of cases takes a fresh rig per case, so each case is heard from
// sample 0. Lengths are exact in samples (48 kHz: a quarter note at tempo
// 120 is 24000 samples), frequencies are measured from the samples.
#pragma once

#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <string>
#include <vector>

#include "frontend/audio/speaker_output.h"
#include "machine/machine.h"
#include "machine/speaker_queue.h"
#include "runtime/speaker.h"
#include "tests/sound_check.h"

namespace tavolin::testing {

// What a call should sound like: a tone (frequency, samples) or a silence
// (frequency 0, samples).
struct Expected {
  double frequency_hz;
  std::size_t samples;
};
inline constexpr double kSilence = 0;
inline constexpr double kTooShortToMeasure = -1;  // a tone, of less than a cycle

// A quarter note at tempo 120 in the normal articulation: 7/8 of 0.5 s.
inline std::vector<Expected> Quarter(double frequency_hz) { return {{frequency_hz, 21000}, {kSilence, 3000}}; }

// Notes (each its tone and silence) one after another.
inline std::vector<Expected> Notes(std::initializer_list<std::vector<Expected>> notes) {
  std::vector<Expected> all;
  for (const auto& note : notes) all.insert(all.end(), note.begin(), note.end());
  return all;
}

// Quarter notes at tempo 120, one after another.
inline std::vector<Expected> Quarters(std::initializer_list<double> frequencies_hz) {
  std::vector<Expected> notes;
  for (const double frequency_hz : frequencies_hz) {
    for (const Expected& piece : Quarter(frequency_hz)) notes.push_back(piece);
  }
  return notes;
}

// Eighth notes at tempo 90, each sounding 7/24 s and silent 1/24 s (7/8 and
// 1/8 of 16000 samples).
inline std::vector<Expected> Eighths(std::initializer_list<double> frequencies_hz) {
  std::vector<Expected> notes;
  for (const double frequency_hz : frequencies_hz) {
    notes.push_back({frequency_hz, 14000});
    notes.push_back({kSilence, 2000});
  }
  return notes;
}

// PLAY's C, D, E, F and G of octave 3 (O3).
inline constexpr double kC3 = 523.25, kD3 = 587.33, kE3 = 659.26, kF3 = 698.46, kG3 = 783.99;

// Lesson 8's melody, "MB T90 L8 O3 CCDCFE CCDCGF": twelve eighth notes at
// tempo 90, four seconds in all.
inline std::vector<Expected> LessonEightsMelody() {
  return Eighths({kC3, kC3, kD3, kC3, kF3, kE3, kC3, kC3, kD3, kC3, kG3, kF3});
}

inline void ExpectSound(const std::vector<SoundPiece>& heard, const std::vector<Expected>& expected,
                        double tolerance = 0.005) {
  ASSERT_EQ(heard.size(), expected.size()) << Describe(heard);
  for (std::size_t i = 0; i < expected.size(); ++i) {
    SCOPED_TRACE("piece " + std::to_string(i) + " of " + Describe(heard));
    EXPECT_EQ(heard[i].tone, expected[i].frequency_hz != kSilence);
    EXPECT_EQ(heard[i].length, expected[i].samples);
    if (expected[i].frequency_hz > 0) {
      EXPECT_NEAR(heard[i].frequency_hz, expected[i].frequency_hz, expected[i].frequency_hz * tolerance);
    }
  }
}

// Sleeps on the queue's SpeakerHeard word until everything queued has been
// heard; false when that has not happened within `limit`.
inline bool WaitUntilAllHeard(machine::Machine& machine, std::chrono::seconds limit = std::chrono::seconds(20)) {
  const auto give_up = std::chrono::steady_clock::now() + limit;
  for (;;) {
    std::uint32_t seen = 0;
    {
      machine::Machine::Lock m(machine);
      machine::SpeakerQueue queue(m);
      if (queue.Heard() == queue.Queued()) return true;
      seen = machine.Generation(machine::WakeWord::SpeakerHeard);
    }
    if (std::chrono::steady_clock::now() > give_up) return false;
    machine.WaitForChange(machine::WakeWord::SpeakerHeard, seen, 100);
  }
}

struct HeardSpeaker {
  explicit HeardSpeaker(SpeakerRules rules = SpeakerRules::Course) : speaker(channel, rules) {}

  // What the file holds once everything queued, background music too, has
  // been heard.
  std::vector<SoundPiece> Heard() {
    EXPECT_TRUE(WaitUntilAllHeard(*machine)) << "the speaker output never heard the queue out";
    return Pieces(ReadWav(wav.path()));
  }

  TempWav wav;
  std::unique_ptr<machine::Machine> machine = machine::Machine::Create();
  std::unique_ptr<audio::SpeakerOutput> output =
      audio::SpeakerOutput::Start(*machine, {audio::SoundTarget::WavFile, wav.path(), audio::WavPace::AsMade}, nullptr);
  MachineSpeakerChannel channel{*machine};
  Speaker speaker;
};

}  // namespace tavolin::testing
