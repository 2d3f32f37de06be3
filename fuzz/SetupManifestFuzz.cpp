// Setup manifests ("readme.json") read from a folder that also holds the built TestSynth
// data files, so a manifest can name real chunks, maps and defaults; applied to a fresh
// instrument as an extension does, then once more as a reload.
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <string>

#include "FuzzSupport.h"
#include "InstrumentFixture.h"
#include "plugin/SetupManifest.h"

namespace {

std::string manifestFolder() {
    const std::string folder = fuzz::scratchFolder() + "/manifest";
    std::error_code ec;
    std::filesystem::create_directories(folder, ec);
    std::filesystem::copy(fuzz::instrumentFolder(), folder, std::filesystem::copy_options::overwrite_existing,
                          ec);
    return folder;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const std::string folder = manifestFolder();
    fuzz::writeScratchFile("manifest/readme.json", data, size);
    const auto instrument = fuzz::makeInstrument();
    velmar::pelk::readSetupManifest(*instrument, folder, true, true);
    velmar::pelk::readSetupManifest(*instrument, folder, true, false);
    fuzz::drainMessages();
    return 0;
}
