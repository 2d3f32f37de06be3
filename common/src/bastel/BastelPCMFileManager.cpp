/*
 * Maps bank indices to folders and file names inside the shared app-group container, and on that
 * mapping builds the checks, removal, backup exclusion, migration and path lookup. The methods
 * that touch files fetch the container on each call and give up quietly when there is none.
 * Indices with a bank folder use a fixed list of file names, while indices from kKelmorIndexBase
 * up are matched by scanning a folder for names with the right leading number. The shared instance
 * holds the only state, a path cache guarded by its lock. The version values and the detected flag
 * bypass the container and live in the group's defaults.
 */
#include "bastel/BastelPCMFileManager.h"


#include "bastel/BastelBankNames.h"
#include "bastel/BastelErrorReporter.h"
#include "foundation/FileManager.h"
#include "foundation/UserDefaults.h"

namespace {

constexpr const char* kGroupVersionKey = "Group Version";
constexpr const char* kInstalledVersionKey = "Installed Version";
constexpr const char* kBastelDetectedKey = "Bastel Detected";

// The bound is tested while the index is still 64 bits wide, because narrowing first could turn
// 4294967299 into bank 3. Past the last bank the list is empty, which callers treat as no such
// bank.
std::vector<std::string> bankFiles(uint64_t index) {
    return index < uint64_t(velmar::pellux::PCM::kBankCount) ? velmar::pellux::PCM::bankFileNames(int(index))
                                                             : std::vector<std::string>{};
}

// The own factory bank lies within the range yet has no folder in the container. Index 0 does
// pass, so the preset bank runs through the same loops as the expansion banks.
bool hasBankFolder(uint64_t index) {
    return index < uint64_t(velmar::pellux::PCM::kBankCount) && index != uint64_t(velmar::pellux::PCM::kOwnFactoryBank);
}

// Empty parts are dropped, so "/a//b/" gives "a" and "b". Absolute and relative paths thus lose
// their difference, which is what makes them comparable in removeKelmorPCM.
std::vector<std::string> components(const std::string& path) {
    std::vector<std::string> parts;
    size_t start = 0;
    while (start <= path.size()) {
        const size_t slash = path.find('/', start);
        const size_t end = slash == std::string::npos ? path.size() : slash;
        if (end > start)
            parts.push_back(path.substr(start, end - start));
        if (slash == std::string::npos)
            break;
        start = slash + 1;
    }
    return parts;
}

// Joins the half-open range from..to without a leading slash; an empty range gives an empty
// string.
std::string join(const std::vector<std::string>& parts, size_t from, size_t to) {
    std::string path;
    for (size_t i = from; i < to; ++i)
        path += (path.empty() ? "" : "/") + parts[i];
    return path;
}

// Group defaults are opened anew for every operation.
fnd::UserDefaults groupDefaults() {
    return fnd::UserDefaults(BastelAppGroupContainer::kBastelGroupIdentifier);
}

} // namespace

BastelPCMFileManager& BastelPCMFileManager::sharedInstance() {
    static BastelPCMFileManager manager;
    return manager;
}

std::shared_ptr<BastelAppGroupContainer> BastelPCMFileManager::sharedBastelContainer() {
    return BastelAppGroupContainer::bastelContainer();
}

// One-digit numbers are padded, so 3 gives "Expansion/Library 03" and 25 gives "Expansion/Library
// 25". Loops over the banks test hasBankFolder first, since asking for a bank without a folder
// reports code 14.
std::string BastelPCMFileManager::relativePCMDirectory(uint64_t index) {
    if (index == 0)
        return "Preset";
    if (hasBankFolder(index)) {
        const std::string number = (index < 10 ? "0" : "") + std::to_string(index);
        return "Expansion/Library " + number;
    }
    BastelErrorReporter::reportError(14);
    return "Expansion/Unknown";
}

std::string BastelPCMFileManager::relativeTagPath(const std::string& name) {
    return name.empty() ? std::string("Preset") : "Preset/" + name;
}

BastelPCMFileManager::Path BastelPCMFileManager::absoluteTagPath(const std::string& name) {
    const auto container = sharedBastelContainer();
    if (!container)
        return std::nullopt;
    return container->directoryPath(relativeTagPath(name));
}

BastelPCMFileManager::Path BastelPCMFileManager::expansionDirectory(const Path& name) {
    const auto container = sharedBastelContainer();
    if (!name || !container)
        return std::nullopt;
    return container->directoryPath("Expansion/" + *name);
}

BastelPCMFileManager::Path BastelPCMFileManager::expansionKelmorDirectory() {
    return expansionDirectory(std::string("KelmorSamples"));
}

