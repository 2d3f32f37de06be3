#pragma once

// The picker list of the 63 multisounds, grouped by the source title their names are
// tagged with ("GA BASS" comes from title 0), the drum sets in a group of their own.

#include <array>
#include <string>
#include <vector>

#include "plugin/SampleLibrary.h"

class FornelSampleLibrary : public velmar::pelk::SampleLibrary {
public:
    static constexpr int kTitleCount = 6;

    // From the instrument's multisound names.
    FornelSampleLibrary();
    explicit FornelSampleLibrary(std::vector<std::string> names);

    // The two-letter tag and blank that begin the names of source title t (0-5).
    static std::string sourceTag(int title);
    // The name with its source tag replaced by the title's display text; drum sets and
    // untagged names unchanged.
    static std::string displayName(const std::string& name);
    // The display text of source title t, ending in a colon.
    static std::string sourceTitle(int title);

    bool import(const std::string&) override { return false; }
    int numberOfSamples() override { return int(names_.size()); }
    int numberOfSamples(int category) override;
    int numberOfSampleCategories() override { return int(counts_.size()); }
    // Empty text for an index outside the list.
    std::string getSampleName(int index) override;
    int getSampleCategory(int index) override;

    const std::vector<int>& counts() const { return counts_; }

private:
    std::vector<std::string> names_;
    std::vector<int> counts_;
};
