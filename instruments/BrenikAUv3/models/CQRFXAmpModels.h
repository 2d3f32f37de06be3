#pragma once

// The nineteen amp models: the amp engine with each model's voicing as data (parameter
// defaults, tone-stack components, fixed tone sections or bass knots) and its mapping of
// the TREBLE, MIDDLE, BASS and PRESENCE knobs. Table models follow BASS through a table of
// knots; component models compute the whole tone stack from their components.

#include <array>

#include "models/CQRFXAmpVst.h"

namespace velmar::tallock::amp {

// Everything a model brings beside the shared engine.
struct AmpModelData {
    const char* displayName;
    int32_t uniqueId;
    bool componentStack;
    bool schemeB;       // knots 0, 2, 4 ... 100 instead of 0, 16, 24 ... 100
    bool trebleSquared; // TREBLE weight w^2 instead of w
    bool middleSquared;
    bool presenceCut; // PRESENCE mix (1 - w)^2 instead of w^2
    ToneStackComponents components;
    float middleB0, middleA1, trebleB0, trebleA1; // the table models' fixed sections
    int32_t defaults[40];
    int32_t vxOutputMaximum;
};

// One knot of a bass table: the bass section's b0, a1 and a2.
struct BassKnot {
    float b0, a1, a2;
};

enum class AmpModel : int {
    Kestrum,
    Dorvath,
    Pallex,
    Rundel,
    Gorvane,
    Sablen,
    Caspel,
    Merrow,
    Tm28,
    Tm28Tb,
    Tm14,
    Tm14Tb,
    Lumira,
    Felwin,
    Brandel,
    Onyra,
    Crestal,
    Skarn,
    Trevax,
    Count
};

const AmpModelData& AmpModelDataOf(AmpModel model) noexcept;
// The knot positions of a scheme and the model's knot values (empty for component models).
std::span<const int> BassKnotPositions(bool schemeB) noexcept;
std::span<const BassKnot> BassTableOf(AmpModel model) noexcept;

class CQRFXAmpModelVst : public CQRFXAmpVst {
public:
    CQRFXAmpModelVst(audioMasterCallback audioMaster, AmpModel model);

    void SetParameterFromGui(int index, float value) override;
    void InitializeDspRam() override;
    void SetSampleRate(float rate) override;
    void UpdateBass(int offset);

    AmpModel Model() const noexcept { return model_; }

private:
    void SetUp();

    AmpModel model_;
    const AmpModelData& data_;
    std::array<CQRFXParamDesc, kParameters> table_;
};

// The model classes, each a model of the table above.
#define SORVIK_BRENIK_AMP_MODEL(Name)                                                                        \
    class CQRFXAmp##Name##Vst final : public CQRFXAmpModelVst {                                              \
    public:                                                                                                  \
        explicit CQRFXAmp##Name##Vst(audioMasterCallback audioMaster)                                        \
            : CQRFXAmpModelVst(audioMaster, AmpModel::Name) {}                                               \
    };
SORVIK_BRENIK_AMP_MODEL(Kestrum)
SORVIK_BRENIK_AMP_MODEL(Dorvath)
SORVIK_BRENIK_AMP_MODEL(Pallex)
SORVIK_BRENIK_AMP_MODEL(Rundel)
SORVIK_BRENIK_AMP_MODEL(Gorvane)
SORVIK_BRENIK_AMP_MODEL(Sablen)
SORVIK_BRENIK_AMP_MODEL(Caspel)
SORVIK_BRENIK_AMP_MODEL(Merrow)
SORVIK_BRENIK_AMP_MODEL(Tm28)
SORVIK_BRENIK_AMP_MODEL(Tm28Tb)
SORVIK_BRENIK_AMP_MODEL(Tm14)
SORVIK_BRENIK_AMP_MODEL(Tm14Tb)
SORVIK_BRENIK_AMP_MODEL(Lumira)
SORVIK_BRENIK_AMP_MODEL(Felwin)
SORVIK_BRENIK_AMP_MODEL(Brandel)
SORVIK_BRENIK_AMP_MODEL(Onyra)
SORVIK_BRENIK_AMP_MODEL(Crestal)
SORVIK_BRENIK_AMP_MODEL(Skarn)
SORVIK_BRENIK_AMP_MODEL(Trevax)
#undef SORVIK_BRENIK_AMP_MODEL

} // namespace velmar::tallock::amp
