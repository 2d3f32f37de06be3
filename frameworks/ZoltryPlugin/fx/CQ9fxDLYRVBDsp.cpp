#include "fx/CQ9fxDLYRVBDsp.h"

#include <cstring>

#include "fx/CQ9fxModulation.h"
#include "fx/Q9fxDelayParts.h"

namespace velmar::q9app {

namespace {

constexpr tagQ9fxParamSettings kSettings[2][8] = {
    {{0, 500, 250}, {0, 100, 0}, {-99, 99, 50}, {0, 99, 10}, {0, 97, 35}, {0, 100, 0}, {0, 99, 40}, {0, 150, 55}},
    {{0, 500, 250}, {0, 100, 0}, {-99, 99, 50}, {0, 99, 10}, {0, 48, 15}, {0, 100, 0}, {0, 99, 30}, {0, 150, 30}},
};

// What each type brings besides its settings.
struct TypeData {
    float E2, E3;
    float M[4];
    int32_t d[3], D[4], T[4];
    float low[3], high[3]; // b, a', c of the fixed shelving stages
    float tap0;            // pre-delay offset of tap 0 (tap 2 is 0, tap 3 is 353)
    // Reverb time at row 0 and at the last row of the range, seconds; the damping poles
    // of the lines at high-damp step 99.
    float rtFirst, rtLast;
    int rtLastRow;
    float hdLast[4];
};

constexpr TypeData kTypes[2] = {
    {0.46f,
     0.385f,
     {-0.9361111f, -1.0f, -0.9722221f, -0.9780555f},
     {709, 161, 386},
     {3216, 2641, 2000, 1585},
     {919, 754, 571, 453},
     {-0.9316406f, 0.9044838f, 0.4921875f},
     {-0.4023438f, 0.3531075f, 0.5410156f},
     468.0f,
     0.3f,
     9.0f,
     97,
     {0.9f, 0.82f, 0.75f, 0.68f}},
    {0.1865f,
     0.2657f,
     {-1.0f, -1.0f, -1.0f, -1.0f},
     {347, 34, 130},
     {1378, 1204, 1003, 858},
     {49, 160, 424, 642},
     {-0.9316406f, 0.9044838f, 0.4921875f},
     {-0.5527344f, 0.6608963f, 0.3789062f},
     432.0f,
     0.2f,
     4.0f,
     48,
     {0.85f, 0.78f, 0.7f, 0.62f}},
};

constexpr int kRTRows = 98, kHDRows = 100;

struct Tables {
    float rt[2][4 * kRTRows];
    float hd[2][4 * kHDRows];
    tagQ9fxDLYRVBState image[2];

