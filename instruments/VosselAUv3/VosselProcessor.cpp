/*
 * Renders the instrument's sound by cutting each block at its events. Calls from outside the
 * render leave their requests in atomics and a ring; process2 gathers them with the block's own
 * events, sorts them by frame, and renders up to each event before applying it. Parameter changes
 * update plain_ and then resend the whole group of settings they belong to, while notes go through
 * the held-key and pedal state. The apply and note methods that process2 calls rely on its check
 * that the generator exists.
 */
#include "VosselProcessor.h"

#include <algorithm>
#include <cstdio>

#include "padengine/PadEvents.h"
#include "plugin/DenormalFrame.h"
#include "plugin/StableInsertionSort.h"

namespace {

// Shared by all processors in the process; once set, it stays set.
std::atomic<bool> tgEnabled{false};

} // namespace

void VosselProcessor::setTGEnabled() {
    tgEnabled.store(true, std::memory_order_seq_cst);
}

bool VosselProcessor::isTGEnabled() noexcept {
    return tgEnabled.load(std::memory_order_seq_cst);
}

// plain_ must be complete before the first block, because applying one parameter sends its
// neighbours too: the attack goes out together with decay, sustain and release. The generator
// itself gets these values in the first enabled block, since dirty_ starts true.
VosselProcessor::VosselProcessor() {
    for (unsigned i = 0; i < Vossel::kNumParams; ++i) {
        const Vossel::ParamInfo& info = Vossel::getParamInfo(i);
        plain_[i] = float(info.defaultValue);
        normalised_[i].store(Vossel::getNormalizedParamFromPlain(i, plain_[i]), std::memory_order_relaxed);
    }
    rvq::Initialize(nullptr);
    // If creation fails and wsg_ stays null, channels_ stays 0 and process2 writes silence.
    if (rvq::CreateInstance(&wsg_) == rvq::RVQ_OK && wsg_ != nullptr) {
        wsg_->Initialize(kSampleRate, kChannels);
        wsg_->GetNumChannels(&channels_);
    }
}

// The generator is released before the library whose tables supply its memory.
VosselProcessor::~VosselProcessor() {
    if (wsg_ != nullptr)
        wsg_->Release();
    wsg_ = nullptr;
    rvq::Release();
}

// The value is stored before the flag is raised with release order, so a render thread that sees
// the flag also sees the value. The flag does not say which parameter changed; the next enabled
// block sends them all.
void VosselProcessor::setParameter(int index, float value) {
    if (index < 0 || index >= int(Vossel::kNumParams))
        return;
    normalised_[size_t(index)].store(std::clamp(value, 0.0f, 1.0f), std::memory_order_relaxed);
    dirty_.store(true, std::memory_order_release);
}

float VosselProcessor::getParameter(int index) {
    if (index < 0 || index >= int(Vossel::kNumParams))
        return 0.0f;
    return normalised_[size_t(index)].load(std::memory_order_relaxed);
}

// A stepped row reports its number of plain values, so 0 to 5000 gives 5001 steps, one for each
// share in the normalised conversion.
bool VosselProcessor::getParameterDescription(int index, velmar::pelk::ParameterDescription* description) {
    if (index < 0 || index >= int(Vossel::kNumParams) || description == nullptr)
        return false;
    const Vossel::ParamInfo& info = Vossel::getParamInfo(unsigned(index));
    // The record keeps 15 characters and its terminator.
    std::snprintf(description->name, sizeof description->name, "%s", info.name);
    description->minimum = float(info.minimum);
    description->maximum = float(info.maximum);
    // The wheel and the bender are continuous: no steps, so they move smoothly.
    description->steps = info.kind == Vossel::kKindController ? 0.0f : float(info.maximum - info.minimum + 1);
    return true;
}

std::string VosselProcessor::getParameterDisplay(int index) {
    if (index < 0 || index >= int(Vossel::kNumParams))
        return {};
    return Vossel::getParamInfo(unsigned(index)).name;
}

// The key records are cleared together with the sound. Otherwise a later release in mono mode
// could fall back to a key from before the cut and sound it again.
void VosselProcessor::resume() {
    if (wsg_ != nullptr)
        wsg_->SoundOffAll();
    clearHeldNotes_();
    applyBend_();
}

