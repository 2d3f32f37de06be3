/*
 * Produces a stereo reverberation from the sum of both inputs. The sum passes a low and a high
 * shelf into line A, whose first tap feeds two all-passes in series (lines B 0 and 1) and then
 * four damped feedback combs in parallel (lines C). Weighted comb taps form a left and a right
 * sum, each goes through one more all-pass (lines B 2 and 3), and three further taps of line A add
 * the early reflections. The lines share one position n that counts down by one per frame, so a
 * larger offset means an older sample. A derived constructor must call Plug before use, since
 * SetParameter reads the type's tables and constants.
 */
#include "BrenikFxREVDsp.h"

#include "effects/CShelvingEQ.h"
#include "engine/BrenikParameter.h"
#include "synth/Lane4.h"

#include <algorithm>
#include <cmath>
#include <cstring>

using velmar::breniklib::CParameter;
namespace lane4 = velmar::sorvik::plugin::synth::lane4;

const char BrenikFxREVDsp::sm_aParamName[kNumParams][32] = {"Pre Delay",  "Decay Time", "E/R Level",
                                                            "HF Damping", "Low EQ",     "High EQ"};
const char BrenikFxREVDsp::sm_aParamLabel[kNumParams][32] = {"mS", "", "", "", "dB", "dB"};

