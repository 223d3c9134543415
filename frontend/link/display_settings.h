// The settings of the display and the speaker, checked before a course
// starts.
//
// The front end reads TAVOLIN_DISPLAY, TAVOLIN_GRAPHICS and TAVOLIN_SOUND
// (display.h, frontend/terminal/graphics_probe.h,
// frontend/audio/speaker_output.h). A value none of them knows would
// otherwise be taken for the default without a word, and a sound file that
// cannot be created would only fall silent at the first sound. So the first
// program of a run checks them before it opens a display: a value the
// course does not know, or a sound file it cannot create, is a problem said
// in one German line that names the setting and what it takes, and the
// course does not start. Unset and empty mean the default for each.
//
// The values each setting takes are the ones its reader uses: the display
// values here (display.h), the graphics values the rows of the terminal's
// image protocol table, the sound values the speaker output's
// (frontend/audio/sound_setting_names.h).
#pragma once

#include <array>
#include <string>
#include <string_view>

#include "frontend/audio/sound_setting_names.h"
#include "frontend/terminal/image_protocols.h"

namespace tavolin::frontend {

inline constexpr const char* kDisplayVariable = "TAVOLIN_DISPLAY";
inline constexpr const char* kGraphicsVariable = "TAVOLIN_GRAPHICS";

inline constexpr std::string_view kDisplayTerminal = "terminal";
inline constexpr std::string_view kDisplayWindow = "window";
inline constexpr std::string_view kDisplayHeadless = "headless";
inline constexpr std::array<std::string_view, 3> kDisplayValues{kDisplayTerminal, kDisplayWindow, kDisplayHeadless};
// The image protocols' setting names, read off their table at compile time
// (no encoder is linked for it).
inline constexpr auto kGraphicsValues = GraphicsSettingNames();

// Whether the sound file is looked at: only a display plays sound.
enum class SoundFileCheck { Check, Skip };

// What the settings look like in this process.
struct DisplaySettings {
  const char* display = nullptr;   // TAVOLIN_DISPLAY, nullptr when unset
  const char* graphics = nullptr;  // TAVOLIN_GRAPHICS
  const char* sound = nullptr;     // TAVOLIN_SOUND
};
DisplaySettings CurrentDisplaySettings();

// The first setting that is wrong, as one German line naming it and what
// it takes; empty when all are right. With SoundFileCheck::Check a sound
// file that could not be created is wrong too (the test creates no file
// that was not there: one made for the test is removed again).
std::string SettingsProblem(const DisplaySettings& settings, SoundFileCheck sound_file);

}  // namespace tavolin::frontend
