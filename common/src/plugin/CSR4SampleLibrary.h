#pragma once

// The picker list of an instrument's multisounds, in master-file order; a
// multisound's position is the step its parameter stores.

#include <string>
#include <vector>

#include "plugin/SampleLibrary.h"

namespace velmar::pelk {

class CSR4SampleLibrary : public SampleLibrary {
public:
    // Appends the multisounds of a master file (entries already listed stay). True also
    // for a missing or empty file; false when the file is there but was refused.
    bool import(const std::string& path) override;
    int numberOfSamples() override { return int(names_.size()); }
    int numberOfSamples(int) override { return int(names_.size()); }
    int numberOfSampleCategories() override { return 1; }
    // "" for an index outside the list.
    std::string getSampleName(int index) override;
    int getSampleCategory(int) override { return 0; }
    int getSampleNumber(int index) override { return index; }
    int getIndexForSample(int number) override { return number; }
    std::string getSampleInfo(int, int) override { return {}; }

private:
    std::vector<std::string> names_;
};

} // namespace velmar::pelk
