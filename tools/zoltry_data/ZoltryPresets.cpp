#include "ZoltryPresets.h"

#include <algorithm>
#include <cstring>
#include <fstream>
#include <map>

#include "app/CQ9InitRecords.h"
#include "app/Q9NameTables.h"
#include "app/Q9NameText.h"
#include "app/Q9Preset.h"
#include "app/Q9Records.h"

namespace zoltry_data {

namespace {

using velmar::q9app::COMBI;
using velmar::q9app::CQ9InitRecords;
using velmar::q9app::DRUMKIT;
using velmar::q9app::DRUMKIT_KEY;
using velmar::q9app::INSERT_FX;
using velmar::q9app::MASTER_FX;
using velmar::q9app::PROG;
using velmar::q9app::Q9Preset;
using velmar::q9app::TIMBRE;

// Stored forms of the card conversions the loader applies: the type byte 33 means no
// effect, and a pan byte v becomes (102 - v) with the pan pair on.
constexpr uint8_t kCardNoEffect = 33;
constexpr uint8_t kCardPanLeft = 101; // loads as 0x81, hard left
constexpr uint8_t kCardPanRight = 1;  // loads as 0xE5, hard right

void setName(char* field, const std::string& name) {
    std::memset(field, 0, 13);
    std::memcpy(field, name.data(), std::min<size_t>(13, name.size()));
}

// What the sample data offers a program or kit of a slot.
struct Multisound {
    int bank, number;
    std::string kind;
};

class Sounds {
public:
    explicit Sounds(const FactoryData& data) : data_(data) {}

