/*
 * Turns stored parameter values in 0..1 into integers, display texts and host descriptions, and
 * integers back into stored values, all driven by constant descriptor rows. The integer
 * conversions and the global display find their row through rowOf; scaleOf then gives the integer
 * scale for the row's kind, and CParameter does the arithmetic. Display code follows the same rows
 * but picks a text format by kind. Wave-select rows are the exception, because their range depends
 * on how many multisamples the timbre's PCM file holds, which is asked of a
 * KrevisMultisampleSource or passed in. The generated name tables are built once, and the timbre
 * and global rows keep pointers into them.
 */
#include "KrevisParameters.h"

#include <cmath>
#include <cstdio>

#include "plugin/CParameter.h"

namespace velmar::sorvik::plugin::krevis {

namespace {

const char* const sm_asOnOffString[] = {"OFF", "ON"};
const char* const sm_asPrePostString[] = {"Pre", "Post"};
const char* const sm_asEnableDisableString[] = {"DISABLE", "ENABLE"};
const char* const sm_asTriggerModeString[] = {"MULTIPLE", "SINGLE"};
const char* const sm_asKeyAssignModeString[] = {"MONO", "POLY"};
const char* const sm_asVoiceModeString[] = {"MONO", "STEREO"};
const char* const sm_asNoteOnControlString[] = {"KeyOn", "Key+Damper", "KeyOff"};
const char* const sm_asMgWaveformString[] = {"TRIANGLE", "SAW DOWN", "SAW UP", "RECTANGLE", "SAMPLE & HOLD"};
const char* const sm_asMgDestString[] = {"Pitch", "Cutoff", "Amp", "Pan"};
const char* const sm_asMgBaseNoteString[] = {"1/1", "1/2", "1/2T", "1/4", "1/4T", "1/8", "1/8T", "1/16", "1/16T", "1/32"};
const char* const sm_asMgTimesString[] = {"16", "15", "14", "13", "12", "11", "10", "09",
                                          "08", "07", "06", "05", "04", "03", "02", "01"};
const char* const sm_asTuningScaleTypeString[] = {
    "Equal Temperament", "Equal Temp Random", "Pure Major",    "Pure Minor",    "User Scale 1",  "User Scale 2",
    "User Scale 3",      "User Scale 4",      "User Scale 5",  "User Scale 6",  "User Scale 7",  "User Scale 8",
    "User Scale 9",      "User Scale 10",     "User Scale 11", "User Scale 12"};
const char* const sm_asTuningScaleKeyString[] = {"C ", "C#", "D ", "D#", "E ", "F ", "F#", "G ", "G#", "A ", "A#", "B "};
const char* const sm_asExtModPolarityString[] = {"+", "+-"};
const char* const sm_asOutputGainString[] = {"-12dB", "-6dB", "0dB", "+6dB"};
// Display names of the PCM files 0..8 (the sound collections of the sample banks).
const char* const sm_asPcmFileIndexString[] = {"Preset",      "Vintage Keys", "Tine Stage", "Expansion", "Expansion2",
                                               "Reed Studio", "Organ Works",  "Clavi Box",  "Keyboard"};

// Filled once: the transpose, controller and note-name tables.
struct Texts {
    // The pointer arrays refer to the strings of this same object, so a Texts must stay where it
    // was built: a copy would still point into the original's strings.
    std::string transpose[49];
    std::string cc[128];
    std::string holdKey[129];
    const char* transposePtr[49];
    const char* ccPtr[128];
    const char* holdKeyPtr[129];
    Texts() {
        for (int i = 0; i < 49; ++i) {
            // Entry 24 is the centre: i = 0 gives "-24", i = 24 gives "0" without a sign and i =
            // 48 gives "+24".
            const int v = i - 24;
            transpose[i] = v > 0 ? "+" + std::to_string(v) : std::to_string(v);
            transposePtr[i] = transpose[i].c_str();
        }
        static const char* const named[] = {"Bank Select", "Modulation", "Breath", nullptr,   "Foot Ctrl",
                                            "Porta Time",  "Data Entry", "Volume", nullptr,   nullptr,
                                            "Pan",         "Expression"};
        // Stops one short of the array, since entry 127 is kept for "No Assign" and is set after
        // the loop.
        for (int i = 0; i < 127; ++i) {
            char text[32];
            // Numbers from 12 up, and the null entries below 12, get the bare form. %2d pads to
            // two places, so 1 gives "CC 1:Modulation" and 3 gives "CC 3".
            if (i < 12 && named[i] != nullptr)
                std::snprintf(text, sizeof text, "CC%2d:%s", i, named[i]);
            else
                std::snprintf(text, sizeof text, "CC%2d", i);
            cc[i] = text;
            ccPtr[i] = cc[i].c_str();
        }
        // The controller rows start at -1, which cannot index an array; GetGlobalParameterDisplay
        // sends that value to this last entry.
        cc[127] = "No Assign";
        ccPtr[127] = cc[127].c_str();
        static const char* const notes[] = {"C", "C#", "D", "D#", "E", "F", "F#", "G", "G#", "A", "A#", "B"};
        // "OFF" takes slot 0, so the text of key k sits at k + 1. Readers of this table have to
        // add the same one.
        holdKey[0] = "OFF";
        holdKeyPtr[0] = holdKey[0].c_str();
        for (int k = 0; k < 128; ++k) {
            // Key 60 gives 60 % 12 = 0 and 60 / 12 - 1 = 4, so "C4"; key 0 is "C-1" and key 127 is
            // "G9".
            holdKey[k + 1] = std::string(notes[k % 12]) + std::to_string(k / 12 - 1);
            holdKeyPtr[k + 1] = holdKey[k + 1].c_str();
        }
    }
};
// The local static is built by the first call, so the row tables below can ask for its pointers
// during their own initialisation, whatever the order of definitions.
const Texts& texts() {
    static const Texts t;
    return t;
}

// Builds a timbre or misc row, with automatable set to true. A step count of 0 marks a continuous
// value, which the displays print as a number with decimals.
constexpr KrevisParamDesc row(int kind, const char* name, int steps, float mn, float mx, float def,
                              const char* const* table = nullptr, bool second = false) {
    return KrevisParamDesc{kind, name, table, steps, mn, mx, def, true, second};
}
// Builds a row with both flags false; the global, host and editor tables use it.
constexpr KrevisParamDesc global(int kind, const char* name, int steps, float mn, float mx, float def,
                                 const char* const* table = nullptr) {
    return KrevisParamDesc{kind, name, table, steps, mn, mx, def, false, false};
}
// Fills an unused timbre index, so that the array keeps its full length and the indices before it
// keep their meaning.
constexpr KrevisParamDesc reserved() {
    return row(5, "Reserved", 0, 0, 10, 0);
}

} // namespace

// The tables of controller names and note names are built at first use; rows refer to
// them through these pointers, filled before any row is read (static initialisation).
static const char* const* transposeTable() { return texts().transposePtr; }
static const char* const* ccTable() { return texts().ccPtr; }
static const char* const* holdKeyTable() { return texts().holdKeyPtr; }

// A row's position is its parameter index: KrevisTimbreParam, the tone generator and IsWaveSelect
// all rely on it, so a row may change in place but must not move. The four wave-select rows state
// 129 steps up to 127, yet the conversions and displays replace that range with the real
// multisample count. Defaults are in display units, such as 10 for a cutoff of 0..10, and go
// through RegulatedDefault before they are stored.
const KrevisParamDesc sm_amProgParamDesc[kTimbreParamCount] = {
    row(18, "Trigger Mode", 2, 0, 1, 0, sm_asTriggerModeString, true),
    row(15, "Key Assign Mode", 2, 0, 1, 1, sm_asKeyAssignModeString, true),
    row(15, "NoteOn Control", 3, 0, 2, 0, sm_asNoteOnControlString, true),
    row(2, "Hold Key Zone", 129, -1, 127, 0, holdKeyTable()),
    row(7, "Bend Range", 0, 0, 24, 2, nullptr, true),
    row(15, "Mono/Stereo", 2, 0, 1, 0, sm_asVoiceModeString, true),
    row(2, "MS1 Wave Select", 129, -1, 127, 0),
    row(2, "MS1 Bottom Velo", 127, 1, 127, 1),
    row(5, "MS1 Level", 0, 0, 10, 8, nullptr, true),
    row(2, "MS2 Wave Select", 129, -1, 127, 0),
    row(2, "MS2 Bottom Velo", 127, 1, 127, 30),
    row(5, "MS2 Level", 0, 0, 10, 8, nullptr, true),
    row(2, "MS3 Wave Select", 129, -1, 127, 0),
    row(2, "MS3 Bottom Velo", 127, 1, 127, 60),
    row(5, "MS3 Level", 0, 0, 10, 8, nullptr, true),
    row(2, "MS4 Wave Select", 129, -1, 127, 0),
    row(2, "MS4 Bottom Velo", 127, 1, 127, 90),
    row(5, "MS4 Level", 0, 0, 10, 8, nullptr, true),
    row(5, "Reserved", 0, 0, 10, 0),
    row(11, "Fine Tune", 0, -100, 100, 0, nullptr, true),
    row(12, "Transpose", 49, -24, 24, 0, transposeTable(), true),
    row(8, "Filter Cutoff", 0, 0, 10, 10, nullptr, true),
    row(20, "Filter Vel Int", 0, -10, 10, 0, nullptr, true),
    row(20, "Filter EG Int", 0, -10, 10, 0, nullptr, true),
    row(20, "Fltr EG Vel Int", 0, -10, 10, 0, nullptr, true),
    row(6, "Filter KeyTrk", 0, -2, 2, 0, nullptr, true),
    row(5, "Fltr EG Attack", 0, 0, 10, 0, nullptr, true),
    row(5, "Fltr EG Top Hold", 0, 0, 10, 0, nullptr, true),
    row(5, "Fltr EG Decay", 0, 0, 10, 5, nullptr, true),
    row(5, "Fltr EG Sustain", 0, 0, 10, 10, nullptr, true),
    row(5, "Fltr EG Release", 0, 0, 10, 0, nullptr, true),
    row(2, "Fltr EG H KeyTrk", 201, -100, 100, 0, nullptr, true),
    row(2, "Fltr EG D KeyTrk", 201, -100, 100, 0, nullptr, true),
    row(2, "Fltr EG R KeyTrk", 201, -100, 100, 0, nullptr, true),
    row(2, "Amp Vel Sens", 128, 0, 127, 64),
    row(2, "Amp KeyTrk", 201, -100, 100, 0, nullptr, true),
    row(5, "Amp EG Attack", 0, 0, 10, 0, nullptr, true),
    row(5, "Amp EG Top Hold", 0, 0, 10, 0, nullptr, true),
    row(5, "Amp EG Decay", 0, 0, 10, 5, nullptr, true),
    row(5, "Amp EG Sustain", 0, 0, 10, 10, nullptr, true),
    row(5, "Amp EG Release", 0, 0, 10, 0, nullptr, true),
    row(2, "Amp EG H KeyTrk", 201, -100, 100, 0, nullptr, true),
    row(2, "Amp EG D KeyTrk", 201, -100, 100, 0, nullptr, true),
    row(2, "Amp EG R KeyTrk", 201, -100, 100, 0, nullptr, true),
    row(2, "EG KeyTrk Center", 128, 0, 127, 0, nullptr, true),
    row(2, "EG KeyTrk Upper", 201, -100, 100, 0, nullptr, true),
    row(2, "EG KeyTrk Lower", 201, -100, 100, 0, nullptr, true),
    row(15, "MG Waveform", 5, 0, 3, 0, sm_asMgWaveformString, true),
    row(5, "MG Frequency", 0, 0, 10, 2.5f, nullptr, true),
    row(18, "MG Key Sync", 2, 0, 1, 0, sm_asOnOffString, true),
    row(18, "MG Tempo Sync", 2, 0, 1, 0, sm_asOnOffString, true),
    row(15, "MG Base Note", 10, 0, 9, 7, sm_asMgBaseNoteString, true),
    row(19, "MG Times", 16, 0, 15, 15, sm_asMgTimesString, true),
    row(5, "Output Volume", 0, 0, 10, 8),
    row(10, "Pitch Bend", 0, -5, 5, 0),
    row(5, "Modulation Wheel", 0, 0, 10, 0),
    row(2, "Damper", 128, 0, 127, 0),
    row(18, "Sound Enable", 2, 0, 1, 1, sm_asOnOffString, true),
    row(5, "Filter Resonance", 0, 0, 10, 0, nullptr, true),
    row(15, "MG Dest", 4, 0, 3, 0, sm_asMgDestString),
    row(5, "MG Depth", 0, 0, 10, 0),
    row(15, "PCM File Index", 256, 0, 255, 8, sm_asPcmFileIndexString),
    reserved(), reserved(), reserved(), reserved(), reserved(), reserved(), reserved(), reserved(), reserved(), reserved(),
    reserved(), reserved(), reserved(), reserved(), reserved(), reserved(), reserved(), reserved(), reserved(), reserved(),
};

// Reached as type 4 with index 0..3, and as host indices 200..203.
const KrevisParamDesc sm_amProgMiscParamDesc[kMiscParamCount] = {
    row(5, "TG Level", 0, 0, 10, 10),
    row(5, "Master Level", 0, 0, 10, 10),
    row(18, "Fx1 Pre", 2, 0, 1, 0, sm_asPrePostString, true),
    row(18, "Fx2 Pre", 2, 0, 1, 1, sm_asPrePostString, true),
};

// The order matches KrevisGlobalParam. The last eight rows only fill the table to 23; their empty
// name is what makes GetGlobalParameterDisplay return an empty text. The controller rows run from
// -1 for no controller to 95, hence 97 steps.
const KrevisParamDesc sm_amGlobalParamDesc[kGlobalParamCount] = {
    global(16, "Master Tune", 0, 420, 460, 440),
    global(15, "Scale Type", 16, 0, 15, 0, sm_asTuningScaleTypeString),
    global(15, "Scale Key", 12, 0, 11, 0, sm_asTuningScaleKeyString),
    global(18, "Control Change", 2, 0, 1, 1, sm_asEnableDisableString),
    global(18, "Program Change", 2, 0, 1, 1, sm_asEnableDisableString),
    global(18, "After Touch", 2, 0, 1, 1, sm_asEnableDisableString),
    global(21, "Virtual Patch Src MIDI 1 CC", 97, -1, 95, 1, ccTable()),
    global(21, "Virtual Patch Src MIDI 2 CC", 97, -1, 95, 2, ccTable()),
    global(21, "Virtual Patch Src MIDI 3 CC", 97, -1, 95, 16, ccTable()),
    global(21, "Virtual Patch Src MIDI 4 CC", 97, -1, 95, 17, ccTable()),
    global(15, "Virtual Patch 1 Polarity", 2, 0, 1, 0, sm_asExtModPolarityString),
    global(15, "Virtual Patch 2 Polarity", 2, 0, 1, 0, sm_asExtModPolarityString),
    global(15, "Virtual Patch 3 Polarity", 2, 0, 1, 1, sm_asExtModPolarityString),
    global(15, "Virtual Patch 4 Polarity", 2, 0, 1, 1, sm_asExtModPolarityString),
    global(15, "Output Gain", 4, 0, 3, 2, sm_asOutputGainString),
    global(0, "", 0, 0, 0, 0), global(0, "", 0, 0, 0, 0), global(0, "", 0, 0, 0, 0), global(0, "", 0, 0, 0, 0),
    global(0, "", 0, 0, 0, 0), global(0, "", 0, 0, 0, 0), global(0, "", 0, 0, 0, 0), global(0, "", 0, 0, 0, 0),
};

const KrevisParamDesc sm_amGlobalHostParamDesc[8] = {
    global(18, "CC To Automation", 2, 0, 1, 1, sm_asEnableDisableString),
    global(18, "Effect 1 Switch", 2, 0, 1, 1, sm_asEnableDisableString),
    global(18, "Effect 2 Switch", 2, 0, 1, 1, sm_asEnableDisableString),
    global(0, "", 0, 0, 0, 0), global(0, "", 0, 0, 0, 0), global(0, "", 0, 0, 0, 0), global(0, "", 0, 0, 0, 0),
    global(0, "", 0, 0, 0, 0),
};

const KrevisParamDesc sm_amGlobalEditorParamDesc[8] = {
    global(18, "Ke Focus", 2, 0, 1, 1), global(18, "Tool Tip", 2, 0, 1, 1), global(18, "Tool Tip Fade-Out", 2, 0, 1, 0),
    global(18, "Controller Assign", 2, 0, 1, 0), global(0, "", 0, 0, 0, 0), global(0, "", 0, 0, 0, 0),
    global(0, "", 0, 0, 0, 0), global(0, "", 0, 0, 0, 0),
};

const char* const sm_amGlobalCategoryNameParamDesc[16] = {
    "LEAD",      "BASS",      "SYNTH HARD", "SYNTH SOFT", "MOTION",          "PAD/STRINGS",     "BELL/DECAY",      "ARP/SEQ",
    "HIT/CHORD", "KEY/PLUCK", "BRASS/REED", "SE/COMPLEX", "DRUM/PERC", "USER CATEGORY 1", "USER CATEGORY 2", "USER CATEGORY 3"};

// Rows 0 and 1, and the rows from 4 on that have no initialiser, are all zeros. Rows 2 and 3 hold
// the pure major and pure minor offsets, counted from the scale's own key and not from C.
const int8_t m_aiTuningScaleInitMicroTunes[16][12] = {
    {}, {}, {0, -30, 4, 15, -14, -2, -32, 2, -28, -16, 17, -12}, {0, 33, 4, 16, -14, -2, 31, 2, 14, -16, 18, -12},
};

float KrevisClampHostValue(float value) noexcept {
    // A NaN fails both comparisons below and would pass through unchanged, so it is caught first.
    // Positive infinity also ends as 0 here, not as 1.
    if (!std::isfinite(value))
        return 0.0f;
    return value < 0.0f ? 0.0f : (value > 1.0f ? 1.0f : value);
}

float RegulatedDefault(const KrevisParamDesc& r) noexcept {
    return CParameter::Regulate(r.defaultValue, r.minimum, r.maximum);
}

namespace {

// Finds the row for a type and index, or null when there is none, so each caller has to test the
// result before using it.
const KrevisParamDesc* rowOf(int type, int index) noexcept {
    switch (type) {
    case 0:
        // Index 82 + k is parameter k of the second timbre and shares its row. The sign test comes
        // first because % of a negative index is negative in C++ and would read before the array.
        return index >= 0 ? &sm_amProgParamDesc[index % kTimbreParamCount] : nullptr;
    case 4:
        return index >= 0 && index < kMiscParamCount ? &sm_amProgMiscParamDesc[index] : nullptr;
    case 5:
        return index >= 0 && index < kGlobalParamCount ? &sm_amGlobalParamDesc[index] : nullptr;
    default:
        return nullptr;
    }
}

// Step count and start of a kind's integer scale; false for kinds without one.
bool scaleOf(const KrevisParamDesc& r, bool waveSelect, int multisamples, int& steps, int& start) noexcept {
    // Set for every kind, so the cases below only name a start when their scale does not begin at
    // 0. Kinds 16 and 18 are not listed; the two converters handle them before they ask for a
    // scale.
    start = 0;
    if (waveSelect) {
        // One step more than there are multisamples, as -1 stands for off: 20 multisamples give 21
        // steps, from -1 to 19.
        steps = multisamples + 1;
        start = -1;
        return true;
    }
    switch (r.kind) {
    // These kinds carry a true integer scale in the row itself, such as -100..100 in 201 steps.
    case 2: case 15: case 21: case 29: case 30:
        steps = r.steps;
        start = int(r.minimum);
        return true;
    // The scale counts hundredths: 0.00..10.00 makes 1001 values. Kind 10 shares it and also
    // starts at 0, so its centre is 500 and not 0.
    case 5: case 10: case 17: case 19: steps = 1001; return true;
    // The start is negative here: a range of -2..2 gives 401 steps from -200, so the integer 0 is
    // the middle.
    case 6: steps = 401; start = int(r.minimum * 100); return true;
    case 7: steps = 2401; return true;
    case 8: steps = 1281; return true;
    case 9: steps = 1001; start = int(r.minimum * 100); return true;
    // Tenths over -100..100, counted from 0: the centre is the integer 1000, not 0.
    case 11: steps = 2001; return true;
    case 12: steps = 1201; return true;
    case 20: steps = 2001; start = int(r.minimum * 100); return true;
    case 31: steps = 1501; return true;
    case 24: steps = r.steps; return true;
    default: return false;
    }
}

// The format string must hold exactly one floating-point conversion. snprintf cuts the text at 63
// characters rather than writing past the buffer.
std::string format(const char* f, double v) {
    char text[64];
    std::snprintf(text, sizeof text, f, v);
    return text;
}
std::string formatInt(const char* f, int v) {
    char text[64];
    std::snprintf(text, sizeof text, f, v);
    return text;
}

std::string signedFloat(float display, const char* unpadded, const char* padded, bool pad) {
    // The sign is written apart from the digits, so fabs keeps a minus from showing twice. Padding
    // falls between the two: 7.5 with "%5.1f" gives "+  7.5". Zero counts as positive.
    return std::string(display >= 0.0f ? "+" : "-") + format(pad ? padded : unpadded, std::fabs(display));
}

int pcmFileOf(int index, const float* timbreValues) noexcept {
    // Without values the answer is 8, the same as the PCM File Index row's default.
    if (timbreValues == nullptr)
        return 8;
    // The two timbres' values lie one after the other, 82 each, so an index of 82 or more reads
    // its PCM file from the second half. The array must therefore hold 164 values.
    const int base = index >= kTimbreParamCount ? kTimbreParamCount : 0;
    return CParameter::QuantizeToInt(KrevisClampHostValue(timbreValues[base + kPcmFileIndex]), 256, 0);
}

} // namespace

// An unknown type, an index out of range and a kind without an integer scale all give 0, which a
// caller cannot tell from a real 0.
int ConvertFloatToIntValue(int type, int index, float value, int multisamples) noexcept {
    const KrevisParamDesc* r = rowOf(type, index);
    if (r == nullptr)
        return 0;
    value = KrevisClampHostValue(value);
    // Kind 16 is carried in hundredths of its unit: 0.5 on Master Tune is 440, returned as 44000.
    if (r->kind == 16)
        return int(std::lround(CParameter::Convert(value, r->minimum, r->maximum) * 100.0f));
    // A switch turns at the middle: 0.5 already counts as on.
    if (r->kind == 18)
        return value >= 0.5f ? 1 : 0;
    int steps = 0, start = 0;
    // The type test comes first, since 6, 9, 12 and 15 are wave selects only among the timbre
    // rows; global row 6 is a controller number.
    if (!scaleOf(*r, type == 0 && IsWaveSelect(index % kTimbreParamCount), multisamples, steps, start))
        return 0;
    return CParameter::QuantizeToInt(value, steps, start);
}

// The inverse of ConvertFloatToIntValue. A wave-select row needs the same multisample count both
// ways, or the integer comes back as another wave.
float ConvertIntToFloatValue(int type, int index, int integer, int multisamples) noexcept {
    const KrevisParamDesc* r = rowOf(type, index);
    if (r == nullptr)
        return 0.0f;
    // Undoes the hundredths, 44000 to 440 to 0.5. The clamp catches integers outside the row's
    // range, such as 50000.
    if (r->kind == 16)
        return KrevisClampHostValue(CParameter::Regulate(float(integer) / 100.0f, r->minimum, r->maximum));
    if (r->kind == 18)
        return integer != 0 ? 1.0f : 0.0f;
    int steps = 0, start = 0;
    if (!scaleOf(*r, type == 0 && IsWaveSelect(index % kTimbreParamCount), multisamples, steps, start))
        return 0.0f;
    return CParameter::RegulateFromInt(integer, steps, start);
}

std::string FloatToStringSignedInt(const KrevisParamDesc& r, float value, bool padded) {
    // Needs a row with a real step count, since the quantiser works on r.steps.
    const int v = CParameter::QuantizeToInt(value, r.steps, int(r.minimum));
    // The magnitude is printed in two places after the sign: -5 is "- 5", or "-05" when padded,
    // and 0 is "+ 0".
    return std::string(v >= 0 ? "+" : "-") + formatInt(padded ? "%02d" : "%2d", v < 0 ? -v : v);
}

std::string FloatToStringTable(const KrevisParamDesc& r, float value) {
    // Tables are indexed from 0 whatever the row's minimum, so rows whose values start below 0
    // need their own offset and must not come through here for a shifted table.
    const int i = CParameter::QuantizeToInt(value, r.steps, 0);
    // The PCM row has 256 steps but only nine names, so this test keeps the lookup from reading
    // past the array. It recognises the row by the address of its table.
    if (r.texts == sm_asPcmFileIndexString && i >= kPcmFileCount)
        return "reserved";
    return r.texts[i];
}

std::string GetProgParameterDisplay(int type, int index, float value, const float* timbreValues,
                                    KrevisMultisampleSource* source) {
    // Clamping first keeps a non-finite or oversized host value from becoming a table index
    // outside its array.
    value = KrevisClampHostValue(value);
    if (type == 4) {
        const KrevisParamDesc* r = rowOf(4, index);
        if (r == nullptr)
            return "";
        if (r->kind == 2) {
            const int v = CParameter::QuantizeToInt(value, r->steps, int(r->minimum));
            return v == -1 ? "No Assign" : formatInt("%d", v);
        }
        if (r->texts != nullptr)
            return r->texts[int(value * float(r->steps - 1))];
        if (r->steps == 0)
            return format("%0.2f", CParameter::Convert(value, r->minimum, r->maximum));
        return "";
    }
    // Accepts 0..163, both timbres. Unlike the integer converters, which wrap any index from 0 up,
    // this one answers with an empty text beyond that.
    if (type != 0 || index < 0 || index >= 2 * kTimbreParamCount)
        return "";
    const int row = index % kTimbreParamCount;
    const KrevisParamDesc& r = sm_amProgParamDesc[row];
    const float display = CParameter::Convert(value, r.minimum, r.maximum);
    switch (r.kind) {
    case 2: {
        if (IsWaveSelect(row)) {
            const int file = pcmFileOf(index, timbreValues);
            // With no source the count is 0, which leaves a scale of one step starting at -1, the
            // value shown as "OFF".
            const int count = source != nullptr ? source->GetMultisampleCount(file) : 0;
            const int v = CParameter::QuantizeToInt(value, count + 1, -1);
            if (v < 0)
                return "OFF";
            return formatInt("%d", v) + " " + (source != nullptr ? source->GetMultisampleName(file, v) : "");
        }
        const int v = CParameter::QuantizeToInt(value, r.steps, int(r.minimum));
        // The quantised value runs from -1 to 127 while the table runs from 0 to 128: -1 reads
        // "OFF" and 60 reads entry 61, "C4".
        if (row == kHoldKeyZone)
            return r.texts[v + 1];
        return formatInt("%d", v);
    }
    case 6:
    case 10:
        return signedFloat(display, "%4.2f", "%04.2f", false);
    case 11:
        return signedFloat(display, "%5.1f", "%05.1f", false);
    case 20:
        return signedFloat(display, "%5.2f", "%05.2f", false);
    case 12:
        return FloatToStringSignedInt(r, value, false);
    case 29:
        return formatInt("%3d", CParameter::QuantizeToInt(value, r.steps, int(r.minimum)));
    case 30:
        return formatInt("%2d", CParameter::QuantizeToInt(value, r.steps, int(r.minimum)));
    case 31:
        // Scales the stored value to 0..150 itself and does not look at the row's range.
        return format("%0.1f", value * 150.0f);
    default:
        // Remaining kinds are told apart by their row: a text table wins, then a continuous row
        // prints two decimals, and a stepped row without texts shows nothing.
        if (r.texts != nullptr)
            return FloatToStringTable(r, value);
        if (r.steps == 0)
            return format("%0.2f", display);
        return "";
    }
}

std::string GetGlobalParameterDisplay(int index, float value) {
    const KrevisParamDesc* r = rowOf(5, index);
    // The unused rows have an empty name, and the description of an unused index is an empty text
    // like that of an index out of range.
    if (r == nullptr || r->name[0] == 0)
        return "";
    value = KrevisClampHostValue(value);
    if (r->texts != nullptr) {
        if (r->kind == 21) {
            // Controllers are quantised from -1, not from the table's start: -1 goes to entry 127,
            // "No Assign", and 1 reads "CC 1:Modulation".
            const int v = CParameter::QuantizeToInt(value, r->steps, -1);
            return r->texts[v < 0 ? 127 : v];
        }
        return FloatToStringTable(*r, value);
    }
    return format("%0.2f", CParameter::Convert(value, r->minimum, r->maximum));
}

KrevisHostDescription GetParameterDescription(int hostIndex, const float* timbreValues,
                                              KrevisMultisampleSource* source) {
    KrevisHostDescription d;
    const KrevisParamDesc* r = nullptr;
    if (hostIndex >= 0 && hostIndex < 2 * kTimbreParamCount) {
        const int row = hostIndex % kTimbreParamCount;
        r = &sm_amProgParamDesc[row];
        // Names are held to 16 characters for the host. The misc rows further down are passed on
        // uncut.
        d.name = std::string(r->name).substr(0, 16);
        d.minimum = r->minimum;
        d.maximum = r->maximum;
        d.defaultValue = r->defaultValue;
        // The smallest change in display units; it is divided by the range below to give the host
        // a step in 0..1. Cutoff gets 0.01 / 10 = 0.001 and Fine Tune 0.1 / 200 = 0.0005.
        float step = 1.0f;
        switch (r->kind) {
        case 5: case 6: case 7: case 8: case 10: case 20: case 31: step = 0.01f; break;
        case 11: step = 0.1f; break;
        default: break;
        }
        if (IsWaveSelect(row)) {
            const int count = source != nullptr ? source->GetMultisampleCount(pcmFileOf(hostIndex, timbreValues)) : 0;
            // The minimum stays -1 from the row, so 20 multisamples give -1..19 and an increment
            // of 1 / 20 = 0.05.
            d.maximum = float(count - 1);
            step = 1.0f;
        }
        // With no multisamples the maximum is -1, equal to the minimum, and the division would be
        // by zero.
        d.increment = d.maximum != d.minimum ? step / (d.maximum - d.minimum) : 0.0f;
        return d;
    }
    if (hostIndex >= 200 && hostIndex < 200 + kMiscParamCount) {
        r = &sm_amProgMiscParamDesc[hostIndex - 200];
        d.name = r->name;
        d.minimum = r->minimum;
        d.maximum = r->maximum;
        d.defaultValue = r->defaultValue;
        // Every misc row has a range above zero, so this needs no such test: levels get 0.01 / 10
        // = 0.001 and switches a full 1.
        d.increment = (r->kind == 5 ? 0.01f : 1.0f) / (r->maximum - r->minimum);
        return d;
    }
    // Any other index, negative ones included, keeps the default range 0..1 with an increment of
    // 0.
    d.name = "reserved";
    return d;
}

} // namespace velmar::sorvik::plugin::krevis
