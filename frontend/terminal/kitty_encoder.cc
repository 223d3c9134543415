#include "frontend/terminal/kitty_encoder.h"

#include <zlib.h>

#include <stdexcept>
#include <string_view>
#include <vector>

namespace tavolin::frontend {
namespace {

constexpr std::size_t kChunkCharacters = 4096;

void AppendBigEndian(std::string& out, std::uint32_t value) {
  out += static_cast<char>(value >> 24);
  out += static_cast<char>(value >> 16);
  out += static_cast<char>(value >> 8);
  out += static_cast<char>(value);
}

void AppendPngChunk(std::string& png, std::string_view type, std::string_view data) {
  AppendBigEndian(png, static_cast<std::uint32_t>(data.size()));
  const std::size_t start = png.size();
  png.append(type);
  png.append(data);
  const auto crc = crc32(0, reinterpret_cast<const Bytef*>(png.data() + start),
                         static_cast<uInt>(png.size() - start));
  AppendBigEndian(png, static_cast<std::uint32_t>(crc));
}

void AppendBase64(std::string_view bytes, std::string& out) {
  static constexpr char kDigits[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
  std::size_t i = 0;
  for (; i + 3 <= bytes.size(); i += 3) {
    const std::uint32_t group = static_cast<std::uint8_t>(bytes[i]) << 16 |
                                static_cast<std::uint8_t>(bytes[i + 1]) << 8 | static_cast<std::uint8_t>(bytes[i + 2]);
    out += kDigits[group >> 18];
    out += kDigits[(group >> 12) & 63];
    out += kDigits[(group >> 6) & 63];
    out += kDigits[group & 63];
  }
  if (i < bytes.size()) {
    std::uint32_t group = static_cast<std::uint8_t>(bytes[i]) << 16;
    if (i + 1 < bytes.size()) group |= static_cast<std::uint8_t>(bytes[i + 1]) << 8;
    out += kDigits[group >> 18];
    out += kDigits[(group >> 12) & 63];
    out += i + 1 < bytes.size() ? kDigits[(group >> 6) & 63] : '=';
    out += '=';
  }
}

void AppendNumber(std::string& out, std::uint32_t value) { out += std::to_string(value); }

}  // namespace

std::string EncodePng(const IndexedImage& image, const PagePalette& palette) {
  std::string png = "\x89PNG\r\n\x1a\n";
  std::string header;
  AppendBigEndian(header, static_cast<std::uint32_t>(image.width));
  AppendBigEndian(header, static_cast<std::uint32_t>(image.height));
  header += '\x04';  // 4 bits a pixel
  header += '\x03';  // palette colours
  header.append(3, '\0');  // deflate, no filter method choice, no interlace
  AppendPngChunk(png, "IHDR", header);
  std::string colours;
  for (const Rgb& colour : palette) {
    colours += static_cast<char>(colour.red);
    colours += static_cast<char>(colour.green);
    colours += static_cast<char>(colour.blue);
  }
  AppendPngChunk(png, "PLTE", colours);

  // Rows of packed nibbles, each behind filter byte 0 (none): the picture
  // is flat colour, which deflate takes well as it is.
  const std::size_t row_bytes = 1 + (static_cast<std::size_t>(image.width) + 1) / 2;
  std::vector<Bytef> rows(row_bytes * image.height, 0);
  for (int y = 0; y < image.height; ++y) {
    Bytef* row = rows.data() + y * row_bytes + 1;
    const std::uint8_t* source = image.attributes.data() + static_cast<std::size_t>(y) * image.width;
    for (int x = 0; x < image.width; ++x) row[x / 2] |= static_cast<Bytef>((source[x] & 15) << (x % 2 == 0 ? 4 : 0));
  }
  uLongf packed_size = compressBound(static_cast<uLong>(rows.size()));
  std::string packed(packed_size, '\0');
  if (compress2(reinterpret_cast<Bytef*>(packed.data()), &packed_size, rows.data(), static_cast<uLong>(rows.size()),
                Z_BEST_SPEED) != Z_OK) {
    throw std::runtime_error("deflate failed");
  }
  packed.resize(packed_size);
  AppendPngChunk(png, "IDAT", packed);
  AppendPngChunk(png, "IEND", "");
  return png;
}

void EncodeKittyImage(const IndexedImage& image, const PagePalette& palette, std::uint32_t image_id,
                      std::string& out) {
  out += "\x1b_Ga=d,d=I,q=2,i=";
  AppendNumber(out, image_id);
  out += "\x1b\\";
  std::string payload;
  AppendBase64(EncodePng(image, palette), payload);
  for (std::size_t at = 0; at < payload.size() || at == 0; at += kChunkCharacters) {
    const bool last = at + kChunkCharacters >= payload.size();
    out += "\x1b_G";
    if (at == 0) {
      out += "a=T,f=100,q=2,C=1,i=";
      AppendNumber(out, image_id);
      out += ',';
    }
    out += last ? "m=0;" : "m=1;";
    out.append(payload, at, kChunkCharacters);
    out += "\x1b\\";
  }
}

void AppendKittyDeleteAll(std::string& out) { out += "\x1b_Ga=d,d=A,q=2\x1b\\"; }

}  // namespace tavolin::frontend
