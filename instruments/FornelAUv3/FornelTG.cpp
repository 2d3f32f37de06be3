/*
 * Turns MIDI messages into sample-playback voices and mixes them to stereo in fixed-point
 * arithmetic. MidiEvents queues messages; Process hands them to Dispatch on their frame, and the
 * note handlers take voices from a free list and arm them with a countdown. UpdateVoice starts an
 * armed voice through SetVoiceParams; every kControlPeriod frames ControlUpdate steps envelopes
 * and LFOs and sets new ramp targets. While a voice waits to start, fades or draws random numbers,
 * frames render one by one; other stretches render voice by voice in runs. Both paths must free
 * voices in the same order, since later notes reuse them in that order.
 */
#include "FornelTG.h"

#include <algorithm>
#include <atomic>
#include <cstdlib>
#include <cstring>
#include <type_traits>

#if defined(__x86_64__)
#include <immintrin.h>
#endif

#include "FornelMultiSoundStore.h"
#include "FornelTables.h"
#include "plugin/ProcessorFeatures.h"

namespace velmar::sorvik::plugin::fornel {

namespace {

// Tags the voices of one note, across every instance of the process.
std::atomic<uint32_t> g_iUniqueCounter{0};

// Envelope segments.
enum { kAttack = 0, kDecay = 1, kSlope = 2, kSustain = 3, kRelease = 4, kDone = 5 };
// Envelope kinds and where their bytes start.
enum { kPitchEnv = 0, kFilterEnv = 1, kAmpEnv = 2 };
constexpr int kPitchEnvBase = 60; // common area
constexpr int kFilterEnvBase = 95;
constexpr int kAmpEnvBase = 127;
// Levels of 0 to 99 become 0 to 32670, just under the 16-bit limit of 32767.
constexpr int32_t kLevelUnit = 330;

constexpr int32_t sat(int64_t v) noexcept { return int32_t(v < -32767 ? -32767 : v > 32767 ? 32767 : v); }
constexpr int8_t s8(uint8_t b) noexcept { return int8_t(b); }

// Folds a key outside 0 to 127 back by whole octaves, keeping its pitch class: -3 becomes 9 and
// 130 becomes 118.
int ClipNote(int key) noexcept {
    while (key < 0)
        key += 12;
    while (key > 127)
        key -= 12;
    return key;
}

// Base notes of the tempo-synced start delays and LFOs, in 96ths of a whole note.
constexpr int32_t kDelayNotes[8] = {1, 3, 4, 6, 8, 12, 16, 24};
constexpr int32_t kLfoNotes[8] = {3, 4, 6, 8, 12, 16, 24, 48};

// The bytes of the template program, "Init Program".
std::array<uint8_t, FornelTG::kProgramSize> makeTemplate() {
    // Bytes not set here stay 0. With these, AllocProg uses one oscillator (byte 59), velocities
    // from 1 to 127 pass the window in o[10] and o[11], the split of 1 in o[9] picks slot A for
    // them, and a pan of 64 gives position 63 * 32766 / 126 = 16383, the middle.
    std::array<uint8_t, FornelTG::kProgramSize> p{};
    const char name[] = "Init Program    ";
    std::copy(name, name + 16, p.begin());
    p[16] = 2 << 4; // last-note priority
    p[59] = 1;
    for (int n = 0; n < FornelTG::kOscillators; ++n) {
        uint8_t* o = p.data() + FornelTG::OscOffset(n);
        o[3] = 127;
        o[9] = 1;
        o[10] = 1;
        o[11] = 127;
        o[24] = 50; // LFO 2 frequency
        o[39] = 10;
        o[49] = 2;
        o[58] = 99;
        o[65] = 99;
        o[80] = 99;
        o[97] = 99;
        o[99] = o[101] = 99;
        o[113] = 60, o[115] = 60;
        o[117] = 127;
        o[129] = 99;
        o[131] = o[133] = 99;
        o[145] = 60, o[147] = 60;
        o[150] = 64;
    }
    return p;
}

const std::array<uint8_t, FornelTG::kProgramSize>& templateProgram() {
    static const auto t = makeTemplate();
    return t;
}

// Reads a table at a fixed-point index: the bits above `shift` select the entry, those below blend
// it with the next. Index 1536 with a shift of 10 lies halfway between entries 1 and 2. The table
// needs an entry after the last one selected, because table[i + 1] is read even when the fraction
// is 0.
int32_t interpolate(const int32_t* table, int64_t index, int shift) noexcept {
    const int64_t i = index >> shift;
    const int64_t f = index & ((int64_t(1) << shift) - 1);
    return int32_t(table[i] + ((int64_t(table[i + 1]) - table[i]) * f >> shift));
}

} // namespace

FornelTG::FornelTG() {
    avx2_ = velmar::ostin::core::math::vector_type() == 4;
    FornelTables::Get();
    FornelMultiSoundStore::AddInstance();
    // SetMultiSound returns early when the number is already bound, so the slots must hold -1
    // before the loop below binds multisound 0; otherwise the store's use counts could miss these
    // bindings.
    for (Channel& c : channels_)
        c.multiSound.fill(-1);
    for (int ch = 0; ch < kChannels; ++ch)
        for (int o = 0; o < kOscillators; ++o)
            for (int s = 0; s < 2; ++s)
                SetMultiSound(ch, o, s, 0);
    for (int i = 0; i < kVoices; ++i)
        freeList_[size_t(i)] = i;
    freeCount_ = kVoices;
    for (int ch = 0; ch < kChannels; ++ch) {
        ResetControllers(ch);
        SetProgram(ch);
        channels_[size_t(ch)].drum = ch == 9;
    }
}

// The bindings are given back before the instance is counted out. The use counts belong to the
// whole process and RemoveInstance leaves them as they are, so a binding kept here would stay
// counted.
FornelTG::~FornelTG() {
    for (int ch = 0; ch < kChannels; ++ch)
        for (int o = 0; o < kOscillators; ++o)
            for (int s = 0; s < 2; ++s)
                SetMultiSound(ch, o, s, -1);
    FornelMultiSoundStore::RemoveInstance();
}

void FornelTG::ResetControllers(int channel) noexcept {
    auto& cc = channels_[size_t(channel)].controllers;
    // Volume 100, pan centre, full expression; the sound controllers 70 to 79 rest at their middle
    // of 64, and 127 in 98 to 101 deselects any NRPN or RPN. The value 255 can't come in over
    // MIDI, where data bytes have 7 bits, so it stays distinct from a received value.
    cc.fill(0);
    cc[7] = 100;
    cc[10] = 64;
    cc[11] = 127;
    for (int i = 70; i <= 79; ++i)
        cc[size_t(i)] = 64;
    for (int i = 98; i <= 101; ++i)
        cc[size_t(i)] = 127;
    for (int i : {5, 16, 17, 19, 20, 21, 65})
        cc[size_t(i)] = 255;
}

void FornelTG::SetProgram(int channel) noexcept {
    for (Voice& v : voices_)
        if (v.state >= 0 && v.channel == channel)
            FreeVoice(v);
    channels_[size_t(channel)].program = templateProgram();
    for (int o = 0; o < kOscillators; ++o)
        for (int s = 0; s < 2; ++s)
            SetMultiSound(channel, o, s, 0);
}

// Number -1 unbinds, and out-of-range arguments are ignored. Each slot holds at most one binding,
// released before the next is counted, so the store's counts stay balanced. The binding only keeps
// count: a starting voice takes its multisound number from its copied program bytes.
void FornelTG::SetMultiSound(int channel, int oscillator, int slot, int number) noexcept {
    if (channel < 0 || channel >= kChannels || oscillator < 0 || oscillator >= kOscillators || slot < 0 || slot > 1)
        return;
    int& bound = channels_[size_t(channel)].multiSound[size_t(oscillator * 2 + slot)];
    if (number < -1 || number >= kFornelMultiSoundCount || bound == number)
        return;
    if (bound >= 0)
        FornelMultiSoundStore::Unbind(bound);
    bound = number;
    if (number >= 0)
        FornelMultiSoundStore::Bind(number);
}

int FornelTG::GetMultiSound(int channel, int oscillator, int slot) const noexcept {
    return channels_[size_t(channel)].multiSound[size_t(oscillator * 2 + slot)];
}

int FornelTG::ActiveVoiceCount() const noexcept { return kVoices - freeCount_; }

// A 32-bit xorshift generator; its state must not be 0, since 0 maps to itself. The voices draw
// from this one sequence, so the order of the draws decides which voice gets which number.
uint32_t FornelTG::Random() noexcept {
    random_ ^= random_ << 13;
    random_ ^= random_ >> 17;
    random_ ^= random_ << 5;
    return random_;
}

// --- Events ---------------------------------------------------------------------------

void FornelTG::MidiEvents(int status, int data1, int data2, int time) noexcept {
    // Only channel messages, 0x80 to 0xEF, are queued; system messages are dropped. When the ring
    // is full, everything waiting is dispatched at once, ahead of its time, so a note-off is
    // played early rather than lost.
    if (status < 0x80 || status > 0xEF)
        return;
    if (eventCount_ == kEventCapacity)
        DecodeEvents(0, true);
    events_[size_t(eventWrite_)] = {std::max(0, time), uint8_t(status), uint8_t(data1 & 0x7F), uint8_t(data2 & 0x7F)};
    eventWrite_ = (eventWrite_ + 1) % kEventCapacity;
    ++eventCount_;
}

// Looks at the front event alone, so events must be queued in time order; one behind a later-timed
// event waits for it. The event is copied and taken off the ring before Dispatch runs. With `all`
// set, times are ignored.
void FornelTG::DecodeEvents(int t, bool all) noexcept {
    while (eventCount_ > 0 && (all || events_[size_t(eventRead_)].time <= t)) {
        const Event e = events_[size_t(eventRead_)];
        eventRead_ = (eventRead_ + 1) % kEventCapacity;
        --eventCount_;
        Dispatch(e);
    }
}

void FornelTG::Dispatch(const Event& e) noexcept {
    const int channel = e.status & 0x0F;
    Channel& c = channels_[size_t(channel)];
    switch (e.status >> 4) {
    case 0x8: NoteOff(channel, e.data1); break;
    case 0x9:
        if (e.data2 == 0)
            NoteOff(channel, e.data1);
        else
            NoteOn(channel, e.data1, e.data2);
        break;
    case 0xB:
        if (e.data1 < kControllers) {
            c.controllers[e.data1] = e.data2;
            if (e.data1 == 64)
                Damper(channel, e.data2 >= 64);
        }
        break;
    case 0xE: {
        // The 14-bit wheel is centred on 8192. Its top value 16383 is stretched to +8192 so that
        // both ends are equally far out: ComputeTargets multiplies by 4 and gets -32768 and
        // +32768.
        const int value = e.data1 | (e.data2 << 7);
        c.bend = value == 16383 ? 8192 : value - 8192;
        break;
    }
    default: break;
    }
}

// --- Held notes -----------------------------------------------------------------------

void FornelTG::NoteManager(int channel, int key, int velocity, bool on) noexcept {
    // Keeps the keys of all channels in one fixed pool, where a negative channel marks a free
    // node. With no node free the oldest note is overwritten. A note-off under the pedal keeps its
    // node, so HeldKeys goes on counting the key until Damper lets it go.
    Channel& c = channels_[size_t(channel)];
    if (on) {
        NoteNode* node = nullptr;
        for (NoteNode& n : notes_)
            if (n.channel < 0) {
                node = &n;
                break;
            }
        if (!node) {
            node = &notes_[0];
            for (NoteNode& n : notes_)
                if (n.order < node->order)
                    node = &n;
        }
        *node = {channel, key, velocity, true, false, ++noteOrder_};
    } else {
        for (NoteNode& n : notes_)
            if (n.channel == channel && n.key == key && n.on) {
                n.on = false;
                if (c.damper)
                    n.damperHeld = true;
                else
                    n.channel = -1;
            }
    }
    HeldKeys(channel);
}

void FornelTG::HeldKeys(int channel) noexcept {
    Channel& c = channels_[size_t(channel)];
    // The last scan moves to the prev fields before the new one, and the mono handlers compare the
    // two to see whether the sounding key changes. A second scan before that comparison would
    // overwrite the old state and hide the change. With no key held, the three current fields are
    // -1.
    c.prevLowest = c.lowest, c.prevHighest = c.highest, c.prevLast = c.last;
    c.lowest = c.highest = c.last = -1;
    uint32_t newest = 0;
    for (const NoteNode& n : notes_) {
        if (n.channel != channel)
            continue;
        if (c.lowest < 0 || n.key < c.lowest)
            c.lowest = n.key;
        if (n.key > c.highest)
            c.highest = n.key;
        if (n.order >= newest)
            newest = n.order, c.last = n.key;
    }
}

namespace {
int priorityKey(int mode, int lowest, int highest, int last) {
    switch ((mode >> 4) & 3) {
    case 0: return lowest;
    case 1: return highest;
    default: return last;
    }
}
} // namespace

void FornelTG::NoteOn(int channel, int key, int velocity) noexcept {
    Channel& c = channels_[size_t(channel)];
    NoteManager(channel, key, velocity, true);
    const int mode = c.program[16];
    // Bit 0x04 selects mono. In poly mode each note-on starts voices, and bit 0x40 first fades
    // those already playing the same key. In mono mode a key counts only if it changes the
    // priority key: with lowest-note priority and 48 held, playing 60 leaves 48 in place and
    // starts nothing.
    if (!(mode & 0x04)) {
        c.previousKey = c.lastKey;
        c.lastKey = key;
        c.lastVelocity = velocity;
        if (mode & 0x40)
            for (Voice& v : voices_)
                if (v.state >= 0 && v.channel == channel && v.key == key)
                    FastFade(v, kFastFade);
        AllocProg(channel, key, velocity);
        return;
    }
    const int now = priorityKey(mode, c.lowest, c.highest, c.last);
    const int before = priorityKey(mode, c.prevLowest, c.prevHighest, c.prevLast);
    c.lastVelocity = velocity;
    if (now == before)
        return;
    c.previousKey = before >= 0 ? before : c.lastKey;
    c.lastKey = now;
    MonoChange(channel, velocity, before >= 0);
}

void FornelTG::MonoChange(int channel, int velocity, bool wasHeld) noexcept {
    Channel& c = channels_[size_t(channel)];
    // Bit 0x08 is legato: a change of key while one is held moves the sounding voices instead of
    // starting new ones. Without it the old voices fade and new ones are armed.
    if (wasHeld && (c.program[16] & 0x08)) {
        NoteOnLegato(channel, c.lastKey);
        return;
    }
    if (wasHeld)
        for (Voice& v : voices_)
            if (v.state >= 0 && v.channel == channel)
                FastFade(v, kFastFade);
    AllocProg(channel, c.lastKey, velocity);
}

void FornelTG::NoteOff(int channel, int key) noexcept {
    Channel& c = channels_[size_t(channel)];
    NoteManager(channel, key, 0, false);
    if (!(c.program[16] & 0x04)) {
        KeyReleased(channel, key);
        return;
    }
    MonoKeysLeft(channel);
}

void FornelTG::MonoKeysLeft(int channel) noexcept {
    Channel& c = channels_[size_t(channel)];
    const int mode = c.program[16];
    const int now = priorityKey(mode, c.lowest, c.highest, c.last);
    const int before = priorityKey(mode, c.prevLowest, c.prevHighest, c.prevLast);
    if (now == before)
        return;
    // With the last key gone, -1 releases every voice of the channel. Otherwise the voice returns
    // to a key still held: with last-note priority, 60 then 64 held and 64 let go, `before` is 64
    // and `now` 60, played at the latest velocity.
    if (now < 0) {
        KeyReleased(channel, -1);
        return;
    }
    c.previousKey = before;
    c.lastKey = now;
    MonoChange(channel, c.lastVelocity, true);
}

void FornelTG::KeyReleased(int channel, int key) noexcept {
    const bool damper = channels_[size_t(channel)].damper;
    for (Voice& v : voices_)
        if (v.state >= 0 && v.channel == channel && (key < 0 || v.key == key) && !v.released) {
            v.keyHeld = false;
            // The pedal holds a sounding voice; a key-off layer starts all the same.
            if (damper && !v.startAtRelease)
                v.damperHeld = true;
            else
                ReleaseVoice(v);
        }
}

void FornelTG::Damper(int channel, bool on) noexcept {
    Channel& c = channels_[size_t(channel)];
    if (c.damper == on)
        return;
    c.damper = on;
    if (on)
        return;
    // Nodes of keys already up go first, so that the HeldKeys scan for a mono channel sees just
    // the keys still down. Voices are released if the pedal alone was holding them; one whose key
    // is still down plays on.
    for (NoteNode& n : notes_)
        if (n.channel == channel && !n.on)
            n.channel = -1;
    for (Voice& v : voices_)
        if (v.state >= 0 && v.channel == channel && v.damperHeld && !v.keyHeld) {
            v.damperHeld = false;
            ReleaseVoice(v);
        }
    // A mono voice follows the keys the pedal held: with them gone it moves to the key still
    // down, or is released when none is.
    if (c.program[16] & 0x04) {
        HeldKeys(channel);
        MonoKeysLeft(channel);
    }
}

void FornelTG::AllSoundOff(int channel) noexcept {
    if (channel < 0 || channel >= kChannels)
        return;
    Channel& c = channels_[size_t(channel)];
    // Clearing the pedal first makes each NoteOff below release its key instead of holding it. In
    // mono mode these note-offs can arm voices for keys still held, and a key-off layer can start
    // counting down, so the fade over the channel's voices comes after them; it frees those not
    // yet sounding at once.
    c.damper = false;
    for (int key = 0; key < 128; ++key)
        NoteOff(channel, key);
    for (Voice& v : voices_)
        if (v.state >= 0 && v.channel == channel)
            FastFade(v, kFastFade);
    for (NoteNode& n : notes_)
        if (n.channel == channel)
            n.channel = -1;
    c.lowest = c.highest = c.last = c.prevLowest = c.prevHighest = c.prevLast = -1;
}

// --- Allocation -----------------------------------------------------------------------

int32_t FornelTG::StartDelay(const uint8_t* osc, bool second) const noexcept {
    const int n = second ? 2 : 1;
    const uint8_t sync = osc[12];
    // Bit 7 syncs the delay to the tempo: bits 4 to 6 pick the note, the low four bits plus one
    // repeat it. Quarter note (24), one repeat, 120 BPM, n = 1: 2500 * 24 / 120 = 500 ms. The
    // result is capped one below kNever, which is reserved for layers that start at key release; a
    // negative entry in the delay table selects that.
    if (sync & 0x80) {
        const int64_t k = kDelayNotes[(sync >> 4) & 7];
        const int64_t repeat = (sync & 15) + 1;
        const double samples = double(repeat * kSamplesPerMs * 2500 * n * k) / std::max(tempo, 1.0);
        return int32_t(std::min(samples + 0.5, double(kNever - 1)));
    }
    const int32_t d = FornelTables::Get().delayTable[std::min<size_t>(osc[8], 97)];
    if (d < 0)
        return kNever;
    return d * 2 * n * kSamplesPerMs;
}

void FornelTG::AllocProg(int channel, int key, int velocity) noexcept {
    Channel& c = channels_[size_t(channel)];
    const int count = std::clamp<int>(c.program[59], 1, kOscillators);
    const uint32_t tag = g_iUniqueCounter.fetch_add(1, std::memory_order_relaxed);
    for (int o = 0; o < count; ++o) {
        const int index = AllocOne();
        const uint8_t* osc = c.program.data() + OscOffset(o);
        const int32_t delay = o == 0 ? 0 : StartDelay(osc, o >= 2);
        Voice& v = voices_[size_t(index)];
        v.tag = tag;
        SetVoice(index, channel, key, velocity, o, delay);
    }
}

// The free list is a ring: voices leave at the head and FreeVoice appends at the tail, so the one
// free for longest is reused first. With none free, the oldest voice whose key is up is taken, or
// else the oldest of all. A stolen voice does not pass through the free list; SetVoice deals with
// whatever it is still playing.
int FornelTG::AllocOne() noexcept {
    if (freeCount_ > 0) {
        const int index = freeList_[size_t(freeHead_)];
        freeHead_ = (freeHead_ + 1) % kVoices;
        --freeCount_;
        return index;
    }
    int oldest = -1, oldestReleased = -1;
    for (int i = 0; i < kVoices; ++i) {
        const Voice& v = voices_[size_t(i)];
        if (oldest < 0 || v.age < voices_[size_t(oldest)].age)
            oldest = i;
        if (!v.keyHeld && (oldestReleased < 0 || v.age < voices_[size_t(oldestReleased)].age))
            oldestReleased = i;
    }
    return oldestReleased >= 0 ? oldestReleased : oldest;
}

void FornelTG::SetVoice(int index, int channel, int key, int velocity, int oscillator, int32_t delay) noexcept {
    Voice& v = voices_[size_t(index)];
    const Channel& c = channels_[size_t(channel)];
    const bool sounding = v.state == 1;
    v.channel = channel;
    v.key = key;
    v.velocity = velocity;
    v.oscillator = oscillator;
    v.age = ++ageCounter_;
    v.keyHeld = true;
    v.released = false;
    v.damperHeld = false;
    std::copy(c.program.begin(), c.program.begin() + kCommonSize, v.common.begin());
    std::copy(c.program.begin() + OscOffset(oscillator), c.program.begin() + OscOffset(oscillator) + kOscillatorSize,
              v.osc.begin());
    v.startAtRelease = delay == kNever;
    if (sounding) {
        // The stolen sound fades over 44 samples, then the new start counts down the delay.
        FastFade(v, kStealFade);
        // FastFade clears pending, so it has to be set afterwards. The new key and program bytes
        // are already in the voice, but the fading sound doesn't pick them up: UpdateVoice runs no
        // control update during a fade.
        v.pending = true;
        v.pendingDelay = delay;
        return;
    }
    v.state = 0;
    v.pending = false;
    v.fade = 0;
    // A free voice waits as long as a stolen one fades, so the layers of a note stay aligned: with
    // a delay of 0 both kinds start on the 44th UpdateVoice call.
    v.countdown = delay == kNever ? kNever : delay + kStealFade;
}

void FornelTG::FreeVoice(Voice& v) noexcept {
    // A second call does nothing, so a voice can't enter the free list twice. During a run the
    // voices render one after another, and appending them in that order would change which voice
    // is reused next; the frees are therefore noted with sample and phase, and RenderRun sorts
    // them.
    if (v.state < 0)
        return;
    v.state = -1;
    v.pending = false;
    v.fade = 0;
    v.keyHeld = false;
    v.samples = nullptr;
    const int index = int(&v - voices_.data());
    if (deferFrees_) {
        deferred_[size_t(deferredCount_++)] = {runSample_, runPhase_, index};
        return;
    }
    freeList_[size_t((freeHead_ + freeCount_) % kVoices)] = index;
    ++freeCount_;
}

void FornelTG::FastFade(Voice& v, int frames) noexcept {
    if (v.state == 0) {
        FreeVoice(v);
        return;
    }
    if (v.state != 1)
        return;
    v.pending = false;
    v.fade = frames;
    v.amplitude.target = 0;
    // Division rounds down, so one more is taken off per frame: from 32767 in 44 frames the step
    // is -(744 + 1), and 44 * 745 = 32780 is enough to reach 0 in time.
    v.amplitude.step = -(v.amplitude.value / frames) - 1;
}

void FornelTG::ReleaseVoice(Voice& v) noexcept {
    // A key-off layer that is still waiting begins its start now, with 44 samples to go, or as
    // soon as the fade of a stolen voice ends. Another waiting voice only notes the release: it
    // still starts, and EnvStep sends its envelopes to the release segment after the segment they
    // are in.
    const bool waiting = v.state == 0 || (v.state == 1 && v.pending);
    if (waiting) {
        if (v.startAtRelease) {
            v.startAtRelease = false;
            if (v.state == 0)
                v.countdown = kStealFade;
            else
                v.pendingDelay = 0;
        } else {
            v.released = true;
        }
        return;
    }
    if (v.state != 1)
        return;
    v.released = true;
    EnvRelease(v.pitchEnv, v.common.data() + kPitchEnvBase, kPitchEnv);
    EnvRelease(v.filterEnv, v.osc.data() + kFilterEnvBase, kFilterEnv);
    EnvRelease(v.ampEnv, v.osc.data() + kAmpEnvBase, kAmpEnv);
}

void FornelTG::NoteOnLegato(int channel, int key) noexcept {
    const Channel& c = channels_[size_t(channel)];
    for (Voice& v : voices_) {
        if (v.state < 0 || v.channel != channel || v.released || v.fade > 0)
            continue;
        const int previous = v.key;
        v.key = key;
        if (v.state != 1)
            continue;
        const uint8_t* osc = v.osc.data();
        v.soundingKey = ClipNote(key + s8(osc[34]) + 12 * s8(osc[33]));
        (void)c;
        const int time = (osc[45] & 1) ? osc[46] : 0;
        // The glide starts where the pitch is now: from 60 to 64 the sounding key adds 1024 units
        // (256 per semitone) and the portamento offset changes by 256 * (60 - 64) = -1024, which
        // ControlUpdate then moves to 0.
        v.portamento = time > 0 ? v.portamento + 256 * (previous - key) : 0;
        v.portamentoRate = FornelTables::Get().portamentoRate[size_t(std::min(time, 127))];
        ComputeTargets(v, false);
    }
}

// --- Voice start and update -----------------------------------------------------------

void FornelTG::SetVoiceParams(Voice& v) noexcept {
    const Channel& c = channels_[size_t(v.channel)];
    const uint8_t* osc = v.osc.data();
    v.soundingKey = ClipNote(v.key + s8(osc[34]) + 12 * s8(osc[33]));
    const int low = std::min(osc[10], osc[11]), high = std::max(osc[10], osc[11]);
    if (v.velocity < low || v.velocity > high) {
        FreeVoice(v);
        return;
    }
    const int soft = c.controllers[67];
    const int played = v.velocity;
    // At 68 the soft pedal takes 8 off the velocity, at 127 it takes 8 + 59 * 7 / 59 = 15; below
    // 68 nothing. Velocity 100 becomes 85 with the pedal fully down.
    int velocity = played - (soft < 68 ? 0 : 8 + (soft - 68) * 7 / 59);
    if (velocity < 2)
        velocity = 0;
    v.velocity = velocity;
    // Slot B serves velocities below the split; the split is compared with the velocity
    // played, so the soft pedal never swaps the multisound.
    const bool useB = played < osc[9];
    const int word = useB ? (osc[4] << 8 | osc[5]) : (osc[0] << 8 | osc[1]);
    const int number = word & 0x0FFF;
    if (number >= kFornelMultiSoundCount) {
        FreeVoice(v);
        return;
    }
    const FornelMultiSoundDesc& desc = kFornelMultiSounds[number];
    const FornelZone* zone = nullptr;
    // Takes the first zone whose topKey reaches the sounding key, so a multisound's zones must be
    // stored with rising top keys. A key above the last one finds no zone and frees the voice.
    for (int z = 0; z < desc.zoneCount; ++z) {
        const int index = desc.firstZone + z;
        if (index < 0 || index >= kFornelZoneCount)
            break;
        if (kFornelZones[index].topKey >= v.soundingKey) {
            zone = &kFornelZones[index];
            break;
        }
    }
    const FornelMultiSoundStore::Buffer buffer = FornelMultiSoundStore::Get(number);
    // A zone must lie within the file: positions past its end are never read.
    if (!zone || !buffer.samples || zone->start < 0 || zone->end >= buffer.count || zone->start > zone->end ||
        zone->loopStart < 0 || zone->loopStart > zone->end) {
        FreeVoice(v);
        return;
    }
    v.samples = buffer.samples;
    v.sampleCount = buffer.count;
    v.zone = zone;
    v.position = zone->start;
    v.fraction = 0;
    v.loopReached = false;
    v.loop = !(zone->flags & kFornelZoneOneShot);
    v.loopStart = zone->loopStart;
    // While the position is below `end`, the interpolation's neighbour is at most `end` itself,
    // which is why the check above asks for an end below the buffer's count.
    v.end = zone->end;
    v.s1 = v.s2 = v.s3 = v.s4 = 0;
    v.released = v.released || false;

    const FornelTables& t = FornelTables::Get();
    // Portamento from the channel's previous key.
    const int time = (osc[45] & 1) ? osc[46] : 0;
    // The offset starts at the distance back to the previous key, 256 units per semitone: from 60
    // to 64 it is -1024, four semitones low, and ControlUpdate brings it to 0. A previousKey of
    // 255 means there is nothing to glide from.
    v.portamento = time > 0 && c.previousKey != 255 ? 256 * (c.previousKey - v.key) : 0;
    v.portamentoRate = t.portamentoRate[size_t(std::min(time, 127))];
    LfoNoteOn(v, 0);
    LfoNoteOn(v, 1);
    EnvStart(v.filterEnv, osc + kFilterEnvBase, kFilterEnv);
    EnvStart(v.ampEnv, osc + kAmpEnvBase, kAmpEnv);
    EnvStart(v.pitchEnv, v.common.data() + kPitchEnvBase, kPitchEnv);

    const int correction = std::clamp<int>(zone->levelCorrection, -99, 99);
    const int c118 = s8(osc[118]);
    // A positive osc[118] lowers soft notes, a negative one loud notes; d = 0 is no reduction.
    // With 99 and velocity 64: 99 * -63 * 667 >> 15 = -127, which reads velocityCurve[128].
    int d = c118 > 0 ? (c118 * (velocity - 127) * 667) >> 15 : (c118 * velocity * 667) >> 15;
    d = std::clamp(d, -255, 0);
    int64_t gain = int64_t(t.levelCorrection[size_t(correction + 99)]) * t.velocityCurve[size_t(d + 255)] / 65536;
    gain = gain * osc[3] >> 7;
    v.noteGain = int32_t(gain * 32768 / 65536);

    const int pan = osc[150];
    v.randomPan = pan == 0;
    if (v.randomPan) {
        // Seven random bits: 1 to 127 spread over positions 0 to 32766, and 0 becomes the middle.
        // ComputeTargets leaves a random position alone, so pan controller 10 doesn't move it.
        const int r = int(Random() >> 25);
        v.panPosition = r == 0 ? 16383 : (r - 1) * 32766 / 126;
    } else {
        v.panPosition = pan >= 128 ? 32766 : (pan - 1) * 32766 / 126;
    }

    // A root key of 128 or more makes the zone ignore the keyboard: the root is the sounding key
    // itself, so the two cancel out in ComputeTargets.
    const int root = zone->rootKey >= 128 ? v.soundingKey : zone->rootKey;
    const int tune = int16_t(uint16_t(osc[35] << 8 | osc[36]));
    // In units of 1/256 semitone; a tune of 100 gives 100 * 656 / 256 = 256, one semitone.
    v.reference = 256 * root - 2 * zone->pitchCorrection - (zone->fineTune / 2 + tune) * 656 / 256;

    // The envelopes take their first step at once, so an attack time of 0 starts the note at
    // its attack level instead of one control period late.
    EnvStep(v, v.pitchEnv, v.common.data() + kPitchEnvBase, kPitchEnv);
    EnvStep(v, v.filterEnv, osc + kFilterEnvBase, kFilterEnv);
    EnvStep(v, v.ampEnv, osc + kAmpEnvBase, kAmpEnv);
    v.amplitude.Set(0);
    v.state = 1;
    v.fade = 0;
    v.pending = false;
    ComputeTargets(v, true);
    v.control = kControlPeriod;
}

// In frame-by-frame rendering this runs once per frame for each voice in use. A waiting voice
// counts down, and kNever stands still until ReleaseVoice replaces it. A fading voice gets no
// control updates, so its amplitude ramp runs to 0 undisturbed; at the end it is freed or, when
// stolen, goes on to its pending note.
void FornelTG::UpdateVoice(Voice& v) noexcept {
    if (v.state == 0) {
        if (v.countdown != kNever && --v.countdown <= 0)
            SetVoiceParams(v);
        return;
    }
    if (v.fade > 0) {
        if (--v.fade > 0)
            return;
        if (!v.pending) {
            FreeVoice(v);
            return;
        }
        v.pending = false;
        v.state = 0;
        v.countdown = v.pendingDelay;
        if (v.countdown != kNever && v.countdown <= 0)
            SetVoiceParams(v);
        return;
    }
    if (--v.control <= 0) {
        v.control = kControlPeriod;
        ControlUpdate(v);
    }
}

void FornelTG::ControlUpdate(Voice& v) noexcept {
    // Both LFOs may draw random numbers, so swapping these calls would change which one gets
    // which.
    LfoAdvance(v, 1);
    LfoAdvance(v, 0);
    EnvStep(v, v.pitchEnv, v.common.data() + kPitchEnvBase, kPitchEnv);
    EnvStep(v, v.filterEnv, v.osc.data() + kFilterEnvBase, kFilterEnv);
    EnvStep(v, v.ampEnv, v.osc.data() + kAmpEnvBase, kAmpEnv);
    if (v.ampEnv.ended) {
        FreeVoice(v);
        return;
    }
    if (v.portamento != 0) {
        if (v.portamento > 0)
            v.portamento = std::max(0, v.portamento - v.portamentoRate);
        else
            v.portamento = std::min(0, v.portamento + v.portamentoRate);
    }
    ComputeTargets(v, false);
}

int32_t FornelTG::PitchIncrement(int32_t c) noexcept {
    const FornelTables& t = FornelTables::Get();
    // The upper byte counts semitones, the lower byte their 256ths: c = 300 reads pitchCoarse[129]
    // and pitchFine[44]. Because the bias of 32768 is a multiple of 256, negative values split the
    // same way: -1 reads entries 127 and 255.
    c = std::clamp(c, -32768, 32767);
    const int64_t coarse = t.pitchCoarse[size_t((c + 32768) >> 8)];
    return int32_t(coarse * (65536 + t.pitchFine[size_t(c & 255)]) >> 16);
}

int32_t FornelTG::VolumeTerm(int volume, int expression) noexcept {
    // Volume and expression multiply, then are squared, so half the volume gives about a quarter
    // of the gain. Both at 127 give 65532 * 65532 >> 16 = 65528, close to 1.0 in 16 fraction bits;
    // volume 100 gives 40627.
    const int64_t v = int64_t(volume) * expression / 127 * 516;
    return int32_t(v * v >> 16);
}

int32_t FornelTG::PanPosition(int pan, int controller) noexcept {
    // Program pan 1 to 127 maps to 0 to 32766. The controller then shifts that toward one side: 0
    // is hard left, 32 halves the position, 63 leaves it, and 127 is hard right whatever the
    // program says.
    int32_t p = pan >= 128 ? 32766 : (std::max(pan, 1) - 1) * 32766 / 126;
    if (controller < 63)
        p = p * controller / 64;
    else if (controller > 63)
        p = 32766 - (127 - controller) * (32766 - p) / 64;
    return p;
}

int32_t FornelTG::HeldIncrement(bool loop, int32_t loopLength, int32_t c, int32_t increment) noexcept {
    // Increments have 13 fraction bits, so 65536 is 8 samples per frame. The limits are whole
    // octaves above the zone's reference: 9216 / 256 = 36 semitones, three octaves, where the
    // ratio is 2^3 = 8. The shorter the loop, the lower the pitch at which its speed stops rising;
    // loops of 256 samples or more and one-shots hold above 96 semitones, at just under 256
    // samples per frame.
    static constexpr int32_t kLimits[] = {9216, 12288, 15360, 18432, 21504};
    static constexpr int32_t kHeld[] = {65536, 131072, 262144, 524288, 1048576};
    if (loop && loopLength < 256) {
        const int band = loopLength <= 15 ? 0 : loopLength <= 31 ? 1 : loopLength <= 63 ? 2 : loopLength <= 127 ? 3 : 4;
        return c > kLimits[band] ? kHeld[band] : increment;
    }
    return c > 24576 ? 2097151 : increment;
}

// Works out amplitude, pitch, filter and pan from the voice's bytes, envelopes and LFOs and the
// channel's controllers. Pitch increments apply at once; the rest become ramp targets, so a
// controller move is heard from the next control update on, without a step.
void FornelTG::ComputeTargets(Voice& v, bool start) noexcept {
    const FornelTables& t = FornelTables::Get();
    const Channel& c = channels_[size_t(v.channel)];
    const uint8_t* osc = v.osc.data();

    // Amplitude.
    int64_t g = int64_t(v.noteGain) * osc[117] >> 7;
    g = g * VolumeTerm(c.controllers[7], c.controllers[11]) >> 16;
    const int64_t ampDepth = int64_t(s8(osc[121])) * v.lfo[0].fade * 330 >> 16;
    const int64_t trem = int64_t(v.lfo[0].value) * ampDepth >> 14;
    g = std::min<int64_t>((trem + 32768) * g >> 15, 65535);
    g = std::max<int64_t>(g, 0);
    // noteGain was stored at half scale; shifting the envelope level by 14 bits instead of 15
    // gives the factor of two back.
    const int32_t ampTarget = int32_t(std::min<int64_t>(g * v.ampEnv.level >> 14, 32767));

    // Pitch.
    const int64_t wheel = (int64_t(c.controllers[1]) * 528255 >> 10);
    int64_t pitch = 256 * v.soundingKey - v.reference;
    for (int n = 0; n < 2; ++n) {
        // The modulation wheel's share bypasses the LFO's fade, so it is heard even during the
        // fade-in; at 127 `wheel` is 65516, nearly the full depth.
        const int64_t mw = wheel * FornelPitchDepth(s8(osc[51 + n])) >> 16;
        const int64_t depth = int64_t(FornelPitchDepth(s8(osc[43 + n]))) * v.lfo[size_t(n)].fade >> 16;
        pitch += int64_t(v.lfo[size_t(n)].value) * (mw + depth) >> 14;
    }
    pitch += int64_t(FornelPitchDepth(s8(osc[40]))) * v.pitchEnv.level >> 15;
    // The bytes are semitone ranges: a full bend of 32768 times 2, shifted by 7, is 512 units or
    // two semitones. osc[48] is signed for the downward bend: with -2 and b = -32768 the result is
    // -512.
    const int64_t b = std::clamp<int64_t>(4 * int64_t(c.bend), -32768, 32768);
    pitch += (b >= 0 ? b * s8(osc[47]) : -(b * s8(osc[48]))) >> 7;
    pitch += v.portamento;
    const int32_t cMain = int32_t(std::clamp<int64_t>(pitch, -32768, 32767));
    const int32_t cLoop = int32_t(std::clamp<int64_t>(pitch + v.zone->loopPitch, -32768, 32767));
    const int32_t loopLength = v.end - v.loopStart;
    v.increment = HeldIncrement(v.loop, loopLength, cMain, int32_t(int64_t(PitchIncrement(cMain)) * 160 / 147));
    v.loopIncrement = HeldIncrement(v.loop, loopLength, cLoop, int32_t(int64_t(PitchIncrement(cLoop)) * 160 / 147));

    // Filter.
    int64_t index = int64_t(32767) * osc[65] + 198 * (56 * v.soundingKey - 1400);
    index += int64_t(v.lfo[0].value) * (int64_t(s8(osc[73])) * v.lfo[0].fade >> 11) >> 4;
    index += int64_t(63) * s8(osc[71]) * v.filterEnv.level >> 6;
    // A position past the table's end means an open filter, k = 0. With the template's cutoff of
    // 99 and no modulation, key 25 gives 810983 * 331 = 268435373, just inside; key 26 gives
    // 269352905 and opens it.
    const int64_t position = (std::max<int64_t>(index, 0) >> 2) * 331;
    int32_t k = 0;
    if (position <= 268435455) {
        const int64_t i = position >> 19, f = (position >> 16) & 7;
        k = int32_t(t.filterCoefficient[size_t(i)] + (int64_t(t.filterCoefficient[size_t(i + 1)]) - t.filterCoefficient[size_t(i)]) * f / 8);
    }
    const int32_t o = std::min(332 * int32_t(osc[59]), 32767);
    const int32_t curve = interpolate(t.resonanceLimit.data(), k, 10);
    int32_t r = k < 16385 ? std::min(curve, o) : curve == 32767 ? o : int32_t(int64_t(o) * curve / 32768);
    r = std::clamp(r, 0, 32767);
    const int32_t compensation = interpolate(t.resonanceGain.data(), std::min(r, 32767), 10);
    const int64_t input = osc[58] >= 99 ? 32767 : 331 * osc[58];
    const int32_t pcm = int32_t(std::min<int64_t>(input * compensation * (r / 2 + 2048) / 32768 / 2048, 32767));

    // Pan.
    int32_t p = v.panPosition;
    if (!v.randomPan)
        p = PanPosition(osc[150], c.controllers[10]);
    const auto& gains = t.panGains[size_t(std::clamp(p, 0, 32767) >> 8)];

    // A new voice has no old values to glide from. Its amplitude still ramps: a target of 32767
    // gives 32767 / 256 = 127 per frame, and a target below 256 still gets a step of 1.
    if (start) {
        v.pcmGain.Set(pcm);
        v.cutoff.Set(k);
        v.resonance.Set(r);
        v.leftGain.Set(gains[0]);
        v.rightGain.Set(gains[1]);
        v.amplitude.target = ampTarget;
        v.amplitude.step = std::max(ampTarget / 256, 1);
        return;
    }
    auto aim = [](Ramp& ramp, int32_t target) {
        ramp.target = target;
        const int32_t diff = target - ramp.value;
        // The quotient is rounded toward 0, so one more unit in the same direction makes the ramp
        // arrive by the next control update.
        ramp.step = diff / kControlPeriod + (diff > 0 ? 1 : diff < 0 ? -1 : 0);
    };
    aim(v.pcmGain, pcm);
    aim(v.cutoff, k);
    aim(v.resonance, r);
    aim(v.leftGain, gains[0]);
    aim(v.rightGain, gains[1]);
    v.amplitude.target = ampTarget;
    const int32_t diff = ampTarget - v.amplitude.value;
    v.amplitude.step = diff / 256;
    if (v.amplitude.step == 0 && diff != 0)
        v.amplitude.step = diff > 0 ? 1 : -1;
}

// --- Envelopes ------------------------------------------------------------------------

namespace {

// Time and target level bytes of a segment (pitch: start, AT, AL, DT, RT, RL; filter and
// amplitude: start, AT, AL, DT, BL, ST, SL, RT[, RL]).
struct SegmentBytes {
    int time;
    int level;
};

SegmentBytes segmentBytes(const uint8_t* rec, int kind, int segment) {
    if (kind == kPitchEnv) {
        switch (segment) {
        case kAttack: return {rec[1], s8(rec[2])};
        case kDecay: return {rec[3], 0};
        default: return {rec[4], s8(rec[5])};
        }
    }
    switch (segment) {
    case kAttack: return {rec[1], rec[2]};
    case kDecay: return {rec[3], rec[4]};
    case kSlope: return {rec[5], rec[6]};
    default: return {rec[7], kind == kFilterEnv ? rec[8] : 0};
    }
}

} // namespace

void FornelTG::EnvStart(Envelope& e, const uint8_t* rec, int kind) noexcept {
    e.level = (kind == kPitchEnv ? s8(rec[0]) : rec[0]) * kLevelUnit;
    e.ended = false;
    EnvSegment(e, rec, kind, kAttack);
}

void FornelTG::EnvSegment(Envelope& e, const uint8_t* rec, int kind, int segment) noexcept {
    const FornelTables& t = FornelTables::Get();
    // Moves through segments until one has some way to travel. With the template's amplitude
    // levels (start 0, then 99, 99, 99) the decay and slope after the attack have none, so the
    // envelope lands in sustain at 32670. An amplitude envelope whose sustain would be silent ends
    // instead, so the voice doesn't stay occupied.
    for (;;) {
        e.segment = segment;
        if (segment == kSustain || segment == kDone)
            return;
        if (kind == kPitchEnv && segment == kSlope) {
            segment = kSustain;
            continue;
        }
        const SegmentBytes s = segmentBytes(rec, kind, segment);
        const int level = std::clamp(s.level, kind == kPitchEnv ? -99 : 0, 99) * kLevelUnit;
        e.from = e.level;
        e.to = level;
        if (e.from == e.to) {
            // Nothing to travel: the next segment starts at once.
            if (segment == kRelease) {
                e.segment = kDone;
                e.ended = kind == kAmpEnv;
                return;
            }
            if (kind == kAmpEnv && ((segment == kDecay && e.level == 0 && rec[6] == 0) ||
                                    (segment == kSlope && rec[6] == 0))) {
                e.segment = kDone;
                e.ended = true;
                return;
            }
            ++segment;
            continue;
        }
        const int time = std::clamp(s.time, 0, 99);
        e.falling = e.to < e.from;
        // Rises, and both directions of the pitch envelope, move q by a fixed amount per step.
        // Falling filter and amplitude segments multiply q by a factor, an exponential decay.
        if (!e.falling || kind == kPitchEnv) {
            e.rate = std::clamp(t.envelopeRate[size_t(time)], 1, 65535);
            e.q = e.falling ? 65535 : 0;
        } else {
            e.rate = t.decayFactor[size_t(time)];
            e.q = 65535;
        }
        return;
    }
}

void FornelTG::EnvRelease(Envelope& e, const uint8_t* rec, int kind) noexcept {
    if (e.segment == kSustain)
        EnvSegment(e, rec, kind, kRelease);
}

void FornelTG::EnvStep(Voice& v, Envelope& e, const uint8_t* rec, int kind) noexcept {
    if (e.segment == kSustain || e.segment == kDone)
        return;
    bool done = false;
    const int32_t diff = e.from - e.to; // positive when falling
    if (!e.falling) {
        e.q += e.rate;
        done = e.q >= 65501;
        e.level = done ? e.to : e.from + int32_t(int64_t(e.q) * (e.to - e.from) / 65536);
    } else if (kind == kPitchEnv) {
        e.q -= e.rate;
        done = e.q <= 0;
        e.level = done ? e.to : e.to + int32_t(int64_t(e.q) * diff / 65536);
    } else {
        const int32_t before = e.q;
        e.q = int32_t(int64_t(e.q) * e.rate >> 16);
        const int damper = channels_[size_t(v.channel)].controllers[64];
        // A half-pressed damper (1 to 63) slows the amplitude release by giving back half of each
        // step's loss: a fall from 60000 to 50000 ends at 55000.
        if (kind == kAmpEnv && e.segment == kRelease && damper >= 1 && damper <= 63)
            e.q += (before - e.q) / 2;
        const bool toZero = kind == kAmpEnv && e.to == 0;
        const int32_t floor = toZero ? 64 : 1024;
        done = e.q <= floor;
        // Rescales q so that the level meets its target where the segment stops, avoiding a jump
        // at the end: q = floor gives 0, and q = 65535 gives 65534 or 65518, close to the full
        // distance.
        const int32_t qq = toZero ? e.q + (e.q - 64) / 1024 - 64 : e.q + (e.q - 1024) / 64 - 1024;
        e.level = done ? e.to : e.to + int32_t(int64_t(std::max(qq, 0)) * diff / 65536);
    }
    if (!done)
        return;
    e.level = e.to;
    int next = e.segment + 1;
    if (e.segment == kRelease) {
        e.segment = kDone;
        e.ended = kind == kAmpEnv;
        return;
    }
    // A key let go earlier takes effect here, skipping the segments left before the release.
    if (v.released && e.segment < kRelease)
        next = kRelease;
    else if (kind == kPitchEnv && e.segment == kDecay)
        next = kSustain;
    if (kind == kAmpEnv && next == kSlope && e.level == 0 && rec[6] == 0) {
        e.segment = kDone;
        e.ended = true;
        return;
    }
    if (kind == kAmpEnv && next == kSustain && rec[6] == 0) {
        e.segment = kDone;
        e.ended = true;
        return;
    }
    EnvSegment(e, rec, kind, next);
}

// --- LFOs -----------------------------------------------------------------------------

void FornelTG::LfoNoteOn(Voice& v, int n) noexcept {
    const FornelTables& t = FornelTables::Get();
    // Records of 10 bytes, the first LFO at 13 and the second at 23. Unless bit 7 of the first
    // byte asks for key sync, the state is copied from the oldest sounding voice with the same
    // channel and oscillator, so the LFOs of a chord run in phase.
    const uint8_t* rec = v.osc.data() + 13 + 10 * n;
    Lfo& l = v.lfo[size_t(n)];
    const int waveform = std::min(rec[0] & 0x1F, 20);
    const bool keySync = rec[0] & 0x80;
    const Voice* leader = nullptr;
    if (!keySync)
        for (const Voice& other : voices_)
            if (&other != &v && other.state == 1 && other.fade == 0 && other.channel == v.channel &&
                other.oscillator == v.oscillator && (!leader || other.age < leader->age))
                leader = &other;
    if (leader) {
        l = leader->lfo[size_t(n)];
        return;
    }
    l = Lfo{};
    l.phase = waveform == 2 ? int32_t(Random() >> 16) : 0;
    // LfoAdvance takes off 256 per control update: a byte of 1 gives 512, and the LFO starts
    // running at the third update.
    l.delay = rec[3] * 512;
    l.fadeRate = t.lfoFadeRate[std::min<size_t>(rec[4], 99)];
    l.fade = rec[3] == 0 && rec[4] == 0 ? 65535 : 0;
    if (rec[5] & 0x80) {
        // A quarter note at 120 BPM: 120 * 209.7152 / 24 = 1048.6, so a cycle of 65536 takes about
        // 62.5 control updates.
        const double k = kLfoNotes[(rec[5] >> 4) & 7] * ((rec[5] & 15) + 1);
        l.step = int32_t(tempo * 209.7152 / k + 0.5);
    } else {
        l.step = t.lfoStep[std::min<size_t>(rec[1], 99)];
    }
    l.value = (LfoShape(l, waveform, true) + 661 * s8(rec[2]) / 2) / 2;
}

void FornelTG::LfoAdvance(Voice& v, int n) noexcept {
    const uint8_t* rec = v.osc.data() + 13 + 10 * n;
    Lfo& l = v.lfo[size_t(n)];
    const int waveform = std::min(rec[0] & 0x1F, 20);
    bool newCycle = false;
    if (!l.running) {
        if (l.delay - 256 < 0)
            l.running = true;
        else
            l.delay -= 256;
    }
    // While the delay runs the phase stands still and fade stays 0, which keeps the LFO out of the
    // depths ComputeTargets scales by it. A new cycle is reported when the phase wraps, the moment
    // at which the random waveforms draw.
    if (l.running) {
        l.fade = std::min(l.fade + l.fadeRate, 65535);
        l.phase += l.step + l.extra;
        if (l.phase >= 65536) {
            l.phase &= 0xFFFF;
            newCycle = true;
        }
    }
    const int32_t shape = LfoShape(l, waveform, newCycle);
    l.value = std::clamp(661 * s8(rec[2]) / 4 + shape / 2, -32767, 32767);
}

int32_t FornelTG::LfoShape(Lfo& l, int waveform, bool newCycle) noexcept {
    const FornelTables& t = FornelTables::Get();
    const int32_t p = l.phase & 0xFFFF;
    auto triangle = [](int32_t ph) {
        ph &= 0xFFFF;
        if (ph < 16384)
            return ph * 2;
        if (ph < 49152)
            return 32767 - (ph - 16384) * 2;
        return -32767 + (ph - 49152) * 2;
    };
    auto randomValue = [this]() { return std::clamp(int32_t(Random() >> 16) - 32768, -32767, 32767); };
    auto expoUp = [&t](int32_t ph) { return 2 * interpolate(t.expo.data(), ph & 0xFFFF, 9) - 32767; };
    switch (waveform) {
    case 0:
    case 2: return std::clamp(triangle(p), -32767, 32767);
    case 1: return std::clamp(triangle(p + 16384), -32767, 32767);
    case 3: return std::min(32768 - p, 32767);
    case 4: return std::min(32768 - ((p + 32768) & 0xFFFF), 32767);
    case 5: return p < 32768 ? 32767 : -32767;
    case 6: {
        const int quadrant = p >> 14;
        int32_t r = p & 16383;
        if (quadrant & 1)
            r = 16384 - r;
        // Odd quadrants read the quarter table backwards, and the exact peak needs no lookup. The
        // second half of the cycle is the first one negated.
        const int32_t s = r >= 16384 ? 32767 : interpolate(t.sineQuarter.data(), r, 8);
        return quadrant >= 2 ? -s : s;
    }
    case 7: return interpolate(t.guitar.data(), p, 8);
    case 8: return p < 32768 ? expoUp(p * 2) : expoUp((65535 - p) * 2);
    case 9: return expoUp(65535 - p);
    case 10: return expoUp(p);
    case 11: {
        static constexpr int32_t kSteps[] = {-32767, 0, 32767, 0};
        return kSteps[p >> 14];
    }
    case 12: {
        static constexpr int32_t kSteps[] = {-32767, -10923, 10923, 32767, 10923, -10923};
        return kSteps[p * 6 >> 16];
    }
    case 13: {
        static constexpr int32_t kSteps[] = {32767, 10923, -10923, -32767};
        return kSteps[p >> 14];
    }
    case 14: {
        static constexpr int32_t kSteps[] = {32767, 19660, 6553, -6553, -19660, -32767};
        return kSteps[p * 6 >> 16];
    }
    case 15:
        if (newCycle)
            l.held = randomValue();
        return l.held;
    case 16:
        if (newCycle) {
            l.held = randomValue();
            // Adds up to half the step to this cycle's speed, so the random levels last for
            // varying times. The + 1 keeps the divisor above 0.
            l.extra = int32_t(Random() % uint32_t(l.step / 2 + 1));
        }
        return l.held;
    case 17:
        if (newCycle)
            l.held = (Random() & 0x10000) ? 32767 : -32767;
        return l.held;
    case 18:
        if (newCycle) {
            l.from = l.held;
            l.held = randomValue();
        }
        return l.from + int32_t(int64_t(l.held - l.from) * p >> 16);
    default: {
        // Random walks: a step drawn at every cycle and whenever full scale is reached.
        const int32_t range = waveform == 19 ? 1024 : 4096;
        if (newCycle || l.walk == 0)
            l.walk = int32_t(Random() % uint32_t(2 * range + 1)) - range;
        l.held += l.walk;
        if (l.held >= 32767 || l.held <= -32767) {
            l.held = std::clamp(l.held, -32767, 32767);
            l.walk = -l.walk;
        }
        return l.held;
    }
    }
}

// --- Rendering ------------------------------------------------------------------------

namespace {

// What one sample of a sounding voice reads and changes, kept apart from the voice so that
// a run of samples holds it in registers.
struct VoiceSample {
    FornelTG::Ramp pcmGain, cutoff, resonance, amplitude, leftGain, rightGain;
    const int16_t* samples;
    int32_t position, fraction;
    bool loopReached, loop;
    int32_t loopStart, end, increment, loopIncrement;
    int32_t s1, s2, s3, s4;

