#pragma once

// Told by a macro parameter control when its set of curves has changed.

namespace velmar::pelk {

class MacroParameterControlListener {
public:
    virtual ~MacroParameterControlListener() = default;
    virtual void macroParameterControlChanged() = 0;
};

} // namespace velmar::pelk
