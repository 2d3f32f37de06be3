#include "host/MidiFile.h"

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <iterator>

#include "foundation/Data.h"

namespace host {
namespace {

// Big-endian reader over a byte range that never reads past its end.
class Cursor {
public:
    explicit Cursor(std::span<const uint8_t> bytes) : bytes_(bytes) {}

    size_t position() const { return position_; }
    size_t remaining() const { return bytes_.size() - position_; }
    bool atEnd() const { return position_ >= bytes_.size(); }

    bool u8(uint8_t& out) {
        if (remaining() < 1)
            return false;
        out = bytes_[position_++];
        return true;
    }
    bool peek(uint8_t& out) const {
        if (remaining() < 1)
            return false;
        out = bytes_[position_];
        return true;
    }
    bool u16(uint16_t& out) {
        if (remaining() < 2)
            return false;
        out = uint16_t(bytes_[position_] << 8 | bytes_[position_ + 1]);
        position_ += 2;
        return true;
    }
    bool u32(uint32_t& out) {
        if (remaining() < 4)
            return false;
        out = uint32_t(bytes_[position_]) << 24 | uint32_t(bytes_[position_ + 1]) << 16 |
              uint32_t(bytes_[position_ + 2]) << 8 | uint32_t(bytes_[position_ + 3]);
        position_ += 4;
        return true;
    }
    // A variable-length quantity: at most four bytes of seven bits each.
    bool varLength(uint32_t& out) {
        uint32_t value = 0;
        for (int i = 0; i < 4; ++i) {
            uint8_t b = 0;
            if (!u8(b))
                return false;
            value = value << 7 | (b & 0x7F);
            if (!(b & 0x80)) {
                out = value;
                return true;
            }
        }
        return false;
    }
    bool view(size_t count, std::span<const uint8_t>& out) {
        if (remaining() < count)
            return false;
        out = bytes_.subspan(position_, count);
        position_ += count;
        return true;
    }
    bool skip(size_t count) {
        if (remaining() < count)
            return false;
        position_ += count;
        return true;
    }

private:
    std::span<const uint8_t> bytes_;
    size_t position_ = 0;
};

struct TempoMark {
    uint64_t tick = 0;
    uint32_t microsecondsPerQuarter = 0;
};

struct TrackResult {
    std::vector<MidiEvent> events;
    std::vector<TempoMark> tempos;
    uint64_t endTick = 0;
};

std::string hex(uint8_t b) {
    static const char* digits = "0123456789ABCDEF";
    return std::string("0x") + digits[b >> 4] + digits[b & 15];
}

// Parses one MTrk body. Running status is kept across meta and SysEx events, which
// some writers rely on; it changes nothing for files that follow the standard.
bool parseTrack(std::span<const uint8_t> body, uint16_t track, TrackResult& result, std::string& error) {
    const std::string where = "MIDI track " + std::to_string(track + 1) + ": ";
    Cursor c(body);
    uint64_t tick = 0;
    uint8_t running = 0;
    while (!c.atEnd()) {
        const size_t start = c.position();
        uint32_t delta = 0;
        if (!c.varLength(delta)) {
            error = where + "bad or truncated delta time at byte " + std::to_string(start);
            return false;
        }
        tick += delta;
        uint8_t status = 0;
        if (!c.peek(status)) {
            error = where + "event truncated at byte " + std::to_string(start);
            return false;
        }
        if (status & 0x80) {
            c.skip(1);
        } else if (running) {
            status = running;
        } else {
            error = where + "data byte without a status at byte " + std::to_string(c.position());
            return false;
        }

        if (status < 0xF0) {
            running = status;
            MidiEvent event;
            event.tick = tick;
            event.track = track;
            event.bytes[0] = status;
            const uint8_t high = status & 0xF0;
            const int dataBytes = (high == 0xC0 || high == 0xD0) ? 1 : 2;
            for (int i = 0; i < dataBytes; ++i) {
                uint8_t b = 0;
                if (!c.u8(b)) {
                    error = where + "event truncated at byte " + std::to_string(start);
                    return false;
                }
                if (b & 0x80) {
                    error = where + "status byte " + hex(b) + " inside a message at byte " +
                            std::to_string(c.position() - 1);
                    return false;
                }
                event.bytes[size_t(i + 1)] = b;
            }
            event.length = uint8_t(dataBytes + 1);
            result.events.push_back(event);
        } else if (status == 0xF0 || status == 0xF7) {
            // SysEx and escaped bytes are not played; skip them by their stated length.
            uint32_t length = 0;
            if (!c.varLength(length) || !c.skip(length)) {
                error = where + "SysEx event truncated at byte " + std::to_string(start);
                return false;
            }
        } else if (status == 0xFF) {
            uint8_t type = 0;
            uint32_t length = 0;
            std::span<const uint8_t> data;
            if (!c.u8(type) || !c.varLength(length) || !c.view(length, data)) {
                error = where + "meta event truncated at byte " + std::to_string(start);
                return false;
            }
            if (type == 0x51 && data.size() >= 3) {
                const uint32_t us = uint32_t(data[0]) << 16 | uint32_t(data[1]) << 8 | data[2];
                if (us > 0) // a tempo of zero would stop time; ignore it
                    result.tempos.push_back({tick, us});
            } else if (type == 0x2F) {
                break; // end of track; anything after it is not part of the track
            }
        } else {
            error = where + "unexpected status byte " + hex(status) + " at byte " + std::to_string(start);
            return false;
        }
    }
    result.endTick = tick;
    return true;
}

} // namespace

std::optional<MidiFile> MidiFile::read(const std::string& path, std::string& error) {
    namespace fs = std::filesystem;
    std::error_code ec;
    const auto status = fs::status(path, ec);
    if (ec || !fs::exists(status)) {
        error = "cannot read MIDI file '" + path + "': no such file";
        return std::nullopt;
    }
    if (!fs::is_regular_file(status)) {
        error = "cannot read MIDI file '" + path + "': not a regular file";
        return std::nullopt;
    }
    const auto size = fs::file_size(path, ec);
    if (ec) {
        error = "cannot read MIDI file '" + path + "': " + ec.message();
        return std::nullopt;
    }
    if (size > kMaximumFileSize) {
        error = "MIDI file '" + path + "' is too large (" + std::to_string(size) + " bytes)";
        return std::nullopt;
    }
    const auto data = fnd::Data::fromFile(path);
    if (!data) {
        error = "cannot read MIDI file '" + path + "': read failed";
        return std::nullopt;
    }
    std::string reason;
    auto file = parse(data->bytes(), reason);
    if (!file)
        error = "bad MIDI file '" + path + "': " + reason;
    return file;
}

std::optional<MidiFile> MidiFile::parse(std::span<const uint8_t> bytes, std::string& error) {
    Cursor c(bytes);
    uint32_t id = 0, headerLength = 0;
    if (!c.u32(id) || id != 0x4D546864) { // "MThd"
        error = "not a Standard MIDI File (no MThd header)";
        return std::nullopt;
    }
    uint16_t format = 0, declaredTracks = 0, division = 0;
    if (!c.u32(headerLength) || headerLength < 6 || !c.u16(format) || !c.u16(declaredTracks) ||
        !c.u16(division) || !c.skip(headerLength - 6)) {
        error = "MIDI file header is truncated";
        return std::nullopt;
    }
    if (format > 1) {
        error = "MIDI file format " + std::to_string(format) + " is not supported (only 0 and 1)";
        return std::nullopt;
    }

    MidiFile file;
    file.format_ = format;
    if (division & 0x8000) {
        const int framesPerSecond = -int(int8_t(division >> 8));
        const int ticksPerFrame = division & 0xFF;
        if (framesPerSecond != 24 && framesPerSecond != 25 && framesPerSecond != 29 &&
            framesPerSecond != 30) {
            error = "MIDI file has an invalid SMPTE rate of " + std::to_string(framesPerSecond);
            return std::nullopt;
        }
        if (ticksPerFrame == 0) {
            error = "MIDI file has 0 ticks per frame";
            return std::nullopt;
        }
        const double fps = framesPerSecond == 29 ? 30000.0 / 1001.0 : double(framesPerSecond);
        file.ticksPerSecond_ = fps * ticksPerFrame;
    } else {
        if (division == 0) {
            error = "MIDI file has 0 ticks per quarter note";
            return std::nullopt;
        }
        file.ticksPerQuarter_ = division;
    }

    std::vector<TempoMark> tempos;
    uint64_t endTick = 0;
    uint16_t track = 0;
    while (track < declaredTracks) {
        uint32_t chunk = 0, length = 0;
        if (!c.u32(chunk) || !c.u32(length))
            break;
        std::span<const uint8_t> body;
        if (!c.view(length, body)) {
            if (chunk == 0x4D54726B) // "MTrk"
                error = "MIDI track " + std::to_string(track + 1) + " is truncated (" +
                        std::to_string(length) + " bytes stated, " + std::to_string(c.remaining()) +
                        " present)";
            else
                error = "MIDI file is truncated";
            return std::nullopt;
        }
        if (chunk != 0x4D54726B)
            continue; // unknown chunks are skipped, as the standard asks
        TrackResult result;
        if (!parseTrack(body, track, result, error))
            return std::nullopt;
        file.events_.insert(file.events_.end(), result.events.begin(), result.events.end());
        tempos.insert(tempos.end(), result.tempos.begin(), result.tempos.end());
        endTick = std::max(endTick, result.endTick);
        ++track;
    }
    if (track < declaredTracks) {
        error = "MIDI file declares " + std::to_string(declaredTracks) + " tracks but holds " +
                std::to_string(track);
        return std::nullopt;
    }
    file.trackCount_ = track;

    // Tempo map: tempo events of any track, by tick; of several at one tick the last wins.
    std::stable_sort(tempos.begin(), tempos.end(),
                     [](const TempoMark& a, const TempoMark& b) { return a.tick < b.tick; });
    file.tempoMap_.push_back(TempoChange{});
    for (const auto& mark : tempos) {
        if (file.ticksPerQuarter_ == 0)
            break; // SMPTE timing ignores tempo events
        auto& last = file.tempoMap_.back();
        if (mark.tick == last.tick) {
            last.microsecondsPerQuarter = mark.microsecondsPerQuarter;
            continue;
        }
        TempoChange change;
        change.tick = mark.tick;
        change.seconds = last.seconds + double(mark.tick - last.tick) * last.microsecondsPerQuarter /
                                            (1e6 * file.ticksPerQuarter_);
        change.microsecondsPerQuarter = mark.microsecondsPerQuarter;
        file.tempoMap_.push_back(change);
    }

    std::stable_sort(file.events_.begin(), file.events_.end(), [](const MidiEvent& a, const MidiEvent& b) {
        return a.tick != b.tick ? a.tick < b.tick : a.track < b.track;
    });
    for (auto& event : file.events_)
        event.seconds = file.secondsAtTick(event.tick);
    file.duration_ = file.secondsAtTick(endTick);
    return file;
}

double MidiFile::secondsAtTick(uint64_t tick) const {
    if (ticksPerQuarter_ == 0)
        return ticksPerSecond_ > 0 ? double(tick) / ticksPerSecond_ : 0.0;
    auto it = std::upper_bound(tempoMap_.begin(), tempoMap_.end(), tick,
                               [](uint64_t t, const TempoChange& change) { return t < change.tick; });
    const TempoChange change = it == tempoMap_.begin() ? TempoChange{} : *std::prev(it);
    return change.seconds +
           double(tick - change.tick) * change.microsecondsPerQuarter / (1e6 * ticksPerQuarter_);
}

double MidiFile::beatsPerMinuteAt(double seconds) const {
    auto it = std::upper_bound(tempoMap_.begin(), tempoMap_.end(), seconds,
                               [](double s, const TempoChange& change) { return s < change.seconds; });
    return it == tempoMap_.begin() ? TempoChange{}.beatsPerMinute() : std::prev(it)->beatsPerMinute();
}

double MidiFile::beatsAtSeconds(double seconds) const {
    if (ticksPerQuarter_ == 0)
        return seconds * TempoChange{}.beatsPerMinute() / 60.0;
    auto it = std::upper_bound(tempoMap_.begin(), tempoMap_.end(), seconds,
                               [](double s, const TempoChange& change) { return s < change.seconds; });
    const TempoChange change = it == tempoMap_.begin() ? TempoChange{} : *std::prev(it);
    return double(change.tick) / ticksPerQuarter_ +
           (seconds - change.seconds) * 1e6 / change.microsecondsPerQuarter;
}

int64_t MidiFile::frameAt(double seconds, double sampleRate) {
    return int64_t(std::llround(seconds * sampleRate));
}

std::vector<FrameEvent> MidiFile::eventsAtRate(double sampleRate) const {
    std::vector<FrameEvent> out;
    out.reserve(events_.size());
    for (const auto& event : events_)
        out.push_back({frameAt(event.seconds, sampleRate), event.length, event.bytes});
    return out;
}

} // namespace host
