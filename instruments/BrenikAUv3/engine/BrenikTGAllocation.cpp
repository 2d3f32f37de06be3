// Tone generator: held keys, note and voice allocation over the eight parts (polyphonic,
// mono retrigger, mono legato), stealing, the part delay, the 32-sample voice start queue,
// the hold pedal and the reset operations. Fixed pools; nothing allocates.
#include "BrenikTG.h"

#include <algorithm>

namespace {

// Squares the velocity and scales it back to 0-127: 127 stays 127, 64 becomes (4096 + 63) / 127 =
// 32, and 1 to 7 become 0.
int curvedVelocity(int v) noexcept { return (v * v + 63) / 127; }

using Entry = BrenikTG::BRENIK_VOICE_LIST;

// Unlinks e (behind prev) from one voice list and appends it to another.
void moveEntry(Entry*& fromHead, Entry*& fromTail, Entry* e, Entry* prev, Entry*& toHead, Entry*& toTail) noexcept {
    if (prev) prev->next = e->next;
    else fromHead = e->next;
    // If e was the sole entry, prev is null here, so head and tail both end up null.
    if (fromTail == e) fromTail = prev;
    e->next = nullptr;
    if (toTail) toTail->next = e;
    else toHead = e;
    toTail = e;
}

// Offsets in 1/128 semitone for the twelve keys counted from the scale's key note; entry 4 lowers
// the major third by 14/128 semitone.
constexpr int kPureMajor[12] = {0, -30, 4, 15, -14, -2, -32, 2, -28, -16, 17, -12};
constexpr int kPureMinor[12] = {0, 33, 4, 16, -14, -2, 31, 2, 14, -16, 18, -12};

} // namespace

int BrenikTG::MicroTuneTable(int table, int index) noexcept {
    // The remainder of a negative number is negative in C++, so 12 is added before the second one:
    // -1 gives 11.
    index = ((index % 12) + 12) % 12;
    return table == 2 ? kPureMajor[index] : table == 3 ? kPureMinor[index] : 0;
}

// Puts every node back on the free chain, so pointers to nodes taken earlier must not be used
// afterwards. Capacity must not exceed the size of nodes.
template <class Node> void BrenikTG::Pool<Node>::reset(int capacity) noexcept {
    head = tail = nullptr;
    count = 0;
    freeHead = nullptr;
    // Runs from the top down so that take() hands out node 0 first.
    for (int i = capacity - 1; i >= 0; --i) {
        nodes[size_t(i)] = Node{};
        nodes[size_t(i)].next = freeHead;
        freeHead = &nodes[size_t(i)];
    }
}

// Returns null when the pool is used up. The node belongs to no list until append(), and count is
// left to the caller, here as in append() and remove().
template <class Node> Node* BrenikTG::Pool<Node>::take() noexcept {
    Node* n = freeHead;
    if (n) freeHead = n->next, n->next = nullptr;
    return n;
}

template <class Node> void BrenikTG::Pool<Node>::append(Node* node) noexcept {
    node->next = nullptr;
    if (tail) tail->next = node;
    else head = node;
    tail = node;
}

// prev must be the node directly before this one, or null for the head. The node's next pointer is
// overwritten with the free chain, so a loop has to save the next node before calling this.
template <class Node> void BrenikTG::Pool<Node>::remove(Node* node, Node* prev) noexcept {
    if (prev) prev->next = node->next;
    else head = node->next;
    if (tail == node) tail = prev;
    node->next = freeHead;
    freeHead = node;
}

// --- held keys ---

void BrenikTG::recomputeHeld_() noexcept {
    // With no key held these values stay: -1 for highest and last, 128 for lowest. Keys marked by
    // the pedal still count, and the list is in playing order, so its tail gives lastKey_.
    highestKey_ = -1, lowestKey_ = 128, lastKey_ = -1;
    for (HeldKey* k = held_.head; k; k = k->next)
        highestKey_ = std::max(highestKey_, k->note), lowestKey_ = std::min(lowestKey_, k->note), lastKey_ = k->note;
}

