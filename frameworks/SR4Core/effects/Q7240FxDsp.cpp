/*
 * Implements the common core of a two-channel audio effect, plus one concrete effect whose wet
 * path just limits the signal to ±1. Parameters, smoothers and meters share one block of 32-bit
 * RAM words, so floats and integers are read from it by word index. Parameter writes that change a
 * gain become targets for four smoothers (bypass, dry/wet, input gain, output gain) and pass
 * through an event queue, which lets a change land inside a frame. Both process calls try the
 * cheapest route first: silence with settled smoothers, then constant gains, then RunFrame.
 * SetSampleRate has to run before audio, because it derives the smoother terms from the rate. The
 * string functions turn values into short display texts.
 */
#include "effects/Q7240FxDsp.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "effects/FxUtility.h"
#include "synth/Lane4.h"
#include "synth/Lane8.h"
#include "util/Nqt.h"

using Q7240::CParameter;

namespace {

constexpr Q7240Word F(float v) {
    Q7240Word w{};
    w.f = v;
    return w;
}
constexpr Q7240Word I(int32_t v) {
    Q7240Word w{};
    w.i = v;
    return w;
}
// Repeats one word in four lanes, so that a single 16-byte load yields the constant as a ready
// vector.
#define Q4(x)                                                                                                \
    { x, x, x, x }

// Returns an empty string when the text fails to format or needs more than 63 characters, so a
// cut-off text is not shown.
template <typename... Args> std::string format(const char* pattern, Args... args) {
    char buffer[64];
    const int length = std::snprintf(buffer, sizeof buffer, pattern, args...);
    if (length < 0 || length >= int(sizeof buffer))
        return {};
    return std::string(buffer, size_t(length));
}

// Whole part of x after rounding, where d is half of the last shown digit. The cast truncates
// toward zero, so callers pass magnitudes and print the sign themselves.
int r(float x, float d) {
    return int(x + d);
}
// Fraction digits that go with r(). Both add the same d before truncating, so a carry reaches both
// fields: x = 1.9996 with d = 0.0005 and m = 1000 gives r = 2 and f = 2000 % 1000 = 0, printed as
// 2.000. The product (x + d) * m has to fit an int.
int f(float x, float d, int m) {
    return int((x + d) * float(m)) % m;
}

} // namespace

const Q7240Word CQ7240FxDsp::sm_mRamConstants[12][4] = {
    Q4(F(0.0f)),  Q4(F(1.0f)),          Q4(F(-1.0f)),
    Q4(F(0.5f)),  Q4(F(-0.5f)),         Q4(F(2.0f)),
    Q4(F(-2.0f)), Q4(I(0x7FFFFFFF)),    Q4(I(int32_t(0x80000000u))),
    Q4(F(0.01f)), Q4(F(2147483648.0f)), Q4(F(4.656613e-10f)),
};

// Start values in RAM word order, so rows must stay aligned with the kRam indices. The bypass
// state starts at 1 while its target is 0, which means the signal begins as plain input and glides
// into the effect. The input terms are 0 here and match the targets only once SetSampleRate or
// SetSmootherTarget has computed them.
const Q7240Word CQ7240FxDsp::sm_mInitRamCommon[80] = {
    F(0.0f),     F(1.0f),   F(0.7777778f), F(0.7777778f), // targets
    F(1.0f),     F(0.0f),   F(0.0f),       F(0.0f),       // states
    F(0.995f),   F(0.995f), F(0.995f),     F(0.995f),     // coefficients
    F(0.0f),     F(0.0f),   F(0.0f),       F(0.0f),       // input terms
    F(48000.0f), I(256),    F(0.0f),       F(120.0f),     // rate, block, dry/wet, tempo
    F(0),        F(0),      F(0),          F(0),          F(0), F(0), F(0), F(0), F(0), F(0),
    F(0),        F(0),      F(0),          F(0),          F(0), F(0), F(0), F(0), F(0), F(0),
    F(0),        F(0),      F(0),          F(0),          F(0), F(0), F(0), F(0), // meters
    I(0),        F(0.5f),   F(0.5f),       F(0.0f),                               // dry/wet DMod
    I(0),        I(0),      I(0),          I(0),                                  // slot sources
    F(0.5f),     F(0.5f),   F(0.5f),       F(0.5f),                               // slot amounts
    F(0.5f),     F(0.5f),   F(0.5f),       F(0.5f),                               // slot values
    F(0),        F(0),      F(0),          F(0),                                  // slot bipolar values
    F(0),        F(0),      F(0),          F(0),                                  // own smoother states
    F(0.995f),   F(0.995f), F(0.995f),     F(0.995f),                             // own smoother coefficients
    F(0),        F(0),      F(0),          F(0),                                  // own smoother input terms
};

const char* const CQ7240FxDsp::sm_asParamName[32] = {"Effect ON/OFF",
                                                     "Dry/Wet",
                                                     "Input Gain",
                                                     "Output Gain",
                                                     "DMod:Dry/Wet Src",
                                                     "DMod:Dry/Wet Amt",
                                                     "DMod:Dry/Wet",
                                                     "",
                                                     "",
                                                     "",
                                                     "",
                                                     "",
                                                     "",
                                                     "",
                                                     "",
                                                     "Effect Type",
                                                     "DMod0:Source",
                                                     "DMod0:Amount",
                                                     "DMod0:Value",
                                                     "",
                                                     "DMod1:Source",
                                                     "DMod1:Amount",
                                                     "DMod1:Value",
                                                     "",
                                                     "DMod2:Source",
                                                     "DMod2:Amount",
                                                     "DMod2:Value",
                                                     "",
                                                     "DMod3:Source",
                                                     "DMod3:Amount",
                                                     "DMod3:Value",
                                                     ""};

