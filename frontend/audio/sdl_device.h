// The sound system's device through SDL2's audio (PipeWire, PulseAudio or
// ALSA, whichever SDL finds), 16-bit mono at the rate the device prefers.
// SDL's audio thread pulls the samples from a PullSink.
#pragma once

#include <memory>

#include "frontend/audio/audio_sink.h"

namespace tavolin::audio {

// The default output device, or nothing when there is no sound system or
// it refuses (the reason is not shown: the course goes on in silence).
std::unique_ptr<AudioSink> OpenSdlDevice();

}  // namespace tavolin::audio
