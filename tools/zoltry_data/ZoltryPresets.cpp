#include "ZoltryPresets.h"

#include <algorithm>
#include <cstring>
#include <fstream>
#include <map>
#include <set>
#include <tuple>

#include "ZoltryFactorySounds.h"
#include "ZoltryProgramLevels.h"
#include "ZoltrySounds.h"
#include "app/Q9NameText.h"
#include "app/Q9Preset.h"

namespace zoltry_data {

namespace {

using velmar::q9app::COMBI;
using velmar::q9app::DRUMKIT;
using velmar::q9app::INSERT_FX;
using velmar::q9app::PROG;
using velmar::q9app::Q9Preset;
using velmar::q9app::TIMBRE;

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
    {"Noise", "Noise", 30, 50, 80, 50, 70, 50, 78, 25, 55, false},
};

const Voicing& voicing(const std::string& kind) {
    for (const Voicing& v : kVoicings)
        if (kind == v.kind)
            return v;
    return kVoicings[0];
}

// A program of one or two oscillators on a multisound, voiced by its kind: the initial
// program (no effects, flat pitch) with the kind's filter and amplifier.
PROG voiceProgram(const Multisound& ms, const std::string& name) {
    const Voicing& v = voicing(ms.kind);
    PROG p = basicProgram(name);
    p.voiceFlags = v.mono ? 1 : 0;
    // A noise multisound is quiet alone: two oscillators play it, a little apart.
    if (std::string(v.kind) == "Noise")
        p.oscMode = 1, p.osc2Detune = 7;
    p.osc1Bank = p.osc2Bank = uint8_t(ms.bank);
    p.osc1Number = p.osc2Number = uint8_t(ms.number);
    for (auto& osc : p.osc) {
        osc.vdf.cutoff = v.cutoff;
        osc.vdf.egIntensity = v.filterEg;
        osc.vdf.decayTime = v.filterDecay;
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
        // Velocity shapes each hit through the kit; the program's own level follows it less.
        osc.vda.velocitySensitivity = 15;
        osc.vda.attackTime = 0, osc.vda.decayTime = 0, osc.vda.breakPoint = 99;
        osc.vda.slopeTime = 0, osc.vda.sustainLevel = 99, osc.vda.releaseTime = 40;
        osc.vdf.cutoff = 99, osc.vdf.egIntensity = 0;
    }
    return p;
}

// The slowest attack and longest release a variation gives: slower, a pad on the reference
// phrase's held chord barely sounds, and longer, a release still rings half a minute on.
constexpr uint8_t kSlowestAttack = 60;
constexpr uint8_t kLongestRelease = 72;
constexpr uint8_t kSnapDecay = 30;
// The lowest cutoff a darker variation gives: lower, a dark sound is mostly gone.
constexpr uint8_t kDarkestCutoff = 42;
// A swell this slow already softens the short notes of a phrase: a softer variation darkens
// it half as far and lets velocity move it half as much, or it is mostly gone.
constexpr uint8_t kSwellAttack = 40;
// The lowest break point a longer variation gives a sound that decays of itself: lower, its
// body dies away under the strike and the longer release only lengthens a quiet tail.
constexpr uint8_t kLongBody = 60;
// How much darker and slower a noise program's variations make it.
constexpr uint8_t kNoiseDarkening = 12;
constexpr uint8_t kNoiseSlowing = 15;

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
             o.vdf.cutoff = std::max(clamp99(o.vdf.cutoff - (o.vda.attackTime >= kSwellAttack ? 11 : 22)),
                                     kDarkestCutoff),
             o.vda.velocitySensitivity = o.vda.attackTime >= kSwellAttack ? 20 : 40;
     }},
    {"Open",
     [](PROG& p) {
         for (auto& o : p.osc)
             o.vdf.cutoff = 99, o.vdf.egIntensity = clamp99(o.vdf.egIntensity + 10);
     }},
    // A slower swell and release, still sounding within a held chord of a second or two; a
    // sound that decays of itself decays and releases more slowly instead.
    {"Slow",
     [](PROG& p) {
         for (auto& o : p.osc) {
             if (o.vda.sustainLevel == 0) {
                 o.vda.decayTime = clamp99(o.vda.decayTime + 15);
                 o.vda.releaseTime =
                     std::max(o.vda.releaseTime, std::min<uint8_t>(o.vda.releaseTime + 20, kLongestRelease));
                 continue;
             }
             o.vda.attackTime =
                 std::max(o.vda.attackTime, std::min<uint8_t>(o.vda.attackTime + 30, kSlowestAttack));
             o.vda.releaseTime =
                 std::max(o.vda.releaseTime, std::min<uint8_t>(o.vda.releaseTime + 20, kLongestRelease));
         }
     }},
    {"Wide", [](PROG& p) { p.oscMode = 1, p.osc2Detune = 9; }},
    {"Oct", [](PROG& p) { p.oscMode = 1, p.osc2Interval = 12, p.osc[1].vda.level = 36; }},
    {"Vib", [](PROG& p) { p.mg[0].intensity = 18, p.mg[0].frequency = 62, p.mg[0].delay = 35; }},
    {"Dark",
     [](PROG& p) {
         for (auto& o : p.osc)
             o.vdf.cutoff = std::max(clamp99(o.vdf.cutoff - 38), kDarkestCutoff);
     }},
    // A longer release; a sound that holds also decays more slowly (one that decays of
    // itself keeps its decay, so a dense chord does not pile up into the output limiter, and
    // its body holds at least at kLongBody).
    {"Long",
     [](PROG& p) {
         for (auto& o : p.osc) {
             o.vda.releaseTime =
                 std::max(o.vda.releaseTime, std::min<uint8_t>(o.vda.releaseTime + 30, kLongestRelease));
             if (o.vda.sustainLevel > 0)
                 o.vda.decayTime = clamp99(o.vda.decayTime + 12);
             else
                 o.vda.breakPoint = std::max(o.vda.breakPoint, kLongBody);
         }
     }},
    // A decay to silence: a sound that holds (no decay of its own) takes a short one.
    {"Snap",
     [](PROG& p) {
         for (auto& o : p.osc)
             o.vda.decayTime = std::max(clamp99(o.vda.decayTime - 20), kSnapDecay), o.vda.sustainLevel = 0,
             o.vda.releaseTime = clamp99(o.vda.releaseTime - 12);
     }},
    // Harder: velocity moves the level less, the filter envelope opens further.
    {"Hard",
     [](PROG& p) {
         for (auto& o : p.osc)
             o.vda.velocitySensitivity = 10, o.vdf.egIntensity = clamp99(o.vdf.egIntensity + 12);
     }},
};
constexpr int kVariationCount = int(sizeof kVariations / sizeof kVariations[0]);

