#include "frontend/audio/speaker_output.h"

#include <pthread.h>
#include <signal.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cstdlib>
#include <deque>
#include <optional>
#include <string_view>
#include <utility>

#include "frontend/audio/clock_sink.h"
#include "frontend/audio/synthesizer.h"
#include "frontend/audio/wav_sink.h"
#include "machine/bell.h"
#include "machine/speaker_queue.h"

namespace tavolin::audio {

using machine::SpeakerQueue;
using machine::SpeakerSegment;
using machine::Machine;

namespace {

constexpr std::size_t kBlockSamples = 256;
constexpr int kClockRateHz = 48000;
// The thread looks at its stop flag at least this often while idle.
constexpr int kIdleWakeMs = 1000;

struct Taken {
  std::uint64_t sequence;
  SpeakerSegment segment;
};

// A segment written to the sink and not yet heard: where on the timeline
// its samples begin and end.
struct Playing {
  std::uint64_t sequence;
  std::uint64_t start_sample;
  std::uint64_t end_sample;
};

}  // namespace

SoundSetting ParseSoundSetting(const char* value) {
  if (value == nullptr || *value == '\0') return {};
  const std::string_view text = value;
  if (text == kSoundSilence) return {SoundTarget::Silence, {}};
  if (NamesSoundFile(text)) return {SoundTarget::WavFile, std::string(text), WavPace::RealTime};
  return {};
}

SoundSetting ChosenSoundSetting() { return ParseSoundSetting(std::getenv(kSoundVariable)); }

SinkOpener OpenerFor(const SoundSetting& setting, SinkOpener device) {
  switch (setting.target) {
    case SoundTarget::Silence:
      return [] { return std::unique_ptr<AudioSink>(); };
    case SoundTarget::WavFile:
      return [path = setting.wav_path, pace = setting.wav_pace] {
        return std::unique_ptr<AudioSink>(WavSink::Create(path, pace));
      };
    case SoundTarget::SoundSystem:
      break;
  }
  return device ? device : SinkOpener([] { return std::unique_ptr<AudioSink>(); });
}

std::unique_ptr<SpeakerOutput> SpeakerOutput::Start(Machine& machine, const SoundSetting& setting,
                                                SinkOpener device) {
  const SilentBell bell =
      setting.target == SoundTarget::SoundSystem ? SilentBell::RingTerminal : SilentBell::StaySilent;
  return std::make_unique<SpeakerOutput>(machine, OpenerFor(setting, std::move(device)), bell);
}

// The thread's state: the sink, the synthesizer, and the segments played
// but not yet reported heard.
class SpeakerOutput::Player {
 public:
  using FailureReport = std::function<void(const std::string&)>;
  Player(Machine& machine, SinkOpener& open_sink, SilentBell silent_bell, std::atomic<bool>& stop,
         FailureReport report_failure)
      : machine_(machine),
        open_sink_(open_sink),
        silent_bell_(silent_bell),
        stop_(stop),
        report_failure_(std::move(report_failure)) {}

  void Run() {
    while (!stop_) {
      std::uint32_t seen = 0;
      std::optional<Taken> current = lookahead_ ? std::exchange(lookahead_, std::nullopt) : TakeNext(&seen);
      if (!current) {
        if (!pending_.empty()) {
          if (sink_->Drain() == SinkStatus::Failed) FallBack();
          ReportPlayed();
          continue;
        }
        machine_.WaitForChange(machine::WakeWord::SpeakerQueue, seen, kIdleWakeMs);
        continue;
      }
      PlaySegment(*current);
    }
    Machine::Lock m(machine_);
    SpeakerQueue(m).DetachOutput();
  }

 private:
  // The next segment; `seen`, the queue's wake word as it was then.
  std::optional<Taken> TakeNext(std::uint32_t* seen = nullptr) {
    Machine::Lock m(machine_);
    if (seen != nullptr) *seen = machine_.Generation(machine::WakeWord::SpeakerQueue);
    auto taken = SpeakerQueue(m).Take();
    if (!taken) return std::nullopt;
    return Taken{taken->first, taken->second};
  }

  void OpenSink() {
    if (sink_) return;
    sink_ = open_sink_();
    audible_ = sink_ != nullptr;
    if (!sink_) sink_ = std::make_unique<ClockSink>(kClockRateHz);
    synthesizer_.emplace(sink_->sample_rate_hz());
  }

