// Temporary files the process must not leave behind, even when a signal ends it. Their
// paths are kept where a signal handler reaches them without allocating or locking;
// removeOnSignal() installs handlers for SIGINT, SIGTERM and SIGHUP that unlink them and
// then end the process as the signal would have.
#pragma once

#include <string>

namespace host::TemporaryFiles {

// False when the path cannot be tracked (too long, or too many at once); the caller
// still removes it on its own failure paths.
bool add(const std::string& path);
void remove(const std::string& path);
// Creates a new file from `pathTemplate` (ending in "XXXXXX", replaced as mkstemp does) and
// tracks it before it exists, so no signal can leave it behind; the open descriptor, or -1
// with errno set.
int create(std::string& pathTemplate);
void removeOnSignal();

} // namespace host::TemporaryFiles
