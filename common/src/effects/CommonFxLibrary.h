#pragma once

// The user effect types as a picker list: one category, the entry index is the
// stored type, and the two knob captions are the entry's information 0 and 1. An
// instrument with its own effect list derives from it with its names.

#include <string>
#include <utility>
#include <vector>

#include "plugin/SampleLibrary.h"

namespace velmar::pelk {

class CommonFxLibrary : public SampleLibrary {
public:
    CommonFxLibrary();

    bool import(const std::string& path) override;
    int numberOfSamples() override;
    int numberOfSamples(int category) override;
    int numberOfSampleCategories() override;
    // "" for an index outside the list.
    std::string getSampleName(int index) override;
    int getSampleCategory(int index) override;
    int getSampleNumber(int index) override;
    int getIndexForSample(int number) override;
    // which 0 and 1 are the Edit1 and Edit2 captions; an index beyond the list counts as
    // its last entry, one below it as its first.
    std::string getSampleInfo(int index, int which) override;

protected:
    explicit CommonFxLibrary(std::vector<std::string> names) : names_(std::move(names)) {}

private:
    std::vector<std::string> names_;
};

} // namespace velmar::pelk
