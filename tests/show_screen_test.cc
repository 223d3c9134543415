// show_screen --png: the picture it writes of a graphics page is the
// visual page pixel for pixel in its palette's colours, in the page's own
// size, for the modes beside 7 and 9 too. The page it must show is drawn
// again here by the probe's own drawing (graphics_probe_modes.h), on a
// machine of the test's own.
#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "machine/graphics_memory.h"
#include "runtime/graphics_screen.h"
#include "tests/driver/course_run.h"
#include "tests/programs/graphics_probe_modes.h"
#include "tests/terminal_image_decoders.h"

extern char** environ;

namespace tavolin {
namespace {

// Runs show_screen on the graphics probe's "modes" with `keys`; the PNG it
// wrote (empty when it failed or took longer than 20 seconds).
std::string ShowScreenPng(const std::vector<std::string>& keys) {
  const std::filesystem::path png = std::filesystem::temp_directory_path() / ("show-screen-" + std::to_string(getpid()) + ".png");
  std::vector<std::string> argv_text = {testing::CourseRun::BuildProgramFolder() + "/show_screen", "--png", png.string(),
                                        std::string(TAVOLIN_TEST_HELPER_FOLDER) + "/graphics_probe"};
  argv_text.insert(argv_text.end(), keys.begin(), keys.end());
  std::vector<char*> argv;
  for (auto& text : argv_text) argv.push_back(text.data());
  argv.push_back(nullptr);
  std::vector<std::string> environment = {"GRAPHICS_PROBE=modes"};
  for (char** entry = environ; *entry != nullptr; ++entry) {
    const std::string_view text(*entry);
    if (!text.starts_with("TAVOLIN_") && !text.starts_with("GRAPHICS_PROBE=")) environment.emplace_back(text);
  }
  std::vector<char*> envp;
  for (auto& text : environment) envp.push_back(text.data());
  envp.push_back(nullptr);
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
  posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
  pid_t pid = -1;
  const int spawned = posix_spawn(&pid, argv_text[0].c_str(), &actions, nullptr, argv.data(), envp.data());
  posix_spawn_file_actions_destroy(&actions);
  if (spawned != 0) return {};
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
  int status = 0;
  while (waitpid(pid, &status, WNOHANG) == 0) {
    if (std::chrono::steady_clock::now() > deadline) {
      kill(pid, SIGKILL);
      waitpid(pid, &status, 0);
      return {};
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
  std::ifstream in(png, std::ios::binary);
  std::stringstream bytes;
  bytes << in.rdbuf();
  std::filesystem::remove(png);
  return WIFEXITED(status) && WEXITSTATUS(status) == 0 ? bytes.str() : std::string{};
}

TEST(ShowScreenPng, IsTheVisualPageInItsPaletteColoursInEveryMode) {
  const struct {
    std::vector<std::string> keys;
    void (*draw)(TextConsole&, GraphicsScreen&);
    int width, height;
  } cases[] = {{{}, probe::DrawMode8, 640, 200}, {{"<Enter>"}, probe::DrawMode1, 320, 200}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.width);
    const std::string file = ShowScreenPng(c.keys);
    ASSERT_FALSE(file.empty()) << "show_screen wrote no picture";
    const test::DecodedImage picture = test::DecodePng(file);
    ASSERT_EQ(picture.width, c.width);
    ASSERT_EQ(picture.height, c.height);

    auto machine = machine::Machine::Create();
    TextConsole console(*machine, LineEditStyle::Buffer);
    GraphicsScreen screen(console);
    c.draw(console, screen);
    machine::Machine::Lock lock(*machine);
    const machine::GraphicsMemory memory(lock);
    int wrong = 0;
    for (int y = 0; y < c.height; ++y) {
      for (int x = 0; x < c.width; ++x) {
        const std::uint32_t rgb = machine::EgaRgb(memory.Palette(memory.Pixel(x, y)));
        const test::Rgb8 want{static_cast<std::uint8_t>(rgb >> 16), static_cast<std::uint8_t>(rgb >> 8),
                              static_cast<std::uint8_t>(rgb)};
        if (picture.pixels[static_cast<std::size_t>(y) * c.width + x] != want && ++wrong <= 3) {
          ADD_FAILURE() << "pixel " << x << "," << y;
        }
      }
    }
    EXPECT_EQ(wrong, 0);
  }
}

}  // namespace
}  // namespace tavolin
