// The tone generator's parameter store and MIDI event queue.
#include <algorithm>
#include <cmath>

#include "effects/FxUtility.h"
#include "tg/SR4TG.h"

using Q7240::CParameter;

namespace {

// The kind decides which fields store() fills: kInt puts its result in ivalue and zeroes the float
// side, kFloat moves current and target together, and kSmooth sets a new target that
// UpdateParameter then walks towards.
enum Kind { kInt = 0, kFloat = 1, kSmooth = 2 };
enum Conv {
    kNone,
    kKbdTrack,
    kBaseNote,
    kTimes,
    kArpRange,
    kUnisonNum,
    kPotCurveA,
    kMasterTuneConv,
    kOutputGainConv
};

// steps and min shape a kInt entry without a conversion, min and max scale the float kinds. Once
// conv is set, convert() works from the normalised value alone and none of the three is read.
struct TGDesc {
    Kind kind = kInt;
    int steps = 1;
    float min = 0.0f, max = 0.0f;
    Conv conv = kNone;
};

struct ProgTable {
    TGDesc d[kNumProgParams];
    ProgTable() {
        auto set = [&](int i, Kind k, int steps, float mn, float mx, Conv c = kNone) {
            d[i] = {k, steps, mn, mx, c};
        };
        set(0, kFloat, 0, -1, 1);
        // Four oscillator groups, four indices apart: waveform, semitone offset and gliding level.
        // The voice engine adds 4 * o to the first group's indices, so the spacing must stay. Each
        // later group's leading slot is a further pitch offset of -1 to 1.
        for (int n = 0; n < 4; ++n) {
            set(4 * n + 1, kInt, 4, 0, 3);
            set(4 * n + 2, kInt, 49, -24, 24);
            set(4 * n + 3, kSmooth, 0, 0, 1);
            if (n > 0)
                set(4 * n, kFloat, 0, -1, 1);
        }
        set(16, kFloat, 0, 0, 1);
        set(17, kFloat, 0, 0, 1);
        set(18, kInt, 49, -24, 24);
        set(19, kInt, 2, 0, 1);
        set(20, kInt, 3, 0, 2);
        set(21, kFloat, 0, 0, 1);
        for (int i : {22, 23, 24, 25})
            set(i, kSmooth, 0, 0, 1);
        set(26, kSmooth, 0, -1, 1);
        set(27, kFloat, 0, 0, 1.5f, kKbdTrack);
        for (int i : {28, 29, 31, 32, 33, 35})
            set(i, kFloat, 0, 0, 1);
        set(30, kSmooth, 0, 0, 1);
        set(34, kSmooth, 0, 0, 1);
        set(36, kInt, 2, 0, 1);
        set(37, kInt, 3, 0, 2);
        set(38, kInt, 2, 0, 1);
        set(39, kFloat, 0, 0, 1);
        set(42, kFloat, 0, 0, 1);
        set(40, kInt, 2, 0, 1);
        set(41, kInt, 2, 0, 1);
        // Two modulation generators, six indices apart and in the order the engine reads from
        // their base: waveform, speed, restart on key, tempo sync, base note, times.
        for (int m = 0; m < 2; ++m) {
            set(43 + 6 * m, kInt, 5, 0, 4);
            set(44 + 6 * m, kFloat, 0, 0, 1);
            set(45 + 6 * m, kInt, 2, 0, 1);
            set(46 + 6 * m, kInt, 2, 0, 1);
            set(47 + 6 * m, kFloat, 10, 0, 9, kBaseNote);
            set(48 + 6 * m, kFloat, 16, 0, 15, kTimes);
        }
        set(55, kFloat, 0, 0, 24);
        set(56, kInt, 2, 0, 1);
        set(57, kInt, 2, 0, 1);
        set(58, kInt, 4, 0, 3);
        set(59, kInt, 2, 0, 1);
        set(60, kInt, 3, 0, 2, kArpRange);
        set(61, kInt, 4, 0, 3);
        set(62, kInt, 2, 0, 1);
        set(63, kInt, 2, 0, 1);
        for (int p = 0; p < 8; ++p) {
            set(64 + p, kInt, 160, 0, 159);
            set(72 + p, kInt, 36, 0, 35);
            set(80 + p, kFloat, 0, -1, 1);
        }
        set(88, kInt, 128, 1, 128);
        set(89, kInt, 16, 1, 16, kUnisonNum);
        for (int i : {90, 91, 92})
            set(i, kFloat, 0, 0, 1);
        set(93, kSmooth, 0, -1, 1);
        set(94, kSmooth, 0, 0, 1, kPotCurveA);
        set(95, kFloat, 0, -1, 1);
        set(96, kFloat, 0, 0, 1, kPotCurveA);
        for (int i = 97; i < kNumProgParams; ++i)
            set(i, kInt, 1, 0, 0);
    }
};

struct GlobalTable {
    TGDesc d[kNumGlobalParams];
    GlobalTable() {
        d[0] = {kFloat, 0, 420, 460, kMasterTuneConv};
        d[1] = {kInt, 16, 0, 15};
        d[2] = {kInt, 12, 0, 11};
        for (int i : {3, 4, 5})
            d[i] = {kInt, 2, 0, 1};
        for (int i = 6; i <= 9; ++i)
            d[i] = {kInt, 97, -1, 95};
        for (int i = 10; i <= 13; ++i)
            d[i] = {kInt, 2, 0, 1};
        d[14] = {kFloat, 4, 0, 3, kOutputGainConv};
        for (int i = 15; i < kNumGlobalParams; ++i)
            d[i] = {kInt, 1, 0, 0};
    }
};

const ProgTable kProg;
const GlobalTable kGlobal;

float convert(Conv conv, float x, int totalVoices) {
    switch (conv) {
    case kKbdTrack:
        // Two thirds of the travel must give exactly 1: without the window an x of 0.666 would
        // give 0.999 and the filter would track slightly flat.
        return x > 0.665f && x < 0.667f ? 1.0f : 1.5f * x;
    case kBaseNote: {
        static const float notes[10] = {96, 48, 36, 24, 16, 12, 8, 6, 4, 3};
        return notes[CParameter::QuantizeToInt(x, 10, 0)];
    }
    case kTimes:
        return float(16 - CParameter::QuantizeToInt(x, 16, 0));
    case kArpRange: {
        static const float ranges[3] = {1, 2, 6};
        return ranges[CParameter::QuantizeToInt(x, 3, 0)];
    }
    case kUnisonNum:
        // The voice total caps the result at the moment this parameter is stored; store() does not
        // work it out again when the total changes.
        return float(std::min(CParameter::QuantizeToInt(x, 16, 1), totalVoices));
    case kPotCurveA:
        return x * x;
    case kMasterTuneConv:
        // The 420 to 460 Hz range becomes semitones from 440: x = 0.5 gives 0, x = 1 gives about
        // 0.77 and x = 0 about -0.81. The engine adds the result straight to its pitch sum.
        return float(12.0 * std::log2((440.0 + 40.0 * (double(x) - 0.5)) / 440.0));
    case kOutputGainConv: {
        static const float gains[4] = {0.25f, 0.5f, 1.0f, 2.0f};
        return gains[CParameter::QuantizeToInt(x, 4, 0)];
    }
    case kNone:
        break;
    }
    return x;
}

void store(CSR4TG::Param& p, const TGDesc& d, float value, float smoothFactor, int totalVoices) {
    // A NaN differs from itself and becomes 0, so neither the quantiser nor a ramp receives one;
    // other values are held to 0..1.
    value = value == value ? std::clamp(value, 0.0f, 1.0f) : 0.0f;
    switch (d.kind) {
    case kInt:
        p.ivalue = d.conv != kNone ? int(convert(d.conv, value, totalVoices))
                                   : CParameter::QuantizeToInt(value, d.steps, int(d.min));
        p.step = p.current = p.target = 0.0f;
        p.ramping = 0;
        break;
    case kFloat:
        p.current = p.target =
            d.conv != kNone ? convert(d.conv, value, totalVoices) : d.min + value * (d.max - d.min);
        p.step = 0.0f;
        p.ivalue = -1;
        p.ramping = 0;
        break;
    case kSmooth:
        // A glide still under way is cut short: its old target becomes the start of the new one.
        // With a smoothFactor of 0.01, going from 0.2 to 0.7 gives steps of 0.0005, about a
        // thousand UpdateParameter calls.
        p.current = p.target;
        p.target = d.conv != kNone ? convert(d.conv, value, totalVoices) : d.min + value * (d.max - d.min);
        p.step = (p.target - p.current) * smoothFactor * 0.1f;
        p.ramping = 1;
        p.ivalue = -1;
        break;
    }
    p.changed = 1;
}

// Defaults of the descriptors (normalised), used when a caller asks for them.
float progDefault(int index) {
    // Only the first 64 indices have a listed default; the rest fall back to 0. Values are
    // normalised, so 2 / 24 at index 55 becomes 2 on its 0..24 range.
    static const float defaults[kNumProgParams] = {
        0.5f,    1 / 3.f, 0.5f, 0.8f,     0.5f,  1 / 3.f, 0.5f, 0.8f, 0.5f,    1 / 3.f, 0.5f, 0.8f, 0.5f,
        1 / 3.f, 0.5f,    0.8f, 0.0f,     0.25f, 0.5f,    0.0f, 0.5f, 0.5f,    0.5f,    0.0f, 1.0f, 0.0f,
        0.5f,    0.0f,    0.0f, 0.5f,     1.0f,  0.0f,    0.0f, 0.5f, 1.0f,    0.0f,    0.0f, 1.0f, 1.0f,
        0.0f,    1.0f,    0.0f, 0.0f,     0.0f,  0.25f,   0.0f, 0.0f, 7 / 9.f, 1.0f,    0.0f, 0.4f, 0.0f,
        0.0f,    7 / 9.f, 1.0f, 2 / 24.f, 0.0f,  1.0f,    1.0f, 0.0f, 0.0f,    2 / 3.f, 0.0f, 0.0f};
    return index < 64 ? defaults[index] : 0.0f;
}

} // namespace

