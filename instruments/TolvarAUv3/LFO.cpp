/*
 * Turns nineteen waveform shapes into unipolar control values for four lanes, one sample per
 * processSample call. setParameter and setTempo store raw values and derive per-lane coefficients
 * from them, and processSample then applies resets and phase shifts, draws random numbers, steps
 * fade and phase, and evaluates the shapes in use. Reset requests and start-phase changes made
 * between samples wait in per-lane fields until the next processSample. getLFOValue only reads the
 * outputs stored by the last sample, so processSample has to run first. The lookup tables are
 * function-local statics that a namespace-scope initialiser at the end fills at load time.
 */
#include "LFO.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <numbers>

#include "foundation/HostClock.h"
#include "synth/Lane4.h"

namespace velmar::tarnvex {

namespace {

namespace l4 = velmar::sorvik::plugin::synth::lane4;

// Rate breakpoints in Hz at the knob values 0, 0.1, ..., 1.
constexpr float kRateHz[11] = {0.001f, 0.08f, 0.4f, 1.0f, 2.0f, 3.0f, 4.2f, 5.7f, 7.5f, 9.5f, 32.0f};
// Knob positions paired index by index with kRateHz; frequencyOf interpolates linearly between
// neighbours, so both arrays must keep the same length and ascending order.
constexpr float kRateKnob[11] = {0.0f, 0.1f, 0.2f, 0.3f, 0.4f, 0.5f, 0.6f, 0.7f, 0.8f, 0.9f, 1.0f};

// A whole note lasts 240 / bpm seconds, so cycles * bpm / 240 is the rate in Hz: entry 9 (2
// cycles) at 120 bpm runs at 1 Hz. The order is ascending, and descendingNotes relies on it.
constexpr float kCycles[LFO::kNotes] = {0.25f,        1.0f / 3.0f, 0.375f, 0.5f,        2.0f / 3.0f,
                                        0.75f,        1.0f,        4.0f / 3.0f, 1.5f,   2.0f,
                                        8.0f / 3.0f,  3.0f,        4.0f,   16.0f / 3.0f, 6.0f,
                                        8.0f,         32.0f / 3.0f, 12.0f, 16.0f,       64.0f / 3.0f,
                                        24.0f,        32.0f,       128.0f / 3.0f, 48.0f, 64.0f};

// Same index order as kCycles. The fraction in each name is the reciprocal of the cycle count, as
// with 3/8 against 8/3.
const char* const kNoteNames[LFO::kNotes] = {
    "4/1",         "2/1D : 3/1",   "4/1T : 8/3",  "2/1",          "1/1D : 3/2",   "2/1T : 4/3",  "1/1",
    "1/2D : 3/4",  "1/1T : 2/3",   "1/2",         "1/4D : 3/8",   "1/2T : 1/3",   "1/4",         "1/8D : 3/16",
    "1/4T : 1/6",  "1/8",          "1/16D : 3/32", "1/8T : 1/12", "1/16",         "1/32D : 3/64", "1/16T : 1/24",
    "1/32",        "1/64D : 3/128", "1/32T : 1/48", "1/64"};

const char* const kWaveformNames[LFO::kWaveforms] = {
    "Triangle",   "Saw Down",   "Saw Up",     "Square",       "Sine",        "Guitar",     "Exp Tri",
    "Exp Saw Down", "Exp Saw Up", "Step Tri-4", "Step Tri-6", "Step Saw-4", "Step Saw-6", "S/H Level",
    "S/H Lvl&Time", "S/H Time",  "Rand Level", "Rand Lvl&Time", "Rand Time"};

// A range test, so the six random shapes must stay contiguous in the Waveform enum.
bool isRandom(int waveform) noexcept {
    return waveform >= LFO::kSHLevel && waveform <= LFO::kRandTime;
}
// These shapes scale their phase step by a factor redrawn at each cycle start, so their cycles
// differ in length.
bool hasTimeFactor(int waveform) noexcept {
    return waveform == LFO::kSHLevelTime || waveform == LFO::kSHTime || waveform == LFO::kRandLevelTime ||
           waveform == LFO::kRandTime;
}

// Random waveforms drop one cycle above 1; the others wrap into [0, 1].
float wrapPhase(float p, int waveform) noexcept {
    // A phase of exactly 1 is kept here and in the branch below, so readers of the phase have to
    // accept 1 as well as 0.
    if (isRandom(waveform))
        return p > 1.0f ? p - 1.0f : p;
    return p > 1.0f || p < 0.0f ? p - std::floor(p) : p;
}

// Reads the bits as two's complement: 0 gives 0, 0x80000000 gives -1, and 0x7fffffff rounds up to
// +1 in float.
float signedUnit(uint32_t x) noexcept {
    return float(int32_t(x)) * 0x1p-31f;
}

// One cycle spans 128 table steps, so p = 0.25 reads entry 32. At p = 1 the index is 128 and entry
// 129 is read too, which is why tables hold 130 entries.
float tableAt(const LFO::Table& t, float p) noexcept {
    const float x = 128.0f * p;
    const int i = std::clamp(int(x), 0, LFO::kTableSize - 2);
    const float f = x - float(i);
    return t[size_t(i)] + (t[size_t(i) + 1] - t[size_t(i)]) * f;
}

// U(i) = 2 (i / 127)^2 - 1, then 1 past the end.
LFO::Table makeExpSawUp() noexcept {
    LFO::Table t{};
    for (int i = 0; i < 128; ++i) {
        const double x = double(i) / 127.0;
        t[size_t(i)] = float(2.0 * x * x - 1.0);
    }
    // Holding 1 here keeps the interpolation flat between entries 127 and 129, so the ramp doesn't
    // fall back before the phase wraps.
    t[128] = t[129] = 1.0f;
    return t;
}

// Monotone cubic (Fritsch-Carlson) through the bump's listed points, 0 outside 14..123.
LFO::Table makeGuitar() noexcept {
    constexpr int n = 16;
    constexpr double xs[n] = {13, 14, 24, 32, 48, 64, 72, 80, 85, 88, 96, 104, 112, 120, 123, 124};
    constexpr double ys[n] = {0,        0.000207, 0.066912, 0.188393, 0.449631, 0.777128, 0.933198, 0.987134,
                              0.988447, 0.984159, 0.785698, 0.395942, 0.109607, 0.008085, 0.000237, 0};
    double slope[n - 1], m[n];
    for (int k = 0; k < n - 1; ++k)
        slope[k] = (ys[k + 1] - ys[k]) / (xs[k + 1] - xs[k]);
    m[0] = slope[0];
    m[n - 1] = slope[n - 2];
    // Where neighbouring slopes change sign the tangent is zero. At x = 85 the curve rises before
    // and falls after, so the peak stays at 0.988447 without overshoot.
    for (int k = 1; k < n - 1; ++k)
        m[k] = slope[k - 1] * slope[k] <= 0.0 ? 0.0 : (slope[k - 1] + slope[k]) / 2.0;
    for (int k = 0; k < n - 1; ++k) {
        // A flat segment needs zero tangents at both ends to stay flat, and skipping it also
        // avoids dividing by a zero slope below.
        if (slope[k] == 0.0) {
            m[k] = m[k + 1] = 0.0;
            continue;
        }
        const double a = m[k] / slope[k], b = m[k + 1] / slope[k], h = a * a + b * b;
        // Keeps the tangent ratios within a circle of radius 3, which preserves monotonicity. For
        // a = 4 and b = 3, h is 25 and s is 0.6, so the ratios become 2.4 and 1.8.
        if (h > 9.0) {
            const double s = 3.0 / std::sqrt(h);
            m[k] = s * a * slope[k];
            m[k + 1] = s * b * slope[k];
        }
    }
    LFO::Table t{};
    for (int i = 0; i < LFO::kTableSize; ++i) {
        if (i <= 13 || i >= 124)
            continue;
        int k = 0;
        // Finds the segment containing i; the bound on k keeps xs[k + 1] inside the array.
        while (k < n - 2 && double(i) > xs[k + 1])
            ++k;
        const double h = xs[k + 1] - xs[k], s = (double(i) - xs[k]) / h;
        // Cubic Hermite weights for the position s in 0..1. The tangents are per unit of x, so
        // they are multiplied by the segment width h when applied.
        const double h00 = (1 + 2 * s) * (1 - s) * (1 - s), h10 = s * (1 - s) * (1 - s),
                     h01 = s * s * (3 - 2 * s), h11 = s * s * (s - 1);
        t[size_t(i)] = float(h00 * ys[k] + h10 * h * m[k] + h01 * ys[k + 1] + h11 * h * m[k + 1]);
    }
    return t;
}

} // namespace

// Finds the segment holding the clamped knob value and interpolates in it. A knob of 0.45 lands
// halfway between 2 and 3 Hz and gives 2.5 Hz; 0.95 gives 20.75 Hz.
float LFO::frequencyOf(float knob) noexcept {
    const float v = std::clamp(knob, 0.0f, 1.0f);
    int k = 0;
    while (k < 9 && v > kRateKnob[k + 1])
        ++k;
    const float f = (v - kRateKnob[k]) / (kRateKnob[k + 1] - kRateKnob[k]);
    return kRateHz[k] + f * (kRateHz[k + 1] - kRateHz[k]);
}

// Inverts frequencyOf on the leading numeric part of the text. "2.5 Hz" is cut to 2.5, falls in
// the segment starting at 2 Hz (s = 4), and returns 0.4 + 0.1 * 0.5 = 0.45.
float LFO::rateTextValue(const std::string& text) {
    const size_t end = text.find_first_not_of("-.0123456789");
    const float h = std::strtof(text.substr(0, end).c_str(), nullptr);
    if (h > 32.0f)
        return 0.0f;
    int s = 0;
    if (h > 0.08f)
        while (s < 9 && kRateHz[s + 1] < h)
            ++s;
    return 0.1f * float(s) + 0.1f * (h - kRateHz[s]) / (kRateHz[s + 1] - kRateHz[s]);
}

float LFO::cyclesPerWholeNote(int note) noexcept {
    return kCycles[size_t(std::clamp(note, 0, kNotes - 1))];
}

// kCycles reversed, so index 0 is 64 cycles per whole note and index 24 is 0.25. syncLoopIndex_
// counts in this order.
const std::array<float, LFO::kNotes>& LFO::descendingNotes() noexcept {
    static const std::array<float, kNotes> notes = [] {
        std::array<float, kNotes> d{};
        for (int i = 0; i < kNotes; ++i)
            d[size_t(i)] = kCycles[kNotes - 1 - i];
        return d;
    }();
    return notes;
}

// The mask keeps the index within the 128 entries. k = 0 gives 0.25, k = 64 gives 1 and k = 127
// stays just under 4. Callers pass a random word shifted right by 25, which leaves its top seven
// bits.
float LFO::timeFactor(uint32_t k) noexcept {
    static const std::array<float, 128> factors = [] {
        std::array<float, 128> t{};
        for (int i = 0; i < 128; ++i)
            t[size_t(i)] = float(std::round(0.25 * std::exp2(double(i) / 32.0) * 10000.0) / 10000.0);
        return t;
    }();
    return factors[k & 127u];
}

// Entries 128 and 129 continue the sine into the next cycle, so reading at p = 1 joins up with p =
// 0.
const LFO::Table& LFO::sineTable() noexcept {
    static const Table t = [] {
        Table s{};
        for (int i = 0; i < kTableSize; ++i)
            s[size_t(i)] = float(std::sin(2.0 * std::numbers::pi * double(i) / 128.0));
        return s;
    }();
    return t;
}

const LFO::Table& LFO::guitarTable() noexcept {
    static const Table t = makeGuitar();
    return t;
}

const LFO::Table& LFO::expSawUpTable() noexcept {
    static const Table t = makeExpSawUp();
    return t;
}

// The rising table read backwards, from 1 down to -1, with the two extra entries held at the
// bottom.
const LFO::Table& LFO::expSawDownTable() noexcept {
    static const Table t = [] {
        const Table& u = expSawUpTable();
        Table d{};
        for (int i = 0; i < 128; ++i)
            d[size_t(i)] = u[size_t(127 - i)];
        d[128] = d[129] = -1.0f;
        return d;
    }();
    return t;
}

// Each half takes every second entry of an exponential ramp: up over 0..63, down over 64..127.
// Entries 128 and 129 repeat the start of the cycle so the wrap is continuous.
const LFO::Table& LFO::expTriTable() noexcept {
    static const Table t = [] {
        const Table &u = expSawUpTable(), &d = expSawDownTable();
        Table x{};
        for (int i = 0; i < 64; ++i) {
            x[size_t(i)] = u[size_t(2 * i)];
            x[size_t(64 + i)] = d[size_t(2 * i)];
        }
        x[128] = -1.0f;
        x[129] = x[1];
        return x;
    }();
    return t;
}

const char* LFO::waveformName(int waveform) noexcept {
    return waveform >= 0 && waveform < kWaveforms ? kWaveformNames[waveform] : "INVALID";
}

const char* LFO::noteName(int note) noexcept {
    return note >= 0 && note < kNotes ? kNoteNames[note] : "INVALID";
}

std::string LFO::valueText(uint32_t index, float value) {
    char text[32];
    // List-type values are matched after rounding to the nearest integer, while rate and fade are
    // formatted from the unrounded value.
    const long n = std::lround(value);
    auto pick = [&](const char* a, const char* b) { return std::string(n == 0 ? a : n == 1 ? b : "INVALID"); };
    switch (index) {
    case kWaveForm:
        return waveformName(int(n));
    case kFrequency:
        std::snprintf(text, sizeof text, "%.3f Hz", double(frequencyOf(value)));
        return text;
    case kSyncSwitch:
        return pick("Time", "Sync");
    case kSyncNote:
        return noteName(int(n));
    case kCurve:
    case kStartPhase:
        // Both formats consume the same long, so a start phase of 45.4 prints "45 deg" and a curve
        // of 45.4 prints "45".
        std::snprintf(text, sizeof text, index == kCurve ? "%ld" : "%ld deg", n);
        return text;
    case kFade:
        std::snprintf(text, sizeof text, "%.1f", double(value));
        return text;
    case kReset:
        return pick("Off", "On");
    case kStartPhaseRandom:
        return pick("Fixed", "Random");
    default:
        return "INVALID";
    }
}

namespace {

// The descriptor's function pointer carries no parameter index, so each instantiation bakes one
// in. The int argument is ignored.
template <uint32_t Index> std::string valueTextOf(float value, int) {
    return LFO::valueText(Index, value);
}
constexpr std::string (*kValueTexts[LFO::kParameters])(float, int) = {
    valueTextOf<0>, valueTextOf<1>, valueTextOf<2>, valueTextOf<3>, valueTextOf<4>,
    valueTextOf<5>, valueTextOf<6>, valueTextOf<7>, valueTextOf<8>};

} // namespace

const std::array<LfoParameterDescriptor, LFO::kParameters>& LFO::descriptors() {
    static const std::array<LfoParameterDescriptor, kParameters> table = [] {
        struct Row {
            float min, max, defaultValue, step;
            const char *name, *identifier;
            uint8_t flagA, flagE;
        };
        // Rows follow the Parameter enum, and the maxima 18 and 24 must match kWaveforms - 1 and
        // kNotes - 1. The constructor doesn't read these defaults: a new LFO has zero in all
        // parameters, which means a triangle at 0.001 Hz.
        const Row rows[kParameters] = {{0, 18, 0, 1, "Wave Select", "WaveForm", 0, 0},
                                       {0, 1, 0.3f, 1e-07f, "Rate", "Frequency", 0, 1},
                                       {0, 1, 0, 1, "Sync On", "SyncSwitch", 0, 1},
                                       {0, 24, 9, 1, "Sync Rate", "SyncNote", 0, 0},
                                       {-100, 100, 0, 1, "Shape", "Curve", 0, 0},
                                       {0, 9.9f, 0, 0.1f, "Fade", "Fade", 0, 1},
                                       {0, 1, 0, 1, "Pad Reset On", "Reset", 0, 1},
                                       {0, 1, 0, 1, "Phase Random On", "StartPhaseRandom", 0, 0},
                                       {-180, 180, 0, 1, "Phase", "StartPhase", 0, 0}};
        std::array<LfoParameterDescriptor, kParameters> t{};
        for (uint32_t i = 0; i < kParameters; ++i) {
            const Row& r = rows[i];
            t[i].valueToText = kValueTexts[i];
            t[i].record = {r.flagA, i == kFrequency ? rateTextValue : nullptr, r.min, r.max, r.defaultValue,
                           r.step, r.name, r.identifier};
            t[i].record.flagB = 0;
            t[i].record.flagC = i == kReset ? 0 : 1;
            t[i].record.flagD = 1;
            t[i].record.group = 1;
            t[i].flagE = r.flagE;
        }
        return t;
    }();
    return table;
}

// Each lane seed derives from the one before it, so the lanes begin with different random streams.
LFO::LFO(float sampleRate, LaneMask lanes, uint32_t index) noexcept : sampleRate_(sampleRate), lanes_(lanes) {
    laneSeed_[0] = uint32_t(fnd::hostTime()) + index;
    for (size_t l = 1; l < kLanes; ++l)
        laneSeed_[l] = ~(5u * laneSeed_[l - 1]);
    globalSeed_ = uint32_t(fnd::hostTime()) + index;
    // Coefficients come first, because the smoothed increments and the resets below read them.
    for (uint32_t p = 0; p < kParameters; ++p)
        for (int l = 0; l < kLanes; ++l)
            updateCoef_(p, l);
    // Starting the smoother at its target avoids a glide up from zero.
    for (size_t l = 0; l < kLanes; ++l)
        smoothedIncrement_[l] = increment_[l];
    // Copied because ResetProcess advances globalSeed_; lanes enabled in lanes_ thus share one
    // starting seed.
    const uint32_t seed = globalSeed_;
    for (int l = 0; l < kLanes; ++l)
        ResetProcess(l, seed);
}

void LFO::setParameter(uint32_t index, float value, int32_t lane) noexcept {
    if (index >= kParameters || lane >= kLanes)
        return;
    for (int l = lane < 0 ? 0 : lane; l < (lane < 0 ? kLanes : lane + 1); ++l) {
        values_[index][size_t(l)] = value;
        updateCoef_(index, l);
    }
    // Runs after the lane loop, since linking compares the stored start phases of lane 0 and the
    // others.
    if (index == kStartPhase)
        updateLinks_();
}

// The increment is in cycles per sample. Note 9 at 120 bpm is 1 Hz, or 1/48000 per sample at 48
// kHz.
void LFO::updateIncrement_(int lane) noexcept {
    const auto l = size_t(lane);
    const float hz = sync_[l] == 1 ? cyclesPerWholeNote(syncNote_[l]) * tempo_ / 240.0f : frequency_[l];
    increment_[l] = hz / sampleRate_;
}

void LFO::updateCoef_(uint32_t index, int lane) noexcept {
    const auto l = size_t(lane);
    const float v = values_[index][l];
    switch (index) {
    case kWaveForm: {
        waveform_[l] = int32_t(std::lround(v));
        // Rebuilt from all four lanes, because another lane may still play the waveform this one
        // leaves. An out-of-range index sets no bit, which also keeps the shift valid.
        usedWaveforms_ = 0;
        for (int32_t w : waveform_)
            if (w >= 0 && w < kWaveforms)
                usedWaveforms_ |= 1u << w;
        break;
    }
    case kFrequency:
        frequency_[l] = frequencyOf(v);
        updateIncrement_(lane);
        break;
    case kSyncSwitch:
        sync_[l] = int32_t(std::lround(v));
        updateIncrement_(lane);
        break;
    case kSyncNote:
        syncNote_[l] = int32_t(std::lround(v));
        updateIncrement_(lane);
        break;
    case kCurve:
        // Maps -100..100 to -0.5..0.5. Up to that limit the curvature in processSample keeps the
        // wave within -1..1.
        shape_[l] = std::clamp(v * 0.005f, -0.5f, 0.5f);
        break;
    case kFade:
        // Seconds to samples: 0.5 at 48 kHz is 24000.
        fadeLength_[l] = v * sampleRate_;
        break;
    case kReset:
        padReset_[l] = int32_t(std::lround(v));
        break;
    case kStartPhaseRandom:
        phaseRandom_[l] = v > 0.0f;
        break;
    case kStartPhase: {
        const float d = float(std::lround(v));
        // Only the difference is queued, so a running lane moves by the change instead of
        // restarting: going from 0 to 90 degrees adds 0.25 cycle. Several changes before the next
        // sample add up.
        pendingShift_[l] += d / 360.0f - startPhase_[l];
        startPhase_[l] = d / 360.0f;
        break;
    }
    default:
        break;
    }
}

// Lanes whose start phase equals lane 0's (or both sit at +-180 degrees) follow lane 0's
// phase; a pair apart from lane 0 keeps its own phases.
void LFO::updateLinks_() noexcept {
    link_ = {};
    // Without lane 0 in the mask there is no phase to follow, so no lane is linked.
    if (!lanes_[0])
        return;
    const long d0 = std::lround(values_[kStartPhase][0]);
    for (size_t j = 1; j < kLanes; ++j) {
        const long d = std::lround(values_[kStartPhase][j]);
        if (lanes_[j] && (d == d0 || (std::labs(d) == 180 && std::labs(d0) == 180)))
            link_[0] = link_[j] = 1;
    }
}

void LFO::setTempo(float bpm) noexcept {
    tempo_ = bpm;
    for (int l = 0; l < kLanes; ++l)
        updateIncrement_(l);
}

void LFO::setHostTimeline(bool sync, bool positionValid, double beats) noexcept {
    hostSync_ = sync;
    hostPositionValid_ = positionValid;
    hostPosition_ = beats;
}

void LFO::trigger(bool on) noexcept {
    if (!on)
        return;
    // With host sync on and a usable position, the lane is run up to the timeline right here;
    // otherwise the reset is left to the next processSample.
    for (int l = 0; l < kLanes; ++l)
        if (padReset_[size_t(l)] == 1 && !(hostSync_ && syncPhaseWithHostTimeline_(l, globalSeed_)))
            resetRequest_[size_t(l)] = 1;
}

// Restarts fade, phase and random state. Lanes in the mask draw everything from commonSeed, so
// lanes given the same seed start alike; the others draw from the advancing globalSeed_.
void LFO::ResetProcess(int lane, uint32_t commonSeed) noexcept {
    const auto l = size_t(lane);
    resetRequest_[l] = 0;
    const float fade = std::trunc(fadeLength_[l]);
    // A fade shorter than one sample counts as none, which also avoids dividing by zero.
    if (fade <= 0.0f) {
        sub_.fadeGain[l] = 1.0f;
        sub_.fadeIncrement[l] = 0.0f;
    } else {
        sub_.fadeGain[l] = 0.0f;
        sub_.fadeIncrement[l] = 1.0f / fade;
    }
    const uint32_t before = globalSeed_;
    globalSeed_ = nextRandom(nextRandom(before));
    uint32_t startSeed, levelSeed;
    if (lanes_[l]) {
        // The lane's later draws restart from the same seed too, not just its start values.
        laneSeed_[l] = commonSeed;
        startSeed = levelSeed = commonSeed;
    } else {
        startSeed = globalSeed_;
        levelSeed = nextRandom(before);
    }
    float p = startPhase_[l] + (phaseRandom_[l] ? float(double(startSeed) * 0x1p-32) : 0.0f);
    // startPhase_ already contains any queued shift, so applying it again would move the lane
    // twice.
    pendingShift_[l] = 0.0f;
    const int w = waveform_[l];
    sub_.phase[l] = wrapPhase(p, w);
    // For kRandLevel and kRandLevelTime the level is the first ramp's target, reached from 0; the
    // latter starts with half the range. Sample-and-hold shapes and kRandTime keep the level they
    // had.
    if (w >= 0 && w <= kStepSaw6)
        sub_.level[l] = 0.0f;
    else if (w == kRandLevel)
        sub_.level[l] = signedUnit(levelSeed);
    else if (w == kRandLevelTime)
        sub_.level[l] = float(int32_t(levelSeed)) * 0x1p-32f;
    sub_.previousLevel[l] = 0.0f;
    uint32_t step;
    if (lanes_[l]) {
        step = nextRandom(commonSeed);
    } else {
        step = nextRandom(globalSeed_);
        globalSeed_ = step;
    }
    sub_.timeFactor[l] = timeFactor(step >> 25);
}

// One cycle-start-aware step of a lane's phase (processSample's phase step, lane by lane).
void LFO::advance_(int lane) noexcept {
    const auto l = size_t(lane);
    const int w = waveform_[l];
    // Uses the smoothed increment without moving it, so a run-up proceeds at one constant rate
    // apart from the time factor.
    float p = sub_.phase[l] + float(smoothedIncrement_[l]) * (hasTimeFactor(w) ? sub_.timeFactor[l] : 1.0f);
    sub_.wrap[l] = p > 1.0f ? -1 : 0;
    sub_.phase[l] = wrapPhase(p, w);
}

bool LFO::syncPhaseWithHostTimeline_(int lane, uint32_t seed) noexcept {
    if (!hostPositionValid_ || hostPosition_ < 0.0)
        return false;
    const auto l = size_t(lane);
    resetRequest_[l] = 1;
    // Loop length in beats: index 6 is 16 cycles per whole note, so 4 / 16 = 0.25 beat.
    const double loop = 4.0 / double(descendingNotes()[size_t(std::clamp(syncLoopIndex_, 0, kNotes - 1))]);
    const double position = double(sampleCounter_) * tempo_ / (double(sampleRate_) * 60.0) + hostPosition_;
    const double r = position - loop * std::trunc(position / loop);
    // Beats back to samples: a remainder of 0.1 beat at 120 bpm and 48 kHz is 2400 steps. The loop
    // below costs one step per sample of that remainder, inside the calling trigger.
    const auto n = uint64_t(60.0 * double(sampleRate_) * r / double(tempo_));
    for (uint64_t i = 0; i < n; ++i) {
        // The first pass consumes the request set above. When n is 0 the loop doesn't run and the
        // request stays for the next processSample.
        if (resetRequest_[l])
            ResetProcess(lane, seed);
        advance_(lane);
    }
    return true;
}

// Returns the raw shape in -1..1 at the lane's current phase. cycleStart matters only to the
// random shapes, which change their stored state on it, so it must be true at most once per cycle.
float LFO::wave_(int waveform, int lane, bool cycleStart) noexcept {
    const auto l = size_t(lane);
    const float p = sub_.phase[l];
    // A phase of exactly 1 would index one past the end; the minimum holds it on the last step.
    auto quarter = [&](const float (&v)[4]) { return v[std::min(int(p * 4.0f), 3)]; };
    auto sixth = [&](const float (&v)[6]) { return v[std::min(int(p * 6.0f), 5)]; };
    switch (waveform) {
    case kTriangle: {
        // The three-quarter offset makes the triangle start at 0 and rise: p = 0.25 gives 1 and p
        // = 0.75 gives -1.
        float t = p + 0.75f;
        if (t > 1.0f)
            t -= 1.0f;
        return 2.0f * std::fabs(2.0f * t - 1.0f) - 1.0f;
    }
    case kSawDown:
        return 1.0f - 2.0f * p;
    case kSawUp:
        return 2.0f * p - 1.0f;
    case kSquare:
        // Shape sets the pulse width here: 0.25 keeps the output high for 75% of the cycle. The
        // clamp leaves both states present at the extremes.
        return p < std::clamp(shape_[l] + 0.5f, 0.005f, 0.995f) ? 1.0f : -1.0f;
    case kSine:
        return tableAt(sineTable(), p);
    case kGuitar:
        return 2.0f * tableAt(guitarTable(), p) - 1.0f;
    case kExpTri:
        return tableAt(expTriTable(), p);
    case kExpSawDown:
        return tableAt(expSawDownTable(), p);
    case kExpSawUp:
        return tableAt(expSawUpTable(), p);
    case kStepTri4:
        return quarter({-1.0f, 0.0f, 1.0f, 0.0f});
    case kStepTri6:
        return sixth({-1.0f, -1.0f / 3.0f, 1.0f / 3.0f, 1.0f, 1.0f / 3.0f, -1.0f / 3.0f});
    case kStepSaw4:
        return quarter({1.0f, 1.0f / 3.0f, -1.0f / 3.0f, -1.0f});
    case kStepSaw6:
        return sixth({1.0f, 0.6f, 0.2f, -0.2f, -0.6f, -1.0f});
    case kSHLevel:
    case kSHLevelTime:
    case kSHTime:
        if (cycleStart) {
            const float r = sub_.newRandom[l];
            sub_.level[l] = waveform == kSHTime ? (r >= 0.0f ? 1.0f : -1.0f) : r;
            if (waveform != kSHLevel)
                sub_.timeFactor[l] = timeFactor(sub_.randomIndex[l] >> 25);
        }
        return sub_.level[l];
    case kRandLevel:
    case kRandLevelTime:
        // The old target becomes the new starting point, so the ramp continues from where the last
        // cycle ended.
        if (cycleStart) {
            sub_.previousLevel[l] = sub_.level[l];
            sub_.level[l] = sub_.newRandom[l];
            if (waveform == kRandLevelTime)
                sub_.timeFactor[l] = timeFactor(sub_.randomIndex[l] >> 25);
        }
        return sub_.previousLevel[l] + p * (sub_.level[l] - sub_.previousLevel[l]);
    default: { // kRandTime: ramps between +-1 in turn, each over a random time
        if (cycleStart) {
            sub_.previousLevel[l] = sub_.level[l];
            sub_.timeFactor[l] = timeFactor(sub_.randomIndex[l] >> 25);
        }
        const float c = sub_.previousLevel[l];
        const float target = c <= 0.0f ? 1.0f : -1.0f;
        // Storing the target lets the next cycle start from it, so the sign of the following ramp
        // flips.
        if (cycleStart)
            sub_.level[l] = target;
        return c + p * (target - c);
    }
    }
}

void LFO::processSample() noexcept {
    sub_.previousPhase = sub_.phase;
    // Taken before the loop because each ResetProcess moves globalSeed_; masked lanes resetting in
    // the same sample must see one seed.
    const uint32_t common = globalSeed_;
    std::array<bool, kLanes> reset{};
    for (int l = 0; l < kLanes; ++l) {
        const auto i = size_t(l);
        if (resetRequest_[i]) {
            ResetProcess(l, common);
            reset[i] = true;
            continue;
        }
        if (pendingShift_[i] != 0.0f) {
            sub_.phase[i] = wrapPhase(sub_.phase[i] + pendingShift_[i], waveform_[i]);
            pendingShift_[i] = 0.0f;
        }
        // Lane 0 is handled first, so a linked lane copies its phase after any reset or shift of
        // this sample.
        if (l > 0 && link_[i])
            sub_.phase[i] = sub_.phase[0];
    }
    for (size_t l = 0; l < kLanes; ++l) {
        // Two draws per lane happen on each sample whatever the waveform, so the sequence depends
        // on elapsed samples, not on cycle starts.
        sub_.randomIndex[l] = nextRandom(laneSeed_[l]);
        laneSeed_[l] = nextRandom(sub_.randomIndex[l]);
        sub_.newRandom[l] = signedUnit(laneSeed_[l]);
        // Moves 1/256 of the remaining distance per sample, so a rate or tempo change glides,
        // covering about 63% in 256 samples.
        smoothedIncrement_[l] += (double(increment_[l]) - smoothedIncrement_[l]) / 256.0;
    }

    // Fade, phase step and wrap: four lanes at once.
    const l4::F4 fadeLength = l4::Load(fadeLength_.data());
    const l4::M4 fading = fadeLength > 0.0f;
    const l4::M4 resetLanes = l4::M4{reset[0] ? -1 : 0, reset[1] ? -1 : 0, reset[2] ? -1 : 0, reset[3] ? -1 : 0};
    l4::F4 gain = l4::Load(sub_.fadeGain.data());
    // Lanes without a fade divide by 1 instead of 0; their result is replaced by full gain below.
    const l4::F4 length = l4::Select(fading, fadeLength, l4::Splat(1.0f));
    const l4::F4 raised = l4::Min(gain + l4::Splat(1.0f) / length, l4::Splat(1.0f));
    // A lane reset in this sample keeps the gain ResetProcess gave it, so its fade is heard from 0
    // before the first rise.
    gain = l4::Select(fading, l4::Select(resetLanes, gain, raised), l4::Splat(1.0f));
    l4::Store(sub_.fadeGain.data(), gain);

    // Lanes filled in registers: four scalar stores read back as one vector would stall.
    l4::F4 steps, factors;
    for (int l = 0; l < kLanes; ++l) {
        steps[l] = float(smoothedIncrement_[size_t(l)]);
        factors[l] = hasTimeFactor(waveform_[size_t(l)]) ? sub_.timeFactor[size_t(l)] : 1.0f;
    }
    l4::F4 phase = l4::Load(sub_.phase.data()) + steps * factors;
    const l4::M4 wrap = phase > 1.0f;
    // Past 1 after a step of less than one cycle: one cycle less for every waveform.
    phase = l4::Select(wrap, phase - 1.0f, phase);
    l4::Store(sub_.phase.data(), phase);
    l4::Store(sub_.wrap.data(), wrap);

    const l4::F4 shape = l4::Load(shape_.data());
    for (int w = 0; w < kWaveforms; ++w) {
        // Shapes no lane plays are skipped and keep their old outputs.
        if (!(usedWaveforms_ & (1u << w)))
            continue;
        l4::F4 v;
        for (int l = 0; l < kLanes; ++l) {
            const bool own = waveform_[size_t(l)] == w;
            // Random waveforms move their levels only in the lanes that play them.
            v[l] = isRandom(w) && !own ? 0.0f : wave_(w, l, own && sub_.wrap[size_t(l)] != 0);
        }
        // The curvature term vanishes at v = -1 and 1 and is largest at 0: shape 0.5 lifts v = 0
        // to 0.5. The square is left out because shape is already its pulse width.
        const l4::F4 y = w == kSquare ? v : v + shape * (l4::Splat(1.0f) - v * v);
        // The fade scales the wave after its shift to 0..1, so a fading lane grows from 0 rather
        // than from the midpoint 0.5.
        l4::Store(outputs_[size_t(w)].data(), (l4::Splat(0.5f) + l4::Splat(0.5f) * y) * gain);
    }
    // Elapsed samples, which syncPhaseWithHostTimeline_ converts to beats and adds to the host
    // position.
    ++sampleCounter_;
}

float LFO::getLFOValue(int lane) const noexcept {
    const int w = waveform_[size_t(lane)];
    return w >= 0 && w < kWaveforms ? outputs_[size_t(w)][size_t(lane)] : 0.0f;
}

std::array<float, LFO::kLanes> LFO::getLFOValues() const noexcept {
    return {getLFOValue(0), getLFOValue(1), getLFOValue(2), getLFOValue(3)};
}

namespace {

// The tables are built when the library loads, on the loading thread, so the render thread
// never builds one or waits on its first-use guard.
[[maybe_unused]] const bool kTablesBuilt = [] {
    (void)LFO::descriptors();
    (void)LFO::descendingNotes();
    (void)LFO::timeFactor(0);
    (void)LFO::sineTable();
    (void)LFO::guitarTable();
    (void)LFO::expSawUpTable();
    (void)LFO::expSawDownTable();
    (void)LFO::expTriTable();
    return true;
}();

} // namespace

} // namespace velmar::tarnvex
