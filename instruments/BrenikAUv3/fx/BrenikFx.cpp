/*
 * Runs two effect slots in parallel or in series, mixes them under smoothed gains, and exposes
 * their parameters both as normalised values and as integer steps. Control calls set targets,
 * stored parameters or timed events, and the render methods move the gains towards those targets
 * sample by sample. Choosing another type or routing does not switch at once: the inputs fade, the
 * running type dries out, and EndBlock installs the successor with the parameters kept for it. The
 * types of one slot share its work memory and event list, so one type per slot runs at a time.
 */
#include "BrenikFx.h"

#include "engine/BrenikParameter.h"
#include "plugin/ZeroedLine.h"
#include "synth/Lane4.h"

#include <algorithm>
#include <bit>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <new>
#include <type_traits>

using velmar::breniklib::CParameter;
namespace lane4 = velmar::sorvik::plugin::synth::lane4;

namespace {

// 511/512, the ceiling of a mix weight; the two weights of a mix add up to it.
constexpr float kMax = 0.998046875f;
// Each sample closes 0.5 % of the distance to the target, a time constant of about 200 samples.
constexpr float kCoeff = 0.995f;
// Added into every target and taken off again in the recurrence, so it cancels in the gain itself.
// It sets the size at which the sum is rounded: a gain fading to 0 comes to rest near 1e-7 instead
// of shrinking on into denormals, and Settled can then see it as finished.
constexpr float kBias = 0.01f;

float clamp1(float x) noexcept {
    return x < -1.0f ? -1.0f : x > 1.0f ? 1.0f : x;
}
// The same on four samples (NaN passes, as above).
lane4::F4 clamp1(lane4::F4 x) noexcept {
    return lane4::Clamp(x, -1.0f, 1.0f);
}

// Whether a smoothed gain g <- c x g + t - b stays exactly where it is.
bool Settled(float g, float c, float t, float b) noexcept {
    // The recurrence depends on nothing but g and three constants, so one step that returns the
    // same bits proves that later steps do too. The bits are compared, not the values, so a block
    // rendered with a constant gain matches the sample-by-sample result.
    return std::bit_cast<uint32_t>(c * g + t - b) == std::bit_cast<uint32_t>(g);
}

// The buffer must hold 32 bytes even for a short text, since strncpy pads the rest with zeros.
// Longer text is cut to 31 characters; a null buffer is left alone.
void copyText(char* text, const char* from) noexcept {
    if (!text)
        return;
    std::strncpy(text, from, 32);
    text[31] = '\0';
}

} // namespace

// Smoothed gains of the inputs, the mix and the master, and the eight work buffers.
struct BrenikFx::RoutingRam {
    float afInGain[4] = {};
    float afInCoeff[4] = {kCoeff, kCoeff, kCoeff, kCoeff};
    float afInTarget[4] = {};
    float afMixGain[4] = {};
    float afMixCoeff[4] = {kCoeff, kCoeff, kCoeff, kCoeff};
    float afMixTarget[4] = {};
    float afBias[4] = {kBias, kBias, kBias, kBias};
    float fMaster = 0.0f;
    float fMasterCoeff = kCoeff;
    float fMasterTarget = 0.0f;
    // The eight work buffers of kMaxFrames frames in one anonymous mapping, whose pages stay
    // untouched until a block writes them: blocks of n frames keep only n frames of each
    // resident.
    velmar::ostin::core::ZeroedLine work{8 * size_t(kMaxFrames)};
    // afWork[0..3] take the scaled inputs and afWork[4..7] the unscaled copies. apBuffer holds the
    // same eight pointers and is the array handed to the effect types as both input and output.
    float* afWork[8] = {};
    float* apBuffer[8] = {};
};

// The position is the type number used by FX1 and FX2 Select and by CreateBrenikFxDsp.
// UpdateMixTargets treats 54 and 55, the last two, specially, so the order cannot change on its
// own.
const char BrenikFx::sm_aFxName[kNumTypes][32] = {"No Effect",
                                                  "Small Hall Reverb",
                                                  "Medium Hall Reverb",
                                                  "Large Hall Reverb",
                                                  "Small Room Reverb",
                                                  "Large Room Reverb",
                                                  "Live Stage",
                                                  "Wet Plate Reverb",
                                                  "Dry Plate Reverb",
                                                  "Spring Reverb",
                                                  "Early Reflections 1",
                                                  "Early Reflections 2",
                                                  "Early Reflections 3",
                                                  "Forward Gated Reverb",
                                                  "Reverse Gated Reverb",
                                                  "Stereo Delay",
                                                  "Ping-pong Delay",
                                                  "Dual Mono Delay",
                                                  "Multi-tap Delay 1",
                                                  "Multi-tap Delay 2",
                                                  "Multi-tap Delay 3",
                                                  "Stereo Chorus",
                                                  "Quadrature Chorus",
                                                  "Crossover Chorus",
                                                  "Stereo Harmonic Chorus",
                                                  "Stereo Flanger 1",
                                                  "Stereo Flanger 2",
                                                  "Crossover Flanger",
                                                  "Stereo Enhancer",
                                                  "Distortion",
                                                  "Overdrive",
                                                  "Stereo Phaser 1",
                                                  "Stereo Phaser 2",
                                                  "Stereo Rotary Speaker",
                                                  "Stereo Mod",
                                                  "Quadrature Mod",
                                                  "Stereo Parametric Equalizer",
                                                  "Chorus - Stereo Delay",
                                                  "Flanger - Stereo Delay",
                                                  "Delay/Hall",
                                                  "Delay/Room",
                                                  "Delay/Chorus",
                                                  "Delay/Flanger",
                                                  "Delay/Distortion",
                                                  "Delay/Overdrive",
                                                  "Delay/Phaser",
                                                  "Delay/Rotary",
                                                  "Pitch Shifter",
                                                  "Modulatable Pitch Shifter",
                                                  "Stereo Compressor/Limiter",
                                                  "Small Vocoder 1",
                                                  "Small Vocoder 2",
                                                  "Small Vocoder 3",
                                                  "Small Vocoder 4",
                                                  "Stereo Vocoder - Delay 1",
                                                  "Stereo Vocoder - Delay 2"};