namespace {

// One row of constants per effect type. Delays and taps are in samples and are masked when read,
// so they have to be shorter than their line. A value below 4 in d, dc, tL or tR would make Render
// give up its four-frame path.
struct RevType {
    int settings[7]; // pre-delay max, then the defaults of parameters 20..25
    int dryWet;
    // The order here is the order in which the defining macro hands the values to TypeConstants,
    // so the two must change together.
    float offsets[7]; // o0, o2, o3, o1, b2, b3, b0
    float c[4];
    int d[4], dc[4], tL[4], tR[4];
    float wL[4], wR[4];
    int decay[4][2]; // columns 0 and 15, in 1/1024
    // Lane 0 has no entry because it ends at 928 in every type, taken from kDamping001.
    int damping[3];  // lanes 1..3 at column 15, in 1/1024
};

// Row T belongs to effect number T + 1, as set by the macro uses at the end.
const RevType kTypes[9] = {
    {{400, 55, 55, 5, 40, -2, 0},
     30,
     {1500, 1132, 1426, 0, 385, 376, 460},
     {-0.8032f, -0.6965f, -0.725f, -0.7f},
     {912, 1034, 1430, 1585},
     {6485, 5682, 5326, 2787},
     {1463, 2138, 1469, 1053},
     {1053, 2617, 1162, 2205},
     {-0.93349004f, -0.9972f, -0.9695f, -0.6925f},
     {-0.932936f, -0.99276793f, -0.98612f, -0.6925f},
     {{-84, -932}, {114, 948}, {-132, -954}, {356, 1002}},
     {868, 842, 608}},
    {{375, 65, 65, 5, 45, -2, -2},
     30,
     {4431, 424, 638, 0, 385, 376, 460},
     {-0.7f, -0.7f, -0.68f, -0.71f},
     {1152, 2733, 1899, 1700},
     {5611, 4879, 5009, 4532},
     {1345, 1078, 3162, 687},
     {1296, 1439, 867, 2572},
     {-0.7378f, -0.88368f, -0.83103997f, -0.92763996f},
     {-0.94304f, -0.7f, -0.9968f, -0.7f},
     {{-118, -948}, {156, 962}, {-148, -960}, {180, 970}},
     {866, 876, 834}},
    {{190, 170, 70, 5, 40, 0, -2},
     30,
     {0, 8826, 9326, 12356, 385, 376, 460},
     {-0.83f, -0.6965f, -0.7f, -0.71f},
     {2633, 3790, 2205, 2100},
     {7782, 2980, 6948, 3580},
     {1345, 1571, 3162, 1053},
     {1296, 1078, 867, 668},
     {-0.7378f, -0.88368f, -0.83103997f, -0.92763996f},
     {-0.94304f, -0.7f, -0.9968f, -0.7f},
     {{-50, -910}, {330, 1000}, {-70, -924}, {260, 988}},
     {574, 876, 630}},
    {{400, 22, 12, 7, 20, 1, -1},
     45,
     {300, 60, 130, 0, 860, 830, 764},
     {-0.65f, -0.65f, -0.75f, -0.715f},
     {310, 264, 151, 175},
     {2293, 1249, 1052, 1978},
     {711, 984, 880, 620},
     {620, 950, 917, 1296},
     {-1.0f, -0.633f, -0.7125f, -0.778f},
     {-0.775f, -0.7175f, -0.5f, -0.66550004f},
     {{432, 1012}, {-650, -1022}, {-702, -1022}, {488, 1018}},
     {686, 628, 862}},
    {{400, 55, 25, 8, 20, 1, -4},
     35,
     {300, 130, 238, 0, 650, 790, 764},
     {-0.65f, -0.65f, -0.77f, -0.737f},
     {475, 146, 231, 269},
     {3028, 1890, 1608, 1260},
     {602, 984, 880, 529},
     {1296, 529, 935, 728},
     {0.76725f, -0.829125f, -0.33066f, -0.37356f},
     {-0.43923f, -0.37356f, -0.829125f, 0.99825f},
     {{324, 998}, {506, 1020}, {564, 1022}, {-646, -1022}},
     {734, 676, 598}},
    {{400, 25, 40, 8, 30, -1, -1},
     35,
     {1000, 500, 800, 0, 550, 550, 600},
     {0.7f, 0.7f, 0.7f, 0.712f},
     {793, 456, 72, 65},
     {2593, 2154, 1751, 1349},
     {103, 259, 445, 622},
     {29, 169, 381, 564},
     {-0.99f, -0.99f, -0.99f, -0.99f},
     {-0.99f, -0.99f, -0.99f, -0.99f},
     {{384, 1006}, {-456, -1016}, {534, 1022}, {-624, -1022}},
     {846, 762, 670}},
    {{400, 50, 60, 1, 30, -1, -1},
     30,
     {900, 679, 856, 0, 385, 376, 460},
     {-0.6f, -0.6f, -0.5734f, -0.61f},
     {799, 1895, 1317, 1179},
     {3891, 3383, 3474, 3143},
     {932, 717, 2193, 477},
     {899, 998, 601, 1102},
     {-0.65875f, -0.78900003f, -0.742f, -0.82825f},
     {-0.842f, -0.625f, -0.89f, -0.625f},
     {{-230, -982}, {282, 992}, {-272, -990}, {310, 996}},
     {866, 876, 834}},
    {{400, 60, 40, 10, 20, 2, 6},
     20,
     {900, 679, 856, 0, 385, 376, 460},
     {-0.8032f, -0.6965f, -0.725f, -0.7f},
     {547, 620, 858, 951},
     {3891, 3409, 3195, 1672},
     {878, 1283, 882, 631},
     {631, 1570, 697, 1323},
     {-0.84250003f, -0.90000004f, -0.875f, -0.625f},
     {-0.842f, -0.89599997f, -0.89f, -0.625f},
     {{-230, -982}, {278, 990}, {-302, -994}, {550, 1022}},
     {868, 842, 608}},
    {{400, 0, 50, 5, 30, 3, 4},
     20,
     {1000, 679, 856, 0, 385, 376, 460},
     {-0.7364f, -0.7f, -0.7f, -0.71f},
     {264, 484, 440, 654},
     {4015, 2847, 2018, 1431},
     {1477, 1799, 742, 904},
     {2538, 1047, 1276, 526},
     {-0.75f, -0.75f, -0.75f, -0.75f},
     {-0.75f, -0.75f, -0.75f, -0.75f},
     {{-220, -980}, {348, 1002}, {-480, -1018}, {604, 1022}},
     {782, 658, 554}},
};

// Type 001's rows in full (1/1024); every other table keeps their shape between its own
// first and last columns (the rows of 001 itself come out unchanged).
const int kDecay001[4][16] = {
    {-84, -138, -194, -274, -342, -384, -470, -538, -612, -682, -736, -792, -836, -874, -906, -932},
    {114, 178, 240, 324, 394, 434, 520, 586, 654, 720, 770, 822, 862, 896, 924, 948},
    {-132, -200, -264, -348, -420, -460, -544, -608, -674, -736, -786, -834, -872, -904, -932, -954},
    {356, 442, 512, 592, 652, 684, 746, 792, 836, 876, 906, 934, 956, 976, 990, 1002}};
// Column 0 is zero in every lane, which switches the damping's feedback off.
const int kDamping001[4][16] = {{0, 62, 124, 186, 248, 310, 372, 434, 496, 556, 618, 680, 742, 804, 866, 928},
                                {0, 58, 116, 174, 232, 290, 348, 406, 464, 522, 580, 638, 696, 752, 810, 868},
                                {0, 56, 112, 168, 224, 280, 336, 392, 448, 504, 560, 616, 672, 728, 786, 842},
                                {0, 40, 82, 122, 162, 202, 244, 284, 324, 366, 406, 446, 486, 528, 568, 608}};

// A row from `lo` to `hi` following the shape of `shape`: monotone whenever the shape is,
// rounded to even multiples of 1/1024 like the anchor rows above.
void shapedRow(const int* shape, int lo, int hi, float* row) {
    // The span may be negative, as in the falling decay rows, and f still runs from 0 to 1. A
    // shape whose first and last columns are equal would divide by zero.
    const double span = double(shape[15] - shape[0]);
    for (int j = 0; j < 16; ++j) {
        const double f = double(shape[j] - shape[0]) / span;
        // The end columns are taken as given, without rounding. For effect 003, row 0 and column
        // 1, f = 54 / 848 and -50 + f * -860 is about -104.8, which rounds to -104 and is stored
        // as -104 / 1024.
        const long v = j == 0 ? lo : j == 15 ? hi : 2 * std::lround((lo + f * (hi - lo)) / 2.0);
        row[j] = float(v) / 1024.0f;
    }
}

BrenikFxREVTable makeDecay(int t) {
    const int(&d)[4][2] = kTypes[t].decay;
    return BrenikFxREVDsp::MakeDecayTable(d);
}

BrenikFxREVTable makeDamping(int t) {
    const int* h = kTypes[t].damping;
    const int ends[4] = {kDamping001[0][15], h[0], h[1], h[2]};
    return BrenikFxREVDsp::MakeDampingTable(ends);
}

// Builds the start record of a type. The line pointers stay null, because the buffers belong to
// the instance, and PointBuffers fills them in.
BrenikFxREVRam makeTemplate(int t) {
    const RevType& y = kTypes[t];
    BrenikFxREVRam r{};
    for (int i = 0; i < 4; ++i) {
        r.c[i] = y.c[i];
        // Left and right weights alternate in w; Render takes them apart again into wL and wR.
        r.w[2 * i] = y.wL[i];
        r.w[2 * i + 1] = y.wR[i];
        r.d[i] = y.d[i];
        r.dc[i] = y.dc[i];
        r.tL[i] = y.tL[i];
        r.tR[i] = y.tR[i];
        // Masking with size - 1 wraps a position correctly if the size is a power of two.
        r.maskA[i] = BrenikFxREVDsp::kSizeA - 1;
        r.maskB[i] = BrenikFxREVDsp::kSizeB - 1;
        r.maskC[i] = BrenikFxREVDsp::kSizeC - 1;
        // One sample is the shortest distance to a frame that has already been written. Parameter
        // 20 replaces it with the real tap positions.
        r.p[i] = 1;
    }
    r.gL = r.gH = 0.5f;
    r.gin = 1.0f;
    return r;
}

struct Settings {
    int v[6][3];
};

// Gives minimum, maximum and default for each of the six parameters. The pre-delay is the one
// whose upper limit depends on the type.
Settings makeSettings(int t) {
    const int* s = kTypes[t].settings;
    return Settings{
        {{0, s[0], s[1]}, {0, 99, s[2]}, {1, 10, s[3]}, {0, 99, s[4]}, {-12, 12, s[5]}, {-12, 12, s[6]}}};
}

} // namespace