// Keeps the list of held keys in playing order; velocity 0 means release.
void BrenikTG::NoteManager(int note, int velocity) noexcept {
    if (velocity != 0) {
        highestKey_ = std::max(highestKey_, note), lowestKey_ = std::min(lowestKey_, note), lastKey_ = note;
        if (HeldKey* k = held_.take()) {
            *k = HeldKey{note, velocity, 0, nullptr};
            held_.append(k);
            ++heldCount_;
            recomputeHeld_();
        } else if (HeldKey* oldest = held_.head) {
            // The pool is full, so the oldest key gives up its node to the new one. One goes and
            // one comes, so heldCount_ stays.
            held_.head = oldest->next;
            if (!held_.head) held_.tail = nullptr;
            *oldest = HeldKey{note, velocity, 0, nullptr};
            held_.append(oldest);
        }
        return;
    }
    HeldKey* prev = nullptr;
    // A note can be in the list more than once; its release handles each entry of it.
    for (HeldKey* k = held_.head; k;) {
        HeldKey* next = k->next;
        if (k->note == note) {
            // With the pedal down the key stays listed but marked: SearchNote passes over it, and
            // HoldOffNoteManager drops it later.
            if (sustain_) {
                k->mark = 1, prev = k;
            } else {
                held_.remove(k, prev);
                --heldCount_;
            }
        } else {
            prev = k;
        }
        k = next;
    }
    recomputeHeld_();
}

bool BrenikTG::SearchNote(int priority, int loKey, int hiKey, int loVel, int hiVel, int& note, int& velocity) const noexcept {
    if (priority < 0 || priority > 2) return false;
    const HeldKey* found = nullptr;
    for (const HeldKey* k = held_.head; k; k = k->next) {
        if (k->mark || k->note < loKey || k->note > hiKey || k->velocity < loVel || k->velocity > hiVel) continue;
        // Priority 0 takes the lowest key, 1 the highest, 2 the latest. With 60, 67, 64 played in
        // that order they give 60, 67 and 64. Equal notes keep the earlier entry under 0 and 1.
        if (!found || priority == 2 || (priority == 0 && k->note < found->note) || (priority == 1 && k->note > found->note)) found = k;
    }
    note = found ? found->note : -1;
    velocity = found ? found->velocity : -1;
    return found != nullptr;
}

// --- note on and off ---

bool BrenikTG::partPlays_(int p, int note, int velocity) const noexcept {
    const partbrenik& part = data_->Part[p];
    // The cast turns a negative patch number into one above 34, so one comparison rejects both
    // ends.
    if (uint8_t(part.PatchNum) > 34 || part.Activity == 0) return false;
    if ((partMute_ >> p & 1) && !muteOverride_) return false;
    if (note < part.RangeLoKey || note > part.RangeHiKey || velocity < part.RangeLoVel || velocity > part.RangeHiVel) return false;
    // Tests the transposed key, though the note is handed on untransposed: note 120 with a
    // transpose of 12 would be 132 and does not play.
    const int t = note + part.Transpose;
    return t >= 0 && t <= 127;
}

