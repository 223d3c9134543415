// PLAY's music language, read into the speaker's segments.
//
// A music string is read from left to right: note letters A to G with
// "#"/"+" or "-", a length and dots; P (pause); N (note number 0 to 84);
// O, L, T; "<" and ">"; MN, ML, MS; MF and MB. Letters count as capitals.
// Each note or pause becomes a tone for the articulation's share of its time
// and a silence for the rest, on one timeline of timer periods rounded once
// per segment end, so a long melody does not drift; the first segment of a
// note is marked, so the machine's queue can count the notes waiting. The
// notes go to a MusicSink as they are read, so a string that nests X
// without end neither fills the memory nor outlasts a Break.
//
// Two sets of rules (SpeakerRules):
//   Course   the course's own: blanks and anything outside the language are
//            skipped, a character with code 0 ends the string, MF and MB
//            change nothing, and values outside the ranges never fail (a
//            setting out of range is left as it was, see below);
//   GwBasic  GW-BASIC 3.23's: blanks and ";" are skipped everywhere (also
//            between a command and its number), MF and MB choose the music
//            mode, X runs a string variable's music and "=" takes a number
//            from a variable (by VARPTR$ or by name followed by ";"), and a
//            value out of range, a command without its number or a
//            character outside the language stops the string with "Illegal
//            function call" after the notes before it.
//
// The course rules' values outside the ranges never fail, hang or divide
// by zero:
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
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "machine/speaker_queue.h"

namespace tavolin {

enum class Articulation { Normal, Legato, Staccato };

// MF: PLAY and SOUND return when their sound has ended; MB: their notes go
// to the background queue and the program goes on.
enum class MusicMode { Foreground, Background };

struct PlaySettings {
  int octave = 4;    // 0 to 6
  int length = 4;    // 1 whole note, 4 quarter, ... 64
  int tempo = 120;   // quarter notes per minute, 32 to 255
  Articulation articulation = Articulation::Normal;
  MusicMode music = MusicMode::Foreground;  // stays Foreground under the course rules

  bool operator==(const PlaySettings&) const = default;
};

// Which BASIC the speaker copies (see the file's head).
enum class SpeakerRules { Course, GwBasic };

// What stops a GW-BASIC music string: a value out of range or a character
// outside the language; X nested deeper than the interpreter's stack goes.
enum class SoundError { IllegalFunctionCall, OutOfMemory };

// A variable of the program named by a music string's X or "=":
// VARPTR$'s three characters (the type byte: 2 integer, 3 string, 4 single,
// 8 double; then the address, low byte first) ...
struct VariablePointer {
  std::uint8_t type;
  std::uint16_t address;
};
// ... or the name as written before its ";" ("A$" of "XA$;", "I" of "O=I;").
struct VariableName {
  std::string_view text;
};
using VariableReference = std::variant<VariablePointer, VariableName>;

// The variable after X or "=" in a music or drawing string, from `at` on
// (which moves past it): blanks, then a name (letters, digits and points,
// its type suffix), blanks and the ";" that ends it, or VARPTR$'s three
// characters. None when neither stands there: the string stops with
// Illegal function call.
std::optional<VariableReference> ReadMacroVariable(std::string_view text, std::size_t& at);

// The interpreter's variables, as the music (and drawing) languages reach
// them. Nothing for a variable that does not exist or is of the other kind:
// the string stops with Illegal function call.
class MacroVariables {
 public:
  virtual ~MacroVariables() = default;
  virtual std::optional<std::string> StringValue(const VariableReference& variable) = 0;
  virtual std::optional<double> NumberValue(const VariableReference& variable) = 0;
};

// X inside X inside ... as deep as this; deeper is Out of memory.
inline constexpr int kDeepestSubstring = 32;

// Where a music string's notes go as they are read.
class MusicSink {
 public:
  virtual ~MusicSink() = default;
  // One note's (or pause's) segments; false stops the reading.
  virtual bool Note(std::span<const machine::SpeakerSegment> segments) = 0;
  // Asked before each substring of X; false stops the reading.
  virtual bool KeepReading() = 0;
};

// Reads a music string, changing `settings` as it says, and hands its notes
// to `sink`. `variables` may be null (X and "=" are then Illegal function
// calls). Nothing when the string was read to its end or the sink stopped it.
std::optional<SoundError> ReadMusicInto(std::string_view music, PlaySettings& settings, SpeakerRules rules,
                                        MacroVariables* variables, MusicSink& sink);

// What a music string plays, all at once.
struct MusicScore {
  std::vector<machine::SpeakerSegment> segments;  // of the notes read before any error
  std::optional<SoundError> error;
};
MusicScore ReadMusic(std::string_view music, PlaySettings& settings, SpeakerRules rules,
                     MacroVariables* variables = nullptr);

}  // namespace tavolin
