/*
 * Holds what a loaded extension made and puts its entry table behind ordinary methods. Each query
 * tests the pointers it needs and, except in selectProgram, the table's version before it reads a
 * field, and falls back to a fixed answer when the extension cannot be asked.
 */
#include "host/Extension.h"

#include "audiounit/ExtensionEntry.h"

namespace host {

Extension::Extension(std::string name, std::string bundlePath, const SorvikExtensionInterface* interface,
                     std::shared_ptr<au::ViewController> viewController,
                     std::shared_ptr<au::AudioUnit> audioUnit)
    : name_(std::move(name)), bundlePath_(std::move(bundlePath)), interface_(interface),
      viewController_(std::move(viewController)), audioUnit_(std::move(audioUnit)) {}

Extension::~Extension() {
    // Render resources are given back while the unit still exists, then the unit is released
    // before the view controller that made it. Other holders of the shared pointers keep their
    // objects alive.
    if (audioUnit_ && audioUnit_->renderResourcesAllocated())
        audioUnit_->deallocateRenderResources();
    audioUnit_.reset();
    viewController_.reset();
}

bool Extension::selectProgram(uint64_t bank, uint64_t program) const {
    if (!interface_ || !interface_->selectProgram || !audioUnit_)
        return false;
    return interface_->selectProgram(audioUnit_.get(), bank, program);
}

std::vector<Extension::Program> Extension::programs() const {
    std::vector<Program> found;
    if (!interface_ || interface_->version < 4 || !interface_->listPrograms || !audioUnit_)
        return found;
    interface_->listPrograms(
        audioUnit_.get(),
        [](void* context, uint64_t bank, uint64_t index, const char* name) {
            // The callback is a plain function pointer and cannot capture, so the list travels as
            // its context. A program without a name gets an empty one.
            static_cast<std::vector<Program>*>(context)->push_back({bank, index, name ? name : ""});
        },
        &found);
    return found;
}

// A version 1 or 2 table ends before setDocumentPath, so the field must not be read.
bool Extension::setDocumentPath(const std::string& path) const {
    if (!interface_ || interface_->version < 3 || !interface_->setDocumentPath)
        return false;
    interface_->setDocumentPath(path.c_str());
    return true;
}

bool Extension::hearsVelocity() const {
    if (!interface_ || interface_->version < 6 || !interface_->hearsVelocity)
        return true;
    return interface_->hearsVelocity();
}

bool Extension::programHears(uint64_t bank, uint64_t index, uint32_t controller) const {
    if (!interface_ || interface_->version < 7 || !interface_->programHears || !audioUnit_)
        return true;
    return interface_->programHears(audioUnit_.get(), bank, index, controller);
}

int Extension::soundingVoices() const {
    // Zero is a real answer, an engine with nothing sounding, so not knowing needs a value of its
    // own.
    if (!interface_ || interface_->version < 8 || !interface_->soundingVoices || !audioUnit_)
        return -1;
    return interface_->soundingVoices(audioUnit_.get());
}

} // namespace host
