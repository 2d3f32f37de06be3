#pragma once

// Stepped response curve: the macro range is split into as many steps as the
// table has values, and each step sends its table value.

#include "plugin/MacroSetBase.h"

#include <vector>

namespace velmar::pelk {

class MacroSetQuantized : public MacroSetBase {
public:
    explicit MacroSetQuantized(int index = 0) : index_(index) {}
    MacroSetQuantized(const void* payload, size_t size) { MacroSetQuantized::load(payload, size); }

    MacroSetType getType() const override { return MacroSetType::Quantized; }
    std::string getTypeName() const override { return "Quantized"; }
    size_t getChunkSize() const override { return 4 + 4 * table_.size(); }
    // Takes the payload's index and appends its values to the table.
    bool load(const void* data, size_t size) override;
    void store(void* data) const override;
    int getIndex() const override { return index_; }
    void setIndex(int index) override { index_ = index; }
    float getValue(float x) const noexcept override;
    // The step (as a macro value) whose table value lies nearest; the first of equals.
    float getInverse(float y) const noexcept override;
    int numberOfParameters() const override { return 1; }
    // Parameter 0: the table as std::vector<float>; setting it replaces the table.
    ostin::core::boxed getParameter(int index) const override;
    void setParameter(int index, ostin::core::boxed value) override;

private:
    int32_t index_ = 0;
    std::vector<float> table_;
};

} // namespace velmar::pelk