// The bounds are the values of columns 0 and 15 in 1/1024, and each row borrows its curve from the
// same lane of effect 001.
BrenikFxREVTable BrenikFxREVDsp::MakeDecayTable(const int (&bounds)[4][2]) {
    BrenikFxREVTable table{};
    for (int k = 0; k < 4; ++k)
        shapedRow(kDecay001[k], bounds[k][0], bounds[k][1], table.v[k]);
    return table;
}

// Takes a last column per lane, as the first is fixed at 0.
BrenikFxREVTable BrenikFxREVDsp::MakeDampingTable(const int (&ends)[4]) {
    BrenikFxREVTable table{};
    for (int k = 0; k < 4; ++k)
        shapedRow(kDamping001[k], 0, ends[k], table.v[k]);
    return table;
}

BrenikFxREVDsp::BrenikFxREVDsp(void* ram, int capacity)
    : BrenikFxFamilyRamDsp(ram, capacity, kNumParams, nullptr, sm_aParamName, sm_aParamLabel, 100.0f,
                           nullptr) {
    // The base gets neither settings nor a template here, and InitParameters is not called yet:
    // the table pointers are still unset, and SetParameter would read through them.
    PointAtRam();
}

void BrenikFxREVDsp::Plug(const int (*settings)[3], const BrenikFxREVRam* init, const BrenikFxREVTable* rt,
                          const BrenikFxREVTable* hd, const TypeConstants& k) {
    SetTypeData(settings, k.fDryWet);
    // The template and both tables are kept by pointer and must outlive the object; the type
    // definitions below pass static data.
    m_pInitRam = init;
    m_pRTTable = rt;
    m_pHDTable = hd;
    m_k = k;
    // Comes last because the parameter handlers need everything stored above.
    InitParameters();
}

void BrenikFxREVDsp::PointBuffers(unsigned char* after) noexcept {
    // The lines lie end to end as A, four lanes of B and four lanes of C, so Reset and
    // SignalAtRest can treat them as a single block of floats.
    float* a = reinterpret_cast<float*>(after);
    m_pState->pA = a;
    m_pState->pB = a + kSizeA;
    m_pState->pC = a + kSizeA + 4 * kSizeB;
}

