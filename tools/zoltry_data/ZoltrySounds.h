#pragma once

// What the factory preset generators share: the multisounds and drum sounds the sample
// data offers each bank slot, named by kind, and the record helpers.

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "ZoltryFactoryData.h"
#include "app/Q9NameTables.h"
#include "app/Q9Records.h"
#include "tg/Q9SampleDirectory.h"

namespace zoltry_data {

// A 13-byte name field, NUL-padded.
inline void setName(char* field, const std::string& name) {
    std::memset(field, 0, 13);
    std::memcpy(field, name.data(), std::min<size_t>(13, name.size()));
}

inline uint8_t clamp99(int v) {
    return uint8_t(std::clamp(v, 0, 99));
}

// An oscillator level moved by `db` decibels, within 1..99 (0, an unused oscillator, stays).
inline uint8_t scaledLevel(uint8_t level, double db) {
    return level > 0 ? uint8_t(std::clamp(int(std::lround(level * std::pow(10.0, db / 20.0))), 1, 99))
                     : level;
}

// Stored forms of the card conversions the loader applies: the type byte 33 means no
// effect (a type t is stored as t - 1), and a pan byte v becomes (102 - v) with the pan
// pair on.
constexpr uint8_t kCardNoEffect = 33;
constexpr uint8_t kCardPanLeft = 101; // loads as 0x81, hard left
constexpr uint8_t kCardPanRight = 1;  // loads as 0xE5, hard right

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
    // The occurrence-th multisound of a kind among slot 0's; the first piano when the kind
    // is missing.
    Multisound find(const std::string& kind, int occurrence = 0) const {
        int seen = 0;
        for (int n = 0; n < 100; ++n)
            if (this->kind(0, n) == kind && seen++ == occurrence)
                return {0, n, kind};
        return {0, 0, "Piano"};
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
    // The sample source a multisound plays (its first zone), found as the tone generator
    // finds it: slots of their own, slot 1 in the internal table from 100, others in slot
    // 0's. Multisounds of different slots often play the same source.
    int source(int bank, int number) const {
        const int own = velmar::q9app::Q9SampleDirectory::OwnMultisounds(bank);
        int table = bank, entry = number;
        if (own > 0)
            entry = std::min(number, own - 1);
        else if (bank == 1)
            table = 0, entry = number < 90 ? 100 + number : 100;
        else
            table = 0, entry = std::min(number, 99);
        const auto& list = data_.directory.slots[size_t(table)].multisounds;
        return size_t(entry) < list.size() ? list[size_t(entry)].firstZone : -1;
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

} // namespace zoltry_data
