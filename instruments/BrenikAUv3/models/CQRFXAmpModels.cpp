#include "models/CQRFXAmpModels.h"

#include "plugin/CParameter.h"

namespace velmar::tallock::amp {

namespace {

// The forty rows every model shares; each model brings its defaults.
struct Row {
    int32_t kind;
    const char* name;
    const char* label;
    int32_t steps, minimum, maximum;
};
constexpr Row kRows[CQRFXAmpVst::kParameters] = {
    {0, "GAIN", "", 101, 0, 100},
    {0, "VX GAIN", "", 101, 0, 100},
    {0, "TREBLE", "", 101, 0, 100},
    {0, "MIDDLE", "", 101, 0, 100},
    {0, "BASS", "", 101, 0, 100},
    {0, "OUTPUT", "", 101, 0, 100},
    {0, "PRESENCE", "", 101, 0, 100},
    {2, "TONE POSITION", "", 2, 0, 1},
    {8, "HPF", "Hz", 1991, 10, 2000},
    {0, "GainShift", "", 10, 0, 9},
    {0, "BriteCap", "", 101, 0, 100},
    {8, "PreEq1Fc", "Hz", 19991, 10, 20000},
    {13, "PreEq1Gain", "dB", 361, -180, 180},
    {0, "PreEq1Q", "", 100, 1, 100},
    {8, "PreEq2Fc", "Hz", 19991, 10, 20000},
    {13, "PreEq2Gain", "dB", 361, -180, 180},
    {0, "PreEq2Q", "", 100, 1, 100},
    {13, "Trim", "dB", 601, -600, 0},
    {8, "PstLowEqFc", "Hz", 19991, 10, 20000},
    {13, "PstLowEqGain", "dB", 361, -180, 180},
    {0, "PstLowEqQ", "", 100, 1, 100},
    {8, "PstEq1Fc", "Hz", 19991, 10, 20000},
    {13, "PstEq1Gain", "dB", 361, -180, 180},
    {0, "PstEq1Q", "", 100, 1, 100},
    {8, "PstEq2Fc", "Hz", 19991, 10, 20000},
    {13, "PstEq2Gain", "dB", 361, -180, 180},
    {0, "PstEq2Q", "", 100, 1, 100},
    {8, "PstEq3Fc", "Hz", 19991, 10, 20000},
    {13, "PstEq3Gain", "dB", 361, -180, 180},
    {0, "PstEq3Q", "", 100, 1, 100},
    {8, "PresFc", "Hz", 11901, 100, 12000},
    {13, "PresGain", "dB", 781, -600, 180},
    {8, "PreHPF", "Hz", 991, 10, 1000},
    {2, "PowerCls", "", 2, 0, 1},
    {2, "PowerRes", "", 2, 0, 1},
    {2, "PowerNfb", "", 2, 0, 1},
    {0, "VxInputLevel", "", 101, 0, 100},
    {0, "VxOutputLevel", "", 101, 0, 150},
    {0, "VxShelvingHEQFc", "", 19991, 10, 20000},
    {0, "VxShelvingHEQGain", "dB", 361, -180, 180},
};

// Per model: name, id, component stack, scheme B, TREBLE squared, MIDDLE squared, PRESENCE as
// a cut; components C1, C2, R1, Rb, Cs, Rs, C3, Rt, Rm, Rl, Rtr; fixed middle b0, a1 and
// treble b0, a1; the forty defaults; the maximum of VxOutputLevel.
const AmpModelData kModels[int(AmpModel::Count)] = {
    {"KESTRUM",
     FourCC("AKST"),
     false,
     false,
     false,
     false,
     false,
     {2.2e-08f, 2.2e-08f, 33000.0f, 1000000.0f, 4.4e-08f, 33000.0f, 5e-10f, 200000.0f, 25000.0f, 1000000.0f,
      250000.0f},
     0.380173266f,
     0.984504402f,
     0.898557067f,
     0.797114134f,
     {50, 50,  50, 50, 50,   50,  50, 1,    120, 2,  66,   290, 0,  33, 1000, 0, 10, -50, 111,  20,
      7,  398, 80, 6,  2381, -40, 13, 8283, 30,  13, 1786, 90,  10, 1,  0,    1, 20, 61,  2282, 35},
     150},
    {"DORVATH",
     FourCC("ADRV"),
     false,
     false,
     false,
     false,
     false,
     {2.2e-08f, 2.2e-08f, 33000.0f, 1000000.0f, 4.4e-08f, 33000.0f, 4.7e-10f, 200000.0f, 25000.0f, 1000000.0f,
      250000.0f},
     0.380173266f,
     0.984504402f,
     0.892829955f,
     0.785659909f,
     {50, 50,  50, 50, 50,   50, 50, 1,    270, 3,  70,  844, 0,  26, 5631, 0, 46, -50, 100,  0,
      17, 647, 0,  32, 3571, 6,  12, 7650, 47,  14, 823, 70,  70, 1,  1,    1, 20, 115, 1373, -16},
     150},
    {"PALLEX",
     FourCC("APLX"),
     false,
     false,
     false,
     false,
     false,
     {2.2e-08f, 2.2e-08f, 33000.0f, 1000000.0f, 4.4e-08f, 33000.0f, 4.7e-10f, 180327.859f, 22000.0f,
      1000000.0f, 220000.0f},
     0.357568353f,
     0.984504402f,
     0.88262701f,
     0.76525408f,
     {50, 50,  50, 50, 50,   50, 50, 1,    212, 5,  81,   130, -11, 39, 5956, 0, 7,  -70, 100,  30,
      14, 893, 0,  10, 1786, 10, 10, 6067, 68,  17, 1092, 70,  80,  1,  1,    1, 20, 115, 1373, -16},
     150},
    {"RUNDEL",
     FourCC("ARND"),
     false,
     false,
     false,
     false,
     false,
     {2e-08f, 2e-08f, 47000.0f, 1000000.0f, 4e-08f, 47000.0f, 5e-10f, 125000.0f, 25000.0f, 250000.0f,
      250000.0f},
     0.230093852f,
     0.988010883f,
     0.847858667f,
     0.695717335f,
     {50, 50,  50,  50, 50,  50, 50, 1,    270, 7, 63,   200, 0,  30, 4818, -120, 12, -60, 33,   49,
      1,  100, -27, 12, 100, 18, 7,  7650, 14,  7, 3473, 100, 90, 1,  1,    1,    20, 115, 1373, -16},
     150},
    {"GORVANE",
     FourCC("AGRV"),
     false,
     false,
     false,
     false,
     false,
     {2e-08f, 2e-08f, 47000.0f, 1000000.0f, 4e-08f, 47000.0f, 5e-10f, 200000.0f, 25000.0f, 1000000.0f,
      250000.0f},
     0.306791812f,
     0.988010883f,
     0.898557067f,
     0.797114134f,
     {50, 50,   50, 50, 50,   50, 50, 1,    500, 7,  48,   182, -50, 13, 5067, -60, 10, -55, 47,   0,
      6,  1723, 0,  19, 1488, 0,  17, 9392, 58,  10, 2148, 120, 70,  1,  1,    1,   20, 115, 1373, -16},
     150},
    {"SABLEN",
     FourCC("ASBL"),
     false,
     false,
     false,
     false,
     false,
     {2e-08f, 2e-08f, 56000.0f, 1000000.0f, 4e-08f, 56000.0f, 2.5e-10f, 200000.0f, 25000.0f, 1000000.0f,
      250000.0f},
     0.272966802f,
     0.989927948f,
     0.817695498f,
     0.635390997f,
     {50, 50,  50, 50, 50,   50, 50, 1,    240, 1,  60,  1838, 0,  10, 3328, -30, 10, 0,  80,   0,
      16, 596, 50, 10, 2173, 0,  33, 7650, 40,  15, 814, 90,   90, 1,  0,    1,   20, 61, 2282, 35},
     150},
    {"CASPEL",
     FourCC("ACSP"),
     false,
     false,
     false,
     false,
     false,
     {2.2e-08f, 2.2e-08f, 33000.0f, 1000000.0f, 4.4e-08f, 33000.0f, 4.7e-10f, 166666.656f, 22000.0f,
      1000000.0f, 200000.0f},
     0.360818982f,
     0.984504402f,
     0.874327302f,
     0.748654664f,
     {50, 50,  50, 50, 50,   50,  50, 1,    300, 7,  63,   1061, 3,  26, 6805, -31, 13, -50, 118,  0,
      22, 440, 0,  3,  2778, -20, 10, 5908, 20,  17, 1666, 80,   63, 1,  1,    1,   20, 115, 1373, -16},
     150},
    {"MERROW",
     FourCC("AMRW"),
     false,
     true,
     false,
     false,
     false,
     {2e-08f, 1e-07f, 100000.0f, 1000000.0f, 1.2e-07f, 100000.0f, 2.5e-10f, 200000.0f, 25000.0f, 1000000.0f,
      250000.0f},
     0.177609965f,
     0.998112142f,
     0.817695498f,
     0.635390997f,
     {50, 50,  50, 50, 50,   50,  50, 0,    90, 3,  28,   213, 0,  34, 4157, 0, 10, -35, 75,   30,
      11, 370, 0,  8,  2354, -20, 8,  8600, 0,  13, 1666, 133, 10, 1,  0,    1, 20, 61,  2282, 35},
     150},
    {"TM28",
     FourCC("AT28"),
     false,
     true,
     true,
     true,
     true,
     {4.7e-09f, 1e-08f, 100000.0f, 250000.0f, 1.47e-08f, 100000.0f, 2.5e-10f, 333333.344f, 25000.0f,
      1000000.0f, 500000.0f},
     0.176417127f,
     0.984692693f,
     0.880885661f,
     0.761771321f,
     {50, 50,   50, 50, 50,  50, 50, 0,    10, 2,  0,    250,  0,   20, 3825, 30, 10, -50, 80,   30,
      13, 2381, 0,  10, 596, 40, 5,  8283, 60, 12, 1275, -400, 120, 0,  0,    0,  17, 137, 1373, -38},
     150},
    {"TM28TB",
     FourCC("AB28"),
     false,
     true,
     true,
     false,
     true,
     {2.2e-08f, 2.2e-08f, 100000.0f, 1000000.0f, 4.4e-08f, 100000.0f, 5e-11f, 500000.0f, 20000.0f, 1000000.0f,
      1000000.0f},
     0.132990643f,
     0.994859695f,
     0.701860845f,
     0.40372172f,
     {50, 50,  50, 50, 50,   50, 50, 0,    500, 4,  21,   120,  -100, 35, 3328, 20, 10, -40, 80,   0,
      8,  280, 30, 5,  8033, 10, 16, 4167, 0,   16, 1275, -400, 90,   0,  0,    0,  17, 137, 1373, -38},
     138},
    {"TM14",
     FourCC("AT14"),
     false,
     true,
     true,
     true,
     true,
     {4.7e-09f, 1e-08f, 100000.0f, 250000.0f, 1.47e-08f, 100000.0f, 2.5e-10f, 333333.344f, 25000.0f,
      1000000.0f, 500000.0f},
     0.176417127f,
     0.984692693f,
     0.880885661f,
     0.761771321f,
     {50, 50,  50, 50, 50,   50, 50, 0,    10, 1,  0,    250,  0,  20, 494, 0, 33, -30, 70,   10,
      1,  250, 30, 10, 7934, 90, 26, 2742, 0,  11, 1275, -400, 10, 0,  0,   0, 17, 137, 1373, -38},
     150},
    {"TM14TB",
     FourCC("AB14"),
     false,
     true,
     true,
     true,
     true,
     {2.2e-08f, 2.2e-08f, 100000.0f, 1000000.0f, 4.4e-08f, 100000.0f, 5e-11f, 500000.0f, 20000.0f, 1000000.0f,
      1000000.0f},
     0.132990643f,
     0.994859695f,
     0.701860845f,
     0.40372172f,
     {50, 50,  50, 50, 50,   50, 50, 1,    323, 2,  39,   180,  -60, 17, 3692, 30, 10, -5,  187,  0,
      10, 338, 30, 12, 1092, 70, 10, 3692, -30, 10, 1275, -400, 110, 0,  0,    0,  17, 137, 1373, -38},
     150},
    {"LUMIRA",
     FourCC("ALMR"),
     false,
     true,
     true,
     true,
     false,
     {1e-08f, 1e-08f, 150000.0f, 250000.0f, 2e-08f, 150000.0f, 2.7e-10f, 200000.0f, 20000.0f, 1000000.0f,
      250000.0f},
     0.11030975f,
     0.992469907f,
     0.828549325f,
     0.657098711f,
     {50, 50,  50, 50, 50,   50, 50, 0,    130, 1,  64,   240, 0,  25, 7324, 0, 10, -15, 135,  0,
      10, 695, 0,  5,  1687, 60, 10, 5117, 40,  12, 1545, 120, 80, 0,  0,    0, 17, 137, 1373, -38},
     150},
    {"FELWIN",
     FourCC("AFLW"),
     false,
     true,
     true,
     true,
     false,
     {4.7e-09f, 1e-07f, 100000.0f, 250000.0f, 1.047e-07f, 100000.0f, 2.5e-10f, 333333.344f, 25000.0f,
      1000000.0f, 500000.0f},
     0.177585468f,
     0.99783659f,
     0.880885661f,
     0.761771321f,
     {50, 50,  50, 50, 50,   50,  50, 0,    10, 1,  63,   380, 0,  43, 1680, 0, 33, -20, 80,   0,
      10, 487, 0,  10, 3679, -30, 12, 7175, 0,  12, 1326, 160, 50, 0,  0,    0, 17, 137, 1373, -38},
     150},
    {"BRANDEL",
     FourCC("ABRD"),
     false,
     true,
     true,
     true,
     false,
     {4.7e-08f, 1e-07f, 100000.0f, 250000.0f, 1.47e-07f, 100000.0f, 3.3e-10f, 200000.0f, 10000.0f, 1000000.0f,
      250000.0f},
     0.0854955539f,
     0.998458624f,
     0.854616284f,
     0.709232569f,
     {50, 50,  50, 50, 50,   50,  50, 0,    1552, 8,  63,   473, 42,  10, 5936, -120, 4,  -55, 30,   -80,
      3,  298, 48, 13, 2579, -30, 16, 8125, 20,   10, 1545, 120, 130, 0,  0,    0,    17, 137, 1373, -38},
     150},
    {"ONYRA",
     FourCC("AONY"),
     false,
     true,
     true,
     true,
     false,
     {4.7e-08f, 1e-07f, 100000.0f, 250000.0f, 1.47e-07f, 100000.0f, 2.5e-10f, 200000.0f, 10000.0f, 1000000.0f,
      250000.0f},
     0.0854955539f,
     0.998458624f,
     0.817695498f,
     0.635390997f,
     {50, 50,  50, 50, 50,   50, 50, 0,     10, 4, 61,   240, 0,   25, 15000, 0, 3,  -75, 80,   100,
      3,  497, 30, 8,  1993, 0,  10, 20000, 0,  1, 1326, 160, 300, 1,  0,     1, 20, 61,  2282, 35},
     150},
    {"CRESTAL",
     FourCC("ACRS"),
     true,
     false,
     false,
     false,
     false,
     {2.2e-08f, 2.2e-08f, 33000.0f, 1000000.0f, 4.4e-08f, 33000.0f, 4.7e-10f, 180327.859f, 20000.0f,
      1000000.0f, 220000.0f},
     0.0f,
     0.0f,
     0.0f,
     0.0f,
     {50, 50,  50,  50, 50,   50,  50, 1,    279, 7,  63,   5067, -70, 5, 1000, 90, 20, -80, 110,  80,
      8,  400, -60, 17, 1786, -35, 8,  4167, 65,  10, 1290, 170,  10,  1, 1,    1,  20, 115, 1373, -16},
     150},
    {"SKARN",
     FourCC("ASKN"),
     true,
     false,
     false,
     false,
     false,
     {2.2e-08f, 2.2e-08f, 33000.0f, 1000000.0f, 4.4e-08f, 33000.0f, 4.7e-10f, 200000.0f, 25000.0f, 1000000.0f,
      250000.0f},
     0.0f,
     0.0f,
     0.0f,
     0.0f,
     {50, 50,   50, 50, 50,   50, 50, 1,    280, 4, 70,   730, 45, 10, 1403, 40, 10, -130, 100,  130,
      10, 1290, 16, 10, 2480, 14, 10, 7017, 51,  3, 1500, 120, 10, 1,  1,    1,  20, 115,  1373, -16},
     150},
    {"TREVAX",
     FourCC("ATRV"),
     true,
     false,
     false,
     false,
     false,
     {2.2e-08f, 2.2e-08f, 33000.0f, 1000000.0f, 4.4e-08f, 33000.0f, 4.7e-10f, 166666.656f, 22000.0f,
      1000000.0f, 200000.0f},
     0.0f,
     0.0f,
     0.0f,
     0.0f,
     {50, 50,   50,  50, 50,  50,  50, 1,    375, 6, 0,   250, -124, 16, 841, 67, 20, -30, 90,   70,
      15, 1984, -88, 8,  298, -34, 6,  4325, -15, 9, 700, 80,  10,   1,  1,   1,  20, 115, 1373, -16},
     150},
};

constexpr int kKnotsA[] = {0, 16, 24, 32, 48, 64, 80, 100};
constexpr int kKnotsB[] = {0, 2, 4, 6, 8, 12, 16, 20, 28, 36, 44, 52, 68, 84, 100};

constexpr BassKnot kKestrumBass[] = {
    {0.013132354f, 1.8912277f, -0.89244604f},  {0.013398112f, 1.9299196f, -0.9305337f},
    {0.013501483f, 1.9449693f, -0.94534844f},  {0.013559654f, 1.9534385f, -0.95368534f},
    {0.013613854f, 1.9613296f, -0.9614532f},   {0.013636224f, 1.9645864f, -0.9646591f},
    {0.013647297f, 1.9661984f, -0.966246009f}, {0.013654642f, 1.9672679f, -0.967298806f}};
constexpr BassKnot kTm28Bass[] = {{0.0f, 0.0f, 0.0f},
                                  {0.000584371f, 0.033009306f, 0.934123278f},
                                  {0.002157991f, 0.18258525f, 0.78924435f},
                                  {0.004301646f, 0.38483053f, 0.5905337f},
                                  {0.006593877f, 0.60093886f, 0.37791413f},
                                  {0.010645626f, 0.98285484f, 0.002019521f},
                                  {0.013562315f, 1.2577614f, -0.2685886f},
                                  {0.015531956f, 1.4434019f, -0.45133367f},
                                  {0.017780414f, 1.6553191f, -0.6599496f},
                                  {0.018906748f, 1.7614753f, -0.7644535f},
                                  {0.019533096f, 1.8205082f, -0.82256764f},
                                  {0.019912502f, 1.8562669f, -0.85776997f},
                                  {0.020325746f, 1.8952147f, -0.8961119f},
                                  {0.020532586f, 1.9147092f, -0.9153031f},
                                  {0.020650214f, 1.9257953f, -0.926216781f}};

// The tables not written out are the model's own tone stack at 44100 Hz, knot by knot:
// scheme A and Merrow with TREBLE 0.5 and MIDDLE 0.01 (the setting the tabled sections of
// scheme A follow), the other scheme B models with TREBLE 0.25 and MIDDLE 1 (the setting
// the tabled Tm28 section follows) and an all-zero section at BASS 0, so their bass band
// vanishes there as Tm28's does.
struct BassTables {
    BassKnot knots[int(AmpModel::Count)][15] = {};
    int count[int(AmpModel::Count)] = {};
    BassTables() noexcept {
        for (int m = 0; m < int(AmpModel::Count); ++m) {
            const AmpModelData& d = kModels[m];
            if (d.componentStack)
                continue;
            const AmpModel model = AmpModel(m);
            const std::span<const int> positions = BassKnotPositions(d.schemeB);
            count[m] = int(positions.size());
            std::span<const BassKnot> written;
            if (model == AmpModel::Kestrum || model == AmpModel::Dorvath)
                written = kKestrumBass;
            if (model == AmpModel::Tm28 || model == AmpModel::Tm14)
                written = kTm28Bass;
            if (!written.empty()) {
                for (size_t k = 0; k < written.size(); ++k)
                    knots[m][k] = written[k];
                continue;
            }
            const bool fromZero = d.schemeB && model != AmpModel::Merrow;
            const float treble = fromZero ? 0.25f : 0.5f, middle = fromZero ? 1.0f : 0.01f;
            for (size_t k = 0; k < positions.size(); ++k) {
                if (fromZero && k == 0)
                    continue;
                SEQCoefficients bass, mid, tre;
                ComputeToneStack(d.components, 1, 44100.0, treble, middle, float(positions[k]) / 100.0f,
                                 &bass, &mid, &tre);
                knots[m][k] = BassKnot{bass.b0, bass.a1, bass.a2};
            }
        }
    }
};

const BassTables& Tables() noexcept {
    static const BassTables tables;
    return tables;
}

} // namespace

const AmpModelData& AmpModelDataOf(AmpModel model) noexcept {
    return kModels[int(model)];
}

std::span<const int> BassKnotPositions(bool schemeB) noexcept {
    if (schemeB)
        return kKnotsB;
    return kKnotsA;
}

std::span<const BassKnot> BassTableOf(AmpModel model) noexcept {
    const BassTables& t = Tables();
    return {t.knots[int(model)], size_t(t.count[int(model)])};
}

CQRFXAmpModelVst::CQRFXAmpModelVst(audioMasterCallback audioMaster, AmpModel model)
    : CQRFXAmpVst(audioMaster, {}, kModels[int(model)].components), model_(model),
      data_(kModels[int(model)]) {
    for (int i = 0; i < kParameters; ++i) {
        CQRFXParamDesc& d = table_[size_t(i)];
        const Row& r = kRows[i];
        d = CQRFXParamDesc{};
        d.kind = r.kind;
        std::strncpy(d.name, r.name, sizeof d.name - 1);
        std::strncpy(d.label, r.label, sizeof d.label - 1);
        d.steps = r.steps;
        d.scale = 1.0f;
        d.minimum = float(r.minimum);
        d.maximum = float(i == 37 ? data_.vxOutputMaximum : r.maximum);
        d.defaultValue = float(data_.defaults[i]);
        d.flagA = i <= 1 ? 1 : 0;
    }
    setUniqueID(data_.uniqueId);
    SetDisplayName(data_.displayName);
    SetUp();
}

void CQRFXAmpModelVst::SetUp() {
    ResetState();
    if (data_.componentStack) {
        s_.toneSum = 1;
        s_.prePowerBypass = 1;
    } else {
        s_.middle = SEQCoefficients{data_.middleB0, -data_.middleB0, 0.0f, data_.middleA1, 0.0f};
        s_.treble = SEQCoefficients{data_.trebleB0, -data_.trebleB0, 0.0f, data_.trebleA1, 0.0f};
    }
    CopyDescriptions(table_);
    components_ = data_.components;
    SetSampleRate(getSampleRate());
    for (int i = 0; i < kParameters; ++i)
        SetParameterFromGui(i, float(data_.defaults[i]));
}

void CQRFXAmpModelVst::InitializeDspRam() {
    InitializeCommonRam();
    InitializeAmpCommonRam();
    SetUp();
    SetDspRamInitialized(true);
}

void CQRFXAmpModelVst::SetSampleRate(float rate) {
    CQRFXVst::SetSampleRate(rate);
    if (data_.componentStack)
        UpdateToneStackCoeffs(1, 0);
}

void CQRFXAmpModelVst::SetParameterFromGui(int index, float value) {
    CQRFXAmpVst::SetParameterFromGui(index, value);
    if (index != 2 && index != 3 && index != 4 && index != 6)
        return;
    const float w = Regulated(index);
    if (index == 6) {
        const float m = data_.presenceCut ? (1.0f - w) * (1.0f - w) : w * w;
        AddEventFloat(0, &s_.presenceMix, m);
        return;
    }
    if (data_.componentStack) {
        UpdateToneStackCoeffs(1, 0);
        return;
    }
    if (index == 2)
        AddEventFloat(0, &s_.trebleWeight, data_.trebleSquared ? w * w : w);
    if (index == 3)
        AddEventFloat(0, &s_.middleWeight, data_.middleSquared ? w * w : w);
    if (index == 4)
        UpdateBass(0);
}

void CQRFXAmpModelVst::UpdateBass(int offset) {
    const std::span<const BassKnot> table = BassTableOf(model_);
    const std::span<const int> knots = BassKnotPositions(data_.schemeB);
    if (table.size() < 2)
        return;
    const int b = CParameter::QuantizeToInt(Regulated(4), 101, 0);
    size_t i = 0;
    while (i + 2 < knots.size() && b >= knots[i + 1])
        ++i;
    const float t = float(b - knots[i]) / float(knots[i + 1] - knots[i]);
    const BassKnot& lo = table[i];
    const BassKnot& hi = table[i + 1];
    if (t == 1.0f) {
        // The top of the last segment takes its knot exactly.
        AddEventFloat(offset, &s_.bass.b0, hi.b0);
        AddEventFloat(offset, &s_.bass.b1, 0.0f);
        AddEventFloat(offset, &s_.bass.b2, -hi.b0);
        AddEventFloat(offset, &s_.bass.a1, hi.a1);
        AddEventFloat(offset, &s_.bass.a2, hi.a2);
        return;
    }
    const float b0 = lo.b0 + (hi.b0 - lo.b0) * t;
    AddEventFloat(offset, &s_.bass.b0, b0);
    AddEventFloat(offset, &s_.bass.b1, 0.0f);
    AddEventFloat(offset, &s_.bass.b2, -b0);
    AddEventFloat(offset, &s_.bass.a1, lo.a1 + (hi.a1 - lo.a1) * t);
    AddEventFloat(offset, &s_.bass.a2, lo.a2 + (hi.a2 - lo.a2) * t);
}

} // namespace velmar::tallock::amp