const char* const CQ7240FxDsp::sm_asParamLabel[32] = {"", "", "dB", "dB", "", "", "", "", "", "", "",
                                                      "", "", "",   "",   "", "", "", "", "", "", "",
                                                      "", "", "",   "",   "", "", "", "", "", ""};

// Indexed by the stored source number. Entry 0 switches modulation off, and the CalcDMod functions
// test for exactly that value. The count 13 is repeated in the quantizing, the division in
// GetParameter and the clamp in GetParameterDisplay.
const char* const CQ7240FxDsp::sm_asDModSrcName[13] = {"Off",
                                                       "Gate 1",
                                                       "Gate 1 + Damper",
                                                       "Gate 2",
                                                       "Gate 2 + Damper",
                                                       "Note No.",
                                                       "Velocity",
                                                       "After Touch",
                                                       "Joy Stick X",
                                                       "CC1",
                                                       "CC2",
                                                       "CC3",
                                                       "CC4"};

namespace {
// Gain table with finer steps toward the top: silence, then 5 entries from -56 to -40 dB, 7 up to
// -24, 18 up to -6 and 24 half-dB steps up to +6. That makes 1 + 5 + 7 + 18 + 24 = 55, so changing
// a loop range means resizing the array. Entry 42 is 0 dB, a gain of 1.
struct FaderCurve {
    float gains[55];
    FaderCurve() {
        gains[0] = 0.0f;
        int k = 1;
        auto put = [&](float db) { gains[k++] = float(std::pow(10.0, double(db) / 20.0)); };
        for (int db = -56; db <= -40; db += 4)
            put(float(db));
        for (int db = -36; db <= -24; db += 2)
            put(float(db));
        for (int db = -23; db <= -6; ++db)
            put(float(db));
        for (int half = -11; half <= 12; ++half)
            put(float(half) * 0.5f);
    }
};
// Has to stay above sm_afFaderCurve: objects in one source file are initialized in order of
// definition, and the table below copies its values from this one at startup.
const FaderCurve kFader;
} // namespace

const float CQ7240FxDsp::sm_afFaderCurve[55] = {
#define G(i) kFader.gains[i]
    G(0),  G(1),  G(2),  G(3),  G(4),  G(5),  G(6),  G(7),  G(8),  G(9),  G(10), G(11), G(12), G(13),
    G(14), G(15), G(16), G(17), G(18), G(19), G(20), G(21), G(22), G(23), G(24), G(25), G(26), G(27),
    G(28), G(29), G(30), G(31), G(32), G(33), G(34), G(35), G(36), G(37), G(38), G(39), G(40), G(41),
    G(42), G(43), G(44), G(45), G(46), G(47), G(48), G(49), G(50), G(51), G(52), G(53), G(54),
#undef G
};

// RAM handed in is used as it stands, with no constants or start values written, so the caller
// prepares it. RAM allocated here is already filled and belongs to this object. The capacity is at
// least 1 so that the queue has room for an event after a flush.
CQ7240FxDsp::CQ7240FxDsp(void* ram, int capacity) : m_iCapacity(std::max(capacity, 1)) {
    if (ram) {
        m_pRam = static_cast<tagQ7240FxDspRam*>(ram);
    } else {
        m_pRam = AllocDspRam();
        m_bOwnsRam = true;
    }
    m_pEvents = new Event[size_t(m_iCapacity)];
}

CQ7240FxDsp::~CQ7240FxDsp() {
    if (m_bOwnsRam)
        FreeDspRam(m_pRam);
    delete[] m_pEvents;
}

// Returns null if the allocation fails. The block is aligned to 16 bytes for four-lane access and
// must be released through FreeDspRam, which uses the matching free function.
tagQ7240FxDspRam* CQ7240FxDsp::AllocDspRam() {
    // The work area comes zeroed and stays off the resident pages until an effect uses it.
    void* block = NqtAlignedCalloc(sizeof(tagQ7240FxDspRam), 16);
    if (!block)
        return nullptr;
    auto* ram = static_cast<tagQ7240FxDspRam*>(block);
    std::memcpy(ram->constants, sm_mRamConstants, sizeof ram->constants);
    std::memcpy(ram->common, sm_mInitRamCommon, sizeof ram->common);
    return ram;
}

void CQ7240FxDsp::FreeDspRam(tagQ7240FxDspRam* ram) {
    NqtAlignedFree(ram);
}

// Switches to another work area and puts its common words back to their start values, parameters
// included. The constants are not written, so the area must already hold them. The smoother terms
// need SetSampleRate again afterwards.
void CQ7240FxDsp::SetRam(tagQ7240FxDspRam* ram) {
    m_pRam = ram;
    std::memcpy(ram->common, sm_mInitRamCommon, sizeof ram->common);
}

// Writes at once for times below 1, otherwise queues the value for that frame position. The target
// is kept as a raw pointer and has to stay valid until the event is applied. Nothing is sorted
// here, so callers add events in rising time order.
void CQ7240FxDsp::AddEventFloat(int time, void* target, float value) {
    if (time < 1) {
        std::memcpy(target, &value, 4);
        return;
    }
    // A full queue is applied in one go, ahead of its times, to make room. Changes may then come
    // early, but none is lost and their order is kept.
    if (m_iEventCount >= m_iCapacity)
        FlushAllEvents();
    Event& e = m_pEvents[m_iEventCount++];
    e.time = time;
    e.kind = 0;
    e.target = target;
    e.value.f = value;
}

