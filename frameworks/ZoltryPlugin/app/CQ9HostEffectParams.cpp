// Effect blocks of the host: the routing rows (types, balances, pans, switches, routing
// selector) and the eight parameters of each slot of a part's insert block and of the
// master block. Every edit writes the block of the current mode, the tone generator's
// copy and the matching effect section, then announces itself. The section calls and
// the copies run under the effect lock, so an edit never overlaps a rendered block.

#include <cstring>
#include <mutex>

#include "app/CQ9Host.h"
#include "fx/CQ9fx.h"
#include "fx/Q9fxTypes.h"

namespace velmar::q9app {

namespace {

int Clamp(int v, int lo, int hi) noexcept {
    return v < lo ? lo : (v > hi ? hi : v);
}

// Types whose two halves keep separate balances, and those whose L edit also sets R.
bool InsertBalanceFollows(int type) noexcept {
    // For these types an edit of the left balance is copied to the right. Types 26 to 33 keep the
    // right side as it was, and 34 follows here although it does not in the master block.
    return (type >= 0 && type <= 25) || type == 34;
}

bool MasterBalanceFollows(int type) noexcept {
    return type >= 0 && type <= 25;
}

int ClampType(int type) noexcept {
    return Clamp(type, 0, kQ9fxTypes - 1);
}

// The argument order differs from the field order of the descriptor. Row(5, 8, 1, 0, 4, 1) gives
// kind 5, offset 8, maximum 1, default 0, bit 4 and width 1.
constexpr tagQ9ParamDesc Row(uint8_t kind, uint32_t offset, int32_t max, int32_t def = 0, uint8_t bit = 0,
                             uint16_t width = 0) {
    return tagQ9ParamDesc{kind, bit, width, offset, 0, 0, max, def};
}

} // namespace

// The index is the routing row number and the second argument is the byte offset in the block:
// types at 0 and 1, balances at 2 to 5, pans at 6 and 7. Rows 8, 9 and 10 share the switch byte at
// 8. The pan limit 229 is 0x80 + 101 and the default 179 is 0x80 + 51, so the on flag is counted
// in.
const tagQ9ParamDesc CQ9Host::sm_amIFxRoutingParamDesc[11] = {
    Row(1, 0, 34),         Row(1, 1, 34),      Row(8, 2, 100, 50),  Row(8, 3, 100, 50),
    Row(8, 4, 100, 50),    Row(8, 5, 100, 50), Row(8, 6, 229, 179), Row(8, 7, 229, 179),
    Row(5, 8, 1, 0, 4, 1), Row(8, 8, 1),       Row(8, 8, 1)};

// The first eleven rows match the insert table. The last four lie at bytes 25 to 28, behind the
// two slots' parameters, and are written through their offset and limits, so these numbers must
// fit the layout of MASTER_FX.
const tagQ9ParamDesc CQ9Host::sm_amMFxRoutingParamDesc[15] = {
    Row(1, 0, 34),      Row(1, 1, 34),       Row(8, 2, 100, 50),  Row(8, 3, 100, 50),    Row(8, 4, 100, 50),
    Row(8, 5, 100, 50), Row(8, 6, 229, 179), Row(8, 7, 229, 179), Row(5, 8, 1, 0, 4, 1), Row(8, 8, 1),
    Row(8, 8, 1),       Row(1, 25, 7),       Row(1, 26, 7),       Row(1, 27, 99),        Row(1, 28, 99)};

// Indexed by clamped type, then side. Types 0 to 25 take the left value for both sides, so type 24
// with {50, 100} starts from 50 on each; from 26 on the right column is used as well.
const uint8_t CQ9Host::sm_aiInitDryEffectBalance[35][2] = {
    {0, 0},     {40, 40},   {40, 40},   {40, 40},   {60, 60},   {40, 40},   {40, 40},  {40, 40},   {40, 40},
    {40, 40},   {30, 30},   {30, 30},   {40, 40},   {40, 40},   {60, 60},   {75, 75},  {75, 75},   {40, 40},
    {100, 100}, {100, 100}, {100, 100}, {100, 100}, {100, 100}, {100, 100}, {50, 100}, {100, 100}, {30, 40},
    {30, 40},   {30, 40},   {30, 30},   {30, 40},   {30, 60},   {30, 75},   {30, 100}, {100, 100}};

// ---- the base balances ----

// The base balances are the part's base record of the current mode (program mode: its
// single part), 2 * slot + side (0 left, 1 right) as the block's balances.
void CQ9Host::SetIFxBaseBalance_(int part, int slot, int side, int value) {
    // The base keeps the value before the offset from GetTrackParameter(part, 25) is added, while
    // the block holds the clamped sum. With base 80 and offset 30 the block has 100, and the base
    // still remembers 80. A part without a record, or a bad slot or side, is ignored.
    ProgOrgParam* org = GetProgOrgParamPtr(part);
    if (org && slot >= 0 && slot < 2 && side >= 0 && side < 2)
        org->ifxBalance[2 * slot + side] = uint8_t(value);
}

int CQ9Host::GetIFxBaseBalance_(int part, int slot, int side) {
    const ProgOrgParam* org = GetProgOrgParamPtr(part);
    return org && slot >= 0 && slot < 2 && side >= 0 && side < 2 ? org->ifxBalance[2 * slot + side] : 0;
}

// ---- blocks, copies and section calls ----

MASTER_FX* CQ9Host::GetMFxPtr() {
    // Any mode other than 0 and 1 has no master block, so callers must handle a null result.
    switch (GetDspMode()) {
    case 0:
        return &m_CombiEdit.mfx;
    case 1:
        return &m_MultiEdit.mfx;
    default:
        return nullptr;
    }
}

// Section 0 is the master block and 1 + part an insert block. Slots 0 and 1 address one effect (3
// and 4 balances, 5 on switch, 20 and up parameters); slot 2 addresses what the block shares,
// namely types, pans and routing.
void CQ9Host::FxCall_(int section, int slot, int id, int value) {
    if (section < 0 || section >= kFxSections || !m_apFx[section])
        return;
    std::lock_guard<std::recursive_mutex> lock(EffectLock());
    m_apFx[section]->SetParameter(slot, id, value, 0);
}

void CQ9Host::CopyIFxToTg_(int part, const INSERT_FX& block) {
    // The block may already be the tone generator's own copy, in which case there is nothing to
    // copy.
    if (part < 0 || part >= kParts || &block == &m_TgData.prog[part].ifx)
        return;
    // The tone generator lock is taken before the effect lock, as in the other functions here that
    // hold both. Reversing the order in one place could deadlock two threads.
    std::lock_guard<std::recursive_mutex> tgLock(ToneGeneratorLock());
    std::lock_guard<std::recursive_mutex> fxLock(EffectLock());
    m_TgData.prog[part].ifx = block;
}

void CQ9Host::CopyMFxToTg_(const MASTER_FX& block) {
    std::lock_guard<std::recursive_mutex> tgLock(ToneGeneratorLock());
    std::lock_guard<std::recursive_mutex> fxLock(EffectLock());
    m_TgData.mfx = block;
}

// ---- parameter bytes ----

int CQ9Host::SetFxParameter(int type, uint8_t* params, int position, int, int value) {
    // The result is the value as stored after clamping, which callers pass on to the section. A
    // bad position or an unlisted kind stores nothing and gives 0.
    if (!params || position < 0 || position > 7)
        return 0;
    const tagQ9ParamDesc& d = Q9fxParamDesc(ClampType(type), position);
    switch (d.kind) {
    // Signed byte: -5 is stored as 251, but -5 is returned.
    case 0: {
        const int v = Clamp(value, d.minimum, d.maximum);
        params[position] = uint8_t(int8_t(v));
        return v;
    }
    case 1: {
        const int v = Clamp(value, d.minimum, d.maximum);
        params[position] = uint8_t(v);
        return v;
    }
    // Only bit 0 is edited and the other seven bits survive. The whole byte is returned, just as
    // PushFxBlock_ sends it whole.
    case 8:
        params[position] = uint8_t((value > 0 ? 1 : 0) | (params[position] & 0xFE));
        return params[position];
    // A 16-bit value takes this byte and the next, low byte first: 300 is stored as 44 and 1. The
    // limits are fixed at 0 and 500, not read from the descriptor.
    case 9: {
        const int v = Clamp(value, 0, 500);
        params[position] = uint8_t(v & 0xFF);
        params[position + 1] = uint8_t(v >> 8);
        return v;
    }
    default:
        return 0;
    }
}

int CQ9Host::GetFxParameter(int type, const uint8_t* params, int position, int) const {
    if (!params || position < 0 || position > 7)
        return 0;
    // Mirrors the encodings of SetFxParameter, so a kind added there needs its case here too. The
    // type must be the one the bytes were written under, as it alone tells how to read them.
    switch (Q9fxParamDesc(ClampType(type), position).kind) {
    case 0:
        return int8_t(params[position]);
    case 1:
        return params[position];
    case 8:
        return params[position] & 1;
    case 9:
        // The shift binds tighter than the OR, so bytes 44 and 1 give 44 + 256 = 300.
        return params[position] | params[position + 1] << 8;
    default:
        return 0;
    }
}

namespace {

// A 16-bit value at the last position of slot 1 would reach past the block: its high
// byte is not stored (no type has one there).
bool WordFits(int type, int slot, int parameter) noexcept {
    // Slot 1 begins at byte 17, so its parameter 7 is byte 24 and a high byte would fall on 25.
    // The test for position 7 comes before the descriptor lookup, so a parameter out of range is
    // never looked up here.
    return !(slot == 1 && parameter == 7 && Q9fxParamDesc(ClampType(type), parameter).kind == 9);
}

// The type's default bytes; a 16-bit default (delay times past 255 ms) takes two.
void WriteFxDefaults(uint8_t* params, int type) noexcept {
    // Two passes are needed: this one gives each position its own default, and the next overwrites
    // the byte behind a 16-bit value with its high byte. In a single pass the following position
    // would wipe that high byte out. The type must already be clamped.
    for (int k = 0; k < 8; ++k)
        params[k] = uint8_t(Q9fxParamDesc(type, k).defaultValue);
    // Stops at 6 so that k + 1 stays inside the slot's eight bytes.
    for (int k = 0; k < 7; ++k)
        if (Q9fxParamDesc(type, k).kind == 9)
            params[k + 1] = uint8_t(Q9fxParamDesc(type, k).defaultValue >> 8);
}

} // namespace

void CQ9Host::SetIFxParameter(int part, int slot, int parameter, int index, int value, void*) {
    INSERT_FX* b = GetIFxPtr(part);
    if (b && (slot == 0 || slot == 1) && parameter >= 0 && parameter <= 7) {
        const int type = ClampType(b->type[slot]);
        // Nine bytes precede the parameters: two types, four balances, two pans and the switches.
        // Slot 0 therefore starts at byte 9 and slot 1 at byte 17.
        uint8_t* params = reinterpret_cast<uint8_t*>(b) + 9 + 8 * slot;
        int stored = 0;
        if (WordFits(type, slot, parameter)) {
            stored = SetFxParameter(type, params, parameter, index, value);
        } else {
            // Only one byte is left here, so the value is held to 0..255 and the section receives
            // exactly what was stored.
            stored = Clamp(value, 0, 255);
            params[parameter] = uint8_t(stored);
        }
        // The tone generator's copy is renewed before the section is told, and the section gets
        // the clamped value rather than the caller's.
        CopyIFxToTg_(part, *b);
        FxCall_(1 + part, slot, 20 + parameter, stored);
    }
    // Sent even if the arguments were rejected, so a notice does not prove that a value changed.
    PostSetIFxParameter(part, slot, parameter);
}

// Works as SetIFxParameter does, with section 0 and the block of the current mode. Without a
// master block nothing is stored, but the notice still goes out.
void CQ9Host::SetMFxParameter(int slot, int parameter, int index, int value, void*) {
    MASTER_FX* b = GetMFxPtr();
    if (b && (slot == 0 || slot == 1) && parameter >= 0 && parameter <= 7) {
        const int type = ClampType(b->slots.type[slot]);
        uint8_t* params = reinterpret_cast<uint8_t*>(b) + 9 + 8 * slot;
        const int stored = SetFxParameter(type, params, parameter, index, value);
        CopyMFxToTg_(*b);
        FxCall_(0, slot, 20 + parameter, stored);
    }
    PostSetMFxParameter(slot, parameter);
}

int CQ9Host::GetIFxParameter(int part, int slot, int parameter, int index, void*) {
    INSERT_FX* b = GetIFxPtr(part);
    // A parameter outside 0..7 passes this test and is turned into 0 by GetFxParameter.
    if (!b || (slot != 0 && slot != 1) || !WordFits(b->type[slot], slot, parameter))
        return 0;
    return GetFxParameter(b->type[slot], reinterpret_cast<const uint8_t*>(b) + 9 + 8 * slot, parameter,
                          index);
}

int CQ9Host::GetMFxParameter(int slot, int parameter, int index, void*) {
    MASTER_FX* b = GetMFxPtr();
    if (!b || (slot != 0 && slot != 1))
        return 0;
    return GetFxParameter(b->slots.type[slot], reinterpret_cast<const uint8_t*>(b) + 9 + 8 * slot, parameter,
                          index);
}

// ---- routing rows of an insert block ----

// Rows 6, 7 (pan bytes: sub 0 the position, else the on flag) and 9, 10 (effect on) of
// either kind of block, into the block and the section.
void CQ9Host::SetPanOrSwitchRow_(INSERT_FX* b, int section, int row, int sub, int value) {
    // Bit 7 is the on flag and the low seven bits are the position from 1 to 101. Each edit keeps
    // the other half: from 179 (on, 51), position 101 gives 229, and switching off gives 51. The
    // section receives the combined byte.
    if (row == 6 || row == 7) {
        uint8_t& pan = b->pan[row - 6];
        if (sub == 0)
            pan = uint8_t((pan & 0x80) | Clamp(value, 1, 101));
        else
            pan = uint8_t((pan & 0x7F) | (value > 0 ? 0x80 : 0));
        FxCall_(section, 2, row, pan);
    } else if (row == 9 || row == 10) {
        // Each slot owns two bits, set and cleared together: bits 0 and 1 for slot 0, bits 2 and 3
        // for slot 1. Bit 4, the routing selector, must survive. Switching row 10 on turns 0x13
        // into 0x1F, and row 9 off then gives 0x1C.
        const int slot = row - 9;
        const int shift = 2 * slot;
        b->switches = uint8_t((b->switches & ~(3 << shift)) | ((value > 0 ? 3 : 0) << shift));
        FxCall_(section, slot, 5, value > 0 ? 1 : 0);
    }
}

void CQ9Host::SetIFxType_(INSERT_FX* b, int part, int slot, int value) {
    const int type = ClampType(value);
    // Must be stored before the balance is set below, since SetIFxRoutingComplexParameter reads
    // the type from the block to decide whether the right side follows.
    b->type[slot] = uint8_t(type);
    FxCall_(1 + part, 2, slot, type);
    PostSetIFxRoutingParameter(part, slot);
    // The defaults go into the block only; no parameter calls are made for them here.
    WriteFxDefaults(b->param[slot], type);
    FxCall_(1 + part, slot, 5, (b->switches >> (2 * slot)) & 1);
    const int left = sm_aiInitDryEffectBalance[type][0], right = sm_aiInitDryEffectBalance[type][1];
    // Rows 2 and 4 are the left balances of slots 0 and 1. The internal flag holds back the
    // section call for the left side and limits the notice to page 4.
    SetIFxRoutingComplexParameter(b, part, 2 + 2 * slot, 0, left, 1);
    // These types take their own right value, again as base and as sum. Type 26 with offset 10
    // ends with base 30 and 40 and block 40 and 50.
    if (type >= 26) {
        const int r = right < 100 ? right : 100;
        SetIFxBaseBalance_(part, slot, 1, r);
        b->balance[slot][1] = uint8_t(Clamp(r + GetTrackParameter(part, 25), 0, 100));
    }
}

void CQ9Host::SetIFxRoutingParameter(int part, int row, int sub, int value, void*) {
    if (row < 0 || row > 10)
        return;
    INSERT_FX* b = GetIFxPtr(part);
    if (!b)
        return;
    switch (sm_amIFxRoutingParamDesc[row].kind) {
    case 1:
        // Rows 0 and 1 are the types, so the row number doubles as the slot.
        SetIFxType_(b, part, row, value);
        break;
    case 5: {
        const uint8_t bit = uint8_t(Clamp(value, 0, 1) << 4);
        b->switches = uint8_t((b->switches & ~0x10) | bit);
        if (part >= 0 && part < kParts) {
            // The selector bit is put into the tone generator's copy by hand because
            // SetIFxAllParameterToRVL reads that copy, and the full copy is only made at the end.
            // Without this step the old routing would be sent.
            std::lock_guard<std::recursive_mutex> tgLock(ToneGeneratorLock());
            std::lock_guard<std::recursive_mutex> fxLock(EffectLock());
            INSERT_FX& tg = m_TgData.prog[part].ifx;
            tg.switches = uint8_t((tg.switches & ~0x10) | bit);
        }
        SetIFxAllParameterToRVL(part);
        PostSetIFxRoutingParameter(part, 8);
        break;
    }
    default:
        SetIFxRoutingComplexParameter(b, part, row, sub, value, 0);
        break;
    }
    // Brings over whatever the chosen branch changed, after its section calls and notices.
    CopyIFxToTg_(part, *b);
}

void CQ9Host::SetIFxRoutingComplexParameter(INSERT_FX* b, int part, int row, int sub, int value,
                                            int internal) {
    if (!b)
        return;
    // Only the balance rows use this clamped value. The pan rows need the raw one, as their
    // position goes up to 101.
    const int h = Clamp(value, 0, 100);
    const int offset = GetTrackParameter(part, 25);
    switch (row) {
    case 2:
    case 4: {
        const int slot = (row - 2) / 2;
        SetIFxBaseBalance_(part, slot, 0, h);
        // Only the sum is clamped: 90 with offset 20 is stored as 100, while the base stays 90.
        b->balance[slot][0] = uint8_t(Clamp(h + offset, 0, 100));
        if (!internal) {
            FxCall_(1 + part, slot, 3, b->balance[slot][0]);
            // The notice is skipped unless page 4 is open or this slot is the part's current one;
            // the value is stored and sent regardless.
            if (GetPage() == 4 || GetCurIFxNum(part) == slot)
                PostSetIFxRoutingParameter(part, row);
        } else if (GetPage() == 4) {
            PostSetIFxRoutingParameter(part, row);
        }
        // The left sum is copied with the offset already in it, so it must not be added again.
        // This call is made for internal changes too.
        if (InsertBalanceFollows(b->type[slot])) {
            SetIFxBaseBalance_(part, slot, 1, h);
            b->balance[slot][1] = b->balance[slot][0];
            FxCall_(1 + part, slot, 4, b->balance[slot][1]);
        }
        break;
    }
    // A right edit never moves the left side, whatever the type. An internal change only stores
    // the value, with no section call or notice.
    case 3:
    case 5: {
        const int slot = (row - 3) / 2;
        SetIFxBaseBalance_(part, slot, 1, h);
        b->balance[slot][1] = uint8_t(Clamp(h + offset, 0, 100));
        if (!internal) {
            FxCall_(1 + part, slot, 4, b->balance[slot][1]);
            if (GetPage() == 4 || GetCurIFxNum(part) == slot)
                PostSetIFxRoutingParameter(part, row);
        }
        break;
    }
    case 6:
    case 7:
    case 9:
    case 10:
        SetPanOrSwitchRow_(b, 1 + part, row, sub, value);
        PostSetIFxRoutingParameter(part, row);
        break;
    default:
        break;
    }
}

int CQ9Host::GetIFxRoutingParameter(int part, int row, int sub, void*) {
    const INSERT_FX* b = GetIFxPtr(part);
    if (!b)
        return 0;
    switch (row) {
    case 0:
    case 1:
        return b->type[row];
    case 2:
    case 3:
    case 4:
    case 5: {
        // Row 5 gives slot 1, side 1. Sub 0 reads the base value as it was set, any other sub the
        // sum with the offset.
        const int slot = (row - 2) / 2, side = (row - 2) % 2;
        return sub == 0 ? GetIFxBaseBalance_(part, slot, side) : b->balance[slot][side];
    }
    case 6:
    case 7:
        return sub == 0 ? (b->pan[row - 6] & 0x7F) : (b->pan[row - 6] >> 7);
    case 8:
        return (b->switches >> 4) & 1;
    case 9:
        // Both bits of a slot's pair are written alike, so the lower one is enough to read.
        return b->switches & 1;
    case 10:
        return (b->switches >> 2) & 1;
    default:
        return 0;
    }
}

// ---- routing rows of the master block ----

void CQ9Host::SetMFxType_(MASTER_FX* m, int slot, int value) {
    // Same sequence as for an insert block, but the master block has no base balances and no track
    // offset, so the table values go straight in.
    INSERT_FX* b = &m->slots;
    const int type = ClampType(value);
    b->type[slot] = uint8_t(type);
    FxCall_(0, 2, slot, type);
    WriteFxDefaults(b->param[slot], type);
    FxCall_(0, slot, 5, (b->switches >> (2 * slot)) & 1);
    const int left = sm_aiInitDryEffectBalance[type][0], right = sm_aiInitDryEffectBalance[type][1];
    b->balance[slot][0] = uint8_t(left < 100 ? left : 100);
    // The copied right balance is sent to the section here; for types from 26 on the table's right
    // value is only stored.
    if (type <= 25) {
        b->balance[slot][1] = b->balance[slot][0];
        FxCall_(0, slot, 4, b->balance[slot][1]);
    } else {
        b->balance[slot][1] = uint8_t(right < 100 ? right : 100);
    }
    PostSetMFxRoutingParameter(slot);
}

void CQ9Host::SetMFxRoutingParameter(int row, int sub, int value, void*) {
    MASTER_FX* m = GetMFxPtr();
    if (!m || row < 0 || row > 14)
        return;
    const tagQ9ParamDesc& d = sm_amMFxRoutingParamDesc[row];
    if (row <= 1) {
        SetMFxType_(m, row, value);
    } else if (row == 8) {
        const uint8_t bit = uint8_t(Clamp(value, 0, 1) << 4);
        m->slots.switches = uint8_t((m->slots.switches & ~0x10) | bit);
        {
            std::lock_guard<std::recursive_mutex> tgLock(ToneGeneratorLock());
            std::lock_guard<std::recursive_mutex> fxLock(EffectLock());
            // As with the insert block, the tone generator's copy needs the new bit first, because
            // SetMFxAllParameterToRVL reads the routing from there.
            m_TgData.mfx.slots.switches = uint8_t((m_TgData.mfx.slots.switches & ~0x10) | bit);
        }
        SetMFxAllParameterToRVL();
        PostSetMFxRoutingParameter(8);
    } else if (row >= 11) {
        // These four bytes lie outside the slots and are reached by offset. Row 13 with value 150
        // stores 99 at byte 27. No section call is made for them here.
        reinterpret_cast<uint8_t*>(m)[d.offset] = uint8_t(Clamp(value, d.minimum, d.maximum));
        PostSetMFxRoutingParameter(row);
    } else {
        SetMFxRoutingComplexParameter(m, row, sub, value, 0);
    }
    CopyMFxToTg_(*m);
}

void CQ9Host::SetMFxRoutingComplexParameter(MASTER_FX* m, int row, int sub, int value, int internal) {
    if (!m)
        return;
    INSERT_FX* b = &m->slots;
    const int h = Clamp(value, 0, 100);
    switch (row) {
    case 2:
    case 3:
    case 4:
    case 5: {
        // Row 4 gives slot 1, side 0, and section id 3 + side picks left or right.
        const int slot = (row - 2) / 2, side = (row - 2) % 2;
        b->balance[slot][side] = uint8_t(h);
        if (!internal) {
            FxCall_(0, slot, 3 + side, h);
            // Only the current slot's edits are announced; page 4 makes no exception here, unlike
            // for insert blocks.
            if (GetCurMFxNum() == slot)
                PostSetMFxRoutingParameter(row);
        }
        if (side == 0 && MasterBalanceFollows(b->type[slot])) {
            b->balance[slot][1] = b->balance[slot][0];
            FxCall_(0, slot, 4, b->balance[slot][1]);
        }
        break;
    }
    case 6:
    case 7:
    case 9:
    case 10:
        SetPanOrSwitchRow_(b, 0, row, sub, value);
        PostSetMFxRoutingParameter(row);
        break;
    default:
        break;
    }
}

int CQ9Host::GetMFxRoutingParameter(int row, int sub, void*) {
    const MASTER_FX* m = GetMFxPtr();
    if (!m)
        return 0;
    const INSERT_FX& b = m->slots;
    switch (row) {
    case 0:
    case 1:
        return b.type[row];
    case 2:
    case 3:
    case 4:
    case 5:
        // The sub argument has no effect on balances here, as there is no separate base value to
        // read.
        return b.balance[(row - 2) / 2][(row - 2) % 2];
    case 6:
    case 7:
        return sub == 0 ? (b.pan[row - 6] & 0x7F) : (b.pan[row - 6] >> 7);
    case 8:
        return (b.switches >> 4) & 1;
    case 9:
        return b.switches & 1;
    case 10:
        return (b.switches >> 2) & 1;
    case 11:
    case 12:
    case 13:
    case 14:
        return reinterpret_cast<const uint8_t*>(m)[sm_amMFxRoutingParamDesc[row].offset];
    default:
        return 0;
    }
}

// ---- notices ----

void CQ9Host::PostSetIFxRoutingParameter(int part, int row) {
    // The notice names the part and row but not the value, so a listener has to read it back.
    Notify([&](CQHSHostListener& l) { l.OnInsertFxRoutingChanged(part, row); });
}

void CQ9Host::PostSetMFxRoutingParameter(int row) {
    Notify([&](CQHSHostListener& l) { l.OnMasterFxRoutingChanged(row, 0); });
}

void CQ9Host::PostSetIFxParameter(int part, int slot, int parameter) {
    Notify([&](CQHSHostListener& l) { l.OnInsertFxParameterChanged(part, slot, parameter); });
}

void CQ9Host::PostSetMFxParameter(int slot, int parameter) {
    Notify([&](CQHSHostListener& l) { l.OnMasterFxParameterChanged(slot, parameter, 0); });
}

// ---- the whole block into its section ----

void CQ9Host::PushFxBlock_(CQ9fx* s, const INSERT_FX& b, int routing) {
    const uint8_t* bytes = reinterpret_cast<const uint8_t*>(&b);
    // Callers must hold the effect lock and pass a section that exists, as neither is checked
    // here. Routing and types are sent ahead of the parameters.
    s->SetParameter(2, 8, routing, 0);
    s->SetParameter(2, 0, b.type[0], 0);
    s->SetParameter(2, 1, b.type[1], 0);
    s->SetParameter(2, 6, b.pan[0], 0);
    s->SetParameter(2, 7, b.pan[1], 0);
    for (int k = 0; k < 8; ++k) {
        for (int slot = 0; slot < 2; ++slot) {
            const uint8_t byte = bytes[9 + 8 * slot + k];
            // The byte alone does not show its sign, so the type's descriptor decides: 251 goes
            // out as -5 for kind 0 and as 251 otherwise.
            const bool isSigned = Q9fxParamDesc(ClampType(b.type[slot]), k).kind == 0;
            s->SetParameter(slot, 20 + k, isSigned ? int(int8_t(byte)) : int(byte), 0);
        }
    }
    s->SetParameter(0, 5, b.switches & 1, 0);
    s->SetParameter(1, 5, (b.switches >> 2) & 1, 0);
    s->SetParameter(0, 3, b.balance[0][0], 0);
    s->SetParameter(0, 4, b.balance[0][1], 0);
    s->SetParameter(1, 3, b.balance[1][0], 0);
    s->SetParameter(1, 4, b.balance[1][1], 0);
    // Delay times travel as 16-bit values.
    for (int slot = 0; slot < 2; ++slot) {
        // This has to follow the byte loop, which sent id 20 the low byte alone. For a time of 300
        // that was 44, and the call below replaces it with 300. Types from 34 on have no such
        // value.
        const int type = b.type[slot];
        if (type >= 34)
            continue;
        const uint8_t* p = bytes + 9 + 8 * slot;
        // The first group has one 16-bit value in bytes 0 and 1; the second has another in bytes 4
        // and 5, sent as id 24.
        const bool first = type == 26 || type == 27 || type == 28 || (type >= 30 && type <= 33);
        const bool both = type == 10 || type == 11 || type == 29;
        if (first || both)
            s->SetParameter(slot, 20, p[0] | p[1] << 8, 0);
        if (both)
            s->SetParameter(slot, 24, p[4] | p[5] << 8, 0);
    }
}

void CQ9Host::SetIFxAllParameterToRVL(int part) {
    if (part < 0 || part >= kParts || !m_apFx[1 + part])
        return;
    std::lock_guard<std::recursive_mutex> tgLock(ToneGeneratorLock());
    std::lock_guard<std::recursive_mutex> fxLock(EffectLock());
    // The source is the tone generator's copy, not the edited block, so an edit has to be copied
    // there before this is called.
    const INSERT_FX& b = m_TgData.prog[part].ifx;
    // The selector bit counts only while oscMode is 2; otherwise routing 2 is sent, whatever the
    // bit says.
    const int routing = m_TgData.prog[part].oscMode == 2 ? (b.switches >> 4) & 1 : 2;
    PushFxBlock_(m_apFx[1 + part], b, routing);
}

void CQ9Host::SetMFxAllParameterToRVL() {
    if (!m_apFx[0])
        return;
    std::lock_guard<std::recursive_mutex> tgLock(ToneGeneratorLock());
    std::lock_guard<std::recursive_mutex> fxLock(EffectLock());
    const INSERT_FX& b = m_TgData.mfx.slots;
    // The master block has no oscMode condition, so its routing is always the bit itself, 0 or 1.
    PushFxBlock_(m_apFx[0], b, (b.switches >> 4) & 1);
}

} // namespace velmar::q9app
