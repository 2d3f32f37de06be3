/*
 * Runs the sound through a fixed chain of amp, cabinet, five effect stages (wah, widener, chorus,
 * delay, reverb) and an end mute, then crossfades the result with the dry input. Parameters arrive
 * as values from 0 to 1 and become model indexes, fades, gain targets or settings of a model.
 * ProcessReplacing cuts a block into chunks, and each chunk takes the first path that fits:
 * SilentChunk, BypassedChunk or the full chain. These share the glide, fade and peak state, and
 * the two shortcuts keep it as the full chain would, so the path can change from one chunk to the
 * next.
 */
#include "models/BrenikEffectBoard.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdint>
#include <cstring>

#include "models/CQRFXAmpModels.h"
#include "models/CQRFXCabModels.h"
#include "plugin/CParameter.h"
#include "synth/Lane4.h"

namespace {

namespace lane4 = velmar::sorvik::plugin::synth::lane4;
using velmar::tallock::CQRFXVst;
using velmar::tallock::Format;

// One step of parameter 0: the name to show and the indexes into amps_ and cabinets_ that it
// selects together. Index 0 is the bypass in both.
struct AmpType {
    const char* name;
    int amp, cabinet;
};
constexpr AmpType kAmpTypeTable[BrenikEffectBoard::kAmpTypes] = {
    {"BYPASS", 0, 0},   {"QEL TM14", 1, 6},   {"QEL TM14TB", 2, 6}, {"QEL TM14 TWIN", 1, 7},
    {"QEL TM28", 3, 7}, {"QEL TM28TB", 4, 7}, {"SABLEN", 5, 10},    {"KESTRUM", 6, 10},
    {"DORVATH", 7, 11}, {"PALLEX", 8, 11},    {"CASPEL", 9, 11},    {"ONYRA", 14, 5},
    {"FELWIN", 15, 2},  {"MERROW", 16, 3},    {"LUMIRA", 13, 10},   {"BRANDEL", 12, 10},
    {"RUNDEL", 10, 12}, {"GORVANE", 11, 12},  {"CRESTAL", 17, 11},  {"SKARN", 18, 12},
    {"TREVAX", 19, 7}};

// Indexed by the same number as MakeAmp, where the Reserved entries, 20 and up, get the bypass
// model.
constexpr const char* kAmpNames[BrenikEffectBoard::kAmps] = {
    "Bypass",    "TM14",      "TM14TB",    "TM28",      "TM28TB",    "Sablen",   "Kestrum",
    "Dorvath",   "Pallex",    "Caspel",    "Rundel",    "Gorvane",   "Brandel",  "Lumira",
    "Onyra",     "Felwin",    "Merrow",    "Crestal",   "Trevax",    "Skarn",    "Reserved2",
    "Reserved3", "Reserved4", "Reserved5", "Reserved6", "Reserved7", "Reserved8"};

constexpr const char* kCabinetNames[BrenikEffectBoard::kCabinets] = {
    "Bypass",     "Pimlow",     "Felwin",     "Merrow",     "Corvell",    "Onyra",     "TM14",
    "TM28",       "TD110 ZRQ",  "TD408",      "Norvast",    "Wexmoor",    "Quelbin",   "Reserved 2",
    "Reserved 3", "Reserved 4", "Reserved 5", "Reserved 6", "Reserved 7", "Reserved 8"};

// Share of the remaining distance that a gain covers per sample: after 333 samples, about 7.6 ms
// at 44.1 kHz, it has done some 63% of a step. The stage levels use the same number as a literal,
// in StageMix and in the checks for rest.
constexpr float kGlide = 0.003f;

// BypassedChunk knows the real amps by their range, 1 to 19. A new case here must widen that range
// too, or the new amp would be passed over as a bypass.
std::unique_ptr<CQRFXVst> MakeAmp(int index) {
    using namespace velmar::tallock::amp;
    switch (index) {
    case 1:
        return std::make_unique<CQRFXAmpTm14Vst>(nullptr);
    case 2:
        return std::make_unique<CQRFXAmpTm14TbVst>(nullptr);
    case 3:
        return std::make_unique<CQRFXAmpTm28Vst>(nullptr);
    case 4:
        return std::make_unique<CQRFXAmpTm28TbVst>(nullptr);
    case 5:
        return std::make_unique<CQRFXAmpSablenVst>(nullptr);
    case 6:
        return std::make_unique<CQRFXAmpKestrumVst>(nullptr);
    case 7:
        return std::make_unique<CQRFXAmpDorvathVst>(nullptr);
    case 8:
        return std::make_unique<CQRFXAmpPallexVst>(nullptr);
    case 9:
        return std::make_unique<CQRFXAmpCaspelVst>(nullptr);
    case 10:
        return std::make_unique<CQRFXAmpRundelVst>(nullptr);
    case 11:
        return std::make_unique<CQRFXAmpGorvaneVst>(nullptr);
    case 12:
        return std::make_unique<CQRFXAmpBrandelVst>(nullptr);
    case 13:
        return std::make_unique<CQRFXAmpLumiraVst>(nullptr);
    case 14:
        return std::make_unique<CQRFXAmpOnyraVst>(nullptr);
    case 15:
        return std::make_unique<CQRFXAmpFelwinVst>(nullptr);
    case 16:
        return std::make_unique<CQRFXAmpMerrowVst>(nullptr);
    case 17:
        return std::make_unique<CQRFXAmpCrestalVst>(nullptr);
    case 18:
        return std::make_unique<CQRFXAmpTrevaxVst>(nullptr);
    case 19:
        return std::make_unique<CQRFXAmpSkarnVst>(nullptr);
    default:
        return velmar::tallock::MakeBypassModel();
    }
}

std::unique_ptr<CQRFXVst> MakeCabinet(int index) {
    using velmar::tallock::cabinet::CabModel;
    using velmar::tallock::cabinet::CQRFXCabModelVst;
    // Indexes count from 1 because 0 is the bypass: index 1 is CabModel 0 and index 12 is CabModel
    // 11. BypassedChunk repeats this range.
    if (index >= 1 && index <= 12)
        return std::make_unique<CQRFXCabModelVst>(nullptr, CabModel(index - 1));
    return velmar::tallock::MakeBypassModel();
}

// Cut to a whole number: 10 ms x 44.1 gives 441 samples.
int FadeSamples(int32_t ms, float perMs) noexcept {
    return int(float(ms) * perMs);
}

} // namespace

