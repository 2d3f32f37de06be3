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
void writeFile(const std::string& path, const std::vector<uint8_t>& bytes);

} // namespace host::test
