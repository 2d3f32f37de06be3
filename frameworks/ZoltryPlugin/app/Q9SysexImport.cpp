// SysEx dumps: classified by their header, cut after their end byte, matched to one of the
// forms of their model and type, unpacked and handed to the converters record by record.

#include <memory>
#include <new>
#include <vector>

#include "app/CNqtFile.h"
#include "app/CQ9Host.h"
#include "app/Q9Sysex.h"

namespace velmar::q9app {

using namespace q9sysex;

// A packed group is eight bytes: the first holds bit 7 of the seven that follow, lowest bit for
// the first of them. A group of 0x05, 0x10, 0x20, 0x30 gives 0x90, 0x20, 0xB0. The last group may
// be short: a count of 10 makes a group of 7 and one of 3, and of the second only four bytes are
// read.
bool q9sysex::Unpack(const uint8_t* packed, size_t size, size_t at, size_t count, uint8_t* out) noexcept {
    // The offset is compared with the size first, since size - at would wrap to a huge value if it
    // lay past the end. A refusal leaves out untouched.
    if (!packed || at > size || PackedSize(count) > size - at)
        return false;
    const uint8_t* group = packed + at;
    for (size_t i = 0; i < count; i += 7, group += 8) {
        const size_t n = count - i < 7 ? count - i : 7;
        for (size_t j = 0; j < n; ++j)
            out[i + j] = uint8_t((group[1 + j] & 0x7F) | ((group[0] >> j) & 1) << 7);
    }
    return true;
}

namespace {

using Importer = bool (CQ9Host::*)(const uint8_t*, size_t);

// One form of a dump: its model and type, for the Q9 all-data dump whether byte 5 has bit
// 1 (the 50-item form), its length from the start byte to the end byte, whether only that
// length is taken (else any dump at least that long, read from its leading bytes), and
// its importer.
struct SyxForm {
    uint8_t model;
    int8_t type;
    int8_t fifty; // -1: not read
    size_t length;
    bool exact;
    Importer import;
};

// Header bytes, packed records and the end byte: 100 Q9 programs take 6 + 16343 + 1 = 16350 bytes.
constexpr size_t SingleStream(size_t start, size_t count) {
    return start + PackedSize(count) + 1;
}
// The streams are packed apart, so the second opens with a group of its own right after the first.
// The length is therefore the sum of two packed sizes, not the packed size of a sum.
constexpr size_t TwoStreams(size_t first, size_t second) {
    return 8 + PackedSize(first) + PackedSize(second) + 1;
}

// The first row that fits wins. Exact rows of one model and type differ in length, so a dump fits
// one of them at most. The two Q9 all-data rows set only a minimum and are told apart by the fifty
// flag: a dump of 31508 bytes with bit 1 set is long enough for both and goes to ImportAllData50.
const SyxForm kForms[] = {
    {kModelQ9, 0, 0, TwoStreams(kQ9Global, 100 * (kQ9Combi + kQ9Prog)), false, &CQ9Host::ImportAllData},
    {kModelQ9, 0, 1, TwoStreams(kQ9Global, 50 * (kQ9Combi + kQ9Prog)), false, &CQ9Host::ImportAllData50},
    {kModelQ9, 1, -1, SingleStream(6, 100 * kQ9Combi), true, &CQ9Host::ImportAllCombination},
    {kModelQ9, 1, -1, SingleStream(6, 50 * kQ9Combi), true, &CQ9Host::ImportAllCombination50},
    {kModelQ9, 2, -1, SingleStream(6, 100 * kQ9Prog), true, &CQ9Host::ImportAllProgram},
    {kModelQ9, 2, -1, SingleStream(6, 50 * kQ9Prog), true, &CQ9Host::ImportAllProgram50},
    {kModelQ9, 3, -1, SingleStream(5, kQ9Combi), true, &CQ9Host::ImportCombination},
    {kModelQ9, 4, -1, SingleStream(5, kQ9Prog), true, &CQ9Host::ImportProgram},
    {kModelQ9, 5, -1, SingleStream(6, kQ9Global), true, &CQ9Host::ImportGlobal},
    {kModelZ7, 0, -1, TwoStreams(kZ7Global, 100 * kZ7Combi + 200 * kZ7Prog), false,
     &CQ9Host::ImportZ7AllData},
    {kModelZ7, 1, -1, SingleStream(6, 100 * kZ7Combi), false, &CQ9Host::ImportZ7AllCombination},
    {kModelZ7, 2, -1, SingleStream(6, 200 * kZ7Prog), false, &CQ9Host::ImportZ7AllProgram},
    {kModelZ7, 3, -1, SingleStream(5, kZ7Combi), false, &CQ9Host::ImportZ7Combination},
    {kModelZ7, 4, -1, SingleStream(5, kZ7Prog), false, &CQ9Host::ImportZ7Program},
    {kModelZ7, 5, -1, SingleStream(6, kZ7Global), false, &CQ9Host::ImportZ7Global},
};
// These pin the lengths at build time, so a changed record size or packing rule stops the build
// instead of turning away dumps.
static_assert(TwoStreams(kQ9Global, 100 * (kQ9Combi + kQ9Prog)) == 31508);
static_assert(TwoStreams(kQ9Global, 50 * (kQ9Combi + kQ9Prog)) == 16251);
static_assert(SingleStream(6, 100 * kQ9Prog) == 16350 && SingleStream(5, kQ9Combi) == 148);
static_assert(TwoStreams(kZ7Global, 100 * kZ7Combi + 200 * kZ7Prog) == 65953);
static_assert(SingleStream(6, 200 * kZ7Prog) == 36579 && SingleStream(5, kZ7Combi) == 281);

// The form a classified dump (cut after its end byte) is imported by; null when its
// length fits none.
const SyxForm* FindForm(const std::vector<uint8_t>& dump, int type) {
    // Bytes 3 and 5 are read below. A dump cut by GetQ9SyxType has at least six bytes, but
    // ImportSyx also takes dumps from other callers.
    if (dump.size() < 6)
        return nullptr;
    // Worked out for every dump but compared only where a form asks for it: in single-record dumps
    // byte 5 is already the first packed byte.
    const int fifty = (dump[5] >> 1) & 1;
    for (const SyxForm& f : kForms) {
        if (f.model != dump[3] || f.type != type || (f.fifty >= 0 && f.fifty != fifty))
            continue;
        if (f.exact ? dump.size() == f.length : dump.size() >= f.length)
            return &f;
    }
    return nullptr;
}

// The packed records of one stream, unpacked; empty when the dump ends first.
std::vector<uint8_t> Stream(const uint8_t* dump, size_t size, size_t at, size_t count) {
    std::vector<uint8_t> out(count);
    // The empty vector is the failure signal: ImportDump_ compares its size with the count it
    // asked for.
    if (!Unpack(dump, size, at, count, out.data()))
        out.clear();
    return out;
}

} // namespace

// Returns the type that kForms is searched by, or -1, and shortens the caller's dump on the way. A
// dump with no end byte keeps its length; one with an unknown type byte has been cut by the time
// -1 is returned.
int CQ9Host::GetQ9SyxType(std::vector<uint8_t>& dump) {
    // The length test stands first because bytes 0 to 4 are read after it. Only the high half of
    // byte 2 is compared, so its low four bits may hold anything.
    if (dump.size() < 5 || dump[0] != kStart || dump[1] != kMaker || (dump[2] >> 4) != 3 ||
        (dump[3] != kModelQ9 && dump[3] != kModelZ7))
        return -1;
    // The search starts behind the five header bytes, so a cut dump is at least six bytes long.
    size_t end = 5;
    while (end < dump.size() && dump[end] != kEnd)
        ++end;
    if (end >= dump.size())
        return -1;
    // Whatever follows the end byte goes, such as a second message in the same file. The exact
    // forms compare the whole size and would refuse the dump otherwise.
    dump.resize(end + 1);
    switch (dump[4]) {
    case 0x50:
        return 0;
    case 0x4D:
        return 1;
    case 0x4C:
        return 2;
    case 0x49:
        return 3;
    case 0x40:
        return 4;
    case 0x51:
        return 5;
    default:
        return -1;
    }
}

// Expects a dump already cut after its end byte, together with the type GetQ9SyxType gave for it.
bool CQ9Host::ImportSyx(const std::vector<uint8_t>& dump, int type) {
    const SyxForm* form = FindForm(dump, type);
    if (!form)
        return false;
    // Held over the whole import, so that another holder of this lock meets the banks before or
    // after it, not half converted. The mutex is recursive, so importers may take it again.
    std::lock_guard<std::recursive_mutex> lock(ToneGeneratorLock());
    return (this->*form->import)(dump.data(), dump.size());
}

bool CQ9Host::ImportSyx(CNqtFile* file, int* type, bool validateOnly) {
    if (type)
        *type = -1;
    if (!file)
        return false;
    // Bytes of the file past kMaxFileSize are not read.
    std::vector<uint8_t> dump(kMaxFileSize);
    size_t got = 0;
    // A read may return less than asked for, so reading goes on until the buffer is full or a read
    // yields nothing.
    while (got < dump.size()) {
        const size_t n = file->Read(dump.data() + got, dump.size() - got);
        if (n == 0)
            break;
        got += n;
    }
    // Drops the zero filler behind the bytes read, so that the end byte is looked for in file
    // content only.
    dump.resize(got);
    const int kind = GetQ9SyxType(dump);
    // Stored before the length is checked: a caller can get false together with a valid type when
    // the dump fits no form.
    if (type)
        *type = kind;
    if (kind < 0 || !FindForm(dump, kind))
        return false; // "Different type of SysEx data."
    if (!validateOnly && !ImportSyx(dump, kind))
        return false;
    // Listeners also hear of a dump that was only validated, with 1 as the second argument. The
    // lock taken inside the importing overload has been released by now.
    Notify([&](CQHSHostListener& l) { l.OnSysExImported(kind, validateOnly ? 1 : 0); });
    return true;
}

bool CQ9Host::ImportSyx(const std::string& path, int* type, bool validateOnly) {
    CNqtFile file;
    if (!file.Open(path.c_str(), CNqtFile::kRead | CNqtFile::kBinary)) {
        if (type)
            *type = -1;
        return false; // "Failed to open file."
    }
    const bool ok = ImportSyx(&file, type, validateOnly);
    file.Close();
    return ok;
}

// Each importer unpacks its streams and converts the global settings and kits first, then
// the programs, then the combinations, whose parts copy the programs just imported. Every
// bank it writes into has its own copy before anything changes, so an import that cannot
// have one changes nothing.
bool CQ9Host::ImportDump_(const uint8_t* dump, size_t size, const Q9SyxLayout& l) {
    // Both streams are unpacked before any bank is touched. A layout without globals or without
    // records skips that stream and compares 0 with 0 below.
    const std::vector<uint8_t> global =
        l.globalSize ? Stream(dump, size, l.globalAt, l.globalSize) : std::vector<uint8_t>();
    // One stream holds all combinations and then all programs, packed as a single run.
    const size_t recordBytes = size_t(l.combis) * l.combiSize + size_t(l.programs) * l.progSize;
    const std::vector<uint8_t> records =
        recordBytes ? Stream(dump, size, l.recordsAt, recordBytes) : std::vector<uint8_t>();
    if (global.size() != l.globalSize || records.size() != recordBytes)
        return false;
    // Only the banks this layout fills are asked for; a dump of programs leaves the kits and
    // combinations alone.
    if ((l.globalSize && !m_UserDrumKit.Write()) || (l.programs && !m_UserProg.Write()) ||
        (l.combis && !m_UserCombi.Write()))
        return false;
    if (l.globalSize && l.z7)
        ConvertZ7GlobalStruct(reinterpret_cast<const Z7_GLOBAL*>(global.data()));
    else if (l.globalSize)
        ConvertGlobalStruct(reinterpret_cast<const Q9_GLOBAL*>(global.data()));
    // Skips the combinations at the head of the stream; with none in the layout the programs start
    // at its first byte.
    const uint8_t* programs = records.data() + size_t(l.combis) * l.combiSize;
    for (int i = 0; i < l.programs; ++i)
        ConvertProgStruct(reinterpret_cast<const Q9_PROG*>(programs + size_t(i) * l.progSize), i);
    // The record number is also the index handed to the converter, so a dump of a single
    // combination or program is converted with index 0.
    for (int i = 0; i < l.combis; ++i) {
        const auto* combi = reinterpret_cast<const Q9_COMBI*>(records.data() + size_t(i) * l.combiSize);
        if (l.z7)
            ConvertZ7CombiStruct(combi, i);
        else
            ConvertCombiStruct(combi, i);
    }
    return true;
}

namespace {

// Where the second stream starts in an all-data dump. It has to agree with TwoStreams, which
// counts the same 8 header bytes and packed globals.
constexpr size_t kQ9Records = 8 + PackedSize(kQ9Global), kZ7Records = 8 + PackedSize(kZ7Global);
// In order: offset and size of the globals, offset of the records, number and size of the
// combinations, number and size of the programs, and whether the Z7 converters are used.
constexpr Q9SyxLayout kQ9AllData{8, kQ9Global, kQ9Records, 100, kQ9Combi, 100, kQ9Prog, false};
constexpr Q9SyxLayout kQ9AllData50{8, kQ9Global, kQ9Records, 50, kQ9Combi, 50, kQ9Prog, false};
// A global size of 0 skips the globals. The records start at byte 6, the same start that
// SingleStream is given for this form.
constexpr Q9SyxLayout kQ9AllCombis{0, 0, 6, 100, kQ9Combi, 0, kQ9Prog, false};
constexpr Q9SyxLayout kQ9AllCombis50{0, 0, 6, 50, kQ9Combi, 0, kQ9Prog, false};
constexpr Q9SyxLayout kQ9AllProgs{0, 0, 6, 0, kQ9Combi, 100, kQ9Prog, false};
constexpr Q9SyxLayout kQ9AllProgs50{0, 0, 6, 0, kQ9Combi, 50, kQ9Prog, false};
// Single records start at byte 5, one byte earlier than the whole-bank dumps.
constexpr Q9SyxLayout kQ9OneCombi{0, 0, 5, 1, kQ9Combi, 0, kQ9Prog, false};
constexpr Q9SyxLayout kQ9OneProg{0, 0, 5, 0, kQ9Combi, 1, kQ9Prog, false};
// Globals only: both counts are 0, so the record offset is not used.
constexpr Q9SyxLayout kQ9Globals{6, kQ9Global, 0, 0, kQ9Combi, 0, kQ9Prog, false};
constexpr Q9SyxLayout kZ7AllData{8, kZ7Global, kZ7Records, 100, kZ7Combi, 200, kZ7Prog, true};
constexpr Q9SyxLayout kZ7AllCombis{0, 0, 6, 100, kZ7Combi, 0, kZ7Prog, true};
constexpr Q9SyxLayout kZ7AllProgs{0, 0, 6, 0, kZ7Combi, 200, kZ7Prog, true};
constexpr Q9SyxLayout kZ7OneCombi{0, 0, 5, 1, kZ7Combi, 0, kZ7Prog, true};
constexpr Q9SyxLayout kZ7OneProg{0, 0, 5, 0, kZ7Combi, 1, kZ7Prog, true};
constexpr Q9SyxLayout kZ7Globals{6, kZ7Global, 0, 0, kZ7Combi, 0, kZ7Prog, true};

} // namespace

// The importers share one signature so that kForms can point at them. Each only picks the layout
// whose streams match the length its form was accepted by; a form and its layout have to be
// changed together.
bool CQ9Host::ImportAllData(const uint8_t* d, size_t n) {
    return ImportDump_(d, n, kQ9AllData);
}
bool CQ9Host::ImportAllData50(const uint8_t* d, size_t n) {
    return ImportDump_(d, n, kQ9AllData50);
}
bool CQ9Host::ImportAllCombination(const uint8_t* d, size_t n) {
    return ImportDump_(d, n, kQ9AllCombis);
}
bool CQ9Host::ImportAllCombination50(const uint8_t* d, size_t n) {
    return ImportDump_(d, n, kQ9AllCombis50);
}
bool CQ9Host::ImportAllProgram(const uint8_t* d, size_t n) {
    return ImportDump_(d, n, kQ9AllProgs);
}
bool CQ9Host::ImportAllProgram50(const uint8_t* d, size_t n) {
    return ImportDump_(d, n, kQ9AllProgs50);
}
bool CQ9Host::ImportCombination(const uint8_t* d, size_t n) {
    return ImportDump_(d, n, kQ9OneCombi);
}
bool CQ9Host::ImportProgram(const uint8_t* d, size_t n) {
    return ImportDump_(d, n, kQ9OneProg);
}
bool CQ9Host::ImportGlobal(const uint8_t* d, size_t n) {
    return ImportDump_(d, n, kQ9Globals);
}
bool CQ9Host::ImportZ7AllData(const uint8_t* d, size_t n) {
    return ImportDump_(d, n, kZ7AllData);
}
bool CQ9Host::ImportZ7AllCombination(const uint8_t* d, size_t n) {
    return ImportDump_(d, n, kZ7AllCombis);
}
bool CQ9Host::ImportZ7AllProgram(const uint8_t* d, size_t n) {
    return ImportDump_(d, n, kZ7AllProgs);
}
bool CQ9Host::ImportZ7Combination(const uint8_t* d, size_t n) {
    return ImportDump_(d, n, kZ7OneCombi);
}
bool CQ9Host::ImportZ7Program(const uint8_t* d, size_t n) {
    return ImportDump_(d, n, kZ7OneProg);
}
bool CQ9Host::ImportZ7Global(const uint8_t* d, size_t n) {
    return ImportDump_(d, n, kZ7Globals);
}

} // namespace velmar::q9app
