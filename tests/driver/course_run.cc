#include "tests/driver/course_run.h"

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <stdexcept>

#include "platform/cp437.h"

extern char** environ;

namespace tavolin::testing {
namespace {

struct NamedKey {
  std::string_view name;
  Key key;
  std::uint16_t word;
};

constexpr std::uint16_t Ext(int scan) { return static_cast<std::uint16_t>(scan << 8); }
constexpr std::uint16_t Plain(int scan, int code) { return static_cast<std::uint16_t>(scan << 8 | code); }

// The PC keyboard's words for the keys tests press.
constexpr NamedKey kKeys[] = {
    {"Enter", Key::Enter, Plain(28, 13)},      {"Esc", Key::Esc, Plain(1, 27)},
    {"Backspace", Key::Backspace, Plain(14, 8)}, {"Tab", Key::Tab, Plain(15, 9)},
    {"CtrlEnter", Key::CtrlEnter, Plain(28, 10)}, {"CtrlC", Key::CtrlC, Plain(46, 3)},
    {"CtrlZ", Key::CtrlZ, Plain(44, 26)},      {"Break", Key::Break, 0},
    {"Up", Key::Up, Ext(72)},                  {"Down", Key::Down, Ext(80)},
    {"Left", Key::Left, Ext(75)},              {"Right", Key::Right, Ext(77)},
    {"Home", Key::Home, Ext(71)},              {"End", Key::End, Ext(79)},
    {"PageUp", Key::PageUp, Ext(73)},          {"PageDown", Key::PageDown, Ext(81)},
    {"Insert", Key::Insert, Ext(82)},          {"Delete", Key::Delete, Ext(83)},
    {"F1", Key::F1, Ext(59)},                  {"F2", Key::F2, Ext(60)},
    {"F3", Key::F3, Ext(61)},                  {"F4", Key::F4, Ext(62)},
    {"F5", Key::F5, Ext(63)},                  {"F6", Key::F6, Ext(64)},
    {"F7", Key::F7, Ext(65)},                  {"F8", Key::F8, Ext(66)},
    {"F9", Key::F9, Ext(67)},                  {"F10", Key::F10, Ext(68)},
    {"F11", Key::F11, Ext(133)},               {"F12", Key::F12, Ext(134)},
};

std::string Utf8Of(const platform::Cell* cells, int count) {
  std::string out;
  for (int i = 0; i < count; ++i) platform::AppendUtf8(out, platform::kCp437Glyphs[cells[i].character]);
  return out;
}

std::string StripTrailingBlanks(std::string text) {
  while (!text.empty() && text.back() == ' ') text.pop_back();
  return text;
}

}  // namespace

std::uint16_t KeyWord(Key key) {
  for (const auto& named : kKeys) {
    if (named.key == key) return named.word;
  }
  return 0;
}

bool KeyByName(std::string_view name, Key& key) {
  for (const auto& named : kKeys) {
    if (named.name == name) {
      key = named.key;
      return true;
    }
  }
  return false;
}

std::string CourseRun::BuildProgramFolder() { return TAVOLIN_TEST_PROGRAM_FOLDER; }

CourseRun::CourseRun(std::string_view program, RunOptions options)
    : machine_(platform::Machine::Create()), options_(std::move(options)) {
  if (options_.prepare != nullptr) {
    platform::Machine::Lock m(*machine_);
    options_.prepare(*m);
    m.ScreenChanged();
  }
  {
    platform::Machine::Lock m(*machine_);
    m->key_polls = options_.key_polls;
  }
  const std::string folder =
      options_.program_folder.empty() ? BuildProgramFolder() : options_.program_folder;
  const std::string path = folder + "/" + std::string(program);

  std::vector<std::string> environment;
  for (char** entry = environ; *entry != nullptr; ++entry) {
    const std::string_view text = *entry;
    if (text.starts_with("TAVOLIN_")) continue;
    environment.emplace_back(text);
  }
  environment.push_back(std::string(platform::kMachineFdVariable) + "=" +
                        std::to_string(machine_->descriptor()));
  environment.push_back("TAVOLIN_DISPLAY=headless");
  for (const auto& [name, value] : options_.environment) environment.push_back(name + "=" + value);
  std::vector<char*> envp;
  for (auto& text : environment) envp.push_back(text.data());
  envp.push_back(nullptr);
  std::string argv0 = path;
  char* argv[] = {argv0.data(), nullptr};

  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
  posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
  if (!options_.working_directory.empty()) {
    posix_spawn_file_actions_addchdir_np(&actions, options_.working_directory.c_str());
  }
  posix_spawnattr_t attributes;
  posix_spawnattr_init(&attributes);
  posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETPGROUP);
  posix_spawnattr_setpgroup(&attributes, 0);
  const int result = posix_spawn(&pid_, path.c_str(), &actions, &attributes, argv, envp.data());
  posix_spawn_file_actions_destroy(&actions);
  posix_spawnattr_destroy(&attributes);
  if (result != 0) throw std::runtime_error("cannot start " + path + ": " + std::strerror(result));
}

