#include "runtime/speaker.h"

#include <algorithm>
#include <array>
#include <chrono>
#include <cmath>
#include <optional>
#include <thread>

#include "machine/bell.h"
#include "machine/keyboard_buffer.h"

namespace tavolin {

using machine::kTimerRateHz;
using machine::SpeakerQueue;
using machine::SpeakerSegment;
using machine::SpeakerSound;

namespace {

// The PC waits in whole cycles of bit 7 of timer channel 0's low byte.
constexpr std::uint64_t kPeriodsPerWaitStep = 256;
constexpr double kLongestSoundTicks = 65535;
constexpr double kLongestSoundPeriods = kLongestSoundTicks * 65536;
constexpr std::uint32_t kLargestDivisor = 65535;
constexpr double kBellFrequencyHz = 800;
constexpr double kBellSeconds = 0.25;
constexpr int kHighestNoteNumber = 84;
constexpr int kHighestOctave = 6;
constexpr int kShortestNote = 1, kLongestNote = 64;
constexpr int kSlowestTempo = 32, kFastestTempo = 255;
// Digits beyond this are still read, the number stays here.
constexpr int kNumberCeiling = 1'000'000;

double Magnitude(double value) { return std::isnan(value) ? 0.0 : std::fabs(value); }

SpeakerSegment ToneOrSilence(std::uint32_t divisor, std::uint64_t periods) {
  return {periods, divisor, divisor == 0 ? SpeakerSound::Silence : SpeakerSound::Tone};
}

// Positions of the note letters C D E F G A B within an octave.
constexpr std::array<int, 7> kLetterPosition = {10, 12, 1, 3, 5, 6, 8};  // A..G

// Reads PLAY's music string from left to right.
class MusicReader {
  // P and N0; a note letter's sign may reach note number 0, which sounds.
  static constexpr int kPause = -1;

 public:
  MusicReader(std::string_view music, PlaySettings& settings)
      : music_(music.substr(0, music.find('\0'))), settings_(settings) {}

  std::vector<SpeakerSegment> Read() {
    while (position_ < music_.size()) Command(Upper(music_[position_++]));
    return std::move(segments_);
  }

 private:
  static char Upper(char c) { return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c; }

  void Command(char c) {
    if (c >= 'A' && c <= 'G') {
      const int note = 12 * settings_.octave + kLetterPosition[c - 'A'];
      NoteOrPause(note + Sign());
    } else if (c == 'P') {
      Sign();  // a sign here means nothing
      NoteOrPause(kPause);
    } else if (c == 'N') {
      const std::optional<int> number = Number();
      if (!number || *number > kHighestNoteNumber) return;
      const int sign = Sign();
      const int dots = Dots();
      Note(*number == 0 ? kPause : *number + sign, settings_.length, dots);
    } else if (c == 'O') {
      Set(settings_.octave, Number(), 0, kHighestOctave);
    } else if (c == 'L') {
      Set(settings_.length, Number(), kShortestNote, kLongestNote);
    } else if (c == 'T') {
      Set(settings_.tempo, Number(), kSlowestTempo, kFastestTempo);
    } else if (c == '<') {
      settings_.octave = std::max(settings_.octave - 1, 0);
    } else if (c == '>') {
      settings_.octave = std::min(settings_.octave + 1, kHighestOctave);
    } else if (c == 'M') {
      if (position_ < music_.size()) Mode(Upper(music_[position_++]));
    }
    // Anything else, blanks included, is skipped.
  }

  void Mode(char c) {
    if (c == 'N') settings_.articulation = Articulation::Normal;
    if (c == 'L') settings_.articulation = Articulation::Legato;
    if (c == 'S') settings_.articulation = Articulation::Staccato;
    // MF and MB: the music always plays in the foreground.
  }

  static void Set(int& setting, std::optional<int> number, int lowest, int highest) {
    if (number && *number >= lowest && *number <= highest) setting = *number;
  }

  // A note letter or P: its own length, then dots.
  void NoteOrPause(int note) {
    int length = settings_.length;
    Set(length, Number(), kShortestNote, kLongestNote);
    Note(note, length, Dots());
  }

  int Sign() {
    if (position_ >= music_.size()) return 0;
    const char c = music_[position_];
    if (c == '#' || c == '+') {
      ++position_;
      return 1;
    }
    if (c == '-') {
      ++position_;
      return -1;
    }
    return 0;
  }

  std::optional<int> Number() {
    std::optional<int> number;
    while (position_ < music_.size() && music_[position_] >= '0' && music_[position_] <= '9') {
      number = std::min(number.value_or(0) * 10 + (music_[position_] - '0'), kNumberCeiling);
      ++position_;
    }
    return number;
  }

  int Dots() {
    int dots = 0;
    while (position_ < music_.size() && music_[position_] == '.') {
      ++dots;
      ++position_;
    }
    return dots;
  }

  // A pause is silent for the whole note time. The note's time is 240 / (tempo x length)
  // seconds, times 1.5 for each dot; the articulation's share sounds.
  void Note(int note, int length, int dots) {
    const double note_periods =
        std::min(240.0 * kTimerRateHz / (settings_.tempo * length) * std::pow(1.5, std::min(dots, 64)),
                 kLongestSoundPeriods);
    double sounding = note_periods;
    if (settings_.articulation == Articulation::Normal) sounding = note_periods * 7 / 8;
    if (settings_.articulation == Articulation::Staccato) sounding = note_periods * 6 / 8;
    if (note == kPause) sounding = 0;
    const std::uint32_t divisor = note == kPause ? 0 : TimerDivisor(NoteFrequencyHz(note));
    const double start = ideal_end_;
    Append(divisor, start + sounding);
    Append(0, start + note_periods);
  }

