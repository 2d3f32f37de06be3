// The multisound bank of the PCM synthesizers: every source of the three files loaded into
// small buffers. The input is the three files in a row, the first two each after a 16-bit
// little-endian length.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <mutex>
#include <string>

#include "FuzzSupport.h"
#include "plugin/MultiSoundBank.h"
#include "plugin/MultiSoundReaderCache.h"

namespace {

namespace ms = velmar::sorvik::plugin::multisound;

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string master = fuzz::writeScratchPart(data, size, "bank.mspara");
    const std::string parameters = fuzz::writeScratchPart(data, size, "bank.smplpara");
    const std::string frames = fuzz::writeScratchFile("bank.smpldata", data, size);
    {
        ms::MultiSoundBank bank(master, parameters, frames);
        bank.SetBufferCount(2);
        bank.SetBufferSize(4096);
        bank.SetBufferWaveformCount(100);
        for (int source = 0; source < std::min(bank.GetMultiSoundSourceCount(), 8); ++source)
            bank.LoadMultiSound(static_cast<unsigned long>(source), static_cast<unsigned long>(source % 2));
    }
    // The readers cache by path; each input is a new file under the same names.
    auto& cache = ms::MultiSoundReaderCache::shared();
    std::lock_guard lock(cache.mutex);
    cache.masters.clear();
    cache.samples.clear();
    return 0;
}
