#include "frontend/terminal_outputs.h"

#include <errno.h>
#include <unistd.h>

#include "platform/posix.h"

namespace tavolin::frontend {

TerminalVideoOutput::TerminalVideoOutput(Terminal& terminal)
    : terminal_(terminal), renderer_(terminal.profile()) {}

void TerminalVideoOutput::Take() {
  terminal_.Take();
  SizeChanged();
  renderer_.Invalidate();
}

void TerminalVideoOutput::SizeChanged() {
  if (!terminal_.taken()) return;
  size_ = terminal_.Size();
  renderer_.Resize(size_.rows, size_.columns);
}

OutputState TerminalVideoOutput::Show(const VideoFrame& frame) {
  const long long now = platform::MonotonicNs();
  if (picture_blinks_ && now >= next_blink_ns_) {
    blink_phase_ = blink_phase_ == BlinkPhase::On ? BlinkPhase::Off : BlinkPhase::On;
    next_blink_ns_ = now + kBlinkHalfPeriodMs * 1000000LL;
  }
  // Graphics pages get their own composer (or a pixel output) once the
  // machine has them.
  const bool too_small = size_.rows < kLeastRows || size_.columns < kLeastColumns;
  const Picture picture = too_small ? ComposeSizeNotice(size_.rows, size_.columns)
                                    : ComposeTextPage(frame.text, blink_phase_, size_.rows);
  std::string bytes;
  renderer_.Render(picture, bytes);
  if (!picture.blinking) blink_phase_ = BlinkPhase::On;
  if (picture.blinking && !picture_blinks_) next_blink_ns_ = now + kBlinkHalfPeriodMs * 1000000LL;
  picture_blinks_ = picture.blinking;
  if (!bytes.empty() && !terminal_.Write(bytes)) return OutputState::Gone;
  return OutputState::Open;
}

std::optional<long long> TerminalVideoOutput::NextRefreshNs() const {
  if (!picture_blinks_) return std::nullopt;
  return next_blink_ns_;
}

void TerminalAudioOutput::Bell(int tones) {
  if (tones > 0 && terminal_.taken()) terminal_.Write("\a");
}

InputState TerminalInputSource::Read(std::vector<KeyEvent>& keys) {
  char buffer[4096];
  const ssize_t count = read(terminal_.in(), buffer, sizeof(buffer));
  if (count == 0 || (count < 0 && errno != EINTR && errno != EAGAIN)) return InputState::Ended;
  if (count > 0) {
    decoder_.Feed(std::string_view(buffer, static_cast<std::size_t>(count)), keys);
    for (const TerminalReply& reply : decoder_.TakeReplies()) {
      if (replies_) replies_(reply);
    }
    last_input_ns_ = platform::MonotonicNs();
  }
  return InputState::Open;
}

std::optional<long long> TerminalInputSource::DeadlineNs() const {
  if (!decoder_.WaitingForMore()) return std::nullopt;
  return last_input_ns_ + kLoneEscMs * 1000000LL;
}

}  // namespace tavolin::frontend
