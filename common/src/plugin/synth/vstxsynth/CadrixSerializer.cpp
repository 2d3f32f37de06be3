/*
 * Keeps all programs and an edit record in one byte image, which is also the chunk format. Saving
 * first captures the live effect, lane and master parameters into the edit record; loading or
 * selecting a program fills that record and then pushes it out to the live parameters. Names live
 * in the image alone, so capturing and applying leave them untouched.
 */
#include "plugin/synth/vstxsynth/CadrixSerializer.h"

#include "effects/CadrixMultiEffector.h"
#include "plugin/synth/vstxsynth/LaneManager.h"
#include "plugin/synth/vstxsynth/Q53710DrumParameterInfo.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

namespace velmar::sorvik::plugin::cadrix {

namespace {

// Assembles the bytes lowest first, so the format does not depend on the host's byte order or on
// alignment: 2, 1, 0, 0 reads as 258.
int32_t LoadI32(const uint8_t* p) noexcept {
    return int32_t(uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16 | uint32_t(p[3]) << 24);
}

void StoreI32(uint8_t* p, int32_t value) noexcept {
    const uint32_t v = uint32_t(value);
    p[0] = uint8_t(v);
    p[1] = uint8_t(v >> 8);
    p[2] = uint8_t(v >> 16);
    p[3] = uint8_t(v >> 24);
}

// A stored name ends at its first NUL or at the end of its 32 bytes.
std::string ReadName(const uint8_t* p) {
    const char* name = reinterpret_cast<const char*>(p);
    return std::string(name, strnlen(name, CadrixSerializer::kNameSize));
}

} // namespace

CadrixSerializer::CadrixSerializer(LaneManager* laneManager, effects::CadrixMultiEffector* effector,
                                   IParameter* master)
    : laneManager_(laneManager), effector_(effector), master_(master),
      effectParameters_(effector ? effector->getParameterIF() : nullptr),
      image_(std::make_unique<uint8_t[]>(kChunkSize)) {
    std::memset(image_.get(), 0, kChunkSize);
    StoreI32(image_.get(), kVersion);
    StoreI32(record_(-1) + kUsedOffset, 1);
    // Reads the live parameters, so the objects passed in must already hold their initial values.
    // The loop below then makes every program a copy of this state, used flag included.
    captureProgram_();
    for (int k = 0; k < kPrograms; ++k)
        std::memcpy(record_(k), record_(-1), kRecordSize);
    chunk_.reserve(kChunkSize);
}

CadrixSerializer::~CadrixSerializer() = default;

// Program -1 is the edit record and program 0 follows it one record later. The index is not
// checked here, so callers must bring it into range.
uint8_t* CadrixSerializer::record_(int program) noexcept {
    return image_.get() + kEditOffset + size_t(program + 1) * kRecordSize;
}

const uint8_t* CadrixSerializer::record_(int program) const noexcept {
    return image_.get() + kEditOffset + size_t(program + 1) * kRecordSize;
}

// A null source stores zeros for its values, so no old ones linger in the edit record.
void CadrixSerializer::captureProgram_() {
    uint8_t* edit = record_(-1);
    for (int i = 0; i < kEffectValues; ++i)
        StoreI32(edit + kEffectOffset + 4 * i, effectParameters_ ? effectParameters_->getParameter(i) : 0);
    for (int p = 0; p < kParts; ++p) {
        Q53710DrumParameterInfo* lane = laneManager_ ? laneManager_->getPartInfoByPartID(p) : nullptr;
        for (int i = 0; i < kLaneValues; ++i)
            StoreI32(edit + kLaneOffset + 4 * (kLaneValues * p + i), lane ? lane->getParameter(i) : 0);
    }
    StoreI32(edit + kMasterOffset, master_ ? master_->getParameter(0) : 0);
}

// Values go out as stored, without a range check; null targets are skipped.
void CadrixSerializer::applyProgram() {
    const uint8_t* edit = record_(-1);
    for (int i = 0; effectParameters_ && i < kEffectValues; ++i) {
        int32_t value = LoadI32(edit + kEffectOffset + 4 * i);
        effectParameters_->setParameter(i, value);
    }
    for (int p = 0; p < kParts; ++p) {
        Q53710DrumParameterInfo* lane = laneManager_ ? laneManager_->getPartInfoByPartID(p) : nullptr;
        for (int i = 0; lane && i < kLaneValues; ++i) {
            int32_t value = LoadI32(edit + kLaneOffset + 4 * (kLaneValues * p + i));
            lane->setParameter(i, value);
        }
    }
    if (master_) {
        int32_t level = LoadI32(edit + kMasterOffset);
        master_->setParameter(0, level);
    }
}

int32_t CadrixSerializer::getChunk(void** data, bool) {
    captureProgram_();
    // The caller gets a pointer into chunk_, not the image, and its contents hold until the next
    // getChunk overwrites them.
    chunk_.assign(image_.get(), image_.get() + kChunkSize);
    if (data)
        *data = chunk_.data();
    return kChunkSize;
}

int32_t CadrixSerializer::setChunk(void* data, int32_t size, bool) {
    // Both refusals come before the first write, so a rejected chunk leaves the image and the live
    // parameters as they were.
    if (!data || (size != kChunkSize && size != kEarlierChunkSize)) {
        std::fprintf(stderr, "CadrixSerializer: refused a chunk of %d bytes\n", int(size));
        return -1;
    }
    const auto* in = static_cast<const uint8_t*>(data);
    const int32_t version = LoadI32(in);
    // The size counts first: a block of the earlier size is converted whatever version it states.
    const bool earlier = size == kEarlierChunkSize || version <= 0;
    if (!earlier && version > kVersion) {
        std::fprintf(stderr, "CadrixSerializer: refused a chunk of version %d\n", int(version));
        return -1;
    }
    if (!earlier) {
        if (in != image_.get())
            std::memcpy(image_.get(), in, kChunkSize);
    } else {
        // The earlier records lack the master level; a version of 0 or below in a current-size
        // block reads its first 158,448 bytes the same way.
        StoreI32(image_.get(), kVersion);
        std::memcpy(image_.get() + 4, in + 4, kHeaderSize);
        // Starts at -1 to convert the edit record as well. Source and destination step by
        // different record sizes, so the records cannot be copied as one block.
        for (int k = -1; k < kPrograms; ++k) {
            const uint8_t* from = in + kEditOffset + size_t(k + 1) * kEarlierRecordSize;
            uint8_t* to = record_(k);
            StoreI32(to + kUsedOffset, 1);
            std::memcpy(to + kNameOffset, from + kNameOffset, kMasterOffset - kNameOffset);
            StoreI32(to + kMasterOffset, kEarlierMasterLevel);
        }
    }
    // Without this, the next capture would overwrite the loaded edit record with the old live
    // values.
    applyProgram();
    return size;
}

void CadrixSerializer::setProgram(int32_t program) {
    // Selecting the current program again keeps unsaved edits; selecting another one replaces them
    // with the stored record.
    if (program == current_)
        return;
    program = std::clamp(program, 0, kPrograms - 1);
    std::memcpy(record_(-1), record_(program), kRecordSize);
    current_ = program;
    applyProgram();
}

void CadrixSerializer::writeProgram(int32_t program) {
    if (program < 0 || program >= kPrograms)
        return;
    // Brings the live values into the edit record first, so the stored program includes the latest
    // changes.
    captureProgram_();
    std::memcpy(record_(program), record_(-1), kRecordSize);
}

void CadrixSerializer::swapProgram(int32_t a, int32_t b) {
    // Equal indexes are turned away because swap_ranges needs ranges that do not overlap. The edit
    // record is not touched by a swap.
    if (a < 0 || a >= kPrograms || b < 0 || b >= kPrograms || a == b)
        return;
    std::swap_ranges(record_(a), record_(a) + kRecordSize, record_(b));
}

std::string CadrixSerializer::getProgramName(int32_t program) const {
    if (program < 0 || program >= kPrograms)
        return {};
    return ReadName(record_(program) + kNameOffset);
}

std::string CadrixSerializer::getProgramName() const {
    return ReadName(record_(-1) + kNameOffset);
}

void CadrixSerializer::setProgramName(const std::string& name) {
    uint8_t* to = record_(-1) + kNameOffset;
    // Clearing first removes the tail of a longer old name and leaves a closing NUL: a 40-byte
    // name keeps 31 bytes. The name reaches a stored program through writeProgram.
    std::memset(to, 0, kNameSize);
    std::memcpy(to, name.data(), std::min<size_t>(name.size(), kNameSize - 1));
}

} // namespace velmar::sorvik::plugin::cadrix