void VosselProcessor::suspend() {
    resume();
}

void VosselProcessor::getChunk(void** data, unsigned long& size) {
    if (data != nullptr)
        *data = nullptr;
    size = 0;
}

// A key code is only queued here; the generator is left to the render thread. Unknown codes answer
// 0 and change nothing.
float VosselProcessor::getStatus(int code) {
    if (code >= 0 && code < 128) {
        gameNotes_.push(uint8_t(code));
        return 0.0f;
    }
    switch (code) {
    case kStatusScore:
        return float(score_.load());
    case kStatusBestScore:
        return float(bestScore_.load());
    case kStatusAddScore:
        addScore_(100);
        return 0.0f;
    default:
        return 0.0f;
    }
}

// Both the render thread (10 for a note) and getStatus (100) add points, so each update is a
// compare-and-exchange that recomputes from the current score when another thread got in first. At
// 9,999,850, adding 100 stops at the cap of 9,999,900. The best score is only ever raised: the
// second loop ends once the stored best is at least as high.
void VosselProcessor::addScore_(uint32_t points) noexcept {
    uint32_t score = score_.load();
    uint32_t next = 0;
    do
        next = std::min(score + points, kScoreCap);
    while (!score_.compare_exchange_weak(score, next));
    uint32_t best = bestScore_.load();
    while (next > best && !bestScore_.compare_exchange_weak(best, next)) {
    }
}

// The list has a fixed size, so adding an event allocates nothing; false means it was full and the
// event was not stored.
bool VosselProcessor::addEvent_(const Event& event) noexcept {
    if (eventCount_ >= kMaxEvents)
        return false;
    events_[eventCount_++] = event;
    return true;
}

void VosselProcessor::process2(velmar::pelk::ProcessDataStructure<float>& data) {
    float* const left = data.outputs != nullptr && data.numOutputs > 0 ? data.outputs[0] : nullptr;
    float* const right = data.outputs != nullptr && data.numOutputs > 1 ? data.outputs[1] : nullptr;
    if (!isTGEnabled() || wsg_ == nullptr) {
        if (left != nullptr)
            std::fill_n(left, data.frames, 0.0f);
        if (right != nullptr)
            std::fill_n(right, data.frames, 0.0f);
        return;
    }
    velmar::ostin::core::math::DenormalFrame denormals(false);

    // The block's events: every parameter again after a change from outside the ring, the
    // ring's changes, the game's keys, then the block's notes; in time order.
    eventCount_ = 0;
    // The flag is cleared before the values are read. A change that arrives during the loop raises
    // it again and is sent with the next block at the latest.
    if (dirty_.exchange(false, std::memory_order_acq_rel))
        for (uint32_t i = 0; i < Vossel::kNumParams; ++i)
            addEvent_({i, 0, normalised_[i].load(std::memory_order_relaxed), 0});
    uint8_t key = 0;
    while (gameNotes_.pop(key))
        addEvent_({kGameNote, 0, 0.5f, key});
    // Events stamped past the block move to its last frame: in a block of 512, frame 600 becomes
    // 511. An empty block uses 0 rather than letting the subtraction wrap.
    const uint32_t last = data.frames > 0 ? data.frames - 1 : 0;
    bool lost = false;
    velmar::sorvik::plugin::corvo::collectPadEvents(
        data, 0, 128, [&](const velmar::sorvik::plugin::corvo::PadEvent& e) {
            const uint32_t time = uint32_t(std::min<uint64_t>(e.frame, last));
            if (e.kind == 0) {
                if (e.index >= 0 && e.index < int(Vossel::kNumParams)) {
                    const float value = std::clamp(e.value, 0.0f, 1.0f);
                    // A change that finds the list full is still kept and sent with the next block.
                    if (!addEvent_({uint32_t(e.index), time, value, 0})) {
                        normalised_[size_t(e.index)].store(value, std::memory_order_relaxed);
                        lost = true;
                    }
                }
            } else {
                // Velocity 127 becomes 1.0. A negative key turns into a huge unsigned number,
                // which noteOn_ and noteOff_ reject.
                addEvent_(
                    {e.kind == 1 ? kNoteOn : kNoteOff, time, float(e.velocity) / 127.0f, uint32_t(e.index)});
            }
        });
    if (lost)
        dirty_.store(true, std::memory_order_release);
    // The sort has to be stable: events on the same frame keep the order they were added in, so
    // parameters resent at frame 0 are in force before a note on that frame starts.
    velmar::pelk::stableInsertionSort(events_.data(), eventCount_,
                                      [](const Event& a, const Event& b) { return a.time < b.time; });

    uint32_t rendered = 0;
    // Renders only the frames not yet done. Events at 0, 100 and 100 in a block of 256 give two
    // pieces, 0 to 100 and 100 to 256; the second event at 100 renders nothing. Without a left
    // output, events still apply but no sound is generated.
    auto renderTo = [&](uint32_t end) {
        if (end <= rendered || left == nullptr)
            return;
        wsg_->Process(end - rendered, left + rendered);
        rendered = end;
    };
    bool parameters = false;
    for (size_t i = 0; i < eventCount_; ++i) {
        const Event& e = events_[i];
        renderTo(e.time);
        // Parameter indexes and note kinds share one field. The kinds start at 0x80, so the table
        // must stay below 128 rows.
        if (e.type < Vossel::kNumParams) {
            // Stored before it is applied, because applyLfo_ and applyBend_ read the wheel and the
            // bender from normalised_.
            normalised_[e.type].store(e.value, std::memory_order_relaxed);
            applyParameter_(e.type, e.value);
            parameters = true;
        } else if (e.type == kNoteOn) {
            noteOn_(e.key, e.value);
        } else if (e.type == kNoteOff) {
            noteOff_(e.key);
        } else if (e.type == kGameNote) {
            playGameNote_(e.key);
        }
    }
    renderTo(data.frames);
    // The asymmetric waves carry an offset; the mono mix loses it, then goes to both sides.
    if (left != nullptr) {
        float* mono[2] = {left, right};
        if (right != nullptr)
            std::copy(left, left + data.frames, right);
        dcBlocker_.Process(mono, int(data.frames));
    } else if (right != nullptr) {
        std::fill_n(right, data.frames, 0.0f);
    }
    // The listener is called at most once a block, after rendering, however many parameters
    // changed.
    if (parameters && listener_ != nullptr)
        listener_->parametersUpdated();
}

