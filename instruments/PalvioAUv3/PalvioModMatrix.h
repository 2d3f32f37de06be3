#pragma once

// The editor's lists of modulation sources and destinations: a picker data source with a
// long name per entry for the list and a short name for the button showing the choice.

#include <string>
#include <vector>

#include "plugin/SampleLibrary.h"

namespace velmar::pelk {

class PalvioModMatrix : public SampleLibrary {
public:
    enum SourceOrDest : int { kSource = 0, kDest = 1 };

    explicit PalvioModMatrix(SourceOrDest which);

    bool import(const std::string& path) override;
    int numberOfSamples() override { return int(names_.size()); }
    int numberOfSamples(int category) override;
    int numberOfSampleCategories() override { return 1; }
    std::string getSampleName(int index) override;
    int getSampleCategory(int index) override;
    int getSampleNumber(int index) override { return index; }
    int getIndexForSample(int number) override { return number; }

    std::string getShortSampleName(int index) const;

private:
    std::vector<std::string> names_;
    std::vector<std::string> shortNames_;
};

} // namespace velmar::pelk
