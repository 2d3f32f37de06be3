// Tone generator frame: construction, tables, MIDI intake and decoding, the render loop and
// its clocks, the joystick axes, voice queries and the shared PCM bank.
#include "BrenikTG.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <new>

#include "BrenikParameter.h"
#include "foundation/Bundle.h"

// Counts live tone generators: the constructor adds one and the destructor takes it off.
std::atomic<int> BrenikTG::brenikInstNum{0};
// Static like the PCM reader, so marking a bank available in one tone generator makes it available
// to every other one in the process.
std::array<std::atomic<bool>, 4> BrenikTG::bankAvailable_{};

namespace {

float regulate127(int v) noexcept { return velmar::breniklib::CParameter::RegulateFromInt(v, 128, 0); }

} // namespace

Clarent::FeldaneSampleBankReader& BrenikTG::BankReader() {
    // Made by the first tone generator and kept for the life of the process.
    static Clarent::FeldaneSampleBankReader reader(false, false);
    return reader;
}

// A null host is replaced by the object's own nullHost_, so the later host_ calls need no null
// test. The blocks have to exist before applyVoiceCount_ at the end, because that runs Setup over
// all of them.
BrenikTG::BrenikTG(BrenikTGHost* host) : host_(host ? host : &nullHost_) {
    ++brenikInstNum;
    for (auto& block : blocks_) {
        block = new VOICE_PARAM;
        std::memset(static_cast<void*>(block), 0, sizeof(VOICE_PARAM));
    }
    // All blocks share the same four output cells. Setup clears a block wholesale and has to put
    // these pointers back.
    for (auto* block : blocks_)
        for (int k = 0; k < 4; ++k) block->out[k] = &out_[k];
    (void)BankReader();

    // Entry 140 is ratio 1, so 128 gives 0.5 and 152 gives 2.
    for (int k = 0; k <= 176; ++k) semitoneTable_[size_t(k)] = std::pow(2.0, (k - 140) / 12.0);
    semitoneTable_[176] = 8.0;
    // 128 steps divide one semitone: k = 64 is half a semitone, 2^(1/24), and the step after 127
    // would be the next semitone.
    for (int k = 0; k < 128; ++k) fineTable_[size_t(k)] = std::pow(2.0, k / 1536.0);
    // 64 is the middle of the 0..127 range and the same resting value that setAxisDestination_
    // restores.
    for (auto& slot : modSlots_) slot.store(64);

    // The one entry is reused, so those for 9 and 10 keep the type, a and b set for 8. Numbers
    // 7..10 are the slots convertModMatrixIndex returns for destinations 3 and 4.
    BrenikMacro::Entry e;
    e.destination[0] = 7, e.type = 3, e.a = 1.0f, e.b = 0.0f;
    macro_.AddEntry(3, e);
    e.destination[0] = 8, e.type = 0, e.a = 0.0f, e.b = 1.0f;
    macro_.AddEntry(3, e);
    e.destination[0] = 9;
    macro_.AddEntry(4, e);
    e.destination[0] = 10;
    macro_.AddEntry(4, e);

    sampleRate_ = host_->GetSampleRate();
    ResetMIDIEvents();
    applyVoiceCount_(32);
}

BrenikTG::~BrenikTG() {
    // Gives back the samples this instance pushed into the shared reader; the reader itself stays
    // for the other instances.
    DeleteFeldaneWaveData();
    for (auto*& block : blocks_) delete block, block = nullptr;
    --brenikInstNum;
}

// Cutoff as a fraction of the sample rate, 768 steps to the octave: index 4416 gives 0.01023 and
// 5184 twice that. The limit of 0.5 is half the sample rate; index 8191 reaches only about 0.309.
double BrenikTG::FilterFrequency(int i) noexcept { return std::min(0.010233152480352493 * std::pow(2.0, (i - 4416) / 768.0), 0.5); }

// Pole of a one-pole low-pass whose half-power point lies at c. That condition gives e*e - b*e + 1
// = 0, and the smaller root is taken because it lies inside the unit circle. For c = 0.25, b is 4
// and the pole 2 - sqrt(3) = 0.268; the lower limit is the value at c = 0.5.
double BrenikTG::FilterPole(double c) noexcept {
    const double b = 4.0 - 2.0 * std::cos(2.0 * 3.14159265358979323846 * c);
    return std::max(-0.5 * (std::sqrt(b * b - 4.0) - b), 0.17157399654388428);
}

