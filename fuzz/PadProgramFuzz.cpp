// Program blocks of the pad engine (the current 5,196-byte block and the two older layouts
// it migrates from), read into one long-lived engine as a host's state would be, then
// written back, every parameter shown, and a few blocks played with every pad held.
#include <cstddef>
#include <cstdint>
#include <memory>

#include "PadEngineFuzz.h"
#include "padengine/Corvo.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    using velmar::sorvik::plugin::corvo::Corvo;
    static const auto engine =
        std::make_unique<Corvo>(44100.0f, 10.0f, Corvo::EGTimeSettings{}, 16, 1, false);
    exercisePadEngine(*engine, data, size, 16, 0);
    return 0;
}
