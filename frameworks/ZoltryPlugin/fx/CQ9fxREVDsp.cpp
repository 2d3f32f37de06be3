/*
 * Runs the reverbs of types 1 to 6. Tables derived once from the type rows hold feedback gains,
 * damping poles and a start image of the work area. The mono sum passes two shelves into a
 * pre-delay line; one tap goes through two all-pass stages into four feedback lines, whose taps
 * are summed into a left and a right all-pass and joined by early taps. A type change copies the
 * image, then sets the rings and resets. Parameter steps supply the remaining coefficients, which
 * the loop rereads for each stretch between events.
 */
#include "fx/CQ9fxREVDsp.h"

#include <cmath>
#include <cstring>
#include <iterator>
#include <map>

#include "fx/CQ9fxModulation.h"
#include "fx/Q9fxDelayParts.h"

namespace velmar::q9app {

namespace {

constexpr float kV1 = 0.8359375f, kU1 = 0.814453125f, kW1 = 0.998046875f;

// Types 1..6 at index 0..5.
const tagQ9fxREVType kTypes[6] = {
    {{{2, 99, 35},
      {0, 100, 50},
      {0, 99, 40},
      {0, 200, 55},
      {0, 99, 46},
      {0, 100, 50},
      {-12, 12, 0},
      {-12, 12, -5}},
     40.0f,
     {469, 0, 354, 446},
     kV1,
     kU1,
     kW1,
     {-0.8032f, -0.6965f, -0.725f, -0.7f},
     {-0.9361111f, -1.0f, -0.9722221f, -0.6944444f},
     {-0.9355555f, -0.9955555f, -0.9888889f, -0.6944444f},
     {646, 732, 1013, 1123},
     {4595, 4026, 3774, 1975},
     {1037, 1515, 1041, 746},
     {746, 1854, 823, 1562},
     0.2f,
     9.71f,
     {0.957f, 0.85f, 0.74f, 0.627f}},
    {{{0, 97, 28},
      {0, 100, 50},
      {0, 99, 40},
      {0, 200, 30},
      {0, 99, 46},
      {0, 100, 50},
      {-12, 12, 0},
      {-12, 12, -3}},
     40.0f,
     {1384, 0, 132, 199},
     kV1,
     kU1,
     kW1,
     {-0.7f, -0.7f, -0.68f, -0.71f},
     {-0.7401685f, -0.8865169f, -0.8337078f, -0.9306179f},
     {-0.9460675f, -0.7022472f, -1.0f, -0.7022472f},
     {816, 1936, 1346, 1205},
     {3976, 3457, 3550, 3211},
     {953, 764, 2241, 487},
     {919, 1020, 615, 1822},
     0.3f,
     9.0f,
     {0.9f, 0.82f, 0.75f, 0.68f}},
    {{{0, 97, 38},
      {100, 100, 50},
      {0, 99, 40},
      {0, 200, 120},
      {0, 99, 46},
      {0, 100, 50},
      {-12, 12, -2},
      {-12, 12, 0}},
     40.0f,
     {0, 0, 0, 0},
     kV1,
     kU1,
     kW1,
     {-0.83f, -0.6965f, -0.7f, -0.71f},
     {-0.7401685f, -0.8865169f, -0.8337078f, -0.9306179f},
     {-0.9460675f, -0.7022472f, -1.0f, -0.7022472f},
     {1866, 2686, 1562, 1488},
     {5514, 2112, 4923, 2536},
     {953, 1113, 2241, 746},
     {919, 764, 615, 473},
     0.3f,
     10.5f,
     {0.93f, 0.7f, 0.88f, 0.72f}},
    {{{0, 97, 5},
      {100, 100, 50},
      {0, 99, 10},
      {0, 200, 22},
      {0, 99, 76},
      {0, 100, 50},
      {-12, 12, 0},
      {-12, 12, 1}},
     60.0f,
     {94, 0, 40, 74},
     0.8203125f,
     0.998046875f,
     0.96484375f,
     {-0.65f, -0.65f, -0.77f, -0.737f},
     {0.6413793f, -0.6931034f, -0.2764138f, -0.3122759f},
     {-0.3671724f, -0.3122759f, -0.6931034f, 1.0f},
     {336, 104, 164, 190},
     {2146, 1339, 1139, 893},
     {426, 697, 624, 375},
     {919, 375, 663, 516},
     0.15f,
     4.5f,
     {0.8f, 0.72f, 0.66f, 0.6f}},
    {{{0, 97, 15},
      {100, 100, 50},
      {0, 99, 30},
      {0, 200, 30},
      {0, 99, 76},
      {0, 100, 50},
      {-12, 12, 4},
      {-12, 12, 2}},
     40.0f,
     {94, 0, 19, 41},
     0.998046875f,
     0.962890625f,
     0.884765625f,
     {-0.65f, -0.65f, -0.75f, -0.715f},
     {-1.0f, -0.633f, -0.7125f, -0.778f},
     {-0.775f, -0.7175f, -0.5f, -0.6655f},
     {220, 187, 107, 124},
     {1625, 885, 745, 1401},
     {504, 697, 624, 439},
     {439, 673, 650, 919},
     0.15f,
     4.0f,
     {0.78f, 0.65f, 0.6f, 0.74f}},
    {{{0, 97, 20},
      {100, 100, 50},
      {0, 99, 20},
      {0, 200, 20},
      {0, 99, 60},
      {0, 100, 50},
      {-12, 12, 0},
      {-12, 12, 3}},
     40.0f,
     {312, 0, 156, 250},
     0.9140625f,
     0.9140625f,
     0.998046875f,
     {-0.7f, -0.7f, -0.7f, -0.712f},
     {-1.0f, -1.0f, -1.0f, -1.0f},
     {-1.0f, -1.0f, -1.0f, -1.0f},
     {562, 323, 51, 46},
     {1838, 1526, 1241, 956},
     {73, 183, 315, 441},
     {21, 120, 270, 399},
     0.2f,
     5.0f,
     {0.85f, 0.78f, 0.7f, 0.62f}},
};

// Sign of each feedback column of the reverb-time table.
constexpr float kRTSign[6][4] = {{-1, 1, -1, 1}, {-1, 1, -1, 1}, {-1, 1, -1, 1},
                                 {1, 1, 1, -1},  {1, -1, -1, 1}, {1, -1, 1, -1}};

using Anchors = std::map<int, double>;

// Scales a column so that it passes through the anchor rows, the scale moving linearly
// between them: the curve keeps its shape (and its rise) between fixed points.
void FitAnchors(double* column, int rows, const Anchors& anchors) {
    if (anchors.empty())
        return;
    std::map<int, double> ratio;
    // The scales are all taken before any row changes, as the loop below works in place. An
    // anchored row must not be 0 in the column, since it is the divisor.
    for (const auto& [row, value] : anchors)
        ratio[row] = value / column[row];
    for (int r = 0; r < rows; ++r) {
        auto hi = ratio.lower_bound(r);
        double k;
        // Rows after the last anchor take its scale and rows before the first take the first
        // one's, so nothing is extrapolated.
        if (hi == ratio.end())
            k = std::prev(hi)->second;
        else if (hi->first == r || hi == ratio.begin())
            k = hi->second;
        else {
            auto lo = std::prev(hi);
            // With anchors at rows 3 and 97, row 50 lies 47 of 94 rows along and gets the mean of
            // the two scales.
            k = lo->second +
                (hi->second - lo->second) * double(r - lo->first) / double(hi->first - lo->first);
        }
        column[r] *= k;
    }
}

struct Tables {
    float rt[6][4 * CQ9fxREVDsp::kRTRows];
    float hd[6][4 * CQ9fxREVDsp::kHDRows];
    tagQ9fxREVState image[6];

