// The WAV file sink: every sample of the speaker's timeline, back to back,
// in a 16-bit mono PCM WAV file, as fast as it is made.
//
// Nothing is played and nothing waits for the clock; the time the speaker
// is idle between sounds is not written. The header's sizes are brought up
// to date with every write, so the file is complete whenever a sound has
// been reported heard.
#pragma once

#include <memory>
#include <string>

#include "frontend/audio/audio_sink.h"

namespace tavolin::audio {

inline constexpr int kWavSampleRateHz = 48000;

class WavSink final : public AudioSink {
 public:
  // The file is created (or emptied); nothing when it cannot be.
  static std::unique_ptr<WavSink> Create(const std::string& path, int sample_rate_hz = kWavSampleRateHz);
  ~WavSink() override;

  int sample_rate_hz() const override { return sample_rate_hz_; }
  SinkStatus Write(std::span<const std::int16_t> samples) override;
  SinkStatus Drain() override { return status_; }
  std::uint64_t Played() const override { return samples_written_; }
  std::chrono::steady_clock::time_point PlayedBy() const override { return std::chrono::steady_clock::now(); }

 private:
  WavSink(int fd, int sample_rate_hz) : fd_(fd), sample_rate_hz_(sample_rate_hz) {}
  bool WriteHeader();

  int fd_;
  int sample_rate_hz_;
  std::uint64_t samples_written_ = 0;
  SinkStatus status_ = SinkStatus::Ok;
};

}  // namespace tavolin::audio
