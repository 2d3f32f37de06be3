/*
 * Recognises dump messages and unpacks their data without keeping any state. A constant table
 * gives each function code its fixed size, so a message can be bounded before its end byte and
 * checksum are read, and a walk through a buffer steps from one accepted message to the next by
 * that size. Recognition looks at the raw bytes alone; decoding is a separate call that checks the
 * tail of the data again before it writes.
 */
#include "BrenikSysEx.h"

#include <array>

namespace velmar::brenik {

namespace {

constexpr uint8_t kFirstFunction = 0x40;

// Indexed by function code less 0x40, so 0x62 falls in slot 34, the last of the 35. Codes not set
// here keep the default type kBrenikSysExNone and are refused. Kinds cast from a number have no
// enumerator, which the enum's fixed int type allows.
constexpr std::array<BrenikSysExFormat, 35> kFormats = [] {
    std::array<BrenikSysExFormat, 35> table{};
    auto set = [&table](uint8_t function, unsigned size, unsigned header, kBrenikSysExType type) {
        table[function - kFirstFunction] = {size, header, type};
    };
    set(0x40, 861, 7, kBrenikSysExPatch);
    set(0x49, 371, 7, kBrenikSysExPerformance);
    set(0x4C, 29'828, 6, kBrenikSysExPatchBank);
    set(0x4D, 18'108, 6, kBrenikSysExPerformanceBank);
    set(0x50, 134'609, 5, kBrenikSysExAllData);
    set(0x51, 75, 5, kBrenikSysExGlobal);
    set(0x54, 17'576, 6, kBrenikSysExWaveSeqBank);
    set(0x55, 2'761, 5, kBrenikSysExType(10));
    set(0x5A, 297, 5, kBrenikSysExTuning);
    set(0x5C, 47, 5, kBrenikSysExController);
    set(0x5D, 521, 5, kBrenikSysExType(13));
    set(0x5E, 2'761, 5, kBrenikSysExType(11));
    set(0x5F, 521, 5, kBrenikSysExType(14));
    set(0x60, 521, 5, kBrenikSysExType(15));
    set(0x61, 25, 5, kBrenikSysExType(8));
    set(0x62, 7'563, 5, kBrenikSysExType(12));
    return table;
}();

constexpr size_t kFrameHeader = 5;

} // namespace

BrenikSysExFormat SysExFormat(uint8_t function) {
    if (function < kFirstFunction || function - kFirstFunction >= int(kFormats.size()))
        return {};
    return kFormats[function - kFirstFunction];
}

uint8_t SysExChecksum(const uint8_t* nibbles, size_t count) {
    unsigned sum = 0;
    for (size_t i = 0; i < count; ++i)
        sum += nibbles[i];
    return uint8_t(sum & 0x7F);
}

kBrenikSysExType CheckSysExSize(const uint8_t* message, size_t remaining, unsigned int* size) {
    if (size)
        *size = 0;
    if (!message || remaining < kFrameHeader)
        return kBrenikSysExNone;
    if (message[0] != 0xF0 || message[1] != 0x42 || (message[2] & 0xF0) != 0x30 || message[3] != 0x28)
        return kBrenikSysExNone;
    const BrenikSysExFormat format = SysExFormat(message[4]);
    // The fixed size must lie within what is there before F7 or the checksum is read.
    if (format.type == kBrenikSysExNone || format.size > remaining)
        return kBrenikSysExNone;
    if (message[format.size - 1] != 0xF7)
        return kBrenikSysExNone;
    // The checksum covers the nibbles and not the header: a patch dump of 861 bytes with a header
    // of 7 has 852 of them, at bytes 7 to 858, then the checksum at 859 and F7 at 860.
    const size_t nibbles = format.size - format.header - 2;
    if (SysExChecksum(message + format.header, nibbles) != message[format.size - 2])
        return kBrenikSysExNone;
    if (size)
        *size = format.size;
    return format.type;
}

int GetMvSysExType(const uint8_t* data, size_t size, std::vector<BrenikSysExRecord>& records) {
    size_t offset = 0;
    int found = 0;
    kBrenikSysExType first = kBrenikSysExNone;
    while (offset < size) {
        unsigned length = 0;
        const kBrenikSysExType type = CheckSysExSize(data + offset, size - offset, &length);
        if (type == kBrenikSysExNone)
            break;
        records.emplace_back(type, unsigned(offset), length);
        if (found++ == 0)
            first = type;
        offset += length;
    }
    if (found == 0)
        return kBrenikSysExNone;
    return found == 1 ? first : kBrenikSysExMultiple;
}

bool LoadSysExData(const uint8_t* nibbles, uint8_t* destination, unsigned int count) {
    const size_t pairs = size_t(count) * 2;
    if (!nibbles || !destination || nibbles[pairs + 1] != 0xF7 ||
        nibbles[pairs] != SysExChecksum(nibbles, pairs))
        return false;
    // The first byte of a pair is the low half: 05 03 becomes 0x35.
    for (unsigned i = 0; i < count; ++i)
        destination[i] = uint8_t(nibbles[2 * i + 1] << 4 | (nibbles[2 * i] & 0x0F));
    return true;
}

} // namespace velmar::brenik