// Starts a fade between the stage's input and its effect. The coefficient is the n-th root of
// 0.001, so ramp falls by 60 dB in n samples; for n = 441 it is about 0.9845. Writing the state it
// already has returns early and so does not restart a fade.
void BrenikFxEnabled::Switch(bool on) noexcept {
    if (on == enabled)
        return;
    enabled = on;
    // A length below 1 becomes 1, because the exponent divides by it.
    const int n = FadeSamples(fadeTime, 44.100002f);
    coefficient = std::pow(10.0f, -3.0f / float(n > 0 ? n : 1));
    // StageMix weights the effect by 1 - ramp when on and by ramp when off, so this flip keeps its
    // gain where it was. Switched off at ramp 0.2, the effect stood at 0.8, and the new ramp
    // starts at 0.8.
    ramp = 1.0f - ramp;
    fadeCount = n > 0 ? n : 1;
}

// The same fade as BrenikFxEnabled::Switch, but the stored flag is the opposite of the argument.
// The gain is 1 - ramp while passing and ramp while muted, so a switch in mid-fade goes on from
// the present gain.
void BrenikLocalMute::Switch(bool mute) noexcept {
    if (passing == !mute)
        return;
    passing = !mute;
    const int n = int(44100.0f * 0.001f * float(fadeTime));
    coefficient = std::pow(10.0f, -3.0f / float(n > 0 ? n : 1));
    ramp = 1.0f - ramp;
    fadeCount = n > 0 ? n : 1;
}

// A step out of range gives an empty name here and index 0, the bypass, in the two functions
// below.
const char* BrenikEffectBoard::AmpTypeName(int step) noexcept {
    return step >= 0 && step < kAmpTypes ? kAmpTypeTable[step].name : "";
}
int BrenikEffectBoard::AmpOfType(int step) noexcept {
    return step >= 0 && step < kAmpTypes ? kAmpTypeTable[step].amp : 0;
}
int BrenikEffectBoard::CabinetOfType(int step) noexcept {
    return step >= 0 && step < kAmpTypes ? kAmpTypeTable[step].cabinet : 0;
}