    Tables() {
        for (int t = 0; t < 6; ++t) {
            const tagQ9fxREVType& type = kTypes[t];
            for (int k = 0; k < 4; ++k) {
                // Feedback gain of line k for a decay of 60 dB in the row's reverb time,
                // divided by the damping stage's own gain.
                double col[CQ9fxREVDsp::kRTRows];
                for (int r = 0; r < CQ9fxREVDsp::kRTRows; ++r) {
                    // Row 0 gets rtFirst and row 97 gets rtLast, with even steps between: 0.2 s to
                    // 9.71 s puts the rows about 0.098 s apart.
                    const double t60 = type.rtFirst + (type.rtLast - type.rtFirst) * r / 97.0;
                    col[r] = Q9fxReverbLineGain(type.D[k], t60);
                }
                if (t == 0 && k == 0)
                    FitAnchors(col, CQ9fxREVDsp::kRTRows,
                               {{0, 0.0059}, {1, 0.0332}, {2, 0.0801}, {3, 0.1348}, {97, 0.9316}});
                if (t == 0 && k == 3)
                    FitAnchors(col, CQ9fxREVDsp::kRTRows, {{0, 0.1152}, {97, 0.9883}});
                for (int r = 0; r < CQ9fxREVDsp::kRTRows; ++r)
                    rt[t][r + CQ9fxREVDsp::kRTRows * k] = float(kRTSign[t][k] * col[r]);

                // Damping pole of line k: 0 at row 0, rising a little faster than linearly.
                double hcol[CQ9fxREVDsp::kHDRows];
                for (int s = 0; s < CQ9fxREVDsp::kHDRows; ++s)
                    hcol[s] = Q9fxReverbDampingPole(type.hdLast[k], s);
                // Starting at hcol + 1 leaves out row 0, whose pole of 0 cannot be scaled to
                // another value, and shifts the anchors: 0 stands for row 1 and 98 for row 99.
                if (t == 0 && k == 0)
                    FitAnchors(hcol + 1, CQ9fxREVDsp::kHDRows - 1, {{0, 0.0078}, {1, 0.0176}, {98, 0.957}});
                if (t == 0 && k == 3)
                    FitAnchors(hcol + 1, CQ9fxREVDsp::kHDRows - 1, {{98, 0.627}});
                for (int s = 0; s < CQ9fxREVDsp::kHDRows; ++s)
                    hd[t][s + CQ9fxREVDsp::kHDRows * k] = float(hcol[s]);
            }

            tagQ9fxREVState& im = image[t];
            // What is not set below stays 0 in the image: OnFxChanged fills in the rings, and
            // ApplyStep the feedback, damping, tap and shelf values.
            std::memset(&im, 0, sizeof im);
            for (int k = 0; k < 4; ++k) {
                im.a[k] = type.a[k];
                // Left and right weights alternate: the loop sums the even entries into the left
                // output stage and the odd ones into the right.
                im.M[2 * k] = type.M2[k];
                im.M[2 * k + 1] = type.M3[k];
                im.d[k] = type.d[k];
                im.D[k] = type.D[k];
                im.T2[k] = type.T2[k];
                im.T3[k] = type.T3[k];
                im.preMask[k] = CQ9fxREVDsp::kPreDelay - 1;
                im.apMask[k] = CQ9fxREVDsp::kAllpass - 1;
                im.fbMask[k] = CQ9fxREVDsp::kFeedback - 1;
            }
            im.g1 = im.g1Copy = type.w;
            im.g2 = type.v;
            im.g3 = type.u;
            im.tap0Gain = 1.0f;
        }
    }
};

const Tables& TheTables() {
    static const Tables tables;
    return tables;
}

// Types outside the range take the nearest row: 0 reads type 1 and 9 reads type 6.
int TypeIndex(int type) noexcept {
    return type < 1 ? 0 : (type > 6 ? 5 : type - 1);
}

} // namespace

const float* CQ9fxREVDsp::RTTable(int type) noexcept {
    return TheTables().rt[TypeIndex(type)];
}

const float* CQ9fxREVDsp::HDTable(int type) noexcept {
    return TheTables().hd[TypeIndex(type)];
}

const tagQ9fxREVState& CQ9fxREVDsp::InitRamFx(int type) noexcept {
    return TheTables().image[TypeIndex(type)];
}

const tagQ9fxREVType& CQ9fxREVDsp::TypeData(int type) noexcept {
    return kTypes[TypeIndex(type)];
}

CQ9fxREVDsp::CQ9fxREVDsp(void* memory, long eventCapacity, int type)
    : CQ9fxFamilyDsp(memory, eventCapacity, TypeData(type).settings, TypeData(type).param3Default),
      m_pType(&TypeData(type)), m_pRT(RTTable(type)), m_pHD(HDTable(type)), m_pImage(&InitRamFx(type)) {}

void CQ9fxREVDsp::OnFxChanged() {
    CQ9fxFamilyDsp::OnFxChanged();
    if (!m_pRam)
        return;
    tagQ9fxREVState* st = State();
    // The copy overwrites the ring fields as well, so they have to be filled after it. The shelf
    // coefficients are 0 in the image, and until their steps are posted the pre-delay line
    // receives only zeros and the tail stays silent.
    std::memcpy(st, m_pImage, sizeof *st);
    st->preRing = PreRing();
    st->apRing = ApRing();
    st->fbRing = FbRing();
    Reset();
}

void CQ9fxREVDsp::Reset() {
    CQ9fxFamilyDsp::Reset();
    if (!m_pRam)
        return;
    // Old sound lives in all three rings; the last two hold four interleaved lines, hence the
    // factor 4. The last high-shelf output needs no field of its own, because the loop reads it
    // back from the pre-delay ring.
    std::memset(PreRing(), 0, sizeof(float) * kPreDelay);
    std::memset(ApRing(), 0, sizeof(float) * 4 * kAllpass);
    std::memset(FbRing(), 0, sizeof(float) * 4 * kFeedback);
    tagQ9fxREVState* st = State();
    st->prevIn = st->prevLow = 0.0f;
    st->writeIndex = 0;
}

void CQ9fxREVDsp::ApplyStep(int id, int s, int o) {
    tagQ9fxREVState* st = State();
    switch (id) {
    case 20: {
        // Steps past the table's last row (type 1 allows 98 and 99) read that row.
        const int row = s < 0 ? 0 : (s >= kRTRows ? kRTRows - 1 : s);
        float f[4];
        for (int k = 0; k < 4; ++k)
            f[k] = -m_pRT[row + kRTRows * k];
        const tagQ9fxDspVector v = Q9fxVector(f);
        AddEvent(o, st->f, &v);
        break;
    }
    case 22: {
        const int row = s < 0 ? 0 : (s >= kHDRows ? kHDRows - 1 : s);
        float h[4], e[4];
        for (int k = 0; k < 4; ++k) {
            h[k] = m_pHD[row + kHDRows * k];
            e[k] = (0.998046875f - h[k]) * -0.966796875f;
        }
        const tagQ9fxDspVector vh = Q9fxVector(h), ve = Q9fxVector(e);
        AddEvent(o, st->h, &vh);
        AddEvent(o, st->e, &ve);
        break;
    }
    case 23: {
        // Each step is 31.25 samples, cut to a whole number, plus 6: step 55 gives 1718 + 6 =
        // 1724, and type 1's taps become 2193, 1724, 2078 and 2170. The largest tap, type 2 at
        // step 200, is 6256 + 1384 = 7640, and the pre-delay ring has to be longer than that.
        const int c = int(float(s) * 31.25f) + 6;
        int32_t p[4];
        for (int k = 0; k < 4; ++k)
            p[k] = c + int(m_pType->tapOffset[k]);
        const tagQ9fxDspVector v = Q9fxVector(p);
        AddEvent(o, st->P, &v);
        break;
    }
    case 24: {
        const float l = float(s) * 0.01f;
        // One event writes four words from g1 on, so g1, g1Copy, g2 and g3 have to stay adjacent
        // and in this order. At step 46 a w of 0.998 becomes 0.459.
        const float g[4] = {m_pType->w * l, m_pType->w * l, m_pType->v * l, m_pType->u * l};
        const tagQ9fxDspVector v = Q9fxVector(g);
        AddEvent(o, &st->g1, &v);
        break;
    }
    case 26:
    case 27:
        PostShelfFields(*this, o, id, s, st);
        break;
    default:
        break; // 21 and 25 are stored only
    }
}

// The stretches between events run with the coefficients in locals; a wet gain that holds
// is read once per stretch.
void CQ9fxREVDsp::processReplacingCPP(float** in, float** out, long count, int ch) {
    tagQ9fxREVState* st = State();
    float* pre = PreRing();
    float* ap = ApRing();
    float* fb = FbRing();
    constexpr int kPreMask = kPreDelay - 1, kApMask = kAllpass - 1, kFbMask = kFeedback - 1;
    float* inL = in[ch];
    float* inR = in[ch + 1];
    float* outL = out[ch];
    float* outR = out[ch + 1];
    // The index counts down, so n + d is the slot written d samples ago and n + 1 is the latest
    // one.
    int n = st->writeIndex;
    long i = 0;
    while (i < count) {
        // The coefficients are copied after this call, so the locals include the events it has
        // applied and hold until end.
        const long end = DecodeRun(i, count);
        const float lowB = st->lowB, lowA = st->lowA, lowC = st->lowC;
        const float highB = st->highB, highA = st->highA, highC = st->highC;
        const float tap0 = st->tap0Gain, g1 = st->g1, g2 = st->g2, g3 = st->g3;
        float a[4], M[8], f[4], e[4], h[4];
        int32_t d[4], D[4], T2[4], T3[4], P[4];
        for (int k = 0; k < 4; ++k) {
            a[k] = st->a[k];
            f[k] = st->f[k];
            e[k] = st->e[k];
            h[k] = st->h[k];
            d[k] = st->d[k];
            D[k] = st->D[k];
            T2[k] = st->T2[k];
            T3[k] = st->T3[k];
            P[k] = st->P[k];
        }
        for (int k = 0; k < 8; ++k)
            M[k] = st->M[k];
        float prevIn = st->prevIn, prevLow = st->prevLow;
        // What the previous sample wrote into the pre-delay line and the feedback lines,
        // carried in registers rather than read back.
        float zPrev = pre[(n + 1) & kPreMask];
        namespace l4 = velmar::sorvik::plugin::synth::lane4;
        const l4::F4 fv = l4::Load(f), ev = l4::Load(e), hv = l4::Load(h);
        l4::F4 line = l4::Load(fb + 4 * ((n + 1) & kFbMask));

        auto frame = [&](long j, float g) __attribute__((always_inline)) {
            // Both inputs are read before either output is written, so the output buffers may be
            // the input buffers.
            const float xL = FlushInput(inL[j]);
            const float xR = FlushInput(inR[j]);

            // Mono input through the low and the high shelf into the pre-delay line.
            const float m = xL + xR;
            const float y = lowC * (m + lowB * prevIn) + lowA * prevLow;
            const float z = highC * (y + highB * prevLow) + highA * zPrev;
            // These move on only after z is formed, since the high shelf needs the low shelf's
            // previous output and its own.
            prevIn = m;
            prevLow = y;
            zPrev = z;
            pre[n & kPreMask] = z;

            float r[4];
            for (int k = 0; k < 4; ++k)
                r[k] = ap[4 * ((n + d[k]) & kApMask) + k];
            // The line stores the input minus a times the delayed value, and the stage returns the
            // delayed value plus a times what was stored. With a = -0.8032 that is -0.8032 of the
            // input plus 1 - 0.645 = 0.355 of the delayed value, which passes all frequencies at
            // equal level.
            const float s0 = tap0 * pre[(n + P[0]) & kPreMask] - a[0] * r[0];
            const float u0 = r[0] + a[0] * s0;
            const float s1 = u0 - a[1] * r[1];
            const float u1 = r[1] + a[1] * s1;

            float s2 = -a[2] * r[2], s3 = -a[3] * r[3];
            for (int q = 0; q < 4; ++q) {
                // Each line is tapped twice, at T2 for the left and T3 for the right, so the two
                // sides get different echoes from the same four lines.
                s2 += M[2 * q] * fb[4 * ((n + T2[q]) & kFbMask) + q];
                s3 += M[2 * q + 1] * fb[4 * ((n + T3[q]) & kFbMask) + q];
            }
            float* apFrame = ap + 4 * (n & kApMask);
            apFrame[0] = s0;
            apFrame[1] = s1;
            apFrame[2] = s2;
            apFrame[3] = s3;

            // Both sides share this tap at the same gain, and its offset is 0 in every type row;
            // the other two early taps belong to one side each.
            const float early = g1 * pre[(n + P[1]) & kPreMask];
            const float wL = r[2] + a[2] * s2 + early + g2 * pre[(n + P[2]) & kPreMask];
            const float wR = r[3] + a[3] * s3 + early + g3 * pre[(n + P[3]) & kPreMask];
            outL[j] = MixOutput(xL, wL, g);
            outR[j] = MixOutput(xR, wR, g);

            // Feedback lines, clamped before the damping so they cannot run away.
            float delayed[4];
            for (int k = 0; k < 4; ++k)
                delayed[k] = fb[4 * ((n + D[k]) & kFbMask) + k];
            // The previous frame stays in a register.
            line = Q9fxFeedbackLines(u1, l4::Load(delayed), line, fv, ev, hv);
            l4::Store(fb + 4 * (n & kFbMask), line);
            // Masking needs ring lengths that are powers of two. Only the pre-delay mask wraps n,
            // so kPreDelay also has to be a multiple of kAllpass and kFeedback; otherwise
            // positions in those rings would jump at the wrap.
            n = (n - 1) & kPreMask;
        };
        // A held gain is one value for the whole stretch. A moving one advances by a call, so
        // NextWetGain has to run exactly once per frame.
        if (WetGainHolds()) {
            const float g = m_pRam->common.dryOutLevel;
            for (; i < end; ++i)
                frame(i, g);
        } else {
            for (; i < end; ++i)
                frame(i, NextWetGain());
        }
        // The next stretch loads these from the state again, so they are saved per stretch; n
        // stays local and is saved once at the end.
        st->prevIn = prevIn;
        st->prevLow = prevLow;
    }
    st->writeIndex = n;
}

} // namespace velmar::q9app
