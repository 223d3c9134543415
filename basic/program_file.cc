#include "basic/program_file.h"

#include <array>
#include <optional>

#include "basic/errors.h"
#include "basic/keywords.h"

namespace tavolin::basic {
namespace {

constexpr std::array<std::uint8_t, 13> kKey13 = {0x9A, 0xF7, 0x19, 0x83, 0x24, 0x63, 0x43,
                                                 0x83, 0x75, 0xCD, 0x8D, 0x84, 0xA9};
constexpr std::array<std::uint8_t, 11> kKey11 = {0x7C, 0x88, 0x59, 0x74, 0xE0, 0x97,
                                                 0x26, 0x77, 0xC4, 0x1D, 0x1E};
constexpr char kCtrlZ = 0x1A;
constexpr std::size_t kLongestTextLine = 255;
// A stored line's link, number, tokens and 0 stay within this many bytes.
constexpr std::size_t kLongestLineBytes = 4 + 320;

void AppendWord(std::string& out, unsigned value) {
  out += static_cast<char>(value & 0xFF);
  out += static_cast<char>((value >> 8) & 0xFF);
}

unsigned WordAt(std::string_view bytes, std::size_t at) {
  return static_cast<unsigned char>(bytes[at]) | static_cast<unsigned>(static_cast<unsigned char>(bytes[at + 1])) << 8;
}

// The program text as it lies in memory from kProgramTextAddress on.
std::string ProgramText(const std::vector<ProgramLine>& lines) {
  std::string text;
  unsigned address = kProgramTextAddress;
  for (const ProgramLine& line : lines) {
    address += 4 + static_cast<unsigned>(line.tokens.size()) + 1;
    AppendWord(text, address);
    AppendWord(text, line.number);
    text += line.tokens;
    text += '\0';
  }
  AppendWord(text, 0);
  return text;
}

// Two counters from the top of each key down to 1, each starting again at
// its top, moving on once per byte.
template <typename Step>
std::string Cipher(std::string_view in, Step step) {
  std::string out(in);
  std::size_t c13 = kKey13.size();
  std::size_t c11 = kKey11.size();
  for (char& byte : out) {
    const auto keys = static_cast<std::uint8_t>(kKey13[c13 - 1] ^ kKey11[c11 - 1]);
    byte = static_cast<char>(step(static_cast<std::uint8_t>(byte), keys, static_cast<std::uint8_t>(c13),
                                  static_cast<std::uint8_t>(c11)));
    if (--c13 == 0) c13 = kKey13.size();
    if (--c11 == 0) c11 = kKey11.size();
  }
  return out;
}

// Follows the links from `base`, the address the text was saved from.
std::optional<std::vector<ProgramLine>> LinesAlongLinks(std::string_view text, unsigned base) {
  std::vector<ProgramLine> lines;
  std::size_t at = 0;
  for (;;) {
    if (at + 2 > text.size()) return std::nullopt;
    const unsigned link = WordAt(text, at);
    if (link == 0) return lines;
    if (link < base) return std::nullopt;
    const std::size_t next = link - base;
    if (next < at + 5 || next > text.size() || text[next - 1] != '\0') return std::nullopt;
    lines.push_back({static_cast<std::uint16_t>(WordAt(text, at + 2)), std::string(text.substr(at + 4, next - at - 5))});
    at = next;
  }
}

// The lines found by reading the tokens: the end of a line is its 0 byte
// outside a constant; text in quotation marks and after REM is as typed.
std::optional<std::vector<ProgramLine>> LinesAlongTokens(std::string_view text) {
  std::vector<ProgramLine> lines;
  std::size_t at = 0;
  for (;;) {
    if (at + 2 > text.size()) return lines.empty() ? std::nullopt : std::optional(lines);
    if (WordAt(text, at) == 0) return lines;
    if (at + 4 > text.size()) return std::nullopt;
    const auto number = static_cast<std::uint16_t>(WordAt(text, at + 2));
    std::size_t p = at + 4;
    bool quoted = false;
    bool remark = false;
    while (p < text.size() && text[p] != '\0') {
      const auto byte = static_cast<std::uint8_t>(text[p]);
      if (byte == '"') quoted = !quoted;
      if (quoted || remark) {
        ++p;
        continue;
      }
      if (byte == tok::kRem || byte == tok::kApostrophe || byte == tok::kData) remark = true;
      p += ItemLength(byte);
    }
    if (p >= text.size()) return std::nullopt;
    lines.push_back({number, std::string(text.substr(at + 4, p - at - 4))});
    at = p + 1;
  }
}

std::vector<ProgramLine> TextLines(std::string_view bytes, const LineTokenizer& tokenize) {
  std::vector<ProgramLine> lines;
  const std::size_t end_of_file = bytes.find(kCtrlZ);
  if (end_of_file != std::string_view::npos) bytes = bytes.substr(0, end_of_file);
  for (std::size_t at = 0; at < bytes.size();) {
    std::size_t end = bytes.find('\n', at);
    if (end == std::string_view::npos) end = bytes.size();
    std::string_view line = bytes.substr(at, end - at);
    at = end + 1;
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    if (line.size() > kLongestTextLine) line = line.substr(0, kLongestTextLine);
    std::size_t p = line.find_first_not_of(' ');
    if (p == std::string_view::npos) continue;
    if (line[p] < '0' || line[p] > '9') Raise(ErrorCode::DirectStatementInFile);
    long number = 0;
    while (p < line.size() && line[p] >= '0' && line[p] <= '9') {
      number = number * 10 + (line[p++] - '0');
      if (number > kMaxLineNumber) Raise(ErrorCode::SyntaxError);
    }
    if (p < line.size() && line[p] == ' ') ++p;
    if (line.find_first_not_of(' ', p) == std::string_view::npos) continue;  // a number alone stores nothing
    lines.push_back({static_cast<std::uint16_t>(number), tokenize(line.substr(p))});
  }
  return lines;
}

}  // namespace

std::string Encipher(std::string_view plain) {
  return Cipher(plain, [](std::uint8_t byte, std::uint8_t keys, std::uint8_t c13, std::uint8_t c11) {
    return static_cast<std::uint8_t>(static_cast<std::uint8_t>((byte - c13) ^ keys) + c11);
  });
}

std::string Decipher(std::string_view stored) {
  return Cipher(stored, [](std::uint8_t byte, std::uint8_t keys, std::uint8_t c13, std::uint8_t c11) {
    return static_cast<std::uint8_t>(static_cast<std::uint8_t>((byte - c11) ^ keys) + c13);
  });
}

std::string EncodeTokenized(const std::vector<ProgramLine>& lines) {
  std::string file(1, static_cast<char>(kTokenizedMark));
  file += ProgramText(lines);
  file += kCtrlZ;
  return file;
}

std::string EncodeProtected(const std::vector<ProgramLine>& lines) {
  std::string file(1, static_cast<char>(kProtectedMark));
  file += Encipher(ProgramText(lines));
  file += kCtrlZ;
  return file;
}

std::string EncodeText(const std::vector<ProgramLine>& lines, const LineLister& list) {
  std::string file;
  for (const ProgramLine& line : lines) {
    file += std::to_string(line.number);
    file += ' ';
    file += list(line.tokens);
    file += "\r\n";
  }
  file += kCtrlZ;
  return file;
}

std::optional<std::vector<ProgramLine>> DecodeTokenized(std::string_view bytes) {
  if (bytes.empty()) return std::nullopt;
  const auto mark = static_cast<std::uint8_t>(bytes[0]);
  if (mark != kTokenizedMark && mark != kProtectedMark) return std::nullopt;
  const std::string text = mark == kProtectedMark ? Decipher(bytes.substr(1)) : std::string(bytes.substr(1));
  if (auto lines = LinesAlongLinks(text, kProgramTextAddress)) return lines;
  // Saved from another address: the first line's end is one of its 0 bytes,
  // and one whose links lead through the program gives the base; where the
  // links are damaged, the tokens show the lines. Of these readings the one
  // that finds the most lines wins (a wrong base reads a few long lines).
  std::optional<std::vector<ProgramLine>> best;
  const auto consider = [&best](std::optional<std::vector<ProgramLine>> lines) {
    if (lines && (!best || lines->size() > best->size())) best = std::move(lines);
  };
  if (text.size() >= 5) {
    const unsigned first_link = WordAt(text, 0);
    for (std::size_t zero = text.find('\0', 4); zero != std::string::npos; zero = text.find('\0', zero + 1)) {
      if (first_link < zero + 1 || zero > kLongestLineBytes) break;
      consider(LinesAlongLinks(text, first_link - static_cast<unsigned>(zero + 1)));
    }
  }
  consider(LinesAlongTokens(text));
  return best;
}

DecodedProgram DecodeProgram(std::string_view bytes, const LineTokenizer& tokenize) {
  DecodedProgram program;
  if (!bytes.empty() && (static_cast<std::uint8_t>(bytes[0]) == kTokenizedMark ||
                         static_cast<std::uint8_t>(bytes[0]) == kProtectedMark)) {
    auto lines = DecodeTokenized(bytes);
    if (!lines) Raise(ErrorCode::BadFileMode);
    program.lines = std::move(*lines);
    program.format = static_cast<std::uint8_t>(bytes[0]) == kProtectedMark ? ProgramFormat::Protected
                                                                          : ProgramFormat::Tokenized;
    return program;
  }
  program.lines = TextLines(bytes, tokenize);
  program.format = ProgramFormat::Text;
  return program;
}

}  // namespace tavolin::basic
