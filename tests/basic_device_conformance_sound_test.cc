// The sound statements held against GW-BASIC 3.23: PLAY's lengths (L, a
// length after the note, dots, T), its articulations (MN sounds 7/8 of a
// note, MS 3/4, ML all of it), its note names, numbers and octave steps,
// and the arguments GW-BASIC refuses with "Illegal function call", as the
// WAV sink hears them at 48 kHz (a quarter at tempo 120 is 24000 samples).
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "basic/interpreter.h"
#include "runtime/text_console.h"
#include "tests/heard_speaker.h"
#include "tests/machine_access.h"

namespace tavolin {
namespace {

using testing::Expected;
using testing::ExpectSound;
using testing::HeardSpeaker;
using testing::kSilence;

// The screen's rows that hold something, one text.
std::string ShownText(machine::Machine& machine) { return testing::Joined(testing::ShownRows(machine)); }

struct SoundCase {
  std::string line;  // typed in direct mode
  std::vector<Expected> sound;
};

TEST(ConformingPlay, SoundsEachNoteForItsLengthAndArticulation) {
  const double a = 440.0, a_sharp = 466.16;
  const std::vector<SoundCase> cases = {
      {"PLAY \"O2 A4.\"", {{a, 31500}, {kSilence, 4500}}},  // a dot: half as long again
      {"PLAY \"O2 A..\"", {{a, 47250}, {kSilence, 6750}}},  // each dot multiplies by 3/2: 9/4
      {"PLAY \"L8 O2 A\"", {{a, 10500}, {kSilence, 1500}}},
      {"PLAY \"L8 O2 A2\"", {{a, 42000}, {kSilence, 6000}}},  // the length after a note is its own
      {"PLAY \"L16 O2 A A4\"", {{a, 5250}, {kSilence, 750}, {a, 21000}, {kSilence, 3000}}},
      {"PLAY \"T60 O2 A\"", {{a, 42000}, {kSilence, 6000}}},
      {"PLAY \"T150 O2 A\"", {{a, 16800}, {kSilence, 2400}}},  // 60/150 s a quarter
      {"PLAY \"O2 A8.\"", {{a, 15750}, {kSilence, 2250}}},     // its length, then its dot
      {"PLAY \"MS O2 A\"", {{a, 18000}, {kSilence, 6000}}},
      {"PLAY \"ML O2 A\"", {{a, 24000}}},
      {"PLAY \"N34 N0\"", {{a, 21000}, {kSilence, 3000 + 24000}}},  // N0 is a rest
      {"PLAY \"O2 A# B-\"", {{a_sharp, 21000}, {kSilence, 3000}, {a_sharp, 21000}, {kSilence, 3000}}},
      {"PLAY \"O2 >A <<A\"", {{880.0, 21000}, {kSilence, 3000}, {220.0, 21000}, {kSilence, 3000}}},
      {"PLAY \"O2 A P8 P4.\"", {{a, 21000}, {kSilence, 3000 + 12000 + 36000}}},
  };
  for (const SoundCase& c : cases) {
    SCOPED_TRACE(c.line);
    HeardSpeaker rig;
    TextConsole console(*rig.machine, LineEditStyle::ScreenRow);
    basic::Interpreter basic(console);
    basic.EnterLine(c.line);
    ExpectSound(rig.Heard(), c.sound);
    EXPECT_EQ(ShownText(*rig.machine).find("Illegal"), std::string::npos) << ShownText(*rig.machine);
  }
}

// PLAY's ranges: L 1 to 64, T 32 to 255, N 0 to 84, O 0 to 6; the notes
// before the fault are played.
TEST(ConformingPlay, RefusesTheArgumentsGwBasicRefuses) {
  const std::vector<SoundCase> cases = {
      {"PLAY \"L0 O2 A\"", {}},
      {"PLAY \"L65 O2 A\"", {}},
      {"PLAY \"T31 O2 A\"", {}},
      {"PLAY \"T256 O2 A\"", {}},
      {"PLAY \"N85\"", {}},
      {"PLAY \"O2 A O9\"", {{440.0, 21000}, {kSilence, 3000}}},
      {"SOUND 440,-0.5", {}},
  };
  for (const SoundCase& c : cases) {
    SCOPED_TRACE(c.line);
    HeardSpeaker rig;
    TextConsole console(*rig.machine, LineEditStyle::ScreenRow);
    basic::Interpreter basic(console);
    basic.EnterLine(c.line);
    ExpectSound(rig.Heard(), c.sound);
    EXPECT_NE(ShownText(*rig.machine).find("Illegal function call\nOk\n"), std::string::npos)
        << ShownText(*rig.machine);
  }
}

}  // namespace
}  // namespace tavolin