// The first call computes all 8192 entries and later calls just return them. The static's
// initialisation is thread-safe, but a thread arriving during it waits for the whole loop.
const BrenikTG::FilterTable& BrenikTG::SharedFilterTable() {
    static const FilterTable table = [] {
        FilterTable t{};
        const double pi = 3.14159265358979323846;
        for (int i = 0; i < 8192; ++i) {
            const double c = FilterFrequency(i);
            const double w = 2.0 * pi * c;
            const double e = FilterPole(c);
            t.coefficient[size_t(i)] = float(e);
            const double R = 1 - 4 * e * std::cos(w) + 6 * e * e * std::cos(2 * w) - 4 * e * e * e * std::cos(3 * w) + e * e * e * e * std::cos(4 * w);
            const double I = 4 * e * std::sin(w) - 6 * e * e * std::sin(2 * w) + 4 * e * e * e * std::sin(3 * w) - e * e * e * e * std::sin(4 * w);
            // Gives the four stages unity gain at zero frequency, where the denominator is also (1
            // - e)^4.
            const double g = std::pow(1 - e, 4);
            // Phase of the four stages together with one extra sample of delay; the delay is what
            // mixes sin(w) and cos(w) into both arguments.
            const double phi = std::atan2(-g * (R * std::sin(w) + I * std::cos(w)), g * (R * std::cos(w) - I * std::sin(w)));
            const double tn = std::tan(phi + pi / 2) * std::sin(w);
            // One root of the quadratic (cos w - tn) x^2 - 2x + (tn + cos w) = 0, so the entry
            // depends on the cutoff alone.
            t.resonance[size_t(i)] = float((2 - std::sqrt(4 + 4 * (tn - std::cos(w)) * (tn + std::cos(w)))) / (-2 * (tn - std::cos(w))));
        }
        return t;
    }();
    return table;
}

namespace {

// An oscillator EQ section at pass-through: coefficients 1, 0, 0, 1, 0, 0, 1, state 0.
void passThrough(float (&coef)[7][4], float (&state)[10][4], int lane) noexcept {
    static constexpr float kPass[7] = {1, 0, 0, 1, 0, 0, 1};
    for (int k = 0; k < 7; ++k) coef[k][lane & 3] = kPass[k];
    for (int k = 0; k < 10; ++k) state[k][lane & 3] = 0.0f;
}

} // namespace

void BrenikTG::InitializeVoiceOsc1FeldaneEQs(VOICE_PARAM* block, int lane) noexcept { passThrough(block->eq1Coef, block->eq1State, lane); }
void BrenikTG::InitializeVoiceOsc2FeldaneEQs(VOICE_PARAM* block, int lane) noexcept { passThrough(block->eq2Coef, block->eq2State, lane); }

// Returns every block to its idle state, including those beyond the current voice count. Whatever
// was sounding is cut off, since the lane masks are cleared with the rest.
void BrenikTG::Setup() noexcept {
    for (auto* b : blocks_) {
        float* outs[4];
        // The output pointers are the one part of a block that must survive the clear, so they are
        // saved around it.
        std::memcpy(outs, b->out, sizeof outs);
        std::memset(static_cast<void*>(b), 0, sizeof(VOICE_PARAM));
        std::memcpy(b->out, outs, sizeof outs);
        for (int l = 0; l < 4; ++l) {
            for (int k = 0; k < 2; ++k) {
                // Unrouted modulation inputs point at the lane's own zero cell, so reading them
                // gives 0 without a null test.
                b->srcLfoRate[k][l] = b->srcLfoAmt[k][l] = b->srcPitch[k][l] = b->srcFilter[k][l] = &b->zero[l];
                b->srcAmp[k][l] = b->srcMixX[k][l] = b->srcMixY[k][l] = &b->zero[l];
                b->layer[k].block[l] = -1;
                // Position, loop start and end all get the same value, so an idle layer has a loop
                // of no length at kSilentLoop.
                b->layer[k].pos[l] = b->layer[k].loopStart[l] = b->layer[k].end[l] = int32_t(kSilentLoop);
            }
            b->srcWave[l] = &b->zero[l];
            b->mixStage[l] = -1;
            b->mixGain[l] = 1.0f;
            b->mixP[l] = b->mixT[l] = 1.0f;
            for (int s = 0; s < 4; ++s) b->sibling[s][l] = -1;
            InitializeVoiceOsc1FeldaneEQs(b, l);
            InitializeVoiceOsc2FeldaneEQs(b, l);
        }
    }
    random_ = 21845;
    // Empties the event ring, so MIDI queued before a voice-count change is lost with the voices.
    readIndex_ = writeIndex_ = eventCount_ = 0;
}

void BrenikTG::SetTempo(double tempo) noexcept {
    // A tempo outside 0..400, or one that is not a number, leaves the previous tempo in force.
    if (tempo >= 0.0 && tempo <= 400.0) tempo_ = tempo;
}

void BrenikTG::SetVoiceNum(int n) noexcept {
    // Just records the wish. ProcessReplacing compares it with currentVoices_ at the start of its
    // next call and rebuilds the lists there, so they do not change under a running render.
    requestedVoices_.store(n < 0 ? 1 : n > kMaxVoices ? kMaxVoices : n, std::memory_order_release);
}

void BrenikTG::applyVoiceCount_(int n) noexcept {
    currentVoices_ = n;
    // Four voices share a block, rounded up: 30 voices need 8 blocks, the last one half used.
    blockCount_ = (n + 3) / 4;
    ResetVoiceList();
    ResetPartDelayList();
    ResetVoiceDelayList();
    Setup();
}

// Rebuilds the voices on the calling thread, so it must not overlap ProcessReplacing, which works
// on the same lists and blocks. A count outside 1..kMaxVoices is ignored.
void BrenikTG::SetVoiceNumImmediately(int n) noexcept {
    if (n < 1 || n > kMaxVoices) return;
    // Without this store the next ProcessReplacing would see a different requested count and
    // switch back to it.
    requestedVoices_.store(n, std::memory_order_release);
    applyVoiceCount_(n);
}

