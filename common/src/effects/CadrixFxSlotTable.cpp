/*
 * Maps a slot id to its display texts and to a new effect object. The id is both the index into
 * the text table and the case label in the switch, and nothing but that shared number ties the two
 * together. A slot that is moved or added therefore has to change in both places, and in the
 * creation order, which holds the same ids.
 */
#include "effects/CadrixFxSlotTable.h"

#include "effects/CadrixFxBpmSyncDelay.h"
#include "effects/CadrixFxBypass.h"
#include "effects/CadrixFxChorusFlanger.h"
#include "effects/CadrixFxCompressor.h"
#include "effects/CadrixFxEqualizer.h"
#include "effects/CadrixFxFactory.h"
#include "effects/CadrixFxGrainShifter.h"
#include "effects/CadrixFxITamslEffects.h"
#include "effects/CadrixFxObelinFilter.h"
#include "effects/CadrixFxReverb.h"
#include "effects/CadrixFxReverbSmoothHallAdapter.h"
#include "effects/CadrixFxShortDelay.h"
#include "effects/CadrixFxTalkingModulator.h"
#include "effects/CadrixFxVellox.h"

#include <cstddef>

namespace velmar::sorvik::plugin::cadrix::effects {

namespace {

// The row position is the slot id: row 12 is "Short Delay" and matches both case 12 and
// kDefaultSlot. A forgotten row would still compile, shifting later rows up and leaving the last
// one with empty texts. An empty caption goes with an edit value that has no label, such as the
// second one of "Vellox Drive".
constexpr std::array<CadrixFxSlot, CadrixFxSlotTable::kSlotCount> kSlots = {{
    {"Bypass", "", ""},
    {"Tamsel Chorus", "Speed", "Spread"},
    {"Tamsel Phase", "Speed", "Spread"},
    {"Tamsel Ensemble", "Depth", "Spread"},
    {"Chorus/Flanger", "Speed", "Depth"},
    {"Phaser", "Freq", "Depth"},
    {"Tremolo", "Freq", "Depth"},
    {"Auto Pan", "Freq", "Depth"},
    {"Pump", "Freq", "Attack"},
    {"Slicer", "Freq", "Holdtime"},
    {"Ring Mod", "Freq", "Balance"},
    {"Grain Shifter", "Speed", "Balance"},
    {"Short Delay", "Time", "Depth"},
    {"BPM Delay", "Time", "Depth"},
    {"Room Reverb", "Time", "Level"},
    {"Hall Reverb", "Time", "Level"},
    {"Gate Reverb", "Time", "Level"},
    {"Compressor", "Sens", "Attack"},
    {"Master Compressor", "Sens", "Attack"},
    {"Drive", "Gain", "Level"},
    {"Distortion", "Gain", "Level"},
    {"Vellox Drive", "Tube Gain", ""},
    {"Decimator", "Freq", "Balance"},
    {"EQ", "Low Gain", "High Gain"},
    {"Peaking EQ", "Fc", "Gain"},
    {"LPF", "Cutoff", "Resonance"},
    {"HPF", "Cutoff", "Resonance"},
    {"BPF", "Cutoff", "Resonance"},
    {"Comb Filter", "Freq", "Feedback"},
    {"Talking Mod", "Formant", "Offset"},
}};

} // namespace

const CadrixFxSlot* CadrixFxSlotTable::slot(int32_t slot) noexcept {
    // The range test runs before the cast, as -1 would turn into a huge index. The entry is
    // static, so the pointer stays valid and must not be freed.
    return isSlot(slot) ? &kSlots[static_cast<size_t>(slot)] : nullptr;
}

// Objects made here with new belong to the caller. Ids outside the table, such as -1 or 30, reach
// the default case and give null, so the result needs a check when the id is not known to be
// valid.
CadrixFx* CadrixFxSlotTable::createEffect(int32_t slot, CadrixFxMemoryAssigner* assigner) {
    switch (slot) {
    case 0: return new CadrixFxBypass();
    case 1: return new CadrixFxITamslEffects(CadrixFxITamslEffects::FxType::kChorus);
    case 2: return new CadrixFxITamslEffects(CadrixFxITamslEffects::FxType::kPhase);
    case 3: return new CadrixFxITamslEffects(CadrixFxITamslEffects::FxType::kEnsemble);
    case 4: return new CadrixFxChorusFlanger();
    case 5: return createPhaser();
    case 6: return createTremolo();
    case 7: return createAutopan();
    case 8: return createPump();
    case 9: return createSlicer();
    case 10: return createRingMod();
    case 11: return new CadrixFxGrainShifter();
    case 12: return new CadrixFxShortDelay();
    case 13: return new CadrixFxBpmSyncDelay();
    case 14: return new CadrixFxReverb();
    // The hall starts without its buffer; AcquireMemory on the new effect has to supply it.
    case 15: return new CadrixFxReverbSmoothHallAdapter();
    // The one case that uses the assigner. Short Delay also works on a shared block, but is
    // created without it and obtains the block in its Reset.
    case 16: return createGateReverb(assigner);
    case 17: return new CadrixFxCompressor();
    // Slot 18, "Master Compressor", comes from createCompressor, while slot 17, "Compressor", is
    // the CadrixFxCompressor class.
    case 18: return createCompressor();
    case 19: return createDriver();
    case 20: return createDistortion();
    case 21: return new CadrixFxVellox();
    case 22: return createDecimator();
    case 23: return new CadrixFxEqualizer();
    case 24: return createPeakingEq();
    case 25: return new CadrixFxObelinFilter(CadrixFxObelinFilter::EFilterMode::kLowPass);
    case 26: return new CadrixFxObelinFilter(CadrixFxObelinFilter::EFilterMode::kHighPass);
    case 27: return new CadrixFxObelinFilter(CadrixFxObelinFilter::EFilterMode::kBandPass);
    case 28: return createCombfilter();
    case 29: return new CadrixFxTalkingModulator();
    default: return nullptr;
    }
}

} // namespace velmar::sorvik::plugin::cadrix::effects
