#include "fx/CQ9fxERDsp.h"

#include <cstring>

#include "fx/CQ9fxModulation.h"
#include "fx/Q9fxDelayParts.h"

namespace velmar::q9app {

namespace {

constexpr tagQ9fxParamSettings kSettings[3][8] = {
    {{1, 80, 17}, {0, 200, 30}, {0, 100, 50}, {0, 100, 50}, {0, 100, 50}, {0, 100, 50}, {-12, 12, 0}, {-12, 12, 0}},
    {{1, 80, 20}, {0, 200, 20}, {0, 100, 50}, {0, 100, 50}, {0, 100, 50}, {0, 100, 50}, {-12, 12, 0}, {-12, 12, 0}},
    {{1, 80, 19}, {0, 200, 10}, {0, 100, 50}, {0, 100, 50}, {0, 100, 50}, {0, 100, 50}, {-12, 12, 0}, {-12, 12, 0}},
};

// Tap gains: nearly constant (7), falling and rising again (8), rising (9).
constexpr float kGains[3][CQ9fxERDsp::kTaps] = {
    {0.64935f, -0.64935f, -0.6435f, -0.6435f, 0.6435f, -0.637f, -0.624f, 0.611f, 0.598f,
     -0.585f, 0.572f, 0.559f, -0.546f, 0.559f, 0.572f, -0.585f, 0.598f, 0.611f,
     -0.624f, 0.637f, -0.64935f, -0.6435f, 0.64935f, -0.64935f, 0.64935f},
    {0.64935f, -0.64935f, -0.6435f, 0.6435f, 0.6435f, -0.5785f, 0.52f, 0.4615f, 0.4095f,
     -0.351f, 0.299f, 0.247f, -0.208f, 0.182f, 0.169f, -0.169f, 0.169f, 0.195f,
     -0.221f, 0.26f, -0.325f, -0.4225f, 0.64935f, -0.64935f, 0.64935f},
    {0.0065f, 0.013f, 0.013f, -0.013f, -0.0195f, 0.0195f, -0.0195f, 0.039f, -0.0585f,
     0.078f, 0.0975f, 0.117f, -0.1365f, -0.1625f, 0.182f, -0.2015f, 0.3835f, 0.416f,
     -0.4615f, 0.52f, 0.572f, -0.624f, -0.6435f, 0.64935f, 0.64935f},
};

struct Images {
    tagQ9fxERState image[3];
    Images() {
        for (int t = 0; t < 3; ++t) {
            tagQ9fxERState& im = image[t];
            std::memset(&im, 0, sizeof im);
            const float a[4] = {-0.7f, -0.7f, -0.7124f, -0.7f};
            std::memcpy(im.a, a, sizeof a);
            std::memcpy(im.G, kGains[t], sizeof im.G);
            for (int k = 0; k < 4; ++k) {
                im.tapMask[k] = CQ9fxERDsp::kTapLine - 1;
                im.apMask[k] = CQ9fxERDsp::kAllpass - 1;
            }
        }
    }
};

int TypeIndex(int type) noexcept {
    return type < 7 ? 0 : (type > 9 ? 2 : type - 7);
}

} // namespace

const float CQ9fxERDsp::sm_afPreDelayTable[kTaps] = {0.0f,   0.298f, 0.619f, 1.091f, 1.539f, 1.947f, 2.31f,
                                                     2.715f, 3.354f, 3.798f, 3.912f, 4.4f,   4.878f, 5.381f,
                                                     5.6f,   5.901f, 6.617f, 6.731f, 7.266f, 7.711f, 8.057f,
                                                     8.512f, 8.721f, 9.2f,   9.865f};

const tagQ9fxERState& CQ9fxERDsp::InitRamFx(int type) noexcept {
    static const Images images;
    return images.image[TypeIndex(type)];
}

const tagQ9fxParamSettings* CQ9fxERDsp::ParamSettings(int type) noexcept {
    return kSettings[TypeIndex(type)];
}

CQ9fxERDsp::CQ9fxERDsp(void* memory, long eventCapacity, int type)
    : CQ9fxFamilyDsp(memory, eventCapacity, ParamSettings(type), 40.0f), m_pImage(&InitRamFx(type)) {
    InitParameters();
}

void CQ9fxERDsp::InitParameters() noexcept {
    m_fTime = float(m_pSettings[0].defaultValue);
    m_fPreDelay = float(m_pSettings[1].defaultValue);
}

float CQ9fxERDsp::GetParameterDefault(int id) {
    // The level pair shares the family's default.
    if (id == 4)
        return CQ9fxFamilyDsp::GetParameterDefault(3);
    return CQ9fxFamilyDsp::GetParameterDefault(id);
}

void CQ9fxERDsp::SetRam(tagQ9fxDspRam* ram) {
    CQ9fxFamilyDsp::SetRam(ram);
    InitParameters();
}

void CQ9fxERDsp::OnFxChanged() {
    CQ9fxFamilyDsp::OnFxChanged();
    if (!m_pRam)
        return;
    tagQ9fxERState* st = State();
    std::memcpy(st, m_pImage, sizeof *st);
    st->tapLine = TapLine();
    st->apRing = ApRing();
    Reset();
}

void CQ9fxERDsp::Reset() {
    CQ9fxFamilyDsp::Reset();
    if (!m_pRam)
        return;
    std::memset(TapLine(), 0, sizeof(float) * kTapLine);
    std::memset(ApRing(), 0, sizeof(float) * 4 * kAllpass);
    tagQ9fxERState* st = State();
    st->prevIn = st->prevLow = 0.0f;
    st->writeIndex = 0;
}

int32_t CQ9fxERDsp::TapDelay(int k, float time, float preDelay) noexcept {
    return int32_t(Q9fxClamp((preDelay + time * sm_afPreDelayTable[k]) * 31.25f + 1.0f, 0.0f, 31259.0f));
}

void CQ9fxERDsp::CalcPreDelay(int o) noexcept {
    tagQ9fxERState* st = State();
    for (int i = 0; i < kTaps; ++i)
        AddEventInt(o, &st->T[i], TapDelay(i, m_fTime, m_fPreDelay));
}

void CQ9fxERDsp::ApplyStep(int id, int s, int o) {
    tagQ9fxERState* st = State();
    switch (id) {
    case 20: {
        m_fTime = float(s);
        CalcPreDelay(o);
        const float scale[4] = {8.28125f, 4.3125f, 1.65625f, 1.796875f};
        for (int k = 0; k < 4; ++k)
            AddEventInt(o, &st->d[k], int(float(s) * scale[k]) + 1);
        break;
    }
    case 21:
        m_fPreDelay = float(s);
        CalcPreDelay(o);
        break;
    case 26:
    case 27:
        PostShelfFields(*this, o, id, s, st);
        break;
    default:
        break; // 22 to 25 are stored only
    }
}

void CQ9fxERDsp::processReplacingCPP(float** in, float** out, long count, int ch) {
    tagQ9fxERState* st = State();
    float* line = TapLine();
    float* ap = ApRing();
    constexpr int kLineMask = kTapLine - 1, kApMask = kAllpass - 1;
    float* inL = in[ch];
    float* inR = in[ch + 1];
    float* outL = out[ch];
    float* outR = out[ch + 1];
    int n = st->writeIndex;
    for (long i = 0; i < count; ++i) {
        DecodeEvent(i);
        const float xL = FlushInput(inL[i]);
        const float xR = FlushInput(inR[i]);

        // Mono input through the low and the high shelf into the tap line.
        const float m = (xL + xR) * NextLineGain();
        const float y = st->lowC * (m + st->lowB * st->prevIn) + st->lowA * st->prevLow;
        const float z = st->highC * (y + st->highB * st->prevLow) + st->highA * line[(n + 1) & kLineMask];
        st->prevIn = m;
        st->prevLow = y;
        line[n & kLineMask] = z;

        float r[4];
        for (int k = 0; k < 4; ++k)
            r[k] = ap[4 * ((n + st->d[k]) & kApMask) + k];
        float taps = 0.0f;
        for (int k = 0; k < kTaps; ++k)
            taps += st->G[k] * line[(n + st->T[k]) & kLineMask];
        const float s0 = taps - st->a[0] * r[0];
        const float s1 = r[0] - st->a[1] * r[1] + st->a[0] * s0;
        const float u = r[1] + st->a[1] * s1;
        const float s2 = u - st->a[2] * r[2];
        const float s3 = u - st->a[3] * r[3];
        float* frame = ap + 4 * (n & kApMask);
        frame[0] = s0;
        frame[1] = s1;
        frame[2] = s2;
        frame[3] = s3;

        const float g = NextWetGain();
        outL[i] = MixOutput(xL, r[2] + st->a[2] * s2, g);
        outR[i] = MixOutput(xR, r[3] + st->a[3] * s3, g);
        n = (n - 1) & kLineMask;
    }
    st->writeIndex = n;
}

} // namespace velmar::q9app
