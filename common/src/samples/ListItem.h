// One sample file of a list: its domain and relative path, and the 64-bit identifier
// programs store for it (the first eight bytes, little-endian, of the MD5 digest of the
// decimal domain followed by the UTF-8 path bytes).
#pragma once

#include <cstdint>
#include <string>

namespace velmar::pelk {

class ListItem {
public:
    enum Domain : int32_t {
        kDomainBundleLegacy = -1,
        kDomainBundle = 0,
        kDomainUser = 2,
        kDomainFactory = 3,
        kDomainSpared = 5,
    };
    // Marks an identifier not computed yet.
    static constexpr uint64_t kUncomputed = 4345250;

    ListItem(int32_t domain, std::string path) : domain_(domain), path_(std::move(path)) {}

    // The identifier of a relative path in a domain.
    static uint64_t identifierFor(int32_t domain, const std::string& path);

    uint64_t identifier();
    // The identifier the item would have in the user domain; only for items of domain 5.
    uint64_t identifierSpared();

    int32_t domain() const { return domain_; }
    const std::string& path() const { return path_; }

private:
    int32_t domain_ = 0;
    std::string path_;
    uint64_t identifier_ = kUncomputed;
    uint64_t sparedIdentifier_ = kUncomputed;
};

} // namespace velmar::pelk