    // Multisounds a slot plays under its own number: slot 0 the first 100 internal ones,
    // slot 1 the other 90, other slots their own.
    static int multisoundCount(int slot) {
        if (slot == 0)
            return 100;
        if (slot == 1)
            return 90;
        return velmar::q9app::Q9SampleDirectory::OwnMultisounds(slot);
    }
    std::string kind(int bank, int number) const {
        const int index = velmar::q9app::kMultiSoundOffset[bank] + number;
        const char* name = data_.multisoundNames[size_t(index)].name;
        std::string s(name, ::strnlen(name, 10));
        while (!s.empty() && (s.back() == ' ' || (s.back() >= '0' && s.back() <= '9')))
            s.pop_back();
        return s == "Grand Wide" ? "Piano" : s;
    }
    // The multisounds a slot's programs draw from: its own, then slot 0's.
    std::vector<Multisound> forSlot(int slot) const {
        std::vector<Multisound> list;
        const int own = slot == 0 ? 0 : multisoundCount(slot);
        for (int n = 0; n < own; ++n)
            list.push_back({slot, n, kind(slot, n)});
        for (int n = 0; n < 100; ++n)
            list.push_back({0, n, kind(0, n)});
        return list;
    }
    // Drum sounds (bank, numbers 1..count) a slot's kits use: its own, else slot 0's.
    static int drumBank(int slot) { return velmar::q9app::Q9SampleDirectory::OwnDrums(slot) > 0 ? slot : 0; }
    static int drumCount(int bank) {
        return bank == 0 ? 44 : velmar::q9app::Q9SampleDirectory::OwnDrums(bank);
    }
    int drumCategory(int bank, int number) const {
        const int word = data_.drumNames[size_t(velmar::q9app::kDrumSampleOffset[bank] + number)].Category();
        for (int c = 0; c < 16; ++c)
            if (word == 1 << c)
                return c;
        return -1;
    }

private:
    const FactoryData& data_;
};

// The envelope and filter shape of a kind of sound.
struct Voicing {
    const char* kind;
    const char* shortName; // at most 7 characters, so a variation's name fits 12
    uint8_t attack, decay, breakPoint, slope, sustain, release;
    uint8_t cutoff, filterEg, filterDecay;
    bool mono;
};

constexpr Voicing kVoicings[] = {
    {"Piano", "Piano", 0, 45, 70, 62, 0, 34, 82, 12, 50, false},
    {"E.Piano", "EPiano", 0, 50, 62, 66, 0, 36, 76, 10, 45, false},
    {"Organ", "Organ", 0, 0, 99, 0, 99, 10, 92, 0, 0, false},
    {"Strings", "Strings", 46, 30, 92, 30, 86, 50, 70, 8, 40, false},
    {"Choir", "Choir", 50, 30, 90, 30, 85, 52, 68, 6, 40, false},
    {"Warm Pad", "Pad", 62, 40, 90, 40, 80, 64, 60, 15, 60, false},
    {"Bell", "Bell", 0, 62, 40, 72, 0, 60, 88, 0, 0, false},
    {"Vibes", "Vibes", 0, 55, 40, 64, 0, 48, 86, 0, 0, false},
    {"Marimba", "Marimba", 0, 40, 20, 45, 0, 30, 86, 0, 0, false},
    {"Pluck", "Pluck", 0, 36, 30, 42, 0, 26, 78, 20, 36, false},
    {"Bass", "Bass", 0, 42, 80, 50, 62, 16, 62, 22, 40, true},
    {"Brass", "Brass", 22, 32, 86, 30, 80, 26, 60, 30, 45, false},
    {"Flute", "Flute", 26, 30, 92, 30, 90, 24, 80, 5, 30, false},
    {"Clav", "Clav", 0, 38, 40, 44, 0, 20, 80, 18, 35, false},
    {"Saw", "Saw", 0, 30, 92, 30, 90, 22, 70, 20, 40, true},
    {"Square", "Square", 0, 30, 92, 30, 90, 22, 72, 16, 40, true},
    {"Sine", "Sine", 0, 20, 99, 0, 99, 20, 99, 0, 0, false},
    {"DigiWave", "Digi", 10, 40, 85, 40, 76, 40, 74, 12, 45, false},
    {"Drum Kit", "Perc", 0, 40, 30, 45, 0, 30, 90, 0, 0, false},
    {"Noise", "Noise", 30, 50, 60, 50, 40, 50, 60, 25, 55, false},
};

const Voicing& voicing(const std::string& kind) {
    for (const Voicing& v : kVoicings)
        if (kind == v.kind)
            return v;
    return kVoicings[0];
}

uint8_t clamp99(int v) {
    return uint8_t(std::clamp(v, 0, 99));
}

// A program of one or two oscillators on a multisound, voiced by its kind: the initial
// program (no effects, flat pitch) with the kind's filter and amplifier.
PROG voiceProgram(const Multisound& ms, const std::string& name) {
    const Voicing& v = voicing(ms.kind);
    PROG p = CQ9InitRecords::sm_mInitTgProgParam;
    setName(p.name, name);
    p.voiceFlags = v.mono ? 1 : 0;
    p.osc1Bank = p.osc2Bank = uint8_t(ms.bank);
    p.osc1Number = p.osc2Number = uint8_t(ms.number);
    p.bendRange = 2;
    for (auto& mg : p.mg) {
        mg.shape = 0x60; // triangle on both oscillators, intensity 0 until a variation sets it
        mg.frequency = 50;
    }
    for (auto& osc : p.osc) {
        osc.pitch.decayTime = 49;
        osc.vdf.cutoff = v.cutoff;
        osc.vdf.keyTrackCentre = osc.vda.keyTrackCentre = 60;
        osc.vdf.egIntensity = v.filterEg;
        osc.vdf.decayTime = v.filterDecay;
        osc.vdf.releaseTime = 30;
        osc.vda.velocitySensitivity = 30;
        osc.vda.attackTime = v.attack;
        osc.vda.decayTime = v.decay;
        osc.vda.breakPoint = v.breakPoint;
        osc.vda.slopeTime = v.slope;
        osc.vda.sustainLevel = v.sustain;
        osc.vda.releaseTime = v.release;
    }
    return p;
}

// A drum-kit program: oscillator 1 plays the kit whose number is in its byte 16.
PROG drumProgram(int kit, const std::string& name) {
    PROG p = voiceProgram({0, 0, "Drum Kit"}, name);
    p.oscMode = 2;
    p.voiceFlags = 0;
    p.osc1Number = uint8_t(kit);
    p.osc2Number = 0;
    for (auto& osc : p.osc) {
        osc.vda.attackTime = 0, osc.vda.decayTime = 0, osc.vda.breakPoint = 99;
        osc.vda.slopeTime = 0, osc.vda.sustainLevel = 99, osc.vda.releaseTime = 40;
        osc.vdf.cutoff = 99, osc.vdf.egIntensity = 0;
    }
    return p;
}

// Variations of a voiced program, each named for what it changes.
struct Variation {
    const char* suffix;
    void (*apply)(PROG&);
};

constexpr Variation kVariations[] = {
    {"", [](PROG&) {}},
    {"Soft",
     [](PROG& p) {
         for (auto& o : p.osc)
             o.vdf.cutoff = clamp99(o.vdf.cutoff - 22), o.vda.velocitySensitivity = 60;
     }},
    {"Open",
     [](PROG& p) {
         for (auto& o : p.osc)
             o.vdf.cutoff = 99, o.vdf.egIntensity = clamp99(o.vdf.egIntensity + 10);
     }},
    {"Slow",
     [](PROG& p) {
         for (auto& o : p.osc)
             o.vda.attackTime = clamp99(o.vda.attackTime + 40),
             o.vda.releaseTime = clamp99(o.vda.releaseTime + 20);
     }},
    {"Wide", [](PROG& p) { p.oscMode = 1, p.osc2Detune = 9; }},
    {"Oct", [](PROG& p) { p.oscMode = 1, p.osc2Interval = 12, p.osc[1].vda.level = 70; }},
    {"Vib", [](PROG& p) { p.mg[0].intensity = 18, p.mg[0].frequency = 62, p.mg[0].delay = 35; }},
    {"Dark",
     [](PROG& p) {
         for (auto& o : p.osc)
             o.vdf.cutoff = clamp99(o.vdf.cutoff - 38);
     }},
    {"Long",
     [](PROG& p) {
         for (auto& o : p.osc)
             o.vda.releaseTime = clamp99(o.vda.releaseTime + 30),
             o.vda.decayTime = clamp99(o.vda.decayTime + 12);
     }},
    {"Snap",
     [](PROG& p) {
         for (auto& o : p.osc)
             o.vda.decayTime = clamp99(o.vda.decayTime - 20), o.vda.sustainLevel = 0,
             o.vda.releaseTime = clamp99(o.vda.releaseTime - 12);
     }},
    {"Mono", [](PROG& p) { p.voiceFlags = 1; }},
};
constexpr int kVariationCount = int(sizeof kVariations / sizeof kVariations[0]);

// Program k of a slot's generated run: kinds in turn, each through the variations.
PROG variedProgram(const std::vector<Multisound>& pool, int k, bool skipPlain) {
    std::vector<std::string> kinds;
    std::map<std::string, std::vector<const Multisound*>> byKind;
    for (const Multisound& m : pool) {
        if (!byKind.count(m.kind))
            kinds.push_back(m.kind);
        byKind[m.kind].push_back(&m);
    }
    const int K = int(kinds.size());
    if (skipPlain)
        k += K;
    const std::string& kind = kinds[size_t(k % K)];
    const auto& choices = byKind[kind];
    const Multisound& ms = *choices[size_t(k / K) % choices.size()];
    const Variation& var = kVariations[(k / K) % kVariationCount];
    std::string name = voicing(kind).shortName;
    if (*var.suffix)
        name += std::string(" ") + var.suffix;
    const int round = k / (K * kVariationCount);
    if (round > 0)
        name += " " + std::to_string(round + 1);
    PROG p = voiceProgram(ms, name);
    var.apply(p);
    return p;
}

// Slot 0's authored programs: the kinds a player looks for first.
std::vector<PROG> authoredPrograms(const Sounds& sounds) {
    auto find = [&](const char* kind, int occurrence) {
        int seen = 0;
        for (int n = 0; n < 100; ++n)
            if (sounds.kind(0, n) == kind && seen++ == occurrence)
                return Multisound{0, n, kind};
        return Multisound{0, 0, "Piano"};
    };
    std::vector<PROG> list;
    list.push_back(voiceProgram(find("Piano", 0), "Grand Piano"));
    list.push_back(voiceProgram(find("E.Piano", 0), "E.Piano"));
    PROG tine = voiceProgram(find("E.Piano", 1), "Tine EPiano");
    tine.oscMode = 1, tine.osc2Detune = 7, tine.osc2Number = find("E.Piano", 0).number;
    list.push_back(tine);
    PROG organ = voiceProgram(find("Organ", 0), "Drawbar Orgn");
    organ.oscMode = 1, organ.osc2Interval = 12, organ.osc[1].vda.level = 60;
    list.push_back(organ);
    PROG strings = voiceProgram(find("Strings", 0), "Strings");
    strings.oscMode = 1, strings.osc2Detune = 10;
    list.push_back(strings);
    list.push_back(voiceProgram(find("Warm Pad", 0), "Warm Pad"));
    list.push_back(voiceProgram(find("Brass", 0), "Brass"));
    list.push_back(voiceProgram(find("Bass", 0), "Finger Bass"));
    PROG lead = voiceProgram(find("Saw", 0), "Saw Lead");
    lead.mg[0].intensity = 14, lead.mg[0].frequency = 64, lead.mg[0].delay = 45;
    list.push_back(lead);
    list.push_back(voiceProgram(find("Pluck", 0), "Pluck"));
    list.push_back(voiceProgram(find("Bell", 0), "Bell"));
    // One oscillator on a sine, nothing moving its pitch.
    list.push_back(voiceProgram(find("Sine", 0), "Sine"));
    list.push_back(drumProgram(0, "GM Drums"));
    return list;
}

// The programs of a slot, numbers 0..count - 1. Every 25th from 12 is a drum program on
// one of the slot's kits.
std::vector<PROG> slotPrograms(const Sounds& sounds, int slot, int count) {
    const std::vector<Multisound> pool = sounds.forSlot(slot);
    std::vector<PROG> list = slot == 0 ? authoredPrograms(sounds) : std::vector<PROG>{};
    const int kits = std::max(1, Q9Preset::GetDrumKitCount(slot));
    for (int k = int(list.size()); int(list.size()) < count; ++k) {
        if (k % 25 == 12)
            list.push_back(drumProgram((k / 25) % kits, "Drums " + std::to_string((k / 25) % kits + 1)));
        else
            list.push_back(variedProgram(pool, k, slot == 0));
    }
    list.resize(size_t(count));
    return list;
}

// The General MIDI drum map by category: (key, category, tune).
struct KeyRole {
    int key, category, tune;
};

constexpr KeyRole kGmMap[] = {
    {35, 0, -10}, {36, 0, 0},   {37, 2, 0},    {38, 1, 0},   {39, 3, 0},    {40, 1, 10},  {41, 6, -40},
    {42, 4, 0},   {43, 6, -25}, {44, 4, -10},  {45, 6, -10}, {46, 5, 0},    {47, 6, 5},   {48, 6, 20},
    {49, 7, 0},   {50, 6, 35},  {51, 7, 20},   {52, 7, -20}, {53, 7, 30},   {54, 9, 0},   {55, 7, 10},
    {56, 10, 0},  {57, 7, -10}, {58, 12, 0},   {59, 7, 25},  {60, 8, 20},   {61, 8, 0},   {62, 8, 30},
    {63, 8, 10},  {64, 8, -10}, {65, 8, 15},   {66, 8, -5},  {67, 10, 20},  {68, 10, 5},  {69, 9, 10},
    {70, 9, 0},   {71, 12, 20}, {72, 12, 0},   {73, 11, 10}, {74, 11, -10}, {75, 11, 30}, {76, 11, 15},
    {77, 11, 0},  {78, 12, 10}, {79, 12, -10}, {80, 10, 30}, {81, 10, 15},
};

constexpr const char* kKitStyles[] = {"Standard", "Room", "Power", "Tight", "Deep", "Bright", "Dry", "Long"};

// Kit v of a slot: the General MIDI map over the slot's drum sounds; later kits shift
// the choices, tunings and decays and are named for the style.
DRUMKIT makeKit(const Sounds& sounds, int slot, int v) {
    DRUMKIT kit{};
    const int bank = Sounds::drumBank(slot);
    const int count = Sounds::drumCount(bank);
    const std::string name = slot == 0 && v == 0 ? "GM Kit" : std::string(kKitStyles[v % 8]) + " Kit";
    setName(kit.name, v >= 8 ? name.substr(0, 10) + " " + std::to_string(v / 8 + 1) : name);
    std::map<int, std::vector<int>> byCategory;
    for (int n = 1; n <= count; ++n)
        byCategory[sounds.drumCategory(bank, n)].push_back(n);
    for (int k = 0; k < 128; ++k) {
        DRUMKIT_KEY& e = kit.keys[k];
        e = {};
        e.key = uint8_t(k);
        e.noteFlags = 2;
        e.pan = 50;
    }
    std::map<int, int> used;
    for (const KeyRole& role : kGmMap) {
        const auto it = byCategory.find(role.category);
        const std::vector<int>* list = it != byCategory.end() ? &it->second : nullptr;
        int number = 1 + (role.key + v) % count;
        if (list)
            number = (*list)[size_t(used[role.category]++ + v) % list->size()];
        DRUMKIT_KEY& e = kit.keys[role.key];
        e.bank = uint8_t(bank);
        e.numberHi = uint8_t(number >> 8), e.numberLo = uint8_t(number & 0xFF);
        e.tune = int8_t(std::clamp(role.tune + (v % 3 - 1) * 8, -120, 120));
        e.decay = int8_t(v % 8 == 7 ? 30 : v % 8 == 3 ? -30 : 0);
        e.level = int8_t(role.category == 7 ? -10 : 0);
        e.pan = uint8_t(std::clamp(50 + (role.key % 7 - 3) * 6, 0, 100));
        // The hats cut each other off.
        e.sampleGroup = uint8_t(role.category == 4 || role.category == 5 ? 1 : 0);
    }
    return kit;
}

// A card combination of a slot: two or three parts on its programs, layered or split,
// everything sent to output bus 1 through the master section.
COMBI makeCombination(const std::vector<PROG>& programs, int slot, int c, bool full) {
    COMBI combi{};
    combi.mfx.slots.type[0] = combi.mfx.slots.type[1] = full ? 0 : kCardNoEffect;
    combi.mfx.slots.pan[0] = full ? 129 : kCardPanLeft;
    combi.mfx.slots.pan[1] = full ? 229 : kCardPanRight;
    combi.mfx.slots.switches = 0x1F;
    combi.mfx.bus[0] = combi.mfx.bus[1] = 1;
    combi.mfx.level[0] = combi.mfx.level[1] = 99;
    const int count = int(programs.size());
    const int a = c % count, b = (c * 7 + 3) % count, d = (c * 3 + 11) % count;
    const bool split = c % 3 == 1;
    const bool triple = c % 4 == 3;
    for (int p = 0; p < 8; ++p) {
        TIMBRE& t = combi.timbre[p];
        t = {0, 0, 80, 0, 0, 1, 2, 50, 127, 0, 127, 1, 0x0F, 0x10, 0, {0, 0}, {0, 0}};
    }
    auto use = [&](int part, int number, uint8_t low, uint8_t high, int level) {
        TIMBRE& t = combi.timbre[part];
        t.programBank = uint8_t(slot), t.programNumber = uint8_t(number);
        t.level = uint8_t(level);
        t.keyBottom = low, t.keyTop = high;
        t.channel = 0;
        t.busAB = 1, t.busCD = 1;
        if (full)
            combi.prog[part] = programs[size_t(number)];
    };
    use(0, a, split ? 60 : 0, 127, 90);
    use(1, b, 0, split ? 59 : 127, split ? 90 : 70);
    if (triple)
        use(2, d, 0, 127, 55);
    auto word = [](const PROG& p) {
        std::string n(p.name, ::strnlen(p.name, 13));
        return n.substr(0, std::min(n.find(' '), size_t(5)));
    };
    std::string name = word(programs[size_t(a)]) + (split ? "/" : "+") + word(programs[size_t(b)]);
    if (triple)
        name = name.substr(0, 10) + "+3";
    setName(combi.name, name);
    return combi;
}

void put(std::vector<uint8_t>& image, long offset, const void* record, size_t size) {
    if (offset >= 0 && size_t(offset) + size <= image.size())
        std::memcpy(image.data() + offset, record, size);
}

} // namespace

PresetImages buildPresets(const FactoryData& data) {
    const Sounds sounds(data);
    PresetImages out;
    out.programs.assign(Q9Preset::kProgramImageSize, 0);
    out.combinations.assign(Q9Preset::kCombinationImageSize, 0);
    out.drumKits.assign(Q9Preset::kDrumKitImageSize, 0);

    auto cardProgram = [](PROG p) {
        // Card programs keep their effect bytes in the stored form.
        p.ifx.type[0] = p.ifx.type[1] = kCardNoEffect;
        if (p.oscMode == 2)
            p.ifx.pan[0] = kCardPanLeft, p.ifx.pan[1] = kCardPanRight;
        return p;
    };
    std::map<int, std::vector<PROG>> made;
    for (int slot = 0; slot < Q9Preset::kSlots; ++slot) {
        const int type = Q9Preset::GetBankType(slot);
        if (type != 1 && type != 2 && type != 3)
            continue;
        const int kits = Q9Preset::GetDrumKitCount(slot);
        for (int v = 0; v < kits; ++v) {
            const DRUMKIT kit = makeKit(sounds, slot, v);
            put(out.drumKits, Q9Preset::DrumKitOffset(slot, v), &kit, sizeof kit);
        }
        const int programCount = Q9Preset::GetProgramCount(slot);
        std::vector<PROG> programs = slotPrograms(sounds, slot, programCount);
        made[slot] = programs;
        if (type == 3) {
            // Full programs carry their kit.
            for (PROG& p : programs) {
                p.drumKit = makeKit(sounds, slot, p.oscMode == 2 ? p.osc1Number : 0);
                p.drumKitBank = uint8_t(slot), p.drumKitNumber = p.oscMode == 2 ? p.osc1Number : 0;
                if (p.oscMode == 2)
                    p.osc1Number = 0;
            }
            for (int n = 0; n < programCount; ++n)
                put(out.programs, Q9Preset::ProgramOffset(slot, n), &programs[size_t(n)], sizeof(PROG));
        } else {
            // Type 2 slots hold numbers 0..99 and a second set 100..199. Past the card's own
            // programs each place holds the program the number stands for: slot 26's
            // through the conversion table, slot 1's for 100..199.
            const int numbers = type == 2 ? 200 : programCount;
            for (int n = 0; n < numbers; ++n) {
                const PROG& source = n < programCount ? programs[size_t(n)]
                                     : n >= 100       ? made[1][size_t(n - 100)]
                                                      : made[26][Q9Preset::iConvTsdProgNoTBL[n - 20]];
                const PROG p = cardProgram(source);
                put(out.programs, Q9Preset::ProgramOffset(slot, n), &p, Q9Preset::kCardProgramSize);
            }
        }
        const int combinations = Q9Preset::GetCombinationCount(slot);
        for (int c = 0; c < combinations; ++c) {
            COMBI combi = makeCombination(programs, slot, c, type == 3);
            if (type == 2) {
                // Parts of foreign-numbered cards also name slot 26's programs (20..99),
                // slot 1's (100..199) and programs of lower slots.
                if (slot > 26 && c % 5 == 1)
                    combi.timbre[1].programNumber = uint8_t(20 + (c * 13) % 80);
                if (c % 5 == 2)
                    combi.timbre[1].programNumber = uint8_t(100 + (c * 17) % 100);
                if (c % 5 == 3)
                    combi.timbre[1].programBank = uint8_t((c * 3) % 21),
                    combi.timbre[1].programNumber = uint8_t(c % 50);
            }
            put(out.combinations, Q9Preset::CombinationOffset(slot, c), &combi,
                type == 3 ? sizeof(COMBI) : Q9Preset::kCardCombinationSize);
        }
    }

    // The best bank: full programs, several on the best bank's own multisound entries.
    out.best.resize(100 * sizeof(PROG));
    std::vector<PROG> best = slotPrograms(sounds, 0, 100);
    for (int n = 0; n < 100; ++n) {
        PROG& p = best[size_t(n)];
        if (n > 0 && n % 4 == 0 && p.oscMode != 2) {
            const int entry = (n / 4) % velmar::q9app::Q9SampleDirectory::kBestEntries;
            const auto& alias = velmar::q9app::kBestBankMultisounds[entry];
            const Multisound ms{39, entry, sounds.kind(alias.bank, alias.number)};
            const std::string name = std::string(voicing(ms.kind).shortName) + " Best";
            p = voiceProgram(ms, name);
        }
        if (n == 0)
            setName(p.name, "Best Piano");
        p.drumKit = makeKit(sounds, 0, p.oscMode == 2 ? p.osc1Number : 0);
        p.drumKitBank = 0, p.drumKitNumber = p.oscMode == 2 ? p.osc1Number : 0;
        std::memcpy(out.best.data() + size_t(n) * sizeof(PROG), &p, sizeof(PROG));
    }
    return out;
}

bool writePresetFiles(const PresetImages& images, const std::string& folder) {
    const std::pair<const char*, const std::vector<uint8_t>*> files[] = {
        {"preset_prog.bin", &images.programs},
        {"preset_combi.bin", &images.combinations},
        {"preset_drumkit.bin", &images.drumKits},
        {"preset_best.cards", &images.best},
    };
    for (const auto& [name, bytes] : files) {
        std::ofstream file(folder + "/" + name, std::ios::binary);
        file.write(reinterpret_cast<const char*>(bytes->data()), std::streamsize(bytes->size()));
        if (!file)
            return false;
    }
    return true;
}

} // namespace zoltry_data
