/*
 * Holds the out-of-line definition of the chord table interface's virtual destructor.
 */
#include "scale/ScaledChordSoundData.h"

namespace chord {

ScaledChordSoundData::~ScaledChordSoundData() = default;

} // namespace chord
