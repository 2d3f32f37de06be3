/*
 * Fills the constant rows that describe the parameters, together with the texts they show. Rows
 * hold raw pointers into the text tables, so a table must be defined above the rows that use it:
 * objects in one source file are initialised from top to bottom at start-up. A row is found by its
 * position, which is why unused places are filled and not left out. ProgRow copies a program row
 * and fits the PCM rows to the instrument, and ProgParameterDisplay formats that copy. Static
 * initialisers in other source files can't count on these rows being filled yet.
 */
#include "synth/SynthParameterTables.h"

#include <array>
#include <string>
#include <vector>

namespace velmar::sorvik::plugin::synth {


namespace {

// Texts made at start-up, kept as stable C strings.
struct TextTable {
    // Owns the characters; it must stay unchanged after construction because the pointers below
    // lead into these strings.
    std::vector<std::string> texts;
    // pointers[i] is texts[i].c_str(). A copied table would still point into the strings of its
    // source, so the tables below are built in place from a returned temporary.
    std::vector<const char*> pointers;
    // The addresses are taken once texts has its final size. Growing the vector later could
    // relocate the strings, and a short string may keep its characters inside the string object
    // itself.
    explicit TextTable(std::vector<std::string> t) : texts(std::move(t)) {
        for (const std::string& text : texts)
            pointers.push_back(text.c_str());
    }
    const char* const* data() const { return pointers.data(); }
    int count() const { return int(pointers.size()); }
};

// In this and the following lists the order is part of the parameter's meaning: with a minimum of
// 0 the integer value is the index, so the oscillator rows' default of 1 shows "SAW". Reordering a
// list changes what a stored value stands for.
const char* const kWaveforms[] = {"TRIANGLE", "SAW", "PWM", "PW", "PCM"};
const char* const kOffOn[] = {"OFF", "ON"};
const char* const kPwmSources[] = {"MG 2", "MG 1", "VCF EG"};
const char* const kVcoModTypes[] = {"X-MODULATION", "SYNC & X-MOD", "OSC SYNC", "VPM"};
const char* const kVcoModModes[] = {"DOUBLE", "SINGLE"};
const char* const kFreqModSources[] = {"MG 1", "VCF EG"};
const char* const kMgWaveforms[] = {"TRIANGLE", "SAW DOWN", "SAW UP", "RECTANGLE", "SAMPLE & HOLD"};
// The base note rows default to index 7, which is "1/16".
const char* const kBaseNotes[] = {"1/1", "1/2", "1/2T", "1/4", "1/4T", "1/8", "1/8T", "1/16", "1/16T", "1/32"};
const char* const kTriggerModes[] = {"MULTIPLE", "SINGLE"};
const char* const kKeyAssignModes[] = {"CHORD MEMORY", "UNISON", "ORIGINAL POLY", "POLY"};
const char* const kArpRanges[] = {"1 OCTAVE", "2 OCTAVE", "FULL"};
const char* const kArpModes[] = {"UP/DOWN", "DOWN", "UP", "RANDOM"};
const char* const kFilterTypes[] = {"LPF12", "LPF24", "HPF", "BPF", "SR4", "VQ40"};
const char* const kVcaEgModes[] = {"EG", "GATE"};
const char* const kPatchSelect[] = {"A (1-4)", "B (5-8)"};
const char* const kScaleTypes[] = {"Equal Temperament", "Equal Temp Random", "Pure Major", "Pure Minor",
                                   "User Scale 1", "User Scale 2", "User Scale 3", "User Scale 4",
                                   "User Scale 5", "User Scale 6", "User Scale 7", "User Scale 8",
                                   "User Scale 9", "User Scale 10", "User Scale 11", "User Scale 12"};
const char* const kScaleKeys[] = {"C ", "C#", "D ", "D#", "E ", "F ", "F#", "G ", "G#", "A ", "A#", "B "};
const char* const kDisableEnable[] = {"DISABLE", "ENABLE"};
const char* const kPolarities[] = {"+", "+-"};
const char* const kOutputGains[] = {"-12dB", "-6dB", "0dB", "+6dB"};

// The index identifies a riff, not its name: "Harmonic" occurs twice, at 30 and at 75. The default
// of the riff row, 31, is "Intro Loop".
const char* const kRiffNames[] = {
    "Fast", "Fat Sync", "Medium", "Raver", "Ribbon Head", "Seq.Porta", "Smooth", "Syncro", "Fast Arp", "Nasty",
    "Organ", "Pick", "Rock", "Salsa", "Simple", "Slap Disco", "Super Slap", "Bass&Chord", "Digital", "Dirty",
    "Ice", "Jazzy", "Pop", "Power", "Rez.Sweep", "Stabber", "Sweeper", "Antartic", "Brass Pad", "Goliath",
    "Harmonic", "Intro Loop", "Meditate", "Rez.Down", "Slow Chord", "Sweep", "Tsunami", "Filter Gate", "Fugue",
    "Life", "Ocean", "OXYGEN", "Rezonator", "Ribbon", "Solar", "Spectrum", "Station", "Big", "Fresh Breath",
    "Grand", "Oooh", "Quartet", "Slow", "Dream", "Ensemble", "Future", "Kalimba", "Music Box", "Arpeggio",
    "Chord Hold 1", "Chord Hold 2", "Chord Hold 3", "Octave", "UpDownSlow", "Wild Arp", "Jungle", "Percussive",
    "SimpleShot", "Stacc", "Ballad", "Clean Chord", "Dark Warm", "Dist.Organ", "Full Draw", "Funky Clav",
    "Harmonic", "Perc", "R&B Ballad", "Super Grand", "Landscape", "Qel", "Bari Funk", "Burnin", "French Horn",
    "Funky", "Slow Grand", "Tenor Growl", "C2 Fourth", "C1 Long", "C6 Long", "Loopiteria", "Reverse"};
// The riff row states its maximum as 91 by hand, so this check has to change together with that
// number.
static_assert(std::size(kRiffNames) == 92);

// Default texts of the category rows, not choices of a value: row n takes entry n - 1.
const char* const kCategoryNames[] = {"LEAD",       "BASS",        "SYNTH HARD", "SYNTH SOFT",
                                      "MOTION",     "PAD/STRINGS", "BELL/DECAY", "ARP/SEQ",
                                      "HIT/CHORD",  "KEY/PLUCK",   "BRASS/REED", "SE/COMPLEX",
                                      "DRUM/PERC",  "USER CATEGORY 1", "USER CATEGORY 2", "USER CATEGORY 3"};

// The index is the integer value of a destination row, for example 17 for "VCF Cutoff", the
// default of virtual patch 2.
const char* const kDestinations[] = {
    "No Assign", "VCO Pitch", "Slave VCO Pitch", "VCO 1 Pitch", "VCO 2 Pitch", "VCO 3 Pitch", "VCO 4 Pitch",
    "VCO Level", "VCO 1 Level", "VCO 2 Level", "VCO 3 Level", "VCO 4 Level", "Noise Level", "PW Width",
    "PWM Intensity", "Portamento Time", "Detune", "VCF Cutoff", "VCF Resonance", "VCF EG Intensity", "VCA Gain",
    "VCF EG Attack", "VCF EG Decay", "VCF EG Sustain", "VCF EG Release", "VCF EG Decay & Release",
    "VCA EG Attack", "VCA EG Decay", "VCA EG Sustain", "VCA EG Release", "VCA EG Decay & Release",
    "MG 1 Speed", "MG 2 Speed", "VCO MOD X-Mod", "VCO MOD Freq Mod", "Panpot"};
// destination() states its maximum as 35, the last index here; a new entry needs both numbers
// raised.
static_assert(std::size(kDestinations) == 36);

// 49 texts from "-24" to "+24"; value v sits at index v + 24, so 0 shows "+00".
const TextTable kSemitones = [] {
    std::vector<std::string> t;
    // Sign and magnitude are printed apart because %02d counts a minus sign in its width: -5 would
    // give "-5", while this gives "-05".
    for (int i = -24; i <= 24; ++i)
        t.push_back(SynthParameterFormat::StringFormat("%s%02d", i < 0 ? "-" : "+", i < 0 ? -i : i));
    return TextTable(std::move(t));
}();

// The texts run downwards, so the integer value is not the number shown: index 0 is "16" and index
// 15, the default of both rows, is "01".
const TextTable kMgTimes = [] {
    std::vector<std::string> t;
    for (int i = 16; i >= 1; --i)
        t.push_back(SynthParameterFormat::StringFormat("%02d", i));
    return TextTable(std::move(t));
}();

// 101 texts for the values 0 to 100: "L50" at 0, "L 1" at 49, "CENTER" at 50, "R 1" at 51 and
// "R50" at 100. The centre has to stay at 50, the default of both panpot rows.
const TextTable kPanpot = [] {
    std::vector<std::string> t;
    for (int i = 50; i >= 1; --i)
        t.push_back(SynthParameterFormat::StringFormat("L%2d", i));
    t.push_back("CENTER");
    for (int i = 1; i <= 50; ++i)
        t.push_back(SynthParameterFormat::StringFormat("R%2d", i));
    return TextTable(std::move(t));
}();

// Each name becomes 13 characters plus a closing \x01, 14 in all. resize would also cut a longer
// name; the longest ones here, such as "Chord Hold 1", have 12 characters and fit.
const TextTable kRiffs = [] {
    std::vector<std::string> t;
    for (const char* name : kRiffNames) {
        std::string text(name);
        text.resize(13, ' ');
        text.push_back('\x01');
        t.push_back(text);
    }
    return TextTable(std::move(t));
}();

// "No Assign" for -1, then the long names of controllers 0..95.
const TextTable kSourceControllers = [] {
    // The entry for -1 comes first because the rows start at -1: controller n lies at index n + 1,
    // so the default 1 of the first MIDI source picks index 2.
    std::vector<std::string> t{SynthParameterFormat::GetCCLongString(-1)};
    // Stopping at 95 gives 97 texts with "No Assign", the count that the four global rows state by
    // hand.
    for (int cc = 0; cc <= 95; ++cc)
        t.push_back(SynthParameterFormat::GetCCLongString(cc));
    return TextTable(std::move(t));
}();

// 160 texts: 14 single sources, 4 envelope blocks of 14 and 5 blocks of 18, so 14 + 56 + 90. The
// index is the value a program holds, and the count must match the maximum of 159 in source(). The
// count also tells these rows from other rows of format 21.
const TextTable kSources = [] {
    // Second factors of the products. Their wording differs from the single sources ("Kbd Track"
    // against "Keyboard Track"), so the two lists can't be merged without changing texts.
    const std::vector<std::string> plain = {"Velocity (+)",     "Velocity (+-)",    "Kbd Track (+)",
                                            "Kbd Track (+-)",   "After Touch (+)",  "After Touch (+-)",
                                            "Pitch Bend",       "Mod.Wheel (+)",    "Mod.Wheel (+-)",
                                            "MIDI 1",           "MIDI 2",           "MIDI 3",
                                            "MIDI 4"};
    const std::vector<std::string> egs = {"VCF EG (+)", "VCF EG (+-)", "VCA EG (+)", "VCA EG (+-)"};
    std::vector<std::string> t = {"No Assign",      "Velocity (+)",  "Velocity (+-)", "Keyboard Track (+)",
                                  "Keyboard Track (+-)", "Pressure (+)", "Pressure (+-)", "Pitch Bend",
                                  "Mod.Wheel (+)",  "Mod.Wheel (+-)", "MIDI 1",        "MIDI 2",
                                  "MIDI 3",         "MIDI 4"};
    // Each envelope gives itself and its 13 products with the plain sources. The blocks start at
    // 14, 28, 42 and 56; an envelope is not multiplied by an envelope.
    for (const std::string& base : egs) {
        t.push_back(base);
        for (const std::string& p : plain)
            t.push_back(base + " * " + p);
    }
    // These blocks also take the 4 envelope products, which makes 18 texts each, starting at 70,
    // 88, 106, 124 and 142. Naming std::string as the loop type turns the literals into strings,
    // which the + below needs.
    for (const std::string base : {"MG 1 (+)", "MG 1 (+-)", "MG 2 (+)", "MG 2 (+-)", "Noise"}) {
        t.push_back(base);
        for (const std::string& p : plain)
            t.push_back(base + " * " + p);
        for (const std::string& e : egs)
            t.push_back(base + " * " + e);
    }
    // Replaces the generated text, which has a space in "Pitch Bend". Index 113 is the "MG 2 (+)"
    // block at 106, plus 1 for the base text, plus 6 for the place of "Pitch Bend" in plain. Any
    // change to the lists above moves it.
    t[113] = "MG 2 (+) * PitchBend";
    return TextTable(std::move(t));
}();

// Takes the array by reference so that its length is deduced at compile time; a plain pointer,
// such as the one from TextTable::data(), doesn't compile here.
template <size_t N>
constexpr int countOf(const char* const (&)[N]) {
    return int(N);
}

// A row whose normalised step is not the one its range and format give.
PARAM_DESC stepped(PARAM_DESC row, float step) {
    // row is a copy made by the caller's argument, so only the returned row carries the new step.
    row.step = step;
    return row;
}

// The minimum is fixed at 0, so the integer value is directly the index into texts. max is given
// apart from count and is normally count - 1.
PARAM_DESC textRow(int format, const char* name, float max, float def, const char* const* texts, int count,
                   const char* flags) {
    return MakeParamDesc(format, name, 0.0f, max, def, texts, count, flags);
}

// The default flags make a switch automatable and compared; "Auto Damp Switch" passes "" to have
// none of them.
PARAM_DESC onOff(const char* name, float def, const char* flags = "A+C") {
    return textRow(18, name, 1, def, kOffOn, 2, flags);
}

// A continuous row from 0 to 10 without texts or a step count; its step is left to what
// MakeParamDesc derives.
PARAM_DESC level(const char* name, float def, const char* flags = "A+C") {
    return MakeParamDesc(5, name, 0, 10, def, nullptr, 0, flags);
}

// Range and text table belong together: the minimum of -24 makes value -24 read the first text.
PARAM_DESC semitone(const char* name) {
    return MakeParamDesc(12, name, -24, 24, 0, kSemitones.data(), kSemitones.count(), "A+C");
}

PARAM_DESC tune(const char* name) { return MakeParamDesc(11, name, -100, 100, 0, nullptr, 0, "A+C", "cent"); }

// The maximum is the last index of kSources, so the two must change together.
PARAM_DESC source(const char* name, float def) {
    return MakeParamDesc(21, name, 0, 159, def, kSources.data(), kSources.count(), "A+C");
}

PARAM_DESC destination(const char* name, float def) {
    return MakeParamDesc(21, name, 0, 35, def, kDestinations, countOf(kDestinations), "A+C");
}

// The step is on the normalised scale: 0.0005 of the range of 20 is 0.01 in displayed units.
PARAM_DESC intensity(const char* name, float def) {
    return stepped(MakeParamDesc(20, name, -10, 10, def, nullptr, 0, "A+C"), 0.0005f);
}

// Holds a place in a table with a default row: format 0, an empty name and no texts. The rows
// after it keep their index.
PARAM_DESC empty() { return PARAM_DESC{}; }

} // namespace

// Positions are fixed: ProgRow finds the PCM rows by kFirstPCMRow, so a row inserted above them
// means moving that constant. A forgotten row still compiles, because the array has a given size
// and its tail would be filled with default rows. Steps set by stepped() are fractions of the
// range: "VCF Cutoff" moves by 0.001 x 10 = 0.01 and "Bend Range" by 24 / 240 = 0.1.
const PARAM_DESC SynthParameterTables::sm_amProgParamDesc[kProgParamCount] = {
    tune("Master VCO Tune"),
    textRow(15, "VCO 1 Waveform", 4, 1, kWaveforms, 5, "A+C"),
    semitone("VCO 1 Semitone"),
    level("VCO 1 Level", 8),
    tune("VCO 2 Tune"),
    textRow(15, "VCO 2 Waveform", 4, 1, kWaveforms, 5, "A+C"),
    semitone("VCO 2 Semitone"),
    level("VCO 2 Level", 8),
    tune("VCO 3 Tune"),
    textRow(15, "VCO 3 Waveform", 4, 1, kWaveforms, 5, "A+C"),
    semitone("VCO 3 Semitone"),
    level("VCO 3 Level", 8),
    tune("VCO 4 Tune"),
    textRow(15, "VCO 4 Waveform", 4, 1, kWaveforms, 5, "A+C"),
    semitone("VCO 4 Semitone"),
    level("VCO 4 Level", 8),
    level("Portamento Time", 0),
    level("Detune", 2.5f),
    semitone("Transpose"),
    onOff("PWM Src Bipolar", 0),
    textRow(15, "PWM Source", 2, 1, kPwmSources, 3, "A+C"),
    level("PWM Intensity", 5),
    level("PW Width", 5),
    level("Noise Level", 0),
    stepped(MakeParamDesc(8, "VCF Cutoff", 0, 10, 10, nullptr, 0, "A+C"), 0.001f),
    level("VCF Resonance", 0),
    stepped(MakeParamDesc(10, "VCF EG Intensity", -5, 5, 0, nullptr, 0, "A+C"), 0.001f),
    stepped(MakeParamDesc(6, "VCF KBD Track", -2, 2, 0, nullptr, 0, "A+C", "%"), 0.001f),
    level("VCF EG Attack", 0),
    level("VCF EG Decay", 5),
    level("VCF EG Sustain", 10),
    level("VCF EG Release", 0),
    level("VCA EG Attack", 0),
    level("VCA EG Decay", 5),
    level("VCA EG Sustain", 10),
    level("VCA EG Release", 0),
    onOff("VCO Modulation", 0),
    stepped(textRow(15, "VCO Mod Type", 3, 2, kVcoModTypes, 4, "A+C"), 0.5f),
    textRow(15, "VCO Mod Mode", 1, 1, kVcoModModes, 2, "A+C"),
    level("VCO Mod X-Mod Intensity", 0),
    onOff("VCO Mod Freq Mod Bipolar", 1),
    textRow(15, "VCO Mod Freq Mod Source", 1, 0, kFreqModSources, 2, "A+C"),
    level("VCO Mod Freq Mod Int", 0),
    textRow(15, "MG 1 Waveform", 3, 0, kMgWaveforms, 5, "A+C"),
    level("MG 1 Frequency", 2.5f),
    onOff("MG 1 Key Sync", 0),
    onOff("MG 1 Tempo Sync", 0),
    textRow(15, "MG 1 Base Note", 9, 7, kBaseNotes, 10, "A+C"),
    textRow(19, "MG 1 Times", 15, 15, kMgTimes.data(), kMgTimes.count(), "A+C"),
    textRow(15, "MG 2 Waveform", 3, 0, kMgWaveforms, 5, "A+C"),
    level("MG 2 Frequency", 4),
    onOff("MG 2 Key Sync", 0),
    onOff("MG 2 Tempo Sync", 0),
    textRow(15, "MG 2 Base Note", 9, 7, kBaseNotes, 10, "A+C"),
    textRow(19, "MG 2 Times", 15, 15, kMgTimes.data(), kMgTimes.count(), "A+C"),
    stepped(MakeParamDesc(7, "Bend Range", 0, 24, 2, nullptr, 0, "A+C"), 1.0f / 240.0f),
    textRow(18, "Trigger Mode", 1, 0, kTriggerModes, 2, "A+C"),
    onOff("Auto Damp Switch", 1, ""),
    textRow(15, "Key Assign Mode", 3, 3, kKeyAssignModes, 4, "A+C"),
    onOff("Key Assign Hold", 0),
    textRow(15, "Arp Range", 2, 0, kArpRanges, 3, "A+C"),
    textRow(15, "Arp Mode", 3, 2, kArpModes, 4, "A+C"),
    onOff("Arp Switch", 0),
    onOff("Arp Latch", 0),
    source("VPatch 1 Source", 2),
    source("VPatch 2 Source", 8),
    source("VPatch 3 Source", 0),
    source("VPatch 4 Source", 0),
    source("VPatch 5 Source", 0),
    source("VPatch 6 Source", 0),
    source("VPatch 7 Source", 0),
    source("VPatch 8 Source", 0),
    destination("VPatch 1 Dest", 0),
    destination("VPatch 2 Dest", 17),
    destination("VPatch 3 Dest", 0),
    destination("VPatch 4 Dest", 0),
    destination("VPatch 5 Dest", 0),
    destination("VPatch 6 Dest", 0),
    destination("VPatch 7 Dest", 0),
    destination("VPatch 8 Dest", 0),
    intensity("VPatch 1 Int", 0),
    intensity("VPatch 2 Int", -5),
    intensity("VPatch 3 Int", 0),
    intensity("VPatch 4 Int", 0),
    intensity("VPatch 5 Int", 0),
    intensity("VPatch 6 Int", 0),
    intensity("VPatch 7 Int", 0),
    intensity("VPatch 8 Int", 0),
    MakeParamDesc(29, "Total Voices", 1, 128, 16, nullptr, 128, "A+C"),
    MakeParamDesc(30, "Unison Voices", 1, 16, 1, nullptr, 16, "A+C"),
    level("Unison Detune", 2.5f),
    level("Unison Spread", 5),
    level("Analog", 0.5f),
    MakeParamDesc(17, "Panpot", 0, 100, 50, kPanpot.data(), kPanpot.count(), "AC"),
    level("Output Volume", 8, "AC"),
    MakeParamDesc(17, "Master Panpot", 0, 100, 50, kPanpot.data(), kPanpot.count(), "AC"),
    level("Master Volume", 10, "AC"),
    MakeParamDesc(2, "VCO 1 PCM", 0, 100, 0, nullptr, 101, "AC"),
    MakeParamDesc(2, "VCO 2 PCM", 0, 100, 0, nullptr, 101, "AC"),
    MakeParamDesc(2, "VCO 3 PCM", 0, 100, 0, nullptr, 101, "AC"),
    MakeParamDesc(2, "VCO 4 PCM", 0, 100, 0, nullptr, 101, "AC"),
    stepped(textRow(15, "VCF Type", 5, 0, kFilterTypes, 6, "AC"), 0.0f),
    stepped(level("VCO Gain", 0, "AC"), 0.0f),
    stepped(MakeParamDesc(2, "VCO Level Curve", 0, 2, 0, nullptr, 3, "AC"), 0.0f),
    stepped(MakeParamDesc(31, "VCF SR4 KBD Track", 0, 15, 0, nullptr, 0, "AC"), 0.0f),
    stepped(MakeParamDesc(10, "Pitch Bend", -5, 5, 0, nullptr, 0, "AC"), 0.001f),
    level("Modulation Wheel", 0, "AC"),
    textRow(15, "VCA EG Mode", 1, 0, kVcaEgModes, 2, "AC"),
    stepped(MakeParamDesc(2, "Damper", 0, 127, 0, nullptr, 128, "AC"), 0.0f),
};

// None of these rows is automatable; the two audition rows are only compared.
const PARAM_DESC SynthParameterTables::sm_amProgMiscParamDesc[kProgMiscParamCount] = {
    textRow(15, "Virtual Patch Select", 1, 0, kPatchSelect, 2, ""),
    textRow(15, "Audition Riff", 91, 31, kRiffs.data(), kRiffs.count(), "C"),
    MakeParamDesc(12, "Audition Transpose", -24, 24, 0, kSemitones.data(), kSemitones.count(), "C"),
    empty(),
};

// The four MIDI source rows run from -1 to 95 and leave out the flags, so they have none. Their
// texts start at -1 as well, which keeps value and text in line. The eight rows at the end hold
// places.
const PARAM_DESC SynthParameterTables::sm_amGlobalParamDesc[kGlobalParamCount] = {
    MakeParamDesc(16, "Master Tune", 420, 460, 440, nullptr, 0, "", " Hz"),
    textRow(15, "Scale Type", 15, 0, kScaleTypes, 16, ""),
    textRow(15, "Scale Key", 11, 0, kScaleKeys, 12, ""),
    textRow(18, "Control Change", 1, 1, kDisableEnable, 2, ""),
    textRow(18, "Program Change", 1, 1, kDisableEnable, 2, ""),
    textRow(18, "After Touch", 1, 1, kDisableEnable, 2, ""),
    MakeParamDesc(21, "Virtual Patch Src MIDI 1 CC", -1, 95, 1, kSourceControllers.data(), 97),
    MakeParamDesc(21, "Virtual Patch Src MIDI 2 CC", -1, 95, 2, kSourceControllers.data(), 97),
    MakeParamDesc(21, "Virtual Patch Src MIDI 3 CC", -1, 95, 16, kSourceControllers.data(), 97),
    MakeParamDesc(21, "Virtual Patch Src MIDI 4 CC", -1, 95, 17, kSourceControllers.data(), 97),
    textRow(15, "Virtual Patch 1 Polarity", 1, 0, kPolarities, 2, ""),
    textRow(15, "Virtual Patch 2 Polarity", 1, 0, kPolarities, 2, ""),
    textRow(15, "Virtual Patch 3 Polarity", 1, 1, kPolarities, 2, ""),
    textRow(15, "Virtual Patch 4 Polarity", 1, 1, kPolarities, 2, ""),
    textRow(15, "Output Gain", 3, 2, kOutputGains, 4, ""),
    empty(), empty(), empty(), empty(), empty(), empty(), empty(), empty(),
};

// One row per note from C to B. The integers from -99 to 99, with 0 between them, make the 199
// steps given as count.
const PARAM_DESC SynthParameterTables::sm_amGlobalTuneParamDesc[kGlobalTuneParamCount] = {
    MakeParamDesc(2, "Micro Tune C", -99, 99, 0, nullptr, 199),  MakeParamDesc(2, "Micro Tune C#", -99, 99, 0, nullptr, 199),
    MakeParamDesc(2, "Micro Tune D", -99, 99, 0, nullptr, 199),  MakeParamDesc(2, "Micro Tune D#", -99, 99, 0, nullptr, 199),
    MakeParamDesc(2, "Micro Tune E", -99, 99, 0, nullptr, 199),  MakeParamDesc(2, "Micro Tune F", -99, 99, 0, nullptr, 199),
    MakeParamDesc(2, "Micro Tune F#", -99, 99, 0, nullptr, 199), MakeParamDesc(2, "Micro Tune G", -99, 99, 0, nullptr, 199),
    MakeParamDesc(2, "Micro Tune G#", -99, 99, 0, nullptr, 199), MakeParamDesc(2, "Micro Tune A", -99, 99, 0, nullptr, 199),
    MakeParamDesc(2, "Micro Tune A#", -99, 99, 0, nullptr, 199), MakeParamDesc(2, "Micro Tune B", -99, 99, 0, nullptr, 199),
};

const PARAM_DESC SynthParameterTables::sm_amGlobalHostParamDesc[kGlobalHostParamCount] = {
    textRow(18, "CC To Automation", 1, 1, kDisableEnable, 2, ""),
    textRow(18, "Effect 1 Switch", 1, 1, kDisableEnable, 2, ""),
    textRow(18, "Effect 2 Switch", 1, 1, kDisableEnable, 2, ""),
    empty(), empty(), empty(), empty(), empty(),
};

// The first two switches start as "ENABLE", the other two as "DISABLE"; four held places follow.
const PARAM_DESC SynthParameterTables::sm_amGlobalEditorParamDesc[kGlobalEditorParamCount] = {
    textRow(18, "Ke Focus", 1, 1, kDisableEnable, 2, ""),
    textRow(18, "Tool Tip", 1, 1, kDisableEnable, 2, ""),
    textRow(18, "Tool Tip Fade-Out", 1, 0, kDisableEnable, 2, ""),
    textRow(18, "Controller Assign", 1, 0, kDisableEnable, 2, ""),
    empty(), empty(), empty(), empty(),
};

// #n turns the argument into part of the name, so n has to be a plain number: FAMILY_CATEGORY(3)
// gives "Category Name 3" with the default text "SYNTH HARD". Minimum and maximum are both 0
// because the content of such a row is its text, not a value.
#define FAMILY_CATEGORY(n) \
    MakeParamDesc(28, "Category Name " #n, 0, 0, 0, nullptr, 0, "", "", kCategoryNames[n - 1])
const PARAM_DESC SynthParameterTables::sm_amGlobalCategoryNameParamDesc[kGlobalCategoryNameParamCount] = {
    FAMILY_CATEGORY(1),  FAMILY_CATEGORY(2),  FAMILY_CATEGORY(3),  FAMILY_CATEGORY(4),
    FAMILY_CATEGORY(5),  FAMILY_CATEGORY(6),  FAMILY_CATEGORY(7),  FAMILY_CATEGORY(8),
    FAMILY_CATEGORY(9),  FAMILY_CATEGORY(10), FAMILY_CATEGORY(11), FAMILY_CATEGORY(12),
    FAMILY_CATEGORY(13), FAMILY_CATEGORY(14), FAMILY_CATEGORY(15), FAMILY_CATEGORY(16),
};
#undef FAMILY_CATEGORY

// The first eight places include one held place, and 24 more follow to reach 32. "Mode" and "File
// Mode" have a range but no texts.
const PARAM_DESC SynthParameterTables::sm_amGeneralParamDesc[kGeneralParamCount] = {
    MakeParamDesc(15, "Mode", 0, 1, 0),
    empty(),
    MakeParamDesc(18, "File Mode", 0, 2, 0),
    textRow(18, "Compare", 1, 0, kOffOn, 2, ""),
    textRow(18, "Audition", 1, 0, kOffOn, 2, ""),
    textRow(18, "Audition Riff Edit", 1, 0, kOffOn, 2, ""),
    textRow(18, "Program Info Edit", 1, 0, kOffOn, 2, ""),
    textRow(18, "Chord Memory Edit", 1, 0, kOffOn, 2, ""),
    empty(), empty(), empty(), empty(), empty(), empty(), empty(), empty(),
    empty(), empty(), empty(), empty(), empty(), empty(), empty(), empty(),
    empty(), empty(), empty(), empty(), empty(), empty(), empty(), empty(),
};

// Stands in for a program row when the index is out of range, so ProgRow has a valid row to return
// for any index.
const PARAM_DESC SynthParameterTables::reservedDesc_ = MakeParamDesc(0, "reserved", 0, 1, 0);

// Returns a copy, so fitting a row to one instrument leaves the shared table as it is for the
// others.
PARAM_DESC SynthParameterTables::ProgRow(int index, int multisoundCount) {
    if (index < 0 || index >= kProgParamCount)
        return reservedDesc_;
    PARAM_DESC row = sm_amProgParamDesc[index];
    // The table's own 101 steps are replaced for the rows 97 to 100. With 128 multisounds count is
    // 128 and max 127; with 1, count is 1 and max 0, equal to the minimum, which leaves a single
    // value.
    if (index >= kFirstPCMRow && index < kFirstPCMRow + 4) {
        row.count = multisoundCount;
        row.max = float(multisoundCount - 1);
    }
    return row;
}

std::string SynthParameterTables::ProgParameterDisplay(int index, float v, int multisoundCount,
                                                        const synth::MidiSourceAssignment& sources) {
    // Checked here as well, because ProgRow would answer a bad index with the reserved row and its
    // text would look like that of a real parameter.
    if (index < 0 || index >= kProgParamCount)
        return "---";
    return SynthParameterFormat::Display(ProgRow(index, multisoundCount), v, sources);
}

} // namespace velmar::sorvik::plugin::synth
