// The loop player's catalogue: the loop files ("rx2") of the user folder, of the "Medrin"
// folder of the factory samples and of "User Samples".
#pragma once

#include "samples/CorvoSampleLibrary.h"

namespace velmar::pelk {

class RexSampleLibrary : public CorvoSampleLibrary {
public:
    bool import(const std::string& path) override;
};

} // namespace velmar::pelk
