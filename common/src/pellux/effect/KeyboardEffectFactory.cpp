/*
 * Turns a type id into a new effect object in two steps: the id's range selects a group whose bit
 * must be set in the mask, then that group's function picks the class. An id without a class, or
 * whose group bit is clear, gives null, and MultiEffector puts a bypass in its place. The delay
 * memory is handed through to the effects that take it, and MultiEffector allocates it only after
 * the calls for all ids are done.
 */
#include "pellux/effect/KeyboardEffectFactory.h"

#include "pellux/effect/BassAmpEffectDsp.h"
#include "pellux/effect/BastelFxBpmSyncDelay.h"
#include "pellux/effect/BastelFxChorusFlanger.h"
#include "pellux/effect/BastelFxClavEQ.h"
#include "pellux/effect/BastelFxEQ.h"
#include "pellux/effect/BastelFxEPChorus.h"
#include "pellux/effect/BastelFxEPEffect.h"
#include "pellux/effect/BastelFxEPOrangePhaser.h"
#include "pellux/effect/BastelFxEPQelWah.h"
#include "pellux/effect/BastelFxEPSmallPhaser.h"
#include "pellux/effect/BastelFxITamslEffects.h"
#include "pellux/effect/BastelFxObelinFilter.h"
#include "pellux/effect/BastelFxQuverb.h"
#include "pellux/effect/BastelFxStereoCompressor.h"
#include "pellux/effect/BastelFxStereoModDelay.h"
#include "pellux/effect/BastelFxTalkingModulator.h"
#include "pellux/effect/BastelFxTapeEcho.h"
#include "pellux/effect/BastelFxTestTone.h"
#include "pellux/effect/BastelFxToneEQ.h"
#include "pellux/effect/BastelFxVellox.h"
#include "pellux/effect/Decimator.h"
#include "pellux/effect/EffectAdapter.h"
#include "pellux/effect/PeakingEQ.h"
#include "pellux/effect/PreampDistortion.h"
#include "pellux/effect/Q52600Distortion.h"
#include "pellux/effect/Q52600Drive.h"
#include "pellux/effect/Q52600Tremolo.h"
#include "pellux/effect/Ringmod.h"

