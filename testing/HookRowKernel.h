// A kernel set up as one instrument's row of the per-instrument hooks over a temporary
// bundle and home (no setup manifest, no banks), with the main run loop reset first and
// not run since: whatever the row's hook scheduled on the main queue is still waiting.
#pragma once

#include <memory>
#include <string>

#include "TempDir.h"
#include "foundation/Bundle.h"
#include "foundation/Containers.h"
#include "foundation/RunLoop.h"
#include "plugin/ExtensionDescriptor.h"
#include "plugin/SMSorvikPath.h"
#include "plugin/SorvikAUv3DSPKernel.h"

// One empty bundle folder per test program, for fixtures that take a bundle's path.
inline const std::string& temporaryBundleFolder() {
    static const TempDir folder;
    static const std::string path = folder.path();
    return path;
}

struct HookRowKernel {
    // `beforeSetUp` runs once the temporary folders are in place (to put files there).
    template <class BeforeSetUp = void (*)()>
    explicit HookRowKernel(velmar::pelk::ExtensionDescriptor (*makeDescriptor)(), BeforeSetUp beforeSetUp = [] {}) {
        fnd::RunLoop::main().reset();
        fnd::Containers::setRoot(home.path());
        fnd::Bundle::setMain(bundle.path());
        beforeSetUp();
        kernel = std::make_unique<SorvikAUv3DSPKernel>(
            std::make_shared<const velmar::pelk::ExtensionDescriptor>(makeDescriptor()));
        kernel->initialize();
    }
    ~HookRowKernel() {
        kernel.reset();
        fnd::RunLoop::main().reset();
    }

    static std::string userProgramDirectory() {
        return SMSorvikPath::directoryForKey(nsSorvikDirectory_UserProgram).value_or("");
    }

    TempDir home;
    TempDir bundle;
    std::unique_ptr<SorvikAUv3DSPKernel> kernel;
};
