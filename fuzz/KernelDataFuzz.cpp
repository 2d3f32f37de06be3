// The kernel's program state ("kernelData" of a host state): read member by member and
// its control-change sections restored into a map.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "plugin/ControlChangeMap.h"
#include "plugin/KernelProgramState.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::vector<uint8_t> bytes(data, data + size);
    const auto restored = KernelProgramState::read(bytes, 16);
    if (!restored)
        return 0;
    velmar::pelk::ControlChangeMap map;
    if (restored->controlChangeMap)
        map.restore(*restored->controlChangeMap);
    nlohmann::json stored = nlohmann::json::object();
    map.store(stored);
    KernelProgramState::Snapshot snapshot;
    snapshot.programName = restored->programName.value_or("");
    snapshot.controller = restored->controller;
    snapshot.controlChangeMap = stored;
    const std::string text = KernelProgramState::write(snapshot);
    if (!KernelProgramState::read(std::vector<uint8_t>(text.begin(), text.end()), 0))
        __builtin_trap();
    return 0;
}
