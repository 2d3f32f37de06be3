#include "audiounit/Bus.h"

#include "audiounit/AudioUnit.h"

namespace au {

bool Bus::setFormat(const AudioFormat& format, std::string* error) {
    auto fail = [error](const char* reason) {
        if (error)
            *error = reason;
        return false;
    };
    if (!format.isValid())
        return fail("invalid format");
    if (format.channelCount() > maximumChannelCount_)
        return fail("more channels than the bus accepts");
    if (owner_ && owner_->renderResourcesAllocated())
        return fail("cannot change the format while render resources are allocated");
    format_ = format;
    return true;
}

} // namespace au
