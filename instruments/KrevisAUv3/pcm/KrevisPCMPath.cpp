/*
 * Turns a bank number and a bare file name into a path by trying several places in a fixed order
 * and returning the first hit, so a copy in an earlier place hides the later ones. Nothing is
 * remembered between calls: each one asks the file system again.
 */
#include "pcm/KrevisPCMPath.h"

#include "bastel/BastelAppGroupContainer.h"
#include "bastel/BastelBankNames.h"
#include "bastel/BastelPCMFileManager.h"
#include "foundation/Bundle.h"
#include "foundation/Containers.h"
#include "foundation/FileManager.h"

namespace velmar::pellux::PCM {

namespace {
// A folder that happens to carry the sample's name does not count as a hit.
bool isFile(const std::string& path) {
    bool isDirectory = true;
    return fnd::FileManager::defaultManager().fileExists(path, &isDirectory) && !isDirectory;
}
} // namespace

std::string resolvePCMPath(int bank, const std::optional<std::string>& fileName) {
    // A name is one file of a bank folder, never a path.
    if (!fileName || fileName->empty() || fileName->find('/') != std::string::npos || *fileName == "." ||
        *fileName == "..")
        return {};
    if (bank == kOwnFactoryBank) {
        // The group's container is asked for by its identifier; its absence is no failure here.
        const std::string group = fnd::Containers::appGroupContainer(BastelAppGroupContainer::kBastelGroupIdentifier);
        if (!group.empty()) {
            const std::string shared = group + "/Sorvik3/factory samples/Krevis/PCM/" + *fileName;
            if (isFile(shared))
                return shared;
        }
        // Reached both when there is no group container and when its folder lacks the file.
        const std::string library = fnd::Containers::library() + "/factory samples/Krevis/PCM/" + *fileName;
        if (isFile(library))
            return library;
    }
    const std::string bundled = fnd::Bundle::main().pathForResource(*fileName, "");
    if (!bundled.empty())
        return bundled;
    // A negative bank would turn into a huge index in the unsigned cast, so its search ends with
    // the bundle.
    if (bank >= 0) {
        const auto shared = BastelPCMFileManager::resolveSharedPCMFilePath(fileName, uint64_t(bank));
        if (shared && !shared->empty())
            return *shared;
    }
    return {};
}

} // namespace velmar::pellux::PCM
