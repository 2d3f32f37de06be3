#pragma once

// The description row of a synthesizer parameter and everything that is derived from
// it: display texts, the integer a parameter is edited in, and the step handed to the
// macro layer. The skeleton synthesizers share these routines and differ only in their
// tables, which they pass in as data.

#include <cstdint>
#include <string>

namespace velmar::sorvik::plugin::synth {

struct PARAM_DESC {
    int32_t format = 0;
    char name[32] = {};
    char unit[12] = {};
    const char* const* texts = nullptr; // index = integer value - min for table formats
    int32_t count = 0;                  // number of texts, or integer steps
    float min = 0.0f;
    float max = 0.0f;
    float def = 0.0f;
    char defaultText[32] = {};
    uint8_t automatable = 0;
    uint8_t flag2 = 0;
    uint8_t compare = 0;
    float step = 0.0f;
};

// Builds one row; flags are "A" automatable, "+" flag 2, "C" compared.
PARAM_DESC MakeParamDesc(int format, const char* name, float min, float max, float def,
                         const char* const* texts = nullptr, int count = 0, const char* flags = "",
                         const char* unit = "", const char* defaultText = "");

// Controllers assigned to the four virtual-patch MIDI sources (-1 = none); the source
// texts that name a MIDI source show the controller's long name.
struct MidiSourceAssignment {
    int controller[4] = {-1, -1, -1, -1};
};

class SynthParameterFormat {
public:
    // printf-style into a string, measured first; an encoding error gives "".
    static std::string StringFormat(const char* format, int value);
    static std::string StringFormat(const char* format, double value);
    static std::string StringFormat(const char* format, const char* text, int value);
    static std::string StringFormat(const char* format, const char* text, double value);

    // Long name of a controller ("CC 1:Modulation"); 127 and -1 give "No Assign".
    static const char* GetCCLongString(int controller);
    static const char* const* CCLongStrings(); // 128 entries

    static std::string FloatToStringSignedFloat1Point2(const PARAM_DESC& row, float v, bool fixed);
    static std::string FloatToStringSignedFloat2Point2(const PARAM_DESC& row, float v, bool fixed);
    static std::string FloatToStringSingedFloat3Point1(const PARAM_DESC& row, float v, bool fixed);
    static std::string FloatToStringSignedInt(const PARAM_DESC& row, float v, bool fixed);
    static std::string FloatToStringUnsignedInt3(const PARAM_DESC& row, float v, bool fixed);
    static std::string FloatToStringUnsignedInt2(const PARAM_DESC& row, float v, bool fixed);
    static std::string FloatToStringUnsignedFloat2Point2(const PARAM_DESC& row, float v, bool fixed);
    static std::string FloatToStringKbdTrk(float v, bool fixed);
    // Value text at the nearest of count steps; modulation-source rows (format 21 with
    // 160 texts) name the controller behind a MIDI source.
    static std::string FloatToStringTable(const PARAM_DESC& row, float v,
                                          const MidiSourceAssignment& sources);

    // The display text of a row at normalised value v (plain form).
    static std::string Display(const PARAM_DESC& row, float v, const MidiSourceAssignment& sources);

    static int ConvertFloatToIntValue(const PARAM_DESC& row, float v);
    static float ConvertIntToFloatValue(const PARAM_DESC& row, int value);

    // Factor k of the macro layer's step k / (max - min).
    static float StepFactor(int format);
};

} // namespace velmar::sorvik::plugin::synth
