// Shared by the fuzz targets: a scratch folder for parsers that read files, made once
// per process, and a way to hand a parser the input as a file there.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace fuzz {

// A folder under the system's temporary directory, removed when the process ends.
const std::string& scratchFolder();

// Writes the input to `name` in the scratch folder and returns its path.
std::string writeScratchFile(const std::string& name, const uint8_t* data, size_t size);

// Takes the next part of the input, a 16-bit little-endian length and that many bytes (fewer
// at the end; all that is left when fewer than two bytes remain), writes it to `name` in the
// scratch folder and returns its path.
std::string writeScratchPart(const uint8_t*& data, size_t& size, const std::string& name);

// Patches `image` with the input from `at` on: a 32-bit offset (modulo the image size), a
// length byte and that many bytes (fewer at the end, and none past the image), repeated.
void applyPatches(std::vector<uint8_t>& image, const uint8_t* data, size_t size, size_t at);

} // namespace fuzz