void VosselProcessor::applyParameter_(uint32_t index, float value) noexcept {
    using namespace Vossel;
    const float p = getPlainParamFromNormalized(index, value);
    // Stored first, because the cases below send groups read from plain_, including the value that
    // has just changed. Times go out in seconds and gains as fractions: 250 ms becomes 0.25 and 50
    // becomes 0.5.
    plain_[index] = p;
    switch (index) {
    case kDetuneType:
        eachChannel_(&rvq::IWsg::SetDetuneLevel, uint32_t(p));
        break;
    case kNoiseMode:
        eachChannel_(&rvq::IWsg::SetNoiseMode, p >= 0.5f);
        break;
    case kAmpAttack:
    case kAmpDecay:
    case kAmpSustain:
    case kAmpRelease:
        eachChannel_(&rvq::IWsg::SetVolumeADSR, plain_[kAmpAttack] / 1000.0f, plain_[kAmpDecay] / 1000.0f,
                     plain_[kAmpSustain] / 100.0f, plain_[kAmpRelease] / 1000.0f);
        break;
    case kPitchStartLevel:
    case kPitchAttack:
    case kPitchAttackLevel:
    case kPitchDecay:
    case kPitchSustainLevel:
    case kPitchRelease:
    case kPitchReleaseLevel:
        eachChannel_(&rvq::IWsg::SetPitchADSR, plain_[kPitchStartLevel], plain_[kPitchAttack] / 1000.0f,
                     plain_[kPitchAttackLevel], plain_[kPitchDecay] / 1000.0f, plain_[kPitchSustainLevel],
                     plain_[kPitchRelease] / 1000.0f, plain_[kPitchReleaseLevel]);
        break;
    case kLfo1Waveform:
    case kLfo1Rate:
    case kLfo1Depth:
    case kLfo1Delay:
    case kLfo2Waveform:
    case kLfo2Rate:
    case kLfo2Depth:
    case kLfo2Delay:
    case kModMode:
    case kModWheel:
        applyLfo_();
        break;
    case kPolyMono: {
        // Only a change of mode cuts the sounding notes: the resend of every parameter
        // after an outside change keeps them.
        const int mode = p >= 0.5f ? 1 : 0;
        // Mono mode plays on channel 0 and releases only keys in its stack, so polyphonic notes
        // left sounding across a switch would miss their NoteOff. appliedMode_ starts at -1, so
        // the first pass always counts as a change.
        if (mode != appliedMode_) {
            appliedMode_ = mode;
            wsg_->SoundOffAll();
            clearHeldNotes_();
            applyBend_();
        }
        break;
    }
    case kPortamentoTime:
        eachChannel_(&rvq::IWsg::SetPortamento, p / 1000.0f);
        break;
    case kPitchBendRange:
    case kPitchBend:
        applyBend_();
        break;
    case kDelayTime:
    case kDelayLevel:
    case kDelayCount:
        eachChannel_(&rvq::IWsg::SetDelay, plain_[kDelayTime] / 1000.0f, plain_[kDelayLevel] / 100.0f,
                     uint32_t(plain_[kDelayCount]));
        break;
    case kReverbTime:
    case kReverbLevel:
        eachChannel_(&rvq::IWsg::SetReverb, plain_[kReverbTime] / 1000.0f, plain_[kReverbLevel] / 100.0f);
        break;
    case kMasterVolume:
        wsg_->SetMasterVolume(p / 100.0f);
        break;
    case kSustainPedal: {
        const bool down = p >= 0.5f;
        // Only the move from down to up releases keys, and only those whose note-off came while
        // the pedal was down; keys still pressed carry no mark and keep sounding.
        if (pedalDown_ && !down) {
            pedalDown_ = false;
            for (uint32_t key = 0; key < 128; ++key)
                if (sustained_[key]) {
                    sustained_[key] = false;
                    releaseKey_(key);
                }
        }
        pedalDown_ = down;
        break;
    }
    default:
        if (index >= kWaveAmp1 && index <= kWaveAmp32)
            applyWave_();
        break;
    }
}