// Integer twin of AddEventFloat. It stores through value.i so that the same four-byte copy
// delivers the bit pattern unchanged.
void CQ7240FxDsp::AddEventInt(int time, void* target, int value) {
    if (time < 1) {
        std::memcpy(target, &value, 4);
        return;
    }
    if (m_iEventCount >= m_iCapacity)
        FlushAllEvents();
    Event& e = m_pEvents[m_iEventCount++];
    e.time = time;
    e.kind = 0;
    e.target = target;
    e.value.i = value;
}

// Applies what has not been read yet, in queue order, whatever the times say. Starting at
// m_iEventRead keeps events that ApplyDueEvents already delivered from overwriting newer values.
void CQ7240FxDsp::FlushAllEvents() {
    for (int i = m_iEventRead; i < m_iEventCount; ++i) {
        const Event& e = m_pEvents[i];
        // Kind 1 carries a whole four-float vector, while other kinds carry a single 32-bit word.
        if (e.kind == 1)
            std::memcpy(e.target, e.vector, 16);
        else
            std::memcpy(e.target, &e.value, 4);
    }
    ClearAllEvents();
}

// Stops at the first event that is not yet due. With queued times 3, 10, 5, a call for frame 6
// applies the first event and leaves the last one waiting behind the 10.
void CQ7240FxDsp::ApplyDueEvents(int frame) {
    while (m_iEventRead < m_iEventCount && m_pEvents[m_iEventRead].time <= frame) {
        const Event& e = m_pEvents[m_iEventRead++];
        if (e.kind == 1)
            std::memcpy(e.target, e.vector, 16);
        else
            std::memcpy(e.target, &e.value, 4);
    }
}

// Tells whether the frame would yield plain zeros and leave the RAM as it is, so the caller can
// skip it. That needs no pending events, settled smoothers, meters that silence would not move,
// and input made of positive zeros.
bool CQ7240FxDsp::FrameAtRest(float** in, int frames) {
    if (m_iEventRead < m_iEventCount)
        return false;
    for (int k = 0; k < 4; ++k) {
        const float s = Word(kRamState + k);
        // One smoother step must give back the very same bits, otherwise the state is still
        // moving. The finite test is separate because infinity also reproduces itself in this
        // step, yet infinity times a zero sample is NaN, not silence.
        if (!std::isfinite(s) || std::bit_cast<uint32_t>(Word(kRamInput + k) + s * Word(kRamCoeff + k) -
                                                         0.01f) != std::bit_cast<uint32_t>(s))
            return false;
    }
    for (int c = 0; c < 2; ++c)
        if (0.0f > Word(kRamInPeak + c) || 0.0f > Word(kRamOutPeak + c))
            return false;
    // Any set bit of any sample (64 at a time) and the frame is not at rest.
    for (int c = 0; c < 2; ++c)
        for (int start = 0; start < frames; start += 64) {
            // Collecting bits with OR keeps the inner loop free of branches, and testing after
            // each piece still ends the scan early when there is sound. A negative zero counts as
            // a set bit.
            uint32_t bits = 0;
            for (int i = start; i < std::min(frames, start + 64); ++i)
                bits |= std::bit_cast<uint32_t>(in[c][i]);
            if (bits != 0)
                return false;
        }
    return true;
}

// Stores the target for reading back and the input term that drives the smoother, whose step is
// input + state * coeff - 0.01. With coeff 0.995 and value 1 the input term is 0.005 + 0.01 =
// 0.015: state 0 moves to 0.005, and state 1 stays at 1. The 0.01 keeps the arithmetic out of the
// slow denormal range and must match the amount subtracted in the step.
void CQ7240FxDsp::SetSmootherTarget(int which, float value, int time) {
    AddEventFloat(time, &Word(kRamTarget + which), value);
    AddEventFloat(time, &Word(kRamInput + which), value * (1.0f - Word(kRamCoeff + which)) + 0.01f);
}

// Whole exponents up to 2^31 in size use repeated squaring, which also handles negative bases. For
// Power(2, -23), n = 23 = 16 + 4 + 2 + 1, so the result gathers 2^23 and is inverted at the end.
// An exponent of 0 gives 1 for any base.
float CQ7240FxDsp::Power(float base, float exponent) {
    if (std::fabs(exponent) <= 2147483648.0f && std::floor(exponent) == exponent) {
        long long e = (long long)exponent;
        if (e == 0)
            return 1.0f;
        const bool negative = e < 0;
        unsigned long long n = (unsigned long long)(negative ? -e : e);
        float result = 1.0f, b = base;
        while (n) {
            if (n & 1)
                result *= b;
            b *= b;
            n >>= 1;
        }
        return negative ? 1.0f / result : result;
    }
    // Other exponents go through the logarithm, which needs a positive base. What has no real
    // result here, such as a negative base with a fractional exponent, is reported and returns 0.
    if (base > 0.0f)
        return std::exp(std::log(base) * exponent);
    if (base == 0.0f && exponent > 0.0f)
        return 0.0f;
    std::printf("Power domain error.\n");
    return 0.0f;
}

// Picks the coefficient so that after 25 ms the remaining distance to a target has shrunk to
// 2^-23, about the resolution of a float. At 48000 Hz that is 1200 samples, so c = 2^(-23/1200),
// roughly 0.9868.
void CQ7240FxDsp::SetSampleRate(float rate) {
    Word(kRamSampleRate) = rate;
    const float c = Power(Power(2.0f, -23.0f), 1.0f / (rate * 0.025f));
    for (int k = 0; k < 4; ++k) {
        Word(kRamCoeff + k) = c;
        Word(kRamOwnCoeff + k) = c;
        // The input term contains 1 - c, so it has to be rebuilt from the target whenever c
        // changes. Otherwise the smoother would settle on a different value.
        Word(kRamInput + k) = Word(kRamTarget + k) * (1.0f - c) + 0.01f;
    }
}

