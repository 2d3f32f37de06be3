#pragma once

// The sample path and display name an editor shows for a stored 64-bit sample identifier,
// shared by every pad editor that names the sample of a part.

#include <cstdint>
#include <string>

namespace velmar::pelk {
class SampleLibrary;
}

// The library's path for `identifier`; empty without a sample library or path.
std::string retrieveSamplePath(velmar::pelk::SampleLibrary* library, uint64_t identifier);

// The last path component without its extension; `fallback` without a library, without a
// path or when that name is empty.
std::string retrieveSampleName(velmar::pelk::SampleLibrary* library, uint64_t identifier,
                               const std::string& fallback);
