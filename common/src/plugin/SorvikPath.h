// Well-known directories and files of the extension for engine code, and whole-file and
// path-string utilities on standard strings.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace SorvikPath {

// The registry's directory or file for a key; empty when it has none.
std::string GetDirectoryForKey(const std::string& key);
std::string GetPathForKey(const std::string& key, const std::string& name);

namespace Utility {

// Anything (file or directory) at the path, following symbolic links.
bool FileExistsAtPath(const std::string& path);
bool FileExistsAtPath(const std::string& path, bool& isDirectory);

std::string Join(const std::string& directory, const std::string& component);
std::string GetLastPathComponent(const std::string& path);
std::string RemoveLastPathComponent(const std::string& path);
std::string GetPathExtension(const std::string& path);
std::string RemovePathExtension(const std::string& path);

// True when `path` lies at or below `directory`, compared component by component after
// resolving "." and ".."; a ".." that climbs above the start of either path refuses.
bool IsSubpathOf(const std::string& directory, const std::string& path);

// Renames `from` to `to` but never replaces what is at `to`, not even an entry made there
// a moment before; false (errno EEXIST) then, and false with the system's errno on any
// other failure.
bool RenameNoReplace(const std::string& from, const std::string& to);

// Copies a file or folder; never replaces an existing destination. The copy is made under
// a temporary name and renamed, so a failed copy leaves nothing at the destination.
bool DuplicateFile(const std::string& source, const std::string& destination);

// Entry names (direct) or relative paths (recursive, "/"-separated), hidden entries
// included, sorted by byte value; empty when the folder cannot be read.
std::vector<std::string> GetDirectoryContents(const std::string& directory);
std::vector<std::string> GetDirectorySubpaths(const std::string& directory);

// The whole regular file; empty when it cannot be read.
std::vector<uint8_t> ReadAll(const std::string& path);
// Writes a temporary file beside the target and renames it over the target, so the
// previous file stays intact when writing fails; false on any failure.
bool WriteAll(const std::string& path, const void* data, size_t size);

} // namespace Utility
} // namespace SorvikPath