void BrenikTG::SetMasterTuning(float hz) noexcept {
    if (hz < 420.0f || hz > 460.0f) return;
    masterTuning_ = hz;
    // The factor is 1/440, so 440 Hz gives 1 and 442 Hz about 1.0045.
    tuningRatio_ = hz * 0.0022727272f;
}

void BrenikTG::SetMuteState(int editedPart, uint32_t partMute, uint32_t oscMute, bool muteOverride) noexcept {
    editedPart_ = editedPart, partMute_ = partMute, oscMute_ = oscMute, muteOverride_ = muteOverride;
}

// --- joystick and modulation table ---

int BrenikTG::convertModMatrixIndex(int destination, int slots[2]) noexcept {
    static constexpr int kSingle[9] = {0, 1, 2, -1, -1, 3, 4, 5, 6};
    if (destination == 3) return slots[0] = 7, slots[1] = 8, 2;
    if (destination == 4) return slots[0] = 9, slots[1] = 10, 2;
    if (destination < 0 || destination > 8) return 0;
    slots[0] = kSingle[destination];
    return 1;
}

void BrenikTG::updateModMatrix(int value, int destination) noexcept {
    int slots[2];
    const int count = convertModMatrixIndex(destination, slots);
    if (count == 1) {
        // Destination 2 runs backwards: joystick 0 stores 127 and 127 stores 0.
        modSlots_[size_t(slots[0])].store(destination == 2 ? (127 - value) & 0x7F : value, std::memory_order_relaxed);
    } else if (count == 2) {
        // The macro takes the position as 0..1 (the factor is 1/127), and its two results are read
        // back with a scale of 127.
        macro_.process(float(value * 0.007874015748031496), destination);
        for (int k = 0; k < 2; ++k) modSlots_[size_t(slots[k])].store(int(macro_.getValue(destination, k, 127.0f)), std::memory_order_relaxed);
    }
}

// The position is stored even when the axis drives nothing, so that setAxisDestination_ can apply
// it to a destination chosen later. Values outside 0..127 are ignored.
void BrenikTG::SetJoyStickValue(bool xAxis, int value, int) noexcept {
    if (value > 127 || value < 0) return;
    (xAxis ? joyX_ : joyY_).store(value, std::memory_order_relaxed);
    updateModMatrix(value, (xAxis ? xDest_ : yDest_).load(std::memory_order_relaxed));
    fxMod_(xAxis ? 13 : 14, regulate127(value), 0);
}

namespace {

// Slots an axis's destination drives, for keeping them when the other axis moves away.
bool drivenBy(int slot, int destination) noexcept {
    // A destination above 10 drives no slot, so nothing is kept for it.
    if (destination > 10) return false;
    int slots[2];
    const int n = BrenikTG::convertModMatrixIndex(destination, slots);
    for (int k = 0; k < n; ++k)
        if (slots[k] == slot) return true;
    // Destinations 9 and 10 have no entry in convertModMatrixIndex; for them the slot with the
    // same number counts as driven.
    return n == 0 ? slot == destination : slot == destination && destination <= 2;
}

} // namespace

void BrenikTG::setAxisDestination_(bool xAxis, int d) noexcept {
    std::atomic<int>& dest = xAxis ? xDest_ : yDest_;
    if (d == dest.load()) return;
    const int other = (xAxis ? yDest_ : xDest_).load();
    // Slots the other axis does not drive go back to centre, so the old destination does not keep
    // its last value. With X moving from 0 to 5 while Y is on 3, slots 7 and 8 survive, slot 0
    // returns to 64 and slot 3 then takes X's position.
    for (int s = 0; s < 11; ++s)
        if (!drivenBy(s, other)) modSlots_[size_t(s)].store(64);
    dest.store(d);
    updateModMatrix((xAxis ? joyX_ : joyY_).load(), d);
}

void BrenikTG::setXAxisModDestination(int d) noexcept { setAxisDestination_(true, d); }
void BrenikTG::setYAxisModDestination(int d) noexcept { setAxisDestination_(false, d); }

// The pointer stays valid as long as the tone generator lives, because Setup clears blocks in
// place. An unknown type yields the lane's zero cell rather than null.
int32_t* BrenikTG::getModSrc(int voice, int type) noexcept {
    VOICE_PARAM& b = blockOf(voice & 255);
    const int l = voice & 3;
    if (type < 0 || type >= kModSources) return &b.zero[l];
    return &b.modSrc[type][l];
}

// --- MIDI intake ---

void BrenikTG::queueEvent_(int channel, int type, int d1, int d2, int d3, int offset) noexcept {
    // When the ring is full the new event is dropped and counted; those already queued keep their
    // place.
    if (eventCount_ >= kEventRingSize) {
        ++droppedEvents_;
        return;
    }
    Event& e = events_[size_t(writeIndex_)];
    e.channel = channel, e.countdown = offset, e.type = type;
    e.data[0] = d1, e.data[1] = d2, e.data[2] = d3;
    // The mask wraps correctly only while kEventRingSize is a power of two.
    writeIndex_ = (writeIndex_ + 1) & (kEventRingSize - 1);
    ++eventCount_;
}

