// Readers of the pixel images a terminal is sent, for the tests: a sixel
// decoder, a reader of kitty graphics commands (APC strings, chunked base64,
// PNG payloads through libpng), and a terminal stand-in that places the
// images at the cursor and keeps the pixels of the whole screen.
#pragma once

#include <png.h>

#include <cstdint>
#include <map>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace tavolin::test {

// The scale depends on who filled it: DecodeSixel stores percent, 0 to 100, while DecodePng stores
// bytes, 0 to 255. Compare only values of the same scale.
struct Rgb8 {
  int red = 0, green = 0, blue = 0;
  bool operator==(const Rgb8&) const = default;
};

struct DecodedImage {
  int width = 0;
  int height = 0;
  // Row by row from the top left, width * height entries; at() relies on that and checks no
  // bounds.
  std::vector<std::optional<Rgb8>> pixels;  // nothing where the image sets no pixel
  const std::optional<Rgb8>& at(int x, int y) const { return pixels[y * width + x]; }
};

// Moves `at` past the digits it reads and stops on the first other byte, so callers step over
// separators themselves. From the start of "14;8" it returns 14 and leaves `at` on the semicolon.
// Without a digit the result is 0 and `at` stays put.
inline int ReadNumber(std::string_view text, std::size_t& at) {
  int value = 0;
  while (at < text.size() && text[at] >= '0' && text[at] <= '9') value = value * 10 + (text[at++] - '0');
  return value;
}

// A sixel image: the body of a DCS string after its "q". The colours stay
// in percent, as the registers hold them. Pixels below the declared height
// must never be set.
inline DecodedImage DecodeSixel(std::string_view body) {
  DecodedImage image;
  std::size_t at = 0;
  // `"1;1;720;400` declares square pixels and an image of 720 x 400. Without these attributes the
  // size stays 0 x 0 and the first pixel set throws.
  if (at < body.size() && body[at] == '"') {
    ++at;
    const int aspect_numerator = ReadNumber(body, at);
    if (body[at] != ';') throw std::runtime_error("raster attributes");
    ++at;
    const int aspect_denominator = ReadNumber(body, at);
    if (aspect_numerator != 1 || aspect_denominator != 1) throw std::runtime_error("pixels not square");
    ++at;
    image.width = ReadNumber(body, at);
    ++at;
    image.height = ReadNumber(body, at);
  }
  image.pixels.assign(static_cast<std::size_t>(image.width) * image.height, std::nullopt);
  std::map<int, Rgb8> registers;
  int colour = 0;
  int x = 0, band = 0;
  // Paints one sixel byte `count` times to the right, its lowest bit uppermost: '~' gives 63, all
  // six rows, and '@' gives 1, the top row alone. A value of 0 paints nothing but still moves x
  // on.
  auto put = [&](int sixel, int count) {
    for (int i = 0; i < count; ++i, ++x) {
      for (int bit = 0; bit < 6; ++bit) {
        // A clear bit leaves the pixel as it is, so several colours can be laid over one band in
        // turn, with '$' going back to its left edge between them.
        if (!(sixel & (1 << bit))) continue;
        // In an image 350 pixels high, band 58 starts at row 348: bits 0 and 1 fit, and bit 2
        // would be row 350, which throws.
        const int y = band * 6 + bit;
        if (x >= image.width || y >= image.height) throw std::runtime_error("pixel outside the image");
        // Checked first because operator[] would quietly create a black register and hide the
        // missing definition.
        if (!registers.count(colour)) throw std::runtime_error("undefined colour register");
        image.pixels[y * image.width + x] = registers[colour];
      }
    }
  };
  while (at < body.size()) {
    const char c = body[at];
    if (c == '#') {
      ++at;
      colour = ReadNumber(body, at);
      // "#3" alone selects register 3; "#3;2;0;66;66" also defines it, and what follows is painted
      // in it.
      if (at < body.size() && body[at] == ';') {
        ++at;
        if (ReadNumber(body, at) != 2) throw std::runtime_error("colour not RGB");
        Rgb8 rgb;
        ++at;
        rgb.red = ReadNumber(body, at);
        ++at;
        rgb.green = ReadNumber(body, at);
        ++at;
        rgb.blue = ReadNumber(body, at);
        registers[colour] = rgb;
      }
    } else if (c == '!') {
      ++at;
      // "!12~" paints twelve full columns: the count comes first, then the byte to repeat.
      const int count = ReadNumber(body, at);
      put(body[at] - '?', count);
      ++at;
    } else if (c == '$') {
      x = 0;
      ++at;
    } else if (c == '-') {
      x = 0;
      ++band;
      ++at;
    } else if (c >= '?' && c <= '~') {
      put(c - '?', 1);
      ++at;
    } else {
      throw std::runtime_error("unexpected byte in sixel data");
    }
  }
  return image;
}