// Builds every amp and cabinet up front, so that choosing another one later only changes an index.
BrenikEffectBoard::BrenikEffectBoard()
    : dryL_(kBlock, 0.0f), dryR_(kBlock, 0.0f), stageL_(kBlock, 0.0f), stageR_(kBlock, 0.0f),
      mono_(kBlock, 0.0f) {
    for (int i = 0; i < kAmps; ++i)
        amps_[size_t(i)] = MakeAmp(i);
    for (int i = 0; i < kCabinets; ++i)
        cabinets_[size_t(i)] = MakeCabinet(i);
    wah_ = std::make_unique<velmar::tallock::pdl_wah::CQRFXPdlWahAutoWahVst>(nullptr);
    widener_ = std::make_unique<velmar::CQRFXBrenikWidener>(nullptr);
    chorus_ = std::make_unique<velmar::tallock::CQRFXModMultiTapChorusVst>(nullptr);
    delay_ = std::make_unique<velmar::tallock::delay::CQRFXDlyDelayStereoVst>(nullptr);
    reverb_ = std::make_unique<velmar::tallock::quverb::CQRFXRvbQuverbRoomVst>(nullptr);
    // Stages 3 and 4 are delay and reverb. In parallel mode StageMix adds the effect on top of the
    // input, so switching such a stage fades only the effect and leaves the input at full level.
    stages_[3].parallel = stages_[4].parallel = true;

    // The defaults go through SetFloatParameter so that values_ and the state derived from it
    // start in step.
    for (int i = 0; i <= 2; ++i)
        SetFloatParameter(i, 0.0f, 0);
    for (int i = 3; i <= 7; ++i)
        SetFloatParameter(i, 0.5f, 0);
    SetFloatParameter(8, 1.0f, 0);
    SetFloatParameter(9, 0.0f, 0);
    for (int i = 10; i <= 23; ++i)
        SetFloatParameter(i, 1.0f, 0);
    SetFloatParameter(24, 0.0f, 0);
    // 44 - 25 = 19, which ModelOf turns into parameter 19 - 15 = 4 of the delay.
    SetFloatParameter(44, 1.0f, 0);
    // The other defaults come from the models themselves, which therefore have to exist by now.
    // Copying them lets GetFloatParameter answer before the first write.
    for (int i = 25; i < kParameters; ++i) {
        int sub = 0;
        CQRFXVst* model = ModelOf(i, sub);
        values_[i] = model->GetParameter(sub);
    }
}

BrenikEffectBoard::~BrenikEffectBoard() = default;

// Maps parameters from 25 up to their model: 25 to 32 wah, 33 widener, 34 to 39 chorus, 40 to 48
// delay, the rest reverb. sub receives the number within that model. A smaller index would give a
// negative sub, so callers sort those out first.
CQRFXVst* BrenikEffectBoard::ModelOf(int index, int& sub) noexcept {
    const int k = index - 25;
    if (k < 8) {
        sub = k;
        return wah_.get();
    }
    if (k < 9) {
        sub = 0;
        return widener_.get();
    }
    if (k < 15) {
        sub = k - 9;
        return chorus_.get();
    }
    if (k < 24) {
        sub = k - 15;
        return delay_.get();
    }
    sub = k - 24;
    return reverb_.get();
}

// Knob writes reach only the amp in use, so the one taking over may still have older settings. Its
// seven knobs are therefore loaded from parameters 2 to 8. amp must be a valid index into amps_.
void BrenikEffectBoard::SetAmpType(int amp) {
    ampIndex_ = amp;
    for (int k = 0; k < 7; ++k)
        amps_[size_t(amp)]->setParameter(k, values_[2 + k]);
}

void BrenikEffectBoard::SetFloatParameter(int index, float value, int) {
    if (index < 0 || index >= kParameters)
        return;
    // NaN becomes 0 and the rest is clamped, so no gain target below can leave 0 to 1.
    value = std::isnan(value) ? 0.0f : (value < 0.0f ? 0.0f : (value > 1.0f ? 1.0f : value));
    values_[index] = value;
    if (index == 0) {
        // Parameter 0 sets amp and cabinet as a pair, while 1 and 9 set them singly; the last
        // write decides.
        const int step = CParameter::Quantize(value, kAmpTypes, 0);
        SetAmpType(kAmpTypeTable[step].amp);
        cabinetIndex_ = kAmpTypeTable[step].cabinet;
    } else if (index == 1) {
        SetAmpType(CParameter::Quantize(value, kAmps, 0));
    } else if (index <= 8) {
        amps_[size_t(ampIndex_)]->setParameter(index - 2, value);
    } else if (index == 9) {
        cabinetIndex_ = CParameter::Quantize(value, kCabinets, 0);
    } else if (index == 10) {
        // Gains get only a new target here. The processing glides towards it, as a jump in gain
        // would click.
        cabMixTarget_ = value;
    } else if (index == 11) {
        onOffTarget_ = value >= 0.5f ? 1.0f : 0.0f;
    } else if (index == 12) {
        inputTarget_ = value;
    } else if (index == 13) {
        outputTarget_ = value;
    } else if (index <= 18) {
        // Parameters 14 to 18 switch stages 0 to 4 and 19 to 23 set their levels: 17 and 22 both
        // belong to stage 3, the delay.
        stages_[size_t(index - 14)].Switch(CParameter::SwitchOn(value));
    } else if (index <= 23) {
        stages_[size_t(index - 19)].levelTarget = value;
    } else if (index == 24) {
        for (BrenikLocalMute& m : mutes_)
            m.Switch(CParameter::SwitchOn(value));
    } else {
        int sub = 0;
        ModelOf(index, sub)->setParameter(sub, value);
    }
}

