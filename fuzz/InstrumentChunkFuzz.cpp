// Instrument chunks: the engine state a host or a manifest hands to Palvio's synthesizer
// ("plugin_chunk"), read into one long-lived instrument as a host would.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

#include "PalvioAUv3/PalvioVst.h"
#include "plugin/CSR4Synth.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    using Synth = velmar::sr4::CSR4Synth<velmar::sorvik::plugin::palvio::PalvioVst>;
    static const auto synth = std::make_unique<Synth>();
    std::vector<uint8_t> chunk(data, data + size);
    synth->setChunk(chunk.data(), chunk.size());
    void* out = nullptr;
    unsigned long outSize = 0;
    synth->getChunk(&out, outSize);
    synth->getProgramName();
    return 0;
}
