#pragma once

// A voice slot as the lane manager sees it: the voice processor and the voice's number.

namespace velmar::sorvik::plugin::cadrix::StereoDrumSynth {

template <class Processor> struct IAccessorTmplt {
    Processor* processor = nullptr;
    int slot = 0;

    auto& group() const noexcept { return processor->groupOfVoice(slot); }
    int entry() const noexcept { return slot & 3; }
    auto& block() const noexcept { return group().block(); }
};

} // namespace velmar::sorvik::plugin::cadrix::StereoDrumSynth
