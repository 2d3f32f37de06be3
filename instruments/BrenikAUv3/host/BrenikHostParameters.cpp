// The parameter families over the edit performance: part, patch and oscillator
// parameters, each a table of typed fields indexed by parameter number. Getters extend
// bytes by their type and read 16-bit fields big-endian; setters store the low byte (or
// the low 16 bits) except where a field says otherwise; every set that changes a value
// tells the core.
#include "BrenikHost.h"
#include "engine/BrenikCore.h"

namespace {

// How a field's bytes become an int. Special fields read as 0 and ignore writes here, so a getter
// or setter has to deal with them before it reaches the table.
enum class Kind : uint8_t { U8, S8, U16, Special };

// The offset counts bytes from the start of the record, so the tables depend on the record's exact
// layout: moving a member means changing its entry here.
struct Field {
    uint16_t offset;
    Kind kind;
};

// The bytes 0x01, 0x2C read as 300 for U16; a byte 0xFF reads as 255 for U8 and as -1 for S8.
int readField(const uint8_t* bytes, Field f) {
    switch (f.kind) {
    case Kind::U8: return bytes[f.offset];
    case Kind::S8: return int8_t(bytes[f.offset]);
    case Kind::U16: return bytes[f.offset] << 8 | bytes[f.offset + 1];
    case Kind::Special: return 0;
    }
    return 0;
}

// Signed and unsigned bytes are written alike, since the kind matters only on reading. There is no
// range check: 300 written to a byte field stores 44.
void writeField(uint8_t* bytes, Field f, int value) {
    if (f.kind == Kind::U16) {
        bytes[f.offset] = uint8_t(value >> 8);
        bytes[f.offset + 1] = uint8_t(value);
    } else if (f.kind != Kind::Special) {
        bytes[f.offset] = uint8_t(value);
    }
}

// Entries 0 and 17 are placeholders for the bank and Activity, which have their own rules.
// Parameter 16 takes bytes 16 and 17, so the last offset is 18.
constexpr Field kPartFields[18] = {
    {0, Kind::Special}, {1, Kind::S8},  {2, Kind::U8},  {3, Kind::S8},  {4, Kind::U8},  {5, Kind::U8},
    {6, Kind::U8},      {7, Kind::U8},  {8, Kind::U8},  {9, Kind::S8},  {10, Kind::S8}, {11, Kind::U8},
    {12, Kind::U8},     {13, Kind::U8}, {14, Kind::S8}, {15, Kind::S8}, {16, Kind::U16}, {18, Kind::Special}};

// Parameters 4 to 13 are two runs of five envelope points each, as mixSegments expects. Bytes 20
// to 33 have no parameter because UpdateMixSegment derives the times kept there.
constexpr Field kPatchFields[26] = {
    {16, Kind::U8}, {17, Kind::U8}, {18, Kind::U8}, {19, Kind::U8}, {66, Kind::U8}, {67, Kind::U8}, {68, Kind::U8},
    {69, Kind::U8}, {70, Kind::U8}, {71, Kind::U8}, {72, Kind::U8}, {73, Kind::U8}, {74, Kind::U8}, {75, Kind::U8},
    {76, Kind::U8}, {77, Kind::U8}, {78, Kind::U8}, {79, Kind::S8}, {80, Kind::U8}, {81, Kind::S8}, {82, Kind::U8},
    {83, Kind::S8}, {84, Kind::U8}, {85, Kind::S8}, {86, Kind::S8}, {87, Kind::U8}};

// Oscillator parameters 0..74; 2 (wave bank), 3 (wave number), 43 (filter mode, bit 7 of
// byte 67) and 67 (exciter, bits 0..6) are read by their own rules.
constexpr Field kOscFields[75] = {
    {0, Kind::S8},  {1, Kind::S8},  {2, Kind::Special}, {3, Kind::Special}, {5, Kind::S8},  {6, Kind::U8},
    {7, Kind::U8},  {8, Kind::U8},  {9, Kind::U8},      {10, Kind::U8},     {11, Kind::S8}, {12, Kind::S8},
    {13, Kind::S8}, {14, Kind::S8}, {15, Kind::U8},     {16, Kind::U8},     {17, Kind::U8}, {18, Kind::U8},
    {19, Kind::U8}, {20, Kind::S8}, {21, Kind::S8},     {22, Kind::S8},     {23, Kind::S8}, {24, Kind::U8},
    {25, Kind::U8}, {26, Kind::U8}, {27, Kind::U8},     {28, Kind::U8},     {29, Kind::U8}, {30, Kind::U8},
    {31, Kind::U8}, {32, Kind::U8}, {33, Kind::S8},     {34, Kind::U8},     {35, Kind::U8}, {36, Kind::U8},
    {37, Kind::U8}, {38, Kind::U8}, {39, Kind::U8},     {40, Kind::U8},     {41, Kind::U8}, {42, Kind::S8},
    {43, Kind::S8}, {67, Kind::Special}, {44, Kind::S8}, {45, Kind::S8},   {46, Kind::S8}, {47, Kind::S8},
    {48, Kind::S8}, {49, Kind::S8}, {50, Kind::S8},     {51, Kind::S8},     {52, Kind::S8}, {53, Kind::S8},
    {54, Kind::S8}, {55, Kind::S8}, {56, Kind::S8},     {57, Kind::S8},     {58, Kind::S8}, {59, Kind::S8},
    {60, Kind::S8}, {61, Kind::S8}, {62, Kind::S8},     {63, Kind::S8},     {64, Kind::S8}, {65, Kind::S8},
    {66, Kind::U8}, {67, Kind::Special}, {68, Kind::S8}, {69, Kind::S8},   {70, Kind::S8}, {71, Kind::U8},
    {72, Kind::S8}, {73, Kind::S8}, {82, Kind::S8}};

// The mix-envelope segments a patch parameter touches (bit k: segment k + 1).
int mixSegments(int index) {
    // Parameters 0 to 3 each affect one segment.
    if (index >= 0 && index <= 3) return 1 << index;
    if (index >= 4 && index <= 13) {
        // Both runs of five points follow the same rule. An end point touches one segment and an
        // inner point the two it joins: index 6 is point 2, so 3 << 1 = 6 selects segments 2 and
        // 3; index 13 is point 4 and selects segment 4.
        const int point = (index - 4) % 5;
        return point == 0 ? 1 : point == 4 ? 8 : (3 << (point - 1));
    }
    return 0;
}

} // namespace

