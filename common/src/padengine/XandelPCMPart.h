// The drum machine's sample part and envelope: the pad engine's part under the drum
// machine's policy (float buses limited to +-1, an ambient mix level, a declick on
// retrigger, regions always from the start of the sample) and the pad envelope as it is.
#pragma once

#include "padengine/AmpEG.h"
#include "padengine/PCMPart.h"

namespace velmar::sorvik::plugin::xandel {

using PCMPart = corvo::BasicPCMPart<corvo::XandelPartPolicy>;
using AmpEG = corvo::AmpEG;

} // namespace velmar::sorvik::plugin::xandel
