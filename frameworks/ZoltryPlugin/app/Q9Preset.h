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
    static const SlotInfo sm_aSlots[kSlots];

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

    static int GetBankType(int slot) noexcept;
    static int GetCombinationCount(int slot) noexcept;
    static int GetProgramCount(int slot) noexcept;
    static int GetDrumKitCount(int slot) noexcept;
    // Byte offsets of a record in its image; -1 where the slot is not held by the images.
    static long CombinationOffset(int slot, int n) noexcept;
    static long ProgramOffset(int slot, int n) noexcept;
    static long DrumKitOffset(int slot, int n) noexcept;

    // Null for slots the images do not hold and while the image is missing.
    const uint8_t* GetCombinationPointer(int slot, int n) const noexcept;
    const uint8_t* GetProgramPointer(int slot, int n) const noexcept;
    const uint8_t* GetDrumKitPointer(int slot, int n) const noexcept;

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
};

} // namespace velmar::q9app
