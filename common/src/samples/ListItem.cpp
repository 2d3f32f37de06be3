#include "samples/ListItem.h"

#include "foundation/MD5.h"

namespace velmar::pelk {

uint64_t ListItem::identifierFor(int32_t domain, const std::string& path) {
    const fnd::MD5Digest digest = fnd::md5(std::to_string(domain) + path);
    uint64_t id = 0;
    for (int i = 7; i >= 0; --i)
        id = (id << 8) | digest[size_t(i)];
    return id;
}

uint64_t ListItem::identifier() {
    if (identifier_ == kUncomputed)
        identifier_ = identifierFor(domain_, path_);
    return identifier_;
}

uint64_t ListItem::identifierSpared() {
    if (sparedIdentifier_ != kUncomputed)
        return sparedIdentifier_;
    if (domain_ != kDomainSpared)
        return kUncomputed;
    sparedIdentifier_ = identifierFor(kDomainUser, path_);
    return sparedIdentifier_;
}

} // namespace velmar::pelk
