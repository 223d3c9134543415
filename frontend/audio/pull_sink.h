// The sink of a device that pulls its samples: a small ring between the
// speaker output's thread, which writes, and the device's own thread (SDL's
// audio callback, or the stand-in device of the tests), which takes a
// period's worth whenever the hardware wants more and gets silence where
// nothing is ready.
//
// A period the device takes plays while the next is due: a sample counts
// as played when the device has taken it and its place in the period has
// passed. A device that
// stops taking samples for longer than the stall limit while some wait, or
// reports itself lost, has failed: the writer is let go at once.
#pragma once

#include <chrono>
#include <condition_variable>
#include <mutex>
#include <vector>

#include "frontend/audio/audio_sink.h"

namespace tavolin::audio {

class PullSink final : public AudioSink {
 public:
  using Clock = std::chrono::steady_clock;
  PullSink(int sample_rate_hz, std::size_t capacity_samples, Clock::duration stall_limit);

  int sample_rate_hz() const override { return sample_rate_hz_; }
  SinkStatus Write(std::span<const std::int16_t> samples) override;
  SinkStatus Drain() override;
  std::uint64_t Played() const override;
  Clock::time_point PlayedBy() const override;

  // --- for the device ----------------------------------------------------------
  // Fills `out` with the next samples, silence after the last one written.
  void Pull(std::span<std::int16_t> out);
  // The device is gone.
  void Fail();


 private:
  // Waits until `ready` holds; false when the device stalled or failed.
  template <typename Ready>
  bool WaitFor(std::unique_lock<std::mutex>& lock, Ready ready);

  const int sample_rate_hz_;
  const Clock::duration stall_limit_;
  mutable std::mutex mutex_;
  std::condition_variable changed_;
  std::vector<std::int16_t> ring_;
  std::uint64_t written_ = 0;
  std::uint64_t consumed_ = 0;
  Clock::time_point last_pull_;
  std::uint64_t last_pull_taken_ = 0;  // of the samples written, in the last period
  bool failed_ = false;
};

}  // namespace tavolin::audio
