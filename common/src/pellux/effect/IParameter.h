// The keyboard effect library's parameter interface and generic parameter table: the
// insert-effects library's classes, used under the keyboard's namespace.
#pragma once

#include "effects/IParameter.h"
#include "effects/Q53710DrumGenericParameter.h"

namespace velmar::pellux::effect {

using IParameter = velmar::sorvik::plugin::cadrix::IParameter;
using Q53710DrumGenericParameter = velmar::sorvik::plugin::cadrix::Q53710DrumGenericParameter;

} // namespace velmar::pellux::effect