void BrenikFxREVDsp::Reset() {
    BrenikFxDsp::Reset();
    ClearRam(m_pState->pA, kSizeA + 4 * kSizeB + 4 * kSizeC);
    // The position n needs no reset here, since it makes no difference where reading goes on in
    // lines that are all zero.
    m_pState->x1 = m_pState->y1 = 0.0f;
    m_pState->spare[0] = m_pState->spare[1] = 0.0f;
}

float BrenikFxREVDsp::SetParameter(int index, float value, int offset) {
    if (index < kFirstParam)
        return BrenikFxDsp::SetParameter(index, value, offset);
    if (!IsOwn(index) && index >= kFirstParam)
        return value;
    int v;
    const float normalised = StoreOwn(index, value, v);
    BrenikFxREVRam& s = *m_pState;
    switch (index) {
    case 20: {
        // Milliseconds to samples at 44.1 kHz, so 55 gives 2425.
        const int d = int(float(v) * 44.1f);
        // Offsets count hundredths of a millisecond, or 0.441 samples. An offset of 1500 gives
        // int(661.5 + 1) = 662, and the added 1 keeps a tap behind the frame being written even
        // with no pre-delay.
        const float offsets[4] = {m_k.o0, m_k.o1, m_k.o2, m_k.o3};
        for (int i = 0; i < 4; ++i)
            AddEventInt(offset, &s.p[i], d + int(offsets[i] * 0.441f + 1.0f));
        break;
    }
    case 21: {
        // Maps 0..99 to the 16 columns without a division: 55 * 164 >> 10 is 8, and 99 * 164 >> 10
        // is 15.
        const int j = (v * 164) >> 10;
        for (int k = 0; k < 4; ++k)
            AddEventFloat(offset, &s.g[k], m_pRTTable->v[k][j]);
        break;
    }
    case 22: {
        const float level = sm_afV10Table[v];
        // The constants are in thousandths and map 0..1000 to a gain from 1/512 to 1; 460 gives
        // about 0.461 before the level. The first two gains are equal, and Render uses r[0] for
        // the tap that both sides share.
        const float r0 = level * 0.001f * (m_k.b0 * 511.0f + 1000.0f) / 512.0f;
        AddEventFloat(offset, &s.r[0], r0);
        AddEventFloat(offset, &s.r[1], r0);
        AddEventFloat(offset, &s.r[2], level * 0.001f * (m_k.b2 * 511.0f + 1000.0f) / 512.0f);
        AddEventFloat(offset, &s.r[3], level * 0.001f * (m_k.b3 * 511.0f + 1000.0f) / 512.0f);
        break;
    }
    case 23: {
        const int j = (v * 164) >> 10;
        for (int k = 0; k < 4; ++k)
            AddEventFloat(offset, &s.h[k], m_pHDTable->v[k][j]);
        // The filter's input gain falls as its feedback h rises, which offsets the gain that the
        // feedback would build up. It is negative, so a comb's loop has the opposite sign to its
        // g.
        for (int k = 0; k < 4; ++k)
            AddEventFloat(offset, &s.k[k], (kMax - m_pHDTable->v[k][j]) * -0.966796875f);
        break;
    }
    case 24:
    case 25: {
        float p, q, r;
        if (index == 24)
            CShelvingEQ::CalculateLEQCoeffs(&p, &q, &r, v, 17);
        else
            CShelvingEQ::CalculateHEQCoeffs(&p, &q, &r, v, 17);
        // The shelf's three results become the weight of its previous input, its feedback and its
        // overall gain. The feedback is scaled down to leave a margin below the computed value.
        AddEventFloat(offset, index == 24 ? &s.aL : &s.aH, q);
        AddEventFloat(offset, index == 24 ? &s.bL : &s.bH, p * -0.966796875f);
        AddEventFloat(offset, index == 24 ? &s.gL : &s.gH, r + 1.0f);
        break;
    }
    default:
        break;
    }
    return normalised;
}

bool BrenikFxREVDsp::SignalAtRest() const noexcept {
    const BrenikFxREVRam& s = *m_pState;
    // The high shelf and the damping filters need no test of their own, because their last outputs
    // are the newest samples in lines A and C.
    return s.x1 == 0.0f && s.y1 == 0.0f && AllZero(s.pA, size_t(kSizeA + 4 * kSizeB + 4 * kSizeC));
}

