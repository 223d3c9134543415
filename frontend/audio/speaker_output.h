// The speaker output: the thread, in the process that owns the display, that
// plays the machine's speaker queue.
//
// It sleeps on the queue's futex word until a program queues segments,
// opens its sink at the first sound (so a run without sound never touches
// the sound system), synthesizes each segment into the sink, and reports a
// segment begun once the sink has played its first sample (the background
// notes waiting, GW-BASIC's PLAY(n), go down) and heard once it has played
// its last, which lets the waiting program return. Foreground and
// background segments are one queue to it. A sink that cannot be opened, or fails while
// playing, is replaced by the silent clock-paced sink, so every sound still
// takes its time; a bell then rings the terminal's bell instead (through
// the display's bell count), unless silence was asked for.
//
// Where the sound goes is the setting TAVOLIN_SOUND:
//   unset (or empty)   the sound system's default device (SDL2)
//   none               silence, at the pace of the clock
//   a path ending in .wav   every sample into that WAV file, nothing played,
//                           at the pace of real time (wav_sink.h)
// A WAV file that could not be written is said once after the course
// (FailureNotice); the sound goes on by the clock.
#pragma once

#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <thread>

#include "frontend/audio/audio_sink.h"
#include "frontend/audio/sound_setting_names.h"
#include "frontend/audio/wav_sink.h"
#include "machine/machine.h"

namespace tavolin::audio {

enum class SoundTarget { SoundSystem, Silence, WavFile };

struct SoundSetting {
  SoundTarget target = SoundTarget::SoundSystem;
  std::string wav_path;
  // The user's file is written at the pace of real time; a test driver
  // may ask for its own.
  WavPace wav_pace = WavPace::RealTime;
};

// The setting from TAVOLIN_SOUND; a value that is neither "none" nor a
// .wav path means the sound system.
SoundSetting ChosenSoundSetting();
SoundSetting ParseSoundSetting(const char* value);

// What a bell does where nothing can be heard.
enum class SilentBell { RingTerminal, StaySilent };

using SinkOpener = std::function<std::unique_ptr<AudioSink>()>;

// The opener of a setting: the WAV file, the silent clock, or `device`
// (the sound system's, which this library does not link itself).
SinkOpener OpenerFor(const SoundSetting& setting, SinkOpener device);

class SpeakerOutput {
 public:
  // Starts taking `machine`'s speaker queue. `open_sink` is called at the
  // first sound; nothing (or a failure later) falls back to the clock.
  SpeakerOutput(machine::Machine& machine, SinkOpener open_sink, SilentBell silent_bell);
  // Stops: the queue is left to the programs, which time sounds themselves.
  ~SpeakerOutput();
  SpeakerOutput(const SpeakerOutput&) = delete;
  SpeakerOutput& operator=(const SpeakerOutput&) = delete;

  // The setting's output: SoundSystem plays through `device`.
  static std::unique_ptr<SpeakerOutput> Start(machine::Machine& machine, const SoundSetting& setting,
                                            SinkOpener device);

  // The line for after the course when a sink the user named failed
  // ("Der Ton konnte nicht in die Datei geschrieben werden: TAVOLIN_SOUND=
  // <path>: <why>."); empty while none did.
  std::string FailureNotice() const;

 private:
  void Run();
  class Player;

  machine::Machine& machine_;
  SinkOpener open_sink_;
  SilentBell silent_bell_;
  std::atomic<bool> stop_{false};
  mutable std::mutex failure_mutex_;
  std::string failure_;  // the first failure a sink reported
  std::thread thread_;
};

}  // namespace tavolin::audio
