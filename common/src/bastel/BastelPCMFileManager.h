// The sample banks that the sibling app places in the shared app-group container: where
// each bank of the keyboard lies, whether it is completely installed, removing it,
// excluding it from backup, the free space of the container's volume and the version
// values exchanged through the group's defaults. Bank files are resolved through the
// shared instance, which caches what it found.
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <utility>

#include "bastel/BastelAppGroupContainer.h"
#include "foundation/Value.h"

class BastelPCMFileManager {
public:
    using Path = std::optional<std::string>;
    // Indices from here on name the sibling app's own content folders (base + n).
    static constexpr uint64_t kKelmorIndexBase = 65536;

    static BastelPCMFileManager& sharedInstance();
    static std::shared_ptr<BastelAppGroupContainer> sharedBastelContainer();

    // The bank's folder relative to the root; "Expansion/Unknown" (code 14) without one.
    static std::string relativePCMDirectory(uint64_t index);
    static std::string relativeTagPath(const std::string& name);
    static Path absoluteTagPath(const std::string& name);
    static Path expansionDirectory(const Path& name);
    static Path expansionKelmorDirectory();
    // The first content folder, by name, whose name begins with the digits of index - base.
    static Path getKelmorPCMFolder(uint64_t index);

    static bool isSharedPCMInstalled(uint64_t index, const std::shared_ptr<BastelAppGroupContainer>& container);
    static bool isSharedPCMInstalled(uint64_t index);
    static bool removeSharedPCM(uint64_t index);
    static void removeSharedPreset();
    static bool installSharedPreset() { return false; }
    static bool removeKelmorPCM(uint64_t index);
    static void excludeAllFilesFromBackup();
    static float availableSharedContainerSpaceInBytes();
    static float availableSharedContainerSpaceInGBs();

    static void writeGroupVersion(const fnd::Value& version);
    static void writeInstalledVersion(const fnd::Value& version);
    static fnd::Value groupVersion();
    static fnd::Value installedVersion();
    static void removeAllVersionInfo();
    static void writeBastelDetected(bool detected);
    static bool isBastelDetected();
    static void removeBastelDetected();

    static Path resolveSharedPCMFilePath(const Path& fileName, uint64_t index);
    Path resolveSharedPCMFilePathCached_(const Path& fileName, uint64_t index);

    // Moves each bank's files from the older "Preset_iPhone" and "Expansion_iPhone" trees
    // into their present folders where the older file exists.
    static bool replaceBastelStandardFiles();

private:
    BastelPCMFileManager() = default;

    std::recursive_mutex lock_;
    std::map<std::pair<uint64_t, std::string>, std::string> cache_;
};