// Turns each four characters into up to three bytes; '=' ends the output early. In "TQ==", T is 19
// and Q is 16, so the one byte is 19 << 2 | 16 >> 4 = 77, "M".
inline std::string DecodeBase64(std::string_view text) {
  auto value = [](char c) -> int {
    if (c >= 'A' && c <= 'Z') return c - 'A';
    if (c >= 'a' && c <= 'z') return c - 'a' + 26;
    if (c >= '0' && c <= '9') return c - '0' + 52;
    if (c == '+') return 62;
    if (c == '/') return 63;
    throw std::runtime_error("not base64");
  };
  if (text.size() % 4 != 0) throw std::runtime_error("base64 length");
  std::string bytes;
  for (std::size_t i = 0; i < text.size(); i += 4) {
    const int a = value(text[i]), b = value(text[i + 1]);
    bytes += static_cast<char>(a << 2 | b >> 4);
    if (text[i + 2] == '=') break;
    const int c = value(text[i + 2]);
    bytes += static_cast<char>((b & 15) << 4 | c >> 2);
    if (text[i + 3] == '=') break;
    bytes += static_cast<char>((c & 3) << 6 | value(text[i + 3]));
  }
  return bytes;
}

inline DecodedImage DecodePng(const std::string& file) {
  png_image png{};
  png.version = PNG_IMAGE_VERSION;
  if (!png_image_begin_read_from_memory(&png, file.data(), file.size())) throw std::runtime_error(png.message);
  // Set between the two calls: reading the header fills in the file's own format, and
  // PNG_IMAGE_SIZE below must count three bytes a pixel for the loop that builds the image.
  png.format = PNG_FORMAT_RGB;
  std::vector<std::uint8_t> rgb(PNG_IMAGE_SIZE(png));
  if (!png_image_finish_read(&png, nullptr, rgb.data(), 0, nullptr)) throw std::runtime_error(png.message);
  DecodedImage image;
  image.width = static_cast<int>(png.width);
  image.height = static_cast<int>(png.height);
  for (std::size_t i = 0; i < rgb.size(); i += 3) image.pixels.push_back(Rgb8{rgb[i], rgb[i + 1], rgb[i + 2]});
  return image;
}

// One kitty graphics command, its chunks joined.
struct KittyCommand {
  std::map<std::string, std::string> keys;
  std::string payload;  // base64
};

// "a=T,f=100,i=7" becomes three entries. An empty text gives an empty map, and a key given twice
// keeps its last value.
inline std::map<std::string, std::string> ReadKittyKeys(std::string_view keys) {
  std::map<std::string, std::string> result;
  for (std::size_t from = 0; from < keys.size();) {
    // find returns npos for the last pair; the minimum turns that into the end of the text, which
    // also ends the loop.
    const std::size_t comma = std::min(keys.find(',', from), keys.size());
    const std::string_view pair = keys.substr(from, comma - from);
    const std::size_t equals = pair.find('=');
    if (equals == std::string_view::npos) throw std::runtime_error("kitty key without value");
    result[std::string(pair.substr(0, equals))] = std::string(pair.substr(equals + 1));
    from = comma + 1;
  }
  return result;
}