CourseRun::~CourseRun() {
  if (!ended_ && pid_ > 0) {
    kill(-pid_, SIGKILL);
    Reap(true);
  }
}

void CourseRun::Reap(bool block) {
  if (ended_ || pid_ <= 0) return;
  int status = 0;
  const pid_t done = waitpid(pid_, &status, block ? 0 : WNOHANG);
  if (done == pid_) {
    ended_ = true;
    exit_status_ = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
  }
}

bool CourseRun::Ended() {
  Reap(false);
  return ended_;
}

void CourseRun::PressWord(std::uint16_t word) {
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(options_.wait_limit_ms);
  while (!machine_->PushKey(word)) {
    // The queue is full: wait until the program takes keys.
    const auto seen = machine_->segment().input_generation.load();
    if (Ended() || std::chrono::steady_clock::now() > deadline) return;
    platform::Machine::WaitForChange(machine_->segment().input_generation, seen, 20);
  }
}

void CourseRun::Press(Key key, int times) {
  for (int i = 0; i < times; ++i) {
    if (key == Key::Break) {
      machine_->RequestBreak();
    } else {
      PressWord(KeyWord(key));
    }
  }
}

void CourseRun::Type(std::string_view utf8) {
  for (const char code : platform::Utf8ToCp437(utf8)) {
    PressWord(static_cast<std::uint8_t>(code));
  }
}

void CourseRun::TypeLine(std::string_view utf8) {
  Type(utf8);
  Press(Key::Enter);
}

void CourseRun::LetPoll(int count) {
  platform::Machine::Lock m(*machine_);
  m->polls_let_through += static_cast<std::uint32_t>(count);
  m.InputChanged();
}

bool CourseRun::WaitsForKey(platform::MachineSegment& m) {
  if (!platform::KeyQueueEmpty(m) || m.break_requests > 0 || m.program_count == 0 ||
      m.polls_let_through > 0) {
    return false;
  }
  return m.programs[m.program_count - 1].state == platform::ProgramState::WaitingForKey;
}

bool CourseRun::NothingRunning(platform::MachineSegment&) { return false; }

bool CourseRun::WaitUntil(bool (CourseRun::*condition)(platform::MachineSegment&)) {
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(options_.wait_limit_ms);
  for (;;) {
    std::uint32_t seen;
    {
      platform::Machine::Lock m(*machine_);
      if ((this->*condition)(*m)) return true;
      seen = m->input_generation.load();
    }
    if (Ended()) return true;
    if (std::chrono::steady_clock::now() > deadline) return false;
    // Woken by any change of keyboard or chain; the slice only bounds how
    // late the end of the process is noticed.
    platform::Machine::WaitForChange(machine_->segment().input_generation, seen, 10);
  }
}

bool CourseRun::WaitForInput() { return WaitUntil(&CourseRun::WaitsForKey); }

bool CourseRun::PassIntro() {
  if (!WaitForInput()) return false;
  const std::vector<std::string> chain = Chain();
  if (chain.empty() || chain.back() != "vorspann") return true;
  Press(Key::Esc);
  return WaitForInput();
}

