// MIDI intake, the held-note list, voice allocation and stealing, the start delay and the
// sound-off operations of the tone generator.
#include "CQ9TG.h"

#include "tg/Q9TGTables.h"

namespace velmar::q9app {

namespace {

// Types of the entries in the event ring. They are internal numbers rather than MIDI status or
// controller values: MidiEvents translates into them and DecodeEvents switches on them.
enum EventType {
    kNote = 0,
    kPolyPressure,
    kModWheel,
    kCc2,
    kBendRange,
    kVolume,
    kPan,
    kExpression,
    kCc32,
    kDamper,
    kCc92,
    kAllSoundOff,
    kResetControllers,
    kAllNotesOff,
    kProgram,
    kPressure,
    kBend,
    kClock,
    kNrpn
};

} // namespace

// --- the event ring ---

void CQ9TG::queue_(int channel, int type, int d0, int d1, int d2, int value) noexcept {
    // A full ring is drained on the spot, so a pending event is not overwritten. The drained
    // events then act before the start of the next render_ call, where the ring is otherwise
    // emptied.
    if (m_iEventCount >= kEventRing)
        DecodeEvents();
    TgMidiEvent& e = m_aEvents[m_iEventWrite];
    e.time = m_iQueueTime, e.channel = channel, e.type = type, e.value = value;
    // Masking to seven bits matters to DecodeEvents, which uses data[0] directly as the index into
    // polyPressure. Pitch bend is signed and wider, so it travels in value instead.
    e.data[0] = uint8_t(d0 & 127), e.data[1] = uint8_t(d1 & 127), e.data[2] = uint8_t(d2 & 127);
    m_iEventWrite = (m_iEventWrite + 1) % kEventRing;
    ++m_iEventCount;
}

// Turns one complete MIDI message into at most one ring event. A status byte below 0x80 is
// ignored, so running status has to be resolved by the caller. Only the queue time and the
// RPN/NRPN selection change here; everything else waits for DecodeEvents.
void CQ9TG::MidiEvents(uint8_t status, uint8_t data1, uint8_t data2, int sampleOffset) noexcept {
    if (status < 0x80)
        return;
    const int ch = status & 15;
    m_iQueueTime = sampleOffset;
    // Bit 0 passes both kinds of pressure, bit 1 program change and controller 32, bit 2 the
    // ordinary controllers. Without global data all three pass. Notes, pitch bend and the mode
    // messages from 0x78 upwards are not filtered.
    const uint8_t filter = m_pGlobal ? m_pGlobal->switches : 0x07;
    const bool at = filter & 1, pc = filter & 2, cc = filter & 4;
    const int d1 = data1 & 127, d2 = data2 & 127;
    switch (status & 0xF0) {
    case 0x80:
        // A note-off becomes a note with velocity 0, so it takes the same path as a note-on sent
        // with velocity 0. The release velocity is dropped.
        queue_(ch, kNote, d1, 0);
        break;
    case 0x90:
        queue_(ch, kNote, d1, d2);
        break;
    case 0xA0:
        if (at)
            queue_(ch, kPolyPressure, d1, d2);
        break;
    case 0xB0: {
        if (d1 >= 0x78) {
            // 0x7A matches no branch and is ignored, while 0x7B to 0x7F all count as all notes
            // off.
            if (d1 == 0x78)
                queue_(ch, kAllSoundOff, 0);
            else if (d1 == 0x79)
                queue_(ch, kResetControllers, 0);
            else if (d1 >= 0x7B)
                queue_(ch, kAllNotesOff, 0);
            break;
        }
        if (d1 == 0x20) {
            if (pc)
                queue_(ch, kCc32, d2);
            break;
        }
        if (!cc)
            break;
        ChannelState& c = m_aChannel[ch];
        switch (d1) {
        case 0x01: queue_(ch, kModWheel, d2); break;
        case 0x02: queue_(ch, kCc2, d2); break;
        case 0x07: queue_(ch, kVolume, d2); break;
        case 0x0A: queue_(ch, kPan, d2); break;
        case 0x0B: queue_(ch, kExpression, d2); break;
        case 0x40: queue_(ch, kDamper, d2); break;
        case 0x5C: queue_(ch, kCc92, d2); break;
        // Parameter numbers take effect at once.
        case 0x62: c.rpnMode = 1, c.nrpnLsb = d2; break;
        case 0x63: c.rpnMode = 1, c.nrpnMsb = d2; break;
        case 0x64: c.rpnMode = 0, c.rpnLsb = d2; break;
        case 0x65: c.rpnMode = 0, c.rpnMsb = d2; break;
        // Data entry is resolved against the current selection now and queued with its result. A
        // later change of the selection therefore cannot redirect a value that is still waiting in
        // the ring.
        case 0x06:
            if (c.rpnMode == 0) {
                // RPN 0/0 is the pitch bend range; data entry for other registered parameters has
                // no effect.
                if (c.rpnMsb == 0 && c.rpnLsb == 0)
                    queue_(ch, kBendRange, d2);
            } else if (c.nrpnMsb <= 5 && c.nrpnLsb <= 7) {
                // The selection was checked against the 6 by 8 nrpn table. MSB 2, LSB 3 and data
                // 100, for instance, end up as nrpn[2][3] = 100.
                queue_(ch, kNrpn, c.nrpnMsb, c.nrpnLsb, d2);
            }
            break;
        default: break;
        }
        break;
    }
    case 0xC0:
        if (pc)
            queue_(ch, kProgram, d1);
        break;
    case 0xD0:
        if (at)
            queue_(ch, kPressure, d1);
        break;
    case 0xE0:
        // Joins the two seven-bit halves and centres them on zero: d1 = 0, d2 = 64 gives 0, two
        // zeros give -8192, and 127 with 127 gives 8191.
        queue_(ch, kBend, 0, 0, 0, d1 + 128 * d2 - 8192);
        break;
    default:
        if (status == 0xF8)
            queue_(0, kClock, 0);
        break;
    }
}

// Applies the pending events in the order they arrived until the ring is empty. render_ calls it
// once before its sample loop, and queue_ calls it when the ring is full.
void CQ9TG::DecodeEvents() noexcept {
    while (m_iEventCount > 0) {
        // The entry is copied and its slot given back before the event is handled, so the handler
        // does not depend on the ring's contents.
        const TgMidiEvent e = m_aEvents[m_iEventRead];
        m_iEventRead = (m_iEventRead + 1) % kEventRing;
        --m_iEventCount;
        ChannelState& c = m_aChannel[e.channel & 15];
        const int v = e.data[0];
        switch (e.type) {
        case kNote:
            if (e.data[1] == 0)
                NoteOff(e.channel, v);
            else
                NoteOn(e.channel, v, e.data[1]);
            break;
        case kPolyPressure: c.polyPressure[v] = e.data[1]; break;
        case kModWheel: c.modWheel = v; break;
        case kCc2: c.cc2 = v; break;
        // The range is held to 12 at most, so a received 24 is stored as 12.
        case kBendRange: c.bendRange = v < 12 ? v : 12; break;
        case kVolume: c.volume = v; break;
        case kPan: c.pan = v; break;
        case kExpression: c.expression = v; break;
        case kCc32:
            if (!m_bCc32Hold)
                c.cc32 = v;
            break;
        case kDamper:
            // The pedal is reduced to two states, 63 giving 0 and 64 giving 127, because the
            // release code only tests for non-zero.
            c.damper = v >= 64 ? 127 : 0;
            if (v < 64) {
                // Pedal-held notes are recorded twice: as keys in the held-note list, which
                // decides what a mono part falls back to, and as voices in the held voice list.
                // Lifting the pedal has to clear both.
                HoldOffNoteManager(e.channel);
                HoldOff(e.channel);
            }
            break;
        case kCc92: c.cc92 = v; break;
        case kAllSoundOff: AllSoundOff(e.channel); break;
        case kResetControllers: ResetAllControllers(e.channel); break;
        case kAllNotesOff: AllNoteOff(e.channel); break;
        case kProgram: c.program = v; break;
        case kPressure: c.pressure = v; break;
        case kBend: c.bend = e.value; break;
        case kNrpn: c.nrpn[e.data[0] % 6][e.data[1] % 8] = e.data[2]; break;
        default: break;
        }
    }
    m_iEventRead = m_iEventWrite = 0;
}

// Puts the channel's controllers, its NRPN table and its parameter selection back to their
// defaults. Only the bend range is carried across.
void CQ9TG::ResetMIDIEvents(int channel) noexcept {
    ChannelState& c = m_aChannel[channel & 15];
    const int range = c.bendRange;
    c = ChannelState{};
    c.bendRange = range;
}

// Converts a per-sample rate into the whole-number advance of one control step; the fraction is
// cut off. A part number out of range is ignored, as in the two setters below.
void CQ9TG::SetPitchMgPhaseCoef(int part, float value) noexcept {
    if (part >= 0 && part < kParts)
        m_aiPitchMgCoef[part] = int(value * float(kControlStep));
}

void CQ9TG::SetCutoffMgPhaseCoef(int part, float value) noexcept {
    if (part >= 0 && part < kParts)
        m_aiCutoffMgCoef[part] = int(value * float(kControlStep));
}

void CQ9TG::SetVdaMgPhaseCoef(int part, float value) noexcept {
    if (part >= 0 && part < kParts)
        m_aiVdaMgCoef[part] = int(value * float(kControlStep));
}

// --- notes ---

// The first sounding kit key from the part's note upwards (kit octave and master transpose
// applied), or -1.
int CQ9TG::drumKey_(int part, int note) const noexcept {
    const PROG& prog = m_pCombiEx->prog[part];
    const int transpose = m_pGlobal ? m_pGlobal->keyTranspose : 0;
    // With osc1Octave -1, note 60 and no transposes the search starts at key 48. NoteOn and
    // DeallocPart both resolve keys here, so a release finds the key that was struck as long as
    // kit, octave and transposes have not changed.
    const int j = prog.osc1Octave * 12 + note + m_pCombiEx->timbre[part].transpose + transpose;
    if (j < 0 || j > 127)
        return -1;
    for (int k = j; k < 128; ++k)
        if (prog.drumKit.keys[k].Number() != 0)
            return k;
    return -1;
}

void CQ9TG::NoteOn(int channel, int note, int velocity) noexcept {
    if (velocity == 0) {
        NoteOff(channel, note);
        return;
    }
    if (!m_pCombiEx)
        return;
    // The key is recorded before the parts are examined, so it is in the list even when no part
    // plays it.
    NoteManager(channel, note, velocity);
    for (int part = 0; part < kParts; ++part) {
        const TIMBRE& t = m_pCombiEx->timbre[part];
        if (t.IsOff() || (t.channel & 15) != channel)
            continue;
        if (note > t.keyTop || note < t.keyBottom || velocity > t.velocityTop || velocity < t.velocityBottom)
            continue;
        // The transposed note is only checked for range. AllocProg receives the key as played,
        // which is what NoteOff later compares with.
        const int g = note + t.transpose;
        if (g < 0 || g > 127)
            continue;
        const PROG& prog = m_pCombiEx->prog[part];
        const bool mono = prog.voiceFlags & 1;
        int group = -1;
        if (prog.oscMode == 2) {
            const int key = drumKey_(part, note);
            if (key < 0)
                continue;
            const DRUMKIT_KEY& k = prog.drumKit.keys[key];
            // Bit 1 of noteFlags lets the key respond to note-on; bit 0 is read in DeallocPart and
            // lets it respond to note-off.
            if (!(k.noteFlags & 2))
                continue;
            // A mono part cuts whatever it is playing. Otherwise a non-zero sample group is
            // exclusive: striking a key of group 3 silences the part's other voices of group 3,
            // while group 0 cuts nothing.
            if (mono)
                DeallocMonoPart(part, -1);
            else if (k.sampleGroup != 0)
                DeallocGroup(part, k.sampleGroup);
            group = k.sampleGroup;
        } else if (prog.oscMode <= 1) {
            if (mono)
                DeallocMonoPart(part, -1);
        } else {
            continue;
        }
        AllocProg(part, note, velocity, group);
    }
}

void CQ9TG::NoteOff(int channel, int note) noexcept {
    if (!m_pCombiEx)
        return;
    // The key must leave the list, or be marked as pedal-held, before the parts are handled;
    // otherwise SearchNote below could return the very key being released.
    NoteManager(channel, note, 0);
    for (int part = 0; part < kParts; ++part) {
        const TIMBRE& t = m_pCombiEx->timbre[part];
        if ((t.channel & 15) != channel)
            continue;
        const PROG& prog = m_pCombiEx->prog[part];
        if (!(prog.voiceFlags & 1)) {
            DeallocPart(part, note);
            continue;
        }
        int heldNote = -1, heldVelocity = -1;
        // Suppose 60 and then 64 are held on a mono part. Releasing 64 finds 60, cuts the voice of
        // 64 and starts 60 again. Releasing 60 first finds 64 but cuts no voice, so 64 plays on
        // undisturbed.
        if (SearchNote(channel, t.keyBottom, t.keyTop, t.velocityBottom, t.velocityTop, &heldNote, &heldVelocity)) {
            // Last-note priority: the newest key still down sounds again.
            if (DeallocMonoPart(part, note) > 0)
                AllocProg(part, heldNote, heldVelocity, -1);
        } else {
            // No key within the part's ranges is left, so the whole part is released. This goes
            // through DeallocPart, so the pedal and hold settings still apply.
            DeallocPart(part, -1);
        }
    }
}

// Sends a note-off for each of the 128 keys, so the pedal and held programs can keep voices
// sounding, unlike AllSoundOff.
void CQ9TG::AllNoteOff(int channel) noexcept {
    for (int note = 0; note < 128; ++note)
        NoteOff(channel, note);
}

// --- held notes ---

void CQ9TG::NoteManager(int channel, int note, int velocity) noexcept {
    // Entries move between the held and the free list and are never allocated. This helper needs a
    // non-empty list, which both uses below test first.
    auto unlinkHead = [&](HeldNote*& head, HeldNote*& tail) {
        HeldNote* n = head;
        head = n->next;
        if (!head)
            tail = nullptr;
        n->next = nullptr;
        return n;
    };
    auto append = [&](HeldNote*& head, HeldNote*& tail, HeldNote* n) {
        n->next = nullptr;
        if (tail)
            tail->next = n;
        else
            head = n;
        tail = n;
    };
    if (velocity > 0) {
        HeldNote* n = nullptr;
        // A free entry is preferred. When none is left the oldest held key is forgotten in favour
        // of the new one. Since keys are appended at the tail, the list stays in the order of
        // playing.
        if (m_pNoteFreeHead) {
            n = unlinkHead(m_pNoteFreeHead, m_pNoteFreeTail);
            ++m_iHeldNoteCount;
        } else if (m_pNoteHead) {
            n = unlinkHead(m_pNoteHead, m_pNoteTail); // the oldest held note, count unchanged
        } else {
            return;
        }
        n->channel = channel, n->note = note, n->velocity = velocity, n->damperHeld = 0;
        append(m_pNoteHead, m_pNoteTail, n);
        return;
    }
    const bool damper = m_aChannel[channel & 15].damper != 0;
    HeldNote* prev = nullptr;
    for (HeldNote* n = m_pNoteHead; n;) {
        // The successor is read before the entry moves, because append overwrites its next
        // pointer. The walk continues to the end, so a key that was entered twice is dealt with in
        // both places.
        HeldNote* next = n->next;
        if (n->note == note) {
            // With the pedal down the entry stays but is marked. SearchNote then passes over it,
            // and HoldOffNoteManager frees it when the pedal is lifted.
            if (damper) {
                n->damperHeld = 1;
            } else {
                (prev ? prev->next : m_pNoteHead) = next;
                if (m_pNoteTail == n)
                    m_pNoteTail = prev;
                append(m_pNoteFreeHead, m_pNoteFreeTail, n);
                --m_iHeldNoteCount;
                n = next;
                continue;
            }
        }
        prev = n;
        n = next;
    }
}

void CQ9TG::HoldOffNoteManager(int channel) noexcept {
    HeldNote* prev = nullptr;
    for (HeldNote* n = m_pNoteHead; n;) {
        HeldNote* next = n->next;
        // Keys that are still physically down carry no mark and remain in the list.
        if (n->channel == channel && n->damperHeld) {
            (prev ? prev->next : m_pNoteHead) = next;
            if (m_pNoteTail == n)
                m_pNoteTail = prev;
            n->next = nullptr;
            if (m_pNoteFreeTail)
                m_pNoteFreeTail->next = n;
            else
                m_pNoteFreeHead = n;
            m_pNoteFreeTail = n;
            --m_iHeldNoteCount;
        } else {
            prev = n;
        }
        n = next;
    }
}

bool CQ9TG::SearchNote(int channel, int keyLow, int keyHigh, int velLow, int velHigh, int* note, int* velocity) const noexcept {
    *note = *velocity = -1;
    // The list runs from oldest to newest and the loop does not stop at a match, so the last one
    // stored is the newest. Both outputs stay -1 when nothing matches.
    for (const HeldNote* n = m_pNoteHead; n; n = n->next) {
        if (n->channel == channel && n->note >= keyLow && n->note <= keyHigh && n->velocity >= velLow &&
            n->velocity <= velHigh && !n->damperHeld)
            *note = n->note, *velocity = n->velocity; // the newest match wins
    }
    return *note >= 0;
}

// --- voice lists ---

void CQ9TG::ResetVoiceList() noexcept {
    m_pHeldHead = m_pHeldTail = nullptr;
    m_iHeldCount = 0;
    m_pFreeHead = m_pFreeTail = nullptr;
    for (int v = 0; v < kMaxVoices; ++v) {
        m_aVoiceList[v] = VOICE_LIST{};
        // Each node's voice number equals its index in the array. AllocOne, DeallocOne and
        // soundOff_ rely on this to get from a voice number to its node.
        m_aVoiceList[v].voice = v;
        appendFree_(&m_aVoiceList[v]);
    }
    m_pNoteHead = m_pNoteTail = m_pNoteFreeHead = m_pNoteFreeTail = nullptr;
    m_iHeldNoteCount = 0;
    for (HeldNote& n : m_aHeldNote) {
        n = HeldNote{};
        if (m_pNoteFreeTail)
            m_pNoteFreeTail->next = &n;
        else
            m_pNoteFreeHead = &n;
        m_pNoteFreeTail = &n;
    }
}

void CQ9TG::ResetVoiceDelayList() noexcept {
    m_iDelayCount = 0;
}

// The node must not be in either list, since its next pointer is overwritten. Adding at the tail
// keeps the voice released longest ago at the head. The node's part, note and group stay as they
// were, so that later cuts can still find its release tail.
void CQ9TG::appendFree_(VOICE_LIST* node) noexcept {
    node->next = nullptr;
    if (m_pFreeTail)
        m_pFreeTail->next = node;
    else
        m_pFreeHead = node;
    m_pFreeTail = node;
}

// Adding at the tail keeps the list in order of allocation, so its head is the voice to steal
// first.
void CQ9TG::appendHeld_(VOICE_LIST* node) noexcept {
    node->next = nullptr;
    if (m_pHeldTail)
        m_pHeldTail->next = node;
    else
        m_pHeldHead = node;
    m_pHeldTail = node;
    ++m_iHeldCount;
}

// Takes a node out of the held list (it must be there).
void CQ9TG::unlinkHeld_(VOICE_LIST* node) noexcept {
    VOICE_LIST* prev = nullptr;
    // The list is singly linked, so the predecessor has to be searched for. If the node is not
    // found, the list and the count stay unchanged.
    for (VOICE_LIST* n = m_pHeldHead; n; prev = n, n = n->next) {
        if (n != node)
            continue;
        (prev ? prev->next : m_pHeldHead) = n->next;
        if (m_pHeldTail == n)
            m_pHeldTail = prev;
        n->next = nullptr;
        --m_iHeldCount;
        return;
    }
}

bool CQ9TG::inFree_(const VOICE_LIST* node) const noexcept {
    for (const VOICE_LIST* n = m_pFreeHead; n; n = n->next)
        if (n == node)
            return true;
    return false;
}

bool CQ9TG::VoiceHeld(int voice) const noexcept {
    for (const VOICE_LIST* n = m_pHeldHead; n; n = n->next)
        if (n->voice == voice)
            return true;
    return false;
}

const CQ9TG::VOICE_LIST* CQ9TG::oldestHeldOfPart_(int part) const noexcept {
    for (const VOICE_LIST* n = m_pHeldHead; n; n = n->next)
        if (n->timbre == part)
            return n;
    return nullptr;
}

void CQ9TG::AllocProg(int part, int note, int velocity, int group) noexcept {
    const PROG& prog = m_pCombiEx->prog[part];
    // Oscillator mode 1 plays a note on two voices, layers 0 and 1; the other modes reaching this
    // point use one.
    const int count = prog.oscMode == 1 ? 2 : 1;
    VOICE_LIST* nodes[2] = {};
    for (int k = 0; k < count; ++k) {
        VOICE_LIST* n = AllocOne();
        if (!n)
            return;
        n->timbre = part, n->channel = m_pCombiEx->timbre[part].channel & 15;
        n->note = note, n->velocity = velocity, n->damperHeld = 0, n->group = group;
        // The partner is cleared first, so a link left from the voice's previous use is not
        // followed. The pair is linked only once both voices are there.
        n->layer = k, n->partner = -1;
        nodes[k] = n;
    }
    if (count == 2)
        nodes[0]->partner = nodes[1]->voice, nodes[1]->partner = nodes[0]->voice;
    // The starts are queued after the nodes are filled in, because VoiceDelayIn reads the layer
    // and the part to work out the delay.
    for (int k = 0; k < count; ++k)
        VoiceDelayIn(nodes[k]);
}

CQ9TG::VOICE_LIST* CQ9TG::AllocOne() noexcept {
    if (!m_pFreeHead && m_pHeldHead) {
        // All voices held: steal the oldest, and its partner with it when it leads a pair.
        VOICE_LIST* oldest = m_pHeldHead;
        if (oldest->layer == 0 && oldest->partner >= 0) {
            VOICE_LIST* partner = &m_aVoiceList[oldest->partner & 15];
            QuickResetVoice(partner->voice);
            // The partner may have been released on its own, for example by DeallocOne. Appending
            // a node that is already in the free list would break the chain.
            if (!inFree_(partner)) {
                unlinkHeld_(partner);
                appendFree_(partner);
            }
        }
        QuickResetVoice(oldest->voice);
        unlinkHeld_(oldest);
        appendFree_(oldest);
    }
    if (!m_pFreeHead)
        return nullptr;
    // The lowest-numbered silent voice, else the one released longest ago.
    VOICE_LIST* chosen = nullptr;
    // Four consecutive voice numbers share one block, voice 5 being lane 1 of block 1, and the
    // renderer skips blocks without an active lane. Low numbers first therefore keep the playing
    // voices in few blocks.
    for (VOICE_LIST* n = m_pFreeHead; n; n = n->next)
        if (!LaneActive(n->voice) && (!chosen || n->voice < chosen->voice))
            chosen = n;
    if (!chosen)
        chosen = m_pFreeHead;
    VOICE_LIST* prev = nullptr;
    for (VOICE_LIST* n = m_pFreeHead; n; prev = n, n = n->next) {
        if (n != chosen)
            continue;
        (prev ? prev->next : m_pFreeHead) = n->next;
        if (m_pFreeTail == n)
            m_pFreeTail = prev;
        break;
    }
    appendHeld_(chosen);
    // The chosen voice can still be sounding its release, which has to give way before the new
    // note starts.
    QuickResetVoice(chosen->voice);
    return chosen;
}

void CQ9TG::VoiceDelayIn(VOICE_LIST* node) noexcept {
    // Drops a start still pending for this voice, so that it has only one entry in the delay list.
    ClearVoiceDelay(node->voice);
    int countdown = kStartDelay;
    if (node->layer == 1 && m_pCombiEx && node->timbre >= 0) {
        const int d = m_pCombiEx->prog[node->timbre].osc2DelayStart;
        // The second layer starts later by its table value times 41.25 samples, cut to a whole
        // number: a table value of 100 would add 4125. Settings above 99 use the last entry read
        // here, 99.
        countdown += int(float(Q9TGTables::Get().delayStart[d < 100 ? d : 99]) * 41.25f);
    }
    if (m_iDelayCount == kMaxVoices) {
        // Full: the oldest pending start gives its entry to this one.
        for (int i = 1; i < m_iDelayCount; ++i)
            m_aDelay[i - 1] = m_aDelay[i];
        m_aDelay[m_iDelayCount - 1] = {node, kStartDelay};
        return;
    }
    m_aDelay[m_iDelayCount++] = {node, countdown};
}

void CQ9TG::VoiceDelayOut() noexcept {
    if (m_iDelayCount == 0)
        return;
    int kept = 0;
    VoiceDelayEntry due[kMaxVoices];
    int dueCount = 0;
    for (int i = 0; i < m_iDelayCount; ++i) {
        VoiceDelayEntry e = m_aDelay[i];
        // A start falls due at the call that finds its count at 1. render_ skips calls by means of
        // quietSamples_ and countDown_, which stop at 1: a count of 5 allows four skipped calls,
        // and the next real call starts the voice.
        if (e.countdown-- == 1)
            due[dueCount++] = e;
        else
            m_aDelay[kept++] = e;
    }
    m_iDelayCount = kept;
    // Due starts run only after the remaining entries are packed and counted, so the delay list is
    // consistent whatever the start calls do with it.
    for (int i = 0; i < dueCount; ++i) {
        SetVoice(due[i].node);
        // A note released before its start was due still starts and goes straight into its
        // release, so very short notes are not lost.
        if (due[i].released)
            ResetVoice(due[i].node->voice);
    }
}

// Records a release against a start that is still waiting, for VoiceDelayOut to carry out. False
// means that the voice has no pending start.
bool CQ9TG::MarkPendingStartReleased_(int voice) noexcept {
    for (int i = 0; i < m_iDelayCount; ++i)
        if (m_aDelay[i].node->voice == voice) {
            m_aDelay[i].released = true;
            return true;
        }
    return false;
}

// Packs the remaining entries in place and keeps their order; the write position never overtakes
// the read position.
void CQ9TG::ClearVoiceDelay(int voice) noexcept {
    int kept = 0;
    for (int i = 0; i < m_iDelayCount; ++i)
        if (m_aDelay[i].node->voice != voice)
            m_aDelay[kept++] = m_aDelay[i];
    m_iDelayCount = kept;
}

bool CQ9TG::VoicePending(int voice) const noexcept {
    for (int i = 0; i < m_iDelayCount; ++i)
        if (m_aDelay[i].node->voice == voice)
            return true;
    return false;
}

// --- releasing ---

void CQ9TG::DeallocPart(int part, int note) noexcept {
    const TIMBRE& t = m_pCombiEx->timbre[part];
    const PROG& prog = m_pCombiEx->prog[part];
    // The pedal only counts for parts whose midiFilter has bit 1 set.
    const bool damper = (t.midiFilter & 2) && m_aChannel[t.channel & 15].damper != 0;
    const bool hold = prog.voiceFlags & 2;
    for (VOICE_LIST* n = m_pHeldHead; n;) {
        VOICE_LIST* next = n->next;
        if (n->timbre == part && (note < 0 || n->note == note)) {
            bool release = true;
            // The pedal is tested first and only marks the voice, leaving the release to HoldOff.
            // Without it, a hold program ignores the key release, except that a drum key with bit
            // 0 of noteFlags set is still released.
            if (damper) {
                n->damperHeld = 1;
                release = false;
            } else if (hold && prog.oscMode != 2) {
                release = false;
            } else if (hold) {
                const int key = drumKey_(part, n->note);
                release = key >= 0 && (prog.drumKit.keys[key].noteFlags & 1);
            }
            if (release) {
                ResetVoice(n->voice);
                unlinkHeld_(n);
                appendFree_(n);
            }
        }
        n = next;
    }
}

// Releases the voices that DeallocPart marked while the pedal was down. Voices whose keys are
// still down have no mark and keep sounding.
void CQ9TG::HoldOff(int channel) noexcept {
    if (!m_pCombiEx)
        return;
    for (VOICE_LIST* n = m_pHeldHead; n;) {
        VOICE_LIST* next = n->next;
        if (n->timbre >= 0 && (m_pCombiEx->timbre[n->timbre].channel & 15) == channel && n->damperHeld) {
            ResetVoice(n->voice);
            unlinkHeld_(n);
            appendFree_(n);
        }
        n = next;
    }
}

int CQ9TG::DeallocMonoPart(int part, int note) noexcept {
    // Release tails of the part are cut whatever their note, but they are not counted. NoteOff
    // depends on this: a result above zero means that the released key was one still being held by
    // a voice.
    for (VOICE_LIST* n = m_pFreeHead; n; n = n->next)
        if (n->timbre == part)
            QuickResetVoice(n->voice);
    int cut = 0;
    for (VOICE_LIST* n = m_pHeldHead; n;) {
        VOICE_LIST* next = n->next;
        if (n->timbre == part && (note < 0 || n->note == note)) {
            QuickResetVoice(n->voice);
            unlinkHeld_(n);
            appendFree_(n);
            ++cut;
        }
        n = next;
    }
    return cut;
}

int CQ9TG::DeallocGroup(int part, int group) noexcept {
    int cut = 0;
    // Free nodes keep the part and group of their last note, so tails of the group are cut as
    // well. Here they do count towards the result.
    for (VOICE_LIST* n = m_pFreeHead; n; n = n->next)
        if (n->timbre == part && n->group == group)
            QuickResetVoice(n->voice), ++cut;
    for (VOICE_LIST* n = m_pHeldHead; n;) {
        VOICE_LIST* next = n->next;
        if (n->timbre == part && n->group == group) {
            QuickResetVoice(n->voice);
            unlinkHeld_(n);
            appendFree_(n);
            ++cut;
        }
        n = next;
    }
    return cut;
}

bool CQ9TG::DeallocOne(int voice) noexcept {
    VOICE_LIST* node = &m_aVoiceList[voice & 15];
    // A voice that is not held is left alone, including one that is still fading in the free list.
    if (!VoiceHeld(voice))
        return false;
    QuickResetVoice(voice);
    unlinkHeld_(node);
    appendFree_(node);
    return true;
}

// --- sound off ---

// Fast-fades every voice playing for `who` (a channel or a part), released or held, and
// moves the held ones to the free list.
template <typename Match> void CQ9TG::soundOff_(Match who) noexcept {
    // Walks the node array instead of the lists, so released voices are reached too and moving
    // nodes between the lists does not disturb the loop.
    for (int v = 0; v < kMaxVoices; ++v) {
        VOICE_LIST* n = &m_aVoiceList[v];
        if (n->timbre < 0 || !who(*n))
            continue;
        QuickResetVoice(v);
        // Only held nodes change lists; a released one is already in the free list and must not be
        // added again.
        if (VoiceHeld(v)) {
            unlinkHeld_(n);
            appendFree_(n);
        }
    }
}

void CQ9TG::ChannelSoundOff(int channel) noexcept {
    // Compares with the channel stored when the voice was allocated, so a part that has since
    // moved to another channel does not matter.
    soundOff_([channel](const VOICE_LIST& n) { return n.channel == channel; });
}

void CQ9TG::TimbreSoundOff(int part) noexcept {
    soundOff_([part](const VOICE_LIST& n) { return n.timbre == part; });
}

void CQ9TG::AllSoundOff(int channel) noexcept {
    HoldOffNoteManager(channel);
    AllNoteOff(channel);
    // With the pedal down AllNoteOff only marks voices, so HoldOff has to follow it.
    // ChannelSoundOff comes last and cuts what is left, such as hold programs and release tails.
    HoldOff(channel);
    ChannelSoundOff(channel);
}

void CQ9TG::ResetAllControllers(int channel) noexcept {
    // The voices are silenced while the old pedal state still applies; only then are the
    // controllers reset.
    AllSoundOff(channel);
    ResetMIDIEvents(channel);
}

} // namespace velmar::q9app
