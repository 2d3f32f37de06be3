// The host's own MIDI work after the tone generator has played a message: at once, the
// received-message notices, the sound controllers and a compact event in the host queue;
// at the start of the next block the queue is decoded into program and bank changes, the
// rotary-speaker switch, the note information and the editor's note notices.

#include <cstring>

#include "app/CParameter.h"
#include "app/CQ9Host.h"

namespace velmar::q9app {

namespace {

// Turns incoming MIDI into a ring of small events and, later, those events into note bookkeeping,
// pending banks, rotary flags and listener notices. MidiEvents runs QueueMessage_ under the
// tone-generator lock; DecodeEvents takes the events out again in order through DecodeEvent_.
// Notices raised under the lock are recorded with Defer_, and DeliverDeferred_ sends them once
// that lock scope has ended; program loads and effect switches wait in the same way. The
// UpdateNoteInfo family reaches the same note decoding without the ring. The byte counters of held
// notes stop at 255 instead of wrapping to zero.
uint8_t Increment(uint8_t v) noexcept {
    return v < 255 ? uint8_t(v + 1) : v;
}

} // namespace

// The editor's keyboard plays on the current track's channel. Its messages wait in a
// lock-free queue for the start of the next block, so the host queue keeps one thread.
void CQ9Host::MidiInFromGUI(unsigned char status, unsigned char data1, unsigned char data2, int) {
    // Channel messages alone are redirected; system messages from 0xF0 up pass unchanged. With the
    // current track on channel 3, 0x90 becomes 0x93. The channel is fixed here, so a track change
    // before the drain does not move a waiting message.
    if (status >= 0x80 && status < 0xF0)
        status = uint8_t((status & 0xF0) | (GetTrackParameter(GetCurTrackNum(), 11) & 0x0F));
    m_GuiMidi.Push(status, data1, data2);
}

// Compares the low four bits alone, because the upper bits of the channel byte carry other data.
// The part is not range-checked, so callers must pass a valid index.
bool CQ9Host::PartOnChannel_(int part, int channel) const noexcept {
    return (m_TgData.timbre[part].channel & 0x0F) == channel;
}

// Appends at the write position and masks both data values to seven bits. It does not test for a
// full ring; MidiEvents makes room before it queues.
void CQ9Host::QueueEvent_(int channel, int type, int a, int b) {
    Q9HostEventQueue& q = m_EventQueue;
    q.events[q.write] = {0, channel, type, uint8_t(a & 0x7F), uint8_t(b & 0x7F), 0};
    q.write = Q9HostEventQueue::Next(q.write);
    ++q.count;
}

// The events are queued under the tone-generator lock; the notices, the learning and the
// sound controllers (whose setters take the lock and notify themselves) follow after it.
void CQ9Host::MidiEvents(unsigned char status, unsigned char a, unsigned char b, int) {
    // System messages concern no channel, so they are neither announced nor queued.
    if (status >= 0xF0)
        return;
    // A full ring is decoded now rather than overwritten. One free place is enough, since a
    // message queues at most one event.
    if ((status & 0x80) && m_EventQueue.count > Q9HostEventQueue::kSize - 1)
        DecodeEvents();
    const int ch = status & 0x0F;
    bool learn = false, soundControl = false;
    {
        std::lock_guard<std::recursive_mutex> lock(ToneGeneratorLock());
        // Bytes without a status bit still count as received traffic, but nothing is queued for
        // them.
        DeferMessageReceived_(ch);
        if (status & 0x80)
            QueueMessage_(status, uint8_t(a & 0x7F), uint8_t(b & 0x7F), learn, soundControl);
    }
    // Listeners run outside this lock scope, and before any learning or sound-controller change
    // that the same message causes.
    DeliverDeferred_();
    a &= 0x7F;
    b &= 0x7F;
    // Learning assigns the controller to the learned track parameter.
    if (learn)
        SetTrackParamCC(m_iLearnTarget, a);
    // The setters look at the tracks again by themselves; the flag just says that some part on the
    // channel accepts controllers.
    if (soundControl)
        MidiProcControlChange(uint8_t(ch), a, b);
}

// The received-message notices of the parts on the channel, as the previews allow.
void CQ9Host::DeferMessageReceived_(int ch) {
    // The loop covers the eight tracks; part 8, the preview part, gets no received notice.
    for (int t = 0; t < 8; ++t) {
        if (!PartOnChannel_(t, ch))
            continue;
        // Without a preview all parts on the channel are announced. A program preview leaves out
        // the current track, and a soloed one leaves out the rest too; a combination preview alone
        // announces none.
        if (!m_Preview.combi && !m_Preview.prog)
            Defer_(kNoticeMidiReceived, t);
        else if (m_Preview.prog && t != GetCurTrackNum() && !m_Preview.solo)
            Defer_(kNoticeMidiReceived, t);
    }
}

// Translates one channel message into at most one event. The two flags are set for control changes
// alone and tell MidiEvents what to do after the lock is released.
void CQ9Host::QueueMessage_(int status, int a, int b, bool& learn, bool& soundControl) {
    const int ch = status & 0x0F;
    switch (status & 0xF0) {
    case 0x80:
        // A note-off is stored as a note event with velocity 0, the same form as a note-on with
        // velocity 0, so decoding has one release case.
        QueueEvent_(ch, 0, a, 0);
        break;
    case 0x90:
        QueueEvent_(ch, 0, a, b);
        break;
    case 0xA0:
        // Polyphonic aftertouch passes only while bit 0 of the global switches is set.
        if (m_pGlobal->switches & 1)
            QueueEvent_(ch, 1, a, b);
        break;
    case 0xB0: {
        bool receives = false, onChannel = false;
        // Learning needs just a part on the channel, while the sound controllers also need bit 3
        // of that part's midiFilter. Both are worked out before the CcReceived_ test and do not
        // depend on it.
        for (int t = 0; t < 8; ++t) {
            onChannel = onChannel || PartOnChannel_(t, ch);
            receives = receives || (PartOnChannel_(t, ch) && (m_TgData.timbre[t].midiFilter & 0x08));
        }
        learn = onChannel && IsLearnShown(0) && m_iLearnMode == 1;
        soundControl = receives;
        // The channel-mode messages and bank select are tested before CcReceived_, so they get
        // through even when ordinary controllers are refused.
        if (a == 121) {
            QueueEvent_(ch, 12, 0, 0);
        } else if (a == 120) {
            QueueEvent_(ch, 11, 0, 0);
        } else if (a == 32) {
            // Bank select follows the program-change setting, because it has an effect only
            // through the next program change.
            if (PcReceived_())
                QueueEvent_(ch, 8, b, 0);
        } else if (a > 122) {
            // Controllers 123 to 127 all end as the same all-notes-off event; 122 falls through to
            // the switch below and queues nothing.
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
            // Parameter numbers are kept per channel instead of being queued. The flag records
            // which kind was selected last, 1 for non-registered and 0 for registered, and so
            // decides where the next data entry goes.
            case 99:
                m_aucNrpnMsb[ch] = uint8_t(b), m_aiRegisteredFlag[ch] = 1;
                break;
            case 98:
                m_aucNrpnLsb[ch] = uint8_t(b), m_aiRegisteredFlag[ch] = 1;
                break;
            case 101:
                m_aucRpnMsb[ch] = uint8_t(b), m_aiRegisteredFlag[ch] = 0;
                break;
            case 100:
                m_aucRpnLsb[ch] = uint8_t(b), m_aiRegisteredFlag[ch] = 0;
                break;
            // Data entry applies to the number selected last. After initialisation the registered
            // number is 0/0, so a data entry that arrives before any selection is taken as that
            // one.
            case 6:
                if (m_aiRegisteredFlag[ch] == 1) {
                    // Non-registered numbers outside MSB 0..5 and LSB 0..7 are dropped here, so
                    // the event needs no further range test on them.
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
        // Both data bytes travel separately, the low seven bits first.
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
    // Scales 0..127 to 0..100 and then shifts to -50..50: 0 gives -50, 64 gives 50.5, cut to 50
    // and so 0, and 127 gives 100.2, cut to 100 and so 50.
    const int x = int(float(value) * 0.7890625f);
    const float normalised = CParameter::RegulateFromInt(x - 50, 101, -50);
    // The plug-in parameter number is built from 15 parameters per track after the first one:
    // controller 74 on track 2 gives 1 + 30 + 6 = 37. Track parameter 14 must be 1 for the track
    // to follow.
    for (int t = 0; t < 8; ++t)
        if (GetTrackParameter(t, 11) == channel && GetTrackParameter(t, 14) == 1)
            SetTrackParamAsPlugin_(1 + 15 * t + offset, normalised);
    ResetMainParamMargin(0);
}

// Feeds the waiting editor messages into MidiInProc in the order they were pushed, on the thread
// that calls this.
void CQ9Host::DrainGuiMidi_() {
    m_GuiMidi.Drain([this](uint8_t s, uint8_t a, uint8_t b) { MidiInProc(s, a, b, 0); });
}

// One event at a time: decoded under the tone-generator lock into notices, program loads
// and rotary switches, which run after the lock is released (loads take it themselves).
void CQ9Host::DecodeEvents() {
    // An event's loads and notices are finished before the next event is read, so a note queued
    // after a program change is decoded against the newly loaded state.
    Q9HostEventQueue& q = m_EventQueue;
    for (;;) {
        ProgramLoads loads;
        {
            std::lock_guard<std::recursive_mutex> lock(ToneGeneratorLock());
            // Leaves the whole loop, not just the locked block; the lock is released on the way
            // out.
            if (q.count <= 0)
                break;
            // The event is copied out before its place is given back, so decoding does not depend
            // on the ring's storage.
            const Q9HostEvent e = q.events[q.read];
            q.read = Q9HostEventQueue::Next(q.read);
            --q.count;
            DecodeEvent_(e, loads);
        }
        DeliverDeferred_();
        // The flags set by a rotary event are acted on before the next event, so slow and fast
        // messages in a row each reach the effect.
        SwitchRotarySpeakers_();
        // A combination load and part loads do not occur for the same event, because
        // DecodeProgramChange_ returns early for a combination.
        if (loads.combination)
            LoadCombination(loads.bank[0], loads.number[0]);
        for (int k = 0; k < loads.programs; ++k)
            LoadProgram(loads.part[k], loads.bank[k], loads.number[k], true);
    }
}

// Runs with the tone-generator lock held and changes host state alone; whatever must leave the
// lock goes into the deferred notices, the rotary bits or loads.
void CQ9Host::DecodeEvent_(const Q9HostEvent& e, ProgramLoads& loads) {
    const int ch = e.channel & 0x0F;
    const int track = GetCurTrackNum();
    // The range test comes first because the current track indexes the part array in
    // PartOnChannel_.
    const bool trackOnChannel = track >= 0 && track < 8 && PartOnChannel_(track, ch);
    switch (e.type) {
    case 0:
        if (e.b == 0)
            DecodeNoteOff_(ch, e.a);
        else
            DecodeNoteOn_(ch, e.a, e.b);
        break;
    case 2:
        // The wheel notice carries controller number 1 and follows the current track alone, so a
        // wheel move on another track's channel leaves the editor's wheel where it is.
        if (trackOnChannel && (m_TgData.timbre[track].midiFilter & 0x08))
            Defer_(kNoticeWheel, 1, e.a);
        break;
    case 8: {
        // A bank is remembered if the combination itself listens on this channel or some part
        // there accepts program changes, the same tests that DecodeProgramChange_ makes later.
        bool receives = GetDspMode() == 0 && ch == m_pGlobal->channel;
        for (int t = 0; t < 8 && !receives; ++t)
            receives = PartOnChannel_(t, ch) && (m_TgData.timbre[t].midiFilter & 0x01);
        if (receives) {
            // The bank has no effect yet. A second bank select before the program change replaces
            // the first.
            m_aiPendingBank[ch] = e.a;
            m_abPendingBank[ch] = 1;
        }
        break;
    }
    case 10:
        DecodeRotarySpeaker_(ch, e.a);
        break;
    case 11:
        Defer_(kNoticeAllSoundOff);
        break;
    case 13:
        Defer_(kNoticeAllNoteOff);
        break;
    case 14:
        DecodeProgramChange_(ch, e.a, loads);
        break;
    case 16:
        if (trackOnChannel)
            Defer_(kNoticeBend, e.a, e.b);
        break;
    default:
        break;
    }
}

// Once the list is full, further notices are dropped; the bound protects the array.
void CQ9Host::Defer_(int kind, int a, int b) noexcept {
    if (m_iDeferred < kDeferredNotices)
        m_aDeferred[m_iDeferred++] = {int16_t(kind), int16_t(a), int16_t(b)};
}

// Sends the recorded notices in the order they were deferred. It must run after the lock scope
// that recorded them.
void CQ9Host::DeliverDeferred_() {
    DeferredNotice notices[kDeferredNotices];
    const int count = m_iDeferred;
    std::memcpy(notices, m_aDeferred, sizeof(DeferredNotice) * size_t(count));
    // The list is emptied before the first callback, so a listener that causes new notices starts
    // a fresh list and cannot disturb this loop, which reads its own copy.
    m_iDeferred = 0;
    for (int i = 0; i < count; ++i) {
        const int a = notices[i].a, b = notices[i].b;
        switch (notices[i].kind) {
        case kNoticeMidiReceived:
            MidiMessageReceived(a);
            break;
        case kNoticeNoteOn:
            PostNoteOn(a, b);
            break;
        case kNoticeNoteOff:
            PostNoteOff(a, b);
            break;
        case kNoticeAllSoundOff:
            PostAllSoundOff();
            break;
        case kNoticeAllNoteOff:
            PostAllNoteOff();
            break;
        case kNoticeWheel:
            PostControlModulationWheel(a, b);
            break;
        case kNoticeBend:
            PostPitchBend(a, b);
            break;
        case kNoticeKeyOn:
            KeyZoneOnReceived(a, b);
            break;
        case kNoticeKeyOff:
            KeyZoneOffReceived(a, b);
            break;
        case kNoticeVelocityOn:
            VelocityZoneOnReceived(a, b);
            break;
        case kNoticeVelocityOff:
            VelocityZoneOffReceived(a, b);
            break;
        case kNoticeDrumSampleIndex:
            SetCurDrumSampleIndex(a, b);
            break;
        default:
            // Any kind without a case above is taken as one of the eight window notices, so their
            // numbers must not overlap the other kinds.
            PostNoteWindow_(notices[i].kind - kNoticeWindow, a, b);
            break;
        }
    }
}

// The window index is the position in m_abNoteWindow and in the values array of DecodeNoteOn_; the
// three orders must stay the same.
void CQ9Host::PostNoteWindow_(int window, int part, int value) {
    switch (window) {
    case 0:
        NoteOnReceivedInKeyWindowTop(part, value);
        break;
    case 1:
        NoteOnReceivedInKeyWindowBottom(part, value);
        break;
    case 2:
        NoteOnReceivedInVelWindowTop(part, value);
        break;
    case 3:
        NoteOnReceivedInVelWindowBottom(part, value);
        break;
    case 4:
        NoteOnReceivedInVdf1CenterKey(part, value);
        break;
    case 5:
        NoteOnReceivedInVdf2CenterKey(part, value);
        break;
    case 6:
        NoteOnReceivedInVda1CenterKey(part, value);
        break;
    default:
        NoteOnReceivedInVda2CenterKey(part, value);
        break;
    }
}

void CQ9Host::SwitchRotarySpeakers_() {
    // Takes the pending bits and clears them, so a switch is sent once.
    const uint32_t pending = m_uRotarySwitch;
    m_uRotarySwitch = 0;
    // Section 0 is the master effects and section 1 + p the inserts of part p, with two bits per
    // section: part 2, slot 1 is section 3 and bit 7. The highest section must still fit into 32
    // bits.
    for (int section = 0; section <= kParts; ++section)
        for (int slot = 0; slot < 2; ++slot)
            if (pending >> (2 * section + slot) & 1)
                FxCall_(section, slot, 27, m_abRotaryFast[section][slot] ? 1 : 0);
}

void CQ9Host::DecodeNoteOff_(int ch, int note) {
    bool any = false;
    for (int t = 0; t < 8; ++t)
        if (PartOnChannel_(t, ch)) {
            Defer_(kNoticeKeyOff, t, note);
            any = true;
        }
    // With no part on the channel the note was never counted, so the books stay untouched.
    if (!any)
        return;
    // One release ends all stacked presses of the key. With three notes held, two of them on this
    // key, heldCount goes from 3 to 1; it stops at 0 rather than wrapping.
    Q9NoteInfo& info = m_aNoteInfo[ch];
    info.heldCount =
        uint8_t(info.heldCount > info.noteCount[note] ? info.heldCount - info.noteCount[note] : 0);
    info.noteCount[note] = 0;
    // The velocity must be read before the entry is cleared. The release then works per velocity:
    // entries sharing it are cleared together with its count, so none keeps a velocity whose count
    // is zero.
    const uint8_t v = info.notes[note].velocity;
    for (int k = 0; k < 128; ++k)
        if (k != note && info.notes[k].velocity == v)
            info.notes[k] = {0, 0};
    info.notes[note] = {0, 0};
    info.velocityCount[v] = 0;
    for (int t = 0; t < 8; ++t)
        if (PartOnChannel_(t, ch))
            Defer_(kNoticeVelocityOff, t, v);
    // Unlike the note-on notice, this one does not depend on the current track, so a key shown as
    // pressed is released even if the track was changed meanwhile.
    Defer_(kNoticeNoteOff, note, 0);
}

// Expects channel, note and velocity already masked, since they index fixed arrays. Runs under the
// tone-generator lock and defers its notices.
void CQ9Host::DecodeNoteOn_(int ch, int note, int velocity) {
    bool any = false;
    for (int t = 0; t < 8; ++t) {
        if (!PartOnChannel_(t, ch))
            continue;
        any = true;
        if (GetCurDrumEditKbdChaseOnOff(t)) {
            // The drum sample is looked up by the transposed key. Note 60 with keyTranspose 0,
            // track parameter 16 at 2 and program parameter 3 at -1 gives 60 + 2 - 12 = 50.
            Defer_(kNoticeDrumSampleIndex, t,
                   m_pGlobal->keyTranspose + note + GetTrackParameter(t, 16) +
                       12 * GetProgramParameter(t, 3, 0, nullptr));
        }
        // Windows 2 and 3 follow the velocity, the other six the note number.
        const int values[8] = {note, note, velocity, velocity, note, note, note, note};
        for (int w = 0; w < 8; ++w)
            if (m_abNoteWindow[w])
                Defer_(kNoticeWindow + w, t, values[w]);
        Defer_(kNoticeKeyOn, t, note);
        Defer_(kNoticeVelocityOn, t, velocity);
    }
    if (!any)
        return;
    // The books are kept per channel, not per part, so they are updated once however many parts
    // listen.
    Q9NoteInfo& info = m_aNoteInfo[ch];
    info.noteCount[note] = Increment(info.noteCount[note]);
    info.heldCount = Increment(info.heldCount);
    info.velocityCount[velocity] = Increment(info.velocityCount[velocity]);
    info.notes[note].count = Increment(info.notes[note].count);
    // Velocity 0 marks a key without a recorded press, so just a repeated press reports its old
    // velocity as ended. This must come before the new velocity is stored.
    if (const int previous = info.notes[note].velocity; previous != 0)
        for (int t = 0; t < 8; ++t)
            if (PartOnChannel_(t, ch))
                Defer_(kNoticeVelocityOff, t, previous);
    info.notes[note].velocity = uint8_t(velocity);
    const int track = GetCurTrackNum();
    if (track >= 0 && track < 8 && PartOnChannel_(track, ch))
        Defer_(kNoticeNoteOn, note, velocity);
}

// Control change 92 switches the rotary speakers of the sections on the channel: the
// flag is kept and the effect's slow / fast parameter (27) set, which starts its ramp.
void CQ9Host::DecodeRotarySpeaker_(int ch, int value) {
    // The controller acts as a switch: 63 is slow, 64 is fast.
    const bool fast = value > 63;
    // The master effects have no part of their own and listen on the channel held in global
    // parameter 6.
    if (ch == GetGlobalParameter(6, 0, nullptr))
        for (int slot = 0; slot < 2; ++slot)
            if (m_TgData.mfx.slots.type[slot] == 25) {
                m_abRotaryFast[0][slot] = fast;
                m_uRotarySwitch |= 1u << slot;
            }
    for (int p = 0; p < kParts; ++p) {
        for (int slot = 0; slot < 2; ++slot) {
            // Insert slots follow their part's channel and must hold effect type 25.
            const bool onChannel = PartOnChannel_(p, ch) && GetIFxRoutingParameter(p, slot) == 25;
            // The preview part ignores the channel, so its rotary effect reacts to the controller
            // from anywhere.
            const bool preview = p == 8 && m_TgData.prog[8].ifx.type[slot] == 25;
            if (onChannel || preview) {
                m_abRotaryFast[1 + p][slot] = fast;
                m_uRotarySwitch |= 1u << (2 * (1 + p) + slot);
            }
        }
    }
}

// Out-of-range sections and slots count as slow, so callers need no check of their own.
bool CQ9Host::IsRotarySpeakerFast(int section, int slot) const noexcept {
    return section >= 0 && section <= kParts && slot >= 0 && slot < 2 && m_abRotaryFast[section][slot];
}

void CQ9Host::DecodeProgramChange_(int ch, int program, ProgramLoads& loads) {
    // The flag, not the bank value, tells whether a bank select is waiting.
    const bool flagged = m_abPendingBank[ch] != 0;
    if (GetDspMode() == 0 && ch == m_pGlobal->channel) {
        // In combination mode the global channel selects whole combinations, and parts that share
        // this channel get no program of their own.
        loads.combination = true;
        // Without a bank select the current bank stays in force. Bank 2 then program 5 loads 5
        // from bank 2; a following program 6 alone stays in the bank current by then.
        loads.bank[0] = flagged ? m_aiPendingBank[ch] : m_CurCombi.bank;
        loads.number[0] = program;
        m_abPendingBank[ch] = 0;
        return;
    }
    // In program mode all parts are put on the global channel by LoadTgBufferForMode_, so just
    // part 0 may take the program. Global mode entered from program mode keeps this rule.
    const bool single = GetDspMode() == 2 || (m_iCurMode == 3 && GetOldMode() == 2);
    for (int t = 0; t < (single ? 1 : 8); ++t) {
        const TIMBRE& timbre = m_TgData.timbre[t];
        if (PartOnChannel_(t, ch) && (timbre.midiFilter & 0x01)) {
            const int k = loads.programs++;
            loads.part[k] = t;
            loads.bank[k] = flagged ? m_aiPendingBank[ch] : timbre.programBank;
            loads.number[k] = program;
        }
    }
    // The bank select is used up even when no part accepted the program.
    m_abPendingBank[ch] = 0;
}

// This and the methods below hand their values to the listeners unchanged. Within this code they
// are called after the lock scope that produced the values.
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

// The bytes are low then high, so 0 and 64 mean the centre: 64 * 128 + 0 = 8192.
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

void CQ9Host::NoteOnReceivedInKeyWindowTop(int part, int note) {
    Notify([&](CQHSHostListener& l) { l.OnKeyWindowTopNote(part, note); });
}

void CQ9Host::NoteOnReceivedInKeyWindowBottom(int part, int note) {
    Notify([&](CQHSHostListener& l) { l.OnKeyWindowBottomNote(part, note); });
}

void CQ9Host::NoteOnReceivedInVelWindowTop(int part, int velocity) {
    Notify([&](CQHSHostListener& l) { l.OnVelocityWindowTop(part, velocity); });
}

void CQ9Host::NoteOnReceivedInVelWindowBottom(int part, int velocity) {
    Notify([&](CQHSHostListener& l) { l.OnVelocityWindowBottom(part, velocity); });
}

void CQ9Host::NoteOnReceivedInVdf1CenterKey(int part, int note) {
    Notify([&](CQHSHostListener& l) { l.OnFilter1KeyTrackCentre(part, note); });
}

void CQ9Host::NoteOnReceivedInVdf2CenterKey(int part, int note) {
    Notify([&](CQHSHostListener& l) { l.OnFilter2KeyTrackCentre(part, note); });
}

void CQ9Host::NoteOnReceivedInVda1CenterKey(int part, int note) {
    Notify([&](CQHSHostListener& l) { l.OnAmp1KeyTrackCentre(part, note); });
}

void CQ9Host::NoteOnReceivedInVda2CenterKey(int part, int note) {
    Notify([&](CQHSHostListener& l) { l.OnAmp2KeyTrackCentre(part, note); });
}

// ---- the unqueued note information ----

void CQ9Host::UpdateNoteInfo(unsigned char status, unsigned char data1, unsigned char data2, int) {
    // Handles a message at once through the shared note decoding, without the ring; notes,
    // controllers and program changes are covered, other channel messages end after the received
    // notice.
    if (status >= 0xF0)
        return;
    const int ch = status & 0x0F;
    {
        std::lock_guard<std::recursive_mutex> lock(ToneGeneratorLock());
        DeferMessageReceived_(ch);
    }
    DeliverDeferred_();
    if (!(status & 0x80))
        return;
    const int a = data1 & 0x7F, b = data2 & 0x7F;
    switch (status & 0xF0) {
    case 0x80:
        UpdateNoteInfo_NoteOff(ch, a, 0);
        break;
    // A note-on with velocity 0 is a release, as in the queued path.
    case 0x90:
        if (b == 0)
            UpdateNoteInfo_NoteOff(ch, a, 0);
        else
            UpdateNoteInfo_NoteOn(ch, a, b);
        break;
    case 0xB0:
        UpdateNoteInfo_ControlChange(ch, a, b);
        break;
    case 0xC0:
        UpdateNoteInfo_ProgramChange(ch, a, 0);
        break;
    default:
        break;
    }
}

// Masks its arguments itself because it can be called directly and DecodeNoteOn_ indexes arrays
// with them.
void CQ9Host::UpdateNoteInfo_NoteOn(int channel, int note, int velocity) {
    {
        std::lock_guard<std::recursive_mutex> lock(ToneGeneratorLock());
        DecodeNoteOn_(channel & 0x0F, note & 0x7F, velocity & 0x7F);
    }
    DeliverDeferred_();
}

void CQ9Host::UpdateNoteInfo_NoteOff(int channel, int note, int) {
    {
        std::lock_guard<std::recursive_mutex> lock(ToneGeneratorLock());
        DecodeNoteOff_(channel & 0x0F, note & 0x7F);
    }
    DeliverDeferred_();
}

void CQ9Host::UpdateNoteInfo_ControlChange(int channel, int controller, int value) {
    const int ch = channel & 0x0F;
    bool learn = false, soundControl = false;
    {
        std::lock_guard<std::recursive_mutex> lock(ToneGeneratorLock());
        bool onChannel = false;
        // Both flags are gathered under the lock and used after it, since the setters take the
        // lock themselves.
        for (int t = 0; t < 8; ++t) {
            onChannel = onChannel || PartOnChannel_(t, ch);
            soundControl = soundControl || (PartOnChannel_(t, ch) && (m_TgData.timbre[t].midiFilter & 0x08));
        }
        learn = onChannel && IsLearnShown(0) && m_iLearnMode == 1;
    }
    if (learn)
        SetTrackParamCC(m_iLearnTarget, controller);
    if (soundControl)
        MidiProcControlChange(uint8_t(ch), uint8_t(controller), uint8_t(value));
    // Controller 120 silences all sound and 123 to 127 release the notes; 121 and 122 send no such
    // notice.
    if (controller == 120)
        PostAllSoundOff();
    else if (controller > 122)
        PostAllNoteOff();
}

// The bank is the channel's bank select, 0 when none came; the select stays for the next.
void CQ9Host::UpdateNoteInfo_ProgramChange(int channel, int program, int) {
    const int ch = channel & 0x0F;
    if (!PcReceived_())
        return;
    // The choice of parts is made under the lock and the loads run after it, as in DecodeEvents.
    ProgramLoads loads;
    {
        std::lock_guard<std::recursive_mutex> lock(ToneGeneratorLock());
        const int bank = m_abPendingBank[ch] ? m_aiPendingBank[ch] : 0;
        if (GetDspMode() == 0 && ch == m_pGlobal->channel) {
            loads.combination = true;
            loads.bank[0] = bank;
            loads.number[0] = program;
        } else {
            const bool single = GetDspMode() == 2;
            for (int t = 0; t < (single ? 1 : 8); ++t) {
                if (PartOnChannel_(t, ch) && (m_TgData.timbre[t].midiFilter & 0x01)) {
                    const int k = loads.programs++;
                    loads.part[k] = t, loads.bank[k] = bank, loads.number[k] = program;
                }
            }
        }
    }
    if (loads.combination)
        LoadCombination(loads.bank[0], loads.number[0]);
    for (int k = 0; k < loads.programs; ++k)
        LoadProgram(loads.part[k], loads.bank[k], loads.number[k], false);
}

} // namespace velmar::q9app
