#include "host/FactoryFiles.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <fstream>
#include <iostream>
#include <map>
#include <vector>

#include <sys/stat.h>
#include <unistd.h>

#include "foundation/MD5.h"
#include "foundation/RegularFile.h"
#include "host/TemporaryFiles.h"

namespace host {
namespace {

namespace fs = std::filesystem;

// Factory files are large sample sets, never larger than this.
constexpr std::uintmax_t kLargestFactoryFile = std::uintmax_t(1) << 30;

bool isRegularFile(const fs::path& path) {
    std::error_code ec;
    return fs::is_regular_file(path, ec); // follows links: a link to a file counts
}

// Whether two regular files of equal size hold the same bytes.
bool sameBytes(const fs::path& a, const fs::path& b) {
    std::ifstream x(a, std::ios::binary), y(b, std::ios::binary);
    std::vector<char> bx(1 << 16), by(1 << 16);
    while (x && y) {
        x.read(bx.data(), std::streamsize(bx.size()));
        y.read(by.data(), std::streamsize(by.size()));
        if (x.gcount() != y.gcount() || !std::equal(bx.begin(), bx.begin() + x.gcount(), by.begin()))
            return false;
    }
    return x.eof() && y.eof();
}

// The MD5 of a regular file in hex, or empty when it is no regular file, is larger than a
// factory file can be or cannot be read whole.
std::string digestOf(const fs::path& path) {
    return fnd::md5HexOfFile(path.string(), kLargestFactoryFile);
}

bool copyInto(const fs::path& source, const fs::path& target, std::string& error) {
    std::error_code ec;
    fs::create_directories(target.parent_path(), ec);
    // A folder in the file's place cannot be renamed over; whatever else stands there
    // (a link, a FIFO, a damaged file) is replaced by the rename.
    if (fs::is_directory(fs::symlink_status(target, ec)))
        fs::remove_all(target, ec);
    std::string part = (target.parent_path() / ("." + target.filename().string() + ".XXXXXX")).string();
    const int fd = TemporaryFiles::create(part);
    if (fd < 0) {
        error = "cannot install the factory data file '" + target.string() + "': " + std::strerror(errno);
        return false;
    }
    // Readable by all, as an installed file is (the temporary file starts private).
    ::fchmod(fd, 0644);
    ::close(fd);
    bool copied = false;
    {
        std::ifstream in(source, std::ios::binary);
        std::ofstream out(part, std::ios::binary | std::ios::trunc);
        out << in.rdbuf();
        out.flush();
        copied = in && out && !in.bad();
    }
    if (copied) {
        fs::rename(part, target, ec);
        copied = !ec;
    }
    if (!copied) {
        fs::remove(part, ec);
        error = "cannot install the factory data file '" + target.string() + "'";
    }
    TemporaryFiles::remove(part);
    return copied;
}

// Installs against the digests of the list: see the header.
bool installCheckedFactoryFiles(const fs::path& from, const fs::path& to,
                                std::initializer_list<const char*> names, const fs::path& list,
                                std::string& error) {
    std::map<std::string, std::string> digests;
    if (!fnd::readDigestList(list.string(), digests, error))
        return false;
    for (const char* name : names) {
        const fs::path source = from / name, target = to / name;
        const auto expected = digests.find(name);
        if (expected == digests.end()) {
            error = "the factory digest list '" + list.string() + "' has no digest for '" + name + "'";
            return false;
        }
        if (digestOf(target) == expected->second)
            continue;
        std::error_code ec;
        if (digestOf(source) != expected->second) {
            error = "the factory data file '" + source.string() + "' " +
                    (fs::exists(fs::symlink_status(source, ec))
                         ? "is damaged (its bytes do not match its digest in '" + list.string() + "')"
                         : std::string("is missing")) +
                    ", and '" + target.string() + "' holds no intact copy";
            return false;
        }
        const bool present = fs::exists(fs::symlink_status(target, ec));
        if (!copyInto(source, target, error))
            return false;
        if (present)
            std::cerr << "sorvik-host: the factory data file '" << target.string()
                      << "' was damaged; it is restored from '" << source.string() << "'\n";
    }
    return true;
}

} // namespace

bool installFactoryFiles(const fs::path& from, const fs::path& to, std::initializer_list<const char*> names,
                         std::string& error, const char* digests) {
    std::error_code listError;
    if (digests && fs::exists(fs::symlink_status(from / digests, listError)))
        return installCheckedFactoryFiles(from, to, names, from / digests, error);
    for (const char* name : names) {
        const fs::path source = from / name, target = to / name;
        std::error_code ec;
        if (!fs::exists(source, ec)) {
            if (isRegularFile(target))
                continue;
            error = "the factory data file '" + source.string() + "' is missing";
            return false;
        }
        if (!isRegularFile(source)) {
            error = "the factory data file '" + source.string() + "' is not a regular file";
            return false;
        }
        const std::uintmax_t size = fs::file_size(source, ec);
        if (ec || size > kLargestFactoryFile) {
            error = "the factory data file '" + source.string() + "' is " + (ec ? "unreadable" : "too large");
            return false;
        }
        // Only a regular file is compared: reading a FIFO or a device in its place could block.
        if (isRegularFile(target) && fs::file_size(target, ec) == size && !ec && sameBytes(source, target))
            continue;
        if (!copyInto(source, target, error))
            return false;
    }
    return true;
}

} // namespace host
