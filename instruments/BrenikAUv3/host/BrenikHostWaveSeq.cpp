// Wave-sequence editing: the marker, count and modulation passes that keep a sequence's
// derived data consistent, step insertion, the wave-sequence parameters and step queries,
// an oscillator's wave-sequence bank, and the names shown for waves, performances and
// patches. Every walk over a chain is bounded: links 1..127, at most 127 steps, and the
// first slot seen twice ends it.
#include <algorithm>
#include <cstdlib>
#include <cstring>

#include "BrenikHost.h"
#include "engine/BrenikCore.h"

namespace {

// Slot 0 is not used for a step, because link 0 stands for the end of a chain. That leaves one
// slot fewer than the array holds.
constexpr int kMaxSteps = NUM_BRENIK_WAVESEQ_STEPS_BRENIK - 1;

// The slots of the chain from `first`, in order; their count.
int chainSlots(const BRENIK_WAVESTEP* slots, int first, int (&out)[kMaxSteps]) {
    // A damaged chain that links back to itself would otherwise be collected again and again until
    // the count limit.
    bool seen[NUM_BRENIK_WAVESEQ_STEPS_BRENIK] = {};
    int n = 0;
    // Link 0, the free-slot mark 0xFFFF and any link beyond the last slot all end the walk before
    // they are used as an index.
    for (int link = first; link >= 1 && link <= kMaxSteps && !seen[link] && n < kMaxSteps;
         link = slots[link].NextLink.get()) {
        seen[link] = true;
        out[n++] = link;
    }
    return n;
}

int seqParam(const BRENIK_WAVESEQ& h, int index) {
    switch (index) {
    case 0: return h.LoopStart;
    // Direction and repeat count share one byte: 0x83 is direction 1 with 3 repeats.
    case 1: return h.LoopEnd;
    case 2: return h.LoopDirRepeats >> 7;
    case 3: return h.LoopDirRepeats & 0x7F;
    case 4: return h.StartStep;
    // Bit 7 is left out because it is not part of the source: UpdateMvCount sets it when a step
    // has a crossfade.
    case 5: return h.ModSrc & 0x7F;
    case 6: return h.ModAmt;
    // The ratios 1, 2, 4 and 8 are shown as 0 to 3; any other stored ratio reads as 1.
    case 8: return h.StepRatio == 8 ? 3 : h.StepRatio == 4 ? 2 : h.StepRatio == 1 ? 0 : 1;
    default: return 0;
    }
}

// Writes the header field alone. The caller must then run the marker, count and modulation passes,
// as setWaveSeqParameter does.
void setSeqParam(BRENIK_WAVESEQ& h, int index, int value) {
    switch (index) {
    case 0: h.LoopStart = uint8_t(value); break;
    case 1: h.LoopEnd = uint8_t(value); break;
    // Each half of the shared byte is replaced without disturbing the other, so a new direction
    // keeps the repeat count.
    case 2: h.LoopDirRepeats = uint8_t((h.LoopDirRepeats & 0x7F) | (value ? 0x80 : 0)); break;
    case 3: h.LoopDirRepeats = uint8_t((h.LoopDirRepeats & 0x80) | (value & 0x7F)); break;
    case 4: h.StartStep = uint8_t(value); break;
    case 5: h.ModSrc = uint8_t((h.ModSrc & 0x80) | (value & 0x7F)); break;
    case 6: h.ModAmt = int8_t(value); break;
    // A value outside 0..3 stores ratio 2, which reads back as 1.
    case 8: h.StepRatio = uint8_t(value == 0 ? 1 : value == 1 ? 2 : value == 2 ? 4 : value == 3 ? 8 : 2); break;
    default: break;
    }
}

int stepParam(const BRENIK_WAVESTEP& s, int index) {
    switch (index) {
    case 0: {
        // The bank sits above the ten bits of the wave number, and 7 there stands for bank 3:
        // 0x1C05 is bank 3 with number 5.
        const int bank = (s.WaveBankNum.get() >> 10) & 0xF;
        return bank == 7 ? 3 : bank;
    }
    case 1: return velmar::brenik::StepWaveNum(s);
    case 2: return velmar::brenik::StepWaveSemi(s);
    case 3: return s.WaveFine;
    case 4: return s.WaveDuration.get();
    case 5: return s.WaveXFade.get();
    case 6: return s.WaveLevel;
    case 7: return s.WaveModIndex;
    case 8: return s.WaveFeldaneStartOffset;
    default: return 0xFFFF;
    }
}

// Replaces the first occurrence of `find` (or every one) in text.
void replace(std::string& text, const char* find, const char* with, bool every = false) {
    const size_t n = std::strlen(find);
    // The search goes on behind the inserted text, so a replacement that contains the pattern is
    // not replaced again.
    for (size_t at = text.find(find); at != std::string::npos; at = text.find(find, at + std::strlen(with))) {
        text.replace(at, n, with);
        if (!every) return;
    }
}

} // namespace

