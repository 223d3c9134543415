// The speaker under GW-BASIC's rules, as the interpreter uses it: the music
// language with blanks anywhere, X and "=" through the program's variables,
// Illegal function call where GW-BASIC gives it, and the background music
// of MB. What is played is heard through a WAV file; the background queue
// is watched with the test standing where the speaker output would, taking
// the notes itself, so every count is exact and nothing sleeps.
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cctype>
#include <map>
#include <string>
#include <thread>
#include <vector>

#include "machine/keyboard_buffer.h"
#include "machine/speaker_queue.h"
#include "runtime/speaker.h"
#include "tests/heard_speaker.h"

namespace tavolin {
namespace {

using machine::Machine;
using machine::NoteMark;
using machine::SegmentEnd;
using machine::SpeakerQueue;
using machine::SpeakerSegment;
using machine::SpeakerSound;
using testing::Expected;
using testing::ExpectSound;
using testing::HeardSpeaker;
using testing::kSilence;
using testing::Notes;
using testing::Quarter;

constexpr SoundError kIllegal = SoundError::IllegalFunctionCall;

// The program's variables as the interpreter would answer for them: by
// name (any case) and by VARPTR$, whose addresses here all end in a 0 byte,
// as a real one may.
class ProgramVariables final : public MacroVariables {
 public:
  ProgramVariables(std::map<std::string, std::string> strings, std::map<std::string, double> numbers)
      : strings_(std::move(strings)), numbers_(std::move(numbers)) {
    for (const auto& [name, value] : strings_) addresses_.push_back(name);
    for (const auto& [name, value] : numbers_) addresses_.push_back(name);
  }

  // "X" + VARPTR$(name) or "=" + VARPTR$(name) goes on with these bytes.
  std::string Varptr(const std::string& name) const {
    const std::uint16_t address = AddressOf(name);
    const char type = strings_.contains(name) ? 3 : 4;
    return std::string{type, static_cast<char>(address & 0xFF), static_cast<char>(address >> 8)};
  }

  std::optional<std::string> StringValue(const VariableReference& variable) override {
    const auto found = strings_.find(NameOf(variable));
    if (found == strings_.end()) return std::nullopt;
    return found->second;
  }
  std::optional<double> NumberValue(const VariableReference& variable) override {
    const auto found = numbers_.find(NameOf(variable));
    if (found == numbers_.end()) return std::nullopt;
    return found->second;
  }

 private:
  std::uint16_t AddressOf(const std::string& name) const {
    for (std::size_t i = 0; i < addresses_.size(); ++i) {
      if (addresses_[i] == name) return static_cast<std::uint16_t>(0x1000 + 0x100 * i);
    }
    return 0xFF00;
  }
  std::string NameOf(const VariableReference& variable) const {
    if (const auto* name = std::get_if<VariableName>(&variable)) {
      std::string upper(name->text);
      for (char& c : upper) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
      return upper;
    }
    const auto pointer = std::get<VariablePointer>(variable);
    const std::size_t index = (pointer.address - 0x1000) / 0x100;
    if (pointer.address < 0x1000 || index >= addresses_.size()) return {};
    const std::string& name = addresses_[index];
    const std::uint8_t type = strings_.contains(name) ? 3 : 4;
    return pointer.type == type ? name : std::string();
  }