// LFO 1 moves the amplitude, LFO 2 the pitch; the wheel scales the one Mod Mode names and
// brings it in at once.
void VosselProcessor::applyLfo_() noexcept {
    using namespace Vossel;
    float pitchDepth = plain_[kLfo2Depth];
    float pitchDelay = plain_[kLfo2Delay] / 1000.0f;
    float ampDepth = plain_[kLfo1Depth] / 100.0f;
    float ampDelay = plain_[kLfo1Delay] / 1000.0f;
    // Taken from the normalised value, since the plain wheel is only 0 or 1.
    const float wheel = normalised_[kModWheel].load(std::memory_order_relaxed);
    const int mode = int(plain_[kModMode]);
    // In mode 1 the wheel sets how much of the pitch depth is heard: 100 cents with the wheel at
    // 0.5 gives 50, and at 0 no vibrato remains. The amplitude LFO then keeps its own depth and
    // delay; mode 2 is the mirror case.
    if (mode == 1) {
        pitchDepth *= wheel;
        pitchDelay = 0;
    } else if (mode == 2) {
        ampDepth *= wheel;
        ampDelay = 0;
    }
    for (uint32_t ch = 0; ch < channels_; ++ch) {
        wsg_->SetPitchLFO(ch, uint32_t(plain_[kLfo2Waveform]), plain_[kLfo2Rate] / 1000.0f, pitchDepth,
                          pitchDelay, 1);
        wsg_->SetVolumeLFO(ch, uint32_t(plain_[kLfo1Waveform]), plain_[kLfo1Rate] / 1000.0f, ampDepth,
                           ampDelay, 1);
    }
}

// resume can get here without a generator, hence the null test.
void VosselProcessor::applyBend_() noexcept {
    if (wsg_ == nullptr)
        return;
    const float bend = normalised_[Vossel::kPitchBend].load(std::memory_order_relaxed);
    // Half the bender's travel covers the whole range. With a range of 2 semitones, 1.0 gives 2 x
    // 200 x 0.5 = 200 cents, 0.5 gives 0 and 0.0 gives -200.
    const float cents = plain_[Vossel::kPitchBendRange] * 200.0f * (bend - 0.5f);
    for (uint32_t ch = 0; ch < channels_; ++ch)
        wsg_->SetPitchBend(ch, cents);
}