void CQ7240FxDsp::SetBlockSize(int frames) {
    IntWord(kRamBlockSize) = frames;
}

void CQ7240FxDsp::SetHostBpm(float bpm, int) {
    Word(kRamHostBpm) = bpm;
}

// Returns to the start of a fade-in: plain input at full weight, with the wet share and both gains
// at zero. Targets are left alone, so the smoothers glide back to the current settings. Queued
// events are applied rather than dropped, which keeps parameter changes made just before the
// reset.
void CQ7240FxDsp::Reset() {
    Word(kRamState + 0) = 1.0f;
    Word(kRamState + 1) = 0.0f;
    Word(kRamState + 2) = 0.0f;
    Word(kRamState + 3) = 0.0f;
    InitVu();
    FlushAllEvents();
}

// Reading a peak marks it as read, and CheckVu clears it later. The caller therefore sees the
// highest reading since its previous query, not just that of the latest frame. Channels other than
// 0 and 1 give 0.
float CQ7240FxDsp::GetInputVu(int channel) {
    if (channel < 0 || channel > 1)
        return 0.0f;
    IntWord(kRamInRead + channel) = 1;
    return Word(kRamInPeak + channel);
}

float CQ7240FxDsp::GetOutputVu(int channel) {
    if (channel < 0 || channel > 1)
        return 0.0f;
    IntWord(kRamOutRead + channel) = 1;
    return Word(kRamOutPeak + channel);
}

// Clears just the peaks that were read, so an unread one keeps building up. The flag is looked up
// four words after its peak, a distance the RAM layout has to keep for both meters.
void CQ7240FxDsp::CheckVu() {
    for (int base : {kRamInPeak, kRamOutPeak}) {
        for (int c = 0; c < 2; ++c) {
            if (IntWord(base + 4 + c) != 0) {
                Word(base + c) = 0.0f;
                IntWord(base + 4 + c) = 0;
            }
        }
    }
}

void CQ7240FxDsp::InitVu() {
    Word(kRamInPeak) = Word(kRamInPeak + 1) = 0.0f;
    Word(kRamOutPeak) = Word(kRamOutPeak + 1) = 0.0f;
}

void CQ7240FxDsp::ClipRange(float* value, float min, float max) {
    if (*value < min)
        *value = min;
    else if (*value > max)
        *value = max;
}

// Maps the stored 0..1 value to -1..1, so 0.75 becomes 0.5, and gives 0 while the source is Off.
// The result is kept in RAM because CalcDryWetCoeffs and the display read it from there.
float CQ7240FxDsp::CalcDryWetDModSrcValue() {
    const float v = IntWord(kRamDryWetSrc) != 0 ? 2.0f * Word(kRamDryWetValue) - 1.0f : 0.0f;
    Word(kRamDryWetBipolar) = v;
    return v;
}

// Same mapping as for dry/wet, for one of the four slots. A slot outside 0..3 gives 0 and writes
// nothing.
float CQ7240FxDsp::CalcDModSrcValue(int slot) {
    if (slot < 0 || slot > 3)
        return 0.0f;
    const float v = IntWord(kRamDModSrc + slot) != 0 ? 2.0f * Word(kRamDModValue + slot) - 1.0f : 0.0f;
    Word(kRamDModBipolar + slot) = v;
    return v;
}

// Adds the modulation to the dry/wet setting, with the amount also mapped to -1..1. Setting 0.5,
// amount 0.75 and bipolar value 0.5 give 0.5 + 0.5 * 0.5 = 0.75. The sum can leave 0..1, so it is
// limited before it becomes the target of smoother 1. An amount of 0.5 means no modulation.
void CQ7240FxDsp::CalcDryWetCoeffs(int time) {
    float wet = Word(kRamDryWet) + (2.0f * Word(kRamDryWetAmt) - 1.0f) * Word(kRamDryWetBipolar);
    ClipRange(&wet, 0.0f, 1.0f);
    SetSmootherTarget(1, wet, time);
}

// Stores a parameter and returns the value that took effect, which differs from the argument for
// the switch and the stepped source parameters. Indices without a case change nothing and hand the
// value back. The time reaches just the smoother targets; the other words are written at once.
float CQ7240FxDsp::SetParameter(int index, float value, int time) {
    if (index < 0 || index > 30)
        return value;
    switch (index) {
    case 0: {
        const float v = value >= 0.5f ? 1.0f : 0.0f;
        SetSmootherTarget(0, v, time);
        return v;
    }
    case 1:
        Word(kRamDryWet) = value;
        CalcDryWetCoeffs(time);
        return value;
    case 2:
    case 3:
        // Parameters 2 and 3 share their numbers with the input and output gain smoothers, so the
        // index selects the smoother directly. The count 55 has to equal the size of the fader
        // table.
        SetSmootherTarget(index, sm_afFaderCurve[CParameter::QuantizeToInt(value, 55, 0)], time);
        return value;
    case 4: {
        const int s = CParameter::QuantizeToInt(value, 13, 0);
        IntWord(kRamDryWetSrc) = s;
        // The bipolar value must be refreshed before CalcDryWetCoeffs, which reads it from RAM. In
        // the other order the wet level would follow the previous source.
        CalcDryWetDModSrcValue();
        CalcDryWetCoeffs(time);
        return CParameter::RegulateFromInt(s, 13, 0);
    }
    case 5:
        Word(kRamDryWetAmt) = value;
        CalcDryWetCoeffs(time);
        // Passes -1 for the dry/wet modulation, while the four slots pass their own number.
        NotifyDMod(-1);
        return value;
    case 6:
        Word(kRamDryWetValue) = value;
        CalcDryWetDModSrcValue();
        CalcDryWetCoeffs(time);
        NotifyDMod(-1);
        return value;
    default:
        break;
    }
    // Each slot takes four indices: source, amount, value and one unused, which the mask test
    // leaves out. Index 21 gives k = 5 / 4 = 1 and 5 & 3 = 1, the amount of slot 1.
    if (index >= 16 && index <= 30 && (index & 3) != 3) {
        const int k = (index - 16) / 4;
        switch ((index - 16) & 3) {
        case 0: {
            const int s = CParameter::QuantizeToInt(value, 13, 0);
            IntWord(kRamDModSrc + k) = s;
            CalcDModSrcValue(k);
            return CParameter::RegulateFromInt(s, 13, 0);
        }
        case 1:
            Word(kRamDModAmt + k) = value;
            NotifyDMod(k);
            return value;
        case 2:
            Word(kRamDModValue + k) = value;
            CalcDModSrcValue(k);
            NotifyDMod(k);
            return value;
        default:
            break;
        }
    }
    return value;
}