// Records the key, updates the effect modulation, then starts the note on each part that accepts
// it, at once or through the part delay.
void BrenikTG::NoteOn(int note, int velocity, int offset) noexcept {
    if (velocity == 0) return NoteOff(note, offset);
    if (note < 0 || note > 127 || velocity > 127) return;
    // Done before the data_ check, so held keys are tracked even while no data is set.
    NoteManager(note, velocity);
    auto unit = [](int v) { return float(std::clamp(v, 0, 127)) / 127.0f; };
    // Spreads keys from 36 up over the range in steps of two: 36 gives 0, 60 gives 48, 99 gives
    // 126, and 100 and above are clamped to 127.
    fxMod_(4, unit(std::max(highestKey_, 36) * 2 - 72), offset);
    fxMod_(3, unit(curvedVelocity(velocity)), offset);
    fxMod_(6, 1.0f, offset);
    if (!data_) return;
    for (int p = 0; p < NUM_BRENIK_PARTS; ++p) {
        if (!partPlays_(p, note, velocity)) continue;
        const partbrenik& part = data_->Part[p];
        if (const int delay = part.Delay.get()) {
            DelayedNote* d = delayed_.take();
            if (d) {
                *d = DelayedNote{0, p, note, velocity, 0, delay, nullptr};
                delayed_.append(d);
                ++delayed_.count;
            } else if ((d = delayed_.head)) {
                // With the queue full, the oldest waiting note is dropped for the new one, so the
                // count does not change.
                delayed_.head = d->next;
                if (!delayed_.head) delayed_.tail = nullptr;
                *d = DelayedNote{0, p, note, velocity, 0, delay, nullptr};
                delayed_.append(d);
            }
            continue;
        }
        // Bits 2-3 of Mode select the play mode: 1 is polyphonic, 3 legato, the others retrigger.
        // Bits 0-1 are the key priority for SearchNote. Mode 13 (binary 1101) is thus legato with
        // highest-key priority.
        if ((part.Mode >> 2 & 3) == 1) AllocPatch(0, p, note, velocity, 0);
        else AllocMonoPatch(0, p, note, velocity, 0);
    }
}

void BrenikTG::NoteOff(int note, int offset) noexcept {
    if (note < 0 || note > 127) return;
    // Must come before SearchNote below, or a mono part could fall back to the very key being
    // released.
    NoteManager(note, 0);
    ClearNoteOnDelay(note);
    // Keys marked by the pedal still count as held, so this source stays at 1 while any of them is
    // listed.
    if (heldCount_ == 0) fxMod_(6, 0.0f, offset);
    // With no key left highestKey_ is -1 and the source keeps its last value.
    if (highestKey_ >= 0) fxMod_(4, float(std::clamp(std::max(highestKey_, 36) * 2 - 72, 0, 127)) / 127.0f, offset);
    if (!data_) return;
    for (int p = 0; p < NUM_BRENIK_PARTS; ++p) {
        const partbrenik& part = data_->Part[p];
        const int mode = part.Mode >> 2 & 3;
        if (mode == 1) {
            DeallocPart(0, p, note);
            continue;
        }
        int k = -1, w = -1;
        // A mono part looks for another held key within its ranges to return to; with none left,
        // all its voices are released.
        if (!SearchNote(part.Mode & 3, part.RangeLoKey, part.RangeHiKey, part.RangeLoVel, part.RangeHiVel, k, w)) {
            DeallocPart(0, p, -1);
            continue;
        }
        // Legato moves the sounding voices to the remaining key and keeps the velocity they were
        // struck with.
        if (mode == 3 && legatoPart_(p, k, w, false)) continue;
        // Restarts only if the released note was the one sounding. With last-key priority and 60,
        // 64 held, releasing 60 moves no voice and 64 plays on; releasing 64 cuts its voices and
        // starts 60.
        if (DeallocMonoPart(0, p, note) != 0) AllocPatch(0, p, k, w, 0);
    }
}

// --- micro-tuning and legato ---

int BrenikTG::microTuning_(int p, int key, bool forVoice) noexcept {
    const partbrenik& part = data_->Part[p];
    const int num = part.MicroTuneNum;
    if (num == 0) return 0;
    // A random offset of 0 to 7, in 1/128 semitone, drawn anew at each call.
    if (num == 1) return Random() >> 8 & 7;
    const int k = forVoice ? key + globalTranspose_ : key;
    if (num == 2 || num == 3) return MicroTuneTable(num, k - part.MicroTuneKey + 12);
    // Numbers 4 to 15 select scales 0 to 11 of tuningTable_, twelve entries each; higher numbers
    // use the last scale.
    const int scale = std::min(num - 4, 11);
    const int index = std::clamp(int(tuningTable_[size_t(scale * 12 + ((k % 12) + 12) % 12)]), 0, 99);
    // Rescales 0-99 to 1/128 semitone with rounding: 50 gives 6449 / 99 = 65. 99 would give 128, a
    // full semitone, and is held at 127.
    return std::min((index * 128 + 49) / 99, 127);
}

