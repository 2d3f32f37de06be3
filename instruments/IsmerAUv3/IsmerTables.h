// The constant tables of the Ismer voice: the noise filter's cutoffs, the modulation
// speed curves A and B, and the attack coefficients of the envelopes.
#pragma once

#include <array>
#include <cstdint>

namespace velmar::sorvik::plugin::ismer {

using IsmerTable = std::array<int32_t, 128>;

// 2 sin(pi fc / 44,100) 2^30 for cutoffs from 82.4 Hz (0) to 21,096 Hz (127).
const IsmerTable& IsmerCutoffTable() noexcept;
// The rate curve of the modulation speed (2^(19.2 i / 127) - 1, scaled to 0..8,388,607).
const IsmerTable& IsmerSpeedTableA() noexcept;
// The envelope-time curve of the modulation speed (2^(3 i / 32) - 1, scaled the same way).
const IsmerTable& IsmerSpeedTableB() noexcept;
// Attack coefficients in Q24, from 16,777,215 (instant) down to 50.
const IsmerTable& IsmerAttackTable() noexcept;

} // namespace velmar::sorvik::plugin::ismer
