#pragma once

// What the sample-rate converter calls to have engine-rate audio rendered.

namespace SorvikiOS::AUv3 {

class CFsConvListener {
public:
    virtual ~CFsConvListener();

    // Renders `frames` engine-rate frames into both output channels; `inputs` holds the
    // resampled host input (silence when the host gives none).
    virtual void OnFsConvProcessReplacing(float** inputs, float** outputs, unsigned int frames) noexcept = 0;
};

} // namespace SorvikiOS::AUv3
