// The rhythm-pattern list of the editor: the performances of the core's first bank, up to
// the first one named "Init Program" (the unused slots of a bank).
#pragma once

#include <string>

#include "plugin/SampleLibrary.h"

class BrenikCore;

namespace velmar::pelk {

class BrenikSampleLibrary : public SampleLibrary {
public:
    // The core (not owned) outlives the list.
    explicit BrenikSampleLibrary(BrenikCore* core) : core_(core) {}

    bool import(const std::string&) override { return true; }
    int numberOfSamples() override;
    // The performances of `bank` before its first "Init Program"; all 50 when none is.
    int numberOfSamples(int bank) override;
    int numberOfSampleCategories() override { return 1; }
    std::string getSampleName(int index) override;
    int getSampleCategory(int index) override { return index; }
    int getSampleNumber(int index) override { return index; }
    int getIndexForSample(int number) override { return number; }
    std::string getSampleInfo(int, int) override { return {}; }

private:
    BrenikCore* core_ = nullptr;
};

} // namespace velmar::pelk
