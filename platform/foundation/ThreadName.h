// Names of threads as debuggers and the system show them.
#pragma once

#include <string>

namespace fnd {

// Names the calling thread; Linux keeps at most 15 bytes, so longer names are cut
// (at a UTF-8 character boundary). Returns false when the system refused.
bool setThreadName(const std::string& name);
std::string threadName();

} // namespace fnd
