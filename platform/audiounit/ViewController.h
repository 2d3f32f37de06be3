#pragma once

// The audio-unit side of an extension's principal view controller: the
// factory the host asks for the audio unit, and the audio unit it holds.
// The factory may be called on any thread.

#include <memory>
#include <string>

#include "audiounit/AudioUnit.h"
#include "audiounit/ComponentDescription.h"

namespace au {

class ViewController {
public:
    ViewController() = default;
    virtual ~ViewController() = default;

    ViewController(const ViewController&) = delete;
    ViewController& operator=(const ViewController&) = delete;

    // Creates and initialises the audio unit; null with a reason on failure.
    // The base has no audio unit to make.
    virtual std::shared_ptr<AudioUnit>
    createAudioUnitWithComponentDescription(const ComponentDescription& description, std::string* error);

    virtual std::shared_ptr<AudioUnit> audioUnit() const { return audioUnit_; }
    virtual void setAudioUnit(std::shared_ptr<AudioUnit> audioUnit) { audioUnit_ = std::move(audioUnit); }

private:
    std::shared_ptr<AudioUnit> audioUnit_;
};

} // namespace au
