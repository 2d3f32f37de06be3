// Macro rows of the pad instruments: what each macro parameter drives in the pad engine
// and through which response curve, with the engine's parameter numbers for 16 parts and
// one effect slot.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "plugin/MacroSetBase.h"

namespace velmar::sorvik::tools::pad {

enum class Curve {
    Linear,    // from..to
    Quartic,   // from + (to - from) x^4
    Quantized, // one engine value per step
};

struct MacroTarget {
    int engine = 0;
    Curve curve = Curve::Linear;
    float from = 0.0f, to = 1.0f;
    std::vector<float> table;
};

struct MacroRow {
    std::string name;
    int steps = 0;
    std::vector<std::string> texts;
    std::vector<MacroTarget> targets;
};

MacroTarget linear(int engine, float from = 0.0f, float to = 1.0f);
MacroTarget quartic(int engine, float from = 0.0f, float to = 1.0f);
MacroTarget quantized(int engine, std::vector<float> table);

// The response curve of a target.
std::unique_ptr<velmar::pelk::MacroSetBase> makeCurve(const MacroTarget& target);

// Engine parameters of a part (19 per part) and the common ones after the effect slot.
enum PartParameter {
    kSample = 0,
    kMute,
    kTriggerMode, // 0 one-shot, 1 gate
    kRepeatType,
    kExclusiveGroup,
    kDirection,
    kStart,
    kEnd,
    kLength,
    kTranspose,
    kTune,
    kAttack,
    kHold,
    kDecay,
    kSustain,
    kRelease,
    kLevel,
    kPan,
    kSend,
    kPartParameterCount
};
inline constexpr int kParts = 16;
inline constexpr int partParameter(int part, int n) {
    return part * kPartParameterCount + n;
}
inline constexpr int kEffectType = 304, kEffectEdit1 = 305, kEffectEdit2 = 306, kMasterLevel = 307,
                     kArpSwitch = 308, kArpMode = 309, kArpSpeed = 310, kBendRange = 311, kPitchBend = 312;
// The note repeat switch of a part.
inline constexpr int repeatSwitch(int part) {
    return 313 + part;
}

// Effect types of the slot that the factory programs use.
inline constexpr int kBypass = 0, kChorusFlanger = 4, kPhaser = 5, kAutoPan = 7, kSlicer = 9, kRingMod = 10,
                     kShortDelay = 12, kBpmDelay = 13, kRoomReverb = 14, kHallReverb = 15, kGateReverb = 16,
                     kDrive = 19, kDistortion = 20, kTubeDrive = 21, kDecimator = 22, kLpf = 25, kHpf = 26,
                     kComb = 28;

// The texts shared by the pad instruments' rows.
extern const std::vector<std::string> kOffOn;
extern const std::vector<std::string> kGroupTexts;  // "Off", "A", "B"
extern const std::vector<std::string> kRepeatRates; // the twelve note values
// The effect slot's type names, in type order.
std::vector<std::string> effectNames();
// The effect type row of the pad editors: the effect library's entries, in its order and
// with its names, each driving the slot type of the same effect.
MacroRow effectTypeRow(const std::string& name);
// The effect type row's value for a slot type (Bypass for a type the library lacks).
float effectValue(int slotType);
// The twelve repeat divisions as the engine's repeat-type values, in the order of kRepeatRates.
std::vector<float> repeatRateTable();

// The rows a pad instrument's table ends with after its pads: the effect type and edits, the
// master level (named `masterName`) and the pitch bend.
void appendEffectAndMasterRows(std::vector<MacroRow>& rows, const std::string& masterName);
// The slot type of each library entry.
const std::vector<int>& libraryEffectSlots();

// The exclusive groups Off, A and B as engine values (groups 0, 1, 2 of 0..15).
std::vector<float> groupTable();

// The macro value of a time on a fourth-power curve over 0..maximum.
float quarticValue(float milliseconds, float maximum);

// One pad of a factory program in the instruments' own units; each instrument maps it onto
// its macro slots.
struct PartPlan {
    std::string sample; // factory path; empty leaves the pad without a sample
    float start = 0.0f; // fraction of the sample
    float holdMs = 5000.0f, decayMs = 5000.0f;
    int pitchCents = 0;
    int level = 110;
    int pan = 64;
    int group = 0; // 0 off, 1 A, 2 B
    bool send = false, reverse = false, gate = false;
    int repeat = 0; // 0 off, 1..12 the rates of kRepeatRates
};

// The sixteen pads of a drum kit laid out kick, snare, rim, clap, three hats, three toms, ...:
// each pad `base` with its sample, the kick a little louder than the rest, the hats (pads 5-7)
// choking each other at `hatPan` and the toms (pads 8-10) spread across the field.
std::vector<PartPlan> drumKitParts(const std::vector<const char*>& samples, int hatPan,
                                   const PartPlan& base = {});

} // namespace velmar::sorvik::tools::pad
