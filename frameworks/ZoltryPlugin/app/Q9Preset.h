#pragma once

// The factory preset images (combinations, programs, drum kits) shared by every host of
// the process, and the table of the 42 bank slots that addresses records inside them.
// An image shorter than its layout counts as missing, so no pointer ever leaves one.

#include <cstddef>
#include <cstdint>
#include <memory>

namespace velmar::q9app {

struct PROG;
struct INSERT_FX;
struct MASTER_FX;

class Q9Preset {
public:
    static constexpr int kSlots = 42;
    static constexpr size_t kCardCombinationSize = 206;
    static constexpr size_t kCardProgramSize = 178;
    static constexpr size_t kCombiSize = 15158;
    static constexpr size_t kProgSize = 1869;
    static constexpr size_t kDrumKitSize = 1689;
    // The sizes the layouts address.
    static constexpr size_t kCombinationImageSize = 1246120;
    static constexpr size_t kProgramImageSize = 818800;
    static constexpr size_t kDrumKitImageSize = 241527;

    struct SlotInfo {
        int type;
        int combinations, firstCombination;
        int programs, firstProgram;
        int drumKits, firstDrumKit;
    };
    // The slot table: type, then count and first record index of each kind.
    static constexpr SlotInfo sm_aSlots[kSlots] = {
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

    Q9Preset() = default;
    ~Q9Preset() = default;
    Q9Preset(const Q9Preset&) = delete;
    Q9Preset& operator=(const Q9Preset&) = delete;

    // Loads every image still missing from the shared folder.
    void LoadPresetData();
    // Takes an image (as LoadPresetData would); false, image left missing, when it is
    // shorter than its layout. kind: 0 combinations, 1 programs, 2 drum kits.
    bool SetImage(int kind, const uint8_t* data, size_t size);
    bool IsLoaded() const noexcept { return m_pCombi && m_pProg && m_pDrumKit; }

    static constexpr int GetBankType(int slot) noexcept {
        return slot < 0 || slot >= kSlots ? 0 : sm_aSlots[slot].type;
    }
    static constexpr int GetCombinationCount(int slot) noexcept {
        return sm_aSlots[ClampSlot(slot)].combinations;
    }
    static constexpr int GetProgramCount(int slot) noexcept { return sm_aSlots[ClampSlot(slot)].programs; }
    static constexpr int GetDrumKitCount(int slot) noexcept { return sm_aSlots[ClampSlot(slot)].drumKits; }

    // Byte offsets of a record in its image; -1 where the slot is not held by the images.
    static constexpr long CombinationOffset(int slot, int n) noexcept {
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
    static constexpr long ProgramOffset(int slot, int n) noexcept {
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
    static constexpr long DrumKitOffset(int slot, int n) noexcept {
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
    static constexpr int ClampSlot(int slot) noexcept {
        return slot < 0 ? 0 : (slot >= kSlots ? kSlots - 1 : slot);
    }
    static constexpr int ClampCount(int n, int count) noexcept {
        return n >= count ? (count > 0 ? count - 1 : 0) : (n < 0 ? 0 : n);
    }

    // Null for slots the images do not hold and while the image is missing.
    const uint8_t* GetCombinationPointer(int slot, int n) const noexcept;
    const uint8_t* GetProgramPointer(int slot, int n) const noexcept;
    const uint8_t* GetDrumKitPointer(int slot, int n) const noexcept;
    // Card program record r of the program image (178 bytes at 178r), null when it does
    // not lie wholly inside the image.
    const uint8_t* GetCardProgramRecord(long record) const noexcept;

    // Program numbers 20..99 of the foreign-numbered cards (slots 27..36) name these
    // programs of slot 26.
    static constexpr uint8_t iConvTsdProgNoTBL[80] = {
        0,  1,  2,  13, 4,  45, 6,  7,  8,  29, 20, 21, 12, 23, 14, 55, 16, 27, 18, 49,
        40, 31, 32, 33, 44, 75, 26, 87, 38, 59, 50, 41, 62, 43, 54, 85, 66, 42, 98, 89,
        60, 51, 72, 63, 64, 95, 96, 57, 39, 9,  80, 61, 82, 73, 84, 58, 78, 34, 15, 69,
        10, 97, 92, 83, 94, 35, 56, 37, 25, 19, 30, 70, 52, 53, 24, 65, 36, 88, 28, 90};

    // Conversions applied to a program expanded from a factory card.
    static void FixPresetResonance(uint8_t* prog) noexcept;
    static void FixPresetFxNumber(uint8_t* prog) noexcept;
    static void FixPresetFxPan(uint8_t* prog) noexcept;
    // The same on an effect block (type bytes 0 and 1, pan bytes 6 and 7).
    static void FixPresetFxNumberBlock(uint8_t* fx) noexcept;
    static void FixPresetFxPanBlock(uint8_t* fx) noexcept;

private:
    std::unique_ptr<uint8_t[]> m_pCombi;
    std::unique_ptr<uint8_t[]> m_pProg;
    std::unique_ptr<uint8_t[]> m_pDrumKit;
    size_t m_nProgSize = 0;
};

} // namespace velmar::q9app
