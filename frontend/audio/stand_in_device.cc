#include "frontend/audio/stand_in_device.h"

#include <algorithm>
#include <vector>

namespace tavolin::audio {
namespace {

constexpr std::chrono::milliseconds kStallLimit{300};

}  // namespace

StandInDevice::StandInDevice(StandInOptions options)
    : options_(std::move(options)),
      pull_(options_.sample_rate_hz, 4 * static_cast<std::size_t>(options_.period_samples), kStallLimit),
      thread_([this] { Run(); }) {}

StandInDevice::~StandInDevice() {
  stop_ = true;
  thread_.join();
}

void StandInDevice::Run() {
  using Clock = std::chrono::steady_clock;
  std::vector<std::int16_t> period(static_cast<std::size_t>(options_.period_samples));
  const Clock::duration period_time =
      SamplesDuration(static_cast<std::uint64_t>(options_.period_samples), options_.sample_rate_hz);
  Clock::time_point next = Clock::now();
  std::uint64_t taken = 0;
  while (!stop_) {
    if (taken < options_.hang_after_samples) {
      pull_.Pull(period);
      taken += period.size();
      if (options_.on_period) options_.on_period(period, Clock::now());
    }
    // A device that was held up does not take the missed periods at once:
    // it goes on at its rate from now.
    next = std::max(next + period_time, Clock::now());
    std::this_thread::sleep_until(next);
  }
}

}  // namespace tavolin::audio
