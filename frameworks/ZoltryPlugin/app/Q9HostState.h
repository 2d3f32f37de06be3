#pragma once

// The host's own state records beside the stored performances: the editor selections each
// mode remembers (current part, page, selected effects, easy-edit and envelope points,
// mute, solo), the per-part parameter block the program-parameter setters keep in step, and
// the host event queue with the per-channel note information the editor's keyboard shows.

#include <atomic>
#include <cstdint>

namespace velmar::q9app {

constexpr int Q9Clamp(int v, int lo, int hi) noexcept {
    return v < lo ? lo : (v > hi ? hi : v);
}

#pragma pack(push, 1)

// Selections of a multi; a combination's record is the same after its bank and number.
struct tagQ9CurMultiParam {
    uint8_t curTrack;
    uint8_t kept;
    uint8_t drumSampleIndex[8];
    uint8_t drumEditKbdChase[8];
    uint8_t mfxNum;
    uint8_t ifxNum[8];
    uint8_t mute[8];
    uint8_t solo[8];
    uint8_t soundMask; // bit n = part n sounds
    uint8_t reserved1[9];
    uint8_t selector[8];
    uint8_t easyEditA[8]; // bit 0 selector, bits 4..5 envelope 1 point, 6..7 envelope 2 point
    uint8_t easyEditB[8];
    uint8_t easyEditC[8];
    uint8_t reserved2[8];
    uint8_t page[4]; // 32-bit, little-endian
};
static_assert(sizeof(tagQ9CurMultiParam) == 97);

struct tagQ9CurCombiParam {
    uint8_t bank;
    uint8_t number;
    tagQ9CurMultiParam perf;
};
static_assert(sizeof(tagQ9CurCombiParam) == 99);

struct tagQ9CurProgModeParam {
    uint8_t kept;
    uint8_t drumSampleIndex;
    uint8_t drumEditKbdChase;
    uint8_t ifxNum;
    uint8_t mute;
    uint8_t solo;
    uint8_t soundMask;
    uint8_t selector;
    uint8_t easyEditA;
    uint8_t easyEditB;
    uint8_t easyEditC;
    uint8_t reserved[8];
    uint8_t page[4];
};
static_assert(sizeof(tagQ9CurProgModeParam) == 23);

// Per-part mirror of the program parameters and the MG switches (which the program record
// does not hold); never stored. Only the fields the setters write are kept.
struct tagQ9ProgParam {
    uint8_t flags; // bit 7 assign, bit 6 hold
    int8_t osc1Octave;
    int8_t osc2Octave;
    int8_t osc2Interval;
    int8_t osc2Detune;
    uint8_t osc2DelayStart;
    struct Mg {
        uint8_t flags; // bits 5..7 waveform, bit 4 switch, bit 1 key sync, bit 0 tempo sync
        uint8_t baseNote;
        uint8_t frequency;
        uint8_t delay;
        uint8_t intensity;
    } mg[3];
    int8_t atPitch;
    uint8_t atPitchMg;
    int8_t atCutoff;
    uint8_t atVdfMg;
    int8_t atAmplitude;
    uint8_t atVdaMg;
    int8_t bendRange;
    int8_t vdfSweep;
    uint8_t modulation[6];
    struct Osc {
        uint8_t pitchEg[8];
        uint8_t vdf[16];
        uint8_t vda[13];
        uint8_t polarity[4]; // VDF key track, VDF velocity, VDA key track, VDA velocity
    } osc[2];
};

#pragma pack(pop)

// One MIDI-derived event of the host queue.
struct Q9HostEvent {
    int32_t offset;
    int32_t channel;
    int32_t type;
    uint8_t a, b, c;
};

// The host event queue: 1,024 events; the producer decodes the whole queue before it
// would append a 1,025th.
struct Q9HostEventQueue {
    static constexpr int kSize = 1024;
    Q9HostEvent events[kSize];
    int32_t read = 0;
    int32_t write = 0;
    int32_t count = 0;
    static int Next(int i) noexcept { return i < kSize - 1 ? i + 1 : 0; }
};

// What the editor's keyboard and zone displays show of one MIDI channel.
struct Q9NoteInfo {
    uint8_t noteCount[128];
    uint8_t heldCount;
    uint8_t velocityCount[128];
    struct Record {
        uint8_t count, velocity;
    } notes[128];
};

// Messages of the editor's keyboard on their way to the render thread: one producer (the
// editor's thread) and one consumer (the start of the next block), no lock.
class Q9GuiMidiQueue {
public:
    static constexpr uint32_t kSize = 256;
    // False when the queue is full; the message is dropped.
    bool Push(uint8_t status, uint8_t data1, uint8_t data2) noexcept {
        const uint32_t w = m_write.load(std::memory_order_relaxed);
        if (w - m_read.load(std::memory_order_acquire) >= kSize)
            return false;
        m_messages[w % kSize] = uint32_t(status) | uint32_t(data1) << 8 | uint32_t(data2) << 16;
        m_write.store(w + 1, std::memory_order_release);
        return true;
    }
    template <typename F> void Drain(F&& deliver) noexcept {
        uint32_t r = m_read.load(std::memory_order_relaxed);
        const uint32_t w = m_write.load(std::memory_order_acquire);
        for (; r != w; ++r) {
            const uint32_t m = m_messages[r % kSize];
            deliver(uint8_t(m), uint8_t(m >> 8), uint8_t(m >> 16));
        }
        m_read.store(r, std::memory_order_release);
    }

private:
    uint32_t m_messages[kSize] = {};
    std::atomic<uint32_t> m_write{0};
    std::atomic<uint32_t> m_read{0};
};

} // namespace velmar::q9app
