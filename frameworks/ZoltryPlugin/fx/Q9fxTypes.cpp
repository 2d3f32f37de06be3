/*
 * Maps each effect type number to a factory and eight parameter rows, in one constant table built
 * at the first lookup. MakeTable takes the rows from each type's own settings, rewrites those that
 * hold two-byte values, and retypes the switch rows in a last pass over the whole table. Both
 * lookups return references into that table or to a static empty row, so callers may keep them.
 */
#include "fx/Q9fxTypes.h"

#include <array>
#include <new>

#include "fx/CQ9fx020Dsp.h"
#include "fx/CQ9fx023Dsp.h"
#include "fx/CQ9fx024Dsp.h"
#include "fx/CQ9fx025Dsp.h"
#include "fx/CQ9fx028Dsp.h"
#include "fx/CQ9fx029Dsp.h"
#include "fx/CQ9fx034Dsp.h"
#include "fx/CQ9fxCHRDsp.h"
#include "fx/CQ9fxDLYRVBDsp.h"
#include "fx/CQ9fxDriveDsp.h"
#include "fx/CQ9fxERDsp.h"
#include "fx/CQ9fxFIXDLY1Dsp.h"
#include "fx/CQ9fxFLGDsp.h"
#include "fx/CQ9fxPHASERDsp.h"
#include "fx/CQ9fxREVDsp.h"
#include "fx/CQ9fxSplitDsp.h"
#include "fx/CQ9fxTRMDsp.h"

