// MIDI of the instrument: the receive filters, routing to the tone generator and the
// effects, note bookkeeping for the user interface, and the controller-to-parameter map.
#include <algorithm>

#include "effects/FxUtility.h"
#include "engine/SR4Vst.h"

using Q7240::CParameter;

namespace SR4 {

// True means the message is to be dropped. With control change switched off, the damper and the
// channel mode messages 120 to 127 are dropped too, as they share status 0xB0. Notes and pitch
// bend pass.
bool CSR4Vst::MidiFilter(uint8_t status, uint8_t, uint8_t) const {
    const uint8_t kind = status & 0xF0;
    const tagSR4GlobalParam& g = m_pAll->global;
    return (kind == 0xB0 && g.params[kControlChange] < 0.5f) || (kind == 0xC0 && g.params[kProgramChange] < 0.5f) ||
           (kind == 0xD0 && g.params[kAfterTouch] < 0.5f);
}

// The tone generator sees a message before the effects and the bookkeeping do. Program changes are
// kept from the effects.
void CSR4Vst::MidiProc(uint8_t status, uint8_t data1, uint8_t data2, int deltaFrames) {
    if (MidiFilter(status, data1, data2))
        return;
    m_pTG->MidiEvents(status, data1, data2, deltaFrames);
    if ((status & 0xF0) != 0xC0)
        for (auto* effect : m_vpEffect)
            effect->MidiProc(status, data1, data2, deltaFrames);
    MidiProcInternal(status, data1, data2, deltaFrames);
}

void CSR4Vst::MidiProcInternal(uint8_t status, uint8_t data1, uint8_t data2, int) {
    if (status < 0x80 || status > 0xEF)
        return;
    // Data bytes are 7 bits; a malformed byte above 127 is masked before it indexes anything.
    data1 &= 0x7F;
    data2 &= 0x7F;
    switch (status & 0xF0) {
    case 0x90:
        // A note-on with velocity 0 is a note-off by MIDI convention.
        if (data2 > 0)
            MidiProcNoteOn(status, data1, data2);
        else
            MidiProcNoteOff(status, data1);
        break;
    case 0x80:
        MidiProcNoteOff(status, data1);
        break;
    case 0xB0:
        // The stored controller value is updated last, because MidiProcDamper needs the previous
        // one to detect the pedal being released.
        MidiPreProcCC(status, data1, data2);
        MidiProcCC(status, data1, data2);
        m_aiCCValue[data1] = data2;
        break;
    case 0xC0:
        MidiProcProgramChange(status, data1);
        break;
    case 0xD0:
        m_iChannelPressure = data1;
        break;
    case 0xE0:
        // Joins two 7-bit halves into 0 to 16383; data2 64 with data1 0 gives the centre, 8192.
        m_iPitchBend = ((data2 << 7) | data1) & 0x3FFF;
        break;
    default:
        break;
    }
}

void CSR4Vst::MidiProcNoteOn(uint8_t status, uint8_t note, uint8_t velocity) {
    note &= 0x7F;
    if (velocity == 0) {
        MidiProcNoteOff(status, note);
        return;
    }
    ++m_aiNoteOn[note];
    m_aiNoteVelocity[note] = velocity & 0x7F;
    ++m_iNoteOnCount;
    ++m_iNoteOnCountDamper;
    ++m_aiNoteSounding[note];
}

// A note struck twice needs two releases before its velocity is cleared. While the damper is down
// the sounding counts stay, and the release of the pedal corrects them per note.
void CSR4Vst::MidiProcNoteOff(uint8_t, uint8_t note) {
    note &= 0x7F;
    m_iNoteOnCount = std::max(0, m_iNoteOnCount - 1);
    if (--m_aiNoteOn[note] <= 0) {
        m_aiNoteOn[note] = 0;
        m_aiNoteVelocity[note] = 0;
    }
    if (m_aiCCValue[64] < 64) {
        m_iNoteOnCountDamper = std::max(0, m_iNoteOnCountDamper - 1);
        m_aiNoteSounding[note] = std::max(0, m_aiNoteSounding[note] - 1);
    }
}

void CSR4Vst::MidiPreProcCC(uint8_t status, uint8_t controller, uint8_t value) {
    switch (controller & 0x7F) {
    case 64:
        MidiProcDamper(status, controller, value);
        break;
    case 120:
        AllSoundOff();
        break;
    case 121:
        ResetAllControllers();
        break;
    case 123:
    case 124:
    case 125:
    case 126:
    case 127:
        AllNoteOff();
        break;
    default:
        break;
    }
}

void CSR4Vst::MidiProcCC(uint8_t, uint8_t controller, uint8_t value) {
    // An unassigned entry of -1 becomes 255 as an unsigned byte, so the single test against 108
    // rejects it as well.
    const uint8_t p = uint8_t(m_pAll->global.ccMap[controller & 0x7F]);
    if (p > 108)
        return;
    // Shifting down by one puts controller value 64 at 63, the exact middle of the 127 steps 0 to
    // 126, and 127 at the top step.
    const float x = CParameter::RegulateFromInt(int(value & 0x7F) - 1, 127, 0);
    SetProgParameter(kKindProgram, p, CSR4Params::ConvertFloatToIntValue(kKindProgram, p, x), true);
}

void CSR4Vst::MidiProcDamper(uint8_t, uint8_t controller, uint8_t value) {
    // Acts only on the change from down to up: notes whose keys are still held go on sounding, the
    // others drop to zero.
    if (value < 64 && m_aiCCValue[controller & 0x7F] >= 64)
        m_aiNoteSounding = m_aiNoteOn;
}

void CSR4Vst::MidiProcDamperChanged(bool down, int) {
    if (!down)
        m_aiNoteSounding = m_aiNoteOn;
}

float CSR4Vst::MidiProcChannelPressureExtModSrc(uint8_t, uint8_t value) {
    // Values 0 and 1 both give 0.0, 64 gives 0.5 and 127 gives 1.0.
    return float(std::clamp(int(value) - 1, 0, 126)) / 126.0f;
}

void CSR4Vst::ClearNoteInfos() {
    m_iNoteOnCount = 0;
    m_iNoteOnCountDamper = 0;
    m_aiNoteOn.fill(0);
    m_aiNoteSounding.fill(0);
    m_aiNoteVelocity.fill(0);
}

void CSR4Vst::AllNoteOff() {
    ClearNoteInfos();
    for (auto* effect : m_vpEffect)
        if (effect)
            effect->AllNoteOffProc(0, true);
}

// Differs from AllNoteOff in also silencing the tone generator directly.
void CSR4Vst::AllSoundOff() {
    ClearNoteInfos();
    m_pTG->AllSoundOff();
    for (auto* effect : m_vpEffect)
        if (effect)
            effect->AllNoteOffProc(0, true);
}

void CSR4Vst::ResetAllControllers() {
    m_pTG->ResetAllControllers();
    MidiProcCC(0xB0, 1, 0);
    m_aiCCValue[1] = 0;
    // The pedal counts as released by the reset, so this must run before the stored value of
    // controller 64 is cleared.
    if (m_aiCCValue[64] >= 64)
        m_aiNoteSounding = m_aiNoteOn;
    MidiProcCC(0xB0, 64, 0);
    m_aiCCValue[64] = 0;
    // Value 127 on these four is the MIDI null setting, which deselects any registered or
    // non-registered parameter.
    for (int c : {101, 100, 99, 98}) {
        MidiProcCC(0xB0, uint8_t(c), 127);
        m_aiCCValue[size_t(c)] = 127;
    }
    m_iChannelPressure = 0;
    m_iPitchBend = 8192;
}

// Leaves out controllers with a fixed MIDI role: bank select, data entry, damper, parameter
// selection and, from 120 up, channel mode.
bool CSR4Vst::IsAssignableCC(int controller) {
    if (controller < 1 || controller > 127)
        return false;
    if (controller == 6 || controller == 32 || controller == 38 || controller == 64)
        return false;
    return !(controller >= 96 && controller <= 101) && controller < 120;
}

void CSR4Vst::SetParameterCC(int parameter, int controller) {
    if (controller > 127 || parameter < 0 || parameter > 108)
        return;
    int8_t* map = m_pAll->global.ccMap;
    if (IsAssignableCC(controller) && map[controller] >= 0)
        map[controller] = -1;
    // Old assignments of the parameter are removed before the new one is written, so among
    // assignable controllers it keeps one at most. A negative controller stops after this step and
    // just unassigns.
    for (int c = 1; c < 128; ++c)
        if (IsAssignableCC(c) && map[c] == parameter)
            map[c] = -1;
    if (controller >= 0)
        map[controller] = int8_t(parameter);
}

// Returns the lowest assignable controller mapped to the parameter, or -1 for none.
int CSR4Vst::GetParameterCC(int parameter) const {
    if (parameter < 0 || parameter > 127)
        return -1;
    for (int c = 1; c < 128; ++c)
        if (IsAssignableCC(c) && m_pAll->global.ccMap[c] == parameter)
            return c;
    return -1;
}

void CSR4Vst::SetCCParam(int controller, int parameter) {
    if (!IsAssignableCC(controller))
        return;
    int8_t* map = m_pAll->global.ccMap;
    // A parameter out of range serves as the request to unassign the controller.
    if (parameter < 0 || parameter > 127) {
        map[controller] = -1;
        return;
    }
    for (int c = 1; c < 128; ++c)
        if (IsAssignableCC(c) && map[c] == parameter)
            map[c] = -1;
    map[controller] = int8_t(parameter);
}

int CSR4Vst::GetCCParam(int controller) const {
    // An assignable controller with no parameter reads as 255, its -1 entry taken as unsigned; -1
    // is returned just for controllers that cannot be assigned.
    return IsAssignableCC(controller) ? int(uint8_t(m_pAll->global.ccMap[controller])) : -1;
}

} // namespace SR4