// What a terminal of `rows` x `columns` cells of `cell_width` x
// `cell_height` pixels shows after the bytes given to Feed: the cursor
// position (CUP), sixel images drawn into its pixels, kitty images kept by
// id and placed at the cursor. Everything else is skipped. A sixel image
// that reaches the last line is an error: the terminal would scroll.
class ImageTerminal {
 public:
  ImageTerminal(int rows, int columns, int cell_width, int cell_height)
      : rows_(rows), columns_(columns), cell_width_(cell_width), cell_height_(cell_height),
        sixel_pixels_(static_cast<std::size_t>(rows * cell_height) * columns * cell_width) {}

  // Row and column are cells counted from 0 and hold the image's top left corner.
  struct Placed {
    int row, column;
    DecodedImage image;
  };

  // Cursor, images and a half-received kitty command carry over to the next call, but an escape
  // sequence must lie whole within one call, since the search for its end stops with `bytes`.
  void Feed(std::string_view bytes) {
    std::size_t at = 0;
    while (at < bytes.size()) {
      if (bytes.compare(at, 2, "\x1b[") == 0) {
        std::size_t end = at + 2;
        while (end < bytes.size() && !(bytes[end] >= 0x40 && bytes[end] <= 0x7e)) ++end;
        const std::string_view params = bytes.substr(at + 2, end - at - 2);
        if (bytes[end] == 'H') {
          std::size_t p = 0;
          // CUP counts from 1, the fields here from 0: "5;11" becomes row 4, column 10.
          row_ = ReadNumber(params, p) - 1;
          ++p;
          column_ = ReadNumber(params, p) - 1;
        } else if (bytes[end] == 'J' && params == "2") {
          // Clears the sixel pixels alone; kitty images stay until a delete command removes them.
          std::fill(sixel_pixels_.begin(), sixel_pixels_.end(), std::nullopt);
          ++erases;
        }
        at = end + 1;
      } else if (bytes.compare(at, 2, "\x1bP") == 0) {
        const std::size_t end = bytes.find("\x1b\\", at);
        const std::size_t q = bytes.find('q', at);
        const DecodedImage image = DecodeSixel(bytes.substr(q + 1, end - q - 1));
        // With 26 rows of 14 pixels the limit is 25 * 14 = 350: an image 350 high at row 0 passes,
        // one of 351 throws.
        if (row_ * cell_height_ + image.height > (rows_ - 1) * cell_height_) {
          throw std::runtime_error("a sixel image on the last line scrolls the screen (row " + std::to_string(row_) +
                                   ", " + std::to_string(image.height) + " pixels high)");
        }
        sixel_images.push_back({row_, column_, image});
        for (int y = 0; y < image.height; ++y) {
          for (int x = 0; x < image.width; ++x) {
            // Pixels the image leaves unset keep what was on the screen before.
            if (image.at(x, y)) Pixel(column_ * cell_width_ + x, row_ * cell_height_ + y) = image.at(x, y);
          }
        }
        at = end + 2;
      } else if (bytes.compare(at, 3, "\x1b_G") == 0) {
        const std::size_t end = bytes.find("\x1b\\", at);
        const std::string_view body = bytes.substr(at + 3, end - at - 3);
        const std::size_t semicolon = body.find(';');
        KittyChunk(ReadKittyKeys(body.substr(0, semicolon)),
                   semicolon == std::string_view::npos ? "" : body.substr(semicolon + 1));
        at = end + 2;
      } else {
        // Printed text is passed over without moving the cursor, so an image lands where the last
        // CUP put it.
        ++at;
      }
    }
  }

  // The pixels the screen shows, row by row: the kitty images in the
  // order they came, over the sixel pixels.
  std::vector<std::optional<Rgb8>> Screen() const {
    std::vector<std::optional<Rgb8>> screen = sixel_pixels_;
    const int width = columns_ * cell_width_;
    for (std::uint32_t id : kitty_order_) {
      const Placed& placed = kitty_images.at(id);
      for (int y = 0; y < placed.image.height; ++y) {
        for (int x = 0; x < placed.image.width; ++x) {
          // No bounds check is needed here, as KittyChunk refuses an image that would not fit.
          screen[static_cast<std::size_t>(placed.row * cell_height_ + y) * width + placed.column * cell_width_ + x] =
              placed.image.at(x, y);
        }
      }
    }
    return screen;
  }
  int width_px() const { return columns_ * cell_width_; }