float BrenikEffectBoard::GetFloatParameter(int index) {
    return index >= 0 && index < kParameters ? values_[index] : 0.0f;
}

std::string BrenikEffectBoard::GetParameterDisplay(int index) {
    if (index < 0 || index >= kParameters)
        return {};
    const float v = values_[index];
    if (index >= 25) {
        int sub = 0;
        return ModelOf(index, sub)->GetParameterDisplay(sub);
    }
    switch (index) {
    case 0:
        // Quantized with the same count as in SetFloatParameter, so the text names the entry that
        // this value selects.
        return kAmpTypeTable[CParameter::Quantize(v, kAmpTypes, 0)].name;
    case 1:
        return kAmpNames[CParameter::Quantize(v, kAmps, 0)];
    case 9:
        return kCabinetNames[CParameter::Quantize(v, kCabinets, 0)];
    case 11:
        return v >= 0.5f ? "ON" : "OFF";
    case 14:
    case 15:
    case 16:
    case 17:
    case 18:
        return CParameter::SwitchOn(v) ? "ON" : "OFF";
    default:
        return Format("%.3f", double(v));
    }
}

// Reads one peak meter: codes 0 and 1 are the input left and right, 2 and 3 the output. Reading
// resets the meter, so the answer is the highest level since the last read. Other codes answer 0
// and change nothing. Both pointers must lead to at least 4 bytes.
void BrenikEffectBoard::IOControl(void* request, void* result) {
    uint32_t code;
    std::memcpy(&code, request, sizeof code);
    float value = 0.0f;
    float* peaks[4] = {&inPeak_[0], &inPeak_[1], &outPeak_[0], &outPeak_[1]};
    if (code < 4) {
        value = *peaks[code];
        *peaks[code] = 0.0f;
    }
    std::memcpy(result, &value, sizeof value);
}

void BrenikEffectBoard::Resume() {
    wah_->resume();
    widener_->resume();
    chorus_->resume();
    delay_->resume();
    reverb_->resume();
}

// Blends a stage's input, held in stageL_ and stageR_, with the model's output in outL and outR,
// and leaves the result in the latter. The caller must not overwrite the stage buffers before this
// call.
void BrenikEffectBoard::StageMix(BrenikFxEnabled& s, float* outL, float* outR, int frames) noexcept {
    const float* dry[2] = {stageL_.data(), stageR_.data()};
    float* out[2] = {outL, outR};
    // Rest means that one more step no longer changes the float, not that the target is reached
    // exactly.
    if (s.fadeCount <= 0 && s.level + (s.levelTarget - s.level) * 0.003f == s.level) {
        // No fade and the level at rest: the same sums as below, without the per-sample work.
        const float level = s.level;
        for (int c = 0; c < 2; ++c) {
            const float* d = dry[c];
            float* w = out[c];
            // The model may have been left out, in which case the output holds older samples that
            // must be replaced.
            if (!s.enabled)
                std::memcpy(w, d, size_t(frames) * sizeof(float));
            else if (s.parallel)
                for (int i = 0; i < frames; ++i)
                    w[i] = d[i] + level * w[i];
            else
                for (int i = 0; i < frames; ++i)
                    w[i] = level * w[i];
        }
        return;
    }
    for (int i = 0; i < frames; ++i) {
        // One step per frame, outside the channel loop, so that both sides get the same level.
        s.level = s.level + (s.levelTarget - s.level) * 0.003f;
        const bool fading = s.fadeCount > 0;
        const float r = s.ramp;
        for (int c = 0; c < 2; ++c) {
            const float d = dry[c][i], w = out[c][i];
            float y;
            // With level 1, ramp 0.25, effect 0.8 and input 0.4, a serial stage coming on gives
            // 0.8 x 0.75 + 0.4 x 0.25 = 0.7, and a parallel one 0.4 + 0.8 x 0.75 = 1.0. Once the
            // fade is over, a stage that is off gives exactly its input.
            if (s.enabled && s.parallel)
                y = d + s.level * w * (fading ? 1.0f - r : 1.0f);
            else if (s.enabled)
                y = fading ? s.level * w * (1.0f - r) + d * r : s.level * w;
            else if (s.parallel)
                y = fading ? d + s.level * w * r : d;
            else
                y = fading ? s.level * w * r + d * (1.0f - r) : d;
            out[c][i] = y;
        }
        if (fading) {
            --s.fadeCount;
            s.ramp *= s.coefficient;
        }
    }
}