  std::map<std::string, std::string> strings_;
  std::map<std::string, double> numbers_;
  std::vector<std::string> addresses_;
};

ProgramVariables SomeVariables() {
  return ProgramVariables({{"A$", "CD"}, {"M$", "XA$;E"}, {"LOOP$", "C XLOOP$;"}, {"S$", "C"}},
                          {{"N", 2}, {"Q%", 8}, {"T", 60}, {"R", 2.6}, {"BIG", 7}});
}

struct MusicCase {
  std::string music;
  std::vector<Expected> sound;
};

TEST(GwBasicMusic, TheLanguageWithBlanksVariablesAndSubstrings) {
  const ProgramVariables names = SomeVariables();
  const std::vector<Expected> eighth_c_sharp = {{1108.73, 10500}, {kSilence, 1500}};
  const std::vector<MusicCase> cases = {
      {"C", Quarter(1046.50)},
      {"c 4", Quarter(1046.50)},  // blanks between a command and its number
      {"C # 8", eighth_c_sharp},
      {"L 8 ; C+", eighth_c_sharp},
      {"L1 2C#", {{1108.73, 7000}, {kSilence, 1000}}},  // L12: the digits go on past a blank
      {"O2A", Quarter(440.0)},
      {"N34", Quarter(440.0)},
      {"N 0", {{kSilence, 24000}}},
      {"P4 .", {{kSilence, 36000}}},
      {"MS;C", {{1046.50, 18000}, {kSilence, 6000}}},
      {"MBC", Quarter(1046.50)},  // in the background, heard all the same
      {"O=N;C", Quarter(261.63)},
      {"O=n;C", Quarter(261.63)},
      {"O=R;C", Quarter(523.25)},  // 2.6 rounds to 3
      {"L=Q%;C", {{1046.50, 10500}, {kSilence, 1500}}},
      {"C=Q%;", {{1046.50, 10500}, {kSilence, 1500}}},
      {"T=T;C", {{1046.50, 42000}, {kSilence, 6000}}},
      {"O=" + names.Varptr("N") + "C", Quarter(261.63)},
      {"XA$;", Notes({Quarter(1046.50), Quarter(1174.66)})},
      {"X" + names.Varptr("A$"), Notes({Quarter(1046.50), Quarter(1174.66)})},
      {"X" + names.Varptr("A$") + ";D", Notes({Quarter(1046.50), Quarter(1174.66), Quarter(1174.66)})},
      {"XM$;", Notes({Quarter(1046.50), Quarter(1174.66), Quarter(1318.51)})},  // X within X
      {"O2 XS$; C", Notes({Quarter(261.63), Quarter(261.63)})},  // the substring's settings go on
      {"", {}},
  };
  for (const MusicCase& c : cases) {
    SCOPED_TRACE("PLAY \"" + c.music + "\"");
    HeardSpeaker fresh(SpeakerRules::GwBasic);
    ProgramVariables variables = SomeVariables();
    EXPECT_EQ(fresh.speaker.Play(c.music, &variables), std::nullopt);
    ExpectSound(fresh.Heard(), c.sound);
  }
}

// GW-BASIC stops the string at what it cannot play, with the notes before
// it played.
TEST(GwBasicMusic, IllegalFunctionCallAfterTheNotesBefore) {
  const ProgramVariables names = SomeVariables();
  struct Case {
    std::string music;
    SoundError error;
    std::vector<Expected> sound;
  };
  const std::vector<Case> cases = {
      {"CDZ", kIllegal, Notes({Quarter(1046.50), Quarter(1174.66)})},
      {std::string("C\0D", 3), kIllegal, Quarter(1046.50)},  // code 0 is no command here
      {"O7", kIllegal, {}},
      {"O", kIllegal, {}},
      {"O C", kIllegal, {}},  // O's number is missing
      {"L0", kIllegal, {}},
      {"L65", kIllegal, {}},
      {"T31", kIllegal, {}},
      {"T256", kIllegal, {}},
      {"T99999999999", kIllegal, {}},
      {"N85", kIllegal, {}},
      {"N", kIllegal, {}},
      {"P", kIllegal, {}},
      {"P0", kIllegal, {}},
      {"P65", kIllegal, {}},
      {"P+4", kIllegal, {}},
      {"C0", kIllegal, {}},
      {"C65", kIllegal, {}},
      {"O0 C-", kIllegal, {}},
      {"O6 B+", kIllegal, {}},
      {"C+ +", kIllegal, Quarter(1108.73)},
      {"MX", kIllegal, {}},
      {"M", kIllegal, {}},
      {"X", kIllegal, {}},
      {"XA$", kIllegal, {}},        // the name's ";" is missing
      {"XZ$;", kIllegal, {}},       // no such variable
      {"XN;", kIllegal, {}},        // a number is no music
      {"O=S$;", kIllegal, {}},      // nor is a string a number
      {"O=BIG;", kIllegal, {}},     // 7 is out of range like O7
      {std::string("X\x03\x00\x99", 4), kIllegal, {}},
      {"X" + names.Varptr("N"), kIllegal, {}},
      {"XLOOP$;", SoundError::OutOfMemory, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE("PLAY \"" + c.music + "\"");
    HeardSpeaker fresh(SpeakerRules::GwBasic);
    ProgramVariables variables = SomeVariables();
    EXPECT_EQ(fresh.speaker.Play(c.music, &variables), c.error);
    if (c.error == SoundError::OutOfMemory) {
      // Each string nested in the outermost played its C before going deeper.
      const auto heard = fresh.Heard();
      EXPECT_EQ(std::count_if(heard.begin(), heard.end(), [](const auto& piece) { return piece.tone; }),
                kDeepestSubstring - 1);
      continue;
    }
    ExpectSound(fresh.Heard(), c.sound);
  }
  // Without the interpreter's variables X and "=" have nothing to name.
  HeardSpeaker bare(SpeakerRules::GwBasic);
  EXPECT_EQ(bare.speaker.Play("XA$;"), kIllegal);
  EXPECT_EQ(bare.speaker.Play("O=N;"), kIllegal);
}

TEST(GwBasicMusic, SettingsChangedBeforeAnErrorStay) {
  HeardSpeaker rig(SpeakerRules::GwBasic);
  EXPECT_EQ(rig.speaker.Play("O2 L8 MS MB O9 C"), kIllegal);
  const PlaySettings expected{2, 8, 120, Articulation::Staccato, MusicMode::Background};
  EXPECT_EQ(rig.speaker.settings(), expected);
  EXPECT_EQ(rig.speaker.Play("MF"), std::nullopt);
  EXPECT_EQ(rig.speaker.settings().music, MusicMode::Foreground);
}

TEST(GwBasicMusic, SoundsRangesAreGwBasics) {
  struct Case {
    double frequency_hz, duration_ticks;
    bool in_range;
  };
  const std::vector<Case> cases = {
      {37, 0, true},       {32767, 65535, true}, {1000, 0.5, true},    {36.9, 1, false},
      {32767.5, 1, false}, {1000, -1, false},    {1000, 65535.1, false}, {-440, 1, false},
      {std::nan(""), 1, false}, {440, std::nan(""), false},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(SoundArgumentsInRange(c.frequency_hz, c.duration_ticks), c.in_range)
        << "SOUND " << c.frequency_hz << "," << c.duration_ticks;
  }
}

// Background and foreground follow one another in the queue: the WAV file
// holds them in order, without a gap.
TEST(GwBasicMusic, BackgroundAndForegroundAreHeardInTurn) {
  HeardSpeaker rig(SpeakerRules::GwBasic);
  ASSERT_EQ(rig.speaker.Play("MB CD"), std::nullopt);
  rig.speaker.Sound(1000, 9.1);  // in the background too
  ASSERT_EQ(rig.speaker.Play("MF P8 E"), std::nullopt);
  ExpectSound(rig.Heard(), Notes({Quarter(1046.50), Quarter(1174.66), {{1000.15, 23985}, {kSilence, 12000}},
                                  Quarter(1318.51)}));
}

// --- the background queue, with the test as the speaker output ---------------------------------

class BackgroundMusic : public ::testing::Test {
 protected:
  BackgroundMusic() {
    Machine::Lock m(*machine_);
    SpeakerQueue(m).AttachOutput(static_cast<std::int32_t>(getpid()));
  }
  ~BackgroundMusic() override {
    Machine::Lock m(*machine_);
    SpeakerQueue(m).DetachOutput();
  }

  // Takes segments up to the first of the next note and reports it begun.
  void BeginNextNote() {
    Machine::Lock m(*machine_);
    SpeakerQueue queue(m);
    while (const auto taken = queue.Take()) {
      if (taken->second.note == NoteMark::FirstOfNote) {
        queue.MarkBegun(taken->first);
        return;
      }
    }
    ADD_FAILURE() << "no note queued";
  }
  struct QueueState {
    std::uint64_t queued, heard, waiting_notes, unheard_periods;
  };
  QueueState State() {
    Machine::Lock m(*machine_);
    SpeakerQueue queue(m);
    return {queue.Queued(), queue.Heard(), queue.WaitingNotes(), queue.UnheardPeriods()};
  }
  // Sleeps on the queue's word until `done` holds; false after 20 s.
  template <typename Done>
  bool WaitForQueue(Done done) {
    const auto give_up = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    for (;;) {
      std::uint32_t seen = 0;
      {
        Machine::Lock m(*machine_);
        seen = machine_->Generation(machine::WakeWord::SpeakerQueue);
      }
      if (done(State())) return true;
      if (std::chrono::steady_clock::now() > give_up) return false;
      machine_->WaitForChange(machine::WakeWord::SpeakerQueue, seen, 100);
    }
  }

  std::unique_ptr<Machine> machine_ = Machine::Create();
  MachineSpeakerChannel channel_{*machine_};
  Speaker speaker_{channel_, SpeakerRules::GwBasic};
};

TEST_F(BackgroundMusic, TheProgramGoesOnWhileTheNotesWait) {
  ASSERT_EQ(speaker_.Play("MB CDEFG"), std::nullopt);
  // Back at once, nothing heard yet: five notes wait.
  EXPECT_EQ(State().heard, 0u);
  EXPECT_EQ(speaker_.WaitingNotes(), 5);
  BeginNextNote();
  EXPECT_EQ(speaker_.WaitingNotes(), 4) << "a note that sounds waits no more";
  BeginNextNote();
  BeginNextNote();
  EXPECT_EQ(speaker_.WaitingNotes(), 2);
  // PLAY(n) is 0 in the foreground mode, whatever still plays.
  ASSERT_EQ(speaker_.Play("MF"), std::nullopt);
  EXPECT_EQ(speaker_.WaitingNotes(), 0);
  EXPECT_EQ(State().waiting_notes, 2u);
}

TEST_F(BackgroundMusic, SoundGoesToTheBackgroundAndDurationZeroStopsIt) {
  ASSERT_EQ(speaker_.Play("MB"), std::nullopt);
  speaker_.Sound(1000, 18.2);
  speaker_.Sound(440, 9.1);
  EXPECT_EQ(speaker_.WaitingNotes(), 2);
  BeginNextNote();
  EXPECT_EQ(speaker_.WaitingNotes(), 1);
  speaker_.Sound(440, 0);
  const QueueState after = State();
  EXPECT_EQ(after.heard, after.queued) << "the sound playing and the one waiting are dropped";
  EXPECT_EQ(after.waiting_notes, 0u);
  EXPECT_EQ(after.unheard_periods, 0u);
}

TEST_F(BackgroundMusic, APlayThatWouldOverfillTheQueueWaitsForRoom) {
  std::atomic<bool> returned = false;
  std::thread program([&] {
    EXPECT_EQ(speaker_.Play("MB" + std::string(40, 'C')), std::nullopt);
    returned = true;
  });
  ASSERT_TRUE(WaitForQueue([](const QueueState& s) { return s.waiting_notes == kBackgroundNotes; }));
  EXPECT_EQ(State().queued, 2u * kBackgroundNotes) << "a note more was queued than the queue holds";
  EXPECT_FALSE(returned);
  // Each note that begins makes room for one more.
  for (int begun = 1; begun <= 8; ++begun) {
    SCOPED_TRACE("notes begun: " + std::to_string(begun));
    if (begun == 8) {
      EXPECT_FALSE(returned) << "returned before its last note was queued";
    }
    BeginNextNote();
    ASSERT_TRUE(WaitForQueue([&](const QueueState& s) { return s.queued == 2u * (kBackgroundNotes + begun); }));
    EXPECT_EQ(State().waiting_notes, static_cast<std::uint64_t>(kBackgroundNotes));
  }
  program.join();
  EXPECT_TRUE(returned);
  EXPECT_EQ(speaker_.WaitingNotes(), kBackgroundNotes);
}

TEST_F(BackgroundMusic, BreakCutsAWaitForRoomShort) {
  std::thread program([&] { speaker_.Play("MB" + std::string(40, 'C')); });
  ASSERT_TRUE(WaitForQueue([](const QueueState& s) { return s.waiting_notes == kBackgroundNotes; }));
  {
    Machine::Lock m(*machine_);
    machine::KeyboardBuffer(m).RequestBreak();
  }
  program.join();
  const QueueState after = State();
  EXPECT_EQ(after.heard, after.queued);
  EXPECT_EQ(after.waiting_notes, 0u);
}

// SOUND shorter than 0.022 tick sounds until the next SOUND or PLAY, and
// the program goes on at once, even in the foreground.
TEST_F(BackgroundMusic, AShortestSoundLastsUntilTheNext) {
  speaker_.Sound(1000, 0.01);
  QueueState state = State();
  EXPECT_EQ(state.queued, 1u);
  EXPECT_EQ(state.unheard_periods, 65535ull * 65536);
  BeginNextNote();  // it sounds
  ASSERT_EQ(speaker_.Play("MB C"), std::nullopt);
  state = State();
  EXPECT_EQ(state.heard, 1u) << "the endless sound was cut off";
  EXPECT_EQ(state.queued, 3u);
  EXPECT_EQ(state.waiting_notes, 1u);
  EXPECT_EQ(state.unheard_periods, 1193182u / 2) << "a quarter note at tempo 120";
  // Queued behind the C and not yet begun, a PLAY without notes takes it
  // off again; the C stays.
  speaker_.Sound(1000, 0.01);
  EXPECT_EQ(State().waiting_notes, 2u);
  ASSERT_EQ(speaker_.Play("MF"), std::nullopt);
  state = State();
  EXPECT_EQ(state.queued, 3u);
  EXPECT_EQ(state.heard, 1u);
  EXPECT_EQ(state.waiting_notes, 1u);
  EXPECT_EQ(state.unheard_periods, 1193182u / 2);
}

// A string whose substrings nest 30 deep, eight to a level: 8^30 of them,
// more than any program lives to read.
class EndlessNesting final : public MacroVariables {
 public:
  std::optional<std::string> StringValue(const VariableReference& variable) override {
    const std::string_view name = std::get<VariableName>(variable).text;  // "L7$"
    const int level = std::stoi(std::string(name.substr(1)));
    if (level == 30) return "C";
    std::string music;
    for (int i = 0; i < 8; ++i) music += "XL" + std::to_string(level + 1) + "$;";
    return music;
  }
  std::optional<double> NumberValue(const VariableReference&) override { return std::nullopt; }
};

TEST_F(BackgroundMusic, BreakStopsAStringThatNestsWithoutEnd) {
  {
    Machine::Lock m(*machine_);
    machine::KeyboardBuffer(m).RequestBreak();
  }
  EndlessNesting nesting;
  EXPECT_EQ(speaker_.Play("MB XL0$;", &nesting), std::nullopt);
  EXPECT_EQ(State().queued, 0u);
}

// The reader hands each note to its sink as it goes, and stops when told.
TEST(GwBasicMusic, TheSinkTakesNoteByNoteAndCanStopTheReading) {
  struct StopAfterThree final : MusicSink {
    bool Note(std::span<const SpeakerSegment> segments) override {
      notes.push_back(segments.front().divisor);
      EXPECT_EQ(segments.front().note, NoteMark::FirstOfNote);
      return notes.size() < 3;
    }
    bool KeepReading() override {
      ++substrings;
      return true;
    }
    std::vector<std::uint32_t> notes;
    int substrings = 0;
  } sink;
  ProgramVariables variables = SomeVariables();
  PlaySettings settings;
  EXPECT_EQ(ReadMusicInto("XA$; EFG", settings, SpeakerRules::GwBasic, &variables, sink), std::nullopt);
  EXPECT_EQ(sink.notes, (std::vector<std::uint32_t>{TimerDivisor(1046.50), TimerDivisor(1174.66),
                                                     TimerDivisor(1318.51)}));
  EXPECT_EQ(sink.substrings, 1);
}

// The course's rules keep lesson 8's melody in the foreground.
TEST(CourseMusic, MbChangesNothing) {
  PlaySettings settings;
  const MusicScore score = ReadMusic("MB T90 L8 O3 CCDCFE CCDCGF", settings, SpeakerRules::Course);
  EXPECT_EQ(score.error, std::nullopt);
  EXPECT_EQ(settings.music, MusicMode::Foreground);
  EXPECT_EQ(std::count_if(score.segments.begin(), score.segments.end(),
                          [](const SpeakerSegment& s) { return s.note == NoteMark::FirstOfNote; }),
            12);
}

// --- the machine's queue itself -------------------------------------------------------------

TEST(SpeakerQueueCounts, NotesBegunLengthsHeardAndTheSoundUntilTheNext) {
  const auto machine = Machine::Create();
  Machine::Lock m(*machine);
  SpeakerQueue queue(m);
  queue.AttachOutput(static_cast<std::int32_t>(getpid()));
  const SpeakerSegment tone{1000, 1193, SpeakerSound::Tone, NoteMark::FirstOfNote};
  const SpeakerSegment rest{200, 0, SpeakerSound::Silence};
  for (int note = 0; note < 3; ++note) {
    queue.Push(tone);
    queue.Push(rest);
  }
  EXPECT_EQ(queue.WaitingNotes(), 3u);
  EXPECT_EQ(queue.UnheardPeriods(), 3600u);
  ASSERT_TRUE(queue.Take());
  ASSERT_TRUE(queue.Take());
  ASSERT_TRUE(queue.Take());
  queue.MarkBegun(3);  // the second note's tone sounds
  EXPECT_EQ(queue.WaitingNotes(), 1u);
  queue.MarkHeard(2);
  EXPECT_EQ(queue.UnheardPeriods(), 2400u);
  queue.MarkBegun(2);  // late reports change nothing
  queue.MarkBegun(9);  // nor do reports beyond what was taken
  EXPECT_EQ(queue.WaitingNotes(), 1u);
  // A sound that lasts until the next is cut off by whatever comes once it
  // sounds, and taken off the queue while it waits.
  queue.Flush();
  SpeakerSegment endless = tone;
  endless.end = SegmentEnd::AtNextSound;
  endless.duration_periods = 65535ull * 65536;
  const auto endless_sequence = queue.Push(endless);
  ASSERT_TRUE(endless_sequence);
  EXPECT_EQ(queue.WaitingNotes(), 1u);
  queue.Push(rest);
  EXPECT_EQ(queue.Queued(), *endless_sequence) << "the rest took its place";
  EXPECT_EQ(queue.UnheardPeriods(), 200u);
  EXPECT_EQ(queue.WaitingNotes(), 0u);
  queue.Push(endless);
  ASSERT_TRUE(queue.Take());
  ASSERT_TRUE(queue.Take());
  queue.Push(rest);
  EXPECT_EQ(queue.Heard(), *endless_sequence + 1) << "the sounding one was cut off";
  EXPECT_EQ(queue.UnheardPeriods(), 200u);
}

TEST(SpeakerQueueCounts, TheRingHoldsWhatIsNotYetHeard) {
  const auto machine = Machine::Create();
  Machine::Lock m(*machine);
  SpeakerQueue queue(m);
  const SpeakerSegment rest{200, 0, SpeakerSound::Silence};
  for (int i = 0; i < machine::kSpeakerQueueSize; ++i) ASSERT_TRUE(queue.Push(rest));
  for (int i = 0; i < machine::kSpeakerQueueSize; ++i) ASSERT_TRUE(queue.Take());
  EXPECT_FALSE(queue.Push(rest)) << "taken is not heard: the ring is still full";
  queue.MarkHeard(1);
  EXPECT_TRUE(queue.Push(rest));
}

}  // namespace
}  // namespace tavolin