// Program k of a slot's generated run: kinds in turn, each through the variations. Where
// `order` is 1 the run takes each multisound of a kind through all the variations before the
// next one, which reaches every pair of multisound and variation.
// A generated program's oscillator level before its trim: room above for the quieter sounds.
constexpr uint8_t kGeneratedLevel = 50;

struct Generated {
    PROG program;
    const Multisound* sound = nullptr;
    std::string base; // the name before any number that keeps it apart from another
};

Generated variedProgram(const std::vector<Multisound>& pool, int k, bool skipPlain, int order = 0) {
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
    const int r = k / K;
    const int choice = order == 0 ? r % int(choices.size()) : (r / kVariationCount) % int(choices.size());
    const Multisound& ms = *choices[size_t(choice)];
    const Variation& var = kVariations[r % kVariationCount];
    std::string name = voicing(kind).shortName;
    if (*var.suffix)
        name += std::string(" ") + var.suffix;
    Generated out{voiceProgram(ms, name), &ms, name};
    for (auto& o : out.program.osc)
        o.vda.level = kGeneratedLevel;
    var.apply(out.program);
    // Noise darkened or slowed as far as the other sounds is mostly gone: it keeps most of
    // its brightness and swell.
    if (kind == "Noise") {
        const Voicing& v = voicing(kind);
        for (auto& o : out.program.osc) {
            o.vdf.cutoff = std::max(o.vdf.cutoff, uint8_t(v.cutoff - kNoiseDarkening));
            o.vda.attackTime = std::min(o.vda.attackTime, uint8_t(v.attack + kNoiseSlowing));
        }
    }
    return out;
}

