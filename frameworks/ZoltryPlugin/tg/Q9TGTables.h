#pragma once

// The tone generator's constant tables: envelope and MG rates, intensities, the velocity
// curve, the oscillator-2 start delay, the MG sine, value conversions, the pure scales and
// the sixteen interpolation kernels. Tables given only by some rows are filled between
// them on a log scale (monotone, as times and rates are heard); built once.

#include <cstdint>

namespace velmar::q9app {

struct Q9TGTables {
    uint16_t egAttack[256];   // wEgAttackTBL: phase increments per control step, 0 instant
    uint16_t egDecay[256];    // wEgDecayTBL
    uint16_t mgSpeed[100];    // wMgSpeedTBL
    uint16_t mgDelay[100];    // wMgDelayTBL: fade rates
    uint16_t pitchMgInt[100]; // wPitchMgIntTBL
    uint16_t vdaMgInt[100];   // wVdaMgIntTBL
    uint16_t velocity[256];   // wVelocityTBL
    uint16_t delayStart[100]; // wDelayStartTBL, units of 41.25 samples
    int8_t mgSine[1025];      // cMgSineTBL
    float convert[199];       // fConvertTBL: v / 99 for v = -99..99
    int8_t c99to128[200];     // v = -100..99
    int8_t c50to128[101];     // v = -50..50
    int16_t fir[16][5][8];    // TG92FIRCoefTBL
    float firFloat[16][5][8]; // the same coefficients as floats, for the interpolator

    static const Q9TGTables& Get() noexcept;
};

inline constexpr int kMajorScale[12] = {0, -30, 4, 15, -14, -2, -32, 2, -28, -16, 17, -12};
inline constexpr int kMinorScale[12] = {0, 33, 4, 16, -14, -2, 31, 2, 14, -16, 18, -12};

} // namespace velmar::q9app
