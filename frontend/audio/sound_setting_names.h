// The values of TAVOLIN_SOUND, held once for the speaker output that obeys
// the setting and for the display link that checks it before a course
// starts (frontend/link/display_settings.h). Header only, constants and one
// constexpr test: the link, linked into every course program, includes it
// without linking the speaker output.
#pragma once

#include <string_view>

namespace tavolin::audio {

inline constexpr const char* kSoundVariable = "TAVOLIN_SOUND";
// Silence, at the pace of the clock.
inline constexpr std::string_view kSoundSilence = "none";
inline constexpr std::string_view kSoundFileEnding = ".wav";

// A TAVOLIN_SOUND value that names a WAV file: ends in ".wav" after at
// least one character.
constexpr bool NamesSoundFile(std::string_view value) {
  return value.size() > kSoundFileEnding.size() && value.ends_with(kSoundFileEnding);
}

}  // namespace tavolin::audio
