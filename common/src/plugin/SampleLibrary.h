#pragma once

// A list of engine-side items (multisounds, effect types, modulation sources,
// samples) that editors show in their pickers, in sections by category. The
// defaults describe an empty flat list whose entry index is the stored number.

#include <string>

namespace velmar::pelk {

class SampleLibrary {
public:
    virtual ~SampleLibrary() = default;

    // Fills or extends the list from a file; lists without files ignore it.
    virtual bool import(const std::string& path) {
        (void)path;
        return false;
    }
    virtual int numberOfSamples() { return 0; }
    virtual int numberOfSamples(int category) {
        (void)category;
        return 0;
    }
    virtual int numberOfSampleCategories() { return 1; }
    // Index counts across all categories.
    virtual std::string getSampleName(int index) {
        (void)index;
        return {};
    }
    virtual int getSampleCategory(int index) {
        (void)index;
        return 0;
    }
    // The parameter step that choosing entry `index` stores, and back.
    virtual int getSampleNumber(int index) { return index; }
    virtual int getIndexForSample(int number) { return number; }
    // Auxiliary text of an entry; what `kind` selects is up to the list.
    virtual std::string getSampleInfo(int index, int kind) {
        (void)index;
        (void)kind;
        return {};
    }
};

} // namespace velmar::pelk
