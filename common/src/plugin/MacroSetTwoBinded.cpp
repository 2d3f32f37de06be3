/*
 * Joins two plain curves at a split point, each played over its full 0 to 1 range on its side.
 * Both halves exist from construction on, and the other methods use them without a null check. In
 * the stored form a header with the index, three points, split and both type and size pairs comes
 * before the two sub-curve payloads.
 */
#include "plugin/MacroSetTwoBinded.h"

#include "plugin/ByteReader.h"
#include "plugin/ByteWriter.h"
#include "plugin/MacroSetLinear.h"

#include <cstring>

namespace velmar::pelk {

MacroSetTwoBinded::MacroSetTwoBinded(int index) : index_(index) {
    subCurves_[0] = std::make_unique<MacroSetLinear>(index, p0_, p1_);
    subCurves_[1] = std::make_unique<MacroSetLinear>(index, p1_, p2_);
}

// Delegating first creates two default linear halves, so the object stays usable when load refuses
// the payload.
MacroSetTwoBinded::MacroSetTwoBinded(const void* payload, size_t size) : MacroSetTwoBinded(0) {
    MacroSetTwoBinded::load(payload, size);
}

// kHeaderSize has to match the 36 bytes store writes ahead of the payloads: the index, four floats
// and two pairs of u32.
size_t MacroSetTwoBinded::getChunkSize() const {
    return kHeaderSize + subCurves_[0]->getChunkSize() + subCurves_[1]->getChunkSize();
}

bool MacroSetTwoBinded::load(const void* data, size_t size) {
    ByteReader r(data, size);
    int32_t index = 0;
    float p0 = 0, p1 = 0, p2 = 0, split = 0;
    uint32_t types[2] = {}, sizes[2] = {};
    r.readI32(index);
    r.readF32(p0);
    r.readF32(p1);
    r.readF32(p2);
    r.readF32(split);
    // Both type and size pairs precede the first payload, so all sizes are known before the
    // sub-curves are read.
    for (int i = 0; i < 2; ++i) {
        r.readU32(types[i]);
        r.readU32(sizes[i]);
    }
    if (!r.ok())
        return false;

    // Sub-curves are plain curves; a nested two-part curve or an unknown type
    // is refused rather than guessed at.
    std::array<std::unique_ptr<MacroSetBase>, 2> subCurves;
    for (int i = 0; i < 2; ++i) {
        const uint8_t* payload = nullptr;
        // Refusing TwoBinded here also keeps create from calling this load again, so stored data
        // cannot cause recursion.
        if (types[i] >= uint32_t(MacroSetType::TwoBinded) || !r.readView(payload, sizes[i]))
            return false;
        subCurves[i] = MacroSetBase::create(MacroSetType(types[i]), payload, sizes[i]);
        if (!subCurves[i])
            return false;
    }

    // Members change only after both sub-curves have loaded; any earlier refusal leaves the old
    // curve whole.
    index_ = index;
    p0_ = p0;
    p1_ = p1;
    p2_ = p2;
    split_ = split;
    subCurves_ = std::move(subCurves);
    return true;
}

void MacroSetTwoBinded::store(void* data) const {
    ByteWriter w;
    w.writeI32(index_);
    w.writeF32(p0_);
    w.writeF32(p1_);
    w.writeF32(p2_);
    w.writeF32(split_);
    std::vector<uint8_t> payloads[2];
    // The payloads are built first because their sizes go into the header; they are appended in
    // the same order afterwards.
    for (int i = 0; i < 2; ++i) {
        payloads[i].resize(subCurves_[i]->getChunkSize());
        subCurves_[i]->store(payloads[i].data());
        w.writeU32(uint32_t(subCurves_[i]->getType()));
        w.writeU32(uint32_t(payloads[i].size()));
    }
    for (const auto& payload : payloads)
        w.writeBytes(payload.data(), payload.size());
    std::memcpy(data, w.bytes().data(), w.size());
}

ostin::core::boxed MacroSetTwoBinded::getParameter(int index) const {
    switch (index) {
    case 0:
        return tmmm{p0_, p1_, p2_};
    case 1:
        return split_;
    case 2:
    case 3:
        // Index 2 is the first half and 3 the second. The kind of value depends on the half: a tmm
        // for the linear family, a float vector for a quantised one.
        return subCurves_[index - 2]->getParameter(0);
    case 4:
    case 5:
        return subCurves_[index - 4]->getType();
    default:
        return int{0};
    }
}

void MacroSetTwoBinded::setParameter(int index, ostin::core::boxed value) {
    switch (index) {
    case 0: {
        const auto points = value.get<tmmm>();
        p0_ = points.p0;
        p1_ = points.p1;
        p2_ = points.p2;
        break;
    }
    case 1:
        split_ = value.get<float>();
        break;
    case 2:
    case 3:
        subCurves_[index - 2]->setParameter(0, std::move(value));
        break;
    case 4:
    case 5: {
        // The new half takes its ends from the points: with 1, 5 and 9 the first spans 1 to 5 and
        // the second 5 to 9. A quantised half ignores them and starts with an empty table, so it
        // yields 0 until values are set.
        const bool first = index == 4;
        auto curve =
            MacroSetBase::create(value.get<MacroSetType>(), index_, first ? p0_ : p1_, first ? p1_ : p2_);
        // Only plain curves can be halves; anything else keeps the old one.
        if (curve)
            subCurves_[index - 4] = std::move(curve);
        break;
    }
    default:
        break;
    }
}

// Rescales x within its half; x equal to the split belongs to the second. With a split of 0.25, x
// = 0.125 plays the first half at 0.5, and x = 0.625 the second at 0.375 / 0.75 = 0.5.
float MacroSetTwoBinded::getValue(float x) const noexcept {
    // A split at either end would divide by zero; the sub-curve then plays
    // from its start instead of receiving a NaN.
    if (x < split_)
        return subCurves_[0]->getValue(split_ > 0 ? x / split_ : 0.0f);
    const float rest = 1.0f - split_;
    return subCurves_[1]->getValue(rest > 0 ? (x - split_) / rest : 0.0f);
}

} // namespace velmar::pelk
