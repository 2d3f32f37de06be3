// Reads a Standard MIDI File (format 0 or 1) into one time-ordered list of channel
// messages, timed in seconds through the file's tempo map.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace host {

// A channel message (note, controller, program, pressure, pitch bend) of the file.
struct MidiEvent {
    uint64_t tick = 0;
    double seconds = 0.0;
    uint16_t track = 0;
    uint8_t length = 0; // 2 or 3
    std::array<uint8_t, 3> bytes{};
};

// A channel message placed on a frame at some sample rate.
struct FrameEvent {
    int64_t frame = 0;
    uint8_t length = 0;
    std::array<uint8_t, 3> bytes{};
};

struct TempoChange {
    uint64_t tick = 0;
    double seconds = 0.0;
    uint32_t microsecondsPerQuarter = 500000;

    double beatsPerMinute() const { return 60'000'000.0 / microsecondsPerQuarter; }
};

class MidiFile {
public:
    // Larger files are refused rather than read into memory.
    static constexpr size_t kMaximumFileSize = size_t(64) << 20;

    // Both give nullopt and a one-line reason in `error` for a missing, unreadable or
    // malformed file.
    static std::optional<MidiFile> read(const std::string& path, std::string& error);
    static std::optional<MidiFile> parse(std::span<const uint8_t> bytes, std::string& error);

    int format() const { return format_; }
    size_t trackCount() const { return trackCount_; }
    // Ticks per quarter note, or 0 for a file timed in SMPTE frames.
    int ticksPerQuarter() const { return ticksPerQuarter_; }

    // Channel messages of every track merged by time; events of one tick keep the
    // order of their tracks and, within a track, the file's order.
    const std::vector<MidiEvent>& events() const { return events_; }
    // Always starts at tick 0 (120 beats per minute unless the file says otherwise).
    const std::vector<TempoChange>& tempoMap() const { return tempoMap_; }

    double secondsAtTick(uint64_t tick) const;
    double beatsPerMinuteAt(double seconds) const;
    // Quarter notes since the start at a time (at 120 per minute in SMPTE-timed files).
    double beatsAtSeconds(double seconds) const;
    // Time of the latest track end (or event), in seconds.
    double duration() const { return duration_; }

    static int64_t frameAt(double seconds, double sampleRate);
    std::vector<FrameEvent> eventsAtRate(double sampleRate) const;

private:
    MidiFile() = default;

    int format_ = 0;
    size_t trackCount_ = 0;
    int ticksPerQuarter_ = 0;
    double ticksPerSecond_ = 0.0; // SMPTE timing only
    std::vector<MidiEvent> events_;
    std::vector<TempoChange> tempoMap_;
    double duration_ = 0.0;
};

} // namespace host
