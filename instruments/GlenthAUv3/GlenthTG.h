#pragma once

// The Glenth tone generator, a player of multisampled presets: every voice plays one
// sample of the multisound "VCO 1 PCM" selects through a level envelope, a drive and a
// hard clip, with no filter. Its note start, voice start, voice update and kernels are the
// Yorvin tone generator's (one PCM oscillator per voice, the skeleton's note handling,
// envelopes, MGs and virtual patches); the arpeggiator keeps the skeleton's three ranges.
// Its multisounds come from its own loader (GlenthMultiSoundSet), every one of them
// loaded when the tone generator is made, so a "VCO 1 PCM" change on the render thread
// stops all sound and points new voices at data already in memory.

#include <memory>

#include "GlenthAUv3/GlenthMultiSoundSet.h"
#include "YorvinAUv3/YorvinTG.h"

namespace velmar::sorvik::plugin::glenth {

class GlenthTG : public yorvin::YorvinTG {
public:
    static constexpr const char* kInstrumentName = "Glenth";

    // The multisounds of the main bundle's "Glenth_*.bin.mod" files, or of the given files.
    GlenthTG();
    explicit GlenthTG(const MultiSoundPaths& paths);
    ~GlenthTG() override;

    float getArpeggiatorRange(float v) const noexcept override { return PalvioTG::getArpeggiatorRange(v); }

    void VerifyPCM() override;
    // Oscillator 1 plays multisound `index` (limited to the count) from the next note on;
    // the other oscillators have nothing to play.
    void LoadMultiSound(int index, int osc) noexcept override;
    int GetMultiSoundCount() const noexcept override { return sounds_ ? sounds_->GetMultiSoundCount() : 0; }
    const GlenthMultiSoundSet* Sounds() const noexcept { return sounds_.get(); }

private:
    MultiSoundPaths glenthPaths_;
    std::shared_ptr<const GlenthMultiSoundSet> sounds_;
};

} // namespace velmar::sorvik::plugin::glenth
