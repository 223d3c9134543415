// A stand-in sound device for tests and benchmarks: a thread that takes a
// period of samples at a time at the real sample rate, as a sound card's
// driver does, and throws them away (or hands them to an observer). It can
// be told to stop taking samples after a while, as a device that hangs.
#pragma once

#include <atomic>
#include <chrono>
#include <functional>
#include <memory>
#include <thread>

#include "frontend/audio/audio_sink.h"
#include "frontend/audio/pull_sink.h"

namespace tavolin::audio {

struct StandInOptions {
  int sample_rate_hz = 48000;
  int period_samples = 480;  // 10 ms
  // Stops taking samples once this many have been taken (a hanging device).
  std::uint64_t hang_after_samples = UINT64_MAX;
  // Sees every period taken, with the time it was taken.
  std::function<void(std::span<const std::int16_t>, std::chrono::steady_clock::time_point)> on_period;
};

class StandInDevice final : public AudioSink {
 public:
  explicit StandInDevice(StandInOptions options);
  ~StandInDevice() override;

  int sample_rate_hz() const override { return pull_.sample_rate_hz(); }
  SinkStatus Write(std::span<const std::int16_t> samples) override { return pull_.Write(samples); }
  SinkStatus Drain() override { return pull_.Drain(); }
  std::uint64_t Played() const override { return pull_.Played(); }
  std::chrono::steady_clock::time_point PlayedBy() const override { return pull_.PlayedBy(); }
  PullSink& pull_sink() { return pull_; }

 private:
  void Run();

  StandInOptions options_;
  PullSink pull_;
  std::atomic<bool> stop_{false};
  std::thread thread_;
};

}  // namespace tavolin::audio
