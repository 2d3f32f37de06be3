// Banks made with the writer for tests, fuzz seeds and benchmarks: a tiny bank whose
// multisamples stay resident, one multisample long enough to stream, and damaged files.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "KrevisBankWriter.h"

namespace velmar::pellux::PCM::fixtures {

// The plain words of the tiny bank's zones and of the long multisample.
int16_t tinySample(int zone, uint32_t index);
int16_t longSample(uint32_t index);
constexpr uint32_t kLongSamples = (1u << 22) + 6000;
constexpr uint32_t kLongLoop = kLongSamples / 2;

// "TinyKeys": three zones, the first two sharing their samples; "TinyOne": one zone
// without a loop.
KrevisBankWriter tinyResidentBank();
// "LongPad": one zone of kLongSamples words (root 60, top key 75), looped from kLongLoop.
KrevisBankWriter streamingBank();

struct DamagedBank {
    std::string what;
    std::vector<uint8_t> multisampleParameters, sampleParameters, sampleData;
};
std::vector<DamagedBank> damagedBanks();
// The tiny bank with its third zone ending an odd number of bytes past its start.
DamagedBank oddLengthZoneBank();
bool writeDamagedBank(const std::string& folder, const std::string& baseName, const DamagedBank& bank);

} // namespace velmar::pellux::PCM::fixtures
