#pragma once

// The effect types a program's slots select, by their index in the slot's menu, for the
// two kinds of slot the family's instruments have. A factory-program generator brings in
// the menu of its slots with `using enum`.

namespace velmar::sorvik::tools {

// The slots of four rows from flat 109 (type, switch, two edit values): 30 types.
namespace edit_slot {
enum Effect : int {
    kBypass = 0,
    kEnsemble = 3,
    kChorus = 4,
    kPhaser = 5,
    kTremolo = 6,
    kAutoPan = 7,
    kPump = 8,
    kSlicer = 9,
    kRingMod = 10,
    kGrainShift = 11,
    kShortDelay = 12,
    kBpmDelay = 13,
    kRoomReverb = 14,
    kHallReverb = 15,
    kGateReverb = 16,
    kCompressor = 17,
    kDistortion = 20,
    kTubeDrive = 21,
    kDecimator = 22,
    kTwoBandEq = 23,
    kCombFilter = 28,
    kTalkMod = 29,
};
} // namespace edit_slot

// The two slots of 17 rows from flat 109 and 126 (type, then the effect's parameters):
// 20 types.
namespace wide_slot {
enum Slot : int { kFx1Type = 109, kFx2Type = 126 };
enum Effect : int {
    kNoFx = 0,
    kReverb = 1,
    kBpmDelay = 2,
    kCompressor = 3,
    kFxHpf = 4,
    kFxBpf = 5,
    kFxLpf = 6,
    kGrain = 7,
    kGrain2 = 8,
    kDecimator = 9,
    kChorus = 10,
    kFlanger = 11,
    kPhaser = 12,
    kModDelay = 13,
    kRoom = 14,
    kTremolo = 15,
    kTwoBandEq = 16,
    kDrive = 17,
    kHall = 18,
    kStereoDist = 19,
};
} // namespace wide_slot

} // namespace velmar::sorvik::tools