// Moves one sounding voice to a new key without restarting it. Returns false, with nothing
// written, if the key lies too far above the pitch the voice started at.
bool BrenikTG::legatoRetune_(BRENIK_VOICE_LIST& e, int key, int velocity, bool setVelocity) noexcept {
    VOICE_PARAM& b = blockOf(e.voiceNumber);
    const int l = e.voiceNumber & 3;
    const partbrenik& part = data_->Part[e.part];
    const int m = microTuning_(e.part, key, false);
    const int64_t s = b.slope[l];
    // Pitch relative to key 60 (60 * 128 = 7680) in 1/128 semitone, scaled by the voice's slope,
    // where 32768 means one to one. Key 64 without tuning or transposition gives 512 * 2 * 32768
    // >> 16 = 512, four semitones. The product needs 64 bits.
    const int64_t raw = (int64_t(m) + int64_t(key + globalTranspose_ + part.Transpose) * 128 - 7680) * 2 * s;
    const int d = int(raw >> 16) - b.startPitch[l];
    // 1152 is nine semitones. The limit applies upwards; any distance down is accepted.
    if (d > 1152) return false;
    b.pitchOffset[l] = d;
    b.keyPos[l] = 2 * key - 128;
    b.note[l] = key;
    e.note = key;
    if (setVelocity) {
        // Velocity is kept in both the list entry and the voice's lane, so both are written
        // together.
        e.velocity = b.velocity[l] = velocity;
        e.curvedVelocity = b.curvedVel[l] = curvedVelocity(velocity);
    }
    return true;
}

bool BrenikTG::legatoPart_(int p, int key, int velocity, bool setVelocity) noexcept {
    for (BRENIK_VOICE_LIST* e = activeHead_; e; e = e->next) {
        if (e->part != p || !VoiceSounding(e->voiceNumber)) continue;
        // On false, AllocMonoPatch falls back to cutting the part's voices and starting the note
        // afresh.
        if (!legatoRetune_(*e, key, velocity, setVelocity)) return false;
    }
    return true;
}

// --- patches and voices ---

void BrenikTG::AllocPatch(int group, int p, int note, int velocity, int sustained) noexcept {
    const partbrenik& part = data_->Part[p];
    if (uint8_t(part.PatchNum) > 34) return;
    const tagPATCH_BRENIK& patch = data_->Patch[p];
    const int count = patch.Structure == 0 ? 1 : patch.Structure == 1 ? 2 : patch.Structure == 2 ? 4 : 0;
    if (count == 0) return;
    BRENIK_VOICE_LIST* taken[4] = {};
    for (int k = 0; k < count; ++k) taken[k] = AllocOne();
    // Slots follow voice numbers, so slot 0 gets the lowest. The renderer goes through blocks and
    // lanes in that order, and a hard-sync wrap in slot 0 restarts siblings that come after it.
    std::sort(taken, taken + count, [](auto* a, auto* b) { return a->voiceNumber < b->voiceNumber; });
    // Two oscillators occupy slots 0 and 2. Voices 5 and 9 give bySlot {5, -1, 9, -1}.
    static constexpr int kSlots2[2] = {0, 2};
    int bySlot[4] = {-1, -1, -1, -1};
    for (int k = 0; k < count; ++k) bySlot[count == 2 ? kSlots2[k] : k] = taken[k]->voiceNumber;
    for (int k = 0; k < count; ++k) {
        BRENIK_VOICE_LIST& e = *taken[k];
        const int slot = count == 2 ? kSlots2[k] : k;
        const INDIV_BRENIK& osc = patch.Osc[slot];
        e.group = group, e.part = p, e.oscCount = count, e.slot = slot;
        e.note = note, e.velocity = velocity, e.curvedVelocity = curvedVelocity(velocity), e.sustained = sustained;
        e.waveBank = velmar::brenik::OscWaveSeqBank(osc.WaveBank);
        e.waveNum = velmar::brenik::OscWaveNum(osc);
        e.waveSeq = e.waveNum < 32;
        e.partRec = &part, e.patchRec = &patch, e.oscRec = &osc;
        for (int s = 0; s < 4; ++s) e.sibling[s] = s == slot ? -1 : bySlot[s];
        e.muted = p == editedPart_ && (oscMute_ >> slot & 1);
    }
    // Queued together with the same count, so the oscillators of one note start on the same
    // sample.
    for (int k = 0; k < count; ++k) VoiceDelayIn(taken[k]);
}

