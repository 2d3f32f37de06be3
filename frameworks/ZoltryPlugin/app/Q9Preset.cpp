#include "Q9Preset.h"

#include <cstdio>
#include <cstring>
#include <vector>

#include "app/CQ9ResourceManager.h"

namespace velmar::q9app {

const Q9Preset::SlotInfo Q9Preset::sm_aSlots[kSlots] = {
    {1, 100, 0, 100, 0, 4, 0},        {1, 100, 100, 100, 100, 4, 4},    {1, 100, 200, 100, 200, 4, 8},
    {1, 50, 300, 50, 300, 4, 12},     {1, 50, 350, 50, 350, 4, 16},     {1, 50, 400, 50, 400, 4, 20},
    {1, 50, 450, 50, 450, 4, 24},     {1, 50, 500, 50, 500, 4, 28},     {1, 50, 550, 50, 550, 4, 32},
    {1, 50, 600, 50, 600, 4, 36},     {1, 50, 650, 50, 650, 4, 40},     {1, 50, 700, 50, 700, 4, 44},
    {1, 50, 750, 50, 750, 4, 48},     {1, 50, 800, 50, 800, 4, 52},     {1, 50, 850, 50, 850, 4, 56},
    {1, 50, 900, 50, 900, 4, 60},     {1, 50, 950, 50, 950, 4, 64},     {1, 50, 1000, 50, 1000, 4, 68},
    {1, 100, 1050, 100, 1050, 4, 72}, {1, 100, 1150, 100, 1150, 4, 76}, {1, 100, 1250, 100, 1250, 4, 80},
    {3, 50, 1350, 100, 1350, 15, 84}, {4, 50, 1400, 50, 1450, 20, 99},  {4, 50, 1450, 50, 1500, 20, 119},
    {4, 50, 1500, 50, 1550, 0, 0},    {4, 50, 1550, 50, 1600, 0, 0},    {2, 100, 1600, 100, 1650, 4, 139},
    {2, 23, 1700, 20, 1750, 4, 143},  {2, 20, 1800, 20, 1850, 4, 147},  {2, 26, 1900, 20, 1950, 4, 151},
    {2, 20, 2000, 20, 2050, 4, 155},  {2, 20, 2100, 20, 2150, 4, 159},  {2, 24, 2200, 20, 2250, 4, 163},
    {2, 20, 2300, 20, 2350, 4, 167},  {2, 20, 2400, 20, 2450, 4, 171},  {2, 20, 2500, 20, 2550, 4, 175},
    {2, 20, 2600, 20, 2650, 4, 179},  {5, 50, 2700, 50, 2750, 20, 183}, {5, 50, 2800, 50, 2850, 20, 203},
    {6, 0, 2900, 100, 2950, 0, 223},  {5, 50, 3000, 50, 3050, 20, 223}, {5, 50, 3100, 50, 3150, 20, 243},
};

namespace {

int ClampSlot(int slot) noexcept {
    return slot < 0 ? 0 : (slot >= Q9Preset::kSlots ? Q9Preset::kSlots - 1 : slot);
}

int ClampCount(int n, int count) noexcept {
    if (n >= count)
        n = count - 1;
    return n < 0 ? 0 : n;
}

const char* const kImageNames[3] = {"combination", "program", "drum-kit"};

} // namespace

int Q9Preset::GetBankType(int slot) noexcept {
    return slot < 0 || slot >= kSlots ? 0 : sm_aSlots[slot].type;
}

int Q9Preset::GetCombinationCount(int slot) noexcept {
    return sm_aSlots[ClampSlot(slot)].combinations;
}

int Q9Preset::GetProgramCount(int slot) noexcept {
    return sm_aSlots[ClampSlot(slot)].programs;
}

int Q9Preset::GetDrumKitCount(int slot) noexcept {
    return sm_aSlots[ClampSlot(slot)].drumKits;
}

long Q9Preset::CombinationOffset(int slot, int n) noexcept {
    slot = ClampSlot(slot);
    const SlotInfo& s = sm_aSlots[slot];
    n = ClampCount(n, s.combinations);
    if (slot <= 20)
        return long(kCardCombinationSize) * (s.firstCombination + n);
    if (slot == 21)
        return 278100L + long(kCombiSize) * n;
    if (slot >= 26 && slot <= 36)
        return 1036000L + long(kCardCombinationSize) * (s.firstCombination - 1600 + n);
    return -1;
}

long Q9Preset::ProgramOffset(int slot, int n) noexcept {
    slot = ClampSlot(slot);
    const SlotInfo& s = sm_aSlots[slot];
    if (slot <= 20)
        return long(kCardProgramSize) * (s.firstProgram + ClampCount(n, s.programs));
    if (slot == 21)
        return 240300L + long(kProgSize) * ClampCount(n, 100);
    if (slot >= 26 && slot <= 36) {
        n = ClampCount(n, 200);
        const long record = n < 100 ? s.firstProgram + 750L + n : 3500L + 100L * (slot - 26) + (n - 100);
        return long(kCardProgramSize) * record;
    }
    return -1;
}

long Q9Preset::DrumKitOffset(int slot, int n) noexcept {
    slot = ClampSlot(slot);
    const SlotInfo& s = sm_aSlots[slot];
    if (s.drumKits == 0)
        return -1;
    n = ClampCount(n, s.drumKits);
    if (slot <= 21)
        return long(kDrumKitSize) * (s.firstDrumKit + n);
    if (slot >= 26 && slot <= 36)
        return long(kDrumKitSize) * (s.firstDrumKit + n - 40);
    return -1;
}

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

bool Q9Preset::SetImage(int kind, const uint8_t* data, size_t size) {
    static constexpr size_t kSizes[3] = {kCombinationImageSize, kProgramImageSize, kDrumKitImageSize};
    if (kind < 0 || kind > 2 || !data)
        return false;
    if (size < kSizes[kind]) {
        std::fprintf(stderr, "Zoltry: the factory %s image has %zu bytes, fewer than the %zu it needs; it counts as missing\n",
                     kImageNames[kind], size, kSizes[kind]);
        return false;
    }
    std::unique_ptr<uint8_t[]> image(new (std::nothrow) uint8_t[size]);
    if (!image)
        return false;
    std::memcpy(image.get(), data, size);
    (kind == 0 ? m_pCombi : kind == 1 ? m_pProg : m_pDrumKit) = std::move(image);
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

uint8_t FixFxNumber(uint8_t v) noexcept {
    return v == 33 ? 0 : uint8_t(v + 1);
}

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

void Q9Preset::FixPresetFxNumberBlock(uint8_t* fx) noexcept {
    fx[0] = FixFxNumber(fx[0]);
    fx[1] = FixFxNumber(fx[1]);
}

void Q9Preset::FixPresetFxPanBlock(uint8_t* fx) noexcept {
    fx[6] = FixFxPan(fx[6]);
    fx[7] = FixFxPan(fx[7]);
}

} // namespace velmar::q9app
