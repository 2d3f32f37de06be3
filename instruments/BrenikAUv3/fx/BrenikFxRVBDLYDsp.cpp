/*
 * Treats the two input channels as separate effects: the left one runs through a feedback delay,
 * the right one through a small reverb, and each is blended with its own dry signal. SetParameter
 * turns stored values into gains and tap distances and queues them as events on the state record,
 * which Render dispatches sample by sample. The two types share this code and differ in ranges, a
 * state template, decay and damping tables and tap constants. The state must be placed in memory
 * before parameters are set, because events carry addresses inside it.
 */
#include "BrenikFxRVBDLYDsp.h"

#include "engine/BrenikParameter.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

using velmar::breniklib::CParameter;

const char BrenikFxRVBDLYDsp::sm_aParamName[kNumParams][32] = {
    "Dry/Wet Mix", "Delay Time", "Feedback", "Dry/Wet Mix", "Pre Delay", "Decay Time", "HF Damping"};
const char BrenikFxRVBDLYDsp::sm_aParamLabel[kNumParams][32] = {"", "mS", "", "", "mS", "", ""};

namespace {


// Reverb data that differs between the types: reflection gains r, comb output weights w, then
// all-pass delays d, comb lengths m and comb output taps t in samples, and the second input
// filter.
struct RvbDlyType {
    float r[2];
    float w[4];
    int d[3], m[4], t[4];
    float aH, bH, gH;
};

const RvbDlyType kTypes[2] = {{{0.46f, 0.385f},
                               {-0.934838f, -0.99864f, -0.97089994f, -0.9767254f},
                               {1001, 227, 545},
                               {4539, 3728, 2822, 2237},
                               {1296, 1065, 806, 639},
                               -0.40234375f,
                               0.35310745f,
                               0.5410156f},
                              {{0.1865f, 0.2657f},
                               {-0.79999995f, -0.79999995f, -0.79999995f, -0.79999995f},
                               {490, 48, 184},
                               {1945, 1699, 1416, 1210},
                               {69, 226, 598, 907},
                               -0.5527344f,
                               0.6608963f,
                               0.37890625f}};

// The masks replace a modulo, so the buffer sizes must be powers of two. Delay and pre-delay taps
// start at 1, the shortest distance that reads an already written sample.
BrenikFxRVBDLYRam makeTemplate(int t) {
    const RvbDlyType& y = kTypes[t];
    BrenikFxRVBDLYRam r{};
    r.c[0] = r.c[1] = r.c[2] = -0.7f;
    r.r[0] = y.r[0];
    r.r[1] = y.r[1];
    for (int i = 0; i < 4; ++i) {
        r.w[i] = y.w[i];
        r.m[i] = y.m[i];
        r.t[i] = y.t[i];
        r.maskA[i] = BrenikFxRVBDLYDsp::kSizeA - 1;
        r.maskB[i] = BrenikFxRVBDLYDsp::kSizeB - 1;
        r.maskC[i] = BrenikFxRVBDLYDsp::kSizeC - 1;
    }
    for (int i = 0; i < 3; ++i)
        r.d[i] = y.d[i];
    // Must stay 1, because Render fetches the second filter's previous output from buffer A at
    // this distance.
    r.q = 1;
    r.p1 = r.p2 = r.p3 = 1;
    r.aL = -0.9316406f;
    r.bL = 0.9044838f;
    r.gL = 0.4921875f;
    r.aH = y.aH;
    r.bH = y.bH;
    r.gH = y.gH;
    r.gin = 1.0f;
    r.delay = 1;
    return r;
}

// First and last column for each comb in 1/1024, so -970 is a feedback of about -0.947. Magnitudes
// below 1024 let the comb loops die away.
constexpr int kDecay039[4][2] = {{-180, -970}, {246, 984}, {-350, -1002}, {440, 1014}};
constexpr int kDecay040[4][2] = {{494, 1020}, {-544, -1022}, {-608, -1022}, {660, 1022}};
constexpr int kDamping039[4] = {928, 842, 732, 652};
constexpr int kDamping040[4] = {928, 868, 792, 732};

} // namespace

