#include "CNqtFile.h"

#include <algorithm>
#include <cstring>
#include <new>
#include <utility>

#include "foundation/Data.h"

namespace velmar::q9app {

bool CNqtFile::Open(const char* path, int mode) {
    if (m_bOpened)
        Close();
    m_File.reset();
    m_Pending.clear();
    m_nPosition = 0;
    m_bWriting = m_bUpdating = false;
    m_sPath = path ? path : "";
    if (m_sPath.empty())
        return false;
    switch (mode & 3) {
    case kRead:
        m_File = fnd::RegularFile::open(m_sPath);
        m_bOpened = m_File.has_value();
        break;
    case kWrite:
        m_bWriting = true;
        m_bOpened = true;
        break;
    case kUpdate: {
        // The existing contents are taken in; reads and writes then work on them.
        auto file = fnd::RegularFile::open(m_sPath);
        if (!file || file->size() > kMaxUpdateSize)
            break;
        try {
            m_Pending.resize(size_t(file->size()));
        } catch (const std::bad_alloc&) {
            break;
        }
        if (file->readAt(0, m_Pending.data(), m_Pending.size()) != m_Pending.size()) {
            m_Pending.clear();
            break;
        }
        m_bWriting = m_bUpdating = true;
        m_bOpened = true;
        break;
    }
    default:
        break;
    }
    return m_bOpened;
}

bool CNqtFile::Close() {
    if (!m_bOpened)
        return false;
    bool ok = true;
    if (m_bWriting)
        ok = fnd::Data(std::move(m_Pending)).writeToFile(m_sPath, true);
    m_File.reset();
    m_Pending.clear();
    m_Pending.shrink_to_fit();
    m_bWriting = m_bUpdating = false;
    m_bOpened = false;
    return ok;
}

size_t CNqtFile::Read(void* buffer, size_t n) {
    if (!buffer || !m_bOpened)
        return 0;
    if (m_bUpdating) {
        const size_t got =
            m_nPosition < m_Pending.size() ? std::min(n, m_Pending.size() - size_t(m_nPosition)) : 0;
        if (got > 0)
            std::memcpy(buffer, m_Pending.data() + m_nPosition, got);
        m_nPosition += got;
        return got;
    }
    if (m_bWriting || !m_File)
        return 0;
    const size_t got = m_File->readAt(m_nPosition, buffer, n);
    m_nPosition += got;
    return got;
}

// Bytes go to the current position, over what is there and past the end.
size_t CNqtFile::Write(const void* buffer, size_t n) {
    if (!buffer || !m_bOpened || !m_bWriting)
        return 0;
    const auto* bytes = static_cast<const uint8_t*>(buffer);
    const size_t at = size_t(m_nPosition);
    try {
        if (m_Pending.size() < at + n)
            m_Pending.resize(at + n);
    } catch (const std::bad_alloc&) {
        return 0;
    }
    std::memcpy(m_Pending.data() + at, bytes, n);
    m_nPosition += n;
    return n;
}

bool WriteUserFile(const std::string& path, const std::function<bool(CNqtFile&)>& write) {
    if (path.empty() || !write)
        return false;
    CNqtFile file;
    if (!file.Open(path.c_str(), CNqtFile::kWrite | CNqtFile::kBinary))
        return false;
    // An unclosed write is dropped, so a failed fill leaves the old file as it was.
    return write(file) && file.Close();
}

} // namespace velmar::q9app
