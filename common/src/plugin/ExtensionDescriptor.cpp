/*
 * Keeps the current extension descriptor behind a mutex and offers helpers for program file naming
 * and sample imports. Registration swaps a shared pointer to an immutable descriptor, so a reader
 * that already fetched one keeps it unchanged after a later call. Before the first registration
 * readers get an empty descriptor, not null.
 */
#include "plugin/ExtensionDescriptor.h"

#include <cctype>
#include <mutex>

#include "foundation/Bundle.h"
#include "foundation/FileManager.h"

namespace velmar::pelk {

namespace {

std::mutex& registryMutex() {
    static std::mutex mutex;
    return mutex;
}

std::shared_ptr<const ExtensionDescriptor>& registry() {
    static std::shared_ptr<const ExtensionDescriptor> descriptor =
        std::make_shared<const ExtensionDescriptor>();
    return descriptor;
}

} // namespace

std::string ExtensionDescriptor::resolvedProgramFileExtension() const {
    if (!programFileExtension.empty())
        return programFileExtension;
    // Only spaces are dropped, so "Loop Player 2" gives "loopplayer2_programs".
    std::string stem;
    for (const char c : name) {
        if (c != ' ')
            stem += char(std::tolower(static_cast<unsigned char>(c)));
    }
    return stem + "_programs";
}

void registerExtension(ExtensionDescriptor descriptor) {
    // Built before the lock is taken, so the allocation does not hold up readers.
    auto shared = std::make_shared<const ExtensionDescriptor>(std::move(descriptor));
    std::lock_guard lock(registryMutex());
    registry() = std::move(shared);
}

std::shared_ptr<const ExtensionDescriptor> registeredExtension() {
    std::lock_guard lock(registryMutex());
    return registry();
}

bool importBundleResourceIntoSampleLibrary(Generator<float>& generator, const std::string& name,
                                           const std::string& type, const std::string& subdirectory) {
    SampleLibrary* library = generator.getSampleLibrary();
    if (!library)
        return false;
    const std::string path = fnd::Bundle::main().pathForResource(name, type, subdirectory);
    bool isDirectory = false;
    // A directory at that path counts as no resource, so import() is not handed one.
    if (path.empty() || !fnd::FileManager::defaultManager().fileExists(path, &isDirectory) || isDirectory)
        return false;
    library->import(path);
    return true;
}

} // namespace velmar::pelk
