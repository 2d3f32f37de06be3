#pragma once

// The extension's principal view controller: the factory the host asks for the audio unit.

#include <memory>
#include <string>

#include "audiounit/ViewController.h"

namespace testsynth {

class TestSynthViewController : public au::ViewController {
public:
    std::shared_ptr<au::AudioUnit>
    createAudioUnitWithComponentDescription(const au::ComponentDescription& description,
                                            std::string* error) override;
};

} // namespace testsynth