const int BrenikFx039Dsp::sm_aParamSettings039[kNumParams][3] = {
    {1, 11, 5}, {0, 500, 250}, {-100, 100, 40}, {0, 100, 20}, {0, 150, 150}, {0, 99, 99}, {0, 99, 30}};
const int BrenikFx040Dsp::sm_aParamSettings040[kNumParams][3] = {
    {1, 11, 5}, {0, 500, 250}, {-100, 100, 40}, {0, 100, 40}, {0, 250, 0}, {0, 99, 30}, {0, 99, 30}};
const BrenikFxRVBDLYRam BrenikFx039Dsp::sm_mInitRamFx039 = makeTemplate(0);
const BrenikFxRVBDLYRam BrenikFx040Dsp::sm_mInitRamFx040 = makeTemplate(1);
const BrenikFxREVTable BrenikFx039Dsp::sm_afRTTable039 = BrenikFxREVDsp::MakeDecayTable(kDecay039);
const BrenikFxREVTable BrenikFx040Dsp::sm_afRTTable040 = BrenikFxREVDsp::MakeDecayTable(kDecay040);
const BrenikFxREVTable BrenikFx039Dsp::sm_afHDTable039 = BrenikFxREVDsp::MakeDampingTable(kDamping039);
const BrenikFxREVTable BrenikFx040Dsp::sm_afHDTable040 = BrenikFxREVDsp::MakeDampingTable(kDamping040);

BrenikFx039Dsp::BrenikFx039Dsp(void* ram, int capacity)
    : BrenikFxRVBDLYDsp(ram, capacity, sm_aParamSettings039, &sm_mInitRamFx039,
                        TypeConstants{100.0f, 1500.0f, 1132.0f, 0.0f}, &sm_afRTTable039, &sm_afHDTable039) {}
BrenikFx040Dsp::BrenikFx040Dsp(void* ram, int capacity)
    : BrenikFxRVBDLYDsp(ram, capacity, sm_aParamSettings040, &sm_mInitRamFx040,
                        TypeConstants{100.0f, 1500.0f, 1385.0f, 0.0f}, &sm_afRTTable040, &sm_afHDTable040) {}

BrenikFxRVBDLYDsp::BrenikFxRVBDLYDsp(void* ram, int capacity, const int (*settings)[3],
                                     const BrenikFxRVBDLYRam* init, const TypeConstants& k,
                                     const BrenikFxREVTable* rt, const BrenikFxREVTable* hd)
    : BrenikFxFamilyRamDsp(ram, capacity, kNumParams, settings, sm_aParamName, sm_aParamLabel, k.fDryWet, init),
      m_k(k), m_pRTTable(rt), m_pHDTable(hd) {
    // Comes before InitParameters, since SetParameter needs m_pState as well as the two tables set
    // above.
    PointAtRam();
    InitParameters();
}

void BrenikFxRVBDLYDsp::PointBuffers(unsigned char* after) noexcept {
    // The buffers lie back to back, which lets Reset clear them in one run from pA.
    m_pState->pA = reinterpret_cast<float*>(after);
    m_pState->pB = m_pState->pA + kSizeA;
    m_pState->pC = m_pState->pB + 4 * kSizeB;
    m_pState->pD = m_pState->pC + 4 * kSizeC;
}

void BrenikFxRVBDLYDsp::Reset() {
    BrenikFxDsp::Reset();
    ClearRam(m_pState->pA, kSizeA + 4 * kSizeB + 4 * kSizeC + kSizeD);
    // The filter memories sit outside the buffers. The position n can stay, as every slot of a
    // zeroed ring is alike.
    m_pState->x1 = m_pState->y1 = m_pState->spare[0] = 0.0f;
}

