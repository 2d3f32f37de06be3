#pragma once

// The Dallow tone generator: the skeleton tone generator whose PCM oscillators play the
// multisounds of Dallow's bundle from a bank of four buffers (buffer k for VCO k+1),
// with the oscillator levels halved and the noise level unscaled for every filter type.
// Every multisound is read once, by the first instance of the process, and shared
// read-only by the others; selecting one for a VCO (a "VCO n PCM" value, a program
// change) points the VCO's buffer at it without touching a file.

#include <memory>
#include <string>

#include "PalvioAUv3/PalvioTG.h"
#include "plugin/MultiSoundBank.h"

namespace velmar::sorvik::plugin::dallow {

using VOICE_DATA = palvio::VOICE_DATA;

class DallowTG : public palvio::PalvioTG {
public:
    static constexpr const char* kInstrumentName = "Dallow";
    static constexpr unsigned long kBufferCount = 4;
    static constexpr unsigned long long kBufferSize = 524288;
    static constexpr int kBufferRecords = 100;

    // The bank of the main bundle's "Dallow_*.bin.mod" files.
    DallowTG();
    // The bank of explicit files (tests, tools).
    DallowTG(const std::string& masterPath, const std::string& parameterPath, const std::string& pcmPath);
    ~DallowTG() override;

    // Points VCO osc's buffer at multisound index (limited to the sources).
    void LoadMultiSound(int index, int osc) noexcept override;
    int GetMultiSoundCount() const noexcept override;
    std::string GetMultiSoundName(int index) const { return bank_->GetMultiSoundName(index); }
    const multisound::MultiSoundBank& Bank() const noexcept { return *bank_; }

protected:
    // A re-pitch without restart (legato unison) also restarts each PCM VCO from the
    // start of its new zone; envelopes go on.
    void StartLane_(int voice, int note, int velocity, int panSlot, float detuneSlot, int start,
                    int vcoMask) noexcept override;
    // VCO k plays buffer k while the bank has more than k sources.
    PcmSource VcoPcmSource_(int vco) const noexcept override;
    float VcoLevelScale_(int) const noexcept override { return 0.5f; }
    float NoiseLevelScale_(int) const noexcept override { return 1.0f; }

private:
    void SetUpBank_(std::unique_ptr<multisound::MultiSoundBank> bank);

    std::unique_ptr<multisound::MultiSoundBank> bank_;
};

} // namespace velmar::sorvik::plugin::dallow
