// Asking the terminal: its replies come back among the keys, are kept whole
// by the key decoder and read by the prober; a terminal that says nothing
// is given up after the timeout. The terminal is a stand-in on the other
// side of a pseudo-terminal that answers as a real one would.
#include "frontend/terminal_prober.h"

#include <pty.h>
#include <vterm.h>
#include <termios.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <string>
#include <thread>

#include "frontend/key_decoder.h"
#include "platform/posix.h"

namespace tavolin::frontend {
namespace {

TEST(TerminalProber, RepliesAreReadWhateverTheirOrder) {
  struct Case {
    const char* name;
    std::vector<std::string> replies;
    TerminalAnswers expected;
  };
  const Case cases[] = {
      {"a sixel terminal", {"\x1b[4;700;1280t", "\x1b[6;16;8t", "\x1b[?62;4;22c"},
       {true, {62, 4, 22}, std::nullopt, PixelSize{1280, 700}, PixelSize{8, 16}}},
      {"a kitty terminal, its reply ended by BEL", {"\x1b_Gi=31;OK\x07", "\x1b[?62;22c"},
       {true, {62, 22}, "OK", std::nullopt, std::nullopt}},
      {"kitty graphics refused", {"\x1b_Gi=31;EINVAL:bad format\x1b\\", "\x1b[?1;2c"},
       {true, {1, 2}, "EINVAL:bad format", std::nullopt, std::nullopt}},
      {"no device attributes yet", {"\x1b[6;20;10t", "\x1b[24;80R", "\x1b]11;rgb:0/0/0\x07"},
       {false, {}, std::nullopt, std::nullopt, PixelSize{10, 20}}},
      {"a window size without its numbers", {"\x1b[4;t", "\x1b[?c"},
       {true, {}, std::nullopt, std::nullopt, std::nullopt}},
  };
  for (const Case& c : cases) {
    TerminalProber prober;
    for (const std::string& reply : c.replies) prober.Take(TerminalReply{reply});
    const TerminalAnswers& got = prober.answers();
    EXPECT_EQ(got.answered, c.expected.answered) << c.name;
    EXPECT_EQ(got.device_attributes, c.expected.device_attributes) << c.name;
    EXPECT_EQ(got.kitty_graphics, c.expected.kitty_graphics) << c.name;
    EXPECT_EQ(got.window_pixels, c.expected.window_pixels) << c.name;
    EXPECT_EQ(got.cell_pixels, c.expected.cell_pixels) << c.name;
  }
  TerminalAnswers sixel;
  sixel.device_attributes = {62, 4};
  EXPECT_TRUE(sixel.Sixel());
  EXPECT_FALSE(sixel.KittyGraphics());
}

TEST(TerminalProber, TheDecoderKeepsRepliesWholeAcrossReadsAndTheKeysBetweenThem) {
  KeyDecoder decoder;
  std::vector<KeyEvent> keys;
  for (const std::string_view piece : {"x\x1b_Gi=31;O", "K\x1b", "\\y\x1b[6;1", "6;8tz\x1b[?62;", "4c"}) {
    decoder.Feed(piece, keys);
  }
  EXPECT_EQ(decoder.TakeReplies(), (std::vector<TerminalReply>{
                                       {"\x1b_Gi=31;OK\x1b\\"}, {"\x1b[6;16;8t"}, {"\x1b[?62;4c"}}));
  EXPECT_EQ(keys.size(), 3u);  // x, y, z
  EXPECT_TRUE(decoder.TakeReplies().empty());
}

// A pseudo-terminal whose other side plays the terminal.
class StandInTerminal {
 public:
  StandInTerminal() {
    if (openpty(&master_, &slave_, nullptr, nullptr, nullptr) != 0) return;
    struct termios raw {};
    tcgetattr(slave_, &raw);
    cfmakeraw(&raw);
    tcsetattr(slave_, TCSANOW, &raw);
  }
  ~StandInTerminal() {
    if (player_.joinable()) player_.join();
    close(master_);
    close(slave_);
  }
  int program_side() const { return slave_; }
  // Reads what the program asks until the DA1 question, then answers
  // `answer`; returns the questions read.
  void AnswerAfterQuestions(std::string answer) {
    player_ = std::thread([this, answer] {
      char buffer[512];
      while (questions_.find("\x1b[c") == std::string::npos) {
        const ssize_t count = read(master_, buffer, sizeof(buffer));
        if (count <= 0) return;
        questions_.append(buffer, static_cast<std::size_t>(count));
      }
      platform::WriteAll(master_, answer);
    });
  }
  const std::string& questions() {
    if (player_.joinable()) player_.join();
    return questions_;
  }

 private:
  int master_ = -1;
  int slave_ = -1;
  std::thread player_;
  std::string questions_;
};

TEST(TerminalProber, AskingReadsTheAnswersAndKeepsTheKeysTypedMeanwhile) {
  StandInTerminal terminal;
  terminal.AnswerAfterQuestions("\x1b_Gi=31;OK\x1b\\q\x1b[4;384;640t\x1b[6;16;8t\x1b[?62;4;22c");
  KeyDecoder decoder;
  std::vector<KeyEvent> keys;
  const TerminalAnswers answers =
      ProbeTerminal(terminal.program_side(), terminal.program_side(), decoder, keys, 5000);
  EXPECT_EQ(terminal.questions(), ProbeQuestions());
  EXPECT_TRUE(answers.answered);
  EXPECT_TRUE(answers.KittyGraphics());
  EXPECT_TRUE(answers.Sixel());
  EXPECT_EQ(answers.window_pixels, (PixelSize{640, 384}));
  EXPECT_EQ(answers.cell_pixels, (PixelSize{8, 16}));
  ASSERT_EQ(keys.size(), 1u);
  EXPECT_EQ(keys[0].word & 0xFF, 'q');
}

TEST(TerminalProber, ATerminalThatSaysNothingIsGivenUpAfterTheTimeout) {
  StandInTerminal terminal;
  KeyDecoder decoder;
  std::vector<KeyEvent> keys;
  const TerminalAnswers answers =
      ProbeTerminal(terminal.program_side(), terminal.program_side(), decoder, keys, 150);
  EXPECT_FALSE(answers.answered);
  EXPECT_FALSE(answers.KittyGraphics());
  EXPECT_FALSE(answers.cell_pixels.has_value());
  EXPECT_TRUE(keys.empty());
}

}  // namespace
}  // namespace tavolin::frontend

namespace tavolin::frontend {
namespace {

// libvterm as the terminal: it knows DA1 and none of the graphics or pixel
// questions, as many terminals do; the answers end all the same.
TEST(TerminalProber, ATerminalThatKnowsOnlyDeviceAttributesAnswersThatAlone) {
  VTerm* vt = vterm_new(25, 80);
  vterm_set_utf8(vt, 1);
  vterm_screen_reset(vterm_obtain_screen(vt), 1);
  const std::string questions = ProbeQuestions();
  vterm_input_write(vt, questions.data(), questions.size());
  char answer[256];
  const std::size_t length = vterm_output_read(vt, answer, sizeof(answer));
  vterm_free(vt);
  KeyDecoder decoder;
  std::vector<KeyEvent> keys;
  decoder.Feed(std::string_view(answer, length), keys);
  TerminalProber prober;
  prober.Take(decoder.TakeReplies());
  EXPECT_TRUE(prober.Done()) << std::string(answer, length);
  EXPECT_FALSE(prober.answers().KittyGraphics());
  EXPECT_FALSE(prober.answers().Sixel());
  EXPECT_TRUE(keys.empty());
}

}  // namespace
}  // namespace tavolin::frontend