// Returns true when the model was not run; the outputs are then untouched and do not hold its
// signal. During a fade-out the model keeps running, because its output is still heard.
bool BrenikEffectBoard::RunOrSkip(int stage, CQRFXVst& model, float** inputs, float** outputs,
                                  int n) noexcept {
    const BrenikFxEnabled& s = stages_[size_t(stage)];
    bool& skipped = skipped_[size_t(stage)];
    if (!s.enabled && s.fadeCount <= 0 && model.MaySkipWhileOff()) {
        // An off stage passes its input and the model's output goes unheard: the model is left
        // out, and starts afresh when the stage comes on. Its flush of tiny inputs stays.
        velmar::tallock::GuardInputs(inputs[0], n);
        velmar::tallock::GuardInputs(inputs[1], n);
        skipped = true;
        return true;
    }
    // The model still holds the signal from before the pause, which would otherwise sound again
    // now.
    if (skipped) {
        model.ClearSignal();
        skipped = false;
    }
    model.processReplacing(inputs, outputs, n);
    return false;
}

// Null arrays or no frames leave the outputs as they are. Input and output may be the same
// buffers, as each path reads an input sample before it writes over it.
void BrenikEffectBoard::ProcessReplacing(float** inputs, float** outputs, int frames) {
    if (!inputs || !outputs || frames <= 0)
        return;
    // Blocks longer than the work buffers are taken in pieces.
    for (int done = 0; done < frames; done += kBlock) {
        const int n = frames - done < kBlock ? frames - done : kBlock;
        float* const ins[2] = {inputs[0] + done, inputs[1] + done};
        float* const outs[2] = {outputs[0] + done, outputs[1] + done};
        ProcessChunk(ins, outs, n);
    }
}

namespace {

// A glide value + (target - value) x k that no longer moves.
bool AtRest(float value, float target, float k) noexcept {
    // A glide towards 1 stops roughly 0.00001 below it: the next step, about 0.00000003, is half
    // the spacing of floats there and gets rounded away.
    return value + (target - value) * k == value;
}

// A glide that keeps its very value (sign of zero included), so a block may use it as a
// constant.
bool Still(float value, float target, float k) noexcept {
    return std::bit_cast<uint32_t>(value + (target - value) * k) == std::bit_cast<uint32_t>(value);
}

// A mute whose output goes unheard: its fade moves on by n samples all the same.
void AdvanceFade(BrenikLocalMute& m, int n) noexcept {
    if (m.fadeCount > 0) {
        const int step = m.fadeCount < n ? m.fadeCount : n;
        // Multiplied step by step, so ramp ends on the same float as if the mute had run. With 10
        // samples left and n = 64, it takes 10 steps and the count becomes 0.
        for (int i = 0; i < step; ++i)
            m.ramp *= m.coefficient;
        m.fadeCount -= step;
    }
}

bool Silent(const float* x, int n) noexcept {
    // Minus zero counts as silence, NaN does not.
    for (int i = 0; i < n; ++i)
        if (x[i] != 0.0f)
            return false;
    return true;
}

} // namespace

// Every stage off, not fading, its level at rest and its model free to be left out.
bool BrenikEffectBoard::StagesLeftOut() const noexcept {
    // In the order of stages_, since both are read with the same index. The level must be at rest
    // because leaving a stage out would otherwise stop its glide.
    const velmar::tallock::CQRFXVst* models[5] = {wah_.get(), widener_.get(), chorus_.get(), delay_.get(),
                                                  reverb_.get()};
    for (int k = 0; k < 5; ++k) {
        const BrenikFxEnabled& s = stages_[size_t(k)];
        if (s.enabled || s.fadeCount > 0 || !models[k]->MaySkipWhileOff() ||
            !AtRest(s.level, s.levelTarget, 0.003f))
            return false;
    }
    return true;
}

// Silence in, every glide and fade at rest, the amp and cabinet without state and every
// stage off with its model left out: the chunk is silence out, as the full chain gives.
bool BrenikEffectBoard::SilentChunk(float* const* inputs, int n) noexcept {
    // The few state checks come first and the scan of the samples last. An amp or cabinet with
    // state could still sound after its input has gone silent, hence Stateless.
    if (!AtRest(inputLevel_, inputTarget_, kGlide) || !AtRest(cabMix_, cabMixTarget_, kGlide) ||
        !AtRest(outputLevel_, outputTarget_, kGlide) || !AtRest(onOff_, onOffTarget_, kGlide) ||
        mutes_[0].fadeCount > 0 || mutes_[1].fadeCount > 0 || !amps_[size_t(ampIndex_)]->Stateless() ||
        !cabinets_[size_t(cabinetIndex_)]->Stateless())
        return false;
    if (!StagesLeftOut())
        return false;
    if (!Silent(inputs[0], n) || !Silent(inputs[1], n))
        return false;
    // Set only once the chunk is sure to be taken here: the models miss it, so RunOrSkip must
    // clear them before they run again.
    skipped_.fill(true);
    return true;
}

