// A way of sounding the machine: the terminal's bell now, a sound device
// next (which also plays the speaker queue's notes).
//
// The display loop wakes on the machine's Sound word and hands the output
// what is new since it last looked.
#pragma once

namespace tavolin::frontend {

class AudioOutput {
 public:
  virtual ~AudioOutput() = default;
  // `tones` bell tones were asked for (CHR$(7) written) since the last call.
  virtual void Bell(int tones) = 0;
};

}  // namespace tavolin::frontend
