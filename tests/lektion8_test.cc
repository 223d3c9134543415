// Lesson 8 at the keyboard, with the speaker going to a WAV file: its four
// screens, the beep after a key, the tone of the typed length and
// frequency, the melody after a key (the rows below it only once it has
// ended), the test, and the final exam it hands over to.
#include <gtest/gtest.h>
#include <signal.h>

#include <chrono>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <optional>

#include "frontend/audio/wav_sink.h"
#include "machine/program_chain.h"
#include "machine/speaker_queue.h"
#include "tests/heard_speaker.h"
#include "tests/held_sound.h"
#include "tests/screen_check.h"
#include "tests/sound_check.h"

namespace tavolin {
namespace {

using namespace testing::screen;
using testing::Describe;
using testing::HeldSound;
using testing::SoundPiece;
using testing::SoundSince;
using testing::TempWav;

constexpr std::string_view kQuote = "\"";
const std::string kPraise = Blanks(28) + "☻   R I C H T I G   ☻";

void ExpectTone(const SoundPiece& piece, double frequency_hz, std::size_t samples) {
  EXPECT_TRUE(piece.tone);
  EXPECT_NEAR(piece.frequency_hz, frequency_hz, frequency_hz * 0.005);
  EXPECT_EQ(piece.length, samples);
}

const ExactRow kStars1{1, kStarRow}, kStars3{3, kStarRow};

Page Screen1BeforeTheKey() {
  return {.name = "screen 1, waiting for a key",
          .exact = {kStars1,
                    {2, " *                             Lektion 8 - Sound/Musik                       *"},
                    kStars3,
                    {10, " 10 ON ERROR GOTO 50", kListing},
                    {11, " ...", kListing},
                    {12, " 50 BEEP", kListing},
                    {14, " Drücken Sie eine Taste um das Ergebnis des BEEP-Befehls zu hören"}},
          .prose = {{5, 4}},
          .cursor = {15, 1}};
}

Page Screen1AfterTheBeep() {
  Page page = Screen1BeforeTheKey();
  page.name = "screen 1 after the beep";
  page.exact.insert(page.exact.end(), {{19, " 10 SOUND 100,10", kListing},
                                       {20, "           │  │"},
                                       {21, "           │  └ Länge ( Wert von 0 bis 65535 )"},
                                       {22, "           └ Frequenz ( theoretischer Wert von 37 bis 32767 )"},
                                       PauseRow(24, 34)});
  page.prose.push_back({17, 1});
  page.cursor = AfterPause(24, 34);
  return page;
}

const std::string kLengthPrompt = " Länge ( 1 bis 65535 ) : ";
const std::string kFrequencyPrompt = " Frequenz ( 37 bis 32767 ) : ";

// Screen 2 while it asks for the length (no length yet), for the frequency
// (no frequency yet), and after the tone.
Page Screen2(const std::optional<std::string>& length, const std::optional<std::string>& frequency) {
  Page page{.name = "screen 2",
            .exact = {{2, " Programmbeispiel :"},
                      {4, " 10 INPUT " + std::string(kQuote) + kLengthPrompt + std::string(kQuote) + ";länge", kListing},
                      {5, " 20 INPUT " + std::string(kQuote) + kFrequencyPrompt + std::string(kQuote) + ";frequenz",
                       kListing},
                      {6, " 40 SOUND frequenz,länge ", kListing},
                      {8, " Ergebnis des Programmlistings :"},
                      {12, kLengthPrompt + length.value_or("")}},
            .prose = {{9, 2}}};
  if (!length) {
    page.name += ", asking for the length";
    page.cursor = {12, Cells(kLengthPrompt) + 1};
    return page;
  }
  if (!frequency) {
    page.name += ", asking for the frequency";
    page.exact.push_back({13, kFrequencyPrompt + "? "});
    page.cursor = {13, Cells(kFrequencyPrompt) + 3};
    return page;
  }
  page.name += " after the tone";
  page.exact.insert(page.exact.end(),
                    {{13, kFrequencyPrompt + "? " + *frequency},
                     {17, " 10 musik$=" + std::string(kQuote) + " ... " + std::string(kQuote), kListing},
                     {18, " 20 PLAY musik$", kListing},
                     {19, "            │"},
                     {20, "            └ hinter PLAY muß immer ein String stehen. Der Inhalt des Strings"},
                     {21, "              wird auf der nächsten Bildschirmseite besprochen."},
                     PauseRow(23, 34)});
  page.prose.push_back({15, 1});
  page.cursor = AfterPause(23, 34);
  return page;
}

Page Screen3() {
  return {.name = "screen 3",
          .exact = {{4, " MF ( Modus Foreground ) - Tonerzeugung läuft im Vordergrund ab"},
                    {5, " MB ( Modus Background ) - Tonerzeugung läuft in Hintergrund ab"},
                    {6, " MN ( Modus Normal ) - Tonerzeugung läuft wie im String angegeben (normal) ab"},
                    {7, " ML ( Modus Legato ) - die Noten werden \"legato\" ( gebunden ) abgespielt"},
                    {8, "                       ( die Noten werden zusammenhängend gespielt )"},
                    {9, " MS ( Modus Straccato )  - die Noten werden \"straccato\" ( ungebunden ) ab-"},
                    {10, "                           gespielt ( kleine Pausen zwischen den Noten )"},
                    {17, " P4"},
                    {18, "  └─ Pause ( Wert von 1 bis 64 ). Wert 4 = Viertel-Note"},
                    {19, " L4"},
                    {20, "  └─ Notenlänge der folgenden Noten ( Wert von 1 bis 64 )"},
                    {21, " T80"},
                    {22, "  └─ Tempo für die Tonerzeugung ( Wert zwischen 32 und 255 )"},
                    PauseRow(24, 35)},
          .prose = {{1, 2}, {12, 4, kExplanation, "  weitere Optionen :"}},
          .cursor = AfterPause(24, 35)};
}

Page Screen4BeforeTheMelody() {
  return {.name = "screen 4 until the melody has ended",
          .exact = {{2, " O3"},
                    {3, "  └─ Oktave ( Wert zwischen 0 und 6 )"},
                    {8, "  Noten : C D E F G A B"},
                    {13, " < > Die Oktave wird um 1 verringert bzw. erhöht"},
                    {15, " 10 musik$=\"MB T90 L8 O3 CCDCFE CCDCGF\"", kListing},
                    {16, " 20 PLAY musik$", kListing},
                    {18, " Drücken Sie eine beliebige Taste um das Ergebnis des Listings zu hören "}},
          .prose = {{5, 2, kExplanation, " lichen Noten :"}, {10, 2}},
          .cursor = {19, 1}};
}

Page Screen4AfterTheMelody() {
  Page page = Screen4BeforeTheMelody();
  page.name = "screen 4 after the melody";
  page.exact.push_back({24, "               " + kTestPrompt, kTest});
  page.prose.push_back({21, 2});
  page.cursor = AfterPause(24, 15, kTestPrompt);
  return page;
}

// The lesson's pages up to its test, the speaker's sound checked on the way.
class Lektion8Test : public ::testing::Test {
 protected:
  Lektion8Test() { folder_.Add("lektion8"); AddStandIn(folder_, "klausur"); }