BastelPCMFileManager::Path BastelPCMFileManager::getKelmorPCMFolder(uint64_t index) {
    if (index < kKelmorIndexBase)
        return std::nullopt;
    const auto folder = expansionKelmorDirectory();
    if (!folder)
        return std::nullopt;
    const auto& files = fnd::FileManager::defaultManager();
    for (const auto& name : files.contentsOfDirectory(*folder)) {
        const std::string path = *folder + "/" + name;
        bool isDirectory = false;
        if (!files.fileExists(path, &isDirectory) || !isDirectory)
            continue;
        // The decimal digits the name begins with ("^\d+").
        const size_t count = name.find_first_not_of("0123456789");
        // For a name made of digits alone count is npos, and substr then takes the whole name.
        const std::string digits = name.substr(0, count);
        if (digits.empty())
            continue;
        // Digits too many for a 64-bit number name no folder an index can ask for.
        const size_t significant = digits.find_first_not_of('0');
        // Nineteen significant digits fit, as 9999999999999999999 is below 2^64; with more, stoull
        // could throw. Leading zeros are not counted, and a name of zeros only passes and reads as
        // 0.
        if (significant != std::string::npos && digits.size() - significant > 19)
            continue;
        if (std::stoull(digits) == index - kKelmorIndexBase)
            return path;
    }
    return std::nullopt;
}

bool BastelPCMFileManager::isSharedPCMInstalled(uint64_t index,
                                                const std::shared_ptr<BastelAppGroupContainer>& container) {
    if (!container)
        return false;
    // These indices are judged by the existence of a matching folder alone; its contents are not
    // looked at. An index below the base finds none and so is not installed.
    if (!hasBankFolder(index))
        return getKelmorPCMFolder(index).has_value();
    const auto files = bankFiles(index);
    // Without this check an empty list would pass the loop below and count as installed.
    if (files.empty())
        return false;
    const std::string folder = relativePCMDirectory(index);
    for (const auto& file : files) {
        // A file that is present but empty makes the whole bank count as not installed.
        if (!container->hasFile(folder, file) || container->fileSize(folder, file) == 0)
            return false;
    }
    return true;
}

bool BastelPCMFileManager::isSharedPCMInstalled(uint64_t index) {
    return isSharedPCMInstalled(index, sharedBastelContainer());
}

bool BastelPCMFileManager::removeSharedPCM(uint64_t index) {
    const auto container = sharedBastelContainer();
    const auto files = bankFiles(index);
    if (!container || files.empty() || !hasBankFolder(index))
        return false;
    const std::string folder = relativePCMDirectory(index);
    bool removed = true;
    for (const auto& file : files) {
        // A missing file is no failure. The removal stands before && so that it still runs after
        // an earlier one has failed.
        if (container->hasFile(folder, file))
            removed = container->removeFile(folder, file) && removed;
    }
    // The folder goes last, along with whatever else it holds. If it is absent already the answer
    // stays true, so removing a bank that was never installed succeeds.
    if (container->hasDirectory(folder))
        removed = container->removeDirectory(folder) && removed;
    return removed;
}

void BastelPCMFileManager::removeSharedPreset() {
    removeSharedPCM(0);
}

// removeDirectory takes a path relative to the root, so the absolute folder is cut down to its
// trailing parts. With root "/a/b" and folder "/a/b/Expansion/KelmorSamples/05 Brass", n is 3 and
// those last three parts are passed on.
bool BastelPCMFileManager::removeKelmorPCM(uint64_t index) {
    const auto container = sharedBastelContainer();
    const auto folder = getKelmorPCMFolder(index);
    const auto root = container ? container->rootDirectory() : std::nullopt;
    if (!folder || !root)
        return false;
    const auto folderParts = components(*folder);
    const auto rootParts = components(*root);
    // Keeps the unsigned subtraction below from wrapping, and refuses the root itself.
    if (folderParts.size() <= rootParts.size())
        return false;
    const size_t n = folderParts.size() - rootParts.size();
    // Comparing whole parts means that "/a/bc" is not taken to lie under "/a/b".
    if (join(folderParts, 0, folderParts.size() - n) != join(rootParts, 0, rootParts.size()))
        return false;
    return container->removeDirectory(join(folderParts, folderParts.size() - n, folderParts.size()));
}

void BastelPCMFileManager::excludeAllFilesFromBackup() {
    const auto container = sharedBastelContainer();
    if (!container)
        return;
    // Incomplete banks are passed over entirely, even those of their files that are present.
    for (uint64_t index = 0; index < uint64_t(velmar::pellux::PCM::kBankCount); ++index) {
        if (!hasBankFolder(index) || !isSharedPCMInstalled(index, container))
            continue;
        const std::string folder = relativePCMDirectory(index);
        for (const auto& file : bankFiles(index))
            container->backupFile(folder, file, false);
    }
}

