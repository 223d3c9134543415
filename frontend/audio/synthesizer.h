// The synthesizer: the PC speaker's square wave, sample by sample.
//
// Timer channel 2 in mode 3 drives the speaker with a square wave of the
// timer rate divided by the divisor. A square wave sampled as it is has
// edges between samples that fold back as inharmonic whistles on high
// notes; each edge here is smoothed with a PolyBLEP (a polynomial
// band-limited step), which keeps the wave's harmonics below the sample
// rate's half and leaves the wave square elsewhere. The phase runs on from
// one tone to the next, so a tone sounds continuous, and a tone that starts
// or ends beside silence rises or falls over a few samples (a soft click,
// as the speaker cone's own inertia gives).
//
// Lengths follow one timeline: a segment ends at the sample nearest to the
// exact end of all segments so far (in timer periods), so every length is
// exact to the sample and a melody of many notes never drifts. Tones the
// device cannot carry (at or above half the sample rate) are silent.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>

#include "machine/speaker_queue.h"

namespace tavolin::audio {

inline constexpr int kEdgeRampSamples = 5;
inline constexpr double kToneAmplitude = 0.3;  // of full scale

// A band-limited square wave whose frequency can change without a jump.
class SquareWave {
 public:
  explicit SquareWave(double sample_rate_hz) : sample_rate_hz_(sample_rate_hz) {}
  void SetFrequency(double frequency_hz) { step_ = frequency_hz / sample_rate_hz_; }
  // Starts the wave just after a rising edge (the first sample stands in
  // the middle of its interval, so it is never the edge's zero).
  void Restart() { phase_ = step_ / 2; }
  // The next sample, -1 to 1.
  double Next();

 private:
  double sample_rate_hz_;
  double step_ = 0;  // cycles per sample
  double phase_ = 0;
};

// Whether the sound next to a tone is a tone too (no ramp) or silence.
enum class Neighbour { Silence, Tone };

class Synthesizer {
 public:
  explicit Synthesizer(int sample_rate_hz);

  int sample_rate_hz() const { return sample_rate_hz_; }
  // Begins a segment; `after` tells what follows it, as far as known.
  void Begin(const machine::SpeakerSegment& segment, Neighbour after);
  // Writes the next samples of the segment into `out`; the count written.
  std::size_t Render(std::span<std::int16_t> out);
  bool SegmentDone() const { return remaining_samples_ == 0; }
  // The timeline position (in samples) where the current segment ends.
  std::uint64_t segment_end_sample() const { return timeline_samples_; }
  // Forgets a segment cut off (a flush): the next tone starts afresh.
  void Abandon();
  // Whether a segment sounds on this device.
  bool Audible(const machine::SpeakerSegment& segment) const;

 private:
  double Envelope() const;

  const int sample_rate_hz_;
  SquareWave wave_;
  std::uint64_t timeline_periods_ = 0;
  std::uint64_t timeline_samples_ = 0;  // end of the current segment
  std::uint64_t remaining_samples_ = 0;
  std::uint64_t segment_samples_ = 0;
  bool tone_ = false;
  bool ramp_in_ = false;
  bool ramp_out_ = false;
  bool sounding_ = false;  // the last sample written was part of a tone
};

}  // namespace tavolin::audio
