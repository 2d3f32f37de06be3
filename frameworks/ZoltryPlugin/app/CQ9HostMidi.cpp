// The host's own MIDI work after the tone generator has played a message: at once, the
// received-message notices, the sound controllers and a compact event in the host queue;
// at the start of the next block the queue is decoded into program and bank changes, the
// rotary-speaker switch, the note information and the editor's note notices.

#include <cstring>

#include "app/CParameter.h"
#include "app/CQ9Host.h"

namespace velmar::q9app {

namespace {

uint8_t Increment(uint8_t v) noexcept {
    return v < 255 ? uint8_t(v + 1) : v;
}

} // namespace

// The editor's keyboard plays on the current track's channel. Its messages wait in a
// lock-free queue for the start of the next block, so the host queue keeps one thread.
void CQ9Host::MidiInFromGUI(unsigned char status, unsigned char data1, unsigned char data2, int) {
    if (status >= 0x80 && status < 0xF0)
        status = uint8_t((status & 0xF0) | (GetTrackParameter(GetCurTrackNum(), 11) & 0x0F));
    m_GuiMidi.Push(status, data1, data2);
}

bool CQ9Host::PartOnChannel_(int part, int channel) const noexcept {
    return (m_TgData.timbre[part].channel & 0x0F) == channel;
}

void CQ9Host::QueueEvent_(int channel, int type, int a, int b) {
    Q9HostEventQueue& q = m_EventQueue;
    q.events[q.write] = {0, channel, type, uint8_t(a & 0x7F), uint8_t(b & 0x7F), 0};
    q.write = Q9HostEventQueue::Next(q.write);
    ++q.count;
}

void CQ9Host::MidiEvents(unsigned char status, unsigned char a, unsigned char b, int) {
    if (status >= 0xF0)
        return;
    std::lock_guard<std::recursive_mutex> lock(ToneGeneratorLock());
    const int ch = status & 0x0F;
    for (int t = 0; t < 8; ++t) {
        if (!PartOnChannel_(t, ch))
            continue;
        if (!m_Preview.combi && !m_Preview.prog)
            MidiMessageReceived(t);
        else if (m_Preview.prog && t != GetCurTrackNum() && !m_Preview.solo)
            MidiMessageReceived(t);
    }
    if (!(status & 0x80))
        return;
    if (m_EventQueue.count > Q9HostEventQueue::kSize - 1)
        DecodeEvents();
    a &= 0x7F;
    b &= 0x7F;
    switch (status & 0xF0) {
    case 0x80:
        QueueEvent_(ch, 0, a, 0);
        break;
    case 0x90:
        QueueEvent_(ch, 0, a, b);
        break;
    case 0xA0:
        if (m_pGlobal->switches & 1)
            QueueEvent_(ch, 1, a, b);
        break;
    case 0xB0: {
        bool receives = false, onChannel = false;
        for (int t = 0; t < 8; ++t) {
            onChannel = onChannel || PartOnChannel_(t, ch);
            receives = receives || (PartOnChannel_(t, ch) && (m_TgData.timbre[t].midiFilter & 0x08));
        }
        // Learning assigns the controller to the learned track parameter.
        if (onChannel && IsLearnShown(0) && m_iLearnMode == 1)
            SetTrackParamCC(m_iLearnTarget, a);
        if (receives)
            MidiProcControlChange(uint8_t(ch), a, b);
        if (a == 121) {
            QueueEvent_(ch, 12, 0, 0);
        } else if (a == 120) {
            QueueEvent_(ch, 11, 0, 0);
        } else if (a == 32) {
            if (PcReceived_())
                QueueEvent_(ch, 8, b, 0);
        } else if (a > 122) {
            QueueEvent_(ch, 13, 0, 0);
        } else if (CcReceived_()) {
            switch (a) {
            case 1:
                QueueEvent_(ch, 2, b, 0);
                break;
            case 2:
                QueueEvent_(ch, 3, b, 0);
                break;
            case 7:
                QueueEvent_(ch, 5, b, 0);
                break;
            case 64:
                QueueEvent_(ch, 9, b, 0);
                break;
            case 92:
                QueueEvent_(ch, 10, b, 0);
                break;
            case 99:
                m_aucNrpnMsb[ch] = b, m_aiRegisteredFlag[ch] = 1;
                break;
            case 98:
                m_aucNrpnLsb[ch] = b, m_aiRegisteredFlag[ch] = 1;
                break;
            case 101:
                m_aucRpnMsb[ch] = b, m_aiRegisteredFlag[ch] = 0;
                break;
            case 100:
                m_aucRpnLsb[ch] = b, m_aiRegisteredFlag[ch] = 0;
                break;
            case 6:
                if (m_aiRegisteredFlag[ch] == 1) {
                    if (m_aucNrpnMsb[ch] <= 5 && m_aucNrpnLsb[ch] <= 7)
                        QueueEvent_(ch, 18, b, 0);
                } else if (m_aucRpnMsb[ch] == 0 && m_aucRpnLsb[ch] == 0) {
                    QueueEvent_(ch, 4, b, 0);
                }
                break;
            default:
                break;
            }
        }
        break;
    }
    case 0xC0:
        if (PcReceived_())
            QueueEvent_(ch, 14, a, 0);
        break;
    case 0xE0:
        QueueEvent_(ch, 16, a, b);
        break;
    default:
        break;
    }
}

// Sound controllers 8, 74, 71, 79, 73, 75, 72 and 91 move the tracks' main offsets (OSC
// balance .. dry/wet balance) of every track that listens on the channel.
void CQ9Host::MidiProcControlChange(unsigned char channel, unsigned char controller, unsigned char value) {
    int offset = 0;
    switch (controller) {
    case 8:
        offset = 5;
        break;
    case 74:
        offset = 6;
        break;
    case 71:
        offset = 7;
        break;
    case 79:
        offset = 8;
        break;
    case 73:
        offset = 9;
        break;
    case 75:
        offset = 10;
        break;
    case 72:
        offset = 11;
        break;
    case 91:
        offset = 12;
        break;
    default:
        return;
    }
    const int x = int(float(value) * 0.7890625f);
    const float normalised = CParameter::RegulateFromInt(x - 50, 101, -50);
    for (int t = 0; t < 8; ++t)
        if (GetTrackParameter(t, 11) == channel && GetTrackParameter(t, 14) == 1)
            SetTrackParamAsPlugin_(1 + 15 * t + offset, normalised);
    ResetMainParamMargin(0);
}

void CQ9Host::DrainGuiMidi_() {
    m_GuiMidi.Drain([this](uint8_t s, uint8_t a, uint8_t b) { MidiInProc(s, a, b, 0); });
}

void CQ9Host::DecodeEvents() {
    std::lock_guard<std::recursive_mutex> lock(ToneGeneratorLock());
    Q9HostEventQueue& q = m_EventQueue;
    while (q.count > 0) {
        const Q9HostEvent e = q.events[q.read];
        q.read = Q9HostEventQueue::Next(q.read);
        --q.count;
        const int ch = e.channel & 0x0F;
        const int track = GetCurTrackNum();
        const bool trackOnChannel = track >= 0 && track < 8 && PartOnChannel_(track, ch);
        switch (e.type) {
        case 0:
            if (e.b == 0)
                DecodeNoteOff_(ch, e.a);
            else
                DecodeNoteOn_(ch, e.a, e.b);
            break;
        case 2:
            if (trackOnChannel && (m_TgData.timbre[track].midiFilter & 0x08))
                PostControlModulationWheel(1, e.a);
            break;
        case 8: {
            bool receives = GetDspMode() == 0 && ch == m_pGlobal->channel;
            for (int t = 0; t < 8 && !receives; ++t)
                receives = PartOnChannel_(t, ch) && (m_TgData.timbre[t].midiFilter & 0x01);
            if (receives) {
                m_aiPendingBank[ch] = e.a;
                m_abPendingBank[ch] = 1;
            }
            break;
        }
        case 10:
            DecodeRotarySpeaker_(ch, e.a);
            break;
        case 11:
            PostAllSoundOff();
            break;
        case 13:
            PostAllNoteOff();
            break;
        case 14:
            DecodeProgramChange_(ch, e.a);
            break;
        case 16:
            if (trackOnChannel)
                PostPitchBend(e.a, e.b);
            break;
        default:
            break;
        }
    }
}

void CQ9Host::DecodeNoteOff_(int ch, int note) {
    bool any = false;
    for (int t = 0; t < 8; ++t)
        if (PartOnChannel_(t, ch)) {
            KeyZoneOffReceived(t, note);
            any = true;
        }
    if (!any)
        return;
    Q9NoteInfo& info = m_aNoteInfo[ch];
    info.heldCount =
        uint8_t(info.heldCount > info.noteCount[note] ? info.heldCount - info.noteCount[note] : 0);
    info.noteCount[note] = 0;
    const uint8_t v = info.notes[note].velocity;
    for (int k = 0; k < 128; ++k)
        if (k != note && info.notes[k].velocity == v)
            info.notes[k] = {0, 0};
    info.notes[note] = {0, 0};
    info.velocityCount[v] = 0;
    for (int t = 0; t < 8; ++t)
        if (PartOnChannel_(t, ch))
            VelocityZoneOffReceived(t, v);
    PostNoteOff(note, 0);
}

void CQ9Host::DecodeNoteOn_(int ch, int note, int velocity) {
    bool any = false;
    for (int t = 0; t < 8; ++t) {
        if (!PartOnChannel_(t, ch))
            continue;
        any = true;
        if (GetCurDrumEditKbdChaseOnOff(t)) {
            SetCurDrumSampleIndex(t, m_pGlobal->keyTranspose + note + GetTrackParameter(t, 16) +
                                         12 * GetProgramParameter(t, 3, 0, nullptr));
        }
        const int values[8] = {note, note, velocity, velocity, note, note, note, note};
        for (int w = 0; w < 8; ++w) {
            if (!m_abNoteWindow[w])
                continue;
            const int v = values[w];
            Notify([&](CQHSHostListener& l) {
                switch (w) {
                case 0:
                    l.OnKeyWindowTopNote(t, v);
                    break;
                case 1:
                    l.OnKeyWindowBottomNote(t, v);
                    break;
                case 2:
                    l.OnVelocityWindowTop(t, v);
                    break;
                case 3:
                    l.OnVelocityWindowBottom(t, v);
                    break;
                case 4:
                    l.OnFilter1KeyTrackCentre(t, v);
                    break;
                case 5:
                    l.OnFilter2KeyTrackCentre(t, v);
                    break;
                case 6:
                    l.OnAmp1KeyTrackCentre(t, v);
                    break;
                default:
                    l.OnAmp2KeyTrackCentre(t, v);
                    break;
                }
            });
        }
        KeyZoneOnReceived(t, note);
        VelocityZoneOnReceived(t, velocity);
    }
    if (!any)
        return;
    Q9NoteInfo& info = m_aNoteInfo[ch];
    info.noteCount[note] = Increment(info.noteCount[note]);
    info.heldCount = Increment(info.heldCount);
    info.velocityCount[velocity] = Increment(info.velocityCount[velocity]);
    info.notes[note].count = Increment(info.notes[note].count);
    if (const int previous = info.notes[note].velocity; previous != 0)
        for (int t = 0; t < 8; ++t)
            if (PartOnChannel_(t, ch))
                VelocityZoneOffReceived(t, previous);
    info.notes[note].velocity = uint8_t(velocity);
    const int track = GetCurTrackNum();
    if (track >= 0 && track < 8 && PartOnChannel_(track, ch))
        PostNoteOn(note, velocity);
}

// Control change 92 switches the rotary speakers of the sections on the channel: the
// flag is kept and the effect's slow / fast parameter (27) set, which starts its ramp.
void CQ9Host::DecodeRotarySpeaker_(int ch, int value) {
    const bool fast = value > 63;
    if (ch == GetGlobalParameter(6, 0, nullptr))
        for (int slot = 0; slot < 2; ++slot)
            if (m_TgData.mfx.slots.type[slot] == 25) {
                m_abRotaryFast[0][slot] = fast;
                FxCall_(0, slot, 27, fast ? 1 : 0);
            }
    for (int p = 0; p < kParts; ++p) {
        for (int slot = 0; slot < 2; ++slot) {
            const bool onChannel = PartOnChannel_(p, ch) && GetIFxRoutingParameter(p, slot) == 25;
            const bool preview = p == 8 && m_TgData.prog[8].ifx.type[slot] == 25;
            if (onChannel || preview) {
                m_abRotaryFast[1 + p][slot] = fast;
                FxCall_(1 + p, slot, 27, fast ? 1 : 0);
            }
        }
    }
}

bool CQ9Host::IsRotarySpeakerFast(int section, int slot) const noexcept {
    return section >= 0 && section <= kParts && slot >= 0 && slot < 2 && m_abRotaryFast[section][slot];
}

void CQ9Host::DecodeProgramChange_(int ch, int program) {
    const bool flagged = m_abPendingBank[ch] != 0;
    if (GetDspMode() == 0 && ch == m_pGlobal->channel) {
        const int bank = flagged ? m_aiPendingBank[ch] : m_CurCombi.bank;
        m_abPendingBank[ch] = 0;
        LoadCombination(bank, program);
        return;
    }
    const bool single = GetDspMode() == 2 || (m_iCurMode == 3 && GetOldMode() == 2);
    for (int t = 0; t < (single ? 1 : 8); ++t) {
        const TIMBRE& timbre = m_TgData.timbre[t];
        if (PartOnChannel_(t, ch) && (timbre.midiFilter & 0x01))
            LoadProgram(t, flagged ? m_aiPendingBank[ch] : timbre.programBank, program, true);
    }
    m_abPendingBank[ch] = 0;
}

void CQ9Host::MidiMessageReceived(int part) {
    Notify([&](CQHSHostListener& l) { l.OnMidiMessageReceived(unsigned(part)); });
}

void CQ9Host::PostNoteOn(int note, int velocity) {
    Notify([&](CQHSHostListener& l) { l.OnNoteOn(note, velocity); });
}

void CQ9Host::PostNoteOff(int note, int velocity) {
    Notify([&](CQHSHostListener& l) { l.OnNoteOff(note, velocity); });
}

void CQ9Host::PostAllSoundOff() {
    Notify([](CQHSHostListener& l) { l.OnAllSoundOff(); });
}

void CQ9Host::PostAllNoteOff() {
    Notify([](CQHSHostListener& l) { l.OnAllNotesOff(); });
}

void CQ9Host::PostControlChange(int controller, int value) {
    Notify([&](CQHSHostListener& l) { l.OnControlChange(controller, value); });
}

void CQ9Host::PostControlModulationWheel(int controller, int value) {
    Notify([&](CQHSHostListener& l) { l.OnModulationWheel(controller, value); });
}

void CQ9Host::PostPitchBend(int data1, int data2) {
    Notify([&](CQHSHostListener& l) { l.OnPitchBend(data1, data2); });
}

void CQ9Host::KeyZoneOnReceived(int part, int note) {
    Notify([&](CQHSHostListener& l) { l.OnKeyZoneNoteOn(part, note); });
}

void CQ9Host::KeyZoneOffReceived(int part, int note) {
    Notify([&](CQHSHostListener& l) { l.OnKeyZoneNoteOff(part, note); });
}

void CQ9Host::VelocityZoneOnReceived(int part, int velocity) {
    Notify([&](CQHSHostListener& l) { l.OnVelocityZoneNoteOn(part, velocity); });
}

void CQ9Host::VelocityZoneOffReceived(int part, int velocity) {
    Notify([&](CQHSHostListener& l) { l.OnVelocityZoneNoteOff(part, velocity); });
}

} // namespace velmar::q9app