    Tables() {
        for (int t = 0; t < 2; ++t) {
            const TypeData& type = kTypes[t];
            for (int k = 0; k < 4; ++k) {
                for (int r = 0; r < kRTRows; ++r) {
                    const double t60 = type.rtFirst + double(type.rtLast - type.rtFirst) * r / type.rtLastRow;
                    rt[t][r + kRTRows * k] = float(Q9fxReverbLineGain(type.D[k], t60));
                }
                for (int s = 0; s < kHDRows; ++s)
                    hd[t][s + kHDRows * k] = float(Q9fxReverbDampingPole(type.hdLast[k], s));
            }

            tagQ9fxDLYRVBState& im = image[t];
            std::memset(&im, 0, sizeof im);
            im.a[0] = im.a[1] = im.a[2] = -0.7f;
            im.E2 = type.E2;
            im.E3 = type.E3;
            std::memcpy(im.M, type.M, sizeof im.M);
            im.prevOffset = 1;
            for (int k = 0; k < 3; ++k)
                im.d[k] = type.d[k];
            for (int k = 0; k < 4; ++k) {
                im.D[k] = type.D[k];
                im.T[k] = type.T[k];
                im.preMask[k] = CQ9fxDLYRVBDsp::kPreDelay - 1;
                im.apMask[k] = CQ9fxDLYRVBDsp::kAllpass - 1;
                im.fbMask[k] = CQ9fxDLYRVBDsp::kFeedback - 1;
                im.dlyMask[k] = CQ9fxDLYRVBDsp::kDelay - 1;
            }
            im.lowB = type.low[0];
            im.lowA = type.low[1];
            im.lowC = type.low[2];
            im.highB = type.high[0];
            im.highA = type.high[1];
            im.highC = type.high[2];
            im.level[0] = 0.3f;
            im.level[1] = 0.4f;
            im.tap0Gain = 1.0f;
        }
    }
};

const Tables& TheTables() {
    static const Tables tables;
    return tables;
}

int TypeIndex(int type) noexcept {
    return type == 27 ? 1 : 0;
}

} // namespace

const float* CQ9fxDLYRVBDsp::RTTable(int type) noexcept {
    return TheTables().rt[TypeIndex(type)];
}

const float* CQ9fxDLYRVBDsp::HDTable(int type) noexcept {
    return TheTables().hd[TypeIndex(type)];
}

const tagQ9fxDLYRVBState& CQ9fxDLYRVBDsp::InitRamFx(int type) noexcept {
    return TheTables().image[TypeIndex(type)];
}

const tagQ9fxParamSettings* CQ9fxDLYRVBDsp::ParamSettings(int type) noexcept {
    return kSettings[TypeIndex(type)];
}

CQ9fxDLYRVBDsp::CQ9fxDLYRVBDsp(void* memory, long eventCapacity, int type)
    : CQ9fxTwoLevelDsp(memory, eventCapacity, ParamSettings(type), 30.0f, 40.0f), m_iType(type),
      m_pImage(&InitRamFx(type)) {}

void CQ9fxDLYRVBDsp::OnFxChanged() {
    CQ9fxTwoLevelDsp::OnFxChanged();
    if (!m_pRam)
        return;
    tagQ9fxDLYRVBState* st = State();
    std::memcpy(st, m_pImage, sizeof *st);
    st->preRing = PreRing();
    st->apRing = ApRing();
    st->fbRing = FbRing();
    st->delayLine = DelayLine();
    Reset();
}

void CQ9fxDLYRVBDsp::Reset() {
    CQ9fxTwoLevelDsp::Reset();
    if (!m_pRam)
        return;
    std::memset(PreRing(), 0, sizeof(float) * kPreDelay);
    std::memset(ApRing(), 0, sizeof(float) * 4 * kAllpass);
    std::memset(FbRing(), 0, sizeof(float) * 4 * kFeedback);
    std::memset(DelayLine(), 0, sizeof(float) * kDelay);
    tagQ9fxDLYRVBState* st = State();
    st->prevIn = st->prevLow = 0.0f;
    st->zero4[0] = 0;
    st->levelGlide[0] = st->levelGlide[1] = 0.0f;
    st->writeIndex = st->delayIndex = 0;
    st->fill = 0.0f;
}

void CQ9fxDLYRVBDsp::ApplyStep(int id, int s, int o) {
    tagQ9fxDLYRVBState* st = State();
    switch (id) {
    case 20:
        AddEventInt(o, &st->delayTime, Q9fxDelaySamples(s));
        break;
    case 22:
        AddEventFloat(o, &st->feedback, Q9fxDelayFeedback(s));
        break;
    case 23:
        AddEventFloat(o, &st->dampPole, CQ9fxModulation::DampPole(s));
        AddEventFloat(o, &st->dampGain, CQ9fxModulation::DampGain(s));
        break;
    case 24: {
        const float* rt = RTTable(m_iType);
        float f[4];
        for (int k = 0; k < 4; ++k)
            f[k] = -rt[s + kRTRows * k];
        const tagQ9fxDspVector v = Q9fxVector(f);
        AddEvent(o, st->f, &v);
        break;
    }
    case 26: {
        const float* hd = HDTable(m_iType);
        float h[4], e[4];
        for (int k = 0; k < 4; ++k) {
            h[k] = hd[s + kHDRows * k];
            e[k] = (0.998046875f - h[k]) * -0.966796875f;
        }
        const tagQ9fxDspVector vh = Q9fxVector(h), ve = Q9fxVector(e);
        AddEvent(o, st->h, &vh);
        AddEvent(o, st->e, &ve);
        break;
    }
    case 27: {
        const int c = int(float(s) * 31.25f) + 6;
        AddEventInt(o, &st->P0, c + int(kTypes[TypeIndex(m_iType)].tap0));
        AddEventInt(o, &st->P2, c);
        AddEventInt(o, &st->P3, c + 353);
        break;
    }
    default:
        break; // 21 and 25 are stored only
    }
}

void CQ9fxDLYRVBDsp::processReplacingCPP(float** in, float** out, long count, int ch) {
    tagQ9fxDLYRVBState* st = State();
    float* pre = PreRing();
    float* ap = ApRing();
    float* fb = FbRing();
    float* dly = DelayLine();
    constexpr int kPreMask = kPreDelay - 1, kApMask = kAllpass - 1, kFbMask = kFeedback - 1, kDlyMask = kDelay - 1;
    float* inL = in[ch];
    float* inR = in[ch + 1];
    float* outL = out[ch];
    float* outR = out[ch + 1];
    int n = st->writeIndex, j = st->delayIndex;
    for (long i = 0; i < count; ++i) {
        DecodeEvent(i);
        const float xL = FlushInput(inL[i]);
        const float xR = FlushInput(inR[i]);
        float gains[2];
        const float master = NextLevels(st->level, st->levelGlide, gains);
        const float gD = gains[0], gR = gains[1];

        // Reverb: the right input, scaled by its level, through the shelves into the line.
        const float r = gR * xR;
        const float y = st->lowC * (r + st->lowB * st->prevIn) + st->lowA * st->prevLow;
        pre[n & kPreMask] =
            st->highA * pre[(n + st->prevOffset) & kPreMask] + st->highC * (y + st->highB * st->prevLow);
        st->prevIn = r;
        st->prevLow = y;

        float a[3];
        for (int k = 0; k < 3; ++k)
            a[k] = ap[4 * ((n + st->d[k]) & kApMask) + k];
        const float s0 = st->tap0Gain * pre[(n + st->P0) & kPreMask] - st->a[0] * a[0];
        float s1 = -st->a[1] * a[1];
        for (int k = 0; k < 4; ++k)
            s1 += st->M[k] * fb[4 * ((n + st->T[k]) & kFbMask) + k];
        const float s2 = a[0] + st->a[0] * s0 - st->a[2] * a[2];
        float* frame = ap + 4 * (n & kApMask);
        frame[0] = s0;
        frame[1] = s1;
        frame[2] = s2;
        const float u = a[2] + st->a[2] * s2;

        float delayed[4];
        for (int k = 0; k < 4; ++k)
            delayed[k] = fb[4 * ((n + st->D[k]) & kFbMask) + k];
        Q9fxFeedbackLines(u, delayed, fb + 4 * ((n + 1) & kFbMask), st->f, st->e, st->h, fb + 4 * (n & kFbMask));

        // Delay: the left input through the damped feedback line.
        const float t = dly[(j + st->delayTime) & kDlyMask];
        const float v = WriteClamp(Q9fxNextFill(st->fill, *m_pRam) * xL + t * st->feedback * st->dampGain);
        dly[j & kDlyMask] = st->dampPole * dly[(j + 1) & kDlyMask] + st->dampGain * v;

        outL[i] = ClampUnit(xL + gD * (t - xL));
        const float wet = st->E2 * pre[(n + st->P2) & kPreMask] + st->E3 * pre[(n + st->P3) & kPreMask] + s1 * st->a[1] + a[1];
        outR[i] = ClampUnit(xR - gR * xR + master * wet);
        n = (n - 1) & kPreMask;
        j = (j - 1) & kDlyMask;
    }
    st->writeIndex = n;
    st->delayIndex = j;
}

} // namespace velmar::q9app
