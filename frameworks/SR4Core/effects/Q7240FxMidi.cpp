// MIDI of the effect plug-in: gates, note, velocity, pressure, bend and four assignable
// controllers become dynamic-modulation sources of the current algorithm.
#include <algorithm>

#include "effects/FxUtility.h"
#include "effects/Q7240FxVst.h"

using Q7240::CParameter;

namespace {

// The shift by one turns the MIDI centre 64 into 63, the middle of the 127 steps 0 to 126.
float regulate7(int v) {
    return CParameter::RegulateFromInt(v - 1, 127, 0);
}

// Marks the scope as the audio side, so notifications are queued rather than posted.
class AudioSideScope {
public:
    // The earlier flag is kept and put back because scopes nest: controller 121 reaches
    // MidiProcInternal again through ResetAllControllersProc, and the inner scope must not clear
    // the outer one's mark.
    explicit AudioSideScope(bool& flag) : flag_(flag), saved_(flag) { flag_ = true; }
    ~AudioSideScope() { flag_ = saved_; }

private:
    bool& flag_;
    bool saved_;
};

} // namespace

// True means the message is dropped. Notes and pitch bend have no switch here and pass.
bool CQ7240FxVst::MidiFilter(uint8_t status, uint8_t, uint8_t) const {
    switch (status & 0xF0) {
    case 0xB0:
        return m_aReceive[0] == 0;
    case 0xC0:
        return m_aReceive[1] == 0;
    case 0xD0:
        return m_aReceive[2] == 0;
    default:
        return false;
    }
}

void CQ7240FxVst::MidiProc(uint8_t status, uint8_t data1, uint8_t data2, int deltaFrames) {
    if (MidiFilter(status, data1, data2))
        return;
    MidiProcInternal(status, data1, data2, deltaFrames);
}

// Does not consult MidiFilter, so ResetAllControllersProc can reset controllers and pressure
// through it even when their reception is off.
void CQ7240FxVst::MidiProcInternal(uint8_t status, uint8_t data1, uint8_t data2, int) {
    AudioSideScope audio(m_bRenderPath);
    data1 &= 0x7F;
    data2 &= 0x7F;
    switch (status & 0xF0) {
    case 0x80:
        MidiProcNoteOff(status, data1);
        break;
    case 0x90:
        // A note-on with velocity 0 is a note-off in MIDI.
        if (data2 > 0)
            MidiProcNoteOn(status, data1, data2);
        else
            MidiProcNoteOff(status, data1);
        break;
    case 0xB0:
        switch (data1) {
        case 6:
        case 98:
        case 99:
        case 100:
        case 101:
        case 122:
        case 124:
        case 125:
        case 126:
        case 127:
            break;
        case 120:
        case 123:
            AllNoteOffProc(0, true);
            break;
        case 121:
            ResetAllControllersProc();
            break;
        default:
            MidiProcControlChange(status, data1, data2);
            break;
        }
        break;
    case 0xC0:
        SetProgram(data1, 0);
        break;
    case 0xD0:
        MidiProcChannelPressure(status, data1);
        break;
    case 0xE0:
        MidiProcPitchBend(status, data1, data2);
        break;
    default:
        break;
    }
}

// Sources 1 and 2 rise only with the first held key, so a second key pressed over it moves just 3
// and 4.
void CQ7240FxVst::MidiProcNoteOn(uint8_t, uint8_t note, uint8_t velocity) {
    m_aNoteVelocity[note & 0x7F] = velocity;
    const int before = m_iHeldNotes++;
    if (before == 0)
        DModProc(1, 1.0f);
    if (m_iHeldNotes == 1)
        DModProc(2, 1.0f);
    // Gate 2 retriggers: it falls and rises again on every key.
    for (int source : {3, 4}) {
        if (m_iHeldNotes > 0)
            DModProc(source, 0.5f);
        DModProc(source, 1.0f);
    }
    DModProc(5, regulate7(note));
    DModProc(6, regulate7(velocity));
}

