/*
 * Keeps one lane's parameter values within their ranges and turns them into text. A write goes
 * through setParameter, which clamps it, lets changeWave_ start a sample load if it is Wave, and
 * then stores it. Wave is the special case throughout, because its maximum comes from the
 * drum-sample tables when asked and not from the fixed table.
 */
#include "plugin/synth/vstxsynth/Q53710DrumParameterInfo.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>

#include "plugin/synth/vstxsynth/Q53710DrumPCMDomainData.h"

namespace velmar::sorvik::plugin::cadrix {

namespace {

using Description = IParameter::ParameterDescription;

// Rows must stay in the order of the Index enum, because they are looked up by it. The numbers are
// minimum, maximum and default.
constexpr Description kTable[Q53710DrumParameterInfo::kNumParameters] = {
    {"Wave", 0, 0, 0},        {"ExAssign", 0, 15, 0},     {"EGMode", 0, 1, 0},     {"Reverse", 0, 1, 0},
    {"Pitch", 0, 48, 24},     {"PitchFine", 0, 200, 100}, {"Punch", 0, 127, 0},    {"EGTime", 0, 127, 127},
    {"Level", 0, 127, 100},   {"Pan", 0, 127, 64},        {"Low Boost", 0, 127, 0}, {"Motion Seq", 0, 2, 0},
    {"Mute", 0, 1, 0},        {"FX Send", 0, 1, 1},       {"Accent", 0, 1, 1},     {"Mod Depth", 0, 127, 64},
    {"Mod Speed", 0, 127, 0}, {"Mod Type", 0, 0, 0},
};

constexpr const char* kEGModeTexts[] = {"One Shot", "Gate"};
constexpr const char* kReverseTexts[] = {"In Order", "Reverse"};
constexpr const char* kMotionSeqTexts[] = {"Off", "Smooth", "Trig Hold"};
constexpr const char* kModTypeTexts[] = {"Saw Down", "Square", "Triangle", "Sample&Hold", "Noise", "Envelope"};

// Pads to a width of three with the sign counted in: 7 gives "007" and -1 gives "-01".
std::string threeDigits(int32_t value) {
    char text[16];
    std::snprintf(text, sizeof text, "%03d", value);
    return text;
}

// "000" at the centre, else the sign and the distance in at least two digits.
std::string signedOffset(int32_t value, int32_t centre) {
    if (value == centre)
        return "000";
    char text[16];
    // The distance is taken in 64 bits so that an extreme value cannot overflow. Around 24, a
    // value of 20 gives "-04"; around 100, a value of 200 gives "+100".
    std::snprintf(text, sizeof text, "%c%02lld", value < centre ? '-' : '+', std::llabs(int64_t(value) - centre));
    return text;
}

std::string panText(int32_t value) {
    if (value < 0 || value > 127)
        return {};
    if (value == 64)
        return "Center";
    char text[8];
    // 65 gives "R01" and 127 gives "R63". The left side has one step more, so 0 is held at "L63",
    // the same text as 1.
    if (value > 64)
        std::snprintf(text, sizeof text, "R%02d", value - 64);
    else
        std::snprintf(text, sizeof text, "L%02d", std::min(64 - value, 63));
    return text;
}

template <size_t N>
std::string tableText(const char* const (&table)[N], int32_t value) {
    return value >= 0 && size_t(value) < N ? table[value] : std::string();
}

} // namespace

const IParameter::ParameterDescription* Q53710DrumParameterInfo::tableDescription(int32_t index) {
    return index >= 0 && index < kNumParameters ? &kTable[index] : nullptr;
}

Q53710DrumParameterInfo::Q53710DrumParameterInfo(LaneManager* laneManager, int32_t lane,
                                                 Q53710DrumPCMDomainData* domainData)
    : laneManager_(laneManager), domainData_(domainData), values_(kNumParameters, 0), lane_(lane) {
    for (int32_t index = 0; index < kNumParameters; ++index) {
        // A copy, because setParameter writes the clamped value back through its reference and the
        // table is constant.
        int32_t value = kTable[index].defaultValue;
        setParameter(index, value);
    }
}

// The last valid sample number: 128 samples give 127, while absent or empty tables give -1.
int32_t Q53710DrumParameterInfo::waveMaximum_() const {
    Q53710DrumDrumsample* tables = domainData_ ? domainData_->drumsamples() : nullptr;
    return (tables ? tables->GetNumberOfDrumsamples() : 0) - 1;
}

void Q53710DrumParameterInfo::setParameter(int32_t index, int32_t& value) {
    if (index < 0 || index >= kNumParameters)
        return;
    const int32_t maximum = index == kWave ? waveMaximum_() : kTable[index].maximum;
    // Minimum first: with no drum samples Wave's range is 0..-1 and every value becomes -1.
    value = std::min(std::max(value, kTable[index].minimum), maximum);
    // Must come before the store below: changeWave_ compares with the old value, and after the
    // store every later change would look like a repeat and load nothing.
    if (index == kWave)
        changeWave_(value);
    values_[size_t(index)] = value;
}

void Q53710DrumParameterInfo::changeWave_(int32_t value) {
    // values_ starts at 0, so without waveSet_ the default Wave 0 would count as unchanged and
    // never load.
    if (waveSet_ && value == values_[kWave])
        return;
    waveSet_ = true;
    // Without drum samples the lane stays on its silent sample: -1 is never sent.
    if (!domainData_ || value < 0)
        return;
    IParameter* const* steps = domainData_->waveChangeSteps;
    // The steps take the lane as the index and share this local value by reference, so what one
    // writes there reaches the next but not the caller of setParameter.
    if (steps[0])
        steps[0]->setParameter(lane_, value);
    if (!steps[1])
        return;
    steps[1]->setParameter(lane_, value);
    if (steps[2])
        steps[2]->setParameter(lane_, value);
}

int32_t Q53710DrumParameterInfo::getParameter(int32_t index) {
    return index >= 0 && index < kNumParameters ? values_[size_t(index)] : 0;
}

std::string Q53710DrumParameterInfo::getValueExpression(int32_t index, int32_t value) {
    switch (index) {
    case kWave: {
        std::string name;
        // Looks up the value passed in, not the stored one. Without tables the name stays empty
        // and 5 gives " : 005".
        if (Q53710DrumDrumsample* tables = domainData_ ? domainData_->drumsamples() : nullptr)
            name = Q53710DrumDrumsample::Retriver(*tables, value).GetName();
        return name + " : " + threeDigits(value);
    }
    case kEGMode:
        return tableText(kEGModeTexts, value);
    case kReverse:
        return tableText(kReverseTexts, value);
    case kMotionSeq:
        return tableText(kMotionSeqTexts, value);
    case kModType:
        return tableText(kModTypeTexts, value);
    case kPitch:
        return signedOffset(value, 24);
    case kPitchFine:
        return signedOffset(value, 100);
    case kModDepth:
        return signedOffset(value, 64);
    case kPan:
        return panText(value);
    default:
        return index >= 0 && index < kNumParameters ? threeDigits(value) : std::string();
    }
}

const IParameter::ParameterDescription* Q53710DrumParameterInfo::getParameterDescription(int32_t index) {
    if (index != kWave)
        return tableDescription(index);
    // The row is copied into a member so that its maximum can follow the tables. The returned
    // pointer lasts as long as this object, but the next call for Wave rewrites what it points to.
    waveDescription_ = kTable[kWave];
    waveDescription_.maximum = waveMaximum_();
    return &waveDescription_;
}

int32_t Q53710DrumParameterInfo::getIdFromName(const std::string& name) {
    for (int32_t index = 0; index < kNumParameters; ++index)
        if (name == kTable[index].name)
            return index;
    return -1;
}

} // namespace velmar::sorvik::plugin::cadrix
