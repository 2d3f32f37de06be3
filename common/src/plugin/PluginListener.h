#pragma once

// Told by a generator after it has applied a batch of parameter changes.

namespace velmar::pelk {

class PluginListener {
public:
    virtual ~PluginListener() = default;
    virtual void parametersUpdated() = 0;
};

} // namespace velmar::pelk
