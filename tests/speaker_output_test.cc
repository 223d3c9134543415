// The speaker output against devices: a stand-in that takes samples at the
// real rate, none at all, and one that stops taking them. A call must
// return only once its sound has reached the device, and take its sound's
// time whatever the device does.
#include "frontend/audio/speaker_output.h"

#include <sys/resource.h>

#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <mutex>
#include <numbers>
#include <optional>
#include <vector>

#include "frontend/audio/sdl_device.h"
#include "frontend/audio/stand_in_device.h"
#include "frontend/audio/synthesizer.h"
#include "machine/bell.h"
#include "machine/machine.h"
#include "runtime/speaker.h"
#include "tests/sound_check.h"
#include "tests/heard_speaker.h"
#include "tests/posix_fixtures.h"

namespace tavolin::audio {
namespace {

using Clock = std::chrono::steady_clock;

// 9.1 ticks: 2329 steps of 256 timer periods.
constexpr double kHalfSecondSound = 2329 * 256 / 1193182.0;

// How much later than its sound a call may return: a few device periods,
// and the scheduling of a loaded machine.
constexpr double kLateness = 0.15;

// The stand-in device takes its samples a period (480 at 48 kHz) at a time,
// so the last sample of a sound is taken up to one period before it plays:
// the call may return that much before the sound's own length has passed.
constexpr double kDevicePeriod = 480 / 48000.0;

double SecondsSince(Clock::time_point start) { return std::chrono::duration<double>(Clock::now() - start).count(); }

// What the stand-in device took: when it last took a sounding sample.
struct DeviceLog {
  std::mutex mutex;
  Clock::time_point last_sound{};
  std::uint64_t sounding_samples = 0;
};

StandInOptions LoggedDevice(DeviceLog& log) {
  StandInOptions options;
  options.on_period = [&log](std::span<const std::int16_t> period, Clock::time_point at) {
    std::lock_guard lock(log.mutex);
    for (const std::int16_t sample : period) {
      if (sample != 0) {
        log.last_sound = at;
        ++log.sounding_samples;
      }
    }
  };
  return options;
}

class SpeakerOutputTiming : public ::testing::Test {
 protected:
  void StartWith(SinkOpener opener, SilentBell bell = SilentBell::RingTerminal) {
    output_ = std::make_unique<SpeakerOutput>(*machine_, std::move(opener), bell);
  }
  std::uint32_t Bells() {
    machine::Machine::Lock m(*machine_);
    return machine::Bell(m).Rings();
  }

