// The sound statements: SOUND, PLAY (with PLAY ON, OFF and STOP) and the
// function PLAY(n), on the course runtime's speaker under GW-BASIC's rules
// (runtime/speaker.h). BEEP and the bell of PRINT CHR$(7) are the screen's
// (statements_screen.cc, the console's bell through the same speaker queue).
//
// The interpreter keeps one Speaker: PLAY's settings (octave, length,
// tempo, articulation, MF or MB) last from one statement to the next, also
// across RUN, and the background music plays on when the program has
// ended, at "Ok", as GW-BASIC's does, until the interpreter itself ends. A
// foreground sound returns when it has been heard; a Break meanwhile cuts
// it short, and the interpreter looks for the Break at once.
#include "basic/interpreter.h"
#include "basic/statement_table.h"
#include "basic/variable_pointers.h"
#include "runtime/speaker.h"

namespace tavolin::basic {
namespace {

struct SoundState : Interpreter::FamilyState {
  explicit SoundState(Interpreter& basic)
      : channel(basic.console().machine()), speaker(channel, SpeakerRules::GwBasic) {}
  // Leaving BASIC (SYSTEM, or the end of a lesson's practice) ends its
  // music, as GW-BASIC gives the timer back to DOS.
  ~SoundState() override { speaker.Silence(); }
  SoundState(const SoundState&) = delete;
  SoundState& operator=(const SoundState&) = delete;

  MachineSpeakerChannel channel;
  Speaker speaker;
};

Speaker& SpeakerOf(Interpreter& basic) { return basic.family_state<SoundState>().speaker; }

// SOUND frequency, duration: frequency 37 to 32767 Hz, duration 0 to 65535
// clock ticks, else Illegal function call.
void Sound(Interpreter& basic) {
  const double frequency_hz = basic.EvaluateNumber();
  basic.ExpectChar(',');
  const double duration_ticks = basic.EvaluateNumber();
  if (!SoundArgumentsInRange(frequency_hz, duration_ticks)) Raise(ErrorCode::IllegalFunctionCall);
  SpeakerOf(basic).Sound(frequency_hz, duration_ticks);
  basic.CheckBreakSoon();
}

// PLAY music$, or PLAY ON / OFF / STOP, which switch the trapping of ON
// PLAY(n) (none can be set here, so they change nothing).
void Play(Interpreter& basic) {
  if (basic.Accept(tok::kOn) || basic.Accept(tok::kOff) || basic.Accept(tok::kStop)) return;
  const std::string music = basic.EvaluateString();
  InterpreterVariables variables(basic);
  const std::optional<SoundError> error = SpeakerOf(basic).Play(music, &variables);
  basic.CheckBreakSoon();
  if (error == SoundError::OutOfMemory) Raise(ErrorCode::OutOfMemory);
  if (error) Raise(ErrorCode::IllegalFunctionCall);
}

// PLAY(n): the notes waiting in the background queue; n is a dummy.
Value PlayFunction(Interpreter& basic) {
  basic.ExpectChar('(');
  basic.EvaluateNumber();
  basic.ExpectChar(')');
  return Value::Integer(SpeakerOf(basic).WaitingNotes());
}

}  // namespace

void RegisterSoundStatements(StatementTable& table) {
  table.AddStatement(tok::kSound, Sound);
  table.AddStatement(tok::kPlay, Play);
  table.AddFunction(tok::kPlay, PlayFunction);
}

}  // namespace tavolin::basic
