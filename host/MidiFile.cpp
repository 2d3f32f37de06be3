#include "host/MidiFile.h"

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <limits>


namespace host {
namespace {

// Big-endian reader over a byte range that never reads past its end.
class Cursor {
public:
    explicit Cursor(std::span<const uint8_t> bytes, size_t position = 0) : bytes_(bytes), position_(position) {}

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

std::string hex(uint8_t b) {
    static const char* digits = "0123456789ABCDEF";
    return std::string("0x") + digits[b >> 4] + digits[b & 15];
}

enum class Step { Event, End, Error };

// Decodes one MTrk body from the cursor up to its next channel message, passing over
// SysEx and meta events (tempo changes go to `tempos` when it is given). Ends at the
// end-of-track event or the end of the body. Running status is kept across meta and
// SysEx events, which some writers rely on; it changes nothing for files that follow
// the standard. `error` is written only when it is given.
Step nextEvent(Cursor& c, uint64_t& tick, uint8_t& running, uint16_t track, MidiEvent& event,
               std::vector<TempoMark>* tempos, std::string* error) {
    auto fail = [&](const std::string& what) {
        if (error)
            *error = "MIDI track " + std::to_string(track + 1) + ": " + what;
        return Step::Error;
    };
    while (!c.atEnd()) {
        const size_t start = c.position();
        uint32_t delta = 0;
        if (!c.varLength(delta))
            return fail("bad or truncated delta time at byte " + std::to_string(start));
        tick += delta;
        uint8_t status = 0;
        if (!c.peek(status))
            return fail("event truncated at byte " + std::to_string(start));
        if (status & 0x80) {
            c.skip(1);
        } else if (running) {
            status = running;
        } else {
            return fail("data byte without a status at byte " + std::to_string(c.position()));
        }

        if (status < 0xF0) {
            running = status;
            event.tick = tick;
            event.track = track;
            event.bytes = {status, 0, 0};
            const uint8_t high = status & 0xF0;
            const int dataBytes = (high == 0xC0 || high == 0xD0) ? 1 : 2;
            for (int i = 0; i < dataBytes; ++i) {
                uint8_t b = 0;
                if (!c.u8(b))
                    return fail("event truncated at byte " + std::to_string(start));
                if (b & 0x80)
                    return fail("status byte " + hex(b) + " inside a message at byte " +
                                std::to_string(c.position() - 1));
                event.bytes[size_t(i + 1)] = b;
            }
            event.length = uint8_t(dataBytes + 1);
            return Step::Event;
        }
        if (status == 0xF0 || status == 0xF7) {
            // SysEx and escaped bytes are not played; skip them by their stated length.
            uint32_t length = 0;
            if (!c.varLength(length) || !c.skip(length))
                return fail("SysEx event truncated at byte " + std::to_string(start));
        } else if (status == 0xFF) {
            uint8_t type = 0;
            uint32_t length = 0;
            std::span<const uint8_t> data;
            if (!c.u8(type) || !c.varLength(length) || !c.view(length, data))
                return fail("meta event truncated at byte " + std::to_string(start));
            if (type == 0x51 && data.size() >= 3) {
                const uint32_t us = uint32_t(data[0]) << 16 | uint32_t(data[1]) << 8 | data[2];
                if (us > 0 && tempos) // a tempo of zero would stop time; ignore it
                    tempos->push_back({tick, us});
            } else if (type == 0x2F) {
                return Step::End; // anything after it is not part of the track
            }
        } else {
            return fail("unexpected status byte " + hex(status) + " at byte " + std::to_string(start));
        }
    }
    return Step::End;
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
    std::vector<uint8_t> bytes(size);
    std::ifstream in(path, std::ios::binary);
    if (!in || !in.read(reinterpret_cast<char*>(bytes.data()), std::streamsize(size))) {
        error = "cannot read MIDI file '" + path + "': read failed";
        return std::nullopt;
    }
    std::string reason;
    auto file = parse(std::move(bytes), reason);
    if (!file)
        error = "bad MIDI file '" + path + "': " + reason;
    return file;
}

std::optional<MidiFile> MidiFile::parse(std::span<const uint8_t> bytes, std::string& error) {
    return parse(std::vector<uint8_t>(bytes.begin(), bytes.end()), error);
}

std::optional<MidiFile> MidiFile::parse(std::vector<uint8_t>&& bytes, std::string& error) {
    MidiFile file;
    file.bytes_ = std::move(bytes);
    Cursor c(file.bytes_);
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

    // Every track is decoded once here, so that a render never meets a malformed event;
    // only its place in the file is kept.
    std::vector<TempoMark> tempos;
    uint64_t endTick = 0, lastEventTick = 0;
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
        Cursor t(body);
        uint64_t tick = 0;
        uint8_t running = 0;
        MidiEvent event;
        for (;;) {
            const Step step = nextEvent(t, tick, running, track, event, &tempos, &error);
            if (step == Step::Error)
                return std::nullopt;
            if (step == Step::End)
                break;
            ++file.eventCount_;
            lastEventTick = std::max(lastEventTick, tick);
        }
        endTick = std::max(endTick, tick);
        file.tracks_.push_back({size_t(body.data() - file.bytes_.data()), body.size()});
        ++track;
    }
    if (track < declaredTracks) {
        error = "MIDI file declares " + std::to_string(declaredTracks) + " tracks but holds " +
                std::to_string(track);
        return std::nullopt;
    }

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