    explicit VoiceSample(const FornelTG::Voice& v) noexcept
        : pcmGain(v.pcmGain), cutoff(v.cutoff), resonance(v.resonance), amplitude(v.amplitude),
          leftGain(v.leftGain), rightGain(v.rightGain), samples(v.samples), position(v.position),
          fraction(v.fraction), loopReached(v.loopReached), loop(v.loop), loopStart(v.loopStart), end(v.end),
          increment(v.increment), loopIncrement(v.loopIncrement), s1(v.s1), s2(v.s2), s3(v.s3), s4(v.s4) {}
    // Increments, sample pointer and loop bounds aren't written back because nothing here changes
    // them. Ramps, position and filter state must be stored before code that reads or changes the
    // voice, or this stretch is lost.
    void StoreTo(FornelTG::Voice& v) const noexcept {
        v.pcmGain = pcmGain, v.cutoff = cutoff, v.resonance = resonance, v.amplitude = amplitude;
        v.leftGain = leftGain, v.rightGain = rightGain;
        v.position = position, v.fraction = fraction, v.loopReached = loopReached;
        v.s1 = s1, v.s2 = s2, v.s3 = s3, v.s4 = s4;
    }
    // The sample at `at` and `part` (13 fraction bits) at `gain`, the read stepped on: a loop
    // wraps into its loop (from then on at the loop's increment), a one-shot stops on its last
    // sample and sets `finished`.
    int32_t Read(int64_t gain, int32_t& at, int32_t& part, bool& looped, bool& finished) const noexcept {
        // Part 4096 of 8192 lies halfway: 100 and 200 give 150. The gain shift of 17 leaves the
        // result at a quarter of full scale (32767 * 32767 >> 17 = 8191), which the open filter
        // path multiplies by 4 again.
        const int32_t a = samples[at], b = samples[at + 1];
        int32_t x = a + ((b - a) * part >> 13);
        x = int32_t(gain * x >> 17);
        const int64_t f = int64_t(part) + (looped ? loopIncrement : increment);
        int64_t pos = at + (f >> 13);
        part = int32_t(f & 8191);
        if (pos >= end) {
            if (loop) {
                looped = true;
                const int64_t length = end - loopStart;
                // The remainder handles a step longer than the loop: with a loop from 100 to 110,
                // position 125 continues at 100 + 15 % 10 = 105. A loop of length 0 stays on its
                // start.
                pos = length > 0 ? loopStart + (pos - end) % length : loopStart;
            } else {
                finished = true;
                pos = end - 1 < at ? at : end - 1;
            }
        }
        at = int32_t(pos);
        return x;
    }
    // One sample: the ramps step, the sample is read and the position moves, the filter and
    // the gains apply; true when a one-shot zone has ended (the voice is then freed).
    bool Next(int64_t& left, int64_t& right) noexcept {
        pcmGain.Advance();
        cutoff.Advance();
        resonance.Advance();
        amplitude.Advance();
        leftGain.Advance();
        rightGain.Advance();
        bool finished = false;
        const int32_t x = Read(pcmGain.value, position, fraction, loopReached, finished);
        FornelTG::Ladder(x, cutoff.value, resonance.value, s1, s2, s3, s4);
        const int64_t y = int64_t(amplitude.value) * s4 >> 15;
        left += y * leftGain.value >> 16;
        right += y * rightGain.value >> 16;
        return finished;
    }
    // Whether every ramp is at its target, where Advance leaves it.
    bool Settled() const noexcept {
        return pcmGain.value == pcmGain.target && cutoff.value == cutoff.target &&
               resonance.value == resonance.target && amplitude.value == amplitude.target &&
               leftGain.value == leftGain.target && rightGain.value == rightGain.target;
    }
    // Next over `frames` samples of a settled voice (the filter open when kOpen), its sums
    // added to left[i] and right[i]: the sample at which a one-shot zone ends, or `frames`.
    template <bool kOpen> int RunSettled(int frames, int64_t* left, int64_t* right) noexcept {
        const int64_t gain = pcmGain.value, level = amplitude.value, toLeft = leftGain.value,
                      toRight = rightGain.value;
        const int32_t k = kOpen ? 0 : cutoff.value, r = kOpen ? 0 : resonance.value;
        int32_t at = position, part = fraction, t1 = s1, t2 = s2, t3 = s3, t4 = s4;
        bool looped = loopReached;
        // 16-bit samples at a gain of at most 32767 give inputs of -8192 to 8191.
        const bool quiet = gain >= 0 && gain <= 32767;
        int i = 0;
        for (; i < frames; ++i) {
            bool finished = false;
            const int32_t x = Read(gain, at, part, looped, finished);
            if (kOpen && quiet) {
                // The open stages of Ladder on an input within +-8192: only the last can clip.
                t1 = x;
                t2 = 2 * x;
                t3 = t4 = sat(4 * int64_t(x));
            } else {
                FornelTG::Ladder(x, k, r, t1, t2, t3, t4);
            }
            const int64_t y = level * t4 >> 15;
            left[i] += y * toLeft >> 16;
            right[i] += y * toRight >> 16;
            if (finished)
                break;
        }
        position = at, fraction = part, loopReached = looped;
        s1 = t1, s2 = t2, s3 = t3, s4 = t4;
        return i;
    }
};

// Whether an LFO record's waveform draws from the generator's random numbers as it runs.
bool drawsRandom(const uint8_t* rec) noexcept {
    // Waveforms from 15 up draw as they run; waveform 2 draws once, for its start phase, and
    // doesn't count here.
    return std::min(rec[0] & 0x1F, 20) >= 15;
}

} // namespace

void FornelTG::Render(int32_t& left, int32_t& right) noexcept {
    int64_t sumL = 0, sumR = 0;
    for (Voice& v : voices_) {
        if (v.state != 1)
            continue;
        VoiceSample sample(v);
        const bool finished = sample.Next(sumL, sumR);
        sample.StoreTo(v);
        if (finished)
            FreeVoice(v);
    }
    left = sat(sumL);
    right = sat(sumR);
}

// Voices can render one after another only if none depends on what another does on the same frame.
// A starting voice may copy another's LFO state or draw a random number, and random LFOs share one
// generator, so leaving frame order would change the sound. Fading voices are excluded because
// RunVoice has no fade step.
bool FornelTG::RunsVoiceByVoice() const noexcept {
    for (const Voice& v : voices_) {
        if (v.state < 0)
            continue;
        // An armed voice that waits for its key's release does nothing until then.
        if (v.state == 0 ? v.countdown != kNever
                         : v.fade > 0 || drawsRandom(v.osc.data() + 13) || drawsRandom(v.osc.data() + 23))
            return false;
    }
    return true;
}

// Renders one voice over a part of the run, with the control update before the sample as in the
// frame-by-frame path. runSample_ and runPhase_ are set before calls that may free the voice,
// since FreeVoice records them for sorting.
void FornelTG::RunVoice(Voice& v, int from, int frames) noexcept {
    VoiceSample sample(v);
    for (int i = from; i < frames;) {
        // UpdateVoice's step for a sounding voice without a fade.
        if (--v.control <= 0) {
            v.control = kControlPeriod;
            sample.StoreTo(v);
            runSample_ = i;
            runPhase_ = 0;
            ControlUpdate(v);
            if (v.state != 1)
                return;
            sample = VoiceSample(v);
        }
        // With the ramps at their targets the samples up to the next control update render
        // without them.
        if (sample.Settled()) {
            const int piece = std::min(frames - i, v.control);
            // The loop head has counted one frame already, so piece - 1 remain: with control at
            // 10, up to 10 frames render, control becomes 1 and the next pass reaches 0 and
            // updates.
            v.control -= piece - 1;
            const bool open = sample.cutoff.value == 0 && sample.resonance.value == 0;
            const int done =
                open ? sample.RunSettled<true>(piece, &runLeft_[size_t(i)], &runRight_[size_t(i)])
                     : sample.RunSettled<false>(piece, &runLeft_[size_t(i)], &runRight_[size_t(i)]);
            if (done < piece) {
                sample.StoreTo(v);
                runSample_ = i + done;
                runPhase_ = 1;
                FreeVoice(v);
                return;
            }
            i += piece;
            continue;
        }
        if (sample.Next(runLeft_[size_t(i)], runRight_[size_t(i)])) {
            sample.StoreTo(v);
            runSample_ = i;
            runPhase_ = 1;
            FreeVoice(v);
            return;
        }
        ++i;
    }
    sample.StoreTo(v);
}

#if defined(__x86_64__)

namespace {

using I8 = int32_t __attribute__((vector_size(32)));

// Eight settled voices with the filter open and their products within 32 bits (see
// GroupSamples), each for its own number of samples from the run's start: RunSettled<true>
// lane by lane, the sums of the lanes added to each sample's.
struct VoiceGroup {
    const int16_t* samples[8];
    I8 at, part, step, gain, level, toLeft, toRight, begin, end, lastX;
};

// The group's samples `first` to `last`, each lane's from its begin to its end (lanes without
// a voice have no gain and no step, so they add nothing); the lanes all run from `whole` to
// `wholeEnd`. The sums go to `sums`, eight per sample: left in 0, 1, 4 and 5, right in 2, 3,
// 6 and 7.
__attribute__((target("avx2"))) void runGroup(VoiceGroup& g, int first, int whole, int wholeEnd, int last,
                                              int32_t (*sums)[8]) noexcept {
    I8 at = g.at, part = g.part, lastX = g.lastX;
    const I8 step = g.step, gain = g.gain, level = g.level, toLeft = g.toLeft, toRight = g.toRight,
             begin = g.begin, end = g.end;
    const I8 low = I8{} - 32767, high = I8{} + 32767;
    auto sample = [&](int i, auto masked) __attribute__((target("avx2"), always_inline)) {
        alignas(32) int32_t where[8];
        std::memcpy(where, &at, sizeof where);
        auto word = [&](int k) {
            int32_t v;
            std::memcpy(&v, g.samples[k] + where[k], sizeof v);
            return v;
        };
        const I8 w = {word(0), word(1), word(2), word(3), word(4), word(5), word(6), word(7)};
        // Little-endian: the sample at the position in the low half, the next in the high.
        const I8 a = (w << 16) >> 16, b = w >> 16;
        I8 x = a + (((b - a) * part) >> 13);
        x = (gain * x) >> 17;
        I8 s4 = x * 4;
        s4 = s4 < low ? low : s4;
        s4 = s4 > high ? high : s4;
        const I8 y = (level * s4) >> 15;
        I8 l = (y * toLeft) >> 16, r = (y * toRight) >> 16;
        const I8 f = part + step;
        if constexpr (decltype(masked)::value) {
            // Comparisons give all ones or all zeros per lane, so the mask removes the sums of
            // lanes outside their range and freezes their position and last input.
            const I8 active = (I8{} + i >= begin) & (I8{} + i < end);
            l &= active, r &= active;
            lastX = active ? x : lastX;
            at = active ? at + (f >> 13) : at;
            part = active ? (f & 8191) : part;
        } else {
            lastX = x;
            at += f >> 13;
            part = f & 8191;
        }
        I8 sum;
        std::memcpy(&sum, sums[i], sizeof sum);
        // The horizontal add pairs neighbours within each 128-bit half, which is why left and
        // right sums alternate in twos.
        sum += reinterpret_cast<I8>(
            _mm256_hadd_epi32(reinterpret_cast<__m256i>(l), reinterpret_cast<__m256i>(r)));
        std::memcpy(sums[i], &sum, sizeof sum);
    };
    for (int i = first; i < whole; ++i)
        sample(i, std::true_type{});
    for (int i = whole; i < wholeEnd; ++i)
        sample(i, std::false_type{});
    for (int i = std::max(whole, wholeEnd); i < last; ++i)
        sample(i, std::true_type{});
    g.at = at, g.part = part, g.lastX = lastX;
}

} // namespace

int FornelTG::GroupSamples(const Voice& v, int frames) const noexcept {
    // `frames`: the samples left in the run from where the voice is.
    auto settled = [](const Ramp& r) { return r.value == r.target; };
    if (!settled(v.pcmGain) || !settled(v.cutoff) || !settled(v.resonance) || !settled(v.amplitude) ||
        !settled(v.leftGain) || !settled(v.rightGain) || v.cutoff.value != 0 || v.resonance.value != 0 ||
        v.control <= 1 || !v.samples)
        return 0;
    // Every product of RunSettled<true> within 32 bits: 16-bit samples, the interpolation's
    // fraction below 2^13, gains and levels within 0 to 32767.
    for (const int32_t g : {v.pcmGain.value, v.amplitude.value, v.leftGain.value, v.rightGain.value})
        if (g < 0 || g > 32767)
            return 0;
    const int32_t step = v.loopReached ? v.loopIncrement : v.increment;
    // The distance to the end in 1/8192 samples. Ten samples away at a step of 8192, (81920 - 1) /
    // 8192 = 9 samples can run with the position still below `end`, so a group doesn't have to
    // wrap or stop a voice.
    const int64_t room = int64_t(v.end) * 8192 - (int64_t(v.position) * 8192 + v.fraction);
    if (step <= 0 || room <= 0 || v.position < 0)
        return 0;
    // Up to the sample before the control update and while the position stays below the end.
    return int(std::min<int64_t>({int64_t(frames), int64_t(v.control) - 1, (room - 1) / step}));
}

void FornelTG::RunGroups(int frames, int* from) noexcept {
    constexpr int kShortest = 16;
    int lanes[8], length[kVoices] = {};
    int count = 0;
    auto flush = [&] {
        VoiceGroup g{};
        // Unused lanes still read two samples from their pointer, so they need a valid one; their
        // gain and step of 0 leave the sums and position alone.
        static const int16_t kSilence[2] = {};
        int first = frames, last = 0, whole = 0, wholeEnd = frames;
        for (int k = 0; k < 8; ++k) {
            g.samples[k] = kSilence;
            if (k >= count)
                continue;
            const Voice& v = voices_[size_t(lanes[k])];
            g.samples[k] = v.samples;
            g.at[k] = v.position, g.part[k] = v.fraction;
            g.step[k] = v.loopReached ? v.loopIncrement : v.increment;
            g.gain[k] = v.pcmGain.value, g.level[k] = v.amplitude.value;
            g.toLeft[k] = v.leftGain.value, g.toRight[k] = v.rightGain.value;
            g.begin[k] = from[lanes[k]];
            g.end[k] = from[lanes[k]] + length[lanes[k]];
            first = std::min(first, g.begin[k]);
            last = std::max(last, g.end[k]);
            whole = std::max(whole, g.begin[k]);
            wholeEnd = std::min(wholeEnd, g.end[k]);
        }
        wholeEnd = std::max(wholeEnd, whole);
        runGroup(g, first, whole, wholeEnd, last, groupSums_);
        groupSummed_ = std::max(groupSummed_, last);
        for (int k = 0; k < count; ++k) {
            Voice& v = voices_[size_t(lanes[k])];
            v.position = g.at[k], v.fraction = g.part[k];
            const int32_t x = g.lastX[k];
            // Rebuilds the filter state RunSettled<true> would leave after the last input, so
            // either path can carry on from here.
            v.s1 = x, v.s2 = 2 * x, v.s3 = v.s4 = sat(4 * int64_t(x));
            v.control -= length[lanes[k]];
            from[lanes[k]] += length[lanes[k]];
        }
        count = 0;
    };
    for (int i = 0; i < kVoices; ++i) {
        if (voices_[size_t(i)].state != 1)
            continue;
        const int n = GroupSamples(voices_[size_t(i)], frames - from[i]);
        if (n < kShortest)
            continue;
        length[i] = n;
        lanes[count++] = i;
        if (count == 8)
            flush();
    }
    if (count > 0)
        flush();
}

#endif

// Renders a run during which no event is due and RunsVoiceByVoice holds. Voices add their
// stretches to wide sums, and limiting to 16 bits comes last, on the complete mix, as in Render.
void FornelTG::RenderRun(float* const* outputs, int start, int end) noexcept {
    const int frames = end - start;
    std::fill_n(runLeft_.begin(), frames, 0);
    std::fill_n(runRight_.begin(), frames, 0);
    deferFrees_ = true;
    deferredCount_ = 0;
    std::array<int, kVoices> from{};
#if defined(__x86_64__)
    // Groups of eight up to each voice's control update, the update's sample on its own,
    // and again, twice; each voice then renders the rest on its own.
    if (avx2_)
        for (int round = 0; round < 3; ++round) {
            RunGroups(frames, from.data());
            if (round == 2)
                break;
            for (int i = 0; i < kVoices; ++i)
                if (voices_[size_t(i)].state == 1 && from[size_t(i)] < frames) {
                    // This one frame holds the control update or a sample GroupSamples turned
                    // down, such as a loop wrap; after it the voice may qualify for another group.
                    RunVoice(voices_[size_t(i)], from[size_t(i)], from[size_t(i)] + 1);
                    ++from[size_t(i)];
                }
        }
#endif
    for (int i = 0; i < kVoices; ++i)
        if (voices_[size_t(i)].state == 1)
            RunVoice(voices_[size_t(i)], from[size_t(i)], frames);
    deferFrees_ = false;
    // The freed voices join the free list in the order sample by sample rendering frees
    // them: by sample, the control updates' before the renders', then by voice.
    auto before = [](const DeferredFree& a, const DeferredFree& b) {
        return a.sample != b.sample ? a.sample < b.sample
               : a.phase != b.phase ? a.phase < b.phase
                                    : a.voice < b.voice;
    };
    std::sort(deferred_.begin(), deferred_.begin() + deferredCount_, before);
    for (int i = 0; i < deferredCount_; ++i) {
        freeList_[size_t((freeHead_ + freeCount_) % kVoices)] = deferred_[size_t(i)].voice;
        ++freeCount_;
    }
    // The groups' sums join the voices' own: each voice's sum fits 16 bits, so 64 of them
    // add up exactly in 32.
    for (int i = 0; i < groupSummed_; ++i) {
        int32_t* s = groupSums_[i];
        runLeft_[size_t(i)] += int64_t(s[0]) + s[1] + s[4] + s[5];
        runRight_[size_t(i)] += int64_t(s[2]) + s[3] + s[6] + s[7];
        std::fill_n(s, 8, 0);
    }
    groupSummed_ = 0;
    for (int i = 0; i < frames; ++i) {
        outputs[0][start + i] = float(sat(runLeft_[size_t(i)])) * (1.0f / 32768.0f);
        outputs[1][start + i] = float(sat(runRight_[size_t(i)])) * (1.0f / 32768.0f);
    }
}

void FornelTG::Process(float* const* outputs, int channels, int frames) noexcept {
    if (!outputs || channels < 2)
        return;
    for (int t = 0; t < frames; ++t) {
        // Event times count frames from the block's start. Events due now are applied before the
        // frame renders, and the next event bounds how far ahead silence or a run may go; the
        // lower limit of t + 1 guarantees progress.
        DecodeEvents(t, false);
        const int next =
            eventCount_ > 0 ? std::clamp(int(events_[size_t(eventRead_)].time), t + 1, frames) : frames;
        // With every voice free the frames up to the next event are silence.
        if (std::none_of(voices_.begin(), voices_.end(), [](const Voice& v) { return v.state >= 0; })) {
            for (int c = 0; c < 2; ++c)
                std::fill(outputs[c] + t, outputs[c] + next, 0.0f);
            t = next - 1;
            continue;
        }
        // Up to the next event, voices that only sound (none starting, fading or drawing
        // random numbers) render one after the other, each over the whole run.
        if (RunsVoiceByVoice()) {
            const int end = std::min(next, t + kRun);
            RenderRun(outputs, t, end);
            t = end - 1;
            continue;
        }
        for (Voice& v : voices_)
            if (v.state >= 0)
                UpdateVoice(v);
        int32_t left = 0, right = 0;
        Render(left, right);
        outputs[0][t] = float(left) * (1.0f / 32768.0f);
        outputs[1][t] = float(right) * (1.0f / 32768.0f);
    }
    // What is timed at or beyond the block's end is applied now and heard from the next block on.
    // This also leaves the ring empty.
    DecodeEvents(frames, true);
}

void FornelTG::PostProcessReplacing(const float* const* inputs, float* const* outputs, int frames) noexcept {
    // The gain starts at the master volume on the first block and then ramps, counted in
    // frames, so the output does not depend on the host's block size.
    if (firstBlock_) {
        output_.gain = output_.target = masterVolume;
        firstBlock_ = false;
    }
    output_.Process(inputs, outputs, frames, masterVolume);
}

} // namespace velmar::sorvik::plugin::fornel
