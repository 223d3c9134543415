#include "frontend/terminal/terminal_outputs.h"

#include <errno.h>
#include <unistd.h>

#include "platform/posix.h"

namespace tavolin::frontend {

TerminalVideoOutput::TerminalVideoOutput(Terminal& terminal, GraphicsSetting graphics_setting)
    : terminal_(terminal),
      renderer_(terminal.profile()),
      graphics_setting_(graphics_setting),
      graphics_(GraphicsChoice{}, Glyphs8x8(), Glyphs8x14()) {
  // Told to use the text form: nothing to ask.
  // A forced form that needs nothing of the terminal asks it nothing.
  if (graphics_setting_ && !DrawsImages(*graphics_setting_)) graphics_chosen_ = true;
}

void TerminalVideoOutput::Take() {
  terminal_.Take();
  SizeChanged();
  renderer_.Invalidate();
  graphics_.Invalidate();
  if (!graphics_chosen_ && !probe_deadline_ns_) {
    probe_deadline_ns_ = platform::MonotonicNs() + kGraphicsProbeTimeoutNs;
    terminal_.Write(GraphicsQueries());
  }
}

void TerminalVideoOutput::GiveBack() {
  if (terminal_.taken()) {
    // Images would outlast the alternate screen in some terminals.
    std::string bytes;
    graphics_.GiveBack(bytes);
    if (!bytes.empty()) terminal_.Write(bytes);
  }
  terminal_.GiveBack();
}

void TerminalVideoOutput::SizeChanged() {
  if (!terminal_.taken()) return;
  size_ = terminal_.Size();
  renderer_.Resize(size_.rows, size_.columns);
  graphics_.Resize(size_.rows, size_.columns);
  // A new size may be a new font size (zooming): the cells are asked again.
  if (graphics_chosen_ && DrawsImages(graphics_choice_)) terminal_.Write(kCellSizeQuestion);
}

void TerminalVideoOutput::TakeReply(const TerminalReply& reply) {
  if (!graphics_chosen_) {
    ReadReply(reply.bytes, answers_);
    if (answers_.device_attributes) ChooseGraphicsNow();
    return;
  }
  GraphicsAnswers later;
  ReadReply(reply.bytes, later);
  if (!later.cell || !DrawsImages(graphics_choice_) || *later.cell == graphics_choice_.cell) {
    return;
  }
  // Cells of another size: the picture is laid out anew and sent whole.
  graphics_choice_.cell = *later.cell;
  LayOutGraphics();
  redraw_due_ns_ = platform::MonotonicNs();
}

void TerminalVideoOutput::ChooseGraphicsNow() {
  graphics_chosen_ = true;
  probe_deadline_ns_.reset();
  const TerminalGeometry geometry{size_.rows, size_.columns, {size_.width_px, size_.height_px}};
  const GraphicsChoice choice = ChooseGraphics(graphics_setting_, answers_, geometry);
  graphics_choice_ = choice;
  if (!DrawsImages(choice)) return;
  // The page shown so far in the text form goes; the next frame sends the
  // picture whole.
  std::string bytes;
  graphics_.Leave(renderer_, bytes);
  if (!bytes.empty()) terminal_.Write(bytes);
  LayOutGraphics();
}

void TerminalVideoOutput::LayOutGraphics() {
  graphics_ = GraphicsView(graphics_choice_, Glyphs8x8(), Glyphs8x14());
  graphics_.Resize(size_.rows, size_.columns);
}

OutputState TerminalVideoOutput::Show(const VideoFrame& frame) {
  const long long now = platform::MonotonicNs();
  if (picture_blinks_ && now >= next_blink_ns_) {
    blink_phase_ = blink_phase_ == BlinkPhase::On ? BlinkPhase::Off : BlinkPhase::On;
    next_blink_ns_ = now + kBlinkHalfPeriodMs * 1000000LL;
  }
  if (probe_deadline_ns_ && now >= *probe_deadline_ns_) ChooseGraphicsNow();
  redraw_due_ns_.reset();
  const bool too_small = size_.rows < kLeastRows || size_.columns < kLeastColumns;
  std::string bytes;
  if (frame.graphics.graphics() && !too_small) {
    shown_whole_ = true;
    // A switch of mode (perhaps to the same mode and back, between two
    // frames) changed every pixel.
    const machine::PixelRect changed = frame.changes.Has(machine::VideoPart::Mode)
                                           ? machine::PixelRect{0, 0, frame.graphics.width, frame.graphics.height}
                                           : frame.changes.ChangedPixels();
    graphics_.ShowPage(frame.graphics.view(), frame.graphics.palette, changed, renderer_, bytes);
    picture_blinks_ = false;
    blink_phase_ = BlinkPhase::On;
    if (!bytes.empty() && !terminal_.Write(bytes)) return OutputState::Gone;
    return OutputState::Open;
  }
  // Back to the text mode: the images go, the text is drawn whole.
  graphics_.Leave(renderer_, bytes);
  // A terminal that was large enough and has shrunk shows the part of the
  // text screen that fits; one that has never been large enough, or a
  // graphics page, shows what it needs (it was asked to grow when taken).
  const bool cut = too_small && shown_whole_ && !frame.graphics.graphics();
  const Picture picture =
      !too_small ? ComposeTextPage(frame.text, blink_phase_, size_.rows)
      : cut      ? CutToFit(ComposeTextPage(frame.text, blink_phase_, machine::kTextRows), size_.rows, size_.columns)
                 : ComposeSizeNotice(size_.rows, size_.columns);
  if (!too_small) shown_whole_ = true;
  renderer_.Render(picture, bytes);
  if (!picture.blinking) blink_phase_ = BlinkPhase::On;
  if (picture.blinking && !picture_blinks_) next_blink_ns_ = now + kBlinkHalfPeriodMs * 1000000LL;
  picture_blinks_ = picture.blinking;
  if (!bytes.empty() && !terminal_.Write(bytes)) return OutputState::Gone;
  return OutputState::Open;
}

std::optional<long long> TerminalVideoOutput::NextRefreshNs() const {
  // A page laid out for new cells goes out at once.
  if (redraw_due_ns_) return redraw_due_ns_;
  // The end of the wait for the terminal's answers shows a graphics page
  // in the protocol chosen then.
  if (probe_deadline_ns_) return picture_blinks_ ? std::min(*probe_deadline_ns_, next_blink_ns_) : *probe_deadline_ns_;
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
