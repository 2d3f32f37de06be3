#pragma once

// Writes SysEx dumps of both hardware models in their packed form, every form of every
// dump type, from records made up here: programs named by their index (every 25th from
// 12 a drum program on kit index % 4), combinations whose parts name programs of the same
// dump, and global data with four kits. For the tests and the fuzz target only.

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

namespace zoltry_test {

using Bytes = std::vector<uint8_t>;

// Seven data bytes a group after a byte with their top bits.
inline void PackInto(const Bytes& data, Bytes& out) {
    for (size_t i = 0; i < data.size(); i += 7) {
        const size_t n = std::min<size_t>(7, data.size() - i);
        uint8_t top = 0;
        for (size_t j = 0; j < n; ++j)
            top = uint8_t(top | ((data[i + j] >> 7) << j));
        out.push_back(top);
        for (size_t j = 0; j < n; ++j)
            out.push_back(data[i + j] & 0x7F);
    }
}

struct DumpForm {
    const char* name;
    uint8_t model; // 0x19 or 0x26
    uint8_t function;
    int combis, programs; // records carried; a global record when `global`
    bool global;
    bool fifty; // the Q9 all-data dump's 50-item form
    size_t length;
};

inline const std::vector<DumpForm>& AllDumpForms() {
    static const std::vector<DumpForm> forms = {
        {"Q9AllData", 0x19, 0x50, 100, 100, true, false, 31508},
        {"Q9AllData50", 0x19, 0x50, 50, 50, true, true, 16251},
        {"Q9AllCombinations", 0x19, 0x4D, 100, 0, false, false, 14179},
        {"Q9AllCombinations50", 0x19, 0x4D, 50, 0, false, false, 7093},
        {"Q9AllPrograms", 0x19, 0x4C, 0, 100, false, false, 16350},
        {"Q9AllPrograms50", 0x19, 0x4C, 0, 50, false, false, 8179},
        {"Q9Combination", 0x19, 0x49, 1, 0, false, false, 148},
        {"Q9Program", 0x19, 0x40, 0, 1, false, false, 170},
        {"Q9Global", 0x19, 0x51, 0, 0, true, false, 991},
        {"Z7AllData", 0x26, 0x50, 100, 200, true, false, 65953},
        {"Z7AllCombinations", 0x26, 0x4D, 100, 0, false, false, 27436},
        {"Z7AllPrograms", 0x26, 0x4C, 0, 200, false, false, 36579},
        {"Z7Combination", 0x26, 0x49, 1, 0, false, false, 281},
        {"Z7Program", 0x26, 0x40, 0, 1, false, false, 189},
        {"Z7Global", 0x26, 0x51, 0, 0, true, false, 1951},
    };
    return forms;
}

inline bool IsZ7(const DumpForm& f) {
    return f.model == 0x26;
}

// A program record: name "Dump P<index>", single oscillator on multisound index % 200
// (drum programs: kit index % 4), insert effects 5 and 33 with pans 51 and 0.
inline Bytes DumpProgram(int index, bool z7) {
    Bytes p(z7 ? 160 : 143, 0);
    char name[32];
    std::snprintf(name, sizeof name, "Dump P%-4d", index);
    std::memcpy(p.data(), name, 10);
    const bool drum = index % 25 == 12;
    p[10] = drum ? 2 : 0;
    p[12] = uint8_t(drum ? index % 4 : index % 200);
    p[14] = 7;
    p[38] = 5, p[39] = 33;
    p[44] = 51, p[45] = 0;
    for (size_t i = 63; i < 143; ++i)
        p[i] = uint8_t(i + index);
    return p;
}

// A combination record: name "Dump C<index>", part k playing program (index + k) of the
// dump's programs, on channel k, output position k.
inline Bytes DumpCombination(int index, bool z7) {
    Bytes c(z7 ? 240 : 124, 0);
    char name[32];
    std::snprintf(name, sizeof name, "Dump C%-4d", index);
    std::memcpy(c.data(), name, 10);
    c[11] = 2, c[12] = 33;
    for (int k = 0; k < 8; ++k) {
        uint8_t* part = c.data() + 36 + 11 * k;
        part[0] = uint8_t((index + k) % (z7 ? 200 : 100));
        part[1] = uint8_t(90 - k);
        part[4] = uint8_t(k);
        part[5] = 127, part[6] = 0, part[7] = 127, part[8] = 1;
        part[10] = uint8_t(k);
    }
    return c;
}

// Global settings and four kits; kit n's entry e sounds drum sound 10 + e + n on key
// 36 + e, output position e % 16.
inline Bytes DumpGlobal(bool z7) {
    const int entries = z7 ? 60 : 30;
    Bytes g(21 + 4 * 7 * size_t(entries), 0);
    g[1] = 3, g[5] = 4, g[6] = 2;
    for (int i = 0; i < 12; ++i)
        g[7 + i] = uint8_t(int8_t(i * 9 - 50));
    for (int n = 0; n < 4; ++n)
        for (int e = 0; e < entries; ++e) {
            uint8_t* entry = g.data() + 21 + (n * entries + e) * 7;
            entry[0] = uint8_t(10 + e + n);
            entry[1] = uint8_t(36 + e);
            entry[2] = uint8_t(e % 16);
            entry[3] = uint8_t(e), entry[4] = uint8_t(99 - e), entry[5] = uint8_t(e / 2);
        }
    return g;
}

// The dump of one form; records can be replaced before packing through `edit` (which
// gets the global record, then every combination and program record).
struct DumpRecords {
    Bytes global;
    std::vector<Bytes> combis, programs;
};

inline DumpRecords RecordsOf(const DumpForm& f) {
    DumpRecords r;
    if (f.global)
        r.global = DumpGlobal(IsZ7(f));
    for (int i = 0; i < f.combis; ++i)
        r.combis.push_back(DumpCombination(i, IsZ7(f)));
    for (int i = 0; i < f.programs; ++i)
        r.programs.push_back(DumpProgram(i, IsZ7(f)));
    return r;
}

inline Bytes WriteDump(const DumpForm& f, const DumpRecords& r, uint8_t channel = 0) {
    Bytes d = {0xF0, 0x42, uint8_t(0x30 | (channel & 15)), f.model, f.function};
    const bool single = f.combis + f.programs == 1 && !f.global;
    const bool twoStreams = f.global && f.combis + f.programs > 0;
    // Byte by byte: GCC 12 warns falsely of an initializer-list insert into this vector.
    if (twoStreams)
        for (const uint8_t b : {uint8_t(f.fifty ? 0x02 : 0x00), uint8_t(0x00), uint8_t(0x00)})
            d.push_back(b);
    else if (!single)
        d.push_back(0x00);
    if (f.global)
        PackInto(r.global, d);
    Bytes records;
    for (const Bytes& c : r.combis)
        records.insert(records.end(), c.begin(), c.end());
    for (const Bytes& p : r.programs)
        records.insert(records.end(), p.begin(), p.end());
    PackInto(records, d);
    d.push_back(0xF7);
    return d;
}

inline Bytes WriteDump(const DumpForm& f) {
    return WriteDump(f, RecordsOf(f));
}

} // namespace zoltry_test
