// A Feldane PCM bank read and played: the input is "BankMetaData.img" after a 16-bit
// little-endian length, then "Samples00.img". Every block a zone names is pushed, loaded
// by passes and read through, and every record the multisamples reach is looked at.
#include <cstddef>
#include <cstdint>
#include <filesystem>

#include "FuzzSupport.h"
#include "pcm/FeldaneSampleBankReader.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    using namespace Clarent;
    static const std::string folder = [] {
        const std::string path = fuzz::scratchFolder() + "/feldane";
        std::filesystem::create_directories(path);
        return path;
    }();
    fuzz::writeScratchPart(data, size, "feldane/" + std::string(feldane::kMetaDataFileName));
    fuzz::writeScratchFile("feldane/" + feldane::SampleFileName(0), data, size);

    FeldaneSampleBankReader reader;
    if (!reader.ReadBank(folder)) return 0;
    float sum = 0.0f;
    for (uint32_t m = 0; m < reader.multisampleCount() && m < 8; ++m) {
        const auto* multisample = reader.multisample(m);
        for (int z = 0; z < multisample->ZoneCount() && z < 8; ++z) {
            const auto* zone = reader.zone(size_t(multisample->FirstZone()) + size_t(z));
            const auto* sample = reader.sample(zone->SampleIndex());
            sum += sample->Tuning() + float(sample->PlayEnd() & 1) + float(zone->TopKey());
            const int block = zone->SampleIndex();
            reader.PushCurrentWave(block, z == 0);
            reader.RunLoadAndReleasePass();
            const auto samples = reader.PinnedBlock(block);
            for (int i = -1; i <= int(samples.size()) + 1 && i < 64; ++i)
                sum += reader.RetrievePCMBlockSampleInterpolated(block, i, 0.5f);
            reader.DeleteCurrentWave(block);
        }
    }
    for (int pass = 0; pass < 102; ++pass) reader.RunLoadAndReleasePass();
    return sum == 12345.0f ? 1 : 0;
}
