/*
 * Puts names, ranges and value texts on the integer parameters of one effect slot. Writes are
 * clamped and forwarded to the owner and reads come back from it, so no parameter value is stored
 * here. Edit names and texts depend on the type the owner holds at the time of the call, so they
 * are built on request and change with the type. The generic table holds the fixed base names and
 * serves the lookup by name.
 */
#include "pellux/effect/MultiEffectorParam.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>

#include "pellux/effect/KeyboardEffectFactory.h"
#include "pellux/effect/MultiEffector.h"

namespace velmar::pellux::effect {

namespace {

// Has to stay one below the slot's type count, and the literal 45 in Maximum has to follow it.
constexpr int kMaxType = 45;

// Indexed by type id, so the order must match the ids in the effect factory. A list that is too
// short still compiles and leaves null pointers at its end.
const char* const kTypeNames[kMaxType + 1] = {
    "Bypass", "3-Band Piano EQ", "EP Effect", "Organ Effect", "4-Band Clav EQ", "EP Red Comp",
    "2Band EQ", "Peaking EQ", "LPF", "HPF", "BPF", "EP Qel Wah", "Talking Mod", "Decimator",
    "Drive", "Distortion", "Tube Drive", "Amp Simulator", "Chorus/Flanger", "EP Chorus",
    "Tamsel Chorus", "Tamsel Phase", "Tamsel Ensemble", "EP Small Phaser", "EP Orange Phaser",
    "Tremolo", "Auto Pan", "Ring Mod", "Delay", "Ping Pong Delay", "Mod Delay", "Tape Echo",
    "Room Reverb", "Chamber Reverb", "Hall Reverb", "Reserved 1", "DI/Driver", "Reserved 3",
    "Reserved 4", "Reserved 5", "Reserved 6", "Reserved 7", "Reserved 8", "Reserved 9",
    "Reserved 10", "Test Tone"};

using NameRow = std::array<const char*, 10>;

// The edit-parameter names per type; a null cell has no name (the generic "EditN" is shown).
NameRow EditNames(int type) noexcept {
    // Cell 0 belongs to Edit1. Cells left out of a row are null: type 6 lists two names, so its
    // parameter id 4 is shown as "Edit3".
    switch (type) {
    case 0: return {"", ""};
    case 1: return {"Low Gain", "Mid Gain", "High Gain", "Mid Freq"};
    case 2: return {"Type", "Low Gain", "High Gain", "Trem Type", "TremSpeed", "TremDepth", "Cab SW", "Drive"};
    case 3: return {"VC Preset", "VC D/W", "RSD SW", "RSD Gain", "RSD Level", "RSD Tone", "RS SpSim", "RS Speed"};
    case 4: return {"Brilliant", "Treble", "Medium", "Soft", "Sat SW"};
    case 5: case 11: return {"Attack", "Sens"};
    case 6: return {"Low Gain", "High Gain"};
    case 7: return {"Frequency", "Gain"};
    case 8: case 9: case 10: return {"Cutoff", "Resonance"};
    case 12: return {"Formant", "Offset"};
    case 13: case 27: return {"Freq", "Balance"};
    case 14: case 15: return {"Gain", "Level"};
    case 16: return {"Tube Gain", ""};
    case 17: return {"Mix", "Amp Type", "Cab Type", "Volume", "Bass", "Middle", "MakeupGain", "Treble", "Presence", "Cab On/Off"};
    case 18: case 20: case 21: return {"Speed", type == 18 ? "Depth" : "Spread"};
    case 19: return {"Depth", "Speed"};
    case 22: return {"Depth", "Spread"};
    case 23: return {"Color", "Dry/Wet"};
    case 24: return {"Speed", "Dry/Wet"};
    case 25: case 26: return {"Freq", "Depth"};
    case 28: case 29: case 30: return {"Time", "Depth"};
    case 32: case 33: case 34: return {"Time", "Level"};
    case 36: return {"DRIVE", "TONE", "Edit Internal", "Input Gain", "Blend", "Treble", "Bass", "Drive", "Presence", "Level"};
    case 45: return {"Pitch", "Level"};
    default: return {"Param1", "Param2"}; // 31, 35 and the reserved 37-44
    }
}

constexpr int Maximum(int id) noexcept { return id == 0 ? 45 : id == 1 ? 1 : 127; }
constexpr int Default(int id) noexcept { return id == 0 ? 0 : id == 1 ? 1 : 100; }

// The frequency of the test tone and of the piano EQ's mid band: 100 Hz to 10 kHz.
int FrequencyText(int value) noexcept {
    // The factor is about 1/127, which maps 0..127 to 0..1. Interpolating the logarithms makes
    // each step multiply the frequency by the same ratio: 64 gives x = 0.504 and a result of 1018,
    // the fraction being cut off.
    const float x = float(value) * 0.007874016f;
    return int(std::exp((1.0 - double(x)) * std::log(100.0) + double(x) * std::log(10000.0)));
}

// snprintf cuts the text to the buffer and terminates it. The format is an ordinary argument, so
// callers can choose it at run time, but each choice must fit the same arguments.
void Print(char* out, size_t size, const char* format, auto... args) {
    std::snprintf(out, size, format, args...);
}

} // namespace

MultiEffectorParam::MultiEffectorParam(MultiEffector* owner) : owner_(owner) {
    genericTable_ = std::make_unique<Q53710DrumGenericParameter>();
    // Static, and made of literals, so the name pointers stay valid after the local descriptions
    // are gone.
    static const char* const kBaseNames[kParameterCount] = {"Type", "Switch", "Edit1", "Edit2", "Edit3", "Edit4",
                                                            "Edit5", "Edit6", "Edit7", "Edit8", "Edit9", "Edit10"};
    std::array<ParameterDescription, kParameterCount> base{};
    for (int id = 0; id < kParameterCount; ++id) base[size_t(id)] = {kBaseNames[id], 0, Maximum(id), Default(id)};
    genericTable_->addParameterDescriptions(base.data(), base.size());
}

MultiEffectorParam::~MultiEffectorParam() = default;

const char* MultiEffectorParam::TypeName(int type) noexcept {
    return type >= 0 && type <= kMaxType ? kTypeNames[type] : "";
}

void MultiEffectorParam::ParameterName(int type, int id, char* out, size_t size) noexcept {
    if (size == 0) return;
    // Emptied first, so that an early return for an unknown id or type leaves a valid empty
    // string.
    out[0] = 0;
    // Ids 0 and 1 are answered before the type is checked because their names do not depend on it.
    if (id == 0) return Print(out, size, "%s", "Effect Type");
    if (id == 1) return Print(out, size, "%s", "Effect Switch");
    if (id < 0 || id >= kParameterCount || type < 0 || type > kMaxType) return;
    // Ids start at 2 for Edit1, hence id - 2 for the cell and id - 1 for the number shown.
    const char* cell = EditNames(type)[size_t(id - 2)];
    if (cell) Print(out, size, "%s", cell);
    else Print(out, size, "Edit%d", id - 1);
}

void MultiEffectorParam::setParameter(int32_t id, int32_t& value) {
    if (id < 0 || id >= kParameterCount) return;
    // The value is a reference, so the caller sees what was really set: 200 for an edit parameter
    // comes back as 127. For id 0 the clamp keeps the type within the slot's effect table.
    value = std::clamp(value, 0, Maximum(id));
    owner_->SetParameter(unsigned(id), value);
}

int32_t MultiEffectorParam::getParameter(int32_t id) {
    return id >= 0 && id < kParameterCount ? owner_->GetParameter(unsigned(id)) : 0;
}

// Finds base names such as "Edit3"; the names that depend on the type are not entered in this
// table.
int32_t MultiEffectorParam::getIdFromName(const std::string& name) { return genericTable_->getIdFromName(name); }

// The returned description points into the caller's array, so it is valid only as long as that
// array. This holds for an unknown id too, whose name is copied there.
IParameter::ParameterDescription MultiEffectorParam::describe(int32_t id, char (&name)[kNameLength]) const {
    if (id < 0 || id >= kParameterCount) {
        std::snprintf(name, kNameLength, "%s", Q53710DrumGenericParameter::unknownDescription().name);
        return {name, 0, 0, 0};
    }
    // The name is cut to 31 characters.
    ParameterName(owner_->GetParameter(0), id, name, kNameLength);
    return {name, 0, Maximum(id), Default(id)};
}

// Returns a pointer to a member record, which the next call for the same id rewrites. A caller
// that needs a copy of its own uses describe.
const IParameter::ParameterDescription* MultiEffectorParam::getParameterDescription(int32_t id) {
    if (id < 0 || id >= kParameterCount) return &Q53710DrumGenericParameter::unknownDescription();
    std::lock_guard<std::mutex> lock(recordsLock_);
    char name[kNameLength];
    ParameterDescription d = describe(id, name);
    // The name has to move from the local buffer to the member one, and the pointer with it,
    // before the record is stored; otherwise the record would point into a dead stack frame.
    std::memcpy(names_[size_t(id)].data(), name, kNameLength);
    d.name = names_[size_t(id)].data();
    records_[size_t(id)] = d;
    return &records_[size_t(id)];
}

// The other overload ends the text even when it has nothing to show, so the buffer can be returned
// as a string unconditionally.
std::string MultiEffectorParam::getValueExpression(int32_t id, int32_t value) {
    char text[64];
    getValueExpression(id, value, text, sizeof text);
    return text;
}

void MultiEffectorParam::getValueExpression(int32_t id, int32_t value, char* out, size_t size) const {
    if (size == 0) return;
    out[0] = 0;
    if (id < 0 || id >= kParameterCount) return;
    if (id == 0) {
        if (value < 0 || value > kMaxType) return;
        // False for a type whose entry is a bypass: without the insert group, 25 reads "Tremolo
        // (unavailable)". The range check above must come first, as the value also indexes the
        // name table.
        const bool available = owner_->IsAvailable(unsigned(value));
        return Print(out, size, available ? "%s" : "%s (unavailable)", kTypeNames[value]);
    }
    if (id == 1) {
        if (value == 0 || value == 1) Print(out, size, "%s", value ? "On" : "Off");
        return;
    }
    const int type = owner_->GetParameter(0);
    const int edit = id - 1; // Edit1..Edit10
    char text[16];
    auto decimal = [&] { Print(out, size, "%d", value); };
    // Quarter steps around 64: 0 gives -16.0, 64 gives 0.0 and 100 gives 9.0.
    auto gainDb = [&] {
        Print(text, sizeof text, "%.1f", double(float(value - 64) * 0.25f));
        Print(out, size, "%s", text);
    };
    // The format adds the plus sign from the centre up, while the minus comes from the number
    // itself: 64 reads "+0" and 63 reads "-1".
    auto signedFromCentre = [&] { Print(out, size, value >= 64 ? "+%d" : "%d", value - 64); };
    // The amp simulator counts its parameters from 0. Here edit is 1 to 10 and the size is not 0,
    // so type 17 always returns at this point.
    if (type == 17 && AmpSimulatorValueText(edit - 1, value, out, size)) return;
    switch (type) {
    case 1:
        if (edit <= 3) return gainDb();
        if (edit == 4) return Print(out, size, "%d", FrequencyText(value));
        return decimal();
    case 2:
        if (edit == 1) {
            // The thresholds belong to the upper name: 31 is "Tine I (31)", 32 is "Tine II (32)"
            // and 96 is "Reed (96)".
            Print(text, sizeof text, value < 32 ? "Tine I (%d)" : value < 96 ? "Tine II (%d)" : "Reed (%d)", value);
            return Print(out, size, "%s", text);
        }
        if (edit == 4) {
            // Same thresholds as for the first parameter, but Reed is the middle range here and
            // Tine the upper one.
            Print(text, sizeof text, value < 32 ? "OFF (%d)" : value < 96 ? "Reed (%d)" : "Tine (%d)", value);
            return Print(out, size, "%s", text);
        }
        return decimal();
    case 6:
        if (edit <= 2) return signedFromCentre();
        return decimal();
    case 7:
        if (edit == 2) return signedFromCentre();
        return decimal();
    case 45:
        if (edit == 1) return Print(out, size, "%d", FrequencyText(value));
        return decimal();
    default:
        return decimal();
    }
}

} // namespace velmar::pellux::effect