float BastelPCMFileManager::availableSharedContainerSpaceInBytes() {
    const auto container = sharedBastelContainer();
    const auto root = container ? container->rootDirectory() : std::nullopt;
    if (!root)
        return 0.0f;
    const auto free = fnd::FileManager::defaultManager().volumeAvailableCapacity(*root);
    // Zero stands both for a full volume and for an unknown figure. A float holds about seven
    // digits, so large byte counts are rounded.
    return free ? float(*free) : 0.0f;
}

float BastelPCMFileManager::availableSharedContainerSpaceInGBs() {
    // Divides by 2^30, so 3221225472 bytes give 3.0.
    return availableSharedContainerSpaceInBytes() / float(1u << 30);
}

void BastelPCMFileManager::writeGroupVersion(const fnd::Value& version) {
    auto defaults = groupDefaults();
    defaults.set(kGroupVersionKey, version);
    defaults.synchronize();
}

void BastelPCMFileManager::writeInstalledVersion(const fnd::Value& version) {
    auto defaults = groupDefaults();
    defaults.set(kInstalledVersionKey, version);
    defaults.synchronize();
}

fnd::Value BastelPCMFileManager::groupVersion() {
    return groupDefaults().valueForKey(kGroupVersionKey);
}

fnd::Value BastelPCMFileManager::installedVersion() {
    return groupDefaults().valueForKey(kInstalledVersionKey);
}

void BastelPCMFileManager::removeAllVersionInfo() {
    auto defaults = groupDefaults();
    defaults.removeObjectForKey(kGroupVersionKey);
    defaults.removeObjectForKey(kInstalledVersionKey);
    defaults.synchronize();
}

void BastelPCMFileManager::writeBastelDetected(bool detected) {
    auto defaults = groupDefaults();
    defaults.set(kBastelDetectedKey, detected);
    defaults.synchronize();
}

bool BastelPCMFileManager::isBastelDetected() {
    return groupDefaults().boolForKey(kBastelDetectedKey);
}

void BastelPCMFileManager::removeBastelDetected() {
    auto defaults = groupDefaults();
    defaults.removeObjectForKey(kBastelDetectedKey);
    defaults.synchronize();
}

BastelPCMFileManager::Path BastelPCMFileManager::resolveSharedPCMFilePath(const Path& fileName, uint64_t index) {
    return sharedInstance().resolveSharedPCMFilePathCached_(fileName, index);
}

BastelPCMFileManager::Path BastelPCMFileManager::resolveSharedPCMFilePathCached_(const Path& fileName,
                                                                                 uint64_t index) {
    const auto container = sharedBastelContainer();
    if (!fileName || !container)
        return std::nullopt;
    std::lock_guard lock(lock_);
    // The index is part of the key, so equal file names in two banks keep separate entries.
    const auto key = std::make_pair(index, *fileName);
    // A hit is returned without looking at the disk again, and the removal methods leave the cache
    // alone.
    if (const auto found = cache_.find(key); found != cache_.end())
        return found->second;
    // Failures are not cached, so a bank installed later is found on the next call.
    if (!isSharedPCMInstalled(index, container))
        return std::nullopt;
    const std::string folder = relativePCMDirectory(index);
    const Path path = container->hasFile(folder, fileName) ? container->filePath(folder, fileName) : std::nullopt;
    if (!path || path->empty())
        return std::nullopt;
    cache_.emplace(key, *path);
    return path;
}

bool BastelPCMFileManager::replaceBastelStandardFiles() {
    const auto container = sharedBastelContainer();
    const auto root = container ? container->rootDirectory() : std::nullopt;
    if (!root)
        return false;
    for (uint64_t index = 0; index < uint64_t(velmar::pellux::PCM::kBankCount); ++index) {
        if (!hasBankFolder(index))
            continue;
        const std::string folder = relativePCMDirectory(index);
        const auto parts = components(folder);
        std::string older;
        if (parts.front() == "Preset")
            older = "Preset_iPhone";
        else if (parts.front() == "Expansion")
            older = "Expansion_iPhone";
        else
            continue;
        // Only the first part is renamed: "Expansion/Library 03" becomes "Expansion_iPhone/Library
        // 03", while "Preset" has no rest and becomes just "Preset_iPhone".
        const std::string rest = join(parts, 1, parts.size());
        if (!rest.empty())
            older += "/" + rest;
        // The results of the moves are not collected, so true means only that the container had a
        // root, not that anything moved.
        for (const auto& file : bankFiles(index))
            container->moveFile(folder, *root + "/" + older + "/" + file);
    }
    return true;
}
