#include "runtime/music_language.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "runtime/speaker.h"
#include "runtime/text.h"

namespace tavolin {

using machine::kTimerRateHz;
using machine::NoteMark;
using machine::SpeakerSegment;
using machine::SpeakerSound;

namespace {

constexpr int kHighestNoteNumber = 84;
constexpr int kHighestOctave = 6;
constexpr int kShortestNote = 1, kLongestNote = 64;
constexpr int kSlowestTempo = 32, kFastestTempo = 255;
// Digits beyond this are still read, the number stays here.
constexpr long kNumberCeiling = 1'000'000;
constexpr double kLongestNotePeriods = kLongestSoundTicks * 65536;

// Positions of the note letters C D E F G A B within an octave.
constexpr std::array<int, 7> kLetterPosition = {10, 12, 1, 3, 5, 6, 8};  // A..G

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// One music string being read (X reads another with a cursor of its own).
struct Cursor {
  std::string_view text;
  std::size_t position = 0;

  bool AtEnd() const { return position >= text.size(); }
  char Here() const { return text[position]; }
};

using Outcome = std::optional<SoundError>;
constexpr Outcome kIllegal = SoundError::IllegalFunctionCall;

class MusicReader {
  // P and N0; a note letter's sign may reach note number 0, which sounds
  // under the course rules.
  static constexpr int kPause = -1;

 public:
  MusicReader(PlaySettings& settings, SpeakerRules rules, MacroVariables* variables, MusicSink& sink)
      : settings_(settings), rules_(rules), variables_(variables), sink_(sink) {}

  Outcome Read(std::string_view music) {
    // GW-BASIC's strings may hold VARPTR$'s bytes, a 0 among them.
    const std::string_view text = rules_ == SpeakerRules::Course ? music.substr(0, music.find('\0')) : music;
    return ReadString(text, 0);
  }

 private:
  bool Gw() const { return rules_ == SpeakerRules::GwBasic; }

  Outcome ReadString(std::string_view text, int depth) {
    Cursor cursor{text};
    while (!stopped_) {
      // GW-BASIC skips blanks and the ";" between commands.
      while (Gw() && !cursor.AtEnd() && (cursor.Here() == ' ' || cursor.Here() == ';')) ++cursor.position;
      if (cursor.AtEnd()) return std::nullopt;
      const char c = AsciiCapital(cursor.text[cursor.position++]);
      if (const Outcome error = Gw() ? GwCommand(cursor, c, depth) : CourseCommand(cursor, c)) return error;
    }
    return std::nullopt;
  }

  // --- the course's rules -------------------------------------------------------

  Outcome CourseCommand(Cursor& cursor, char c) {
    if (c >= 'A' && c <= 'G') {
      const int note = 12 * settings_.octave + kLetterPosition[c - 'A'];
      CourseNoteOrPause(cursor, note + Sign(cursor));
    } else if (c == 'P') {
      Sign(cursor);  // a sign here means nothing
      CourseNoteOrPause(cursor, kPause);
    } else if (c == 'N') {
      const std::optional<long> number = Digits(cursor);
      if (!number || *number > kHighestNoteNumber) return std::nullopt;
      const int sign = Sign(cursor);
      const int dots = Dots(cursor);
      Note(*number == 0 ? kPause : static_cast<int>(*number) + sign, settings_.length, dots);
    } else if (c == 'O') {
      Set(settings_.octave, Digits(cursor), 0, kHighestOctave);
    } else if (c == 'L') {
      Set(settings_.length, Digits(cursor), kShortestNote, kLongestNote);
    } else if (c == 'T') {
      Set(settings_.tempo, Digits(cursor), kSlowestTempo, kFastestTempo);
    } else if (c == '<' || c == '>') {
      Octave(c);
    } else if (c == 'M') {
      if (!cursor.AtEnd()) Mode(AsciiCapital(cursor.text[cursor.position++]));
    }
    // Anything else, blanks included, is skipped.
    return std::nullopt;
  }

  static void Set(int& setting, std::optional<long> number, int lowest, int highest) {
    if (number && *number >= lowest && *number <= highest) setting = static_cast<int>(*number);
  }

  // A note letter or P: its own length, then dots.
  void CourseNoteOrPause(Cursor& cursor, int note) {
    int length = settings_.length;
    Set(length, Digits(cursor), kShortestNote, kLongestNote);
    Note(note, length, Dots(cursor));
  }

  // --- GW-BASIC's rules -----------------------------------------------------------

