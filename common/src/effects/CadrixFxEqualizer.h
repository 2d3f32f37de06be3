#pragma once

// A two-band shelving equalizer in float: Edit1 cuts or lifts the lows, Edit2
// the highs (64 is the centre of both). Coefficients come from two 128-row
// tables and glide towards their targets every frame.

#include "effects/CadrixFx.h"
#include "effects/Fx16PendingBlock.h"

#include <array>
#include <cstdint>

namespace velmar::sorvik::plugin::cadrix::effects {

class CadrixFxEqualizer : public CadrixFx {
public:
    using Row = std::array<int16_t, 3>;

    CadrixFxEqualizer();

    void Process(int16_t** io, uint32_t frames) noexcept override;
    int32_t SetParameter(uint64_t id, int32_t value) override;
    void Reset() noexcept override;
    void UpdateTimeConstants(bool fast) noexcept override { fast_ = fast; }
    void Trigger(ETriggerType kind) noexcept override;

    // (L0, L1, L2) of the low band and (H0, H1, H2) of the high band, by value 0..127.
    static const std::array<Row, 128>& lowTable();
    static const std::array<Row, 128>& highTable();

private:
    struct Coefficients {
        std::array<float, 4> vector{}; // L0, L1, L2, H0
        std::array<float, 2> pair{};   // H1, H2
    };
    struct Channel {
        float a = 0.0f;
        float b = 0.0f;
        float c = 0.0f;
    };

    int32_t edit1_ = 0;
    int32_t edit2_ = 0;
    Coefficients target_;
    Coefficients current_;
    std::array<Channel, 2> channels_{};
    Fx16PendingBlock<Coefficients> pending_;
    bool fast_ = false;
};

} // namespace velmar::sorvik::plugin::cadrix::effects
