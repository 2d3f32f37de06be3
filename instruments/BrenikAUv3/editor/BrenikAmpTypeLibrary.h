#pragma once

// The amp-type list the editor's amp button offers: the bypass and the effect board's 20
// amp models by their short names, in the order of the amp-type parameter's steps.

#include <string>

#include "effects/CommonFxLibrary.h"

namespace velmar::brenik {

class BrenikAmpTypeLibrary : public velmar::pelk::CommonFxLibrary {
public:
    static constexpr int kNumAmpTypes = 21;

    BrenikAmpTypeLibrary();

    // The list has no information beyond the names.
    std::string getSampleInfo(int, int) override { return {}; }
};

} // namespace velmar::brenik