// Sources 1 and 3 fall with the last key; 2 and 4 stay up while the damper is at 64 or more. The
// count stops at 0, so a stray note-off cannot make it negative.
void CQ7240FxVst::MidiProcNoteOff(uint8_t, uint8_t) {
    m_iHeldNotes = std::max(m_iHeldNotes - 1, 0);
    if (m_iHeldNotes != 0)
        return;
    DModProc(1, 0.5f);
    if (m_iHeldNotes == 0 && m_iDamper < 64)
        DModProc(2, 0.5f);
    if (m_iHeldNotes == 0)
        DModProc(3, 0.5f);
    if (m_iHeldNotes == 0 && m_iDamper < 64)
        DModProc(4, 0.5f);
}

void CQ7240FxVst::MidiProcControlChange(uint8_t, uint8_t controller, uint8_t value) {
    controller &= 0x7F;
    value &= 0x7F;
    m_aCCValues[controller] = value;
    if (controller == 64) {
        const int previous = m_iDamper;
        m_iDamper = value;
        // Only the crossing counts: with no key held, going from 100 to 20 drops the sources and
        // from 20 to 0 does nothing.
        if (value < 64 && previous >= 64 && m_iHeldNotes == 0) {
            DModProc(2, 0.5f);
            if (m_iHeldNotes == 0)
                DModProc(4, 0.5f);
        }
    }
    MidiProcControlChangeDMod(controller, value);
}

void CQ7240FxVst::MidiProcControlChangeDMod(uint8_t controller, uint8_t value) {
    for (int k = 0; k < 4; ++k) {
        if ((m_aCCAssign[k] & 0x7F) != controller)
            continue;
        const float r = regulate7(value);
        // Bit 7 of the assignment selects the whole range; without it the controller works upward
        // from 0.5.
        DModProc(9 + k, (m_aCCAssign[k] & 0x80) ? r : 0.5f + 0.5f * r);
        return;
    }
}

void CQ7240FxVst::MidiProcChannelPressure(uint8_t, uint8_t value) {
    m_iPressure = value & 0x7F;
    DModProc(7, 0.5f + 0.5f * regulate7(m_iPressure));
}

void CQ7240FxVst::MidiProcPitchBend(uint8_t, uint8_t lsb, uint8_t msb) {
    // Centre is lsb 0 and msb 64, which gives 8192; less one, that is the middle of the steps 0 to
    // 16382.
    m_iPitchBend = (msb & 0x7F) * 128 + (lsb & 0x7F);
    DModProc(8, CParameter::RegulateFromInt(m_iPitchBend - 1, 16383, 0));
}

void CQ7240FxVst::ResetAllControllersProc() {
    m_aCCValues.fill(0);
    // Controllers with bit 7 set rest at 64, their middle, and the others at 0.
    for (int k = 0; k < 4; ++k)
        MidiProcInternal(0xB0, uint8_t(m_aCCAssign[k] & 0x7F), (m_aCCAssign[k] & 0x80) ? 64 : 0, 0);
    MidiProcInternal(0xB0, 64, 0, 0);
    MidiProcInternal(0xE0, 0, 64, 0);
    MidiProcInternal(0xD0, 0, 0, 0);
}

// A source may feed several targets at once. If params[20] selects source 9, a value from source 9
// is written to parameter 22.
void CQ7240FxVst::DModProc(int source, float value) {
    if (CParameter::QuantizeToInt(m_mEditBuffer.params[4], 13, 0) == source) {
        SetParameter(6, value, 0);
        UpdateDisplay(false);
    }
    for (int base : {16, 20, 24, 28}) {
        if (CParameter::QuantizeToInt(m_mEditBuffer.params[base], 13, 0) == source) {
            SetParameter(base + 2, value, 0);
            UpdateDisplay(false);
        }
    }
}