float CQ7240FxDsp::GetParameter(int index) {
    switch (index) {
    case 0:
        return Word(kRamTarget);
    case 1:
        return Word(kRamDryWet);
    case 2:
        return Word(kRamTarget + 2);
    case 3:
        return Word(kRamTarget + 3);
    case 4:
        return float(IntWord(kRamDryWetSrc)) / 13.0f;
    case 5:
        return Word(kRamDryWetAmt);
    case 6:
        return Word(kRamDryWetValue);
    default:
        break;
    }
    if (index >= 16 && index <= 30) {
        const int k = (index - 16) / 4;
        switch ((index - 16) & 3) {
        case 0:
            return float(IntWord(kRamDModSrc + k)) / 13.0f;
        case 1:
            return Word(kRamDModAmt + k);
        case 2:
            return Word(kRamDModValue + k);
        default:
            break;
        }
    }
    return 0.0f;
}

// The default 0.7777778 is 42 / 54, the relative position of the 0 dB entry in the fader table.
// Amounts and values rest at 0.5, the middle that maps to no modulation.
float CQ7240FxDsp::GetParameterDefault(int index) {
    switch (index) {
    case 1:
        return 1.0f;
    case 2:
    case 3:
        return 0.7777778f;
    case 5:
    case 6:
        return 0.5f;
    default:
        break;
    }
    if (index >= 16 && index <= 30 && ((index - 16) & 3) >= 1 && ((index - 16) & 3) <= 2)
        return 0.5f;
    return 0.0f;
}

std::string CQ7240FxDsp::GetParameterLabel(int index) {
    return index >= 0 && index < 32 ? sm_asParamLabel[index] : "";
}

std::string CQ7240FxDsp::GetParameterName(int index) {
    return index >= 0 && index < 32 ? sm_asParamName[index] : "";
}

std::string CQ7240FxDsp::GetParameterDisplay(int index, float value) {
    switch (index) {
    case 0:
        // The high position reads Off because smoother 0 is the weight of the untouched input: at
        // 1 the effect is bypassed.
        return value >= 0.5f ? "Off" : "On";
    case 1:
        return DryWetToString(value);
    case 2:
    case 3:
        return DbToString(sm_afFaderCurve[CParameter::QuantizeToInt(value, 55, 0)]);
    case 4:
        // The small offset covers rounding in source / 13: source 5 is stored as about 0.3846, and
        // times 13 it could land just under 5. The clamp is needed because a value of 1.0 would
        // give index 13, past the last name.
        return sm_asDModSrcName[std::clamp(int(value * 13.0f + 0.0001f), 0, 12)];
    case 5:
        return FloatToString3_1S(value * 200.0f - 100.0f);
    case 6:
        // Shows the bipolar value now in RAM rather than the argument, so it reads zero while the
        // source is Off.
        return FloatToString3_1S(Word(kRamDryWetBipolar));
    default:
        break;
    }
    if (index >= 16 && index <= 30) {
        const int k = (index - 16) / 4;
        switch ((index - 16) & 3) {
        case 0:
            return sm_asDModSrcName[std::clamp(int(value * 13.0f + 0.0001f), 0, 12)];
        case 1:
            return FloatToString3_1S(value * 200.0f - 100.0f);
        case 2:
            return FloatToString3_1S(Word(kRamDModBipolar + k));
        default:
            break;
        }
    }
    return "";
}

std::string CQ7240FxDsp::FloatToString(float x) {
    if (x >= 0.0f)
        return format("%d.%03d", r(x, 0.0005f), f(x, 0.0005f, 1000));
    return format("-%d.%03d", r(-x, 0.0005f), f(-x, 0.0005f, 1000));
}

// Turns a gain into decibels: 0.5 gives -6.0206 and prints as -6.021. Zero has no logarithm, so it
// and anything below it get a fixed text.
std::string CQ7240FxDsp::DbToString(float g) {
    if (g <= 0.0f)
        return "  -oo   ";
    return FloatToString(20.0f * std::log10(g));
}

// Prints dry and wet as percentages that add up to 100, so a wet share of 30 reads 070:030.
std::string CQ7240FxDsp::DryWetToString(float x) {
    const int w = CParameter::QuantizeToInt(x, 101, 0);
    return format("%03d:%03d", 100 - w, w);
}

// Signed variant where the dry part falls with the size of the wet part: -30 reads 070:-030. Zero
// gets a blank in place of the sign to keep the width.
std::string CQ7240FxDsp::DryWetToStringS(float x) {
    const int s = CParameter::QuantizeToInt(x, 201, -100);
    const int d = 100 - std::abs(s);
    if (s == 0)
        return format("%03d: %03d", d, 0);
    if (s < 0)
        return format("%03d:-%03d", d, -s);
    return format("%03d:+%03d", d, s);
}

