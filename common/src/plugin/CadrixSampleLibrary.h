#pragma once

// The drum-sample list of the lane drum machines, read from their
// "drumparam_category.bin" (or "drumparam.bin"): 24-byte records of a category
// counted from 1, a 12-byte name and 8 bytes the list does not use. Entries are
// ordered by category, file order kept within one; a sample's number is the
// position of its record in the file, which is what the lane parameters store.

#include <string>
#include <vector>

#include "plugin/SampleLibrary.h"

namespace velmar::pelk {

class CadrixSampleLibrary : public SampleLibrary {
public:
    static constexpr size_t kRecordSize = 24;
    static constexpr size_t kNameSize = 12;
    // Categories beyond this are refused, so a damaged file cannot ask for
    // millions of empty picker sections.
    static constexpr int kMaximumCategories = 256;

    // Replaces the list with the file's records; true when the file held any byte.
    // An unreadable or empty file leaves the list as it was.
    bool import(const std::string& path) override;
    int numberOfSamples() override { return int(entries_.size()); }
    int numberOfSamples(int category) override;
    int numberOfSampleCategories() override { return int(categoryCounts_.size()); }
    // "" and 0 for an index outside the list.
    std::string getSampleName(int index) override;
    int getSampleCategory(int index) override;
    int getSampleNumber(int index) override;
    // The first entry with that number; 0 when there is none.
    int getIndexForSample(int number) override;
    std::string getSampleInfo(int, int) override { return {}; }

private:
    struct Entry {
        int number = 0;
        int category = 0;
        std::string name;
    };

    const Entry* entry_(int index) const;

    std::vector<Entry> entries_;
    std::vector<int> categoryCounts_;
};

} // namespace velmar::pelk
