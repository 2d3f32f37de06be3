#include "foundation/ThreadName.h"

#include <algorithm>

#include <pthread.h>

namespace fnd {

bool setThreadName(const std::string& name) {
    // Linux allows 15 bytes plus the terminator; cut before a UTF-8 continuation byte
    // so the name stays valid text.
    size_t length = std::min<size_t>(name.size(), 15);
    if (length < name.size())
        while (length > 0 && (static_cast<unsigned char>(name[length]) & 0xC0) == 0x80)
            --length;
    const std::string cut = name.substr(0, length);
    return ::pthread_setname_np(::pthread_self(), cut.c_str()) == 0;
}

std::string threadName() {
    char buffer[16] = {};
    if (::pthread_getname_np(::pthread_self(), buffer, sizeof buffer) != 0)
        return {};
    return buffer;
}

} // namespace fnd
