#pragma once

// The rotary speaker behind effect type 25: the summed input split by a crossover into a
// horn and a drum band, each through its own delay line whose tap the rotor's LFO sweeps
// (Doppler); the horn also gets amplitude modulation and an LFO-gated resonance. Both
// rotors ramp gradually between slow and fast, and ten taps on a stereo line place the
// two bands in the stereo field.

#include <cstdint>

#include "fx/CQ9fxModulation.h"

namespace velmar::q9app {

// One rotor: every period samples its increment moves one step toward the target.
struct tagQ9fxRotor {
    int32_t counter;
    int32_t period;
    uint32_t phase;
    uint32_t current;
};

// What the depth parameter sets, in one vector.
struct tagQ9fx025Depth {
    float resonance;   // 0.999 x depth
    float modulation;  // 0.9992 x depth: the horn's amplitude modulation
    float hornDoppler; // 48 x depth samples
    float drumDoppler; // 40.96 x depth samples
};

struct tagQ9fx025State {
    float x1, k1, j1; // previous mono input, high band and low band
    float hornOut;    // the horn's previous output
    tagQ9fx025Depth depth;
    tagQ9fxRotor horn, drum;
    uint32_t target[4]; // horn and drum target increments
    float scale;
    int32_t hornWrite, drumWrite, reflectWrite;
};
static_assert(sizeof(tagQ9fx025State) % 16 == 0);

class CQ9fx025Dsp final : public CQ9fxModulationDsp {
public:
    static constexpr int kRing = 1024;
    static constexpr int kHornPeriod = 162;
    static constexpr int kDrumPeriod = 1219;
    static constexpr uint32_t kDrumSlow = 25;
    static constexpr uint32_t kDrumFast = 256;

    CQ9fx025Dsp(void* memory, long eventCapacity);

    void Reset() override;
    void SetRam(tagQ9fxDspRam* ram) override;
    void processReplacingCPP(float** in, float** out, long count, int channelIndex) override;

    // Horn increments, row 0 slow and row 1 fast, column = speed column + 10.
    static const int32_t sm_aiHornSpeedTable025[42];
    static const tagQ9fxParamSettings* Settings() noexcept;
    static uint32_t HornTarget(bool fast, int column) noexcept;

    tagQ9fx025State* State() const noexcept { return reinterpret_cast<tagQ9fx025State*>(WorkArea()); }
    int GetSpeedColumn() const noexcept { return m_iColumn; }
    bool IsFast() const noexcept { return m_iFast != 0; }

protected:
    void ApplyStep(int id, int step, int sampleOffset) override;
    void InitState() noexcept override;

private:
    float* HornRing() const noexcept { return reinterpret_cast<float*>(WorkArea() + sizeof(tagQ9fx025State)); }
    float* DrumRing() const noexcept { return HornRing() + kRing; }
    float* ReflectRing() const noexcept { return DrumRing() + kRing; } // stereo frames: horn, drum
    void PostTargets(int sampleOffset) noexcept;

    int m_iColumn;
    int m_iFast;
    tagQ9fxLineFill m_Fill;
};

static_assert(sizeof(tagQ9fx025State) + sizeof(float) * 4 * CQ9fx025Dsp::kRing <= tagQ9fxDspRam::kWorkSize);

} // namespace velmar::q9app