void BrenikTG::AllocMonoPatch(int group, int p, int note, int velocity, int sustained) noexcept {
    const BRENIK_VOICE_LIST* found = nullptr;
    for (const BRENIK_VOICE_LIST* e = activeHead_; e && !found; e = e->next)
        if (e->part == p) found = e;
    if (!found) {
        // No voice is active, but released ones may still ring on the free list; this cuts them
        // before the new note.
        DeallocMonoPart(group, p, -1);
        AllocPatch(group, p, note, velocity, sustained);
        return;
    }
    const partbrenik& part = data_->Part[p];
    const int priority = part.Mode & 3;
    // A note that loses by priority leaves the sounding one alone. It stays in the held list, so
    // NoteOff can turn to it later.
    if ((priority == 1 && note < found->note) || (priority == 0 && note > found->note)) return;
    if ((part.Mode >> 2 & 3) == 3 && legatoPart_(p, note, velocity, true)) return;
    DeallocMonoPart(group, p, -1);
    AllocPatch(group, p, note, velocity, sustained);
}

bool BrenikTG::moveActiveToFree_(int voice) noexcept {
    BRENIK_VOICE_LIST* prev = nullptr;
    for (BRENIK_VOICE_LIST* e = activeHead_; e; prev = e, e = e->next) {
        if (e->voiceNumber != voice) continue;
        moveEntry(activeHead_, activeTail_, e, prev, freeHead_, freeTail_);
        return true;
    }
    return false;
}

// Takes a voice from the free list and makes it the newest active one. The free list also holds
// released voices that are still fading.
BrenikTG::BRENIK_VOICE_LIST* BrenikTG::AllocOne() noexcept {
    if (!freeHead_ && activeHead_) {
        // Steal the oldest patch instance whole: its slot-0 voice, the siblings, the head.
        BRENIK_VOICE_LIST* head = activeHead_;
        // The numbers are copied out first because QuickResetVoice sets the sibling links to -1. A
        // head in slot 0 with voice 4 and a sibling 6 in slot 2 gives {4, -1, 6, -1, 4}.
        const int victims[5] = {head->slot == 0 ? head->voiceNumber : head->sibling[0], head->sibling[1], head->sibling[2], head->sibling[3], head->voiceNumber};
        for (int v : victims) {
            if (v < 0 || v >= currentVoices_) continue;
            if (!VoiceActive(v)) continue;
            QuickResetVoice(v);
            moveActiveToFree_(v);
        }
    }
    BRENIK_VOICE_LIST* chosen = nullptr;
    BRENIK_VOICE_LIST* chosenPrev = nullptr;
    BRENIK_VOICE_LIST* prev = nullptr;
    // Prefers the lowest-numbered voice that is already silent. If all free ones still sound, the
    // list head is used, the one freed longest ago.
    for (BRENIK_VOICE_LIST* e = freeHead_; e; prev = e, e = e->next)
        if (!VoiceSounding(e->voiceNumber) && (!chosen || e->voiceNumber < chosen->voiceNumber)) chosen = e, chosenPrev = prev;
    if (!chosen) chosen = freeHead_, chosenPrev = nullptr;
    if (!chosen) return &voiceList_[0]; // only with a voice count of 0, which cannot be set
    moveEntry(freeHead_, freeTail_, chosen, chosenPrev, activeHead_, activeTail_);
    // Must run before AllocPatch fills the entry, as it needs the old slot and sibling numbers to
    // undo the old links.
    QuickResetVoice(chosen->voiceNumber);
    return chosen;
}

