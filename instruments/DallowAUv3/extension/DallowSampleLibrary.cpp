#include "DallowSampleLibrary.h"

namespace dallow_extension {

int DallowSampleLibrary::numberOfSamples() {
    return numberOfMultiSounds() + int(kAnalogWaveNames.size());
}

int DallowSampleLibrary::numberOfSamples(int) {
    return numberOfSamples();
}

std::string DallowSampleLibrary::getSampleName(int index) {
    const int multisounds = numberOfMultiSounds();
    if (index >= multisounds && index < numberOfSamples())
        return kAnalogWaveNames[size_t(index - multisounds)];
    // The master file pads names with blanks; the LCDs and the browser show them without.
    std::string name = CSR4SampleLibrary::getSampleName(index);
    name.erase(name.find_last_not_of(' ') + 1);
    return name;
}

} // namespace dallow_extension
