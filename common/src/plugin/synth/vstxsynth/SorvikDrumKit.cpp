/*
 * Builds the drum engine and renders its audio. The constructor joins lanes, effect, master stage
 * and level readers in one parameter table, then adds the voice processor and the program store.
 * Rendering runs in pieces: the voices fill four interleaved buses, the send pair passes through
 * the insert effect, the dry pair is added to it, and the master stage works on that mix before it
 * becomes float. Objects hold plain pointers to those made earlier, so the order of construction
 * matters.
 */
#include "plugin/synth/vstxsynth/SorvikDrumKit.h"

#include "plugin/synth/vstxsynth/DrumFixedPoint.h"

#include <algorithm>
#include <cstring>

namespace velmar::sorvik::plugin::cadrix {

SorvikDrumKit::SorvikDrumKit(float sampleRate, Q53710DrumSorvikClassDomainData* classDomainData,
                             int laneCount, unsigned long framesPerLane)
    : SorvikDrumKit(sampleRate, classDomainData, laneCount, framesPerLane, nullptr) {}

SorvikDrumKit::SorvikDrumKit(float, Q53710DrumSorvikClassDomainData* classDomainData, int laneCount,
                             unsigned long framesPerLane,
                             const effects::CadrixMultiEffector::EffectMaker& effectMaker)
    : classDomainData_(classDomainData), laneCount_(std::clamp(laneCount, 0, LaneManager::kMaxLanes)) {
    domainData_ = std::make_unique<Q53710DrumSorvikDomainData>(classDomainData, laneCount_, framesPerLane);
    laneManager_ = std::make_unique<LaneManager>(domainData_.get(), laneCount_);

    effector_ = effectMaker ? std::make_unique<effects::CadrixMultiEffector>(effectMaker)
                            : std::make_unique<effects::CadrixMultiEffector>();
    effectParameters_ = effector_->getParameterIF();

    work_.assign(size_t(kMaxFrames) * kBusCount, 0);
    // Interleaved layout: each bus starts one sample after the last and steps by kBusCount, so
    // frame 5 of bus 2 is at 5 * 4 + 2 = 22.
    for (int b = 0; b < kBusCount; ++b)
        buses_[b] = work_.data() + b;
    effectBuffer_.assign(size_t(kMaxFrames) * kBusCount, 0);
    // Here each bus has its own unbroken run of kMaxFrames samples, as the effect takes separate
    // left and right arrays.
    for (int b = 0; b < kBusCount; ++b)
        effectBuses_[b] = effectBuffer_.data() + size_t(b) * kMaxFrames;
    master_ = std::make_unique<GlobalSaveParameterDispatcher>(kBusCount);
    global_ = std::make_unique<GlobalParameterDispatcher>(effector_.get());

    for (int n = 0; n < laneCount_; ++n) {
        lanes_.push_back(std::make_unique<Q53710DrumParameterInfo>(laneManager_.get(), n, domainData_.get()));
        Q53710DrumParameterInfo* lane = lanes_.back().get();
        laneManager_->addPartInfo(n, lane);
        // The lane's constructor has already set Wave to 0; this moves lane n to sample n, or to
        // the last sample if there are fewer.
        int32_t wave = n;
        lane->setParameter(Q53710DrumParameterInfo::kWave, wave);
        int32_t group = n;
        lane->setParameter(Q53710DrumParameterInfo::kExAssign, group);
        table_[size_t(n)] = lane;
    }
    table_[kEffectSlot] = effectParameters_;
    table_[kMasterSlot] = master_.get();
    for (int n = 0; n < laneCount_; ++n) {
        levels_.push_back(std::make_unique<ReadParameterDispatcher>(laneManager_.get(), n));
        // Lane 3 gets slot 19 + 3 = 22, so its level ids are 22 * 16 = 352 and 353.
        table_[size_t(kFirstLevelSlot + n)] = levels_.back().get();
    }
    table_[kGlobalSlot] = global_.get();

    domainData_->setProcessor(std::make_unique<StereoDrumSynth::ProcessorAOSOA>(
        &domainData_->block(0), &domainData_->block(1), laneManager_.get(), domainData_.get(), rate_));
    for (int k = 0; k < LaneManager::kVoices; ++k) {
        accessors_[size_t(k)] = LaneManager::Accessor{domainData_->processor(), k};
        // The lane manager is given the address of an array element, which stays put because
        // accessors_ never reallocates.
        laneManager_->addProcessor(k, &accessors_[size_t(k)]);
    }
    programs_ = std::make_unique<CadrixSerializer>(laneManager_.get(), effector_.get(), master_.get());
}

SorvikDrumKit::~SorvikDrumKit() = default;

IParameter* SorvikDrumKit::parameterTable(int slot) const noexcept {
    return slot >= 0 && slot < kTableSlots ? table_[size_t(slot)] : nullptr;
}

void SorvikDrumKit::processReplacing(float**, float** outputs, int frames) noexcept {
    // 5000 frames run as 2048, 2048 and 904; a count of 0 or less renders nothing.
    for (int done = 0; done < frames;) {
        const int piece = std::min(frames - done, kMaxFrames);
        processPiece_(outputs[0] + done, outputs[1] + done, piece);
        done += piece;
    }
}

void SorvikDrumKit::processPiece_(float* left, float* right, int n) noexcept {
    // The mix and the master stage work in place, so the buses still hold the previous piece and
    // must be cleared.
    std::memset(work_.data(), 0, sizeof(int32_t) * size_t(n) * kBusCount);
    laneManager_->Process(buses_, n, kBusCount);

    int16_t* fxL = effectBuses_[0];
    int16_t* fxR = effectBuses_[1];
    for (int f = 0; f < n; ++f) {
        fxL[f] = int16_t(work_[size_t(f) * kBusCount + 2]);
        fxR[f] = int16_t(work_[size_t(f) * kBusCount + 3]);
    }
    effector_->ProcessReplacing(fxL, fxR, uint32_t(n));
    for (int f = 0; f < n; ++f) {
        int32_t* frame = work_.data() + size_t(f) * kBusCount;
        // The mix may overwrite the send pair, which was already copied out. A dry 30000 plus an
        // effect 10000 makes 40000 and is held at 32767.
        frame[2] = Clamp16(int32_t(fxL[f]) + frame[0]);
        frame[3] = Clamp16(int32_t(fxR[f]) + frame[1]);
    }
    // These point into the interleaved frames, so neighbouring samples of a channel are kBusCount
    // apart.
    int32_t* master[2] = {buses_[2], buses_[3]};
    master_->process(master, n);
    // Maps -32768 to exactly -1.0 and 32767 to just below 1.0.
    constexpr float kScale = 1.0f / 32768.0f;
    for (int f = 0; f < n; ++f) {
        left[f] = float(work_[size_t(f) * kBusCount + 2]) * kScale;
        right[f] = float(work_[size_t(f) * kBusCount + 3]) * kScale;
    }
}

void SorvikDrumKit::keyOn(int note, int velocity) noexcept {
    laneManager_->NoteOn(note, velocity);
}

void SorvikDrumKit::keyOff(int note, int) noexcept {
    laneManager_->NoteOff(note, 0);
}

void SorvikDrumKit::resume() noexcept {
    // Stops the voices and resets the effect, so no sound from before the pause carries over.
    laneManager_->DisableAll();
    effector_->Reset();
}

void SorvikDrumKit::suspend() noexcept {
    laneManager_->DisableAll();
    effector_->Reset();
}

void SorvikDrumKit::seqStarted() noexcept {
    effector_->Trigger(effects::CadrixFx::ETriggerType::kReset);
}

void SorvikDrumKit::seqRegionChanged() noexcept {
    const int32_t type = effectParameters_->getParameter(0);
    // A region change restarts only these effect types, whereas seqStarted sends the reset
    // whatever the type.
    if (type == 8 || type == 9 || type == 11)
        effector_->Trigger(effects::CadrixFx::ETriggerType::kReset);
}

} // namespace velmar::sorvik::plugin::cadrix
