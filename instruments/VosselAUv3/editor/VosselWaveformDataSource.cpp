/*
 * Copies the preset table into two parallel vectors, clearing them first so that a second load
 * replaces the entries.
 */
#include "VosselWaveformDataSource.h"

#include "VosselPresetWaveforms.h"

void VosselWaveformDataSource::loadWavefrom() {
    presets_.clear();
    names_.clear();
    for (size_t n = 0; n < VosselPresetWaveforms::kCount; ++n) {
        const auto& row = VosselPresetWaveforms::waveform(n);
        names_.push_back(VosselPresetWaveforms::name(n));
        presets_.emplace_back(row.begin(), row.end());
    }
}
