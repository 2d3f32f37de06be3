// `sorvik-host render-framework ZoltryPlugin` and its lines in `sorvik-host list`: the
// workstation framework is a processor behind the runtime's interface, created through
// the library's C entry points at the host rate.
#pragma once

#include <ostream>
#include <string>

#include "host/FrameworkRenderer.h"

namespace host {

bool renderZoltryFramework(const std::string& libraryPath, const FrameworkOptions& options, std::string& error);

// The framework and its parameters, as `list` shows them; false with a reason when the
// library cannot be loaded.
bool listZoltryFramework(const std::string& libraryPath, std::ostream& out, std::string& error);

// Every slot's programs as "BANK:INDEX<TAB>NAME" lines, the values `--program` takes;
// false with a reason when the library cannot be loaded or has no factory data.
bool listZoltryPrograms(const std::string& libraryPath, std::ostream& out, std::string& error);

} // namespace host
