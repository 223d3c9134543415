#include "frontend/audio/clock_sink.h"

#include <algorithm>
#include <thread>

namespace tavolin::audio {
namespace {

// How far ahead of the clock the writer may run: a device's buffer.
constexpr std::chrono::milliseconds kLead{10};

}  // namespace

SinkStatus ClockSink::Write(std::span<const std::int16_t> samples) {
  const Clock::time_point now = Clock::now();
  // After an idle time the timeline starts again from now.
  if (restart_ && due_ < now) due_ = now;
  restart_ = false;
  due_ += SamplesDuration(samples.size(), sample_rate_hz_);
  written_ += samples.size();
  std::this_thread::sleep_until(due_ - kLead);
  return SinkStatus::Ok;
}

SinkStatus ClockSink::Drain() {
  std::this_thread::sleep_until(due_);
  restart_ = true;
  return SinkStatus::Ok;
}

std::uint64_t ClockSink::Played() const {
  const Clock::time_point now = Clock::now();
  if (now >= due_) return written_;
  const double ahead = std::chrono::duration<double>(due_ - now).count() * sample_rate_hz_;
  return written_ - std::min<std::uint64_t>(written_, static_cast<std::uint64_t>(ahead + 0.999));
}

}  // namespace tavolin::audio