// Turns the header's positions into slot links. With chain 5, 9, 2, LoopStart 0, LoopEnd 2 and
// StartStep 1, slot 5 gets 0xFFFE, slot 9 gets 0xFFFF, slot 2 gets 5, and StartLink becomes 9.
// When start and end are the same step, it links to itself. A StartStep beyond the chain leaves
// StartLink as it was.
void BrenikHost::UpdateMvMarkers(BRENIK_WAVESEQ& header, BRENIK_WAVESTEP* slots) {
    int chain[kMaxSteps];
    const int n = chainSlots(slots, header.FirstLink.get(), chain);
    int v = 0;
    for (int k = 0; k < n; ++k) {
        BRENIK_WAVESTEP& step = slots[chain[k]];
        if (k == header.LoopStart) v = chain[k];
        step.LoopLink.set(uint16_t(k == header.LoopEnd ? v : 0xFFFE));
        if (k == header.StartStep) header.StartLink.set(uint16_t(chain[k]));
        if (k != header.LoopStart && k != header.LoopEnd) step.LoopLink.set(0xFFFF);
    }
}

// Trims crossfades that do not fit their steps, then totals the times. It must run after
// UpdateMvMarkers, because it finds the loop and the start step by LoopLink and StartLink. An
// empty chain clears the loop, start and time fields and returns false.
bool BrenikHost::UpdateMvCount(BRENIK_WAVESEQ& header, BRENIK_WAVESTEP* slots) {
    int chain[kMaxSteps];
    const int n = header.FirstLink.get() ? chainSlots(slots, header.FirstLink.get(), chain) : 0;
    if (n == 0) {
        header.LoopStart = header.LoopEnd = header.StartStep = 0;
        header.ModulatedLength.set(0);
        header.StartTime.set(0);
        header.TotalTime.set(0);
        return false;
    }
    // Cleared first and set again below by any step with a crossfade, so the flag does not outlive
    // the last one.
    header.ModSrc &= 0x7F;
    const uint32_t r = header.StepRatio;
    // A StepRatio of 0 yields 0 here instead of a division by zero.
    auto div = [r](uint32_t v) { return r ? v / r : 0u; };
    // g is the room the loop's first step offers to a crossfade coming back from the loop end. It
    // starts as the first step's length and is replaced when the loop start is reached.
    uint32_t g = r * slots[chain[0]].WaveDuration.get();
    uint32_t prev = 0, t = 0;
    const bool forward = (header.LoopDirRepeats & 0x80) == 0;
    const bool repeats = (header.LoopDirRepeats & 0x7F) != 0;
    for (int i = 0; i < n; ++i) {
        BRENIK_WAVESTEP& s = slots[chain[i]];
        uint32_t x = s.WaveXFade.get();
        const uint32_t d2 = r * s.WaveDuration.get();
        // Half of a crossfade must fit in what the previous one left of this step. With ratio 2,
        // duration 100 and nothing taken, 200 units are free; a crossfade of 300 needs 300 and is
        // cut to 200.
        if (int32_t(d2 - prev) < int32_t(x * r / 2)) {
            x = div(((d2 - prev) & 0xFFFF) * 2) & 0xFFFF;
            s.WaveXFade.set(uint16_t(x));
        }
        if (i + 1 < n) {
            const uint32_t next = r * slots[chain[i + 1]].WaveDuration.get();
            // It must fit into the following step as well: with ratio 2 and a next duration of 30,
            // 60 units are free, so 200 is cut to 60.
            if (x * r / 2 > next) {
                x = div((next * 2) & 0x1FFFE) & 0xFFFF;
                s.WaveXFade.set(uint16_t(x));
            }
        }
        prev = x * r / 2;
        const uint16_t loopLink = s.LoopLink.get();
        if (loopLink == 0xFFFE) {
            // A link to a slot marks the loop end. In a forward loop that repeats, its crossfade
            // leads back into the loop's first step, so it is limited to g.
            g = d2 - prev;
        } else if ((loopLink >> 8) < 0x80 && forward && repeats && int32_t(g) < int32_t(int16_t(x)) * int32_t(r) / 2) {
            x = div((g & 0xFFFF) * 2) & 0xFFFF;
            s.WaveXFade.set(uint16_t(x));
        }
        // Tested before this step's length is added, so StartTime is the sum of the steps ahead of
        // it.
        if (chain[i] == header.StartLink.get()) header.StartTime.set(uint16_t(t));
        if (x * r > 1) header.ModSrc |= 0x80;
        t += s.WaveDuration.get() * r / 2;
        if (i + 1 == n) {
            // The last crossfade extends the total: 40 at ratio 2 adds 20. ModulatedLength is the
            // total scaled by ModAmt / 127, so 1000 with -64 gives -503.
            t += x * r / 4;
            header.ModulatedLength.set(int16_t(int32_t(t) * header.ModAmt / 127));
            header.TotalTime.set(uint16_t(t));
        }
    }
    return true;
}

