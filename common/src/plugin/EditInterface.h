#pragma once

// The plug-in component's slot for an engine-side edit interface. No extension
// creates one; the component keeps the slot empty.

namespace velmar::pelk {

class EditInterface {
public:
    virtual ~EditInterface() = default;
};

} // namespace velmar::pelk