float BrenikFxRVBDLYDsp::SetParameter(int index, float value, int offset) {
    if (index < kFirstParam)
        return BrenikFxDsp::SetParameter(index, value, offset);
    if (!IsOwn(index) && index >= kFirstParam)
        return value;
    int v;
    const float normalised = StoreOwn(index, value, v);
    BrenikFxRVBDLYRam& s = *m_pState;
    switch (index) {
    case 20:
        AddEventFloat(offset, &s.mD, sm_afDryWetMixTable[std::clamp(v - 1, 0, 11)]);
        break;
    case 21:
        // 500 ms gives 22050 + 1 = 22051 samples. The extra sample matters at 0 ms: Render reads D
        // before writing slot n, so distance 0 would return the oldest sample.
        AddEventInt(offset, &s.delay, int(float(v) * 44.1f) + 1);
        break;
    case 22:
        // The factor holds the loop gain within about 0.967 either way, so repeats fade even at
        // 100 or -100.
        AddEventFloat(offset, &s.fbD, 0.966796875f * std::clamp(float(v) * 0.01f, -kMax, kMax));
        break;
    case 23: {
        // Interpolates between table steps: 35 gives 3.5, halfway between entries 3 and 4. At 100,
        // entry 11 is still read, with weight zero, so the table needs twelve entries.
        const float x = float(v) * 0.1f;
        const int i = std::clamp(int(x), 0, 10);
        AddEventFloat(offset, &s.mR,
                      sm_afDryWetMixTable[i] +
                          (x - float(i)) * (sm_afDryWetMixTable[i + 1] - sm_afDryWetMixTable[i]));
        break;
    }
    case 24: {
        // Tap offsets are in hundredths of a millisecond: 1500 becomes 662 samples. All three taps
        // shift together, which keeps the reflections' spacing from the reverb input.
        const int d = int(float(v) * 44.1f);
        AddEventInt(offset, &s.p1, d + int(m_k.o1 * 0.441f + 1.0f));
        AddEventInt(offset, &s.p2, d + int(m_k.o2 * 0.441f + 1.0f));
        AddEventInt(offset, &s.p3, d + int(m_k.o3 * 0.441f + 1.0f));
        break;
    }
    case 25: {
        // Maps 0..99 to sixteen columns: 30 gives 4920 >> 10 = 4 and 99 gives 15. A value of 100
        // would give 16, past the row.
        const int j = (v * 164) >> 10;
        for (int k = 0; k < 4; ++k)
            AddEventFloat(offset, &s.g[k], m_pRTTable->v[k][j]);
        break;
    }
    default: {
        const int j = (v * 164) >> 10;
        for (int k = 0; k < 4; ++k)
            AddEventFloat(offset, &s.h[k], m_pHDTable->v[k][j]);
        // Input gain falls as damping rises, so the filter's low-frequency gain k / (1 - h) stays
        // about constant and damping mainly shortens the highs.
        for (int k = 0; k < 4; ++k)
            AddEventFloat(offset, &s.k[k], (kMax - m_pHDTable->v[k][j]) * -0.966796875f);
        break;
    }
    }
    return normalised;
}

void BrenikFxRVBDLYDsp::GetParameterName(int index, char* text) {
    if (!text)
        return;
    if (index >= 3 && index <= 6)
        return CopyText(text, "(Reserved)");
    BrenikFxFamilyDsp::GetParameterName(index, text);
}

void BrenikFxRVBDLYDsp::GetParameterDisplay(int index, char* text, float value) {
    if (index < kFirstParam)
        return BrenikFxDsp::GetParameterDisplay(index, text, value);
    if (!text)
        return;
    if (!IsOwn(index) && index >= kFirstParam) {
        text[0] = '\0';
        return;
    }
    const int v = QuantizeParameter(index, value);
    if (index == 20 || index == 23) {
        // Shown as dry/wet parts: a delay mix of 5 reads "6/4", a reverb mix of 20 reads "80/20".
        const int lo = index == 20 ? 1 : 0, hi = index == 20 ? 11 : 100;
        if (v == lo)
            CopyText(text, "DRY");
        else if (v == hi)
            CopyText(text, "WET");
        else
            std::snprintf(text, 32, "%d/%d", hi - v, v - lo);
    } else {
        LongToString(v, text);
    }
}

