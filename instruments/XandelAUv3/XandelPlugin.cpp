/*
 * Creates the engine at 44100 Hz and moves its ownership into the base class processor.
 */
#include "XandelAUv3/XandelPlugin.h"

#include <memory>

namespace velmar::sorvik::plugin::xandel {

XandelPlugin::XandelPlugin(const std::string& name, const Xandel::EGTimeSettings& times, float seconds)
    : PadProcessor(name, std::make_unique<Xandel>(44100.0f, seconds, times, 20, 1)) {}

} // namespace velmar::sorvik::plugin::xandel
