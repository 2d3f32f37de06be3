/*
 * Generates the names of the paired factory sounds from a small table of packs rather than listing
 * them. tableStems() expands the table, and the constructor turns each stem into two identifiers
 * of the factory domain, one per extension, which getInstance() then shares. As identifiers are
 * made from names, a change to the words, their order or the counts changes which sounds can be
 * matched.
 */
#include "samples/CompatibleSampleDictionary.h"

#include <cstdio>

#include "samples/ListItem.h"

namespace velmar::pelk {

namespace {

// The factory packs that carry ".crvo" sounds: folder, sound-name words, sound count.
struct Pack {
    const char* folder;
    std::vector<const char*> words;
    int count;
};

const std::vector<Pack>& packs() {
    static const std::vector<Pack> table = {
        {"Analog Drums", {"KICK", "SNARE", "CLAP", "HAT", "TOM", "RIM", "COWBELL"}, 34},
        {"Acoustic Drums", {"KICK", "SNARE", "HIHAT", "RIDE", "CRASH", "TOM", "BRUSH", "STICK"}, 51},
        {"Percussion", {"CONGA", "BONGO", "SHAKER", "TAMB", "CLAVE", "AGOGO", "GUIRO", "TIMBALE"}, 59},
        {"Sound Effects", {"SFX", "ZAP", "NOISE", "SWEEP", "RISER", "IMPACT"}, 65},
        {"Voices", {"VOX", "CHOIR", "SHOUT", "BREATH", "HUM"}, 71},
        {"Instruments", {"PIANO", "BASS", "ORGAN", "GUITAR", "STRINGS", "BRASS", "BELL"}, 101},
        {"Synth Hits", {"STAB", "CHORD", "PLUCK", "LEAD", "PAD", "BLIP"}, 105},
    };
    return table;
}

} // namespace

std::vector<std::string> CompatibleSampleDictionary::tableStems() {
    static const char* const notes[] = {"C", "CS", "D", "DS", "E", "F", "FS", "G", "GS", "A", "AS", "B"};
    std::vector<std::string> stems;
    for (const Pack& pack : packs()) {
        for (int i = 0; i < pack.count; ++i) {
            // Words repeat in turn, and round counts the completed passes. In "Analog Drums", with
            // seven words, i = 7 is KICK again in round 1, giving "KICK02". In "Instruments" it
            // gives "PIANO_CS2"; after twelve rounds the notes start over one octave higher, at
            // "PIANO_C3".
            const std::string word = pack.words[size_t(i) % pack.words.size()];
            const int round = i / int(pack.words.size());
            char name[64];
            // Instruments are named by note, everything else by number.
            if (std::string(pack.folder) == "Instruments")
                std::snprintf(name, sizeof name, "%s_%s%d", word.c_str(), notes[round % 12], 2 + round / 12);
            else
                std::snprintf(name, sizeof name, "%s%02d", word.c_str(), round + 1);
            stems.push_back(std::string(pack.folder) + "/" + name);
        }
    }
    return stems;
}

CompatibleSampleDictionary::CompatibleSampleDictionary() {
    for (const std::string& stem : tableStems())
        map_[ListItem::identifierFor(ListItem::kDomainFactory, stem + ".crvo")] =
            ListItem::identifierFor(ListItem::kDomainFactory, stem + ".wav");
}

const CompatibleSampleDictionary& CompatibleSampleDictionary::getInstance() {
    // A local static is initialised once even when several threads arrive together.
    static const CompatibleSampleDictionary instance;
    return instance;
}

} // namespace velmar::pelk
