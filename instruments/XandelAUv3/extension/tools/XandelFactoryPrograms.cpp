#include "XandelFactoryPrograms.h"

#include <algorithm>
#include <string>

#include "XandelTakes.h"
#include "padengine/PadPartFields.h"

namespace xandel_resources {

namespace {

using velmar::sorvik::plugin::corvo::padPartRange;

// The engine's longest envelope times (ms) and the ranges of its fields.
constexpr velmar::sorvik::plugin::corvo::PadTimes kTimes{2000, 20000, 20000, 20000};

// A kit in the engine's own units, laid onto the normalised engine values.
class Kit {
public:
    Kit() : engine_(size_t(kEngineParameters), 0.0f) {
        for (int part = 0; part < kParts; ++part) {
            set(part, 6, 0.0f);
            set(part, 7, 1.0f);
            part_(part, 8, 100);  // length: the whole take
            part_(part, 9, 0);    // transpose
            part_(part, 10, 0);   // fine tune
            part_(part, 11, 0);   // attack
            part_(part, 12, 0);   // hold
            part_(part, 13, 30000);
            part_(part, 14, 0);   // sustain: the hit decays
            part_(part, 15, 3000);
            part_(part, 16, part % 2 ? 60 : 110);
            part_(part, 17, 64);
        }
        const float compressor[6] = {0.14209224f, 0.25749215f, 0.25f, 0.83783782f, 0.5f, 0.0f};
        for (int f = 0; f < 6; ++f)
            master(f, compressor[f]);
        const float eq[14] = {0.17184158f, 0.28571251f, 0.5f, 0.74158609f, 0.31480008f, 0.31480008f,
                              0.31480008f, 0.31480008f, 0.5f,        0.5f,        0.5f, 0.5f, 0.0f, 0.0f};
        for (int f = 0; f < 14; ++f)
            master(kEQ + f, eq[f]);
        masterInt(kTubeGain, 0, 127);
        masterInt(kDriveLevel, 127, 127);
        masterInt(kMasterLevel, 101, 127);
        masterInt(kAmbientLevel, 100, 127);
        masterInt(kArpSpeed, 7, 11);
        master(kBendRange, float(12 + 24) / 48.0f);
        master(kPitchBend, 8192.0f / 16383.0f);
    }
    void set(int part, int field, float normalised) { engine_[size_t(partField(part, field))] = normalised; }
    void part_(int part, int field, int value) {
        const auto r = padPartRange(field, kParts, kTimes, 1);
        set(part, field, float(std::clamp(value, r.minimum, r.maximum) - r.minimum) / float(r.maximum - r.minimum));
    }
    // Both takes of a pad.
    void pad(int pad, int field, int value) {
        part_(2 * pad, field, value);
        part_(2 * pad + 1, field, value);
    }
    void master(int field, float normalised) { engine_[size_t(masterField(field))] = normalised; }
    void masterInt(int field, int value, int maximum) { master(field, float(value) / float(maximum)); }
    const std::vector<float>& engine() const { return engine_; }

private:
    std::vector<float> engine_;
};

struct Style {
    const char* name;
    const char* kits[4];
    int tune;        // cents on the drums
    int decayScale;  // percent of each sound's decay
    int ambient;     // ambient mix 0..127
    float threshold; // compressor, normalised
    float ratio;
    int drive; // tube gain 0..127
    float lowGain, highGain; // EQ, normalised
    int arpMode, arpSpeed;
    int attack; // 0.1 ms
};

const Style kStyles[] = {
    {"Studio", {"Studio Tight", "Studio Warm", "Studio Punch", "Studio Open"}, 0, 100, 70, 0.80f, 0.25f, 10,
     0.52f, 0.55f, 0, 7, 0},
    {"Room", {"Room Wood", "Room Live", "Room Big", "Room Small"}, -100, 130, 120, 0.85f, 0.20f, 0, 0.55f,
     0.50f, 2, 5, 20},
    {"Vintage", {"Vintage Soul", "Vintage Funk", "Vintage Tape", "Vintage Jazz"}, -200, 90, 80, 0.70f,
     0.40f, 40, 0.56f, 0.40f, 3, 6, 40},
    {"Electro", {"Electro Boom", "Electro Zap", "Electro Dance", "Electro Acid"}, 200, 110, 40, 0.65f, 0.50f,
     30, 0.60f, 0.60f, 0, 7, 0},
    {"Lo-Fi", {"Lo-Fi Dust", "Lo-Fi Crunch", "Lo-Fi Hazy", "Lo-Fi Dirt"}, -300, 80, 60, 0.60f, 0.55f, 90,
     0.50f, 0.30f, 1, 5, 80},
    {"Latin", {"Latin Salsa", "Latin Samba", "Latin Bossa", "Latin Cumbia"}, 100, 100, 90, 0.80f, 0.30f, 5,
     0.48f, 0.58f, 3, 6, 10},
    {"Industrial", {"Ind Metal", "Ind Factory", "Ind Steam", "Ind Grind"}, -400, 120, 100, 0.55f, 0.65f, 110,
     0.58f, 0.62f, 2, 7, 0},
    {"Cinema", {"Cinema Epic", "Cinema Hit", "Cinema Vast", "Cinema Dark"}, -150, 150, 127, 0.75f, 0.35f, 20,
     0.62f, 0.45f, 1, 3, 150},
};

// The categories each pad draws on (the catalogue's folders, in its order).
const char* const kPadCategories[kPads] = {"01 Kick",   "02 Snare", "03 Clap",  "04 Rim",   "05 Hi Hat",
                                           "05 Hi Hat", "06 Tom",   "07 Cymbal", "08 PERCS", "09 FX"};

const xandel_takes::Sound& pick(const std::vector<xandel_takes::Sound>& sounds, const char* category, int n) {
    std::vector<const xandel_takes::Sound*> in;
    for (const auto& s : sounds)
        if (s.category == category)
            in.push_back(&s);
    return *in[size_t(n) % in.size()];
}

PadProgram program(const std::vector<MacroRow>& table, const std::string& name, const Kit& kit,
                   const std::vector<const xandel_takes::Sound*>& pads) {
    PadProgram p;
    p.name = name;
    p.values = macroValues(table, kit.engine());
    for (int pad = 0; pad < kPads; ++pad) {
        p.samples.push_back({padRow(pad, 0), xandel_takes::dryPath(*pads[size_t(pad)])});
        p.samples.push_back({padRow(pad, 1), xandel_takes::ambientPath(*pads[size_t(pad)])});
    }
    return p;
}

} // namespace

PadProgram xandelInitProgram(const std::vector<MacroRow>& table) {
    const auto sounds = xandel_takes::sounds();
    std::vector<const xandel_takes::Sound*> pads;
    for (int pad = 0; pad < kPads; ++pad)
        pads.push_back(&pick(sounds, kPadCategories[pad], pad == 5 ? 2 : 0));
    Kit kit;
    // Closed and open hat choke each other.
    kit.pad(4, 4, 1);
    kit.pad(5, 4, 1);
    return program(table, "Init", kit, pads);
}

std::vector<PadProgram> xandelFactoryPrograms(const std::vector<MacroRow>& table) {
    const auto sounds = xandel_takes::sounds();
    std::vector<PadProgram> bank;
    int serial = 0;
    for (const Style& style : kStyles) {
        for (int k = 0; k < 4; ++k, ++serial) {
            std::vector<const xandel_takes::Sound*> pads;
            for (int pad = 0; pad < kPads; ++pad) {
                // Pad 5 is the open hat; pad 9 alternates effects and stabs.
                const char* category = pad == 9 && k % 2 ? "10 Stab" : kPadCategories[pad];
                const int n = pad == 5 ? 2 : pad == 4 ? (k % 2) : k + serial / 4;
                pads.push_back(&pick(sounds, category, n));
            }
            Kit kit;
            for (int pad = 0; pad < kPads; ++pad) {
                // Tuning: the style's, spread a little over the kit.
                kit.pad(pad, 9, style.tune + 50 * ((pad + k) % 3 - 1));
                kit.pad(pad, 10, 7 * (k - 1));
                // Envelopes: each sound's decay scaled by the style, a soft attack on the
                // ambient take, a release after the gate.
                const int decay = (pad >= 4 && pad <= 7 ? 15000 : 6000) * style.decayScale / 100;
                kit.pad(pad, 13, decay + 1000 * k);
                kit.part_(2 * pad + 1, 11, style.attack + 20 * k);
                kit.pad(pad, 12, 10 * k);
                kit.pad(pad, 15, 2000 + 500 * k);
                kit.pad(pad, 17, 64 + ((pad % 3) - 1) * (12 + 6 * k));
                kit.part_(2 * pad, 16, 100 + 4 * ((pad + k) % 4));
                kit.part_(2 * pad + 1, 16, 40 + 12 * k + 3 * pad);
            }
            // Exclusive groups: the hats choke each other, and the toms on a second group.
            kit.pad(4, 4, 1);
            kit.pad(5, 4, 1);
            if (k % 2) {
                kit.pad(6, 4, 2);
                kit.pad(3, 4, 2);
            }
            // Direction: a reversed take on the effect pad, and the cymbal's room backwards.
            kit.pad(9, 5, 1);
            if (k >= 2)
                kit.part_(15, 5, 1);
            // Note repeat on the closed hat, and on a percussion pad.
            kit.pad(4, 3, 8 + k);
            kit.pad(8, 3, 6 + (k + serial) % 5);
            if (k == 3)
                kit.pad(6, 2, 1); // the tom follows the key (gate)
            // The arpeggiator steps over the held pads.
            kit.masterInt(kArpSwitch, 1, 1);
            kit.masterInt(kArpMode, (style.arpMode + k) % 4, 3);
            kit.masterInt(kArpSpeed, std::min(11, style.arpSpeed + (k % 2)), 11);
            // The master chain.
            kit.masterInt(kAmbientLevel, std::clamp(style.ambient - 8 * k, 0, 127), 127);
            kit.master(kCompThreshold, style.threshold - 0.03f * float(k));
            kit.master(kCompRatio, style.ratio + 0.05f * float(k));
            kit.master(kCompMakeUp, 0.5f);
            kit.master(kCompCutoff, 0.1f * float(k));
            kit.masterInt(kTubeGain, std::min(127, style.drive + 6 * k), 127);
            kit.master(kEQ + 8, style.lowGain);
            kit.master(kEQ + 11, style.highGain - 0.02f * float(k));
            kit.master(kEQ + 9, 0.5f + 0.02f * float(k - 1));
            bank.push_back(program(table, style.kits[k], kit, pads));
        }
    }
    return bank;
}

} // namespace xandel_resources
