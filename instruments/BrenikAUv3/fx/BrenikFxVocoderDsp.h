// What the small vocoders and the stereo vocoder with delay share: the modulator and the
// carrier taken from the rack's raw input buses (channels 4..7, "A".."D") and scaled,
// their pre-emphasised history, the four-band filter banks with the modulator envelopes,
// the sibilance level (effect-level word 1, swept by D-mod slot 1) and the parameters
// 20..24 with their presentation.
#pragma once

#include "BrenikFxFamilyDsp.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

// Bus selection, input scales and pre-emphasis: e = p x + p' x1 for modulator and carrier.
struct BrenikFxVocoderInput {
    int32_t modMask[4], carMask[4]; // all ones at the selected bus
    float modSens, carSens, unused0[2];
    float p[2], p1[2];
    float x[2], x1[2]; // scaled modulator and carrier, and their previous values
};

// The band coefficients of one four-band set.
struct BrenikFxVocoderBandSet {
    float bc[4], a1[4], a2[4];
};

// One four-band vocoder: resonant bands of modulator and carrier, each carrier band times
// the envelope of its modulator band.
struct BrenikFxVocoderBands {
    float G[4];
    float bc[4], a1[4], a2[4], bm[4]; // carrier input, second-order, first-order, modulator input
    float ge[4], d[4];                // envelope input scale and decay
    float ym[4], ym2[4], env[4], yc[4], yc2[4];

    void Init(const BrenikFxVocoderBandSet& set, const float (&gain)[4]) noexcept {
        for (int k = 0; k < 4; ++k) {
            G[k] = gain[k];
            bc[k] = bm[k] = set.bc[k];
            a1[k] = set.a1[k];
            a2[k] = set.a2[k];
            ge[k] = 0.25f;
            d[k] = 0.99609375f;
        }
    }
    void Clear() noexcept {
        for (int k = 0; k < 4; ++k)
            ym[k] = ym2[k] = env[k] = yc[k] = yc2[k] = 0.0f;
    }
    void RunModulator(float e) noexcept {
        for (int k = 0; k < 4; ++k) {
            const float y = bm[k] * e + a2[k] * ym[k] + a1[k] * ym2[k];
            ym2[k] = ym[k];
            ym[k] = y;
            env[k] = d[k] * env[k] + std::fabs(ge[k] * y);
        }
    }
    // The carrier bands, returning the sum of each band times its envelope and gain.
    float RunCarrier(float e) noexcept {
        float v = 0.0f;
        for (int k = 0; k < 4; ++k) {
            const float y = bc[k] * e + a2[k] * yc[k] + a1[k] * yc2[k];
            yc2[k] = yc[k];
            yc[k] = y;
            v += G[k] * y * env[k];
        }
        return v;
    }
};

// Family supplies its record (with `in`, `n` and `history`), Render<Adding>(),
// PointBuffers(after), and for its parameters above 24 SetOwnParameter(index, step, offset).
template <class Family, class Record> class BrenikFxVocoderDsp : public BrenikFxFamilyRamDsp<Family, Record> {
    using Base = BrenikFxFamilyRamDsp<Family, Record>;

public:
    static constexpr int kHistory = 128;

    float SetParameter(int index, float value, int offset) override {
        if (index < BrenikFxFamilyDsp::kFirstParam) {
            const float result = BrenikFxDsp::SetParameter(index, value, offset);
            if (index >= 8 && index <= 10)
                UpdateSibilance(offset);
            return result;
        }
        if (!this->IsOwn(index))
            return value;
        int v;
        const float normalised = this->StoreOwn(index, value, v);
        BrenikFxVocoderInput& s = this->m_pState->in;
        switch (index) {
        case 20:
        case 22:
            for (int b = 0; b < 4; ++b)
                this->AddEventInt(offset, index == 20 ? &s.modMask[b] : &s.carMask[b], b == v ? -1 : 0);
            break;
        case 21:
        case 23:
            this->AddEventFloat(offset, index == 21 ? &s.modSens : &s.carSens,
                                std::clamp(float(v) / 100.0f, -BrenikFxDsp::kMax, BrenikFxDsp::kMax));
            break;
        case 24:
            m_iSibilance = v;
            UpdateSibilance(offset);
            break;
        default:
            static_cast<Family&>(*this).SetOwnParameter(index, v, offset);
            break;
        }
        return normalised;
    }
    void GetParameterDisplay(int index, char* text, float value) override {
        if (text && (index == 20 || index == 22)) {
            const char bus[2] = {char('A' + this->QuantizeParameter(index, value)), '\0'};
            return this->CopyText(text, bus);
        }
        BrenikFxFamilyDsp::GetParameterDisplay(index, text, value);
    }

protected:
    BrenikFxVocoderDsp(void* ram, int capacity, int numParams, const int (*settings)[3],
                       BrenikFxFamilyDsp::NameTable names, BrenikFxFamilyDsp::NameTable labels,
                       const int (*amounts)[3], const int32_t* sources, const Record* init)
        : Base(ram, capacity, numParams, settings, names, labels, 100.0f, init) {
        static const char kSlotName[1][24] = {"Sibilance"};
        this->SetPresentation({true, true, kSlotName, 1, sources, amounts});
    }

    void InitOwnParameters() { m_iSibilance = this->m_pParamSettings[4][2]; }

    // The sibilance level S / 16 as the target of effect-level word 1.
    void UpdateSibilance(int offset) {
        const float S = std::clamp(BrenikFxDsp::sm_afL10Table[m_iSibilance] + this->DModContribution(1), 0.0f,
                                   BrenikFxDsp::kMax);
        this->WriteLevelTarget(1, S / 16.0f, offset);
    }

    struct Frame {
        float eMod, eCar; // the pre-emphasised pair of one sample earlier, for the bands
        float sibilance;  // e_mod of 64 samples earlier
        uint32_t n;       // the write index of this sample
    };
    // One sample of the input stage: the buses flushed, the modulator and carrier scaled and
    // pre-emphasised into the history at the write index n (which then counts down).
    Frame Input(float** in, int i) noexcept {
        Record& r = *this->m_pState;
        BrenikFxVocoderInput& s = r.in;
        float m = 0.0f, c = 0.0f;
        for (int b = 0; b < 4; ++b) {
            const float y = BrenikFxDsp::FlushTiny(in[4 + b][i]);
            m += s.modMask[b] ? y : 0.0f;
            c += s.carMask[b] ? y : 0.0f;
        }
        s.x1[0] = s.x[0];
        s.x1[1] = s.x[1];
        s.x[0] = m * s.modSens;
        s.x[1] = c * s.carSens;
        const uint32_t n = r.n--;
        float* h = r.history;
        constexpr uint32_t kMask = kHistory - 1;
        for (int k = 0; k < 2; ++k)
            h[2 * (n & kMask) + uint32_t(k)] = s.p[k] * s.x[k] + s.p1[k] * s.x1[k];
        const float* previous = h + 2 * ((n + 1) & kMask);
        return {previous[0], previous[1], h[2 * ((n + 64) & kMask)], n};
    }
    void ClearInput() noexcept {
        BrenikFxVocoderInput& s = this->m_pState->in;
        s.x[0] = s.x[1] = s.x1[0] = s.x1[1] = 0.0f;
        std::fill_n(this->m_pState->history, 2 * kHistory, 0.0f);
    }
    static void InitInput(BrenikFxVocoderInput& s) noexcept {
        s.p[0] = s.p[1] = 0.25f;
        s.p1[0] = s.p1[1] = -0.25f;
    }

    int m_iSibilance = 0;
};
