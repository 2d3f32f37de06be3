#pragma once

// The Varnel tone generator: 128 voices of four VCOs played from band-limited wavetables
// whose pitch moves continuously, with noise, six filter types and a soft-clipping output
// stage. Voices are held in 32 groups of four lanes; the per-sample kernels below run over
// the groups in use.

#include "VarnelAUv3/VarnelTables.h"
#include "VarnelAUv3/VarnelVoice.h"

#include <array>
#include <memory>

namespace velmar::quenrel {

class VASmoothPitchTG {
public:
    enum VcfType { LPF12 = 0, LPF24, HPF, BPF, SR4, VQ40 };
    using OscKernel = void (VASmoothPitchTG::*)(int groups, VOICE_PARAM* const* voices) noexcept;

    VASmoothPitchTG();
    ~VASmoothPitchTG();
    VASmoothPitchTG(const VASmoothPitchTG&) = delete;
    VASmoothPitchTG& operator=(const VASmoothPitchTG&) = delete;

    // Selects the rate's tables, building them on first use (never on the render thread).
    void SetSampleRate(float sampleRate);
    const VarnelRateTables& Tables() const noexcept { return *tables_; }

    // Oscillator kernels, one sample for every active lane of the first `groups` groups;
    // each writes the voice's oscillator mix. Every mode plays the wavetables.
    void Vco(int groups, VOICE_PARAM* const* voices) noexcept;
    void VcoXModDouble(int groups, VOICE_PARAM* const* voices) noexcept;
    void VcoSyncXModDouble(int groups, VOICE_PARAM* const* voices) noexcept;
    void VcoSyncDouble(int groups, VOICE_PARAM* const* voices) noexcept;
    void VcoXModSingle(int groups, VOICE_PARAM* const* voices) noexcept;
    void VcoSyncXModSingle(int groups, VOICE_PARAM* const* voices) noexcept;
    void VcoSyncSingle(int groups, VOICE_PARAM* const* voices) noexcept;
    void VcoVPMDouble(int groups, VOICE_PARAM* const* voices) noexcept;

    // Voice kernel: ramps, noise, drive, the selected filter, amp and pan; sums all active
    // voices into one stereo sample.
    void TG(int groups, VOICE_PARAM* const* voices, float& left, float& right) noexcept;

    // Block output stage: gain ramp from `gain` by `gainStep` per frame and the soft clip.
    static void PostProcessReplacingCPP(const float* const* in, float* const* out, int frames, float gain,
                                        float gainStep) noexcept;
    static float SoftClip(float y) noexcept;

    // The oscillator kernel of mode 0..8 (the table's entries 0..8).
    static OscKernel OscillatorKernel(int mode) noexcept;

    int vcfType = LPF12;

    VOICE_PARAM* const* Groups() noexcept { return groups_.data(); }

private:
    std::shared_ptr<const VarnelRateTables> tables_;
    std::array<VOICE_PARAM*, kVoiceGroups> groups_{};
};

} // namespace velmar::quenrel
