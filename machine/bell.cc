/*
 * Counts rings in the machine's segment, reached through a lock that must outlive the Bell.
 */
#include "machine/bell.h"

#include "machine/segment_layout.h"

namespace tavolin::machine {

Bell::Bell(Machine::Lock& lock) : lock_(lock), segment_(lock.layout()) {}

void Bell::Ring() {
  // Counted before the wake, so the woken sleeper finds the new number.
  ++segment_.bell_rings;
  lock_.Wake(WakeWord::Sound);
}

std::uint32_t Bell::Rings() const { return segment_.bell_rings; }

}  // namespace tavolin::machine
