// The speaker's statements under the course's rules, as heard: every call
// is played by the audio output into a WAV file, which is cut into tones
// and silences.
#include "runtime/speaker.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "tests/heard_speaker.h"

namespace tavolin {
namespace {

using testing::Expected;
using testing::ExpectSound;
using testing::HeardSpeaker;
using testing::kSilence;
using testing::kTooShortToMeasure;
using testing::Quarter;

class SpeakerHeard : public ::testing::Test, protected HeardSpeaker {};

struct MusicCase {
  std::string music;
  std::vector<Expected> sound;
};

TEST_F(SpeakerHeard, MusicLanguage) {
  const std::vector<MusicCase> cases = {
      {"C", Quarter(1046.50)},
      {"c", Quarter(1046.50)},
      {"C#", Quarter(1108.73)},
      {"C+", Quarter(1108.73)},
      {"D-", Quarter(1108.73)},
      {"C4", Quarter(1046.50)},
      {"C4.", {{1046.50, 31500}, {kSilence, 4500}}},
      {"C4..", {{1046.50, 47250}, {kSilence, 6750}}},
      {"C8", {{1046.50, 10500}, {kSilence, 1500}}},
      {"L2 C", {{1046.50, 42000}, {kSilence, 6000}}},
      {"T60 C", {{1046.50, 42000}, {kSilence, 6000}}},
      {"O2 A", Quarter(440.0)},
      {"O6 > C", Quarter(4186.01)},
      {"O0 < C", Quarter(65.41)},
      {"O3 > C", Quarter(1046.50)},
      {"O3 < C", Quarter(261.63)},
      {"P4", {{kSilence, 24000}}},
      {"P8 C", {{kSilence, 12000}, {1046.50, 21000}, {kSilence, 3000}}},
      {"N0", {{kSilence, 24000}}},
      {"N34", Quarter(440.0)},
      {"N34.", {{440.0, 31500}, {kSilence, 4500}}},
      {"MS C", {{1046.50, 18000}, {kSilence, 6000}}},
      {"ML C", {{1046.50, 24000}}},
      {"MS MN C", Quarter(1046.50)},
      {"MF C", Quarter(1046.50)},
      {"MB C", Quarter(1046.50)},
      // Blanks and characters outside the language are skipped; code 0 ends it.
      {"  C !?$ ", Quarter(1046.50)},
      {std::string("C\0D", 3), Quarter(1046.50)},
      {"MX C", Quarter(1046.50)},  // M takes the X along
      {"C D", {{1046.50, 21000}, {kSilence, 3000}, {1174.66, 21000}, {kSilence, 3000}}},
      {"", {}},
  };
  for (const MusicCase& c : cases) {
    SCOPED_TRACE("PLAY \"" + c.music + "\"");
    HeardSpeaker fresh;
    fresh.speaker.Play(c.music);
    ExpectSound(fresh.Heard(), c.sound);
  }
}

// Values outside the ranges: nothing fails, hangs or divides by zero.
TEST_F(SpeakerHeard, MusicOutsideTheRanges) {
  const std::vector<MusicCase> cases = {
      {"O9 C", Quarter(1046.50)},     // octave stays 4
      {"O C", Quarter(1046.50)},      // O without digits
      {"L0 C", Quarter(1046.50)},     // length stays 4
      {"L65 C", Quarter(1046.50)},
      {"L C", Quarter(1046.50)},
      {"T0 C", Quarter(1046.50)},     // tempo stays 120
      {"T31 C", Quarter(1046.50)},
      {"T256 C", Quarter(1046.50)},   // numbers above 255
      {"T99999999999 C", Quarter(1046.50)},
      {"N85", {}},                    // N above 84 plays nothing
      {"N", {}},
      {"N 34", {}},                   // N without digits; the digits after it are skipped
      {"C0", Quarter(1046.50)},       // a note's own length outside 1 to 64
      {"C65", Quarter(1046.50)},
      {"O0 C-", Quarter(61.74)},      // the semitone below note 1
      {"O6 B+", Quarter(8372.02)},    // the semitone above note 84
      {"P+8", {{kSilence, 12000}}},   // a sign after P means nothing
      {"L64 T255 C", {{1046.50, 618}, {kSilence, 88}}},
  };
  for (const MusicCase& c : cases) {
    SCOPED_TRACE("PLAY \"" + c.music + "\"");
    HeardSpeaker fresh;
    fresh.speaker.Play(c.music);
    ExpectSound(fresh.Heard(), c.sound);
  }
}

// Lesson 8's melody: twelve eighth notes at tempo 90, each sounding 7/24 s
// and silent 1/24 s, four seconds in all; the settings stay for the next
// call, which plays the C of octave 3 as an eighth.
TEST_F(SpeakerHeard, MelodyAndTheSettingsItLeaves) {
  speaker.Play("MB T90 L8 O3 CCDCFE CCDCGF");
  const PlaySettings after{3, 8, 90, Articulation::Normal};
  EXPECT_EQ(speaker.settings(), after);
  speaker.Play("C");
  const std::vector<Expected> expected =
      testing::Notes({testing::LessonEightsMelody(), testing::Eighths({testing::kC3})});
  const auto heard = Heard();
  ExpectSound(heard, expected);
  ASSERT_EQ(heard.size(), expected.size());
  EXPECT_EQ(heard[23].start + heard[23].length, 4u * 48000) << "the melody ends at 4.000 s";
}

TEST_F(SpeakerHeard, SoundAtTheTimersFrequencyForWholeStepsOfATick) {
  // 18.2 ticks are 4659 steps of 256 timer periods: 0.99960 s.
  const std::size_t one_second = 47981;
  struct Case {
    double frequency_hz, duration_ticks;
    std::vector<Expected> sound;
  };
  const std::vector<Case> cases = {
      {1000, 18.2, {{1000.15, one_second}}},
      {-1000, -18.2, {{1000.15, one_second}}},
      {3000, 18.2, {{3005.50, one_second}}},
      {100, 18.2, {{100.007, one_second}}},
      {1000, 0, {}},
      {1000, 0.003, {}},  // less than 1/256 tick
      {1000, 1.0 / 256, {{kTooShortToMeasure, 10}}},
      {0, 18.2, {{kSilence, one_second}}},        // no tone the timer can make
      {10, 18.2, {{kSilence, one_second}}},
      {40000, 18.2, {{kSilence, one_second}}},    // above what the device carries
      {2e6, 18.2, {{kSilence, one_second}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE("SOUND " + std::to_string(c.frequency_hz) + "," + std::to_string(c.duration_ticks));
    HeardSpeaker fresh;
    fresh.speaker.Sound(c.frequency_hz, c.duration_ticks);
    // The timer's frequency is told apart from the one asked for.
    ExpectSound(fresh.Heard(), c.sound, 0.00005);
    EXPECT_EQ(fresh.speaker.settings(), PlaySettings{});
  }
}

TEST_F(SpeakerHeard, BeepIsAQuarterSecondAt800Hz) {
  speaker.Beep();
  ExpectSound(Heard(), {{800.0, 12000}});
}

// Sounds too long to hear out are bounded, and counted without playing them.
TEST(SpeakerSegments, LongestSoundsAreBounded) {
  const auto longest = SoundSegments(1000, 1e30);
  ASSERT_EQ(longest.size(), 1u);
  EXPECT_EQ(longest[0].duration_periods, 65535ull * 65536);
  EXPECT_EQ(SoundSegments(1000, std::nan("")).size(), 0u);
  PlaySettings settings;
  const auto dotted = MusicSegments("L1 T32 C" + std::string(250, '.'), settings);
  std::uint64_t periods = 0;
  for (const auto& segment : dotted) periods += segment.duration_periods;
  EXPECT_EQ(periods, 65535ull * 65536);
}

}  // namespace
}  // namespace tavolin