const char BrenikFx::sm_aParamName[kNumMasterParams][32] = {"FX1 Select",
                                                            "FX2 Select",
                                                            "Routing Select",
                                                            "(Process Type)",
                                                            "Mix3 Level",
                                                            "Mix3 DMod Src",
                                                            "Mix3 DMod Amt",
                                                            "Mix3 DMod Val",
                                                            "Mix4 Level",
                                                            "Mix4 DMod Src",
                                                            "Mix4 DMod Amt",
                                                            "Mix4 DMod Val",
                                                            "Footswitch Status",
                                                            "",
                                                            "",
                                                            ""};

// Minimum, maximum and default of each master parameter, in integer steps. {0, 11, 1} is a 12-step
// level that starts at 1; {-15, 15, 0} has 31 steps and starts in the middle.
const int BrenikFx::sm_aParamSettings[kNumMasterParams][3] = {
    {0, 55, 0},  {0, 55, 0}, {0, 1, 0},    {0, 1, 0},   {0, 11, 1}, {0, 14, 0}, {-15, 15, 0}, {0, 127, 0},
    {0, 11, 11}, {0, 14, 0}, {-15, 15, 0}, {0, 127, 0}, {0, 1, 0},  {0, 1, 0},  {0, 1, 0},    {0, 1, 0}};

const char BrenikFx::sm_aProcessTypeName[2][32] = {"replacing", "process"};

BrenikFx::BrenikFx() {
    // Comes first, because CreateFxInstances already writes input and mix targets into it.
    m_pRoutingRam = new RoutingRam;
    for (int i = 0; i < 8; ++i)
        m_pRoutingRam->apBuffer[i] = m_pRoutingRam->afWork[i] =
            m_pRoutingRam->work.data() + size_t(i) * kMaxFrames;
    m_pfnProcessParallel = &BrenikFx::processParallelCPP;
    m_pfnProcessSeries = &BrenikFx::processSeriesCPP;
    m_pfnProcessReplacingParallel = &BrenikFx::processReplacingParallelCPP;
    m_pfnProcessReplacingSeries = &BrenikFx::processReplacingSeriesCPP;

    CreateFxInstances();
    m_pEvents = new FxEvent[kEventCapacity];
    // Setting the routing default in CreateFxInstances started a change: both types were told to
    // dry out and the input and mix targets went to 0. These three calls complete it here, so the
    // first block need not wait for EndBlock. The routing goes first because ChangeFxType reads
    // it.
    ChangeRoutingSelect();
    ChangeFxType(0);
    ChangeFxType(1);
    // Set before the master level, whose target is the product of the two.
    m_fOutputGain = 1.0f;
    SetMasterLevel(1.0f, 0);
    SetOutputGain(1.0f, 0);
}

BrenikFx::~BrenikFx() {
    m_apCurrentFx[0] = m_apCurrentFx[1] = nullptr;
    for (auto& slot : m_apFxInstance)
        for (BrenikFxDsp*& fx : slot) {
            // The types go before the slot memory they were created with, which is freed below.
            // The current-type pointers own nothing; they point into this table.
            delete fx;
            fx = nullptr;
        }
    BrenikFxDsp::FreeDspRam(m_apDspRam[0]);
    BrenikFxDsp::FreeDspRam(m_apDspRam[1]);
    delete m_pRoutingRam;
    delete[] m_pEvents;
}

void BrenikFx::CreateFxInstances() {
    for (int slot = 0; slot < 2; ++slot) {
        // Without its work memory a slot could not run any type: refuse to build the rack.
        m_apDspRam[slot] = BrenikFxDsp::AllocDspRam();
        if (!m_apDspRam[slot])
            throw std::bad_alloc();
        // One event list per slot, which its current type fills: 32 KB, not 32 KB per type.
        m_apSlotEvents[slot] = std::make_unique_for_overwrite<FxEvent[]>(kEventCapacity);
        for (int type = 0; type < kNumTypes; ++type) {
            // Every type exists once per slot from the start, so a later change allocates nothing
            // in this class. All types of a slot are given the same memory and event list, which
            // is why the outgoing type must have finished before another is installed.
            m_apFxInstance[slot][type] = CreateBrenikFxDsp(type, slot, m_apDspRam[slot], 0);
            m_apFxInstance[slot][type]->UseEventList(m_apSlotEvents[slot].get(), kEventCapacity);
        }
    }
    // Type 0 is put in place directly: setParameter for indices 0 and 1 talks to the slot's
    // current type, and there is none until ChangeFxType has run. The default loop below therefore
    // starts at index 2.
    m_afMasterParam[0] = m_afMasterParam[1] = 0.0f;
    ChangeFxType(0);
    ChangeFxType(1);
    for (int i = 0; i < 4; ++i)
        SetInputTarget(i, 1.0f);
    for (int index = 2; index < kNumMasterParams; ++index) {
        const int* s = sm_aParamSettings[index];
        setParameter(index, CParameter::Regulate(float(s[2]), float(s[0]), float(s[1])));
    }
}

