#pragma once

// The keyboard's parameter model: descriptor rows for the 82 timbre parameters, the four
// misc and the 23 global ones, their value texts, conversions between stored normalised
// values and integers, display texts and host descriptions.

#include <cstdint>
#include <string>

namespace velmar::sorvik::plugin::krevis {

struct KrevisParamDesc {
    int32_t kind = 5;
    const char* name = "";
    const char* const* texts = nullptr;
    int32_t steps = 0;
    float minimum = 0.0f;
    float maximum = 10.0f;
    float defaultValue = 0.0f;
    bool automatable = false;
    bool secondFlag = false;
};

inline constexpr int kTimbreParamCount = 82;
inline constexpr int kMiscParamCount = 4;
inline constexpr int kGlobalParamCount = 23;
inline constexpr int kPcmFileCount = 9; // named PCM files; higher indices are "reserved"

extern const KrevisParamDesc sm_amProgParamDesc[kTimbreParamCount];
extern const KrevisParamDesc sm_amProgMiscParamDesc[kMiscParamCount];
extern const KrevisParamDesc sm_amGlobalParamDesc[kGlobalParamCount];
extern const KrevisParamDesc sm_amGlobalHostParamDesc[8];
extern const KrevisParamDesc sm_amGlobalEditorParamDesc[8];
extern const char* const sm_amGlobalCategoryNameParamDesc[16];
// Cents per note C..B of the sixteen scale types' micro-tune rows.
extern const int8_t m_aiTuningScaleInitMicroTunes[16][12];

// Timbre parameter indices the engine and the chunk refer to by name.
enum KrevisTimbreParam : int {
    kTriggerMode = 0,
    kKeyAssignMode = 1,
    kNoteOnControl = 2,
    kHoldKeyZone = 3,
    kBendRange = 4,
    kMonoStereo = 5,
    kMs1WaveSelect = 6,
    kMs1BottomVelo = 7,
    kMs1Level = 8,
    kFineTune = 19,
    kTranspose = 20,
    kFilterCutoff = 21,
    kFilterVelInt = 22,
    kFilterEgInt = 23,
    kFltrEgVelInt = 24,
    kFilterKeyTrk = 25,
    kFltrEgAttack = 26,
    kAmpVelSens = 34,
    kAmpKeyTrk = 35,
    kAmpEgAttack = 36,
    kEgKeyTrkCenter = 44,
    kEgKeyTrkUpper = 45,
    kEgKeyTrkLower = 46,
    kMgWaveform = 47,
    kMgFrequency = 48,
    kMgKeySync = 49,
    kMgTempoSync = 50,
    kMgBaseNote = 51,
    kMgTimes = 52,
    kOutputVolume = 53,
    kPitchBend = 54,
    kModulationWheel = 55,
    kDamper = 56,
    kSoundEnable = 57,
    kFilterResonance = 58,
    kMgDest = 59,
    kMgDepth = 60,
    kPcmFileIndex = 61,
};
// Wave-select row of layer l (0..3): 6, 9, 12, 15; bottom velocity 7, 10, 13, 16; level 8, 11, 14, 17.
constexpr int WaveSelectIndex(int layer) noexcept { return kMs1WaveSelect + 3 * layer; }
constexpr bool IsWaveSelect(int index) noexcept { return index == 6 || index == 9 || index == 12 || index == 15; }

enum KrevisGlobalParam : int {
    kMasterTune = 0,
    kScaleType = 1,
    kScaleKey = 2,
    kControlChange = 3,
    kProgramChange = 4,
    kAfterTouch = 5,
    kVirtualPatchCc1 = 6,
    kVirtualPatchPolarity1 = 10,
    kOutputGain = 14,
};

// Where a display or description asks for multisamples: the engine answers.
class KrevisMultisampleSource {
public:
    virtual ~KrevisMultisampleSource() = default;
    virtual int GetMultisampleCount(int pcmFile) = 0;
    virtual std::string GetMultisampleName(int pcmFile, int index) = 0;
};

// Host parameter description.
struct KrevisHostDescription {
    std::string name;
    float minimum = 0.0f, maximum = 1.0f, defaultValue = 0.0f, increment = 0.0f;
};

// Host values are clamped to 0..1 (non-finite ones count as 0) before any conversion.
float KrevisClampHostValue(float value) noexcept;

// The normalised default of a row.
float RegulatedDefault(const KrevisParamDesc& row) noexcept;

// type 0 timbre (index mod 82), 4 misc, 5 global; others give 0. For the wave-select rows
// `multisamples` is the count of the timbre's PCM file (steps = count + 1 from -1).
int ConvertFloatToIntValue(int type, int index, float value, int multisamples = 0) noexcept;
float ConvertIntToFloatValue(int type, int index, int integer, int multisamples = 0) noexcept;

// Value text of timbre (type 0, index 0..163) and misc (type 4) parameters; `program`
// holds the 164 timbre values (for the PCM file of a wave-select row).
std::string GetProgParameterDisplay(int type, int index, float value, const float* timbreValues,
                                    KrevisMultisampleSource* source);
// The display text of a global parameter.
std::string GetGlobalParameterDisplay(int index, float value);

// Host descriptions of indices 0..163 and 200..203 (others "reserved"; effect slots 164..199
// belong to the slots and are "reserved" here).
KrevisHostDescription GetParameterDescription(int hostIndex, const float* timbreValues,
                                              KrevisMultisampleSource* source);

std::string FloatToStringSignedInt(const KrevisParamDesc& row, float value, bool padded);
std::string FloatToStringTable(const KrevisParamDesc& row, float value);

} // namespace velmar::sorvik::plugin::krevis