  std::unique_ptr<machine::Machine> machine_ = machine::Machine::Create();
  // What a stand-in device saw; it outlives the output, whose device
  // thread writes it until the output stops.
  DeviceLog log_;
  std::unique_ptr<SpeakerOutput> output_;
  MachineSpeakerChannel channel_{*machine_};
  Speaker speaker_{channel_};
};

TEST_F(SpeakerOutputTiming, ACallReturnsWhenItsSoundHasReachedTheDevice) {
  StartWith([this] { return std::make_unique<StandInDevice>(LoggedDevice(log_)); });
  speaker_.Sound(440, 0.1);  // opens the device
  struct Case {
    const char* what;
    std::function<void()> call;
    double seconds;
  };
  const std::vector<Case> cases = {
      {"SOUND 1000,9.1", [&] { speaker_.Sound(1000, 9.1); }, kHalfSecondSound},
      {"PLAY T240 L8 CDEF", [&] { speaker_.Play("T240 L8 CDEF"); }, 4 * 0.125},
      {"BEEP", [&] { speaker_.Beep(); }, 0.25},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const Clock::time_point start = Clock::now();
    c.call();
    const Clock::time_point returned = Clock::now();
    const double took = std::chrono::duration<double>(returned - start).count();
    EXPECT_GE(took, c.seconds - kDevicePeriod);
    EXPECT_LT(took, c.seconds + kLateness);
    std::lock_guard lock(log_.mutex);
    EXPECT_LE(log_.last_sound, returned) << "returned before the device took the last sounding sample";
  }
  EXPECT_EQ(Bells(), 0u) << "the bell sounded through the device";
}

TEST_F(SpeakerOutputTiming, WithoutADeviceTheSoundTakesItsTimeInSilence) {
  StartWith([] { return std::unique_ptr<AudioSink>(); });
  const Clock::time_point start = Clock::now();
  speaker_.Sound(1000, 9.1);
  const double took = SecondsSince(start);
  EXPECT_GE(took, kHalfSecondSound);
  EXPECT_LT(took, kHalfSecondSound + kLateness);
  speaker_.Beep();
  EXPECT_EQ(Bells(), 1u) << "a bell without a device rings the terminal's bell";
}

TEST_F(SpeakerOutputTiming, SilenceAskedForRingsNoBell) {
  output_ = SpeakerOutput::Start(*machine_, {SoundTarget::Silence, {}}, nullptr);
  const Clock::time_point start = Clock::now();
  speaker_.Beep();
  EXPECT_GE(SecondsSince(start), 0.25);
  EXPECT_EQ(Bells(), 0u);
}

TEST_F(SpeakerOutputTiming, ADeviceThatStopsIsReplacedByTheClock) {
  StandInOptions options = LoggedDevice(log_);
  options.hang_after_samples = 48000 / 5;  // 0.2 s, then nothing more is taken
  StartWith([&options] { return std::make_unique<StandInDevice>(options); });
  const Clock::time_point start = Clock::now();
  speaker_.Sound(1000, 18.2);
  const double took = SecondsSince(start);
  EXPECT_GE(took, 4659 * 256 / 1193182.0);
  EXPECT_LT(took, 1 + kLateness) << "the time the stall took to be noticed counts toward the sound";
  // The course goes on: the next sound takes its time on the clock.
  const Clock::time_point next = Clock::now();
  speaker_.Sound(1000, 9.1);
  EXPECT_GE(SecondsSince(next), kHalfSecondSound);
  EXPECT_LT(SecondsSince(next), kHalfSecondSound + kLateness);
}

TEST_F(SpeakerOutputTiming, WithNoSpeakerOutputTheProgramTimesTheSoundItself) {
  const Clock::time_point start = Clock::now();
  speaker_.Sound(1000, 9.1);
  EXPECT_GE(SecondsSince(start), kHalfSecondSound);
  EXPECT_LT(SecondsSince(start), kHalfSecondSound + kLateness);
  speaker_.Beep();
  EXPECT_EQ(Bells(), 1u);
}

// In the background the program goes on at once, and the notes waiting
// (PLAY(n)) go down one by one as the device begins each of them.
TEST_F(SpeakerOutputTiming, BackgroundNotesBeginOneByOneOnTheDevice) {
  StartWith([this] { return std::make_unique<StandInDevice>(LoggedDevice(log_)); });
  Speaker gw_basic(channel_, SpeakerRules::GwBasic);
  gw_basic.Sound(440, 0.1);  // opens the device
  const Clock::time_point start = Clock::now();
  ASSERT_EQ(gw_basic.Play("MB L8 CDEF"), std::nullopt);
  EXPECT_LT(SecondsSince(start), kLateness) << "the program waited for its background music";
  std::vector<int> counts = {gw_basic.WaitingNotes()};
  while (counts.back() > 0 && SecondsSince(start) < 1 + kLateness) {
    std::uint32_t seen = 0;
    {
      machine::Machine::Lock m(*machine_);
      seen = machine_->Generation(machine::WakeWord::SpeakerHeard);
    }
    const int waiting = gw_basic.WaitingNotes();
    if (waiting != counts.back()) counts.push_back(waiting);
    machine_->WaitForChange(machine::WakeWord::SpeakerHeard, seen, 100);
  }
  EXPECT_GE(counts.front(), 3);
  EXPECT_GE(counts.size(), 3u) << "the count went down as the notes began, not at once";
  for (std::size_t i = 1; i < counts.size(); ++i) EXPECT_LT(counts[i], counts[i - 1]);
  EXPECT_EQ(counts.back(), 0);
  // The last note began three eighths (at tempo 120) after the first.
  EXPECT_GE(SecondsSince(start), 0.75 * 0.93);
}

TEST_F(SpeakerOutputTiming, WithNoSpeakerOutputTheProgramTimesItsBackgroundMusic) {
  Speaker gw_basic(channel_, SpeakerRules::GwBasic);
  const Clock::time_point start = Clock::now();
  ASSERT_EQ(gw_basic.Play("MB CDEF"), std::nullopt);
  EXPECT_LT(SecondsSince(start), kLateness);
  EXPECT_EQ(gw_basic.WaitingNotes(), 3) << "C sounds, D, E and F wait";
  // A foreground note waits for the background music before it: 2.5 s.
  ASSERT_EQ(gw_basic.Play("MF C"), std::nullopt);
  EXPECT_GE(SecondsSince(start), 2.5);
  EXPECT_LT(SecondsSince(start), 2.5 + kLateness);
  ASSERT_EQ(gw_basic.Play("MB CDEF"), std::nullopt);
  gw_basic.Sound(1000, 0);
  EXPECT_EQ(gw_basic.WaitingNotes(), 0) << "SOUND with duration 0 drops the music";
}

// SDL2's own stand-in driver, which takes samples at the real rate: the
// sound system's path, as far as a machine without sound can show it.
TEST_F(SpeakerOutputTiming, ThroughSdlsDummyDriverASoundTakesItsTime) {
  const testing::ScopedVariable dummy_driver("SDL_AUDIODRIVER", "dummy");
  StartWith([] { return OpenSdlDevice(); });
  speaker_.Sound(440, 0.1);  // opens the device
  const Clock::time_point start = Clock::now();
  speaker_.Sound(1000, 9.1);
  const double took = SecondsSince(start);
  // The dummy driver waits whole milliseconds per period of 512 samples
  // (10 ms for 10.67): its clock runs up to 7 % fast.
  EXPECT_GE(took, kHalfSecondSound * 0.93);
  EXPECT_LT(took, kHalfSecondSound + kLateness);
  EXPECT_EQ(Bells(), 0u);
  speaker_.Beep();
  EXPECT_EQ(Bells(), 0u) << "the device plays the bell: the terminal's stays silent";
}

// Background music through the same driver: the program goes on at once,
// and the notes are heard out in their time.
TEST_F(SpeakerOutputTiming, ThroughSdlsDummyDriverBackgroundMusicIsHeardInItsTime) {
  const testing::ScopedVariable dummy_driver("SDL_AUDIODRIVER", "dummy");
  StartWith([] { return OpenSdlDevice(); });
  Speaker gw_basic(channel_, SpeakerRules::GwBasic);
  gw_basic.Sound(440, 0.1);  // opens the device
  const Clock::time_point start = Clock::now();
  ASSERT_EQ(gw_basic.Play("MB L8 CDEF"), std::nullopt);
  EXPECT_LT(SecondsSince(start), kLateness);
  EXPECT_GT(gw_basic.WaitingNotes(), 0);
  EXPECT_TRUE(testing::WaitUntilAllHeard(*machine_));
  const double took = SecondsSince(start);
  EXPECT_GE(took, 4 * 0.25 * 0.93);
  EXPECT_LT(took, 4 * 0.25 + kLateness);
  EXPECT_EQ(gw_basic.WaitingNotes(), 0);
}

TEST_F(SpeakerOutputTiming, ProgramsWithoutSoundNeverOpenTheDevice) {
  int opened = 0;
  StartWith([&opened] {
    ++opened;
    return std::unique_ptr<AudioSink>();
  });
  speaker_.Sound(1000, 0);
  speaker_.Play("");
  output_.reset();
  EXPECT_EQ(opened, 0);
}

// --- a sound file ---------------------------------------------------------------------

// The data size a WAV file's header gives, and the data the file holds.
struct WavSizes {
  std::uint64_t header_data_bytes = 0;
  std::uint64_t file_data_bytes = 0;
};

WavSizes SizesOf(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  const std::string bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  WavSizes sizes;
  if (bytes.size() < 44) return sizes;
  for (int i = 0; i < 4; ++i) sizes.header_data_bytes |= std::uint64_t{static_cast<unsigned char>(bytes[40 + i])} << (8 * i);
  sizes.file_data_bytes = bytes.size() - 44;
  return sizes;
}

std::string FileBytes(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// A sound file the user named is written as the sound would be heard: a
// call takes its sound's time, as with a device, and the file holds the
// same samples as one written at the tests' pace.
TEST_F(SpeakerOutputTiming, AUsersSoundFileIsWrittenAtThePaceOfRealTime) {
  testing::TempWav at_once;
  testing::TempWav users;
  output_ = SpeakerOutput::Start(*machine_, {SoundTarget::WavFile, at_once.path(), WavPace::AsMade}, nullptr);
  speaker_.Sound(1000, 9.1);
  output_.reset();  // one output at a time
  output_ = SpeakerOutput::Start(*machine_, ParseSoundSetting(users.path().c_str()), nullptr);
  const Clock::time_point start = Clock::now();
  speaker_.Sound(1000, 9.1);
  const double took = SecondsSince(start);
  EXPECT_GE(took, kHalfSecondSound);
  EXPECT_LT(took, kHalfSecondSound + kLateness);
  EXPECT_EQ(output_->FailureNotice(), "");
  output_.reset();
  const std::string written = FileBytes(users.path());
  EXPECT_GT(written.size(), 44u + 2 * 23900);
  EXPECT_TRUE(written == FileBytes(at_once.path())) << "the same samples";
  const WavSizes sizes = SizesOf(users.path());
  EXPECT_EQ(sizes.header_data_bytes, sizes.file_data_bytes);
}

// A file that takes nothing (/dev/full) or stops taking samples in the
// middle of a sound (the file size limit here, as a full disk would): the
// sound goes on by the clock, taking its time, the file keeps a header that
// matches what it holds, and the notice for after the course names the file
// and why.
TEST_F(SpeakerOutputTiming, ASoundFileThatCannotBeWrittenIsNamedAndTheSoundGoesOnByTheClock) {
  testing::TempWav limited;
  struct Case {
    const char* what;
    std::string path;
    rlim_t size_limit;  // RLIM_INFINITY: none
    std::string notice;
  };
  constexpr rlim_t kQuarterSecond = 44 + 2 * 12000;
  const Case cases[] = {
      {"a full device", "/dev/full", RLIM_INFINITY,
       "Der Ton konnte nicht in die Datei geschrieben werden: TAVOLIN_SOUND=/dev/full: das Gerät ist voll."},
      {"a file that may grow no larger", limited.path(), kQuarterSecond,
       "Der Ton konnte nicht in die Datei geschrieben werden: TAVOLIN_SOUND=" + limited.path() +
           ": die Datei darf nicht größer werden."},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Lifted once the output is closed (or when an assertion ends the case).
    std::optional<testing::FileSizeLimit> limit(std::in_place, c.size_limit);
    ASSERT_TRUE(limit->set());
    // The test's own pace: a sound that goes on in time does so by the clock.
    output_ = SpeakerOutput::Start(*machine_, {SoundTarget::WavFile, c.path, WavPace::AsMade}, nullptr);
    const Clock::time_point start = Clock::now();
    speaker_.Sound(1000, 9.1);
    const double took = SecondsSince(start);
    EXPECT_EQ(output_->FailureNotice(), c.notice);
    // The next sound is timed by the clock from the start.
    const Clock::time_point next = Clock::now();
    speaker_.Sound(1000, 9.1);
    const double next_took = SecondsSince(next);
    output_.reset();
    limit.reset();
    // The part played before the failure was written at once.
    EXPECT_GE(took, c.size_limit == RLIM_INFINITY ? kHalfSecondSound : kHalfSecondSound - 0.25);
    EXPECT_LT(took, kHalfSecondSound + kLateness);
    EXPECT_GE(next_took, kHalfSecondSound);
    EXPECT_LT(next_took, kHalfSecondSound + kLateness);
    if (c.size_limit != RLIM_INFINITY) {
      const WavSizes sizes = SizesOf(c.path);
      EXPECT_EQ(sizes.header_data_bytes, sizes.file_data_bytes) << "the header matches the samples kept";
      EXPECT_LE(sizes.file_data_bytes + 44, c.size_limit);
    }
  }
}

// --- the wave itself ------------------------------------------------------------------

// The amplitude of one frequency in the samples (a single DFT bin).
double Amplitude(const std::vector<std::int16_t>& samples, double frequency_hz, int rate_hz) {
  double re = 0, im = 0;
  for (std::size_t i = 0; i < samples.size(); ++i) {
    const double angle = 2 * std::numbers::pi * frequency_hz * static_cast<double>(i) / rate_hz;
    re += samples[i] * std::cos(angle);
    im += samples[i] * std::sin(angle);
  }
  return 2 * std::hypot(re, im) / static_cast<double>(samples.size());
}

std::vector<std::int16_t> Render(Synthesizer& synthesizer, const machine::SpeakerSegment& segment,
                                 Neighbour after = Neighbour::Silence) {
  synthesizer.Begin(segment, after);
  std::vector<std::int16_t> samples(synthesizer.segment_end_sample());
  std::size_t done = 0;
  while (!synthesizer.SegmentDone()) done += synthesizer.Render(std::span(samples).subspan(done));
  samples.resize(done);
  return samples;
}

TEST(Synthesizer, HighNotesKeepTheirHarmonicsBelowHalfTheRate) {
  // B of octave 6 at 48 kHz: the fifth harmonic (39.5 kHz) folds back to
  // 8.5 kHz, an inharmonic whistle, in a square wave sampled as it is.
  const std::uint32_t divisor = TimerDivisor(7902.13);
  const double f = 1193182.0 / divisor;
  Synthesizer synthesizer(48000);
  const auto samples = Render(synthesizer, {1193182, divisor, machine::SpeakerSound::Tone});
  const double fundamental = Amplitude(samples, f, 48000);
  const double folded_fifth = Amplitude(samples, std::fabs(48000 - 5 * f), 48000);
  // A square wave's fundamental is 4/pi of its amplitude; sampled as it is,
  // the folded fifth would be a fifth of that.
  EXPECT_GT(fundamental, kToneAmplitude * 32767 * 4 / std::numbers::pi * 0.7);
  EXPECT_LT(folded_fifth, fundamental / 30) << "the fifth harmonic folds back";
}

TEST(Synthesizer, ToneEdgesRampOverAFewSamplesAndLegatoNotesJoin) {
  Synthesizer synthesizer(48000);
  const std::uint32_t divisor = TimerDivisor(440);
  const auto tone = Render(synthesizer, {1193182 / 10, divisor, machine::SpeakerSound::Tone});
  ASSERT_EQ(tone.size(), 4800u);
  const int full = static_cast<int>(kToneAmplitude * 32767 * 1.01);
  // The first and last samples are soft; none reaches past the amplitude.
  EXPECT_LT(std::abs(tone.front()), full / 4);
  EXPECT_LT(std::abs(tone.back()), full / 4);
  EXPECT_NE(tone.front(), 0);
  EXPECT_NE(tone.back(), 0);
  for (const std::int16_t s : tone) EXPECT_LE(std::abs(s), full);
  EXPECT_GT(std::abs(tone[kEdgeRampSamples]), full * 9 / 10);
  // Two notes in a row without silence: the second goes on from the first.
  Synthesizer joined(48000);
  const auto first = Render(joined, {1193182 / 10, divisor, machine::SpeakerSound::Tone}, Neighbour::Tone);
  const auto second = Render(joined, {1193182 / 10, TimerDivisor(880), machine::SpeakerSound::Tone});
  EXPECT_GT(std::abs(first.back()), full * 9 / 10) << "no fade before a tone that follows";
  EXPECT_LT(std::abs(second.front() - first.back()), full / 2) << "the phase runs on";
}

}  // namespace
}  // namespace tavolin::audio
