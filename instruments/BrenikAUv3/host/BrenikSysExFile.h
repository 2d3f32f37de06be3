// SysEx dump files: which kinds of message a file holds, and its import in kind order
// (wave sequences before patches, patches before performances), read up to 262,144 bytes.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "BrenikLibrarySink.h"
#include "BrenikSysEx.h"

namespace velmar::brenik {

constexpr size_t kSysExFileLimit = 262'144;

// Appends the kind of every message of the file, in file order; false only when the file
// cannot be read (also true for a file that holds no dump).
bool CheckSyx(const std::string& path, std::vector<kBrenikSysExType>& types);

// Imports the messages of `data` when the buffer's kind is `type` (or any dump for
// kBrenikSysExNone): sorted by kind, offset and size, each goes to the importer with its
// own kind and the target bank `a` and number `b`, and what was stored is committed once.
// With `dryRun` only the kind is checked. False when the kind is refused or a message
// fails (those before it stay imported; the failure has been reported).
bool ImportSyxBuffer(const uint8_t* data, size_t size, int type, int a, int b, bool dryRun,
                     BrenikLibrarySink& sink);

// The file's first 262,144 bytes through ImportSyxBuffer with no target.
bool ImportSyx(const std::string& path, int type, BrenikLibrarySink& sink);

} // namespace velmar::brenik