// Stands in for Render while SignalAtRest holds and the input is silent. The lines stay zero, so
// what remains is to run the events, the level and the line position exactly as far as Render
// would.
void BrenikFxREVDsp::Rest(float** in, int count, int channel) noexcept {
    BrenikFxREVRam& s = *m_pState;
    // The input is silence (+-0), which flushing leaves +0.
    std::fill_n(in[channel], count, 0.0f);
    std::fill_n(in[channel + 1], count, 0.0f);
    for (int i = 0; i < count; ++i) {
        DispatchEvents(i);
        --s.n;
        const float level = Common().afLevel[0];
        // A level that no longer moves and no event to come: the other samples only advance
        // the line.
        if (std::bit_cast<uint32_t>(AdvanceLevel()) == std::bit_cast<uint32_t>(level) && !EventsPending()) {
            // This frame has already taken its step, so the rest is count - 1 - i: leaving at i =
            // 0 with 64 frames subtracts 63 more.
            s.n -= uint32_t(count - 1 - i);
            return;
        }
    }
}

namespace {

// Lines B and C keep each lane's samples on their own, one after the other, so that the
// samples of four frames in a row sit side by side. A vector of four frames holds them in
// memory order: element e is the frame at position base + e, the latest frame first.
inline lane4::F4 Reversed(lane4::F4 v) noexcept {
    return __builtin_shufflevector(v, v, 3, 2, 1, 0);
}

// The groups of four frames (from the first frame of a run, whose line position is n) in
// which a read or write at offset t of a line of mask m would wrap: the one, if any, whose
// four positions n - j - 3 + t .. n - j + t cross position 0.
inline uint64_t WrapGroup(uint32_t n, uint32_t t, uint32_t m, int groups) noexcept {
    // Group g covers positions q - 4g down to q - 4g - 3. With q = 9 the groups are 9..6, 5..2 and
    // then 1, 0, -1, -2, so group 9 >> 2 = 2 wraps. If q & 3 is 3, a group ends exactly on 0 and
    // none wraps.
    const uint32_t q = (n + t) & m;
    return (q & 3u) <= 2u && int(q >> 2) < groups ? uint64_t(1) << (q >> 2) : 0;
}

} // namespace

