#pragma once

// A list of engine-side items (multisounds, effect types, samples) that
// editors show in their pickers.

namespace velmar::pelk {

class SampleLibrary {
public:
    virtual ~SampleLibrary() = default;
};

} // namespace velmar::pelk