bool CourseRun::WaitForEnd() { return WaitUntil(&CourseRun::NothingRunning) && Ended(); }

std::string CourseRun::Row(int row) {
  platform::Machine::Lock m(*machine_);
  return Utf8Of(m->video.text[row - 1], platform::kTextColumns);
}

std::string CourseRun::RowText(int row) { return StripTrailingBlanks(Row(row)); }

std::string CourseRun::Text(int row, int column, int length) {
  platform::Machine::Lock m(*machine_);
  return Utf8Of(&m->video.text[row - 1][column - 1], length);
}

std::uint8_t CourseRun::Attribute(int row, int column) {
  platform::Machine::Lock m(*machine_);
  return m->video.text[row - 1][column - 1].attribute;
}

std::uint8_t CourseRun::Character(int row, int column) {
  platform::Machine::Lock m(*machine_);
  return m->video.text[row - 1][column - 1].character;
}

std::pair<int, int> CourseRun::Cursor() {
  platform::Machine::Lock m(*machine_);
  return {m->video.cursor_row, m->video.cursor_column};
}

bool CourseRun::CursorVisible() {
  platform::Machine::Lock m(*machine_);
  return m->video.cursor_visibility == platform::CursorVisibility::Shown;
}

platform::CursorShape CourseRun::CursorShape() {
  platform::Machine::Lock m(*machine_);
  return m->video.cursor_shape;
}

std::string CourseRun::Screen() {
  std::string out;
  for (int row = 1; row <= platform::kTextRows; ++row) out += RowText(row) + "\n";
  return out;
}

std::string CourseRun::ScreenWithAttributes() {
  std::string out;
  platform::Machine::Lock m(*machine_);
  for (int row = 0; row < platform::kTextRows; ++row) {
    char label[8];
    std::snprintf(label, sizeof(label), "%2d ", row + 1);
    out += label;
    out += Utf8Of(m->video.text[row], platform::kTextColumns);
    out += "\n   ";
    // One hex digit per cell: the foreground; a second line the background.
    for (const auto& cell : m->video.text[row]) out += "0123456789abcdef"[cell.attribute & 15];
    out += "\n   ";
    for (const auto& cell : m->video.text[row]) out += "01234567"[(cell.attribute >> 4) & 7];
    out += "\n";
  }
  return out;
}

std::vector<std::string> CourseRun::Chain() {
  platform::Machine::Lock m(*machine_);
  std::vector<std::string> names;
  for (std::uint32_t i = 0; i < m->program_count; ++i) names.emplace_back(m->programs[i].name);
  return names;
}

ProgramFolder::ProgramFolder() {
  char pattern[] = "/tmp/tavolin-programs-XXXXXX";
  const char* made = mkdtemp(pattern);
  if (made == nullptr) throw std::runtime_error("mkdtemp failed");
  path_ = made;
}

ProgramFolder::~ProgramFolder() {
  std::error_code ignored;
  std::filesystem::remove_all(path_, ignored);
}

void ProgramFolder::Add(std::string_view program, std::string_view as) {
  AddFrom(CourseRun::BuildProgramFolder(), program, as.empty() ? program : as);
}

void ProgramFolder::AddFrom(std::string_view folder, std::string_view program, std::string_view as) {
  const std::string from = std::string(folder) + "/" + std::string(program);
  const std::string to = path_ + "/" + std::string(as);
  // A hard link keeps /proc/self/exe inside this folder, so the program looks
  // for its siblings here.
  if (link(from.c_str(), to.c_str()) != 0) {
    std::filesystem::copy_file(from, to);
    std::filesystem::permissions(to, std::filesystem::perms::owner_all);
  }
}

void ProgramFolder::AddScript(std::string_view name, std::string_view body) {
  const std::string to = path_ + "/" + std::string(name);
  FILE* file = std::fopen(to.c_str(), "w");
  if (file == nullptr) throw std::runtime_error("cannot write " + to);
  std::fprintf(file, "#!/bin/sh\n%.*s\n", static_cast<int>(body.size()), body.data());
  std::fclose(file);
  chmod(to.c_str(), 0700);
}

}  // namespace tavolin::testing