    file.duration_ = file.secondsAtTick(endTick);
    file.lastEventSeconds_ = file.eventCount_ > 0 ? file.secondsAtTick(lastEventTick) : 0.0;
    return file;
}

MidiFile::EventReader::EventReader(const MidiFile& file) : file_(file) {
    tracks_.resize(file.tracks_.size());
    for (size_t i = 0; i < tracks_.size(); ++i) {
        tracks_[i].position = file.tracks_[i].offset;
        tracks_[i].end = file.tracks_[i].offset + file.tracks_[i].size;
        if (advance_(tracks_[i], uint16_t(i)))
            heap_.push_back(uint16_t(i));
    }
    std::make_heap(heap_.begin(), heap_.end(), [this](uint16_t a, uint16_t b) { return later_(a, b); });
}

bool MidiFile::EventReader::later_(uint16_t a, uint16_t b) const {
    const uint64_t ta = tracks_[a].pending.tick, tb = tracks_[b].pending.tick;
    return ta != tb ? ta > tb : a > b;
}

bool MidiFile::EventReader::advance_(TrackState& track, uint16_t index) {
    Cursor c(std::span<const uint8_t>(file_.bytes_.data(), track.end), track.position);
    const Step step = nextEvent(c, track.tick, track.running, index, track.pending, nullptr, nullptr);
    track.position = c.position();
    return step == Step::Event;
}

bool MidiFile::EventReader::next(MidiEvent& event) {
    if (heap_.empty())
        return false;
    auto later = [this](uint16_t a, uint16_t b) { return later_(a, b); };
    std::pop_heap(heap_.begin(), heap_.end(), later);
    const uint16_t index = heap_.back();
    event = tracks_[index].pending;
    event.seconds = file_.secondsAtTick(event.tick);
    if (advance_(tracks_[index], index))
        std::push_heap(heap_.begin(), heap_.end(), later);
    else
        heap_.pop_back();
    return true;
}

std::vector<MidiEvent> MidiFile::events() const {
    std::vector<MidiEvent> out;
    out.reserve(eventCount_);
    EventReader reader(*this);
    for (MidiEvent event; reader.next(event);)
        out.push_back(event);
    return out;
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
    // Saturates instead of wrapping: 2^63 is the first double beyond int64_t.
    constexpr double kLimit = 9223372036854775808.0;
    const double frames = std::round(seconds * sampleRate);
    if (std::isnan(frames))
        return 0;
    if (frames >= kLimit)
        return std::numeric_limits<int64_t>::max();
    if (frames <= -kLimit)
        return std::numeric_limits<int64_t>::min();
    return int64_t(frames);
}

std::vector<FrameEvent> MidiFile::eventsAtRate(double sampleRate) const {
    std::vector<FrameEvent> out;
    out.reserve(eventCount_);
    EventReader reader(*this);
    for (MidiEvent event; reader.next(event);)
        out.push_back({frameAt(event.seconds, sampleRate), event.length, event.bytes});
    return out;
}

} // namespace host