float CSR4TG::SetProgParameter(int index, float value, int useDefault) {
    if (index < 0 || index >= kNumProgParams)
        return value;
    if (useDefault)
        value = progDefault(index);
    store(m_prog[size_t(index)], kProg.d[index], value, m_fSmooth,
          std::clamp(m_prog[kTotalVoices].ivalue, 1, 128));
    // The flag is only raised here; UpdateParameter lowers it once no parameter glides. Without it
    // a new target would wait unseen, as the scan is skipped while the flag is down.
    m_bRamping = m_bRamping || m_prog[size_t(index)].ramping;
    return value;
}

float CSR4TG::SetGlobalParameter(int index, float value, int useDefault) {
    if (index < 0 || index >= kNumGlobalParams)
        return value;
    if (useDefault)
        value = index == kMasterTune ? 0.5f : 0.0f;
    store(m_glob[size_t(index)], kGlobal.d[index], value, m_fSmooth, 128);
    m_bRamping = m_bRamping || m_glob[size_t(index)].ramping;
    return value;
}

void CSR4TG::UpdateParameter() {
    // Nothing glides most of the time: the scan over every parameter waits for a change.
    if (!m_bRamping)
        return;
    bool ramping = false;
    auto update = [&ramping](Param& p) {
        if (!(p.ramping && p.changed))
            return;
        p.current += p.step;
        // The test follows the direction of travel, so rounding cannot carry a glide past its
        // target. A step of zero counts as arrived on the first call.
        if ((p.step >= 0.0f && p.current >= p.target) || (p.step < 0.0f && p.current <= p.target)) {
            p.current = p.target;
            p.changed = 0;
        } else {
            ramping = true;
        }
    };
    for (auto& p : m_prog)
        update(p);
    for (auto& p : m_glob)
        update(p);
    m_bRamping = ramping;
}

