// Multisound files as an oscillator loads them: the master file, the sample-parameter
// records of its first multisound and the PCM frames of those zones. The input is the
// three files in a row, the first two each after a 16-bit little-endian length.
#include <cstddef>
#include <cstdint>
#include <mutex>
#include <vector>

#include "FuzzSupport.h"
#include "plugin/MasterParameterReader.h"
#include "plugin/MultiSoundReaderCache.h"
#include "plugin/SampleDataReader.h"
#include "plugin/SampleParameterReader.h"

namespace {

namespace ms = velmar::sorvik::plugin::multisound;

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string master = fuzz::writeScratchPart(data, size, "ms.mspara");
    const std::string parameters = fuzz::writeScratchPart(data, size, "ms.smplpara");
    const std::string frames = fuzz::writeScratchFile("ms.smpldata", data, size);

    const std::vector<ms::MultiSoundInfo> infos = ms::MasterParameterReader::ReadFrom(master);
    if (!infos.empty()) {
        std::vector<ms::SampleParameter> zones =
            ms::SampleParameterReader::ReadFrom(parameters, infos.front());
        static std::vector<int16_t> pcm(ms::kPCMBufferFrames);
        ms::SampleDataReader::ReadFrom(frames, zones, pcm);
    }
    // The readers cache by path; each input is a new file under the same names.
    auto& cache = ms::MultiSoundReaderCache::shared();
    std::lock_guard lock(cache.mutex);
    cache.masters.clear();
    cache.samples.clear();
    return 0;
}