// Returns the term used in the recurrence, not the gain aimed at: a gain of 1 reads as about
// 0.015.
float BrenikFx::MasterTargetTerm() const noexcept {
    return m_pRoutingRam->fMasterTarget;
}
float BrenikFx::InputGain(int i) const noexcept {
    return m_pRoutingRam->afInGain[i & 3];
}
float BrenikFx::MixGain(int i) const noexcept {
    return m_pRoutingRam->afMixGain[i & 3];
}
float BrenikFx::MasterGain() const noexcept {
    return m_pRoutingRam->fMaster;
}

// Stores the term that makes g = c x g + t - b come to rest at the wanted gain. For a gain of 1, t
// = 0.005 + 0.01 = 0.015, and 0.995 x 1 + 0.015 - 0.01 gives 1 again; for a gain of 0, t is just
// the bias. A target written without the bias would pull the gain below its goal.
void BrenikFx::SetInputTarget(int i, float gain) noexcept {
    RoutingRam& r = *m_pRoutingRam;
    r.afInTarget[i] = (1.0f - r.afInCoeff[i]) * gain + r.afBias[i];
}

void BrenikFx::SetMixTarget(int i, float gain) noexcept {
    RoutingRam& r = *m_pRoutingRam;
    r.afMixTarget[i] = (1.0f - r.afMixCoeff[i]) * gain + r.afBias[i];
}

// An offset of 0 or less acts at once; a later one is queued for that sample of the next block and
// is dropped when the list is full. DispatchEvents reads the list in the order it was filled and
// stops at the first entry still to come, so offsets have to be queued in ascending order. They
// must also lie inside the block, as EndBlock empties the list.
void BrenikFx::SetMasterTarget(float gain, int offset) noexcept {
    RoutingRam& r = *m_pRoutingRam;
    const float t = (1.0f - r.fMasterCoeff) * gain + r.afBias[0];
    if (offset <= 0) {
        r.fMasterTarget = t;
        return;
    }
    if (m_iEventCount >= m_iEventCapacity)
        return;
    FxEvent& e = m_pEvents[m_iEventCount++];
    e.offset = offset;
    e.kind = 0;
    e.destination = &r.fMasterTarget;
    std::memcpy(&e.value, &t, 4);
}

// Turns each mix level and its modulation into two weights, a and b. In parallel, a sends one
// output of the second type to the left and b sends it to the right. In series, b feeds W6 or W7
// into the second type, and a adds the same buffer after it. Level 0 leaves both at 0.
void BrenikFx::UpdateMixTargets() {
    const bool vocoderSeries = (m_aiFxType[0] == 54 || m_aiFxType[0] == 55) && m_iRouting == 1;
    for (int m = 0; m < 2; ++m) {
        const MixRecord& rec = m_aMix[m];
        float a = 0.0f, b = 0.0f;
        if (rec.iLevel > 0) {
            // Levels 1 to 11 read table entries 0 to 10. Modulation can push the sum past either
            // end, hence the limits at 0 and kMax.
            float x = BrenikFxDsp::sm_afDryWetMixTable[std::min(rec.iLevel, 12) - 1] +
                      rec.fDModAmount * rec.fDModValue;
            x = std::max(x, 0.0f);
            // With type 54 or 55 in the first slot of a series, b stays 0, so W6 and W7 are not
            // mixed into the second type's input. The test uses the routing in force, not the
            // requested one, so ChangeRoutingSelect has to set m_iRouting before it calls this.
            if (vocoderSeries) {
                a = x > kMax ? 0.0f : kMax - x;
            } else {
                x = std::min(x, kMax);
                a = kMax - x;
                b = x;
            }
        }
        SetMixTarget(2 * m, a);
        SetMixTarget(2 * m + 1, b);
    }
}

// Turns a normalised value into an integer step; an index with the range -15 to 15 uses 31 steps
// counted from -15.
int BrenikFx::QuantizeMaster(int index, float value) const {
    const int* s = sm_aParamSettings[index];
    return CParameter::Quantize(value, s[1] - s[0] + 1, s[0]);
}

// Records the normalised form of a step and does nothing else, so a caller can update what
// getParameter reports without the side effects of setParameter.
void BrenikFx::StoreMaster(int index, int step) {
    const int* s = sm_aParamSettings[index];
    m_afMasterParam[index] = CParameter::Regulate(float(step), float(s[0]), float(s[1]));
}

