// Short value names for the compact user interface, the audition riff names and the short
// and plain controller names.
#include <cstdio>
#include <string>
#include <vector>

#include "engine/SR4Strings.h"

namespace SR4 {

namespace {

using List = std::vector<std::string>;

// The bipolar mark of the short names is the character with code 9.
const std::string kBi = "\t";

struct ShortLists {
    List arpRange{"1 OCT", "2 OCT", "FULL"};
    List arpMode{"UP/DW", "DOWN", "UP", "RANDM"};
    List dest{"No Assign",     "VCO Pitch",     "SVCO Pitch",    "VCO1 Pitch",    "VCO2 Pitch",    "VCO3 Pitch",
              "VCO4 Pitch",    "VCO Level",     "VCO1 Level",    "VCO2 Level",    "VCO3 Level",    "VCO4 Level",
              "Noise Level",   "PW Width",      "PWM Intensity", "Portamento",    "Detune",        "Cutoff",
              "Resonance",     "EG Intensity",  "VCA Gain",      "VCFEG Attack",  "VCFEG Decay",   "VCFEG Sustain",
              "VCFEG Release", "VCFEG Dcy&Rls", "VCAEG Attack",  "VCAEG Decay",   "VCAEG Sustain", "VCAEG Release",
              "VCAEG Dcy&Rls", "MG1 Speed",     "MG2 Speed",     "VCOMOD X-Mod",  "VCOMOD FrqMod", "Panpot"};
    List source;
    List prefix; // per source entry: the short product prefix, or empty
    List ccShort, ccNormal;
    List riff;

