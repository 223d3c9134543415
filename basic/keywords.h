// GW-BASIC's keyword table: every reserved word and the token it is stored
// as in a program line, in memory and in a saved file.
//
// A token is one byte 0x81..0xF4 (statements, the words inside statements
// such as TO, THEN, STEP, and the operators 0xE6 '>' .. 0xF4 '\'), or two
// bytes: a prefix 0xFD (CVI, MKI$ ...), 0xFE (FILES, SYSTEM, PLAY, TIMER
// ...) or 0xFF (the functions LEFT$ ... LOF) and a second byte from 0x81 on.
// A Token value holds either form: the byte itself, or prefix << 8 | byte.
// The tokenizer (LIST's reverse too) and the tokenized-file codec read this
// one table; the interpreter dispatches statements and functions by Token.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string_view>

namespace tavolin::basic {

using Token = std::uint16_t;

inline constexpr std::uint8_t kPrefixFd = 0xFD;
inline constexpr std::uint8_t kPrefixFe = 0xFE;
inline constexpr std::uint8_t kPrefixFf = 0xFF;

// The number constants inside a token line (a byte below 0x20 starts one).
namespace constant {
inline constexpr std::uint8_t kOctal = 0x0B;        // &O or &: int16, little endian
inline constexpr std::uint8_t kHex = 0x0C;          // &H: int16
inline constexpr std::uint8_t kLinePointer = 0x0D;  // never stored here
inline constexpr std::uint8_t kLineNumber = 0x0E;   // a jump target: uint16
inline constexpr std::uint8_t kByte = 0x0F;         // 11..255: one byte
inline constexpr std::uint8_t kSmallFirst = 0x11;   // 0..10: 0x11 + value
inline constexpr std::uint8_t kSmallLast = 0x1B;
inline constexpr std::uint8_t kInteger = 0x1C;      // int16
inline constexpr std::uint8_t kSingle = 0x1D;       // 4 bytes MBF
inline constexpr std::uint8_t kDouble = 0x1F;       // 8 bytes MBF
}  // namespace constant

// The bytes of the item a token line holds from `byte` on: a number
// constant with its value, a two-byte token after its prefix, otherwise the
// byte alone (a one-byte token, a small constant, a character).
constexpr std::size_t ItemLength(std::uint8_t byte) {
  switch (byte) {
    case constant::kOctal:
    case constant::kHex:
    case constant::kLinePointer:
    case constant::kLineNumber:
    case constant::kInteger:
      return 3;
    case constant::kByte:
      return 2;
    case constant::kSingle:
      return 5;
    case constant::kDouble:
      return 9;
    default:
      return byte >= kPrefixFd ? 2 : 1;
  }
}

// The tokens the interpreter itself names.
namespace tok {
inline constexpr Token kEnd = 0x81, kFor = 0x82, kNext = 0x83, kData = 0x84, kInput = 0x85, kDim = 0x86,
                       kRead = 0x87, kLet = 0x88, kGoto = 0x89, kRun = 0x8A, kIf = 0x8B, kRestore = 0x8C,
                       kGosub = 0x8D, kReturn = 0x8E, kRem = 0x8F, kStop = 0x90, kPrint = 0x91, kClear = 0x92,
                       kList = 0x93, kNew = 0x94, kOn = 0x95, kWait = 0x96, kDef = 0x97, kPoke = 0x98,
                       kCont = 0x99, kOut = 0x9C, kLprint = 0x9D, kLlist = 0x9E, kWidth = 0xA0, kElse = 0xA1,
                       kTron = 0xA2, kTroff = 0xA3, kSwap = 0xA4, kErase = 0xA5, kEdit = 0xA6, kError = 0xA7,
                       kResume = 0xA8, kDelete = 0xA9, kAuto = 0xAA, kRenum = 0xAB, kDefstr = 0xAC,
                       kDefint = 0xAD, kDefsng = 0xAE, kDefdbl = 0xAF, kLine = 0xB0, kWhile = 0xB1, kWend = 0xB2,
                       kCall = 0xB3, kWrite = 0xB7, kOption = 0xB8, kRandomize = 0xB9, kOpen = 0xBA,
                       kClose = 0xBB, kLoad = 0xBC, kMerge = 0xBD, kSave = 0xBE, kColor = 0xBF, kCls = 0xC0,
                       kMotor = 0xC1, kBsave = 0xC2, kBload = 0xC3, kSound = 0xC4, kBeep = 0xC5, kPset = 0xC6,
                       kPreset = 0xC7, kScreen = 0xC8, kKey = 0xC9, kLocate = 0xCA, kTo = 0xCC, kThen = 0xCD,
                       kTab = 0xCE, kStep = 0xCF, kUsr = 0xD0, kFn = 0xD1, kSpc = 0xD2, kNot = 0xD3, kErl = 0xD4,
                       kErr = 0xD5, kString = 0xD6, kUsing = 0xD7, kInstr = 0xD8, kApostrophe = 0xD9,
                       kVarptr = 0xDA, kCsrlin = 0xDB, kPoint = 0xDC, kOff = 0xDD, kInkey = 0xDE,
                       kGreater = 0xE6, kEqual = 0xE7, kLess = 0xE8, kPlus = 0xE9, kMinus = 0xEA,
                       kTimes = 0xEB, kDivide = 0xEC, kPower = 0xED, kAnd = 0xEE, kOr = 0xEF, kXor = 0xF0,
                       kEqv = 0xF1, kImp = 0xF2, kMod = 0xF3, kIntDivide = 0xF4;
// 0xFD
inline constexpr Token kCvi = 0xFD81, kCvs = 0xFD82, kCvd = 0xFD83, kMki = 0xFD84, kMks = 0xFD85,
                       kMkd = 0xFD86, kExterr = 0xFD8B;
// 0xFE
inline constexpr Token kFiles = 0xFE81, kField = 0xFE82, kSystem = 0xFE83, kName = 0xFE84, kLset = 0xFE85,
                       kRset = 0xFE86, kKill = 0xFE87, kPut = 0xFE88, kGet = 0xFE89, kReset = 0xFE8A,
                       kCommon = 0xFE8B, kChain = 0xFE8C, kDate = 0xFE8D, kTime = 0xFE8E, kPaint = 0xFE8F,
                       kCom = 0xFE90, kCircle = 0xFE91, kDraw = 0xFE92, kPlay = 0xFE93, kTimer = 0xFE94,
                       kErdev = 0xFE95, kIoctl = 0xFE96, kChdir = 0xFE97, kMkdir = 0xFE98, kRmdir = 0xFE99,
                       kShell = 0xFE9A, kEnviron = 0xFE9B, kView = 0xFE9C, kWindow = 0xFE9D, kPmap = 0xFE9E,
                       kPalette = 0xFE9F, kLcopy = 0xFEA0, kCalls = 0xFEA1, kPcopy = 0xFEA5, kLock = 0xFEA7,
                       kUnlock = 0xFEA8;
// 0xFF: the functions
inline constexpr Token kLeft = 0xFF81, kRight = 0xFF82, kMid = 0xFF83, kSgn = 0xFF84, kInt = 0xFF85,
                       kAbs = 0xFF86, kSqr = 0xFF87, kRnd = 0xFF88, kSin = 0xFF89, kLog = 0xFF8A, kExp = 0xFF8B,
                       kCos = 0xFF8C, kTan = 0xFF8D, kAtn = 0xFF8E, kFre = 0xFF8F, kInp = 0xFF90, kPos = 0xFF91,
                       kLen = 0xFF92, kStr = 0xFF93, kVal = 0xFF94, kAsc = 0xFF95, kChr = 0xFF96, kPeek = 0xFF97,
                       kSpace = 0xFF98, kOct = 0xFF99, kHex = 0xFF9A, kLpos = 0xFF9B, kCint = 0xFF9C,
                       kCsng = 0xFF9D, kCdbl = 0xFF9E, kFix = 0xFF9F, kPen = 0xFFA0, kStick = 0xFFA1,
                       kStrig = 0xFFA2, kEof = 0xFFA3, kLoc = 0xFFA4, kLof = 0xFFA5;
}  // namespace tok

// One step along a token line from `at` (before `end`), as a scan for a
// token sees the line: a string to past its closing quote (or to the end,
// unclosed, as GW-BASIC lets a string run to the end), DATA to the ':'
// that ends its items outside quotes, REM (and so ') to the line's end,
// otherwise the item of ItemLength; never past `end`. The scans stop at
// what each looks for before they step.
inline const std::uint8_t* PastItem(const std::uint8_t* at, const std::uint8_t* end) {
  const std::uint8_t byte = *at;
  if (byte == '"') {
    ++at;
    while (at < end && *at != '"') ++at;
    return at < end ? at + 1 : at;
  }
  if (byte == tok::kRem) return end;
  if (byte == tok::kData) {
    ++at;
    bool quoted = false;
    while (at < end && (quoted || *at != ':')) {
      if (*at == '"') quoted = !quoted;
      ++at;
    }
    return at;
  }
  const std::size_t length = ItemLength(byte);
  return static_cast<std::size_t>(end - at) < length ? end : at + length;
}

struct Keyword {
  std::string_view name;  // as LIST writes it: "PRINT", "LEFT$", "TAB(", "'"
  Token token;
};

// The keyword `token` stands for; none for a byte that is no token.
std::optional<std::string_view> KeywordName(Token token);

// The longest keyword that `text` (capital letters) begins with.
std::optional<Keyword> LongestKeywordAt(std::string_view upper_text);

// Whether a token takes line numbers after it (GOTO 10, LIST 10-20 ...),
// which the tokenizer stores as kLineNumber constants so that RENUM finds
// them.
bool TakesLineNumbers(Token token);

}  // namespace tavolin::basic