// Indices 0 to 15 are the master parameters; from 16 on come the parameters of slot 0 and then
// those of slot 1. Master values are rounded to a step before they are stored, so reading one back
// returns the rounded value. Other indices are ignored.
void BrenikFx::setParameter(int index, float value) {
    if (index >= 0 && index < kNumMasterParams) {
        const int step = QuantizeMaster(index, value);
        StoreMaster(index, step);
        switch (index) {
        case 0:
        case 1: {
            // A new type is only prepared here: m_aiFxType names it while m_apCurrentFx keeps
            // sounding until it has dried out, and EndBlock then makes the swap. Until that moment
            // the two can differ.
            const int s = index;
            m_aiFxType[s] = step;
            m_apCurrentFx[s]->DryOutEffect();
            // In parallel each slot has its own input pair, 0 and 1 or 2 and 3; in series the
            // whole chain is fed from the first pair.
            if (m_iRouting == 0) {
                SetInputTarget(2 * s, 0.0f);
                SetInputTarget(2 * s + 1, 0.0f);
            } else {
                SetInputTarget(0, 0.0f);
                SetInputTarget(1, 0.0f);
            }
            // The store is filled with the new type's defaults, which overwrites earlier edits. A
            // caller restoring a sound has to select the type first and set its parameters
            // afterwards.
            BrenikFxDsp* next = m_apFxInstance[s][step];
            for (int p = 0; p < kNumFxParams; ++p)
                m_afStoredParam[s][p] = next->GetParameterDefault(p);
            if (s == 1 && m_iRequestedRouting == 1)
                for (int i = 0; i < 4; ++i)
                    SetMixTarget(i, 0.0f);
            break;
        }
        case 2:
            m_iRequestedRouting = step;
            // ChangeFxType reloads a type from the store, so a running type's settings are saved
            // before it is reset. A slot that is already drying out is skipped, because its store
            // belongs to the incoming type.
            for (int s = 0; s < 2; ++s)
                if (!m_apCurrentFx[s]->IsDryOutPending())
                    for (int p = 0; p < kNumFxParams; ++p)
                        m_afStoredParam[s][p] = m_apCurrentFx[s]->GetParameter(p);
            // A routing change resets both mixes: parallel gives LEFT and RIGHT (levels 1 and 11),
            // series gives WET for both. The matching master parameters are recorded through
            // StoreMaster, and the mix gains stay faded out until the new routing is in force.
            m_aMix[0] = MixRecord{step == 1 ? 11 : 1, 0, 0.0f, 0.0f};
            m_aMix[1] = MixRecord{11, 0, 0.0f, 0.0f};
            StoreMaster(4, m_aMix[0].iLevel);
            StoreMaster(5, 0);
            StoreMaster(6, 0);
            StoreMaster(8, 11);
            StoreMaster(9, 0);
            StoreMaster(10, 0);
            m_apCurrentFx[0]->DryOutEffect();
            m_apCurrentFx[1]->DryOutEffect();
            for (int i = 0; i < 4; ++i) {
                SetMixTarget(i, 0.0f);
                SetInputTarget(i, 0.0f);
            }
            break;
        case 3:
            m_iProcessType = step;
            break;
        case 4:
        case 8:
            // Dividing by 8 picks the mix: 4 to 7 give record 0 and 8 to 11 give record 1. The
            // cases below rely on the same layout.
            m_aMix[index / 8].iLevel = step;
            UpdateMixTargets();
            break;
        case 5:
        case 9: {
            MixRecord& rec = m_aMix[index / 8];
            rec.iDModSrc = step;
            // Picks up the source's present value, so the mix does not wait for that source to
            // move again.
            rec.fDModValue = BrenikFxDsp::sm_f127over128 * m_afDModSrcValue[step];
            UpdateMixTargets();
            break;
        }
        case 6:
        case 10: {
            // Steps beyond 8 in either direction count one more, so that 15 reaches a full 16/16 =
            // 1.0. Step 8 gives 0.5 and step 9 gives 10/16 = 0.625; 9/16 is skipped.
            const int s = step > 8 ? 1 : step < -8 ? -1 : 0;
            m_aMix[index / 8].fDModAmount = float(step + s) / 16.0f;
            UpdateMixTargets();
            break;
        }
        case 7:
        case 11: {
            MixRecord& rec = m_aMix[index / 8];
            // Source 0 means no modulation, so a value that arrives for it counts as 0.
            rec.fDModValue = rec.iDModSrc != 0 ? BrenikFxDsp::sm_f127over128 * m_afMasterParam[index] : 0.0f;
            UpdateMixTargets();
            break;
        }
        case 12:
            m_apCurrentFx[0]->SetParameter(2, m_afMasterParam[12], 0);
            m_apCurrentFx[1]->SetParameter(2, m_afMasterParam[12], 0);
            break;
        default:
            break;
        }
        return;
    }
    if (index < 16 || index >= 16 + 2 * kNumFxParams)
        return;
    const int s = (index - 16) / kNumFxParams;
    const int p = (index - 16) % kNumFxParams;
    BrenikFxDsp* fx = m_apCurrentFx[s];
    // While the old type dries out, an edit is meant for the incoming one. It waits in the store,
    // and ChangeFxType applies it.
    if (fx->IsDryOutPending()) {
        m_afStoredParam[s][p] = value;
        return;
    }
    // Parameters 4, 8, 12 and 16 choose a modulation source, and the one two places on holds that
    // source's value. The new source's present value is sent first, so the type does not start
    // from the old source's value.
    if (p == 4 || p == 8 || p == 12 || p == 16)
        fx->SetParameter(p + 2, m_afDModSrcValue[CParameter::Quantize(value, 15, 0)], 0);
    fx->SetParameter(p, value, 0);
}

float BrenikFx::getParameter(int index) {
    if (index >= 0 && index < kNumMasterParams)
        return m_afMasterParam[index];
    if (index < 16 || index >= 16 + 2 * kNumFxParams)
        return 0.0f;
    const int s = (index - 16) / kNumFxParams;
    return m_apCurrentFx[s]->GetParameter((index - 16) % kNumFxParams);
}

