/*
 * Renders the multisound sources and both drum sets into one run of 16-bit words and builds the
 * directories that point into it, then writes the two as a scrambled data file and a generated C++
 * source. build() makes the sources first, turns their records into one zone list shared by the
 * slots, appends the drums, and then deals headers, drum entries and name records out to the
 * slots. Addresses in the directories are word offsets into that same run, so both outputs must
 * come from the same FactoryData. The two writers just read what build() returned and can be
 * called in either order.
 */
#include "ZoltryFactoryData.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <map>

#include "DallowMultiSounds.h"
#include "DrumKitSounds.h"
#include "app/Q9NameTables.h"
#include "tg/Q9ExKeystream.h"

namespace zoltry_data {

namespace {

using velmar::q9app::DrumSampleEntry;
using velmar::q9app::kLoopOn;
using velmar::q9app::MultisoundHeader;
using velmar::q9app::MultisoundZone;
using velmar::q9app::Q9SampleDirectory;

constexpr double kEngineRate = 31250.0;
// Words the interpolator may read past an address.
constexpr int kPad = 8;

// Pitch units (1/128 semitone) that raise a sample recorded at `rate` to its pitch when
// the engine reads it one word per engine sample.
int rateOffset(double rate) {
    // A rate above 31250 gives a negative offset and a lower one a positive offset: 62500 is one
    // octave, so -1536, and 44100 gives -763.
    return -int(std::lround(128.0 * 12.0 * std::log2(rate / kEngineRate)));
}

// Fills the field with spaces before copying, so a short name is padded and a long one is cut at
// the field's size; no terminator is written.
void setName(char* field, size_t size, const std::string& name) {
    std::memset(field, ' ', size);
    std::memcpy(field, name.data(), std::min(size, name.size()));
}

// Display names of the multisound sources, in source order.
// Display names of the multisound sources, in source order (at most 8 characters, so a
// numbered name fits the 10 of a name record), and their category bits.
const char* const kKinds[] = {"Piano", "E.Piano", "Organ", "Strings", "Choir", "Warm Pad", "Bell",
                              "Vibes", "Marimba", "Pluck", "Bass", "Brass", "Flute", "Clav",
                              "Saw", "Square", "Sine", "DigiWave", "Drum Kit", "Noise"};
// Bit numbers, parallel to kKinds. Both tables are indexed by source number without a check, so a
// new source needs a row in each. Kinds may share a bit, as Clav shares 0 with the pianos.
const int kKindCategory[] = {0, 0, 1, 2, 3, 4, 5, 5, 5, 6, 7, 8, 9, 0, 10, 10, 10, 10, 11, 12};

// The order in which entries take the sources: the two electric pianos follow the piano,
// then every source in turn.
std::vector<int> sourceOrder() {
    namespace d = velmar::sorvik::tools::dallow;
    // These three come on top of the full round below, so the list is three longer than the number
    // of sources; headers() wraps round it when a slot has more entries than that.
    std::vector<int> order = {d::kPiano, d::kElectricPiano, d::kElectricPiano};
    for (int s = 0; s < d::kMultiSoundCount; ++s)
        order.push_back(s);
    return order;
}

} // namespace

// The writer's PCM opens the data and the drums follow it, so addresses taken from the writer's
// records stay true. When generation fails the result comes back without words or name records,
// and that is how a caller can tell.
FactoryData build() {
    namespace d = velmar::sorvik::tools::dallow;
    FactoryData out;
    velmar::sorvik::plugin::multisound::MultiSoundWriter writer(d::kMaxFramesPerSource);
    if (!d::generate(writer))
        return out;
    out.words = writer.pcm();
    // Silence between the last multisound and the first drum sound, for an interpolator that reads
    // on past an end address.
    out.words.insert(out.words.end(), kPad, 0);

    // The zones of every source, once; every slot's zone table is this list.
    std::vector<MultisoundZone> zones;
    // Indexed by source number further down, which holds as long as the master records come in
    // source order.
    std::vector<std::pair<int, int>> runs; // (first zone, count) per source
    const int offset = rateOffset(d::kSampleRate);
    for (const auto& info : writer.masterRecords()) {
        runs.push_back({int(zones.size()), info.sampleCount()});
        for (int s = 0; s < info.sampleCount(); ++s) {
            const auto& r = writer.sampleRecords()[size_t(info.firstSample() + s)];
            MultisoundZone z{};
            z.topKey = r.topKey;
            z.rootKey = uint8_t(r.rootKey & 0x7F);
            // Maps the linear level 0..65535 onto -99..0: full scale gives 0, 32768 gives -50 and
            // 0 gives -99.
            z.level = int8_t(std::clamp<long>(std::lround((double(r.level) / 65535.0 - 1.0) * 32768.0 / 330.0), -99, 0));
            // rootFine is halved to count in the same 1/128 semitones as the rate offset.
            z.pitchOffset = offset + r.rootFine / 2;
            // The records count bytes and the directory counts 16-bit words, hence the halving
            // here and in the next lines.
            z.start = int32_t(r.start / 2);
            z.end = int32_t(r.end / 2);
            // One field carries the loop address and the loop flag together; a sound without a
            // loop gets its start address with the flag clear.
            z.loop = r.loops() ? (uint32_t(r.loopStart / 2) | kLoopOn) : uint32_t(r.start / 2);
            zones.push_back(z);
        }
    }
    // Slot 26's one multisound has 19 zones: the piano's, spread over the keyboard.
    const int wide = int(zones.size());
    {
        const auto [first, count] = runs[d::kPiano];
        for (int i = 0; i < 19; ++i) {
            // The top keys run 24, 29, 34 and so on to 109, and the last zone is stretched to 127.
            const int top = i == 18 ? 127 : 24 + 5 * i;
            int source = first + count - 1;
            // Takes the first zone that reaches up to the new top key, which relies on the zones
            // lying in ascending key order; the last piano zone stands in when none does.
            for (int z = first; z < first + count; ++z)
                if (zones[size_t(z)].topKey >= top) {
                    source = z;
                    break;
                }
            MultisoundZone z = zones[size_t(source)];
            // Root key, tuning and addresses stay those of the copied zone, so narrowing its range
            // does not change the pitch.
            z.topKey = uint8_t(top);
            zones.push_back(z);
        }
    }

    const std::vector<int> order = sourceOrder();
    std::array<std::vector<int>, Q9SampleDirectory::kSlots> categories;
    // Deals out one slot's multisounds. The slot number is also the starting point in the order,
    // so neighbouring slots begin one entry apart. It must run once per slot, since it also
    // appends to that slot's categories; the numbering of a kind starts again with each call.
    auto headers = [&](int count, int slotSeed) {
        std::vector<MultisoundHeader> list;
        std::map<int, int> seen;
        for (int n = 0; n < count; ++n) {
            const int source = order[size_t(n + slotSeed) % order.size()];
            const int occurrence = ++seen[source];
            MultisoundHeader h{};
            h.firstZone = runs[size_t(source)].first;
            h.zoneCount = uint8_t(runs[size_t(source)].second);
            const std::string kind = kKinds[source];
            const std::string name = slotSeed == 0 && n == 0 ? kind : kind + " " + std::to_string(occurrence);
            setName(h.name, sizeof h.name, name);
            list.push_back(h);
            // Kept in step with the list, so element n is the category of multisound n when the
            // name records are made.
            categories[size_t(slotSeed)].push_back(1 << kKindCategory[source]);
        }
        return list;
    };

    // Drum sounds: both sets, mono, after the multisounds.
    std::vector<drum_rom_gen::DrumSound> sounds = drum_rom_gen::cadrixSounds();
    for (auto& s : drum_rom_gen::eltrumSounds())
        sounds.push_back(std::move(s));
    std::vector<DrumSampleEntry> drums;
    std::vector<int> drumCategory;
    std::vector<int> kicks, others;
    for (const auto& sound : sounds) {
        // A sound without data gets no entry, so drum numbers count just the sounds that are kept.
        if (sound.left.empty())
            continue;
        DrumSampleEntry e{};
        setName(e.name, sizeof e.name, sound.name);
        e.pitchOffset = int16_t(rateOffset(double(sound.sampleRate)));
        e.start = int32_t(out.words.size());
        for (size_t i = 0; i < sound.left.size(); ++i) {
            // A missing right sample is replaced by the left one, which the average then returns
            // unchanged. The sum is taken in int, since 30000 + 30000 does not fit 16 bits.
            const int right = i < sound.right.size() ? sound.right[i] : sound.left[i];
            out.words.push_back(int16_t((int(sound.left[i]) + right) / 2));
        }
        // The end address is the last sample itself and not one past it, so it is taken before the
        // padding goes in.
        e.end = int32_t(out.words.size() - 1);
        e.loop = uint32_t(e.start);
        out.words.insert(out.words.end(), kPad, 0);
        (sound.category == drum_rom_gen::kKick ? kicks : others).push_back(int(drums.size()));
        drums.push_back(e);
        // The clamp keeps the bit within the 16 that a name record's two category bytes can hold.
        drumCategory.push_back(1 << std::clamp(sound.category, 0, 15));
    }
    // Numbers 1 and 2 are kicks, then every sound in turn.
    std::vector<int> drumOrder(kicks.begin(), kicks.begin() + std::min<size_t>(2, kicks.size()));
    for (size_t i = 0; i < drums.size(); ++i)
        drumOrder.push_back(int(i));
    std::array<std::vector<int>, Q9SampleDirectory::kSlots> drumCategories;
    auto drumList = [&](int count, int seed) {
        std::vector<DrumSampleEntry> list;
        for (int n = 0; n < count; ++n) {
            // The kicks stay at numbers 1 and 2 in every slot while the rest shifts with the slot
            // number: n = 2 in slot 3 takes place 5 of the order. The remainder needs at least one
            // drum sound.
            const int d = drumOrder[size_t(n == 0 || n == 1 ? n : n + seed) % drumOrder.size()];
            list.push_back(drums[size_t(d)]);
            if (n < 2)
                setName(list.back().name, sizeof list.back().name, "Kick " + std::to_string(n + 1));
            drumCategories[size_t(seed)].push_back(drumCategory[size_t(d)]);
        }
        return list;
    };

    for (int slot = 0; slot < Q9SampleDirectory::kSlots; ++slot) {
        Q9SampleDirectory::Slot& s = out.directory.slots[size_t(slot)];
        const int ownMultisounds = slot == 0 ? Q9SampleDirectory::kInternalMultisounds : Q9SampleDirectory::OwnMultisounds(slot);
        const int ownDrums = slot == 0 ? Q9SampleDirectory::kInternalDrums : Q9SampleDirectory::OwnDrums(slot);
        // Headers index the zones of their own slot, so a slot with entries carries the whole
        // list, the 19 wide zones included.
        if (ownMultisounds > 0 || ownDrums > 0)
            s.zones = zones;
        s.multisounds = headers(ownMultisounds, slot);
        if (slot == 26 && !s.multisounds.empty()) {
            s.multisounds[0].firstZone = wide;
            s.multisounds[0].zoneCount = 19;
            setName(s.multisounds[0].name, sizeof s.multisounds[0].name, "Grand Wide");
        }
        s.drums = drumList(ownDrums, slot);
    }

    // Name records: the slots with tables of their own, and slot 1's share of the internal ones.
    using velmar::q9app::Q9NameRecord;
    // Spaces fill the shown width and the bytes beyond it stay zero. The copy stops at the shorter
    // of length and width, so a 12-character header name is cut to 10 for a multisound. Category
    // bit 12 is 0x1000 and is stored as 0x00, 0x10.
    auto record = [](const char* name, size_t length, size_t width, int category) {
        Q9NameRecord r{};
        std::memset(r.name, ' ', width);
        std::memcpy(r.name, name, std::min(length, width));
        r.category[0] = uint8_t(category & 0xFF), r.category[1] = uint8_t(category >> 8);
        return r;
    };
    // Sized to the full tables first, so numbers that no slot fills remain blank records.
    out.multisoundNames.resize(velmar::q9app::kMultiSoundNames);
    out.drumNames.resize(velmar::q9app::kDrumSoundNames);
    for (int slot = 0; slot < Q9SampleDirectory::kSlots; ++slot) {
        const Q9SampleDirectory::Slot& s = out.directory.slots[size_t(slot)];
        const int first = velmar::q9app::kMultiSoundOffset[slot];
        // An offset of 0 marks a slot without a name table of its own, except for slot 0, which is
        // let through by number.
        if (slot == 0 || first > 0) {
            const int count = slot == 0 ? Q9SampleDirectory::kInternalMultisounds : int(s.multisounds.size());
            for (int n = 0; n < count && first + n < velmar::q9app::kMultiSoundNames; ++n)
                out.multisoundNames[size_t(first + n)] = record(s.multisounds[size_t(n)].name, 12, 10, categories[size_t(slot)][size_t(n)]);
        }
        const int firstDrum = velmar::q9app::kDrumSampleOffset[slot];
        if (slot == 0 || slot == 1 || firstDrum > 0) {
            // Slot 1's drum sounds are internal entries 44..84.
            const Q9SampleDirectory::Slot& table = slot == 1 ? out.directory.slots[0] : s;
            const int base = slot == 1 ? 44 : 0;
            // Slot 0 names internal drums 0..43 and slot 1 the next 41, so the internal list needs
            // at least 85 entries.
            const int count = slot == 0 ? 44 : slot == 1 ? 41 : int(s.drums.size());
            // Each drum table opens with the name for number 0, which moves drum n to place n + 1.
            out.drumNames[size_t(firstDrum)] = record("No Assign", 9, 12, 0);
            for (int n = 0; n < count && firstDrum + 1 + n < velmar::q9app::kDrumSoundNames; ++n)
                out.drumNames[size_t(firstDrum + 1 + n)] =
                    record(table.drums[size_t(base + n)].name, 12, 12, drumCategories[size_t(slot == 1 ? 0 : slot)][size_t(base + n)]);
        }
    }
    return out;
}

bool writeDataFile(const FactoryData& data, const std::string& folder) {
    std::vector<uint8_t> bytes(data.words.size() * 2);
    for (size_t i = 0; i < data.words.size(); ++i) {
        const uint16_t w = uint16_t(data.words[i]);
        bytes[2 * i] = uint8_t(w & 0xFF);
        bytes[2 * i + 1] = uint8_t(w >> 8);
    }
    // Runs over the finished bytes, so any change to the data has to be made before this call.
    velmar::q9app::Q9ExApplyKeystream(bytes.data(), bytes.size());
    std::ofstream file(folder + "/q9ex.dat", std::ios::binary);
    file.write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
    // False when the file could not be opened, since a failed stream ignores the write; the folder
    // is not created here.
    return bool(file);
}

bool writeDirectorySource(const FactoryData& data, const std::string& path) {
    std::ofstream f(path);
    f << "// Written by zoltry_data_gen: the sample directories of the factory data file.\n"
         "#include <cstddef>\n\n#include \"app/Q9NameTables.h\"\n#include \"tg/Q9SampleDirectory.h\"\n\nnamespace velmar::q9app {\n\nnamespace {\n\n";
    // Characters go out as numbers, so quotes and backslashes need no escaping: "Bell" begins
    // {66,101,108,108.
    auto name = [](const char* field, size_t size) {
        std::string s = "{";
        for (size_t i = 0; i < size; ++i)
            s += (i ? "," : "") + std::to_string(int(field[i]));
        return s + "}";
    };
    for (int slot = 0; slot < Q9SampleDirectory::kSlots; ++slot) {
        const Q9SampleDirectory::Slot& s = data.directory.slots[size_t(slot)];
        // Each array ends in an extra {} because C++ has no zero-length arrays and a slot can be
        // empty; the counts handed to rows() further down leave it out.
        f << "const MultisoundHeader kMultisounds" << slot << "[] = {";
        for (const auto& h : s.multisounds)
            f << "{" << h.firstZone << ",0," << int(h.zoneCount) << "," << name(h.name, sizeof h.name) << ",{0,0}},";
        f << "{}};\nconst MultisoundZone kZones" << slot << "[] = {";
        // The values are positional, so this order, fixed zeros included, must follow the members
        // of MultisoundZone as declared.
        for (const auto& z : s.zones)
            f << "{" << int(z.topKey) << ",0," << int(z.tune) << "," << int(z.rootKey) << "," << int(z.level) << ","
              << int(z.cutoff) << "," << int(z.decay) << ",0," << z.pitchOffset << "," << z.start << "," << z.loop
              << "u," << z.end << "},";
        f << "{}};\nconst DrumSampleEntry kDrums" << slot << "[] = {";
        for (const auto& e : s.drums)
            f << "{" << name(e.name, sizeof e.name) << ",0," << e.pitchOffset << "," << e.start << "," << e.loop << "u,"
              << e.end << "},";
        f << "{}};\n";
    }
    f << "\ntemplate <typename T, std::size_t N>\nstd::vector<T> rows(const T (&a)[N], std::size_t count) {\n"
         "    return std::vector<T>(a, a + count);\n}\n\n} // namespace\n\n"
         "const Q9SampleDirectory& FactorySampleDirectory() {\n"
         "    static const Q9SampleDirectory directory = [] {\n        Q9SampleDirectory d;\n";
    for (int slot = 0; slot < Q9SampleDirectory::kSlots; ++slot) {
        const Q9SampleDirectory::Slot& s = data.directory.slots[size_t(slot)];
        // The three lists follow the member order of Slot: multisounds, zones, drum sounds.
        f << "        d.slots[" << slot << "] = {rows(kMultisounds" << slot << ", " << s.multisounds.size() << "), rows(kZones"
          << slot << ", " << s.zones.size() << "), rows(kDrums" << slot << ", " << s.drums.size() << ")};\n";
    }
    f << "        return d;\n    }();\n    return directory;\n}\n\n";
    auto records = [&](const char* array, int size, const std::vector<velmar::q9app::Q9NameRecord>& list) {
        f << "const Q9NameRecord " << array << "[" << size << "] = {\n";
        for (const auto& r : list)
            f << "    {" << name(r.name, sizeof r.name) << ",{" << int(r.category[0]) << "," << int(r.category[1]) << "},{}},\n";
        f << "};\n";
    };
    // Both arrays are const at namespace scope, so other sources can reach them only if a header
    // included by the generated source declares them extern under exactly these names.
    records("m_amMultiSound", velmar::q9app::kMultiSoundNames, data.multisoundNames);
    records("m_amDrumSound", velmar::q9app::kDrumSoundNames, data.drumNames);
    f << "\n} // namespace velmar::q9app\n";
    return bool(f);
}

} // namespace zoltry_data
