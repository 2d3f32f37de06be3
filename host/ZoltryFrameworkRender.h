// `sorvik-host render-framework ZoltryPlugin` and its lines in `sorvik-host list`: the
// workstation framework is a processor behind the runtime's interface, created through
// the library's C entry points at the host rate.
#pragma once

#include <ostream>
#include <string>

#include "host/FrameworkRenderer.h"

namespace host {

// Before the processor is made, the factory data built beside the library ("data") goes
// into the engine's folder of the shared container where that lacks it or holds a damaged
// copy. A render that could only be silence (no factory data, no note of the file reaching
// a part of the performance) fails before anything is written.
bool renderZoltryFramework(const std::string& libraryPath, const FrameworkOptions& options, std::string& error);

// `sorvik-host demo`'s part for the workstation: a program, a combination and a drum kit
// of its factory set played from `midiPath` into `folder` ("ZoltryPlugin-program.wav" and
// its siblings), as render-framework plays them. Returns the exit status; 0 without
// printing when the framework is not built.
int demoZoltryFramework(const std::string& frameworksDirectory, const std::string& midiPath,
                        const std::string& folder);

// The framework and its parameters, as `list` shows them; false with a reason when the
// library cannot be loaded.
bool listZoltryFramework(const std::string& libraryPath, std::ostream& out, std::string& error);

// The factory programs as "BANK:INDEX<TAB>NAME" lines, the values `--program` takes (each
// sound once: no user or library bank, no repeat of a name listed before);
// false with a reason when the library cannot be loaded or has no factory data (installed
// first, as for a render).
bool listZoltryPrograms(const std::string& libraryPath, std::ostream& out, std::string& error);

// The factory combinations as "BANK:N<TAB>NAME" lines, the values `--combination` takes,
// each name once; false with a reason as for the programs.
bool listZoltryCombinations(const std::string& libraryPath, std::ostream& out, std::string& error);

} // namespace host
