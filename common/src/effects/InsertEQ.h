// Stereo three-stage insert equalizer: band 1 (low shelf or peak), band 2 (peak) and band 4
// (high shelf or peak). Band 3's parameters are kept and displayed but feed no stage.
// Parameters arrive normalised 0..1. Calls to one instance must be serialised by its owner.
#pragma once

#include <array>
#include <cstdint>
#include <string>

#include "effects/EQUtil.h"

namespace velmar::plugin {

class InsertEQ {
public:
    static constexpr int32_t kNumParameters = 14;

    struct Data {
        std::array<float, 4> linearGain{}; // 10^(dB/40) for a shelf, else 10^(dB/20)
        float sampleRate = 44100.0f;
        std::array<float, 4> frequency{}; // Hz: centre of a peak, corner of a shelf
        std::array<float, 4> q{};
        std::array<float, 4> gain{};     // dB
        uint32_t band1Shelf = 0;         // 0 = peak, nonzero = low shelf
        uint32_t band4Shelf = 0;         // 0 = peak, nonzero = high shelf
        float slopeDivisor = 29.411764f; // shelf slope S = Q / slopeDivisor
        // Stages in processing order: band 1, band 2, band 4.
        std::array<EQUtil::BiquadCoeffs, 3> coefficients{};
        // Per channel, left first: last two inputs, then the last two outputs of each stage.
        std::array<float, 16> histories{};
        int32_t historyLength = 16;
        int32_t rightHistoryOffset = 8;
    };

    struct ParamDesc {
        int32_t kind = 0; // 1 = continuous, 3 = list of types
        char name[52] = {};
        int32_t steps = 0; // distinct positions
        float minimum = 0.0f;
        float maximum = 0.0f;
        float defaultValue = 0.0f; // counted in steps from the minimum
        int32_t category = 0;      // 13 in every row; nothing reads it
        int32_t flags = 0;         // 0 in every row; nothing reads it
    };

    static const Data mInitData;

    InsertEQ();
    virtual ~InsertEQ();

    // No caller; answers 0.
    virtual int32_t getVersion() const;
    virtual const char* getName() const;
    virtual int32_t getNumParameters() const;

    void reset() noexcept;
    // Indices outside 0..13 are ignored.
    void setParameter(int32_t index, float value) noexcept;
    // The caller passes 0..13.
    const ParamDesc* getParameterDescription(int32_t index) const;
    std::string getValueExpression(int32_t index, float value) const;
    // Uses the first two channels; nothing happens for fewer than two or zero frames.
    // Inputs and outputs may be the same arrays.
    void process(const float* const* inputs, float* const* outputs, uint32_t frames,
                 int32_t channels) noexcept;

    const Data& data() const noexcept { return mData; }

private:
    void cookB1Biquad() noexcept;
    void cookB2Biquad() noexcept;
    void cookB4Biquad() noexcept;
    void updateLinearGain(int band) noexcept;

    Data mData = mInitData;
};

extern const InsertEQ::ParamDesc insertEQParamDesc[InsertEQ::kNumParameters];

} // namespace velmar::plugin
