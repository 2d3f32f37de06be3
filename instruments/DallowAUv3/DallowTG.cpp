/*
 * Connects the PCM oscillators to a bank of multisounds. Both constructors end in SetUpBank_,
 * which sizes the bank and reads its sources; LoadMultiSound later points an oscillator's buffer
 * at one of them. VcoPcmSource_ hands out the buffer's zones and samples, and StartLane_ uses them
 * to re-pitch a sounding voice. The bank must be set up before rendering starts, as the noexcept
 * methods used then only select and look up.
 */
#include "DallowAUv3/DallowTG.h"

#include <algorithm>
#include <span>

#include "plugin/MultiSoundPathResolver.h"

namespace velmar::sorvik::plugin::dallow {

namespace {

using multisound::MultiSoundPathResolver;

// With four rows per VCO, VCO 2 has its waveform in row 9 and its semitones in row 10.
constexpr int kWaveformRow = 1; // VCO k at kWaveformRow + 4 k
constexpr int kSemitoneRow = 2; // VCO k at kSemitoneRow + 4 k
constexpr int kTransposeRow = 18;
constexpr int kWaveformPCM = 4;

} // namespace

DallowTG::DallowTG()
{
    SetUpBank_(std::make_unique<multisound::MultiSoundBank>(
        MultiSoundPathResolver::ResolveMasterFilePath(kInstrumentName),
        MultiSoundPathResolver::ResolveParameterFilePath(kInstrumentName),
        MultiSoundPathResolver::ResolvePCMFilePath(kInstrumentName)));
}

DallowTG::DallowTG(const std::string& masterPath, const std::string& parameterPath, const std::string& pcmPath)
{
    SetUpBank_(std::make_unique<multisound::MultiSoundBank>(masterPath, parameterPath, pcmPath));
}

DallowTG::~DallowTG() = default;

void DallowTG::SetUpBank_(std::unique_ptr<multisound::MultiSoundBank> bank)
{
    name_ = kInstrumentName;
    // The generator owns the bank from here on, and the buffers that VcoPcmSource_ reads live in
    // it.
    bank_ = std::move(bank);
    bank_->SetBufferCount(kBufferCount);
    bank_->SetBufferSize(kBufferSize);
    bank_->SetBufferWaveformCount(kBufferRecords);
    // Every source is read here, on the thread that builds the instrument, so that the
    // selections made while rendering never read a file.
    bank_->PreloadSources();
}

int DallowTG::GetMultiSoundCount() const noexcept
{
    return bank_ ? bank_->GetMultiSoundSourceCount() : 0;
}

void DallowTG::LoadMultiSound(int index, int osc) noexcept
{
    const int count = GetMultiSoundCount();
    // A count of zero must leave here, since the clamp below needs an upper limit of at least 0.
    // With 10 sources, index 12 selects the last one, 9.
    if (osc < 0 || osc >= kVcos || count <= 0)
        return;
    bank_->SelectMultiSound(static_cast<unsigned long>(std::clamp(index, 0, count - 1)),
                            static_cast<unsigned long>(osc));
}

DallowTG::PcmSource DallowTG::VcoPcmSource_(int vco) const noexcept
{
    // An empty result, with null zones, means that the VCO has nothing to play; StartLane_ tests
    // for it and leaves that VCO's lane values alone.
    if (!bank_ || vco < 0 || vco >= bank_->GetMultiSoundSourceCount() || size_t(vco) >= bank_->buffers.size())
        return {};
    const multisound::MultiSoundBuffer* buffer = bank_->buffers[size_t(vco)];
    if (buffer == nullptr || buffer->pcm == nullptr || buffer->sampleCount() < 2)
        return {};
    return {buffer->pcm, uint32_t(buffer->sampleCount()), buffer->records, buffer->recordsLoaded};
}

void DallowTG::StartLane_(int voice, int note, int velocity, int panSlot, float detuneSlot, int start,
                          int vcoMask) noexcept
{
    // Only a re-pitch without restart is handled here; other starts go straight to the base class.
    if (start == 0 && voice >= 0 && voice < kVoices) {
        // Voices are stored in groups of kLanes: the quotient picks the group, the remainder the
        // lane in it.
        VOICE_PARAM& group = voiceGroups_[voice / kLanes];
        const int lane = voice % kLanes;
        const int played = std::clamp(note, 0, 127);
        for (int k = 0; k < kVcos; ++k) {
            if ((vcoMask & (1 << k)) == 0 || progParams_[kWaveformRow + 4 * k].intValue != kWaveformPCM)
                continue;
            // The sum is limited again because transposition can leave the range: 100 + 12 + 12 =
            // 124 becomes 120.
            const int key = std::clamp(
                played + progParams_[kTransposeRow].intValue + progParams_[kSemitoneRow + 4 * k].intValue, 0, 120);
            const PcmSource source = VcoPcmSource_(k);
            if (source.zones == nullptr || source.zoneCount <= 0)
                continue;
            // A negative result from the search falls back to the first zone.
            const int zone = std::max(0, multisound::SampleParameter::FindZone(
                                             std::span<const multisound::SampleParameter>(
                                                 source.zones, size_t(source.zoneCount)),
                                             key));
            const multisound::SampleParameter& z = source.zones[zone];
            group.pcmKey[k][lane] = key;
            group.pcmZone[k][lane] = zone;
            // Positions carry 13 fractional bits, so sample 1000 is stored as 8192000. Widening
            // before the multiplication prevents a 32-bit overflow; loop start and end stay in
            // whole samples.
            group.pcmPosition[k][lane] = int64_t(z.start) * 8192;
            group.pcmLoopStart[k][lane] = z.loopStart;
            group.pcmEnd[k][lane] = z.end;
            // Scales the level to 0..1, with 65535 as full level.
            group.pcmLevel[k][lane] = float(z.level) / 65535.0f;
        }
    }
    palvio::PalvioTG::StartLane_(voice, note, velocity, panSlot, detuneSlot, start, vcoMask);
}

} // namespace velmar::sorvik::plugin::dallow
