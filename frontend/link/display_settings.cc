#include "frontend/link/display_settings.h"

#include <errno.h>
#include <fcntl.h>
#include <unistd.h>

#include <cstdlib>
#include <span>
#include <string>

#include "platform/end_notice.h"
#include "platform/posix.h"

namespace tavolin::frontend {
namespace {

bool Given(const char* value) { return value != nullptr && *value != '\0'; }

bool Known(std::string_view value, std::span<const std::string_view> values) {
  for (const std::string_view known : values) {
    if (value == known) return true;
  }
  return false;
}

// "a, b oder c"
std::string Alternatives(std::span<const std::string_view> values) {
  std::string text;
  for (std::size_t i = 0; i < values.size(); ++i) {
    if (i > 0) text += i + 1 == values.size() ? " oder " : ", ";
    text += values[i];
  }
  return text;
}

std::string Named(const char* variable, std::string_view value) {
  return std::string(variable) + "=" + platform::TerminalSafeText(value);
}

// The first line of a setting with a value from a table.
std::string UnknownValue(const char* variable, std::string_view value, std::span<const std::string_view> values) {
  return Named(variable, value) + " kennt der Kurs nicht; " + variable + " nimmt " + Alternatives(values) + ".";
}

// 0 when a file could be written at `path`, else the errno. A file that
// is there is opened for writing, not emptied; one that is not is created
// and removed again, so that checking leaves no trace.
int CreationError(const char* path) {
  int fd = open(path, O_WRONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
  if (fd >= 0) {
    close(fd);
    return 0;
  }
  if (errno != ENOENT) return errno;
  fd = open(path, O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
  if (fd < 0) return errno;
  close(fd);
  unlink(path);
  return 0;
}

std::string SoundProblem(const char* value, SoundFileCheck sound_file) {
  const std::string_view setting = value;
  if (setting == audio::kSoundSilence) return {};
  const std::string takes = std::string(audio::kSoundVariable) + " nimmt " +
                            std::string(audio::kSoundSilence) + " oder den Pfad einer Datei, die auf " +
                            std::string(audio::kSoundFileEnding) + " endet.";
  if (!audio::NamesSoundFile(setting)) return Named(audio::kSoundVariable, setting) + " kennt der Kurs nicht; " + takes;
  if (sound_file == SoundFileCheck::Skip) return {};
  const int error = CreationError(value);
  if (error == 0) return {};
  return Named(audio::kSoundVariable, setting) + ": die Tondatei lässt sich nicht anlegen (" +
         platform::FileProblemText(error) + "); " + takes;
}

}  // namespace

DisplaySettings CurrentDisplaySettings() {
  return {std::getenv(kDisplayVariable), std::getenv(kGraphicsVariable), std::getenv(audio::kSoundVariable)};
}

std::string SettingsProblem(const DisplaySettings& settings, SoundFileCheck sound_file) {
  if (Given(settings.display) && !Known(settings.display, kDisplayValues)) {
    return UnknownValue(kDisplayVariable, settings.display, kDisplayValues);
  }
  if (Given(settings.graphics) && !Known(settings.graphics, kGraphicsValues)) {
    return UnknownValue(kGraphicsVariable, settings.graphics, kGraphicsValues);
  }
  if (Given(settings.sound)) return SoundProblem(settings.sound, sound_file);
  return {};
}

}  // namespace tavolin::frontend
