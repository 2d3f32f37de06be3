/*
 * Keeps descriptions, name buffers and values in three parallel vectors, where a parameter's id is
 * its index. addParameterDescriptions() grows all three together, and the accessors rely on their
 * equal length. Ids outside the set are harmless: writes are dropped, reads give 0 and
 * descriptions fall back to a shared static entry.
 */
#include "effects/Q53710DrumGenericParameter.h"

#include <cstring>

namespace velmar::sorvik::plugin::cadrix {

Q53710DrumGenericParameter::Q53710DrumGenericParameter() = default;

Q53710DrumGenericParameter::~Q53710DrumGenericParameter() = default;

void Q53710DrumGenericParameter::addParameterDescriptions(const ParameterDescription* descriptions,
                                                          uint64_t count) {
    // A null table adds nothing, whatever the count.
    if (descriptions == nullptr)
        return;
    for (uint64_t i = 0; i < count; ++i) {
        // Both entries must exist before deepCopyDesc(), which fills them by index.
        descriptions_.emplace_back();
        ownedNames_.emplace_back();
        deepCopyDesc(descriptions_.size() - 1, descriptions[i]);
        values_.push_back(descriptions[i].defaultValue);
    }
}

void Q53710DrumGenericParameter::deepCopyDesc(size_t index, const ParameterDescription& source) {
    ParameterDescription& destination = descriptions_[index];
    destination.minimum = source.minimum;
    destination.maximum = source.maximum;
    destination.defaultValue = source.defaultValue;

    // A table row without a name gets an empty one rather than a crash.
    const char* name = source.name != nullptr ? source.name : "";
    const size_t length = std::strlen(name);
    // One extra byte holds the terminator, which the copy below includes.
    auto copy = std::make_unique<char[]>(length + 1);
    std::memcpy(copy.get(), name, length + 1);
    destination.name = copy.get();
    // Moving the owner leaves the characters where they are, so the name pointer stays valid, also
    // when the vectors grow later. The pointer has to be taken before the move, which empties
    // copy.
    ownedNames_[index] = std::move(copy);
}

int32_t Q53710DrumGenericParameter::getNumParameter() {
    return static_cast<int32_t>(descriptions_.size());
}

void Q53710DrumGenericParameter::setParameter(int32_t id, int32_t& value) {
    if (id >= 0 && static_cast<size_t>(id) < values_.size())
        values_[static_cast<size_t>(id)] = value;
}

int32_t Q53710DrumGenericParameter::getParameter(int32_t id) {
    if (id >= 0 && static_cast<size_t>(id) < values_.size())
        return values_[static_cast<size_t>(id)];
    return 0;
}

std::string Q53710DrumGenericParameter::getValueExpression(int32_t, int32_t value) {
    return std::to_string(value);
}

// The pointer refers into the vector, so adding parameters later can invalidate it; fetch it again
// after each addition.
const IParameter::ParameterDescription* Q53710DrumGenericParameter::getParameterDescription(int32_t id) {
    if (id >= 0 && static_cast<size_t>(id) < descriptions_.size())
        return &descriptions_[static_cast<size_t>(id)];
    return &unknownDescription();
}

// Parameters are not looked up by name: every name answers -1.
int32_t Q53710DrumGenericParameter::getIdFromName(const std::string&) {
    return -1;
}

const IParameter::ParameterDescription& Q53710DrumGenericParameter::unknownDescription() {
    static const ParameterDescription description{"----", 0, 0, 0};
    return description;
}

} // namespace velmar::sorvik::plugin::cadrix
