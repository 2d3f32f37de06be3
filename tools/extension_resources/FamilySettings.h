#pragma once

// Groups of row settings the family's factory programs are written in, joined with +:
// filter, envelopes, effect slots, voice modes, levels and matrix rows.

#include <vector>

#include "FamilyProgramRows.h"
#include "FamilyResources.h"

namespace velmar::sorvik::tools::family_settings {

using Settings = std::vector<Setting>;

// Effect slot rows (slot 2's follow slot 1's in the same order).
enum Fx : int { kFx1Type = 109, kFx1Switch = 110, kFx1Edit1 = 111, kFx1Edit2 = 112, kFx2Type = 113 };
// The voice assign choice mono() sets.
enum : int { kAssignUnison = 1 };

inline Settings operator+(Settings a, const Settings& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

inline Settings filter(int type, float cutoff, float resonance = 0, float envelope = 0, float keyTrack = 0) {
    return {{kFilterType, float(type)},
            {kCutoff, cutoff},
            {kResonance, resonance},
            {kEgInt, envelope},
            {kKbdTrack, keyTrack}};
}
inline Settings filterEnv(float a, float d, float s, float r) {
    return {{kFilterA, a}, {kFilterD, d}, {kFilterS, s}, {kFilterR, r}};
}
inline Settings amp(float a, float d, float s, float r) {
    return {{kAmpA, a}, {kAmpD, d}, {kAmpS, s}, {kAmpR, r}};
}
// An effect in a slot is stored switched on.
inline Settings fx(int slot, int type, float edit1, float edit2) {
    const int base = slot == 1 ? kFx1Type : kFx2Type;
    return {{base, float(type)},
            {base + kFx1Switch - kFx1Type, 1},
            {base + kFx1Edit1 - kFx1Type, edit1},
            {base + kFx1Edit2 - kFx1Type, edit2}};
}
// Mono voice modes: legato (one envelope across tied notes) or retriggered.
inline Settings mono(bool legato, float glide = 0) {
    return {{kKeyAssign, kAssignUnison}, {kTrigger, legato ? 1.0f : 0.0f}, {kPortamento, glide}};
}
inline Settings unison(int voices, int total, float detune, float spread) {
    return {{kTotalVoices, float(total)},
            {kUnisonVoices, float(voices)},
            {kUnisonDetune, detune},
            {kUnisonSpread, spread}};
}
// The program's output volume (0..10) and oscillator gain (0..10, the mix into the
// filter).
inline Settings level(float volume, float oscillatorGain = 0) {
    return {{kVolume, volume}, {kVcoGain, oscillatorGain}};
}
inline Settings matrix(int row, int source, int destination, float intensity) {
    return {{kPatchSrcA + row, float(source)},
            {kPatchDestA + row, float(destination)},
            {kPatchIntA + row, intensity}};
}

} // namespace velmar::sorvik::tools::family_settings
