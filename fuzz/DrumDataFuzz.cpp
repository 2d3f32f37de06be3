// A lane drum machine's data folder as the instrument loads it: the drum-sample tables, the
// PCM pool, every drum sample's lookup and its load into a lane, and the category list. The
// input is "sampleparam.bin" and "drumparam.bin", each after a 16-bit little-endian length,
// then "drumdata.bin".
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <string>

#include "FuzzSupport.h"
#include "foundation/Bundle.h"
#include "plugin/CadrixSampleLibrary.h"
#include "plugin/synth/vstxsynth/Q53710DrumPCMDomainData.h"
#include "plugin/synth/vstxsynth/Q53710DrumParameterInfo.h"

namespace {

using namespace velmar::sorvik::plugin::cadrix;

constexpr char kFolder[] = "Bundle/Resources/FuzzPCM/";

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const bool bundle = (fnd::Bundle::setMain(fuzz::scratchFolder() + "/Bundle"), true);
    (void)bundle;
    fuzz::writeScratchPart(data, size, std::string(kFolder) + "sampleparam.bin");
    const std::string drumparam = fuzz::writeScratchPart(data, size, std::string(kFolder) + "drumparam.bin");
    fuzz::writeScratchFile(std::string(kFolder) + "drumdata.bin", data, size);

    // Each input is a new pool: the last ROM of the folder is gone, so it is read again.
    DrumPCMROM rom("FuzzPCM");
    Q53710DrumDrumsample& tables = rom.drumsamples();
    const int count = std::min(tables.GetNumberOfDrumsamples(), 64);
    Q53710DrumPCMDomainData domain(&rom, 2, 512);
    Q53710DrumParameterInfo lane(nullptr, 1, &domain);
    for (int i = -1; i <= count; ++i) {
        const Q53710DrumDrumsample::Retriver sample(tables, i);
        (void)sample.GetName().size();
        int value = i;
        lane.setParameter(Q53710DrumParameterInfo::kWave, value);
        (void)lane.getValueExpression(Q53710DrumParameterInfo::kWave, value);
        const CurrentPCMData::LaneEntry& e = domain.pcmData.entry(1);
        // What a voice reads: every frame of the entry and the two after it.
        int sum = 0;
        for (int64_t k = 0; k < 2 * (e.length + 2); ++k)
            sum += e.samplePointer[k];
        (void)sum;
    }
    velmar::pelk::CadrixSampleLibrary library;
    library.import(drumparam);
    return 0;
}
