#pragma once

// A parameter request waiting in the processor's request ring for the render thread.

#include <cstdint>

#include "plugin/ParameterChange.h"

namespace velmar::pelk {

struct ParameterRequest {
    enum class Kind : int32_t {
        MacroParameter = 0,         // macro parameter `index` takes `value`, or `idValue` when not 0
        PluginParameter = 1,        // engine parameter `index` takes `value`, bypassing the macro layer
        Automation = 2,             // automation moves macro parameter `index` to `value`
        ReturnFromAutomation = 3,   // every automated macro parameter returns to its set value
        RestoredMacroParameter = 4, // a restored state: macro parameter `index` takes `value`
                                    // and `idValue`, 0 included
    };

    Kind kind = Kind::PluginParameter;
    ParameterChange change;
};

} // namespace velmar::pelk