    ShortLists() {
        source = {"No Assign",         "Velocity(+)",       "Velocity(" + kBi + ")", "KBD Track(+)",
                  "KBD Track(" + kBi + ")", "After Touch(+)", "After Touch(" + kBi + ")", "Pitch Bend",
                  "Mod.Wheel(+)",      "Mod.Wheel(" + kBi + ")", "MIDI 1", "MIDI 2", "MIDI 3", "MIDI 4"};
        prefix.assign(source.size(), "");
        struct Group {
            const char* alone;
            std::string mark;
            const char* head;
            int kind; // 0 EG, 1 MG 1, 2 MG 2 positive, 3 MG 2 bipolar, 4 noise
        };
        const Group groups[] = {{"VCF EG", "+", "VCFEG", 0}, {"VCF EG", kBi, "VCFEG", 0}, {"VCA EG", "+", "VCAEG", 0},
                                {"VCA EG", kBi, "VCAEG", 0}, {"MG1", "+", "MG1", 1},      {"MG1", kBi, "MG1", 1},
                                {"MG2", "+", "MG2", 2},      {"MG2", kBi, "MG2", 3},      {"Noise", "", "Noise", 4}};
        for (const auto& g : groups) {
            const bool noise = g.kind == 4;
            source.push_back(noise ? std::string("Noise") : std::string(g.alone) + "(" + g.mark + ")");
            prefix.push_back("");
            const std::string head = noise ? "Noise * " : std::string(g.head) + g.mark + " * ";
            const bool eg = g.kind == 0;
            const char* kbd = eg ? "KdTr" : (g.kind == 3 ? "KbdTr" : "KbdTrk");
            const char* bend = (eg || g.kind == 1) ? "Bend" : "P.Bend";
            const char* wheel = eg ? "Whel" : "Wheel";
            List modifiers{"Velo+", "Velo" + kBi, std::string(kbd) + "+", std::string(kbd) + kBi, "AT+", "AT" + kBi,
                           bend, std::string(wheel) + "+", std::string(wheel) + kBi, "MIDI1", "MIDI2", "MIDI3",
                           "MIDI4"};
            if (!eg) {
                modifiers.push_back("VCFEG+");
                modifiers.push_back(noise ? "VCFEG+" + kBi : "VCFEG" + kBi);
                modifiers.push_back("VCAEG+");
                modifiers.push_back("VCAEG" + kBi);
            }
            for (const auto& m : modifiers) {
                source.push_back(head + m);
                prefix.push_back(head);
            }
        }
        for (int c = 0; c < 127; ++c) {
            char text[16];
            std::snprintf(text, sizeof text, "CC%02d", c);
            ccShort.push_back(text);
        }
        ccShort.push_back("None");
        for (int c = 0; c < 128; ++c) {
            char text[16];
            std::snprintf(text, sizeof text, c < 10 ? "CC %d" : "CC%d", c);
            ccNormal.push_back(text);
        }
        const std::pair<int, const char*> named[] = {
            {0, "Bank Select"}, {1, "Modulation"},  {2, "Breath"},     {4, "Foot Ctrl"},  {5, "Porta Time"},
            {6, "Data Entry"},  {7, "Volume"},      {10, "Pan"},       {11, "Expression"}, {12, "FX 1 Ctrl"},
            {13, "FX 2 Ctrl"},  {64, "Damper"},     {65, "Porta SW"},  {66, "Sostenuto"}, {67, "Soft"},
            {91, "FX 1 Depth"}, {92, "FX 2 Depth"}, {93, "FX 3 Depth"}, {94, "FX 4 Depth"}, {95, "FX 5 Depth"},
            {127, "No Assign"}};
        for (const auto& [c, name] : named)
            ccNormal[size_t(c)] = name;
        static const char* const kRiffs[92] = {
            "Fast",        "Fat Sync",    "Medium",       "Raver",        "Ribbon Head",  "Seq.Porta",   "Smooth",
            "Syncro",      "Fast Arp",    "Nasty",        "Organ",        "Pick",         "Rock",        "Salsa",
            "Simple",      "Slap Disco",  "Super Slap",   "Bass&Chord",   "Digital",      "Dirty",       "Ice",
            "Jazzy",       "Pop",         "Power",        "Rez.Sweep",    "Stabber",      "Sweeper",     "Antartic",
            "Brass Pad",   "Goliath",     "Harmonic",     "Intro Loop",   "Meditate",     "Rez.Down",    "Slow Chord",
            "Sweep",       "Tsunami",     "Filter Gate",  "Fugue",        "Life",         "Ocean",       "OXYGEN",
            "Rezonator",   "Ribbon",      "Solar",        "Spectrum",     "Station",      "Big",         "Fresh Breath",
            "Grand",       "Oooh",        "Quartet",      "Slow",         "Dream",        "Ensemble",    "Future",
            "Kalimba",     "Music Box",   "Arpeggio",     "Chord Hold 1", "Chord Hold 2", "Chord Hold 3", "Octave",
            "UpDownSlow",  "Wild Arp",    "Jungle",       "Percussive",   "SimpleShot",   "Stacc",       "Ballad",
            "Clean Chord", "Dark Warm",   "Dist.Organ",   "Full Draw",    "Funky Clav",   "Harmonic",    "Perc",
            "R&B Ballad",  "Super Grand", "Landscape",    "Qel",          "Bari Funk",    "Burnin",      "French Horn",
            "Funky",       "Slow Grand",  "Tenor Growl",  "C2 Fourth",    "C1 Long",      "C6 Long",     "Loopiteria",
            "Reverse"};
        for (const char* r : kRiffs) {
            std::string padded(r);
            padded.resize(13, ' ');
            padded.push_back('\x01');
            riff.push_back(padded);
        }
    }
};

const ShortLists& shortLists() {
    static const ShortLists lists;
    return lists;
}

const std::string& entry(const List& list, int i) {
    static const std::string empty;
    return i >= 0 && size_t(i) < list.size() ? list[size_t(i)] : empty;
}

} // namespace

std::string CSR4Strings::AuditionRiffName(int index) {
    return entry(shortLists().riff, index);
}

std::string CSR4Strings::CCShortName(int controller) {
    return entry(shortLists().ccShort, controller < 0 ? 127 : controller);
}

std::string CSR4Strings::CCNormalName(int controller) {
    return entry(shortLists().ccNormal, controller < 0 ? 127 : controller);
}

std::string CSR4Strings::ProgShortString(int index, int value, const int ccOfMidiSource[4]) {
    const ShortLists& l = shortLists();
    if (index == 60)
        return entry(l.arpRange, value);
    if (index == 61)
        return entry(l.arpMode, value);
    if (index >= 72 && index <= 79)
        return entry(l.dest, value);
    if (index >= 64 && index <= 71) {
        auto assigned = [&](int source) {
            const int cc = ccOfMidiSource[source];
            return cc < 0 ? 127 : (cc & 0x7F);
        };
        if (value >= 10 && value <= 13)
            return CCNormalName(assigned(value - 10));
        const std::string& head = entry(l.prefix, value);
        if (!head.empty()) {
            const std::string& name = entry(l.source, value);
            const std::string tail = name.substr(head.size());
            if (tail.size() == 5 && tail.compare(0, 4, "MIDI") == 0)
                return head + CCShortName(assigned(tail[4] - '1'));
        }
        return entry(l.source, value);
    }
    const char* name = ProgValueName(index, value);
    return name ? name : "";
}

} // namespace SR4
