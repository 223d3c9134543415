// Reading what a program or a detached helper leaves in a file: at once, or
// waiting for it, since a stand-in spooler runs on its own, after the job
// that started it has already gone on.
#pragma once

#include <chrono>
#include <fstream>
#include <optional>
#include <sstream>
#include <string>
#include <thread>

namespace tavolin::testing {

// The whole file, or nothing when it cannot be opened.
inline std::optional<std::string> ReadFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return std::nullopt;
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

// The file once it exists; nothing when it has not appeared within 20 s.
inline std::optional<std::string> WaitForFile(const std::string& path) {
  const auto give_up = std::chrono::steady_clock::now() + std::chrono::seconds(20);
  while (std::chrono::steady_clock::now() < give_up) {
    if (auto text = ReadFile(path)) return text;
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
  return std::nullopt;
}

}  // namespace tavolin::testing