template <bool Adding>
void BrenikFxRVBDLYDsp::Render(float** in, float** out, int count, int channel) noexcept {
    BrenikFxRVBDLYRam& s = *m_pState;
    float* inL = in[channel];
    float* inR = in[channel + 1];
    float* outL = out[channel];
    float* outR = out[channel + 1];
    float* A = s.pA;
    float* B = s.pB;
    float* C = s.pC;
    float* D = s.pD;
    const uint32_t mA = uint32_t(s.maskA[0]), mB = uint32_t(s.maskB[0]), mC = uint32_t(s.maskC[0]);
    for (int i = 0; i < count; ++i) {
        DispatchEvents(i);
        const float xL = FlushTiny(inL[i]);
        const float xR = FlushTiny(inR[i]);
        // The position counts down, so n + t is the slot written t samples ago. Unsigned
        // wraparound is harmless under the masks.
        const uint32_t n = s.n--;
        const auto a = [&](int32_t t) { return A[(n + uint32_t(t)) & mA]; };
        const auto b = [&](int lane) { return B[4 * ((n + uint32_t(s.d[lane])) & mB) + uint32_t(lane)]; };
        const auto c = [&](int lane, int32_t t) { return C[4 * ((n + uint32_t(t)) & mC) + uint32_t(lane)]; };

        // Kept before y1 is overwritten, because the second filter needs its previous input.
        const float y1old = s.y1;
        const float y = s.gL * (xR + s.aL * s.x1) + s.bL * s.y1;
        s.x1 = xR;
        s.y1 = y;
        A[n & mA] = s.gH * (y + s.aH * y1old) + s.bH * a(s.q);

        // Comb taps feed the output all-pass in lane 1, while lanes 0 and 2 form the series pair
        // ahead of the combs.
        float sum = 0.0f;
        for (int k = 0; k < 4; ++k)
            sum += s.w[k] * c(k, s.t[k]);
        const float b0 = b(0), b1 = b(1), b2 = b(2);
        const uint32_t fb = 4 * (n & mB);
        const float u0 = s.gin * a(s.p1) - s.c[0] * b0;
        const float uS = sum - s.c[1] * b1;
        B[fb + 0] = u0;
        B[fb + 1] = uS;
        const float ap0 = s.c[0] * u0 + b0;
        const float u2 = ap0 - s.c[2] * b2;
        B[fb + 2] = u2;
        const float ap2 = s.c[2] * u2 + b2;

        const uint32_t fc = 4 * (n & mC);
        for (int k = 0; k < 4; ++k) {
            // c(k, 1) is the lane's previous output, which puts a one-pole low-pass inside each
            // comb loop. Clamping z bounds what recirculates.
            float z = ap2 + s.g[k] * c(k, s.m[k]);
            z = ClampLine(z);
            C[fc + uint32_t(k)] = s.k[k] * z + s.h[k] * c(k, 1);
        }

        const float delayed = D[(uint32_t(s.delay) + n) & (kSizeD - 1)];
        D[n & (kSizeD - 1)] = xL + s.fbD * delayed;

        // Advanced once per sample, so both channels use the same level.
        const float level = AdvanceLevel();
        // Reflections come straight from buffer A, bypassing the combs; the last two terms
        // complete the lane 1 all-pass.
        const float reverb = s.r[0] * a(s.p2) + s.r[1] * a(s.p3) + s.c[1] * uS + b1;
        // A crossfade written as dry plus a scaled difference: at level 0 just the dry signal
        // remains, whatever the mix.
        const float yL = Clamp1(kMax * xL + level * s.mD * (delayed - xL));
        const float yR = Clamp1(kMax * xR + level * s.mR * (reverb - xR));
        Emit<Adding>(outL[i], yL);
        Emit<Adding>(outR[i], yR);
    }
}
