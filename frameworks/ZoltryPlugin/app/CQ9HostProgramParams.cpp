// Program parameters 0..168 of a part: one table row per id says where the value lives in
// the program record, how it is clamped and mirrored into the part's parameter block; the
// rows of a kind share one setter and one getter. The twenty offset-applied ids keep
// their base value apart and store base + the part's main offset. Also the tempo-synced
// MG rate.

#include <cstddef>
#include <cstring>

#include "app/CQ9Host.h"

namespace velmar::q9app {

namespace {

// The setter SetProgParamBits_ and the getter GetProgParam_ both switch on this value, so a new
// kind needs a case in each of them.
enum class Kind : uint8_t {
    Plain, // a byte of the record, clamped, mirrored
    OscMode,
    Assign,
    Hold,
    MgSwitch,
    MgWaveForm,
    MgOscSelect,
    MgKeySync,
    MgTempoSync,
    MgBaseNote,
    MgFrequency,
    Offset, // base value + main offset; resonances keep their off flag
    ResonanceSw,
    Polarity,
    DrumEntry, // a byte or bit of the current drum-kit entry
    DrumIndex,
};

// A default row is inert: its kind is DrumIndex, so SetProgParam_ returns before writing or
// notifying and the getter yields 0. The byte of -1 is left in place for kinds that don't index
// the record with it.
struct Row {
    Kind kind = Kind::DrumIndex;
    int16_t byte = -1; // record byte (drum entries: entry byte)
    int8_t lo = 0, hi = 0;
    bool isSigned = false;
    bool byIndex = false;      // the value travels in the index argument
    int8_t mg = 0;             // MG 0 pitch, 1 filter, 2 amplifier
    int8_t track = 0;          // offset-applied: the track parameter of the offset
    // For offset-applied ids this is both the index into m_apfnSetProgOrgParam and the byte offset
    // inside ProgOrgParam, so the two orders must agree. ResonanceSw rows use it as well, to reach
    // the off flag of the base resonance.
    int8_t field = 0;          // offset-applied: the base-value field; polarity: segment
    int8_t osc = 0, group = 0; // polarity: oscillator block and group of the block's word
    // A mask selects one bit of a byte shared with other flags, 0xFF means the whole byte is an
    // on/off flag, and 0 means the entry is a clamped number.
    uint8_t bit = 0;           // drum-entry flags
    int Hi() const noexcept { return hi; }
};

// Limits are stored as int8_t, so a range must fit -128..127. With byIndex set, the setter clamps
// and stores the index argument and ignores value.
Row Plain(int byte, int lo, int hi, bool isSigned, bool byIndex = false) {
    Row r;
    r.kind = Kind::Plain;
    r.byte = int16_t(byte);
    r.lo = int8_t(lo);
    r.hi = int8_t(hi);
    r.isSigned = isSigned;
    r.byIndex = byIndex;
    return r;
}

Row Offset(int byte, int track, int field) {
    Row r;
    r.kind = Kind::Offset;
    r.byte = int16_t(byte);
    r.lo = 0, r.hi = 99;
    r.track = int8_t(track);
    r.field = int8_t(field);
    return r;
}

Row Of(Kind kind, int byte = -1, int mg = 0) {
    Row r;
    r.kind = kind;
    r.byte = int16_t(byte);
    r.mg = int8_t(mg);
    return r;
}

Row Polarity(int byte, int segment, int osc, int group) {
    Row r;
    r.kind = Kind::Polarity;
    r.byte = int16_t(byte);
    r.field = int8_t(segment);
    r.osc = int8_t(osc);
    r.group = int8_t(group);
    return r;
}

Row Drum(int byte, int lo, int hi, bool isSigned, uint8_t bit = 0) {
    Row r = Plain(byte, lo, hi, isSigned);
    r.kind = Kind::DrumEntry;
    r.bit = bit;
    return r;
}

// The rows of one VDF (ids 77..101 for VDF 1) with its record base and offset fields.
void VdfRows(Row* rows, int base, int polarityByte, int osc, int f) {
    // The third argument is the base-value field. Fields come in pairs, one per oscillator, and f
    // picks the member: the cutoffs are 2 and 3, the resonances 4 and 5. Times are grouped in
    // fours with the VDF pair first, so VDF attack is 8 and 9 and VDA attack 10 and 11.
    rows[0] = Offset(base, 19, 2 + f); // cutoff
    // Shares its byte with the resonance row below: bit 7 is the switch, the low seven bits the
    // amount. Both rows carry the same field because the base value is packed in the same way.
    rows[1] = Of(Kind::ResonanceSw, base + 1);
    rows[1].field = int8_t(4 + f);
    rows[2] = Offset(base + 1, 20, 4 + f);    // resonance
    rows[3] = Plain(base + 2, 0, 127, false); // key-track centre
    rows[4] = Plain(base + 3, -99, 99, true);
    rows[5] = Offset(base + 4, 21, 6 + f); // EG intensity
    rows[6] = Plain(base + 5, 0, 99, false);
    rows[7] = Plain(base + 6, 0, 99, false);
    rows[8] = Plain(base + 7, -99, 99, true);
    rows[9] = Offset(base + 8, 22, 8 + f); // attack
    rows[10] = Plain(base + 9, -99, 99, true);
    rows[11] = Offset(base + 10, 23, 12 + f); // decay
    rows[12] = Plain(base + 11, -99, 99, true);
    rows[13] = Plain(base + 12, 0, 99, false);
    rows[14] = Plain(base + 13, -99, 99, true);
    rows[15] = Offset(base + 14, 24, 16 + f); // release
    rows[16] = Plain(base + 15, -99, 99, true);
    for (int s = 0; s < 4; ++s) {
        // Two bytes hold four segments each, and they become groups 0 and 1 of the oscillator's
        // polarity words in the parameter block; VdaRows fills groups 2 and 3.
        rows[17 + s] = Polarity(polarityByte, s, osc, 0);
        rows[21 + s] = Polarity(polarityByte + 1, s, osc, 1);
    }
}

void VdaRows(Row* rows, int base, int polarityByte, int osc, int f) {
    rows[0] = Offset(base, 18, f); // oscillator level
    rows[1] = Plain(base + 1, 0, 127, false);
    rows[2] = Plain(base + 2, -99, 99, true);
    rows[3] = Plain(base + 3, -99, 99, true);
    rows[4] = Plain(base + 4, 0, 99, false);
    rows[5] = Plain(base + 5, 0, 99, false);
    rows[6] = Offset(base + 6, 22, 10 + f); // attack
    rows[7] = Plain(base + 7, 0, 99, false);
    rows[8] = Offset(base + 8, 23, 14 + f); // decay
    rows[9] = Plain(base + 9, 0, 99, false);
    rows[10] = Plain(base + 10, 0, 99, false);
    rows[11] = Plain(base + 11, 0, 99, false);
    rows[12] = Offset(base + 12, 24, 18 + f); // release
    for (int s = 0; s < 4; ++s) {
        rows[13 + s] = Polarity(polarityByte, s, osc, 2);
        rows[17 + s] = Polarity(polarityByte + 1, s, osc, 3);
    }
}

void MgRows(Row* rows, int base, int mg) {
    // The switch has no record byte, since its state is kept in the part's parameter block alone.
    // Waveform, oscillator select and key sync below share one record byte.
    rows[0] = Of(Kind::MgSwitch, -1, mg);
    rows[1] = Of(Kind::MgWaveForm, base, mg);
    rows[2] = Of(Kind::MgOscSelect, base, mg);
    rows[3] = Of(Kind::MgKeySync, base, mg);
    rows[4] = Of(Kind::MgTempoSync, base + 4, mg);
    rows[5] = Of(Kind::MgBaseNote, base + 5, mg);
    rows[6] = Of(Kind::MgFrequency, base + 1, mg);
    rows[7] = Plain(base + 2, 0, 99, false);
    rows[8] = Plain(base + 3, 0, 99, false);
}

// The index of a row is the parameter id seen by callers and listeners, so rows can't be moved
// without renumbering the interface. Record bytes don't follow id order.
struct Table {
    Row rows[CQ9Host::kProgParams];
    Table() {
        rows[0] = Of(Kind::OscMode, 13);
        rows[1] = Of(Kind::Assign, 14);
        rows[2] = Of(Kind::Hold, 14);
        rows[3] = Plain(17, -1, 1, true, true);
        rows[4] = Plain(20, -1, 1, true, true);
        rows[5] = Plain(21, -12, 12, true);
        rows[6] = Plain(22, -50, 50, true);
        rows[7] = Plain(23, 0, 99, false);
        // Id 8 is the drum selection, not a value of the record. SetCurDrumSampleIndex changes it
        // and announces this id.
        rows[8] = Of(Kind::DrumIndex);
        rows[9] = Drum(3, 0, 127, false);
        rows[10] = Drum(7, -120, 120, true);
        rows[11] = Drum(8, -99, 99, true);
        rows[12] = Drum(9, -99, 99, true);
        rows[13] = Drum(6, 0, 100, false);
        rows[14] = Drum(10, -99, 99, true);
        rows[15] = Drum(11, -99, 99, true);
        rows[16] = Drum(4, 0, 1, false, 2);
        // Ids 16 and 17 are two bits of entry byte 4, and id 18 has byte 5 to itself.
        rows[17] = Drum(4, 0, 1, false, 1);
        rows[18] = Drum(5, 0, 1, false, 0xFF);
        rows[19] = Drum(12, 0, 127, false);
        MgRows(rows + 20, 24, 0);
        MgRows(rows + 29, 31, 1);
        MgRows(rows + 38, 38, 2);
        // Ids 47..54 as byte, low and high limit. Bytes 49 and 50 are swapped against id order: id
        // 51 is byte 50 and id 52 is byte 49. A negative low limit also marks the value as signed
        // for the getter.
        const int8_t at[8][3] = {{45, -12, 12}, {46, 0, 99}, {47, -99, 99}, {48, 0, 99},
                                 {50, -99, 99}, {49, 0, 99}, {51, -12, 12}, {52, -99, 99}};
        for (int i = 0; i < 8; ++i)
            rows[47 + i] = Plain(at[i][0], at[i][1], at[i][2], at[i][1] < 0);
        // Ids 55..60 are bytes 53..58. Even steps take 0..99 and odd steps 0..3, so id 55 reaches
        // 99 while id 56 stops at 3.
        for (int i = 0; i < 6; ++i)
            rows[55 + i] = Plain(53 + i, 0, i % 2 ? 3 : 99, false);
        // Ids 61..68 and 69..76 are the first eight bytes of the two oscillator blocks. Each block
        // is 37 bytes long: 8 here, 16 of VDF and 13 of VDA, thus 84..120 and 125..161.
        for (int osc = 0; osc < 2; ++osc) {
            const int base = osc ? 125 : 84;
            Row* r = rows + (osc ? 69 : 61);
            r[0] = Plain(base, -99, 99, true);
            r[1] = Plain(base + 1, 0, 99, false);
            r[2] = Plain(base + 2, -99, 99, true);
            r[3] = Plain(base + 3, 0, 99, false);
            r[4] = Plain(base + 4, 0, 99, false);
            for (int k = 5; k < 8; ++k)
                r[k] = Plain(base + k, -99, 99, true);
        }
        // VDF blocks take 25 ids and VDA blocks 21, so the second oscillator's ids are the first's
        // plus 25 or 21. ResetProgParamMargin relies on these numbers.
        VdfRows(rows + 77, 92, 121, 0, 0);
        VdfRows(rows + 102, 133, 162, 1, 1);
        VdaRows(rows + 127, 108, 123, 0, 0);
        VdaRows(rows + 148, 149, 164, 1, 1);
    }
};

const Table& Rows() {
    // Built on the first call; the language makes that initialisation thread-safe, and the table
    // is const afterwards.
    static const Table table;
    return table;
}

// Where a record byte's value is mirrored in the part's parameter block (-1: nowhere).
int MirrorOffset(int byte) noexcept {
    using B = tagQ9ProgParam;
    switch (byte) {
    case 17:
        return offsetof(B, osc1Octave);
    case 20:
        return offsetof(B, osc2Octave);
    case 21:
        return offsetof(B, osc2Interval);
    case 22:
        return offsetof(B, osc2Detune);
    case 23:
        return offsetof(B, osc2DelayStart);
    case 45:
        return offsetof(B, atPitch);
    case 46:
        return offsetof(B, atPitchMg);
    case 47:
        return offsetof(B, atCutoff);
    case 48:
        return offsetof(B, atVdfMg);
    case 49:
        return offsetof(B, atVdaMg);
    case 50:
        return offsetof(B, atAmplitude);
    case 51:
        return offsetof(B, bendRange);
    case 52:
        return offsetof(B, vdfSweep);
    default:
        break;
    }
    if (byte >= 53 && byte <= 58)
        return int(offsetof(B, modulation)) + byte - 53;
    // MG records are 7 bytes apart from byte 24. Byte 33, for example, is 31 + 2, the delay of MG
    // 1.
    for (int mg = 0; mg < 3; ++mg) {
        const int base = 24 + 7 * mg;
        const int block = int(offsetof(B, mg)) + int(sizeof(B::Mg)) * mg;
        if (byte == base + 1)
            return block + int(offsetof(B::Mg, frequency));
        if (byte == base + 2)
            return block + int(offsetof(B::Mg, delay));
        if (byte == base + 3)
            return block + int(offsetof(B::Mg, intensity));
    }
    for (int osc = 0; osc < 2; ++osc) {
        const int first = osc ? 125 : 84;
        const int block = int(offsetof(B, osc)) + int(sizeof(B::Osc)) * osc;
        // Oscillator bytes are mapped by plain distance, so the start of B::Osc must keep the
        // record's byte order: byte 92, the VDF 1 cutoff, lands at 8. The polarity bytes after the
        // 37 lie outside and are mirrored bit by bit in the setter.
        if (byte >= first && byte < first + 37)
            return block + byte - first;
    }
    return -1;
}

// Negative values are stored as two's complement bytes: -5 is kept as 251 and must be read back
// through int8_t to be -5 again.
int Signed(uint8_t byte, bool isSigned) noexcept {
    return isSigned ? int(int8_t(byte)) : int(byte);
}

} // namespace

// Points into the edit data of the current mode, not into the tone generator's buffer. Program
// mode has a single record and ignores part; the other two return null outside 0..7, as does an
// unknown mode, so callers must test the result.
PROG* CQ9Host::GetTGProgDataPointer(int part) {
    switch (GetDspMode()) {
    case 0:
        return part >= 0 && part < 8 ? &m_CombiEdit.prog[part] : nullptr;
    case 1:
        return part >= 0 && part < 8 ? &m_MultiEdit.prog[part] : nullptr;
    case 2:
        return &m_ProgModeEdit.prog;
    default:
        return nullptr;
    }
}

TIMBRE* CQ9Host::GetTGTimbreDataPointer(int part) {
    return PartTimbre_(GetDspMode(), part);
}

TIMBRE* CQ9Host::PartTimbre_(PMode mode, int part) {
    switch (mode) {
    case 0:
        return part >= 0 && part < 8 ? &m_CombiEdit.timbre[part] : nullptr;
    case 1:
        return part >= 0 && part < 8 ? &m_MultiEdit.timbre[part] : nullptr;
    case 2:
        return &m_ProgModeEdit.timbre;
    default:
        return nullptr;
    }
}

// Finds the base values, before the main offsets are added, by the same mode and part rules as the
// program record. Both lookups must match, or an edit would pair one part's base with another's
// record.
ProgOrgParam* CQ9Host::ProgOrg_(PMode mode, int part) {
    switch (mode) {
    case 0:
        return part >= 0 && part < 8 ? &m_aCombiOrg[part] : nullptr;
    case 1:
        return part >= 0 && part < 8 ? &m_aMultiOrg[part] : nullptr;
    case 2:
        return &m_ProgModeOrg;
    default:
        return nullptr;
    }
}

ProgOrgParam* CQ9Host::GetProgOrgParamPtr(int part) {
    return ProgOrg_(GetDspMode(), part);
}

tagQ9ProgParam* CQ9Host::GetProgDataPtrInCombiMode(int part) {
    return part >= 0 && part < 8 ? &m_aCombiProgParam[part] : nullptr;
}

tagQ9ProgParam* CQ9Host::GetProgDataPtrInMultiMode(int part) {
    return part >= 0 && part < 8 ? &m_aMultiProgParam[part] : nullptr;
}

// One block serves parts 0..7 here, but a part outside that range still gives null, unlike
// GetTGProgDataPointer in program mode, which accepts whatever part it is given.
tagQ9ProgParam* CQ9Host::GetProgDataPtrInProgMode(int part) {
    return part >= 0 && part < 8 ? &m_ProgModeProgParam : nullptr;
}

void CQ9Host::SetProgDataToTgBufferInCombiMode(int part) {
    if (part >= 0 && part < 8)
        m_TgData.prog[part] = m_CombiEdit.prog[part];
}

void CQ9Host::SetProgDataToTgBufferInMultiMode(int part) {
    if (part >= 0 && part < 8)
        m_TgData.prog[part] = m_MultiEdit.prog[part];
}

// The single program-mode record can be copied to any part of the buffer, hence the wider limit of
// kParts instead of 8.
void CQ9Host::SetProgDataToTgBufferInProgMode(int part) {
    if (part >= 0 && part < kParts)
        m_TgData.prog[part] = m_ProgModeEdit.prog;
}

void CQ9Host::NotifyProgramParameterChanged(int part, int id) {
    Notify([&](CQHSHostListener& l) { l.OnProgramParameterChanged(part, id); });
}

void CQ9Host::SetProgramParameter(int part, int id, int index, int value, void*, bool) {
    // While a combination is previewed no part can be edited; a program preview blocks just the
    // current track. These edits are dropped without a notification.
    if (m_Preview.combi)
        return;
    if (m_Preview.prog && part == GetCurTrackNum())
        return;
    // The lock is recursive because the setter may come back to it, for example through
    // UpdateMgDuration_ after a change of MG base note.
    std::lock_guard<std::recursive_mutex> lock(ToneGeneratorLock());
    // The edit record is changed first and then copied whole to the tone generator's buffer; in
    // the other order the buffer would keep the previous value.
    if (id >= 0 && id < kProgParams)
        SetProgParam_(part, id, index, value);
    (this->*m_pfnSetProgDataToTgBuffer)(part);
    // Remembered for ResetProgParamMargin, which uses the id to decide which values to capture.
    m_iLastProgParamId = id;
}

// For offset-applied ids, index 0 asks for the base value and any other index for the stored sum
// with the offset. A bad id or part gives 0, which can't be told from a real 0.
int CQ9Host::GetProgramParameter(int part, int id, int index, void*) {
    if (id < 0 || id >= kProgParams)
        return 0;
    std::lock_guard<std::recursive_mutex> lock(ToneGeneratorLock());
    tagQ9ProgParam* block = (this->*m_pfnGetProgDataPtr)(part);
    PROG* prog = GetTGProgDataPointer(part);
    if (!block || !prog)
        return 0;
    return GetProgParam_(block, prog, part, id, index);
}

void CQ9Host::SetProgParam_(int part, int id, int index, int value) {
    tagQ9ProgParam* block = (this->*m_pfnGetProgDataPtr)(part);
    PROG* prog = GetTGProgDataPointer(part);
    if (!block || !prog)
        return;
    const Row& row = Rows().rows[id];
    // Leaves before the notification as well, since SetCurDrumSampleIndex sends its own for the
    // drum selection.
    if (row.kind == Kind::DrumIndex)
        return;
    SetProgParamBits_(block, prog, part, id, index, value);
    NotifyProgramParameterChanged(part, id);
}

// Writes the record and its mirror but sends no notification; SetProgParam_ does that. Numbers
// mostly arrive in value and selections in index, while Hold, MgSwitch, MgKeySync and MgTempoSync
// ignore both and flip the state, so calling twice restores it.
void CQ9Host::SetProgParamBits_(tagQ9ProgParam* block, PROG* prog, int part, int id, int index, int value) {
    const Row& row = Rows().rows[id];
    // Record and block are addressed by byte offsets from the table, so any change to the layout
    // of PROG or tagQ9ProgParam has to be carried into the rows and MirrorOffset.
    auto* bytes = reinterpret_cast<uint8_t*>(prog);
    auto* mirror = reinterpret_cast<uint8_t*>(block);
    // Rows of other kinds leave mg at 0, so this reference is valid for them too, though they
    // don't use it.
    tagQ9ProgParam::Mg& bmg = block->mg[row.mg];
    MG& mg = prog->mg[row.mg];
    const float tempo = GetTempo();
    const auto soundOff = [&] {
        if (part >= 0 && part < kParts)
            m_TG.TimbreSoundOff(part);
    };
    // The final 0 makes the rate come from the edit record, which already holds the new value; the
    // tone generator's buffer is refreshed only after the setter returns.
    const auto updateRate = [&] { UpdateMgDuration_(row.mg, part, tempo, 0); };
    switch (row.kind) {
    case Kind::Plain: {
        const int v = Q9Clamp(row.byIndex ? index : value, row.lo, row.Hi());
        bytes[row.byte] = uint8_t(v);
        if (const int m = MirrorOffset(row.byte); m >= 0)
            mirror[m] = uint8_t(v);
        break;
    }
    case Kind::OscMode: {
        const int v = Q9Clamp(index, 0, 2);
        // Choosing the mode already set must not cut sounding notes or reload the effects.
        if (v == prog->oscMode)
            break;
        soundOff();
        prog->oscMode = uint8_t(v);
        // The full copy of the record comes after this method returns, but the bus and effect
        // calls below run earlier, so the new mode is put in the buffer at once.
        if (part >= 0 && part < kParts)
            m_TgData.prog[part].oscMode = uint8_t(v);
        // Modes 0 and 2 put the easy-edit selections back to 0; mode 1 leaves them as they are.
        if (v == 0 || v == 2) {
            SetCurEasyEditVdfCutoffResonanceNum(part, 0);
            SetCurEasyEditVdfEgNum(part, 0);
            SetCurEasyEditVdaEgNum(part, 0);
        }
        if (GetDspMode() == 0)
            BusConvertToTG(part);
        SetIFxAllParameterToRVL(part);
        break;
    }
    case Kind::Assign: {
        const uint8_t on = index > 0 ? 1 : 0;
        // The flag is bit 7 in the block but bit 0 in the record.
        block->flags = uint8_t((block->flags & 0x7F) | on << 7);
        // The comparison must come before the record is overwritten, so that notes are stopped
        // only on a real change.
        if (on != (prog->voiceFlags & 1))
            soundOff();
        prog->voiceFlags = uint8_t(on | (prog->voiceFlags & 0x52));
        break;
    }
    case Kind::Hold:
        // Block bit 6 and record bit 1 are flipped separately, so they agree afterwards only if
        // they agreed before. Record flags of 0x01 become 0x03, then 0x01 again on the next call.
        block->flags ^= 0x40;
        soundOff();
        prog->voiceFlags = uint8_t((prog->voiceFlags & 0x53) ^ 2);
        break;
    case Kind::MgSwitch:
        bmg.flags ^= 0x10;
        break;
    case Kind::MgWaveForm: {
        const int w = Q9Clamp(index, 0, 5);
        bmg.flags = uint8_t((bmg.flags & 0x1F) | w << 5);
        // The shape byte packs three settings: waveform in bits 0..2, oscillator select in bits
        // 5..6, key sync in bit 7. Waveform 5, select 3 and sync on give 0xE5. Each of the three
        // setters keeps the others' bits and clears bits 3 and 4.
        mg.shape = uint8_t((mg.shape & 0xE0) | w);
        break;
    }
    case Kind::MgOscSelect:
        mg.shape = uint8_t((mg.shape & 0x87) | Q9Clamp(index, 0, 3) << 5);
        break;
    case Kind::MgKeySync:
        bmg.flags ^= 0x02;
        mg.shape = uint8_t((mg.shape & 0xE7) ^ 0x80);
        break;
    case Kind::MgTempoSync:
        // The block's sync flag is flipped for MG 0 and 1 only; the record keeps the setting for
        // all three.
        if (row.mg < 2)
            bmg.flags ^= 0x01;
        mg.tempoSync = mg.tempoSync == 0 ? 1 : 0;
        updateRate();
        break;
    case Kind::MgBaseNote:
        mg.baseNote = uint8_t(Q9Clamp(index, 0, 9));
        if (row.mg == 1)
            bmg.baseNote = mg.baseNote;
        updateRate();
        break;
    case Kind::MgFrequency:
        // One id edits two values. With sync on it sets the multiple, 0..15, and leaves the free
        // frequency alone, so that frequency is back when sync is switched off.
        if (mg.tempoSync == 1) {
            mg.syncMultiple = uint8_t(Q9Clamp(value, 0, 15));
            updateRate();
        } else {
            mg.frequency = uint8_t(Q9Clamp(value, 0, 99));
            bmg.frequency = mg.frequency;
        }
        break;
    case Kind::Offset: {
        // The base is stored clamped but without the offset, and the record gets the clamped sum.
        // Base 90 with offset 20 puts 99 in the record while the base stays 90, so the part cut
        // off by the clamp isn't lost.
        const int base = Q9Clamp(value, 0, 99);
        (this->*m_apfnSetProgOrgParam[row.field])(base, part);
        const int offset = (this->*m_pfnGetPartParameter)(part, row.track, 0, nullptr);
        const int v = Q9Clamp(base + offset, 0, 99);
        // Fields 4 and 5 are the resonances, whose bit 7 is the off flag and must survive a new
        // amount: 0xB2 (off, 50) with a sum of 60 becomes 0xBC.
        const bool resonance = row.field == 4 || row.field == 5;
        bytes[row.byte] = uint8_t(resonance ? (bytes[row.byte] & 0x80) | v : v);
        break;
    }
    case Kind::ResonanceSw: {
        const bool on = value > 0;
        // Compares with the old state before the byte changes, so setting the switch to its
        // present position doesn't stop the part.
        if ((GetProgParam_(block, prog, part, id, index) != 0) != on)
            soundOff();
        bytes[row.byte] = uint8_t((bytes[row.byte] & 0x7F) | (on ? 0 : 0x80));
        // The base value carries the same inverted flag, so a set bit 7 means off in both places;
        // the amounts in the low seven bits are untouched.
        if (ProgOrgParam* org = ProgOrg_(GetDspMode(), part)) {
            auto* o = reinterpret_cast<uint8_t*>(org);
            o[row.field] = uint8_t((o[row.field] & 0x7F) | (on ? 0 : 0x80));
        }
        break;
    }
    case Kind::Polarity: {
        bytes[row.byte] = SetPolarity(bytes[row.byte], row.field, value);
        uint8_t& group = block->osc[row.osc].polarity[row.group];
        // A group holds four segments: the on bits in the high nibble, the sign bits in the low
        // one, segment 0 uppermost. For segment 1 they are 0x40 and 0x04, so value 2 sets both, 0
        // sets just 0x40 and 1 clears both. Other values leave the group unchanged.
        const uint8_t on = uint8_t(1u << (7 - row.field)), sign = uint8_t(1u << (3 - row.field));
        if (value == 0)
            group = uint8_t((group | on) & ~sign);
        else if (value == 2)
            group = uint8_t(group | on | sign);
        else if (value == 1)
            group = uint8_t(group & ~(on | sign));
        break;
    }
    case Kind::DrumEntry: {
        // Drum ids act on the key currently selected for the part, so the selection must be set
        // before editing. Without a selection key 0 is used.
        auto* entry =
            reinterpret_cast<uint8_t*>(&prog->drumKit.keys[Q9Clamp(GetCurDrumSampleIndex(part), 0, 127)]);
        if (row.bit == 0xFF) {
            entry[row.byte] = value > 0 ? 1 : 0;
        } else if (row.bit) {
            entry[row.byte] = uint8_t((entry[row.byte] & ~row.bit) | (value > 0 ? row.bit : 0));
        } else {
            entry[row.byte] = uint8_t(Q9Clamp(value, row.lo, row.Hi()));
        }
        break;
    }
    case Kind::DrumIndex:
        break;
    }
}

int CQ9Host::GetProgParam_(tagQ9ProgParam* block, PROG* prog, int part, int id, int index) {
    const Row& row = Rows().rows[id];
    const auto* bytes = reinterpret_cast<const uint8_t*>(prog);
    const MG& mg = prog->mg[row.mg];
    switch (row.kind) {
    case Kind::Plain:
        return Signed(bytes[row.byte], row.isSigned);
    case Kind::OscMode:
        return prog->oscMode;
    case Kind::Assign:
        return prog->voiceFlags & 1;
    case Kind::Hold:
        return prog->voiceFlags >> 1 & 1;
    case Kind::MgSwitch:
        // Read from the block because the setter stores this switch nowhere else.
        return block->mg[row.mg].flags >> 4 & 1;
    case Kind::MgWaveForm:
        return mg.shape & 7;
    case Kind::MgOscSelect:
        return mg.shape >> 5 & 3;
    case Kind::MgKeySync:
        return mg.shape >> 7 & 1;
    case Kind::MgTempoSync:
        return mg.tempoSync;
    case Kind::MgBaseNote:
        return mg.baseNote;
    case Kind::MgFrequency:
        return mg.tempoSync == 1 ? mg.syncMultiple : mg.frequency;
    case Kind::Offset: {
        const bool resonance = row.field == 4 || row.field == 5;
        const ProgOrgParam* org = ProgOrg_(GetDspMode(), part);
        // If the mode has no base record for the part, the stored sum is returned even for index
        // 0.
        const int v = index == 0 && org ? reinterpret_cast<const uint8_t*>(org)[row.field] : bytes[row.byte];
        return resonance ? v & 0x7F : v;
    }
    case Kind::ResonanceSw:
        // The stored bit means off, so it is inverted to report 1 for on.
        return (bytes[row.byte] & 0x80) ? 0 : 1;
    case Kind::Polarity:
        return GetPolarity(bytes[row.byte], row.field);
    case Kind::DrumEntry: {
        const auto* entry = reinterpret_cast<const uint8_t*>(
            &prog->drumKit.keys[Q9Clamp(GetCurDrumSampleIndex(part), 0, 127)]);
        // A mask of 0xFF isn't treated as a bit here; that entry falls through and its whole byte
        // is returned.
        if (row.bit && row.bit != 0xFF)
            return (entry[row.byte] & row.bit) ? 1 : 0;
        return Signed(entry[row.byte], row.isSigned);
    }
    case Kind::DrumIndex:
        return 0;
    }
    return 0;
}

// The four margins capture the group of values around the last edited parameter.
void CQ9Host::ResetProgParamMargin(int part) {
    // Offset-applied values are taken from the base record, because the program record holds them
    // already shifted and clamped. The rest come straight from the program.
    const ProgOrgParam* org = ProgOrg_(GetDspMode(), part);
    const PROG* prog = GetTGProgDataPointer(part);
    if (!org || !prog)
        return;
    const VDF& f1 = prog->osc[0].vdf;
    const VDF& f2 = prog->osc[1].vdf;
    const VDA& a1 = prog->osc[0].vda;
    const VDA& a2 = prog->osc[1].vda;
    int* m = m_aiProgMargin;
    const auto set = [m](int a, int b, int c, int d) { m[0] = a, m[1] = b, m[2] = c, m[3] = d; };
    // Ids of both oscillators share a case, so editing either captures the pair: 86 is the VDF 1
    // attack and 111, 25 higher, that of VDF 2. An id without a case leaves the margins as they
    // were.
    switch (m_iLastProgParamId) {
    case 77:
    case 79:
    case 102:
    case 104:
        set(org->vdfCutoff[0], org->vdfCutoff[1], org->vdfResonance[0] & 0x7F, org->vdfResonance[1] & 0x7F);
        break;
    case 82:
    case 107:
        // Just two margins apply here; the last two keep their earlier contents, as they do for
        // the VDA release further down.
        m[0] = org->vdfEgIntensity[0], m[1] = org->vdfEgIntensity[1];
        break;
    case 86:
    case 87:
    case 111:
    case 112:
        set(org->attack[0], org->attack[1], f1.attackLevel, f2.attackLevel);
        break;
    case 88:
    case 89:
    case 113:
    case 114:
        set(org->decay[0], org->decay[1], f1.breakPoint, f2.breakPoint);
        break;
    case 90:
    case 91:
    case 115:
    case 116:
        set(f1.slopeTime, f2.slopeTime, f1.sustainLevel, f2.sustainLevel);
        break;
    case 92:
    case 93:
    case 117:
    case 118:
        set(org->release[0], org->release[1], f1.releaseLevel, f2.releaseLevel);
        break;
    case 133:
    case 134:
    case 154:
    case 155:
        set(org->attack[2], org->attack[3], a1.attackLevel, a2.attackLevel);
        break;
    case 135:
    case 136:
    case 156:
    case 157:
        set(org->decay[2], org->decay[3], a1.breakPoint, a2.breakPoint);
        break;
    case 137:
    case 138:
    case 158:
    case 159:
        set(a1.slopeTime, a2.slopeTime, a1.sustainLevel, a2.sustainLevel);
        break;
    case 139:
    case 160:
        m[0] = org->release[2], m[1] = org->release[3];
        break;
    default:
        break;
    }
}

void CQ9Host::SetCurDrumSampleIndex(int part, int index) {
    // Clamped before use so that the stored selection and the index passed on are the same.
    index = Q9Clamp(index, 0, 127);
    std::lock_guard<std::recursive_mutex> lock(ToneGeneratorLock());
    SelectionView v;
    if (Selection_(GetDspMode(), part, v))
        *v.drumIndex = uint8_t(index);
    PostSetCurDrumSampleIndex(part, index);
}

int CQ9Host::GetCurDrumSampleIndex(int part) {
    SelectionView v;
    return Selection_(GetDspMode(), part, v) ? *v.drumIndex : 0;
}

void CQ9Host::PostSetCurDrumSampleIndex(int part, int) {
    NotifyProgramParameterChanged(part, 8);
}

// One cycle of 16 - m base notes; a note of c MIDI clocks lasts 2.5 c / tempo seconds. The
// base note and multiple come from stored data, so they are clamped to the table.
float CQ9Host::MgPhaseCoefficient(float tempo, float rate, int baseNote, int multiple) noexcept {
    const int clocks = sm_aiMidiClocksPerNote[Q9Clamp(baseNote, 0, 9)];
    // After the clamp this is 1..16, so it can't make the divisor zero. At tempo 120 and 48000 Hz,
    // one note of 24 clocks lasts 0.5 s or 24000 samples, and the result is about 2.73 per sample:
    // 65536 stands for a full cycle.
    const int notes = 16 - Q9Clamp(multiple, 0, 15);
    return tempo * 65536.0f / (float(notes) * (2.5f * rate * float(clocks)));
}

void CQ9Host::UpdateMgDuration_(int mg, int part, float tempo, int fromTgBuffer) {
    const PROG* prog = nullptr;
    // The buffer has one more usable part, 8, than the edit data, hence the different clamps. An
    // out-of-range part is pulled to the nearest valid one, not rejected.
    if (fromTgBuffer) {
        part = Q9Clamp(part, 0, 8);
        prog = &m_TgData.prog[part];
    } else {
        part = Q9Clamp(part, 0, 7);
        prog = GetTGProgDataPointer(part);
    }
    if (!prog)
        return;
    const MG& m = prog->mg[mg];
    // The coefficient is computed whether or not tempo sync is on, so it has to be refreshed
    // whenever the tempo, base note or multiple changes.
    const float coef = MgPhaseCoefficient(tempo, GetSampleRate(), m.baseNote, m.syncMultiple);
    std::lock_guard<std::recursive_mutex> lock(ToneGeneratorLock());
    if (mg == 0)
        m_TG.SetPitchMgPhaseCoef(part, coef);
    else if (mg == 1)
        m_TG.SetCutoffMgPhaseCoef(part, coef);
    else
        m_TG.SetVdaMgPhaseCoef(part, coef);
}

} // namespace velmar::q9app
