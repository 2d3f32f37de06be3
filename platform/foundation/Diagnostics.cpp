#include "foundation/Diagnostics.h"

#include <cstdio>
#include <cstdlib>
#include <utility>

namespace fnd {
namespace {

// The source lives in the environment rather than in a variable: an extension may carry a
// copy of this library of its own, and every copy in the process reads the same environment.
constexpr const char* kSourceVariable = "SORVIK_DIAGNOSTIC_SOURCE";

} // namespace

DiagnosticSource::DiagnosticSource(std::string name) : previous_(diagnosticSource()) {
    ::setenv(kSourceVariable, name.c_str(), 1);
}

DiagnosticSource::~DiagnosticSource() {
    if (previous_.empty())
        ::unsetenv(kSourceVariable);
    else
        ::setenv(kSourceVariable, previous_.c_str(), 1);
}

std::string diagnosticSource() {
    const char* source = std::getenv(kSourceVariable);
    return source ? source : "";
}

void warn(const std::string& text) {
    const std::string source = diagnosticSource();
    const std::string line = (source.empty() ? text : source + ": " + text) + "\n";
    std::fwrite(line.data(), 1, line.size(), stderr);
}

} // namespace fnd
