// The list of the eight lo-fi type names, for the editor's LofiType picker.
#pragma once

#include <string>

#include "plugin/SampleLibrary.h"

namespace velmar::sorvik::plugin::tolvar::lofi {

class TolvarLofiTypeLibrary : public velmar::pelk::SampleLibrary {
public:
    bool import(const std::string& path) override;
    int numberOfSamples() override;
    int numberOfSamples(int category) override;
    int numberOfSampleCategories() override { return 1; }
    // "invalid" beyond the last type.
    std::string getSampleName(int index) override;
    int getSampleCategory(int index) override;
    int getSampleNumber(int index) override { return index; }
    int getIndexForSample(int number) override { return number; }
    std::string getSampleInfo(int index, int kind) override;
};

} // namespace velmar::sorvik::plugin::tolvar::lofi
