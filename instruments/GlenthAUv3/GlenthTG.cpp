#include "GlenthAUv3/GlenthTG.h"

#include <algorithm>

namespace velmar::sorvik::plugin::glenth {

GlenthTG::GlenthTG() : GlenthTG(MultiSoundPaths::ForName(kInstrumentName)) {}

// The Yorvin part is made without files of its own; the Glenth multisounds are loaded
// here and every program parameter is applied again, so the PCM rows count them.
GlenthTG::GlenthTG(const MultiSoundPaths& paths) : YorvinTG(MultiSoundPaths{}), glenthPaths_(paths) {
    name_ = kInstrumentName;
    VerifyPCM();
    for (int i = 0; i < kProgParams; ++i)
        SetProgParameter(i, 0.0f, true);
    ResetArpNoteOnLatch();
    ResetArpeggiator();
    ResetMIDIEvents();
    Setup();
}

GlenthTG::~GlenthTG() = default;

void GlenthTG::VerifyPCM() {
    if (!sounds_)
        sounds_ = GlenthMultiSoundSet::ForPaths(glenthPaths_);
}

void GlenthTG::LoadMultiSound(int index, int osc) noexcept {
    if (osc != 0)
        return;
    const int count = GetMultiSoundCount();
    if (count <= 0) {
        SelectBuffer_(-1, nullptr);
        return;
    }
    const int source = std::clamp(index, 0, count - 1);
    SelectBuffer_(source, sounds_->Buffer(source));
}

} // namespace velmar::sorvik::plugin::glenth
