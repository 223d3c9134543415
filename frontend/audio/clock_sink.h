// The silent sink: plays nothing and takes the samples at the pace of the
// clock, so a sound lasts as long as it would on a device. Used where no
// sound is wanted (TAVOLIN_SOUND=none) and where the device cannot be
// opened or fails; then it goes on from the device's timeline.
#pragma once

#include <chrono>

#include "frontend/audio/audio_sink.h"

namespace tavolin::audio {

class ClockSink final : public AudioSink {
 public:
  using Clock = std::chrono::steady_clock;
  explicit ClockSink(int sample_rate_hz) : sample_rate_hz_(sample_rate_hz) {}
  // Takes over a device's timeline: `written` samples so far, of which the
  // last are due to have been played at `due`.
  ClockSink(int sample_rate_hz, std::uint64_t written, Clock::time_point due)
      : sample_rate_hz_(sample_rate_hz), written_(written), due_(due), restart_(false) {}

  int sample_rate_hz() const override { return sample_rate_hz_; }
  SinkStatus Write(std::span<const std::int16_t> samples) override;
  SinkStatus Drain() override;
  std::uint64_t Played() const override;
  Clock::time_point PlayedBy() const override { return due_; }

 private:
  int sample_rate_hz_;
  std::uint64_t written_ = 0;
  Clock::time_point due_{};  // when the last sample written has been played
  // After a pause (drained) the timeline starts again from now; a clock
  // that took over late (the device's failure was noticed after a while)
  // catches up instead.
  bool restart_ = true;
};

}  // namespace tavolin::audio
