// The speaker: BEEP, SOUND and PLAY as the PC's BASIC made them.
//
// On the PC the tone is the square wave of timer channel 2, whose rate is
// 1193182 Hz divided by a whole-number divisor, and the program waits in
// steps of 256 timer periods (1/256 clock tick). The Speaker keeps that
// model: every statement becomes a run of segments (a tone of one divisor,
// or a silence, each with its length in timer periods) that go to a
// SpeakerChannel, which plays them and returns when they have been heard.
// All three statements play in the foreground.
//
// PLAY's music language: note letters A to G with "#"/"+" or "-", a length
// and dots; P (pause); N (note number 0 to 84); O, L, T; "<" and ">"; MN,
// ML, MS (and MF, MB, which change nothing). Letters count as capitals,
// anything else is skipped, and a character with code 0 ends the string.
// PlaySettings last from one PLAY to the next while the program runs.
//
// Values outside the ranges never fail, hang or divide by zero:
//   - a frequency the timer cannot make (below 18.21 Hz, 0 included, or
//     above 1193182 Hz) is a silence of the tone's length; negative values
//     count by their absolute value; a SOUND lasts at most 65535 ticks;
//   - O, L, T or N with no digits or with a number outside its range
//     (O above 6, L outside 1 to 64, T outside 32 to 255, N above 84)
//     change nothing and play nothing; a note's own length outside 1 to 64
//     is left out and the current length used;
//   - a sign that takes a note outside 1 to 84 ("C-" in octave 0, "B+" in
//     octave 6) plays the semitone below or above all the same (61.74 Hz,
//     8372.02 Hz); a sign directly after P is skipped;
//   - a note lasts at most as long as the longest SOUND, however many dots.
#pragma once

#include <cstdint>
#include <span>
#include <string_view>
#include <vector>

#include "machine/speaker_queue.h"
#include "machine/machine.h"

namespace tavolin {

enum class Articulation { Normal, Legato, Staccato };

struct PlaySettings {
  int octave = 4;    // 0 to 6
  int length = 4;    // 1 whole note, 4 quarter, ... 64
  int tempo = 120;   // quarter notes per minute, 32 to 255
  Articulation articulation = Articulation::Normal;

  bool operator==(const PlaySettings&) const = default;
};

// Where a Speaker's segments are played.
class SpeakerChannel {
 public:
  virtual ~SpeakerChannel() = default;
  // Plays the segments one after another; returns when the last has been
  // heard (at once for none).
  virtual void PlayAndWait(std::span<const machine::SpeakerSegment> segments) = 0;
};

class Speaker {
 public:
  explicit Speaker(SpeakerChannel& channel) : channel_(channel) {}

  // The bell: 800 Hz for a quarter of a second.
  void Beep();
  void Sound(double frequency_hz, double duration_ticks);
  void Play(std::string_view music);
  const PlaySettings& settings() const { return settings_; }

 private:
  SpeakerChannel& channel_;
  PlaySettings settings_;
};

// --- the segments of each statement ----------------------------------------------
inline constexpr double kTicksPerSecond = machine::kTimerRateHz / 65536.0;
// The timer divisor of a frequency: the whole part of 1193182 / |f|; 0 (a
// silence) when the timer's 16 bits cannot hold it.
std::uint32_t TimerDivisor(double frequency_hz);
// The frequency of a PLAY note number: 440 Hz at 34, twelve semitones an
// octave (equal temperament).
double NoteFrequencyHz(int note_number);
machine::SpeakerSegment BellSegment();
std::vector<machine::SpeakerSegment> SoundSegments(double frequency_hz, double duration_ticks);
// Reads a music string, changing `settings` as it says.
std::vector<machine::SpeakerSegment> MusicSegments(std::string_view music, PlaySettings& settings);

// The channel through the machine's speaker queue to the speaker output of
// the process that owns the display. Where no speaker output takes the
// segments, the channel times them itself in silence, and a bell rings the
// terminal's bell through the display. Keys typed meanwhile wait for the
// program's next input; a Break cuts the sound short (as it stops BASIC's
// SOUND and PLAY) and stays for the program to take.
class MachineSpeakerChannel final : public SpeakerChannel {
 public:
  explicit MachineSpeakerChannel(machine::Machine& machine) : machine_(machine) {}
  void PlayAndWait(std::span<const machine::SpeakerSegment> segments) override;

 private:
  machine::Machine& machine_;
};

}  // namespace tavolin
