/*
 * Keeps private copies of the combination, program and drum kit preset images and hands out
 * pointers into them, null when an image is absent or the position has no offset. Such a pointer
 * lasts until its image is replaced. The fix functions convert single bytes of a program or effect
 * block in place.
 */
#include "Q9Preset.h"

#include <cstdio>
#include <cstring>
#include <vector>

#include "app/CQ9ResourceManager.h"

namespace velmar::q9app {

const uint8_t* Q9Preset::GetCombinationPointer(int slot, int n) const noexcept {
    const long offset = CombinationOffset(slot, n);
    return m_pCombi && offset >= 0 ? m_pCombi.get() + offset : nullptr;
}

const uint8_t* Q9Preset::GetProgramPointer(int slot, int n) const noexcept {
    const long offset = ProgramOffset(slot, n);
    return m_pProg && offset >= 0 ? m_pProg.get() + offset : nullptr;
}

const uint8_t* Q9Preset::GetDrumKitPointer(int slot, int n) const noexcept {
    const long offset = DrumKitOffset(slot, n);
    return m_pDrumKit && offset >= 0 ? m_pDrumKit.get() + offset : nullptr;
}

const uint8_t* Q9Preset::GetCardProgramRecord(long record) const noexcept {
    // The quotient is the index of the last whole record: an image of ten records allows 0..9. The
    // image test comes first, since the size means nothing without one.
    if (!m_pProg || record < 0 || size_t(record) > (m_nProgSize - kCardProgramSize) / kCardProgramSize)
        return nullptr;
    return m_pProg.get() + size_t(record) * kCardProgramSize;
}

bool Q9Preset::SetImage(int kind, const uint8_t* data, size_t size) {
    static constexpr size_t kSizes[3] = {kCombinationImageSize, kProgramImageSize, kDrumKitImageSize};
    if (kind < 0 || kind > 2 || !data)
        return false;
    // An image shorter than its layout counts as missing; the engine reports nothing.
    if (size < kSizes[kind])
        return false;
    // The copy is complete before it replaces the old image, so a failed allocation leaves that
    // one in use.
    std::unique_ptr<uint8_t[]> image(new (std::nothrow) uint8_t[size]);
    if (!image)
        return false;
    std::memcpy(image.get(), data, size);
    (kind == 0 ? m_pCombi : kind == 1 ? m_pProg : m_pDrumKit) = std::move(image);
    // Kept at its real length, which may exceed the minimum, as the bound for
    // GetCardProgramRecord.
    if (kind == 1)
        m_nProgSize = size;
    return true;
}

void Q9Preset::LoadPresetData() {
    struct Entry {
        int kind;
        const char* type;
        int id;
    };
    static constexpr Entry kOrder[3] = {{1, "PROG", 401}, {0, "COMB", 400}, {2, "DRUM", 402}};
    for (const Entry& e : kOrder) {
        const auto& image = e.kind == 0 ? m_pCombi : e.kind == 1 ? m_pProg : m_pDrumKit;
        // Images already present stay, so a repeated call fetches only those still missing.
        if (image)
            continue;
        std::vector<uint8_t> bytes;
        CQ9ResourceManager::LoadResource(e.type, e.id, bytes);
        if (!bytes.empty())
            SetImage(e.kind, bytes.data(), bytes.size());
    }
}

void Q9Preset::FixPresetResonance(uint8_t* prog) noexcept {
    prog[93] = 128;
    prog[134] = 128;
}

namespace {

// Shifts 0..32 up by one and wraps 33 to 0. It must run once per block: a second pass would turn 0
// into 2.
uint8_t FixFxNumber(uint8_t v) noexcept {
    return v == 33 ? 0 : uint8_t(v + 1);
}

// 0 becomes 51; other values are mirrored and get the top bit: 1 gives 128 + 101 = 229, and 101
// gives 129.
uint8_t FixFxPan(uint8_t v) noexcept {
    return v == 0 ? 51 : uint8_t(0x80 | uint8_t(102 - v));
}

} // namespace

void Q9Preset::FixPresetFxNumber(uint8_t* prog) noexcept {
    prog[59] = FixFxNumber(prog[59]);
    prog[60] = FixFxNumber(prog[60]);
}

void Q9Preset::FixPresetFxPan(uint8_t* prog) noexcept {
    prog[65] = FixFxPan(prog[65]);
    prog[66] = FixFxPan(prog[66]);
}

// The block forms match the program forms when `fx` points at program byte 59: 59 + 6 = 65 is the
// first pan byte.
void Q9Preset::FixPresetFxNumberBlock(uint8_t* fx) noexcept {
    fx[0] = FixFxNumber(fx[0]);
    fx[1] = FixFxNumber(fx[1]);
}

void Q9Preset::FixPresetFxPanBlock(uint8_t* fx) noexcept {
    fx[6] = FixFxPan(fx[6]);
    fx[7] = FixFxPan(fx[7]);
}

} // namespace velmar::q9app
