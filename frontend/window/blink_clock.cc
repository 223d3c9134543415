#include "frontend/window/blink_clock.h"

namespace tavolin::frontend {
namespace {

constexpr long long kNsPerSecond = 1000000000LL;

long long FrameAt(long long elapsed_ns) { return elapsed_ns * kRetraceHz / kNsPerSecond; }

// The first moment of retrace frame `frame`.
long long StartOfFrame(long long frame) { return (frame * kNsPerSecond + kRetraceHz - 1) / kRetraceHz; }

BlinkPhase PhaseOf(long long frame, int frames_per_phase) {
  return (frame / frames_per_phase) % 2 == 0 ? BlinkPhase::On : BlinkPhase::Off;
}

long long NextChange(long long frame, int frames_per_phase) {
  return StartOfFrame((frame / frames_per_phase + 1) * frames_per_phase);
}

}  // namespace

BlinkPhases BlinkPhasesAt(long long elapsed_ns) {
  const long long frame = FrameAt(elapsed_ns);
  return {PhaseOf(frame, kCursorBlinkFrames), PhaseOf(frame, kTextBlinkFrames)};
}

long long NextBlinkChangeNs(long long elapsed_ns, Blinking blinking) {
  const long long frame = FrameAt(elapsed_ns);
  switch (blinking) {
    case Blinking::Nothing: return -1;
    case Blinking::Text: return NextChange(frame, kTextBlinkFrames);
    // The text's changes fall on the cursor's.
    case Blinking::Cursor:
    case Blinking::CursorAndText: return NextChange(frame, kCursorBlinkFrames);
  }
  return -1;
}

}  // namespace tavolin::frontend
