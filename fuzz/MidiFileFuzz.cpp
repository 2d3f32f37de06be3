// MIDI files as sorvik-host reads them: parse, play every event through the tempo map
// and place the render on frames at the highest rate.
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>

#include "host/MidiFile.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::string error;
    const auto file = host::MidiFile::parse(std::span<const uint8_t>(data, size), error);
    if (!file)
        return 0;
    host::MidiFile::EventReader reader(*file);
    size_t events = 0;
    for (host::MidiEvent event; reader.next(event); ++events) {
        host::MidiFile::frameAt(event.seconds, 384000.0);
        file->beatsAtSeconds(event.seconds);
    }
    if (events != file->eventCount())
        __builtin_trap();
    host::MidiFile::frameAt(file->duration(), 384000.0);
    file->beatsPerMinuteAt(file->duration());
    return 0;
}