void CSR4TG::ResetMIDIEvents() {
    m_afKeyPressure.fill(0.0f);
    m_fModWheel = 0.0f;
    m_iDamper = 0;
    m_fPitchBend = 0.0f;
    m_fPressure = 0.0f;
    for (float& v : m_afPatchMidi)
        v = 0.0f;
}

void CSR4TG::MidiEvents(uint8_t status, uint8_t data1, uint8_t data2, int deltaFrames) {
    if (!(status & 0x80))
        return;
    data1 &= 0x7F;
    data2 &= 0x7F;
    auto push = [&](int type, int d1, int d2) {
        // A full ring is emptied by executing its waiting events at once, ahead of their frame, so
        // that none is lost and their order holds.
        if (m_iEventCount >= kRingSize)
            DecodeEvents(0x7FFFFFFF);
        m_aRing[size_t(m_iWrite)] = {deltaFrames, type, d1, d2};
        m_iWrite = (m_iWrite + 1) % kRingSize;
        ++m_iEventCount;
    };
    const bool controllers = GI(kControlChange) != 0;
    const bool touch = GI(kAfterTouch) != 0;
    switch (status & 0xF0) {
    case 0x80:
        push(0, data1, 0);
        break;
    case 0x90:
        push(0, data1, data2);
        break;
    case 0xA0:
        if (touch)
            push(1, data1, data2);
        break;
    case 0xB0:
        // These channel mode messages are handled before the controller switch is looked at, so
        // they work with controllers turned off.
        if (data1 == 120) {
            push(5, 0, 0);
            break;
        }
        if (data1 == 121) {
            push(6, 0, 0);
            break;
        }
        if (data1 >= 123) {
            push(7, 0, 0);
            break;
        }
        if (!controllers)
            break;
        if (data1 == 1)
            push(2, data2, 0);
        if (data1 == 64)
            push(4, data2, 0);
        // One controller may feed several patches, and also be the wheel or damper above. A stored
        // -1 matches no data byte, which leaves that patch unassigned.
        for (int n = 0; n < 4; ++n)
            if (GI(kPatchMidi1CC + n) == data1)
                push(11 + n, data2, 0);
        break;
    case 0xD0:
        if (touch)
            push(8, data1, 0);
        break;
    case 0xE0:
        // Two seven-bit halves, low first, centred on zero: (0, 64) gives 0 and (127, 127) gives
        // 8191.
        push(9, (data1 + 128 * data2) - 8192, 0);
        break;
    default:
        break;
    }
}

