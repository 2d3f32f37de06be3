// Warnings about input that is taken in part (a value clamped, a member of the wrong kind
// passed over), each on one line of standard error. While a DiagnosticSource is alive on a
// thread, that thread's warnings name it ("state file 'a.json': ..."), so a message from
// deep inside a reader still says which file it is about.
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

// The name of the innermost live source on this thread, or empty.
const std::string& diagnosticSource();

// Writes "<source>: <text>" (or the text alone without a source) and a line end to
// standard error.
void warn(const std::string& text);

} // namespace fnd
