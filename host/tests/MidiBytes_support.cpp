/*
 * Appends MIDI events to a growing byte vector and wraps finished tracks in header and track
 * chunks. The tempo and end writers go through event, which puts a variable-length delta time
 * first, while raw adds bytes with none. midiFile copies the tracks' bytes out, so a track has to
 * be complete before it is passed.
 */
#include "MidiBytes.h"

#include <algorithm>
#include <fstream>

namespace host::test {

// Collects 7-bit groups from the lowest up, then writes them in reverse so the highest comes
// first; all but the last written byte carry 0x80. 480 gives 0x60 and then 0x83, written as 83 60.
// A 32-bit value needs at most five groups, hence the array size.
void MidiTrack::delta_(uint32_t ticks) {
    uint8_t bytes[5];
    int n = 0;
    bytes[n++] = ticks & 0x7F;
    while (ticks >>= 7)
        bytes[n++] = uint8_t(0x80 | (ticks & 0x7F));
    while (n)
        bytes_.push_back(bytes[--n]);
}

MidiTrack& MidiTrack::event(uint32_t delta, std::initializer_list<uint8_t> bytes) {
    delta_(delta);
    bytes_.insert(bytes_.end(), bytes);
    return *this;
}

MidiTrack& MidiTrack::tempo(uint32_t delta, uint32_t us) {
    return event(delta, {0xFF, 0x51, 3, uint8_t(us >> 16), uint8_t(us >> 8), uint8_t(us)});
}

MidiTrack& MidiTrack::end(uint32_t delta) {
    return event(delta, {0xFF, 0x2F, 0});
}

MidiTrack& MidiTrack::raw(std::initializer_list<uint8_t> bytes) {
    bytes_.insert(bytes_.end(), bytes);
    return *this;
}

// A message needs at least three bytes, and endMs must not lie before the last message, because
// the unsigned difference would wrap.
std::vector<uint8_t> timedMidi(std::vector<TimedMessage> events, uint32_t endMs) {
    std::stable_sort(events.begin(), events.end(),
                     [](const TimedMessage& a, const TimedMessage& b) { return a.ms < b.ms; });
    MidiTrack track;
    track.tempo(0, 1000000);
    uint32_t now = 0;
    for (const TimedMessage& e : events) {
        track.event(e.ms - now, {e.bytes[0], e.bytes[1], e.bytes[2]});
        now = e.ms;
    }
    track.end(endMs - now);
    return midiFile(0, 1000, {track});
}

std::vector<uint8_t> midiFile(uint16_t format, uint16_t division, const std::vector<MidiTrack>& tracks) {
    std::vector<uint8_t> file = {'M', 'T', 'h', 'd', 0, 0, 0, 6};
    auto u16 = [&](uint16_t v) {
        file.push_back(uint8_t(v >> 8));
        file.push_back(uint8_t(v));
    };
    u16(format);
    u16(uint16_t(tracks.size()));
    u16(division);
    for (const auto& track : tracks) {
        file.insert(file.end(), {'M', 'T', 'r', 'k'});
        const uint32_t length = uint32_t(track.bytes().size());
        for (int shift = 24; shift >= 0; shift -= 8)
            file.push_back(uint8_t(length >> shift));
        file.insert(file.end(), track.bytes().begin(), track.bytes().end());
    }
    return file;
}

void writeFile(const std::string& path, const std::vector<uint8_t>& bytes) {
    std::ofstream out(path, std::ios::binary);
    out.write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
}

} // namespace host::test
