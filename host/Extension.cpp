#include "host/Extension.h"

#include "host/ExtensionEntry.h"

namespace host {

Extension::Extension(std::string name, std::string bundlePath, const SorvikExtensionInterface* interface,
                     std::shared_ptr<au::ViewController> viewController,
                     std::shared_ptr<au::AudioUnit> audioUnit)
    : name_(std::move(name)), bundlePath_(std::move(bundlePath)), interface_(interface),
      viewController_(std::move(viewController)), audioUnit_(std::move(audioUnit)) {}

Extension::~Extension() {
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

} // namespace host
