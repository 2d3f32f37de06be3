// Instrument chunks of the synthesizer family (the second-generation bank chunk with its
// migrations), read into one long-lived Hespa instrument as a host would.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

#include "HespaAUv3/HespaVst.h"
#include "plugin/CSR4Synth.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    using Synth = velmar::sr4::CSR4Synth<velmar::sorvik::plugin::hespa::HespaVst>;
    static const auto synth = std::make_unique<Synth>();
    std::vector<uint8_t> chunk(data, data + size);
    synth->setChunk(chunk.data(), chunk.size());
    void* out = nullptr;
    unsigned long outSize = 0;
    synth->getChunk(&out, outSize);
    synth->getProgramName();
    return 0;
}
