// A loaded extension: its principal view controller and the audio unit that view
// controller made for the host.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "audiounit/AudioUnit.h"
#include "audiounit/ViewController.h"

struct SorvikExtensionInterface;

namespace host {

class Extension {
public:
    Extension(std::string name, std::string bundlePath, const SorvikExtensionInterface* interface,
              std::shared_ptr<au::ViewController> viewController, std::shared_ptr<au::AudioUnit> audioUnit);
    Extension(const Extension&) = delete;
    Extension& operator=(const Extension&) = delete;
    ~Extension();

    const std::string& name() const { return name_; }
    const std::string& bundlePath() const { return bundlePath_; }
    const std::shared_ptr<au::ViewController>& viewController() const { return viewController_; }
    const std::shared_ptr<au::AudioUnit>& audioUnit() const { return audioUnit_; }

    // Queues a program change for the next render call; false when the extension has
    // no such program or cannot change programs.
    bool selectProgram(uint64_t bank, uint64_t program) const;

    struct Program {
        uint64_t bank = 0;
        uint64_t index = 0;
        std::string name;
    };
    // Every factory and user program the extension offers, bank by bank; empty when it
    // has none or its entry predates listing programs.
    std::vector<Program> programs() const;

    // Hands the extension the path its document pickers answer with (empty: they
    // cancel); false when its entry predates document paths.
    bool setDocumentPath(const std::string& path) const;

    // False when the extension says its engine plays every note alike whatever its velocity;
    // true for an entry that predates saying so.
    bool hearsVelocity() const;

    // False when the extension says program `index` of `bank` gives `controller` (1 the mod
    // wheel, 74 brightness) nothing to reach; true for an entry that predates saying so.
    bool programHears(uint64_t bank, uint64_t index, uint32_t controller) const;

    // The voices the engine sounds now, as it counts them (a held note may sound several);
    // -1 when it does not say or its entry predates saying so. Between render calls only.
    int soundingVoices() const;

    // The entry table the extension returned; fields beyond its version are absent.
    const SorvikExtensionInterface* interface() const { return interface_; }

private:
    std::string name_;
    std::string bundlePath_;
    const SorvikExtensionInterface* interface_ = nullptr;
    std::shared_ptr<au::ViewController> viewController_;
    std::shared_ptr<au::AudioUnit> audioUnit_;
};

} // namespace host