void BrenikFx::getParameterName(int index, char* text) {
    if (index >= 0 && index < kNumMasterParams) {
        copyText(text, sm_aParamName[index]);
    } else if (index >= 16 && index < 16 + 2 * kNumFxParams) {
        m_apCurrentFx[(index - 16) / kNumFxParams]->GetParameterName((index - 16) % kNumFxParams, text);
    }
}

void BrenikFx::getParameterLabel(int index, char* text) {
    if (index >= 0 && index < kNumMasterParams) {
        copyText(text, "");
    } else if (index >= 16 && index < 16 + 2 * kNumFxParams) {
        m_apCurrentFx[(index - 16) / kNumFxParams]->GetParameterLabel((index - 16) % kNumFxParams, text);
    }
}

void BrenikFx::getParameterDisplay(int index, char* text) {
    if (!text)
        return;
    if (index >= 16 && index < 16 + 2 * kNumFxParams) {
        BrenikFxDsp* fx = m_apCurrentFx[(index - 16) / kNumFxParams];
        const int p = (index - 16) % kNumFxParams;
        fx->GetParameterDisplay(p, text, fx->GetParameter(p));
        return;
    }
    if (index < 0 || index >= kNumMasterParams)
        return;
    // The text is made from the rounded step, which is also what indexes the name tables.
    const int v = QuantizeMaster(index, m_afMasterParam[index]);
    switch (index) {
    case 0:
    case 1:
        copyText(text, sm_aFxName[v]);
        break;
    case 2:
        copyText(text, v ? "SERIES" : "PARALLEL");
        break;
    case 3:
        copyText(text, sm_aProcessTypeName[v]);
        break;
    case 4:
    case 8:
        // Levels between the ends show as dry/wet shares of ten: 2 gives "9/1", 6 gives "5/5" and
        // 10 gives "1/9". The end names follow the requested routing, so they change before the
        // sound does.
        if (v == 0)
            copyText(text, "OFF");
        else if (v == 1)
            copyText(text, m_iRequestedRouting ? "DRY" : "LEFT");
        else if (v == 11)
            copyText(text, m_iRequestedRouting ? "WET" : "RIGHT");
        else
            std::snprintf(text, 32, "%d/%d", 11 - v, v - 1);
        break;
    case 5:
    case 9:
        copyText(text, BrenikFxDsp::sm_asDModSrcName[v]);
        break;
    case 12:
        copyText(text, v ? "ON" : "OFF");
        break;
    case 13:
    case 14:
    case 15:
        copyText(text, "");
        break;
    default:
        BrenikFxDsp::LongToString(v, text);
        break;
    }
}

void BrenikFx::SetDModValue(int source, float value, int offset) {
    if (source < 0 || source > 14)
        return;
    // Source 0 is pinned to 0, whatever value is sent for it.
    m_afDModSrcValue[source] = source == 0 ? 0.0f : value;
    // The mixes are updated through master parameters 7 and 11, which take no offset; the types
    // below receive the value at its offset.
    if (m_aMix[0].iDModSrc == source)
        setParameter(7, m_afDModSrcValue[source]);
    if (m_aMix[1].iDModSrc == source)
        setParameter(11, m_afDModSrcValue[source]);
    for (BrenikFxDsp* fx : m_apCurrentFx) {
        // A type on its way out no longer needs the value. Its successor gets the stored source
        // values in ChangeFxType.
        if (fx->IsDryOutPending())
            continue;
        for (int k = 0; k < 4; ++k)
            if (fx->GetDModSrc(k) == source)
                fx->SetParameter(6 + 4 * k, m_afDModSrcValue[source], offset);
    }
}

// The integer form of setParameter: slot 2 addresses the master parameters, 0 and 1 the types.
// Steps are first turned into normalised values.
void BrenikFx::SetParameter(int slot, int index, int value, int offset) {
    if (slot == 2) {
        if (index < 0 || index >= kNumMasterParams)
            return;
        const int* s = sm_aParamSettings[index];
        setParameter(index, CParameter::Regulate(float(value), float(s[0]), float(s[1])));
        return;
    }
    if (slot < 0 || slot > 1 || index < 0 || index >= kNumFxParams)
        return;
    // The selected type does the conversion, not the sounding one, because the step is meant for
    // it. The two are the same unless a change is pending.
    const float v = m_apFxInstance[slot][m_aiFxType[slot]]->RegulateParameter(index, value);
    BrenikFxDsp* fx = m_apCurrentFx[slot];
    if (fx->IsDryOutPending()) {
        m_afStoredParam[slot][index] = v;
        return;
    }
    if (index == 4 || index == 8 || index == 12 || index == 16)
        fx->SetParameter(index + 2, m_afDModSrcValue[CParameter::Quantize(v, 15, 0)], offset);
    fx->SetParameter(index, v, offset);
}

int BrenikFx::GetParameter(int slot, int index) {
    if (slot == 2)
        return index >= 0 && index < kNumMasterParams ? QuantizeMaster(index, m_afMasterParam[index]) : 0;
    if (slot < 0 || slot > 1 || index < 0 || index >= kNumFxParams)
        return 0;
    BrenikFxDsp* fx = m_apCurrentFx[slot];
    // During a change the answer comes from the store, so a caller reads back what it set for the
    // incoming type.
    if (fx->IsDryOutPending())
        return m_apFxInstance[slot][m_aiFxType[slot]]->QuantizeParameter(index, m_afStoredParam[slot][index]);
    return fx->QuantizeParameter(index, fx->GetParameter(index));
}

