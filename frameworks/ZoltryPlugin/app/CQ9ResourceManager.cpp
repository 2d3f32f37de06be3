#include "CQ9ResourceManager.h"

#include <cstdio>
#include <cstring>

#include "app/PathResolver.h"
#include "lib/Log.h"

namespace velmar::q9app {

namespace {

constexpr uint32_t FourCC(const char* t) {
    return uint32_t(uint8_t(t[0])) | uint32_t(uint8_t(t[1])) << 8 | uint32_t(uint8_t(t[2])) << 16 |
           uint32_t(uint8_t(t[3])) << 24;
}

} // namespace

const CQ9ResourceManager::ResourceInfo CQ9ResourceManager::sm_amMacResourceInfo[3] = {
    {FourCC("COMB"), 400, "preset_combi.bin"},
    {FourCC("PROG"), 401, "preset_prog.bin"},
    {FourCC("DRUM"), 402, "preset_drumkit.bin"},
};

void CQ9ResourceManager::LoadResource(const char* type, int id, std::vector<uint8_t>& out) {
    out.clear();
    if (!type || std::strlen(type) != 4)
        return;
    const ResourceInfo* info = nullptr;
    for (const auto& entry : sm_amMacResourceInfo)
        if (entry.type == FourCC(type) && entry.id == id)
            info = &entry;
    if (!info)
        return;
    const std::string path = PathResolver::ResolveSharedPath(info->fileName);
    if (path.empty())
        return;
    std::FILE* file = std::fopen(path.c_str(), "rb");
    // A missing image is normal before the data is installed; only a present file that
    // cannot be read is worth a line.
    if (!file)
        return;
    std::vector<uint8_t> bytes;
    uint8_t chunk[65536];
    size_t got = 0;
    while ((got = std::fread(chunk, 1, sizeof chunk, file)) > 0)
        bytes.insert(bytes.end(), chunk, chunk + got);
    const bool failed = std::ferror(file) != 0;
    std::fclose(file);
    if (failed) {
        q9lib::Log::Print("Failed to call fread().");
        return;
    }
    out.swap(bytes);
}

} // namespace velmar::q9app
