#pragma once

// Names and groups of settings the factory programs of the PCM synthesizers share (a
// sample voice without filter, the four-row edit slots, virtual patches 5 and 6 for the
// LFO's tremolo and vibrato). A generator brings them in with `using namespace`.

#include <vector>

#include "EffectMenus.h"
#include "FamilyProgramRows.h"
#include "FamilyResources.h"

namespace velmar::sorvik::tools::pcm_synth {

using enum FamilyRow;
using enum edit_slot::Effect;

// Program rows the family's list does not name.
enum Row : int {
    kFineTune = 0,
    kTranspose = 18,
    kArpRangeRow = 60,
    kArpModeRow = 61,
    kPatch5Src = 68,
    kPatch6Src = 69,
    kPatch5Dest = 76,
    kPatch6Dest = 77,
    kPatch5Int = 84,
    kPatch6Int = 85,
    kMasterVolume = 96,
    kLevelCurve = 103,
    kPitchBendRow = 105,
    kWheelRow = 106,
    kDamperRow = 108,
};
// Effect slots: type (slot id), switch, two edit values (0..127).
enum Fx : int {
    kFx1Type = 109,
    kFx1On = 110,
    kFx1A = 111,
    kFx1B = 112,
    kFx2Type = 113,
    kFx2On = 114,
    kFx2A = 115,
    kFx2B = 116,
};
enum : int { kUnison = 1, kPoly = 3 };
// Patch sources and destinations ("VPatch n Source" / "Dest" choices).
enum : int { kSrcVelocity = 1, kSrcModWheel = 8, kSrcLfo1 = 88, kSrcLfo2 = 124, kSrcLfo1Wheel = 96 };
enum : int { kToPitch = 1, kToLevel = 7, kToAmpDecay = 27, kToLfo1Speed = 31 };

// Effect slot s (1 or 2) with a type and its two edit values; a bypassed slot is off.
inline std::vector<Setting> fx(int slot, int type, float a, float b) {
    const int base = slot == 1 ? kFx1Type : kFx2Type;
    return {{base, float(type)}, {base + 1, type == kBypass ? 0.0f : 1.0f}, {base + 2, a}, {base + 3, b}};
}

// The amplifier envelope in the rows' 0..10 units.
inline std::vector<Setting> amp(float a, float d, float s, float r) {
    return {{kAmpA, a}, {kAmpD, d}, {kAmpS, s}, {kAmpR, r}};
}

// LFO 1 on the level (tremolo, patch 5) and on the pitch (vibrato, patch 6), at a speed
// (0..10).
inline std::vector<Setting> tremolo(float speed, float depth) {
    return {{kMg1Freq, speed}, {kPatch5Src, kSrcLfo1}, {kPatch5Dest, kToLevel}, {kPatch5Int, depth}};
}
inline std::vector<Setting> vibrato(float speed, float depth) {
    return {{kMg1Freq, speed}, {kPatch6Src, kSrcLfo1}, {kPatch6Dest, kToPitch}, {kPatch6Int, depth}};
}

} // namespace velmar::sorvik::tools::pcm_synth
