#pragma once

// What the tempo-synced gain effects share: a cycle of one tempo division run
// as two opposed 32-bit phases, an envelope that follows a per-frame target,
// a floor the gain never falls below and a smoothed output level.
//
// Parameters: 0 the division (Edit1), 1 the cycle shape (Edit2, handed to the
// kernel's updateCycleShape_(), which also sets the output level), 2 the floor,
// 3 the output level, 4 the envelope speed. Kernel derives as
// TempoGateKernel<Kernel>, calls applyParameters_() from its constructor and
// runs its process() through processCycle_().

#include "effects/Fx16Kernel.h"
#include "effects/Fx16Tables.h"

#include <algorithm>
#include <array>
#include <atomic>
#include <cmath>
#include <cstdint>
#include <initializer_list>
#include <string>

namespace velmar::sorvik::plugin::cadrix::effects {

template <class Kernel> class TempoGateKernel : public Fx16Kernel<Kernel> {
public:
    static constexpr bool kResetsOnRestart = true;
    using Table = std::array<int32_t, 128>;

    int32_t setParameter(unsigned long index, int32_t value) {
        if (!this->storeParameter_(index, value))
            return 0;
        const int32_t v = Fx16Tables::index(value);
        switch (index) {
        case 0:
            updateIncrement_();
            break;
        case 1:
            static_cast<Kernel*>(this)->updateCycleShape_();
            break;
        case 2: {
            const int64_t open = Fx16Tables::linear(127 - v);
            floor_.store(static_cast<int32_t>((open * open) >> 15), kRelaxed);
            break;
        }
        case 3:
            levelTarget_.store(levelTable()[v], kRelaxed);
            break;
        case 4:
            envelopeCoefficient_.store(Fx16Tables::square(v), kRelaxed);
            break;
        default:
            break;
        }
        return value;
    }

    void setTempo(float bpm) noexcept {
        tempo_.store(bpm, kRelaxed);
        updateIncrement_();
        static_cast<Kernel*>(this)->updateCycleShape_();
    }

    void reset() noexcept {
        restart_.store(true, kRelaxed);
        envelope_ = 0;
    }

    // The division name of an Edit1 value ("1/6" for 72).
    static std::string getTimeValueExpression(int value) {
        return Fx16Tables::divisionName(Fx16Tables::lfoDivision(value));
    }

    // Output level of parameter 3: 32767 * 64^(v / 127).
    static const Table& levelTable() {
        static const Table table = [] {
            Table t{};
            for (int32_t v = 0; v < 128; ++v)
                t[v] = static_cast<int32_t>(std::floor(32767.0 * std::exp2(6.0 * v / 127.0)));
            return t;
        }();
        return table;
    }

protected:
    static constexpr auto kRelaxed = std::memory_order_relaxed;

    explicit TempoGateKernel(std::initializer_list<int32_t> defaults) : Fx16Kernel<Kernel>(defaults) {}

    // Applies every stored value and starts the output at its level; called by
    // the kernel's constructor once its own members exist.
    void applyParameters_() {
        for (unsigned long index = 0; index < this->parameters_.size(); ++index)
            setParameter(index, this->parameters_[index]);
        level_ = levelTarget_.load();
    }

    // Runs the cycle over a block: a restart sets the phases to startUp and
    // startDown, target(up, down) gives the envelope's aim for the frame.
    template <class Target>
    void processCycle_(int16_t** io, uint32_t frames, uint32_t startUp, uint32_t startDown,
                       Target target) noexcept {
        for (uint32_t i = 0; i < frames; ++i) {
            this->decodeEvents(i);
            level_ = (level_ * 32520 + int64_t{levelTarget_.load(kRelaxed)} * 247) >> 15;

            if (restart_.load(kRelaxed)) {
                restart_.store(false, kRelaxed);
                up_ = startUp;
                down_ = startDown;
            }
            const uint32_t increment = increment_.load(kRelaxed);
            up_ += increment;
            down_ -= increment;

            const int64_t aim = target(up_, down_);
            envelope_ -= envelopeCoefficient_.load(kRelaxed) * ((envelope_ >> 15) - aim);

            const int64_t e = envelope_ >> 15;
            const int64_t floor = floor_.load(kRelaxed);
            const int64_t gain = e + floor - ((e * floor) >> 15);
            for (int c = 0; c < 2; ++c) {
                const int64_t x = io[c][i];
                io[c][i] = static_cast<int16_t>(
                    std::clamp<int64_t>((((x * gain) >> 15) * level_) >> 15, -32767, 32767));
            }
        }
    }

    std::atomic<int32_t> levelTarget_ = 0;

private:
    void updateIncrement_() noexcept {
        increment_.store(Fx16Tables::tempoSyncIncrement(tempo_.load(kRelaxed),
                                                        Fx16Tables::lfoDivision(this->parameters_[0])),
                         kRelaxed);
    }

    std::atomic<float> tempo_ = 120.0f;
    std::atomic<uint32_t> increment_ = 0;
    std::atomic<int32_t> floor_ = 0;
    std::atomic<int32_t> envelopeCoefficient_ = 0;
    std::atomic<bool> restart_ = true;
    uint32_t up_ = 0;
    uint32_t down_ = 0;
    int64_t level_ = 0;    // Q15 scale, may exceed 1.0
    int64_t envelope_ = 0; // Q30
};

} // namespace velmar::sorvik::plugin::cadrix::effects
