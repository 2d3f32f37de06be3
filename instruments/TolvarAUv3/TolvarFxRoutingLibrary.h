// The list of the four effect routings ("Bypass", "Lofi", "Effect", "Lofi + Effect"), for
// the editor's FxRouting picker.
#pragma once

#include <string>
#include <vector>

#include "plugin/SampleLibrary.h"

namespace velmar::sorvik::plugin::tolvar {

class TolvarFxRoutingLibrary : public velmar::pelk::SampleLibrary {
public:
    TolvarFxRoutingLibrary();

    bool import(const std::string& path) override;
    int numberOfSamples() override;
    int numberOfSamples(int category) override;
    int numberOfSampleCategories() override { return 1; }
    // "" outside 0 to 3.
    std::string getSampleName(int index) override;
    int getSampleCategory(int index) override;
    int getSampleNumber(int index) override { return index; }
    int getIndexForSample(int number) override { return number; }
    std::string getSampleInfo(int index, int kind) override;

private:
    std::vector<std::string> names_;
};

} // namespace velmar::sorvik::plugin::tolvar
