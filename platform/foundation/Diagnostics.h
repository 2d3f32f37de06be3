// Warnings about input that is taken in part (a value clamped, a member of the wrong kind
// passed over), each on one line of standard error. While a DiagnosticSource is alive,
// warnings name it ("state file 'a.json': ..."), so a message from deep inside a reader, in
// the host or in an extension, still says which file it is about. Sources are made on the
// main thread, where such input is read.
#pragma once

#include <string>

namespace fnd {

class DiagnosticSource {
public:
    explicit DiagnosticSource(std::string name);
    ~DiagnosticSource();
    DiagnosticSource(const DiagnosticSource&) = delete;
    DiagnosticSource& operator=(const DiagnosticSource&) = delete;

private:
    std::string previous_;
};

// The name of the innermost live source, or empty.
std::string diagnosticSource();

// Writes "<source>: <text>" (or the text alone without a source) and a line end to
// standard error.
void warn(const std::string& text);

} // namespace fnd
