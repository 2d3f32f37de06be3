#pragma once

// The Krevis effect list as the runtime's picker list: the data source of the panel's two
// effect pickers and type labels. The list index is what the effect-type macro parameters
// store; the entry's information 0 and 1 name its two knob parameters.

#include <string>

#include "effects/CommonFxLibrary.h"

namespace velmar::pelk {

class KrevisFxLibrary : public CommonFxLibrary {
public:
    KrevisFxLibrary();

    // The knob names of entries 0..18 (which 0 or 1); the empty text for anything else.
    std::string getSampleInfo(int index, int which) override;
};

} // namespace velmar::pelk