// The whole wave is sent for each changed step. When several steps change on one frame, nothing is
// rendered between them, so the half-updated waves are not heard.
void VosselProcessor::applyWave_() noexcept {
    uint8_t wave[32];
    for (unsigned i = 0; i < 32; ++i)
        wave[i] = uint8_t(std::clamp(int(plain_[Vossel::kWaveAmp1 + i]), 0, 255));
    for (uint32_t ch = 0; ch < channels_; ++ch)
        wsg_->SetWaveForm(ch, wave);
}

// pedalDown_ is left alone: cutting the sound does not move the pedal.
void VosselProcessor::clearHeldNotes_() noexcept {
    heldCount_ = 0;
    held_.fill(0);
    sustained_.fill(false);
}

void VosselProcessor::noteOn_(uint32_t key, float velocity) noexcept {
    if (key >= 128)
        return;
    // A key struck again is held by the finger, so lifting the pedal must no longer release it.
    sustained_[key] = false;
    if (mono_()) {
        const bool wasEmpty = heldCount_ == 0;
        // The key is removed before it is pushed on top, so the stack holds no duplicates and its
        // 128 entries are enough for every key. With 60 and 64 held, striking 60 again gives 64,
        // 60.
        uint32_t kept = 0;
        for (uint32_t i = 0; i < heldCount_; ++i)
            if (held_[i] != key)
                held_[kept++] = held_[i];
        heldCount_ = kept;
        held_[heldCount_++] = uint8_t(key);
        // Keys added while others are held play at the first key's velocity.
        if (wasEmpty)
            monoVelocity_ = velocity;
        wsg_->NoteOn(0, key, monoVelocity_, 0);
    } else {
        // A key that is already playing is struck again on its own channel instead of taking a
        // second one; releaseKey_ looks the channel up by key in the same way.
        uint32_t channel = 0;
        if (wsg_->GetPlayingChannel(key, &channel) != rvq::RVQ_OK)
            wsg_->GetVacancyChannel(&channel);
        wsg_->NoteOn(channel, key, velocity, 0);
    }
    addScore_(10);
}

void VosselProcessor::noteOff_(uint32_t key) noexcept {
    if (key >= 128)
        return;
    // In mono mode the key also stays in the held stack until the pedal is lifted, so it can still
    // be returned to.
    if (pedalDown_) {
        sustained_[key] = true;
        return;
    }
    releaseKey_(key);
}

void VosselProcessor::releaseKey_(uint32_t key) noexcept {
    if (mono_()) {
        uint32_t kept = 0;
        bool found = false;
        for (uint32_t i = 0; i < heldCount_; ++i) {
            if (held_[i] == key)
                found = true;
            else
                held_[kept++] = held_[i];
        }
        // A key missing from the stack was already cleared, by a mode change for example, and must
        // not disturb the note now sounding.
        if (!found)
            return;
        heldCount_ = kept;
        // The last key out ends the note; otherwise the newest remaining key takes over. With 60,
        // 64 and 67 held, releasing 67 sends a NoteOn for 64.
        if (heldCount_ == 0)
            wsg_->NoteOff(0, key);
        else
            wsg_->NoteOn(0, held_[heldCount_ - 1], monoVelocity_, 0);
        return;
    }
    uint32_t channel = 0;
    if (wsg_->GetPlayingChannel(key, &channel) == rvq::RVQ_OK)
        wsg_->NoteOff(channel, key);
}

// Game keys bypass the held stack, the pedal marks and the score, even in mono mode, so mono never
// falls back to one. The key is below 128 because getStatus queues no others.
void VosselProcessor::playGameNote_(uint32_t key) noexcept {
    uint32_t channel = 0;
    if (wsg_->GetPlayingChannel(key, &channel) != rvq::RVQ_OK)
        wsg_->GetVacancyChannel(&channel);
    wsg_->NoteOn(channel, key, 0.5f, 0.016f);
}
