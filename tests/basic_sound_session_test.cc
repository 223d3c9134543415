// GW-BASIC's sound at the keyboard: sessions typed into the interpreter of
// lesson 1's practice (the practice probe), heard through the display's
// speaker output into a WAV file that holds the sound where the test says.
// In the background the "Ok" comes while the music plays and PLAY(n) counts
// what waits; in the foreground it comes only when the music has ended.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "tests/heard_speaker.h"
#include "tests/held_sound.h"
#include "tests/screen_check.h"

namespace tavolin {
namespace {

using namespace testing::screen;
using testing::ExpectSound;
using testing::HeldSound;
using testing::Pieces;
using testing::Quarters;
using testing::ReadWav;
using testing::TempWav;

class BasicSoundSession : public ::testing::Test {
 protected:
  // The first 300 samples of the first note are heard (its first block has
  // been reported begun), then the speaker holds.
  BasicSoundSession() : held_(wav_.path(), 300) {}

  std::unique_ptr<CourseRun> Start() {
    RunOptions options;
    options.program_folder = TAVOLIN_TEST_HELPER_FOLDER;
    options.sound_device = held_.Opener();
    return Started("practice_probe", std::move(options));
  }
  void ExpectRows(CourseRun& run, const std::vector<std::string>& rows) {
    for (std::size_t i = 0; i < rows.size(); ++i) {
      EXPECT_EQ(run.RowText(static_cast<int>(i) + 1), rows[i]) << run.Screen();
    }
  }
  // Lets the speaker go on and waits until it has played everything.
  std::vector<testing::SoundPiece> HeardOut(CourseRun& run) {
    held_.Release();
    EXPECT_TRUE(testing::WaitUntilAllHeard(run.machine()));
    return Pieces(ReadWav(wav_.path()));
  }

  TempWav wav_;
  HeldSound held_;
};

TEST_F(BasicSoundSession, InTheBackgroundTheProgramGoesOnWhileTheMusicPlays) {
  auto run = Start();
  Answer(*run, "PLAY \"MB CDEF\"");
  ASSERT_TRUE(held_.WaitUntilHeld());
  Answer(*run, "PRINT PLAY(0)");
  ExpectRows(*run, {"Ok", "PLAY \"MB CDEF\"", "Ok", "PRINT PLAY(0)", " 3", "Ok", ""});
  ExpectSound(HeardOut(*run), Quarters({1046.50, 1174.66, 1318.51, 1396.91}));
}

TEST_F(BasicSoundSession, InTheForegroundOkComesWhenTheMusicHasEnded) {
  auto run = Start();
  run->TypeLine("PLAY \"CD\"");
  ASSERT_TRUE(held_.WaitUntilHeld());
  // The interpreter waits in the PLAY: nothing below the typed line.
  ExpectRows(*run, {"Ok", "PLAY \"CD\"", ""});
  const auto heard = HeardOut(*run);
  ASSERT_TRUE(run->WaitForInput());
  ExpectRows(*run, {"Ok", "PLAY \"CD\"", "Ok", ""});
  ExpectSound(heard, Quarters({1046.50, 1174.66}));
}

}  // namespace
}  // namespace tavolin
