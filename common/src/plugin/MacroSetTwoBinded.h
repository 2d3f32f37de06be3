#pragma once

// Two curves joined at a split point: below `split` the first runs over its
// whole range, from `split` on the second does. The breakpoints p0, p1, p2
// are where a freshly chosen sub-curve starts and ends.

#include "plugin/MacroSetBase.h"

#include <array>

namespace velmar::pelk {

class MacroSetTwoBinded : public MacroSetBase {
public:
    static constexpr size_t kHeaderSize = 36;

    // Two linear halves, p0..p1 and p1..p2.
    explicit MacroSetTwoBinded(int index = 0);
    MacroSetTwoBinded(const void* payload, size_t size);

    MacroSetType getType() const override { return MacroSetType::TwoBinded; }
    std::string getTypeName() const override { return "TwoBinded"; }
    size_t getChunkSize() const override;
    bool load(const void* data, size_t size) override;
    void store(void* data) const override;
    int getIndex() const override { return index_; }
    void setIndex(int index) override { index_ = index; }
    float getValue(float x) const noexcept override;
    int numberOfParameters() const override { return 6; }
    // 0: the breakpoints (tmmm); 1: the split (float); 2, 3: parameter 0 of the
    // first and second sub-curve; 4, 5: their types (MacroSetType). Setting a
    // type replaces that sub-curve by a fresh one over p0..p1 or p1..p2.
    ostin::core::boxed getParameter(int index) const override;
    void setParameter(int index, ostin::core::boxed value) override;

    const MacroSetBase& subCurve(size_t i) const { return *subCurves_[i]; }

private:
    std::array<std::unique_ptr<MacroSetBase>, 2> subCurves_;
    float p0_ = 0;
    float p1_ = 0.5f;
    float p2_ = 1;
    float split_ = 0.5f;
    int32_t index_ = 0;
};

} // namespace velmar::pelk
