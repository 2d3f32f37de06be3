#pragma once

// The twelve speaker-cabinet models: the cabinet engine with each model's response taps,
// cabinet RAM image and parameter defaults. Nine models are given by the peak and sum of
// their response only; their taps are drawn at start-up (CabinetResponse below).

#include "models/CQRFXCabVst.h"

namespace velmar::tallock::cabinet {

enum class CabModel : int {
    Pimlow,
    Felwin,
    Merrow,
    Corvell,
    Onyra,
    QelTm14,
    QelTm28,
    Td110Zrq,
    QelTd408,
    Norvast,
    Wexmoor,
    Quelbin,
    Count
};

struct CabModelData {
    const char* displayName;
    int32_t uniqueId;
    CabImage image;
    int32_t hpfMinimum;
    float qMaximum;
    float defaults[CQRFXCabVst::kParameters];
    int peakTap;
    float peakValue;
    float tapSum;
};

const CabModelData& CabModelDataOf(CabModel model) noexcept;
// The model's 20 response taps.
const float* CabinetResponse(CabModel model) noexcept;

class CQRFXCabModelVst : public CQRFXCabVst {
public:
    CQRFXCabModelVst(audioMasterCallback audioMaster, CabModel model);

    void InitializeDspRam() override;
    void SetSampleRate(float rate) override { CQRFXVst::SetSampleRate(rate); }

    CabModel Model() const noexcept { return model_; }

private:
    CabModel model_;
    std::array<CQRFXParamDesc, kParameters> table_;
};

#define SORVIK_BRENIK_CAB_MODEL(Name)                                                                        \
    class CQRFXCab##Name##Vst final : public CQRFXCabModelVst {                                              \
    public:                                                                                                  \
        explicit CQRFXCab##Name##Vst(audioMasterCallback audioMaster)                                        \
            : CQRFXCabModelVst(audioMaster, CabModel::Name) {}                                               \
    };
SORVIK_BRENIK_CAB_MODEL(Pimlow)
SORVIK_BRENIK_CAB_MODEL(Felwin)
SORVIK_BRENIK_CAB_MODEL(Merrow)
SORVIK_BRENIK_CAB_MODEL(Corvell)
SORVIK_BRENIK_CAB_MODEL(Onyra)
SORVIK_BRENIK_CAB_MODEL(QelTm14)
SORVIK_BRENIK_CAB_MODEL(QelTm28)
SORVIK_BRENIK_CAB_MODEL(Td110Zrq)
SORVIK_BRENIK_CAB_MODEL(QelTd408)
SORVIK_BRENIK_CAB_MODEL(Norvast)
SORVIK_BRENIK_CAB_MODEL(Wexmoor)
SORVIK_BRENIK_CAB_MODEL(Quelbin)
#undef SORVIK_BRENIK_CAB_MODEL

} // namespace velmar::tallock::cabinet
