// Records of the Saltrim instrument (program, bank, global, all-data image), the
// parameter kinds with their host index map, the static descriptor tables and the
// conversion between stored values and the integer form of the user interface.
#pragma once

#include <cstddef>
#include <cstdint>

#include "effects/Q7240FxVst.h"

namespace SR4 {

struct tagSR4ChunkHeader {
    uint8_t bytes[32];
};

struct tagSR4ProgParam {
    tagSR4ChunkHeader header;
    char name[32];
    char author[64];
    char comment[64];
    uint8_t reserved1[7];
    uint8_t compareByte;
    int32_t category;
    uint8_t reserved2[20];
    int8_t chordMemory[128];
    SQ7240FxProgramParam fx[2];
    float params[109];
    int32_t misc[4];
    uint8_t reserved3[44];
};
static_assert(sizeof(tagSR4ProgParam) == 1440);
static_assert(offsetof(tagSR4ProgParam, category) == 200);
static_assert(offsetof(tagSR4ProgParam, chordMemory) == 224);
static_assert(offsetof(tagSR4ProgParam, fx) == 352);
static_assert(offsetof(tagSR4ProgParam, params) == 944);
static_assert(offsetof(tagSR4ProgParam, misc) == 1380);

struct tagSR4BankParam {
    tagSR4ChunkHeader header;
    tagSR4ProgParam programs[128];
    uint8_t reserved[32];
};
static_assert(sizeof(tagSR4BankParam) == 184384);

struct tagSR4GlobalParam {
    tagSR4ChunkHeader header;
    tagSR4ChunkHeader ccMapHeader;
    int8_t ccMap[128];
    uint8_t reserved1[2048];
    float params[23];
    int8_t microTunes[16][12];
    uint8_t host[8];
    uint8_t editor[8];
    uint8_t reserved2[96];
    char categoryNames[16][32];
    char names8[8][32];
    char names16[16][32];
    uint8_t reserved3[308];
};
static_assert(sizeof(tagSR4GlobalParam) == 4224);
static_assert(offsetof(tagSR4GlobalParam, params) == 2240);
static_assert(offsetof(tagSR4GlobalParam, microTunes) == 2332);
static_assert(offsetof(tagSR4GlobalParam, host) == 2524);
static_assert(offsetof(tagSR4GlobalParam, categoryNames) == 2636);

struct tagSR4SelectionStatus {
    int32_t bank, program, modified, modifiedBank, modifiedProgram;
    uint8_t reserved[12];
};

#pragma pack(push, 4)
struct tagSR4AllParam {
    tagSR4ChunkHeader header;
    tagSR4BankParam banks[8];
    tagSR4GlobalParam global;
    tagSR4ProgParam editBuffer;
    tagSR4ProgParam compareBuffer;
    tagSR4ProgParam savedProgram;
    tagSR4SelectionStatus status;
    int8_t general[32];
    uint8_t reserved[32];
};
#pragma pack(pop)
static_assert(sizeof(tagSR4AllParam) == 1483744);
static_assert(offsetof(tagSR4AllParam, global) == 1475104);
static_assert(offsetof(tagSR4AllParam, editBuffer) == 1479328);
static_assert(offsetof(tagSR4AllParam, status) == 1483648);
static_assert(offsetof(tagSR4AllParam, general) == 1483680);

enum ParamKind : int {
    kKindProgram = 0,
    kKindFx1 = 1,
    kKindFx2 = 2,
    kKindMisc = 3,
    kKindGlobal = 4,
    kKindTune = 5,
    kKindHost = 6,
    kKindEditor = 7,
    kKindCategoryName = 8,
    kKindGeneral = 9,
};

struct tagSR4ParamDesc {
    int32_t displayType = 0;
    char name[32] = {};
    char label[12] = {};
    const char* const* valueNames = nullptr;
    int32_t numValues = 0;
    float min = 0.0f, max = 0.0f, def = 0.0f;
    char defaultText[32] = {};
    bool host = false, random = false, compare = false;
};

constexpr int kNumHostParams = 241;

class CSR4Params {
public:
    static const tagSR4ParamDesc* GetParamDesc(int kind, int index);
    // The category-name rows (kind 8), which GetParamDesc leaves out; null out of range.
    static const tagSR4ParamDesc* GetCategoryNameParamDesc(int index);
    // The compare flag of a program, effect or misc row: the row takes part in the modified check.
    static bool IsCompareParameter(int kind, int index);
    static bool IsIndexInRange(int kind, int index);
    static bool IsVstParameter(int kind, int index);
    static bool IsRandomParameter(int kind, int index);
    static float GetMinValueOfParam(int kind, int index);
    static float GetMaxValueOfParam(int kind, int index);
    static int GetNumValuesOfParam(int kind, int index);
    static int ConvertUnivToIndivType(int universal);
    static int ConvertUnivToIndivIndex(int universal);
    static int ConvertIndivToUnivIndex(int kind, int index);
    static float ConvertIntToFloatValue(int kind, int index, int v);
    static int ConvertFloatToIntValue(int kind, int index, float x);
    // A program value clamped to its row's integer range (unchanged when `keep`); a global
    // or micro-tune value likewise (Master Tune's integer form is hertz x 100, so its range
    // is 42,000..46,000), other kinds unchanged.
    static int NormalizeProgParameter(bool keep, int index, int value);
    static int NormalizeGlobalParameter(int kind, int index, int value);
    // True when the row shows its values from a list of names (always for the general bytes).
    static bool IsParameterString(int kind, int index);
    // The name of program parameter `index`, at most size - 1 characters, terminated.
    static void GetProgParamNameStatic(int index, char* text, int size);
    static int NormalizeBank(int b) { return b < 0 ? 0 : (b > 3 ? 3 : b); }
    static int NormalizeProgram(int p) { return p < 0 ? 0 : (p > 127 ? 127 : p); }

    // Fresh records with the defaults.
    static void InitializeProgParams(tagSR4ProgParam& program);
    static void InitializeGlobalParams(tagSR4GlobalParam& global);
    static void InitializeAllParams(tagSR4AllParam& all);

    static const int8_t m_aiTuningScaleInitMicroTunes[16][12];
    static const int8_t sm_aiCCToParameterTable[128];
};

} // namespace SR4
