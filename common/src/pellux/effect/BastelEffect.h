// The base of the keyboard effects: stereo 32-bit floats at 44,100 Hz processed in place,
// integer parameters 0..127 by id, and a reset of the effect's running state.
#pragma once

namespace velmar::pellux::effect {

class BastelEffect {
public:
    virtual ~BastelEffect() = default;

    // Processes `frames` frames of the two channels in place.
    virtual void Process(float** stereo, unsigned frames) noexcept = 0;
    // Sets parameter `id` to `value` and returns the value taken (0 for an unknown id).
    virtual int SetParameter(int id, int value) noexcept = 0;
    // Clears the running state.
    virtual void Reset() noexcept = 0;
};

} // namespace velmar::pellux::effect