// What keeps the generated programs of all slots apart: the sound each plays (its record
// with the sample source of its multisounds) with the name it took, and the names taken (the authored ones
// among them).
struct Taken {
    std::map<std::string, std::string> sounds; // what a program plays -> its name
    std::set<std::string> names;
    std::map<std::string, int> numbers; // the last number a name took
};

// `base` with a number, within the 12 characters shown: after a space where it fits, else
// right after the name, else with the first word's vowels dropped from its end.
std::string numbered(std::string base, int number) {
    const std::string n = std::to_string(number);
    if (base.size() + 1 + n.size() <= 12)
        return base + " " + n;
    for (size_t end = base.find(' '); base.size() + n.size() > 12 && end != std::string::npos && end > 1;) {
        const size_t vowel = base.find_last_of("aeiou", end - 1);
        if (vowel == std::string::npos || vowel == 0)
            break;
        base.erase(vowel, 1);
        end = base.find(' ');
    }
    return base.substr(0, 12 - n.size()) + n;
}

// `base`, or, where another program has it, `base` with the next free number.
std::string freeName(Taken& taken, const std::string& base) {
    std::string name = base;
    while (taken.names.count(name))
        name = numbered(base, ++taken.numbers[base] + 1);
    taken.names.insert(name);
    return name;
}

// The next generated program of a slot from candidate `k` on: the first whose sound no
// earlier program plays, under a name of its own. Once the pool has no new sound left, the
// candidate itself, under the name that sound already has: the same sound is the same
// program wherever it is stored, and a list of the factory programs shows it once.
PROG distinctProgram(const Sounds& sounds, const std::vector<Multisound>& pool, int& k, bool skipPlain,
                     Taken& taken) {
    // The record without its name, its multisounds by the samples they play.
    auto identity = [&](const Generated& g) {
        PROG p = g.program;
        std::memset(p.name, 0, sizeof p.name);
        const int first = sounds.source(p.osc1Bank, p.osc1Number),
                  second = sounds.source(p.osc2Bank, p.osc2Number);
        p.osc1Bank = p.osc1Number = p.osc2Bank = p.osc2Number = 0;
        return std::string(reinterpret_cast<const char*>(&p), Q9Preset::kCardProgramSize) +
               std::to_string(first) + "/" + std::to_string(second);
    };
    const int pairs = int(pool.size()) * kVariationCount;
    for (int order = 0; order < 2; ++order)
        for (int c = order == 0 ? k : 0; c < k + pairs; ++c) {
            Generated g = variedProgram(pool, c, skipPlain, order);
            if (taken.sounds.count(identity(g)))
                continue;
            if (order == 0)
                k = c;
            const std::string name = freeName(taken, g.base);
            taken.sounds[identity(g)] = name;
            setName(g.program.name, name);
            return g.program;
        }
    Generated g = variedProgram(pool, k, skipPlain);
    setName(g.program.name, taken.sounds[identity(g)]);
    return g.program;
}

// The programs of a slot, numbers 0..count - 1: the authored ones first where the slot
// holds them, then generated ones, every 25th from 12 a drum program on one of the slot's
// kits.
std::vector<PROG> slotPrograms(const Sounds& sounds, const AuthoredSounds& authored, int slot, int count,
                               Taken& taken) {
    // The drum multisounds play in the drum programs' kits, not as pitched programs: struck
    // once across a held chord they sit far below every other sound.
    std::vector<Multisound> pool = sounds.forSlot(slot);
    std::erase_if(pool, [](const Multisound& m) { return m.kind == "Drum Kit"; });
    std::vector<PROG> list;
    if (slot == 0) {
        list.assign(authored.programs.begin(), authored.programs.begin() + authored.cardPrograms);
        for (size_t n = 0; n < list.size(); ++n)
            for (int o = 0; o < 2; ++o)
                list[n].osc[o].vda.level = authored.cardLevels[n][size_t(o)];
    } else if (slot == 21)
        list = authored.programs;
    for (const PROG& p : list)
        taken.names.insert(std::string(p.name, ::strnlen(p.name, 13)));
    const int kits = std::max(1, Q9Preset::GetDrumKitCount(slot));
    for (int k = int(list.size()), c = k; int(list.size()) < count; ++k, ++c) {
        PROG p = k % 25 == 12 ? drumProgram((k / 25) % kits, freeName(taken, "Drums"))
                              : distinctProgram(sounds, pool, c, slot == 0 || slot == 21, taken);
        // The level trim of the program's name, calibrated on the reference phrase.
        if (p.oscMode == 2)
            p.osc[0].vda.level = p.osc[1].vda.level = kGeneratedLevel;
        const double trim = velmar::sorvik::tools::levelTrim(zoltryProgramLevels(),
                                                             std::string(p.name, ::strnlen(p.name, 13)));
        for (auto& o : p.osc)
            o.vda.level = scaledLevel(o.vda.level, trim);
        list.push_back(p);
    }
    list.resize(size_t(count));
    return list;
}

