#pragma once

// The drive types 21 (overdrive, CQ9fxOVDDsp) and 22 (distortion, CQ9fxDST2Dsp): the two
// input channels summed and driven into a polynomial soft-clipping curve, equalised and
// spread to stereo with two short fixed delays. CQ9fxDriveDsp holds what both share;
// the families differ in the curve's order, the equaliser (the distortion has the low
// shelf only), where the wet level acts and the dry/wet law.

#include <cstdint>

#include "fx/CQ9fxFamilyDsp.h"
#include "fx/CQ9fxModulation.h"

namespace velmar::q9app {

struct tagQ9fxDriveState {
    tagQ9fxShelfEQ eq; // the distortion's high stage stays the identity
    tagQ9fxShelfState eqState;
    uint32_t tap[2]; // left, right, samples
    uint32_t mask[2];
    float v, w;      // curve constants 0.999 and -0.999
    float direct;    // overdrive 0.966, distortion 0.5
    float tapGain[2];
    float drive, level;
    int32_t writeIndex;
    float fill; // scales what the delay lines take: 0 after a reset, gliding to 1
    int32_t zero0;
};

class CQ9fxDriveDsp : public CQ9fxFamilyDsp {
public:
    static constexpr int kRing = 512;

    CQ9fxDriveDsp(void* memory, long eventCapacity, const tagQ9fxParamSettings* settings,
                  const tagQ9fxDriveState& image, bool highShelf);

    void Reset() override;
    void OnFxChanged() override;

    // The curve of order 4 or 16 at a driven value A: sign(A) (v + w (1 + w |v A|)^order).
    static float Shape(float A, int order) noexcept;

protected:
    void ApplyStep(int id, int step, int sampleOffset) override;
    tagQ9fxDriveState* State() const noexcept { return reinterpret_cast<tagQ9fxDriveState*>(WorkArea()); }
    float* Ring() const noexcept { return reinterpret_cast<float*>(WorkArea() + sizeof(tagQ9fxDriveState)); }
    // The shaped and equalised sum through the ring: the direct signal and both taps.
    struct Spread {
        float direct, left, right;
    };
    template <int Order> Spread Drive(float driven) noexcept;

private:
    const tagQ9fxDriveState* m_pImage;
    bool m_bHighShelf; // the overdrive's parameter 26 sets a high shelf
};

static_assert(sizeof(tagQ9fxDriveState) + sizeof(float) * CQ9fxDriveDsp::kRing <= tagQ9fxDspRam::kWorkSize);

class CQ9fxOVDDsp : public CQ9fxDriveDsp {
public:
    CQ9fxOVDDsp(void* memory, long eventCapacity);
    void processReplacingCPP(float** in, float** out, long count, int channelIndex) override;
    static const tagQ9fxParamSettings sm_aParamSettings021[8];
};

class CQ9fxDST2Dsp : public CQ9fxDriveDsp {
public:
    CQ9fxDST2Dsp(void* memory, long eventCapacity);
    float GetParameterDefault(int id) override;
    void processReplacingCPP(float** in, float** out, long count, int channelIndex) override;
    static const tagQ9fxParamSettings sm_aParamSettings022[8];
};

class CQ9fx021Dsp final : public CQ9fxOVDDsp {
public:
    using CQ9fxOVDDsp::CQ9fxOVDDsp;
};

class CQ9fx022Dsp final : public CQ9fxDST2Dsp {
public:
    using CQ9fxDST2Dsp::CQ9fxDST2Dsp;
};

} // namespace velmar::q9app
