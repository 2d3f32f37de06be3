// What the types with a delay on the left beside another effect on the right share: the
// feedback delay of the left input (a 32768-float line read by mask, room for 500 ms), its
// parameters 20..22 (Dry/Wet Mix 1..11, Delay Time 0..500 ms, Feedback) and their display, and the reserved
// common Dry/Wet parameters. The record names the delay words sideWet, sideFb, sideLength,
// the count-down write position n and the line pointer line. Family supplies
// SetEffectParameter(index, step, offset) for its own parameters from 23 up and, where it
// follows common parameters, OnCommonParameter(index, offset).
#pragma once

#include "BrenikFxFamilyDsp.h"

#include <algorithm>
#include <cstring>

template <class Family, class Record>
class BrenikFxSideDelayDsp : public BrenikFxFamilyRamDsp<Family, Record> {
    using Base = BrenikFxFamilyRamDsp<Family, Record>;

public:
    static constexpr int kLineFrames = 32768;

    float SetParameter(int index, float value, int offset) override {
        if (index < BrenikFxFamilyDsp::kFirstParam) {
            const float result = BrenikFxDsp::SetParameter(index, value, offset);
            self().OnCommonParameter(index, offset);
            return result;
        }
        if (!this->IsOwn(index))
            return value;
        int v = 0;
        const float normalised = this->StoreOwn(index, value, v);
        if (!SetDelayParameter(index, v, offset))
            self().SetEffectParameter(index, v, offset);
        return normalised;
    }

    void GetParameterDisplay(int index, char* text, float value) override {
        if (!text)
            return;
        if (index == 20)
            return Base::MixStepToString(this->QuantizeParameter(index, value) - 1, 10, text);
        Base::GetParameterDisplay(index, text, value);
    }

protected:
    BrenikFxSideDelayDsp(void* ram, int capacity, int numParams, const int (*settings)[3],
                         BrenikFxFamilyDsp::NameTable names, BrenikFxFamilyDsp::NameTable labels,
                         float dryWet, const Record* init)
        : Base(ram, capacity, numParams, settings, names, labels, dryWet, init) {
        this->SetPresentation({true, true});
    }

    void OnCommonParameter(int, int) noexcept {}

    // Parameters 20..22 of the left delay; false for any other index.
    bool SetDelayParameter(int index, int v, int offset) noexcept {
        Record& s = *this->m_pState;
        switch (index) {
        case 20:
            this->AddEventFloat(offset, &s.sideWet,
                                BrenikFxDsp::sm_afDryWetMixTable[std::clamp(v - 1, 0, 10)]);
            return true;
        case 21:
            this->AddEventInt(offset, &s.sideLength, int(float(v) * 44.1f) + 1);
            return true;
        case 22:
            this->AddEventFloat(offset, &s.sideFb,
                                0.966796875f *
                                    std::clamp(float(v) / 100.0f, -BrenikFxDsp::kMax, BrenikFxDsp::kMax));
            return true;
        default:
            return false;
        }
    }
    // Reads the delayed sample at write position p and writes the new line input.
    float RunDelay(uint32_t p, float in) noexcept {
        Record& s = *this->m_pState;
        constexpr uint32_t kMask = kLineFrames - 1;
        const float d = s.line[(p + uint32_t(s.sideLength)) & kMask];
        s.line[p & kMask] = Base::ClampLine(in + s.sideFb * d);
        return d;
    }
    // The left output: the dry input with the delayed sample mixed in at the effect level.
    float DelayOutput(float in, float level, float d) const noexcept {
        return BrenikFxDsp::Clamp1(BrenikFxDsp::kMax * in + level * this->m_pState->sideWet * (d - in));
    }
    void ClearLine() noexcept { BrenikFxDsp::ClearRam(this->m_pState->line, kLineFrames); }

private:
    Family& self() noexcept { return static_cast<Family&>(*this); }
};