// Works through runs without events. Within a run a group of four frames takes the vector path, or
// goes through back one frame at a time where a line access would wrap. Both paths do the same
// arithmetic in the same order, so a change to one has to be made in the other.
template <bool Adding> void BrenikFxREVDsp::Render(float** in, float** out, int count, int channel) noexcept {
    BrenikFxREVRam& s = *m_pState;
    BrenikFxDspCommon& common = Common();
    float* const inL = in[channel];
    float* const inR = in[channel + 1];
    float* const outL = out[channel];
    float* const outR = out[channel + 1];
    float* const A = s.pA;
    float* const B = s.pB;
    float* const C = s.pC;
    constexpr uint32_t mA = uint32_t(kSizeA - 1), mB = uint32_t(kSizeB - 1), mC = uint32_t(kSizeC - 1);
    float* const Bl[4] = {B, B + kSizeB, B + 2 * kSizeB, B + 3 * kSizeB};
    float* const Cl[4] = {C, C + kSizeC, C + 2 * kSizeC, C + 3 * kSizeC};
    int i = 0;
    while (i < count) {
        // Due events are applied before the record is copied into locals, so the run sees their
        // values.
        DispatchEvents(i);
        const int end = EventFreeEnd(i, count);
        // Between events the record only changes in the shelf states, the line position and
        // the level: everything else is held in locals, which the line stores cannot alias.
        const uint32_t d[4] = {uint32_t(s.d[0]), uint32_t(s.d[1]), uint32_t(s.d[2]), uint32_t(s.d[3])};
        const uint32_t dc[4] = {uint32_t(s.dc[0]), uint32_t(s.dc[1]), uint32_t(s.dc[2]), uint32_t(s.dc[3])};
        const uint32_t tL[4] = {uint32_t(s.tL[0]), uint32_t(s.tL[1]), uint32_t(s.tL[2]), uint32_t(s.tL[3])};
        const uint32_t tR[4] = {uint32_t(s.tR[0]), uint32_t(s.tR[1]), uint32_t(s.tR[2]), uint32_t(s.tR[3])};
        const uint32_t p[4] = {uint32_t(s.p[0]), uint32_t(s.p[1]), uint32_t(s.p[2]), uint32_t(s.p[3])};
        const float c0 = s.c[0], c1 = s.c[1], c2 = s.c[2], c3 = s.c[3];
        const float r0 = s.r[0], r2 = s.r[2], r3 = s.r[3];
        const float wL[4] = {s.w[0], s.w[2], s.w[4], s.w[6]}, wR[4] = {s.w[1], s.w[3], s.w[5], s.w[7]};
        const float gc[4] = {s.g[0], s.g[1], s.g[2], s.g[3]};
        const lane4::F4 g = lane4::Load(s.g), h = lane4::Load(s.h), k = lane4::Load(s.k);
        const float aL = s.aL, bL = s.bL, aH = s.aH, bH = s.bH, gL = s.gL, gH = s.gH, gin = s.gin;
        const float levelCoeff = common.afLevelCoeff[0], levelTarget = common.afLevelTarget[0];
        float level = common.afLevel[0];
        // A level the recurrence keeps as it is stays for the whole run.
        const bool levelHeld = std::bit_cast<uint32_t>(levelCoeff * level + levelTarget - kBias) ==
                               std::bit_cast<uint32_t>(level);
        float x1 = s.x1, y1 = s.y1;
        uint32_t n = s.n;
        // The high shelf's feedback (the line sample of the frame before) and the combs'
        // damping taps (their row of the frame before).
        float prevA = A[(n + 1) & mA];
        lane4::F4 prevC{Cl[0][(n + 1) & mC], Cl[1][(n + 1) & mC], Cl[2][(n + 1) & mC], Cl[3][(n + 1) & mC]};
        // Four frames at once need every line read at least four frames back.
        bool fourAtOnce = true;
        // With a shorter delay a group would load samples that it is itself about to store. The
        // taps p need no test, because front has written line A for the whole group before it is
        // read.
        for (int l = 0; l < 4; ++l)
            fourAtOnce = fourAtOnce && d[l] >= 4 && dc[l] >= 4 && tL[l] >= 4 && tR[l] >= 4;

        // The shelves and the line A write of one frame, its flushed inputs and its level.
        const auto front = [&](int f, float& xL, float& xR, float& lv) {
            // The flushed value also goes back into the input buffer, from which the four-frame
            // path loads it again.
            xL = FlushTiny(inL[f]);
            xR = FlushTiny(inR[f]);
            const float sum = xL + xR;
            // The high shelf needs the low shelf's previous output, which is about to be
            // overwritten.
            const float y1old = y1;
            const float y = gL * (sum + aL * x1) + bL * y1;
            x1 = sum;
            y1 = y;
            prevA = gH * (y + aH * y1old) + bH * prevA;
            A[n & mA] = prevA;
            // The level moves once per frame, before the frame uses it.
            if (!levelHeld)
                level = levelCoeff * level + levelTarget - kBias;
            lv = level;
        };
        // The rest of one frame at line position m.
        const auto back = [&](int f, uint32_t m, float xL, float xR, float lv) {
            // Positions come from the argument m and not from n, because for a wrapping group
            // front has already run for all four frames.
            const auto a = [&](uint32_t t) { return A[(m + t) & mA]; };
            const auto b = [&](int lane) { return Bl[lane][(m + d[lane]) & mB]; };
            const auto c = [&](int lane, uint32_t t) { return Cl[lane][(m + t) & mC]; };
            const uint32_t fb = m & mB;
            const uint32_t fc = m & mC;
            const float b0 = b(0), b1 = b(1), b2 = b(2), b3 = b(3);
            // An all-pass: the line stores the input minus c times the delayed value, and the
            // output is c times the stored value plus the delayed one. With c = -0.8 and an empty
            // line an input of 1 stores 1 and gives -0.8.
            const float u0 = gin * a(p[0]) - c0 * b0;
            Bl[0][fb] = u0;
            const float ap0 = c0 * u0 + b0;
            const float u1 = ap0 - c1 * b1;
            Bl[1][fb] = u1;
            const float ap1 = c1 * u1 + b1;
            // The taps summed lane after lane, from 0.
            float sl = 0.0f, sr = 0.0f;
            for (int l = 0; l < 4; ++l)
                sl = sl + wL[l] * c(l, tL[l]);
            for (int l = 0; l < 4; ++l)
                sr = sr + wR[l] * c(l, tR[l]);
            // The left and right sums pass an all-pass each, with separate lines and coefficients.
            const float uL = sl - c2 * b2;
            Bl[2][fb] = uL;
            const float oL = b2 + c2 * uL;
            const float uR = sr - c3 * b3;
            Bl[3][fb] = uR;
            const float oR = b3 + c3 * uR;
            const float centre = r0 * a(p[1]);
            const float eL = centre + r2 * a(p[2]);
            const float eR = centre + r3 * a(p[3]);
            // The dry input is subtracted inside the level, so a level of 0 leaves kMax times the
            // input and a higher one replaces it with the reverberation.
            Emit<Adding>(outL[f], Clamp1(lv * (oL + eL - xL) + kMax * xL));
            Emit<Adding>(outR[f], Clamp1(lv * (oR + eR - xR) + kMax * xR));
            // The combs: the damping taps of the four lanes sit side by side.
            const lane4::F4 z = lane4::Clamp(
                lane4::Splat(ap1) + g * lane4::F4{c(0, dc[0]), c(1, dc[1]), c(2, dc[2]), c(3, dc[3])}, -1.0f,
                kLineLimit);
            prevC = k * z + h * prevC;
            for (int l = 0; l < 4; ++l)
                Cl[l][fc] = prevC[l];
        };

        while (i < end) {
            // Up to 64 groups of four frames, with the groups whose line accesses wrap.
            const int piece = std::min(end - i, 256);
            // At most 64 groups, so that one bit per group fits into wraps. A piece of 70 frames
            // has 17 groups and leaves 2 frames for the loop below.
            const int groups = fourAtOnce ? piece / 4 : 0;
            // Offset 0 stands for the stores into B and C. Line A has no such test, since front
            // writes it one frame at a time.
            uint64_t wraps = WrapGroup(n, 0, mB, groups) | WrapGroup(n, 0, mC, groups);
            for (int l = 0; l < 4; ++l)
                wraps |= WrapGroup(n, d[l], mB, groups) | WrapGroup(n, dc[l], mC, groups) |
                         WrapGroup(n, tL[l], mC, groups) | WrapGroup(n, tR[l], mC, groups) |
                         WrapGroup(n, p[l], mA, groups);
            for (int gi = 0; gi < groups; ++gi, i += 4, n -= 4) {
                float xL[4], xR[4], lv[4];
                // The shelves and the level feed back from frame to frame, so they run singly.
                // Position n steps along for the writes to line A and is then restored to the
                // group's first frame.
                for (int f = 0; f < 4; ++f)
                    front(i + f, xL[f], xR[f], lv[f]), --n;
                n += 4;
                if (wraps >> gi & 1u) {
                    // A four-wide access would run past the end of a line here; back masks each
                    // position by itself.
                    for (int f = 0; f < 4; ++f)
                        back(i + f, n - uint32_t(f), xL[f], xR[f], lv[f]);
                    continue;
                }
                // Positions base .. base + 3 hold frames i + 3 .. i.
                const uint32_t base = n - 3u;
                // The mask covers the first of the four positions only, and the other three follow
                // in memory. This relies on wrapping groups having been sorted out above.
                const auto ld = [&](const float* line, uint32_t mask, uint32_t t) {
                    return lane4::Load(line + ((base + t) & mask));
                };
                const uint32_t fb = base & mB, fc = base & mC;
                const lane4::F4 b0 = ld(Bl[0], mB, d[0]), b1 = ld(Bl[1], mB, d[1]);
                const lane4::F4 b2 = ld(Bl[2], mB, d[2]), b3 = ld(Bl[3], mB, d[3]);
                const lane4::F4 u0 = lane4::Splat(gin) * ld(A, mA, p[0]) - lane4::Splat(c0) * b0;
                lane4::Store(Bl[0] + fb, u0);
                const lane4::F4 ap0 = lane4::Splat(c0) * u0 + b0;
                const lane4::F4 u1 = ap0 - lane4::Splat(c1) * b1;
                lane4::Store(Bl[1] + fb, u1);
                const lane4::F4 ap1 = lane4::Splat(c1) * u1 + b1;
                lane4::F4 sl = lane4::Splat(0.0f), sr = lane4::Splat(0.0f);
                for (int l = 0; l < 4; ++l)
                    sl = sl + lane4::Splat(wL[l]) * ld(Cl[l], mC, tL[l]);
                for (int l = 0; l < 4; ++l)
                    sr = sr + lane4::Splat(wR[l]) * ld(Cl[l], mC, tR[l]);
                const lane4::F4 uL = sl - lane4::Splat(c2) * b2;
                lane4::Store(Bl[2] + fb, uL);
                const lane4::F4 oL = b2 + lane4::Splat(c2) * uL;
                const lane4::F4 uR = sr - lane4::Splat(c3) * b3;
                lane4::Store(Bl[3] + fb, uR);
                const lane4::F4 oR = b3 + lane4::Splat(c3) * uR;
                const lane4::F4 centre = lane4::Splat(r0) * ld(A, mA, p[1]);
                const lane4::F4 eL = centre + lane4::Splat(r2) * ld(A, mA, p[2]);
                const lane4::F4 eR = centre + lane4::Splat(r3) * ld(A, mA, p[3]);
                // The flushed inputs are back in their buffers.
                const lane4::F4 vL = Reversed(lane4::Load(inL + i)), vR = Reversed(lane4::Load(inR + i));
                const lane4::F4 vl = levelHeld ? lane4::Splat(level) : Reversed(lane4::Load(lv));
                // Lines hold the newest frame first and the audio buffers the oldest, so the
                // result is turned round before it is stored.
                const lane4::F4 yL =
                    Reversed(lane4::Clamp(vl * (oL + eL - vL) + lane4::Splat(kMax) * vL, -1.0f, 1.0f));
                const lane4::F4 yR =
                    Reversed(lane4::Clamp(vl * (oR + eR - vR) + lane4::Splat(kMax) * vR, -1.0f, 1.0f));
                if constexpr (Adding) {
                    lane4::Store(outL + i, lane4::Load(outL + i) + yL);
                    lane4::Store(outR + i, lane4::Load(outR + i) + yR);
                } else {
                    lane4::Store(outL + i, yL);
                    lane4::Store(outR + i, yR);
                }
                // The combs, lane by lane over the four frames, then frame by frame over the
                // lanes for the damping, which feeds back from one frame to the next.
                lane4::F4 z[4];
                for (int l = 0; l < 4; ++l)
                    z[l] = lane4::Clamp(ap1 + lane4::Splat(gc[l]) * ld(Cl[l], mC, dc[l]), -1.0f, kLineLimit);
                // Before this z[l] holds four frames of lane l; afterwards z[e] holds the four
                // lanes of the frame at base + e.
                lane4::Transpose(z[0], z[1], z[2], z[3]);
                lane4::F4 row[4];
                // Element 3 is the oldest frame, so the damping starts there from the previous
                // group's last row and works down to element 0, the newest.
                row[3] = k * z[3] + h * prevC;
                row[2] = k * z[2] + h * row[3];
                row[1] = k * z[1] + h * row[2];
                row[0] = k * z[0] + h * row[1];
                // Hands the newest row on to the next group or to back.
                prevC = row[0];
                // Turns the rows back into one vector per lane, the layout in which the lines are
                // stored.
                lane4::Transpose(row[0], row[1], row[2], row[3]);
                for (int l = 0; l < 4; ++l)
                    lane4::Store(Cl[l] + fc, row[l]);
            }
            // The frames after the last whole group.
            for (const int last = i + (fourAtOnce ? piece % 4 : piece); i < last; ++i, --n) {
                float xL, xR, lv;
                front(i, xL, xR, lv);
                back(i, n, xL, xR, lv);
            }
        }
        // Written back before the next DispatchEvents. The previous shelf output and comb row are
        // not saved, because the next run reads them from lines A and C at n + 1.
        common.afLevel[0] = level;
        s.x1 = x1;
        s.y1 = y1;
        s.n = n;
    }
}