// Releases the part's voices with the given note, or all of them for a negative note. They move to
// the free list at once and fade out there.
void BrenikTG::DeallocPart(int group, int p, int note) noexcept {
    const bool obeysHold = data_->Part[p].SusEnable == 0;
    for (BRENIK_VOICE_LIST* e = activeHead_; e;) {
        BRENIK_VOICE_LIST* next = e->next;
        if (e->group == group && e->part == p && (note < 0 || e->note == note)) {
            if (obeysHold && sustain_) {
                // The voice stays active and only carries the flag that HoldOff looks for.
                e->sustained = 1;
            } else {
                ResetVoice(e->voiceNumber);
                moveActiveToFree_(e->voiceNumber);
            }
        }
        e = next;
    }
}

// Cuts voices quickly instead of releasing them and returns how many active ones it moved, which
// tells NoteOff whether the released note was sounding.
int BrenikTG::DeallocMonoPart(int group, int p, int note) noexcept {
    int moved = 0;
    for (BRENIK_VOICE_LIST* e = activeHead_; e;) {
        BRENIK_VOICE_LIST* next = e->next;
        if (e->group == group && e->part == p && (note < 0 || e->note == note)) {
            QuickResetVoice(e->voiceNumber);
            moveActiveToFree_(e->voiceNumber);
            ++moved;
        }
        e = next;
    }
    // Tails of earlier notes of the part are cut too, whatever their note, so they do not overlap
    // the next one. They are not counted.
    for (BRENIK_VOICE_LIST* e = freeHead_; e; e = e->next)
        if (e->group == group && e->part == p) QuickResetVoice(e->voiceNumber);
    return moved;
}

// Accepts -1, so a caller can pass sibling numbers without checking for empty slots.
int BrenikTG::DeallocOne(int voice) noexcept {
    if (voice < 0 || voice >= currentVoices_ || !VoiceActive(voice)) return 0;
    QuickResetVoice(voice);
    moveActiveToFree_(voice);
    return 1;
}

// --- part delay and voice start queue ---

void BrenikTG::ClearNoteOnDelay(int note) noexcept {
    DelayedNote* prev = nullptr;
    for (DelayedNote* d = delayed_.head; d;) {
        DelayedNote* next = d->next;
        if (d->note == note) {
            // A key released before its delay has run out does not sound, unless the pedal is down
            // and the part obeys it. The mark then becomes the sustained flag when DelayOut starts
            // the note.
            if (data_ && data_->Part[d->part & 7].SusEnable == 0 && sustain_) {
                d->mark = 1, prev = d;
            } else {
                delayed_.remove(d, prev);
                --delayed_.count;
            }
        } else {
            prev = d;
        }
        d = next;
    }
}

void BrenikTG::DelayOut() noexcept {
    DelayedNote* prev = nullptr;
    for (DelayedNote* d = delayed_.head; d;) {
        DelayedNote* next = d->next;
        // Counts calls, not samples: a delay of 1 starts the note at the next call.
        if (--d->remaining <= 0) {
            // Copied because remove() hands the node back to the pool.
            const DelayedNote n = *d;
            delayed_.remove(d, prev);
            --delayed_.count;
            if (data_) {
                if ((data_->Part[n.part].Mode >> 2 & 3) == 1) AllocPatch(n.group, n.part, n.note, n.velocity, n.mark);
                else AllocMonoPatch(n.group, n.part, n.note, n.velocity, n.mark);
            }
        } else {
            prev = d;
        }
        d = next;
    }
}

void BrenikTG::removeFromStartQueue_(int voice) noexcept {
    VoiceStart* prev = nullptr;
    for (VoiceStart* s = starts_.head; s; prev = s, s = s->next) {
        if (s->entry && s->entry->voiceNumber == voice) {
            starts_.remove(s, prev);
            --starts_.count;
            return;
        }
    }
}

