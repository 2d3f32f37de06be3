// Setup manifests ("readme.json") applied to an instrument whose folder holds the built
// TestSynth data files, so that a manifest can name real chunks, maps and defaults.
#include <cstddef>
#include <cstdint>

#include "FuzzSupport.h"
#include "InstrumentFixture.h"
#include "plugin/SetupManifest.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string& folder = fuzz::instrumentFolder();
    static const auto instrument = fuzz::makeInstrument();
    fuzz::writeScratchFile("fuzzed/readme.json", data, size);
    velmar::pelk::readSetupManifest(*instrument, fuzz::scratchFolder() + "/fuzzed", true, false);
    // A manifest beside the real data files, creating controls as an extension does.
    const auto fresh = fuzz::makeInstrument();
    fuzz::writeScratchFile("TestSynthAUv3.bundle/Resources/TestSynth/fuzzed.json", data, size);
    velmar::pelk::readSetupManifest(*fresh, folder, true, true);
    fuzz::drainMessages();
    return 0;
}
