// Builds Standard MIDI File bytes for tests, event by event.
#pragma once

#include <cstdint>
#include <initializer_list>
#include <string>
#include <vector>

namespace host::test {

class MidiTrack {
public:
    // Writes a delta time and then the bytes as given (leave out the status for running status).
    MidiTrack& event(uint32_t delta, std::initializer_list<uint8_t> bytes);
    MidiTrack& tempo(uint32_t delta, uint32_t microsecondsPerQuarter);
    MidiTrack& end(uint32_t delta = 0);
    MidiTrack& raw(std::initializer_list<uint8_t> bytes);

    const std::vector<uint8_t>& bytes() const { return bytes_; }

private:
    void delta_(uint32_t ticks);

    std::vector<uint8_t> bytes_;
};

std::vector<uint8_t> midiFile(uint16_t format, uint16_t division, const std::vector<MidiTrack>& tracks);

// A three-byte message at a time in milliseconds.
struct TimedMessage {
    uint32_t ms;
    std::vector<uint8_t> bytes;
};
// One track at one tick a millisecond (a quarter a second): the messages in time order
// (equal times as given), the end at endMs.
std::vector<uint8_t> timedMidi(std::vector<TimedMessage> events, uint32_t endMs);
void writeFile(const std::string& path, const std::vector<uint8_t>& bytes);

} // namespace host::test
