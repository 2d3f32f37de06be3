#include "app/CNqtFile.h"

#include <cerrno>
#include <filesystem>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace velmar::q9app {

CNqtFile::~CNqtFile() {
    Close();
}

bool CNqtFile::Open(const char* path, int mode) {
    Close();
    if (!path)
        return false;
    const bool binary = (mode & kBinary) != 0;
    switch (mode & 3) {
    case kRead: {
        const int fd = ::open(path, O_RDONLY | O_NONBLOCK | O_CLOEXEC);
        if (fd < 0)
            return false;
        struct stat st {};
        if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode) || ::fcntl(fd, F_SETFL, 0) != 0) {
            ::close(fd);
            return false;
        }
        m_pStream = ::fdopen(fd, binary ? "rb" : "r");
        if (!m_pStream)
            ::close(fd);
        break;
    }
    case kWrite:
        m_pStream = std::fopen(path, binary ? "wb" : "w");
        break;
    case kUpdate:
        m_pStream = std::fopen(path, binary ? "r+b" : "r+");
        break;
    default:
        break;
    }
    return m_pStream != nullptr;
}

bool CNqtFile::Close() {
    if (!m_pStream)
        return false;
    const bool ok = std::fclose(m_pStream) == 0;
    m_pStream = nullptr;
    return ok;
}

size_t CNqtFile::Read(void* buffer, size_t n) {
    return buffer && m_pStream ? std::fread(buffer, 1, n, m_pStream) : 0;
}

size_t CNqtFile::Write(const void* buffer, size_t n) {
    return buffer && m_pStream ? std::fwrite(buffer, 1, n, m_pStream) : 0;
}

bool WriteUserFile(const std::string& named, const std::function<bool(CNqtFile&)>& write) {
    if (named.empty() || !write)
        return false;
    // A link is followed, so the link stays and its file is replaced.
    std::error_code ec;
    const std::filesystem::path resolved = std::filesystem::weakly_canonical(named, ec);
    const std::string path = ec ? named : resolved.string();
    struct stat st {};
    const bool exists = ::stat(path.c_str(), &st) == 0;
    if (exists ? !S_ISREG(st.st_mode) : errno != ENOENT)
        return false;
    const size_t slash = path.rfind('/');
    const std::string folder = slash == std::string::npos ? std::string(".") : path.substr(0, slash + 1);
    const std::string name = slash == std::string::npos ? path : path.substr(slash + 1);
    std::string temp = folder + (folder.back() == '/' ? "" : "/") + "." + name.substr(0, 32) + ".XXXXXX";
    const int fd = ::mkostemp(temp.data(), O_CLOEXEC);
    if (fd < 0)
        return false;
    // A replaced file keeps its permissions; a new one gets rw-r--r--.
    bool ok = ::fchmod(fd, exists ? (st.st_mode & 07777) : 0644) == 0;
    CNqtFile file;
    file.m_pStream = ok ? ::fdopen(fd, "wb") : nullptr;
    if (!file.m_pStream) {
        ::close(fd);
        ::unlink(temp.c_str());
        return false;
    }
    ok = write(file) && std::fflush(file.m_pStream) == 0 && ::fsync(fd) == 0;
    ok = file.Close() && ok;
    ok = ok && ::rename(temp.c_str(), path.c_str()) == 0;
    if (!ok)
        ::unlink(temp.c_str());
    return ok;
}

} // namespace velmar::q9app
