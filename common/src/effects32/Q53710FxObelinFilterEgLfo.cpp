/*
 * Filters audio with a cutoff moved by an envelope and a tempo-synced LFO. Process runs
 * controlStep_ whenever counter_ is 0, which is every 64 frames unless a trigger intervenes: it
 * takes over changed parameters, moves the LFO and the envelope, adds both to the cutoff and
 * starts new coefficient ramps for the frames that follow. SetParameter and SetTempo store values
 * and mark a change, whereas Triger alters the envelope state directly and can bring the next step
 * forward. The mono type also owns a drive, which runs over the filtered block.
 */
#include "effects32/Q53710FxObelinFilterEgLfo.h"

#include "effects32/Q53710FxTables.h"

#include <algorithm>
#include <cstdlib>

namespace velmar::VstXEffect {

namespace {

using T = Q53710FxTables;

constexpr ParameterDescription kMonoDescriptions[] = {
    {"Trim", 0, 127, 127},     {"Type", 0, 2, 0},         {"Cutoff", 0, 127, 127},    {"Reso", 0, 127, 0},
    {"Drive", 0, 127, 0},      {"EGint", -127, 127, 0},   {"EG ATTACK", 0, 15, 6},    {"EG DECAY", 0, 15, 2},
    {"EG SUSTAIN", 0, 15, 8},  {"EG RELEASE", 0, 15, 2},  {"LFOInt", -127, 127, 0},   {"LFO Type", 0, 2, 0},
    {"LFO FREQ", 0, 13, 5},    {"RetriggerMode", 0, 1, 0},
};
// Only the name of row 5 differs from the mono table. SetParameter clamps with the mono rows for
// both types, so the ranges of the two tables must stay equal.
constexpr ParameterDescription kStereoDescriptions[] = {
    {"Trim", 0, 127, 127},     {"Type", 0, 2, 0},         {"Cutoff", 0, 127, 127},    {"Reso", 0, 127, 0},
    {"---", 0, 127, 0},        {"EGint", -127, 127, 0},   {"EG ATTACK", 0, 15, 6},    {"EG DECAY", 0, 15, 2},
    {"EG SUSTAIN", 0, 15, 8},  {"EG RELEASE", 0, 15, 2},  {"LFOInt", -127, 127, 0},   {"LFO Type", 0, 2, 0},
    {"LFO FREQ", 0, 13, 5},    {"RetriggerMode", 0, 1, 0},
};
constexpr const char* kTypeTexts[] = {"LPF", "HPF", "BPF"};
constexpr const char* kLfoTypeTexts[] = {"Saw", "Tri", "Square"};
constexpr const char* kRetriggerTexts[] = {"Multi", "Single"};

// Ids count from 1 in the order of the description rows, and control_ holds each value at index id
// - 1, so all three must change together.
enum Id : int32_t {
    kTrim = 1,
    kType,
    kCutoff,
    kReso,
    kDriveId,
    kEgInt,
    kAttackId,
    kDecayId,
    kSustainId,
    kReleaseId,
    kLfoInt,
    kLfoType,
    kLfoFreq,
    kRetrigger,
};

} // namespace

const std::array<int16_t, 16> Eg::m_egCoefTable = {32767, 11606, 4110, 1890, 1197, 824, 579, 459,
                                                   371,   279,   194,  125,  74,   37,  14,  2};
const std::array<int16_t, 16> Eg::m_egDownCoefTable = {11606, 4110, 1890, 1197, 824, 579, 459, 371,
                                                       279,   194,  125,  74,   37,  21,  14,  6};

Q53710FxObelinFilterEgLfoBase::Q53710FxObelinFilterEgLfoBase(bool stereo) : stereo_(stereo) {}

int32_t Q53710FxObelinFilterEgLfoBase::getNumParameter() {
    return 14;
}

int32_t Q53710FxObelinFilterEgLfoBase::getParameter(int32_t id) {
    return parameters_.get(id);
}

std::string Q53710FxObelinFilterEgLfoBase::getValueExpression(int32_t id, int32_t value) {
    const auto pick = [value](const auto& texts) -> std::string {
        return value >= 0 && value < static_cast<int32_t>(std::size(texts)) ? texts[value] : "";
    };
    switch (id) {
    case kType:
        return pick(kTypeTexts);
    case kLfoType:
        return pick(kLfoTypeTexts);
    case kLfoFreq:
        return value >= 0 && value < T::kNoteCount ? T::noteName(value) : "";
    case kRetrigger:
        return pick(kRetriggerTexts);
    default:
        return std::to_string(value);
    }
}

const ParameterDescription* Q53710FxObelinFilterEgLfoBase::getParameterDescription(int32_t id) {
    return describe_(stereo_ ? kStereoDescriptions : kMonoDescriptions, 14, id);
}

uint64_t Q53710FxObelinFilterEgLfoBase::getMemorySize() {
    return 0;
}

int32_t Q53710FxObelinFilterEgLfoBase::SetParameter(int32_t id, int32_t value) {
    if (id < 1 || id > 14)
        return 0;
    const ParameterDescription& row = kMonoDescriptions[id - 1];
    const int32_t v = T::clamp(value, row.minimum, row.maximum);
    parameters_.set(id, v);
    // The drive keeps its own parameter, so the value is passed on as well as stored; the stereo
    // type has no drive and just stores it.
    if (id == kDriveId && drive_)
        drive_->SetParameter(1, v);
    return v;
}

void Q53710FxObelinFilterEgLfoBase::SetTempo(int32_t tempo) {
    // The store comes before touch, whose release increment pairs with the acquire in takeChange,
    // so a step that sees the change also sees this tempo or a later one.
    tempo_.store(T::clampTempo(tempo), std::memory_order_relaxed);
    parameters_.touch();
}

void Q53710FxObelinFilterEgLfoBase::UpdateTimeConstants(bool) {}

bool Q53710FxObelinFilterEgLfoBase::needRetrigger() {
    return retriggerMode_ == 0 || egState_ == kRelease;
}

void Q53710FxObelinFilterEgLfoBase::Triger(ETrigerType type) {
    const int32_t kind = static_cast<int32_t>(type);
    if (kind == kTrigerRetrigger) {
        lfoRestart_ = true;
        return;
    }
    // For a restart the release comes first, so needRetrigger holds even in Single mode and the
    // attack begins below.
    if (kind == kTrigerRelease || kind == kTrigerRestart)
        egState_ = kRelease;
    if (kind == kTrigerStart || kind == kTrigerRestart) {
        // This is the copy made by the last control step, so a RetriggerMode set since then does
        // not count yet.
        retriggerMode_ = control_[kRetrigger - 1];
        if (needRetrigger()) {
            egState_ = kAttack;
            egLevel_ = 0;
            // Makes the next processed frame run a control step, so the attack does not wait for
            // up to 63 frames.
            counter_ = 0;
            parameters_.touch();
        }
    }
}

void Q53710FxObelinFilterEgLfoBase::Reset() {
    channels_ = {};
    if (drive_)
        drive_->Reset();
}

int32_t Q53710FxObelinFilterEgLfoBase::modulatedCutoff(int64_t m) noexcept {
    const int64_t clamped = std::clamp<int64_t>(m, 0, 0x3FFFFF);
    const int64_t c = std::min<int64_t>(clamped, 0x3F8000);
    const size_t index = static_cast<size_t>((c >> 15) + 23);
    // For m = 2113536, which is 64.5 steps, index is 87, next is 88 and the fraction 0x4000 lands
    // halfway between them. From 127 steps up, index is 150 and next stays there, because 151
    // would lie outside the table.
    const size_t next = clamped >= 0x3F8000 ? 150 : index + 1;
    const auto& table = Q53710FxObelinCore::cutoffTable_;
    return static_cast<int32_t>(table[index] + ((static_cast<int64_t>(table[next]) - table[index]) * (c & 0x7FFF) >> 15));
}

void Q53710FxObelinFilterEgLfoBase::controlStep_() noexcept {
    if (parameters_.takeChange()) {
        for (int32_t id = 1; id <= 14; ++id)
            control_[static_cast<size_t>(id - 1)] = parameters_.get(id);
        const auto value = [this](int32_t id) { return control_[static_cast<size_t>(id - 1)]; };
        eg_.attackIndex = static_cast<uint16_t>(T::clamp(value(kAttackId), 0, 15));
        eg_.attackRate = Eg::m_egCoefTable[eg_.attackIndex];
        eg_.decayIndex = static_cast<uint16_t>(T::clamp(value(kDecayId), 0, 15));
        eg_.sustainIndex = static_cast<uint16_t>(T::clamp(value(kSustainId), 0, 15));
        eg_.sustainLevel = eg_.sustainIndex * eg_.sustainIndex * 145;
        eg_.releaseIndex = static_cast<uint16_t>(T::clamp(value(kReleaseId), 0, 15));
        decayCoefficient_ = Eg::m_egDownCoefTable[eg_.decayIndex];
        releaseCoefficient_ = Eg::m_egDownCoefTable[eg_.releaseIndex];
        const int32_t period =
            T::noteDivisor(value(kLfoFreq)) * 10 / tempo_.load(std::memory_order_relaxed);
        // One cycle spans 2^32 of phase, and the factor 64 is there because the phase moves once
        // per 64 samples: a period of 22050 samples gives 194783 * 64 = 12466112.
        lfoIncrement_ = static_cast<uint32_t>(4294967296.0f / static_cast<float>(std::max(period, 1))) * 64u;
        outputMode_ = value(kType);
    }
    const auto value = [this](int32_t id) { return control_[static_cast<size_t>(id - 1)]; };

    // LFO, unipolar 0..0x7FFFFFFF.
    if (lfoRestart_) {
        lfoRestart_ = false;
        // Adding a small increment to this wraps to the bottom of the signed range, so a restarted
        // saw begins near 0 and a triangle near its peak.
        lfoPhase_ = 0x7FFFFFFF;
    }
    const int64_t unwrapped = static_cast<int64_t>(static_cast<int32_t>(lfoPhase_)) + lfoIncrement_;
    lfoPhase_ += lfoIncrement_;
    const int32_t phase = static_cast<int32_t>(lfoPhase_);
    switch (value(kLfoType)) {
    case 0:
        lfoValue_ = 0x3FFFFFFF + (phase >> 1);
        break;
    case 1:
        lfoValue_ = static_cast<int32_t>(std::min<int64_t>(std::abs(static_cast<int64_t>(phase)), 0x7FFFFFFF));
        break;
    default:
        // unwrapped keeps the carry that phase loses, so the step that crosses the wrap still
        // counts as high. A restart therefore gives one high step before the low half.
        lfoValue_ = unwrapped > 0 ? 0x7FFFFFFF : 0;
        break;
    }

    // Envelope.
    const int32_t sustain = eg_.sustainLevel;
    switch (egState_) {
    case kAttack:
        // The curve aims at 42598, beyond the peak. From level 0, attack setting 0 adds (32767 *
        // 42598) >> 15 = 42596 in one step, which enters decay with the level cut to 32767.
        egLevel_ += (eg_.attackRate * (42598 - egLevel_)) >> 15;
        if (egLevel_ >= 32768)
            egState_ = kDecay;
        egLevel_ = std::min(egLevel_, 32767);
        break;
    case kDecay:
        // The shift rounds toward minus infinity, so a level just 1 above sustain still gets -1
        // and lands on it exactly.
        egLevel_ += ((sustain - egLevel_) * decayCoefficient_) >> 15;
        if (egLevel_ < sustain)
            egState_ = kSustain;
        egLevel_ = std::max(egLevel_, sustain);
        break;
    case kSustain:
        egLevel_ = sustain;
        break;
    case kRelease:
        egLevel_ = (egLevel_ * (32767 - releaseCoefficient_)) >> 15;
        break;
    }

    // The sum is in cutoff steps times 32768: Cutoff 64 and EGint 32 at level 16384, with LFOInt
    // 0, give 2097152 + 524288 = 2621440, which is step 80.
    const int64_t m = static_cast<int64_t>(value(kCutoff)) * 32768 + static_cast<int64_t>(value(kEgInt)) * egLevel_ +
                      static_cast<int64_t>(value(kLfoInt)) * (lfoValue_ >> 16);
    cutoff_ = modulatedCutoff(m);
    const int32_t r = Q53710FxObelinCore::resonanceTable_[static_cast<size_t>(T::clamp(value(kReso), 0, 127))];
    // Full Trim is 127/128 rather than unity: a gain of 32767 becomes 32511.
    inputGain_ = (value(kTrim) * Q53710FxObelinCore::inputGain(r)) >> 7;
    core_.start(cutoff_, r);
}

void Q53710FxObelinFilterEgLfoBase::Process(int16_t** io, uint32_t frames) noexcept {
    int16_t* left = io[0];
    int16_t* right = io[1];
    for (uint32_t n = 0; n < frames; ++n) {
        takeEvents_(n);
        if (counter_ == 0)
            controlStep_();
        if (stereo_) {
            left[n] = static_cast<int16_t>(core_.filter(channels_[0], left[n], inputGain_, outputMode_));
            right[n] = static_cast<int16_t>(core_.filter(channels_[1], right[n], inputGain_, outputMode_));
        } else {
            // Two samples of -32768 would average to -32768; the floor keeps the filter input
            // within -32767..32767.
            const int32_t x = std::max((left[n] + right[n]) >> 1, -32767);
            left[n] = right[n] = static_cast<int16_t>(core_.filter(channels_[0], x, inputGain_, outputMode_));
        }
        core_.advance();
        counter_ = (counter_ + 1) & (kControlInterval - 1);
    }
    if (drive_)
        drive_->Process(io, frames);
}

Q53710FxObelinFilterEgLfo::Q53710FxObelinFilterEgLfo() : Q53710FxObelinFilterEgLfoBase(false) {
    drive_ = std::make_unique<Q53710FxDrive>();
}

const char* Q53710FxObelinFilterEgLfo::getName() {
    return "FilterEgLfo";
}

Q53710FxObelinFilterEgLfoStereo::Q53710FxObelinFilterEgLfoStereo() : Q53710FxObelinFilterEgLfoBase(true) {}

const char* Q53710FxObelinFilterEgLfoStereo::getName() {
    return "FilterEgLfoStereo";
}

} // namespace velmar::VstXEffect
