#include "frontend/audio/synthesizer.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace tavolin::audio {
namespace {

// The correction of a unit step at phase 0 spread over the sample before
// and the sample after it.
double PolyBlep(double phase, double step) {
  if (phase < step) {
    const double x = phase / step;
    return x + x - x * x - 1.0;
  }
  if (phase > 1.0 - step) {
    const double x = (phase - 1.0) / step;
    return x * x + x + x + 1.0;
  }
  return 0.0;
}

// The sample nearest to a time in timer periods (whole seconds apart, so
// that no product overflows).
std::uint64_t SampleAt(std::uint64_t periods, int sample_rate_hz) {
  const std::uint64_t rate = static_cast<std::uint64_t>(sample_rate_hz);
  const std::uint64_t seconds = periods / machine::kTimerRateHz;
  const std::uint64_t rest = periods % machine::kTimerRateHz;
  return seconds * rate + (2 * rest * rate + machine::kTimerRateHz) / (2 * machine::kTimerRateHz);
}

}  // namespace

double SquareWave::Next() {
  double value = phase_ < 0.5 ? 1.0 : -1.0;
  value += PolyBlep(phase_, step_);
  value -= PolyBlep(std::fmod(phase_ + 0.5, 1.0), step_);
  phase_ += step_;
  if (phase_ >= 1.0) phase_ -= 1.0;
  return value;
}

Synthesizer::Synthesizer(int sample_rate_hz)
    : sample_rate_hz_(sample_rate_hz), wave_(sample_rate_hz) {}

bool Synthesizer::Audible(const machine::SpeakerSegment& segment) const {
  if (segment.sound == machine::SpeakerSound::Silence || segment.divisor == 0) return false;
  return static_cast<double>(machine::kTimerRateHz) / segment.divisor < sample_rate_hz_ / 2.0;
}

void Synthesizer::Begin(const machine::SpeakerSegment& segment, Neighbour after) {
  const std::uint64_t start = timeline_samples_;
  timeline_periods_ += segment.duration_periods;
  timeline_samples_ = SampleAt(timeline_periods_, sample_rate_hz_);
  segment_samples_ = timeline_samples_ - start;
  remaining_samples_ = segment_samples_;
  tone_ = Audible(segment);
  if (tone_) {
    wave_.SetFrequency(static_cast<double>(machine::kTimerRateHz) / segment.divisor);
    ramp_in_ = !sounding_;
    if (ramp_in_) wave_.Restart();
    ramp_out_ = after == Neighbour::Silence;
  }
  if (segment_samples_ == 0) {
    // Too short to show: the sound next to it carries on.
    return;
  }
  sounding_ = tone_;
}

double Synthesizer::Envelope() const {
  const std::uint64_t done = segment_samples_ - remaining_samples_;
  const std::uint64_t ramp = std::min<std::uint64_t>(kEdgeRampSamples, segment_samples_ / 2);
  double gain = 1.0;
  // Raised-cosine steps: sample k of a ramp of n has the gain of (k + 1) / (n + 1).
  auto rise = [ramp](std::uint64_t k) {
    return 0.5 - 0.5 * std::cos(std::numbers::pi * static_cast<double>(k + 1) / static_cast<double>(ramp + 1));
  };
  if (ramp_in_ && done < ramp) gain = std::min(gain, rise(done));
  if (ramp_out_ && remaining_samples_ <= ramp) gain = std::min(gain, rise(remaining_samples_ - 1));
  return gain;
}

std::size_t Synthesizer::Render(std::span<std::int16_t> out) {
  const std::size_t count = static_cast<std::size_t>(std::min<std::uint64_t>(out.size(), remaining_samples_));
  for (std::size_t i = 0; i < count; ++i) {
    double value = 0.0;
    if (tone_) value = wave_.Next() * kToneAmplitude * Envelope();
    out[i] = static_cast<std::int16_t>(std::lround(std::clamp(value, -1.0, 1.0) * 32767.0));
    --remaining_samples_;
  }
  // A tone that has faded out starts the next one afresh.
  if (remaining_samples_ == 0 && tone_ && ramp_out_) sounding_ = false;
  return count;
}

void Synthesizer::Abandon() {
  remaining_samples_ = 0;
  sounding_ = false;
}

}  // namespace tavolin::audio
