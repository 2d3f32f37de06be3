/*
 * Runs one insert slot. The setters record a requested type, the switch and the tempo, and Process
 * picks them up at the start of a block. Parameter edits go straight to the edit effect, which may
 * already be the next one while the old one still sounds. Process cuts a block into pieces; each
 * is copied to 16-bit buffers, run through one effect, or two during a crossfade, and mixed with
 * the dry input under a smoothed wet gain. Effects are registered in the constructor, since the
 * type indices and the size of the shared memory follow from them.
 */
#include "effects32/Q53710FxMultiEffector.h"

#include "effects32/Q53710Fx2BandEQ.h"
#include "effects32/Q53710FxBpmSyncDelay.h"
#include "effects32/Q53710FxBypass.h"
#include "effects32/Q53710FxChorusFlanger.h"
#include "effects32/Q53710FxCombReverb.h"
#include "effects32/Q53710FxCompressor.h"
#include "effects32/Q53710FxDecimator.h"
#include "effects32/Q53710FxDistortion.h"
#include "effects32/Q53710FxDrive.h"
#include "effects32/Q53710FxGrainShifter.h"
#include "effects32/Q53710FxDecimator2.h"
#include "effects32/Q53710FxObelinFilter.h"
#include "effects32/Q53710FxObelinFilterEgLfo.h"
#include "effects32/Q53710FxPhaser.h"
#include "effects32/Q53710FxReverbSmoothHall.h"
#include "effects32/Q53710FxStereoModDelay.h"
#include "effects32/Q53710FxTables.h"
#include "effects32/Q53710FxTremolo.h"
#include "plugin/RenderThread.h"

#include <algorithm>