// Gives each step an index that is 0 at StartStep and grows towards both ends of the chain. An
// empty chain returns false.
bool BrenikHost::UpdateMvMod(BRENIK_WAVESEQ& header, BRENIK_WAVESTEP* slots) {
    int chain[kMaxSteps];
    const int n = header.FirstLink.get() ? chainSlots(slots, header.FirstLink.get(), chain) : 0;
    if (n == 0) return false;
    // For a source number of 4 or more the indices stay as they are.
    if (header.ModSrc & 0x7C) return true;
    // Handled apart because the amount is the divisor below; 127 is also the value a newly
    // inserted step starts with.
    if (header.ModAmt == 0) {
        for (int i = 0; i < n; ++i) slots[chain[i]].WaveModIndex = 127;
        return true;
    }
    const int e = n, c = header.StartStep;
    const int a = header.ModAmt == -128 ? -128 : std::abs(int(header.ModAmt));
    // f is the height at the far ends and shrinks as the amount grows: 127 gives 64, 32 gives 255.
    // An amount of -128 keeps its sign and gives -63.
    const int f = int16_t(8191 / a);
    for (int i = 0; i < n; ++i) {
        int value;
        // With f = 64, five steps and StartStep 2, the indices are 64, 32, 0, 21 and 42.
        if (i < c) value = f * (c - i) / c;
        else if (e == c) value = 127;
        else value = e - c ? f * (i - c) / (e - c) : 0;
        // Limits the index to 127. A negative value wraps to a large number in the 16-bit cast and
        // so becomes 127 too.
        slots[chain[i]].WaveModIndex = uint8_t(std::min<int>(uint16_t(value), 127));
    }
    return true;
}

