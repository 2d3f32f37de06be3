#pragma once

// Implemented by the DSP kernel: the road through which editors set macro
// parameters. The processor keeps the pointer for them and never calls it itself.

#include "plugin/ParameterChange.h"

namespace velmar::pelk {

template <typename G> class PluginMacroControllable;

template <typename G> class PluginMacroDelegate {
public:
    virtual ~PluginMacroDelegate() = default;
    virtual void macroParameterChange(PluginMacroControllable<G>* processor, const ParameterChange& change,
                                      bool flag) = 0;
};

} // namespace velmar::pelk
