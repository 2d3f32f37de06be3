/*
 * Runs a guitar synthesis engine and its effect board behind a flat table of parameters, MIDI and
 * audio blocks. Until the first process2 call a setter applies its value directly under a mutex;
 * after that it leaves the value in atomics, which the render thread empties at the start of the
 * next sub-block. process2 cuts host blocks into fixed sub-blocks: events are collected while one
 * fills, then engine, board and output gate render it, and it is heard during the next. After each
 * call a snapshot is published for getters on other threads, and a main-loop timer posts the
 * performance changes queued while rendering.
 */
#include "SorvikBrenikWrapper.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <limits>
#include <mutex>

#include "BrenikSampleLibrary.h"
#include "engine/BrenikTG.h"
#include "engine/BrenikVst.h"
#include "foundation/DispatchQueue.h"
#include "foundation/NotificationCenter.h"
#include "foundation/RunLoop.h"
#include "foundation/Timer.h"
#include "foundation/Value.h"
#include "host/BrenikHost.h"
#include "models/BrenikEffectBoard.h"
#include "plugin/CParameter.h"
#include "plugin/LoadProblems.h"
#include "plugin/SorvikPath.h"
#include "plugin/uuidgen_k.h"

namespace velmar::brenik {

namespace {

// A row with fx >= 0 belongs to the effect board and bypasses the engine; a row with -1 is handled
// by the switches on its index in applyParameter_ and engineParameter_.
struct Row {
    const char* name;
    float defaultValue;
    float step;
    int fx; // the effect board's index, -1 for none
};

constexpr float k127 = 1.0f / 127.0f;

// The flat parameters: name, default, step (resolution) and board index. Rows 0..5 get
// their maxima and steps from the engine (getParameterDescription).
constexpr Row kRows[SorvikBrenikWrapper::kParameters] = {
    {"RTM Pattern", 0, k127, -1},   {"RTM Part", 0, 1.0f / 3, -1},   {"RTM Start", 0, k127, -1},
    {"RTM L.Start", 0, k127, -1},   {"RTM L.End", 0, k127, -1},      {"RTM Ratio", 0, 1.0f / 3, -1},
    {"RTM Master", 0, k127, -1},    {"FXs Input Gain", 1, k127, 12}, {"AMP CABI Type", 0, 1.0f / 20, 0},
    {"AMP Gain", 0.5f, k127, 2},    {"AMP VX Gain", 0.5f, k127, 3},  {"AMP Bass", 0.5f, k127, 6},
    {"AMP Middle", 0.5f, k127, 5},  {"AMP Treble", 0.5f, k127, 4},   {"AMP Volume", 1, k127, 7},
    {"AMP Presence", 0, k127, 8},   {"(Reserved)", 0, k127, -1},     {"CABI Blend", 0, k127, 10},
    {"WAH Enabled", 0, 1, 14},      {"WAH Sens", 0, k127, 25},       {"WAH Polarity", 0, 1, 26},
    {"WAH Attack", 0, k127, 27},    {"WAH Type", 0, 1, 28},          {"WAH Hpf Fc", 0, k127, 29},
    {"WAH Leq Fc", 0, k127, 30},    {"WAH Leq Gain", 0, k127, 31},   {"WAH Leq Q", 0, k127, 32},
    {"WIDE Enabled", 0, 1, 15},     {"WIDE Time", 0, k127, 33},      {"CHO Enabled", 0, 1, 16},
    {"CHO Speed", 0, k127, 34},     {"CHO Depth", 0, k127, 35},      {"CHO Time", 0, k127, 36},
    {"CHO Mix", 0, k127, 37},       {"CHO Factor", 0, k127, 38},     {"CHO Lfo Lpf Fc", 0, k127, 39},
    {"DLY Enabled", 0, 1, 17},      {"DLY Time", 0, k127, 40},       {"DLY Feedback", 0, k127, 41},
    {"DLY Tone", 0, k127, 42},      {"DLY Ducking", 0, k127, 43},    {"DLY Mix", 0, k127, 44},
    {"DLY Factor", 0, k127, 45},    {"DLY Input", 0, k127, 46},      {"DLY Hpf", 0, k127, 47},
    {"DLY Env Int", 0, k127, 48},   {"DLY Out Level", 0, k127, 22},  {"RVB Enabled", 0, 1, 18},
    {"QVB Roll off", 0, k127, 49},  {"QVB Pre Delay", 0, k127, 50},  {"QVB Time", 0, k127, 51},
    {"QVB Damping", 0, k127, 52},   {"QVB Bass Gain", 0, k127, 53},  {"QVB Dry Wet", 0, k127, 54},
    {"QVB Trim", 0, k127, 55},      {"QVB B1 OnOff", 0, k127, 56},   {"QVB B1 Fc", 0, k127, 57},
    {"QVB B1 Q", 0, k127, 58},      {"QVB B1 Gain", 0, k127, 59},    {"QVB B2 OnOff", 0, k127, 60},
    {"QVB B2 Fc", 0, k127, 61},     {"QVB B2 Q", 0, k127, 62},       {"QVB B2 Gain", 0, k127, 63},
    {"QVB In Diff 1", 0, k127, 64}, {"QVB In Diff 2", 0, k127, 65},  {"QVB Size", 0, k127, 66},
    {"QVB Diff", 0, k127, 67},      {"QVB Bass Cross", 0, k127, 68}, {"QVB Rate", 0, k127, 69},
    {"QVB Depth", 0, k127, 70},     {"RVB Out Level", 0, k127, 23},  {"FXs Output Gain", 1, k127, 13},
    {"(AMP Type)", 0, 1.0f / 26, 1}, {"(CABI Type)", 0, 1.0f / 19, 9}, {"Pitch Bend", 0.5f, 1.0f / 16383, -1},
    {"Modulation", 0, k127, -1},    {"Damper", 0, k127, -1},         {"Temp Mute", 0, 1, 24},
};

// Positions in kRows, which must move with it. They have to stay adjacent: range tests from
// kPitchBend to kDamper pick out the rows that act as MIDI, and gestures_ is indexed by the
// distance from kPitchBend.
constexpr int kPitchBend = 74, kModulation = 75, kDamper = 76;
// The wave-sequence items of parameters 2..5: start step, loop start, loop end, step ratio.
constexpr int kSequenceItems[4] = {4, 0, 1, 8};

// The wrapper whose process2 runs on this thread.
thread_local const SorvikBrenikWrapper* tlsRendering = nullptr;

std::atomic<bool> needToCheckBrenikInstall{false};

// Processors built before DspActivity was set; their waves load when it is.
std::mutex& registryMutex() {
    static std::mutex m;
    return m;
}
std::vector<SorvikBrenikWrapper*>& waitingWrappers() {
    static std::vector<SorvikBrenikWrapper*> list;
    return list;
}

// Marks pendingNotification_ as filled. Without this bit, bank 0 with performance 0 would pack to
// 0 and look like an empty slot.
constexpr uint64_t kNotificationQueued = uint64_t(1) << 63;

} // namespace

std::atomic<bool> SorvikBrenikWrapper::DspActivity{false};

// Flag and list change under the lock that the constructor and restoreChunk also take, so a
// wrapper either sees the flag set or is in the list swapped out here. The loads run after the
// lock is released and do not hold up wrappers being built meanwhile.
void SorvikBrenikWrapper::ActivateDsp() {
    std::vector<SorvikBrenikWrapper*> waiting;
    {
        std::lock_guard lock(registryMutex());
        DspActivity.store(true, std::memory_order_release);
        waiting.swap(waitingWrappers());
    }
    for (SorvikBrenikWrapper* wrapper : waiting)
        wrapper->loadPendingWaves_();
}

SorvikBrenikWrapper::SorvikBrenikWrapper(float sampleRate) : sampleRate_(sampleRate) {
    core_ = std::make_unique<BrenikCore>(kVoices);
    vst_ = std::make_unique<BrenikVst>(nullptr, core_.get());
    effectBoard_ = std::make_unique<BrenikEffectBoard>();
    sampleLibrary_ = std::make_unique<velmar::pelk::BrenikSampleLibrary>(core_.get());
    events_.reserve(kMaxEvents);
    heldMidi_.reserve(kMaxEvents);
    {
        std::lock_guard lock(registryMutex());
        // Deciding and registering share one lock; split apart, ActivateDsp could run between them
        // and this wrapper would wait for a load that no longer comes.
        const bool waiting = !DspActivity.load(std::memory_order_acquire);
        pendingWaveLoad_.store(waiting, std::memory_order_release);
        if (waiting)
            waitingWrappers().push_back(this);
    }
    ReadBank();
    core_->SetHostListener(this);
    vst_->Initialize();
    core_->SetVst(vst_.get());
    vst_->setSampleRate(sampleRate_);
    vst_->resume();
    core_->AddListener(this);
    BrenikHost& host = core_->Host();
    host.enableGlobalMidiOmniMode(true);
    host.setBankAvailability(0, true);
    host.setCurPerformance(0, 0);
    checkData();
    instanceId_ = velmar::ostin::uuidgen_k::toString(velmar::ostin::uuidgen_k::one());
    // Fires every 20 ms on the main loop. The closure holds a bare this, which is why the
    // destructor invalidates the timer before it frees anything.
    timer_ = fnd::RunLoop::main().scheduleTimer(0.02, true, [this](fnd::Timer&) { serviceMainThread(); });
}

// Cuts off the callers first, the timer and the waiting list, then the listeners, then frees the
// engine. vst_ was built on the raw core pointer, so the core is told to forget it and it goes
// before core_.
SorvikBrenikWrapper::~SorvikBrenikWrapper() {
    if (timer_)
        timer_->invalidate();
    {
        std::lock_guard lock(registryMutex());
        auto& list = waitingWrappers();
        list.erase(std::remove(list.begin(), list.end(), this), list.end());
    }
    core_->RemoveListener(this);
    core_->SetHostListener(nullptr);
    core_->SetVst(nullptr);
    vst_.reset();
    core_.reset();
    sampleLibrary_.reset();
    effectBoard_.reset();
}

void SorvikBrenikWrapper::loadPendingWaves_() {
    // The exchange makes a pending request good for one load, even if two callers arrive together.
    if (pendingWaveLoad_.exchange(false, std::memory_order_acq_rel) && core_) {
        BrenikNqtCriticalSection& section = core_->CriticalSection();
        section.Lock();
        core_->Host().LoadFeldaneMSWaveData();
        section.Unlock();
    }
}

// --- threads ---

bool SorvikBrenikWrapper::onRenderThread_() const noexcept {
    // Asks for this wrapper, not for any render in progress: with two wrappers on one thread, the
    // one not rendering must still hand its values over.
    return tlsRendering == this;
}

// Runs apply on the calling thread if no process2 call has begun, and tells the caller whether it
// did. The first test spares the lock once rendering has started. The second one decides: process2
// sets started_ under the same mutex, so a first render waits until apply is done. Nothing here
// resets started_, so from then on callers get false and must hand over.
template <class Apply> bool SorvikBrenikWrapper::applyBeforeRendering_(Apply&& apply) {
    if (started_.load(std::memory_order_acquire))
        return false;
    std::lock_guard lock(startupMutex_);
    if (started_.load(std::memory_order_relaxed))
        return false;
    apply();
    return true;
}

// Takes one of three routes: at once on the render thread, at once under the startup lock before
// any rendering, or through the handed-over atomics for the next sub-block.
void SorvikBrenikWrapper::setParameter(int index, float value) {
    if (!core_ || index < 0 || index >= kParameters)
        return;
    if (onRenderThread_()) {
        applyParameter_(index, value);
        return;
    }
    if (applyBeforeRendering_([&] {
            applyParameter_(index, value);
            // applyParameter_ does nothing for the rows that act as MIDI, so their message is sent
            // here.
            if (index >= kPitchBend && index <= kDamper)
                sendControllerMidi_(index, value, 0);
        }))
        return;
    // The value goes in before its flag: the release on the flag pairs with the acquire exchange
    // in applyHandedOver_, which then sees this value or a newer one. Of two writes to one index
    // before the next sub-block, the later remains. Index 70 sets bit 6 of word 1.
    handedValues_[size_t(index)].store(value, std::memory_order_relaxed);
    handedFlags_[size_t(index / 64)].fetch_or(uint64_t(1) << (index % 64), std::memory_order_release);
}

// Follows the same three routes as setParameter, but with one slot for the whole choice, so bank
// and performance arrive together. A later choice replaces one not yet taken.
void SorvikBrenikWrapper::selectPerformance(int bank, int index) {
    if (!core_ || bank < 0 || bank > 3 || index < 0 || index >= core_->GetNumPrograms())
        return;
    const auto select = [&] {
        core_->SetBankIndex(bank, 0);
        core_->SetProgramIndex(index, 0);
    };
    if (onRenderThread_()) {
        select();
        return;
    }
    if (applyBeforeRendering_(select))
        return;
    // Bank 2 with performance 5 is stored as 517. The index must fit in 8 bits, because
    // applyHandedOver_ masks with 0xFF; -1 stands for no choice, as 0 is a real one.
    handedSelection_.store(bank << 8 | index, std::memory_order_release);
}

// Render thread, before a block: the selection first, then the parameters in index order.
void SorvikBrenikWrapper::applyHandedOver_() {
    const int32_t selection = handedSelection_.exchange(-1, std::memory_order_acq_rel);
    // What the main thread chose loads here at once, with its waves asked for now: no main
    // loop needs to run before it sounds.
    handingOver_ = true;
    if (selection >= 0) {
        core_->SetBankIndex(selection >> 8, 0);
        core_->SetProgramIndex(selection & 0xFF, 0);
    }
    // Each set bit is one waiting parameter. countr_zero finds the lowest and flags &= flags - 1
    // removes it: word 1 with bits 2 and 6 set yields indices 66 and 70. The word is cleared
    // before the values are read, so a write that comes in meanwhile sets its bit again for the
    // next pass.
    for (size_t word = 0; word < handedFlags_.size(); ++word) {
        uint64_t flags = handedFlags_[word].exchange(0, std::memory_order_acquire);
        while (flags) {
            const int bit = std::countr_zero(flags);
            flags &= flags - 1;
            const int index = int(word) * 64 + bit;
            const float value = handedValues_[size_t(index)].load(std::memory_order_relaxed);
            // In a call without frames loadRequested_ may still be set from the last sub-block;
            // applying directly would then let an older deferred value overwrite this one later.
            applyOrDefer_(index, value);
            if (index >= kPitchBend && index <= kDamper)
                sendControllerMidi_(index, value, 0);
        }
    }
    handingOver_ = false;
}

// --- parameters ---

// A rhythm setting that arrives with a performance change applies to the new performance,
// which the engine loads at the end of the sub-block: it waits for the next one.
void SorvikBrenikWrapper::applyOrDefer_(int index, float value) {
    // deferredMask_ has one bit per index, so deferred_ must not outgrow 32 entries. Index 0, the
    // pattern, is not held back: a second pattern is simply requested again. A repeated index
    // keeps its last value.
    if (loadRequested_ && index >= 1 && index < int(deferred_.size())) {
        deferred_[size_t(index)] = value;
        deferredMask_ |= 1u << index;
        return;
    }
    applyParameter_(index, value);
}

int SorvikBrenikWrapper::ParamIndexConversionToEffects(int index) noexcept {
    return index >= 0 && index < kParameters ? kRows[index].fx : -1;
}

// Gives 0 when there is no description. Callers divide by this plus one, so the result must not
// fall below 0.
int SorvikBrenikWrapper::maximum_(int index) {
    velmar::pelk::ParameterDescription d;
    if (!getParameterDescription(index, &d))
        return 0;
    return std::max(0, int(std::lround(d.maximum)));
}

// Fills the description from the table row, then lets the engine's current counts replace the
// range of rows 0 to 5. Rows 2 to 4 follow the steps of the loaded sequence, so the answer changes
// with the performance. On false nothing has been written.
bool SorvikBrenikWrapper::getParameterDescription(int index, velmar::pelk::ParameterDescription* description) {
    if (!core_ || !description || index < 0 || index >= kParameters)
        return false;
    const Row& row = kRows[index];
    *description = velmar::pelk::ParameterDescription{};
    std::snprintf(description->name, sizeof description->name, "%s", row.name);
    description->minimum = 0.0f;
    description->maximum = 1.0f;
    // What is stored is the float's bit pattern as an integer: 0.5 gives 0x3F000000. A reader has
    // to cast it back.
    description->value = std::bit_cast<uint32_t>(row.defaultValue);
    description->steps = row.step;
    // -1 leaves the range at 0..1. A sequence with no steps also gives -1, which the last branch
    // below catches.
    int maximum = -1;
    if (index == 0)
        maximum = core_->GetNumPrograms() - 1;
    else if (index >= 2 && index <= 4)
        maximum = core_->Host().getWaveSeqStepNum(0, 0) - 1;
    else if (index == 1 || index == 5)
        maximum = 3;
    if (maximum >= 0) {
        description->maximum = float(maximum);
        // Four positions have maximum 3 and step 1/3. A single position has maximum 0 and would
        // divide by zero, so its step is 1.
        description->steps = maximum > 0 ? 1.0f / float(maximum) : 1.0f;
    } else if (index >= 2 && index <= 4) {
        // A sequence without steps: one position.
        description->maximum = 0.0f;
        description->steps = 1.0f;
    }
    return true;
}

// For rows 0 to 5 the added half puts the result in the middle of its slot: pattern 3 of 50 gives
// 3.5 / 50 = 0.07, as far as possible from both neighbours. engineParameter_ uses the same
// formula, so the two must change together.
float SorvikBrenikWrapper::normalizeParameterValue(int value, int index) {
    velmar::pelk::ParameterDescription d;
    if (!getParameterDescription(index, &d))
        return 0.0f;
    const int maximum = int(std::lround(d.maximum)), minimum = int(std::lround(d.minimum));
    if (index >= 0 && index <= 5)
        return (float(value) + 0.5f - float(minimum)) / float(maximum + 1);
    return CParameter::RegulateFromInt(value, maximum + 1, minimum);
}

// The way back from 0..1 to an integer position, with the same split between rows 0 to 5 and the
// rest as in normalizeParameterValue.
int SorvikBrenikWrapper::scaleNormalizedParameterValue(float x, int index) {
    velmar::pelk::ParameterDescription d;
    if (!getParameterDescription(index, &d))
        return 0;
    const int maximum = int(std::lround(d.maximum)), minimum = int(std::lround(d.minimum));
    if (index >= 0 && index <= 5)
        return CParameter::Quantize(x, maximum + 1, minimum);
    return CParameter::QuantizeToInt(x, maximum + 1, minimum);
}

// Puts one normalized value into the engine or the board on the calling thread. Callers have
// settled beforehand that this thread may do so: it is rendering, or it holds the startup lock.
void SorvikBrenikWrapper::applyParameter_(int index, float value) {
    if (!core_ || index < 0 || index >= kParameters)
        return;
    BrenikHost& host = core_->Host();
    if (const int fx = kRows[index].fx; fx >= 0) {
        effectBoard_->SetFloatParameter(fx, value, 0);
        return;
    }
    switch (index) {
    case 0: {
        const int p = scaleNormalizedParameterValue(value, 0);
        // The pattern a restored state carries names the performance its edit buffer brought
        // back: loading it again would drop the buffer's edits, reset the rack's effects and
        // hold back the first notes, so it changes nothing.
        const int restored = restoredPattern_.exchange(-1, std::memory_order_acq_rel);
        // The exchange has spent the mark, so it covers the first pattern after a restore and no
        // other. With 7 restored, a 7 is skipped and an 8 is loaded.
        if (restored >= 0 && p == restored)
            break;
        // renderingSubBlocks_ is set while process2 runs with frames, handingOver_ while values
        // from other threads are applied. So this branch and the next serve patterns from the
        // host's block; handed-over and pre-render patterns fall to the last branch.
        if (renderingSubBlocks_ && !handingOver_ && !renderedSubBlock_) {
            // Before the first sub-block nothing has sounded: the pattern the block brings
            // (the program chosen before the render) loads at once, as one chosen before
            // rendering does, so its first notes keep their frames.
            BrenikHost::RenderScope scope;
            core_->SetBankIndex(0, 0);
            core_->SetProgramIndex(p, 0);
        } else if (renderingSubBlocks_ && !handingOver_) {
            // While rendering, the engine's own bank select and program change: it loads the
            // performance at the end of the sub-block into the record it keeps for the render
            // thread, and leaves the wave requests to the main thread.
            sendShortMessage_(0xB0, 32, 0, 0);
            // Order matters: a program change picks from the bank selected last. The length is 2
            // because a program change has one data byte.
            sendShortMessage_(0xC0, uint8_t(p), 0, 0, 2);
            // From here to the start of the next sub-block applyOrDefer_ holds back rhythm
            // settings and renderSubBlock_ holds back MIDI.
            loadRequested_ = true;
        } else {
            core_->SetBankIndex(0, 0);
            core_->SetProgramIndex(p, 0);
        }
        break;
    }
    case 1: {
        const int v = scaleNormalizedParameterValue(value, 1);
        const int n = getNumOfValidOscs();
        // The variations sit at the ends of the joystick axes. With four oscillators v = 0, 1, 2,
        // 3 gives (x, y) = (0, 64), (64, 127), (127, 64), (64, 0). With two, v = 0 gives x = 0 and
        // anything above gives 127. For other counts the stick is centred.
        int x = 64, y = 64;
        if (n == 4) {
            if (v % 2 == 0)
                x = 127 * (v / 2);
            else
                y = 127 - 127 * (v / 2);
        } else if (n == 2) {
            x = std::min(127 * v, 127);
        }
        host.SetJoyStickValue(true, x, 0);
        host.SetJoyStickValue(false, y, 0);
        break;
    }
    case 2:
    case 5: {
        const int v = scaleNormalizedParameterValue(value, index);
        const int item = index == 2 ? 4 : 8;
        // The value goes to all 8 x 4 sequences, while engineParameter_ reads back the first one
        // alone, so they have to stay equal for that reading to hold.
        for (int p = 0; p < 8; ++p)
            for (int w = 0; w < 4; ++w)
                host.setWaveSeqParameter(p, w, item, v);
        break;
    }
    case 3:
    case 4: {
        const int v = scaleNormalizedParameterValue(value, index);
        for (int p = 0; p < 8; ++p)
            for (int w = 0; w < 4; ++w) {
                // Keeps loop start <= loop end in each sequence by stopping at the other bound. A
                // start of 10 against an end of 6 is stored as 6; an end of 2 against a start of 5
                // is stored as 5. Moving both past the current end therefore needs the end set
                // first.
                if (index == 3)
                    host.setWaveSeqParameter(p, w, 0, std::min(v, host.getWaveSeqParameter(p, w, 1)));
                else
                    host.setWaveSeqParameter(p, w, 1, std::max(v, host.getWaveSeqParameter(p, w, 0)));
            }
        break;
    }
    case 6:
        host.SetMasterVolume(value);
        break;
    default:
        break; // 16 and 74..76 (which act as MIDI)
    }
}

// The engine's own reading of a parameter.
float SorvikBrenikWrapper::engineParameter_(int index) {
    if (const int fx = kRows[index].fx; fx >= 0)
        return effectBoard_->GetFloatParameter(fx);
    BrenikHost& host = core_->Host();
    switch (index) {
    case kPitchBend:
    case kModulation:
    case kDamper:
        return gestures_[size_t(index - kPitchBend)].load(std::memory_order_relaxed);
    case 0: {
        const float n = float(core_->GetNumPrograms());
        // Outside bank 0 the pattern list has no entry for the performance, so the reading falls
        // back to the middle of slot 0.
        return core_->GetBankIndex() == 0 ? (float(core_->GetProgramIndex()) + 0.5f) / n : 0.5f / n;
    }
    case 1:
        return (float(getCurrentRhythmVariation()) + 0.5f) / float(maximum_(1) + 1);
    case 2:
    case 3:
    case 4:
    case 5: {
        // Step 2 of 16 reads as 2.5 / 16 = 0.15625. The index - 2 relies on kSequenceItems
        // following the order of rows 2 to 5.
        const int w = host.getWaveSeqParameter(0, 0, kSequenceItems[index - 2]);
        return (float(w) + 0.5f) / float(maximum_(index) + 1);
    }
    case 6:
        return host.GetMasterVolume();
    default:
        return 0.0f;
    }
}

// A value handed over and not applied yet, as the engine will read it back.
float SorvikBrenikWrapper::handedOverValue_(int index, float value) {
    // Rounding to a position and back gives the middle of the slot, the form in which
    // engineParameter_ reports these rows.
    if (index >= 0 && index <= 5)
        return normalizeParameterValue(scaleNormalizedParameterValue(value, index), index);
    if (index == 16)
        return 0.0f;
    return value;
}

// Off the render thread it looks in three places, newest first: a handed-over value still waiting,
// then the snapshot, then the engine itself. A caller that sets a parameter and reads it at once
// so gets its own value, though the engine has not seen it.
float SorvikBrenikWrapper::getParameter(int index) {
    if (!core_ || index < 0 || index >= kParameters)
        return 0.0f;
    if (!onRenderThread_()) {
        const uint64_t bit = uint64_t(1) << (index % 64);
        if (handedFlags_[size_t(index / 64)].load(std::memory_order_acquire) & bit)
            return handedOverValue_(index, handedValues_[size_t(index)].load(std::memory_order_relaxed));
        // While rendering runs, the rhythm parameters come from the published snapshot.
        if (index <= 5 && snapshot_.generation.load(std::memory_order_acquire) > 0)
            return snapshot_.parameters[index].load(std::memory_order_relaxed);
    }
    return engineParameter_(index);
}

std::string SorvikBrenikWrapper::getParameterDisplay(int index) {
    if (!core_ || index < 0 || index >= kParameters)
        return {};
    if (const int fx = kRows[index].fx; fx >= 0)
        return effectBoard_->GetParameterDisplay(fx);
    BrenikHost& host = core_->Host();
    // While rendering runs, the rhythm displays come from the published snapshot.
    const bool published =
        index <= 5 && !onRenderThread_() && snapshot_.generation.load(std::memory_order_acquire) > 0;
    const auto sequence = [&](int k) {
        return published ? snapshot_.sequence[k].load(std::memory_order_relaxed)
                         : host.getWaveSeqParameter(0, 0, kSequenceItems[k]);
    };
    char text[16] = {};
    switch (index) {
    case 0:
        if (published)
            return snapshot_.bank.load(std::memory_order_relaxed) == 0 ? snapshot_.programName()
                                                                       : std::string();
        if (core_->GetBankIndex() == 0)
            core_->GetProgramName(text, 16);
        break;
    case 1:
        std::snprintf(text, sizeof text, "VAR %d",
                      (published ? snapshot_.rhythmVariation.load(std::memory_order_relaxed)
                                 : getCurrentRhythmVariation()) +
                          1);
        break;
    case 2:
    case 3:
    case 4:
        std::snprintf(text, sizeof text, "%d", sequence(index - 2) + 1);
        break;
    case 5: {
        static constexpr const char* kRatios[4] = {"0.5x", "1.0x", "2.0x", "4.0x"};
        // The clamp keeps a ratio outside 0..3 from indexing past the four labels.
        std::snprintf(text, sizeof text, "%s",
                      kRatios[std::clamp(sequence(BrenikEditorSnapshot::kRatio), 0, 3)]);
        break;
    }
    case 6:
        std::snprintf(text, sizeof text, "%.3f", double(host.GetMasterVolume()));
        break;
    case kPitchBend:
    case kModulation:
    case kDamper:
        std::snprintf(text, sizeof text, "Dummy");
        break;
    default:
        break;
    }
    return text;
}

// --- rhythm and steps ---

int SorvikBrenikWrapper::getNumOfValidOscs() {
    if (!core_)
        return 0;
    BrenikHost& host = core_->Host();
    int widest = 0;
    for (int p = 0; p < 8; ++p) {
        if (!host.isActivePart(p))
            continue;
        // Patch parameter 24 maps 0, 1, 2 to 1, 2, 4 oscillators. The widest active part decides;
        // with no active part the result is 0, which the rhythm code treats like a single
        // oscillator.
        const int s = host.getPatchParameter(p, 24);
        widest = std::max(widest, s == 0 ? 1 : 2 * s);
    }
    return widest;
}

// Reads the variation back from the joystick position that applyParameter_ sets for row 1. Below
// 32 or above 96 counts as an end of the axis; between them there is no variation, -1. With four
// oscillators x = 10, y = 120 gives 0, since the low x test comes first. Other oscillator counts
// have one variation, 0.
int SorvikBrenikWrapper::getCurrentRhythmVariation() {
    if (!core_)
        return 0;
    const BrenikHost& host = core_->Host();
    const int x = host.GetJoyStickValue(true), y = host.GetJoyStickValue(false);
    const int n = getNumOfValidOscs();
    if (n == 2)
        return x < 32 ? 0 : x > 96 ? 1 : -1;
    if (n == 4) {
        if (x < 32)
            return 0;
        if (y > 96)
            return 1;
        if (x > 96)
            return 2;
        if (y < 32)
            return 3;
        return -1;
    }
    return 0;
}

// Off the render thread the number comes from the snapshot once there is one. An oscillator the
// snapshot does not hold has 0 steps.
int SorvikBrenikWrapper::getNumSteps(int osc) {
    if (!core_)
        return 0;
    if (!onRenderThread_() && snapshot_.generation.load(std::memory_order_acquire) > 0)
        return osc >= 0 && osc < BrenikEditorSnapshot::kOscillators
                   ? snapshot_.numSteps[osc].load(std::memory_order_relaxed)
                   : 0;
    return core_->Host().getWaveSeqStepNum(0, osc);
}

// Once a snapshot exists, a step or oscillator outside it gives 0xFFFF, which a caller must tell
// apart from a duration. The count has to be checked, because slots past it keep durations of
// earlier, longer sequences.
int SorvikBrenikWrapper::getStepDuration(int step, int osc) {
    if (!core_)
        return 0;
    if (!onRenderThread_() && snapshot_.generation.load(std::memory_order_acquire) > 0) {
        if (osc < 0 || osc >= BrenikEditorSnapshot::kOscillators || step < 0 ||
            step >= snapshot_.numSteps[osc].load(std::memory_order_relaxed))
            return 0xFFFF;
        return snapshot_.stepDuration[osc][step].load(std::memory_order_relaxed);
    }
    return core_->Host().getWaveSeqStepParameter(0, osc, step, 4);
}

void SorvikBrenikWrapper::getCurrentStepArray(std::vector<int>& out, int, int osc) {
    // Swapping with a temporary frees the old storage too, which clear() would keep.
    std::vector<int>().swap(out);
    if (!core_)
        return;
    if (!onRenderThread_() && snapshot_.generation.load(std::memory_order_acquire) > 0) {
        if (osc < 0 || osc >= BrenikEditorSnapshot::kOscillators)
            return;
        const int n = snapshot_.voiceCount.load(std::memory_order_relaxed);
        for (int v = 0; v < n; ++v)
            out.push_back(snapshot_.currentStep[osc][v].load(std::memory_order_relaxed));
        return;
    }
    const BrenikHost& host = core_->Host();
    const int n = host.getNumberOfCurrentVoices(0);
    for (int v = 0; v < n; ++v)
        out.push_back(host.getCurrentWaveSeqStep(v, 0, osc));
}

// Returns a copy whose shared samples stay alive when refreshStepSamples_ later clears the list. A
// step beyond the list, or a wave not loaded yet, gives a sample with no data.
BrenikStepSample SorvikBrenikWrapper::stepSample(int osc, int step) {
    if (!core_ || osc < 0 || osc >= BrenikEditorSnapshot::kOscillators || step < 0)
        return {};
    refreshStepSamples_();
    const auto& list = stepSamples_[size_t(osc)];
    return size_t(step) < list.size() ? list[size_t(step)] : BrenikStepSample{};
}

// rate is written only when there are samples, so the caller has to give it a starting value.
std::shared_ptr<const std::vector<int32_t>> SorvikBrenikWrapper::getStepSamplePtr(int step, float& rate, int osc) {
    const BrenikStepSample sample = stepSample(osc, step);
    if (sample.samples)
        rate = sample.rate;
    return sample.samples;
}

// Main thread: the step waves, fetched again when the step tables changed.
void SorvikBrenikWrapper::refreshStepSamples_() {
    // Read before the tables: if new ones are published during the fetch, the stored number is
    // already old and the next call fetches again.
    const uint32_t generation = snapshot_.stepsGeneration.load(std::memory_order_acquire);
    const bool rendering = snapshot_.generation.load(std::memory_order_acquire) > 0;
    // Waves still loading when the tables were read are asked for again.
    if (rendering && generation == stepSamplesGeneration_ && stepSamplesComplete_)
        return;
    stepSamplesGeneration_ = generation;
    stepSamplesComplete_ = true;
    BrenikNqtCriticalSection& section = core_->CriticalSection();
    section.Lock();
    const BrenikHost& host = core_->Host();
    for (int osc = 0; osc < BrenikEditorSnapshot::kOscillators; ++osc) {
        auto& list = stepSamples_[size_t(osc)];
        list.clear();
        const int n = std::min(host.getWaveSeqStepNum(0, osc), BrenikEditorSnapshot::kMaxSteps);
        for (int s = 0; s < n; ++s) {
            float rate = 0.0f;
            BrenikTG::WaveformData data = host.getWaveSeqStepWaveform(0, osc, s, rate);
            BrenikStepSample sample;
            sample.length = data.samples ? data.samples->size() : 0;
            sample.rate = data.samples ? rate : 0.0f;
            sample.samples = std::move(data.samples);
            // One missing wave marks the whole set incomplete, and the next call rebuilds all of
            // it.
            stepSamplesComplete_ = stepSamplesComplete_ && sample.samples;
            list.push_back(std::move(sample));
        }
    }
    section.Unlock();
}

// Render thread, after a block.
void SorvikBrenikWrapper::publishSnapshot_() {
    // The fields are stored relaxed and the generation is raised last with release, so a reader
    // that sees the first generation finds them filled. Later on a reader may meet values of two
    // neighbouring blocks side by side, so each field is to be read on its own.
    for (int i = 0; i < BrenikEditorSnapshot::kRhythmParameters; ++i)
        snapshot_.parameters[i].store(engineParameter_(i), std::memory_order_relaxed);
    snapshot_.rhythmVariation.store(getCurrentRhythmVariation(), std::memory_order_relaxed);
    snapshot_.validOscillators.store(getNumOfValidOscs(), std::memory_order_relaxed);
    const BrenikHost& host = core_->Host();
    const int bank = core_->GetBankIndex(), program = core_->GetProgramIndex();
    snapshot_.bank.store(bank, std::memory_order_relaxed);
    snapshot_.program.store(program, std::memory_order_relaxed);
    for (int k = 0; k < 4; ++k)
        snapshot_.sequence[k].store(host.getWaveSeqParameter(0, 0, kSequenceItems[k]),
                                    std::memory_order_relaxed);
    // The flag is cleared before the tables are read. A change that comes in during the reading
    // sets it again for the next call; cleared afterwards, that change would be lost.
    const bool stepsChanged = stepsDirty_.exchange(false, std::memory_order_acq_rel);
    if (stepsChanged)
        refreshStepTables_();
    // The name changes with the performance (whose load marks the steps changed).
    if (stepsChanged || (bank << 8 | program) != publishedPerformance_) {
        publishedPerformance_ = bank << 8 | program;
        char name[16] = {};
        core_->GetProgramName(name, 16);
        snapshot_.publishProgramName(name);
    }
    const int voices = std::min(host.getNumberOfCurrentVoices(0), BrenikEditorSnapshot::kMaxVoices);
    for (int osc = 0; osc < BrenikEditorSnapshot::kOscillators; ++osc) {
        int steps[BrenikEditorSnapshot::kMaxVoices];
        host.getCurrentWaveSeqSteps(0, osc, steps, voices);
        for (int v = 0; v < voices; ++v)
            snapshot_.currentStep[osc][v].store(steps[v], std::memory_order_relaxed);
    }
    snapshot_.voiceCount.store(voices, std::memory_order_relaxed);
    snapshot_.generation.fetch_add(1, std::memory_order_release);
}

// Durations go first, then the count, and stepsGeneration last with release, which is what
// refreshStepSamples_ compares. Steps beyond kMaxSteps are left out.
void SorvikBrenikWrapper::refreshStepTables_() {
    const BrenikHost& host = core_->Host();
    for (int osc = 0; osc < BrenikEditorSnapshot::kOscillators; ++osc) {
        const int n = std::min(host.getWaveSeqStepNum(0, osc), BrenikEditorSnapshot::kMaxSteps);
        for (int s = 0; s < n; ++s)
            snapshot_.stepDuration[osc][s].store(host.getWaveSeqStepParameter(0, osc, s, 4),
                                                 std::memory_order_relaxed);
        snapshot_.numSteps[osc].store(n, std::memory_order_relaxed);
    }
    snapshot_.stepsGeneration.fetch_add(1, std::memory_order_release);
}

// --- MIDI and rendering ---

void SorvikBrenikWrapper::sendShortMessage_(uint8_t status, uint8_t data1, uint8_t data2, int deltaFrames,
                                            int length) {
    processShortMidi(*vst_, status, data1, data2, deltaFrames, length);
}

void SorvikBrenikWrapper::sendControllerMidi_(int index, float value, int deltaFrames) {
    if (index >= kPitchBend && index <= kDamper)
        gestures_[size_t(index - kPitchBend)].store(std::clamp(value, 0.0f, 1.0f), std::memory_order_relaxed);
    if (index == kPitchBend) {
        // To the nearest step, a tie to the even one: 0.5, the bend at rest, sends the centre.
        const int v = std::clamp(int(std::nearbyint(double(value) * 16383.0 - 8192.0)), -8192, 8191);
        // Splits the 14-bit bend into low and high 7 bits. A value of 0.5 gives v = 0, so 8192 and
        // bytes 0 and 64; 1.0 gives v = 8191, so 16383 and bytes 127 and 127.
        sendShortMessage_(0xE0, uint8_t((v + 8192) & 0x7F), uint8_t((v + 8192) >> 7), deltaFrames);
    } else if (index == kModulation || index == kDamper) {
        const int v = std::clamp(int(value * 127.0f), 0, 127);
        sendShortMessage_(0xB0, index == kModulation ? 1 : 64, uint8_t(v), deltaFrames);
    }
}

void SorvikBrenikWrapper::collect_(const Event& event) {
    // Growing the list would allocate on the render thread, so the room reserved in the
    // constructor is the limit.
    if (events_.size() < events_.capacity()) {
        events_.push_back(event);
        return;
    }
    // A sub-block with more events than the list holds: the rest apply at once.
    if (event.index >= 0 && (event.index < kPitchBend || event.index > kDamper))
        applyParameter_(event.index, event.value);
}

// Renders the collected sub-block: the handed-over values and the parameter changes at its
// start, the MIDI at its frames (in frame order), then the engine and the board.
void SorvikBrenikWrapper::renderSubBlock_(bool offline) {
    // The rhythm settings that waited for the performance the last sub-block loaded.
    loadRequested_ = false;
    // These settings are older than anything handed over or collected since, so they go in first
    // and do not overwrite newer values.
    for (int index = 1; index < int(deferred_.size()); ++index)
        if (deferredMask_ & (1u << index))
            applyParameter_(index, deferred_[size_t(index)]);
    deferredMask_ = 0;
    // Handed-over values go in before the host's changes, so when both name one parameter the
    // host's block wins.
    applyHandedOver_();
    for (const Event& e : events_)
        if (e.index >= 0 && (e.index < kPitchBend || e.index > kDamper))
            applyOrDefer_(e.index, e.value);
    // Insertion sort by frame keeps the arrival order of events at one frame.
    for (size_t i = 1; i < events_.size(); ++i)
        for (size_t j = i; j > 0 && events_[j - 1].frame > events_[j].frame; --j)
            std::swap(events_[j - 1], events_[j]);
    // Bend, modulation and damper arrive as parameters but are sent at their frames, like notes;
    // the other parameter changes were applied above for the whole sub-block.
    const auto isMidi = [](const Event& e) { return e.index < 0 || (e.index >= kPitchBend && e.index <= kDamper); };
    const auto send = [&](const Event& e) {
        if (e.index < 0)
            sendShortMessage_(e.bytes[0], e.bytes[1], e.bytes[2], e.frame, e.length);
        else
            sendControllerMidi_(e.index, e.value, e.frame);
    };
    // What the sub-block before held back plays first, at its start, so the engine still
    // receives the events in frame order.
    for (Event e : heldMidi_) {
        e.frame = 0;
        send(e);
    }
    heldMidi_.clear();
    // A performance requested here loads at the end of this sub-block and would end the notes
    // (and the pedal) that start in it on the old one: they play in the next sub-block.
    for (const Event& e : events_) {
        if (!isMidi(e))
            continue;
        // Once the held list is full, further messages go out in this sub-block, so the list does
        // not grow on the render thread.
        if (loadRequested_ && heldMidi_.size() < heldMidi_.capacity())
            heldMidi_.push_back(e);
        else
            send(e);
    }
    events_.clear();
    if (offline) {
        // Offline the engine may do what the main thread would, and wait for the waves.
        core_->Idle();
        waitForWaves();
    }
    float* engine[4] = {buffers_[0].data(), buffers_[1].data(), buffers_[2].data(), buffers_[3].data()};
    vst_->processReplacing(nullptr, engine, kSubBlockFrames);
    // The board reads four engine channels and writes the first pair to heard_; the other pair
    // goes back into the engine's buffers. The gate then works in place, and process2 copies
    // heard_ out during the next sub-block.
    float* in[4] = {engine[0], engine[1], engine[2], engine[3]};
    float* out[4] = {heard_[0].data(), heard_[1].data(), engine[2], engine[3]};
    effectBoard_->ProcessReplacing(in, out, kSubBlockFrames);
    outputGate_.Process(out, out, kSubBlockFrames);
    renderedSubBlock_ = true;
}

// Cuts the host's block at sub-block boundaries, whose position phase_ keeps across calls. Each
// slice collects its events and copies out what was rendered before; when phase_ reaches
// kSubBlockFrames the next sub-block is rendered. The output thus lags the input by one sub-block,
// whatever block sizes the host uses.
void SorvikBrenikWrapper::process2(velmar::pelk::ProcessDataStructure<float>& data) {
    if (!core_)
        return;
    // Taking the lock once makes the first render wait for a setter still inside
    // applyBeforeRendering_. Later calls skip it.
    if (!started_.load(std::memory_order_relaxed)) {
        std::lock_guard lock(startupMutex_);
        started_.store(true, std::memory_order_release);
    }
    // Kept and put back at the end, so one wrapper can render inside another's call on the same
    // thread.
    const SorvikBrenikWrapper* const outer = tlsRendering;
    tlsRendering = this;
    const int n = int(data.frames);
    const bool active = DspActivity.load(std::memory_order_acquire);
    // Before ActivateDsp the MIDI of a block is ignored; parameter changes still go through.
    const std::vector<velmar::pelk::MidiMessage>* midi = active ? data.midiInEvents : nullptr;

    // A call without frames applies what it brings at once.
    bool consumed = false;
    if (n < 1) {
        applyHandedOver_();
        if (data.parameterChanges) {
            velmar::pelk::ValueChange<float> change;
            while (data.parameterChanges->pop(change)) {
                consumed = true;
                applyParameter_(change.index, change.value);
                if (change.index >= kPitchBend && change.index <= kDamper)
                    sendControllerMidi_(change.index, change.value, 0);
            }
        }
        if (midi)
            for (const velmar::pelk::MidiMessage& m : *midi)
                if (m.getSize() >= 1 && m.getSize() <= 3)
                    sendShortMessage_(m.getData()[0], m.getSize() > 1 ? m.getData()[1] : 0,
                                      m.getSize() > 2 ? m.getData()[2] : 0, 0, m.getSize());
    }

    // Every event goes to the sub-block its frame falls in (frames past the call to its last).
    renderingSubBlocks_ = n >= 1;
    velmar::pelk::ValueChange<float> change;
    // One change is kept in hand, popped but not yet placed. The queue has to be in offset order:
    // a change for a later slice keeps those behind it waiting.
    bool haveChange = n >= 1 && data.parameterChanges && data.parameterChanges->pop(change);
    size_t nextMessage = 0;
    for (int done = 0; done < n;) {
        // The slice stops at the end of the sub-block or of the call, whichever comes first. If a
        // sub-block were 32 frames, a call of 40 with phase_ at 20 would run as 12 frames, a
        // render, then 28.
        const int slice = std::min(kSubBlockFrames - phase_, n - done);
        const int end = done + slice;
        // Turns a frame of the call into one of the sub-block. In that example frame 5 lands at 20
        // + 5 - 0 = 25, and frame 15, in the second slice, at 0 + 15 - 12 = 3.
        const auto frameOf = [&](uint64_t t) { return phase_ + int(std::min<uint64_t>(t, uint64_t(n - 1))) - done; };
        while (haveChange && (change.offset < uint32_t(end) || end == n)) {
            consumed = true;
            if (change.index >= 0 && change.index < kParameters) {
                Event e;
                e.index = change.index;
                e.value = change.value;
                e.frame = frameOf(change.offset);
                collect_(e);
            }
            haveChange = data.parameterChanges->pop(change);
        }
        while (midi && nextMessage < midi->size()) {
            const velmar::pelk::MidiMessage& m = (*midi)[nextMessage];
            if (m.getTime() >= uint64_t(end) && end < n)
                break;
            ++nextMessage;
            if (m.getSize() < 1 || m.getSize() > 3)
                continue; // system exclusive and empty messages never reach the engine
            Event e;
            e.frame = frameOf(m.getTime());
            e.length = m.getSize();
            for (int k = 0; k < e.length; ++k)
                e.bytes[k] = m.getData()[k];
            collect_(e);
        }
        // With no outputs, or one channel left out, the position still advances, so timing does
        // not depend on them.
        if (data.outputs)
            for (int c = 0; c < 2; ++c)
                if (data.outputs[c])
                    std::copy_n(heard_[size_t(c)].data() + phase_, slice, data.outputs[c] + done);
        phase_ += slice;
        done = end;
        if (phase_ == kSubBlockFrames) {
            renderSubBlock_(data.renderingOffline);
            phase_ = 0;
        }
    }

    renderingSubBlocks_ = false;
    if (consumed && listener_)
        listener_->parametersUpdated();
    publishSnapshot_();
    tlsRendering = outer;
    // A call without frames renders no sub-block, so the waiting that renderSubBlock_ does has to
    // happen here. The thread mark has been put back by now, so this no longer counts as
    // rendering.
    if (data.renderingOffline && n < 1) {
        serviceMainThread();
        waitForWaves();
    }
}

// Works through the load queue on the calling thread. The limit of 4096 passes ends the wait if
// the queue does not empty.
void SorvikBrenikWrapper::waitForWaves() {
    Clarent::FeldaneSampleBankReader& reader = BrenikTG::BankReader();
    for (int pass = 0; pass < 4096 && !reader.LoadQueue().empty(); ++pass)
        reader.RunLoadAndReleasePass();
}

// --- notifications ---

void SorvikBrenikWrapper::HostDidRefresh() {
    stepsDirty_.store(true, std::memory_order_release);
}

void SorvikBrenikWrapper::WaveSeqParameterDidChange(int, int, int) {
    stepsDirty_.store(true, std::memory_order_release);
}

// Reacts to a loaded performance: marks the step tables, forgets a restored pattern, moves an
// undecided joystick to variation 0, sets up the mix and tells observers. It can run on the render
// thread or off it, and both the locking and the way of notifying depend on which.
void SorvikBrenikWrapper::PerformanceDidChange(int bank, int index) {
    if (!core_)
        return;
    stepsDirty_.store(true, std::memory_order_release);
    BrenikHost& host = core_->Host();
    if (restoringChunk_) {
        // A restored edit buffer keeps its joystick, destinations and mix points.
        postNotification_(bank, index);
        return;
    }
    // Another performance loaded: what a restore brought back is gone.
    restoredPattern_.store(-1, std::memory_order_release);
    const int n = getNumOfValidOscs();
    const int x = host.GetJoyStickValue(true), y = host.GetJoyStickValue(false);
    // The same bands as in getCurrentRhythmVariation: a stick at (64, 64) belongs to no variation
    // and is moved to the first, while one already at an end keeps the performance's own choice.
    const bool between = (n == 4 && x >= 32 && x <= 96 && y >= 32 && y <= 96) || (n == 2 && x >= 32 && x <= 96);
    // Off the render thread the joystick move is handed over (getParameter reads it at
    // once) and the engine edits below take the core's section.
    if (between)
        setParameter(1, 0.0f);
    const bool render = onRenderThread_();
    BrenikNqtCriticalSection& section = core_->CriticalSection();
    if (!render)
        section.Lock();
    host.setXAxisModDestination(1);
    host.setYAxisModDestination(2);
    // Every mix-envelope point (X0-X4, Y0-Y4) goes to the mix's centre, so the joystick alone
    // places the mix and each rhythm variation sounds its own oscillator. The tone generator
    // reads a point as a signed byte (0 the centre, 0x80 the far edge), so the centre is 0.
    for (int p = 0; p < 8; ++p) {
        if (!host.isActivePart(p))
            continue;
        for (int k = 4; k <= 13; ++k)
            host.setPatchParameter(p, k, kMixCentre);
    }
    if (!render)
        section.Unlock();
    // Posting builds strings and a dictionary, work kept off the render thread: there the change
    // is queued for serviceMainThread. Other threads dispatch the post, so observers are called on
    // the main thread.
    if (render)
        queueNotification_(bank, index);
    else if (fnd::DispatchQueue::main().isCurrent() || fnd::RunLoop::main().isOwnerThread())
        postNotification_(bank, index);
    else
        fnd::DispatchQueue::main().async([this, bank, index] { postNotification_(bank, index); });
}

void SorvikBrenikWrapper::queueNotification_(int bank, int index) {
    // There is one slot: a second change before the timer fires replaces the first, and observers
    // hear of the latest. The bank sits in bits 32 to 39, the index in the low 32.
    pendingNotification_.store(kNotificationQueued | uint64_t(uint32_t(bank) & 0xFF) << 32 | uint32_t(index),
                               std::memory_order_release);
}

void SorvikBrenikWrapper::postNotification_(int bank, int index) {
    fnd::Value::Dictionary info;
    info[kModifiedBankKey] = fnd::Value(bank);
    info[kModifiedIndexKey] = fnd::Value(index);
    // Wrappers post to one shared center, so the id lets an observer tell whose performance
    // changed.
    info[kInstanceKey] = fnd::Value(std::string(instanceId_));
    fnd::NotificationCenter::defaultCenter().post(kPerformanceDidChange, nullptr, fnd::Value(std::move(info)));
}

void SorvikBrenikWrapper::serviceMainThread() {
    if (!core_)
        return;
    core_->Idle();
    // The exchange empties the slot while reading it, so a change is posted once, and one queued
    // just after waits for the next tick.
    const uint64_t queued = pendingNotification_.exchange(0, std::memory_order_acq_rel);
    if (queued & kNotificationQueued)
        postNotification_(int(queued >> 32 & 0xFF), int(uint32_t(queued)));
}

// --- engine pass-through ---

void SorvikBrenikWrapper::setTempo(float bpm) {
    if (core_)
        core_->Host().SetTempo(double(bpm));
}

void SorvikBrenikWrapper::resume() {
    vst_->resume();
    effectBoard_->Resume();
}

void SorvikBrenikWrapper::suspend() {
    vst_->suspend();
    effectBoard_->Suspend();
}

// The engine sets *data. A negative answer is reported as size 0, since the unsigned cast would
// turn it into a huge size.
void SorvikBrenikWrapper::getChunk(void** data, unsigned long& size) {
    size = 0;
    if (!core_ || !data)
        return;
    const int bytes = core_->Host().GetBrenikEditBufferData(data);
    size = bytes > 0 ? static_cast<unsigned long>(bytes) : 0;
}

// The engine takes the size as an int, so larger ones are refused before the cast. restoringChunk_
// stays clear here, so a change reported during the call has its joystick and mix points adjusted
// by PerformanceDidChange; restoreChunk keeps them.
void SorvikBrenikWrapper::setChunk(void* data, unsigned long size) {
    if (!core_ || !data || size == 0 || size > static_cast<unsigned long>(std::numeric_limits<int>::max()))
        return;
    core_->Host().SetBrenikEditBufferData(data, int(size));
}

// Brings back a saved edit buffer as it was, then sees to its waves. A buffer the engine rejects
// ends the call early and leaves restoredPattern_ alone.
void SorvikBrenikWrapper::restoreChunk(void* data, unsigned long size) {
    if (!core_ || !data || size == 0 || size > static_cast<unsigned long>(std::numeric_limits<int>::max()))
        return;
    BrenikHost& host = core_->Host();
    restoringChunk_ = true;
    const bool restored = host.SetBrenikEditBufferData(data, int(size)) != 0;
    restoringChunk_ = false;
    if (!restored)
        return;
    // The pattern the instance reads back for the restored performance (0 for one outside
    // bank 0), which the state's own pattern names.
    restoredPattern_.store(core_->GetBankIndex() == 0 ? core_->GetProgramIndex() : 0,
                           std::memory_order_release);
    // The waves of the restored performance, which no load asks for: now, so the first note
    // after the restore sounds whole (or once the engine is active, as for a new processor).
    {
        std::lock_guard lock(registryMutex());
        if (!DspActivity.load(std::memory_order_acquire)) {
            // The lock is the one ActivateDsp takes, so the request is not missed. The exchange
            // keeps a wrapper that is already waiting from being listed twice.
            if (!pendingWaveLoad_.exchange(true, std::memory_order_acq_rel))
                waitingWrappers().push_back(this);
            return;
        }
    }
    BrenikNqtCriticalSection& section = core_->CriticalSection();
    section.Lock();
    host.LoadFeldaneMSWaveData();
    section.Unlock();
    waitForWaves();
}

velmar::pelk::SampleLibrary* SorvikBrenikWrapper::getSampleLibrary() {
    return sampleLibrary_.get();
}

// --- data ---

void SorvikBrenikWrapper::checkData() {
    if (!core_)
        return;
    BrenikHost& host = core_->Host();
    // These are the four banks that selectPerformance accepts.
    for (int bank = 0; bank < 4; ++bank)
        host.setBankAvailability(bank, true);
    host.LoadLibrary("");
}

// With no factory directory the path stays empty and no problem is reported; a known directory
// whose bank does not load is reported to the host.
void SorvikBrenikWrapper::ReadBank() {
    if (!core_)
        return;
    const std::string directory = SorvikPath::GetDirectoryForKey("kSorvikDirectory_FactorySample");
    const std::string bank =
        directory.empty() ? std::string() : SorvikPath::Utility::Join(directory, "Brenik/GuitarPCM");
    core_->ReadFELDANEPCM(bank);
    // Without its sample bank every guitar program is silent, so the instrument cannot sound
    // as asked: the host hears of it (the reader has printed why).
    if (!bank.empty() && !BrenikTG::BankReader().isLoaded())
        velmar::sorvik::plugin::LoadProblems::report("Brenik: the sample bank " + bank + "/" +
                                                     Clarent::feldane::kMetaDataFileName + " cannot be read");
}

void SorvikBrenikWrapper::setNeedToCheckBrenikInstall(bool need) noexcept {
    needToCheckBrenikInstall.store(need);
}

bool SorvikBrenikWrapper::getNeedToCheckBrenikInstall() noexcept {
    return needToCheckBrenikInstall.load();
}

} // namespace velmar::brenik
