#include "KrevisFactoryBanks.h"

#include <algorithm>
#include <cmath>
#include <functional>

#include "KrevisBankWriter.h"
#include "bastel/BastelBankNames.h"

namespace velmar::pellux::PCM::factory {

namespace {

constexpr double kRate = 44100.0;

struct Partial {
    double ratio;
    double level;
    double decay = 0.0; // per second (long zones only)
};

// What one multisample sounds like: its partials at a root key, the loop length in
// seconds, and for a long (decaying) zone its length before the loop.
struct Voice {
    std::string name;
    std::function<std::vector<Partial>(int root)> partials;
    double loopSeconds = 0.5;
    double attackSeconds = 0.0; // a decaying head before the loop
    double pan = 0.0;           // -1 left channel of a pair, +1 right, 0 mono
    std::vector<int> roots = {36, 48, 60, 72, 84, 96};
};

double keyHz(int key) {
    return 440.0 * std::pow(2.0, (key - 69) / 12.0);
}

// A zone rooted at `root`: the head decays partial by partial; the loop holds a whole number
// of cycles of every partial, so it repeats without a seam and keeps its pitch.
ZoneSpec makeZone(const Voice& voice, int root, int topKey) {
    const double f = keyHz(root);
    const int cycles = std::max(1, int(std::lround(f * voice.loopSeconds)));
    const int loop = int(std::lround(cycles * kRate / f));
    const int head = int(voice.attackSeconds * kRate);
    std::vector<Partial> partials = voice.partials(root);
    double total = 0.0;
    for (Partial& p : partials) {
        // Whole cycles in the loop, and nothing above the band edge.
        p.ratio = std::max(1.0, std::round(p.ratio * cycles)) / cycles;
        if (p.ratio * f > 18000.0)
            p.level = 0.0;
        total += std::fabs(p.level);
    }
    const double scale = total > 0.0 ? 0.85 / total : 0.0;
    const double fundamental = double(cycles) / double(loop); // cycles per sample of the loop
    ZoneSpec zone;
    zone.topKey = uint8_t(topKey);
    zone.rootKey = uint8_t(root);
    zone.samples.resize(size_t(head + loop + 1));
    const double tailTime = head / kRate;
    for (int i = 0; i < head + loop + 1; ++i) {
        const int phaseIndex = i < head + loop ? i : head; // the end word repeats the loop start
        const double t = phaseIndex / kRate;
        double v = 0.0;
        for (size_t k = 0; k < partials.size(); ++k) {
            const Partial& p = partials[k];
            if (p.level == 0.0)
                continue;
            // The loop keeps the level the head decayed to.
            const double time = std::min(t, tailTime);
            const double env = std::exp(-p.decay * time);
            v += p.level * env * std::sin(2.0 * M_PI * p.ratio * fundamental * phaseIndex + 0.7 * double(k));
        }
        if (head > 0 && phaseIndex < 64)
            v *= phaseIndex / 64.0; // no click at the start
        zone.samples[size_t(i)] = int16_t(std::lround(std::clamp(v * scale, -1.0, 1.0) * 32000.0));
    }
    zone.loopOffset = uint32_t(head);
    return zone;
}

MultisampleSpec makeMultisample(const Voice& voice) {
    MultisampleSpec spec;
    spec.name = voice.name.substr(0, 8);
    for (size_t r = 0; r < voice.roots.size(); ++r) {
        const int top = r + 1 < voice.roots.size() ? (voice.roots[r] + voice.roots[r + 1]) / 2 : 127;
        spec.zones.push_back(makeZone(voice, voice.roots[r], top));
    }
    return spec;
}

// Partial sets.
std::vector<Partial> harmonic(int count, double tilt, double odd = 1.0) {
    std::vector<Partial> p;
    for (int n = 1; n <= count; ++n)
        p.push_back({double(n), std::pow(double(n), -tilt) * (n % 2 == 0 ? odd : 1.0)});
    return p;
}

std::vector<Partial> tine(int layer) {
    // A bell-like tine: fundamental, a strong second and the metallic partials, louder with
    // each velocity layer.
    const double bright = 0.15 + 0.28 * layer;
    return {{1, 1.0}, {2, 0.35 + 0.1 * layer}, {3, 0.2 * bright}, {4, 0.25 * bright}, {7.1, 0.3 * bright},
            {10.2, 0.12 * bright * layer}};
}

std::vector<Partial> reed(int layer) {
    const double bright = 0.2 + 0.27 * layer;
    std::vector<Partial> p;
    for (int n = 1; n <= 14; ++n)
        p.push_back({double(n), std::pow(double(n), -(2.2 - 1.1 * bright)) * (n % 2 == 0 ? 0.6 : 1.0)});
    return p;
}

std::vector<Partial> drawbar(std::initializer_list<double> levels) {
    static const double footages[] = {0.5, 1.5, 1, 2, 3, 4, 5, 6, 8};
    std::vector<Partial> p;
    size_t i = 0;
    for (double l : levels)
        p.push_back({footages[i++], l});
    return p;
}

std::vector<Partial> formant(double f1, double f2, double f3, int root, double breath) {
    std::vector<Partial> p;
    const double f = keyHz(root);
    for (int n = 1; n <= 40; ++n) {
        const double h = n * f;
        auto peak = [&](double c, double w) { return std::exp(-std::pow((h - c) / w, 2.0)); };
        const double level = (peak(f1, 120) + 0.7 * peak(f2, 200) + 0.35 * peak(f3, 300)) / std::sqrt(n) +
                             breath * 0.02 / n;
        p.push_back({double(n), level});
    }
    return p;
}

std::vector<Partial> piano(int root, double side) {
    // Stretched partials that decay faster the higher they lie; two sides differ in their
    // string detuning so the pair spreads.
    std::vector<Partial> p;
    const double f = keyHz(root);
    for (int n = 1; n <= 16; ++n) {
        const double stretch = n * std::sqrt(1.0 + 0.0004 * n * n);
        p.push_back({stretch, std::pow(double(n), -1.1) * (n == 1 ? 1.0 : 0.8), 0.25 + 0.00035 * f * n});
        p.push_back({stretch * (1.0 + 0.0009 * side), 0.35 * std::pow(double(n), -1.3), 0.3 + 0.0004 * f * n});
    }
    return p;
}

Voice voice(std::string name, std::function<std::vector<Partial>(int)> partials, double loop = 0.5) {
    Voice v;
    v.name = std::move(name);
    v.partials = std::move(partials);
    v.loopSeconds = loop;
    return v;
}

std::vector<Voice> bankVoices(int bank) {
    std::vector<Voice> v;
    auto layers = [&](const std::string& stem, std::function<std::vector<Partial>(int)> make) {
        for (int l = 0; l < 4; ++l)
            v.push_back(voice(stem + std::to_string(l + 1), [make, l](int) { return make(l); }));
    };
    switch (bank) {
    case 0: // the factory set: one of each family
        v.push_back(voice("PresetEP", [](int) { return tine(2); }));
        v.push_back(voice("PresetOr", [](int) { return drawbar({0, 0, 1, 0.8, 0.6, 0.4, 0, 0, 0}); }));
        v.push_back(voice("PresetSt", [](int) { return harmonic(20, 1.0); }));
        v.push_back(voice("PresetBs", [](int) { return harmonic(10, 1.6, 0.4); }));
        break;
    case 1: // vintage keys: darker tines and a soft reed
        v.push_back(voice("VintTine", [](int) { return tine(0); }));
        v.push_back(voice("VintReed", [](int) { return reed(1); }));
        v.push_back(voice("VintCeles", [](int) { return std::vector<Partial>{{1, 1}, {3, 0.2}, {5.4, 0.15}}; }));
        break;
    case 2: // tine stage: bright tines, a layer each
        layers("Stage", tine);
        break;
    case 3: // expansion: strings and brass-like stacks
        v.push_back(voice("ExpStrng", [](int) { return harmonic(24, 0.9); }));
        v.push_back(voice("ExpBrass", [](int) { return harmonic(16, 0.6); }));
        v.push_back(voice("ExpFlute", [](int) { return std::vector<Partial>{{1, 1}, {2, 0.1}, {3, 0.05}}; }));
        break;
    case 4: // expansion 2: synth waves
        v.push_back(voice("Exp2Saw", [](int) { return harmonic(40, 1.0); }));
        v.push_back(voice("Exp2Sqr", [](int) { return harmonic(39, 1.0, 0.0); }));
        v.push_back(voice("Exp2Vox", [](int r) { return formant(700, 1200, 2600, r, 1.0); }));
        break;
    case 5: // reed studio: reed pianos in four layers
        layers("Reed", reed);
        break;
    case 6: // organ works
        v.push_back(voice("Full", [](int) { return drawbar({0.8, 0.8, 0.8, 0.8, 0.8, 0.8, 0.8, 0.8, 0.8}); }));
        v.push_back(voice("Jazz", [](int) { return drawbar({0.9, 0.9, 0.9, 0, 0, 0, 0, 0, 0}); }));
        v.push_back(voice("Gospel", [](int) { return drawbar({0.9, 0.7, 0.9, 0.7, 0, 0, 0, 0.4, 0.6}); }));
        break;
    case 7: // clavi box
        v.push_back(voice("ClavBrt", [](int) { return harmonic(30, 0.5, 1.3); }));
        v.push_back(voice("ClavMute", [](int) { return harmonic(12, 1.2, 1.1); }));
        break;
    case 8: { // the keyboard's own collection
        layers("Tine", tine);
        layers("Reed", reed);
        Voice left = voice("PianoL", [](int r) { return piano(r, -1.0); }, 0.2);
        left.attackSeconds = 24.0;
        left.roots = {33, 51, 69, 87};
        Voice right = left;
        right.name = "PianoR";
        right.partials = [](int r) { return piano(r, 1.0); };
        v.push_back(left);
        v.push_back(right);
        v.push_back(voice("Clav", [](int) { return harmonic(30, 0.6, 1.2); }));
        v.push_back(voice("Organ1", [](int) { return drawbar({0.9, 0.9, 0.9, 0.3, 0, 0, 0, 0, 0}); }));
        v.push_back(voice("Organ2", [](int) { return drawbar({0.9, 0.6, 0.9, 0.8, 0.6, 0.5, 0.4, 0.3, 0.5}); }));
        v.push_back(voice("StringsL", [](int) { return harmonic(28, 0.95); }, 1.0));
        v.push_back(voice("StringsR", [](int) { return harmonic(28, 1.05, 0.9); }, 1.0));
        v.push_back(voice("PadL", [](int) { return std::vector<Partial>{{1, 1}, {2, 0.5}, {3, 0.3}, {4, 0.2}, {5, 0.1}, {1.003, 0.7}}; }, 1.0));
        v.push_back(voice("PadR", [](int) { return std::vector<Partial>{{1, 1}, {2, 0.45}, {3, 0.35}, {4, 0.15}, {6, 0.1}, {0.997, 0.7}}; }, 1.0));
        v.push_back(voice("ChoirAh", [](int r) { return formant(750, 1150, 2800, r, 1.0); }));
        v.push_back(voice("ChoirOo", [](int r) { return formant(320, 800, 2500, r, 1.0); }));
        v.push_back(voice("ChoirEe", [](int r) { return formant(280, 2250, 2900, r, 1.0); }));
        v.push_back(voice("BassFing", [](int) { return harmonic(12, 1.4, 0.7); }));
        v.push_back(voice("BassSyn", [](int) { return harmonic(24, 1.0); }));
        v.push_back(voice("Bell", [](int) { return std::vector<Partial>{{1, 1}, {2.0, 0.6}, {2.4, 0.5}, {3.0, 0.4}, {4.5, 0.3}, {5.2, 0.25}}; }));
        v.push_back(voice("Marimba", [](int) { return std::vector<Partial>{{1, 1}, {4.0, 0.3}, {9.9, 0.08}}; }));
        v.push_back(voice("Vibes", [](int) { return std::vector<Partial>{{1, 1}, {4.0, 0.45}, {10.0, 0.12}}; }));
        break;
    }
    default: break;
    }
    return v;
}

} // namespace

std::vector<std::string> multisampleNames(int bank) {
    std::vector<std::string> names;
    for (const Voice& v : bankVoices(bank))
        names.push_back(v.name.substr(0, 8));
    return names;
}

int multisampleIndex(int bank, const std::string& name) {
    const auto names = multisampleNames(bank);
    const auto it = std::find(names.begin(), names.end(), name.substr(0, 8));
    return it == names.end() ? -1 : int(it - names.begin());
}

bool writeFactoryBanks(const std::string& folder) {
    bool ok = true;
    for (int bank = 0; bank < kShippedBanks; ++bank) {
        KrevisBankWriter writer;
        for (const Voice& v : bankVoices(bank))
            writer.addMultisample(makeMultisample(v));
        ok = writer.write(folder, bankBaseName(bank)) && ok;
    }
    return ok;
}

} // namespace velmar::pellux::PCM::factory