std::string CQ7240FxDsp::FloatToString3_1S(float x) {
    if (x == 0.0f)
        return format(" %3d.0", 0);
    if (x > 0.0f)
        return format("+%3d.%01d", r(x, 0.05f), f(x, 0.05f, 10));
    return format("-%3d.%01d", r(-x, 0.05f), f(-x, 0.05f, 10));
}

std::string CQ7240FxDsp::LongToString(long n) {
    if (n > 99999999)
        return " Huge!  ";
    return format("%7ld", n).substr(0, 8);
}

std::string CQ7240FxDsp::OnOffToString(float x) {
    return CParameter::SwitchOn(x) ? "On" : "Off";
}

// Shows the inverse of x as a ratio, so 0.25 reads 4.000:1 and 0.05 reads 20.00:1. Dropping a
// decimal from 10 up keeps the width. Zero is caught first because it has no inverse.
std::string CQ7240FxDsp::RatioToString(float x) {
    if (x == 0.0f)
        return "oo  :1";
    const float q = 1.0f / x;
    if (q < 10.0f)
        return format("%1d.%03d:1", r(q, 0.0005f), f(q, 0.0005f, 1000));
    return format("%2d.%02d:1", r(q, 0.005f), f(q, 0.005f, 100));
}

namespace {

// Signed two-field forms: " %Nd.0..." for zero, "+"/"-" and the magnitude otherwise.
std::string signedField(float x, const char* zero, const char* pattern, float d, int m) {
    if (x == 0.0f)
        return format(zero, 0);
    const float a = std::fabs(x);
    return std::string(x > 0.0f ? "+" : "-") + format(pattern, r(a, d), f(a, d, m));
}

} // namespace

std::string CQ7240FxDsp::HzToStringLFO(float x) {
    return format("%2d.%03d", r(x, 0.0005f), f(x, 0.0005f, 1000));
}

// The limit is 999.995 because from there rounding to two decimals would show 1000.00, one digit
// too wide. Above it the value is shown in thousands, so 1500 reads " 1.50k".
std::string CQ7240FxDsp::HzToStringCutoff(float x) {
    const float a = x + 0.005f;
    if (x > 999.995f)
        return format("%2d.%02dk", int(a * 0.001f), int(a * 0.001f * 100.0f) % 100);
    return format("%3d.%02d", int(a), int(a * 100.0f) % 100);
}

std::string CQ7240FxDsp::HzToStringCutoffThru(float x) {
    return x > 20000.0f ? "Thru " : HzToStringCutoff(x);
}

// Gives up one decimal for each further digit in front of the point, which keeps the text to about
// five characters: 2.500, 25.00, 250.0, 2500.
std::string CQ7240FxDsp::TimeToString(float x) {
    if (x < 10.0f)
        return format("%d.%03d", r(x, 0.0005f), f(x, 0.0005f, 1000));
    if (x < 100.0f)
        return format("%2d.%02d", r(x, 0.005f), f(x, 0.005f, 100));
    if (x < 1000.0f)
        return format("%3d.%d", r(x, 0.05f), f(x, 0.05f, 10));
    return format("%4d", r(x, 0.5f));
}

std::string CQ7240FxDsp::PanToString(float x) {
    if (x == 0.0f)
        return "Center";
    if (x > 0.0f)
        return format("R%4.2f", double(x));
    return format("L%4.2f", double(-x));
}

std::string CQ7240FxDsp::FloatToString2_1S(float x) {
    return signedField(x, " %2d.0", "%2d.%01d", 0.05f, 10);
}

std::string CQ7240FxDsp::FloatToString2_1U(float x) {
    return format("%2d.%01d", r(x, 0.05f), f(x, 0.05f, 10));
}

std::string CQ7240FxDsp::FloatToString2_2S(float x) {
    return signedField(x, " %2d.00", "%2d.%02d", 0.005f, 100);
}

std::string CQ7240FxDsp::FloatToString2_2U(float x) {
    return format("%2d.%02d", r(x, 0.005f), f(x, 0.005f, 100));
}

std::string CQ7240FxDsp::FloatToString2_3S(float x) {
    return signedField(x, " %2d.000", "%2d.%03d", 0.0005f, 1000);
}

std::string CQ7240FxDsp::FloatToString2_3U(float x) {
    return format("%2d.%03d", r(x, 0.0005f), f(x, 0.0005f, 1000));
}

std::string CQ7240FxDsp::FloatToString3_1U(float x) {
    return format("%3d.%01d", r(x, 0.05f), f(x, 0.05f, 10));
}

std::string CQ7240FxDsp::FloatToString3_2U(float x) {
    return format("%3d.%02d", r(x, 0.005f), f(x, 0.005f, 100));
}

std::string CQ7240FxDsp::TempoToString(float x) {
    return x < 20.0f ? "MIDI" : FloatToString3_1U(x);
}

std::string CQ7240FxDsp::BaseNoteToString(float x) {
    static const char* const notes[8] = {"1/16", "1/8T", "1/8", "1/4T", "1/4", "1/2T", "1/2", "1/1"};
    return notes[CParameter::QuantizeToInt(x, 8, 0)];
}

// Packs four characters with the first in the highest byte, giving 0x6E6F6678.
int32_t CFx000Dsp::GetUniqueId() {
    return int32_t('n') << 24 | int32_t('o') << 16 | int32_t('f') << 8 | int32_t('x');
}