void BrenikTG::VoiceDelayIn(BRENIK_VOICE_LIST* entry) noexcept {
    // A voice has at most one pending start; queuing it again restarts the count.
    removeFromStartQueue_(entry->voiceNumber);
    VoiceStart* s = starts_.take();
    if (s) {
        ++starts_.count;
    } else if ((s = starts_.head)) {
        starts_.head = s->next;
        if (!starts_.head) starts_.tail = nullptr;
    } else {
        return;
    }
    s->entry = entry, s->remaining = kVoiceStartDelay;
    starts_.append(s);
}

void BrenikTG::VoiceDelayOut() noexcept {
    VoiceStart* prev = nullptr;
    for (VoiceStart* s = starts_.head; s;) {
        VoiceStart* next = s->next;
        // A voice taken at sample d starts at sample d + 32 (its count runs 32 down to 0).
        if (s->remaining-- <= 0) {
            BRENIK_VOICE_LIST* entry = s->entry;
            starts_.remove(s, prev);
            --starts_.count;
            SetVoice(entry);
        } else {
            prev = s;
        }
        s = next;
    }
}

// --- voice stops ---

bool BrenikTG::QuickResetVoice(int voice) noexcept {
    if (voice < 0 || voice >= kMaxVoices) return false;
    // A voice stopped while still waiting must not start afterwards.
    removeFromStartQueue_(voice);
    BRENIK_VOICE_LIST& e = voiceList_[size_t(voice)];
    VOICE_PARAM& b = blockOf(voice);
    const int l = voice & 3;
    // Links are cut on both sides, in the list entries and in the lanes. A link left behind would
    // make the old patch resync or free a voice that now belongs to another note.
    if (e.slot == 0) {
        for (int s = 1; s < 4; ++s) {
            const int sib = e.sibling[s];
            if (sib >= 0 && sib < kMaxVoices) {
                voiceList_[size_t(sib)].sibling[0] = -1;
                blockOf(sib).sibling[0][sib & 3] = -1;
            }
            e.sibling[s] = -1, b.sibling[s][l] = -1;
        }
    } else {
        const int first = e.sibling[0];
        if (first >= 0 && first < kMaxVoices) {
            voiceList_[size_t(first)].sibling[e.slot] = -1;
            blockOf(first).sibling[e.slot][first & 3] = -1;
        }
        e.sibling[0] = -1, b.sibling[0][l] = -1;
    }
    // Already stopping: the links and the pending start are cleared, but the running fade is not
    // begun again.
    if (b.ampStage[l] == 5) return false;
    b.ampStage[l] = 5;
    b.ampT[l] = 0.0f;
    // The step is 3.2 percent of the present level, so the ramp reaches 0 in 32 samples (1 / 0.032
    // = 31.25), within the wait of the start queue.
    b.ampS[l] = -0.032f * b.ampP[l];
    b.gate[l] = 0;
    return true;
}

void BrenikTG::ResetVoice(int voice) noexcept {
    if (voice < 0 || voice >= kMaxVoices) return;
    removeFromStartQueue_(voice);
    VOICE_PARAM& b = blockOf(voice);
    const int l = voice & 3;
    // A voice in its final stage must not go back to the slower release.
    if (b.ampStage[l] == 5) return;
    // The release starts from the level reached now, not from the stage's nominal level, which
    // avoids a jump.
    b.ampStage[l] = 4, b.ampPhase[l] = 0.0f, b.ampStart[l] = b.ampP[l], b.ampTarget[l] = 0.0f;
    b.envStage[l] = 4, b.envStart[l] = b.envP[l], b.envTarget[l] = b.envLevel[4][l];
    b.gate[l] = 0;
    // Slot 0 runs the mix envelope for the whole patch instance, so the release segment is entered
    // there and only with several oscillators.
    if (voiceList_[size_t(voice)].slot == 0 && b.mixStage[l] != 6 && voiceList_[size_t(voice)].oscCount > 1) {
        const tagPATCH_BRENIK* patch = b.patchRec[l];
        b.mixStage[l] = 6;
        b.mixRemain[l] = b.mixCount[l] = patch ? std::max<int>(patch->MixTime[6].get(), 1) : 1;
    }
}

