// Varnel per-voice control update at 690 ticks a second: modulation sources and virtual
// patches, the per-voice MGs, both envelope generators, continuous VCO pitch with glide and
// frequency modulation, sync ratios and edge windows, levels, filter coefficients, amp and
// pan. Targets reach the kernels as per-sample ramps.

#include "VarnelAUv3/VASmoothPitchTG.h"

#include "synth/FilterTable.h"
#include "synth/Lane4.h"

#include <algorithm>
#include <climits>
#include <cmath>

namespace velmar::quenrel {

namespace {

using velmar::sorvik::plugin::components::FilterTable;
using namespace velmar::sorvik::plugin::synth::lane4;

// Each counting lane adds 690 to its tick accumulator per sample and comes due when the sum
// reaches the sample rate, which is then subtracted with the remainder kept. At 48000 Hz that is
// 48000 / 690 = 69.57 samples, so updates fall 69 or 70 samples apart and average exactly 690 a
// second.
constexpr int kTickRate = 690;

// Source array indexes.
enum Source {
    // The order is part of the decoding in patchSource: the 13 basic sources must come first, as
    // entries 1 to 13 map to entry - 1, and the four EG sources must follow one another from
    // kVcfEgPlus.
    kVelocityPlus = 0, kVelocityBi, kKbdPlus, kKbdBi, kPressurePlus, kPressureBi, kBend, kWheelPlus, kWheelBi,
    kMidi1, kMidi2, kMidi3, kMidi4, kVcfEgPlus, kVcfEgBi, kVcaEgPlus, kVcaEgBi, kMg1Plus, kMg1Bi, kMg2Plus, kMg2Bi,
    kNoise
};

// Destination indexes (0 is No Assign).
enum Dest {
    // kVco1Pitch and kVco1Level are used as bases with the VCO number added, so the four entries
    // after each base name must stay together and in order. The values also serve as bit positions
    // in 64-bit masks.
    kPitch = 1, kSlavePitch, kVco1Pitch, kVco2Pitch, kVco3Pitch, kVco4Pitch, kLevel, kVco1Level, kVco2Level,
    kVco3Level, kVco4Level, kNoiseLevel, kPwWidth, kPwmIntensity, kPortamento, kDetune, kCutoff, kResonance,
    kEgIntensity, kVcaGain, kVcfAttack, kVcfDecay, kVcfSustain, kVcfRelease, kVcfDecayRelease, kVcaAttack,
    kVcaDecay, kVcaSustain, kVcaRelease, kVcaDecayRelease, kMg1Speed, kMg2Speed, kXMod, kFreqMod, kPanpot
};

inline float clamp01(float x) noexcept { return std::clamp(x, 0.0f, 1.0f); }

// Linear lookup in a table of 129 entries. Between the two end cases the index is at most 127, so
// table[i + 1] stays inside; x = 12.25 gives entry 12 plus a quarter of the way to entry 13.
inline float interpolate129(const float* table, float x) noexcept
{
    if (x <= 1e-5f)
        return table[0];
    if (x >= 128.0f)
        return table[128];
    const int i = int(x);
    return table[i] + (table[i + 1] - table[i]) * (x - float(i));
}

// (primary, secondary) source arrays of a patch source entry 0..159; -1 means none.
void patchSource(int entry, int& primary, int& secondary) noexcept
{
    primary = secondary = -1;
    if (entry <= 0 || entry >= VASmoothPitchTG::kPatchSources)
        return;
    // Entries 1 to 13 are a basic source used alone, without a second factor.
    if (entry <= 13) {
        primary = entry - 1;
        return;
    }
    struct Block {
        int start;
        int source;
        int extra; // EG products after the 13 basic ones
    };
    // Each block begins with its source alone, then has 13 products with the basic sources; MG and
    // noise blocks add four products with the EG sources. Entry 75 lies in the block from 70 at
    // offset 5, so it is kMg1Plus times kPressurePlus; entry 84, offset 14, is kMg1Plus times
    // kVcfEgPlus. The starts must match the block lengths of 14 and 18.
    static constexpr Block kBlocks[] = {{14, kVcfEgPlus, 0}, {28, kVcfEgBi, 0}, {42, kVcaEgPlus, 0},
                                        {56, kVcaEgBi, 0},   {70, kMg1Plus, 4}, {88, kMg1Bi, 4},
                                        {106, kMg2Plus, 4},  {124, kMg2Bi, 4},  {142, kNoise, 4}};
    for (const Block& block : kBlocks) {
        const int offset = entry - block.start;
        if (offset < 0 || offset > 13 + block.extra)
            continue;
        primary = block.source;
        if (offset >= 1 && offset <= 13)
            secondary = offset - 1;
        else if (offset > 13)
            secondary = kVcfEgPlus + (offset - 14);
        return;
    }
}

// Tempo-sync step factors, index 0..16.
constexpr float kSyncFactors[17] = {1.0f / 16, 1.0f / 12, 1.0f / 8, 1.0f / 6, 1.0f / 4, 1.0f / 3, 1.0f / 2, 2.0f / 3, 1,
                                    1.5f,      2,         3,        4,        6,        8,        12,       16};

} // namespace

// Turns the patch settings into pointers to per-voice arrays, then rebuilds the short lists that
// UpdateOneVoice walks at each tick. The first loop does work just for patches whose source or
// destination setting changed; the second loop runs in full each time, since one change can affect
// the lists, counts and mask together.
void VASmoothPitchTG::CheckExtModSrcDest() noexcept
{
    for (int i = 0; i < kPatches; ++i) {
        Patch& patch = patches_[size_t(i)];
        const int source = prog(64 + i);
        if (source != patch.sourceIndex) {
            patch.sourceIndex = source;
            int primary = -1;
            int secondary = -1;
            patchSource(source, primary, secondary);
            patch.primary = primary >= 0 ? sources_[size_t(primary)].data() : nullptr;
            patch.secondary = secondary >= 0 ? sources_[size_t(secondary)].data() : nullptr;
        }
        const int dest = prog(72 + i);
        if (dest != patch.destIndex) {
            float* const old = patch.dest;
            patch.destIndex = dest;
            patch.dest = dest > 0 && dest < kDestinations ? dests_[size_t(dest)].data() : nullptr;
            // Only destinations a patch writes can be other than 0 (the control update clears
            // just those), so one that no patch writes any more is cleared here.
            if (old && std::none_of(patches_.begin(), patches_.end(),
                                    [old](const Patch& p) { return p.dest == old; }))
                std::fill(old, old + kVoices, 0.0f);
        }
    }
    // A patch with a destination but no source is still listed in patchDests_, so its array goes
    // on being cleared. Two patches on one destination list it twice, which does no harm because
    // the clearing is finished before the first patch adds its value.
    activePatchCount_ = patchDestCount_ = 0;
    uint64_t patched = 0;
    for (int i = 0; i < kPatches; ++i) {
        const Patch& patch = patches_[size_t(i)];
        if (!patch.dest)
            continue;
        patched |= uint64_t(1) << patch.destIndex;
        patchDests_[size_t(patchDestCount_++)] = patch.dest;
        if (patch.primary)
            activePatches_[size_t(activePatchCount_++)] = {patch.primary, patch.secondary, patch.dest, 80 + i};
    }
    patchedDests_ = patched;
}

namespace {

// The destinations each control term reads.
constexpr uint64_t destBits(std::initializer_list<int> dests) noexcept
{
    uint64_t bits = 0;
    for (const int d : dests)
        bits |= uint64_t(1) << d;
    return bits;
}
// Indexed by control term, so the rows must keep the order of the term numbers. A row must name
// each destination that MakeControlTerm_ reads for that term: if one is left out, a patch on it
// would be ignored, as UpdateOneVoice would take the shared value instead.
constexpr uint64_t kTermDests[VASmoothPitchTG::kControlTerms] = {
    destBits({kMg1Speed}),   destBits({kMg2Speed}),
    destBits({kVcfSustain}), destBits({kVcfAttack}),
    destBits({kVcfDecay, kVcfDecayRelease}), destBits({kVcfRelease, kVcfDecayRelease}),
    destBits({kVcaSustain}), destBits({kVcaAttack}),
    destBits({kVcaDecay, kVcaDecayRelease}), destBits({kVcaRelease, kVcaDecayRelease}),
    destBits({kPortamento}), destBits({kLevel, kVco1Level}),
    destBits({kLevel, kVco2Level}), destBits({kLevel, kVco3Level}),
    destBits({kLevel, kVco4Level}), destBits({kNoiseLevel})};

} // namespace

// Computes one control term from the program value plus whatever dest returns. UpdateOneVoice
// passes the voice's patch sums, and MakeControlTerms_ passes a function returning 0, so both
// paths share one formula and agree for a voice with no patch on the term.
template <class Dest>
float VASmoothPitchTG::MakeControlTerm_(int term, Dest dest) const noexcept
{
    // An envelope stage's time in samples for a control value r.
    const auto egTime = [this](float scale, float floor, float r) {
        // The fourth power gives fine control over short times. With scale 13 and r = 0.5 the time
        // is 13 / 16 + 0.001 = 0.8135 seconds, then turned into samples. The floor keeps the
        // divisor in the envelope steps above zero.
        return (scale * r * r * r * r + floor) * sampleRate_;
    };
    const bool gateMode = prog(107) == 1; // GATE mode leaves the program's times out
    switch (term) {
    case kMg1Rate:
    case kMg2Rate: {
        const float f = clamp01(dest(term == kMg1Rate ? kMg1Speed : kMg2Speed) + progValue(term == kMg1Rate ? 44 : 50));
        // The rate is in phase units per second, and a cycle runs from -1 to 1, which is 2 units.
        // At f = 0.5 it is 199.9 / 8 + 0.01, about 25 units or 12.5 cycles a second.
        return 199.9f * f * f * f + 0.01f;
    }
    case kVcfSustainTerm: return clamp01(dest(kVcfSustain) + progValue(30));
    case kVcfAttackTime: return egTime(13.0f, 0.001f, clamp01(dest(kVcfAttack) + progValue(28)));
    case kVcfDecayTime:
        return egTime(25.0f, 0.001f, clamp01(dest(kVcfDecay) + progValue(29) + dest(kVcfDecayRelease)));
    case kVcfReleaseTime:
        return egTime(25.0f, 0.002f, clamp01(dest(kVcfRelease) + progValue(31) + dest(kVcfDecayRelease)));
    case kVcaSustainTerm:
        // In GATE mode the sustain starts from 1, so it stays at full level unless a patch pulls
        // it down.
        return gateMode ? clamp01(dest(kVcaSustain) + 1.0f) : clamp01(dest(kVcaSustain) + progValue(34));
    case kVcaAttackTime:
        return egTime(13.0f, 0.001f, clamp01(dest(kVcaAttack) + (gateMode ? 0.0f : progValue(32))));
    case kVcaDecayTime:
        return egTime(25.0f, 0.001f,
                      clamp01(dest(kVcaDecay) + (gateMode ? 0.0f : progValue(33)) + dest(kVcaDecayRelease)));
    case kVcaReleaseTime:
        // The 0.002 second floor is longer than one tick of about 1/690 second, so even the
        // shortest release takes off about 72% of the level per tick and does not carry it below
        // zero.
        return egTime(25.0f, 0.002f,
                      clamp01(dest(kVcaRelease) + (gateMode ? 0.0f : progValue(35)) + dest(kVcaDecayRelease)));
    case kGlideTime: {
        const float portamento = clamp01(dest(kPortamento) + progValue(16));
        // UpdateOneVoice divides by this to get the share of the remaining pitch distance covered
        // per tick. At portamento 1 that share is about 0.0033; below about 0.057 it reaches 1 and
        // the pitch jumps to its target.
        return (2e6f * portamento * portamento + 0.001f) * sampleRate_;
    }
    case kNoiseTerm: {
        const float noise = clamp01(dest(kNoiseLevel) + progValue(23));
        return noise * noise + 1e-5f;
    }
    default: { // a VCO's level target
        const int k = term - kLevelTerm1;
        float level = clamp01(dest(kLevel) + progValue(3 + 4 * k) + dest(kVco1Level + k));
        // Setting 103 picks the curve: a level of 0.5 becomes 0.25 with setting 0, 0.75 with
        // setting 2 and stays 0.5 otherwise. The result is then scaled to a third.
        switch (prog(103)) {
        case 0: level = level * level; break;
        case 2: level = 1.0f - (1.0f - level) * (1.0f - level); break;
        default: break;
        }
        return 0.333333f * level;
    }
    }
}

// Fills the shared values used by voices whose terms no patch touches. UpdateOneVoice calls it
// when the stale flag is set, so several program changes between two ticks cost one rebuild.
void VASmoothPitchTG::MakeControlTerms_() noexcept
{
    controlTermsStale_ = false;
    for (int term = 0; term < kControlTerms; ++term)
        controlTerms_[size_t(term)] = MakeControlTerm_(term, [](int) { return 0.0f; });
}

// Called once per sample. A voice number of 0 or more counts and updates that one voice; a
// negative number runs a pass over the groups in play. Either way the common MGs advance by one
// sample at the end. To save work, a pass may just be counted, and the lanes' accumulators are
// brought up to date later.
void VASmoothPitchTG::UpdateVoice(int voice, int init) noexcept
{
    if (voice >= 0) {
        if (voice < kVoices) {
            VOICE_PARAM& g = groupOf(voice);
            const int l = voice % kLanes;
            g.tickAccumulator[l] += kTickRate;
            if (g.tickAccumulator[l] >= sampleRateInt_) {
                g.tickAccumulator[l] -= sampleRateInt_;
                // The length passed on is the whole number of samples that fit before the next
                // tick, at least 1. With 300 left in the accumulator at 48000 Hz it is 47700 / 690
                // = 69, while the next tick comes after 70, so the ramps aimed here have time to
                // land.
                UpdateOneVoice(voice, std::max((sampleRateInt_ - g.tickAccumulator[l]) / kTickRate, 1), init);
            }
        }
    } else if (passSkip_ > 0) {
        // No group has a lane due: the pass is counted, its steps owed by every group.
        --passSkip_;
        ++passesSkipped_;
    } else {
        // Counted passes must be moved to the groups before any controlSkip_ is read, or the
        // groups would wait that many samples too long.
        ApplySkippedPasses_();
        const int count = poolSize_;
        uint32_t visited = 0;
        int least = INT32_MAX;
        for (int gi = NextGroupInPlay_(0); gi * kLanes < count; gi = NextGroupInPlay_(gi + 1)) {
            visited |= 1u << gi;
            // A group none of whose lanes comes due this sample is passed by; its steps are owed.
            if (controlSkip_[size_t(gi)] > 0) {
                --controlSkip_[size_t(gi)];
                ++controlOwed_[size_t(gi)];
                least = std::min(least, controlSkip_[size_t(gi)]);
                continue;
            }
            // The debt is paid before this sample is counted. The owed samples stop short of the
            // one on which a lane comes due, so paying does not take an accumulator past the
            // sample rate.
            PayControlOwed_(gi);
            VOICE_PARAM& g = *groups_[size_t(gi)];
            // Most samples no lane of the group comes due: its counters step side by side.
            const M4 counting = CountingLanes_(gi);
            const I4 ticks = Load(g.tickAccumulator) + kTickRate;
            if (Any(counting & (ticks >= sampleRateInt_))) {
                // Once at least one lane is due, the lanes are stepped one by one, under the same
                // conditions as CountingLanes_, because each due lane needs its own remainder and
                // ramp length.
                for (int l = 0, v = gi * kLanes; l < kLanes && v < count; ++l, ++v) {
                    if (!(g.activeLanes & (1u << l)) || g.vcaEgState[l] == kIdle)
                        continue;
                    g.tickAccumulator[l] += kTickRate;
                    if (g.tickAccumulator[l] >= sampleRateInt_) {
                        FlushRender_();
                        g.tickAccumulator[l] -= sampleRateInt_;
                        UpdateOneVoice(v, std::max((sampleRateInt_ - g.tickAccumulator[l]) / kTickRate, 1),
                                       init);
                    }
                }
            } else {
                Store(g.tickAccumulator, Select(counting, ticks, Load(g.tickAccumulator)));
            }
            // The samples before the first of its lanes comes due again.
            const M4 next = CountingLanes_(gi);
            int skip = INT32_MAX;
            for (int l = 0; l < kLanes; ++l)
                if (next[l])
                    skip = std::min(skip,
                                    (sampleRateInt_ - g.tickAccumulator[l] + kTickRate - 1) / kTickRate - 1);
            // With 300 in the accumulator at 48000 Hz a lane comes due on the 70th sample from
            // now, so 69 can be skipped and the 70th is handled in full. With skipControlPasses_
            // off, the group is stepped on each sample.
            controlSkip_[size_t(gi)] = skipControlPasses_ ? std::max(skip, 0) : 0;
            least = std::min(least, controlSkip_[size_t(gi)]);
        }
        // The passes before some group's lane comes due, while the groups visited stay the same.
        const int poolGroups = (count + kLanes - 1) / kLanes;
        // Shifting a 32-bit value by 32 is undefined in C++, so a full set of 32 groups gets its
        // mask directly.
        const uint32_t pool = poolGroups >= 32 ? ~0u : (1u << poolGroups) - 1u;
        // Whole passes are skipped only when the groups now in play are exactly those visited; if
        // one dropped out during the pass, the next pass looks again. Taking the least skip means
        // that no group's due sample is passed over.
        passSkip_ = (groupsInPlay_ & pool) == visited && least != INT32_MAX ? least : 0;
    }
    // The common MGs that light the panel LEDs.
    commonTick_ += kTickRate;
    if (commonTick_ >= sampleRateInt_) {
        commonTick_ -= sampleRateInt_;
        const int dt = std::max((sampleRateInt_ - commonTick_) / kTickRate, 1);
        UpdateCommonMG(0, dt);
        UpdateCommonMG(1, dt);
    }
}

// Marks the lanes whose accumulators run: inside the pool, active, and with a VCA EG that is not
// idle. The last group may be partly in the pool: with a pool of 10 voices, group 2 has 2 lanes
// left and a mask of binary 11.
M4 VASmoothPitchTG::CountingLanes_(int group) const noexcept {
    const VOICE_PARAM& g = *groups_[size_t(group)];
    const int rest = poolSize_ - group * kLanes;
    const uint32_t inPool = rest >= kLanes ? 0xFu : rest > 0 ? (1u << rest) - 1u : 0u;
    return LaneMask(g.activeLanes & inPool) & (Load(g.vcaEgState) != int32_t(kIdle));
}

// Adds the owed samples in one step: 69 owed adds 69 * 690 = 47610, so 300 becomes 47910, still
// under 48000. The lanes credited are those counting now, so this must run before a lane is
// started or ended; otherwise a new lane would be credited with samples it did not see.
void VASmoothPitchTG::PayControlOwed_(int group) noexcept {
    const int owed = controlOwed_[size_t(group)];
    if (owed == 0)
        return;
    controlOwed_[size_t(group)] = 0;
    VOICE_PARAM& g = *groups_[size_t(group)];
    const I4 ticks = Load(g.tickAccumulator);
    Store(g.tickAccumulator, Select(CountingLanes_(group), ticks + owed * kTickRate, ticks));
}

// Turns passes counted for all groups at once into each group's own debt, lowering its remaining
// skip by the same amount. It relies on the groups in play being the same as when passSkip_ was
// set.
void VASmoothPitchTG::ApplySkippedPasses_() noexcept {
    if (passesSkipped_ == 0)
        return;
    for (int gi = NextGroupInPlay_(0); gi * kLanes < poolSize_; gi = NextGroupInPlay_(gi + 1)) {
        controlSkip_[size_t(gi)] -= passesSkipped_;
        controlOwed_[size_t(gi)] += passesSkipped_;
    }
    passesSkipped_ = 0;
}

// Brings the accumulators up to date and drops the planned skips, so the next pass examines each
// group in play afresh. The counted passes go to the groups first, since PayControlOwed_ looks
// just at the group's own debt.
void VASmoothPitchTG::SettleControl_() noexcept {
    ApplySkippedPasses_();
    passSkip_ = 0;
    for (int g = 0; g < kVoiceGroups; ++g) {
        PayControlOwed_(g);
        controlSkip_[size_t(g)] = 0;
    }
}

namespace {

// A voice MG's outputs at its phase for `wave` (the noise wave steps when the phase wrapped).
[[gnu::always_inline]] inline void updateLaneMg(LaneMg& mg, int l, int wave) noexcept
{
    // The phase runs from -1 up to 1. Wave 0 is a triangle that peaks at phase 0, and wave 3 is
    // high in the first half of the cycle.
    const float x = mg.phase[l];
    float bipolar = 0.0f;
    float unipolar;
    switch (wave) {
    case 0: bipolar = 1.0f - 2.0f * std::fabs(x); break;
    case 1: bipolar = -x; break;
    case 2: bipolar = x; break;
    case 3: bipolar = x < 0.0f ? 1.0f : -1.0f; break;
    default: break;
    }
    if (wave == 4) {
        // On a wrap a 16-bit shift register takes one step, and eight bits of its old value, read
        // as signed, become the new held level: -64 gives -0.5 bipolar and 0.25 unipolar. Between
        // wraps the level is held. A register of 0 stays at 0, so the seed has to be non-zero.
        if (mg.wrap[l]) {
            const uint32_t r = mg.noise[l];
            const uint32_t bit = ((r ^ (r << 1) ^ (r << 4) ^ (r << 12)) >> 15) & 1u;
            mg.noise[l] = ((r << 1) | bit) & 0xffffu;
            const float s = float(int8_t(uint8_t((r >> 7) & 0xffu)));
            mg.held[l] = s / 128.0f;
            bipolar = mg.held[l];
            unipolar = s / 256.0f + 0.5f;
        } else {
            bipolar = mg.held[l];
            unipolar = bipolar / 2.0f + 0.5f;
        }
    } else {
        unipolar = bipolar / 2.0f + 0.5f;
    }
    mg.bipolar[l] = bipolar;
    mg.unipolar[l] = unipolar;
    // The wrap is used up here; AdvanceMG sets it again later, so a new noise value appears on the
    // tick after the phase wrapped.
    mg.wrap[l] = 0;
}

} // namespace

void VASmoothPitchTG::UpdateMG(int which, VOICE_PARAM& g, int l) noexcept
{
    updateLaneMg(which == 0 ? g.mg1 : g.mg2, l, prog(which == 0 ? 43 : 49));
}

void VASmoothPitchTG::AdvanceMG(int which, VOICE_PARAM& g, int l, float speedDest, float rate, int dt) noexcept
{
    LaneMg& mg = which == 0 ? g.mg1 : g.mg2;
    const int base = which == 0 ? 43 : 49;
    float step;
    if (prog(base + 3) == 0) {
        step = rate * float(dt) / sampleRate_;
    } else {
        // In tempo sync, the speed patch picks a step factor instead of changing the rate. A patch
        // sum of 0 gives index 8, factor 1; 0.25 gives index 10, factor 2; -1 and 1 reach the two
        // ends of the table.
        const int k = std::clamp(int(16.0f * clamp01(0.5f + 0.5f * speedDest) + 0.5f), 0, 16);
        const float period = progValue(base + 4) * progValue(base + 5) * sampleRate_;
        // A step of at most 1 lets the single subtraction of 2 below bring the phase back into
        // range. A period of 0 stops the phase instead of dividing by zero.
        step = period > 0.0f ? std::min(float(dt) * tempo_ * 0.8f * kSyncFactors[k] / period, 1.0f) : 0.0f;
    }
    mg.phase[l] += step;
    if (mg.phase[l] >= 1.0f) {
        mg.phase[l] -= 2.0f;
        mg.wrap[l] = 1;
    }
}

// Follows the same waves as the voice MGs, but as a 0 to 1 brightness and from the program speed
// alone, without patches. The output is taken at the phase before it moves, so a wrap shows up in
// the noise wave on the next tick.
void VASmoothPitchTG::UpdateCommonMG(int which, int dt) noexcept
{
    CommonMg& mg = commonMg_[size_t(which)];
    const int base = which == 0 ? 43 : 49;
    const int wave = prog(base);
    const float x = mg.phase;
    switch (wave) {
    case 0: mg.led = 1.0f - std::fabs(x); break;
    case 1: mg.led = -x / 2.0f + 0.5f; break;
    case 2: mg.led = x / 2.0f + 0.5f; break;
    case 3: mg.led = x < 0.0f ? 1.0f : 0.0f; break;
    default:
        if (mg.stepFlag) {
            const uint32_t r = mg.noise;
            const uint32_t bit = ((r ^ (r << 1) ^ (r << 4) ^ (r << 12)) >> 15) & 1u;
            mg.noise = ((r << 1) | bit) & 0xffffu;
            const float s = float(int8_t(uint8_t((r >> 7) & 0xffu)));
            mg.held = s / 128.0f;
            mg.led = s / 256.0f + 0.5f;
        } else {
            mg.led = mg.held / 2.0f + 0.5f;
        }
        break;
    }
    mg.stepFlag = 0;
    if (prog(base + 3) == 0) {
        const float f = clamp01(progValue(base + 1));
        mg.phase += (199.9f * f * f * f + 0.01f) * float(dt) / sampleRate_;
        if (mg.phase >= 1.0f) {
            mg.phase -= 2.0f;
            mg.stepFlag = 1;
            // The free-running MG 2 clocks the arpeggiator, one step per cycle.
            if (which == 1) {
                FlushRender_();
                // Owed samples are credited to the lanes counting at the time of payment, so the
                // debt is settled before Arpeggiator can change which lanes those are.
                SettleControl_();
                Arpeggiator();
            }
        }
    } else {
        // In tempo sync the phase is read off the tempo accumulator rather than stepped: a quarter
        // of the way through the period gives -0.5.
        mg.phase = float(2.0 * (mg.tempoAccumulator / mg.tempoPeriod) - 1.0);
    }
}

// Runs one control tick for a voice over dt samples. The order matters: sources feed the patches,
// patch sums feed the terms, the envelopes come before pitch, filter and amp, and the pitches of
// the VCOs come before their sync ratios. A voice that ends or is restarted here returns early,
// before new ramps are aimed.
void VASmoothPitchTG::UpdateOneVoice(int voice, int dt, int init) noexcept
{
    VOICE_PARAM& g = groupOf(voice);
    const int l = voice & (kLanes - 1);
    const size_t v = size_t(voice);
    const auto& t = *tables_;
    const float fdt = float(dt);
    auto dest = [&](int index) -> float { return dests_[size_t(index)][v]; };
    if (controlTermsStale_)
        MakeControlTerms_();
    // A term is made for this voice when a patch writes one of its destinations, and otherwise
    // comes from the shared values. With controlShortcuts_ off the mask has all bits set, so each
    // term is made here.
    const uint64_t madeHere = controlShortcuts_ ? patchedDests_ : ~uint64_t(0);
    auto term = [&](int which) -> float {
        return madeHere & kTermDests[which] ? MakeControlTerm_(which, dest) : controlTerms_[size_t(which)];
    };

    // 1. Sources (EG and MG values of the previous tick).
    const int note = std::clamp(g.note[l], 0, 127);
    // Key pressure and channel pressure add up and stop at 1. The velocity and keyboard sources
    // are not written in this step and keep the values they had.
    const float pressure = clamp01(polyPressure_[size_t(note)] + channelPressure_);
    const float bend = 2.0f * progValue(105) - 1.0f;
    const float wheel = progValue(106);
    sources_[kPressurePlus][v] = pressure;
    sources_[kPressureBi][v] = 2.0f * pressure - 1.0f;
    sources_[kBend][v] = bend;
    sources_[kWheelPlus][v] = wheel;
    sources_[kWheelBi][v] = 2.0f * wheel - 1.0f;
    for (int i = 0; i < 4; ++i)
        sources_[size_t(kMidi1 + i)][v] = midiSource_[size_t(i)];
    sources_[kVcfEgPlus][v] = g.vcfEgLevel[l];
    sources_[kVcfEgBi][v] = g.vcfEgBipolar[l];
    sources_[kVcaEgPlus][v] = g.vcaEgLevel[l];
    sources_[kVcaEgBi][v] = g.vcaEgBipolar[l];
    sources_[kMg1Plus][v] = g.mg1.unipolar[l];
    sources_[kMg1Bi][v] = g.mg1.bipolar[l];
    sources_[kMg2Plus][v] = g.mg2.unipolar[l];
    sources_[kMg2Bi][v] = g.mg2.bipolar[l];
    sources_[kNoise][v] = g.noiseSample[l];

    // 2-3. Virtual patches.
    for (int i = 0; i < patchDestCount_; ++i)
        patchDests_[size_t(i)][v] = 0.0f;
    // The sum is limited after each patch, so patch order can matter: 0.8 + 0.6 stops at 1, and a
    // following -0.5 leaves 0.5 rather than 0.9.
    for (int i = 0; i < activePatchCount_; ++i) {
        const ActivePatch& patch = activePatches_[size_t(i)];
        float x = patch.primary[v];
        if (patch.secondary)
            x *= patch.secondary[v];
        patch.dest[v] = std::clamp(patch.dest[v] + x * progValue(patch.amount), -1.0f, 1.0f);
    }

    // 5-7. Per-voice MGs.
    updateLaneMg(g.mg1, l, prog(43));
    // The MG's outputs were just taken at the old phase; this moves the phase on for the next
    // tick.
    AdvanceMG(0, g, l, dest(kMg1Speed), term(kMg1Rate), dt);
    updateLaneMg(g.mg2, l, prog(49));
    AdvanceMG(1, g, l, dest(kMg2Speed), term(kMg2Rate), dt);

    // 8. VCF EG.
    const float vcfSustain = term(kVcfSustainTerm);
    float& L = g.vcfEgLevel[l];
    switch (g.vcfEgState[l]) {
    case kAttack: {
        // The attack heads for 1.3 but is cut off at 1, so it arrives in finite time: from 0 this
        // takes about 1.47 times the attack time, as the natural logarithm of 1.3 / 0.3 is 1.47.
        L += (1.3f - L) * fdt / term(kVcfAttackTime);
        if (L >= 1.0f) {
            L = 1.0f;
            g.vcfEgState[l] = kDecay;
        }
        break;
    }
    case kDecay: {
        // The decay state also serves as the sustain stage, as nothing here leaves it. A level
        // under the sustain, for instance after a patch raised the sustain, jumps straight to it.
        if (L >= vcfSustain)
            L += (vcfSustain - L) * fdt / term(kVcfDecayTime);
        else
            L = vcfSustain;
        break;
    }
    case kRelease: {
        if (L >= 1e-5f) {
            L -= L * fdt / term(kVcfReleaseTime);
        } else {
            g.vcfEgState[l] = kIdle;
            L = 0.0f;
        }
        break;
    }
    default: break;
    }

    // 9. VCA EG.
    const float vcaSustain = term(kVcaSustainTerm);
    float& A = g.vcaEgLevel[l];
    bool ended = false;
    switch (g.vcaEgState[l]) {
    case kAttack: {
        A += (1.3f - A) * fdt / term(kVcaAttackTime);
        if (A >= 1.0f) {
            A = 1.0f;
            g.vcaEgState[l] = kDecay;
        }
        break;
    }
    case kDecay: {
        if (A >= vcaSustain)
            A += (vcaSustain - A) * fdt / term(kVcaDecayTime);
        else
            A = vcaSustain;
        break;
    }
    case kRelease: {
        // Below 0.04 the tail no longer follows the release time but halves at each tick, so a
        // long release does not keep an almost silent voice busy. From 0.039, six halvings lead to
        // about 0.0006 and the seventh tick ends the voice, about 10 ms in all.
        if (A >= 0.04f)
            A -= A * fdt / term(kVcaReleaseTime);
        else if (A <= 0.001f)
            ended = true;
        else
            A *= 0.5f;
        break;
    }
    case kKill:
        // Takes two ticks: the first sets the level to 0, so the gain ramps fade out over that
        // tick, and the next one finds 0 and ends the voice.
        if (A <= 0.0f)
            ended = true;
        A = 0.0f;
        break;
    case kSteal:
        // As with a kill, the first tick lets the gains ramp to 0. The next tick frees the lane
        // and starts the pending note on the same voice, so DeallocOne is not called.
        if (A > 0.0f) {
            A = 0.0f;
        } else {
            g.vcfEgState[l] = g.vcaEgState[l] = kIdle;
            g.vcfEgLevel[l] = A = 0.0f;
            g.activeLanes &= ~(1u << l);
            if (g.activeLanes == 0)
                groupsInPlay_ &= ~(1u << (voice / kLanes));
            const int mask = g.pendingVcoMask[l];
            // A mask of 15 starts all four VCOs on the one pending note. Otherwise each marked VCO
            // is started by its own call with its own note.
            if (mask == 15) {
                SetVoice(voice, g.pendingNote[l], g.pendingVelocity[l], g.pendingTriggerWord[l],
                         g.pendingUnisonOffset[l], true, 15);
            } else {
                for (int k = 0; k < kVcos; ++k)
                    if (mask & (1 << k))
                        SetVoice(voice, g.pendingVcoNote[k][l], g.pendingVelocity[l], g.pendingTriggerWord[l],
                                 g.pendingUnisonOffset[l], true, 1 << k);
            }
            // Nothing below may run for this tick, because the sustain and patch values read above
            // belong to the old note.
            return;
        }
        break;
    default: break;
    }
    if (ended) {
        g.vcfEgState[l] = g.vcaEgState[l] = kIdle;
        g.vcfEgLevel[l] = A = 0.0f;
        for (int k = 0; k < kVcos; ++k)
            g.levelHold[k][l] = 0;
        g.activeLanes &= ~(1u << l);
        if (g.activeLanes == 0)
            groupsInPlay_ &= ~(1u << (voice / kLanes));
        // The gains are set to 0 directly, which also stops a running ramp, since the return below
        // skips the aiming at the end of the method.
        g.leftGain.Set(l, 0.0f);
        g.rightGain.Set(l, 0.0f);
        DeallocOne(voice);
        return;
    }

    // 10. Bipolar EG outputs.
    g.vcfEgBipolar[l] = L - vcfSustain;
    // The bipolar output is measured from the sustain: with a sustain of 0.6 it is 0.4 at the
    // peak, 0 while sustaining and -0.6 at the end of the release.
    g.vcaEgBipolar[l] = A - vcaSustain;

    // 11. PWM source.
    const bool pwmBipolar = prog(19) == 1;
    // The pointer leads into this group's own arrays, so later reads see the current value and the
    // group must stay where it is in memory.
    switch (prog(20)) {
    case 0: g.pwmSource[l] = pwmBipolar ? &g.mg2.bipolar[l] : &g.mg2.unipolar[l]; break;
    case 1: g.pwmSource[l] = pwmBipolar ? &g.mg1.bipolar[l] : &g.mg1.unipolar[l]; break;
    default: g.pwmSource[l] = pwmBipolar ? &g.vcfEgBipolar[l] : &g.vcfEgLevel[l]; break;
    }

    // 12-14. Cross modulation, PWM, waveforms.
    const float xmod = progValue(39);
    g.crossModDepth[l] = 0.9f * clamp01(dest(kXMod) + xmod * xmod);
    // The depth can be negative with a bipolar source. For the pulse of wave 2 a depth of 1 gives
    // offset 0, a depth of 0 gives 1024 and a depth of -1 gives 2048.
    const float pwm = clamp01(dest(kPwmIntensity) + progValue(21)) * *g.pwmSource[l];
    // The width limits keep the offset of wave 3 strictly between 0 and 2048; a width of 0.25
    // gives 1536.
    const float width = std::clamp(dest(kPwWidth) + progValue(22), 0.01f, 0.99f);
    for (int k = 0; k < kVcos; ++k) {
        switch (prog(1 + 4 * k)) {
        case 0: g.table[k][l] = t.fTriTBL.data(); g.pulseFlag[k][l] = 0; break;
        case 1: g.table[k][l] = t.fSawTBL.data(); g.pulseFlag[k][l] = 0; break;
        case 2:
            g.table[k][l] = t.fSawTBL.data();
            g.pulseOffset[k][l] = 1024.0f - 1024.0f * pwm;
            g.pulseFlag[k][l] = 1;
            break;
        case 3:
            g.table[k][l] = t.fSawTBL.data();
            g.pulseOffset[k][l] = 2048.0f - 2048.0f * width;
            g.pulseFlag[k][l] = 1;
            break;
        default: break; // PCM keeps what it had
        }
    }

    // 15-19. Pitch.
    const float glide = std::min(fdt * 4545454.5f / term(kGlideTime), 1.0f);
    const float detune = clamp01(dest(kDetune) + progValue(17));
    float fm = 0.0f;
    {
        // Full amount moves the pitch by up to 48 semitones: an amount of 0.25 with a source value
        // of 0.5 gives 6.
        const float amount = clamp01(dest(kFreqMod) + progValue(42));
        const bool bipolar = prog(40) == 1;
        const float source = prog(41) == 0 ? (bipolar ? g.mg1.bipolar[l] : g.mg1.unipolar[l])
                                           : (bipolar ? g.vcfEgBipolar[l] : g.vcfEgLevel[l]);
        fm = 48.0f * amount * source;
    }
    // Analog: a small fixed drift per voice (up to a fifth of a semitone either way).
    const float common = progValue(0) + g.unisonOffset[l] * progValue(90) + 48.0f * dest(kPitch) +
                         float(prog(18)) + progValue(55) * bend + 0.4f * g.analogOffset[l] * progValue(92);
    const bool modulation = prog(36) == 1;
    const bool single = prog(38) == 1;
    const float slave = fm + 48.0f * dest(kSlavePitch);
    for (int k = 0; k < kVcos; ++k) {
        g.glidePitch[k][l] += glide * (g.pitchTarget[k][l] - g.glidePitch[k][l]);
        float pitch = progValue(2 + 4 * k) + common + g.glidePitch[k][l] + 48.0f * dest(kVco1Pitch + k);
        if (k > 0)
            pitch += progValue(4 * k); // VCO 2-4 Tune
        if (k == 1)
            pitch -= 0.35f * detune;
        if (k == 3)
            pitch += 0.35f * detune;
        // The frequency modulation reaches the slave VCOs: 2 and 4 when the VCOs work in pairs, or
        // 2, 3 and 4 when VCO 1 is the single master. The sync pairs below follow the same split.
        if (modulation && (k == 1 || k == 3 || (k == 2 && single)))
            pitch += slave;
        pitch = std::clamp(pitch, 0.0f, 120.0f);
        // The increment and row follow from the pitch alone (a pitch of NaN, as a fresh
        // group holds, never compares equal), so a held pitch keeps them.
        if (pitch != g.finalPitch[k][l] || !controlShortcuts_) {
            // The whole semitones pick the row and the rest picks one of 128 steps: a pitch of
            // 69.5 gives row 69 and step 64. The limits keep both indexes in range at the top of
            // the pitch range.
            const int row = std::min(int(pitch), kWaveRows - 1);
            const int cent = std::clamp(int((pitch - float(row)) * 128.0f), 0, 127);
            g.tableIncrement[k][l] = t.fSemiTBL[size_t(row)] * t.fCentTBL[size_t(cent)];
            g.tableRow[k][l] = row * kWaveRowLength;
        }
        g.finalPitch[k][l] = pitch;
    }

    // 20. Sync ratios and edge windows.
    for (int k = 1; k < kVcos; ++k) {
        // Cleared at each tick, so a VCO that is no longer a slave does not keep an old ratio or
        // window.
        g.syncRatio[k][l] = 0.0f;
        g.windowAmount[k][l] = 0.0f;
        g.windowRow[k][l] = 0;
    }
    if (modulation && prog(37) != 0) {
        auto syncPair = [&](int s, int m) {
            const float masterIncrement = g.tableIncrement[m][l];
            g.syncRatio[s][l] = masterIncrement > 0.0f ? g.tableIncrement[s][l] / masterIncrement : 0.0f;
            g.windowRow[s][l] = std::min(g.tableRow[s][l], g.tableRow[m][l]);
            const float d = g.finalPitch[s][l] - g.finalPitch[m][l];
            // The window is 0 when the slave is a whole number of octaves above the master and 1
            // halfway between: 3 semitones give 0.5, 6 give 1, 12 give 0 and 18 give 1. Below the
            // master it rises to 1 at -6 and stays there.
            const float dd = d >= 0.0f ? d : (d >= -6.0f ? -d : 6.0f);
            g.windowAmount[s][l] = std::min(1.0f - std::fabs(dd - 6.0f - 12.0f * std::trunc(dd / 12.0f)) / 6.0f, 1.0f);
        };
        if (single) {
            syncPair(1, 0);
            syncPair(2, 0);
            syncPair(3, 0);
        } else {
            syncPair(1, 0);
            syncPair(3, 2);
        }
    }

    // 21-23. Levels, drive, noise.
    for (int k = 0; k < kVcos; ++k) {
        float target = 0.0f;
        // A hold of 0 lets the VCO fade out, a positive hold counts down one per tick, and a
        // negative one keeps the VCO sounding without a limit.
        if (g.levelHold[k][l] != 0) {
            target = term(kLevelTerm1 + k);
            if (g.levelHold[k][l] > 0)
                --g.levelHold[k][l];
        }
        g.vcoLevel[k].Aim(l, target, fdt);
    }
    g.driveGain[l] = 3.0f * progValue(102) + 1.0f;
    g.noiseLevel.Aim(l, term(kNoiseTerm), fdt);

    // 24. Filter.
    const float intensity = std::clamp(dest(kEgIntensity) + progValue(26), -1.0f, 1.0f);
    const float cutoff = progValue(24) + intensity * L;
    const float resonance = dest(kResonance) + progValue(25);
    float gain = 1.0f;
    switch (vcfType) {
    case SR4: {
        // Key tracking pivots on note 48, since 128 * 48 = 6144. Note 60 with full tracking moves
        // the table position up by 1536, and a cutoff of 0.5 adds 8192. The position is limited
        // before it becomes an integer, so the index stays inside the tables.
        const float position = (128.0f * float(g.note[l]) - 6144.0f) * progValue(104) + (dest(kCutoff) + cutoff) * 16384.0f;
        const int index = int(std::clamp(position, 0.0f, float(kVcfTableSize - 1)));
        const float r = clamp01(resonance);
        g.cutoff.Aim(l, t.fVcfLpfTBL[size_t(index)], fdt);
        g.trim.Aim(l, t.fVcfApfTBL[size_t(index)], fdt);
        g.resonance.Aim(l, r, fdt);
        // Only when init is set does the first filter state get a starting value, 0.9 to the
        // eighth power or about 0.43 at resonance 0.9; doing this at each tick would overwrite the
        // running filter.
        if (init)
            g.filter[0][l] = r > 0.2f ? std::pow(r, 8.0f) : 0.0f;
        // The output gain rises with resonance and reaches its limit of 4 at 0.75. The other
        // filter types leave it at 1.
        gain = std::clamp(4.0f * r + 1.0f, 1.0f, 4.0f);
        break;
    }
    case VQ40: {
        const float y = 128.0f * (dest(kCutoff) + cutoff);
        g.cutoff.Aim(l, interpolate129(t.vq40Pole.data(), y), fdt);
        g.vq40Feedback[l] = interpolate129(t.vq40Feedback.data(), y);
        g.vq40FeedbackLimit[l] = interpolate129(t.vq40Limit.data(), y);
        const float k = interpolate129(t.vq40Resonance.data(), 128.0f * clamp01(resonance));
        // The limit for the current cutoff must be looked up first, as it caps the resonance here;
        // the lower bound keeps the value above zero.
        g.resonance.Aim(l, k > 1e-5f ? std::min(g.vq40FeedbackLimit[l], k) : 1e-5f, fdt);
        break;
    }
    default: {
        // Here key tracking pivots on note 60, where its share is 0 whatever the tracking amount.
        // At the top, x = 127, the interpolation also reads entry 128, so the Fc table has to
        // reach that far.
        const float x = std::clamp((float(g.note[l]) - 60.0f) * progValue(27) + (dest(kCutoff) + cutoff) * 127.0f, 0.0f,
                                   127.0f);
        const int yi = int(std::clamp(127.0f * resonance, 0.0f, 127.0f));
        const int xi = int(x);
        const float fc = FilterTable::Fc[size_t(xi)] + (FilterTable::Fc[size_t(xi + 1)] - FilterTable::Fc[size_t(xi)]) * (x - float(xi));
        const float q = FilterTable::Resonance[size_t(yi)];
        // Above a coefficient of 0.6368 the resonance is eased off: at fc = 1 the excess is 0.363,
        // and qq falls to about 0.8 of q.
        const float e = std::max(fc - 0.6368228f, 0.0f);
        const float qq = q - 1.5f * q * e * e;
        g.cutoff.Aim(l, (0.5f * qq + 0.5f) * fc, fdt);
        g.resonance.Aim(l, (1.0f - fc / 2.0f) * (1.0f - qq), fdt);
        g.trim.Aim(l, FilterTable::Trim[size_t(yi)], fdt);
        break;
    }
    }

    // 25-26. Amp and pan; Unison Spread places the voices of a stack across the stereo field.
    const float a = A * clamp01(0.5f + 0.5f * dest(kVcaGain)) * sources_[kVelocityPlus][v];
    // With envelope and velocity at 1 and no gain patch, a is 0.5, and 4 * 0.25 gives 1 before
    // filter gain and program level. A full gain patch would give 4, which the limit holds at 2.
    const float amp = std::clamp(4.0f * a * a * gain * progValue(94), 0.0f, 2.0f);
    const float pan =
        std::clamp(2.0f * dest(kPanpot) + progValue(93) + 2.0f * g.unisonOffset[l] * progValue(91), -1.0f, 1.0f);
    // Both sides are at full gain in the centre, and moving away from it lowers just the far side:
    // pan 0.5 gives 0.25 on the left and still 1 on the right.
    g.leftGain.Aim(l, std::min((1.0f - pan) * (1.0f - pan), 1.0f) * amp, fdt);
    g.rightGain.Aim(l, std::min((1.0f + pan) * (1.0f + pan), 1.0f) * amp, fdt);
}

} // namespace velmar::quenrel
