/*
 * Builds the editor with its own tooltip provider and passes sample lookups, with the current
 * library, to shared free functions.
 */
#include "QuassoAUv3/QuassoAUv3ViewController.h"

#include "QuassoAUv3/QuassoTooltipProvider.h"
#include "sampleimport/SVSampleNames.h"

QuassoAUv3ViewController::QuassoAUv3ViewController(const std::shared_ptr<au::AudioUnit>& audioUnit)
    : SorvikInstrumentEditorController(audioUnit, std::make_shared<QuassoTooltipProvider>(), nullptr) {}

std::string QuassoAUv3ViewController::retrieveSamplePath(uint64_t identifier) const {
    // Without the leading :: the name would find this one-argument member and not the helper.
    return ::retrieveSamplePath(getSampleLibrary(), identifier);
}

std::string QuassoAUv3ViewController::retrieveSampleName(uint64_t identifier) const {
    return ::retrieveSampleName(getSampleLibrary(), identifier, "N/A");
}