// Returns the number of events queued, 0 for a data byte in the status position or a message that
// is filtered or dropped. Several controllers also act at once through fxMod_ or the host
// requests, ahead of the queued event.
int BrenikTG::MidiEvents(unsigned char status, unsigned char d1, unsigned char d2, int offset, int internal) noexcept {
    if (!(status & 0x80)) return 0;
    d1 &= 0x7F, d2 &= 0x7F;
    const int before = eventCount_;
    const int ch = status & 15;
    const bool accepted = channelAccepted_(ch);
    // Notes, channel-mode messages and clocks are queued without this test; DecodeEvents checks
    // the channel for all but the clock.
    const bool controllers = !filterControllers_ && accepted;
    switch (status & 0xF0) {
    case 0x90:
        queueEvent_(ch, 0, d1, d2, 0, offset);
        break;
    case 0x80:
        // Stored as a note-on of velocity 0, so one event type covers both; the release velocity
        // is discarded.
        queueEvent_(ch, 0, d1, 0, 0, offset);
        break;
    case 0xA0:
        if (!filterAftertouch_ && accepted) queueEvent_(ch, 1, d1, d2, 0, offset);
        break;
    case 0xB0: {
        const int cc = d1, v = d2;
        if (cc == 121) { queueEvent_(ch, 11, 0, 0, 0, offset); break; }
        if (cc == 120) { queueEvent_(ch, 10, 0, 0, 0, offset); break; }
        if (cc >= 123 && cc <= 127) { queueEvent_(ch, 12, 0, 0, 0, offset); break; }
        if (cc == 32) {
            if (!filterProgram_ && accepted) queueEvent_(ch, 8, v, 0, 0, offset);
            break;
        }
        // Set when a filter or the channel blocks a controller, which then skips the assignable
        // checks below. A controller that passes goes on to them, so one number can have its fixed
        // effect and drive an assignable source too.
        bool stop = false;
        switch (cc) {
        case 1:
            // The internal flag gets past the controller filter but not past the channel test.
            if ((internal || !filterControllers_) && accepted) {
                queueEvent_(ch, 2, v, 0, 0, offset);
                fxMod_(1, regulate127(v), offset);
            } else stop = true;
            break;
        case 4:
            if (controllers) queueEvent_(ch, 3, v, 0, 0, offset), fxMod_(9, regulate127(v), offset);
            else stop = true;
            break;
        case 6:
            if (!controllers) { stop = true; break; }
            if (nrpnMode_) {
                // Six groups of eight numbers, giving table indices 0..47 as msb * 8 + lsb.
                if (nrpnMsb_ <= 5 && nrpnLsb_ <= 7) {
                    queueEvent_(ch, 21, nrpnMsb_, nrpnLsb_, v, offset);
                    // The event updates nrpnTable_ at its own sample, while this copy waits for
                    // ApplyHostRequests to tell the host.
                    if (requests_.nrpnCount < HostRequests::kMaxNrpn) requests_.nrpn[size_t(requests_.nrpnCount++)] = {nrpnMsb_, nrpnLsb_, v};
                    else ++requests_.nrpnDropped;
                }
            } else if (rpnMsb_ == 0 && rpnLsb_ == 0) {
                queueEvent_(ch, 4, v, 0, 0, offset);
            }
            break;
        case 7: case 10: case 64:
            if (controllers) queueEvent_(ch, cc == 7 ? 5 : cc == 10 ? 6 : 9, v, 0, 0, offset);
            else stop = true;
            break;
        case 12:
            if (controllers) queueEvent_(ch, 7, v, 0, 0, offset), fxMod_(7, v >= 64 ? 1.0f : 0.0f, offset);
            else stop = true;
            break;
        case 98: case 99:
            // The latest selection wins: after 98 or 99 data entry goes to the NRPN, after 100 or
            // 101 to the RPN.
            if (controllers) nrpnMode_ = true, (cc == 98 ? nrpnLsb_ : nrpnMsb_) = v;
            else stop = true;
            break;
        case 100: case 101:
            if (controllers) nrpnMode_ = false, (cc == 100 ? rpnLsb_ : rpnMsb_) = v;
            else stop = true;
            break;
        default:
            break;
        }
        if (stop) break;
        // These four tests are independent, so a number given to two of them triggers both. A
        // blocked match ends the chain.
        if (cc == assignA_) {
            if (!controllers) break;
            queueEvent_(ch, 13, v, 0, 0, offset), fxMod_(10, regulate127(v), offset);
        }
        if (cc == assignB_) {
            if (!controllers) break;
            queueEvent_(ch, 14, v, 0, 0, offset), fxMod_(11, regulate127(v), offset);
        }
        if (cc == joyXCc_) {
            if (!((internal || !filterControllers_) && accepted)) break;
            queueEvent_(ch, 15, v, 0, 0, offset), fxMod_(13, regulate127(v), offset);
        }
        if (cc == joyYCc_) {
            if (!((internal || !filterControllers_) && accepted)) break;
            queueEvent_(ch, 16, v, 0, 0, offset), fxMod_(14, regulate127(v), offset);
        }
        break;
    }
    case 0xC0:
        if (!filterProgram_ && accepted) queueEvent_(ch, 17, d1, 0, 0, offset);
        break;
    case 0xD0:
        if (!filterAftertouch_ && accepted) queueEvent_(ch, 18, d1, 0, 0, offset), fxMod_(2, regulate127(d1), offset);
        break;
    case 0xE0:
        // Centres the 14-bit value: 8192 becomes 0 and the range is -8192..8191.
        if (accepted) queueEvent_(ch, 19, (d2 * 128 + d1) - 8192, 0, 0, offset);
        break;
    case 0xF0:
        if (status == 0xF8) queueEvent_(ch, 20, 0, 0, 0, offset);
        break;
    }
    return eventCount_ - before;
}

