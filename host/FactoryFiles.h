// Installing a framework's factory data: the files built beside its library go into the
// folder where the framework reads them (the shared container), as the sibling app of a
// real installation puts them there, before the framework is first created.
#pragma once

#include <filesystem>
#include <initializer_list>
#include <string>

namespace host {

// Copies each named file of `from` into `to` unless `to` already holds the same bytes, so
// a missing or damaged copy is restored from the build. A copy is written under a name of
// this process's own and renamed into place, so a reader never sees part of one. A file
// missing from `from` is taken as installed when `to` holds one; false with a one-line
// reason naming the file otherwise, or when a copy cannot be made.
bool installFactoryFiles(const std::filesystem::path& from, const std::filesystem::path& to,
                         std::initializer_list<const char*> names, std::string& error);

} // namespace host
