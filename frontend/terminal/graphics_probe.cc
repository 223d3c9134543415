#include "frontend/terminal/graphics_probe.h"

#include <poll.h>
#include <time.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <vector>

namespace tavolin::frontend {
namespace {

// The id of the kitty query image; the answer names it.
constexpr std::string_view kQueryId = "i=31";

std::int64_t NowMs() {
  struct timespec now {};
  clock_gettime(CLOCK_MONOTONIC, &now);
  return static_cast<std::int64_t>(now.tv_sec) * 1000 + now.tv_nsec / 1000000;
}

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// "CSI params final": the numbers, when `input` starts with CSI, then
// `prefix`, then digits and semicolons and then `final`.
struct CsiMatch {
  ReplyKind kind = ReplyKind::NotAReply;  // NotAReply, Incomplete or DeviceAttributes (a match)
  std::size_t length = 0;
  std::vector<int> numbers = {};
};

CsiMatch MatchCsi(std::string_view input, std::string_view prefix, char final) {
  CsiMatch match{ReplyKind::NotAReply};
  const std::string_view start = "\x1b[";
  std::size_t at = 0;
  for (char expected : std::string(start) + std::string(prefix)) {
    if (at == input.size()) return {ReplyKind::Incomplete};
    if (input[at] != expected) return match;
    ++at;
  }
  int number = 0;
  bool in_number = false;
  for (; at < input.size(); ++at) {
    const char c = input[at];
    if (IsDigit(c)) {
      number = std::min(number * 10 + (c - '0'), 100000);
      in_number = true;
    } else if (c == ';') {
      match.numbers.push_back(in_number ? number : 0);
      number = 0;
      in_number = false;
    } else if (c == final) {
      match.numbers.push_back(in_number ? number : 0);
      match.kind = ReplyKind::DeviceAttributes;
      match.length = at + 1;
      return match;
    } else {
      return {ReplyKind::NotAReply};
    }
  }
  return {ReplyKind::Incomplete};
}

// CSI ? 2 ; 0 ; width ; height S: the largest sixel image (status 0: done).
Reply ReadGraphicsLimit(std::string_view input, GraphicsAnswers& answers) {
  const CsiMatch match = MatchCsi(input, "?", 'S');
  if (match.kind != ReplyKind::DeviceAttributes) return {match.kind};
  if (match.numbers.size() == 4 && match.numbers[0] == 2 && match.numbers[1] == 0 && match.numbers[2] > 0 &&
      match.numbers[3] > 0) {
    answers.largest_sixel = ScreenPixels{match.numbers[2], match.numbers[3]};
  }
  return {ReplyKind::GraphicsLimit, match.length};
}

Reply ReadDeviceAttributes(std::string_view input, GraphicsAnswers& answers) {
  const CsiMatch match = MatchCsi(input, "?", 'c');
  if (match.kind != ReplyKind::DeviceAttributes) return {match.kind};
  answers.device_attributes = true;
  for (std::size_t i = 1; i < match.numbers.size(); ++i) {
    if (match.numbers[i] == 4) answers.sixel = true;
  }
  return {ReplyKind::DeviceAttributes, match.length};
}

// CSI 6 ; height ; width t and CSI 4 ; height ; width t.
Reply ReadSizeReport(std::string_view input, GraphicsAnswers& answers) {
  const CsiMatch match = MatchCsi(input, "", 't');
  if (match.kind != ReplyKind::DeviceAttributes) return {match.kind};
  if (match.numbers.size() != 3) return {ReplyKind::NotAReply};
  const int height = match.numbers[1], width = match.numbers[2];
  if (match.numbers[0] == 6) {
    if (width > 0 && height > 0) answers.cell = CellSize{width, height};
    return {ReplyKind::CellSize, match.length};
  }
  if (match.numbers[0] == 4) {
    if (width > 0 && height > 0) answers.window = ScreenPixels{width, height};
    return {ReplyKind::WindowSize, match.length};
  }
  return {ReplyKind::NotAReply};
}

// ESC _ G keys ; message ESC \ (the string terminator may also be ST, 0x9c,
// or BEL, as some terminals end their strings).
Reply ReadKittyReply(std::string_view input, GraphicsAnswers& answers) {
  const std::string_view start = "\x1b_G";
  for (std::size_t i = 0; i < start.size(); ++i) {
    if (i == input.size()) return {ReplyKind::Incomplete};
    if (input[i] != start[i]) return {ReplyKind::NotAReply};
  }
  for (std::size_t at = start.size(); at < input.size(); ++at) {
    std::size_t end = 0;
    if (input[at] == '\x07' || input[at] == '\x9c') {
      end = at + 1;
    } else if (input[at] == '\x1b') {
      if (at + 1 == input.size()) return {ReplyKind::Incomplete};
      if (input[at + 1] != '\\') return {ReplyKind::NotAReply};
      end = at + 2;
    } else {
      continue;
    }
    const std::string_view body = input.substr(start.size(), at - start.size());
    const std::size_t semicolon = body.find(';');
    const std::string_view keys = body.substr(0, semicolon);
    const std::string_view message = semicolon == std::string_view::npos ? "" : body.substr(semicolon + 1);
    bool ours = false;
    for (std::size_t from = 0; from <= keys.size();) {
      const std::size_t comma = std::min(keys.find(',', from), keys.size());
      if (keys.substr(from, comma - from) == kQueryId) ours = true;
      from = comma + 1;
    }
    if (ours && message == "OK") answers.kitty = true;
    return {ReplyKind::KittyGraphics, end};
  }
  return {ReplyKind::Incomplete};
}

}  // namespace

GraphicsSetting ParseGraphicsSetting(const char* value) {
  if (value == nullptr) return GraphicsSetting::Automatic;
  const std::string_view setting = value;
  if (setting == "kitty") return GraphicsSetting::Kitty;
  if (setting == "sixel") return GraphicsSetting::Sixel;
  if (setting == "text") return GraphicsSetting::Text;
  return GraphicsSetting::Automatic;
}

std::string_view GraphicsQueries() {
  return "\x1b_Gi=31,s=1,v=1,a=q,t=d,f=24;AAAA\x1b\\"
         "\x1b[16t"
         "\x1b[14t"
         "\x1b[?2;1;0S"
         "\x1b[c";
}

Reply ReadReply(std::string_view input, GraphicsAnswers& answers) {
  if (input.empty()) return {ReplyKind::NotAReply};
  bool incomplete = false;
  for (auto reader : {ReadDeviceAttributes, ReadGraphicsLimit, ReadSizeReport, ReadKittyReply}) {
    const Reply reply = reader(input, answers);
    if (reply.kind == ReplyKind::Incomplete) incomplete = true;
    if (reply.kind != ReplyKind::NotAReply && reply.kind != ReplyKind::Incomplete) return reply;
  }
  return {incomplete ? ReplyKind::Incomplete : ReplyKind::NotAReply};
}

GraphicsChoice ChooseGraphics(GraphicsSetting setting, const GraphicsAnswers& answers,
                              const TerminalGeometry& geometry) {
  GraphicsProtocol protocol = GraphicsProtocol::Text;
  switch (setting) {
    case GraphicsSetting::Kitty: protocol = GraphicsProtocol::Kitty; break;
    case GraphicsSetting::Sixel: protocol = GraphicsProtocol::Sixel; break;
    case GraphicsSetting::Text: return {GraphicsProtocol::Text, {}, {}};
    case GraphicsSetting::Automatic:
      protocol = answers.kitty ? GraphicsProtocol::Kitty
                 : answers.sixel ? GraphicsProtocol::Sixel
                                 : GraphicsProtocol::Text;
      break;
  }
  if (protocol == GraphicsProtocol::Text) return {GraphicsProtocol::Text, {}};
  std::optional<CellSize> cell = answers.cell;
  auto from_window = [&](ScreenPixels window) -> std::optional<CellSize> {
    if (geometry.rows <= 0 || geometry.columns <= 0 || window.width_px < geometry.columns ||
        window.height_px < geometry.rows) {
      return std::nullopt;
    }
    return CellSize{window.width_px / geometry.columns, window.height_px / geometry.rows};
  };
  if (!cell && answers.window) cell = from_window(*answers.window);
  if (!cell) cell = from_window(geometry.pixels);
  if (!cell) {
    // Without a cell size the picture cannot be laid on the cells; only a
    // forced protocol goes ahead, on an assumed size.
    if (setting == GraphicsSetting::Automatic) return {GraphicsProtocol::Text, {}};
    cell = kAssumedCell;
  }
  const ScreenPixels largest =
      protocol == GraphicsProtocol::Sixel && answers.largest_sixel ? *answers.largest_sixel : ScreenPixels{};
  return {protocol, *cell, largest};
}

GraphicsAnswers ProbeGraphics(int input_fd, int output_fd, int timeout_ms, std::string& other_input) {
  GraphicsAnswers answers;
  const std::string_view queries = GraphicsQueries();
  for (std::size_t written = 0; written < queries.size();) {
    const ssize_t count = write(output_fd, queries.data() + written, queries.size() - written);
    if (count < 0 && errno == EINTR) continue;
    if (count <= 0) return answers;
    written += static_cast<std::size_t>(count);
  }
  const std::int64_t deadline_ms = NowMs() + timeout_ms;
  std::string pending;
  while (!answers.device_attributes) {
    const std::int64_t left_ms = deadline_ms - NowMs();
    if (left_ms <= 0) break;
    struct pollfd wait = {input_fd, POLLIN, 0};
    const int ready = poll(&wait, 1, static_cast<int>(left_ms));
    if (ready < 0 && errno == EINTR) continue;
    if (ready <= 0) break;
    char buffer[512];
    const ssize_t count = read(input_fd, buffer, sizeof buffer);
    if (count < 0 && (errno == EINTR || errno == EAGAIN)) continue;
    if (count <= 0) break;
    pending.append(buffer, static_cast<std::size_t>(count));
    // Answers out of the input, everything else kept for the keys.
    std::size_t at = 0;
    while (at < pending.size()) {
      const Reply reply = ReadReply(std::string_view(pending).substr(at), answers);
      if (reply.kind == ReplyKind::Incomplete) break;
      if (reply.kind == ReplyKind::NotAReply) {
        other_input += pending[at++];
      } else {
        at += reply.length;
      }
    }
    pending.erase(0, at);
  }
  other_input += pending;
  return answers;
}

}  // namespace tavolin::frontend
