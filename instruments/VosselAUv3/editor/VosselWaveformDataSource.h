#pragma once

// The preset waveforms as the editor's browser and the mini game read them: 97 waveforms
// of 32 bytes, each named by its number. Lookups outside the table throw std::out_of_range.

#include <cstdint>
#include <string>
#include <vector>

class VosselWaveformDataSource {
public:
    VosselWaveformDataSource() { loadWavefrom(); }

    void loadWavefrom();
    size_t numberOfWaveforms() const { return presets_.size(); }
    uint8_t retrieveData(size_t waveform, size_t index) const { return presets_.at(waveform).at(index); }
    const std::string& retrieveName(size_t waveform) const { return names_.at(waveform); }

private:
    std::vector<std::vector<uint8_t>> presets_;
    std::vector<std::string> names_;
};