int BrenikFx::GetFxDefaultParameter(int type, int index) {
    if (type < 0 || type >= kNumTypes)
        return 0;
    BrenikFxDsp* fx = m_apFxInstance[0][type];
    return fx->QuantizeParameter(index, fx->GetParameterDefault(index));
}

void BrenikFx::Reset() {
    // Waiting target changes are applied before the list is emptied, so the last requested master
    // level survives. The gains then restart from 0 and rise to their unchanged targets.
    for (int i = 0; i < m_iEventCount; ++i) {
        const FxEvent& e = m_pEvents[i];
        std::memcpy(e.destination, &e.value, 4);
    }
    m_iEventRead = m_iEventCount = 0;
    RoutingRam& r = *m_pRoutingRam;
    for (int i = 0; i < 4; ++i)
        r.afInGain[i] = r.afMixGain[i] = 0.0f;
    r.fMaster = 0.0f;
    m_apCurrentFx[0]->Reset();
    m_apCurrentFx[1]->Reset();
}

void BrenikFx::SetMasterLevel(float level, int offset) {
    m_fMasterLevel = level;
    // The level acts as its square: 0.5 gives a gain of 0.25 before the output gain is applied.
    SetMasterTarget(level * level * m_fOutputGain, offset);
}

float BrenikFx::GetMasterLevel() {
    return m_fMasterLevel;
}

void BrenikFx::SetOutputGain(float gain, int offset) {
    // Outputs 2 and 3 are multiplied by this value directly, without smoothing, from the next
    // block on. Outputs 0 and 1 follow it through the smoothed master gain.
    m_fOutputGain = gain;
    SetMasterTarget(m_fMasterLevel * m_fMasterLevel * gain, offset);
}

float BrenikFx::GetOutputGain() {
    return m_fOutputGain;
}

void BrenikFx::ChangeRoutingSelect() {
    m_iRouting = m_iRequestedRouting;
    for (int i = 0; i < 4; ++i)
        SetInputTarget(i, 1.0f);
    UpdateMixTargets();
}

void BrenikFx::ChangeFxType(int slot) {
    BrenikFxDsp* fx = m_apFxInstance[slot][m_aiFxType[slot]];
    m_apCurrentFx[slot] = fx;
    // The slot's memory was last used by another type, so the new one takes it over and is reset
    // before it gets any parameters.
    fx->SetRam(m_apDspRam[slot]);
    fx->Reset();
    fx->OnFxChanged();
    fx->SetParameter(2, m_afMasterParam[12], 0);
    // Starts at 3, since parameter 2 has just received the footswitch state; 0 and 1 are not sent.
    for (int p = 3; p < kNumFxParams; ++p)
        fx->SetParameter(p, m_afStoredParam[slot][p], 0);
    // Follows the parameter loop because the sources asked for here are among the parameters it
    // has just loaded. In the other order, the values would go by the type's earlier sources.
    for (int j = 0; j < 15; ++j)
        for (int k = 0; k < 4; ++k)
            if (fx->GetDModSrc(k) == j)
                fx->SetParameter(6 + 4 * k, m_afDModSrcValue[j], 0);
    // Opens the inputs that setParameter closed, so the new type fades in from the level the
    // fade-out reached.
    if (m_iRouting == 0) {
        SetInputTarget(2 * slot, 1.0f);
        SetInputTarget(2 * slot + 1, 1.0f);
    } else {
        SetInputTarget(0, 1.0f);
        SetInputTarget(1, 1.0f);
    }
    UpdateMixTargets();
}

// The rack's events (the master target) are applied in the loop that advances the master
// gain, so that a change starts on its own sample.
void BrenikFx::DispatchEvents(int n) noexcept {
    // An event for sample n is applied before the gain of sample n is computed.
    while (m_iEventRead < m_iEventCount && m_pEvents[m_iEventRead].offset <= n) {
        const FxEvent& e = m_pEvents[m_iEventRead++];
        if (e.kind == 0)
            std::memcpy(e.destination, &e.value, 4);
    }
}

// A copy of the inputs into W4..W7, the input gains advanced per sample, and W0..W3 =
// gain x input. A gain the recurrence leaves as it is scales the whole block at once.
void BrenikFx::RenderInputs(float** in, int count) noexcept {
    RoutingRam& r = *m_pRoutingRam;
    for (int i = 0; i < 4; ++i) {
        const float* const x = in[i];
        float* const scaled = r.afWork[i];
        // Once this loop has run, the renderers no longer read `in`, so a caller may pass the same
        // buffers as input and output.
        std::memcpy(r.afWork[4 + i], x, size_t(count) * sizeof(float));
        const float c = r.afInCoeff[i], t = r.afInTarget[i], b = r.afBias[i];
        float g = r.afInGain[i];
        if (Settled(g, c, t, b)) {
            for (int n = 0; n < count; ++n)
                scaled[n] = g * x[n];
            continue;
        }
        for (int n = 0; n < count; ++n) {
            // The gain moves before it is used, so the first sample of a block already carries one
            // step.
            g = c * g + t - b;
            scaled[n] = g * x[n];
        }
        r.afInGain[i] = g;
    }
}