  // Segments end where the exact note times end, rounded to a timer
  // period, so that a long melody does not drift.
  void Append(std::uint32_t divisor, double ideal_end) {
    const auto end = static_cast<std::uint64_t>(std::llround(ideal_end));
    if (end > emitted_end_) {
      segments_.push_back(ToneOrSilence(divisor, end - emitted_end_));
      emitted_end_ = end;
    }
    ideal_end_ = ideal_end;
  }

  std::string_view music_;
  PlaySettings& settings_;
  std::size_t position_ = 0;
  std::vector<SpeakerSegment> segments_;
  double ideal_end_ = 0;
  std::uint64_t emitted_end_ = 0;
};

double SegmentsSeconds(std::span<const SpeakerSegment> segments) {
  double periods = 0;
  for (const SpeakerSegment& segment : segments) periods += static_cast<double>(segment.duration_periods);
  return periods / kTimerRateHz;
}

}  // namespace

std::uint32_t TimerDivisor(double frequency_hz) {
  const double f = Magnitude(frequency_hz);
  if (!(f > 0) || std::isinf(f)) return 0;
  const double divisor = std::floor(kTimerRateHz / f);
  return divisor > kLargestDivisor ? 0 : static_cast<std::uint32_t>(divisor);
}

double NoteFrequencyHz(int note_number) { return 440.0 * std::exp2((note_number - 34) / 12.0); }

SpeakerSegment BellSegment() {
  return {static_cast<std::uint64_t>(std::llround(kBellSeconds * kTimerRateHz)),
          TimerDivisor(kBellFrequencyHz), SpeakerSound::Bell};
}

std::vector<SpeakerSegment> SoundSegments(double frequency_hz, double duration_ticks) {
  const double ticks = std::min(Magnitude(duration_ticks), kLongestSoundTicks);
  const auto steps = static_cast<std::uint64_t>(std::floor(ticks * 256));
  if (steps == 0) return {};
  return {ToneOrSilence(TimerDivisor(frequency_hz), steps * kPeriodsPerWaitStep)};
}

std::vector<SpeakerSegment> MusicSegments(std::string_view music, PlaySettings& settings) {
  return MusicReader(music, settings).Read();
}

void Speaker::Beep() {
  const SpeakerSegment bell = BellSegment();
  channel_.PlayAndWait({&bell, 1});
}

void Speaker::Sound(double frequency_hz, double duration_ticks) {
  channel_.PlayAndWait(SoundSegments(frequency_hz, duration_ticks));
}

void Speaker::Play(std::string_view music) { channel_.PlayAndWait(MusicSegments(music, settings_)); }

// --- the machine's speaker queue ------------------------------------------------

namespace {

using Clock = std::chrono::steady_clock;

// How long past its sound's end a program waits for a speaker output that
// has stopped reporting (a device that hangs) before it gives the sound up.
constexpr std::chrono::seconds kOutputGraceTime{3};
// A waiting program looks whether the speaker output still lives, and
// whether Break was pressed, this often.
constexpr int kOutputCheckMs = 50;

Clock::time_point After(Clock::time_point start, double seconds) {
  return start + std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(seconds));
}

}  // namespace

void MachineSpeakerChannel::PlayAndWait(std::span<const SpeakerSegment> segments) {
  if (segments.empty()) return;
  const Clock::time_point start = Clock::now();
  const Clock::time_point sound_end = After(start, SegmentsSeconds(segments));
  std::size_t next = 0;
  std::uint64_t last = 0;
  for (;;) {
    bool output_present = false;
    bool all_heard = false;
    std::uint32_t heard_seen = 0;
    {
      machine::Machine::Lock m(machine_);
      SpeakerQueue queue(m);
      heard_seen = machine_.Generation(machine::WakeWord::SpeakerHeard);
      output_present = queue.OutputPresent();
      // Break cuts the sound short, as it stops BASIC's SOUND and PLAY;
      // the request stays for the program, which ends at its next look at
      // the keyboard.
      if (machine::KeyboardBuffer(m).BreakPending()) {
        queue.Flush();
        return;
      }
      if (output_present) {
        for (; next < segments.size(); ++next) {
          const std::optional<std::uint64_t> sequence = queue.Push(segments[next]);
          if (!sequence) break;
          last = *sequence;
        }
        all_heard = next == segments.size() && queue.Heard() >= last;
        if (!all_heard && Clock::now() > sound_end + kOutputGraceTime) {
          queue.Flush();
          all_heard = true;
        }
      } else {
        // No speaker output: the sound is timed here, and a bell rings the
        // terminal's bell through the display.
        for (; next < segments.size(); ++next) {
          if (segments[next].sound == SpeakerSound::Bell) machine::Bell(m).Ring();
        }
      }
    }
    if (!output_present) {
      if (Clock::now() >= sound_end) return;
      std::this_thread::sleep_until(std::min(sound_end, Clock::now() + std::chrono::milliseconds(kOutputCheckMs)));
      continue;
    }
    if (all_heard) return;
    const auto until_give_up = std::chrono::duration_cast<std::chrono::milliseconds>(
        sound_end + kOutputGraceTime - Clock::now());
    const int timeout_ms = static_cast<int>(
        std::clamp<std::int64_t>(until_give_up.count() + 1, 1, kOutputCheckMs));
    machine_.WaitForChange(machine::WakeWord::SpeakerHeard, heard_seen, timeout_ms);
  }
}

}  // namespace tavolin