namespace velmar::pellux::effect {

namespace {
// The bits combine freely: a mask of 3 builds ids 1-16 and 18-27 and leaves the rest null.
constexpr unsigned kKeyboardGroup = 1u << 0; // ids 1-4
constexpr unsigned kInsertGroup = 1u << 1;   // ids 5-27 but 17
constexpr unsigned kDelayGroup = 1u << 2;    // ids 28-35
constexpr unsigned kToneGroup = 1u << 3;     // id 45
constexpr unsigned kAmpGroup = 1u << 4;      // ids 17 (model set 0) and 36
constexpr unsigned kBassAmpGroup = 1u << 5;  // id 17 (model set 1) without the amp group

std::unique_ptr<BastelEffect> KeyboardGroup(int type, SharedDelayMemory& memory) {
    switch (type) {
    case 1: return std::make_unique<ToneEQImpl::BastelFxToneEQ>();
    case 2: return std::make_unique<BastelFxEPEffect>();
    // Alone in this group, the organ effect takes the shared delay memory, so it has to be built
    // before that memory is allocated.
    case 3: return std::make_unique<BastelFxOrganEffect>(memory);
    case 4: return std::make_unique<ClavEQImpl::BastelFxClavEQ>();
    default: return nullptr;
    }
}

// There is no case for 17 here; CreateKeyboardEffect answers that id itself.
std::unique_ptr<BastelEffect> InsertGroup(int type, SharedDelayMemory& memory) {
    switch (type) {
    case 5: return std::make_unique<StereoCompressorImpl::BastelFxStereoCompressor>();
    case 6: return std::make_unique<BastelFxEQ>();
    // The adapter makes a class usable as a BastelEffect, which is the type the slot stores.
    case 7: return std::make_unique<EffectAdapter<PeakingEQ>>();
    // The filter's variant counts from 0: id 8 passes 0 and id 10 passes 2.
    case 8: case 9: case 10: return std::make_unique<BastelFxObelinFilter>(type - 8);
    case 11: return std::make_unique<EPQelWahImpl::BastelFxEPQelWah>();
    case 12: return std::make_unique<BastelFxTalkingModulator>();
    case 13: return std::make_unique<EffectAdapter<Decimator>>();
    case 14: return std::make_unique<EffectAdapter<Q52600Drive>>();
    case 15: return std::make_unique<EffectAdapter<Q52600Distortion>>();
    case 16: return std::make_unique<BastelFxVellox>();
    case 18: return std::make_unique<BastelFxChorusFlanger>();
    case 19: return std::make_unique<BastelFxEPChorus>(memory);
    // This variant counts from 1, unlike the filter's: id 20 passes 1 and id 22 passes 3.
    case 20: case 21: case 22: return std::make_unique<BastelFxITamslEffects>(type - 19);
    case 23: return std::make_unique<BastelFxEPSmallPhaser>();
    case 24: return std::make_unique<BastelFxEPOrangePhaser>();
    case 25: return std::make_unique<EffectAdapter<Q52600Tremolo>>();
    case 26: return std::make_unique<EffectAdapter<Q52600Autopan>>();
    case 27: return std::make_unique<EffectAdapter<Ringmod>>();
    default: return nullptr;
    }
}

std::unique_ptr<BastelEffect> DelayGroup(int type, SharedDelayMemory& memory) {
    switch (type) {
    // Both variant families of this group count from 1, so id 28 passes 1 here and id 32 passes 1
    // to the reverb below.
    case 28: case 29: case 30: return std::make_unique<BastelFxStereoModDelay>(type - 27, memory);
    case 31: return std::make_unique<TapeEchoImpl::BastelFxTapeEcho>(memory);
    case 32: case 33: case 34: return std::make_unique<QuverbImpl::BastelFxQuverb>(type - 31, memory);
    case 35: return std::make_unique<BastelFxBpmSyncDelay>(memory);
    default: return nullptr;
    }
}
} // namespace

std::unique_ptr<BastelEffect> CreateKeyboardEffect(int type, unsigned groupMask, SharedDelayMemory& memory) {
    if (type >= 1 && type <= 4) return (groupMask & kKeyboardGroup) ? KeyboardGroup(type, memory) : nullptr;
    // Has to come before the test for 5 to 27, which includes 17 and would end in the null default
    // of InsertGroup.
    if (type == 17) {
        // With both amp bits set, model set 0 wins because its bit is tested first.
        if (groupMask & kAmpGroup) return std::make_unique<BassAmpEffectDsp>(0);
        if (groupMask & kBassAmpGroup) return std::make_unique<BassAmpEffectDsp>(1);
        return nullptr;
    }
    if (type >= 5 && type <= 27) return (groupMask & kInsertGroup) ? InsertGroup(type, memory) : nullptr;
    if (type >= 28 && type <= 35) return (groupMask & kDelayGroup) ? DelayGroup(type, memory) : nullptr;
    // Shares its bit with model set 0 of id 17, so the two are built or left out together.
    if (type == 36) return (groupMask & kAmpGroup) ? std::make_unique<PreampDistortion>() : nullptr;
    if (type == 45) return (groupMask & kToneGroup) ? std::make_unique<TestToneImpl::BastelFxTestTone>() : nullptr;
    // Reached by id 0, the ids 37 to 44 and anything outside 1 to 45.
    return nullptr;
}

// On false nothing has been written to the buffer. The value is passed on unchanged, without a
// range check.
bool AmpSimulatorValueText(int index, int value, char* out, size_t size) noexcept {
    if (index < 0 || index > 9 || size == 0) return false;
    BassAmpEffectDsp::ValueText(index, value, out, size);
    return true;
}

} // namespace velmar::pellux::effect
