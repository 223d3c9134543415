// Which pixel images the terminal shows, asked of the terminal itself.
//
// At start the display sends its queries in one write: each image
// protocol's own (image_protocols.h: the kitty graphics query, the largest
// sixel image), then the cell size in pixels (CSI 16 t), the window size in
// pixels (CSI 14 t) and the primary device attributes (CSI c, attribute 4
// meaning sixel). Every terminal answers the device attributes, and
// answers in order, so that answer ends the wait: what has not come by then
// will not come. A terminal that answers nothing at all (rare) costs the
// timeout, a fraction of a second. TERM is never looked at: tmux and screen
// give their own answers, without the outer terminal's images, and get the
// text form.
//
// The setting TAVOLIN_GRAPHICS (a protocol's setting name) overrides the
// choice.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "frontend/terminal/graphics_page.h"
#include "frontend/terminal/image_protocols.h"

namespace tavolin::frontend {

// A protocol forced by TAVOLIN_GRAPHICS, or nothing: chosen by the answers.
using GraphicsSetting = std::optional<GraphicsProtocol>;
inline constexpr GraphicsSetting kAutomaticGraphics = std::nullopt;

// TAVOLIN_GRAPHICS: the protocol whose setting name it is; anything else
// (unset included) chooses automatically.
GraphicsSetting ParseGraphicsSetting(const char* value);

// The queries, in the order the answers end the wait.
std::string_view GraphicsQueries();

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
  GraphicsProtocol protocol = kFallbackProtocol;
  CellSize cell;
  ScreenPixels largest_image = {};  // 0 x 0: no limit known
  bool operator==(const GraphicsChoice&) const = default;
};

// Whether the protocol sends pixel images (and so needs the cell size);
// the others draw the page as blocks of text.
inline bool DrawsImages(GraphicsProtocol protocol) { return ImageProtocolOf(protocol).form == PictureForm::Images; }
inline bool DrawsImages(const GraphicsChoice& choice) { return DrawsImages(choice.protocol); }

// Assumed when a protocol is forced on a terminal that tells no size.
inline constexpr CellSize kAssumedCell = {10, 20};

// The protocol to use: the setting, else the first row of the table the
// answers offer (kitty where it answered OK, else sixel where the device
// attributes list it, else text). A protocol of pixel images needs the cell
// size: from the answer, else the window's pixels over its cells (the
// answer's, else the kernel's).
GraphicsChoice ChooseGraphics(GraphicsSetting setting, const GraphicsAnswers& answers,
                              const TerminalGeometry& geometry);

// Sends the queries on `output_fd` and reads the answers from `input_fd`
// for at most `timeout_ms`. Bytes that are no answer (keys typed in the
// meantime) are appended to `other_input`, in order.
GraphicsAnswers ProbeGraphics(int input_fd, int output_fd, int timeout_ms, std::string& other_input);

}  // namespace tavolin::frontend