  Outcome GwCommand(Cursor& cursor, char c, int depth) {
    if (c >= 'A' && c <= 'G') {
      const int note = 12 * settings_.octave + kLetterPosition[c - 'A'] + Sign(cursor);
      if (note < 1 || note > kHighestNoteNumber) return kIllegal;
      return GwNoteOrPause(cursor, note);
    }
    if (c == 'P') return GwNoteOrPause(cursor, kPause);
    if (c == 'N') {
      std::optional<long> number;
      if (const Outcome error = Argument(cursor, number)) return error;
      if (!number || *number < 0 || *number > kHighestNoteNumber) return kIllegal;
      Note(*number == 0 ? kPause : static_cast<int>(*number), settings_.length, Dots(cursor));
      return std::nullopt;
    }
    if (c == 'O') return GwSet(cursor, settings_.octave, 0, kHighestOctave);
    if (c == 'L') return GwSet(cursor, settings_.length, kShortestNote, kLongestNote);
    if (c == 'T') return GwSet(cursor, settings_.tempo, kSlowestTempo, kFastestTempo);
    if (c == '<' || c == '>') {
      Octave(c);
      return std::nullopt;
    }
    if (c == 'M') {
      SkipBlanks(cursor);
      if (cursor.AtEnd()) return kIllegal;
      const char mode = AsciiCapital(cursor.text[cursor.position++]);
      if (mode != 'N' && mode != 'L' && mode != 'S' && mode != 'F' && mode != 'B') return kIllegal;
      Mode(mode);
      return std::nullopt;
    }
    if (c == 'X') return Substring(cursor, depth);
    return kIllegal;
  }

  Outcome GwSet(Cursor& cursor, int& setting, int lowest, int highest) {
    std::optional<long> number;
    if (const Outcome error = Argument(cursor, number)) return error;
    if (!number || *number < lowest || *number > highest) return kIllegal;
    setting = static_cast<int>(*number);
    return std::nullopt;
  }

  // A note letter or P: its own length if one follows, then dots. P needs
  // its length.
  Outcome GwNoteOrPause(Cursor& cursor, int note) {
    std::optional<long> number;
    if (const Outcome error = Argument(cursor, number)) return error;
    if (note == kPause && !number) return kIllegal;
    if (number && (*number < kShortestNote || *number > kLongestNote)) return kIllegal;
    Note(note, number ? static_cast<int>(*number) : settings_.length, Dots(cursor));
    return std::nullopt;
  }

  // A command's number: digits, or "=" and a numeric variable (rounded as
  // CINT rounds); nothing when neither follows.
  Outcome Argument(Cursor& cursor, std::optional<long>& number) {
    SkipBlanks(cursor);
    if (cursor.AtEnd() || cursor.Here() != '=') {
      number = Digits(cursor);
      return std::nullopt;
    }
    ++cursor.position;
    const std::optional<VariableReference> variable = Reference(cursor);
    if (!variable || variables_ == nullptr) return kIllegal;
    const std::optional<double> value = variables_->NumberValue(*variable);
    if (!value || !std::isfinite(*value) || std::fabs(*value) > kNumberCeiling) return kIllegal;
    number = std::lround(*value);
    return std::nullopt;
  }

  // X: the music of a string variable, read with the settings as they are.
  Outcome Substring(Cursor& cursor, int depth) {
    const std::optional<VariableReference> variable = Reference(cursor);
    if (!variable || variables_ == nullptr) return kIllegal;
    const std::optional<std::string> music = variables_->StringValue(*variable);
    if (!music) return kIllegal;
    if (depth + 1 >= kDeepestSubstring) return SoundError::OutOfMemory;
    stopped_ = stopped_ || !sink_.KeepReading();
    return ReadString(*music, depth + 1);
  }

  // The variable after X or "=" (only GW-BASIC's rules have them).
  static std::optional<VariableReference> Reference(Cursor& cursor) {
    return ReadMacroVariable(cursor.text, cursor.position);
  }

  // --- shared by both ---------------------------------------------------------------

  // GW-BASIC ignores blanks anywhere in the string; the course reads a
  // number, a sign or a dot only directly where it stands.
  void SkipBlanks(Cursor& cursor) const {
    while (Gw() && !cursor.AtEnd() && cursor.Here() == ' ') ++cursor.position;
  }

  void Octave(char c) {
    if (c == '<') settings_.octave = std::max(settings_.octave - 1, 0);
    if (c == '>') settings_.octave = std::min(settings_.octave + 1, kHighestOctave);
  }

  void Mode(char c) {
    if (c == 'N') settings_.articulation = Articulation::Normal;
    if (c == 'L') settings_.articulation = Articulation::Legato;
    if (c == 'S') settings_.articulation = Articulation::Staccato;
    // Under the course's rules the music always plays in the foreground.
    if (Gw() && c == 'F') settings_.music = MusicMode::Foreground;
    if (Gw() && c == 'B') settings_.music = MusicMode::Background;
  }

