// The check every render command makes before it loads or renders anything: each output
// must be a file the host may replace, none may be an input (the state saved may update the
// state read), and no two outputs may be the same file.
#pragma once

#include <string>

namespace host {

struct RenderFiles {
    std::string midiPath;
    std::string statePath; // empty: none read
    std::string outPath;
    std::string saveStatePath; // empty: none written
};

// False with a one-line reason naming the option and the file.
bool checkRenderOutputs(const RenderFiles& files, std::string& error);

} // namespace host
