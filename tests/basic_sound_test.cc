// GW-BASIC's sound statements in the interpreter: programs typed in and
// RUN, and the tones they make as the WAV sink hears them, or the messages
// they give. The background queue is watched with the test standing where
// the speaker output would, taking nothing, so PLAY(n) is exact.
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "basic/interpreter.h"
#include "machine/speaker_queue.h"
#include "runtime/text_console.h"
#include "tests/heard_speaker.h"
#include "tests/machine_access.h"

namespace tavolin {
namespace {

using machine::Machine;
using machine::SpeakerQueue;
using testing::Expected;
using testing::ExpectSound;
using testing::HeardSpeaker;
using testing::Joined;
using testing::kSilence;
using testing::LessonEightsMelody;
using testing::Notes;
using testing::Quarter;
using testing::ShownRows;

// An interpreter on a machine of its own, typed into line by line.
struct Session {
  explicit Session(Machine& machine) : console(machine, LineEditStyle::ScreenRow), basic(console) {}
  void Type(const std::vector<std::string>& lines) {
    for (const std::string& line : lines) basic.EnterLine(line);
  }
  TextConsole console;
  basic::Interpreter basic;
};

struct ProgramCase {
  std::vector<std::string> lines;
  std::vector<Expected> sound;
};

TEST(BasicSound, ProgramsAndTheTonesTheyMake) {
  // 9.1 ticks: 2329 steps of 1/256 tick, 23985.24 samples at 48 kHz: on
  // the one timeline of samples every fourth or so is 23986 long.
  const std::vector<Expected> half_second_1000 = {{1000.15, 23985}};
  const std::vector<ProgramCase> cases = {
      {{"SOUND 1000, 18.2"}, {{1000.15, 47981}}},
      {{"10 SOUND 1000,9.1", "20 SOUND 32767,9.1", "30 SOUND 440,9.1", "RUN"},
       {{1000.15, 23985}, {kSilence, 23985}, {440.0, 23986}}},  // 32767 Hz is past hearing
      {{"10 FOR I = 1 TO 2: SOUND 500 * I, 9.1: SOUND 32767, 9.1: NEXT", "RUN"},
       {{500.0, 23985}, {kSilence, 23985}, {1000.15, 23986}, {kSilence, 23985}}},
      {{"PLAY \"T120 L4 C\""}, Quarter(1046.50)},
      {{"10 M$ = \"O2 A P4\"", "20 PLAY M$ + \"MS A\"", "RUN"},
       {{440.0, 21000}, {kSilence, 3000 + 24000}, {440.0, 18000}, {kSilence, 6000}}},
      {{"10 PLAY \"O3\"", "20 PLAY \"C\"", "RUN"}, Quarter(523.25)},  // the octave stays
      {{"10 A$ = \"CD\"", "20 PLAY \"X\" + VARPTR$(A$)", "RUN"}, Notes({Quarter(1046.50), Quarter(1174.66)})},
      {{"10 A$ = \"CD\"", "20 PLAY \"XA$;E\"", "RUN"},
       Notes({Quarter(1046.50), Quarter(1174.66), Quarter(1318.51)})},
      {{"10 N% = 2", "20 PLAY \"O=\" + VARPTR$(N%) + \"A\"", "RUN"}, Quarter(440.0)},
      {{"10 DIM M$(3), O%(1, 2)", "20 M$(2) = \"CD\": O%(1, 2) = 2", "30 PLAY \"O=\" + VARPTR$(O%(1, 2)) + \"X\" + VARPTR$(M$(2))",
        "RUN"},
       Notes({Quarter(261.63), Quarter(293.66)})},
      {{"10 L = 8: T = 240", "20 PLAY \"L=L;T=T;A\"", "RUN"}, {{1760.0, 5250}, {kSilence, 750}}},
      {{"10 PLAY \"MB C\"", "20 SOUND 1000, 9.1", "30 PLAY \"MF P8 D\"", "RUN"},
       Notes({Quarter(1046.50), half_second_1000, {{kSilence, 12000}}, Quarter(1174.66)})},
      // Lesson 8's listings: its melody from a variable, its SOUND examples.
      {{"10 musik$ = \"MB T90 L8 O3 CCDCFE CCDCGF\"", "20 PLAY musik$", "RUN"}, LessonEightsMelody()},
      {{"10 SOUND 100,10", "RUN"}, {{100.007, 26364}}},
      {{"SOUND 3000,50"}, {{3005.50, 131821}}},
      {{"50 BEEP", "RUN"}, {{800.0, 12000}}},
      {{"PRINT CHR$(7);"}, {{800.0, 12000}}},
      {{"SOUND 440, 0"}, {}},
  };
  for (const ProgramCase& c : cases) {
    SCOPED_TRACE(Joined(c.lines));
    HeardSpeaker rig;
    Session session(*rig.machine);
    session.Type(c.lines);
    ExpectSound(rig.Heard(), c.sound);
    const std::string screen = Joined(ShownRows(*rig.machine));
    EXPECT_EQ(screen.find("error"), std::string::npos) << screen;
    EXPECT_EQ(screen.find("Illegal"), std::string::npos) << screen;
  }
}

TEST(BasicSound, ArgumentErrorsAreGwBasics) {
  struct Case {
    std::vector<std::string> lines;
    std::string message;
    std::vector<Expected> sound;
  };
  const std::vector<Case> cases = {
      {{"SOUND 36, 1"}, "Illegal function call", {}},
      {{"SOUND 32768, 1"}, "Illegal function call", {}},
      {{"SOUND 440, -1"}, "Illegal function call", {}},
      {{"SOUND 440, 65536"}, "Illegal function call", {}},
      {{"SOUND 440"}, "Syntax error", {}},
      {{"SOUND \"A\", 1"}, "Type mismatch", {}},
      {{"PLAY 5"}, "Type mismatch", {}},
      {{"PLAY \"O7\""}, "Illegal function call", {}},
      {{"10 PLAY \"CDZ\"", "RUN"}, "Illegal function call in 10", Notes({Quarter(1046.50), Quarter(1174.66)})},
      {{"10 PLAY \"T20 C\"", "RUN"}, "Illegal function call in 10", {}},
      {{"10 A$ = \"C XA$;\"", "20 PLAY A$", "RUN"}, "Out of memory in 20", {}},
      {{"10 DIM M$(3): M$(2) = \"C\": P$ = \"X\" + VARPTR$(M$(2))", "20 ERASE M$: PLAY P$", "RUN"},
       "Illegal function call in 20", {}},  // the element has gone with its array
      {{"PRINT PLAY(\"A\")"}, "Type mismatch", {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(Joined(c.lines));
    HeardSpeaker rig;
    Session session(*rig.machine);
    session.Type(c.lines);
    const std::vector<std::string> rows = ShownRows(*rig.machine);
    bool shown = false;
    for (const std::string& row : rows) shown = shown || row == c.message;
    EXPECT_TRUE(shown) << Joined(rows);
    if (c.message.starts_with("Out of memory")) {
      // Each string, nested to the deepest, played its C first.
      const auto heard = rig.Heard();
      EXPECT_EQ(std::count_if(heard.begin(), heard.end(), [](const auto& piece) { return piece.tone; }),
                kDeepestSubstring);
      continue;
    }
    ExpectSound(rig.Heard(), c.sound);
  }
}

// --- the background queue: the test stands in for the speaker output ------------------------

class BasicBackgroundMusic : public ::testing::Test {
 protected:
  BasicBackgroundMusic() {
    Machine::Lock m(*machine_);
    SpeakerQueue(m).AttachOutput(static_cast<std::int32_t>(getpid()));
  }
  ~BasicBackgroundMusic() override {
    Machine::Lock m(*machine_);
    SpeakerQueue(m).DetachOutput();
  }
  std::uint64_t QueueWaitingNotes() {
    Machine::Lock m(*machine_);
    return SpeakerQueue(m).WaitingNotes();
  }
  // The last row shown above "Ok" and the cursor's row.
  std::vector<std::string> Rows() { return ShownRows(*machine_); }

  std::unique_ptr<Machine> machine_ = Machine::Create();
  Session session_{*machine_};
};

TEST_F(BasicBackgroundMusic, PlayNCountsTheNotesWaitingAndTheMusicOutlivesTheProgram) {
  session_.Type({"10 PLAY \"MB CDEFG\"", "20 PRINT PLAY(0)", "30 SOUND 440, 18", "40 PRINT PLAY(1)", "RUN"});
  // The program ran on while nothing was heard, and ended with the music
  // still waiting, as GW-BASIC goes on playing at "Ok".
  const std::vector<std::string> rows = Rows();
  ASSERT_GE(rows.size(), 3u) << Joined(rows);
  EXPECT_EQ(rows[rows.size() - 3], " 5") << Joined(rows);
  EXPECT_EQ(rows[rows.size() - 2], " 6") << Joined(rows);
  EXPECT_EQ(rows.back(), "Ok") << Joined(rows);
  EXPECT_EQ(QueueWaitingNotes(), 6u);
  // In direct mode the music goes on; MF makes PLAY(n) 0 whatever plays.
  session_.Type({"PRINT PLAY(0)", "PLAY \"MF\": PRINT PLAY(0)"});
  const std::vector<std::string> after = Rows();
  EXPECT_EQ(after[after.size() - 4], " 6") << Joined(after);
  EXPECT_EQ(after[after.size() - 2], " 0") << Joined(after);
  EXPECT_EQ(QueueWaitingNotes(), 6u);
}

TEST_F(BasicBackgroundMusic, LeavingTheInterpreterEndsItsMusic) {
  {
    Session inner(*machine_);
    inner.Type({"PLAY \"MB CDE\""});
    EXPECT_EQ(QueueWaitingNotes(), 3u);
  }
  EXPECT_EQ(QueueWaitingNotes(), 0u);
}

TEST_F(BasicBackgroundMusic, SoundWithDurationZeroStopsTheBackgroundMusic) {
  session_.Type({"PLAY \"MB CDE\": SOUND 1000, 18: SOUND 1000, 0: PRINT PLAY(0)"});
  const std::vector<std::string> rows = Rows();
  ASSERT_GE(rows.size(), 2u);
  EXPECT_EQ(rows[rows.size() - 2], " 0") << Joined(rows);
  EXPECT_EQ(QueueWaitingNotes(), 0u);
}

}  // namespace
}  // namespace tavolin