namespace velmar::VstXEffect {

namespace {

using T = Q53710FxTables;

// Stands in for ids past the edit effect's own parameters, and when there is no edit effect, so
// the caller gets a description instead of null.
constexpr ParameterDescription kUnusedDescription = {"----", 0, 1, 0};
// Ids 1 to 14 go to the effect. values_ also has entry 15, which SetParameter leaves at 0, and
// entry 16 for the switch.
constexpr int32_t kMaxEffectParameters = 14;

} // namespace

Q53710FxMultiEffector::TypeSetManager::~TypeSetManager() = default;

// The four base numbers share the bypass, and the three plain filters share one class told apart
// by its mode. The enum has a fixed underlying type, so any int32_t can be cast to it, and an
// unknown number drops out of the switch to the null return.
std::unique_ptr<Q53710FxEffector> Q53710FxMultiEffector::createEffect(Q34150EffectTypes type) {
    switch (type) {
    case kFxBase:
    case kFxBase25:
    case kFxBase26:
    case kFxBase27:
        return std::make_unique<Q53710FxBypass>();
    case kFxDecimator:
        return std::make_unique<Q53710FxDecimator>();
    case kFxDecimator2:
        return std::make_unique<Q53710FxDecimator2>();
    case kFxFilterEgLfo:
        return std::make_unique<Q53710FxObelinFilterEgLfo>();
    case kFxHPF:
        return std::make_unique<Q53710FxObelinFilter>(Q53710FxObelinFilter::kHighPass);
    case kFxBPF:
        return std::make_unique<Q53710FxObelinFilter>(Q53710FxObelinFilter::kBandPass);
    case kFxLPF:
        return std::make_unique<Q53710FxObelinFilter>(Q53710FxObelinFilter::kLowPass);
    case kFxMono2BandEQ:
        return std::make_unique<Q53710FxMono2BandEQ>();
    case kFxCompressor:
        return std::make_unique<Q53710FxCompressor>();
    case kFxDrive:
        return std::make_unique<Q53710FxDrive>();
    case kFxDistortion:
        return std::make_unique<Q53710FxDistortion>();
    case kFxChorus:
        return std::make_unique<Q53710FxChorus>();
    case kFxFlanger:
        return std::make_unique<Q53710FxFlanger>();
    case kFxPhaser:
        return std::make_unique<Q53710FxPhaser>();
    case kFxTremolo:
        return std::make_unique<Q53710FxTremolo>();
    case kFxGrainShifter:
        return std::make_unique<Q53710FxGrainShifter>();
    case kFxGrainShifter2:
        return std::make_unique<Q53710FxGrainShifter2>();
    case kFxReverb:
        return std::make_unique<Q53710FxReverb>();
    case kFxRoomReverb:
        return std::make_unique<Q53710FxRoomReverb>();
    case kFxBpmSyncDelay:
        return std::make_unique<Q53710FxBpmSyncDelay>();
    case kFxStereoModDelay:
        return std::make_unique<Q53710FxStereoModDelay>();
    case kFxStereo2BandEQ:
        return std::make_unique<Q53710FxStereo2BandEQ>();
    case kFxFilterEgLfoStereo:
        return std::make_unique<Q53710FxObelinFilterEgLfoStereo>();
    case kFxReverbSmoothHall:
        return std::make_unique<Q53710FxReverbSmoothHall>();
    case kFxStereoDistortion:
        return std::make_unique<Q53710FxStereoDistortion>();
    }
    return nullptr;
}

Q53710FxMultiEffector::Q53710FxMultiEffector(const TypeSetManager* typeSet)
    : Q53710FxMemoryManager(Allocation::OnDemand), typeSet_(typeSet != nullptr ? typeSet : &defaultTypeSet_) {
    // Unknown type numbers are skipped, so parameter 0 counts registered effects and not list
    // entries: with a set of 0, 99, 17, index 1 is the reverb.
    for (uint64_t i = 0; i < typeSet_->getCount(); ++i)
        registerEffector(typeSet_->getTypes()[i]);
    // The delay memory comes when a type that needs it is first applied; a first type
    // that needs it gets it here.
    prepareMemory();
    if (!needsMemory_.empty() && needsMemory_.front()) {
        prepareClaim();
        ensureMemory();
    }
    // Every buffer gets its full 2048 frames here, so rendering never has to resize one.
    for (auto* buffers : {&oldBuffer_, &newBuffer_, &inputBuffer_})
        for (auto& channel : *buffers)
            channel.assign(kBlockLimit, 0);
    for (auto& value : values_)
        value.store(0, std::memory_order_relaxed);
    values_[kSwitchId].store(1, std::memory_order_relaxed);
    // The first effect is current and editable before any block runs, its parameters set to 0 like
    // values_ and not to their described defaults. Both pending flags start true, so the first
    // block still applies index 0 and the switch.
    if (!effects_.empty()) {
        Q53710FxEffector* first = effects_.front().get();
        current_ = first;
        edit_.store(first, std::memory_order_release);
        for (int32_t id = 1; id <= first->getNumParameter(); ++id)
            first->SetParameter(id, 0);
        first->SetParameter(kSwitchId, 1);
    }
}

// The effects are members and go before the base class releases the delay memory, so their
// pointers into it stay valid until they are destroyed.
Q53710FxMultiEffector::~Q53710FxMultiEffector() = default;

void Q53710FxMultiEffector::registerEffector(int32_t type) {
    std::unique_ptr<Q53710FxEffector> effect = createEffect(static_cast<Q34150EffectTypes>(type));
    if (!effect)
        return;
    addMemoryUser(effect.get());
    // needsMemory_ and effects_ must grow together: one index is used for both.
    needsMemory_.push_back(effect->getMemorySize() > 0);
    effects_.push_back(std::move(effect));
}

Q53710FxEffector* Q53710FxMultiEffector::getEffect(int32_t index) const noexcept {
    return index >= 0 && index < getEffectCount() ? effects_[static_cast<size_t>(index)].get() : nullptr;
}

int32_t Q53710FxMultiEffector::SetParameter(int32_t id, int32_t value) {
    if (id == 0) {
        if (effects_.empty())
            return 0;
        const int32_t index = T::clamp(value, 0, getEffectCount() - 1);
        values_[0].store(index, std::memory_order_relaxed);
        Q53710FxEffector* effect = effects_[static_cast<size_t>(index)].get();
        // From here on edits reach the new effect, though the old one sounds until a block applies
        // the change.
        edit_.store(effect, std::memory_order_release);
        // Choosing a type, even the one already chosen, puts its parameters back to their
        // defaults. The default is copied into a local because setParameter takes a reference it
        // may write to.
        const int32_t count = std::min(effect->getNumParameter(), kMaxEffectParameters);
        for (int32_t i = 1; i <= count; ++i) {
            int32_t defaultValue = effect->getParameterDescription(i)->defaultValue;
            values_[static_cast<size_t>(i)].store(defaultValue, std::memory_order_relaxed);
            effect->setParameter(i, defaultValue);
        }
        // Off the render thread the memory the type needs is made before the change is
        // published, so applying it never waits for the reserve.
        if (!velmar::pelk::RenderThread::current())
            PrepareType(index);
        std::lock_guard<std::recursive_mutex> lock(typeMutex_);
        // Choosing the requested type again starts no crossfade. Going from 3 to 5 and back to 3
        // before the next block does leave a change pending, and effect 3 then fades in from the
        // dry signal.
        if (index != requestedType_) {
            requestedType_ = index;
            typeChangePending_.store(true, std::memory_order_release);
        }
        return index;
    }
    if (id >= 1 && id <= kMaxEffectParameters) {
        Q53710FxEffector* effect = edit_.load(std::memory_order_acquire);
        if (effect == nullptr)
            return 0;
        // An id within 1 to 14 but past the effect's own parameters is recorded and returned as 0.
        int32_t accepted = 0;
        if (id <= effect->getNumParameter())
            accepted = effect->SetParameter(id, value);
        values_[static_cast<size_t>(id)].store(accepted, std::memory_order_relaxed);
        return accepted;
    }
    if (id == kSwitchId) {
        values_[kSwitchId].store(1, std::memory_order_relaxed);
        std::lock_guard<std::recursive_mutex> lock(switchMutex_);
        pendingOn_ = true;
        switchPending_.store(true, std::memory_order_release);
        return 1;
    }
    return 0;
}

void Q53710FxMultiEffector::PrepareType(int32_t index) {
    // The empty test comes first because a set without effects has no index to clamp to.
    if (!effects_.empty() && needsMemory_[static_cast<size_t>(T::clamp(index, 0, getEffectCount() - 1))])
        prepareClaim();
}

void Q53710FxMultiEffector::SetTempo(int32_t tempo) noexcept {
    tempo_.store(tempo, std::memory_order_release);
}

void Q53710FxMultiEffector::applyPendingSwitch_() noexcept {
    // This first test takes no lock, so a block with nothing pending never touches the mutex. The
    // flag is read again under the lock that guards pendingOn_.
    if (!switchPending_.load(std::memory_order_acquire))
        return;
    std::lock_guard<std::recursive_mutex> lock(switchMutex_);
    if (!switchPending_.load(std::memory_order_relaxed))
        return;
    on_ = pendingOn_;
    wetTarget_ = on_ ? 32767 : 0;
    switchPending_.store(false, std::memory_order_relaxed);
}

// A wait for memory leaves the pending flag set and the sounding effect untouched, so each later
// block tries again, with whichever type is requested by then.
void Q53710FxMultiEffector::applyPendingType_() noexcept {
    if (!typeChangePending_.load(std::memory_order_acquire))
        return;
    Q53710FxEffector* incoming = nullptr;
    {
        std::lock_guard<std::recursive_mutex> lock(typeMutex_);
        if (!typeChangePending_.load(std::memory_order_relaxed))
            return;
        incoming = getEffect(requestedType_);
        // A type that needs the delay memory waits, the sounding effect going on, while
        // the reserve has none ready (more slots took one at once than it keeps).
        if (incoming != nullptr && needsMemory_[static_cast<size_t>(requestedType_)] && !ensureMemory())
            return;
        crossfadeGain_ = 32767;
        crossfading_ = true;
        // Choosing the sounding effect again fades it in from the dry signal:
        // one effect cannot render both sides of the fade.
        outgoing_ = current_ != incoming ? current_ : nullptr;
        current_ = incoming;
        framesSinceChange_ = 0;
        typeChangePending_.store(false, std::memory_order_relaxed);
    }
    if (incoming != nullptr) {
        incoming->Reset();
        // The tempo is passed on even if it has not changed, because tempo changes go to the
        // current effect alone and this one may have missed some. The time constants set with true
        // last until Process calls again with false 44 frames later.
        appliedTempo_ = tempo_.load(std::memory_order_acquire);
        incoming->SetTempo(appliedTempo_);
        incoming->UpdateTimeConstants(true);
    }
}

void Q53710FxMultiEffector::runEffect_(Q53710FxEffector* effect, std::array<std::vector<int16_t>, 2>& buffer,
                                       uint32_t from, uint32_t frames) noexcept {
    // A null effect leaves the buffer as it is, which is how a missing outgoing effect becomes the
    // dry side of a fade.
    if (effect == nullptr || frames == 0)
        return;
    int16_t* io[2] = {buffer[0].data() + from, buffer[1].data() + from};
    effect->Process(io, frames);
}

void Q53710FxMultiEffector::crossfade_(uint32_t frames) noexcept {
    // Both sides start from the same dry input. The mix overwrites inputBuffer_ only up to the end
    // of the fade, so the frames after it still hold dry input for the single-effect branch.
    for (size_t ch = 0; ch < 2; ++ch) {
        std::copy_n(inputBuffer_[ch].begin(), frames, oldBuffer_[ch].begin());
        std::copy_n(inputBuffer_[ch].begin(), frames, newBuffer_[ch].begin());
    }
    uint32_t p = 0;
    uint32_t r = frames;
    // With 32-frame blocks the pieces after a type change are 32, 12 and 20 frames. The weight
    // falls from 32767 to 8991, then to 75; in the third piece c is 1, the fade ends on frame 45,
    // and the other 19 frames run through the current effect alone.
    while (r > 0) {
        uint32_t c = r;
        if (crossfading_) {
            const int32_t g = crossfadeGain_;
            // The piece ends where the weight reaches 0, so the crossfade ends
            // on the same frame whatever the lengths of the calls.
            c = std::min<uint32_t>(
                r, static_cast<uint32_t>(std::max((g + kCrossfadeStep - 1) / kCrossfadeStep, 1)));
            runEffect_(outgoing_, oldBuffer_, p, c);
            runEffect_(current_, newBuffer_, p, c);
            int32_t gain = g;
            for (uint32_t i = p; i < p + c; ++i) {
                // The old side's gain is the square of the falling weight, and the new side gets
                // the rest of 32767. In frame 23 the weight is 16421, which gives 8229 for the old
                // side and 24538 for the new.
                const uint32_t g2 = static_cast<uint32_t>(gain) * static_cast<uint32_t>(gain);
                const int32_t o = static_cast<int32_t>(g2 >> 15);
                const int32_t w = 32767 - o;
                for (size_t ch = 0; ch < 2; ++ch)
                    inputBuffer_[ch][i] = static_cast<int16_t>(
                        T::sat(((w * newBuffer_[ch][i]) >> 15) + ((o * oldBuffer_[ch][i]) >> 15)));
                gain = std::max(0, gain - kCrossfadeStep);
            }
            crossfadeGain_ = gain;
            if (gain < 1) {
                crossfading_ = false;
                outgoing_ = nullptr;
            }
        } else {
            runEffect_(current_, inputBuffer_, p, c);
        }
        p += c;
        r -= c;
    }
}

void Q53710FxMultiEffector::Process(int32_t** io, uint32_t frames) noexcept {
    // An oversized block returns before the requests are read, so they wait for the next block
    // that fits the buffers.
    if (frames > static_cast<uint32_t>(blockLimit_))
        return;
    applyPendingSwitch_();
    applyPendingType_();
    const int32_t tempo = tempo_.load(std::memory_order_acquire);
    // An effect just brought in has already been given this tempo and is not told twice. An
    // outgoing effect keeps the tempo it had.
    if (tempo != appliedTempo_ && current_ != nullptr) {
        appliedTempo_ = tempo;
        current_->SetTempo(tempo);
    }

    // The fast time constants end kSettleFrames after a type change: the block
    // is split there so that they end on that frame whatever the call lengths.
    uint32_t done = 0;
    // framesSinceChange_ turns to -1 on reaching 44, so n is at least 1 and the loop moves on. A
    // 64-frame block that applies a type change runs as 44 and 20 frames.
    while (done < frames) {
        uint32_t n = frames - done;
        if (framesSinceChange_ >= 0)
            n = std::min(n, static_cast<uint32_t>(kSettleFrames - framesSinceChange_));
        processPiece_(io[0] + done, io[1] + done, n);
        done += n;
        if (framesSinceChange_ >= 0) {
            framesSinceChange_ += static_cast<int32_t>(n);
            if (framesSinceChange_ >= kSettleFrames) {
                framesSinceChange_ = -1;
                if (current_ != nullptr)
                    current_->UpdateTimeConstants(false);
            }
        }
    }
}

void Q53710FxMultiEffector::processPiece_(int32_t* left, int32_t* right, uint32_t frames) noexcept {
    // The cast keeps the low 16 bits, so the input must already lie in the 16-bit range. left and
    // right hold on to the dry signal for the mix below.
    for (uint32_t i = 0; i < frames; ++i) {
        inputBuffer_[0][i] = static_cast<int16_t>(left[i]);
        inputBuffer_[1][i] = static_cast<int16_t>(right[i]);
    }
    if (crossfading_)
        crossfade_(frames);
    else
        runEffect_(current_, inputBuffer_, 0, frames);

    // wetState_ is the gain with 15 fraction bits. Each frame adds 32511/32768 of the remaining
    // distance, so a rise from 0 goes 32510, 32764, 32767 and then stops, as gain equals the
    // target.
    int32_t gain = static_cast<int32_t>(wetState_ >> 15);
    for (uint32_t i = 0; i < frames; ++i) {
        if (gain != wetTarget_) {
            wetState_ += static_cast<int64_t>(wetTarget_ - gain) * 32511;
            gain = static_cast<int32_t>(wetState_ >> 15);
        }
        // At the full gain of 32767 the dry share is 0, and a wet sample of 10000 comes out as
        // 9999.
        const int64_t dry = 32767 - gain;
        const auto mix = [gain, dry](int64_t wet, int64_t in) {
            return T::sat((gain != 0 ? (gain * wet) >> 15 : 0) + (dry != 0 ? (dry * in) >> 15 : 0));
        };
        left[i] = mix(inputBuffer_[0][i], left[i]);
        right[i] = mix(inputBuffer_[1][i], right[i]);
    }
}

// Setting the state along with the target makes the wet gain jump to full instead of gliding.
// framesSinceChange_ is left alone, so the settling period of a recent type change still ends on
// its own frame.
void Q53710FxMultiEffector::endCrossfade_() noexcept {
    crossfading_ = false;
    crossfadeGain_ = 0;
    outgoing_ = nullptr;
    wetTarget_ = 32767;
    wetState_ = static_cast<int64_t>(32767) * 32768;
}

void Q53710FxMultiEffector::Reset() noexcept {
    // A type change that is still pending survives this and starts its own crossfade when a block
    // applies it.
    endCrossfade_();
    for (auto& effect : effects_)
        effect->Reset();
}

void Q53710FxMultiEffector::processEvents(const velmar::pelk::MidiMessage* messages, size_t count) noexcept {
    // A null message pointer skips the scan, but the queues below are still emptied.
    for (size_t i = 0; messages != nullptr && i < count; ++i)
        if (messages[i].isMidiSequencerEventCommand() &&
            messages[i].getMidiSequencerEventInfo() == Q53710FxEffector::kSequencerResetInfo)
            endCrossfade_();
    for (auto& effect : effects_)
        effect->clearEvents();
}

int32_t Q53710FxMultiEffector::getNumParameter() {
    return kParameterCount;
}

int32_t Q53710FxMultiEffector::setParameter(int32_t id, int32_t& value) {
    value = SetParameter(id, value);
    return value;
}

int32_t Q53710FxMultiEffector::getParameter(int32_t id) {
    // This reads the slot's own record of accepted values, so id 0 gives the requested index even
    // while the previous type still sounds.
    return values_[static_cast<size_t>(T::clamp(id, 0, kParameterCount - 1))].load(std::memory_order_relaxed);
}

std::string Q53710FxMultiEffector::getValueExpression(int32_t id, int32_t value) {
    if (id == 0) {
        if (effects_.empty())
            return {};
        return effects_[static_cast<size_t>(T::clamp(value, 0, getEffectCount() - 1))]->getName();
    }
    // The text comes from the edit effect, so it fits the newly chosen type before that type is
    // heard.
    Q53710FxEffector* effect = edit_.load(std::memory_order_acquire);
    if (id < 0 || effect == nullptr || id > effect->getNumParameter())
        return {};
    return effect->getValueExpression(id, value);
}

const ParameterDescription* Q53710FxMultiEffector::getParameterDescription(int32_t id) {
    if (id == 0) {
        // The highest index is held at 0 for an empty set, where the count minus one would be -1.
        fxTypeDescription_ = {"FxType", 0, std::max(0, getEffectCount() - 1), 0};
        return &fxTypeDescription_;
    }
    Q53710FxEffector* effect = edit_.load(std::memory_order_acquire);
    if (effect == nullptr || id > effect->getNumParameter())
        return &kUnusedDescription;
    return effect->getParameterDescription(id);
}

int32_t Q53710FxMultiEffector::getIdFromName(const char*) {
    // The name is not looked at, so parameters can be addressed by id only.
    return -1;
}

} // namespace velmar::VstXEffect
