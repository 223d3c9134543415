// The BASIC interpreter under any program text: each line of the input is
// tokenized, listed, and its listing tokenized again, and any bytes are
// listed as if they were tokens (the sanitizers watch every read), then the
// input is loaded as `tavolin basic FILE` loads a program file (a text file,
// or a tokenized or protected one when it begins with 0xFF or 0xFE) and run
// with a budget of statements, after which the run ends as at a Break, so
// that a loop never holds the fuzzer. A program that reads the keyboard
// (INPUT, LINE INPUT, INPUT$, INKEY$, RANDOMIZE without a seed), makes
// sounds (SOUND, PLAY, BEEP) or reaches the host (files and folders, the
// printer, SHELL, ENVIRON, RUN and LOAD of a file) is only tokenized: no
// keys come here, no one hears the sound it would wait for, and a fuzzed
// program must never touch the host's files. Whatever the program does, no exception
// leaves the interpreter and the data segment's budget holds.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "basic/devices.h"
#include "basic/interpreter.h"
#include "basic/keywords.h"
#include "basic/tokenizer.h"
#include "machine/machine.h"
#include "runtime/text_console.h"
#include "tests/fuzz/fuzz_check.h"

namespace {

constexpr std::uint64_t kStatementBudget = 5000;

// INPUT, LINE INPUT, INPUT$, INKEY$ and RANDOMIZE wait for keys; SOUND,
// PLAY and BEEP for their sound to be heard (here: its time, with no one
// listening).
constexpr tavolin::basic::Token kWaiting[] = {
    tavolin::basic::tok::kInput, tavolin::basic::tok::kInkey, tavolin::basic::tok::kRandomize,
    tavolin::basic::tok::kSound, tavolin::basic::tok::kBeep,  tavolin::basic::tok::kPlay,
};
// What reaches the host beyond the machine: files and folders, the printer,
// the shell, the environment. A fuzzed program must not delete, write or
// print anything, nor run a command.
constexpr tavolin::basic::Token kReachingTheHost[] = {
    tavolin::basic::tok::kOpen,  tavolin::basic::tok::kSave,  tavolin::basic::tok::kBsave,
    tavolin::basic::tok::kBload, tavolin::basic::tok::kLoad,  tavolin::basic::tok::kMerge,
    tavolin::basic::tok::kRun,   tavolin::basic::tok::kLprint, tavolin::basic::tok::kLlist,
    tavolin::basic::tok::kLcopy, tavolin::basic::tok::kShell, tavolin::basic::tok::kKill,
    tavolin::basic::tok::kName,  tavolin::basic::tok::kMkdir, tavolin::basic::tok::kRmdir,
    tavolin::basic::tok::kChdir, tavolin::basic::tok::kEnviron, tavolin::basic::tok::kChain,
    tavolin::basic::tok::kFiles, tavolin::basic::tok::kIoctl, tavolin::basic::tok::kCom,
};

// Whether the token bytes hold one of `tokens` (a byte that only looks
// like one, inside a string or a constant, counts too: the program is
// then only tokenized, which is safe).
template <std::size_t N>
bool Holds(std::string_view bytes, const tavolin::basic::Token (&tokens)[N]) {
  for (std::size_t i = 0; i < bytes.size(); ++i) {
    const auto b = static_cast<std::uint8_t>(bytes[i]);
    tavolin::basic::Token token = b;
    if (b >= tavolin::basic::kPrefixFd && i + 1 < bytes.size()) {
      token = static_cast<tavolin::basic::Token>((b << 8) | static_cast<std::uint8_t>(bytes[i + 1]));
    }
    for (const tavolin::basic::Token wanted : tokens) {
      if (token == wanted) return true;
    }
  }
  return false;
}

bool OnlyTokenized(std::string_view tokens) { return Holds(tokens, kWaiting) || Holds(tokens, kReachingTheHost); }

// Whether any line of the loaded program is to be only tokenized: the
// lines as they will run, whatever form the file had.
bool OnlyTokenized(const tavolin::basic::Program& program) {
  return std::any_of(program.begin(), program.end(), [](const auto& line) { return OnlyTokenized(line.second); });
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  // CHR$(7) written to the screen rings the bell, a quarter second of
  // sound each: the bytes of the bell are left out of the program text.
  std::string program(reinterpret_cast<const char*>(data), size);
  std::erase(program, '\x07');
  const std::string_view text(program);
  std::size_t p = 0;
  while (p < text.size()) {
    std::size_t end = text.find('\n', p);
    if (end == std::string_view::npos) end = text.size();
    std::string_view line = text.substr(p, std::min<std::size_t>(end - p, 255));
    p = end + 1;
    const std::string tokens = tavolin::basic::Tokenize(line);
    const std::string listed = tavolin::basic::Detokenize(tokens);
    // The listing typed again (GW-BASIC's listing is not always a fixed
    // point: "11% 100" lists as "11 100", which reads as 11100).
    tavolin::basic::Detokenize(tavolin::basic::Tokenize(listed));
    // LIST of bytes that no tokenizer made.
    tavolin::basic::Detokenize(line);
  }
  static std::unique_ptr<tavolin::machine::Machine> machine = tavolin::machine::Machine::Create();
  tavolin::TextConsole console(*machine, tavolin::LineEditStyle::ScreenRow);
  tavolin::basic::Interpreter basic(console);
  basic.SetStatementBudget(kStatementBudget);
  if (!tavolin::basic::LoadProgramFile(basic, text) || OnlyTokenized(basic.program())) return 0;
  basic.RunProgram();
  TAVOLIN_FUZZ_CHECK(basic.FreeBytes() <= tavolin::basic::kDataSegmentBytes);
  return 0;
}