  int Sign(Cursor& cursor) const {
    SkipBlanks(cursor);
    if (cursor.AtEnd()) return 0;
    const char c = cursor.Here();
    if (c == '#' || c == '+') {
      ++cursor.position;
      return 1;
    }
    if (c == '-') {
      ++cursor.position;
      return -1;
    }
    return 0;
  }

  std::optional<long> Digits(Cursor& cursor) const {
    std::optional<long> number;
    for (;;) {
      SkipBlanks(cursor);
      if (cursor.AtEnd() || !IsDigit(cursor.Here())) return number;
      number = std::min(number.value_or(0) * 10 + (cursor.Here() - '0'), kNumberCeiling);
      ++cursor.position;
    }
  }

  int Dots(Cursor& cursor) const {
    int dots = 0;
    for (;;) {
      SkipBlanks(cursor);
      if (cursor.AtEnd() || cursor.Here() != '.') return dots;
      ++dots;
      ++cursor.position;
    }
  }

  // A pause is silent for the whole note time. The note's time is 240 / (tempo x length)
  // seconds, times 1.5 for each dot; the articulation's share sounds.
  void Note(int note, int length, int dots) {
    const double note_periods =
        std::min(240.0 * kTimerRateHz / (settings_.tempo * length) * std::pow(1.5, std::min(dots, 64)),
                 kLongestNotePeriods);
    double sounding = note_periods;
    if (settings_.articulation == Articulation::Normal) sounding = note_periods * 7 / 8;
    if (settings_.articulation == Articulation::Staccato) sounding = note_periods * 6 / 8;
    if (note == kPause) sounding = 0;
    const std::uint32_t divisor = note == kPause ? 0 : TimerDivisor(NoteFrequencyHz(note));
    const double start = ideal_end_;
    segments_.clear();
    Append(divisor, start + sounding);
    Append(0, start + note_periods);
    if (segments_.empty()) return;
    segments_.front().note = NoteMark::FirstOfNote;
    stopped_ = stopped_ || !sink_.Note(segments_);
  }

  // Segments end where the exact note times end, rounded to a timer
  // period, so that a long melody does not drift.
  void Append(std::uint32_t divisor, double ideal_end) {
    const auto end = static_cast<std::uint64_t>(std::llround(ideal_end));
    if (end > emitted_end_) {
      segments_.push_back({end - emitted_end_, divisor, divisor == 0 ? SpeakerSound::Silence : SpeakerSound::Tone});
      emitted_end_ = end;
    }
    ideal_end_ = ideal_end;
  }

  PlaySettings& settings_;
  const SpeakerRules rules_;
  MacroVariables* const variables_;
  MusicSink& sink_;
  bool stopped_ = false;
  std::vector<SpeakerSegment> segments_;  // of the note being read
  double ideal_end_ = 0;
  std::uint64_t emitted_end_ = 0;
};

}  // namespace

std::optional<VariableReference> ReadMacroVariable(std::string_view text, std::size_t& at) {
  const auto blanks = [&] {
    while (at < text.size() && text[at] == ' ') ++at;
  };
  blanks();
  if (at >= text.size()) return std::nullopt;
  if (IsAsciiLetter(text[at])) {
    const std::size_t start = at;
    while (at < text.size() && (IsAsciiLetter(text[at]) || IsDigit(text[at]) || text[at] == '.')) ++at;
    if (at < text.size() && std::string_view("$%!#").find(text[at]) != std::string_view::npos) ++at;
    const std::string_view name = text.substr(start, at - start);
    blanks();
    if (at >= text.size() || text[at] != ';') return std::nullopt;
    ++at;
    return VariableName{name};
  }
  if (text.size() - at < 3) return std::nullopt;
  const auto byte = [&](std::size_t i) { return static_cast<unsigned char>(text[at + i]); };
  const VariablePointer pointer{byte(0), static_cast<std::uint16_t>(byte(1) | byte(2) << 8)};
  at += 3;
  return pointer;
}

std::optional<SoundError> ReadMusicInto(std::string_view music, PlaySettings& settings, SpeakerRules rules,
                                        MacroVariables* variables, MusicSink& sink) {
  return MusicReader(settings, rules, variables, sink).Read(music);
}

namespace {

class CollectingSink final : public MusicSink {
 public:
  bool Note(std::span<const SpeakerSegment> segments) override {
    segments_.insert(segments_.end(), segments.begin(), segments.end());
    return true;
  }
  bool KeepReading() override { return true; }
  std::vector<SpeakerSegment> Take() { return std::move(segments_); }

 private:
  std::vector<SpeakerSegment> segments_;
};

}  // namespace

MusicScore ReadMusic(std::string_view music, PlaySettings& settings, SpeakerRules rules,
                     MacroVariables* variables) {
  CollectingSink sink;
  const std::optional<SoundError> error = ReadMusicInto(music, settings, rules, variables, sink);
  return {sink.Take(), error};
}

}  // namespace tavolin