// Position counts from 1: 1 puts the step in front and n + 1 appends it. The refusals come before
// the first write, so a return of 0 leaves the sequence unchanged. The caller holds any guard that
// is needed, since none is taken here.
int BrenikHost::InsertWaveSeqStep(BRENIK_WAVESEQ& header, BRENIK_WAVESTEP* slots, int position, int bank, int wave,
                                  int duration, int crossfade, int level, int semitones, int fine, int startOffset) {
    int slot = 0;
    // A NextLink of 0xFFFF marks a free slot, whereas the last step of a chain has 0.
    for (int k = 1; k <= kMaxSteps && !slot; ++k)
        if (slots[k].NextLink.get() == 0xFFFF) slot = k;
    if (!slot) return 0;
    int chain[kMaxSteps];
    const int n = header.FirstLink.get() ? chainSlots(slots, header.FirstLink.get(), chain) : 0;
    if (position < 1 || position > n + 1) return 0;
    // Keeps the total within 15 bits: 32000 plus a duration of 800 is refused.
    if (uint32_t(header.TotalTime.get()) + uint32_t(duration & 0xFFFF) > 0x7FFF) return 0;

    BRENIK_WAVESTEP& s = slots[slot];
    // The slot may hold an earlier step, so it is cleared first. Arguments out of range below are
    // skipped and leave the cleared value.
    s = BRENIK_WAVESTEP{};
    s.LoopLink.set(0xFFFF);
    s.WaveModIndex = 127;
    // Waves above 364 are stored less 365 and marked by 72 added to the semitones: wave 400 at -5
    // semitones becomes number 35 with WaveSemi 67.
    const bool high = wave > 364;
    if (high) s.WaveSemi = 72;
    const int bankField = bank == 3 ? 7 : 0;
    s.WaveBankNum.set(uint16_t((bankField << 10) | ((high ? wave - 365 : wave) & 0x3FF)));
    if (semitones >= -24 && semitones <= 24) s.WaveSemi = int8_t(semitones + (high ? 72 : 0));
    if (fine >= -99 && fine <= 99) s.WaveFine = int8_t(fine);
    s.WaveDuration.set(uint16_t(duration));
    // Taken as given; UpdateMvCount trims it at the end if it does not fit between the
    // neighbouring steps.
    s.WaveXFade.set(uint16_t(crossfade));
    if (level >= 0 && level <= 99) s.WaveLevel = uint8_t(level);
    s.WaveFeldaneStartOffset = uint8_t(startOffset);

    if (position == 1) {
        const int first = n ? chain[0] : 0;
        s.NextLink.set(uint16_t(first));
        s.PrevLink.set(0);
        if (first) slots[first].PrevLink.set(uint16_t(slot));
        header.FirstLink.set(uint16_t(slot));
    } else {
        // Position 3 in the chain 5, 9, 2 puts the new slot between 9 and 2. When appending, after
        // is 0, which ends the chain.
        const int before = chain[position - 2];
        const int after = position - 1 < n ? chain[position - 1] : 0;
        s.PrevLink.set(uint16_t(before));
        s.NextLink.set(uint16_t(after));
        slots[before].NextLink.set(uint16_t(slot));
        if (after) slots[after].PrevLink.set(uint16_t(slot));
    }
    // The markers come first because the count pass reads them. LoopStart, LoopEnd and StartStep
    // are positions and are not shifted, so after an insertion ahead of them they name the step
    // that now stands there.
    UpdateMvMarkers(header, slots);
    UpdateMvCount(header, slots);
    UpdateMvMod(header, slots);
    return 1;
}

// Null for a bad part or oscillator, and for a part whose patch number is outside 0..34; a
// negative number becomes large through the cast.
const tagmvblockbrenik* BrenikHost::partOscSeq_(int part, int osc) const {
    if (part < 0 || part > 7 || osc < 0 || osc > 3) return nullptr;
    if (uint8_t(edit_.perf.Part[part].PatchNum) > 34) return nullptr;
    return &edit_.perf.Patch[part].Osc[osc].WaveSeq;
}

int BrenikHost::getWaveSeqParameter(int part, int osc, int index) const {
    if (index < 0 || index > 8) return 0xFFFF;
    const tagmvblockbrenik* seq = partOscSeq_(part, osc);
    if (!seq) return 0xFFFF;
    // Parameter 7 has no field behind it: it reads as 0 and the setter refuses it.
    return index == 7 ? 0 : seqParam(seq->Header, index);
}

// Returns 1 only when the value differs from the current one. The passes run under the same guard
// as the write, so the core does not meet a new loop or start position with old links and times.
int BrenikHost::setWaveSeqParameter(int part, int osc, int index, int value) {
    if (index == 7 || index < 0 || index > 8) return 0;
    if (!partOscSeq_(part, osc)) return 0;
    if (getWaveSeqParameter(part, osc, index) == value) return 0;
    {
        EditGuard guard(core_);
        tagmvblockbrenik& seq = edit_.perf.Patch[part].Osc[osc].WaveSeq;
        setSeqParam(seq.Header, index, value);
        UpdateMvMarkers(seq.Header, seq.Steps);
        UpdateMvCount(seq.Header, seq.Steps);
        UpdateMvMod(seq.Header, seq.Steps);
    }
    notify_(9, part, osc, index);
    return 1;
}

// Positions count from 0 here, not from 1 as in InsertWaveSeqStep, and a negative one is taken as
// 0. A position beyond the chain gives 0xFFFF.
int BrenikHost::getWaveSeqStepParameter(int part, int osc, int position, int index) const {
    if (index < 0 || index > 8) return 0xFFFF;
    const tagmvblockbrenik* seq = partOscSeq_(part, osc);
    if (!seq) return 0xFFFF;
    int chain[kMaxSteps];
    const int n = chainSlots(seq->Steps, seq->Header.FirstLink.get(), chain);
    const int at = std::max(position, 0);
    if (n == 0 || at >= n) return 0xFFFF;
    return stepParam(seq->Steps[chain[at]], index);
}

