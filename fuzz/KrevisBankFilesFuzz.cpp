// A keyboard bank's three files loaded into the PCM storage and played: every
// multisample into a slot, every zone through a voice. The input is the multisample file
// and the sample parameter file, each after a 16-bit little-endian length, then the
// sample data file.
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <vector>

#include "FuzzSupport.h"
#include "bastel/BastelBankNames.h"
#include "foundation/Bundle.h"
#include "foundation/Containers.h"
#include "pcm/PelluxPCMStorage.h"
#include "plugin/LoadProblems.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    using namespace velmar::pellux::PCM;
    static const std::string bundle = [] {
        const std::string folder = fuzz::scratchFolder() + "/bundle";
        std::filesystem::create_directories(folder);
        fnd::Containers::setRoot(fuzz::scratchFolder() + "/root");
        fnd::Bundle::setMain(folder);
        return folder;
    }();
    // Only the bank the input fills: the storage looks for every bank it is given when it
    // is made, and the other twenty-five searches cost more than the input itself.
    static const std::vector<BankDescriptor> banks = [] {
        std::vector<BankDescriptor> only(4);
        only[3] = keyboardBankDescriptors()[3];
        return only;
    }();
    // One storage for the process (a new one maps its 48 MB page pool and starts its
    // worker); it forgets the previous input's files before this one's are written.
    static PelluxPCMStorage storage(banks, 4, 64, 8);
    storage.forgetBankData();
    const std::string base = "bundle/" + bankBaseName(3);
    fuzz::writeScratchPart(data, size, multisampleParameterFileName(base));
    fuzz::writeScratchPart(data, size, sampleParameterFileName(base));
    fuzz::writeScratchFile(sampleDataFileName(base), data, size);

    // Problems are kept once each, for the host; inputs name ever new ones.
    velmar::sorvik::plugin::LoadProblems::clear();
    const int32_t count = std::min(storage.multisampleCount(3), 4);
    for (int32_t m = 0; m < count; ++m) {
        storage.loadMultisample(3, m, m, false);
        const auto zones = storage.slotZones(m);
        for (size_t z = 0; z < zones.size() && z < 8; ++z) {
            storage.beginRenderBlock();
            VoiceLane lane;
            lane.slot = m;
            lane.handle = storage.startVoice(m, int32_t(z), 60);
            lane.position = int64_t(zones[z].start) << 13;
            lane.loopStart = zones[z].loopStart;
            lane.end = zones[z].end;
            lane.increment[0] = lane.increment[1] = 12000;
            for (int i = 0; i < 256; ++i) {
                bool reachedEnd = false;
                storage.readLaneSample(lane, reachedEnd);
            }
            storage.endVoice(lane.handle, m);
            storage.endRenderBlock();
        }
    }
    return 0;
}
