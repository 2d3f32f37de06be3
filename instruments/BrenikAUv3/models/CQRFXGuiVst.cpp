/*
 * Answers the parameter calls from a copied description table and the integers in gui_. Nothing
 * here writes gui_: SetParameter quantises and passes the result to SetParameterFromGui, whose
 * override must store it, or the getters keep returning the old value. Texts come from the model's
 * FormatValue, with the label added where wanted.
 */
#include "models/CQRFXGuiVst.h"

#include "plugin/CParameter.h"

namespace velmar::tallock {

CQRFXGuiVst::CQRFXGuiVst(audioMasterCallback audioMaster, std::span<const CQRFXParamDesc> descriptions,
                         int group0)
    : CQRFXVst(audioMaster), group0_(group0) {
    CopyDescriptions(descriptions);
}

// Rows beyond kMaxParameters are dropped, and count_ then bounds every index check.
void CQRFXGuiVst::CopyDescriptions(std::span<const CQRFXParamDesc> descriptions) noexcept {
    count_ = int(descriptions.size() < size_t(kMaxParameters) ? descriptions.size() : size_t(kMaxParameters));
    for (int i = 0; i < count_; ++i)
        desc_[i] = descriptions[size_t(i)];
}

// The sample offset is ignored, so a change is not placed within the block.
void CQRFXGuiVst::SetParameter(int index, float value, int) {
    if (!InRange(index))
        return;
    SetParameterFromGui(index, float(CParameter::QuantizeToInt(value, desc_[index].steps, MinimumOf(index))));
}

float CQRFXGuiVst::GetParameter(int index) {
    if (!InRange(index))
        return 0.0f;
    return CParameter::RegulateFromInt(gui_[index], desc_[index].steps, MinimumOf(index));
}

// An index out of range leaves out untouched, so callers should preset it.
void CQRFXGuiVst::GetParameterFromGui(int index, float* out) {
    if (InRange(index))
        *out = float(gui_[index]);
}

void CQRFXGuiVst::GetParameterDescription(int index, int field, void* out) {
    if (InRange(index))
        CopyDescriptionField(desc_[index], field, out);
}

void CQRFXGuiVst::GetNumParameters(int group, int* out) {
    if (group == 0)
        *out = group0_;
    if (group == 1)
        *out = count_;
}

std::string CQRFXGuiVst::GetParameterString(int index) {
    if (!InRange(index))
        return {};
    return FormatValue(index, gui_[index]) + desc_[index].label;
}

// Formats a value without storing it; the fraction is cut off first.
std::string CQRFXGuiVst::GetParameterValueString(int index, float value) {
    if (!InRange(index))
        return {};
    return FormatValue(index, int(value)) + desc_[index].label;
}

std::string CQRFXGuiVst::GetParameterLabel(int index) {
    return InRange(index) ? std::string(desc_[index].label) : std::string();
}

std::string CQRFXGuiVst::GetParameterDisplay(int index) {
    return InRange(index) ? FormatValue(index, gui_[index]) : std::string();
}

std::string CQRFXGuiVst::GetParameterName(int index) {
    return InRange(index) ? std::string(desc_[index].name) : std::string();
}

} // namespace velmar::tallock
