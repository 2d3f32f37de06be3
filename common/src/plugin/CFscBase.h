#pragma once

// Polyphase machinery of the sample-rate conversion filters: the designer's taps
// cut into one table per branch of the oversampled grid, and one circular input
// history per channel. Positions count 1/16,384 of one branch (14 fractional bits).

#include "plugin/CFirLpfBase.h"

#include <cstdint>
#include <vector>

namespace SorvikiOS::AUv3 {

class CFscBase : public CFirLpfBase {
public:
    static constexpr unsigned int kPhaseTableCount = 512;
    static constexpr unsigned int kHistoryLength = 1024;
    static constexpr unsigned int kHistoryBlockLength = 1028;
    // Each history is stored twice in a row, so the newest taps are always one contiguous
    // run whatever the write index: sample i lives at i and at i + kHistoryLength.
    static constexpr unsigned int kHistoryStride = 2 * kHistoryLength + 4;

    explicit CFscBase(unsigned int channelCount);
    ~CFscBase() override;

    void Reset() noexcept override;
    void SetFilterCoeffs(unsigned int filterLength, int sampleRate, int cutoffFreq, int oversamplingRate,
                         unsigned int outputStep, double gainDb) override;

    unsigned int GetChannelCount() const noexcept { return channelCount_; }
    unsigned int GetTapsPerPhase() const noexcept { return tapsPerPhase_; }
    unsigned int GetInputStep() const noexcept { return inputStep_; }
    unsigned int GetOutputStep() const noexcept { return outputStep_; }
    float GetOutputStepFraction() const noexcept { return outputStepFraction_; }

protected:
    unsigned int channelCount_ = 0;
    std::vector<float*> phaseTables_;
    std::vector<float*> histories_;
    unsigned int historyMask_ = kHistoryLength - 1;
    unsigned int historyWriteIndex_ = 0;
    unsigned int position_ = 0;
    float positionFraction_ = 0.0f;
    unsigned int tapsPerPhase_ = 0;
    unsigned int inputStep_ = 1;
    unsigned int outputStep_ = 1;
    float outputStepFraction_ = 0.0f;
    float interpolationScale_ = 1.0f;
    unsigned int phaseMask_ = 0xFFFFFFFFu;
    // Each branch's taps in reverse order, so a dot product runs forward over the history.
    std::vector<float*> reversedTables_;
    // Per channel, how many of the newest history samples are zero; a dot product over
    // zeros alone is skipped (silent input costs next to nothing).
    std::vector<unsigned int> zeroRuns_;

private:
    // Backing memory of the phase tables and histories. The tap storage keeps its
    // capacity, so a redesign that fits allocates nothing.
    std::vector<float> tapStorage_;
    std::vector<float> reversedTapStorage_;
    std::vector<float> historyStorage_;
};

} // namespace SorvikiOS::AUv3