  void PlaySegment(const Taken& current) {
    OpenSink();
    if (Flushed(current.sequence)) return;
    lookahead_ = TakeNext();
    const Neighbour after =
        lookahead_ && synthesizer_->Audible(lookahead_->segment) ? Neighbour::Tone : Neighbour::Silence;
    if (current.segment.sound == machine::SpeakerSound::Bell && !audible_ &&
        silent_bell_ == SilentBell::RingTerminal) {
      RingTerminalBell();
    }
    const std::uint64_t start_sample = synthesizer_->segment_end_sample();
    synthesizer_->Begin(current.segment, after);
    pending_.push_back({current.sequence, start_sample, synthesizer_->segment_end_sample()});
    std::array<std::int16_t, kBlockSamples> block;
    while (!synthesizer_->SegmentDone() && !stop_) {
      if (Flushed(current.sequence)) return;
      const std::size_t count = synthesizer_->Render(block);
      Write({block.data(), count});
      ReportPlayed();
    }
  }

  // A flush counts everything queued as heard: what is being played stops.
  bool Flushed(std::uint64_t sequence) {
    {
      Machine::Lock m(machine_);
      if (SpeakerQueue(m).Heard() < sequence) return false;
    }
    if (synthesizer_) synthesizer_->Abandon();
    pending_.clear();
    return true;
  }

  void Write(std::span<const std::int16_t> samples) {
    if (sink_->Write(samples) == SinkStatus::Failed) {
      FallBack();
      sink_->Write(samples);
    }
    written_ += samples.size();
  }

  // The device failed: the clock goes on from where the device was.
  void FallBack() {
    if (const std::string failure = sink_->Failure(); !failure.empty()) report_failure_(failure);
    sink_ = std::make_unique<ClockSink>(sink_->sample_rate_hz(), written_, sink_->PlayedBy());
    audible_ = false;
  }

  // A segment has begun once its first sample has been played (the notes
  // waiting, which PLAY(n) counts, go down), and is heard once its last has.
  void ReportPlayed() {
    const std::uint64_t played = sink_->Played();
    std::uint64_t heard = 0;
    while (!pending_.empty() && pending_.front().end_sample <= played) {
      heard = pending_.front().sequence;
      pending_.pop_front();
    }
    std::uint64_t begun = heard;
    for (const Playing& playing : pending_) {
      if (playing.start_sample >= played) break;
      begun = playing.sequence;
    }
    if (heard == 0 && begun <= reported_begun_) return;
    reported_begun_ = std::max(reported_begun_, begun);
    Machine::Lock m(machine_);
    SpeakerQueue queue(m);
    if (heard != 0) queue.MarkHeard(heard);
    queue.MarkBegun(begun);
  }

  void RingTerminalBell() {
    Machine::Lock m(machine_);
    machine::Bell(m).Ring();
  }

  Machine& machine_;
  SinkOpener& open_sink_;
  const SilentBell silent_bell_;
  std::atomic<bool>& stop_;
  FailureReport report_failure_;
  std::unique_ptr<AudioSink> sink_;
  bool audible_ = false;
  std::optional<Synthesizer> synthesizer_;
  std::optional<Taken> lookahead_;
  std::deque<Playing> pending_;
  std::uint64_t reported_begun_ = 0;
  std::uint64_t written_ = 0;
};

SpeakerOutput::SpeakerOutput(Machine& machine, SinkOpener open_sink, SilentBell silent_bell)
    : machine_(machine), open_sink_(std::move(open_sink)), silent_bell_(silent_bell) {
  {
    // Attached before the first program can queue a sound.
    Machine::Lock m(machine_);
    SpeakerQueue(m).AttachOutput(static_cast<std::int32_t>(getpid()));
  }
  thread_ = std::thread([this] { Run(); });
}

SpeakerOutput::~SpeakerOutput() {
  stop_ = true;
  {
    Machine::Lock m(machine_);
    m.Wake(machine::WakeWord::SpeakerQueue);
  }
  thread_.join();
}

void SpeakerOutput::Run() {
  // Signals are the display's business (it gives the terminal back on
  // them): neither this thread nor the sound system's threads it starts
  // take any.
  sigset_t all;
  sigfillset(&all);
  pthread_sigmask(SIG_BLOCK, &all, nullptr);
  Player(machine_, open_sink_, silent_bell_, stop_, [this](const std::string& failure) {
    std::lock_guard lock(failure_mutex_);
    if (failure_.empty()) failure_ = failure;
  }).Run();
}

std::string SpeakerOutput::FailureNotice() const {
  std::lock_guard lock(failure_mutex_);
  if (failure_.empty()) return {};
  return "Der Ton konnte nicht in die Datei geschrieben werden: " + std::string(kSoundVariable) + "=" + failure_ + ".";
}

}  // namespace tavolin::audio