namespace velmar::q9app {

namespace {

// The object comes from new and the caller receives the bare pointer; a failed allocation gives
// null instead of throwing. The memory argument is only handed on to the type's constructor.
template <typename T> CQ9fxDsp* Make(void* memory, long eventCapacity) {
    return new (std::nothrow) T(memory, eventCapacity);
}

// Parameter rows of a family type, from its settings (signed ranges are signed bytes).
Q9fxTypeEntry FamilyEntry(CQ9fxDsp* (*create)(void*, long), const tagQ9fxParamSettings* settings) {
    Q9fxTypeEntry e{create, {}};
    // Settings must point to eight rows, and row k describes parameter byte k. The sign of the
    // minimum picks the kind: a range of -99..99 gets kind 0, one of 0..100 gets kind 1.
    for (int k = 0; k < 8; ++k) {
        const tagQ9fxParamSettings& s = settings[k];
        e.desc[k] = tagQ9ParamDesc{
            uint8_t(s.minimum < 0 ? 0 : 1), 0, 0, uint32_t(k), 0, s.minimum, s.maximum, s.defaultValue};
    }
    return e;
}

// The LFO waveform rows (range 0..7) are switch rows: a set toggles bit 0 of the byte and
// keeps the others, the section receives the whole byte.
Q9fxTypeEntry WithSwitches(Q9fxTypeEntry e) {
    // Rows are recognised by kind and range alone, so a new type's plain value with the range 0..7
    // would become a switch row too.
    for (auto& d : e.desc)
        if (d.kind == 1 && d.minimum == 0 && d.maximum == 7)
            d.kind = 8;
    return e;
}

// Rows k that hold a 16-bit value (delay times up to 500 ms) in bytes k and k + 1; the
// second byte has no row of its own.
Q9fxTypeEntry WithWords(Q9fxTypeEntry e, std::initializer_list<int> wordParams) {
    // Row k + 1 is overwritten, so k may be at most 6 and two listed rows must not be neighbours.
    // With {0, 4}, rows 0 and 4 become kind 9 and rows 1 and 5 are blanked to the range 0..0.
    for (int k : wordParams) {
        // Maximum and default are read from the old row before the assignment replaces it, so the
        // family rows must already be filled in.
        e.desc[k] = tagQ9ParamDesc{9, 0, 0, uint32_t(k), 0, 0, e.desc[k].maximum, e.desc[k].defaultValue};
        e.desc[k + 1] = tagQ9ParamDesc{1, 0, 0, uint32_t(k + 1), 0, 0, 0, 0};
    }
    return e;
}

// The empty effect: it passes audio through.
Q9fxTypeEntry PassEntry() {
    Q9fxTypeEntry e{&Make<CQ9fx000Dsp>, {}};
    for (int k = 0; k < 8; ++k)
        e.desc[k] = tagQ9ParamDesc{1, 0, 0, uint32_t(k), 0, 0, 0, 0};
    return e;
}

std::array<Q9fxTypeEntry, kQ9fxTypes> MakeTable() {
    // The index is the type number, so the factory and the settings on a line must both belong to
    // it. An index left unassigned would keep a null factory.
    std::array<Q9fxTypeEntry, kQ9fxTypes> t{};
    t[0] = PassEntry();
    t[1] = FamilyEntry(&Make<CQ9fx001Dsp>, CQ9fxREVDsp::TypeData(1).settings);
    t[2] = FamilyEntry(&Make<CQ9fx002Dsp>, CQ9fxREVDsp::TypeData(2).settings);
    t[3] = FamilyEntry(&Make<CQ9fx003Dsp>, CQ9fxREVDsp::TypeData(3).settings);
    t[4] = FamilyEntry(&Make<CQ9fx004Dsp>, CQ9fxREVDsp::TypeData(4).settings);
    t[5] = FamilyEntry(&Make<CQ9fx005Dsp>, CQ9fxREVDsp::TypeData(5).settings);
    t[6] = FamilyEntry(&Make<CQ9fx006Dsp>, CQ9fxREVDsp::TypeData(6).settings);
    t[7] = FamilyEntry(&Make<CQ9fx007Dsp>, CQ9fxERDsp::ParamSettings(7));
    t[8] = FamilyEntry(&Make<CQ9fx008Dsp>, CQ9fxERDsp::ParamSettings(8));
    t[9] = FamilyEntry(&Make<CQ9fx009Dsp>, CQ9fxERDsp::ParamSettings(9));
    t[10] = WithWords(FamilyEntry(&Make<CQ9fx010Dsp>, CQ9fxFIXDLY1Dsp::ParamSettings(10)), {0, 4});
    t[11] = WithWords(FamilyEntry(&Make<CQ9fx011Dsp>, CQ9fxFIXDLY1Dsp::ParamSettings(11)), {0, 4});
    t[12] = FamilyEntry(&Make<CQ9fx012Dsp>, CQ9fxCHRDsp::TypeData(12).settings);
    t[13] = FamilyEntry(&Make<CQ9fx013Dsp>, CQ9fxCHRDsp::TypeData(13).settings);
    t[14] = FamilyEntry(&Make<CQ9fx014Dsp>, CQ9fxFLGDsp::TypeData(14).settings);
    t[15] = FamilyEntry(&Make<CQ9fx015Dsp>, CQ9fxFLGDsp::TypeData(15).settings);
    t[16] = FamilyEntry(&Make<CQ9fx016Dsp>, CQ9fxPHASERDsp::TypeData(16).settings);
    t[17] = FamilyEntry(&Make<CQ9fx017Dsp>, CQ9fxPHASERDsp::TypeData(17).settings);
    t[18] = FamilyEntry(&Make<CQ9fx018Dsp>, CQ9fxTRMDsp::TypeData(18).settings);
    t[19] = FamilyEntry(&Make<CQ9fx019Dsp>, CQ9fxTRMDsp::TypeData(19).settings);
    t[20] = FamilyEntry(&Make<CQ9fx020Dsp>, CQ9fx020Dsp::sm_aParamSettings);
    t[21] = FamilyEntry(&Make<CQ9fx021Dsp>, CQ9fxOVDDsp::sm_aParamSettings021);
    t[22] = FamilyEntry(&Make<CQ9fx022Dsp>, CQ9fxDST2Dsp::sm_aParamSettings022);
    t[23] = FamilyEntry(&Make<CQ9fx023Dsp>, CQ9fx023Dsp::sm_aParamSettings);
    t[24] = FamilyEntry(&Make<CQ9fx024Dsp>, CQ9fx024Dsp::Settings());
    t[25] = FamilyEntry(&Make<CQ9fx025Dsp>, CQ9fx025Dsp::Settings());
    t[26] = WithWords(FamilyEntry(&Make<CQ9fx026Dsp>, CQ9fxDLYRVBDsp::ParamSettings(26)), {0});
    t[27] = WithWords(FamilyEntry(&Make<CQ9fx027Dsp>, CQ9fxDLYRVBDsp::ParamSettings(27)), {0});
    t[28] = WithWords(FamilyEntry(&Make<CQ9fx028Dsp>, CQ9fx028Dsp::sm_aParamSettings), {0});
    t[29] = WithWords(FamilyEntry(&Make<CQ9fx029Dsp>, CQ9fx029Dsp::sm_aParamSettings), {0, 4});
    t[30] = WithWords(FamilyEntry(&Make<CQ9fx030Dsp>, CQ9fxSplitDsp::TypeData(30).settings), {0});
    t[31] = WithWords(FamilyEntry(&Make<CQ9fx031Dsp>, CQ9fxSplitDsp::TypeData(31).settings), {0});
    t[32] = WithWords(FamilyEntry(&Make<CQ9fx032Dsp>, CQ9fxSplitDsp::TypeData(32).settings), {0});
    t[33] = WithWords(FamilyEntry(&Make<CQ9fx033Dsp>, CQ9fxSplitDsp::TypeData(33).settings), {0});
    t[34] = FamilyEntry(&Make<CQ9fx034Dsp>, CQ9fx034Dsp::sm_aParamSettings);
    // Word rows are kind 9 by now and their second bytes end at 0, so neither matches the switch
    // test.
    for (auto& entry : t)
        entry = WithSwitches(entry);
    return t;
}

const std::array<Q9fxTypeEntry, kQ9fxTypes>& Table() {
    // A local static is initialised once even when several threads make the first call, and that
    // call bears the cost of building the table.
    static const std::array<Q9fxTypeEntry, kQ9fxTypes> table = MakeTable();
    return table;
}

constexpr tagQ9ParamDesc kEmptyRow{1, 0, 0, 0, 0, 0, 0, 0};

} // namespace

const Q9fxTypeEntry& Q9fxType(int type) noexcept {
    // Both -1 and 35 read entry 0, whose factory makes the pass-through effect, so the entry
    // returned has a factory to call.
    return Table()[type >= 0 && type < kQ9fxTypes ? type : 0];
}

const tagQ9ParamDesc& Q9fxParamDesc(int type, int k) noexcept {
    // A bad type is not mapped to type 0 here, and a k of 8 is caught before it can index past the
    // eight rows.
    if (type < 0 || type >= kQ9fxTypes || k < 0 || k > 7)
        return kEmptyRow;
    return Table()[type].desc[k];
}

} // namespace velmar::q9app
