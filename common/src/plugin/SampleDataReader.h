#pragma once

// Loads the PCM frames of one multisound into an oscillator's buffer.

#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "plugin/SampleParameter.h"

namespace velmar::sorvik::plugin::multisound {

class SampleDataReader {
public:
    // Reads the frames of every zone into `pcm`, back to back (zones that share a start
    // share their frames), and turns the zones' byte offsets into frame positions in
    // `pcm`. A looping zone's end frame becomes a copy of its loop-start frame so that
    // interpolation across the wrap is continuous; a zone that does not loop gets its
    // loop start at its end. Returns false and changes nothing, reported on stderr and
    // as a load problem, when the file is missing or not a regular file, a zone lies
    // outside it or the frames do not fit.
    static bool ReadFrom(const std::string& path, std::vector<SampleParameter>& zones,
                         std::span<int16_t> pcm);
};

} // namespace velmar::sorvik::plugin::multisound
