#pragma once

// The note factors of the tempo tap shared by the delay and the chorus, and the tap's
// count of samples between arming and release.

namespace velmar::tallock {

inline constexpr const char* kFactorNames[12] = {"1/6", "1/4", "1/3", "1/2", "2/3", "3/4",
                                                 "1",   "4/3", "3/2", "2",   "3",   "4"};
inline constexpr double kFactorMultipliers[12] = {1.0 / 6.0, 0.25,      1.0 / 3.0, 0.5, 2.0 / 3.0, 0.75,
                                                  1.0,       4.0 / 3.0, 1.5,       2.0, 3.0,       4.0};

inline const char* FactorName(int factor) noexcept {
    return factor >= 0 && factor < 12 ? kFactorNames[factor] : "";
}
inline double FactorMultiplier(int factor) noexcept {
    return factor >= 0 && factor < 12 ? kFactorMultipliers[factor] : 1.0;
}

// Armed by a first tap, released by the second; disarms itself after a limit of samples.
struct TempoTap {
    bool armed = false;
    int counter = 0;

    void Arm() noexcept { armed = true; }
    void Reset() noexcept {
        armed = false;
        counter = 0;
    }
    // One sample while armed; true when the tap ran out (and disarmed).
    bool Tick(int limit) noexcept {
        if (counter >= limit) {
            Reset();
            return true;
        }
        ++counter;
        return false;
    }
    // The tap's commands: 0 arms (out 0), 1 releases (out the result of release, given the
    // samples counted, or -1 when the tap is not armed), 2 disarms.
    template <typename Release> void Notify(int code, int* out, Release release) {
        switch (code) {
        case 0:
            Arm();
            if (out)
                *out = 0;
            break;
        case 1: {
            if (!armed) {
                if (out)
                    *out = -1;
                break;
            }
            armed = false;
            const int result = release(counter);
            if (out)
                *out = result;
            counter = 0;
            break;
        }
        case 2:
            Reset();
            break;
        default:
            break;
        }
    }
};

// The indicator that lights for the first 100 ms of every period (delay time or LFO period).
struct BeatIndicator {
    float value = 0.0f;
    int periodCounter = 0;
    int litCounter = 0;

    void Tick(int period, float dspRate) noexcept {
        if (periodCounter < period) {
            ++periodCounter;
            if (float(litCounter) < float(int(dspRate)) * 0.1f) {
                value = 1.0f;
                ++litCounter;
            } else {
                value = 0.0f;
            }
        } else {
            value = 1.0f;
            periodCounter = 0;
            litCounter = 0;
        }
    }
};

// One sample of the indicator: lit throughout while the tap is armed (which runs out after
// limit samples), else for the first 100 ms of every period.
inline void TickBeat(TempoTap& tap, BeatIndicator& indicator, int limit, int period, float dspRate) noexcept {
    if (tap.armed) {
        indicator.value = 1.0f;
        tap.Tick(limit);
    } else {
        indicator.Tick(period, dspRate);
    }
}

} // namespace velmar::tallock