void BrenikTG::DecodeEvents(unsigned int i) noexcept {
    // Every pending event counts down once per sample, so each is due at its own offset.
    for (int k = 0, idx = readIndex_; k < eventCount_; ++k, idx = (idx + 1) & (kEventRingSize - 1)) --events_[size_t(idx)].countdown;
    // Only the oldest event is tested, so one queued later with a smaller offset waits behind it;
    // events should arrive in offset order. Offset 0 falls to -1 on the first countdown and is due
    // at once.
    while (eventCount_ > 0 && events_[size_t(readIndex_)].countdown < 0) {
        const Event e = events_[size_t(readIndex_)];
        readIndex_ = (readIndex_ + 1) & (kEventRingSize - 1);
        --eventCount_;
        // Must come before the channel test: a clock has no channel, but its status 0xF8 leaves an
        // 8 in that field.
        if (e.type == 20) {
            if (tempoSync_ && externalClockOn_) clockFlag_ = true;
            continue;
        }
        if (!channelAccepted_(e.channel)) continue;
        const int v = e.data[0];
        switch (e.type) {
        case 0:
            if (e.data[1] == 0) NoteOff(v, int(i));
            else NoteOn(v, e.data[1], int(i));
            break;
        case 1:
            polyAftertouch_[size_t(v & 127)] = uint8_t(e.data[1]);
            break;
        case 2:
        case 18:
            (e.type == 2 ? modWheel_ : aftertouch_) = v;
            // Wheel and aftertouch add up and stop at 1: 100 and 60 make 160, which is limited to
            // full scale.
            fxMod_(12, std::min(float(modWheel_ + aftertouch_) / 127.0f, 1.0f), int(i));
            break;
        case 3:
            foot_ = v;
            break;
        case 4:
            bendRange_ = std::min(v, 12);
            host_->SetPitchBendRange(bendRange_);
            break;
        case 5:
            volume_ = v;
            host_->SetMasterVolume(float(v) * 0.007874016f);
            break;
        case 6:
            pan_ = v;
            break;
        case 7:
            // Toggles only on the step from 63 or below to 64 or above, so repeated high values or
            // a release change nothing.
            if (lastCc12_ <= 63 && v >= 64) {
                footSwitch_ = !footSwitch_;
                host_->SetFxFootSwitch(footSwitch_, int(i));
                fxMod_(8, footSwitch_ ? 1.0f : 0.0f, int(i));
            }
            lastCc12_ = v;
            break;
        case 8:
            bank_ = v;
            // Wraps onto the four banks, so 5 selects bank 1. A later change before
            // ApplyHostRequests runs replaces this one.
            requests_.bank = v % 4;
            break;
        case 9: {
            const bool was = sustain_ != 0;
            sustain_ = v > 63 ? 127 : 0;
            // Held notes are let go only on the change from down to up; further pedal-up messages
            // do nothing.
            if (was && !sustain_) HoldOffNoteManager(), HoldOff(), NoteOnDelayHoldOff();
            break;
        }
        case 10:
            AllSoundOff();
            break;
        case 11:
            ResetAllControllers();
            break;
        case 12:
            AllNoteOff();
            break;
        case 13:
            // Maps 0..127 to a signed range by doubling and flipping the top bit: 0 gives -128, 64
            // gives 0 and 127 gives 126.
            assignAValue_ = bipolarA_ ? int(int8_t(uint8_t((2 * v) ^ 0x80))) : v;
            break;
        case 14:
            assignBValue_ = bipolarB_ ? int(int8_t(uint8_t((2 * v) ^ 0x80))) : v;
            break;
        case 17:
            program_ = v;
            // A bank holds 50 performances, so program 73 selects 23.
            requests_.program = v % 50;
            break;
        case 19: {
            const int bend = v >> 6;
            // The shift yields -128..127; the top step is raised to 128 so that a full bend up is
            // as large as a full bend down.
            pitchBend_ = bend == 127 ? 128 : bend;
            break;
        }
        case 21:
            nrpnTable_[size_t(e.data[0] * 8 + e.data[1])] = e.data[2];
            break;
        default:
            break;
        }
    }
}