// The amp and cabinet bypassed and every stage off and left out, its level at rest, the end
// mute not fading: the chain's passes come down to one per sample.
bool BrenikEffectBoard::BypassedChunk(float* const* inputs, float* const* outputs, int n) noexcept {
    // Returning false must leave all state unchanged, because the full chain then processes the
    // same chunk.
    const bool ampBypassed = ampIndex_ < 1 || ampIndex_ > 19;
    const bool cabinetBypassed = cabinetIndex_ < 1 || cabinetIndex_ > 12;
    if (!ampBypassed || !cabinetBypassed || mutes_[1].fadeCount > 0)
        return false;
    if (!StagesLeftOut())
        return false;
    skipped_.fill(true);
    const float* const inL = inputs[0];
    const float* const inR = inputs[1];
    float* const out0 = outputs[0];
    float* const out1 = outputs[1];
    const float inputTarget = inputTarget_, mixTarget = cabMixTarget_;
    const float levelTarget = outputTarget_, onOffTarget = onOffTarget_;
    // Still rather than AtRest, because these values are used as constants and have to match the
    // glide bit for bit.
    const bool inputStill = Still(inputLevel_, inputTarget, kGlide);
    const bool mixStill = Still(cabMix_, mixTarget, kGlide);
    const bool outputStill = Still(outputLevel_, levelTarget, kGlide) && Still(onOff_, onOffTarget, kGlide);
    const float gain = mutes_[1].passing ? 1.0f : 0.0f;
    float g = inputLevel_, mix = cabMix_, level = outputLevel_, onOff = onOff_;
    float inPeakL = inPeak_[0], inPeakR = inPeak_[1], outPeakL = outPeak_[0], outPeakR = outPeak_[1];
    int i = 0;
    if (inputStill && mixStill && outputStill) {
        // Every gain at rest: the same, four frames at a time, each lane keeping its own
        // peaks (of finite samples, so the order they are taken in does not matter).
        using lane4::F4;
        using lane4::I4;
        const auto finite = [](F4 x) {
            const I4 bits = reinterpret_cast<I4>(x);
            // An exponent of all ones means infinity or NaN. The comparison gives a mask of all
            // ones for finite lanes and 0 for the others, which thus become 0.
            return reinterpret_cast<F4>(bits & ((bits & 0x7F800000) != 0x7F800000));
        };
        const auto guard = [](F4 x) {
            const I4 bits = reinterpret_cast<I4>(x);
            // Takes the place of GuardInputs. The top three exponent bits are at least 3 from
            // 2^-31, about 4.7e-10, upwards; smaller lanes become 0. The & 7 drops the sign.
            return reinterpret_cast<F4>(bits & ((bits >> 28 & 7) >= 3));
        };
        const auto limit = [](F4 x) {
            return lane4::Min(lane4::Max(x, lane4::Splat(-1.0f)), lane4::Splat(1.0f));
        };
        F4 peaks[4] = {lane4::Splat(inPeakL), lane4::Splat(inPeakR), lane4::Splat(outPeakL),
                       lane4::Splat(outPeakR)};
        const F4 gv = lane4::Splat(g), mixv = lane4::Splat(mix), gainv = lane4::Splat(gain);
        const F4 levelv = lane4::Splat(level), onOffv = lane4::Splat(onOff);
        // Whole groups of four only; the loop after this block takes the rest. For n = 10 it
        // handles frames 0 to 7 and leaves 8 and 9.
        for (; i + 4 <= n; i += 4) {
            const F4 L = gv * finite(lane4::Load(inL + i)), R = gv * finite(lane4::Load(inR + i));
            peaks[0] = lane4::Max(lane4::Abs(L), peaks[0]);
            peaks[1] = lane4::Max(lane4::Abs(R), peaks[1]);
            const F4 mono = (L + R) / lane4::Splat(2.0f);
            // mono - mono is 0 for finite samples, but the term keeps the sum equal to the cabinet
            // crossfade of the full chain, where -0 also becomes +0.
            const F4 v = guard(mono + (mono - mono) * mixv) * gainv;
            // With L = 0.8, R = 0.4 and all gains at 1, both sides get the mono 0.6; with onOff at
            // 0 they keep 0.8 and 0.4.
            const F4 l = limit((L + (v - L) * onOffv) * levelv);
            const F4 r = limit((R + (v - R) * onOffv) * levelv);
            lane4::Store(out0 + i, l);
            lane4::Store(out1 + i, r);
            peaks[2] = lane4::Max(lane4::Abs(l), peaks[2]);
            peaks[3] = lane4::Max(lane4::Abs(r), peaks[3]);
        }
        float* const peak[4] = {&inPeakL, &inPeakR, &outPeakL, &outPeakR};
        for (int k = 0; k < 4; ++k)
            for (int e = 0; e < 4; ++e)
                *peak[k] = peaks[k][e] > *peak[k] ? peaks[k][e] : *peak[k];
    }
    for (; i < n; ++i) {
        // Input stage.
        const float a = std::isfinite(inL[i]) ? inL[i] : 0.0f;
        const float b = std::isfinite(inR[i]) ? inR[i] : 0.0f;
        const float L = g * a, R = g * b;
        // The input gain moves after its sample, while mix, level and onOff move before theirs.
        // ProcessChunk does the same, and both must agree or a change of path would shift the
        // glides.
        if (!inputStill)
            g = g + (inputTarget - g) * kGlide;
        inPeakL = std::fabs(L) > inPeakL ? std::fabs(L) : inPeakL;
        inPeakR = std::fabs(R) > inPeakR ? std::fabs(R) : inPeakR;
        // Both bypasses pass the mono sum on the left, which the cabinet mix then sends to
        // both sides; the stages left out flush what is tiny; the end mute.
        const float mono = (L + R) / 2.0f;
        if (!mixStill)
            mix = mix + (mixTarget - mix) * kGlide;
        float v = mono + (mono - mono) * mix;
        velmar::tallock::GuardInputs(&v, 1);
        v = v * gain;
        // Output stage.
        if (!outputStill) {
            level = level + (levelTarget - level) * kGlide;
            onOff = onOff + (onOffTarget - onOff) * kGlide;
        }
        const float l = velmar::tallock::Limit((L + (v - L) * onOff) * level);
        const float r = velmar::tallock::Limit((R + (v - R) * onOff) * level);
        out0[i] = l;
        out1[i] = r;
        outPeakL = std::fabs(l) > outPeakL ? std::fabs(l) : outPeakL;
        outPeakR = std::fabs(r) > outPeakR ? std::fabs(r) : outPeakR;
    }
    inputLevel_ = g;
    cabMix_ = mix;
    outputLevel_ = level;
    onOff_ = onOff;
    inPeak_[0] = inPeakL;
    inPeak_[1] = inPeakR;
    outPeak_[0] = outPeakL;
    outPeak_[1] = outPeakR;
    // This mute is not heard, but SilentChunk waits for its fade to end.
    AdvanceFade(mutes_[0], n);
    return true;
}

