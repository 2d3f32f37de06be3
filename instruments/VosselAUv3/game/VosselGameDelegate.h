#pragma once

// What the mini game asks of the editor that hosts it: sounding its notes, adding points to
// the instrument's score, the samples of the waveform being edited and closing the game.

#include <cstdint>

class VosselGameDelegate {
public:
    virtual ~VosselGameDelegate() = default;

    virtual void noteOn(uint8_t note) { (void)note; }
    virtual void scoreUp(uint32_t points) { (void)points; }
    // Sample `index` (0..31) of the current waveform, 0..1.
    virtual float getCurrentWaveFormAtIndex(uint32_t index) {
        (void)index;
        return 0.0f;
    }
    // Byte `index` of waveform `waveform`.
    virtual uint8_t getWaveFormAtIndex(uint32_t waveform, uint32_t index) {
        (void)waveform;
        (void)index;
        return 128;
    }
    virtual void setGameViewVisible(bool visible) { (void)visible; }
};
