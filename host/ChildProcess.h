// Runs a piece of work in a child process of its own, as a host that loads several
// extensions does for each one: an extension links the shared code in the sanitizer build,
// whose per-process objects (the registered descriptor, the main bundle, the main run loop,
// the notification centre, user defaults, the document path) then belong to one extension
// per process, as they do on a platform that runs every extension out of process.
#pragma once

#include <functional>
#include <string>

namespace host {

// Flushes the standard streams, forks, runs `body` in the child and exits the child with
// what it returns (through exit(), so exit-time checks such as the leak checker run there).
// Returns the child's exit status, 128 + the signal that ended it, or -1 with `error` set
// when no child could be made.
int runInChildProcess(const std::function<int()>& body, std::string* error = nullptr);

} // namespace host
