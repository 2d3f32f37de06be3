// `sorvik-host render-framework <Framework> ...`: renders a MIDI file through an engine
// framework library loaded as a program outside the system would load it. Each framework
// is one entry of the table in FrameworkRenderer.cpp naming its library and its renderer.
#pragma once

#include <ostream>
#include <string>
#include <utility>
#include <vector>

namespace host {

struct FrameworkOptions {
    std::string framework;
    std::string midiPath;
    std::string outPath;
    int sampleRate = 48000;
    int blockSize = 512;
    int program = -1;                // -1: leave the framework's first program
    int programBank = -1;            // BANK of --program BANK:N, for the frameworks that take one
    int combinationBank = -1;        // --combination BANK:N: the workstation in combination mode
    int combination = -1;
    std::string frameworksDirectory; // empty: <executable folder>/../frameworks
    std::string factoryBankPath;     // the framework's factory bank; loaded before --program when present
    std::vector<std::pair<int, float>> parameters; // set in order after the engine is resumed
    std::string statePath;     // a saved engine state restored before --program, or empty
    std::string saveStatePath; // where the engine state is written after the render, or empty
    double tailSeconds = -1.0; // after the last event; negative: until the output falls silent
};

// Renders one framework; false with a one-line reason in `error`.
using FrameworkRender = bool (*)(const std::string& libraryPath, const FrameworkOptions& options,
                                 std::string& error);

// Renders through a library exporting VSTPluginMain (instrument with stereo output). The
// factory bank, a VST bank file with an opaque chunk, goes to the instrument first, as a host
// restores a bank, so that --program selects one of its programs.
bool renderVstFramework(const std::string& libraryPath, const FrameworkOptions& options, std::string& error);

// Writes a framework's programs, one line each, as `render-framework --program` takes them;
// false with a one-line reason in `error`.
using FrameworkPrograms = bool (*)(const std::string& libraryPath, const std::string& factoryBankPath,
                                   std::ostream& out, std::string& error);

// The programs of a VST-entry framework after its factory bank: "INDEX<TAB>NAME".
bool listVstPrograms(const std::string& libraryPath, const std::string& factoryBankPath, std::ostream& out,
                     std::string& error);
// <executable folder>/../frameworks, where the build puts the framework libraries.
std::string defaultFrameworksDirectory();

// Writes the lines of the frameworks that can describe themselves (after the extensions).
int listFrameworks(const std::string& frameworksDirectory);

// `arguments` follow the command word; returns the process exit status.
int runFrameworkCommand(const std::vector<std::string>& arguments);

// `sorvik-host programs-framework <Framework> [--frameworks DIR]`: the programs a
// framework keeps; `arguments` follow the command word.
int runFrameworkProgramsCommand(const std::vector<std::string>& arguments);

} // namespace host
