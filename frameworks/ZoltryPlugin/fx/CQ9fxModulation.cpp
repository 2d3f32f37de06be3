/*
 * Builds the waveform, rate and damping tables once and gives the modulation effects their
 * lookups, shelf coefficients and type change. An effect turns a parameter step into an LFO
 * increment, a pole and gain, or a shelf here, and its sample loop works with the result. The
 * table references and the lookup functions read the same constant object. A type change needs the
 * work memory in place and keeps a fixed order: base class, initial image, reset.
 */
#include "fx/CQ9fxModulation.h"

#include "effects/CShelvingEQ.h"

namespace velmar::q9app {

namespace {

// First halves (points 0..63) of the two curved waveforms, in 1/1024; the second halves
// mirror them.
constexpr int16_t kSineHalf[64] = {0,   2,   4,   8,   12,  18,  26,  34,  44,  54,  66,  80,  94,
                                   108, 124, 140, 158, 176, 196, 216, 238, 260, 282, 304, 326, 350,
                                   374, 398, 424, 448, 474, 498, 524, 548, 574, 598, 624, 648, 672,
                                   696, 718, 740, 762, 784, 806, 826, 846, 864, 882, 898, 914, 928,
                                   942, 956, 968, 978, 988, 996, 1004, 1010, 1014, 1018, 1020, 1022};
// Rises to 1022 at point 34 and is back at 2 by point 63, so the mirrored second half gives two
// humps in one period.
constexpr int16_t kHumpHalf[64] = {0,   6,   12,  24,  36,  54,  78,  102, 132, 162, 198, 240, 280,
                                   320, 362, 404, 450, 502, 544, 590, 638, 686, 728, 768, 804, 844,
                                   878, 910, 942, 966, 988, 1000, 1014, 1018, 1022, 1016, 1006, 998, 980,
                                   952, 926, 890, 854, 814, 768, 726, 672, 624, 566, 514, 460, 404,
                                   350, 302, 254, 206, 164, 124, 92,  62,  36,  18,  6,   2};

// Increments of rate indices 100..199 (about 3.1 to 13.0 Hz in 0.1 Hz steps) and
// 200..216 (14 to 30 Hz in 1 Hz steps); below 100 the increments are linear.
constexpr int16_t kFineRates[100] = {
    104, 107, 111, 114, 117, 121, 124, 128, 131, 134, 138, 141, 144, 148, 151, 154, 158, 161, 164, 168,
    171, 175, 178, 181, 185, 188, 191, 195, 198, 201, 205, 208, 211, 215, 218, 222, 225, 228, 232, 235,
    238, 242, 245, 248, 252, 255, 258, 262, 265, 269, 272, 275, 279, 282, 285, 289, 292, 295, 299, 302,
    305, 309, 312, 316, 319, 322, 326, 329, 332, 336, 339, 342, 346, 349, 352, 356, 359, 363, 366, 369,
    373, 376, 379, 383, 386, 389, 393, 396, 399, 403, 406, 410, 413, 416, 420, 423, 426, 430, 433, 436};
// Both rate tables fit a loop of 31250 samples per second with 2^20 phase units per period: 14 Hz
// needs 14 * 1048576 / 31250 = 469.8 units per sample, stored as 470.
constexpr int16_t kFastRates[17] = {470, 504, 537, 571, 604, 638, 671, 705, 738,
                                    772, 806, 839, 873, 906, 940, 973, 1007};

struct Tables {
    float lfo[4 * CQ9fxModulation::kLfoStride] = {};
    int32_t offsets[CQ9fxModulation::kLfoRates + 1] = {};
    float damp[2 * CQ9fxModulation::kDampRows] = {};

