// Varnel note side: the sample-accurate MIDI queue, the key list, the four key-assign modes
// with voice allocation and stealing, hold and damper, chord memory, scale tuning and the
// resets. Everything runs on the render thread.

#include "VarnelAUv3/VASmoothPitchTG.h"

#include <algorithm>
#include <climits>
#include <cmath>

namespace velmar::quenrel {

namespace {

// Fixed per-voice drift values in -0.5..+0.5, taken in turn by triggered voices.
const std::array<float, 256>& analogTable()
{
    // The table is built once, on the first call, and the fixed seed makes it the same in every
    // run.
    static const std::array<float, 256> table = [] {
        std::array<float, 256> values{};
        const float head[6] = {-0.0281f, 0.1620f, 0.2299f, 0.1742f, -0.1941f, 0.4802f};
        uint32_t state = 0x9e3779b9u;
        for (size_t i = 0; i < values.size(); ++i) {
            if (i < 6) {
                values[i] = head[i];
                continue;
            }
            state ^= state << 13;
            state ^= state >> 17;
            state ^= state << 5;
            // The upper 24 bits fit a float exactly, so the quotient stays below 1 and the value
            // never reaches +0.5.
            values[i] = float(state >> 8) / float(1u << 24) - 0.5f;
        }
        return values;
    }();
    return table;
}

// Index 0 is the tonic chosen by global(2), not always C. TuningOffset divides the entries by 99
// to get semitones, so -14 lowers a note by about 0.141 semitone.
constexpr int kPureMajor[12] = {0, -30, 4, 15, -14, -2, -32, 2, -28, -16, 17, -12};
constexpr int kPureMinor[12] = {0, 33, 4, 16, -14, -2, 31, 2, 14, -16, 18, -12};

} // namespace

void VASmoothPitchTG::MidiEvents(uint8_t status, uint8_t data1, uint8_t data2, int offset) noexcept
{
    // A status byte without its top bit is dropped, so the caller must resolve running status.
    // Messages are only queued here; their effect comes when DecodeEvents reaches their offset.
    if (!(status & 0x80))
        return;
    // Bit 7 of receiveChannel_ means that all channels are accepted. System messages from 0xF0 up
    // carry no channel and skip the test.
    if (status < 0xF0 && !(receiveChannel_ & 0x80) && (status & 0x0F) != receiveChannel_)
        return;
    auto queue = [&](int kind, int a, int b, int c) {
        // When the ring is full, everything waiting is applied at once, regardless of offset, to
        // make room. Events may then take effect early, but none is lost and their order is kept.
        if (eventCount_ >= kEventQueueSize)
            DecodeEvents(INT_MAX);
        MIDI_EVENT& e = events_[size_t(eventWrite_)];
        e.offset = offset;
        e.kind = kind;
        e.data[0] = a;
        e.data[1] = b;
        e.data[2] = c;
        eventWrite_ = (eventWrite_ + 1) % kEventQueueSize;
        ++eventCount_;
    };
    const int d1 = data1 & 0x7F;
    const int d2 = data2 & 0x7F;
    switch (status & 0xF0) {
    // A note-off is queued as velocity 0, so it takes the same path as a note-on with velocity 0.
    // The release velocity is discarded.
    case 0x80: queue(0, d1, 0, 0); break;
    case 0x90: queue(0, d1, d2, 0); break;
    case 0xA0:
        if (global(5) == 1)
            queue(1, d1, d2, 0);
        break;
    case 0xB0: {
        // Controllers 120, 121 and 123 to 127 are handled before the global(3) test, so sound off,
        // reset and notes off work even when control changes are disabled.
        if (d1 == 120) {
            queue(5, 0, 0, 0);
            break;
        }
        if (d1 == 121) {
            queue(6, 0, 0, 0);
            break;
        }
        if (d1 >= 123) {
            queue(7, 0, 0, 0);
            break;
        }
        if (global(3) != 1)
            break;
        switch (d1) {
        case 1: queue(2, d2, 0, 0); break;
        case 6:
            // The parameter number is resolved on arrival, so the queued event stays correct if
            // another number is selected before it is applied. The limits 5 and 7 also keep the
            // indexes that ApplyEvent uses on nrpn_ in range.
            if (rpnMode_ == 0) {
                if (rpnMsb_ == 0 && rpnLsb_ == 0)
                    queue(3, d2, 0, 0);
            } else if (nrpnMsb_ <= 5 && nrpnLsb_ <= 7) {
                queue(10, nrpnMsb_, nrpnLsb_, d2);
            }
            break;
        case 64: queue(4, d2, 0, 0); break;
        case 98: rpnMode_ = 1; nrpnLsb_ = d2; break;
        case 99: rpnMode_ = 1; nrpnMsb_ = d2; break;
        case 100: rpnMode_ = 0; rpnLsb_ = d2; break;
        case 101: rpnMode_ = 0; rpnMsb_ = d2; break;
        default: break;
        }
        // This runs in addition to the switch above, so controller 1 can drive both the modulation
        // wheel and an assigned source. If two slots name the same controller, only the lower one
        // receives it.
        for (int i = 0; i < 4; ++i)
            if (global(6 + i) == d1) {
                queue(11 + i, d2, 0, 0);
                break;
            }
        break;
    }
    case 0xD0:
        if (global(5) == 1)
            queue(8, d1, 0, 0);
        break;
    // The two 7-bit halves form a value from -8192 to 8191, with 0 at the centre (d1 = 0, d2 =
    // 64).
    case 0xE0: queue(9, d1 + 128 * d2 - 8192, 0, 0); break;
    case 0xF0:
        if (status == 0xF4 && d1 == 3)
            queue(15, 0, 0, 0);
        else if (status == 0xF4 && d1 == 2)
            queue(16, 0, 0, 0);
        break;
    default: break;
    }
}

void VASmoothPitchTG::DecodeEvents(int sampleIndex) noexcept
{
    // Only the front of the queue is examined, so events have to arrive in ascending offset order;
    // a later one at the front holds back all behind it. An event whose offset has already passed
    // is applied on the next call.
    while (eventCount_ > 0 && events_[size_t(eventRead_)].offset <= sampleIndex) {
        const MIDI_EVENT event = events_[size_t(eventRead_)];
        eventRead_ = (eventRead_ + 1) % kEventQueueSize;
        --eventCount_;
        ApplyEvent(event);
    }
}

void VASmoothPitchTG::ApplyEvent(const MIDI_EVENT& e) noexcept
{
    switch (e.kind) {
    case 0:
        if (e.data[1] != 0)
            NoteOn(e.data[0], e.data[1]);
        else
            NoteOff(e.data[0]);
        break;
    case 1:
        polyPressureByte_[size_t(e.data[0])] = uint8_t(e.data[1]);
        polyPressure_[size_t(e.data[0])] = e.data[1] == 127 ? 1.0f : float(e.data[1]) / 127.0f;
        break;
    case 2:
        modWheelByte_ = e.data[0];
        modWheel_ = e.data[0] == 127 ? 1.0f : float(e.data[0]) / 127.0f;
        break;
    case 3: bendRange_ = std::min(e.data[0], 12); break;
    case 4:
        damper_ = e.data[0] < 64 ? 0 : 127;
        // Lifting the pedal releases held notes only if the hold switch is off too. Either of them
        // alone is enough to keep notes sounding.
        if (e.data[0] < 64 && hold_ == 0)
            ReleaseHeld();
        CheckArpSwitch();
        break;
    case 5: AllSoundOff(); break;
    case 6: ResetMIDIEvents(); break;
    case 7: AllNoteOff(); break;
    case 8:
        channelPressureByte_ = e.data[0];
        channelPressure_ = float(e.data[0]) / 127.0f;
        break;
    case 9:
        // The highest bend, 8191, is raised to 8192 so that full up gives exactly 1.0, matching
        // -1.0 at full down.
        pitchBend_ = e.data[0] == 8191 ? 8192 : e.data[0];
        pitchBendValue_ = float(pitchBend_) / 8192.0f;
        break;
    case 10: nrpn_[e.data[0]][e.data[1]] = e.data[2]; break;
    case 11:
    case 12:
    case 13:
    case 14: {
        const int i = e.kind - 11;
        // Kind 11 is slot 0, kind 14 is slot 3. In bipolar mode 0 gives -1, 64 gives 0 and 126
        // gives 0.96875; in unipolar mode 64 gives 0.5. The value 127 is set to exactly 1 in both
        // modes.
        midiSource_[size_t(i)] = e.data[0] == 127
                                     ? 1.0f
                                     : (global(10 + i) == 1 ? float(e.data[0] - 64) / 64.0f : float(e.data[0]) / 128.0f);
        break;
    }
    case 15:
        for (auto& mg : commonMg_) {
            mg.stepFlag = 1;
            mg.phase = -1.0f;
        }
        mg1Restart_ = 1;
        arpRestart_ = 1;
        groups_[0]->mg1.wrap[0] = groups_[0]->mg2.wrap[0] = 1;
        groups_[0]->mg1.phase[0] = groups_[0]->mg2.phase[0] = -1.0f;
        break;
    default: break;
    }
}

void VASmoothPitchTG::ReleaseHeld() noexcept
{
    // The key list is cleared as well as the voices. Otherwise released keys would still be
    // counted in NoteOn's first-key test.
    HoldOffNoteManager();
    if (keyAssignMode_ == kOriginalPoly)
        HoldOffOrgPoly();
    else
        HoldOff();
}

void VASmoothPitchTG::NoteManager(int note, int velocity) noexcept
{
    if (velocity > 0) {
        // Keys are kept in press order, oldest at the head. With no free node left, the oldest key
        // is forgotten to record the new one, so the latest key is always known.
        KEY_LIST* node = freeKeys_.takeHead();
        if (!node)
            node = activeKeys_.takeHead();
        if (!node)
            return;
        node->data = {note, velocity, 0};
        activeKeys_.append(node);
        return;
    }
    for (KEY_LIST* node = activeKeys_.head(); node;) {
        // The successor is read first because append relinks the node into another list. The walk
        // does not stop at a match, so a note pressed twice loses both entries on one release.
        KEY_LIST* next = node->next;
        if (node->data.note == note) {
            if (damper_ != 0 || hold_ == 1) {
                node->data.held = 1;
            } else {
                node->data = KeyNode{};
                freeKeys_.append(node);
            }
        }
        node = next;
    }
}

void VASmoothPitchTG::StartLastNoteCountdown(int note) noexcept
{
    lastNote_ = note;
    // A running countdown is not restarted, so notes that follow quickly share one countdown while
    // lastNote_ keeps the newest. The minimum of 1 matters because 0 means that no countdown is
    // running.
    if (lastNoteCountdown_ == 0)
        lastNoteCountdown_ = std::max(lastNoteDelay_, 1);
}

void VASmoothPitchTG::RepitchAll(int note, int velocity) noexcept
{
    for (VOICE_LIST* node = activeVoices_.head(); node; node = node->next) {
        node->data.note = note;
        node->data.velocity = velocity;
        // With trigger false, the envelopes and filters continue and only the pitch targets and
        // key data change. Mask 15 addresses all four VCOs.
        SetVoice(node, false, 15);
    }
}

void VASmoothPitchTG::NoteOn(int note, int velocity) noexcept
{
    if (note < 0 || note > 127 || velocity < 1)
        return;
    velocity = std::min(velocity, 127);
    StartLastNoteCountdown(note);
    NoteManager(note, velocity);
    // The new key is already in the list, so a count of 1 means that no other key was down. Keys
    // held by the damper or the hold switch count too, so the restart waits until those have been
    // released.
    if (activeKeys_.count() == 1) {
        if (prog(45) == 1)
            mg1Restart_ = 1;
        if (prog(51) == 1)
            arpRestart_ = 1;
    }
    if (arpOn_) {
        ArpKeyDown(note, velocity);
        return;
    }
    switch (keyAssignMode_) {
    case kPoly: AllocVoice(note, velocity); break;
    case kUnison:
        // With prog(56) at 1 a second key only changes the pitch of the sounding stack. At other
        // values, or with nothing sounding, each key starts the envelopes again.
        if (!activeVoices_.empty() && prog(56) == 1)
            RepitchAll(note, velocity);
        else
            AllocVoice(note, velocity);
        break;
    case kOriginalPoly: AllocVoiceOrgPoly(note, velocity, false); break;
    default: AllocVoiceChord(note, velocity, false); break;
    }
    // The counter rises only when the entry was 0, so striking the same note again updates its
    // velocity without counting it twice.
    if (arpHeld_[size_t(note)] == 0)
        ++arpHeldCount_;
    arpHeld_[size_t(note)] = velocity;
    if (arpLatched_[size_t(note)] == 0)
        ++arpLatchedCount_;
    arpLatched_[size_t(note)] = velocity;
}

void VASmoothPitchTG::NoteOff(int note) noexcept
{
    if (note < 0 || note > 127)
        return;
    NoteManager(note, 0);
    if (arpHeld_[size_t(note)] != 0) {
        arpHeld_[size_t(note)] = 0;
        arpHeldCount_ = std::max(arpHeldCount_ - 1, 0);
    }
    if (arpOn_) {
        ArpKeyUp(note);
        return;
    }
    switch (keyAssignMode_) {
    case kPoly: DeallocVoice(note); return;
    case kOriginalPoly: DeallocVoiceOrgPoly(note); return;
    default: break;
    }
    // UNISON and CHORD MEMORY fall back to the most recent key still down.
    KEY_LIST* found = nullptr;
    // The last match wins because the list is in press order. Keys that are down only through
    // damper or hold are passed over.
    for (KEY_LIST* node = activeKeys_.head(); node; node = node->next)
        if (!node->data.held)
            found = node;
    if (!found) {
        ReleaseAll();
        return;
    }
    // If the newest remaining key is already the sounding note, nothing changes. With 60 and then
    // 64 down, releasing 60 leaves 64 untouched, while releasing 64 returns to 60 at the velocity
    // it was first played with.
    if (found->data.note == lastNote_)
        return;
    StartLastNoteCountdown(found->data.note);
    if (keyAssignMode_ == kUnison) {
        if (!activeVoices_.empty() && prog(56) == 1)
            RepitchAll(found->data.note, found->data.velocity);
        else
            AllocVoice(found->data.note, found->data.velocity);
    } else {
        AllocVoiceChord(found->data.note, found->data.velocity, false);
    }
}

void VASmoothPitchTG::ReleaseVoice(int voice) noexcept
{
    VOICE_PARAM& g = groupOf(voice);
    const int l = voice % kLanes;
    g.gate[l] = 0;
    // An idle voice must stay idle: putting it into release would make VoiceSounding report it as
    // busy again.
    if (g.vcaEgState[l] != kIdle) {
        g.vcfEgState[l] = kRelease;
        g.vcaEgState[l] = kRelease;
    }
}

void VASmoothPitchTG::KillVoice(int voice) noexcept
{
    VOICE_PARAM& g = groupOf(voice);
    const int l = voice % kLanes;
    g.gate[l] = 0;
    // Only the amplifier envelope is sent to the kill state, and the voice counts as sounding
    // until that state ends. The list node is not moved; that is left to the caller.
    if (g.vcaEgState[l] != kIdle)
        g.vcaEgState[l] = kKill;
}

bool VASmoothPitchTG::VoiceSounding(int voice) const noexcept
{
    const VOICE_PARAM& g = *groups_[size_t(voice / kLanes)];
    const int l = voice % kLanes;
    return (g.activeLanes & (1u << l)) && g.vcaEgState[l] != kIdle;
}

void VASmoothPitchTG::ReleaseAll() noexcept
{
    for (VOICE_LIST* node = activeVoices_.head(); node;) {
        VOICE_LIST* next = node->next;
        // While the arpeggiator is on, damper and hold do not keep voices, so its notes end on
        // time.
        if (!arpOn_ && (damper_ != 0 || hold_ == 1)) {
            node->data.held = 1;
        } else {
            ReleaseVoice(node->data.index);
            freeVoices_.append(node);
        }
        node = next;
    }
}

VASmoothPitchTG::VOICE_LIST* VASmoothPitchTG::AllocOne() noexcept
{
    if (freeVoices_.empty()) {
        VOICE_LIST* oldest = activeVoices_.head();
        if (!oldest)
            return nullptr;
        // With no free voice, the head of the active list is stolen. It is the oldest, because
        // every allocation appends to the tail.
        KillVoice(oldest->data.index);
        freeVoices_.append(oldest);
    }
    VOICE_LIST* chosen = nullptr;
    for (VOICE_LIST* node = freeVoices_.head(); node; node = node->next) {
        const int index = node->data.index;
        // The lowest silent voice inside the pool is preferred. If all free voices are still
        // fading, the one freed longest ago is taken and killed; SetVoice then delays the new note
        // until it is quiet.
        if (index < poolSize_ && !VoiceSounding(index) && (!chosen || index < chosen->data.index))
            chosen = node;
    }
    if (!chosen) {
        chosen = freeVoices_.head();
        KillVoice(chosen->data.index);
    }
    activeVoices_.append(chosen);
    return chosen;
}

void VASmoothPitchTG::AllocVoice(int note, int velocity) noexcept
{
    const int n = unison_;
    for (int i = 0; i < n; ++i) {
        VOICE_LIST* voice = AllocOne();
        if (!voice)
            return;
        voice->data.note = note;
        voice->data.velocity = velocity;
        voice->data.held = 0;
        // The offsets spread evenly from 0.5 down to -0.5: three voices get 0.5, 0 and -0.5, two
        // get 0.5 and -0.5. A single voice gets 0 and avoids the division by n - 1 = 0.
        voice->data.unisonOffset = n < 2 ? 0.0f : (i == 0 ? 0.5f : 0.5f - float(i) / float(n - 1));
        // The first voice gets 1 in an odd stack and 2 in an even one, then 0 and 2 alternate.
        // Three voices receive 1, 0, 2 and four receive 2, 0, 2, 0.
        voice->data.triggerWord = i == 0 ? (n % 2 == 1 ? 1 : 2) : (i % 2 == 1 ? 0 : 2);
        SetVoice(voice, true, 15);
    }
}

void VASmoothPitchTG::DeallocVoice(int note) noexcept
{
    for (VOICE_LIST* node = activeVoices_.head(); node;) {
        VOICE_LIST* next = node->next;
        // A negative note matches every active voice. With damper or hold the voice stays in the
        // active list, flagged for HoldOff to release later.
        if (note < 0 || node->data.note == note) {
            if (!arpOn_ && (damper_ != 0 || hold_ == 1)) {
                node->data.held = 1;
            } else {
                ReleaseVoice(node->data.index);
                freeVoices_.append(node);
            }
        }
        node = next;
    }
}

int VASmoothPitchTG::DeallocOne(int voice) noexcept
{
    for (VOICE_LIST* node = activeVoices_.head(); node; node = node->next) {
        if (node->data.index != voice)
            continue;
        // The voice is killed, not released, so damper and hold have no say. The return value is 1
        // if the voice was in the active list and 0 if not.
        if (VoiceSounding(voice))
            KillVoice(voice);
        freeVoices_.append(node);
        return 1;
    }
    return 0;
}

void VASmoothPitchTG::AllocVoiceOrgPoly(int note, int velocity, bool force) noexcept
{
    const int n = unison_;
    bool trigger;
    auto fadeAll = [&] {
        // All VCO levels of the stack are set to 0 first, and StartVoice then puts those in its
        // mask back to -1. This keeps VCOs from an earlier chord from joining the first note of a
        // new one.
        for (int v = 0; v < n; ++v)
            for (int k = 0; k < kVcos; ++k)
                groupOf(v).levelHold[k][v % kLanes] = 0;
    };
    // In this mode up to four keys share one stack of unison voices, each key owning one VCO.
    // Voices are therefore allocated only for the first key, and later keys reuse the whole active
    // list.
    if (activeSlots_.empty()) {
        for (int i = 0; i < n; ++i)
            AllocOne();
        fadeAll();
        trigger = true;
    } else if (force) {
        fadeAll();
        trigger = true;
    } else {
        trigger = prog(56) == 0;
    }
    ORGPOLY_LIST* slot = freeSlots_.takeHead();
    // A fifth key takes over the slot pressed longest ago, since active slots are kept in press
    // order.
    if (!slot)
        slot = activeSlots_.takeHead();
    if (!slot)
        return;
    slot->data.note = note;
    slot->data.velocity = velocity;
    slot->data.held = 0;
    activeSlots_.append(slot);
    int i = 0;
    for (VOICE_LIST* node = activeVoices_.head(); node; node = node->next, ++i) {
        node->data.note = note;
        node->data.velocity = velocity;
        node->data.held = 0;
        node->data.unisonOffset = n < 2 ? 0.0f : (i == 0 ? 0.5f : 0.5f - float(i) / float(n - 1));
        node->data.triggerWord = i == 0 ? (n % 2 == 1 ? 1 : 2) : (i % 2 == 1 ? 0 : 2);
        // The slot number selects the VCO: slot 2 gives mask 4, so only the third VCO is retuned
        // and the others keep their notes.
        SetVoice(node, trigger, 1 << slot->data.slot);
    }
}

void VASmoothPitchTG::ResetVoiceOrgPoly(int mask) noexcept
{
    const bool autoDamp = prog(57) == 1;
    for (VOICE_LIST* node = activeVoices_.head(); node; node = node->next) {
        VOICE_PARAM& g = groupOf(node->data.index);
        const int l = node->data.index % kLanes;
        for (int k = 0; k < kVcos; ++k) {
            if (!(mask & (1 << k)))
                continue;
            // The countdown starts only from -1, so one already running is not restarted. Without
            // auto damp a running countdown is cancelled instead, and the VCO stays on after its
            // key is up.
            if (autoDamp && g.levelHold[k][l] == -1)
                g.levelHold[k][l] = levelHoldTicks_;
            else if (!autoDamp && g.levelHold[k][l] > 0)
                g.levelHold[k][l] = -1;
        }
    }
    // This method must run while the released slot is still in the active list, because a count of
    // 1 identifies the last key. The countdowns are then cancelled so that the remaining VCOs fade
    // with the envelope release.
    if (activeSlots_.count() == 1) {
        for (VOICE_LIST* node = activeVoices_.head(); node; node = node->next) {
            VOICE_PARAM& g = groupOf(node->data.index);
            const int l = node->data.index % kLanes;
            for (int k = 0; k < kVcos; ++k)
                if (g.levelHold[k][l] > 0)
                    g.levelHold[k][l] = -1;
            ReleaseVoice(node->data.index);
        }
    }
}

void VASmoothPitchTG::DeallocVoiceOrgPoly(int note) noexcept
{
    for (ORGPOLY_LIST* node = activeSlots_.head(); node;) {
        ORGPOLY_LIST* next = node->next;
        if (note < 0 || node->data.note == note) {
            if (arpOn_ || (damper_ == 0 && hold_ != 1)) {
                ResetVoiceOrgPoly(1 << node->data.slot);
                // The slot is unlinked before the free list is emptied and rebuilt. It cannot be
                // in the free list as well, so the array never needs more than four places. The
                // order makes the next key take the lowest free VCO.
                activeSlots_.unlink(node);
                node->data.note = -1;
                node->data.held = 0;
                // The free list stays in ascending slot order.
                ORGPOLY_LIST* sorted[4] = {};
                int count = 0;
                while (ORGPOLY_LIST* free = freeSlots_.takeHead())
                    sorted[count++] = free;
                sorted[count++] = node;
                // Four slots at most: an insertion sort (GCC 12 warns of std::sort's path
                // for long arrays on an array this short).
                for (int i = 1; i < count; ++i)
                    for (int j = i; j > 0 && sorted[j]->data.slot < sorted[j - 1]->data.slot; --j)
                        std::swap(sorted[j], sorted[j - 1]);
                for (int i = 0; i < count; ++i)
                    freeSlots_.append(sorted[i]);
            } else {
                node->data.held = 1;
            }
        }
        node = next;
    }
}

void VASmoothPitchTG::PlayChord(int note, int velocity) noexcept
{
    const int root = chord_[0][0];
    const int rootVelocity = chord_[0][1];
    // The lowest stored note is the root and follows the pressed key; the others keep their
    // distance to it in pitch and velocity. A chord of 60 at 100 and 64 at 90, played with key 62
    // at 80, gives 62 at 80 and 66 at 70.
    AllocVoice(std::clamp(note, 0, 127), std::clamp(velocity, 1, 127));
    // keys_ limits the chord to the notes the voice pool can hold, and -128 marks the end of the
    // stored notes. The velocity floor of 1 keeps soft chord notes from dropping to 0.
    for (int j = 1; j < keys_ && j < 128 && chord_[size_t(j)][0] != -128; ++j)
        AllocVoice(std::clamp(note + chord_[size_t(j)][0] - root, 0, 127),
                   std::clamp(velocity + chord_[size_t(j)][1] - rootVelocity, 1, 127));
}

void VASmoothPitchTG::AllocVoiceChord(int note, int velocity, bool force) noexcept
{
    if (force || activeVoices_.empty() || prog(56) == 0) {
        PlayChord(note, velocity);
        return;
    }
    // Legato: each stack of the sounding chord moves to its transposed chord note.
    const int root = chord_[0][0];
    const int rootVelocity = chord_[0][1];
    const int n = std::max(unison_, 1);
    int i = 0;
    for (VOICE_LIST* node = activeVoices_.head(); node; node = node->next, ++i) {
        // PlayChord allocates one full unison stack per chord note, so list position maps to chord
        // entry. With two unison voices, positions 0 and 1 belong to the root and 2 and 3 to the
        // second note.
        const int pair = i / n;
        if (pair >= 128 || (pair > 0 && chord_[size_t(pair)][0] == -128))
            break;
        const int offset = pair == 0 ? 0 : chord_[size_t(pair)][0] - root;
        const int vOffset = pair == 0 ? 0 : chord_[size_t(pair)][1] - rootVelocity;
        node->data.note = std::clamp(note + offset, 0, 127);
        node->data.velocity = std::clamp(velocity + vOffset, 1, 127);
        SetVoice(node, false, 15);
    }
}

float VASmoothPitchTG::TuningOffset(int note) noexcept
{
    const int type = global(1);
    if (type == 1) {
        // A 16-bit feedback shift register advances on every call, so the same note gets a new
        // offset each time it starts. Seven bits become a signed value from -64 to 63.
        const uint32_t s = randomTuning_;
        const uint32_t bit = ((s >> 15) ^ (s >> 11) ^ (s >> 2) ^ s) & 1u;
        randomTuning_ = ((s << 1) | bit) & 0xffffu;
        int t = int((s >> 8) & 0x7f);
        if (t >= 64)
            t -= 128;
        // Squaring with the sign kept makes small deviations more frequent than large ones. The
        // extremes are -16 / 99 and 15 / 99, about a sixth of a semitone.
        return std::floor(float(t * std::abs(t)) / 256.0f) / 99.0f;
    }
    if (type == 2 || type == 3) {
        // The second modulo keeps the index positive for notes below the key: note 0 with key 5
        // gives -5, then 7.
        const int pc = ((note - global(2)) % 12 + 12) % 12;
        return float(type == 2 ? kPureMajor[pc] : kPureMinor[pc]) / 99.0f;
    }
    if (type >= 4 && type < 16)
        return userScale_[size_t(type - 4)][size_t(note % 12)];
    return 0.0f;
}

void VASmoothPitchTG::SetVoice(VOICE_LIST* voice, bool trigger, int mask) noexcept
{
    const int index = voice->data.index;
    VOICE_PARAM& g = groupOf(index);
    const int l = index % kLanes;
    if (trigger && g.vcaEgState[l] != kIdle && (g.activeLanes & (1u << l))) {
        // Defer the start until the sounding voice has faded (the update's steal state).
        g.pendingNote[l] = voice->data.note;
        g.pendingVelocity[l] = voice->data.velocity;
        g.pendingTriggerWord[l] = voice->data.triggerWord;
        g.pendingUnisonOffset[l] = voice->data.unisonOffset;
        if (mask == 15)
            g.pendingVcoMask[l] = 15;
        else
            g.pendingVcoMask[l] = g.vcaEgState[l] == kSteal ? (g.pendingVcoMask[l] | mask) : mask;
        for (int k = 0; k < kVcos; ++k)
            if (mask & (1 << k))
                g.pendingVcoNote[k][l] = voice->data.note;
        g.vcaEgState[l] = kSteal;
        return;
    }
    StartVoice(index, voice->data.note, voice->data.velocity, voice->data.triggerWord, voice->data.unisonOffset,
               trigger, mask, true);
}

void VASmoothPitchTG::SetVoice(int voice, int note, int velocity, int triggerWord, float unisonOffset, bool trigger,
                               int mask) noexcept
{
    // This overload starts the voice at once, without the check for a sounding voice, and leaves
    // the VQ40 feedback values as they are.
    StartVoice(voice, note, velocity, triggerWord, unisonOffset, trigger, mask, false);
}

void VASmoothPitchTG::StartVoice(int voice, int note, int velocity, int triggerWord, float unisonOffset,
                                 bool trigger, int mask, bool resetVq40) noexcept
{
    VOICE_PARAM& g = groupOf(voice);
    const int l = voice % kLanes;
    const auto& t = *tables_;
    g.activeLanes |= 1u << l;
    groupsInPlay_ |= 1u << (voice / kLanes);
    g.gate[l] = 1;
    g.unisonOffset[l] = unisonOffset;
    g.note[l] = note;
    g.velocity[l] = velocity;
    g.triggerWord[l] = triggerWord;
    sources_[0][size_t(voice)] = float(velocity) / 127.0f;
    // Velocity 1 maps to -1, 64 to 0 and 127 to 1.
    sources_[1][size_t(voice)] = float(velocity - 64) / 63.0f;
    sources_[2][size_t(voice)] = float(note) / 128.0f;
    sources_[3][size_t(voice)] = float(note - 64) / 64.0f;

    const float pitch = float(note) + TuningOffset(note);
    for (int k = 0; k < kVcos; ++k) {
        // VCOs outside the mask keep their pitch and level state, which lets the keys of the
        // four-slot mode share a voice.
        if (!(mask & (1 << k)))
            continue;
        g.levelHold[k][l] = -1;
        g.pitchTarget[k][l] = pitch;
        // Only a triggered voice starts its glide from glideOrigin_. A legato change keeps the
        // present glide pitch and moves on from wherever it is.
        if (trigger)
            g.glidePitch[k][l] = float(glideOrigin_);
    }
    if (trigger) {
        const VOICE_LIST* head = activeVoices_.head();
        // The oldest active voice leads the modulation generators. It restarts them when key sync
        // is set, and every other triggered voice copies its state, so that the voices of a chord
        // modulate in step.
        const bool isHead = head && head->data.index == voice;
        if (isHead) {
            for (int m = 0; m < 2; ++m) {
                LaneMg& mg = m == 0 ? g.mg1 : g.mg2;
                if (prog(m == 0 ? 45 : 51) == 1) {
                    commonMg_[size_t(m)].phase = -1.0f;
                    commonMg_[size_t(m)].stepFlag = 1;
                    mg.phase[l] = -1.0f;
                    mg.wrap[l] = 1;
                }
            }
        } else if (head) {
            const VOICE_PARAM& hg = groupOf(head->data.index);
            const int hl = head->data.index % kLanes;
            for (int m = 0; m < 2; ++m) {
                const LaneMg& from = m == 0 ? hg.mg1 : hg.mg2;
                LaneMg& to = m == 0 ? g.mg1 : g.mg2;
                to.phase[l] = from.phase[hl];
                to.unipolar[l] = from.unipolar[hl];
                to.bipolar[l] = from.bipolar[hl];
                to.held[l] = from.held[hl];
                to.noise[l] = from.noise[hl];
                to.wrap[l] = from.wrap[hl];
            }
        }
        g.analogOffset[l] = analogTable()[size_t(analogIndex_)];
        // The mask brings the index back to 0 after 255, so the drift values repeat after 256
        // triggers.
        analogIndex_ = (analogIndex_ + 1) & 255;

        // The meaning of the cutoff coefficient depends on the filter type, so each type needs its
        // own starting value.
        const float start = vcfType == VQ40 ? t.vq40Pole[0] : (vcfType == SR4 ? t.fVcfLpfTBL[0] : 0.001167173f);
        g.cutoff.Set(l, start);
        g.trim.Set(l, vcfType == VQ40 ? t.vq40Feedback[0] : t.fVcfApfTBL[0]);
        g.resonance.Set(l, 0.0f);
        // The filter memory is cleared together with both gains, so nothing of the previous note
        // reaches the output. SetVoice delays the start of a sounding voice for the same reason:
        // this reset would cut it off abruptly.
        for (auto& state : g.filter)
            state[l] = 0.0f;
        g.leftGain.Set(l, 0.0f);
        g.rightGain.Set(l, 0.0f);
        g.vcfEgState[l] = g.vcaEgState[l] = kAttack;
        g.vcfEgLevel[l] = g.vcaEgLevel[l] = 0.0f;
        g.vcfEgBipolar[l] = g.vcaEgBipolar[l] = 0.0f;
        if (resetVq40) {
            g.vq40Feedback[l] = t.vq40Feedback[0];
            g.vq40FeedbackLimit[l] = t.vq40Limit[0];
        }
        g.tickAccumulator[l] = sampleRateInt_;
        if (isHead)
            commonTick_ = sampleRateInt_;
    } else {
        g.tickAccumulator[l] = sampleRateInt_;
    }
    UpdateMG(0, g, l);
    UpdateMG(1, g, l);
    UpdateVoice(voice, 1);
}

void VASmoothPitchTG::HoldOff() noexcept
{
    for (VOICE_LIST* node = activeVoices_.head(); node;) {
        VOICE_LIST* next = node->next;
        // Voices whose keys are still down are not flagged, so they go on sounding after the pedal
        // is lifted.
        if (node->data.held) {
            node->data.held = 0;
            ReleaseVoice(node->data.index);
            freeVoices_.append(node);
        }
        node = next;
    }
}

void VASmoothPitchTG::HoldOffOrgPoly() noexcept
{
    for (int slot = 0; slot < 4; ++slot) {
        // The fixed node array is walked instead of the active list, because DeallocVoiceOrgPoly
        // changes that list during the loop.
        ORGPOLY_LIST* node = &slotNodes_[size_t(slot)];
        if (node->list == &activeSlots_ && node->data.held) {
            node->data.held = 0;
            const int hold = hold_;
            const int damper = damper_;
            // DeallocVoiceOrgPoly only flags the slot again while damper or hold is on. Both are
            // set to 0 for the call and restored afterwards, since the caller may still need their
            // values.
            hold_ = 0;
            damper_ = 0;
            DeallocVoiceOrgPoly(node->data.note);
            hold_ = hold;
            damper_ = damper;
        }
    }
}

void VASmoothPitchTG::HoldOffNoteManager() noexcept
{
    for (KEY_LIST* node = activeKeys_.head(); node;) {
        KEY_LIST* next = node->next;
        if (node->data.held) {
            node->data = KeyNode{};
            freeKeys_.append(node);
        }
        node = next;
    }
}

void VASmoothPitchTG::SetChordMemoryData() noexcept
{
    // With no keys down the stored chord is kept, not erased.
    if (activeKeys_.empty())
        return;
    char bytes[128] = {};
    for (KEY_LIST* node = activeKeys_.head(); node; node = node->next)
        if (node->data.note >= 0 && node->data.note < 128)
            bytes[node->data.note] = char(std::clamp(node->data.velocity, 1, 127));
    SetChordMemory(bytes);
}

bool VASmoothPitchTG::SetChordMemory(const char* bytes) noexcept
{
    if (!bytes)
        return false;
    // Every entry is first marked -128, which ends the chord for the playing code. A full set of
    // 128 notes leaves no marker, so readers must check the index too.
    for (auto& pair : chord_)
        pair = {-128, 0};
    chordSize_ = 0;
    for (int note = 0; note < 128; ++note) {
        const int velocity = static_cast<signed char>(bytes[note]);
        chordMirror_[size_t(note)] = velocity;
        // Scanning upwards sorts the chord by pitch, which is what makes entry 0 the root.
        if (velocity != 0)
            chord_[size_t(chordSize_++)] = {note, velocity};
    }
    // The chord size decides how many voices are needed, so the counts are recomputed even if the
    // program values are unchanged. This also rebuilds the voice lists, and all list entries for
    // current notes are dropped.
    CheckVoiceNum(true);
    return true;
}

bool VASmoothPitchTG::GetChordMemory(char* bytes) const noexcept
{
    if (!bytes)
        return false;
    for (int note = 0; note < 128; ++note)
        bytes[note] = char(chordMirror_[size_t(note)] & 0xff);
    return true;
}

void VASmoothPitchTG::ComputeVoiceCounts() noexcept
{
    // A stack as large as the total leaves room for just one key, whatever the mode.
    if (unison_ >= totalVoices_) {
        unison_ = totalVoices_;
        keys_ = 1;
    } else {
        unison_ = std::max(unison_, 1);
        switch (keyAssignMode_) {
        case kPoly: keys_ = totalVoices_ / unison_; break;
        // Chord notes beyond the available voices are not played: ten voices with unison 3 leave
        // room for three notes, even if five are stored.
        case kChordMemory: keys_ = chordSize_ < 1 ? 1 : std::min(chordSize_, totalVoices_ / unison_); break;
        default: keys_ = 1; break;
        }
    }
    poolSize_ = unison_ * keys_;
    // Voices are processed in groups of four, so the count is rounded up: a pool of 9 needs 3
    // groups.
    voiceGroups_ = (poolSize_ + 3) / 4;
}

void VASmoothPitchTG::CheckVoiceNum(bool force) noexcept
{
    if (!force && prog(88) == appliedTotal_ && prog(89) == appliedUnison_)
        return;
    // The raw program values are remembered, not the limited ones, so an out-of-range setting does
    // not trigger a rebuild on every call. unison_ is also reloaded here because
    // ComputeVoiceCounts may have lowered it.
    appliedTotal_ = prog(88);
    appliedUnison_ = prog(89);
    totalVoices_ = std::clamp(appliedTotal_, 1, kVoices);
    unison_ = appliedUnison_;
    ComputeVoiceCounts();
    ResetVoiceList();
    Setup();
}

void VASmoothPitchTG::CheckKeyAssignMode() noexcept
{
    const int mode = prog(58);
    if (mode == keyAssignMode_)
        return;
    // Switching from poly to chord memory stores the keys now down as the chord. This has to come
    // before ResetVoiceList, which empties the key list.
    if (keyAssignMode_ == kPoly && mode == kChordMemory)
        SetChordMemoryData();
    keyAssignMode_ = mode;
    ComputeVoiceCounts();
    ResetVoiceList();
    Setup();
}

void VASmoothPitchTG::AllNoteOff() noexcept
{
    // The latch is cleared first. The note-offs respect damper and hold, so sustained notes
    // continue until those are lifted.
    ResetArpNoteOnLatch();
    for (int note = 0; note < 128; ++note)
        NoteOff(note);
}

void VASmoothPitchTG::AllSoundOff() noexcept
{
    for (KEY_LIST* node = activeKeys_.head(); node;) {
        KEY_LIST* next = node->next;
        if (node->data.held) {
            node->data = KeyNode{};
            freeKeys_.append(node);
        }
        node = next;
    }
    ResetArpNoteOnLatch();
    for (int note = 0; note < 128; ++note)
        NoteOff(note);
    // The note-offs above may only have flagged voices as held, so held voices and slots are
    // released explicitly. Whatever still sounds is then killed by index, and the lists can be
    // rebuilt.
    HoldOff();
    HoldOffOrgPoly();
    for (int v = 0; v < poolSize_; ++v)
        if (VoiceSounding(v))
            KillVoice(v);
    ResetVoiceList();
}

void VASmoothPitchTG::ResetMIDIEvents() noexcept
{
    polyPressureByte_.fill(0);
    polyPressure_.fill(0.0f);
    modWheelByte_ = 0;
    modWheel_ = 0.0f;
    damper_ = 0;
    bendRange_ = 2;
    pitchBend_ = 0;
    pitchBendValue_ = 0.0f;
    channelPressureByte_ = 0;
    channelPressure_ = 0.0f;
    rpnMode_ = -1;
    // 127/127 is the MIDI null parameter. After only one half of an RPN number has arrived, the
    // 0/0 test in MidiEvents still fails and the bend range is left alone.
    rpnMsb_ = rpnLsb_ = 127;
    for (auto& row : nrpn_)
        for (int& value : row)
            value = 0;
    midiSource_.fill(0.0f);
}

void VASmoothPitchTG::ResetAllControllers() noexcept
{
    AllSoundOff();
    ResetMIDIEvents();
}

void VASmoothPitchTG::ResetVoiceList() noexcept
{
    activeSlots_.clear();
    freeSlots_.clear();
    for (int i = 0; i < 4; ++i) {
        slotNodes_[size_t(i)].data = {i, -1, 0, 0};
        freeSlots_.append(&slotNodes_[size_t(i)]);
    }
    activeVoices_.clear();
    freeVoices_.clear();
    for (int i = 0; i < kVoices; ++i) {
        VOICE_LIST& node = voiceNodes_[size_t(i)];
        // A node still linked somewhere is detached before its data is replaced and it is appended
        // again.
        if (node.list)
            node.list->unlink(&node);
        node.data = {i, -1, 0, 0, 1, 0.0f};
        // Voices above the pool size stay out of both lists and so cannot be allocated. Envelope
        // states are not touched, so a voice still fading is seen by VoiceSounding and avoided by
        // AllocOne.
        if (i < poolSize_)
            freeVoices_.append(&node);
    }
    activeKeys_.clear();
    freeKeys_.clear();
    for (auto& node : keyNodes_) {
        node.data = KeyNode{};
        freeKeys_.append(&node);
    }
    lastNote_ = 60;
    // The first triggered note after a reset glides from note 60.
    glideOrigin_ = 60;
    lastNoteCountdown_ = 0;
}

} // namespace velmar::quenrel
