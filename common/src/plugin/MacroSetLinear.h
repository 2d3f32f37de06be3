#pragma once

// The linear response curve and the layout shared by its kin (inverted,
// squared, log, mid and fourth-power curves): an engine index and two ends.

#include "plugin/MacroSetBase.h"

namespace velmar::pelk {

class MacroSetLinear : public MacroSetBase {
public:
    static constexpr size_t kPayloadSize = 12;

    MacroSetLinear() = default;
    MacroSetLinear(int index, float from, float to) : index_(index), from_(from), to_(to) {}
    MacroSetLinear(const void* payload, size_t size) { MacroSetLinear::load(payload, size); }

    MacroSetType getType() const override { return MacroSetType::Linear; }
    std::string getTypeName() const override { return "Linear"; }
    size_t getChunkSize() const override { return kPayloadSize; }
    bool load(const void* data, size_t size) override;
    void store(void* data) const override;
    int getIndex() const override { return index_; }
    void setIndex(int index) override { index_ = index; }
    float getValue(float x) const noexcept override;
    int numberOfParameters() const override { return 1; }
    // Parameter 0: the two ends as a tmm.
    ostin::core::boxed getParameter(int index) const override;
    void setParameter(int index, ostin::core::boxed value) override;

protected:
    int32_t index_ = 0;
    float from_ = 0;
    float to_ = 1;
};

} // namespace velmar::pelk
