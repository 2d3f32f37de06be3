// Control-change map files (".ccmap") and native-mode maps as an instrument loads them
// from its folder; the first byte picks the instrument, so the fixed-bend rule is reached.
#include <cstddef>
#include <cstdint>
#include <string>

#include "FuzzSupport.h"
#include "plugin/ControlChangeMap.h"
#include "plugin/MacroNativeModeMap.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string instrument = size > 0 && (data[0] & 1) ? "Harbane" : "Palvio";
    const std::string path = fuzz::writeScratchFile("map.ccmap", data, size);
    velmar::pelk::ControlChangeMap map;
    map.set(1, 3);
    map.load(path, instrument);
    map.entries();
    for (int key = 0; key < 256; ++key)
        map.parameter(uint8_t(key));
    midi_controller::MacroNativeModeMap native;
    native.load(path);
    return 0;
}