// Kit v of a slot: the authored styles in turn, then the same styles on other sounds. The
// slots past 0 that play slot 0's drum sounds go on from where the slot before left off, so
// that no two of them hold the same kit.
DRUMKIT slotKit(const Sounds& sounds, int slot, int v) {
    if (slot > 0 && Sounds::drumBank(slot) == 0) {
        int before = 0;
        for (int s = 0; s < slot; ++s)
            if (Sounds::drumBank(s) == 0)
                before += Q9Preset::GetDrumKitCount(s);
        v += before;
    }
    return makeKit(sounds, slot, v % kKitStyles, v / kKitStyles);
}

// A generated card combination of a slot: two or three parts on its programs, layered or
// split, everything sent to output bus 1 through the master section, which runs no effect.
COMBI makeCombination(const std::vector<PROG>& programs, int slot, int c, bool full) {
    COMBI combi{};
    combi.mfx.slots.type[0] = combi.mfx.slots.type[1] = full ? 0 : kCardNoEffect;
    combi.mfx.slots.pan[0] = full ? 129 : kCardPanLeft;
    combi.mfx.slots.pan[1] = full ? 229 : kCardPanRight;
    combi.mfx.slots.switches = 0x1F;
    combi.mfx.bus[0] = combi.mfx.bus[1] = 1;
    combi.mfx.level[0] = combi.mfx.level[1] = 99;
    const int count = int(programs.size());
    int a = c % count, b = (c * 7 + 3) % count;
    const int d = (c * 3 + 11) % count;
    const bool split = c % 3 == 1;
    // A split's drums take the lower keys, under the played part: on the upper ones a kit
    // strikes the melody and chords as single hits.
    if (split && programs[size_t(a)].oscMode == 2 && programs[size_t(b)].oscMode != 2)
        std::swap(a, b);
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

// The stored card form of an effect block: type t as t - 1 (no effect as 33; the
// compressor, which has no card form, is switched off), the pan pair hard left and right.
void toCardEffects(INSERT_FX& block) {
    for (int s = 0; s < 2; ++s) {
        const uint8_t type = block.type[s];
        if (type == 0 || type >= 34) {
            block.type[s] = kCardNoEffect;
            block.switches &= uint8_t(s == 0 ? ~0x03 : ~0x0C);
        } else {
            block.type[s] = uint8_t(type - 1);
        }
    }
    block.pan[0] = kCardPanLeft, block.pan[1] = kCardPanRight;
}

void put(std::vector<uint8_t>& image, long offset, const void* record, size_t size) {
    if (offset >= 0 && size_t(offset) + size <= image.size())
        std::memcpy(image.data() + offset, record, size);
}

// The best bank's references to a multisound: its alias entry of the same kind, where the
// alias table has one.
void useBestAliases(const Sounds& sounds, PROG& p) {
    auto remap = [&](uint8_t& bank, uint8_t& number) {
        const std::string kind = sounds.kind(bank, number);
        for (int e = 0; e < velmar::q9app::Q9SampleDirectory::kBestEntries; ++e) {
            const auto& alias = velmar::q9app::kBestBankMultisounds[e];
            if (sounds.kind(alias.bank, alias.number) == kind) {
                bank = uint8_t(velmar::q9app::Q9SampleDirectory::kBestSlot), number = uint8_t(e);
                return;
            }
        }
    };
    if (p.oscMode == 2)
        return;
    remap(p.osc1Bank, p.osc1Number);
    if (p.oscMode == 1)
        remap(p.osc2Bank, p.osc2Number);
}

} // namespace

