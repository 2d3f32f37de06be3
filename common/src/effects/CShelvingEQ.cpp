/*
 * Turns a gain step and a corner step into the three coefficients of a first-order shelf. Both
 * entry points look up g and c, form a sum S and a difference D that place the shelf at the low or
 * the high end, and leave the rest to one shared tail. The sign of the gain matters just there,
 * since the table lookup uses its magnitude.
 */
#include "effects/CShelvingEQ.h"

#include <algorithm>
#include <cstdlib>

// Indexed by the size of the gain in dB and always an attenuation: entry 6 is about 0.501, or -6
// dB.
const float CShelvingEQ::sm_afGainTable[13] = {
    0.999969482421875f, 0.891265869140625f, 0.794342041015625f, 0.70794677734375f,  0.630950927734375f,
    0.562347412109375f, 0.501190185546875f, 0.446685791015625f, 0.398101806640625f, 0.354827880859375f,
    0.31622314453125f,  0.281829833984375f, 0.251190185546875f};

const float CShelvingEQ::sm_afFreqTable[30] = {
    -0.9959716796875f,  -0.9949951171875f,  -0.99359130859375f, -0.99200439453125f, -0.989990234375f,
    -0.98724365234375f, -0.98406982421875f, -0.9801025390625f,  -0.97515869140625f, -0.96832275390625f,
    -0.9605712890625f,  -0.950927734375f,   -0.9376220703125f,  -0.92266845703125f, -0.9041748046875f,
    -0.87896728515625f, -0.850830078125f,   -0.8167724609375f,  -0.77569580078125f, -0.7208251953125f,
    -0.661376953125f,   -0.59136962890625f, -0.50006103515625f, -0.4031982421875f,  -0.29052734375f,
    -0.1429443359375f,  0.01885986328125f,  0.2235107421875f,   0.509521484375f,    0.99993896484375f};

// Entries from index 17 on are in kHz, so 800 is followed by 1.0.
const float CShelvingEQ::sm_afFreqDispTable[30] = {20,  25,  32,  40,  50,  64,  80,  100,  125,  160,
                                                   200, 250, 320, 400, 500, 640, 800, 1.0,  1.25, 1.6,
                                                   2.0, 2.5, 3.2, 4.0, 5.0, 6.4, 8.0, 10.0, 12.5, 15.0};

namespace {

constexpr float kLimit = 0.998046875f;
// Cancels the 495/512 that the caller applies to y1.
constexpr float kK = 512.0f / 495.0f;

// Shared tail of both shelves: S and D differ, the boost/cut split and the clamp do not.
void finish(float* p, float* q, float* r, int gain, float c, float s, float d) noexcept {
    float pv, qv, rv;
    // Boost and cut of equal size swap pole and zero, so apart from the clamps their responses
    // multiply to 1/4, the flat gain squared. With gain 0, S is about 2 and D about 2c for the low
    // shelf, giving q = c and r = -0.5. S stays positive for every table entry, so the divisions
    // are defined.
    if (gain >= 0) {
        pv = kK * d / s;
        qv = c;
        rv = 1.0f / s - 1.0f;
    } else {
        pv = kK * c;
        qv = d / s;
        rv = s / 4.0f - 1.0f;
    }
    *p = std::clamp(pv, -kLimit, kLimit);
    *q = std::clamp(qv, -kLimit, kLimit);
    *r = std::clamp(rv, -kLimit, kLimit);
}

float gainOf(int gain) noexcept {
    return CShelvingEQ::sm_afGainTable[std::min(std::abs(gain), 12)];
}
float cornerOf(int step) noexcept {
    return CShelvingEQ::sm_afFreqTable[std::clamp(step, 0, 29)];
}

} // namespace

void CShelvingEQ::CalculateLEQCoeffs(float* p, float* q, float* r, int gain, int step) noexcept {
    const float g = gainOf(gain), c = cornerOf(step);
    // In a boost the gain is 1/(2g) at DC and 1/2 at the top; the high shelf mirrors this.
    finish(p, q, r, gain, c, g * (1.0f + c) + (1.0f - c), g * (1.0f + c) - (1.0f - c));
}

void CShelvingEQ::CalculateHEQCoeffs(float* p, float* q, float* r, int gain, int step) noexcept {
    const float g = gainOf(gain), c = cornerOf(step);
    finish(p, q, r, gain, c, g * (1.0f - c) + (1.0f + c), (1.0f + c) - g * (1.0f - c));
}
