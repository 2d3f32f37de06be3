// The distortion core shared by the distortion types and the delay/distortion types: the
// drive that Edge sets, the pre-emphasis in front of the clipper and the polynomial soft
// clipper itself.
#pragma once

#include "BrenikFxDsp.h"

#include <algorithm>
#include <cmath>

struct BrenikFxDrive {
    // Curve of the top ten Edge steps (102..111).
    static constexpr float sm_afCvtL10Table[11] = {0.0f,         0.08203125f,  0.19921875f,  0.30078125f,
                                                   0.400390625f, 0.5f,         0.599609375f, 0.69921875f,
                                                   0.80078125f,  0.900390625f, 0.998046875f};

    // The (negative) drive of Edge step v (1..111): about -1 at 1, -15.9 at 101, -63.5 at 111.
    static float FromEdge(int v) noexcept {
        const int e = v <= 101 ? v - 1 : 100;
        const float u = 1.0f + std::min(float(e) / 100.0f, BrenikFxDsp::kMax);
        const int k = std::clamp(v - e, 1, 11);
        const float a = u * u * (1.0f + sm_afCvtL10Table[k - 1]);
        return -BrenikFxDsp::kMax * (a * a);
    }
    // One-pole pre-emphasis of the all-pass output y with coefficient k.
    static float Emphasis(float y, float k, float& state) noexcept {
        const float p = y + k * (y - 0.966796875f * state);
        state = p;
        return p;
    }
    // Odd soft clipper: offset - (511/512) (511/512 - min(|p| |drive|, 511/512))^4.
    static float Clip(float p, float drive, float offset) noexcept {
        const float d = std::min(std::fabs(p) * std::fabs(drive), BrenikFxDsp::kMax);
        const float r = BrenikFxDsp::kMax - d;
        const float s = offset - BrenikFxDsp::kMax * ((r * r) * (r * r));
        return p >= 0.0f ? s : -s;
    }
    static constexpr float sm_fClipOffset = 0.990234375f;
};
