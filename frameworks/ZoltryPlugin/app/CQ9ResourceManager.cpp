#include "CQ9ResourceManager.h"

#include <cstring>
#include <filesystem>
#include <string>

#include "app/PathResolver.h"
#include "app/Q9Preset.h"
#include "foundation/RegularFile.h"

namespace velmar::q9app {

namespace {

constexpr uint32_t FourCC(const char* t) {
    return uint32_t(uint8_t(t[0])) | uint32_t(uint8_t(t[1])) << 8 | uint32_t(uint8_t(t[2])) << 16 |
           uint32_t(uint8_t(t[3])) << 24;
}

} // namespace

const CQ9ResourceManager::ResourceInfo CQ9ResourceManager::sm_amMacResourceInfo[3] = {
    {FourCC("COMB"), 400, "preset_combi.bin", Q9Preset::kCombinationImageSize},
    {FourCC("PROG"), 401, "preset_prog.bin", Q9Preset::kProgramImageSize},
    {FourCC("DRUM"), 402, "preset_drumkit.bin", Q9Preset::kDrumKitImageSize},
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
    // A missing image is normal before the data is installed; a path that is not a
    // regular file (a FIFO would block the opening host), one larger than an image or one
    // that cannot be read is refused, the output left empty and nothing reported.
    std::error_code ec;
    if (!std::filesystem::exists(path, ec))
        return;
    auto bytes = fnd::RegularFile::read(path, nullptr, info->size);
    if (!bytes)
        return;
    out.swap(*bytes);
}

} // namespace velmar::q9app
