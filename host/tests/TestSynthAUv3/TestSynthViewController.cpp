/*
 * Builds a SorvikAUv3 unit for the host and passes it to the base class only after init succeeds,
 * so a failed init returns null.
 */
#include "TestSynthViewController.h"

#include "plugin/SorvikAUv3.h"

namespace testsynth {

std::shared_ptr<au::AudioUnit>
TestSynthViewController::createAudioUnitWithComponentDescription(const au::ComponentDescription& description,
                                                                 std::string* error) {
    auto audioUnit = std::make_shared<SorvikAUv3>();
    if (!audioUnit->init(description, error))
        return nullptr;
    setAudioUnit(audioUnit);
    return audioUnit;
}

} // namespace testsynth
