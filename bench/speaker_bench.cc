// The speaker against a stand-in device that takes 512-sample periods at
// 48 kHz, as a sound card does: how soon a SOUND's first sample reaches the
// device, where the end of lesson 8's melody lands against its ideal 4.000 s,
// and the CPU the whole run takes while a long tone plays.
#include <benchmark/benchmark.h>
#include <sys/resource.h>

#include <atomic>
#include <chrono>
#include <memory>

#include "frontend/audio/speaker_output.h"
#include "frontend/audio/stand_in_device.h"
#include "machine/machine.h"
#include "runtime/speaker.h"

namespace {

using Clock = std::chrono::steady_clock;
using tavolin::audio::SpeakerOutput;
using tavolin::audio::AudioSink;
using tavolin::audio::StandInDevice;
using tavolin::audio::StandInOptions;

constexpr int kPeriodSamples = 512;

double Seconds(Clock::duration d) { return std::chrono::duration<double>(d).count(); }

// A machine with a speaker output playing into the stand-in device, and
// what the device saw: when the first sounding sample of a period arrived,
// and when the last one did.
struct Rig {
  Rig() {
    options.period_samples = kPeriodSamples;
    options.on_period = [this](std::span<const std::int16_t> period, Clock::time_point at) {
      for (std::size_t i = 0; i < period.size(); ++i) {
        if (period[i] == 0) continue;
        // The sample's own time within the period as the device plays it.
        const auto sample_at = at + std::chrono::duration_cast<Clock::duration>(
                                        std::chrono::duration<double>(static_cast<double>(i) / 48000));
        if (!first_sound.load()) first_sound_at = sample_at;
        first_sound = true;
        last_sound_at = sample_at;
      }
    };
    output = std::make_unique<SpeakerOutput>(
        *machine, [this] { return std::unique_ptr<AudioSink>(new StandInDevice(options)); },
        tavolin::audio::SilentBell::StaySilent);
    speaker.Sound(440, 0.1);  // the device opens at the first sound
  }

  std::unique_ptr<tavolin::machine::Machine> machine = tavolin::machine::Machine::Create();
  // Written by the device's thread until the output has stopped.
  std::atomic<bool> first_sound{false};
  Clock::time_point first_sound_at{}, last_sound_at{};
  StandInOptions options;
  std::unique_ptr<SpeakerOutput> output;
  tavolin::MachineSpeakerChannel channel{*machine};
  tavolin::Speaker speaker{channel};
};

// From the call of SOUND to its first sample in the device (goal: < 30 ms).
void BM_SoundToFirstSample(benchmark::State& state) {
  Rig rig;
  double total_ms = 0, worst_ms = 0;
  for (auto _ : state) {
    rig.first_sound = false;
    const Clock::time_point call = Clock::now();
    rig.speaker.Sound(1000, 0.5);
    const double ms = 1000 * Seconds(rig.first_sound_at - call);
    total_ms += ms;
    worst_ms = std::max(worst_ms, ms);
    state.SetIterationTime(ms / 1000);
  }
  state.counters["mean_ms"] = total_ms / state.iterations();
  state.counters["worst_ms"] = worst_ms;
}
BENCHMARK(BM_SoundToFirstSample)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(30);

// Lesson 8's melody: its last sounding sample is due 4.000 s - 1/24 s after
// its first; the call returns after the melody's 4.000 s (goal: within one
// device buffer, 10.7 ms).
void BM_MelodyEnd(benchmark::State& state) {
  Rig rig;
  double end_error_ms = 0, return_error_ms = 0;
  for (auto _ : state) {
    rig.first_sound = false;
    const Clock::time_point call = Clock::now();
    rig.speaker.Play("MB T90 L8 O3 CCDCFE CCDCGF");
    const Clock::time_point returned = Clock::now();
    // The last sounding sample ends a 7/24 s tone that starts at 3 2/3 s.
    const double ideal_last_s = 4.0 - 1.0 / 24 - 1.0 / 48000;
    end_error_ms = 1000 * (Seconds(rig.last_sound_at - rig.first_sound_at) - ideal_last_s);
    return_error_ms = 1000 * (Seconds(returned - rig.first_sound_at) - 4.0);
    state.SetIterationTime(Seconds(returned - call));
  }
  state.counters["last_tone_end_vs_ideal_ms"] = end_error_ms;
  state.counters["return_vs_4s_ms"] = return_error_ms;
  state.counters["buffer_ms"] = 1000.0 * kPeriodSamples / 48000;
}
BENCHMARK(BM_MelodyEnd)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(2);

double ProcessCpuSeconds() {
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  return static_cast<double>(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) +
         static_cast<double>(usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e6;
}

// CPU of the waiting program, the speaker output and the stand-in device
// together while a 3-second tone plays (goal: < 2 % of one core).
void BM_LongToneCpu(benchmark::State& state) {
  Rig rig;
  double cpu_share = 0;
  for (auto _ : state) {
    const double cpu_before = ProcessCpuSeconds();
    const Clock::time_point start = Clock::now();
    rig.speaker.Sound(1000, 3 * 18.2);
    const double wall = Seconds(Clock::now() - start);
    cpu_share = (ProcessCpuSeconds() - cpu_before) / wall;
    state.SetIterationTime(wall);
  }
  state.counters["cpu_percent_of_a_core"] = 100 * cpu_share;
}
BENCHMARK(BM_LongToneCpu)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace
