/*
 * Runs two owned effects in series on the same buffers and translates the composite's parameter
 * ids into theirs. The constructors fix which effect is first and which second, and the typed
 * accessors cast on that basis, so the order must not change.
 */
#include "pellux/effect/BastelFxEPEffect.h"

#include "pellux/effect/BastelDsp.h"

namespace velmar::pellux::effect {

// With zero frames, frames - 1 would wrap to the largest unsigned value, hence the guard. The
// second effect reads what the first wrote into stereo.
void BastelFxChain::Process(float** stereo, unsigned frames) noexcept {
    // The chain's own list is consumed like every effect's, but its children never see it.
    if (frames > 0) events.scan(frames - 1, [] {});
    first_->Process(stereo, frames);
    second_->Process(stereo, frames);
}

void BastelFxChain::Reset() noexcept {
    first_->Reset();
    second_->Reset();
}

void BastelFxChain::SetImmediate(bool immediate) noexcept {
    first_->SetImmediate(immediate);
    second_->SetImmediate(immediate);
}

void BastelFxChain::Notify(int code) noexcept {
    first_->Notify(code);
    second_->Notify(code);
}

BastelFxEPEffect::BastelFxEPEffect()
    : BastelFxChain(std::make_unique<BastelFxEPPanel>(), std::make_unique<EPCabinetImpl::BastelFxEPCabinet>()) {}

int BastelFxEPEffect::SetParameter(int id, int value) noexcept {
    switch (id) {
    case 2:
        // The cabinet takes the type as it is; the panel's low-cut type follows the reed setting.
        cabinet().SetParameter(2, value);
        // The panel takes its type from bit 6 of the value, so 0 and 127 select types 0 and 1.
        // Only the top step gives 127.
        panel().SetParameter(2, dsp::Quantise(value, 2) < 2 ? 0 : 127);
        return value;
    case 3: return panel().SetParameter(3, value);
    case 4: return panel().SetParameter(4, value);
    case 5: return panel().SetParameter(5, value);
    // Speed and depth are numbered the other way round in the panel, so ids 6 and 7 cross over.
    case 6: return panel().SetParameter(7, value);
    case 7: return panel().SetParameter(6, value);
    case 8: return cabinet().SetParameter(4, value);
    case 9: return cabinet().SetParameter(3, value);
    default: return value;
    }
}

BastelFxOrganEffect::BastelFxOrganEffect(SharedDelayMemory& memory)
    : BastelFxChain(std::make_unique<BastelFxVibratoChorus>(), std::make_unique<BastelFxNewRotarySpeaker>(memory)) {}

int BastelFxOrganEffect::SetParameter(int id, int value) noexcept {
    if (id == 2 || id == 3) return vibratoChorus().SetParameter(id, value);
    // Id 4 becomes 2 and id 9 becomes 7. Other ids answer 0, whereas the EP effect echoes the
    // value.
    if (id >= 4 && id <= 9) return rotarySpeaker().SetParameter(id - 2, value);
    return 0;
}

} // namespace velmar::pellux::effect
