#pragma once

// The parameter protocol of the models whose parameters are integer GUI values: quantise a
// normalised value with its description's steps and minimum, keep the GUI value, and answer
// names, labels, descriptions and texts from a table of descriptions.

#include <span>

#include "models/CQRFXVst.h"

namespace velmar::tallock {

class CQRFXGuiVst : public CQRFXVst {
public:
    static constexpr int kMaxParameters = 40;

    // descriptions: the model's table, copied; group0: the count of group 0.
    CQRFXGuiVst(audioMasterCallback audioMaster, std::span<const CQRFXParamDesc> descriptions, int group0);

    void SetParameter(int index, float value, int sampleOffset) override;
    float GetParameter(int index) override;
    void GetParameterFromGui(int index, float* out) override;
    void GetParameterDescription(int index, int field, void* out) override;
    void GetNumParameters(int group, int* out) override;
    std::string GetParameterString(int index) override;
    std::string GetParameterValueString(int index, float value) override;
    std::string GetParameterLabel(int index) override;
    std::string GetParameterDisplay(int index) override;
    std::string GetParameterName(int index) override;
    int32_t GetVersion() override { return kVersion; }

    int GuiValue(int index) const noexcept { return InRange(index) ? gui_[index] : 0; }

protected:
    bool InRange(int index) const noexcept { return index >= 0 && index < count_; }
    // The value text of a GUI value, without the label.
    virtual std::string FormatValue(int index, int value) = 0;
    // Copies the table again (InitializeDspRam).
    void CopyDescriptions(std::span<const CQRFXParamDesc> descriptions) noexcept;
    int MinimumOf(int index) const noexcept { return int(desc_[index].minimum); }

    CQRFXParamDesc desc_[kMaxParameters] = {};
    int32_t gui_[kMaxParameters] = {};
    int count_ = 0;
    int group0_ = 0;
};

} // namespace velmar::tallock
