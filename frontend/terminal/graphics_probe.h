// Which pixel images the terminal shows, asked of the terminal itself.
//
// At start the display sends five queries in one write: a kitty graphics
// query (a 1 x 1 image with a=q, which a kitty terminal answers "OK"
// without showing anything), the cell size in pixels (CSI 16 t), the
// window size in pixels (CSI 14 t), the largest sixel image (XTSMGRAPHICS,
// CSI ? 2 ; 1 ; 0 S, which xterm answers only with the third number) and the primary device attributes (CSI c, attribute 4
// meaning sixel). Every terminal answers the device
// attributes, and answers in order, so that answer ends the wait: what has
// not come by then will not come. A terminal that answers nothing at all
// (rare) costs the timeout, a fraction of a second. TERM is never looked
// at: tmux and screen give their own answers, without the outer terminal's
// images, and get the text form.
//
// The setting TAVOLIN_GRAPHICS=kitty|sixel|text overrides the choice.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

#include "frontend/terminal/graphics_page.h"

namespace tavolin::frontend {

enum class GraphicsProtocol { Kitty, Sixel, Text };

enum class GraphicsSetting { Automatic, Kitty, Sixel, Text };

// TAVOLIN_GRAPHICS: "kitty", "sixel" or "text"; anything else (unset
// included) chooses automatically.
GraphicsSetting ParseGraphicsSetting(const char* value);

// What the terminal answered to the queries.
struct GraphicsAnswers {
  bool device_attributes = false;  // the answer that ends the wait came
  bool sixel = false;
  bool kitty = false;
  std::optional<CellSize> cell;
  std::optional<ScreenPixels> window;
  // The largest sixel image (XTSMGRAPHICS; xterm answers it).
  std::optional<ScreenPixels> largest_sixel = std::nullopt;
  bool operator==(const GraphicsAnswers&) const = default;
};

// The queries, in the order the answers end the wait.
std::string_view GraphicsQueries();

enum class ReplyKind { NotAReply, Incomplete, DeviceAttributes, KittyGraphics, CellSize, WindowSize, GraphicsLimit };

struct Reply {
  ReplyKind kind = ReplyKind::NotAReply;
  std::size_t length = 0;  // bytes of the reply at the start of the input
};

// Reads one answer at the start of `input` into `answers`. NotAReply when
// the input starts with anything else (keys), Incomplete when it may be the
// start of an answer still arriving.
Reply ReadReply(std::string_view input, GraphicsAnswers& answers);

// The terminal's size as the kernel knows it (TIOCGWINSZ).
struct TerminalGeometry {
  int rows = 0;
  int columns = 0;
  ScreenPixels pixels;  // 0 when the terminal does not tell
};

struct GraphicsChoice {
  GraphicsProtocol protocol = GraphicsProtocol::Text;
  CellSize cell;
  ScreenPixels largest_image = {};  // 0 x 0: no limit known
  bool operator==(const GraphicsChoice&) const = default;
};

// Assumed when a protocol is forced on a terminal that tells no size.
inline constexpr CellSize kAssumedCell = {10, 20};

// The protocol to use: the setting, else kitty where it answered OK, else
// sixel where the device attributes list it, else text. A pixel protocol
// needs the cell size: from the answer, else the window's pixels over its
// cells (the answer's, else the kernel's).
GraphicsChoice ChooseGraphics(GraphicsSetting setting, const GraphicsAnswers& answers,
                              const TerminalGeometry& geometry);

// Sends the queries on `output_fd` and reads the answers from `input_fd`
// for at most `timeout_ms`. Bytes that are no answer (keys typed in the
// meantime) are appended to `other_input`, in order.
GraphicsAnswers ProbeGraphics(int input_fd, int output_fd, int timeout_ms, std::string& other_input);

}  // namespace tavolin::frontend
