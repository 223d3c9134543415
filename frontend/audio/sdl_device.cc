#include "frontend/audio/sdl_device.h"

#include <SDL.h>
#include <fcntl.h>
#include <unistd.h>

#include "frontend/audio/pull_sink.h"

namespace tavolin::audio {
namespace {

constexpr int kPreferredRateHz = 48000;
constexpr Uint16 kPeriodSamples = 512;  // about 11 ms at 48 kHz
constexpr std::chrono::milliseconds kStallLimit{500};

// The sound libraries underneath SDL (ALSA above all) print their
// complaints on standard error, which is the course's terminal: while the
// device is opened and closed, standard error goes nowhere.
class QuietStandardError {
 public:
  QuietStandardError() : saved_(dup(STDERR_FILENO)) {
    const int null = open("/dev/null", O_WRONLY | O_CLOEXEC);
    if (null >= 0) {
      dup2(null, STDERR_FILENO);
      close(null);
    }
  }
  ~QuietStandardError() {
    if (saved_ >= 0) {
      dup2(saved_, STDERR_FILENO);
      close(saved_);
    }
  }
  QuietStandardError(const QuietStandardError&) = delete;
  QuietStandardError& operator=(const QuietStandardError&) = delete;

 private:
  int saved_;
};

void DiscardLog(void*, int, SDL_LogPriority, const char*) {}

class SdlDevice final : public AudioSink {
 public:
  // Opens the default device, paused until its ring is in place.
  static std::unique_ptr<SdlDevice> Open() {
    std::unique_ptr<SdlDevice> device(new SdlDevice);
    SDL_AudioSpec wanted{};
    wanted.freq = kPreferredRateHz;
    wanted.format = AUDIO_S16SYS;
    wanted.channels = 1;
    wanted.samples = kPeriodSamples;
    wanted.callback = &SdlDevice::Callback;
    wanted.userdata = device.get();
    SDL_AudioSpec obtained{};
    device->device_ = SDL_OpenAudioDevice(nullptr, 0, &wanted, &obtained, SDL_AUDIO_ALLOW_FREQUENCY_CHANGE);
    if (device->device_ == 0) return nullptr;
    device->pull_ = std::make_unique<PullSink>(obtained.freq, 4 * static_cast<std::size_t>(obtained.samples),
                                               kStallLimit);
    SDL_PauseAudioDevice(device->device_, 0);
    return device;
  }

  ~SdlDevice() override {
    if (device_ == 0) return;
    QuietStandardError quiet;
    SDL_CloseAudioDevice(device_);
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
  }

  int sample_rate_hz() const override { return pull_->sample_rate_hz(); }
  SinkStatus Write(std::span<const std::int16_t> samples) override { return Checked(pull_->Write(samples)); }
  SinkStatus Drain() override { return Checked(pull_->Drain()); }
  std::uint64_t Played() const override { return pull_->Played(); }
  std::chrono::steady_clock::time_point PlayedBy() const override { return pull_->PlayedBy(); }

 private:
  SdlDevice() = default;

  static void Callback(void* user, Uint8* stream, int bytes) {
    auto* self = static_cast<SdlDevice*>(user);
    self->pull_->Pull({reinterpret_cast<std::int16_t*>(stream), static_cast<std::size_t>(bytes) / 2});
  }

  // A device unplugged or lost to the sound server stops.
  SinkStatus Checked(SinkStatus status) {
    if (SDL_GetAudioDeviceStatus(device_) == SDL_AUDIO_STOPPED) {
      pull_->Fail();
      return SinkStatus::Failed;
    }
    return status;
  }

  SDL_AudioDeviceID device_ = 0;
  std::unique_ptr<PullSink> pull_;
};

}  // namespace

std::unique_ptr<AudioSink> OpenSdlDevice() {
  QuietStandardError quiet;
  SDL_LogSetOutputFunction(DiscardLog, nullptr);
  if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) return nullptr;
  std::unique_ptr<AudioSink> device = SdlDevice::Open();
  if (!device) SDL_QuitSubSystem(SDL_INIT_AUDIO);
  return device;
}

}  // namespace tavolin::audio
