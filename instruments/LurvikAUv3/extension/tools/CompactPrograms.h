#pragma once

// Names the Lurvik, Pendro and Rillet factory programs share: program rows beyond the
// family's list, virtual-patch sources and destinations, filter types, waveforms and the
// effect slots' menu, and helpers that join settings and pick tempo-synced MG rates.

#include <vector>

#include "EffectMenus.h"
#include "FamilyProgramRows.h"
#include "FamilyResources.h"

namespace compact_resources {

using namespace velmar::sorvik::tools;

// Program rows the family's list does not name.
enum CompactRow : int {
    kPwmBipolar = 19,
    kFmBipolar = 40,
    kMg1KeySync = 45,
    kMg2BaseNote = 53,
    kKeyHold = 59,
    kArpLatch = 63,
    kPatch2Src = 65,
    kPatch3Src = 66,
    kPatch2Dest = 73,
    kPatch3Dest = 74,
    kPatch2Int = 81,
    kPatch3Int = 82,
    kMasterVolume = 96,
    kLevelCurve = 103,
};

// Effect types in the slots' menu, and the effect parameters after the type.
using enum velmar::sorvik::tools::wide_slot::Slot;
using enum velmar::sorvik::tools::wide_slot::Effect;

enum Waveform : int { kTriangle = 0, kSaw = 1, kPwm = 2, kPulse = 3 };
enum FilterType : int { kLpf12 = 0, kLpf24 = 1, kHpf = 2, kBpf = 3, kSr4 = 4, kVq40 = 5 };
enum KeyAssign : int { kChordMemory = 0, kUnison = 1, kOriginalPoly = 2, kPoly = 3 };
enum MgWave : int { kMgTriangle = 0, kMgSawDown = 1, kMgSawUp = 2, kMgSquare = 3, kMgSampleHold = 4 };

// "VPatch n Source" values.
enum PatchSource : int {
    kSrcVelocity = 1,
    kSrcKeyTrack = 3,
    kSrcModWheel = 8,
    kSrcVcfEg = 14,
    kSrcVcfEgBipolar = 28,
    kSrcVcaEg = 42,
    kSrcMg1 = 70,
    kSrcMg1Bipolar = 88,
    kSrcMg1TimesWheel = 96,
    kSrcMg2 = 106,
    kSrcMg2Bipolar = 124,
    kSrcNoise = 142,
};

// "VPatch n Dest" values.
enum PatchDest : int {
    kToPitch = 1,
    kToSlavePitch = 2,
    kToVco1Pitch = 3,
    kToVcoLevel = 7,
    kToVco1Level = 8,
    kToNoise = 12,
    kToPwWidth = 13,
    kToCutoff = 17,
    kToResonance = 18,
    kToVcaGain = 20,
    kToMg1Speed = 31,
    kToXMod = 33,
    kToFreqMod = 34,
    kToPan = 35,
};

inline std::vector<Setting> with(std::vector<Setting> settings, const std::vector<Setting>& more) {
    settings.insert(settings.end(), more.begin(), more.end());
    return settings;
}

// Effect parameters the factory programs give their effect types (after the type, which
// loads the type's defaults): the reverb wetter and longer, the equaliser a warm tilt.
inline std::vector<FactoryProgram> withEffectSettings(std::vector<FactoryProgram> programs) {
    for (FactoryProgram& program : programs) {
        std::vector<Setting> more;
        for (const Setting& s : program.settings) {
            if (s.flat != kFx1Type && s.flat != kFx2Type)
                continue;
            if (int(s.value) == kReverb)
                more.insert(more.end(), {{s.flat + 2, 0.7f}, {s.flat + 3, 0.8f}});
            else if (int(s.value) == kTwoBandEq)
                more.insert(more.end(), {{s.flat + 2, 0.75f}, {s.flat + 4, 0.3f}});
        }
        program.settings.insert(program.settings.end(), more.begin(), more.end());
    }
    return programs;
}

// The "MG n Frequency" (display units 0..10) whose rate macro lands on tempo-synced step
// `step` of ten: 1/1, 1/2, 1/3, 1/4, 1/6, 3/16, 1/8, 1/12, 1/16, 1/32.
inline float syncedRate(int step) {
    const float m = float(step) / 9.0f;
    return 10.0f * (1.0f - (m - 1.0f) * (m - 1.0f));
}

} // namespace compact_resources