// Passes on the bank, program and NRPN changes that the MIDI code collected. The collection has no
// lock, so this must not run at the same time as MidiEvents or ProcessReplacing.
void BrenikTG::ApplyHostRequests() {
    if (requests_.bank < 0 && requests_.program < 0 && requests_.nrpnCount == 0 && requests_.nrpnDropped == 0)
        return;
    HostRequests r = requests_;
    // Cleared before the host is called, so a request raised from inside one of those calls is
    // kept for next time.
    requests_ = HostRequests{};
    // The bank goes first, so the program index reaches the host when the bank change has already
    // been announced.
    if (r.bank >= 0) host_->SetBankIndex(r.bank);
    if (r.program >= 0) host_->SetProgramIndex(r.program);
    for (int k = 0; k < r.nrpnCount; ++k) host_->ReciveNRPNMessage(r.nrpn[size_t(k)][0], r.nrpn[size_t(k)][1], r.nrpn[size_t(k)][2]);
}

// --- render loop ---

void BrenikTG::ProcessReplacing(float**, float** outputs, int n) noexcept {
    if (n <= 0) return;
    // At most kSubBlock samples are rendered per call, so a caller with a longer buffer has to
    // split it.
    if (n > kSubBlock) n = kSubBlock;
    BankReader().ProcessCounter(n);
    sampleRate_ = host_->GetSampleRate();
    double ticksPerMinute = 0.0;
    if (!tempoSync_) {
        // Without tempo sync the clock runs at a fixed 2500 ticks a minute, which is 24 per beat
        // at about 104.17 BPM.
        effectiveTempo_ = 104.1666641, clockIncrement_ = 0.0013333333f, ticksPerMinute = 2499.9999384;
        clockFlag_ = false, samplesSinceClock_ = 0;
    } else if (!externalClockOn_) {
        effectiveTempo_ = tempo_, clockIncrement_ = float(tempo_ * 1.28e-05), ticksPerMinute = tempo_ * 24.0;
        clockFlag_ = false, samplesSinceClock_ = 0;
    }
    const int requested = requestedVoices_.load(std::memory_order_acquire);
    if (requested != currentVoices_) applyVoiceCount_(requested);
    // Only the buses the last call added to hold anything but zeros.
    for (int k = 0; k < kScopeBuses; ++k)
        if (scopeUsed_ >> k & 1)
            std::fill_n(scope_[k], kSubBlock, 0.0f);
    scopeUsed_ = 0;

    // The clock adds ticksPerMinute each sample and ticks on reaching zero, then steps back by
    // this amount. At 120 BPM and 48 kHz that is 2880 against 2880000, one tick every 1000
    // samples.
    const double minute = sampleRate_ * 60.0;
    // Control periods of 1, 14 and 42 ms, 48, 672 and 2016 samples at 48 kHz. Counters subtract
    // the period instead of restarting at 0, so fractions such as 44.1 samples do not drift.
    const float ms1 = float(sampleRate_ * 0.001), ms14 = float(sampleRate_ * 0.014), ms42 = float(sampleRate_ * 0.042);
    if (silent_()) {
        // Nothing allocated, queued or waiting to start: only the clocks run and the
        // effects' level source reads 0 at its times; every output sample is 0.
        for (int i = 0; i < n; ++i) {
            // These clocks must advance as in the full loop below, or a note after a silence would
            // meet them at a different phase.
            if (!(tempoSync_ && externalClockOn_)) {
                while (clock_ >= 0.0)
                    ++wsTicks_, clock_ -= minute;
                clock_ += ticksPerMinute;
            } else {
                ++samplesSinceClock_;
            }
            for (float& c : subCounter_)
                c += 1.0f;
            if (subCounter_[0] >= ms1)
                subCounter_[0] -= ms1;
            if (subCounter_[1] >= ms14)
                fxMod_(5, 0.0f, i), subCounter_[1] -= ms14;
            if (subCounter_[2] >= ms42)
                subCounter_[2] -= ms42;
        }
        for (int k = 0; k < 4; ++k)
            if (outputs && outputs[k])
                std::fill_n(outputs[k], n, 0.0f);
        out_[0] = out_[1] = out_[2] = out_[3] = 0.0f;
        float* buses[kScopeBuses];
        for (int k = 0; k < kScopeBuses; ++k)
            buses[k] = scope_[k];
        // Null until PrepareDrawBuffers has run; the acquire pairs with its release, so a non-null
        // pointer leads to a finished object.
        if (BrenikBufferManager* drawn = drawBuffers_.load(std::memory_order_acquire))
            drawn->CopyAudioDataToDrawBuffer(buses, unsigned(n));
        return;
    }
    // Each sample's control step runs where something is due; the samples up to the next
    // such step render together.
    float acc[4][kSubBlock];
    for (int i = 0; i < n;) {
        DecodeEvents(unsigned(i));
        if (!(tempoSync_ && externalClockOn_)) {
            while (clock_ >= 0.0) UpdateWaveSequence(), clock_ -= minute;
            clock_ += ticksPerMinute;
        } else if (clockFlag_) {
            clock_ = 0.0, clockFlag_ = false;
            // The increment is the reciprocal of the spacing between the last two clocks: 1000
            // samples give 0.001. With no samples counted it is 1, avoiding a division by zero.
            clockIncrement_ = samplesSinceClock_ > 0 ? 1.0f / float(samplesSinceClock_) : 1.0f;
            lastClockCount_ = samplesSinceClock_, samplesSinceClock_ = 0;
            UpdateWaveSequence();
        } else {
            ++samplesSinceClock_;
        }
        // The events and clock come before the envelopes and voices, so a control change due at
        // this sample is in place when they are updated.
        for (float& c : subCounter_) c += 1.0f;
        if (subCounter_[0] >= ms1) DelayOut(), subCounter_[0] -= ms1;
        UpdateEnvelope();
        if (subCounter_[1] >= ms14) UpdateFxDModSrcEnvelope(i), subCounter_[1] -= ms14;
        if (subCounter_[2] >= ms42) UpdateMixEnvelope(), subCounter_[2] -= ms42;
        UpdateVoice();
        VoiceDelayOut();
        const int run = 1 + quietSamples_(n - i - 1, ticksPerMinute, ms1, ms14, ms42);
        TG(i, run, acc);
        i += run;
    }
    for (int k = 0; k < 4; ++k)
        if (outputs && outputs[k]) std::memcpy(outputs[k], acc[k], sizeof(float) * size_t(n));
    // Buses no voice added to hold zeros.
    for (int k = 0; k < kScopeBuses; ++k)
        if (scopeUsed_ >> k & 1)
            for (float& v : scope_[k]) v *= 3.0517578125e-05f;
    float* buses[kScopeBuses];
    for (int k = 0; k < kScopeBuses; ++k) buses[k] = scope_[k];
    if (BrenikBufferManager* drawn = drawBuffers_.load(std::memory_order_acquire))
        drawn->CopyAudioDataToDrawBuffer(buses, unsigned(n));
}

