// The process-wide knob preference: whether knobs follow a vertical drag (linear) or
// the finger's angle around their centre (rotary). Readable from any thread.
#pragma once

#include <atomic>
#include <cstdint>

enum UIKnobMode : int32_t { UIKnobModeUnset = 0, UIKnobModeLinear = 1, UIKnobModeRotary = 2 };

class SMKnobPreference {
public:
    static SMKnobPreference& sharedInstance();
    // `mode` when a control has a mode of its own (non-zero), else the shared default.
    static int knobModeFor(int mode);

    int defaultKnobMode() const;
    // Only linear (1) and rotary (2) are accepted.
    void setDefaultKnobMode(int mode);

    // The preference is not kept between launches.
    void load() {}
    void save() {}

private:
    SMKnobPreference();

    std::atomic<int32_t> defaultKnobMode_{UIKnobModeUnset};
};