// An oscillator outside 1..3 is counted as oscillator 0, where the other step queries refuse it.
// The walk has the same limits as chainSlots, so the count agrees with the positions those queries
// accept.
int BrenikHost::getWaveSeqStepNum(int part, int osc) const {
    if (part < 0 || part > 7) return 0;
    if (uint8_t(edit_.perf.Part[part].PatchNum) > 34) return 0;
    const tagmvblockbrenik& seq = edit_.perf.Patch[part].Osc[osc >= 1 && osc <= 3 ? osc : 0].WaveSeq;
    bool seen[NUM_BRENIK_WAVESEQ_STEPS_BRENIK] = {};
    int count = 0;
    for (int link = seq.Header.FirstLink.get(); link >= 1 && link <= kMaxSteps && !seen[link] && count < kMaxSteps;
         link = seq.Steps[link].NextLink.get()) {
        seen[link] = true;
        ++count;
    }
    return count;
}

BrenikTG::WaveformData BrenikHost::getWaveSeqStepWaveform(int part, int osc, int position, float& rate) const {
    // These stay in place when there is no such step, and the lookup below is then made with them.
    int bank = 255, wave = 0xFFFF;
    if (const tagmvblockbrenik* seq = partOscSeq_(part, osc)) {
        int chain[kMaxSteps];
        const int n = chainSlots(seq->Steps, seq->Header.FirstLink.get(), chain);
        const int at = std::max(position, 0);
        if (at < n) {
            bank = stepParam(seq->Steps[chain[at]], 0);
            wave = stepParam(seq->Steps[chain[at]], 1);
        }
    }
    BrenikTG::WaveformData data = tg_.getFeldaneWaveformPtr(bank, wave, 60);
    // Rate is written only when samples were found; otherwise the caller's value stays.
    if (data.samples) rate = data.sampleRate;
    return data;
}

int BrenikHost::getOscWaveNum(const INDIV_BRENIK* osc) { return osc ? velmar::brenik::OscWaveNum(*osc) : 0; }

// A bank counts only if both flag bits of the oscillator are set, n and n + 4: for oscillator 2
// the mask is 0x44. WaveBank 7 to 10 then gives 0 to 3. A null patch gives -1, unlike the other
// failures.
int BrenikHost::getOscRealWaveBank(const tagPATCH_BRENIK* patch, int osc) const {
    if (!patch) return -1;
    if (osc < 0 || osc > 3) return 0xFFFF;
    const int bank = patch->Osc[osc].WaveBank - 7;
    return bank >= 0 && bank <= 3 && (patch->OscFlags & (0x11 << osc)) == (0x11 << osc) ? bank : 0xFFFF;
}

// Changes the patch it is given without taking a guard or notifying, so both are left to the
// caller.
void BrenikHost::setOscWaveBank(tagPATCH_BRENIK* patch, int n, int bank) {
    if (!patch || n < 0 || n > 3) return;
    INDIV_BRENIK& osc = patch->Osc[n];
    // The flags are cleared first and set again only for a known bank. With any other bank the
    // method returns with them clear, and getOscRealWaveBank then reports 0xFFFF.
    patch->OscFlags = uint8_t(patch->OscFlags & ~(0x11 << n));
    if (bank >= 0 && bank <= 2) {
        osc.WaveBank = uint8_t(7 + bank);
        // Banks 0 to 2 have just the 32 wave sequences, so a higher number carried over from bank
        // 3 falls back to 31.
        if (osc.WaveNum.get() >= 32) osc.WaveNum.set(31);
    } else if (bank == 3) {
        osc.WaveBank = 10;
        const int count = BrenikTG::GetFELDANEWaveNum();
        if (osc.WaveNum.get() >= count) osc.WaveNum.set(uint16_t(count - 1));
    } else {
        return;
    }
    patch->OscFlags = uint8_t(patch->OscFlags | (0x11 << n));
    // The oscillator keeps its own copy of the sequence, which has to follow the new bank. If
    // there is no block for the number, the old copy stays.
    if (const tagmvblockbrenik* block = waveSeqBlock_(osc.WaveBank, velmar::brenik::OscWaveNum(osc)))
        osc.WaveSeq = *block;
}

