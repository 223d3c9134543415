#include "platform/key_decoder.h"

#include <array>
#include <charconv>
#include <optional>

#include "platform/cp437.h"

namespace tavolin::platform {
namespace {

constexpr std::uint16_t Word(int scan, int code) { return static_cast<std::uint16_t>(scan << 8 | code); }

// --- the PC keys without a character ----------------------------------------

// The scan code a PC keyboard gives for a key alone and with Shift, Ctrl or
// Alt held (0 where that combination gives nothing of its own).
struct PcKey {
  std::uint8_t plain, shift, ctrl, alt;
};

enum KeyIndex : std::uint8_t {
  kUp, kDown, kRight, kLeft, kHome, kEnd, kPageUp, kPageDown, kInsert, kDelete,
  kF1, kF2, kF3, kF4, kF5, kF6, kF7, kF8, kF9, kF10, kF11, kF12, kBackTab, kKeypadEnter,
};

constexpr PcKey kPcKeys[] = {
    /* kUp */ {72, 72, 141, 152},       /* kDown */ {80, 80, 145, 160},
    /* kRight */ {77, 77, 116, 157},    /* kLeft */ {75, 75, 115, 155},
    /* kHome */ {71, 71, 119, 151},     /* kEnd */ {79, 79, 117, 159},
    /* kPageUp */ {73, 73, 132, 153},   /* kPageDown */ {81, 81, 118, 161},
    /* kInsert */ {82, 82, 146, 162},   /* kDelete */ {83, 83, 147, 163},
    /* kF1 */ {59, 84, 94, 104},        /* kF2 */ {60, 85, 95, 105},
    /* kF3 */ {61, 86, 96, 106},        /* kF4 */ {62, 87, 97, 107},
    /* kF5 */ {63, 88, 98, 108},        /* kF6 */ {64, 89, 99, 109},
    /* kF7 */ {65, 90, 100, 110},       /* kF8 */ {66, 91, 101, 111},
    /* kF9 */ {67, 92, 102, 112},       /* kF10 */ {68, 93, 103, 113},
    /* kF11 */ {133, 135, 137, 139},    /* kF12 */ {134, 136, 138, 140},
    /* kBackTab */ {15, 15, 15, 15},    /* kKeypadEnter */ {28, 28, 28, 28},
};

// The sequences terminals send for those keys, without modifier parameters.
// xterm family: CSI letter (normal cursor keys), SS3 letter (application
// cursor keys and F1-F4), CSI number ~ (editing and function keys; 1 and 4
// are Home and End on VT220-style keyboards, 7 and 8 on rxvt); the Linux
// console: CSI [ A to CSI [ E for F1 to F5.
struct KeySequence {
  std::string_view bytes;
  KeyIndex key;
};

constexpr KeySequence kKeySequences[] = {
    {"\x1b[A", kUp},       {"\x1bOA", kUp},        {"\x1b[B", kDown},     {"\x1bOB", kDown},
    {"\x1b[C", kRight},    {"\x1bOC", kRight},     {"\x1b[D", kLeft},     {"\x1bOD", kLeft},
    {"\x1b[H", kHome},     {"\x1bOH", kHome},      {"\x1b[1~", kHome},    {"\x1b[7~", kHome},
    {"\x1b[F", kEnd},      {"\x1bOF", kEnd},       {"\x1b[4~", kEnd},     {"\x1b[8~", kEnd},
    {"\x1b[5~", kPageUp},  {"\x1b[6~", kPageDown}, {"\x1b[2~", kInsert},  {"\x1b[3~", kDelete},
    {"\x1bOP", kF1},       {"\x1bOQ", kF2},        {"\x1bOR", kF3},       {"\x1bOS", kF4},
    {"\x1b[P", kF1},       {"\x1b[Q", kF2},        {"\x1b[R", kF3},       {"\x1b[S", kF4},
    {"\x1b[11~", kF1},     {"\x1b[12~", kF2},      {"\x1b[13~", kF3},     {"\x1b[14~", kF4},
    {"\x1b[15~", kF5},     {"\x1b[17~", kF6},      {"\x1b[18~", kF7},     {"\x1b[19~", kF8},
    {"\x1b[20~", kF9},     {"\x1b[21~", kF10},     {"\x1b[23~", kF11},    {"\x1b[24~", kF12},
    {"\x1b[[A", kF1},      {"\x1b[[B", kF2},       {"\x1b[[C", kF3},      {"\x1b[[D", kF4},
    {"\x1b[[E", kF5},      {"\x1b[Z", kBackTab},   {"\x1bOM", kKeypadEnter},
};

// The numeric keypad in application mode (a terminal left in it by another
// program sends SS3 and a letter for each key): the character of the key
// with its scan code on the PC's keypad, as with Num Lock on. The keypad's
// Enter is SS3 M in the table above.
struct KeypadKey {
  char final_byte;
  std::uint8_t scan;
  char character;
};

constexpr KeypadKey kKeypadKeys[] = {
    {'p', 82, '0'}, {'q', 79, '1'}, {'r', 80, '2'}, {'s', 81, '3'}, {'t', 75, '4'},
    {'u', 76, '5'}, {'v', 77, '6'}, {'w', 71, '7'}, {'x', 72, '8'}, {'y', 73, '9'},
    {'n', 83, '.'}, {'l', 51, ','}, {'j', 55, '*'}, {'k', 78, '+'}, {'m', 74, '-'},
    {'o', 53, '/'}, {'X', 13, '='},
};

// The end of a bracketed paste (its start is CSI 200 ~).
constexpr std::string_view kPasteEnd = "\x1b[201~";

// --- the keys with a character ---------------------------------------------

// Scan codes of the PC keyboard's character keys, unshifted and shifted,
// beginning at the scan code named.
struct KeyRow {
  std::uint8_t first_scan;
  std::string_view plain;
  std::string_view shifted;
};

constexpr KeyRow kKeyRows[] = {
    {2, "1234567890-=", "!@#$%^&*()_+"}, {16, "qwertyuiop[]", "QWERTYUIOP{}"},
    {30, "asdfghjkl;'`", "ASDFGHJKL:\"~"}, {43, "\\zxcvbnm,./", "|ZXCVBNM<>?"},
    {57, " ", " "},
};

constexpr std::array<std::uint8_t, 128> kAsciiScanCodes = [] {
  std::array<std::uint8_t, 128> scans{};
  for (const KeyRow& row : kKeyRows) {
    for (std::size_t i = 0; i < row.plain.size(); ++i) {
      scans[static_cast<unsigned char>(row.plain[i])] = static_cast<std::uint8_t>(row.first_scan + i);
      scans[static_cast<unsigned char>(row.shifted[i])] = static_cast<std::uint8_t>(row.first_scan + i);
    }
  }
  return scans;
}();

// The words of the control bytes: Ctrl+letter gives the letter's scan code
// with codes 1 to 26, except where the PC has a key of its own for the code.
constexpr std::array<std::uint16_t, 32> kControlWords = [] {
  std::array<std::uint16_t, 32> words{};
  words[0] = Word(3, 0);  // Ctrl+@, as Ctrl+2 on the PC
  for (int code = 1; code <= 26; ++code) words[code] = Word(kAsciiScanCodes['a' + code - 1], code);
  words[8] = Word(14, 8);    // Backspace (terminals that send ^H)
  words[9] = Word(15, 9);    // Tab
  words[10] = Word(28, 10);  // Ctrl+Enter, line feed
  words[13] = Word(28, 13);  // Enter
  words[27] = Word(1, 27);   // Esc
  words[29] = Word(27, 29);  // Ctrl+]
  words[30] = Word(7, 30);   // Ctrl+^
  words[31] = Word(12, 31);  // Ctrl+_
  return words;
}();

constexpr std::uint16_t kBackspaceWord = Word(14, 8);  // 0x7F, what most terminals send
constexpr std::uint16_t kEnterWord = Word(28, 13);
constexpr std::uint16_t kTabWord = Word(15, 9);
constexpr std::uint16_t kEscWord = Word(1, 27);

// Longest escape sequence or control string kept while waiting for its end;
// anything longer is garbage.
constexpr std::size_t kLongestSequence = 4096;

KeyEvent KeyOf(std::uint16_t word) { return KeyEvent{KeyEvent::Kind::Key, word}; }

std::optional<KeyIndex> FindSequence(std::string_view bytes) {
  for (const KeySequence& sequence : kKeySequences) {
    if (sequence.bytes == bytes) return sequence.key;
  }
  return std::nullopt;
}

// The key word of `key` with the xterm modifier parameter `modifier`
// (1 + Shift 1 + Alt 2 + Ctrl 4 + Meta 8).
std::uint16_t ModifiedWord(KeyIndex key, int modifier) {
  const PcKey& pc = kPcKeys[key];
  const int bits = modifier > 1 ? modifier - 1 : 0;
  std::uint8_t scan = pc.plain;
  if (bits & 4) {
    scan = pc.ctrl;
  } else if (bits & (2 | 8)) {
    scan = pc.alt;
  } else if (bits & 1) {
    scan = pc.shift;
  }
  if (key == kKeypadEnter) return kEnterWord;
  return Word(scan, 0);
}

// Splits "a;b" into at most two numbers; false when the parameters are not
// plain numbers (sub-parameters, private markers, more than two).
bool ReadParameters(std::string_view text, int (&numbers)[2], int& count) {
  count = 0;
  numbers[0] = numbers[1] = -1;
  if (text.empty()) return true;
  std::size_t start = 0;
  for (;;) {
    const std::size_t end = std::min(text.find(';', start), text.size());
    if (count == 2) return false;
    const std::string_view part = text.substr(start, end - start);
    int value = -1;
    if (!part.empty()) {
      const auto result = std::from_chars(part.data(), part.data() + part.size(), value);
      if (result.ec != std::errc() || result.ptr != part.data() + part.size()) return false;
    }
    numbers[count++] = value;
    if (end == text.size()) return true;
    start = end + 1;
  }
}

bool IsContinuation(unsigned char byte) { return (byte & 0xC0) == 0x80; }

std::size_t Utf8Length(unsigned char lead) {
  if ((lead & 0xE0) == 0xC0) return 2;
  if ((lead & 0xF0) == 0xE0) return 3;
  if ((lead & 0xF8) == 0xF0) return 4;
  return 0;
}

}  // namespace

void KeyDecoder::Feed(std::string_view bytes, std::vector<KeyEvent>& out) {
  std::string data = std::move(pending_);
  pending_.clear();
  data.append(bytes);
  std::size_t pos = 0;
  if (discarding_string_) {
    const std::size_t end = data.find_first_of("\x07\x1b");
    if (end == std::string::npos) return;
    if (data[end] == '\x07') {
      pos = end + 1;
    } else if (end + 1 == data.size()) {
      pending_.assign(1, '\x1b');  // perhaps the start of ST
      return;
    } else {
      pos = data[end + 1] == '\\' ? end + 2 : end;
    }
    discarding_string_ = false;
  }
  while (pos < data.size()) {
    const Take take = in_paste_ ? DecodePasted(data, pos, out) : DecodeOne(data, pos, out);
    if (take == Take::NeedMore) {
      if (data.size() - pos > kLongestSequence) {
        // Too long for any key or reply: a control string is dropped up to
        // its end, anything else at once.
        discarding_string_ = !in_paste_ && std::string_view("]P_^X").find(data[pos + 1]) != std::string_view::npos;
      } else {
        pending_ = data.substr(pos);
      }
      return;
    }
  }
}

void KeyDecoder::Timeout(std::vector<KeyEvent>& out) {
  if (in_paste_) return;
  if (!discarding_string_ && pending_ == "\x1b") out.push_back(KeyOf(kEscWord));
  discarding_string_ = false;
  pending_.clear();
}

void KeyDecoder::Character(std::uint8_t code, std::vector<KeyEvent>& out) {
  const std::uint8_t scan = code < 128 ? kAsciiScanCodes[code] : 0;
  out.push_back(KeyOf(Word(scan, code)));
}

KeyDecoder::Take KeyDecoder::DecodeOne(std::string_view data, std::size_t& pos,
                                       std::vector<KeyEvent>& out) {
  const auto byte = [&](std::size_t i) { return static_cast<unsigned char>(data[i]); };
  const unsigned char first = byte(pos);

  if (first >= 0x80) {
    // UTF-8. Never an Alt key: terminals that send Alt+x as x | 0x80 would
    // turn every umlaut into one.
    const std::size_t length = Utf8Length(first);
    if (length == 0) {
      ++pos;
      return Take::Done;
    }
    for (std::size_t i = 1; i < length; ++i) {
      if (pos + i >= data.size()) return Take::NeedMore;
      if (!IsContinuation(byte(pos + i))) {
        ++pos;  // a broken character: drop its lead, look at the rest afresh
        return Take::Done;
      }
    }
    std::size_t next = pos;
    const char32_t character = DecodeUtf8(data.substr(0, pos + length), next);
    pos += length;
    // Only the upper half of the code page: the pictures of the control codes
    // (♪ is 13, ◙ is 10) typed as characters must not act as control keys.
    const auto code = Cp437FromUnicode(character);
    if (code && *code >= 128) Character(*code, out);
    return Take::Done;
  }

  if (first == 0x7F) {
    ++pos;
    out.push_back(KeyOf(kBackspaceWord));
    return Take::Done;
  }
  if (first == static_cast<unsigned char>(kBreakByte)) {
    ++pos;
    out.push_back(KeyEvent{KeyEvent::Kind::Break, 0});
    return Take::Done;
  }
  if (first >= 0x20) {
    ++pos;
    Character(first, out);
    return Take::Done;
  }
  if (first != 0x1B) {
    ++pos;
    out.push_back(KeyOf(kControlWords[first]));
    return Take::Done;
  }

  // Esc: a key of its own, or the start of a sequence.
  if (pos + 1 >= data.size()) return Take::NeedMore;
  const unsigned char introducer = byte(pos + 1);
  const std::size_t start = pos;

  if (introducer == '[' || introducer == 'O') {
    std::size_t i = pos + 2;
    if (introducer == '[' && i < data.size() && byte(i) == '[') {
      // The Linux console's function keys: CSI [ and one letter.
      if (i + 1 >= data.size()) return Take::NeedMore;
      pos = i + 2;
      if (const auto key = FindSequence(data.substr(start, pos - start))) {
        out.push_back(KeyOf(ModifiedWord(*key, 1)));
      }
      return Take::Done;
    }
    const std::size_t parameters_start = i;
    while (i < data.size() && byte(i) >= 0x30 && byte(i) <= 0x3F) ++i;
    const std::size_t parameters_end = i;
    while (i < data.size() && byte(i) >= 0x20 && byte(i) <= 0x2F) ++i;
    if (i >= data.size()) return Take::NeedMore;
    const unsigned char final_byte = byte(i);
    if (final_byte < 0x40 || final_byte > 0x7E) {
      pos = i;  // broken off by another byte: drop what came, go on from there
      return Take::Done;
    }
    pos = i + 1;
    if (parameters_end != i) return Take::Done;  // intermediate bytes: no key of ours
    const std::string_view parameters =
        data.substr(parameters_start, parameters_end - parameters_start);
    int numbers[2];
    int count = 0;
    if (!ReadParameters(parameters, numbers, count)) return Take::Done;  // replies, private modes

    std::string base(data.substr(start, 2));
    int modifier = 1;
    if (final_byte == '~') {
      if (count == 0) return Take::Done;
      if (numbers[0] == 200 && count == 1) {
        in_paste_ = true;
        paste_after_cr_ = false;
        return Take::Done;
      }
      base += std::to_string(numbers[0]);
      if (count == 2) modifier = numbers[1];
    } else if (introducer == '[') {
      // CSI 1 ; modifier letter. Anything else with a letter (a cursor
      // position report "row;column R") is not a key.
      if (count == 2) {
        if (numbers[0] != 1) return Take::Done;
        modifier = numbers[1];
      } else if (count == 1 && numbers[0] > 1) {
        return Take::Done;
      }
    } else if (count == 0) {
      for (const KeypadKey& keypad : kKeypadKeys) {
        if (keypad.final_byte == static_cast<char>(final_byte)) {
          out.push_back(KeyOf(Word(keypad.scan, keypad.character)));
          return Take::Done;
        }
      }
    } else if (count == 1) {
      modifier = numbers[0];  // SS3 modifier letter, as older xterms send
    } else if (count > 1) {
      return Take::Done;
    }
    base += static_cast<char>(final_byte);
    if (const auto key = FindSequence(base)) out.push_back(KeyOf(ModifiedWord(*key, modifier)));
    return Take::Done;
  }

  if (introducer == ']' || introducer == 'P' || introducer == '_' || introducer == '^' ||
      introducer == 'X') {
    // A control string (OSC, DCS, APC, PM, SOS): the terminal's answers to
    // queries. Dropped up to BEL or ST.
    for (std::size_t i = pos + 2; i < data.size(); ++i) {
      if (byte(i) == 0x07) {
        pos = i + 1;
        return Take::Done;
      }
      if (byte(i) == 0x1B) {
        if (i + 1 >= data.size()) return Take::NeedMore;
        pos = byte(i + 1) == '\\' ? i + 2 : i;
        return Take::Done;
      }
    }
    return Take::NeedMore;
  }

  // Esc followed by anything else: the Esc key, and the next byte on its own
  // (Alt+x as some terminals send it is Esc, then x).
  ++pos;
  out.push_back(KeyOf(kEscWord));
  return Take::Done;
}

KeyDecoder::Take KeyDecoder::DecodePasted(std::string_view data, std::size_t& pos,
                                          std::vector<KeyEvent>& out) {
  const unsigned char first = static_cast<unsigned char>(data[pos]);
  const bool after_cr = paste_after_cr_;
  paste_after_cr_ = false;
  if (first == 0x1B) {
    const std::string_view rest = data.substr(pos);
    if (rest.starts_with(kPasteEnd)) {
      pos += kPasteEnd.size();
      in_paste_ = false;
      return Take::Done;
    }
    if (kPasteEnd.starts_with(rest)) {
      paste_after_cr_ = after_cr;
      return Take::NeedMore;
    }
    ++pos;  // an Esc inside pasted text is no key
    return Take::Done;
  }
  if (first == '\r' || first == '\n') {
    // Every line end of the text is one Enter, whether CR, LF or CR LF.
    ++pos;
    if (!(first == '\n' && after_cr)) out.push_back(KeyOf(kEnterWord));
    paste_after_cr_ = first == '\r';
    return Take::Done;
  }
  if (first == '\t') {
    ++pos;
    out.push_back(KeyOf(kTabWord));
    return Take::Done;
  }
  if (first < 0x20 || first == 0x7F) {
    ++pos;  // other control bytes in pasted text are no keys
    return Take::Done;
  }
  return DecodeOne(data, pos, out);
}

}  // namespace tavolin::platform
