/*
 * Plays the two keyboard timbres: MIDI messages and parameter changes become voice state, which is
 * rendered in short runs and added to the outputs. Events wait in a ring with their sample frame
 * until ProcessReplacing reaches it; a note then passes through StartNote_, Allocate_ and
 * SetUpVoice_. Each voice is updated 690 times a second by UpdateVoice_, which sets the targets
 * that the group renderer ramps to. Wave changes are marked as pending requests, handed over once
 * the sounding voices are cut, and loaded into slots by a separate thread. The active voice list,
 * the groups' active masks and the shared voice counter must change together.
 */
#include "KrevisTG.h"

#include <algorithm>
#include <bit>
#include <chrono>
#include <cmath>
#include <cstring>

#include "BastelSharedVoiceCounter.h"
#include "KrevisVoiceTables.h"
#include "plugin/CParameter.h"
#include "synth/Lane4.h"

namespace velmar::pellux::plugin {

namespace kp = velmar::sorvik::plugin::krevis;
namespace l4 = velmar::sorvik::plugin::synth::lane4;

namespace {

// The values are stored in the event ring and tested by range. The four virtual patch sources take
// 11 to 14, with the source number added to kVirtualPatch, so the next name has to start at 15.
enum EventType : uint8_t {
    kNoteOn = 0,
    kPolyPressure = 1,
    kModulation = 2,
    kDataEntry = 3,
    kDamperEvent = 4,
    kAllSoundOffEvent = 5,
    kResetControllersEvent = 6,
    kAllNotesOffEvent = 7,
    kChannelPressure = 8,
    kPitchBend = 9,
    kNrpnData = 10,
    kVirtualPatch = 11, // 11..14
    kMgRestart = 15,
    kSequenceStop = 16,
    kNoteOff = 17,
};

// Which parameters glide (mode 2) and which apply at once (mode 1); all others are integers.
bool smoothed(int i) noexcept {
    // The glide loop in ProcessReplacing holds the same ten indices. An index listed here but not
    // there would be given a target and never move towards it.
    return i == 8 || i == 11 || i == 14 || i == 17 || i == 21 || i == 23 || i == 29 || i == 39 || i == 53 ||
           i == 58;
}

// Integer scale of a mode-0 timbre parameter: steps and start.
void integerScale(int i, int& steps, int& start) noexcept {
    const auto& row = kp::sm_amProgParamDesc[i];
    // Continuous rows have 0 steps, which is no scale to quantise on, so they are treated as
    // having two.
    steps = row.steps > 0 ? row.steps : 2;
    start = int(row.minimum);
}

float clamp(float x, float lo, float hi) noexcept {
    return x < lo ? lo : (x > hi ? hi : x);
}

// Cents of the pure scales (micro-tune rows 2 and 3) in semitones.
float pureOffset(int row, int index) noexcept {
    // The row must be 2 or 3 and the index 0..11. A table value of 33 gives a third of a semitone;
    // the user scales divide by 100 instead.
    return float(kp::m_aiTuningScaleInitMicroTunes[row][index]) / 99.0f;
}

} // namespace

KrevisTG::KrevisTG() {
    // Requests only note the sizes; the pointers become usable after Allocate, and the objects are
    // then built in place. The destructor has to call their destructors by hand for the same
    // reason.
    memory_.Request(&groups_, kGroups);
    memory_.Request(&voices_, kMaxVoices);
    memory_.Allocate();
    for (int g = 0; g < kGroups; ++g)
        new (&groups_[g]) KrevisVoiceGroup();
    for (int v = 0; v < kMaxVoices; ++v)
        new (&voices_[v]) Voice();
    slotMemory_ = std::make_unique<std::array<Slot, kRequestKeys>>();
    slots_ = slotMemory_.get();
    counter_ = BastelSharedVoiceCounter::Get();
    // The bank list and the storage over it.
    storage_ = std::make_unique<PCM::PelluxPCMStorage>(PCM::keyboardBankDescriptors(), 16, 1760, 240);
    // Fills the cached counts before any parameter is set, since a wave-select value can only be
    // turned into a multisample number with the count of its bank.
    for (int bank = 0; bank < int(multisampleCounts_.size()); ++bank)
        GetMultisampleCount(bank);
    // Runs in index order, so the wave selects at 6 to 15 come before the PCM file at 61. Setting
    // the PCM file works the four waves out again, which leaves them matched to the right bank.
    for (int t = 0; t < 2; ++t)
        for (int i = 0; i < kTimbreParams; ++i)
            SetTimbreParameter(t, i, true, 0.0f);
    for (int i = 0; i < kGlobalParams; ++i)
        SetGlobalParameter(i, false, 0.0f);
    SetSampleRate(44100.0f);
    ResetControllers();
    // Started last, because the thread uses the storage, the slots and the requests from its first
    // pass on.
    loader_ = std::thread([this] { LoaderLoop_(); });
}

KrevisTG::~KrevisTG() {
    // The flag has to be set before the wake-up: the loader looks at it after its pass, and would
    // otherwise go back to sleep and never be joined.
    quit_.store(true);
    WakeLoader_();
    if (loader_.joinable())
        loader_.join();
    {
        std::lock_guard<std::recursive_mutex> lock(storage_->lock());
        // Each active voice added one to the shared counter when it was set up; those still
        // playing are taken out again here.
        for (int v = 0; v < activeCount_; ++v)
            counter_->Subtract(1);
    }
    // Comes after the join, as the loader works on the storage until it ends.
    storage_.reset();
    for (int v = 0; v < kMaxVoices; ++v)
        voices_[v].~Voice();
    for (int g = 0; g < kGroups; ++g)
        groups_[g].~KrevisVoiceGroup();
}

void KrevisTG::SetSampleRate(float rate) {
    // Written as a negated range test so that NaN, which fails every comparison, also falls back
    // to 44100.
    if (!(rate >= 8000.0f && rate <= 384000.0f))
        rate = 44100.0f;
    rate_ = rate;
    irate_ = int32_t(rate);
    // Scales the parameter glide to the rate: 1/32 at 48000 and 1/29.4 at 44100, so a glide takes
    // the same time at both.
    k_ = 1.0f / (rate * 32.0f / 48000.0f);
    driveStart_ = KrevisDriveStartValue(double(rate));
    // Multiplies the playback increments, as the samples are at 44100: at 48000 it is 0.91875.
    rateScale_ = 44100.0 / double(rate);
    // Running voices hold increments, ramps and clocks worked out for the old rate, so none of
    // them may go on.
    ClearVoices_();
    tempoCounter_ = {};
}

uint64_t KrevisTG::SharedVoiceCount() const noexcept {
    return counter_->Count();
}

// A parameter takes one of three ways: ten of them glide to their target, a second group applies
// at once as a float, and the rest are turned into an integer. Side effects such as wave requests
// and the pedal belong to the last group.
void KrevisTG::SetTimbreParameter(int timbre, int index, bool useDefault, float value) noexcept {
    if (timbre < 0 || timbre > 1 || index < 0 || index >= kTimbreParams)
        return;
    const auto& row = kp::sm_amProgParamDesc[index];
    float v = useDefault ? kp::RegulatedDefault(row) : kp::KrevisClampHostValue(value);
    Param& p = params_[timbre][index];
    // Kept so that the mono/stereo case below can tell a change to stereo from a repeated setting.
    const int previous = p.integer;
    p.normalised = v;
    if (smoothed(index)) {
        // The volume is squared for a softer taper, 0.8 becoming 0.64; the stored normalised value
        // stays as it was given.
        const float converted = index == kp::kOutputVolume ? v * v : v;
        p.target = converted;
        // One step covers k_ * 0.1 of the distance: 1/320 at 48000, so the glide lasts 320
        // samples, or about 6.7 ms.
        p.step = (p.target - p.current) * k_ * 0.1f;
        gliding_ = true;
        // A default applies without a glide. The step of 0 tells the glide loop that this
        // parameter has nothing left to do.
        if (useDefault) {
            p.current = p.target;
            p.step = 0.0f;
        }
        return;
    }
    const bool immediate = index == 4 || index == 19 || index == 22 || index == 24 || index == 25 ||
                           (index >= 26 && index <= 28) || index == 30 || (index >= 36 && index <= 38) ||
                           index == 40 || index == 48 || index == 54 || index == 55 || index == 60;
    if (immediate) {
        // Filter key tracking is kept in its display range of -2..2, so 0.75 becomes 1.0; the
        // others stay in 0..1.
        p.current = p.target = index == kp::kFilterKeyTrk ? (v - 0.5f) * 4.0f : v;
        p.step = 0.0f;
        // The host's pitch bend writes the same variable as the MIDI message, with 0.5 as the
        // centre, so whichever came last counts.
        if (index == kp::kPitchBend)
            bend_ = 2.0f * v - 1.0f;
        if (index == kp::kModulationWheel)
            modulation_ = v;
        return;
    }
    p.current = p.target = v;
    if (index == kp::kMgBaseNote) {
        // Stores the clock count itself, not the table index, so that the MG code can use it
        // without a lookup.
        p.integer = KrevisMgBaseNoteClocks(CParameter::QuantizeToInt(v, 10, 0));
    } else if (index == kp::kMgTimes) {
        // The list runs downwards from "16" to "01": index 0 means 16 times and index 15 means
        // once.
        p.integer = 16 - CParameter::QuantizeToInt(v, 16, 0);
    } else if (kp::IsWaveSelect(index)) {
        const int bank = Int_(timbre, kp::kPcmFileIndex);
        // A bank number beyond the known banks counts as empty. The cached count is read so that
        // this call need not ask the storage.
        const int count = bank < int(multisampleCounts_.size()) ? multisampleCounts_[size_t(bank)].load() : 0;
        p.integer = CParameter::QuantizeToInt(v, count + 1, -1);
    } else {
        int steps = 0, start = 0;
        integerScale(index, steps, start);
        p.integer = CParameter::QuantizeToInt(v, steps, start);
    }
    // The damper row is the pedal as the host's controls move it, as CC 64 is from MIDI.
    if (index == kp::kDamper) {
        const int was = damper_;
        damper_ = p.integer >= 64 ? 127 : 0;
        // Only the change from down to up releases notes; setting an already raised pedal to 0
        // again does nothing.
        if (was >= 64 && damper_ == 0)
            DamperReleased_();
    }
    if (index == kp::kPcmFileIndex) {
        // The four wave selects keep their normalised value, but it means another multisample
        // number in a bank of another size. Setting each again requantises it and issues the
        // request; the recursion ends there.
        for (int l = 0; l < 4; ++l)
            SetTimbreParameter(timbre, kp::WaveSelectIndex(l), false,
                               params_[timbre][kp::WaveSelectIndex(l)].normalised);
    } else if (kp::IsWaveSelect(index)) {
        ApplyWaveSelection_(timbre, (index - kp::kMs1WaveSelect) / 3);
    } else if (index == kp::kMonoStereo && p.integer == 1 && previous == 0) {
        // Stereo needs a second wave for each layer, so the voices are cut and all layers are
        // requested again. Going back to mono needs no load, as the left slot already holds the
        // wave.
        AllSoundOff();
        for (int l = 0; l < 4; ++l)
            ApplyWaveSelection_(timbre, l);
    }
}

void KrevisTG::ApplyWaveSelection_(int timbre, int layer) noexcept {
    const int ms = Int_(timbre, kp::WaveSelectIndex(layer));
    // Recorded even when it is -1, because StartNote_ reads this to see that the layer is off. An
    // off layer makes no request and leaves its slot as it was.
    layerMultisample_[size_t(timbre)][size_t(layer)] = ms;
    if (ms < 0)
        return;
    const int bank = Int_(timbre, kp::kPcmFileIndex);
    // Each layer owns two slots, an even one for left or mono and the odd one after it for right:
    // timbre 1, layer 2 uses 12 and 13. The right channel's wave is the multisample that follows
    // the chosen one.
    const int key = timbre * 8 + layer * 2;
    PutRequest_(key, bank, ms);
    if (Int_(timbre, kp::kMonoStereo) == 1)
        PutRequest_(key + 1, bank, ms + 1);
}

void KrevisTG::PutRequest_(int key, int bank, int multisample) noexcept {
    Request& r = requests_[size_t(key)];
    // The two numbers are written first and the state last with release order, so a thread that
    // sees the new state with acquire order also sees them. A newer request for the same key
    // replaces one not yet served.
    r.bank.store(bank, std::memory_order_relaxed);
    r.multisample.store(multisample, std::memory_order_relaxed);
    r.state.store(kRequestPending, std::memory_order_release);
}

bool KrevisTG::RequestsPending_() const noexcept {
    // Looks only for requests nobody has handed over yet; those already with the loader do not
    // count.
    for (const auto& r : requests_)
        if (r.state.load(std::memory_order_acquire) == kRequestPending)
            return true;
    return false;
}

void KrevisTG::ServeRequests_() noexcept {
    // The sound of the old waves is cut; the loader takes the requests off the render thread.
    for (int i = activeCount_ - 1; i >= 0; --i)
        ImmediateRelease_(active_[size_t(i)]);
    // The loader takes only handed requests, so a slot is not refilled before the voices reading
    // it were ended above. The exchange leaves requests in any other state as they are.
    for (auto& r : requests_) {
        int32_t expected = kRequestPending;
        r.state.compare_exchange_strong(expected, kRequestHanded, std::memory_order_acq_rel);
    }
    WakeLoader_();
}

void KrevisTG::WakeLoader_() noexcept {
    // The number changes with every wake-up, so one that comes just before the loader goes to
    // sleep is not lost: its wait sees a value other than the last and returns at once.
    requestSerial_.fetch_add(1, std::memory_order_seq_cst);
    requestSerial_.notify_all();
}

void KrevisTG::LoaderLoop_() {
    uint32_t seen = 0;
    bool again = false;
    while (!quit_.load()) {
        // Sleeps until a new request serial (every hand-over and every wait for the loader
        // makes one); a pass that loaded something is followed by one more.
        if (!again)
            requestSerial_.wait(seen, std::memory_order_seq_cst);
        // Read before the requests are scanned. A hand-over that comes during the scan has a later
        // number and brings another pass.
        const uint32_t serial = requestSerial_.load(std::memory_order_acquire);
        bool any = false;
        for (int key = 0; key < kRequestKeys; ++key) {
            Request& r = requests_[size_t(key)];
            int32_t handed = kRequestHanded;
            // The request is claimed before it is loaded. If a new one for the same key arrives
            // meanwhile, it sets the state afresh and is served later instead of being wiped at
            // the end.
            if (!r.state.compare_exchange_strong(handed, kRequestNone, std::memory_order_acq_rel))
                continue;
            any = true;
            const int bank = r.bank.load(std::memory_order_relaxed);
            const int ms = r.multisample.load(std::memory_order_relaxed);
            {
                // Marks the slot as not ready before the load replaces its data, so a note started
                // meanwhile gets a silent lane. The lock is given up again for the load itself.
                std::lock_guard<std::recursive_mutex> lock(storage_->lock());
                (*slots_)[size_t(key)].ready = false;
            }
            storage_->loadMultisample(bank, ms, key, false);
            const auto zones = storage_->slotZones(key);
            std::lock_guard<std::recursive_mutex> lock(storage_->lock());
            Slot& slot = (*slots_)[size_t(key)];
            // A multisample with more than kMaxZones zones is cut to the first ones, as the slot's
            // array is fixed.
            slot.count = int(std::min(zones.size(), size_t(kMaxZones)));
            std::copy_n(zones.begin(), slot.count, slot.zones.begin());
            // Set last, under the lock. A load that gave no zones leaves the slot not ready, and
            // its notes stay silent.
            slot.ready = slot.count > 0;
        }
        // Published only after the scan, so a waiter that sees its number here knows that a whole
        // pass has run since its wake-up.
        if (!any || serial != seen)
            servedSerial_.store(serial, std::memory_order_release);
        seen = serial;
        again = any;
    }
}

void KrevisTG::WaitForWaves() {
    // Hands the requests over itself, without ending any voices, and then sleeps until they are
    // loaded; the render thread must not call this.
    for (auto& r : requests_) {
        int32_t expected = kRequestPending;
        r.state.compare_exchange_strong(expected, kRequestHanded, std::memory_order_acq_rel);
    }
    WakeLoader_();
    const uint32_t wanted = requestSerial_.load();
    auto handed = [this] {
        for (const auto& r : requests_)
            if (r.state.load(std::memory_order_acquire) == kRequestHanded)
                return true;
        return false;
    };
    // Both conditions are needed: the serial shows that a pass began after the wake-up, and the
    // states show that no request is still waiting to be claimed.
    while (servedSerial_.load(std::memory_order_acquire) < wanted || handed())
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    // One more pass so the last request's zones are published.
    WakeLoader_();
    const uint32_t after = requestSerial_.load();
    while (servedSerial_.load(std::memory_order_acquire) < after)
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
}

void KrevisTG::SettleOffline() noexcept {
    if (RequestsPending_()) {
        // Serving the requests ends voices in the storage, so it is wrapped in a render block just
        // as in ProcessReplacing.
        storage_->beginRenderBlock();
        ServeRequests_();
        storage_->endRenderBlock();
    }
    auto outstanding = [this] {
        if (servedSerial_.load(std::memory_order_acquire) < requestSerial_.load(std::memory_order_acquire))
            return true;
        for (const auto& r : requests_)
            if (r.state.load(std::memory_order_acquire) == kRequestHanded)
                return true;
        return !storage_->engine().workerIdle();
    };
    // Waits for the loader and the streaming worker in steps of 1 ms and gives up after 5000 of
    // them, so a stuck load delays the caller by some seconds but does not hang it.
    for (int waited = 0; waited < 5000 && outstanding(); ++waited)
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
}

void KrevisTG::SetGlobalParameter(int index, bool useDefault, float value) noexcept {
    if (index < 0 || index >= kGlobalParams)
        return;
    const auto& row = kp::sm_amGlobalParamDesc[index];
    const float v = useDefault ? kp::RegulatedDefault(row) : kp::KrevisClampHostValue(value);
    Param& p = globals_[size_t(index)];
    p.normalised = v;
    p.current = p.target = v;
    if (index == kp::kMasterTune) {
        // Stored in semitones, ready to be added to a pitch: 0.5 is 440 Hz and gives 0, while 1.0
        // is 460 Hz and gives about 0.77.
        p.current = 12.0f * std::log2((440.0f + (v - 0.5f) * 40.0f) / 440.0f);
    } else if (index == kp::kOutputGain) {
        // Linear factors in the order of the display texts, from "-12dB" to "+6dB"; the two lists
        // have to stay in step.
        static constexpr float kGain[] = {0.25f, 0.5f, 1.0f, 2.0f};
        p.integer = CParameter::QuantizeToInt(v, 4, 0);
        p.current = kGain[p.integer];
    } else if (row.steps > 0) {
        p.integer = CParameter::QuantizeToInt(v, row.steps, int(row.minimum));
    }
}

bool KrevisTG::SetUserScaleTune(int scale, int note, int cents) noexcept {
    // A refused call changes nothing. Accepted cents are stored in semitones, -50 as -0.5.
    if (scale < 0 || scale >= 12 || note < 0 || note >= 12 || cents < -99 || cents > 99)
        return false;
    userScale_[size_t(scale * 12 + note)] = float(cents) / 100.0f;
    return true;
}

// Gives the offset of a key in semitones for the current scale type. With the random type each
// call also moves the generator on, so asking twice for one key gives two different offsets.
float KrevisTG::ScaleOffset(int key) noexcept {
    const int type = globals_[kp::kScaleType].integer;
    switch (type) {
    case 0:
        return 0.0f;
    case 1: {
        // Takes seven bits of the register as a signed number: the shift up and the cast put their
        // top bit in the sign place, and the shift down spreads it, giving -64..63.
        const int b = int(int8_t(uint8_t((random_ >> 8) & 0x7F) << 1)) >> 1; // bits 8..14, signed 7 bits
        // Squares the number but keeps its sign, so small offsets are more frequent than large
        // ones: -64 gives -16 and 63 gives 15.
        const int r = int(std::floor(double(b * std::abs(b)) / 256.0));
        const uint32_t x = random_;
        // A 16-bit shift register with feedback from bits 15, 11, 2 and 0. If it ever held 0 it
        // would stay 0, so it must start from another value.
        const uint32_t bit = ((x >> 15) ^ (x >> 11) ^ (x >> 2) ^ x) & 1u;
        random_ = uint16_t(((x << 1) | bit) & 0xFFFFu);
        return float(r) / 99.0f;
    }
    case 2:
    case 3: {
        // The second modulo handles keys below the scale key: key 0 with scale key 5 gives -5,
        // then 7.
        const int index = ((key - globals_[kp::kScaleKey].integer) % 12 + 12) % 12;
        return pureOffset(type, index);
    }
    default:
        // Types 4 to 15 are the twelve user scales, counted from C; the scale key does not shift
        // them.
        return userScale_[size_t((type - 4) * 12 + key % 12)];
    }
}

void KrevisTG::ResetControllers() noexcept {
    polyPressure_ = {};
    modulation_ = 0.0f;
    damper_ = 0;
    pressure_ = 0.0f;
    bend_ = 0.0f;
    bendRange_ = 2.0f;
    // 0x3FFF is the MIDI null number for both kinds of registered parameter, so a data entry that
    // follows is ignored until a new one is selected.
    rpn_ = nrpn_ = 0x3FFF;
}

void KrevisTG::Enqueue_(uint8_t type, uint8_t d0, uint8_t d1, uint8_t d2, int frame) noexcept {
    // A full ring is emptied by executing everything in it now. No event is lost, but those
    // waiting take effect earlier than their frame.
    if (count_ >= kRingSize)
        ProcessEvents_(INT32_MAX);
    Event& e = ring_[size_t(write_)];
    e.frame = frame;
    e.type = type;
    e.data[0] = d0;
    e.data[1] = d1;
    e.data[2] = d2;
    write_ = (write_ + 1) % kRingSize;
    ++count_;
}

void KrevisTG::MidiEvent(uint8_t status, uint8_t data1, uint8_t data2, int frame) noexcept {
    // A status used here for the sequencer's own messages; it carries no channel and so is handled
    // before the channel test.
    if (status == 0xF4) {
        if (data1 == 3)
            Enqueue_(kMgRestart, 0, 0, 0, frame);
        else if (data1 == 2)
            Enqueue_(kSequenceStop, 0, 0, 0, frame);
        return;
    }
    if (status < 0x80 || status >= 0xF0)
        return;
    // Bit 7 of channel_ makes it accept every channel; otherwise the low four bits must match.
    if ((channel_ & 0x80) == 0 && (status & 0x0F) != (channel_ & 0x0F))
        return;
    data1 &= 0x7F;
    data2 &= 0x7F;
    switch (status & 0xF0) {
    case 0x90:
        // By the MIDI standard a note-on with velocity 0 is a note-off.
        Enqueue_(data2 == 0 ? kNoteOff : kNoteOn, data1, data2, 0, frame);
        break;
    case 0x80:
        Enqueue_(kNoteOff, data1, data2, 0, frame);
        break;
    case 0xA0:
        if (globals_[kp::kAfterTouch].integer != 0)
            Enqueue_(kPolyPressure, data1, data2, 0, frame);
        break;
    case 0xB0:
        switch (data1) {
        case 1:
            Enqueue_(kModulation, data2, 0, 0, frame);
            return;
        case 6:
            // Data entry belongs to whichever number was selected last. RPN 0 is the pitch bend
            // range. With the null number, nrpn_ >> 7 is 127, the range test fails and the message
            // is dropped.
            if (rpn_ == 0)
                Enqueue_(kDataEntry, data2, 0, 0, frame);
            else if ((nrpn_ >> 7) <= 5 && (nrpn_ & 0x7F) <= 7)
                Enqueue_(kNrpnData, uint8_t(nrpn_ >> 7), uint8_t(nrpn_ & 0x7F), data2, frame);
            return;
        case 64:
            Enqueue_(kDamperEvent, data2, 0, 0, frame);
            return;
        case 98:
            // Replaces the low seven bits and keeps the high ones. Selecting an NRPN clears the
            // RPN, and the cases below do the reverse, so at most one of them is in force.
            nrpn_ = (nrpn_ & 0x3F80) | data2;
            rpn_ = 0x3FFF;
            return;
        case 99:
            nrpn_ = (nrpn_ & 0x7F) | (data2 << 7);
            rpn_ = 0x3FFF;
            return;
        case 100:
            rpn_ = (rpn_ & 0x3F80) | data2;
            nrpn_ = 0x3FFF;
            return;
        case 101:
            rpn_ = (rpn_ & 0x7F) | (data2 << 7);
            nrpn_ = 0x3FFF;
            return;
        case 120:
            Enqueue_(kAllSoundOffEvent, 0, 0, 0, frame);
            return;
        case 121:
            Enqueue_(kResetControllersEvent, 0, 0, 0, frame);
            return;
        default:
            break;
        }
        // The channel mode messages 123 to 127 all end the notes; 120 and 121 have already
        // returned above.
        if (data1 >= 123) {
            Enqueue_(kAllNotesOffEvent, 0, 0, 0, frame);
            return;
        }
        // Runs through all four sources without stopping, so one controller may drive several.
        // Controllers with a case of their own have returned and do not get this far.
        for (int n = 0; n < 4; ++n)
            if (globals_[size_t(kp::kVirtualPatchCc1 + n)].integer == data1)
                Enqueue_(uint8_t(kVirtualPatch + n), data2, 0, 0, frame);
        break;
    case 0xD0:
        if (globals_[kp::kAfterTouch].integer != 0)
            Enqueue_(kChannelPressure, data1, 0, 0, frame);
        break;
    case 0xE0:
        Enqueue_(kPitchBend, data1, data2, 0, frame);
        break;
    default:
        break;
    }
}

void KrevisTG::ProcessEvents_(int frame) noexcept {
    // Only the head of the ring is looked at, so events must be queued in frame order: a late one
    // in front holds back all behind it. INT32_MAX as the frame runs everything.
    while (count_ > 0 && ring_[size_t(read_)].frame <= frame) {
        const Event e = ring_[size_t(read_)];
        read_ = (read_ + 1) % kRingSize;
        --count_;
        Execute_(e);
    }
}

// Applies one event at its sample. Notes act on the voices at once, while controllers only change
// values that UpdateVoice_ reads at each voice's next update.
void KrevisTG::Execute_(const Event& e) noexcept {
    const uint8_t a = e.data[0], b = e.data[1];
    switch (e.type) {
    case kNoteOn:
        NoteOn_(a, b);
        break;
    case kNoteOff:
        NoteOff_(a);
        break;
    case kPolyPressure:
        polyPressure_[a] = float(b) / 127.0f;
        break;
    case kModulation:
        modulation_ = float(a) / 127.0f;
        break;
    case kDataEntry:
        // The bend range from MIDI is held to at most 12 semitones.
        bendRange_ = float(std::min<int>(a, 12));
        break;
    case kDamperEvent: {
        const int previous = damper_;
        damper_ = a >= 64 ? 127 : 0;
        if (previous >= 64 && damper_ == 0)
            DamperReleased_();
        break;
    }
    case kAllSoundOffEvent:
        AllSoundOff();
        break;
    case kResetControllersEvent:
        ResetControllers();
        break;
    case kAllNotesOffEvent:
        AllNotesOff();
        break;
    case kChannelPressure:
        pressure_ = float(a) / 127.0f;
        break;
    case kPitchBend: {
        int value = int(a) | int(b) << 7;
        // The 14-bit value has its centre at 8192. The upper side reaches only 8191, so that one
        // value is raised to make the full bend exactly 1.0, as the lower side reaches -1.0.
        value -= 8192;
        if (value == 8191)
            value = 8192;
        bend_ = float(value) / 8192.0f;
        break;
    }
    case kMgRestart:
        // Only a flag; stepClocks resets both tempo counters in the same sample, as events run
        // before it.
        mgRestart_ = true;
        break;
    default:
        if (e.type >= kVirtualPatch && e.type < kVirtualPatch + 4) {
            const int n = e.type - kVirtualPatch;
            const bool bipolar = globals_[size_t(kp::kVirtualPatchPolarity1 + n)].integer == 1;
            // The top value is set to exactly 1.0, which neither division reaches. With polarity
            // "+-", 64 gives 0 and 0 gives -1; with "+", 64 gives 0.5.
            virtualPatch_[size_t(n)] =
                a == 127 ? 1.0f : (bipolar ? (float(a) - 64.0f) / 64.0f : float(a) / 128.0f);
        }
        break;
    }
}

void KrevisTG::NoteOn_(int key, int velocity) noexcept {
    // Counts the presses of a key, so two note-ons for it need two note-offs.
    ++held_[size_t(key)];
    lastKey_ = key;
    // Soft notes are raised to a velocity of 28, and the raised value is also what a KeyOff timbre
    // uses later.
    velocity = std::max(velocity, 28);
    lastVelocity_ = velocity;
    // Wave requests go to the loader before the note starts. Doing it afterwards would cut the new
    // voice along with the old ones.
    if (RequestsPending_())
        ServeRequests_();
    for (int t = 0; t < 2; ++t) {
        const int control = Int_(t, kp::kNoteOnControl);
        const bool enabled =
            Int_(t, kp::kSoundEnable) == 1 || control == 0 || (control == 1 && damper_ >= 64);
        // A timbre set to "KeyOff" makes no sound here; NoteOff_ starts its note.
        if (!enabled || control == 2)
            continue;
        StartNote_(t, key, velocity);
    }
}

void KrevisTG::NoteOff_(int key) noexcept {
    // Without this test a stray note-off would make the count negative and set off the KeyOff
    // timbres.
    if (held_[size_t(key)] == 0)
        return;
    --held_[size_t(key)];
    for (int i = activeCount_ - 1; i >= 0; --i) {
        const int v = active_[size_t(i)];
        Voice& voice = voices_[v];
        // Voices already in release are left alone, so an earlier strike of the same key fades on
        // undisturbed.
        if (voice.key != key || voice.ampEg.state == kEgRelease)
            continue;
        // With the pedal down the voice is only marked, and DamperReleased_ releases it later.
        if (damper_ >= 64)
            voice.sustained = true;
        else
            ReleaseVoice_(v);
    }
    // Runs after the releases above, so the note started here is not released by its own note-off.
    // It takes the velocity of the last note-on, as the release velocity is not used.
    for (int t = 0; t < 2; ++t)
        if (Int_(t, kp::kNoteOnControl) == 2)
            StartNote_(t, key, std::max(lastVelocity_, 28));
}

int KrevisTG::ChooseLayer_(int timbre, int velocity) const noexcept {
    // The first layer whose bottom velocity is reached wins, so the bottoms should fall from layer
    // to layer: with 90, 60 and 30, velocity 70 plays layer 1. Layer 3 takes what is left, and its
    // own bottom velocity is not read.
    if (velocity >= Int_(timbre, 7))
        return 0;
    if (velocity >= Int_(timbre, 10))
        return 1;
    if (velocity >= Int_(timbre, 13))
        return 2;
    return 3;
}

void KrevisTG::StartNote_(int timbre, int key, int velocity) noexcept {
    const int layer = ChooseLayer_(timbre, velocity);
    // The chosen layer has no wave: the note is dropped, without trying another layer.
    if (layerMultisample_[size_t(timbre)][size_t(layer)] < 0)
        return;
    const bool stereo = Int_(timbre, kp::kMonoStereo) == 1;
    const bool mono = Int_(timbre, kp::kKeyAssignMode) == 0;
    // The voices of one note share this number, so that a stop for one channel also reaches the
    // other.
    const int group = nextGroup_++;
    const int requestKey = timbre * 8 + layer * 2;
    // MONO with SINGLE trigger: a running voice of the timbre takes the note over (legato).
    if (mono && Int_(timbre, kp::kTriggerMode) == 1) {
        bool took = false;
        for (int i = 0; i < activeCount_; ++i) {
            Voice& voice = voices_[active_[size_t(i)]];
            // Only voices still in attack, top hold or decay are taken over. They keep their
            // envelopes and their sample and get a new key and pitch; a releasing voice lets the
            // note start afresh.
            if (voice.timbre == timbre && voice.ampEg.state <= kEgDecay) {
                voice.key = key;
                voice.pitch = float(key) + ScaleOffset(key);
                voice.sustained = false;
                took = true;
            }
        }
        if (took)
            return;
    }
    // The left or only channel comes first, then the right one, which reads the slot after it.
    for (int channel = 0; channel < (stereo ? 2 : 1); ++channel) {
        const int v = Allocate_(key, timbre, layer);
        if (v < 0)
            return;
        SetUpVoice_(v, timbre, key, velocity, layer, requestKey + channel, stereo, channel == 1, group,
                    false);
    }
}

int KrevisTG::Allocate_(int key, int timbre, int layer) noexcept {
    // 1. Retrigger: when two or more voices play this key, timbre and layer, the quietest
    // one's note stops (its amplitude goes to 0 at the next update), so repeats under a
    // long release do not pile up voices.
    int found = -1, matches = 0;
    for (int i = 0; i < activeCount_; ++i) {
        const int v = active_[size_t(i)];
        const Voice& voice = voices_[v];
        // A voice whose envelope is off makes no sound, so it is not counted as a repeat.
        if (voice.key != key || voice.timbre != timbre || voice.layer != layer || voice.ampEg.state == kEgOff)
            continue;
        ++matches;
        // The peak of the voice's lane serves as its present loudness, both here and when a voice
        // is stolen.
        const float level = groups_[v / 4].peak[v % 4];
        if (found < 0 || level < groups_[found / 4].peak[found % 4])
            found = v;
    }
    if (matches >= 2) {
        const int group = voices_[found].group;
        for (int i = 0; i < activeCount_; ++i) {
            Voice& voice = voices_[active_[size_t(i)]];
            // Stops the whole note, both channels in stereo. Voices in kEgRestart are spared
            // because a new note already waits on them.
            if (voice.group == group && voice.ampEg.state != kEgOff && voice.ampEg.state != kEgRestart)
                voice.ampEg.state = kEgStop;
        }
    }
    // 2. A free voice.
    auto isActive = [this](int v) { return (groups_[v / 4].activeMask & (1u << (v % 4))) != 0; };
    // Free means neither in its group's mask nor with an envelope still running. slotCount_ limits
    // the search to one or two voices in the mono modes.
    for (int v = 0; v < slotCount_; ++v)
        if (!isActive(v) && voices_[v].ampEg.state == kEgOff)
            return v;
    // 3. Steal the quietest (below 10), else the oldest; its note stops and the new one
    // waits on the voice until it is silent.
    int victim = -1;
    float lowest = 10.0f;
    for (int i = 0; i < activeCount_; ++i) {
        const int v = active_[size_t(i)];
        if (v >= slotCount_)
            continue;
        const float level = groups_[v / 4].peak[v % 4];
        if (level < lowest) {
            lowest = level;
            victim = v;
        }
    }
    // Every candidate was at 10 or louder, so the first entry of the active list is taken. It is
    // the oldest, since voices are added at the end and removals keep the order.
    if (victim < 0) {
        for (int i = 0; i < activeCount_ && victim < 0; ++i)
            if (active_[size_t(i)] < slotCount_)
                victim = active_[size_t(i)];
    }
    // No voice lies within the slots; the caller then drops the note.
    if (victim < 0)
        return -1;
    const int group = voices_[victim].group;
    for (int i = 0; i < activeCount_; ++i) {
        Voice& voice = voices_[active_[size_t(i)]];
        if (voice.group == group && voice.ampEg.state != kEgRestart)
            voice.ampEg.state = kEgStop;
    }
    // The victim is still sounding when it is returned. SetUpVoice_ sees that its envelope is not
    // off and parks the new note on it.
    return victim;
}

void KrevisTG::SetUpVoice_(int v, int timbre, int key, int velocity, int layer, int requestKey, bool stereo,
                           bool right, int group, bool fromPending) noexcept {
    Voice& voice = voices_[v];
    KrevisVoiceGroup& g = groups_[v / 4];
    const int lane = v % 4;
    const auto& tables = KrevisVoiceTables::Get();
    // The voice still sounds, so the note is stored in the pending fields and kEgRestart is set.
    // UpdateVoice_ calls back with fromPending true once the envelope reports it. A second note
    // parked before then replaces the first.
    if (!fromPending && voice.ampEg.state != kEgOff) {
        voice.pending = true;
        voice.pendingTimbre = timbre;
        voice.pendingKey = key;
        voice.pendingVelocity = velocity;
        voice.pendingLayer = layer;
        voice.pendingRequestKey = requestKey;
        voice.pendingStereo = stereo;
        voice.pendingRight = right;
        voice.pendingGroup = group;
        voice.ampEg.state = kEgRestart;
        return;
    }
    // A note that starts from pending finds its voice already in the active list and the counter;
    // this keeps it from being entered twice.
    const bool wasActive = (g.activeMask & (1u << lane)) != 0;
    g.activeMask |= 1u << lane;
    g.endedMask &= ~(1u << lane);
    voice.timbre = timbre;
    voice.key = key;
    voice.velocity = velocity;
    voice.layer = layer;
    voice.requestKey = requestKey;
    voice.stereo = stereo;
    voice.right = right;
    voice.group = group;
    voice.sustained = false;
    voice.pending = false;
    // Velocity amplitude.
    const float sens = float(Int_(timbre, kp::kAmpVelSens));
    if (!fromPending) {
        const float B = sens / 127.0f, vv = float(velocity) / 127.0f;
        float s;
        // Two curves that meet at B = 0.5, where both give 1 - 0.875 * (1 - vv). Sensitivity 0
        // gives 1 for any velocity, and 127 gives the square of the velocity.
        if (B <= 0.5f) {
            s = 1.0f - 1.75f * B * (1.0f - vv);
        } else {
            const float D = 2.0f - 2.0f * B;
            const float e = vv * (1.0f - 0.125f * D) + 0.125f * D;
            s = D * e + (2.0f * B - 1.0f) * e * e;
        }
        // The table has 256 entries, and the clamp keeps the index inside it.
        voice.velAmp = tables.velocity[size_t(std::clamp(int(255.0f * s), 0, 255))];
    } else {
        // A note that waited gets its amplitude by integer steps instead. At sensitivity 64,
        // velocity 127 gives index 255, while velocity 28 gives 99 * 667 * -99 >> 15 = -200 and so
        // 55.
        const int c = int(sens);
        const int S = c > 64 ? 99 : c * 99 / 64;
        const int m = S * 667 * (velocity - 127);
        int i = m >= 0 ? 255 : 255 + (m >> 15);
        i = std::max(i, 0);
        // Above 64 the index is blended towards its square, fully so at 127.
        if (c >= 65) {
            const float o = float(i) / 255.0f, t = float(c - 65) / 62.0f;
            i = int((t * o * o + (1.0f - t) * o) * 255.0f);
        }
        voice.velAmp = tables.velocity[size_t(std::clamp(i, 0, 255))];
    }
    voice.pitch = float(key) + ScaleOffset(key);
    // Any value but 0 lets the sample through. A positive one would count down to 0 and mute it;
    // -1 is not counted, so the voice stays on.
    voice.ampOn = -1;
    // Sample selection: the slot's zone for the transposed key.
    const int selectKey = std::clamp(key + Int_(timbre, kp::kTranspose), 0, 120);
    PCM::VoiceLane& l = g.lane[lane];
    const Slot& slot = (*slots_)[size_t(requestKey)];
    // A restarted voice still owns a storage handle, which has to be given back before the lane is
    // overwritten.
    if (wasActive)
        storage_->endVoice(l.handle, l.slot);
    l = PCM::VoiceLane{};
    l.slot = requestKey;
    voice.root = 64.0f;
    voice.rootRight = 0.0f;
    // NaN equals nothing, itself included, so the first test in UpdateVoice_ cannot match and the
    // increments are worked out.
    voice.incrementPitch = __builtin_nanf(""); // the lane's increments start afresh
    voice.zoneLevel = 0.0f;
    if (slot.ready && slot.count > 0) {
        // Looks for the first zone whose top key reaches the note, so zones must be in rising
        // order: with tops of 40, 60 and 80, key 50 takes the second. A key above them all keeps
        // the last zone.
        int zone = slot.count - 1;
        for (int z = 0; z < slot.count; ++z)
            if (slot.zones[size_t(z)].topKey >= selectKey) {
                zone = z;
                break;
            }
        const PCM::ZoneRecord& r = slot.zones[size_t(zone)];
        // The storage silences notes above the multisample's top key; a key past the last
        // zone plays that zone, so it is handed over as that zone's top key.
        l.handle = storage_->startVoice(requestKey, zone, std::min<int>(selectKey, r.topKey));
        // Positions are fixed point with 13 fraction bits, so sample 100 is stored as 819200.
        l.position = int64_t(r.start) << 13;
        l.loopStart = r.loopStart;
        l.end = r.end;
        // The fine tune counts 1/256 of a semitone. The root is subtracted from the pitch in
        // effect, so this and rootRight decide how fast each channel runs.
        voice.root = float(r.rootKey) + float(r.fineTune) / 256.0f;
        voice.rootRight = float(int8_t(r.reserved1[0])) / 127.0f;
        voice.zoneLevel = float(r.level) / 65535.0f;
    } else {
        l.handle = 0; // reads silence until the slot is loaded
    }
    // Key sync of the MG of this timbre when the voice heads the active list.
    if (!wasActive) {
        // New voices go to the end, which keeps the list in order of age for Allocate_.
        if (activeCount_ < kMaxVoices)
            active_[size_t(activeCount_++)] = v;
        counter_->Add(1);
    }
    // A note added while another voice holds the head of the list leaves the MG running, so key
    // sync acts on the first note only.
    if (Int_(timbre, kp::kMgKeySync) == 1 && activeCount_ > 0 && active_[0] == v)
        mg_[size_t(timbre)].Restart(Int_(timbre, kp::kMgWaveform));
    // Ramps start fresh.
    g.cutoff.value[lane] = tables.cutoff[0];
    g.drive.value[lane] = driveStart_;
    g.damping.value[lane] = g.amplitude.value[lane] = 0.0f;
    g.leftGain.value[lane] = g.rightGain.value[lane] = 0.0f;
    g.band[lane] = g.low[lane] = g.peak[lane] = 0.0f;
    voice.filterEg = KrevisEnvelope{0.0f, kEgAttack, 0};
    voice.ampEg = KrevisEnvelope{0.0f, kEgAttack, 0};
    voice.clock.accumulator = 0;
    // The first update runs now, so the ramps have targets from the first sample on. Its length is
    // the wait until the clock, set to 0 above, comes round: 64 samples at 44100.
    UpdateVoice_(v, (irate_ + kKrevisUpdateRate - 1) / kKrevisUpdateRate);
}

void KrevisTG::ReleaseVoice_(int v) noexcept {
    Voice& voice = voices_[v];
    // Voices that are off, stopping or waiting to restart are already on their way out; putting
    // them into release would lengthen them and lose a pending note.
    if (voice.ampEg.state == kEgOff || voice.ampEg.state >= kEgStop)
        return;
    voice.filterEg.state = kEgRelease;
    voice.ampEg.state = kEgRelease;
    voice.sustained = false;
}

void KrevisTG::ImmediateRelease_(int v) noexcept {
    EndVoice_(v);
}

// Ends a voice at once, with no fade. It may be called for a voice that is not active: the mask
// bit guards the handle, the list and the counter, so none of them is released twice.
void KrevisTG::EndVoice_(int v) noexcept {
    Voice& voice = voices_[v];
    KrevisVoiceGroup& g = groups_[v / 4];
    const int lane = v % 4;
    voice.filterEg = KrevisEnvelope{};
    voice.ampEg = KrevisEnvelope{};
    voice.ampOn = 0;
    voice.pending = false;
    if (g.activeMask & (1u << lane)) {
        g.lane[lane].handle = storage_->endVoice(g.lane[lane].handle, g.lane[lane].slot);
        g.activeMask &= ~(1u << lane);
        for (int i = 0; i < activeCount_; ++i)
            if (active_[size_t(i)] == v) {
                // Closes the gap and keeps the order. Entries behind the removed one move down,
                // which is why loops that end voices walk the list from its end.
                std::copy(active_.begin() + i + 1, active_.begin() + activeCount_, active_.begin() + i);
                --activeCount_;
                break;
            }
        counter_->Subtract(1);
    }
    // The renderer works on whole groups of four, so a dead lane needs zero gains and zero
    // increments to stay silent beside its neighbours.
    g.amplitude.value[lane] = g.leftGain.value[lane] = g.rightGain.value[lane] = 0.0f;
    g.amplitude.increment[lane] = g.leftGain.increment[lane] = g.rightGain.increment[lane] = 0.0f;
}

void KrevisTG::DamperReleased_() noexcept {
    for (int i = activeCount_ - 1; i >= 0; --i) {
        const int v = active_[size_t(i)];
        Voice& voice = voices_[v];
        // Voices of a "Key+Damper" timbre are released with the pedal even while their key is
        // still held.
        if (voice.sustained || Int_(voice.timbre, kp::kNoteOnControl) == 1)
            ReleaseVoice_(v);
    }
}

void KrevisTG::AllNotesOff() noexcept {
    // Goes through NoteOff_, so a pressed pedal still holds the voices and KeyOff timbres start
    // their notes. The loop ends because each call lowers the count by one.
    for (int key = 0; key < 128; ++key)
        while (held_[size_t(key)] > 0)
            NoteOff_(key);
}

void KrevisTG::AllSoundOff() noexcept {
    // The pedal is lifted first, so the note-offs do not mark voices as sustained. The loop after
    // them also ends any notes that KeyOff timbres have just started.
    damper_ = 0;
    AllNotesOff();
    for (int i = activeCount_ - 1; i >= 0; --i)
        EndVoice_(active_[size_t(i)]);
    ClearVoices_();
}

void KrevisTG::ClearVoices_() noexcept {
    // Voices are ended before they are overwritten, so that their storage handles and counter
    // entries are given back; wiping them first would lose both.
    if (storage_) {
        for (int i = activeCount_ - 1; i >= 0; --i)
            EndVoice_(active_[size_t(i)]);
    }
    for (int g = 0; g < kGroups; ++g)
        groups_[g] = KrevisVoiceGroup();
    for (int v = 0; v < kMaxVoices; ++v)
        voices_[v] = Voice();
    activeCount_ = 0;
}

void KrevisTG::Reset() noexcept {
    AllSoundOff();
    ResetControllers();
}

void KrevisTG::Restart() noexcept {
    // Streaming is woken first, so the worker is running again before notes are started.
    storage_->wakeStreaming();
    Reset();
    ClearVoices_();
}

void KrevisTG::Stop() noexcept {
    Reset();
    // Suspended: the streaming worker sleeps until the engine restarts or renders.
    storage_->idleStreaming();
}

int KrevisTG::GetMultisampleCount(int pcmFile) {
    if (pcmFile < 0 || pcmFile >= int(multisampleCounts_.size()))
        return 0;
    const int count = storage_->multisampleCount(pcmFile);
    // Keeps the cached count fresh, which SetTimbreParameter reads to scale a wave-select value.
    multisampleCounts_[size_t(pcmFile)].store(count);
    return count;
}

std::string KrevisTG::GetMultisampleName(int pcmFile, int index) {
    const auto list = storage_->multisamples(pcmFile);
    if (index < 0 || size_t(index) >= list.size())
        return "";
    // Names are fixed fields of eight characters, not terminated strings, so the length is given
    // and any padding is kept.
    return std::string(list[size_t(index)].name, 8);
}

void KrevisTG::UpdateMgs_(int32_t n) noexcept {
    for (int t = 0; t < 2; ++t) {
        KrevisMg& mg = mg_[size_t(t)];
        const int wave = Int_(t, kp::kMgWaveform);
        // The output is taken from the phase before that moves on, so it belongs to the start of
        // the n samples.
        mg.ComputeOutput(wave);
        if (Int_(t, kp::kMgTempoSync) == 1) {
            const double cycle =
                KrevisMgCycleSamples(rate_, Int_(t, kp::kMgBaseNote), Int_(t, kp::kMgTimes), 1.0);
            // Maps the counter from 0..cycle to -1..1, a quarter of the cycle giving -0.5. The
            // counter grows by tempo_ each sample and the cycle is worked out for a tempo of 1, so
            // a tempo change alters the speed without a jump in phase.
            mg.phase = float(2.0 * (tempoCounter_[size_t(t)] / cycle) - 1.0);
        } else {
            mg.Advance(Value_(t, kp::kMgFrequency), n, irate_);
        }
    }
}

void KrevisTG::UpdateVoice_(int v, int32_t n) noexcept {
    Voice& voice = voices_[v];
    KrevisVoiceGroup& g = groups_[v / 4];
    const int lane = v % 4;
    const int t = voice.timbre;
    const auto& tables = KrevisVoiceTables::Get();

    // Envelopes.
    const float F =
        KrevisKeyScale(voice.key, Int_(t, kp::kEgKeyTrkCenter), params_[t][kp::kEgKeyTrkLower].normalised,
                       params_[t][kp::kEgKeyTrkUpper].normalised);
    auto times = [&](int base, int holdTrack) {
        // Relies on the row order: from base on come attack, hold, decay, sustain and release, and
        // from holdTrack on the key tracking of hold, decay and release. Attack and sustain are
        // not tracked.
        KrevisEgTimes e;
        e.attack = Value_(t, base);
        e.hold = KrevisClamp01(Value_(t, base + 1) + F * params_[t][holdTrack].normalised);
        e.decay = KrevisClamp01(Value_(t, base + 2) + F * params_[t][holdTrack + 1].normalised);
        e.sustain = Value_(t, base + 3);
        e.release = KrevisClamp01(Value_(t, base + 4) + F * params_[t][holdTrack + 2].normalised);
        return e;
    };
    // The tracking rows start at 31 for the filter and at 41 for the amplitude.
    KrevisFilterEgUpdate(voice.filterEg, times(kp::kFltrEgAttack, 31), n, irate_);
    switch (KrevisAmpEgUpdate(voice.ampEg, times(kp::kAmpEgAttack, 41), n, irate_,
                              Int_(t, kp::kNoteOnControl) == 2)) {
    case KrevisEgEvent::kHoldEnded:
        // A KeyOff note has no key to let go, so the end of its top hold takes the place of the
        // note-off. The rest of the update still runs.
        ReleaseVoice_(v);
        break;
    case KrevisEgEvent::kEnded:
        EndVoice_(v);
        return;
    case KrevisEgEvent::kRestart:
        // The voice is now silent, so the note parked on it starts. SetUpVoice_ runs the first
        // update of that note itself, hence the return afterwards.
        if (voice.pending) {
            const Voice p = voice;
            SetUpVoice_(v, p.pendingTimbre, p.pendingKey, p.pendingVelocity, p.pendingLayer,
                        p.pendingRequestKey, p.pendingStereo, p.pendingRight, p.pendingGroup, true);
        } else {
            EndVoice_(v);
        }
        return;
    default:
        break;
    }
    if ((g.activeMask & (1u << lane)) == 0)
        return;
    const float H = voice.filterEg.value, E = voice.ampEg.value;

    // Modulation of this timbre's MG.
    const float mg = mg_[size_t(t)].output;
    // The wheel adds at most 0.02 to the depth, which itself spans 0..1.
    const float m = Value_(t, kp::kMgDepth) + 0.02f * modulation_;
    const int dest = Int_(t, kp::kMgDest);

    // Pitch.
    float P = 24.0f * Value_(t, kp::kBendRange) * bend_ + globals_[kp::kMasterTune].current +
              (-1.0f + 2.0f * Value_(t, kp::kFineTune));
    // The MG output lies within -0.5..0.5, so full depth moves the pitch by up to 24 semitones
    // either way. Bend and master tune are already in semitones in P, and fine tune spans one
    // semitone up or down.
    if (dest == 0)
        P += 48.0f * mg * m;
    // Held to 0..120, so a large bend or transpose stops at the edge and does not run on.
    const float x = clamp(P + voice.pitch + float(Int_(t, kp::kTranspose)), 0.0f, 120.0f);
    PCM::VoiceLane& l = g.lane[lane];
    // Samples are recorded at 44.1 kHz: other rates scale the increment so the pitch stays.
    // A pitch that holds keeps the increments it gave.
    if (!(x == voice.incrementPitch &&
          std::bit_cast<uint32_t>(x) == std::bit_cast<uint32_t>(voice.incrementPitch) &&
          rateScale_ == voice.incrementScale)) {
        // The increment is cut to a whole number after scaling. At 44100 the scale is 1 and
        // changes nothing.
        l.increment[0] = int64_t(double(KrevisPlaybackIncrement(x, voice.root)) * rateScale_);
        l.increment[1] =
            voice.rootRight == 0.0f
                ? l.increment[0]
                : int64_t(double(KrevisPlaybackIncrement(x + voice.rootRight, voice.root)) * rateScale_);
        voice.incrementPitch = x;
        voice.incrementScale = rateScale_;
    }

    // Amplitude ramp.
    const float L = KrevisClamp01(Value_(t, kp::kMs1Level + 3 * voice.layer));
    // The layer level is squared and multiplied by the zone's own level: 0.8 gives 0.64 of it.
    const float ampTarget = voice.ampOn != 0 ? L * L * voice.zoneLevel : 0.0f;
    if (voice.ampOn > 0)
        --voice.ampOn;
    const float fn = float(n);
    g.amplitude.target[lane] = ampTarget;
    // Each ramp is a straight line that reaches its target after n samples, just as the next
    // update is due. The filter and gain ramps below work in the same way.
    g.amplitude.increment[lane] = (ampTarget - g.amplitude.value[lane]) / fn;

    // Filter.
    float w = float(voice.velocity) / 127.0f;
    // Bends the velocity slightly downwards: 64 of 127 gives about 0.40, while 0 and 127 stay at 0
    // and 1.
    w = 0.6f * w + 0.4f * w * w;
    const float gi = clamp((-1.0f + 2.0f * Value_(t, kp::kFilterEgInt)) +
                               1.5f * (-1.0f + 2.0f * Value_(t, kp::kFltrEgVelInt)) * w,
                           -1.0f, 1.0f);
    // The envelope adds to the cutoff or takes from it, by the sign of gi. The sum may leave 0..1
    // here, as the clamp follows on ki.
    float c = H * gi + Value_(t, kp::kFilterCutoff);
    if (dest == 1)
        c += mg * m;
    const float ki = clamp(127.0f * 1.5f * w * (-1.0f + 2.0f * Value_(t, kp::kFilterVelInt)) +
                               float(voice.key - 60) * Value_(t, kp::kFilterKeyTrk) + 127.0f * c,
                           0.0f, 127.0f);
    // Works on a scale of 0..127 and interpolates between neighbours. At 127 it also reads entry
    // 128, so the cutoff table must reach that far.
    const int k0 = int(ki);
    const float a = tables.cutoff[size_t(k0)] +
                    (tables.cutoff[size_t(k0 + 1)] - tables.cutoff[size_t(k0)]) * (ki - float(k0));
    const int q = int(clamp(127.0f * Value_(t, kp::kFilterResonance), 0.0f, 127.0f));
    // Takes resonance back at high cutoffs: nothing up to 0.6368228, and at a = 1 about 0.80 of it
    // is left.
    const float over = std::max(a - 0.6368228f, 0.0f);
    const float e = (1.0f - 1.5f * over * over) * tables.resonance[size_t(q)];
    // Resonance raises the cutoff and lowers the damping together: e = 0 gives a / 2 and 1 - a /
    // 2, while e = 1 gives a and 0.
    const float cutTarget = a * (0.5f + 0.5f * e), dampTarget = (1.0f - 0.5f * a) * (1.0f - e);
    g.cutoff.target[lane] = cutTarget;
    g.cutoff.increment[lane] = (cutTarget - g.cutoff.value[lane]) / fn;
    g.damping.target[lane] = dampTarget;
    g.damping.increment[lane] = (dampTarget - g.damping.value[lane]) / fn;
    g.drive.target[lane] = tables.drive[size_t(q)];
    g.drive.increment[lane] = (tables.drive[size_t(q)] - g.drive.value[lane]) / fn;

    // Gains.
    float tt = 0.5f;
    // At rest tt is 0.5 and its square 0.25, which the factor 4 in the gains below brings back to
    // 1. The MG can thus lift the level as well as lower it.
    if (dest == 2)
        tt = KrevisClamp01(0.5f + 0.5f * mg * m);
    const float amp = clamp(
        voice.velAmp * Value_(t, kp::kOutputVolume) * tt * tt * E * E *
            (1.0f + 10.666666f * float(voice.key - 60) / 128.0f * params_[t][kp::kAmpKeyTrk].normalised),
        0.0f, 2.0f);
    float u = voice.stereo ? (voice.right ? 1.0f : -1.0f) : 0.0f;
    if (dest == 3)
        u = clamp(u + mg * m, -1.0f, 1.0f);
    // With u now in 0..2, the centre gives both sides full gain, and moving away fades only the
    // far side: 1.5 gives left 0.25 and right 1. A stereo note's two voices sit at the ends, each
    // on one side only.
    u += 1.0f;
    const float lt = 4.0f * amp * std::min((2.0f - u) * (2.0f - u), 1.0f);
    const float rt = 4.0f * amp * std::min(u * u, 1.0f);
    g.leftGain.target[lane] = lt;
    g.leftGain.increment[lane] = (lt - g.leftGain.value[lane]) / fn;
    g.rightGain.target[lane] = rt;
    g.rightGain.increment[lane] = (rt - g.rightGain.value[lane]) / fn;
}

// Adds its sound to what the buffers already hold, in spite of the name, so the caller must clear
// or fill them first.
void KrevisTG::ProcessReplacing(float* left, float* right, int n) noexcept {
    if (n <= 0 || left == nullptr || right == nullptr)
        return;
    const int64_t silenceLength = int64_t(irate_) * 10;
    // With no events, voices or requests, and ten seconds of silence behind it, the call leaves
    // the outputs as they are. The streaming worker is put to rest only once, when this state
    // begins.
    if (count_ == 0 && silence_ <= 0 && !RequestsPending_() && activeCount_ == 0) {
        if (!idle_) {
            idle_ = true;
            storage_->idleStreaming();
        }
        return;
    }
    // Any waiting event starts the ten seconds again, even if it makes no sound.
    if (count_ > 0)
        silence_ = silenceLength;
    idle_ = false;
    storage_->wakeStreaming();
    storage_->beginRenderBlock();
    // A due wave request: the old waves stop and the loader takes it.
    if (RequestsPending_())
        ServeRequests_();
    // Voice slots: MONO timbre 1 plays one voice, two with timbre 2's first layer on.
    const int slots =
        Int_(0, kp::kKeyAssignMode) == 1 ? kMaxVoices : (Int_(1, kp::kMs1WaveSelect) >= 0 ? 2 : 1);
    // Voices beyond the new limit would no longer be rendered or reused, so a change of mode
    // starts with none.
    if (slots != slotCount_) {
        slotCount_ = slots;
        ClearVoices_();
    }
    const float gain = globals_[kp::kOutputGain].current;
    // -1 matches no setting, so the first sample works out both cycles. The run loop further down
    // depends on that.
    int cycleBase[2] = {-1, -1}, cycleTimes[2] = {-1, -1};
    double cycles[2] = {};
    // The glides, the MG tempo clocks and the update clocks of one sample that starts no
    // update; they are read only by the updates and the events, so a run of such samples
    // steps them in turn before its sound is rendered.
    auto stepClocks = [&]() noexcept {
        // Smoothed parameters glide a step a sample. One that reached its target (bit for
        // bit) stays there, as every further step gives the target, so its step ends; with
        // none left gliding the scan waits for the next change.
        if (gliding_) {
            bool gliding = false;
            for (int t = 0; t < 2; ++t)
                for (int index : {8, 11, 14, 17, 21, 23, 29, 39, 53, 58}) {
                    Param& p = params_[size_t(t)][size_t(index)];
                    // A step of 0 means that the parameter has arrived or was set without a glide.
                    if (p.step == 0.0f)
                        continue;
                    p.current = KrevisRampStep(p.current, p.target, p.step);
                    if (std::bit_cast<uint32_t>(p.current) == std::bit_cast<uint32_t>(p.target))
                        p.step = 0.0f;
                    else
                        gliding = true;
                }
            gliding_ = gliding;
        }
        // MG clocks: a cycle's length is worked out again only when its settings change.
        for (int t = 0; t < 2; ++t) {
            const int base = Int_(t, kp::kMgBaseNote), times = Int_(t, kp::kMgTimes);
            if (base != cycleBase[t] || times != cycleTimes[t]) {
                cycleBase[t] = base;
                cycleTimes[t] = times;
                cycles[t] = KrevisMgCycleSamples(rate_, base, times, 1.0);
            }
            const double cycle = cycles[t];
            // The counter goes to 0 before this sample's tempo is added, so a restart takes effect
            // within the same sample.
            if (mgRestart_)
                tempoCounter_[size_t(t)] = 0.0;
            tempoCounter_[size_t(t)] += tempo_;
            if (tempoCounter_[size_t(t)] >= cycle) {
                tempoCounter_[size_t(t)] -= cycle;
                if (Int_(t, kp::kMgTempoSync) == 1)
                    mg_[size_t(t)].Restart(Int_(t, kp::kMgWaveform));
            }
        }
        // Cleared after the loop, so that both timbres see the restart.
        mgRestart_ = false;
    };
    // Samples after the current one before an update clock reaches its next update.
    auto samplesToUpdate = [this](const KrevisUpdateClock& clock) noexcept {
        // Counts the calls of Tick that still return false: at 44100 with the accumulator at 0,
        // the 64th call reaches the rate, so 63 samples are free.
        return (irate_ - clock.accumulator + kKrevisUpdateRate - 1) / kKrevisUpdateRate - 1;
    };
    // Rounds up to whole groups of four, so even a single voice renders one full group.
    const int groupCount = (slotCount_ + 3) / 4;
    float mixLeft[kKrevisRenderFrames], mixRight[kKrevisRenderFrames];
    for (int i = 0; i < n;) {
        // Events run before the clocks and updates of their sample, so a note is set up and heard
        // from its own frame.
        ProcessEvents_(i);
        stepClocks();
        int32_t mgSamples = 0;
        if (mgClock_.Tick(irate_, mgSamples))
            UpdateMgs_(mgSamples);
        // Walks the list from its end because an update may end a voice and take it out. The test
        // that follows covers the case where the list has shrunk below the current place.
        for (int a = activeCount_ - 1; a >= 0; --a) {
            if (a >= activeCount_)
                continue;
            const int v = active_[size_t(a)];
            int32_t samples = 0;
            if (voices_[v].ampEg.state != kEgOff && voices_[v].clock.Tick(irate_, samples))
                UpdateVoice_(v, samples);
        }
        // The samples that follow with no event and no update join this one's run.
        int quiet = std::min(n - i, kKrevisRenderFrames) - 1;
        // The run must stop just before the next event: with i at 5 and an event at 20, 14 more
        // samples join and the run covers 5 to 19. An event already due gives 0.
        if (count_ > 0)
            quiet = std::min(quiet, std::max(ring_[size_t(read_)].frame - i - 1, 0));
        quiet = std::min(quiet, samplesToUpdate(mgClock_));
        for (int a = 0; a < activeCount_ && quiet > 0; ++a) {
            const Voice& voice = voices_[active_[size_t(a)]];
            if (voice.ampEg.state != kEgOff)
                quiet = std::min(quiet, samplesToUpdate(voice.clock));
        }
        if (quiet > 0 && gliding_) {
            // While anything glides, the samples are stepped one at a time, as each step can
            // finish a glide.
            for (int k = 0; k < quiet; ++k)
                stepClocks();
        } else if (quiet > 0) {
            // With nothing gliding and no restart due, each MG's tempo clock counts the run
            // on its own, in a register (the settings a cycle depends on hold through it).
            for (int t = 0; t < 2; ++t) {
                // Still valid here, because stepClocks has compared the settings for this sample
                // and no event or update falls inside the run.
                const double cycle = cycles[t];
                const bool synced = Int_(t, kp::kMgTempoSync) == 1;
                const double tempo = tempo_;
                double counter = tempoCounter_[size_t(t)];
                for (int k = 0; k < quiet; ++k) {
                    counter += tempo;
                    if (counter >= cycle) {
                        counter -= cycle;
                        if (synced)
                            mg_[size_t(t)].Restart(Int_(t, kp::kMgWaveform));
                    }
                }
                tempoCounter_[size_t(t)] = counter;
            }
        }
        if (quiet > 0) {
            // Adds up what the skipped calls of Tick would have added. It cannot reach the sample
            // rate, since the run was cut to end before any of these clocks is due.
            const int32_t advance = kKrevisUpdateRate * quiet;
            mgClock_.accumulator += advance;
            for (int a = 0; a < activeCount_; ++a) {
                Voice& voice = voices_[active_[size_t(a)]];
                if (voice.ampEg.state != kEgOff)
                    voice.clock.accumulator += advance;
            }
        }
        // The current sample plus those that joined it, so the loop always moves on by at least
        // one.
        const int frames = quiet + 1;
        if (eightLane_)
            KrevisRenderGroupsEightLane(groups_, groupCount, *storage_, mixLeft, mixRight, frames);
        else
            KrevisRenderGroups(groups_, groupCount, *storage_, mixLeft, mixRight, frames);
        // The run into the outputs, four samples at once; the silence count restarts at the
        // last sample that is not silent and counts down over the quiet ones after it.
        int lastSounding = -1, k = 0;
        const l4::F4 gains = l4::Splat(gain), floor = l4::Splat(1e-10f);
        for (; k + 4 <= frames; k += 4) {
            const l4::F4 l = l4::Load(mixLeft + k) * gains, r = l4::Load(mixRight + k) * gains;
            l4::Store(left + i + k, l4::Load(left + i + k) + l);
            l4::Store(right + i + k, l4::Load(right + i + k) + r);
            // The mask has one bit for each of the four samples. Its highest set bit is the last
            // one that sounds: 0110 has 29 leading zeros, so 31 - 29 = 2 and the result is k + 2.
            if (const uint32_t sounding = l4::Bits(l4::Abs(l) + l4::Abs(r) > floor))
                lastSounding = k + 31 - std::countl_zero(sounding);
        }
        // Handles the last one to three samples one by one, with the same gain and the same
        // threshold.
        for (; k < frames; ++k) {
            const float l = mixLeft[k] * gain, r = mixRight[k] * gain;
            left[i + k] += l;
            right[i + k] += r;
            if (std::fabs(l) + std::fabs(r) > 1e-10f)
                lastSounding = k;
        }
        const int64_t quietAfter = frames - 1 - lastSounding;
        // After a run of 64 whose last sound was at 60, the count is ten seconds less 3 samples. A
        // run with no sound takes its full length from the old count, which does not go below 0.
        silence_ = std::max<int64_t>((lastSounding >= 0 ? silenceLength : silence_) - quietAfter, 0);
        i += frames;
    }
    // Events with a frame at or beyond the end of this block run now, since their frames would
    // mean nothing in the next one.
    ProcessEvents_(INT32_MAX);
    storage_->endRenderBlock();
}

} // namespace velmar::pellux::plugin
