// The composite effects of the keyboard: two finished effects run one after the other, with
// the user parameters routed to them. "EP Effect" is the electric-piano panel, then its
// cabinet; "Organ Effect" the vibrato chorus, then the rotary speaker. Their children keep
// empty event lists, so a sequence start does not restart them.
#pragma once

#include <memory>

#include "pellux/effect/BastelEffect.h"
#include "pellux/effect/BastelFxEPCabinet.h"
#include "pellux/effect/BastelFxEPPanel.h"
#include "pellux/effect/BastelFxNewRotarySpeaker.h"
#include "pellux/effect/BastelFxVibratoChorus.h"
#include "pellux/effect/SharedDelayMemory.h"

namespace velmar::pellux::effect {

// Two effects in series; Reset, SetImmediate and Notify reach the first, then the second.
class BastelFxChain : public BastelEffect {
public:
    BastelFxChain(std::unique_ptr<BastelEffect> first, std::unique_ptr<BastelEffect> second) noexcept
        : first_(std::move(first)), second_(std::move(second)) {}
    void Process(float** stereo, unsigned frames) noexcept override;
    void Reset() noexcept override;
    void SetImmediate(bool immediate) noexcept override;
    void Notify(int code) noexcept override;

protected:
    std::unique_ptr<BastelEffect> first_, second_;
};

class BastelFxEPEffect : public BastelFxChain {
public:
    BastelFxEPEffect();
    // 2 type (cabinet, and the panel's type), 3 low, 4 high, 5 tremolo type, 6 tremolo speed,
    // 7 tremolo depth, 8 cabinet switch, 9 drive.
    int SetParameter(int id, int value) noexcept override;

    BastelFxEPPanel& panel() noexcept { return static_cast<BastelFxEPPanel&>(*first_); }
    EPCabinetImpl::BastelFxEPCabinet& cabinet() noexcept {
        return static_cast<EPCabinetImpl::BastelFxEPCabinet&>(*second_);
    }
};

class BastelFxOrganEffect : public BastelFxChain {
public:
    explicit BastelFxOrganEffect(SharedDelayMemory& memory);
    // 2 and 3 the vibrato chorus's preset and mix; 4..9 the rotary speaker's ids 2..7.
    int SetParameter(int id, int value) noexcept override;

    BastelFxVibratoChorus& vibratoChorus() noexcept { return static_cast<BastelFxVibratoChorus&>(*first_); }
    BastelFxNewRotarySpeaker& rotarySpeaker() noexcept { return static_cast<BastelFxNewRotarySpeaker&>(*second_); }
};

} // namespace velmar::pellux::effect
