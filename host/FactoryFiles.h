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
//
// With `digests`, the name of a list in `from` of lines "<MD5 in hex>  <name>", each file is
// checked against its digest instead: a copy in `to` that does not match is replaced from
// `from` with one line on standard error, and a file of `from` that does not match is
// damaged; without an intact copy in either place the install fails naming the file.
bool installFactoryFiles(const std::filesystem::path& from, const std::filesystem::path& to,
                         std::initializer_list<const char*> names, std::string& error,
                         const char* digests = nullptr);

} // namespace host