namespace {

#if defined(__x86_64__)
// Looked up once at startup. It guards the call to settledEights, whose AVX2 instructions would
// stop the program on a processor without them.
const bool kSettledAvx2 = NqtHasAvx2();

// The settled frame's samples [i, n) of a piece eight at a time (the four-lane loop's
// operations lane by lane); the index it stops at.
template <bool Accumulate>
__attribute__((target("avx2"))) int settledEights(float** in, float** out, int start, int i, int n, float s0,
                                                  float s1, float s2, float s3, float (*inReadings)[64],
                                                  float (*outReadings)[64]) {
    namespace lane8 = velmar::sorvik::plugin::synth::lane8;
    using lane8::F8;
    using lane8::I8;
    using lane8::U8;
    const float dry = 1.0f - s0, through = 1.0f - s1;
    const F8 one = lane8::Splat8(1.0f), minusOne = lane8::Splat8(-1.0f), zero = lane8::Splat8(0.0f);
    for (; i + 8 <= n; i += 8) {
        F8 x[2];
        // Both channels are loaded before either output is written, so an output buffer may share
        // memory with an input without spoiling the other channel.
        for (int c = 0; c < 2; ++c) {
            float* p = in[c] + start + i;
            x[c] = reinterpret_cast<F8>(_mm256_loadu_ps(p));
            // Tests the top three exponent bits: a value of 2 or less means a magnitude below
            // 2^-31, about 4.66e-10, which includes denormals and negative zero. Such samples
            // become positive zero and are also written back to the input buffer.
            const I8 tiny = ((reinterpret_cast<U8>(x[c]) >> 28) & 7u) <= 2u;
            x[c] = tiny ? zero : x[c];
            if (lane8::Any8(tiny))
                _mm256_storeu_ps(p, reinterpret_cast<__m256>(x[c]));
        }
        for (int c = 0; c < 2; ++c) {
            const F8 h = x[c] * s2;
            const F8 inReading = h < 1.0f ? -h : h;
            const F8 w = lane8::Clamp8(h, -1.0f, 1.0f);
            // The wet share s1 weights the limited signal and the rest weights the signal after
            // input gain; output gain comes last. With x = 0.8, s2 = 2, s1 = 0.5 and s3 = 1, h is
            // 1.6, w is 1 and o = 0.5 + 0.8 = 1.3, which the next limit brings to 1. The bypass
            // part x * s0 is added after that limit.
            const F8 o = (w * s1 + h * through) * s3;
            const F8 outReading = o < 1.0f ? -o : o;
            const F8 y = (o > 1.0f ? one : (o < -1.0f ? minusOne : o)) * dry + x[c] * s0;
            // Adding and removing 0.01 with the sign of y rounds off whatever is too small to
            // register beside 0.01: 1e-10 comes out as 0. The order of operations is essential,
            // and math options that reorder it would remove the effect.
            F8 result = y < 0.0f ? 0.01f + (y - 0.01f) : (y + 0.01f) - 0.01f;
            _mm256_storeu_ps(inReadings[c] + i, reinterpret_cast<__m256>(inReading));
            _mm256_storeu_ps(outReadings[c] + i, reinterpret_cast<__m256>(outReading));
            float* dest = out[c] + start + i;
            if constexpr (Accumulate)
                result = reinterpret_cast<F8>(_mm256_loadu_ps(dest)) + result;
            _mm256_storeu_ps(dest, reinterpret_cast<__m256>(result));
        }
    }
    return i;
}
#endif

} // namespace

