#include "frontend/audio/pull_sink.h"

#include <algorithm>
#include <thread>

namespace tavolin::audio {

PullSink::PullSink(int sample_rate_hz, std::size_t capacity_samples, Clock::duration stall_limit)
    : sample_rate_hz_(sample_rate_hz),
      stall_limit_(stall_limit),
      ring_(capacity_samples),
      last_pull_(Clock::now()) {}

template <typename Ready>
bool PullSink::WaitFor(std::unique_lock<std::mutex>& lock, Ready ready) {
  while (!failed_ && !ready()) {
    if (changed_.wait_until(lock, last_pull_ + stall_limit_) == std::cv_status::timeout &&
        Clock::now() >= last_pull_ + stall_limit_ && !ready()) {
      failed_ = true;
    }
  }
  return !failed_;
}

SinkStatus PullSink::Write(std::span<const std::int16_t> samples) {
  std::unique_lock lock(mutex_);
  std::size_t done = 0;
  while (done < samples.size()) {
    if (!WaitFor(lock, [this] { return written_ - consumed_ < ring_.size(); })) return SinkStatus::Failed;
    const std::size_t room = ring_.size() - static_cast<std::size_t>(written_ - consumed_);
    const std::size_t count = std::min(room, samples.size() - done);
    for (std::size_t i = 0; i < count; ++i) ring_[(written_ + i) % ring_.size()] = samples[done + i];
    written_ += count;
    done += count;
  }
  return SinkStatus::Ok;
}

SinkStatus PullSink::Drain() {
  Clock::time_point played_by;
  {
    std::unique_lock lock(mutex_);
    if (!WaitFor(lock, [this] { return consumed_ == written_; })) return SinkStatus::Failed;
    played_by = last_pull_ + SamplesDuration(last_pull_taken_, sample_rate_hz_);
  }
  std::this_thread::sleep_until(played_by);
  return SinkStatus::Ok;
}

std::uint64_t PullSink::Played() const {
  std::lock_guard lock(mutex_);
  const double since_pull = std::chrono::duration<double>(Clock::now() - last_pull_).count();
  const auto playing = static_cast<std::uint64_t>(std::max(0.0, since_pull * sample_rate_hz_));
  return consumed_ - last_pull_taken_ + std::min(last_pull_taken_, playing);
}

void PullSink::Pull(std::span<std::int16_t> out) {
  {
    std::lock_guard lock(mutex_);
    const std::size_t count = std::min<std::size_t>(out.size(), written_ - consumed_);
    for (std::size_t i = 0; i < count; ++i) out[i] = ring_[(consumed_ + i) % ring_.size()];
    std::fill(out.begin() + static_cast<std::ptrdiff_t>(count), out.end(), std::int16_t{0});
    consumed_ += count;
    last_pull_taken_ = count;
    last_pull_ = Clock::now();
  }
  changed_.notify_all();
}

void PullSink::Fail() {
  {
    std::lock_guard lock(mutex_);
    failed_ = true;
  }
  changed_.notify_all();
}

PullSink::Clock::time_point PullSink::PlayedBy() const {
  std::lock_guard lock(mutex_);
  return last_pull_ + SamplesDuration(written_ - consumed_ + last_pull_taken_, sample_rate_hz_);
}

}  // namespace tavolin::audio
