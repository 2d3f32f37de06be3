#pragma once

// A picker list of fixed names in one category, the entry index being the stored step:
// the LFO waveforms, bend ranges, voice modes and octaves of the Fornel panel.

#include <memory>
#include <string>
#include <vector>

#include "plugin/SampleLibrary.h"

class FornelStringArrayLibrary : public velmar::pelk::SampleLibrary {
public:
    explicit FornelStringArrayLibrary(std::vector<std::string> names) : names_(std::move(names)) {}

    static std::shared_ptr<FornelStringArrayLibrary> lfoWaveformLibrary();
    static std::shared_ptr<FornelStringArrayLibrary> bendRangeLibrary();
    static std::shared_ptr<FornelStringArrayLibrary> voiceModeLibrary();
    static std::shared_ptr<FornelStringArrayLibrary> octaveLibrary();

    bool import(const std::string&) override { return false; }
    int numberOfSamples() override { return int(names_.size()); }
    int numberOfSamples(int) override { return int(names_.size()); }
    int numberOfSampleCategories() override { return 1; }
    // Empty text for an index outside the list.
    std::string getSampleName(int index) override {
        return index >= 0 && size_t(index) < names_.size() ? names_[size_t(index)] : std::string();
    }
    int getSampleCategory(int) override { return 0; }

private:
    std::vector<std::string> names_;
};