// The shortcuts are tried first, and the silent one before the bypass because it does the least.
// Amp, cabinet and wah work in mono on the left; from the widener on, the chain is stereo.
void BrenikEffectBoard::ProcessChunk(float* const* inputs, float* const* outputs, int n) noexcept {
    if (SilentChunk(inputs, n)) {
        std::fill_n(outputs[0], n, 0.0f);
        std::fill_n(outputs[1], n, 0.0f);
        return;
    }
    if (BypassedChunk(inputs, outputs, n))
        return;
    float* sl = stageL_.data();
    float* sr = stageR_.data();
    float* out0 = outputs[0];
    float* out1 = outputs[1];
    float* const mono = mono_.data();
    float* const dryL = dryL_.data();
    float* const dryR = dryR_.data();
    // Input stage; a sample that is not finite enters the chain as 0.
    {
        const float* const inL = inputs[0];
        const float* const inR = inputs[1];
        const float target = inputTarget_;
        const bool still = Still(inputLevel_, target, kGlide);
        float g = inputLevel_, peakL = inPeak_[0], peakR = inPeak_[1];
        for (int i = 0; i < n; ++i) {
            const float a = std::isfinite(inL[i]) ? inL[i] : 0.0f;
            const float b = std::isfinite(inR[i]) ? inR[i] : 0.0f;
            const float L = g * a, R = g * b;
            if (!still)
                g = g + (target - g) * kGlide;
            sl[i] = L;
            sr[i] = R;
            mono[i] = (L + R) / 2.0f;
            // Kept for the crossfade at the end, as the input may by then be overwritten by the
            // output.
            dryL[i] = L;
            dryR[i] = R;
            if (std::fabs(L) > peakL)
                peakL = std::fabs(L);
            if (std::fabs(R) > peakR)
                peakR = std::fabs(R);
        }
        inputLevel_ = g;
        inPeak_[0] = peakL;
        inPeak_[1] = peakR;
    }
    // The amp gets the mono sum as its first input. mono_ had to be filled before, while sl still
    // held the left side alone.
    for (int i = 0; i < n; ++i)
        sl[i] = (sl[i] + sr[i]) / 2.0f;

    float* chainIn[3] = {sl, sr, mono_.data()};
    float* chainOut[2] = {out0, out1};
    const auto copy = [n](float* dst, const float* src) { std::memcpy(dst, src, size_t(n) * sizeof(float)); };

    amps_[size_t(ampIndex_)]->processReplacing(chainIn, chainOut, n);
    // Only the left output of the amp goes on; it is both the cabinet's input and the direct side
    // of the mix below.
    copy(sl, out0);
    cabinets_[size_t(cabinetIndex_)]->processReplacing(chainIn, chainOut, n);
    {
        const float target = cabMixTarget_;
        const bool still = Still(cabMix_, target, kGlide);
        float mix = cabMix_;
        for (int i = 0; i < n; ++i) {
            if (!still)
                mix = mix + (target - mix) * kGlide;
            // Mix 0 is the amp alone, 1 the cabinet alone: amp 0.5, cabinet 0.1 and mix 0.25 give
            // 0.4.
            const float v = sl[i] + (out0[i] - sl[i]) * mix;
            sl[i] = out0[i] = v;
        }
        cabMix_ = mix;
    }
    copy(sr, out0);

    RunOrSkip(0, *wah_, chainIn, chainOut, n);
    StageMix(stages_[0], out0, out1, n);
    copy(sl, out0);
    // The wah's right output is dropped, so the widener starts with equal sides.
    copy(sr, sl);

    CQRFXVst* stereo[4] = {widener_.get(), chorus_.get(), delay_.get(), reverb_.get()};
    for (int k = 0; k < 4; ++k) {
        BrenikFxEnabled& stage = stages_[size_t(k + 1)];
        // A stage left out with its level at rest passes its input as it is: the chain's
        // buffers already hold it (the outputs are written again before they are read).
        if (RunOrSkip(k + 1, *stereo[k], chainIn, chainOut, n) &&
            AtRest(stage.level, stage.levelTarget, 0.003f))
            continue;
        // Also called for a model left out whose level still glides, so that the level goes on
        // moving. It must come before the copies, which replace the input it blends with.
        StageMix(stage, out0, out1, n);
        copy(sl, out0);
        copy(sr, out1);
    }

    // The mute at the end of the chain (the first record's output never reaches the end:
    // the wah stage overwrites it, so it is switched with this one and not run).
    BrenikLocalMute& m = mutes_[1];
    if (m.fadeCount <= 0) {
        const float gain = m.passing ? 1.0f : 0.0f;
        for (int i = 0; i < n; ++i) {
            out0[i] = sl[i] * gain;
            out1[i] = sr[i] * gain;
        }
    } else {
        for (int i = 0; i < n; ++i) {
            const bool fading = m.fadeCount > 0;
            const float r = m.ramp;
            // Coming back rises as 1 - r, muting falls as r; after the fade the gain is exactly 1
            // or 0.
            const float gain = m.passing ? (fading ? 1.0f - r : 1.0f) : (fading ? r : 0.0f);
            out0[i] = sl[i] * gain;
            out1[i] = sr[i] * gain;
            if (fading) {
                --m.fadeCount;
                m.ramp *= m.coefficient;
            }
        }
    }
    AdvanceFade(mutes_[0], n);

    // Output stage: crossfade against the dry input, output level, full-scale limit, peaks.
    {
        const float levelTarget = outputTarget_, onOffTarget = onOffTarget_;
        // If either gain moves, both are stepped; for the resting one the step changes nothing.
        const bool still = Still(outputLevel_, levelTarget, kGlide) && Still(onOff_, onOffTarget, kGlide);
        float level = outputLevel_, onOff = onOff_, peakL = outPeak_[0], peakR = outPeak_[1];
        for (int i = 0; i < n; ++i) {
            if (!still) {
                level = level + (levelTarget - level) * kGlide;
                onOff = onOff + (onOffTarget - onOff) * kGlide;
            }
            const float dl = dryL[i], dr = dryR[i];
            const float l = velmar::tallock::Limit((dl + (out0[i] - dl) * onOff) * level);
            const float r = velmar::tallock::Limit((dr + (out1[i] - dr) * onOff) * level);
            out0[i] = l;
            out1[i] = r;
            // Measured after the limit, so the output meter shows what leaves the board. NaN fails
            // the comparison and never becomes a peak.
            if (std::fabs(l) > peakL)
                peakL = std::fabs(l);
            if (std::fabs(r) > peakR)
                peakR = std::fabs(r);
        }
        outputLevel_ = level;
        onOff_ = onOff;
        outPeak_[0] = peakL;
        outPeak_[1] = peakR;
    }
}