    Tables() {
        constexpr int S = CQ9fxModulation::kLfoStride;
        for (int k = 0; k < 64; ++k) {
            lfo[k] = lfo[127 - k] = float(kSineHalf[k]) / 1024.0f;
            lfo[S + k] = lfo[S + 127 - k] = float(kHumpHalf[k]) / 1024.0f;
        }
        for (int k = 0; k < 128; ++k) {
            // The triangle peaks at 63 * 16 / 1024 = 0.984 on points 63 and 64. The ramp reaches
            // 127 * 8 / 1024 = 0.992 and falls to the closing 0 within one point.
            lfo[2 * S + k] = float(16 * (k < 64 ? k : 127 - k)) / 1024.0f;
            lfo[3 * S + k] = float(8 * k) / 1024.0f;
        }
        // Point 128 of every waveform stays 0.
        for (int r = 0; r <= 70; ++r)
            offsets[r] = r + 1;
        // The linear part skips 72: index 70 gives 71 and index 71 gives 73.
        for (int r = 71; r <= 99; ++r)
            offsets[r] = r + 2;
        for (int r = 100; r <= 199; ++r)
            offsets[r] = kFineRates[r - 100];
        for (int r = 200; r <= 216; ++r)
            offsets[r] = kFastRates[r - 200];
        offsets[217] = 0;
        for (int v = 0; v < CQ9fxModulation::kDampRows; ++v) {
            // floor(1.65 v) and ceil(2.2 v) in exact integer arithmetic.
            damp[v] = float((165 * v) / 100) / 512.0f;
            // The gain shrinks as the pole grows: v = 0 gives pole 0 and gain -495/512 = -0.967, v
            // = 99 gives 0.318 and -277/512 = -0.541. At 0 Hz DampedWrite then has a gain of
            // -0.541 / (1 - 0.318) = -0.794.
            damp[CQ9fxModulation::kDampRows + v] = -float(495 - (220 * v + 99) / 100) / 512.0f;
        }
    }
};

// The object is built on the first call, so the lookup functions work even from another file's
// static initialiser that runs before the references below are bound.
const Tables& TheTables() {
    static const Tables tables;
    return tables;
}

} // namespace

const float (&CQ9fxModulation::sm_afLfoTable)[4 * kLfoStride] = TheTables().lfo;
const int32_t (&CQ9fxModulation::sm_aiLfoOffsetTable)[kLfoRates + 1] = TheTables().offsets;
// Five names for one array: a change to the damping rows reaches every one of them.
const float (&CQ9fxModulation::sm_afHD2Table028)[2 * kDampRows] = TheTables().damp;
const float (&CQ9fxModulation::sm_afHD2Table029)[2 * kDampRows] = TheTables().damp;
const float (&CQ9fxModulation::sm_afHD2Table030)[2 * kDampRows] = TheTables().damp;
const float (&CQ9fxModulation::sm_afHD2Table032)[2 * kDampRows] = TheTables().damp;
const float (&CQ9fxModulation::sm_afHD2Table033)[2 * kDampRows] = TheTables().damp;

uint32_t CQ9fxModulation::LfoIncrement(int rate) noexcept {
    const int r = rate < 0 ? 0 : (rate > kLfoRates - 1 ? kLfoRates - 1 : rate);
    return uint32_t(TheTables().offsets[r]);
}

float CQ9fxModulation::DampPole(int v) noexcept {
    return TheTables().damp[v < 0 ? 0 : (v > kDampRows - 1 ? kDampRows - 1 : v)];
}

float CQ9fxModulation::DampGain(int v) noexcept {
    return TheTables().damp[kDampRows + (v < 0 ? 0 : (v > kDampRows - 1 ? kDampRows - 1 : v))];
}

tagQ9fxShelf ShelfCoefficients(bool high, int gainDb, int frequencyIndex) noexcept {
    float p = 0.0f, b = 0.0f, c = 0.0f;
    if (high)
        CShelvingEQ::CalculateHEQCoeffs(&p, &b, &c, gainDb, frequencyIndex);
    else
        CShelvingEQ::CalculateLEQCoeffs(&p, &b, &c, gainDb, frequencyIndex);
    // The equaliser's first result lands second, as a, because the fields run b, a, c; Shelve
    // multiplies the previous output by it.
    return {b, p * CQ9fxModulation::kPole, c + 1.0f, 0.0f};
}

CQ9fxModulationDsp::CQ9fxModulationDsp(void* memory, long eventCapacity, const tagQ9fxParamSettings* settings,
                                       float param3Default, float inputGain)
    : CQ9fxFamilyDsp(memory, eventCapacity, settings, param3Default), m_fInputGain(inputGain) {
    InitParameters();
}

void CQ9fxModulationDsp::InitParameters() noexcept {
    if (m_pRam)
        m_pRam->common.inputGain[0] = m_pRam->common.inputGain[1] = m_fInputGain;
}

void CQ9fxModulationDsp::SetRam(tagQ9fxDspRam* ram) {
    CQ9fxFamilyDsp::SetRam(ram);
    InitParameters();
}

void CQ9fxModulationDsp::OnFxChanged() {
    CQ9fxFamilyDsp::OnFxChanged();
    if (!m_pRam)
        return;
    // The image goes in before the reset, which then works on the new type's state; without memory
    // there is nothing to write to.
    InitState();
    Reset();
}

bool CQ9fxModulationDsp::ApplyShelfStep(int id, int gainDb, int sampleOffset, tagQ9fxShelfEQ& eq) noexcept {
    if (id != 26 && id != 27)
        return false;
    PostVector(*this, sampleOffset, id == 26 ? &eq.high : &eq.low, ShelfCoefficients(id == 26, gainDb, 17));
    return true;
}

} // namespace velmar::q9app
