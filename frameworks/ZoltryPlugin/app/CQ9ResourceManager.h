#pragma once

// Reads the engine's factory resources (the three preset images) from the engine's
// folder of the suite's shared container.

#include <cstddef>
#include <cstdint>
#include <vector>

namespace velmar::q9app {

class CQ9ResourceManager {
public:
    struct ResourceInfo {
        uint32_t type; // four characters, little-endian
        int32_t id;
        const char* fileName;
        size_t size; // the image's size, the most a file of it may hold
    };
    static const ResourceInfo sm_amMacResourceInfo[3];

    CQ9ResourceManager() = default;
    ~CQ9ResourceManager() = default;

    // The whole file of the (type, id) entry, or empty on any failure.
    static void LoadResource(const char* type, int id, std::vector<uint8_t>& out);
};

} // namespace velmar::q9app
