#pragma once

// The host clock and thread naming as the runtime and engines call them.

#include <cstdint>
#include <string>

namespace velmar::ostin {

// The host's monotonic clock in its native ticks.
uint64_t host_now();

// Names the calling thread; false when the system refused the name.
bool set_thread_name(std::string name);

} // namespace velmar::ostin
