// The loop player's factory loops: nine categories of at least three loops each, drums and
// percussion from the synthesised hits, tonal loops from the tonal voices, vocal loops by
// formant synthesis. Every loop is cut at its generated onsets (one slice per note or hit,
// on a sixteenth grid) and named by the browser's category rule ("brk_1 Dusty 92.rx2").
#pragma once

#include <string>
#include <vector>

#include "LoopWriter.h"

namespace medrin_loops {

struct FactoryLoop {
    std::string file;          // "<code>_<digit> <Name> <bpm>.rx2"
    std::string category;      // the browser's category code ("brk", ...)
    loopwriter::LoopCut cut;   // tempo, metre, bars, format, onsets and PPQ positions
    std::vector<float> audio;  // interleaved frames of the whole loop
};

// Every factory loop, in a fixed order (the programs name them by file).
const std::vector<FactoryLoop>& factoryLoops();
// The loop's file bytes in the loop container.
std::vector<uint8_t> encode(const FactoryLoop& loop);
// Writes every loop into `folder`; false (with a line on standard error) on failure.
bool writeFactoryLoops(const std::string& folder);

} // namespace medrin_loops