  // A record of what arrived: erasing the screen does not shorten it.
  std::vector<Placed> sixel_images;
  std::map<std::uint32_t, Placed> kitty_images;
  // Unlike kitty_order_, this keeps the ids of deleted images.
  std::vector<std::uint32_t> kitty_transmitted;  // ids, in order
  int erases = 0;
  int kitty_deletes_of_all = 0;

 private:
  // Checks x by itself because a column too far right would otherwise land in the next pixel row.
  std::optional<Rgb8>& Pixel(int x, int y) {
    if (x < 0 || y < 0 || x >= columns_ * cell_width_ || y >= rows_ * cell_height_) {
      throw std::runtime_error("image beyond the screen");
    }
    return sixel_pixels_[static_cast<std::size_t>(y) * columns_ * cell_width_ + x];
  }

  // The first chunk's keys describe the whole command; later chunks add payload until one comes
  // without m=1. Only then is the image decoded and placed, at the cursor of that moment.
  void KittyChunk(std::map<std::string, std::string> keys, std::string_view payload) {
    if (!chunking_) {
      const std::string action = keys.count("a") ? keys["a"] : "t";
      if (action == "q") return;  // the question whether the terminal takes images
      // Tested after the query, which exists to be answered. A missing key reads as empty and
      // throws as well.
      if (keys["q"] != "2") throw std::runtime_error("kitty command that wants an answer");
      if (action == "d") {
        Delete(keys);
        return;
      }
      // C=1 tells the terminal to leave the cursor alone, which is why row_ and column_ are not
      // changed after placing.
      if (action != "T" || keys["f"] != "100" || keys["C"] != "1") throw std::runtime_error("unexpected kitty command");
      current_ = KittyCommand{keys, ""};
      chunking_ = true;
    }
    current_.payload.append(payload);
    // Looks at this chunk's own keys; current_.keys still holds the m of the first.
    if (keys["m"] == "1") return;
    chunking_ = false;
    const auto id = static_cast<std::uint32_t>(std::stoul(current_.keys.at("i")));
    Placed placed{row_, column_, DecodePng(DecodeBase64(current_.payload))};
    if (placed.column * cell_width_ + placed.image.width > columns_ * cell_width_ ||
        placed.row * cell_height_ + placed.image.height > rows_ * cell_height_) {
      throw std::runtime_error("image beyond the screen");
    }
    // A repeated id would stand twice in kitty_order_ while the map held one image.
    if (kitty_images.count(id)) throw std::runtime_error("image id sent again without deleting it");
    kitty_images[id] = placed;
    kitty_order_.push_back(id);
    kitty_transmitted.push_back(id);
  }

  // The map and kitty_order_ must shrink together: Screen looks up each id of the order with at(),
  // which throws for one that is gone.
  void Delete(std::map<std::string, std::string>& keys) {
    if (keys["d"] == "A") {
      kitty_images.clear();
      kitty_order_.clear();
      ++kitty_deletes_of_all;
    } else if (keys["d"] == "I") {
      const auto id = static_cast<std::uint32_t>(std::stoul(keys.at("i")));
      kitty_images.erase(id);
      std::erase(kitty_order_, id);
    } else {
      throw std::runtime_error("unexpected kitty delete");
    }
  }

  int rows_, columns_, cell_width_, cell_height_;
  int row_ = 0, column_ = 0;
  std::vector<std::optional<Rgb8>> sixel_pixels_;
  // Drawing order, later images on top; kitty_images is sorted by id and cannot tell it.
  std::vector<std::uint32_t> kitty_order_;
  bool chunking_ = false;
  KittyCommand current_;
};

}  // namespace tavolin::test