// Defines one type from row T: its static settings, start record and two tables, and a constructor
// that plugs them in. The constant arrays must stand above these definitions, because the tables
// are computed from them during initialisation.
#define BRENIK_FX_REV_DEFINE(NNN, T)                                                                         \
    const int BrenikFx##NNN##Dsp::sm_aParamSettings##NNN[kNumParams][3] = {                                  \
        {makeSettings(T).v[0][0], makeSettings(T).v[0][1], makeSettings(T).v[0][2]},                         \
        {makeSettings(T).v[1][0], makeSettings(T).v[1][1], makeSettings(T).v[1][2]},                         \
        {makeSettings(T).v[2][0], makeSettings(T).v[2][1], makeSettings(T).v[2][2]},                         \
        {makeSettings(T).v[3][0], makeSettings(T).v[3][1], makeSettings(T).v[3][2]},                         \
        {makeSettings(T).v[4][0], makeSettings(T).v[4][1], makeSettings(T).v[4][2]},                         \
        {makeSettings(T).v[5][0], makeSettings(T).v[5][1], makeSettings(T).v[5][2]}};                        \
    const BrenikFxREVRam BrenikFx##NNN##Dsp::sm_mInitRamFx##NNN = makeTemplate(T);                           \
    const BrenikFxREVTable BrenikFx##NNN##Dsp::sm_afRTTable##NNN = makeDecay(T);                             \
    const BrenikFxREVTable BrenikFx##NNN##Dsp::sm_afHDTable##NNN = makeDamping(T);                           \
    BrenikFx##NNN##Dsp::BrenikFx##NNN##Dsp(void* ram, int capacity) : BrenikFxREVDsp(ram, capacity) {        \
        const RevType& y = kTypes[T];                                                                        \
        Plug(sm_aParamSettings##NNN, &sm_mInitRamFx##NNN, &sm_afRTTable##NNN, &sm_afHDTable##NNN,            \
             TypeConstants{float(y.dryWet), y.offsets[0], y.offsets[1], y.offsets[2], y.offsets[3],          \
                           y.offsets[4], y.offsets[5], y.offsets[6]});                                       \
    }

BRENIK_FX_REV_DEFINE(001, 0)
BRENIK_FX_REV_DEFINE(002, 1)
BRENIK_FX_REV_DEFINE(003, 2)
BRENIK_FX_REV_DEFINE(004, 3)
BRENIK_FX_REV_DEFINE(005, 4)
BRENIK_FX_REV_DEFINE(006, 5)
BRENIK_FX_REV_DEFINE(007, 6)
BRENIK_FX_REV_DEFINE(008, 7)
BRENIK_FX_REV_DEFINE(009, 8)