// Drops the keys that were released while the pedal was down; keys still pressed are unmarked and
// stay.
void BrenikTG::HoldOffNoteManager() noexcept {
    HeldKey* prev = nullptr;
    for (HeldKey* k = held_.head; k;) {
        HeldKey* next = k->next;
        if (k->mark) held_.remove(k, prev), --heldCount_;
        else prev = k;
        k = next;
    }
    recomputeHeld_();
}

// Releases the voices the pedal was holding, through their normal release stage.
void BrenikTG::HoldOff() noexcept {
    for (BRENIK_VOICE_LIST* e = activeHead_; e;) {
        BRENIK_VOICE_LIST* next = e->next;
        if (e->sustained) {
            ResetVoice(e->voiceNumber);
            moveActiveToFree_(e->voiceNumber);
        }
        e = next;
    }
}

void BrenikTG::NoteOnDelayHoldOff() noexcept {
    DelayedNote* prev = nullptr;
    for (DelayedNote* d = delayed_.head; d;) {
        DelayedNote* next = d->next;
        if (d->mark) delayed_.remove(d, prev), --delayed_.count;
        else prev = d;
        d = next;
    }
}

// Acts like releasing every key, so with the pedal down, parts that obey it keep sounding.
void BrenikTG::AllNoteOff() noexcept {
    for (int k = 0; k < 128; ++k) NoteOff(k, 0);
}

void BrenikTG::ResetAllControllers() noexcept {
    HoldOffNoteManager();
    for (int k = 0; k < 128; ++k) NoteOff(k, 0);
    // The pedal state is still set during the releases above, so those may only have flagged
    // voices and delayed notes; this and the next call let them go before AllSoundOff clears the
    // pedal.
    HoldOff();
    NoteOnDelayHoldOff();
    AllSoundOff();
    Setup();
}

void BrenikTG::AllSoundOff() noexcept {
    ResetVoiceList();
    ResetMIDIEvents();
    ResetPartDelayList();
    ResetVoiceDelayList();
    // Clearing the lists does not silence the lanes, so each voice is faded out here.
    for (int v = 0; v < currentVoices_; ++v) QuickResetVoice(v);
}

void BrenikTG::ResetMIDIEvents() noexcept {
    modWheel_ = foot_ = lastCc12_ = sustain_ = aftertouch_ = 0;
    volume_ = 100, pan_ = 64;
    bank_ = program_ = 0;
    pitchBend_ = 0;
    footSwitch_ = false;
    polyAftertouch_.fill(0);
    nrpnMode_ = false;
    // 127/127 is the MIDI null parameter: no RPN or NRPN is selected.
    rpnLsb_ = rpnMsb_ = nrpnLsb_ = nrpnMsb_ = 127;
}

void BrenikTG::ResetVoiceList() noexcept {
    activeHead_ = activeTail_ = nullptr;
    freeHead_ = freeTail_ = nullptr;
    for (int i = 0; i < kMaxVoices; ++i) {
        BRENIK_VOICE_LIST& e = voiceList_[size_t(i)];
        e = BRENIK_VOICE_LIST{};
        // The index in voiceList_ equals the voice number, which QuickResetVoice and ResetVoice
        // rely on.
        e.voiceNumber = i;
        // Entries beyond the current voice count join neither list, so AllocOne cannot reach them.
        if (i < currentVoices_) {
            if (freeTail_) freeTail_->next = &e;
            else freeHead_ = &e;
            freeTail_ = &e;
        }
    }
    // The held keys go as well; their pool, like the two delay queues, has as many nodes as there
    // are voices.
    held_.reset(currentVoices_);
    heldCount_ = 0, highestKey_ = -1, lowestKey_ = 128, lastKey_ = -1;
}

void BrenikTG::ResetPartDelayList() noexcept { delayed_.reset(currentVoices_); }
void BrenikTG::ResetVoiceDelayList() noexcept { starts_.reset(currentVoices_); }
