// `sorvik-host render-framework vq40core`: renders a MIDI file straight through the
// patchable synthesizer engine (no extension), on its float or its 16-bit path.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "host/MidiFile.h"

namespace host {

struct Vq40FrameworkRenderOptions {
    enum class Path { Float, Int16 };

    std::string midiPath;
    std::string outPath;
    int sampleRate = 44100;
    uint32_t blockSize = 512;
    Path path = Path::Float;
    double tailSeconds = -1.0; // after the last event; negative: until the output falls silent

    // Arguments after "render-framework vq40core"; nullopt and a one-line reason on error.
    static std::optional<Vq40FrameworkRenderOptions> parse(const std::vector<std::string>& arguments,
                                                           std::string& error);
};

// Renders the file's notes and controllers and the tail (by the rule of `render`) into a
// stereo WAV file (32-bit float for the float path, 16-bit for the 16-bit path).
bool renderVq40Framework(const MidiFile& midi, const Vq40FrameworkRenderOptions& options, std::string& error);

// The whole command: parses, reads, renders; returns the process exit status.
int runVq40FrameworkRender(const std::vector<std::string>& arguments);

} // namespace host