void CSR4TG::DecodeEvents(int frame) {
    // The queue is first in, first out and stops at the first event beyond frame, so events must
    // be pushed in time order.
    while (m_iEventCount > 0 && m_aRing[size_t(m_iRead)].delta <= frame) {
        const Event e = m_aRing[size_t(m_iRead)];
        m_iRead = (m_iRead + 1) % kRingSize;
        --m_iEventCount;
        ExecuteEvent(e);
    }
}

void CSR4TG::ExecuteEvent(const Event& e) {
    switch (e.type) {
    case 0:
        if (e.d2 > 0)
            NoteOn(e.d1, e.d2);
        else
            NoteOff(e.d1);
        break;
    case 1:
        m_afKeyPressure[size_t(e.d1)] = e.d2 == 127 ? 1.0f : float(e.d2) / 127.0f;
        break;
    case 2:
        m_fModWheel = float(e.d1) / 127.0f;
        break;
    case 4:
        m_iDamper = e.d1 >= 64 ? 127 : 0;
        // Lifting the damper lets go of held notes only while the hold parameter is off, since
        // that parameter holds them as well.
        if (e.d1 < 64 && PI(kKeyAssignHold) == 0) {
            HoldOffNoteManager();
            if (m_iKeyAssign == kOriginalPoly)
                HoldOffOrgPoly();
            else
                HoldOff();
        }
        CheckArpSwitch();
        break;
    case 5:
        AllSoundOff();
        break;
    case 6:
        ResetMIDIEvents();
        break;
    case 7:
        AllNoteOff();
        break;
    case 8:
        m_fPressure = float(e.d1) / 127.0f;
        break;
    case 9:
        // The largest upward bend is 8191, one short of the divisor, so it is lifted to reach
        // exactly 1 as the lowest reaches exactly -1.
        m_fPitchBend = (e.d1 == 8191 ? 8192.0f : float(e.d1)) / 8192.0f;
        break;
    case 11:
    case 12:
    case 13:
    case 14: {
        const int n = e.type - 11;
        const bool bipolar = GI(kPatchPolarity1 + n) != 0;
        // The top value is pinned to 1, as the power-of-two scales fall short of it: 127 would
        // give 0.992, or 0.984 when bipolar. Bipolar puts 64 at exactly 0.
        if (e.d1 == 127)
            m_afPatchMidi[n] = 1.0f;
        else
            m_afPatchMidi[n] = bipolar ? float(e.d1 - 64) * 0.015625f : float(e.d1) * 0.0078125f;
        break;
    }
    default:
        break;
    }
}