void BrenikTG::PrepareDrawBuffers() {
    if (bufferManager_)
        return;
    bufferManager_ = std::make_unique<BrenikBufferManager>(32);
    // Published after construction, with release order, so the render thread cannot see a
    // half-built manager.
    drawBuffers_.store(bufferManager_.get(), std::memory_order_release);
}

// --- queries ---

bool BrenikTG::silent_() const noexcept {
    if (eventCount_ > 0 || delayed_.count > 0 || starts_.count > 0 || activeHead_ || clockFlag_)
        return false;
    for (int blk = 0; blk < blockCount_; ++blk)
        if (blocks_[size_t(blk)]->laneMask)
            return false;
    return true;
}

// A voice number splits into block and lane: voice 13 is lane 1 of block 3. The lane must be both
// in use and marked as sounding.
bool BrenikTG::VoiceSounding(int voice) const noexcept {
    const VOICE_PARAM& b = *blocks_[size_t((voice & 255) >> 2)];
    return (b.laneMask >> (voice & 3) & 1) && b.sounding[voice & 3];
}

bool BrenikTG::VoiceActive(int voice) const noexcept {
    for (const BRENIK_VOICE_LIST* e = activeHead_; e; e = e->next)
        if (e->voiceNumber == voice) return true;
    return false;
}

bool BrenikTG::VoicePending(int voice) const noexcept {
    for (const VoiceStart* s = starts_.head; s; s = s->next)
        if (s->entry && s->entry->voiceNumber == voice) return true;
    return false;
}

float BrenikTG::VoiceGain(int voice) const noexcept { return blocks_[size_t((voice & 255) >> 2)]->gainP[0][voice & 3]; }
float BrenikTG::VoiceAmpLevel(int voice) const noexcept { return blocks_[size_t((voice & 255) >> 2)]->ampP[voice & 3]; }
float BrenikTG::LayerIncrement(int voice, int layer) const noexcept { return blocks_[size_t((voice & 255) >> 2)]->layer[layer & 1].inc[voice & 3]; }
float BrenikTG::MixGain(int voice) const noexcept { return blocks_[size_t((voice & 255) >> 2)]->mixGain[voice & 3]; }

int BrenikTG::numberOfVoices(int part) const noexcept {
    int count = 0;
    for (int v = 0; v < currentVoices_; ++v)
        if (voiceList_[size_t(v)].part == part && VoiceSounding(v)) ++count;
    return count;
}

// Step of the k-th matching voice, counted from 0 in voice-number order; 0 when fewer voices
// match.
int BrenikTG::currentWaveSeqStep(int k, int part, int osc) const noexcept {
    for (int v = 0; v < currentVoices_; ++v) {
        const BRENIK_VOICE_LIST& e = voiceList_[size_t(v)];
        const VOICE_PARAM& b = *blocks_[size_t(v >> 2)];
        if (e.part != part || e.slot != osc || !(b.laneMask >> (v & 3) & 1)) continue;
        if (k-- == 0) return b.wsOrdinal[v & 3];
    }
    return 0;
}

void BrenikTG::currentWaveSeqSteps(int part, int osc, int* steps, int count) const noexcept {
    int k = 0;
    for (int v = 0; v < currentVoices_ && k < count; ++v) {
        const BRENIK_VOICE_LIST& e = voiceList_[size_t(v)];
        const VOICE_PARAM& b = *blocks_[size_t(v >> 2)];
        if (e.part == part && e.slot == osc && (b.laneMask >> (v & 3) & 1))
            steps[k++] = b.wsOrdinal[v & 3];
    }
    // Entries without a voice become 0, matching currentWaveSeqStep. The max keeps the range empty
    // when count is negative.
    std::fill(steps + k, steps + std::max(k, count), 0);
}

