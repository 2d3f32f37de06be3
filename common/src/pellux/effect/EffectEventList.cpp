/*
 * Copies a block's messages into the fixed entry array until it is full, and recognises a sequence
 * start on a raw message.
 */
#include "pellux/effect/EffectEventList.h"

namespace velmar::pellux::effect {

void EffectEventList::assign(const std::vector<velmar::pelk::MidiMessage>& messages) noexcept {
    clear();
    for (const auto& m : messages) {
        if (size_ == kCapacity) break;
        const uint8_t* d = m.getData();
        const int n = m.getSize();
        // A missing byte becomes 0, so a lone F4 is stored as F4 00 and scan passes over it.
        push(m.getTime(), n > 0 ? d[0] : 0, n > 1 ? d[1] : 0);
    }
}

void EffectEventList::push(uint64_t time, uint8_t status, uint8_t data) noexcept {
    if (size_ == kCapacity) return;
    entries_[size_++] = Entry{time, status, data};
}

bool IsSequenceStart(const velmar::pelk::MidiMessage& message) noexcept {
    return message.getSize() >= 2 && message.getData()[0] == 0xF4 && message.getData()[1] == 0x03;
}

} // namespace velmar::pellux::effect
