#pragma once

// The drum kit's master stage: "Master OUT" picks a gain from a 128-entry table, the gain
// glides towards it, and a cubic soft limiter with a fixed make-up gain follows.

#include "effects/IParameter.h"
#include "effects/Q53710DrumGenericParameter.h"

#include <array>
#include <cstdint>

namespace velmar::sorvik::plugin::cadrix {

// An integer parameter table that also processes audio in place.
template <class Sample> class IAudioProcessableTmplt : public IParameter {
public:
    // channels[c] addresses channel c of frame 0.
    virtual void process(Sample** channels, int frames) = 0;
};

class GlobalSaveParameterDispatcher : public IAudioProcessableTmplt<int32_t> {
public:
    // `stride`: int32 from one frame to the next.
    explicit GlobalSaveParameterDispatcher(int stride);

    int32_t getNumParameter() override;
    // Id 0 stores the value and sets the gain target to the table entry of (value & 127).
    void setParameter(int32_t id, int32_t& value) override;
    int32_t getParameter(int32_t id) override;
    std::string getValueExpression(int32_t id, int32_t value) override;
    const ParameterDescription* getParameterDescription(int32_t id) override;
    int32_t getIdFromName(const std::string& name) override;

    // A stage's first frames start at the gain its glide from silence settles at for the
    // target then set, so a hit at the first frame plays at the kit's level; from there on
    // the gain glides.
    void process(int32_t** channels, int frames) noexcept override;
    // Where the glide from 0 towards `target` stops: the least gain the glide leaves as it is.
    static int32_t settledFromSilence(int32_t target) noexcept;

    int32_t target() const noexcept { return target_; }
    int32_t current() const noexcept { return current_; }
    static const std::array<int16_t, 128>& masterTable() noexcept;
    // The limiter and make-up gain of one sample at gain g (Q14).
    static int32_t Shape(int32_t g, int32_t sample) noexcept;

private:
    Q53710DrumGenericParameter values_;
    int stride_;
    int32_t target_ = 0;
    int32_t current_ = 0;
    bool fresh_ = true; // no frame processed yet
};

} // namespace velmar::sorvik::plugin::cadrix
