// The drum machine behind the runtime's processor interface (see PadProcessor): the engine
// of 20 parts and one send bus with the factory sound catalogue.
#pragma once

#include <string>

#include "XandelAUv3/Xandel.h"
#include "padengine/PadProcessor.h"
#include "samples/XandelSampleLibrary.h"

namespace velmar::sorvik::plugin::xandel {

class XandelPlugin : public PadProcessor<Xandel, velmar::pelk::XandelSampleLibrary> {
public:
    XandelPlugin(const std::string& name, const Xandel::EGTimeSettings& times, float seconds);
    // The kit image travels in the host state.
    bool savesChunkWithHostState() const override { return true; }
};

} // namespace velmar::sorvik::plugin::xandel
