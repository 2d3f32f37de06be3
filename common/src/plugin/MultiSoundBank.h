#pragma once

// PCM multisounds in memory for tone generators whose oscillators play multisampled
// waveforms: a fixed number of buffers, each holding one multisound's distinct samples
// packed from index 0 and its zone records with positions converted to sample indexes.
// Buffers are set up once, when count, size and record count are all set: each starts as
// the process's silent buffer of that shape (read-only, shared) and gets storage of its
// own at its first load. A load replaces a buffer's content and reads the bundle's files,
// so it belongs off the render thread (or between blocks after the voices are cut).
// A tone generator that selects multisounds while it renders preloads every source once
// at set-up (PreloadSources); selecting one then only points a buffer at its image.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "plugin/MultiSoundInfo.h"
#include "plugin/SampleParameter.h"

namespace velmar::sorvik::plugin::multisound {

class MultiSoundBuffer {
public:
    MultiSoundBuffer(uint64_t samples, int records);

    int16_t* pcm = nullptr;            // buffer-size samples
    SampleParameter* records = nullptr; // record-count zone records
    // Records the last load placed (from index 0); the rest are silent defaults. Key-zone
    // searches look no further.
    int recordsLoaded = 0;
    uint64_t sampleCount() const { return samples_.size(); }
    int recordCount() const { return int(records_.size()); }

    void resetRecords();

private:
    std::vector<int16_t> samples_;
    std::vector<SampleParameter> records_;
};

class MultiSoundBankImpl;
using MultiSoundImages = std::vector<std::unique_ptr<MultiSoundBuffer>>;

class MultiSoundBank {
public:
    MultiSoundBank(const std::string& masterPath, const std::string& sampleParameterPath,
                   const std::string& pcmDataPath);
    ~MultiSoundBank();
    MultiSoundBank(const MultiSoundBank&) = delete;
    MultiSoundBank& operator=(const MultiSoundBank&) = delete;

    int GetMultiSoundSourceCount() const;
    // The source's 8-character name; empty outside the list.
    std::string GetMultiSoundName(int source) const;
    void SetBufferCount(unsigned long count);
    void SetBufferSize(unsigned long long samples);
    void SetBufferWaveformCount(int records);
    // Loads source `source` into buffer `buffer`; out-of-range numbers change nothing. A
    // source with more zones than a buffer holds is refused (diagnostic on stderr); samples
    // that would not fit the PCM area, or that the data file does not hold, are left out.
    void LoadMultiSound(unsigned long source, unsigned long buffer);

    // Reads every source once, after the buffers are configured, into an image of its
    // own: the source's records and its distinct samples (within the buffer size, the
    // record count and the data file) followed by one silent guard sample; all images
    // together hold at most kPreloadBuffers buffers of samples. Reads files: set-up only.
    // The images are read-only once made and shared by every bank of the process preloaded
    // from the same files with the same buffer size and record count (the first one reads
    // them; they go when the last bank holding them does).
    static constexpr uint64_t kPreloadBuffers = 32;
    void PreloadSources();
    bool Preloaded() const noexcept;
    // Points buffer `buffer` at the preloaded image of `source`. No file access and no
    // allocation, so it may run on the render thread between blocks; false and no change
    // when nothing is preloaded or a number is out of range.
    bool SelectMultiSound(unsigned long source, unsigned long buffer) noexcept;

    // Buffer k, read directly by the tone generator (never written through); empty until
    // set up. After a selection, entry k is the selected source's image.
    std::vector<MultiSoundBuffer*> buffers;

private:
    std::unique_ptr<MultiSoundBankImpl> impl_;
};

} // namespace velmar::sorvik::plugin::multisound
