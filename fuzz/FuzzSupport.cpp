#include "FuzzSupport.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>

#include <unistd.h>

namespace fuzz {
namespace {

struct Scratch {
    Scratch() {
        std::string pattern = (std::filesystem::temp_directory_path() / "sorvik-fuzz-XXXXXX").string();
        if (::mkdtemp(pattern.data()))
            path = pattern;
    }
    ~Scratch() {
        std::error_code ec;
        if (!path.empty())
            std::filesystem::remove_all(path, ec);
    }
    std::string path;
};

} // namespace

const std::string& scratchFolder() {
    static Scratch scratch;
    return scratch.path;
}

std::string writeScratchFile(const std::string& name, const uint8_t* data, size_t size) {
    const std::string path = scratchFolder() + "/" + name;
    std::filesystem::create_directories(std::filesystem::path(path).parent_path());
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(data), std::streamsize(size));
    return path;
}

std::string writeScratchPart(const uint8_t*& data, size_t& size, const std::string& name) {
    size_t length = size;
    if (size >= 2) {
        length = std::min<size_t>(size - 2, size_t(data[0]) | size_t(data[1]) << 8);
        data += 2;
        size -= 2;
    }
    const std::string path = writeScratchFile(name, data, length);
    data += length;
    size -= length;
    return path;
}

void applyPatches(std::vector<uint8_t>& image, const uint8_t* data, size_t size, size_t at) {
    if (image.empty())
        return;
    while (at + 5 <= size) {
        uint32_t offset;
        std::memcpy(&offset, data + at, 4);
        size_t length = data[at + 4];
        at += 5;
        length = std::min(length, size - at);
        offset %= uint32_t(image.size());
        length = std::min(length, image.size() - offset);
        std::memcpy(image.data() + offset, data + at, length);
        at += length;
    }
}

} // namespace fuzz
