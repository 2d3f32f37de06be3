/*
 * Runs a one-pole filter per voice, with separate left and right states and a shared coefficient.
 * The coefficient comes from a table indexed by the parameter and reaches Process through the
 * voice's pool slot. Start clears the states, whereas Refresh keeps them so that a sounding voice
 * continues.
 */
#include "plugin/synth/vstxsynth/CadrixLowBoost.h"

#include "plugin/synth/vstxsynth/DrumFixedPoint.h"

#include <cmath>

namespace velmar::sorvik::plugin::cadrix::CadrixLowBoost {

// k_ depends on the sample rate, about 0.82 of full scale at 44,100, and is fixed for the object's
// life.
Processor4::Processor4(StereoDrumSynth::VoiceParameterSOA* block, Q53710DrumSorvikDomainData* domainData,
                       float rate) noexcept
    : DrumUnitProcessor4(block, domainData, "CadrixLowBoost"), rate_(rate),
      k_(int32_t(std::pow(2.0, -12575.319 / double(rate)) * 32767.996)) {
    GenerateBoostCoefTable(table_);
}

void Processor4::GenerateBoostCoefTable(std::array<int32_t, 128>& table) noexcept {
    // After the >> 8 in coefFor_, entry 0 is -16384, 42 is -140, 43 is 246 and 127 is 32735. The
    // size stays below 32768, which keeps the feedback from growing.
    for (int32_t i = 0; i < 128; ++i)
        table[size_t(i)] = i * 99012 - 4194303;
}

void Processor4::registerModulePools(Q53710DrumSorvikDomainData* domainData, int e) noexcept {
    registerSlot_(domainData, e, block_->boostSlot, block_->boostCoef, -32511);
}

void Processor4::updateModulePools(Q53710DrumSorvikDomainData* domainData, int e) noexcept {
    updateSlot_(domainData, e, block_->boostSlot, block_->boostCoef);
}

void Processor4::Start(int e, int32_t value) noexcept {
    block_->boostStateL[e] = 0;
    block_->boostStateR[e] = 0;
    startValue_(block_->boostValue, block_->boostSlot, e, value, coefFor_(value));
}

void Processor4::Refresh(int e, int32_t value) noexcept {
    refreshValue_(block_->boostValue, block_->boostSlot, e, value, coefFor_(value));
}

void Processor4::Process(int32_t (&x)[2][4]) noexcept {
    for (int e = 0; e < 4; ++e) {
        const int32_t c = block_->boostCoef[e];
        // A negative coefficient raises this factor above 32767, so it must not be narrowed to 16
        // bits.
        const int32_t in = 32767 - MulShift(c, k_, 15);
        const int32_t l = Clamp16(MulShift(in, x[0][e], 15) + MulShift(c, block_->boostStateL[e], 15));
        const int32_t r = Clamp16(MulShift(in, x[1][e], 15) + MulShift(c, block_->boostStateR[e], 15));
        // The clamped output is what feeds back, so the state stays within the clamp's range too.
        block_->boostStateL[e] = l;
        block_->boostStateR[e] = r;
        x[0][e] = l;
        x[1][e] = r;
    }
}

} // namespace velmar::sorvik::plugin::cadrix::CadrixLowBoost