void BrenikFx::RenderParallel(float** in, float** out, int count, bool adding) noexcept {
    RoutingRam& r = *m_pRoutingRam;
    float** w = r.apBuffer;
    RenderInputs(in, count);
    // The last argument picks the buffer pair: the first type works on pair 0, and the second on
    // pair 2, whose result is read back from out[2] and out[3] below.
    m_apCurrentFx[0]->ProcessReplacing(w, w, count, 0);
    if (adding)
        m_apCurrentFx[1]->Process(w, out, count, 2);
    else
        m_apCurrentFx[1]->ProcessReplacing(w, out, count, 2);
    const float g = m_fOutputGain;
    for (int n = 0; n < count; ++n) {
        DispatchEvents(n);
        for (int i = 0; i < 4; ++i)
            r.afMixGain[i] = r.afMixCoeff[i] * r.afMixGain[i] + r.afMixTarget[i] - r.afBias[i];
        r.fMaster = r.fMasterCoeff * r.fMaster + r.fMasterTarget - r.afBias[0];
        const float c = out[2][n], d = out[3][n];
        const float* k = r.afMixGain;
        // Weights 0 and 1 spread c over the two main outputs, and weights 2 and 3 do the same for
        // d. Each result is limited to -1..1 before it is added to `out`, so in adding mode the
        // sum may go beyond that.
        const float o0 = clamp1(r.fMaster * (w[0][n] + k[0] * c + k[2] * d));
        const float o1 = clamp1(r.fMaster * (w[1][n] + k[1] * c + k[3] * d));
        out[0][n] = adding ? out[0][n] + o0 : o0;
        out[1][n] = adding ? out[1][n] + o1 : o1;
        out[2][n] = clamp1(g * c);
        out[3][n] = clamp1(g * d);
    }
}

// Silence into two resting types, with no event waiting and every gain at rest: the block
// is silence, and the per-sample routing is left out (the types still rest through it).
bool BrenikFx::SilentSeries_(float** in, int count) const noexcept {
    // The cheap tests come first; the input is scanned only when everything else is at rest. A
    // waiting event rules the shortcut out, because it would start the master gain moving inside
    // the block.
    if (m_iEventRead < m_iEventCount || !m_apCurrentFx[0]->Resting() || !m_apCurrentFx[1]->Resting())
        return false;
    const RoutingRam& r = *m_pRoutingRam;
    for (int i = 0; i < 4; ++i)
        if (r.afInCoeff[i] * r.afInGain[i] + r.afInTarget[i] - r.afBias[i] != r.afInGain[i] ||
            r.afMixCoeff[i] * r.afMixGain[i] + r.afMixTarget[i] - r.afBias[i] != r.afMixGain[i])
            return false;
    if (r.fMasterCoeff * r.fMaster + r.fMasterTarget - r.afBias[0] != r.fMaster)
        return false;
    for (int i = 0; i < 4; ++i)
        for (int n = 0; n < count; ++n)
            if (in[i][n] != 0.0f)
                return false;
    return true;
}

void BrenikFx::RenderSeries(float** in, float** out, int count, bool adding) noexcept {
    RoutingRam& r = *m_pRoutingRam;
    float** w = r.apBuffer;
    // Replacing mode only, as the shortcut writes zeros over `out`. The gains need no update here,
    // since SilentSeries_ has shown that a step would leave them unchanged.
    if (!adding && SilentSeries_(in, count)) {
        for (int i = 0; i < 8; ++i)
            std::fill_n(w[i], count, 0.0f);
        m_apCurrentFx[0]->ProcessReplacing(w, w, count, 0);
        m_apCurrentFx[1]->ProcessReplacing(w, w, count, 0);
        for (int i = 0; i < 4; ++i)
            std::fill_n(out[i], count, 0.0f);
        return;
    }
    RenderInputs(in, count);
    m_apCurrentFx[0]->ProcessReplacing(w, w, count, 0);
    // The around-FX2 weights k0 and k2 of each sample wait in W2 and W3.
    {
        float k[4], c[4], t[4], b[4];
        bool settled = true;
        for (int i = 0; i < 4; ++i) {
            k[i] = r.afMixGain[i];
            c[i] = r.afMixCoeff[i];
            t[i] = r.afMixTarget[i];
            b[i] = r.afBias[i];
            settled = settled && Settled(k[i], c[i], t[i], b[i]);
        }
        if (settled) {
            // W2 and W3 held the scaled inputs 2 and 3 and are reused from here on. The final loop
            // reads the weights back from them, so it relies on the second type leaving both
            // buffers as they are.
            std::fill_n(w[2], count, k[0]);
            std::fill_n(w[3], count, k[2]);
            int n = 0;
            // Whole groups of four frames run here and the scalar loop finishes the rest: of 10
            // frames, 8 go through in two rounds and 2 singly.
            for (; n + 4 <= count; n += 4) {
                lane4::Store(w[0] + n,
                             clamp1(lane4::Load(w[0] + n) + lane4::Splat(k[1]) * lane4::Load(w[6] + n)));
                lane4::Store(w[1] + n,
                             clamp1(lane4::Load(w[1] + n) + lane4::Splat(k[3]) * lane4::Load(w[7] + n)));
            }
            for (; n < count; ++n) {
                w[0][n] = clamp1(w[0][n] + k[1] * w[6][n]);
                w[1][n] = clamp1(w[1][n] + k[3] * w[7][n]);
            }
        } else {
            for (int n = 0; n < count; ++n) {
                // All four gains advance together. b feeds this sample into the second type, while
                // a is kept for the same sample in the last loop, so both weights belong to the
                // same instant.
                for (int i = 0; i < 4; ++i)
                    k[i] = c[i] * k[i] + t[i] - b[i];
                w[2][n] = k[0];
                w[3][n] = k[2];
                w[0][n] = clamp1(w[0][n] + k[1] * w[6][n]);
                w[1][n] = clamp1(w[1][n] + k[3] * w[7][n]);
            }
            std::copy_n(k, 4, r.afMixGain);
        }
    }
    m_apCurrentFx[1]->ProcessReplacing(w, w, count, 0);
    const float g = m_fOutputGain;
    const float c = r.fMasterCoeff, b = r.afBias[0];
    int n = 0;
    while (n < count) {
        DispatchEvents(n);
        // Each pass runs up to the next event or the end of the block, so the target is constant
        // within it. With 256 frames and an event at 100, the first pass covers 0 to 99 and the
        // second 100 to 255. The lower limit n + 1 guarantees progress.
        const int end =
            m_iEventRead < m_iEventCount ? std::clamp(m_pEvents[m_iEventRead].offset, n + 1, count) : count;
        const float t = r.fMasterTarget;
        float m = r.fMaster;
        const bool settled = Settled(m, c, t, b);
        // `add` carries the mode in its type, so the choice between adding and overwriting is
        // settled at compile time and not tested per sample.
        const auto run = [&](auto add) {
            // A master gain at rest: four frames at a time.
            for (; settled && n + 4 <= end; n += 4) {
                const lane4::F4 x2 = lane4::Load(w[6] + n), x3 = lane4::Load(w[7] + n);
                const lane4::F4 mv = lane4::Splat(m), gv = lane4::Splat(g);
                const lane4::F4 o[4] = {clamp1(mv * (lane4::Load(w[0] + n) + lane4::Load(w[2] + n) * x2)),
                                        clamp1(mv * (lane4::Load(w[1] + n) + lane4::Load(w[3] + n) * x3)),
                                        clamp1(gv * x2), clamp1(gv * x3)};
                for (int i = 0; i < 4; ++i)
                    lane4::Store(out[i] + n, decltype(add)::value ? lane4::Load(out[i] + n) + o[i] : o[i]);
            }
            for (; n < end; ++n) {
                // Frames left over from the groups of four also come through here; when the gain
                // is settled, m stays as it is.
                if (!settled)
                    m = c * m + t - b;
                const float x2 = w[6][n], x3 = w[7][n];
                const float o[4] = {clamp1(m * (w[0][n] + w[2][n] * x2)),
                                    clamp1(m * (w[1][n] + w[3][n] * x3)), clamp1(g * x2), clamp1(g * x3)};
                for (int i = 0; i < 4; ++i)
                    out[i][n] = decltype(add)::value ? out[i][n] + o[i] : o[i];
            }
        };
        if (adding)
            run(std::true_type{});
        else
            run(std::false_type{});
        // Written back after each pass, because the next one reloads it and may find a new target.
        r.fMaster = m;
    }
}

