/*
 * Drives a stereo pair through a clipping curve and returns it equalised and widened, one sample
 * at a time. Both processing loops decode the due events, feed the summed inputs to Drive, then
 * mix its direct signal and two taps with the dry input. Drive advances the shelf state, the ring
 * index and the line gain, so it must run exactly once per sample. OnFxChanged lays a type's image
 * over the shared work area with drive and level at 0, and ApplyStep must then post both before
 * anything driven is heard.
 */
#include "fx/CQ9fxDriveDsp.h"

#include <cmath>
#include <cstring>

#include "fx/Q9fxDelayParts.h"

namespace velmar::q9app {

namespace {

// Fields not set here stay 0. The types mirror each other: the overdrive delays left by 200
// samples and right by 83, the distortion the reverse. A tap longer than kRing would wrap to a
// shorter delay, 600 becoming 88.
tagQ9fxDriveState MakeImage(bool distortion) {
    tagQ9fxDriveState im;
    std::memset(&im, 0, sizeof im);
    im.tap[0] = distortion ? 83 : 200;
    im.tap[1] = distortion ? 200 : 83;
    im.mask[0] = im.mask[1] = CQ9fxDriveDsp::kRing - 1;
    im.v = 0.999f;
    im.w = -0.999f;
    im.direct = distortion ? 0.5f : 0.966f;
    im.tapGain[0] = im.tapGain[1] = distortion ? 0.5f : 0.95f;
    // The distortion runs the low shelf alone: its high stage passes what it gets.
    if (distortion)
        im.eq.high.c = 1.0f;
    return im;
}

const tagQ9fxDriveState kOverdriveImage = MakeImage(false);
const tagQ9fxDriveState kDistortionImage = MakeImage(true);

} // namespace

const tagQ9fxParamSettings CQ9fxOVDDsp::sm_aParamSettings021[8] = {
    {0, 100, 0}, {0, 100, 0}, {0, 100, 80}, {0, 100, 15}, {0, 100, 0}, {0, 100, 0}, {-12, 12, 0}, {-12, 12, 0},
};
const tagQ9fxParamSettings CQ9fxDST2Dsp::sm_aParamSettings022[8] = {
    {0, 100, 0}, {0, 100, 0}, {0, 100, 80}, {0, 100, 20}, {0, 100, 0}, {0, 100, 0}, {0, 100, 0}, {-12, 12, 0},
};

// Keeps the image's address, not a copy, so the image must outlive the effect.
CQ9fxDriveDsp::CQ9fxDriveDsp(void* memory, long eventCapacity, const tagQ9fxParamSettings* settings,
                             const tagQ9fxDriveState& image, bool highShelf)
    : CQ9fxFamilyDsp(memory, eventCapacity, settings, 100.0f), m_pImage(&image), m_bHighShelf(highShelf) {}

void CQ9fxDriveDsp::OnFxChanged() {
    CQ9fxFamilyDsp::OnFxChanged();
    if (!m_pRam)
        return;
    // The image covers the state but not the ring behind it, which may hold another type's data
    // until Reset zeroes it.
    std::memcpy(State(), m_pImage, sizeof(tagQ9fxDriveState));
    Reset();
}

void CQ9fxDriveDsp::Reset() {
    CQ9fxFamilyDsp::Reset();
    if (!m_pRam)
        return;
    std::memset(Ring(), 0, sizeof(float) * kRing);
    State()->eqState = {};
    State()->writeIndex = 0;
}

float CQ9fxDriveDsp::Shape(float A, int order) noexcept {
    const float v = 0.999f, w = -0.999f;
    float t = 1.0f + w * std::fabs(v * A);
    for (int k = 1; k < order; k *= 2)
        t *= t;
    const float c = v + w * t;
    return A >= 0.0f ? c : -c;
}

void CQ9fxDriveDsp::ApplyStep(int id, int v, int o) {
    tagQ9fxDriveState* st = State();
    switch (id) {
    case 22: {
        // The fourth power makes the gain run from 1 at step 0 through about 5.05 at 50 to about
        // 15.9 at 100.
        const float d = 1.0f + Q9fxClamp(float(v) * 0.009980468f, -0.998046875f, 0.998046875f);
        AddEventFloat(o, &st->drive, (d * d) * (d * d));
        break;
    }
    case 23:
        AddEventFloat(o, &st->level, Q9fxClamp(float(v) * 0.01f, -0.998046875f, 0.998046875f));
        break;
    case 26:
        // The distortion keeps 26 stored only, its high stage the identity.
        if (m_bHighShelf)
            PostVector(*this, o, &st->eq.high, ShelfCoefficients(true, v, 17));
        break;
    case 27:
        PostVector(*this, o, &st->eq.low, ShelfCoefficients(false, v, 17));
        break;
    default:
        break; // 20, 21, 24 and 25 are stored only
    }
}

// Being defined here rather than in the header, the template can be instantiated in this source
// file alone, now for orders 4 and 16.
template <int Order> CQ9fxDriveDsp::Spread CQ9fxDriveDsp::Drive(float driven) noexcept {
    tagQ9fxDriveState* st = State();
    float* ring = Ring();
    constexpr uint32_t kMask = kRing - 1;
    const float s = Shape(WriteClamp(driven), Order) * st->level;
    const float d = Shelve(st->eq, st->eqState, s) * st->direct;
    const uint32_t w = uint32_t(st->writeIndex);
    // The write index moves down, so adding a tap reaches back in time: a value written at 5 is
    // read 83 calls later from (434 + 83) & 511 = 5.
    const Spread out{d, ring[(w + st->tap[0]) & kMask], ring[(w + st->tap[1]) & kMask]};
    // The line gain scales what enters the ring and leaves the direct signal alone, so after a
    // reset the taps fade in.
    ring[w & kMask] = NextLineGain() * d;
    st->writeIndex = int32_t((w - 1) & kMask);
    return out;
}

CQ9fxOVDDsp::CQ9fxOVDDsp(void* memory, long eventCapacity)
    : CQ9fxDriveDsp(memory, eventCapacity, sm_aParamSettings021, kOverdriveImage, true) {}

void CQ9fxOVDDsp::processReplacingCPP(float** in, float** out, long count, int ch) {
    tagQ9fxDriveState* st = State();
    for (long i = 0; i < count; ++i) {
        DecodeEvent(i);
        const float xL = FlushInput(in[ch][i]);
        const float xR = FlushInput(in[ch + 1][i]);
        const Spread s = Drive<4>(st->v * st->drive * (xL + xR));
        const float L = WriteClamp(st->tapGain[0] * s.left + s.direct);
        const float R = WriteClamp(st->tapGain[1] * s.right + s.direct);
        // The wet gain scales the whole difference from the dry input, taps included, so a type
        // change needs no extra fade here.
        const float g = NextWetGain();
        out[ch][i] = WriteClamp(xL + g * (L - xL));
        out[ch + 1][i] = WriteClamp(xR + g * (R - xR));
    }
}

CQ9fxDST2Dsp::CQ9fxDST2Dsp(void* memory, long eventCapacity)
    : CQ9fxDriveDsp(memory, eventCapacity, sm_aParamSettings022, kDistortionImage, false) {}

float CQ9fxDST2Dsp::GetParameterDefault(int id) {
    return CQ9fxDriveDsp::GetParameterDefault(id == 4 ? 3 : id);
}

// The wet level drives the curve; the dry part falls as it rises.
void CQ9fxDST2Dsp::processReplacingCPP(float** in, float** out, long count, int ch) {
    tagQ9fxDriveState* st = State();
    for (long i = 0; i < count; ++i) {
        DecodeEvent(i);
        const float xL = FlushInput(in[ch][i]);
        const float xR = FlushInput(in[ch + 1][i]);
        // This must come before DryOutFade, which reads the wet gain stored by this step.
        const float g = NextWetGain();
        const Spread s = Drive<16>(g * st->drive * (xL + xR));
        // The taps still carry what was driven before a type change: they fade with it.
        const float fade = DryOutFade();
        const float L = fade * WriteClamp(st->tapGain[0] * (s.left + s.direct));
        const float R = fade * WriteClamp(st->tapGain[1] * (s.right + s.direct));
        out[ch][i] = WriteClamp((CQ9fxModulation::kWriteMax - g) * xL + L);
        out[ch + 1][i] = WriteClamp((CQ9fxModulation::kWriteMax - g) * xR + R);
    }
}

} // namespace velmar::q9app
