// The keyword table as data, in token order, as GW-BASIC 3.23 stores it.
#include "basic/keywords.h"

#include <array>

namespace tavolin::basic {
namespace {

constexpr std::array kTable = std::to_array<Keyword>({
    {"END", 0x81},       {"FOR", 0x82},      {"NEXT", 0x83},     {"DATA", 0x84},     {"INPUT", 0x85},
    {"DIM", 0x86},       {"READ", 0x87},     {"LET", 0x88},      {"GOTO", 0x89},     {"RUN", 0x8A},
    {"IF", 0x8B},        {"RESTORE", 0x8C},  {"GOSUB", 0x8D},    {"RETURN", 0x8E},   {"REM", 0x8F},
    {"STOP", 0x90},      {"PRINT", 0x91},    {"CLEAR", 0x92},    {"LIST", 0x93},     {"NEW", 0x94},
    {"ON", 0x95},        {"WAIT", 0x96},     {"DEF", 0x97},      {"POKE", 0x98},     {"CONT", 0x99},
    {"OUT", 0x9C},       {"LPRINT", 0x9D},   {"LLIST", 0x9E},    {"WIDTH", 0xA0},    {"ELSE", 0xA1},
    {"TRON", 0xA2},      {"TROFF", 0xA3},    {"SWAP", 0xA4},     {"ERASE", 0xA5},    {"EDIT", 0xA6},
    {"ERROR", 0xA7},     {"RESUME", 0xA8},   {"DELETE", 0xA9},   {"AUTO", 0xAA},     {"RENUM", 0xAB},
    {"DEFSTR", 0xAC},    {"DEFINT", 0xAD},   {"DEFSNG", 0xAE},   {"DEFDBL", 0xAF},   {"LINE", 0xB0},
    {"WHILE", 0xB1},     {"WEND", 0xB2},     {"CALL", 0xB3},     {"WRITE", 0xB7},    {"OPTION", 0xB8},
    {"RANDOMIZE", 0xB9}, {"OPEN", 0xBA},     {"CLOSE", 0xBB},    {"LOAD", 0xBC},     {"MERGE", 0xBD},
    {"SAVE", 0xBE},      {"COLOR", 0xBF},    {"CLS", 0xC0},      {"MOTOR", 0xC1},    {"BSAVE", 0xC2},
    {"BLOAD", 0xC3},     {"SOUND", 0xC4},    {"BEEP", 0xC5},     {"PSET", 0xC6},     {"PRESET", 0xC7},
    {"SCREEN", 0xC8},    {"KEY", 0xC9},      {"LOCATE", 0xCA},   {"TO", 0xCC},       {"THEN", 0xCD},
    {"TAB(", 0xCE},      {"STEP", 0xCF},     {"USR", 0xD0},      {"FN", 0xD1},       {"SPC(", 0xD2},
    {"NOT", 0xD3},       {"ERL", 0xD4},      {"ERR", 0xD5},      {"STRING$", 0xD6},  {"USING", 0xD7},
    {"INSTR", 0xD8},     {"'", 0xD9},        {"VARPTR", 0xDA},   {"CSRLIN", 0xDB},   {"POINT", 0xDC},
    {"OFF", 0xDD},       {"INKEY$", 0xDE},   {">", 0xE6},        {"=", 0xE7},        {"<", 0xE8},
    {"+", 0xE9},         {"-", 0xEA},        {"*", 0xEB},        {"/", 0xEC},        {"^", 0xED},
    {"AND", 0xEE},       {"OR", 0xEF},       {"XOR", 0xF0},      {"EQV", 0xF1},      {"IMP", 0xF2},
    {"MOD", 0xF3},       {"\\", 0xF4},
    {"CVI", 0xFD81},     {"CVS", 0xFD82},    {"CVD", 0xFD83},    {"MKI$", 0xFD84},   {"MKS$", 0xFD85},
    {"MKD$", 0xFD86},    {"EXTERR", 0xFD8B},
    {"FILES", 0xFE81},   {"FIELD", 0xFE82},  {"SYSTEM", 0xFE83}, {"NAME", 0xFE84},   {"LSET", 0xFE85},
    {"RSET", 0xFE86},    {"KILL", 0xFE87},   {"PUT", 0xFE88},    {"GET", 0xFE89},    {"RESET", 0xFE8A},
    {"COMMON", 0xFE8B},  {"CHAIN", 0xFE8C},  {"DATE$", 0xFE8D},  {"TIME$", 0xFE8E},  {"PAINT", 0xFE8F},
    {"COM", 0xFE90},     {"CIRCLE", 0xFE91}, {"DRAW", 0xFE92},   {"PLAY", 0xFE93},   {"TIMER", 0xFE94},
    {"ERDEV", 0xFE95},   {"IOCTL", 0xFE96},  {"CHDIR", 0xFE97},  {"MKDIR", 0xFE98},  {"RMDIR", 0xFE99},
    {"SHELL", 0xFE9A},   {"ENVIRON", 0xFE9B}, {"VIEW", 0xFE9C},  {"WINDOW", 0xFE9D}, {"PMAP", 0xFE9E},
    {"PALETTE", 0xFE9F}, {"LCOPY", 0xFEA0},  {"CALLS", 0xFEA1},  {"PCOPY", 0xFEA5},  {"LOCK", 0xFEA7},
    {"UNLOCK", 0xFEA8},
    {"LEFT$", 0xFF81},   {"RIGHT$", 0xFF82}, {"MID$", 0xFF83},   {"SGN", 0xFF84},    {"INT", 0xFF85},
    {"ABS", 0xFF86},     {"SQR", 0xFF87},    {"RND", 0xFF88},    {"SIN", 0xFF89},    {"LOG", 0xFF8A},
    {"EXP", 0xFF8B},     {"COS", 0xFF8C},    {"TAN", 0xFF8D},    {"ATN", 0xFF8E},    {"FRE", 0xFF8F},
    {"INP", 0xFF90},     {"POS", 0xFF91},    {"LEN", 0xFF92},    {"STR$", 0xFF93},   {"VAL", 0xFF94},
    {"ASC", 0xFF95},     {"CHR$", 0xFF96},   {"PEEK", 0xFF97},   {"SPACE$", 0xFF98}, {"OCT$", 0xFF99},
    {"HEX$", 0xFF9A},    {"LPOS", 0xFF9B},   {"CINT", 0xFF9C},   {"CSNG", 0xFF9D},   {"CDBL", 0xFF9E},
    {"FIX", 0xFF9F},     {"PEN", 0xFFA0},    {"STICK", 0xFFA1},  {"STRIG", 0xFFA2},  {"EOF", 0xFFA3},
    {"LOC", 0xFFA4},     {"LOF", 0xFFA5},
});

}  // namespace

std::optional<std::string_view> KeywordName(Token token) {
  for (const Keyword& keyword : kTable) {
    if (keyword.token == token) return keyword.name;
  }
  return std::nullopt;
}

std::optional<Keyword> LongestKeywordAt(std::string_view upper_text) {
  std::optional<Keyword> best;
  for (const Keyword& keyword : kTable) {
    const char first = keyword.name.front();
    if (first < 'A' || first > 'Z') continue;  // operators are read as characters
    if (upper_text.starts_with(keyword.name) && (!best || keyword.name.size() > best->name.size())) best = keyword;
  }
  return best;
}

bool TakesLineNumbers(Token token) {
  switch (token) {
    case tok::kGoto:
    case tok::kGosub:
    case tok::kThen:
    case tok::kElse:
    case tok::kRestore:
    case tok::kRun:
    case tok::kList:
    case tok::kLlist:
    case tok::kDelete:
    case tok::kRenum:
    case tok::kEdit:
    case tok::kAuto:
    case tok::kResume:
    case tok::kErl:
      return true;
    default:
      return false;
  }
}

}  // namespace tavolin::basic
