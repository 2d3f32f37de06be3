#include "plugin/CFscBase.h"

#include "plugin/COversamplingFilterCoeffs.h"

#include <algorithm>

namespace SorvikiOS::AUv3 {

namespace {
// Room for every design the rate converter uses (at most 5 branches of 96 taps), so a
// rebuild reuses the storage it has.
constexpr size_t kReservedTapCount = 1024;
constexpr unsigned int kMaxOversamplingRate = CFscBase::kPhaseTableCount - 1;
} // namespace

CFscBase::CFscBase(unsigned int channelCount)
    : channelCount_(channelCount), phaseTables_(kPhaseTableCount, nullptr),
      reversedTables_(kPhaseTableCount, nullptr), zeroRuns_(channelCount, kHistoryLength),
      historyStorage_(static_cast<size_t>(channelCount) * kHistoryStride, 0.0f) {
    for (unsigned int c = 0; c < channelCount_; ++c)
        histories_.push_back(historyStorage_.data() + static_cast<size_t>(c) * kHistoryStride);
    tapStorage_.reserve(kReservedTapCount);
    reversedTapStorage_.reserve(kReservedTapCount);
    coeffs_ = std::make_unique<COversamplingFilterCoeffs>();
    SetSideLobeAttenuation(100.0);
    SetBesselFunctionLength(15);
    Reset();
}

CFscBase::~CFscBase() = default;

void CFscBase::Reset() noexcept {
    std::fill(historyStorage_.begin(), historyStorage_.end(), 0.0f);
    std::fill(zeroRuns_.begin(), zeroRuns_.end(), kHistoryLength);
    historyWriteIndex_ = 0;
    position_ = 0;
    positionFraction_ = 0.0f;
}

void CFscBase::SetFilterCoeffs(unsigned int filterLength, int sampleRate, int cutoffFreq,
                               int oversamplingRate, unsigned int outputStep, double gainDb) {
    std::fill(phaseTables_.begin(), phaseTables_.end(), nullptr);
    std::fill(reversedTables_.begin(), reversedTables_.end(), nullptr);

    // At least one branch, at most as many as the table has room for beside the wrap branch.
    const unsigned int os = oversamplingRate < 1 ? 1u
                            : static_cast<unsigned int>(oversamplingRate) < kMaxOversamplingRate
                                ? static_cast<unsigned int>(oversamplingRate)
                                : kMaxOversamplingRate;
    inputStep_ = os;
    outputStep_ = outputStep;
    outputStepFraction_ = 0.0f;

    coeffs_->SetSampleRate(sampleRate);
    coeffs_->SetOversamplingRate(static_cast<int>(os));
    coeffs_->SetFilterLength(filterLength);
    coeffs_->SetCutoffFreq(cutoffFreq);
    coeffs_->SetGain(gainDb);

    // ceil(N / os) rounded up to a multiple of four; never longer than the history can feed.
    const uint64_t taps = ((static_cast<uint64_t>(filterLength) + os - 1) / os + 3) & ~uint64_t{3};
    tapsPerPhase_ = static_cast<unsigned int>(std::min<uint64_t>(taps, kHistoryLength));

    // Branch os is branch 0 one input sample later; it closes the interpolation after the last branch.
    tapStorage_.assign(static_cast<size_t>(os + 1) * tapsPerPhase_, 0.0f);
    reversedTapStorage_.assign(tapStorage_.size(), 0.0f);
    for (unsigned int p = 0; p <= os; ++p) {
        float* table = tapStorage_.data() + static_cast<size_t>(p) * tapsPerPhase_;
        for (unsigned int j = 0; j < tapsPerPhase_; ++j) {
            const uint64_t k = p + static_cast<uint64_t>(j) * os;
            if (k >= filterLength)
                break;
            table[j] = static_cast<float>(coeffs_->GetFilterCoeff(static_cast<int>(k)));
        }
        phaseTables_[p] = table;
        float* reversed = reversedTapStorage_.data() + static_cast<size_t>(p) * tapsPerPhase_;
        std::reverse_copy(table, table + tapsPerPhase_, reversed);
        reversedTables_[p] = reversed;
    }
    Reset();
}

} // namespace SorvikiOS::AUv3