// A null part or an unknown index gives 0xFFFF. Parameter 16 is a full 16-bit field, so there the
// same number can also be a real value.
int BrenikHost::getPartParameter(const partbrenik* part, int index) const {
    if (!part || index < 0 || index > 17) return 0xFFFF;
    if (index == 0) return velmar::brenik::PartPatchBank(*part);
    if (index == 17) return part->Activity;
    return readField(reinterpret_cast<const uint8_t*>(part), kPartFields[index]);
}

int BrenikHost::getPartParameter(int part, int index) const { return getPartParameter(part_(part), index); }

// Returns 1 if a change was carried out and 0 for a bad part, a bad index or an equal value; in
// those cases nothing is written or notified.
int BrenikHost::setPartParameter(int part, int index, int value) {
    partbrenik* rec = part_(part);
    if (!rec || index < 0 || index > 17) return 0;
    const int old = getPartParameter(rec, index);
    if (old == value) return 0;
    {
        EditGuard guard(core_);
        if (index == 0) {
            // Banks 0 to 3 are stored as 7 to 10, so bank 2 becomes 9, and the top two bits of
            // Mode are set with them. Another value leaves both fields alone, but the patch is
            // still reloaded below.
            if (value >= 0 && value <= 3) {
                rec->PatchBank = uint8_t(value + 7);
                rec->Mode |= 0xC0;
            }
        } else if (index == 17) {
            rec->Activity = value ? 1 : 0;
        } else {
            writeField(reinterpret_cast<uint8_t*>(rec), kPartFields[index], value);
        }
    }
    // A new bank or patch number also needs the patch itself. Both are read back from the record,
    // because what was stored can differ from the value passed in.
    if (index == 0 || index == 1) {
        const int bank = velmar::brenik::PartPatchBank(*rec);
        const int patch = rec->PatchNum;
        {
            EditGuard guard(core_);
            // Controller 120 is All Sound Off in MIDI. It goes out before the load, so voices of
            // the old patch are cut before its data is replaced.
            tg_.MidiEvents(0xB0, 120, 0, 0, 0);
        }
        LoadPatch(part, bank, patch);
        // The value before the change decides: if it was negative, such as patch number -1, and
        // the part is inactive, choosing a patch also switches the part on.
        if (old >= 0) return 1;
        if (rec->Activity == 0) {
            {
                EditGuard guard(core_);
                rec->Activity = 1;
            }
            // Reports parameter 17, the Activity that was just changed as a side effect, not the
            // index the caller set.
            notify_(6, part, 17);
        }
        return 1;
    }
    notify_(6, part, index);
    return 1;
}

int BrenikHost::getPatchParameter(int part, int index) const {
    if (part < 0 || part > 7 || index < 0 || index > 25) return 0xFFFF;
    return readField(reinterpret_cast<const uint8_t*>(&edit_.perf.Patch[part]), kPatchFields[index]);
}

// Works on the part's patch in the edit performance; the stored banks are not touched.
int BrenikHost::setPatchParameter(int part, int index, int value) {
    if (part < 0 || part > 7 || index < 0 || index > 25) return 0;
    if (getPatchParameter(part, index) == value) return 0;
    {
        EditGuard guard(core_);
        tagPATCH_BRENIK& patch = edit_.perf.Patch[part];
        writeField(reinterpret_cast<uint8_t*>(&patch), kPatchFields[index], value);
        // The affected segments are recomputed under the same guard as the write, so the core does
        // not meet a new point or rate with the old slopes.
        const int segments = mixSegments(index);
        for (int k = 0; k < 4; ++k)
            if (segments & (1 << k)) UpdateMixSegment(patch, k + 1);
    }
    // Sent after the guard is released. Only the parameter that was set is reported, not the
    // derived times and slopes.
    notify_(7, part, index);
    return 1;
}

// Reads the oscillator in the edit performance; a part, oscillator or index out of range gives
// 0xFFFF.
int BrenikHost::getOscParameter(int part, int osc, int index) const {
    if (part < 0 || part > 7 || osc < 0 || osc > 3 || index < 0 || index > 74) return 0xFFFF;
    const tagPATCH_BRENIK& patch = edit_.perf.Patch[part];
    const INDIV_BRENIK& rec = patch.Osc[osc];
    switch (index) {
    // This can also be 0xFFFF for valid arguments, when the oscillator's bank byte or its flag
    // bits do not select a bank.
    case 2: return getOscRealWaveBank(&patch, osc);
    case 3: return velmar::brenik::OscWaveNum(rec);
    // Parameters 43 and 67 share this byte: 0x85 gives 1 for the first and 5 for the second.
    case 43: return rec.FilterExciter >> 7;
    case 67: return rec.FilterExciter & 0x7F;
    default: return readField(reinterpret_cast<const uint8_t*>(&rec), kOscFields[index]);
    }
}
