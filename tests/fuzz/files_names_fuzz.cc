// FILES and the notices after the course under any file name bytes: every
// entry takes exactly 18 columns of codes the screen shows as glyphs (none
// below 32), and a name made safe for the terminal holds no control byte
// (C0, DEL, C1) and is valid UTF-8.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "machine/cp437.h"
#include "platform/directory.h"
#include "platform/end_notice.h"
#include "runtime/files.h"
#include "tests/fuzz/fuzz_check.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view name(reinterpret_cast<const char*>(data), size);
  for (const auto kind : {tavolin::platform::EntryKind::File, tavolin::platform::EntryKind::Subdirectory}) {
    const std::string entry = tavolin::FilesEntry(name, kind);
    TAVOLIN_FUZZ_CHECK(entry.size() == static_cast<std::size_t>(tavolin::kFilesEntryColumns));
    for (const char c : entry) TAVOLIN_FUZZ_CHECK(static_cast<unsigned char>(c) >= 32);
  }
  for (const char c : tavolin::NameForScreen(name)) TAVOLIN_FUZZ_CHECK(static_cast<unsigned char>(c) >= 32);

  const std::string safe = tavolin::platform::TerminalSafeText(name);
  for (std::size_t i = 0; i < safe.size(); ++i) {
    const auto byte = static_cast<unsigned char>(safe[i]);
    TAVOLIN_FUZZ_CHECK(byte >= 0x20 && byte != 0x7f);
    if (byte == 0xc2 && i + 1 < safe.size()) {
      TAVOLIN_FUZZ_CHECK(static_cast<unsigned char>(safe[i + 1]) >= 0xa0);  // no C1 control
    }
  }
  // Valid UTF-8: decoding it back gives no replacement where the text had
  // none.
  std::size_t pos = 0;
  while (pos < safe.size()) {
    const char32_t c = tavolin::machine::DecodeUtf8(safe, pos);
    TAVOLIN_FUZZ_CHECK(c != 0xFFFD || safe.find("\xEF\xBF\xBD") != std::string::npos);
  }
  return 0;
}
