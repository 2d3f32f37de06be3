#pragma once

// The program store of the lane drum kits: an edit program and 128 stored programs of
// integer values (effect slot, up to 16 lanes of 18 values, master level), and the
// 158,964-byte chunk that saves and restores them. A chunk of the earlier 158,448-byte
// layout (records without the master level) is read and migrated.

#include "effects/CadrixMultiEffector.h"
#include "effects/IParameter.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace velmar::sorvik::plugin::cadrix {

class LaneManager;

class CadrixSerializer {
public:
    static constexpr int kPrograms = 128;
    static constexpr int kParts = 16;
    static constexpr int kLaneValues = 18;
    static constexpr int kEffectValues = 10;
    static constexpr int kNameSize = 32;
    static constexpr int kHeaderSize = 32;
    static constexpr int kRecordSize = 1232;
    static constexpr int kEarlierRecordSize = 1228;
    static constexpr int kEditOffset = 4 + kHeaderSize;
    static constexpr int kChunkSize = kEditOffset + (kPrograms + 1) * kRecordSize;
    static constexpr int kEarlierChunkSize = kEditOffset + (kPrograms + 1) * kEarlierRecordSize;
    static constexpr int kVersion = 1;
    static constexpr int32_t kEarlierMasterLevel = 100;

    // Offsets inside a program record.
    static constexpr int kUsedOffset = 0;
    static constexpr int kNameOffset = 4;
    static constexpr int kEffectOffset = 36;
    static constexpr int kLaneOffset = 76;
    static constexpr int kMasterOffset = 1228;

    CadrixSerializer(LaneManager* laneManager, effects::CadrixMultiEffector* effector, IParameter* master);
    ~CadrixSerializer();
    CadrixSerializer(const CadrixSerializer&) = delete;
    CadrixSerializer& operator=(const CadrixSerializer&) = delete;

    // Captures the live state into the edit record and hands out the whole image; the data
    // stays valid until the next call or the store's end.
    int32_t getChunk(void** data, bool isPreset);
    // Loads a chunk of either layout and applies the edit record. Any other size, a null
    // pointer or a newer version is refused (-1) and nothing changes.
    int32_t setChunk(void* data, int32_t size, bool isPreset);

    // Clamps to 0..127; the current number does nothing (edits survive).
    void setProgram(int32_t program);
    int32_t getProgram() const noexcept { return current_; }
    void writeProgram(int32_t program);
    void swapProgram(int32_t a, int32_t b);
    std::string getProgramName(int32_t program) const;
    std::string getProgramName() const;
    void setProgramName(const std::string& name);
    void initializeEditBuffer() {}
    // Applies the edit record to the engine (effect slot, lanes in index order, master level).
    void applyProgram();

private:
    uint8_t* record_(int program) noexcept; // -1 is the edit record
    const uint8_t* record_(int program) const noexcept;
    void captureProgram_();

    LaneManager* laneManager_;
    effects::CadrixMultiEffector* effector_;
    IParameter* master_;
    IParameter* effectParameters_;
    std::vector<uint8_t> chunk_;
    int32_t current_ = 0;
    std::unique_ptr<uint8_t[]> image_; // version, header, edit record, 128 programs
};

} // namespace velmar::sorvik::plugin::cadrix
