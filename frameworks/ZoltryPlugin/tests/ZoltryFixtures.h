#pragma once

// Puts preset images of the sizes their layouts address into the engine's folder of the
// test's shared container, so that a host built afterwards is not locked.

#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include <cstdlib>
#include <unistd.h>

#include "app/PathResolver.h"
#include "foundation/Containers.h"
#include "app/Q9Preset.h"

namespace zoltry_test {

inline void WriteFile(const std::string& path, size_t size) {
    std::filesystem::create_directories(std::filesystem::path(path).parent_path());
    std::vector<char> bytes(size);
    std::FILE* f = std::fopen(path.c_str(), "wb");
    ASSERT_NE(f, nullptr) << path;
    if (size > 0)
        std::fwrite(bytes.data(), 1, bytes.size(), f);
    std::fclose(f);
}

// Every test process gets its own container root, so tests running side by side never
// see each other's files. Must run before the shared container is first asked for.
inline void UseOwnContainer() {
    std::string pattern = (std::filesystem::temp_directory_path() / "zoltry-XXXXXX").string();
    if (::mkdtemp(pattern.data()))
        fnd::Containers::setRoot(pattern);
}

inline void InstallPresetImages() {
    using velmar::q9app::PathResolver;
    UseOwnContainer();
    using velmar::q9app::Q9Preset;
    WriteFile(PathResolver::ResolveSharedPath("preset_combi.bin"), Q9Preset::kCombinationImageSize);
    WriteFile(PathResolver::ResolveSharedPath("preset_prog.bin"), Q9Preset::kProgramImageSize);
    WriteFile(PathResolver::ResolveSharedPath("preset_drumkit.bin"), Q9Preset::kDrumKitImageSize);
}

} // namespace zoltry_test