void BrenikFx::processParallelCPP(float** in, float** out, int count) {
    RenderParallel(in, out, count, true);
}
void BrenikFx::processSeriesCPP(float** in, float** out, int count) {
    RenderSeries(in, out, count, true);
}
void BrenikFx::processReplacingParallelCPP(float** in, float** out, int count) {
    RenderParallel(in, out, count, false);
}
void BrenikFx::processReplacingSeriesCPP(float** in, float** out, int count) {
    RenderSeries(in, out, count, false);
}

// Runs after each block and is where types and routing change during playback, so a block is
// rendered with one set of types throughout.
void BrenikFx::EndBlock() {
    m_apCurrentFx[0]->ClearAllEvents();
    m_apCurrentFx[1]->ClearAllEvents();
    m_iEventRead = m_iEventCount = 0;
    if (m_iRequestedRouting != m_iRouting) {
        const RoutingRam& r = *m_pRoutingRam;
        // Fading from 1 to 0.01 takes about 919 samples at 0.995 per sample.
        const bool faded = std::all_of(r.afInGain, r.afInGain + 4, [](float g) { return g <= kBias; });
        // A routing change replaces both types together, so it waits for both to dry out as well
        // as for the inputs. Until then the return below also holds back single type changes.
        if (faded && m_apCurrentFx[0]->IsTimeToChangeEffect() && m_apCurrentFx[1]->IsTimeToChangeEffect()) {
            // The new routing must be in force first: ChangeFxType decides by it which input gains
            // to open.
            ChangeRoutingSelect();
            ChangeFxType(0);
            ChangeFxType(1);
        }
        return;
    }
    for (int s = 0; s < 2; ++s)
        if (m_apCurrentFx[s]->IsTimeToChangeEffect())
            ChangeFxType(s);
}

void BrenikFx::ProcessBlock(float** in, float** out, int count, bool adding) {
    // With no frames to render, EndBlock still runs: queued events are cleared and a change that
    // is ready goes through.
    if (count > 0) {
        // The work buffers hold 65536 frames; a longer call renders its first 65536.
        count = std::min(count, kMaxFrames);
        // Chosen by the routing in force, so a requested change keeps using the old path until
        // EndBlock has switched over.
        const RenderFn fn = m_iRouting == 0 ? (adding ? m_pfnProcessParallel : m_pfnProcessReplacingParallel)
                                            : (adding ? m_pfnProcessSeries : m_pfnProcessReplacingSeries);
        (this->*fn)(in, out, count);
    }
    EndBlock();
}

void BrenikFx::process(float** in, float** out, int count) {
    ProcessBlock(in, out, count, true);
}
void BrenikFx::processReplacing(float** in, float** out, int count) {
    ProcessBlock(in, out, count, false);
}
