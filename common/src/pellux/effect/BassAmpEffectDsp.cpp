/*
 * Simulates a bass amplifier and its cabinet on a stereo block, in place: a three-band tone stack,
 * two voicing peaks, a chain of cabinet filters, then presence, volume, a soft clipper and makeup
 * gain. SetParameter() picks table rows, rebuilds the tone filters and sets targets that the audio
 * code approaches sample by sample. Process() skips silence, hands blocks without pending events
 * to a vectorised pipeline, and runs the others one sample at a time. Both routes share the filter
 * states and ramps kept in the object, so their arithmetic has to stay identical, or the sound
 * would change with the route taken.
 */
#include "pellux/effect/BassAmpEffectDsp.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <limits>
#include <numbers>
#include <type_traits>

#include "synth/Lane4.h"

#if defined(__SSE2__)
#include <xmmintrin.h>
#endif

namespace velmar::pellux::effect {

namespace l4 = velmar::sorvik::plugin::synth::lane4;

namespace {
// Shelf, Peak and AllPassPeak take no rate argument, so the coefficients they compute hold for
// this rate alone.
constexpr double kFs = 44100.0;

// One row per amp type. The Cut fields serve a knob below its middle and the Boost fields one at
// or above it. Gains ending in Cut, Boost or db are in decibels, while preGain is a plain factor.
struct AmpModel {
    float preGain, bassF, bassCut, bassBoost, midFCut, midFBoost, midQCut, midQBoost, midCut, midBoost, trebleF,
        trebleCut, trebleBoost, v1f, v1q, v1db, v2f, v2q, v2db;
};
constexpr AmpModel kAmps[8] = {
    {0.75f, 65, -15, 15, 107, 107, 2.7f, 1.5f, -10.4f, 10.6f, 2804, -15, 15, 210, 0.7f, -8.6f, 3000, 1.0f, 1.0f},
    {0.5f, 40, -20, 20, 200, 200, 0.4f, 0.3f, -5, 5, 3000, -15, 13, 250, 2.0f, 0, 500, 2.0f, 0},
    {1.0f, 40, -20, 20, 165, 165, 3.3f, 1.4f, -15, 15, 6000, -10, 14, 280, 1.0f, -15, 15000, 0.3f, 0},
    {1.0f, 40, -13, 13, 125, 125, 1.6f, 0.4f, -10, 6, 4000, -18, 15, 450, 0.4f, -6, 560, 1.0f, -13},
    {0.5f, 35, -14, 20, 200, 170, 2.0f, 0.4f, -18, 11, 3000, -16, 18, 520, 1.5f, 0, 2500, 0.3f, 6},
    {0.8182f, 30, -16, 20, 260, 260, 4.7f, 0.9f, -20, 12, 2200, -30, 15, 520, 1.3f, -11, 2500, 0.3f, 0},
    {0.9167f, 30, -14, 15, 150, 100, 4.8f, 0.6f, -12, 7, 3000, -9, 11, 200, 0.7f, -18, 15000, 0.5f, 0},
    {1.0f, 40, -20, 20, 200, 200, 0.4f, 0.3f, -5, 5, 3000, -15, 13, 250, 1.0f, 0, 500, 1.0f, 0}};
// Applied after the soft clipper, whose result stays within -1 to 1, so the factor itself is the
// largest level this stage can give.
constexpr float kMakeup[6] = {0.5f, 1.75f, 1.0f, 1.0f, 2.2f, 1.1f};
// The row is the model set and the column the cabinet. The gain goes in ahead of the first cabinet
// section.
constexpr float kCabinetGain[2][12] = {
    {0.5561f, 0.414f, 0.6015f, 2.0f, 0.3636f, 0.2954f, 0.3788f, 0.303f, 0.5f, 0.303f, 0.25f, 0.25f},
    {0.3561f, 0.214f, 0.4015f, 0.2954f, 0.3636f, 0.2954f, 0.3788f, 0.303f, 0.5f, 0.303f, 0.25f, 0.25f}};

// The fixed low-pass sets of the cabinets.
constexpr dsp::Biquad kL0[] = {{0.016726017f, 0.033452034f, 0.016726017f, -1.6862011f, 0.78081846f},
                               {0.028963089f, 0.057926178f, 0.028963089f, -1.4599338f, 0.54185534f}};
// A section whose last numerator and denominator terms are 0 is a first-order filter stored in
// biquad form, which lets the whole chain run through one routine.
constexpr dsp::Biquad kL1[] = {{0.16597605f, 0.16597605f, 0, -0.66804647f, 0},
                               {0.029085636f, 0.058171749f, 0.029085636f, -1.4106832f, 0.52702808f},
                               {0.03406477f, 0.068129539f, 0.03406477f, -1.6521564f, 0.78841591f}};
constexpr dsp::Biquad kL2[] = {{0.031215668f, 0.062431812f, 0.031215668f, -1.5337725f, 0.71035624f},
                               {0.051817894f, 0.10363579f, 0.051817894f, -1.2730427f, 0.41960812f}};
constexpr dsp::Biquad kL3[] = {{0.024857521f, 0.049715519f, 0.024857521f, -1.580368f, 0.7989583f},
                               {0.15058565f, 0.15058565f, 0, -0.86300278f, 0},
                               {0.13315964f, 0.26631927f, 0.13315964f, -1.391994f, 0.92463303f}};

// Rows with fewer than five slots are filled with zeros, and a db of 0 tells the constructor to
// skip the slot.
struct Slot {
    float f, q, db;
};
// The peaking slots of each cabinet that are not 0 dB, in order.
constexpr Slot kSlots[12][5] = {
    {{216, 0.3f, 7.2f}, {2737, 9.2f, -12}, {5260, 1.5f, 15}, {15000, 2.0f, -48}, {15000, 0.6f, -32.2f}},
    {{109, 0.9f, 13}, {390, 1.2f, 5}, {5180, 1.9f, 10.3f}, {15000, 1.8f, -43.9f}, {15000, 0.6f, -28.9f}},
    {{148, 0.7f, 8.3f}, {2922, 10.0f, -13}, {8439, 2.4f, 11}, {15000, 1.2f, -42}, {15000, 0.6f, -28}},
    {{60, 0.7f, 9}, {824, 3.0f, -3}, {14323, 0.8f, -47}},
    {{111, 1.5f, 8}, {643, 2.7f, 9}, {693, 8.2f, 6.9f}},
    {{117, 1.5f, 11}, {1813, 1.6f, 4}, {1455, 17.3f, -10.3f}},
    {{910, 4.5f, -12}, {237, 0.5f, 8}, {1455, 3.8f, -5}},
    {{750, 11.0f, -14}, {300, 0.5f, 11}, {2470, 3.3f, -8.4f}},
    {},
    {{140, 0.7f, 10}, {860, 0.7f, 6}, {2583, 5.5f, -10.8f}},
    {{180, 1.0f, 15}, {1140, 1.8f, -8}, {1540, 1.8f, -15.2f}},
    {{71, 1.0f, 13}, {724, 1.6f, 5}, {1342, 13.0f, -25.6f}}};

// First-order shelves: gain G below f (bass) or above it (treble, c = tan(pi/2 - pi f / fs)).
dsp::Biquad Shelf(double f, double db, bool treble) noexcept {
    const double c = treble ? std::tan(std::numbers::pi / 2.0 - std::numbers::pi * f / kFs) : std::tan(std::numbers::pi * f / kFs);
    const double g = std::pow(10.0, db / 20.0);
    dsp::Biquad b;
    // Boost puts the gain in the numerator and cut puts its inverse in the denominator, so a cut
    // of -15 dB is the exact inverse of a boost of +15 dB at the same frequency. For the bass
    // shelf both forms give g at zero frequency and 1 at half the rate.
    if (g >= 1.0) {
        b.b0 = float((1 + c * g) / (1 + c)), b.b1 = float(-(1 - c * g) / (1 + c)), b.a1 = float(-(1 - c) / (1 + c));
    } else {
        b.b0 = float((1 + c) / (1 + c / g)), b.b1 = float(-(1 - c) / (1 + c / g)), b.a1 = float(-(1 - c / g) / (1 + c / g));
    }
    // With c the cotangent the section is the low shelf mirrored about a quarter of the rate: the
    // odd terms change sign, so the gain G lies at the high frequencies.
    if (treble) b.b1 = -b.b1, b.a1 = -b.a1;
    return b;
}

// The peak of the tone stack, the voicing and the cabinets of set 1.
dsp::Biquad Peak(double f, double qf, double db, double q = 1.0) noexcept {
    // At 0 dB the formulas below would give equal numerator and denominator, a filter that changes
    // nothing, so the default section is returned instead.
    if (db == 0.0) return {};
    const double w = 2.0 * std::numbers::pi * f / kFs;
    // The cap lies just under pi / 2, where the tangent runs to infinity and then turns negative.
    // q enters squared: the cabinets of set 1 pass 6, which divides w by 72 * qf instead of 2 * qf
    // and makes their peaks far narrower.
    const double c = std::tan(std::min(w / (2.0 * qf * q), 1.4922565));
    const double g = std::pow(10.0, db / 20.0);
    const double k = g >= 1.0 ? 1.0 / (1.0 + c) : 1.0 / (1.0 + c / g);
    dsp::Biquad b;
    // As in Shelf, a cut is the inverse of the equal boost, which is why c is scaled by g in the
    // numerator for one and by 1 / g in the denominator for the other.
    b.b0 = float(g >= 1.0 ? k * (1 + c * g) : k * (1 + c));
    b.b1 = b.a1 = float(-2.0 * std::cos(w) * k);
    b.b2 = float(g >= 1.0 ? k * (1 - c * g) : k * (1 - c));
    b.a2 = float(g >= 1.0 ? k * (1 - c) : k * (1 - c / g));
    return b;
}

// The cabinet peaks of set 0 (the all-pass based form of the distortion's post equaliser).
dsp::Biquad AllPassPeak(double f, double q, double db) noexcept {
    if (db == 0.0) return {};
    const double w = 2.0 * std::numbers::pi * f / kFs;
    const double s = std::sin(w), co = std::cos(w), a1 = std::pow(10.0, db / 20.0) - 1.0;
    // A cut scales q by its linear gain, which widens it: at -12 dB the factor is about 0.251, so
    // a q of 9.2 becomes about 2.3.
    if (db < 0.0) q *= a1 + 1.0;
    // The section equals 1 + g (1 - z^-2) / (1 - e z^-1 - d z^-2). The added band-pass is zero at
    // both ends of the spectrum and reaches a1 at f, so the total there is the wanted linear gain.
    const double l = s + 2.0 * q, e = 4.0 * q * co / l, d = (s - 2.0 * q) / l, g = a1 * (1.0 + d) / 2.0;
    return {float(1.0 + g), float(-e), float(-(g + d)), float(-e), float(-d)};
}

const char* const kAmpNames[8] = {"Tube Classic", "Solid State", "Vintage B", "Modern", "Punch", "Growl", "Studio", "DI"};
const char* const kCabinetNames[12] = {"1x18 Deep", "1x15 Classic", "2x15 Big", "1x12 Tight", "2x12 Combo", "4x12 Stack",
                                       "1x10 Small", "2x10 Punch", "4x10 Classic", "4x10 Bright", "6x10 Wall", "8x10 Tower"};
} // namespace

const char* BassAmpEffectDsp::AmpName(int type) noexcept { return type >= 0 && type < 8 ? kAmpNames[type] : ""; }
const char* BassAmpEffectDsp::CabinetName(int cabinet) noexcept {
    return cabinet >= 0 && cabinet < 12 ? kCabinetNames[cabinet] : "NONE";
}

// The index is not the id SetParameter() takes: the amp type is index 1 here and id 3 there.
// Values run from 0 to 127 and are truncated, so the last amp name appears only at 127, since 7 *
// 126 / 127 is 6.94.
void BassAmpEffectDsp::ValueText(int index, int v, char* out, size_t size) noexcept {
    const double b = double(v) / 127.0;
    switch (index) {
    case 0: std::snprintf(out, size, "%d", int(b + 0.5)); break;
    case 1: std::snprintf(out, size, "%s", AmpName(int(7 * b))); break;
    case 2: std::snprintf(out, size, "%s", CabinetName(int(11 * b))); break;
    case 6: std::snprintf(out, size, "%d", v); break;
    case 9: std::snprintf(out, size, "%s", b < 0.5 ? "OFF" : "ON"); break;
    case 10: std::snprintf(out, size, "%d", int(4 * b)); break;
    default: std::snprintf(out, size, "%d", int(100 * b)); break;
    }
}

// Any modelSet other than 1 selects set 0. The chains of all cabinets are built here once, so
// changing the cabinet later needs only a new index.
BassAmpEffectDsp::BassAmpEffectDsp(int modelSet) noexcept : set_(modelSet == 1 ? 1 : 0) {
    const double q = set_ == 1 ? 6.0 : 1.0;
    const dsp::Biquad* lowPass[12] = {nullptr, nullptr, nullptr, kL2, kL1, kL1, kL1, kL0, kL3, kL0, kL0, kL1};
    // The counts must match the lengths of the arrays named above them, since the pointers carry
    // no size.
    const int lowPassCount[12] = {0, 0, 0, 2, 3, 3, 3, 2, 3, 2, 2, 3};
    for (int cab = 0; cab < kCabinets; ++cab) {
        int s = 0;
        for (int i = 0; i < lowPassCount[cab]; ++i) chains_[cab][s++] = lowPass[cab][i];
        // Peaks follow the low-pass sections: cabinet 4 has three of each and so a chain of six,
        // while cabinet 8 has no peaks and a chain of three.
        for (const Slot& slot : kSlots[cab]) {
            if (slot.db == 0.0f || s >= kSections) continue;
            chains_[cab][s++] = set_ == 1 ? Peak(slot.f, slot.q, slot.db, q) : AllPassPeak(slot.f, slot.q, slot.db);
        }
        // The chain is never shorter than one section, because runPath_() applies the cabinet gain
        // in its first section and sizes its arrays by the length.
        chainLength_[cab] = std::max(s, 1);
        while (s < kSections) chains_[cab][s++] = {};
    }
    updateTone_();
}

// A knob does not set the gain of its filter. Its side of the middle picks the full cut or the
// full boost, and the distance from the middle sets how much of the filtered signal is blended in.
// At value 64 that amount is only about 0.008, so swapping filters at the middle makes little
// difference. Must run after a change of amp type, bass, middle or treble.
void BassAmpEffectDsp::updateTone_() noexcept {
    const AmpModel& m = kAmps[ampType_];
    bassShelf_ = Shelf(m.bassF, bass_ < 0.5f ? m.bassCut : m.bassBoost, false);
    const bool cut = middle_ < 0.5f;
    middlePeak_ = Peak(cut ? m.midFCut : m.midFBoost, cut ? m.midQCut : m.midQBoost, cut ? m.midCut : m.midBoost);
    trebleShelf_ = Shelf(m.trebleF, treble_ < 0.5f ? m.trebleCut : m.trebleBoost, true);
    voice1_ = Peak(m.v1f, m.v1q, m.v1db);
    voice2_ = Peak(m.v2f, m.v2q, m.v2db);
}

// Takes values from 0 to 127. Volume and mix only set targets and glide there, while the other
// settings act at once. The result is 0 for unknown ids too.
int BassAmpEffectDsp::SetParameter(int id, int value) noexcept {
    const float b = float(value) / 127.0f;
    switch (id) {
    case 2: ampOn_ = value != 0; break;
    case 3:
        // Truncation gives type 1 from value 19 and type 7 only at 127. The clamp keeps values
        // outside the range from indexing past the tables.
        ampType_ = std::clamp(int(7 * b), 0, 7);
        preGain_ = kAmps[ampType_].preGain;
        updateTone_();
        break;
    case 4:
        cabinet_ = std::clamp(int(11 * b), 0, 11);
        cabinetGain_ = kCabinetGain[set_][cabinet_];
        // The filter memory is cleared at the start of the next Process() call, not here.
        cabinetChanged_ = true;
        break;
    // Maps to a factor from 0.5 to 2.0, so the volume never mutes the signal.
    case 5: volumeTarget_ = 0.5f + 1.5f * b; break;
    case 6: bass_ = b, bassAmount_ = std::abs(2 * b - 1), updateTone_(); break;
    case 7: middle_ = b, middleAmount_ = std::abs(2 * b - 1), updateTone_(); break;
    // Rounds where the types above truncate: value 63 gives 2 and value 64 gives 3.
    case 8: makeup_ = std::clamp(int(5 * b + 0.5f), 0, 5); break;
    case 9: treble_ = b, trebleAmount_ = std::abs(2 * b - 1), updateTone_(); break;
    case 10: presence_ = b * b; break;
    case 11: mixTarget_ = b; break;
    default: break; // the middle selection (id 12) is not reachable from a slot
    }
    return 0;
}

void BassAmpEffectDsp::Reset() noexcept {
    for (auto& channel : toneState_)
        for (auto& s : channel) s = {};
    for (auto& channel : cabinetState_)
        for (auto& s : channel) s = {};
    previous_[0] = previous_[1] = 0.0f;
    // The ramps jump to their ends, so a block after a reset starts without a glide and silence
    // can be skipped at once. Parameters and coefficients are kept.
    volume_ = volumeTarget_;
    wet_ = 1.0f;
    dry_ = 0.0f;
    mix_ = mixTarget_;
}

namespace {
// {a[L], b[0], b[1], b[2]}: lane L of a ahead of b's first three lanes, in two shuffles (the
// generic shuffle takes several more on SSE2).
template <int L> inline l4::F4 ShiftIn(l4::F4 a, l4::F4 b) noexcept {
#if defined(__SSE2__)
    const __m128 x = reinterpret_cast<__m128>(a), y = reinterpret_cast<__m128>(b);
    const __m128 ends = _mm_shuffle_ps(x, y, _MM_SHUFFLE(0, 0, L, L)); // {a[L], a[L], b[0], b[0]}
    // Takes lanes 0 and 2 of ends, then lanes 1 and 2 of y, which gives a[L], b[0], b[1], b[2].
    return reinterpret_cast<l4::F4>(_mm_shuffle_ps(ends, y, _MM_SHUFFLE(2, 1, 2, 0)));
#else
    return __builtin_shuffle(a, b, l4::I4{L, 4, 5, 6});
#endif
}
// Moves by a 256th of the distance, and by at least one float step while it differs.
inline void Approach(float& v, float target) noexcept {
    if (v == target) return;
    // Close to the target a 256th of the distance is too small to change a float: from 1 - 2^-20
    // towards 1 the step is 2^-28, which rounds away. Without the single float step the value
    // would never arrive, and idle_() compares for equality.
    const float next = v + (target - v) / 256.0f;
    v = next != v ? next : std::nextafter(v, target);
}
} // namespace

bool BassAmpEffectDsp::idle_(float* const* stereo, unsigned frames) const noexcept {
    // Each condition stands for something that would still change the state or the output. The
    // volume counts only with the amp on, since it does not move otherwise.
    if (events.pending() || (ampOn_ && volume_ != volumeTarget_) || wet_ != 1.0f || dry_ != 0.0f ||
        mix_ != mixTarget_ || previous_[0] != 0.0f || previous_[1] != 0.0f)
        return false;
    for (int c = 0; c < 2; ++c) {
        for (const auto& s : toneState_[c])
            if (s.x1 != 0.0f || s.x2 != 0.0f || s.y1 != 0.0f || s.y2 != 0.0f)
                return false;
        for (const auto& s : cabinetState_[c])
            if (s.x1 != 0.0f || s.x2 != 0.0f || s.y1 != 0.0f || s.y2 != 0.0f)
                return false;
    }
    // Positive zeros only: they come out unchanged on every path, where a negative zero
    // passed straight through would keep its sign.
    uint32_t bits = 0;
    // Combining the raw bits finds any sample that is not positive zero, including negative zero,
    // whose sign bit is set.
    for (int c = 0; c < 2; ++c)
        for (unsigned n = 0; n < frames; ++n)
            bits |= std::bit_cast<uint32_t>(stereo[c][n]);
    return bits == 0;
}

template <bool AmpOn, int Sides, int Length>
void BassAmpEffectDsp::runPath_(float** stereo, unsigned frames, float h) noexcept {
    // The stages in series: the tone stack and the voicing (with the amp on), then the
    // cabinet's sections. Each stage still runs its samples in order, but a pass takes stage
    // k at sample i - k, so the stages of one pass do not wait for each other; the output
    // stage takes each sample as the last stage gives it.
    constexpr int kTone = AmpOn ? 5 : 0;
    // Between 1 and 12 stages: up to seven cabinet sections, plus five when the amp is on.
    constexpr int kStages = kTone + Length;
    const dsp::Biquad* chain = chains_[cabinet_];
    dsp::Biquad cab[Length];
    for (int s = 0; s < Length; ++s) cab[s] = chain[s];
    const dsp::Biquad toneCoefficients[5] = {bassShelf_, middlePeak_, trebleShelf_, voice1_, voice2_};
    const float amounts[3] = {bassAmount_, middleAmount_, trebleAmount_};
    const float preGain = preGain_, cabinetGain = cabinetGain_, presence = presence_, makeup = kMakeup[makeup_];
    const float volumeTarget = volumeTarget_, mixTarget = mixTarget_;
    float volume = volume_, wet = wet_, dry = dry_, mix = mix_;
    // Holds the states for the whole block and writes them back at the end. With the amp off the
    // tone states pass through unchanged. With Sides at 1 only the left side is touched, and the
    // caller copies it to the right.
    dsp::BiquadState tone[Sides][5], cabinet[Sides][Length];
    float previous[Sides];
    for (int c = 0; c < Sides; ++c) {
        for (int t = 0; t < 5; ++t) tone[c][t] = toneState_[c][t];
        for (int s = 0; s < Length; ++s) cabinet[c][s] = cabinetState_[c][s];
        previous[c] = previous_[c];
    }
    // What each stage gave at its last step, and the signal after the voicing by sample (the
    // cabinet mix's dry part), kept until the output stage takes it.
    constexpr int kVoiced = 16;
    float given[Sides][kStages] = {};
    // Stage 4 writes a sample Length passes before the output stage reads it, at most seven, so
    // sixteen entries never overwrite one still needed. The size must stay a power of two for the
    // index mask.
    float voiced[Sides][kVoiced] = {};
    const int count = int(frames);
    // The output stage of sample n, from the last stage's output of each side.
    auto output = [&](int n, const float* last) noexcept {
        // Volume moves before the sample and the other ramps after it, once per frame and not per
        // side. The loop in Process() keeps the same order.
        if (AmpOn) Approach(volume, volumeTarget);
#pragma GCC unroll 2
        for (int c = 0; c < Sides; ++c) {
            const float x = stereo[c][n];
            float e = AmpOn ? voiced[c][n & (kVoiced - 1)] : x;
            e = last[c] * h * mix + e * (1.0f - mix);
            if (AmpOn) {
                const float before = e;
                e += presence * (e - previous[c]);
                // Presence adds a share of the change since the last sample. The value kept is the
                // one from before that addition, otherwise the boost would feed back into itself.
                previous[c] = before;
                e = std::clamp(e * volume, -1.0f, 1.0f);
                // The curve 2e - e|e| takes 0.5 to 0.75 and flattens out at 1.
                e = (2.0f * e - e * std::abs(e)) * makeup;
            }
            // The write is in place. Stage 0 has already read sample n, in this pass or an earlier
            // one, and x was taken just above for the dry part.
            stereo[c][n] = wet * e + dry * x;
        }
        Approach(wet, 1.0f);
        Approach(dry, 0.0f);
        Approach(mix, mixTarget);
    };
    // A pass that fills or empties the pipeline: the stages that have a sample, in turn.
    auto pass = [&](int i) noexcept {
#pragma GCC unroll 2
        for (int c = 0; c < Sides; ++c) {
#pragma GCC unroll 16
            // Runs from the last stage to the first, because a stage reads what the one before it
            // gave in the previous pass. Going upwards would overwrite that value and push one
            // sample through several stages at once.
            for (int k = kStages - 1; k >= 0; --k) {
                // In pass 0 only stage 0 has a sample; in pass 1 stage 1 takes sample 0 while
                // stage 0 takes sample 1.
                const int m = i - k;
                if (m < 0 || m >= count)
                    continue;
                const float in = k == 0 ? stereo[c][m] : given[c][k - 1];
                float out;
                if (k < 3 && k < kTone) {
                    // The filter runs even when its amount is 0, so its memory follows the signal
                    // and is ready when the knob moves.
                    out = in + (tone[c][k].run(in, toneCoefficients[k]) - in) * amounts[k];
                } else if (k == 3 && k < kTone) {
                    out = tone[c][3].run(preGain * in, toneCoefficients[3]);
                } else if (k == 4 && k < kTone) {
                    out = tone[c][4].run(in, toneCoefficients[4]);
                    voiced[c][m & (kVoiced - 1)] = out;
                } else {
                    const int s = k - kTone;
                    out = cabinet[c][s].run(s == 0 ? cabinetGain * in : in, cab[s]);
                }
                given[c][k] = out;
            }
        }
        const int n = i - (kStages - 1);
        if (n < 0 || n >= count)
            return;
        float last[Sides];
        for (int c = 0; c < Sides; ++c) last[c] = given[c][kStages - 1];
        output(n, last);
    };
    // The last sample needs kStages - 1 more passes to leave the pipeline. With 64 frames and 10
    // stages there are 73 passes: 9 fill it, 55 run in vectors and 9 empty it.
    const int total = count + kStages - 1;
    int i = 0;
    // A block shorter than the pipeline is handled by pass() alone: 4 frames in 10 stages never
    // fill all stages, so the vector section is skipped.
    for (; i < std::min(kStages - 1, total); ++i) pass(i);
    if (i < count) {
        // The passes where every stage has a sample: the stages side by side in vector
        // lanes, stage k in lane k taking the last output of the lane below, each lane with
        // the arithmetic of its stage (only the first lanes blend, the tone stack's three).
        constexpr int kVectors = (kStages + 3) / 4;
        l4::F4 b0[kVectors], b1[kVectors], b2[kVectors], a1[kVectors], a2[kVectors], pre[kVectors],
            amount[kVectors];
        l4::M4 blended[kVectors];
        l4::F4 x1[Sides][kVectors], x2[Sides][kVectors], y1[Sides][kVectors], y2[Sides][kVectors],
            g[Sides][kVectors];
        {
            // Rows 0 to 4 hold the coefficients, 5 the input gain, 6 the blend amount, 7 to 10 the
            // filter memory and 11 the last outputs. Lanes beyond the last stage have zero
            // coefficients and stay silent.
            alignas(16) float lane[12][4 * kVectors] = {};
            alignas(16) int32_t blend[4 * kVectors] = {};
            for (int k = 0; k < 4 * kVectors; ++k) {
                lane[5][k] = 1.0f;
                if (k >= kStages) continue;
                const dsp::Biquad& q = k < kTone ? toneCoefficients[k] : cab[k - kTone];
                lane[0][k] = q.b0, lane[1][k] = q.b1, lane[2][k] = q.b2, lane[3][k] = q.a1, lane[4][k] = q.a2;
                // -1 sets all bits of the lane, the mask that makes Select take the blended value.
                if (k < kTone && k < 3) lane[6][k] = amounts[k], blend[k] = -1;
                if (k < kTone && k == 3) lane[5][k] = preGain;
                if (k == kTone) lane[5][k] = cabinetGain;
            }
            for (int j = 0; j < kVectors; ++j) {
                b0[j] = l4::Load(lane[0] + 4 * j), b1[j] = l4::Load(lane[1] + 4 * j);
                b2[j] = l4::Load(lane[2] + 4 * j), a1[j] = l4::Load(lane[3] + 4 * j);
                a2[j] = l4::Load(lane[4] + 4 * j), pre[j] = l4::Load(lane[5] + 4 * j);
                amount[j] = l4::Load(lane[6] + 4 * j), blended[j] = l4::Load(blend + 4 * j);
            }
            for (int c = 0; c < Sides; ++c) {
                // The coefficients are already in vectors, so the rows can be used again. Clearing
                // them gives unused lanes a zero memory.
                std::memset(lane, 0, sizeof lane);
                for (int k = 0; k < kStages; ++k) {
                    const dsp::BiquadState& st = k < kTone ? tone[c][k] : cabinet[c][k - kTone];
                    lane[7][k] = st.x1, lane[8][k] = st.x2, lane[9][k] = st.y1, lane[10][k] = st.y2;
                    // The outputs left by the filling passes are the inputs of the next vector
                    // pass, so they must be carried over together with the memories.
                    lane[11][k] = given[c][k];
                }
                for (int j = 0; j < kVectors; ++j) {
                    x1[c][j] = l4::Load(lane[7] + 4 * j), x2[c][j] = l4::Load(lane[8] + 4 * j);
                    y1[c][j] = l4::Load(lane[9] + 4 * j), y2[c][j] = l4::Load(lane[10] + 4 * j);
                    g[c][j] = l4::Load(lane[11] + 4 * j);
                }
            }
        }
        const l4::F4 zero = l4::Splat(0.0f), quiet = l4::Splat(1e-20f);
        for (; i < count; ++i) {
            float last[Sides];
#pragma GCC unroll 2
            for (int c = 0; c < Sides; ++c) {
                l4::F4 in[kVectors];
                // Every input is gathered before any output in g is replaced. This does the work
                // of the downward order in pass(): each stage sees its neighbour's output from the
                // pass before.
                in[0] = ShiftIn<0>(l4::Splat(stereo[c][i]), g[c][0]);
                for (int j = 1; j < kVectors; ++j)
                    in[j] = ShiftIn<3>(g[c][j - 1], g[c][j]);
                for (int j = 0; j < kVectors; ++j) {
                    // As BiquadState::run and Quiet, and the tone stages' blend.
                    const l4::F4 x = pre[j] * in[j];
                    l4::F4 y = b0[j] * x + b1[j] * x1[c][j] + b2[j] * x2[c][j] - a1[j] * y1[c][j] - a2[j] * y2[c][j];
                    // Tiny results become exact zeros, so a fading filter comes to rest instead of
                    // shrinking through ever smaller numbers. idle_() depends on reaching zero.
                    y = l4::Select(l4::Abs(y) < quiet, zero, y);
                    // x2 and y2 must take the old values before x1 and y1 are replaced.
                    x2[c][j] = x1[c][j], x1[c][j] = x, y2[c][j] = y1[c][j], y1[c][j] = y;
                    // The three blended stages all sit in the first vector; its fourth lane, the
                    // first voicing peak, has a clear mask and passes y on.
                    g[c][j] = (AmpOn && j == 0) ? l4::Select(blended[j], in[j] + (y - in[j]) * amount[j], y) : y;
                }
                // Stage 4, the end of the voicing, is lane 0 of the second vector and in pass i
                // has just finished sample i - 4.
                if constexpr (AmpOn) voiced[c][(i - 4) & (kVoiced - 1)] = g[c][1][0];
                // With 10 stages the last one is stage 9, in lane 1 of the third vector.
                last[c] = g[c][(kStages - 1) / 4][(kStages - 1) % 4];
            }
            output(i - (kStages - 1), last);
        }
        // The emptying passes and the next block read the scalar states, so memories and last
        // outputs go back before pass() runs again.
        for (int c = 0; c < Sides; ++c) {
            alignas(16) float lane[5][4 * kVectors];
            for (int j = 0; j < kVectors; ++j) {
                l4::Store(lane[0] + 4 * j, x1[c][j]), l4::Store(lane[1] + 4 * j, x2[c][j]);
                l4::Store(lane[2] + 4 * j, y1[c][j]), l4::Store(lane[3] + 4 * j, y2[c][j]);
                l4::Store(lane[4] + 4 * j, g[c][j]);
            }
            for (int k = 0; k < kStages; ++k) {
                dsp::BiquadState& st = k < kTone ? tone[c][k] : cabinet[c][k - kTone];
                st.x1 = lane[0][k], st.x2 = lane[1][k], st.y1 = lane[2][k], st.y2 = lane[3][k];
                given[c][k] = lane[4][k];
            }
        }
    }
    for (; i < total; ++i) pass(i);
    for (int c = 0; c < Sides; ++c) {
        for (int t = 0; t < 5; ++t) toneState_[c][t] = tone[c][t];
        for (int s = 0; s < Length; ++s) cabinetState_[c][s] = cabinet[c][s];
        previous_[c] = previous[c];
    }
    if (AmpOn) volume_ = volume;
    wet_ = wet;
    dry_ = dry;
    mix_ = mix;
}

bool BassAmpEffectDsp::run_(float** stereo, unsigned frames, bool twin, int length, float h) noexcept {
    // Turns the run-time length into a template argument, with the amp state and the number of
    // sides passed as types. A length above 7 returns false before anything is changed, and
    // Process() then uses its own loop.
    auto byLength = [&](auto amp, auto sides) noexcept {
        constexpr bool kAmp = decltype(amp)::value;
        constexpr int kSides = decltype(sides)::value;
        switch (length) {
        case 1: runPath_<kAmp, kSides, 1>(stereo, frames, h); return true;
        case 2: runPath_<kAmp, kSides, 2>(stereo, frames, h); return true;
        case 3: runPath_<kAmp, kSides, 3>(stereo, frames, h); return true;
        case 4: runPath_<kAmp, kSides, 4>(stereo, frames, h); return true;
        case 5: runPath_<kAmp, kSides, 5>(stereo, frames, h); return true;
        case 6: runPath_<kAmp, kSides, 6>(stereo, frames, h); return true;
        case 7: runPath_<kAmp, kSides, 7>(stereo, frames, h); return true;
        default: return false;
        }
    };
    using One = std::integral_constant<int, 1>;
    using Two = std::integral_constant<int, 2>;
    if (ampOn_)
        return twin ? byLength(std::true_type{}, One{}) : byLength(std::true_type{}, Two{});
    return twin ? byLength(std::false_type{}, One{}) : byLength(std::false_type{}, Two{});
}

void BassAmpEffectDsp::Process(float** stereo, unsigned frames) noexcept {
    if (cabinetChanged_) {
        // Memory left by the old cabinet does not fit the new coefficients. It is cleared before
        // the tests for silence and for equal sides, since both look at it.
        for (auto& channel : cabinetState_)
            for (auto& s : channel) s = {};
        cabinetChanged_ = false;
    }
    // Silence into settled filters at rest gives silence and leaves every state as it was.
    if (idle_(stereo, frames))
        return;
    // Type 7 bypasses the voicing, the cabinet and the presence. With the amp on it keeps the tone
    // stack, volume and clipper; with the amp off only the wet and dry gains remain.
    const bool di = ampType_ == 7;
    const float h = set_ == 1 ? 4.0f : 1.0f;
    const dsp::Biquad* chain = chains_[cabinet_];
    const int length = chainLength_[cabinet_];
    // Both sides alike (the same input into the same states, as a centred mono sound gives):
    // the left side's sums serve the right, bit for bit.
    const bool twin = stereo[0] != stereo[1] &&
                      std::memcmp(stereo[0], stereo[1], frames * sizeof(float)) == 0 &&
                      std::memcmp(toneState_[0], toneState_[1], sizeof toneState_[0]) == 0 &&
                      std::memcmp(cabinetState_[0], cabinetState_[1], sizeof cabinetState_[0]) == 0 &&
                      std::bit_cast<uint32_t>(previous_[0]) == std::bit_cast<uint32_t>(previous_[1]);
    // The samples and states are compared as bits, so a positive and a negative zero count as
    // different. Sides that share one buffer are not treated as twins.
    const int sides = twin ? 1 : 2;
    // With no event to come in the block, the common paths run with their states in locals
    // and the cabinet's chain length fixed, the same arithmetic in the same order.
    if (!events.pending() && !di) {
        if (run_(stereo, frames, twin, length, h)) {
            if (twin) {
                std::memcpy(stereo[1], stereo[0], frames * sizeof(float));
                // The right side was not computed, so it takes over the left side's memory as well
                // as its sound. Otherwise the next block would start from old states.
                std::memcpy(toneState_[1], toneState_[0], sizeof toneState_[0]);
                std::memcpy(cabinetState_[1], cabinetState_[0], sizeof cabinetState_[0]);
                previous_[1] = previous_[0];
            }
            return;
        }
    }
    for (unsigned n = 0; n < frames; ++n) {
        scanEvents(n);
        if (ampOn_) Approach(volume_, volumeTarget_);
        for (int c = 0; c < sides; ++c) {
            const float x = stereo[c][n];
            float e = x;
            auto* tone = toneState_[c];
            bool toOutput = false;
            if (ampOn_) {
                // Same blend and order of operations as in runPath_(); a change to either must be
                // made in both.
                e += (tone[0].run(e, bassShelf_) - e) * bassAmount_;
                e += (tone[1].run(e, middlePeak_) - e) * middleAmount_;
                e += (tone[2].run(e, trebleShelf_) - e) * trebleAmount_;
                if (!di) e = tone[4].run(tone[3].run(preGain_ * e, voice1_), voice2_);
            } else {
                toOutput = di;
            }
            // Skipped for type 7 whether the amp is on or off, and the cabinet states then stay as
            // they were.
            if (!toOutput && !(ampOn_ && di)) {
                float t = cabinetGain_ * e;
                for (int s = 0; s < length; ++s)
                    t = cabinetState_[c][s].run(t, chain[s]);
                e = t * h * mix_ + e * (1.0f - mix_);
                if (ampOn_) {
                    const float before = e;
                    e += presence_ * (e - previous_[c]);
                    previous_[c] = before;
                }
            }
            if (ampOn_ && !toOutput) {
                // Limited to full scale before the soft clipper, which folds back above it.
                e = std::clamp(e * volume_, -1.0f, 1.0f);
                e = (2.0f * e - e * std::abs(e)) * kMakeup[makeup_];
            }
            stereo[c][n] = wet_ * e + dry_ * x;
        }
        // The ramps advance after both sides are done, so left and right use the same gains in a
        // frame.
        Approach(wet_, 1.0f);
        Approach(dry_, 0.0f);
        Approach(mix_, mixTarget_);
    }
    if (twin) {
        std::memcpy(stereo[1], stereo[0], frames * sizeof(float));
        std::memcpy(toneState_[1], toneState_[0], sizeof toneState_[0]);
        std::memcpy(cabinetState_[1], cabinetState_[0], sizeof cabinetState_[0]);
        previous_[1] = previous_[0];
    }
}

} // namespace velmar::pellux::effect
