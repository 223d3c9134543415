// Reading what the speaker made: the WAV file the speaker output wrote, cut
// into its tones and silences, each tone with its frequency measured from
// its samples.
#pragma once

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <vector>

namespace tavolin::testing {

struct WavSound {
  int sample_rate_hz = 0;
  std::vector<std::int16_t> samples;
};

// The samples of a 16-bit mono PCM WAV file, up to its end (a file still
// being written included).
inline WavSound ReadWav(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  const std::string bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  WavSound sound;
  if (bytes.size() < 44 || bytes.compare(0, 4, "RIFF") != 0 || bytes.compare(8, 4, "WAVE") != 0) return sound;
  const auto le = [&](std::size_t at, int count) {
    std::uint32_t value = 0;
    for (int i = count - 1; i >= 0; --i) value = value << 8 | static_cast<unsigned char>(bytes[at + i]);
    return value;
  };
  std::size_t at = 12;
  while (at + 8 <= bytes.size()) {
    const std::string id = bytes.substr(at, 4);
    const std::uint32_t size = le(at + 4, 4);
    if (id == "fmt ") {
      if (le(at + 8, 2) != 1 || le(at + 10, 2) != 1 || le(at + 22, 2) != 16) return sound;
      sound.sample_rate_hz = static_cast<int>(le(at + 12, 4));
    } else if (id == "data") {
      for (std::size_t i = at + 8; i + 1 < bytes.size(); i += 2) {
        sound.samples.push_back(static_cast<std::int16_t>(le(i, 2)));
      }
      return sound;
    }
    at += 8 + size;
  }
  return sound;
}

// A stretch of the sound: a tone (samples not silent) or a silence.
struct SoundPiece {
  bool tone = false;
  std::size_t start = 0;
  std::size_t length = 0;  // in samples
  double frequency_hz = 0;
};

// The frequency of a tone from the times of its rising zero crossings.
inline double MeasuredFrequencyHz(const std::vector<std::int16_t>& s, std::size_t start, std::size_t length,
                                  int sample_rate_hz) {
  double first = -1, last = -1;
  int crossings = 0;
  for (std::size_t i = start + 1; i < start + length; ++i) {
    if (s[i - 1] < 0 && s[i] >= 0) {
      const double at = static_cast<double>(i - 1) + static_cast<double>(-s[i - 1]) / (s[i] - s[i - 1]);
      if (first < 0) first = at;
      last = at;
      ++crossings;
    }
  }
  if (crossings < 2) return 0;
  return (crossings - 1) * sample_rate_hz / (last - first);
}

// Cuts the sound at every run of at least `min_silence` zero samples (a
// tone may pass through zero now and then); zeros at either end of the file
// are a silence however few.
inline std::vector<SoundPiece> Pieces(const WavSound& sound, std::size_t min_silence = 8) {
  const auto& s = sound.samples;
  const std::size_t n = s.size();
  const auto zeros_from = [&](std::size_t i) {
    std::size_t j = i;
    while (j < n && s[j] == 0) ++j;
    return j;
  };
  std::vector<SoundPiece> pieces;
  std::size_t i = 0;
  while (i < n) {
    if (s[i] == 0) {
      const std::size_t j = zeros_from(i);
      if (j - i >= min_silence || i == 0 || j == n) {
        pieces.push_back({false, i, j - i, 0});
        i = j;
        continue;
      }
    }
    std::size_t j = i;
    while (j < n) {
      if (s[j] != 0) {
        ++j;
        continue;
      }
      const std::size_t k = zeros_from(j);
      if (k - j >= min_silence || k == n) break;
      j = k;
    }
    pieces.push_back({true, i, j - i, MeasuredFrequencyHz(s, i, j - i, sound.sample_rate_hz)});
    i = j;
  }
  return pieces;
}

// What the WAV file at `wav` holds after its first `from` samples, in tones
// and silences; `end`, where given, takes the number of samples it holds.
inline std::vector<SoundPiece> SoundSince(const std::string& wav, std::size_t from, std::size_t* end = nullptr) {
  WavSound sound = ReadWav(wav);
  if (end != nullptr) *end = sound.samples.size();
  sound.samples.erase(sound.samples.begin(),
                      sound.samples.begin() + static_cast<std::ptrdiff_t>(std::min(from, sound.samples.size())));
  return Pieces(sound);
}

// "tone 1046.6 Hz 21000, silence 3000, ..." for messages.
inline std::string Describe(const std::vector<SoundPiece>& pieces) {
  std::ostringstream out;
  for (const auto& piece : pieces) {
    if (piece.tone) {
      out << "tone " << piece.frequency_hz << " Hz " << piece.length << ", ";
    } else {
      out << "silence " << piece.length << ", ";
    }
  }
  return out.str();
}

}  // namespace tavolin::testing

namespace tavolin::testing {

// A WAV file's path in a folder of its own, removed with everything in it.
class TempWav {
 public:
  TempWav() {
    std::string pattern = "/tmp/tavolin-sound-XXXXXX";
    folder_ = mkdtemp(pattern.data()) != nullptr ? pattern : "/tmp";
    path_ = folder_ + "/speaker.wav";
  }
  ~TempWav() {
    std::remove(path_.c_str());
    if (folder_ != "/tmp") std::remove(folder_.c_str());
  }
  TempWav(const TempWav&) = delete;
  TempWav& operator=(const TempWav&) = delete;
  const std::string& path() const { return path_; }

 private:
  std::string folder_;
  std::string path_;
};

}  // namespace tavolin::testing
