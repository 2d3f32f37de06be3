#include "fx/Q9fxTypes.h"

#include <array>
#include <new>

#include "fx/CQ9fxCHRDsp.h"
#include "fx/CQ9fxREVDsp.h"
#include "fx/CQ9fxSplitDsp.h"

namespace velmar::q9app {

namespace {

template <typename T> CQ9fxDsp* Make(void* memory, long eventCapacity) {
    return new (std::nothrow) T(memory, eventCapacity);
}

// Parameter rows of a family type, from its settings (signed ranges are signed bytes).
Q9fxTypeEntry FamilyEntry(CQ9fxDsp* (*create)(void*, long), const tagQ9fxParamSettings* settings) {
    Q9fxTypeEntry e{create, {}};
    for (int k = 0; k < 8; ++k) {
        const tagQ9fxParamSettings& s = settings[k];
        e.desc[k] = tagQ9ParamDesc{
            uint8_t(s.minimum < 0 ? 0 : 1), 0, 0, uint32_t(k), 0, s.minimum, s.maximum, s.defaultValue};
    }
    return e;
}

// A type still to be written: it passes audio through; its 16-bit parameters (delay
// times) are already known to the host.
Q9fxTypeEntry PassEntry(std::initializer_list<int> wordParams = {}) {
    Q9fxTypeEntry e{&Make<CQ9fx000Dsp>, {}};
    for (int k = 0; k < 8; ++k)
        e.desc[k] = tagQ9ParamDesc{1, 0, 0, uint32_t(k), 0, 0, 0, 0};
    for (int k : wordParams)
        e.desc[k] = tagQ9ParamDesc{9, 0, 0, uint32_t(k), 0, 0, 255, 0};
    return e;
}

std::array<Q9fxTypeEntry, kQ9fxTypes> MakeTable() {
    std::array<Q9fxTypeEntry, kQ9fxTypes> t{};
    t[0] = PassEntry();
    t[1] = FamilyEntry(&Make<CQ9fx001Dsp>, CQ9fxREVDsp::TypeData(1).settings);
    t[2] = FamilyEntry(&Make<CQ9fx002Dsp>, CQ9fxREVDsp::TypeData(2).settings);
    t[3] = FamilyEntry(&Make<CQ9fx003Dsp>, CQ9fxREVDsp::TypeData(3).settings);
    t[4] = FamilyEntry(&Make<CQ9fx004Dsp>, CQ9fxREVDsp::TypeData(4).settings);
    t[5] = FamilyEntry(&Make<CQ9fx005Dsp>, CQ9fxREVDsp::TypeData(5).settings);
    t[6] = FamilyEntry(&Make<CQ9fx006Dsp>, CQ9fxREVDsp::TypeData(6).settings);
    for (int type = 7; type < kQ9fxTypes; ++type)
        t[type] = PassEntry();
    t[10] = PassEntry({0, 4});
    t[11] = PassEntry({0, 4});
    t[29] = PassEntry({0, 4});
    for (int type : {26, 27, 28, 30, 31, 32, 33})
        t[type] = PassEntry({0});
    // The split types' delay time travels as a 16-bit value in bytes 0 and 1.
    t[30] = FamilyEntry(&Make<CQ9fx030Dsp>, CQ9fxSplitDsp::TypeData(30).settings);
    t[31] = FamilyEntry(&Make<CQ9fx031Dsp>, CQ9fxSplitDsp::TypeData(31).settings);
    t[32] = FamilyEntry(&Make<CQ9fx032Dsp>, CQ9fxSplitDsp::TypeData(32).settings);
    t[33] = FamilyEntry(&Make<CQ9fx033Dsp>, CQ9fxSplitDsp::TypeData(33).settings);
    for (int type = 30; type <= 33; ++type)
        t[type].desc[0].kind = 9;
    t[12] = FamilyEntry(&Make<CQ9fx012Dsp>, CQ9fxCHRDsp::TypeData(12).settings);
    t[13] = FamilyEntry(&Make<CQ9fx013Dsp>, CQ9fxCHRDsp::TypeData(13).settings);
    return t;
}

const std::array<Q9fxTypeEntry, kQ9fxTypes>& Table() {
    static const std::array<Q9fxTypeEntry, kQ9fxTypes> table = MakeTable();
    return table;
}

constexpr tagQ9ParamDesc kEmptyRow{1, 0, 0, 0, 0, 0, 0, 0};

} // namespace

const Q9fxTypeEntry& Q9fxType(int type) noexcept {
    return Table()[type >= 0 && type < kQ9fxTypes ? type : 0];
}

const tagQ9ParamDesc& Q9fxParamDesc(int type, int k) noexcept {
    if (type < 0 || type >= kQ9fxTypes || k < 0 || k > 7)
        return kEmptyRow;
    return Table()[type].desc[k];
}

} // namespace velmar::q9app
