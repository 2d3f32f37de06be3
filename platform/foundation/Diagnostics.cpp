#include "foundation/Diagnostics.h"

#include <cstdio>
#include <utility>

namespace fnd {
namespace {

thread_local std::string tCurrentSource;

} // namespace

DiagnosticSource::DiagnosticSource(std::string name) : previous_(std::exchange(tCurrentSource, std::move(name))) {}

DiagnosticSource::~DiagnosticSource() {
    tCurrentSource = std::move(previous_);
}

const std::string& diagnosticSource() {
    return tCurrentSource;
}

void warn(const std::string& text) {
    const std::string line = (tCurrentSource.empty() ? text : tCurrentSource + ": " + text) + "\n";
    std::fwrite(line.data(), 1, line.size(), stderr);
}

} // namespace fnd
