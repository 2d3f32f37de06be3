/*
 * Hands PadProcessor a new engine that starts at 44100 Hz, with the times, range rule and seconds
 * passed through.
 */
#include "padengine/CorvoPlugin.h"

#include <memory>

namespace velmar::sorvik::plugin::corvo {

CorvoPlugin::CorvoPlugin(const std::string& name, const Corvo::EGTimeSettings& times, bool backwardRange,
                         float seconds)
    : PadProcessor(name, std::make_unique<Corvo>(44100.0f, seconds, times, 16, 1, backwardRange)) {}

} // namespace velmar::sorvik::plugin::corvo