  RunOptions Options() {
    RunOptions options = InFolder(folder_);
    options.environment = {{"TAVOLIN_SOUND", wav_.path()}};
    return options;
  }
  // The lesson's sound played through `held`, which stops it where told.
  RunOptions HeldOptions(HeldSound& held) {
    RunOptions options = InFolder(folder_);
    options.sound_device = held.Opener();
    return options;
  }
  std::vector<SoundPiece> NewSound() { return SoundSince(wav_.path(), heard_, &heard_); }

  // Through screens 1 to 4 with Enter, 10 and 1000 for the tone.
  void ToTheTest(CourseRun& run) {
    ASSERT_TRUE(run.WaitForInput());
    run.Type("x");
    ASSERT_TRUE(run.WaitForInput());
    for (const char* line : {"", "10", "1000", "", ""}) Answer(run, line);
    run.Type("x");
    ASSERT_TRUE(run.WaitForInput());
    Answer(run);
  }

  ProgramFolder folder_;
  TempWav wav_;
  std::size_t heard_ = 0;
};

TEST_F(Lektion8Test, ScreensWithTheirSoundsInOrder) {
  // The melody is held one second in, to see the screen while it plays.
  const std::size_t beep_and_tone = 12000 + 26364;
  HeldSound held(wav_.path(), beep_and_tone + 48000);
  CourseRun run("lektion8", HeldOptions(held));
  ASSERT_TRUE(run.WaitForInput());
  ExpectPage(run, Screen1BeforeTheKey(), {"lektion8"});
  EXPECT_TRUE(NewSound().empty()) << "nothing sounds before the key";

  // An arrow key, two codes, ends the wait as well; the beep follows.
  run.Press(Key::Right);
  ASSERT_TRUE(run.WaitForInput());
  ExpectPage(run, Screen1AfterTheBeep());
  auto sound = NewSound();
  ASSERT_EQ(sound.size(), 1u) << Describe(sound);
  ExpectTone(sound[0], 800, 12000);

  Answer(run);
  ExpectPage(run, Screen2(std::nullopt, std::nullopt));
  Answer(run, "10");
  ExpectPage(run, Screen2("10", std::nullopt));  // the "? " only after the frequency's prompt
  EXPECT_TRUE(NewSound().empty());
  Answer(run, "1000");
  ExpectPage(run, Screen2("10", "1000"));
  // 10 ticks: 2560 steps of 256 timer periods (26364.2 samples), at
  // 1193182 / 1193 Hz.
  sound = NewSound();
  ASSERT_EQ(sound.size(), 1u) << Describe(sound);
  ExpectTone(sound[0], 1000.15, 26364);

  Answer(run);
  ExpectPage(run, Screen3());
  Answer(run);
  ExpectPage(run, Screen4BeforeTheMelody());
  EXPECT_TRUE(NewSound().empty());

  run.Type("x");
  ASSERT_TRUE(held.WaitUntilHeld());
  ExpectPage(run, Screen4BeforeTheMelody());  // while the melody plays
  held.Release();
  ASSERT_TRUE(run.WaitForInput());
  ExpectPage(run, Screen4AfterTheMelody());
  testing::ExpectSound(NewSound(), testing::LessonEightsMelody());
}

// The keyboard is not looked at while the melody plays: a key typed then
// waits for the test's prompt, and is the first key of its line.
TEST_F(Lektion8Test, KeysTypedDuringTheMelodyWaitForTheNextPrompt) {
  const std::size_t beep_and_tone = 12000 + 26364;
  HeldSound held(wav_.path(), beep_and_tone + 48000);
  CourseRun run("lektion8", HeldOptions(held));
  ASSERT_TRUE(run.WaitForInput());
  run.Type("x");
  ASSERT_TRUE(run.WaitForInput());
  for (const char* line : {"", "10", "1000", "", ""}) Answer(run, line);
  run.Type("x");
  ASSERT_TRUE(held.WaitUntilHeld());
  run.Type("7");
  held.Release();
  ASSERT_TRUE(run.WaitForInput());
  Page page = Screen4AfterTheMelody();
  page.exact.back().text += "7";
  page.cursor.second += 1;
  ExpectPage(run, page);
}

struct ToneCase {
  std::string length, frequency;
  std::vector<std::pair<double, std::size_t>> sound;  // frequency (0: silence), samples
};

TEST_F(Lektion8Test, TheToneIsPlayedWithTheNumbersAsTyped) {
  const std::vector<ToneCase> cases = {
      {"10", "1000", {{1000.15, 26364}}},
      {"0", "1000", {}},                  // duration 0: no tone
      {"abc", "1000", {}},                // no number: 0
      {"-10", "-1000", {{1000.15, 26364}}},
      {"10", "0", {{0, 26364}}},          // no tone the timer can make: silence of that length
      {"1", "30000", {{0, 2636}}},        // above what the file carries: silence
  };
  for (const ToneCase& c : cases) {
    SCOPED_TRACE("length " + c.length + ", frequency " + c.frequency);
    TempWav wav;
    RunOptions options = InFolder(folder_);
    options.environment = {{"TAVOLIN_SOUND", wav.path()}};
    CourseRun run("lektion8", options);
    ASSERT_TRUE(run.WaitForInput());
    run.Type("x");
    ASSERT_TRUE(run.WaitForInput());
    Answer(run);
    std::size_t after_beep = 0;
    SoundSince(wav.path(), 0, &after_beep);
    Answer(run, c.length);
    Answer(run, c.frequency);
    ExpectPage(run, Screen2(c.length, c.frequency));
    const auto sound = SoundSince(wav.path(), after_beep);
    ASSERT_EQ(sound.size(), c.sound.size()) << Describe(sound);
    for (std::size_t i = 0; i < sound.size(); ++i) {
      EXPECT_EQ(sound[i].tone, c.sound[i].first != 0);
      if (c.sound[i].first != 0) ExpectTone(sound[i], c.sound[i].first, c.sound[i].second);
      EXPECT_EQ(sound[i].length, c.sound[i].second);
    }
  }
}

struct TestCase {
  std::string answers[3];
  bool right[3];
};

TEST_F(Lektion8Test, TheTestThenTheExam) {
  const std::string corrections[3] = {" Leider Falsch !!! Richtig ist :  BEEP",
                                      " Leider Falsch !!! Richtig ist :  SOUND 3000,50",
                                      " Leider Falsch !!! Richtig ist :  PLAY musik$"};
  const std::vector<TestCase> cases = {
      {{"BEEP", "SOUND 3000,50", "PLAY musik$"}, {true, true, true}},
      {{"beep", "sound 3000,50", "play musik$"}, {true, true, true}},
      {{"Beep", "SOUND 3000, 50", "PLAY MUSIK$"}, {false, false, true}},
      {{"BEEP ", "Sound 3000,50", "play MUSIK$"}, {true, false, false}},  // the row editor drops the blank
  };
  for (const TestCase& c : cases) {
    SCOPED_TRACE("answers \"" + c.answers[0] + "\", \"" + c.answers[1] + "\", \"" + c.answers[2] + "\"");
    CourseRun run("lektion8", Options());
    ToTheTest(run);
    const std::string prompts[3] = {" Befehl um einen einfachen Piepton zu erzeugen : ", " zeugen : ",
                                    " Der Inhalt der Variable  musik$  soll abgespielt werden : "};
    const int rows[3] = {5, 10, 14};
    Page test{.name = "test",
              .cleared = kTest,
              .exact = {{1, kStarRow, kTest},
                        {2, " *                                    Test                                   *", kTest},
                        {3, kStarRow, kTest},
                        {9, " Befehl um einen Ton mit der Frequenz von 3000 und einer Länge von 50 zu er-", kTest}}};
    for (int i = 0; i < 3; ++i) {
      Answer(run, c.answers[i]);
      std::string typed = c.answers[i];
      while (!typed.empty() && typed.back() == ' ') typed.pop_back();
      test.exact.push_back({rows[i], prompts[i] + typed, kTest});
      test.exact.push_back({rows[i] + 2, c.right[i] ? kPraise : corrections[i], kTest});
    }
    test.exact.push_back(PauseRow(21, 33));
    test.cursor = AfterPause(21, 33);
    ExpectPage(run, test, {"lektion8"});
    EXPECT_TRUE(SoundSince(wav_.path(), 0).size() > 0);
    // Enter: the exam starts; when it ends, lesson 8 ends.
    Answer(run);
    EXPECT_EQ(run.Chain(), (std::vector<std::string>{"lektion8", "klausur"}));
    EXPECT_EQ(run.RowText(1), "STAND-IN klausur");
    run.TypeLine("");
    ASSERT_TRUE(run.WaitForEnd()) << run.Screen();
    EXPECT_EQ(run.exit_status(), 0);
  }
}

TEST_F(Lektion8Test, FromTheLessonMenuThroughTheExamBackToTheMenu) {
  folder_.Add("tavolin");
  CourseRun run("tavolin", Options());
  ASSERT_TRUE(run.WaitForInput());  // the missing intro
  Answer(run, "l");
  Answer(run, "8");
  ASSERT_EQ(run.Chain(), (std::vector<std::string>{"tavolin", "lektion8"}));
  run.Type("x");
  ASSERT_TRUE(run.WaitForInput());
  for (const char* line : {"", "10", "1000", "", ""}) Answer(run, line);
  run.Type("x");
  ASSERT_TRUE(run.WaitForInput());
  for (const char* line : {"", "BEEP", "SOUND 3000,50", "PLAY musik$", ""}) Answer(run, line);
  EXPECT_EQ(run.Chain(), (std::vector<std::string>{"tavolin", "lektion8", "klausur"}));
  Answer(run, "");
  ExpectPage(run, LessonMenuPage(), {"tavolin"});
}

// Lesson 7's closing box hands over to this lesson, which then runs to the
// exam: the road from lesson 7 on has no missing program.
TEST_F(Lektion8Test, LessonSevenHandsOverToThisLesson) {
  folder_.Add("lektion7");
  CourseRun run("lektion7", Options());
  ASSERT_TRUE(run.WaitForInput());
  // Any line at a pause and any key at a key wait: lesson 7 to its box.
  for (int input = 0; input < 40 && run.RowText(11).find("Lektion 8 zu starten") == std::string::npos; ++input) {
    Answer(run, "x");
  }
  ASSERT_NE(run.RowText(11).find("Lektion 8 zu starten"), std::string::npos) << run.Screen();
  Answer(run, "");
  EXPECT_EQ(run.Chain(), (std::vector<std::string>{"lektion7", "lektion8"}));
  ExpectPage(run, Screen1BeforeTheKey());
}

// The lesson killed in the middle of its tone (65535 ticks, an hour): the
// menu is back at once, and the rest of the tone is dropped with the
// lesson, not played on under the menu.
TEST_F(Lektion8Test, KilledDuringTheToneTheToneEndsWithIt) {
  folder_.Add("tavolin");
  HeldSound held(wav_.path(), 12000 + 48000);  // the beep, then a second of the tone
  CourseRun run("tavolin", HeldOptions(held));
  ASSERT_TRUE(run.WaitForInput());
  Answer(run, "l");
  Answer(run, "8");
  run.Type("x");
  ASSERT_TRUE(run.WaitForInput());
  Answer(run);
  Answer(run, "65535");
  run.TypeLine("1000");
  ASSERT_TRUE(held.WaitUntilHeld());
  pid_t lesson = 0;
  {
    machine::Machine::Lock m(run.machine());
    lesson = machine::ProgramChain(m).Pid(1);
  }
  ASSERT_GT(lesson, 0);
  kill(lesson, SIGKILL);
  ASSERT_TRUE(run.WaitForInput());
  ExpectPage(run, LessonMenuPage(), {"tavolin"});
  {
    // The speaker output is still held in the tone, yet the tone, the
    // second segment queued after the beep, counts as heard: nothing of it
    // is left to play when the output goes on.
    machine::Machine::Lock m(run.machine());
    EXPECT_EQ(machine::SpeakerQueue(m).Heard(), 2u);
  }
  held.Release();
}

// Break in the middle of the tone (65535 ticks, an hour) cuts it short, and
// the lesson ends at its next look at the keyboard, the screen's pause:
// with a speaker output (held in the tone meanwhile) and without one, where
// the lesson times the tone itself.
TEST_F(Lektion8Test, BreakCutsTheToneShortAndEndsTheLesson) {
  for (const bool with_output : {true, false}) {
    SCOPED_TRACE(with_output ? "with a speaker output" : "timed by the lesson");
    HeldSound held(wav_.path(), 12000 + 48000);  // the beep, then a second of the tone
    RunOptions options = InFolder(folder_);
    if (with_output) options.sound_device = held.Opener();
    CourseRun run("lektion8", options);
    ASSERT_TRUE(run.WaitForInput());
    run.Type("x");
    ASSERT_TRUE(run.WaitForInput());
    Answer(run);
    Answer(run, "65535");
    run.TypeLine("1000");
    if (with_output) {
      ASSERT_TRUE(held.WaitUntilHeld());
    } else {
      ASSERT_TRUE(run.WaitForKeysTaken());
    }
    run.Press(Key::Break);
    EXPECT_TRUE(run.WaitForEnd()) << run.Screen();
    EXPECT_EQ(run.exit_status(), 0);
    held.Release();
  }
}

// Without the exam beside it the hand-over fails as the launcher's do, and
// the lesson ends all the same, as after the exam.
TEST_F(Lektion8Test, WithoutTheExamTheLessonEndsAfterTheTest) {
  ProgramFolder folder;
  folder.Add("lektion8");
  RunOptions options = InFolder(folder);
  options.environment = {{"TAVOLIN_SOUND", wav_.path()}};
  CourseRun run("lektion8", options);
  ToTheTest(run);
  for (const char* line : {"BEEP", "SOUND 3000,50", "PLAY musik$", ""}) run.TypeLine(line);
  EXPECT_TRUE(run.WaitForEnd()) << run.Screen();
  EXPECT_EQ(run.exit_status(), 0);
  // The interpreter's word on the missing program, below the test's last
  // prompt on the screen the lesson leaves.
  EXPECT_EQ(run.RowText(21), Pause(33));
  EXPECT_NE(run.RowText(22).find("klausur"), std::string::npos) << run.Screen();
}

}  // namespace
}  // namespace tavolin
