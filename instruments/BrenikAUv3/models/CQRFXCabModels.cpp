/*
 * Holds the data of the cabinet models and turns it into what the shared cabinet engine needs: an
 * image, a parameter table and a 20-tap response. Three responses are written out as constants;
 * the others are computed by DrawResponse from a peak position, a peak value and a tap sum. All of
 * them are built together on first use and then shared by every instance. The constructor fills
 * the parameter table and hands the three pieces to SetUpModel, and InitializeDspRam hands them
 * over again. Tables are indexed by the CabModel value, so their order must follow the enum.
 */
#include "models/CQRFXCabModels.h"

#include <cmath>

namespace velmar::tallock::cabinet {

namespace {

// Name, id, image (tap delays, tap gains, input gain), HPF minimum, Q maximum, defaults
// (HPF, then frequency / gain / Q of the low band and bands 1-3), peak tap, peak, tap sum.
const CabModelData kModels[int(CabModel::Count)] = {
    {"CAB PIMLOW",
     FourCC("CPML"),
     {31, 1, 0.24243167f, 0.0f, 0.009765626f},
     10,
     10.0f,
     {60, 90, 5.1f, 1.1f, 190, 1.5f, 0.5f, 3219, 1, 0.3f, 12000, 0, 0.6f},
     3,
     1.0f,
     3.8114f},
    {"CAB FELWIN",
     FourCC("CFLW"),
     {35, 0, 0.18212892f, 0.0f, 0.02212322f},
     10,
     10.0f,
     {120, 73, 9, 2.1f, 12000, -6.6f, 0.3f, 1000, 0, 0.1f, 1000, 0, 0.1f},
     2,
     1.0f,
     1.9366f},
    {"CAB MERROW",
     FourCC("CMRW"),
     {42, 0, 0.16665651f, 0.0f, 0.023193361f},
     10,
     10.0f,
     {80, 86, 9, 2, 270, 5.5f, 2.5f, 2400, 5, 4, 3000, 5, 2.5f},
     4,
     0.3984784f,
     2.4584f},
    {"CAB CORVELL",
     FourCC("CCRV"),
     {0, 0, 0.0f, 0.0f, 0.02212322f},
     10,
     10.0f,
     {200, 100, 8, 2, 2223, -11.6f, 8, 1861, 5, 2.8f, 12000, -6.6f, 0.3f},
     2,
     1.0f,
     3.3193f},
    {"CAB ONYRA",
     FourCC("CONY"),
     {32, 0, 0.0f, 0.0f, 0.028f},
     10,
     20.0f,
     {80, 90, 6, 0.7f, 680, 0.5f, 15, 2400, 5, 4, 5000, 3, 4},
     5,
     0.40684208f,
     2.2009f},
    {"CAB QEL TM14",
     FourCC("CT14"),
     {31, 0, -0.2575684f, 0.0f, 0.01809931f},
     10,
     10.0f,
     {80, 94, 8, 1.4f, 12000, -6.6f, 0.3f, 1000, 0, 0.1f, 1000, 0, 0.1f},
     2,
     1.0f,
     2.6936f},
    {"CAB QEL TM28",
     FourCC("CT28"),
     {48, 0, 0.0f, 0.0f, 0.022727968f},
     10,
     20.0f,
     {100, 160, 8, 0.7f, 3900, 4, 5, 1180, 6, 18, 780, 4, 9},
     3,
     0.42282757f,
     2.4805f},
    {"CAB TD110ZRQ",
     FourCC("CTDZ"),
     {32, 25, 0.15151979f, -0.16665651f, 0.013458254f},
     10,
     10.0f,
     {248, 154, 9, 1.8f, 322, 3.6f, 0.8f, 2947, -2.2f, 3, 1046, -5, 2},
     3,
     1.0f,
     3.8459f},
    {"CAB QEL TD408",
     FourCC("CT48"),
     {32, 25, -0.33331302f, 0.045440678f, 0.022845747f},
     10,
     10.0f,
     {90, 140, 12, 2.5f, 2313, 2.5f, 1.6f, 1136, -5.1f, 3, 12000, -9, 0.4f},
     2,
     1.0f,
     1.8693f},
    {"CAB NORVAST",
     FourCC("CNRV"),
     {48, 69, -0.21212772f, 0.19696048f, 0.018f},
     80,
     20.0f,
     {80, 120, 12, 1.3f, 680, 5.5f, 15, 2400, 12, 6, 5000, 3, 4},
     4,
     0.38151398f,
     2.4701f},
    {"CAB WEXMOOR",
     FourCC("CWXM"),
     {27, 0, 0.2727051f, 0.0f, 0.023f},
     10,
     10.0f,
     {90, 120, 6, 2, 1432, -5.1f, 2.7f, 925, 5.1f, 2.9f, 11580, -8, 0.4f},
     2,
     1.0f,
     2.4028f},
    {"CAB QUELBIN",
     FourCC("CQLB"),
     {47, 12, 0.0f, 0.0f, 0.028f},
     10,
     20.0f,
     {100, 160, 8, 0.9f, 650, 4, 18, 2500, 3, 3, 5000, 0, 0.4f},
     4,
     0.34348455f,
     1.8206f},
};

// These taps are used as they stand, but they agree with the model's row in kModels: the peak is
// 1.0 at tap 3 and the sum is about 3.8114. CabModelDataOf exposes that row, so a change here
// needs the same change there.
constexpr float kPimlowTaps[20] = {0.1142416f,  0.4533176f,  0.8576635f,  1.0f,          0.7481766f,
                                   0.2831435f,  -0.1216848f, -0.3216952f, -0.3190101f,   -0.1797379f,
                                   0.01405288f, 0.1769789f,  0.2672504f,  0.2754673f,    0.225389f,
                                   0.1680312f,  0.1153838f,  0.05434423f, 0.0035816745f, -0.003476925f};
constexpr float kMerrowTaps[20] = {0.046233777f,  0.14275016f,  0.25880745f,   0.3522267f,   0.3984784f,
                                   0.3929308f,    0.340117f,    0.253149f,     0.15561707f,  0.06344634f,
                                   -0.007839618f, -0.04456774f, -0.044613335f, -0.01854399f, 0.010621848f,
                                   0.030477805f,  0.038431223f, 0.037390087f,  0.031202642f, 0.022058383f};
constexpr float kQelTd408Taps[20] = {0.2666456f,  0.7539372f,  1.0f,         0.8778466f,  0.5294925f,
                                     0.03242537f, -0.4846411f, -0.7786139f,  -0.6822029f, -0.2830812f,
                                     0.1631209f,  0.4211498f,  0.3838552f,   0.1025586f,  -0.1389179f,
                                     -0.2293957f, -0.2034184f, -0.03303109f, 0.11697353f, 0.05464195f};

constexpr double kPi = 3.141592653589793;

// A speaker-like response with a given peak tap, peak value and tap sum: a raised-sine rise
// to the peak, then a ringing that decays as exp(-j / tau) * cos(omega * j). The ringing is
// as fast as the sum allows (omega from 0.7 rad per sample down), tau is found by bisection
// so the sum is met, and the last tap takes the rounding rest so the float sum is exact.
void DrawResponse(int peak, float peakValue, float sum, float* taps) {
    // Fills out with the 20 taps for one omega and tau and returns their sum, the quantity the
    // search below steers.
    const auto shape = [&](double omega, double tau, double* out) {
        double total = 0.0;
        for (int i = 0; i < 20; ++i) {
            double v;
            if (i < peak) {
                // With peak = 2 the rise is sin² of 30 and 60 degrees, giving 0.25 and 0.75 of the
                // peak. Dividing by peak + 1 keeps the first tap above zero and leaves full height
                // to the peak tap.
                const double s = std::sin(double(i + 1) / double(peak + 1) * kPi / 2.0);
                v = peakValue * s * s;
            } else {
                // At the peak j is 0, so both the decay and the cosine are 1 and the tap equals
                // peakValue for any omega and tau.
                const int j = i - peak;
                v = peakValue * std::exp(-double(j) / tau) * std::cos(omega * j);
            }
            out[i] = v;
            total += v;
        }
        return total;
    };
    // Stays all zero if no omega is accepted; the output is then the peak tap alone, with the
    // remainder of the sum in the last tap.
    double best[20] = {};
    for (double omega = 0.7; omega >= 0.0; omega -= 0.02) {
        // At tau = 0.2 the first tap after the peak is already down by exp(-5), so the sum is
        // little more than the rise and the peak.
        double lo = 0.2, hi = 0.2, v[20];
        // Widen tau until the sum passes the target, then bisect.
        double fLo = shape(omega, lo, v) - sum;
        double fHi = fLo;
        // Compares signs because the sum may have to move either way: CAB FELWIN starts near 2.005
        // and must come down to 1.9366, while a larger target has to be reached from below.
        while (hi < 400.0 && (fHi < 0.0) == (fLo < 0.0)) {
            hi *= 1.1;
            fHi = shape(omega, hi, v) - sum;
        }
        // No tau up to the limit meets the sum at this omega, so a slower ringing is tried.
        if ((fHi < 0.0) == (fLo < 0.0))
            continue;
        // The previous step still had the starting sign, so the first crossing lies between hi /
        // 1.1 and hi. fLo has to be recomputed for the new lo, as the bisection compares against
        // its sign.
        lo = hi / 1.1;
        fLo = shape(omega, lo, v) - sum;
        // A fixed count ends the loop without a tolerance; 80 halvings shrink the bracket to the
        // limit of double precision.
        for (int it = 0; it < 80; ++it) {
            const double mid = 0.5 * (lo + hi);
            const double f = shape(omega, mid, v) - sum;
            if ((f < 0.0) == (fLo < 0.0)) {
                lo = mid;
                fLo = f;
            } else {
                hi = mid;
            }
        }
        shape(omega, 0.5 * (lo + hi), v);
        // Meeting the sum is not enough: each tap must stay above -0.79, an absolute bound not
        // scaled by peakValue, and no other tap may reach the peak. A failure moves on to the next
        // lower omega.
        bool ok = true;
        for (int i = 0; i < 20; ++i)
            ok = ok && v[i] > -0.79 && (i == peak || v[i] < peakValue);
        if (!ok)
            continue;
        for (int i = 0; i < 20; ++i)
            best[i] = v[i];
        break;
    }
    // Accumulates in float and in tap order, so the remainder includes the rounding of the stored
    // taps. The peak has to lie before tap 19, which is overwritten with that remainder; the rows
    // above use peaks from 2 to 5.
    float total = 0.0f;
    for (int i = 0; i < 20; ++i) {
        taps[i] = i == peak ? peakValue : float(best[i]);
        if (i < 19)
            total += taps[i];
    }
    taps[19] = sum - total;
}

// One response per model, with written taps taking precedence over drawn ones.
struct Responses {
    float taps[int(CabModel::Count)][20] = {};
    Responses() {
        for (int m = 0; m < int(CabModel::Count); ++m) {
            const float* written = nullptr;
            if (CabModel(m) == CabModel::Pimlow)
                written = kPimlowTaps;
            if (CabModel(m) == CabModel::Merrow)
                written = kMerrowTaps;
            if (CabModel(m) == CabModel::QelTd408)
                written = kQelTd408Taps;
            if (written) {
                for (int i = 0; i < 20; ++i)
                    taps[m][i] = written[i];
                continue;
            }
            const CabModelData& d = kModels[m];
            DrawResponse(d.peakTap, d.peakValue, d.tapSum, taps[m]);
        }
    }
};

// The local static runs the searches once, on the first call, and initialization is thread-safe.
// Pointers into it stay valid for the rest of the program, so callers need not copy the taps.
const Responses& AllResponses() {
    static const Responses responses;
    return responses;
}

struct Row {
    int32_t kind;
    const char* name;
    const char* label;
};
// The order is shared with CabModelData::defaults and with the role calculation in the
// constructor: HPF first, then frequency, gain and Q for each of four bands. Moving a row means
// changing all three.
constexpr Row kRows[CQRFXCabVst::kParameters] = {
    {8, "HPF", "Hz"},         {8, "PstLowEqFc", "Hz"},  {13, "PstLowEqGain", "dB"}, {0, "PstLowEqQ", ""},
    {8, "PstEq1Fc", "Hz"},    {13, "PstEq1Gain", "dB"}, {0, "PstEq1Q", ""},         {8, "PstEq2Fc", "Hz"},
    {13, "PstEq2Gain", "dB"}, {0, "PstEq2Q", ""},       {8, "PstEq3Fc", "Hz"},      {13, "PstEq3Gain", "dB"},
    {0, "PstEq3Q", ""}};

} // namespace

// The index is not checked, so model must be below CabModel::Count; the same holds for
// CabinetResponse.
const CabModelData& CabModelDataOf(CabModel model) noexcept {
    return kModels[int(model)];
}

const float* CabinetResponse(CabModel model) noexcept {
    return AllResponses().taps[int(model)];
}

CQRFXCabModelVst::CQRFXCabModelVst(audioMasterCallback audioMaster, CabModel model)
    : CQRFXCabVst(audioMaster), model_(model) {
    const CabModelData& data = kModels[int(model)];
    for (int i = 0; i < kParameters; ++i) {
        CQRFXParamDesc& d = table_[size_t(i)];
        // Resetting the entry first clears the text fields, so the copies below, limited to one
        // character less than the field, keep a terminating zero.
        d = CQRFXParamDesc{};
        d.kind = kRows[i].kind;
        std::strncpy(d.name, kRows[i].name, sizeof d.name - 1);
        std::strncpy(d.label, kRows[i].label, sizeof d.label - 1);
        // Index 4 gives 1 + 3 % 3 = 1, a frequency, and index 12 gives 1 + 11 % 3 = 3, a Q.
        const int role = i == 0 ? 0 : 1 + (i - 1) % 3; // 0 HPF, 1 frequency, 2 gain, 3 Q
        switch (role) {
        case 0:
            d.minimum = float(data.hpfMinimum);
            d.maximum = 2000.0f;
            // Counts both ends of the range in 1 Hz steps: a minimum of 10 gives 1991 values, a
            // minimum of 80 gives 1921.
            d.steps = 2000 - data.hpfMinimum + 1;
            d.scale = 1.0f;
            break;
        case 1:
            d.minimum = 100.0f;
            d.maximum = 15000.0f;
            d.steps = 14901;
            d.scale = 1.0f;
            break;
        case 2:
            d.minimum = -18.0f;
            d.maximum = 18.0f;
            d.steps = 370;
            d.scale = 0.1f;
            break;
        default:
            d.minimum = 0.3f;
            d.maximum = data.qMaximum;
            d.steps = 98;
            d.scale = 0.1f;
            break;
        }
        d.defaultValue = data.defaults[i];
    }
    setUniqueID(data.uniqueId);
    SetDisplayName(data.displayName);
    // Must follow the loop, since it passes on the finished table_.
    SetUpModel(data.image, table_, CabinetResponse(model));
}

// Runs the common initialization first, then applies the model named by model_ on top, and sets
// the initialized flag last. The response comes from the shared set, so no search is repeated
// here.
void CQRFXCabModelVst::InitializeDspRam() {
    InitializeCommonRam();
    InitializeCabCommonRam();
    SetUpModel(kModels[int(model_)].image, table_, CabinetResponse(model_));
    SetDspRamInitialized(true);
}

} // namespace velmar::tallock::cabinet