// Handles a frame in which all four smoothers stand still, so their values are constants and
// samples can be computed in groups. It returns false before touching any buffer or RAM word when
// an event is pending or a smoother still moves, and the caller can then run the whole frame
// another way. Accumulate adds to the output instead of replacing it.
template <bool Accumulate> bool CFx000Dsp::RunSettledFrame(float** in, float** out, int frames) {
    namespace lane4 = velmar::sorvik::plugin::synth::lane4;
    using lane4::F4;
    using lane4::M4;
    using lane4::U4;
    if (PendingEvents() > 0)
        return false;
    float state[4];
    for (int k = 0; k < 4; ++k) {
        state[k] = Word(kRamState + k);
        if (!std::isfinite(state[k]) ||
            std::bit_cast<uint32_t>(Word(kRamInput + k) + state[k] * Word(kRamCoeff + k) - 0.01f) !=
                std::bit_cast<uint32_t>(state[k]))
            return false;
    }
    const float s0 = state[0], s1 = state[1], s2 = state[2], s3 = state[3];
    const float dry = 1.0f - s0, through = 1.0f - s1;
    // One sample of one channel; its two meter readings.
    auto sample = [&](auto x, auto& inReading, auto& outReading) {
        const auto h = x * s2;
        inReading = h < 1.0f ? -h : h;
        const auto w = h < -1.0f ? -1.0f : (1.0f < h ? 1.0f : h);
        const auto o = (w * s1 + h * through) * s3;
        outReading = o < 1.0f ? -o : o;
        const auto y = (o > 1.0f ? 1.0f : (o < -1.0f ? -1.0f : o)) * dry + x * s0;
        return y < 0.0f ? 0.01f + (y - 0.01f) : (y + 0.01f) - 0.01f;
    };
    // The vector form of `sample`, lane by lane the same operations.
    auto samples = [&](F4 x, F4& inReading, F4& outReading) {
        const F4 h = x * s2;
        inReading = lane4::Select(h < 1.0f, -h, h);
        const F4 w = lane4::Clamp(h, -1.0f, 1.0f);
        const F4 o = (w * s1 + h * through) * s3;
        outReading = lane4::Select(o < 1.0f, -o, o);
        const F4 y =
            lane4::Select(o > 1.0f, lane4::Splat(1.0f), lane4::Select(o < -1.0f, lane4::Splat(-1.0f), o)) *
                dry +
            x * s0;
        return lane4::Select(y < 0.0f, 0.01f + (y - 0.01f), (y + 0.01f) - 0.01f);
    };
    // A meter after its readings, as the frame takes them one by one (a reading above the
    // peak replaces it): four lanes at a time. Where the peak comes out zero, the sign the
    // frame would keep depends on the order, and the readings are taken in order instead.
    auto peakOf = [](const float* readings, int n, float peak) {
        // All lanes start from the old peak, so a piece with fewer than four readings still gives
        // a correct result.
        F4 lanes = lane4::Splat(peak);
        int k = 0;
        for (; k + 4 <= n; k += 4)
            lanes = lane4::Max(lane4::Load(readings + k), lanes);
        float result = lanes[0];
        for (int j = 1; j < 4; ++j)
            result = lanes[j] > result ? lanes[j] : result;
        for (; k < n; ++k)
            result = readings[k] > result ? readings[k] : result;
        if (result == 0.0f) {
            result = peak;
            for (k = 0; k < n; ++k)
                result = readings[k] > result ? readings[k] : result;
        }
        return result;
    };
    float inPeak[2] = {Word(kRamInPeak), Word(kRamInPeak + 1)};
    float outPeak[2] = {Word(kRamOutPeak), Word(kRamOutPeak + 1)};
    constexpr int kPiece = 64;
    // Pieces of 64 let the readings sit in small arrays on the stack. Eights, fours and single
    // samples continue from the same i: for n = 30 with AVX2 they cover 0..23, 24..27 and 28..29.
    // Together they must fill each reading up to n, since peakOf reads them all.
    for (int start = 0; start < frames; start += kPiece) {
        const int n = std::min(kPiece, frames - start);
        float inReadings[2][kPiece], outReadings[2][kPiece];
        int i = 0;
#if defined(__x86_64__)
        if (kSettledAvx2)
            i = settledEights<Accumulate>(in, out, start, i, n, s0, s1, s2, s3, inReadings, outReadings);
#endif
        for (; i + 4 <= n; i += 4) {
            F4 x[2];
            for (int c = 0; c < 2; ++c) {
                float* p = in[c] + start + i;
                x[c] = lane4::Load(p);
                const M4 tiny = ((reinterpret_cast<U4>(x[c]) >> 28) & 7u) <= 2u;
                x[c] = lane4::Select(tiny, lane4::Splat(0.0f), x[c]);
                if (lane4::Any(tiny))
                    lane4::Store(p, x[c]);
            }
            for (int c = 0; c < 2; ++c) {
                F4 inReading, outReading;
                F4 y = samples(x[c], inReading, outReading);
                lane4::Store(inReadings[c] + i, inReading);
                lane4::Store(outReadings[c] + i, outReading);
                float* o = out[c] + start + i;
                if constexpr (Accumulate)
                    y = lane4::Load(o) + y;
                lane4::Store(o, y);
            }
        }
        for (; i < n; ++i) {
            // Both channels are fetched before the first write here too, for buffers shared
            // between input and output.
            const float x[2] = {Q7240FlushedInput(in, 0, start + i), Q7240FlushedInput(in, 1, start + i)};
            for (int c = 0; c < 2; ++c) {
                const float y = sample(x[c], inReadings[c][i], outReadings[c][i]);
                if constexpr (Accumulate)
                    out[c][start + i] += y;
                else
                    out[c][start + i] = y;
            }
        }
        for (int c = 0; c < 2; ++c) {
            inPeak[c] = peakOf(inReadings[c], n, inPeak[c]);
            outPeak[c] = peakOf(outReadings[c], n, outPeak[c]);
        }
    }
    for (int c = 0; c < 2; ++c) {
        Word(kRamInPeak + c) = inPeak[c];
        Word(kRamOutPeak + c) = outPeak[c];
    }
    return true;
}

void CFx000Dsp::Process(float** in, float** out, int frames) {
    if (FrameAtRest(in, frames)) {
        // Adding the frame's positive zeros still turns a negative zero positive.
        for (int c = 0; c < 2; ++c)
            for (int i = 0; i < frames; ++i)
                out[c][i] += 0.0f;
        return;
    }
    // This limit is the effect's whole wet stage. RunSettledFrame computes it again in `sample`,
    // `samples` and settledEights, so a change here must be made there too, or the sound would
    // change when the smoothers settle.
    auto wet = [](float* w) {
        for (int c = 0; c < 2; ++c)
            w[c] = std::clamp(w[c], -1.0f, 1.0f);
    };
    if (RunSettledFrame<true>(in, out, frames))
        return;
    RunFrame<decltype(wet)&, true>(in, out, frames, wet);
}

void CFx000Dsp::ProcessReplacing(float** in, float** out, int frames) {
    if (FrameAtRest(in, frames)) {
        // The output is overwritten rather than added to, so a skipped frame still has to clear
        // what the buffer held before.
        for (int c = 0; c < 2; ++c)
            std::fill(out[c], out[c] + frames, 0.0f);
        return;
    }
    auto wet = [](float* w) {
        for (int c = 0; c < 2; ++c)
            w[c] = std::clamp(w[c], -1.0f, 1.0f);
    };
    if (RunSettledFrame<false>(in, out, frames))
        return;
    RunFrame<decltype(wet)&, false>(in, out, frames, wet);
}

// Blanks the texts of the four entries from 4 to 7, the dry/wet modulation group, and leaves the
// other indices to the base class. GetParameterName hides the same range, and the two should stay
// in step.
std::string CFx000Dsp::GetParameterLabel(int index) {
    return index >= 4 && index <= 7 ? "" : CQ7240FxDsp::GetParameterLabel(index);
}

std::string CFx000Dsp::GetParameterName(int index) {
    return index >= 4 && index <= 7 ? "" : CQ7240FxDsp::GetParameterName(index);
}