std::string BrenikHost::ShortenWaveName(std::string name) {
    static constexpr const char* kFirst[][2] = {
        {"Gtr", ""},       {"Gt", ""},     {"Guitar", ""},   {"Nylon", "Nyl"}, {"Steel", "Stl"},  {"Resonator", "Res"},
        {"Semi", "Sm"},    {"Tele", "Tel"}, {"Mute", "Mt"},  {"Power", "Pw"},  {"Metal", "Mtl"},  {"Harmonics", "Hm"},
        {"OST", "o"},      {"Open", "Op"},  {"Close", "Cl"}, {"P1", "1"},      {"P2", "2"},       {"P4", "4"},
        {"DI", "d"},       {"AMP", "a"},    {"pos", "p"},    {"MV", "M"},      {"VAR", "V"},      {"Slide", "Sld"},
        {"RR", "R"},       {"Chd", "Cd"},   {"Jazz", "Jz"},  {"Shifter", "Sft"}, {"Mellow", "Mlw"}};
    // Each rule works on the result of the one before and replaces one occurrence, so their order
    // matters: Gtr must come before Gt, or an r would remain. "Steel Gtr Open" ends as "StlOp"
    // once the spaces are gone.
    for (const auto& rule : kFirst) replace(name, rule[0], rule[1]);
    replace(name, ".", "", true);
    replace(name, "-", "", true);
    replace(name, " ", "", true);
    // These run after the punctuation is removed, so they also catch letters it had kept apart:
    // "E-S" becomes "Es".
    replace(name, "ES", "Es");
    replace(name, "EL", "El");
    replace(name, "EP", "Ep");
    return name.substr(0, 10);
}

// Text needs room for 11 bytes. Numbers below 32 are wave sequences in any bank, and from 32 on
// multisamples in bank 3. Arguments out of range leave an empty string and return 0.
int BrenikHost::getWaveName(int bank, int wave, char* text) const {
    if (!text) return 0;
    text[0] = 0;
    if (bank < 0 || bank > 3 || wave < 0) return 0;
    if (wave < 32) {
        const auto& list = waveSeqBanks_[size_t(bank)];
        if (size_t(wave) >= list.size()) return 0;
        const char* name = list[size_t(wave)].Name;
        text[0] = '*';
        // Fixed width: eight characters between the star and a blank, with unprintable ones,
        // including a terminator, shown as spaces.
        for (int i = 0; i < 8; ++i) text[1 + i] = name[i] >= 32 && name[i] <= 126 ? name[i] : ' ';
        text[9] = ' ';
        text[10] = 0;
        return 1;
    }
    if (bank == 3 && wave < BrenikTG::GetFELDANEWaveNum()) {
        // Multisample records count from 0, so wave 32 is record 0. A missing record gives an
        // empty name but still returns 1.
        const auto* record = BrenikTG::BankReader().multisample(size_t(wave - 32));
        const std::string name = ShortenWaveName(record ? record->Name() : std::string());
        std::memcpy(text, name.c_str(), name.size() + 1);
        return 1;
    }
    std::memcpy(text, "--ERROR-- ", 11);
    return 0;
}

// Writes 15 characters and a terminator, so text needs 16 bytes. The name comes from the committed
// list; a pending one shows after Commit.
int BrenikHost::getPerfName(int bank, int performance, char* text) const {
    if (!text) return 0;
    text[0] = 0;
    if (bank < 0 || bank > 3 || performance < 0 || performance > 49) return 0;
    const auto& name = perfNames_[size_t(bank)][size_t(performance)];
    bool ended = false;
    for (int i = 0; i < 15; ++i) {
        // Once a zero is met the rest is blanked, so bytes behind the end of the name do not show.
        const char c = ended ? 0 : name[size_t(i)];
        ended = ended || c == 0;
        text[i] = c >= 33 && c <= 126 ? c : ' ';
    }
    text[15] = 0;
    return 1;
}

// Same 16-byte form as getPerfName, but each character is judged alone: a zero becomes a space and
// the characters after it are still shown. A bank with fewer patches returns 0 and an empty
// string.
int BrenikHost::getPatchName(int bank, int patch, char* text) const {
    if (!text) return 0;
    text[0] = 0;
    if (bank < 0 || bank > 3 || patch < 0 || patch > 34) return 0;
    const auto& list = patchBanks_[size_t(bank)];
    if (size_t(patch) >= list.size()) return 0;
    const char* name = list[size_t(patch)].Name;
    for (int i = 0; i < 15; ++i) text[i] = name[i] >= 33 && name[i] <= 126 ? name[i] : ' ';
    text[15] = 0;
    return 1;
}