PresetImages buildPresets(const FactoryData& data) {
    const Sounds sounds(data);
    const AuthoredSounds authored = authoredSounds(sounds);
    PresetImages out;
    out.programs.assign(Q9Preset::kProgramImageSize, 0);
    out.combinations.assign(Q9Preset::kCombinationImageSize, 0);
    out.drumKits.assign(Q9Preset::kDrumKitImageSize, 0);

    auto cardProgram = [](PROG p) {
        toCardEffects(p.ifx);
        return p;
    };
    // A full program carries the kit it plays.
    auto withKit = [&](PROG p, int slot) {
        const int kit = p.oscMode == 2 ? p.osc1Number : 0;
        p.drumKit = slotKit(sounds, slot, kit);
        p.drumKitBank = uint8_t(slot), p.drumKitNumber = uint8_t(kit);
        if (p.oscMode == 2)
            p.osc1Number = 0;
        return p;
    };
    std::map<int, std::vector<PROG>> made;
    Taken taken;
    for (int slot = 0; slot < Q9Preset::kSlots; ++slot) {
        const int type = Q9Preset::GetBankType(slot);
        if (type != 1 && type != 2 && type != 3)
            continue;
        const int kits = Q9Preset::GetDrumKitCount(slot);
        for (int v = 0; v < kits; ++v) {
            const DRUMKIT kit = slotKit(sounds, slot, v);
            put(out.drumKits, Q9Preset::DrumKitOffset(slot, v), &kit, sizeof kit);
        }
        const int programCount = Q9Preset::GetProgramCount(slot);
        std::vector<PROG> programs = slotPrograms(sounds, authored, slot, programCount, taken);
        made[slot] = programs;
        if (type == 3) {
            for (int n = 0; n < programCount; ++n) {
                PROG& p = programs[size_t(n)];
                p = withKit(p, slot);
                put(out.programs, Q9Preset::ProgramOffset(slot, n), &p, sizeof(PROG));
            }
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
        const bool own = slot == 0 || slot == 21;
        for (int c = 0; c < combinations; ++c) {
            COMBI combi{};
            if (own && c < int(authored.combinations.size())) {
                combi = authored.combinations[size_t(c)];
                for (int p = 0; p < 8; ++p) {
                    combi.timbre[p].programBank = uint8_t(slot);
                    if (type == 3 && !combi.timbre[p].IsOff())
                        combi.prog[p] = withKit(combi.prog[p], slot);
                }
                if (type != 3)
                    toCardEffects(combi.mfx.slots);
            } else {
                combi = makeCombination(programs, slot, c, type == 3);
            }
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
            // The level trim of the combination's name, calibrated on the reference phrase,
            // on every part it plays.
            const double trim = velmar::sorvik::tools::levelTrim(
                zoltryProgramLevels(), std::string(combi.name, ::strnlen(combi.name, 13)));
            for (TIMBRE& t : combi.timbre)
                if (!t.IsOff())
                    t.level = scaledLevel(t.level, trim);
            put(out.combinations, Q9Preset::CombinationOffset(slot, c), &combi,
                type == 3 ? sizeof(COMBI) : Q9Preset::kCardCombinationSize);
        }
    }

    // The best bank: the authored programs in full, then slot 0's generated ones, their
    // multisounds through the best bank's aliases. The first is the start-up program.
    out.best.resize(100 * sizeof(PROG));
    std::vector<PROG> best = authored.programs;
    for (size_t n = size_t(authored.cardPrograms); best.size() < 100; ++n)
        best.push_back(made[0][n]);
    for (int n = 0; n < 100; ++n) {
        PROG p = withKit(best[size_t(n)], 21);
        useBestAliases(sounds, p);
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
