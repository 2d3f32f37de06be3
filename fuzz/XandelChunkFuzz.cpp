// Chunks of the drum machine (only 5,240-byte ones are read), loaded into one long-lived
// engine as a host's state would be, written back, every parameter shown, and a few blocks
// played with every pad held, the arpeggiator on and off.
#include <cstddef>
#include <cstdint>
#include <memory>

#include "PadEngineFuzz.h"
#include "XandelAUv3/Xandel.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    using velmar::sorvik::plugin::xandel::Xandel;
    static const auto engine = std::make_unique<Xandel>(44100.0f, 20.0f, Xandel::EGTimeSettings{}, 20, 1);
    exercisePadEngine(*engine, data, size, 10, 20);
    return 0;
}