// --- banks and wave data ---

bool BrenikTG::getBankAvailability(int bank) noexcept {
    return bank >= 0 && bank <= 3 && bankAvailable_[size_t(bank)].load(std::memory_order_acquire);
}

void BrenikTG::setBankAvailability(int bank, bool available) noexcept {
    // Set this after the bank's data is ready: the release pairs with the acquire in
    // getBankAvailability. Other bank numbers are ignored.
    if (bank >= 0 && bank <= 3) bankAvailable_[size_t(bank)].store(available, std::memory_order_release);
}

// Wave numbers below 32 come before the PCM multisamples, so wave 32 is multisample 0.
int BrenikTG::GetFELDANEWaveNum() noexcept { return int(BankReader().multisampleCount()) + 32; }

std::string BrenikTG::GetApplicationResourcePath() {
    std::string path = fnd::Bundle::main().resourcePath();
    if (path.empty()) return {};
    std::error_code ec;
    // The error_code form reports failure without throwing; a failure gives an empty path, as a
    // missing bundle path does.
    const auto absolute = std::filesystem::absolute(path, ec);
    return ec ? std::string() : absolute.string();
}

bool BrenikTG::ReadFELDANEPCMBank(const std::string& path) {
    Clarent::FeldaneSampleBankReader& reader = BankReader();
    // The first loaded bank stays, so false can also mean that one was already there.
    if (reader.isLoaded()) return false;
    return reader.ReadBank(path);
}

int BrenikTG::LoadFeldaneMSWaveData(int bank, int wave) {
    // For other banks, or while bank 3 is unavailable, the result is just the availability as 0 or
    // 1; otherwise it is the wave count.
    if (bank != 3 || !getBankAvailability(3)) return getBankAvailability(bank);
    Clarent::FeldaneSampleBankReader& reader = BankReader();
    const int count = GetFELDANEWaveNum();
    // Too high a wave falls back to the last one: with 232 waves, 500 becomes 231 and so
    // multisample 199. Waves below 32 turn negative and load nothing.
    const int ms = std::min(wave, count - 1) - 32;
    const Clarent::feldane::MultisampleRecord* record = reader.multisample(size_t(ms < 0 ? 0 : ms));
    if (ms < 0 || !record) return count;
    bool firstTaken = false;
    for (int z = 0; z < record->ZoneCount(); ++z) {
        const Clarent::feldane::ZoneRecord* zone = reader.zone(size_t(record->FirstZone()) + size_t(z));
        if (!zone) break;
        // Flags one zone per multisample, the first whose top key is 60 or higher.
        const bool first = !firstTaken && zone->TopKey() > 59;
        firstTaken = firstTaken || first;
        reader.PushCurrentWave(zone->SampleIndex(), first);
        // One entry per push, repeats included, so DeleteFeldaneWaveData makes exactly one delete
        // call for each.
        loadedSamples_.push_back(zone->SampleIndex());
    }
    return count;
}

void BrenikTG::DeleteFeldaneWaveData() {
    Clarent::FeldaneSampleBankReader& reader = BankReader();
    while (!loadedSamples_.empty()) {
        reader.DeleteCurrentWave(loadedSamples_.front());
        loadedSamples_.pop_front();
    }
}

BrenikTG::ZoneChoice BrenikTG::FindZone(int wave, int key) noexcept {
    const Clarent::FeldaneSampleBankReader& reader = BankReader();
    const int ms = std::min(wave, GetFELDANEWaveNum() - 1) - 32;
    const Clarent::feldane::MultisampleRecord* record = ms >= 0 ? reader.multisample(size_t(ms)) : nullptr;
    if (!record) return {};
    for (int z = 0; z < record->ZoneCount(); ++z) {
        const Clarent::feldane::ZoneRecord* zone = reader.zone(size_t(record->FirstZone()) + size_t(z));
        if (!zone) break;
        // The first zone reaching up to the key wins, which relies on zones being stored by rising
        // top key. With tops 47, 59 and 127, key 59 takes the second and key 60 the third.
        if (zone->TopKey() < key) continue;
        const Clarent::feldane::SampleRecord* sample = reader.sample(zone->SampleIndex());
        return sample ? ZoneChoice{zone, sample} : ZoneChoice{};
    }
    return {};
}

BrenikTG::WaveformData BrenikTG::getFeldaneWaveformPtr(int bank, int wave, int key) const {
    WaveformData result;
    if (bank != 3 || !getBankAvailability(3) || wave < 32) return result;
    const ZoneChoice choice = FindZone(wave, key);
    if (!choice.zone) return result;
    // Tuning is in semitones around 48 kHz: 0 gives 48000 and 12 gives 96000.
    result.sampleRate = float(std::pow(2.0, choice.sample->Tuning() / 12.0) * 48000.0);
    result.samples = BankReader().getSampleData(choice.zone->SampleIndex());
    return result;
}
