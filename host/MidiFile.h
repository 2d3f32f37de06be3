// Reads a Standard MIDI File (format 0 or 1) and plays back its channel messages in one
// time-ordered stream, timed in seconds through the file's tempo map. The file is checked
// whole when it is read, but its events are decoded only as they are played, so memory
// stays close to the size of the file however many events it holds.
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
    static std::optional<MidiFile> parse(std::vector<uint8_t>&& bytes, std::string& error);

    int format() const { return format_; }
    size_t trackCount() const { return tracks_.size(); }
    // Ticks per quarter note, or 0 for a file timed in SMPTE frames.
    int ticksPerQuarter() const { return ticksPerQuarter_; }
    size_t eventCount() const { return eventCount_; }

    // The channel messages of every track merged by time; events of one tick keep the
    // order of their tracks and, within a track, the file's order. Decodes as it goes,
    // holding one pending event per track.
    class EventReader {
    public:
        explicit EventReader(const MidiFile& file);
        // The next event, or false after the last.
        bool next(MidiEvent& event);

    private:
        struct TrackState {
            size_t position = 0;
            size_t end = 0;
            uint64_t tick = 0;
            uint8_t running = 0;
            MidiEvent pending;
        };
        bool advance_(TrackState& track, uint16_t index);
        bool later_(uint16_t a, uint16_t b) const;

        const MidiFile& file_;
        std::vector<TrackState> tracks_;
        // Tracks with a pending event, as a min-heap on (tick, track).
        std::vector<uint16_t> heap_;
    };

    // Every event at once (for small files; a render reads them through EventReader).
    std::vector<MidiEvent> events() const;
    // Always starts at tick 0 (120 beats per minute unless the file says otherwise).
    const std::vector<TempoChange>& tempoMap() const { return tempoMap_; }

    double secondsAtTick(uint64_t tick) const;
    double beatsPerMinuteAt(double seconds) const;
    // Quarter notes since the start at a time (at 120 per minute in SMPTE-timed files).
    double beatsAtSeconds(double seconds) const;
    // Time of the latest track end (or event), in seconds.
    double duration() const { return duration_; }
    // Time of the latest channel message, in seconds (0 without any).
    double lastEventSeconds() const { return lastEventSeconds_; }

    // The nearest frame, saturated to the range of int64_t (0 for NaN).
    static int64_t frameAt(double seconds, double sampleRate);
    std::vector<FrameEvent> eventsAtRate(double sampleRate) const;

private:
    struct Track {
        size_t offset = 0;
        size_t size = 0;
    };

    MidiFile() = default;

    int format_ = 0;
    int ticksPerQuarter_ = 0;
    double ticksPerSecond_ = 0.0; // SMPTE timing only
    std::vector<uint8_t> bytes_;
    std::vector<Track> tracks_;
    size_t eventCount_ = 0;
    std::vector<TempoChange> tempoMap_;
    double duration_ = 0.0;
    double lastEventSeconds_ = 0.0;
};

} // namespace host
