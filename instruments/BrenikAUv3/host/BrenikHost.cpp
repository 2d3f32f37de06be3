/*
 * Builds a default library at construction, then moves one selected performance at a time from its
 * compressed block into the edit record that the tone generator plays from. A selection first
 * stores the bank and number and silences the sound, then decodes into a separate record, and
 * finally copies that over the edit record under the core's critical section. A thread-local flag
 * tells a load whether it runs inside rendering, which decides the record it uses and whether its
 * wave requests are postponed. Audio goes through the tone generator into eight buses and from
 * there through the effects, one sub-block at a time. Changes are reported to the core by numbered
 * notifications.
 */
#include "BrenikHost.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <type_traits>

#include "engine/BrenikBlockCompression.h"
#include "engine/BrenikCore.h"

namespace {

// Set while the current thread renders, so loads that start there use the preallocated
// record and leave their wave requests to the editing thread.
thread_local bool tlsInRender = false;

// The render-thread record is left unwritten until a load clears it, so its pages stay out
// of memory until then.
static_assert(std::is_trivially_default_constructible_v<progbrenik>);

void freshPerformance(progbrenik& perf) {
    std::memset(&perf, 0, sizeof perf);
    for (auto& part : perf.Part) part.Activity = 1;
}

} // namespace

// Scopes can nest, also inside processReplacing: only the one that found the flag clear resets it,
// so an inner scope ending does not make the rest of the render look like an editing thread.
BrenikHost::RenderScope::RenderScope() noexcept : outer_(!tlsInRender) {
    tlsInRender = true;
}

BrenikHost::RenderScope::~RenderScope() {
    if (outer_)
        tlsInRender = false;
}

// A host without a core takes no lock at all.
BrenikHost::EditGuard::EditGuard(BrenikCore* core) : core_(core) {
    if (core_) core_->CriticalSection().Lock();
}

BrenikHost::EditGuard::~EditGuard() {
    if (core_) core_->CriticalSection().Unlock();
}

// The initialisers rely on the member order in the class: edit_ is a reference into edit_storage_,
// which therefore has to be constructed first.
BrenikHost::BrenikHost(BrenikCore* core, int voices)
    : voices_(voices), core_(core), edit_storage_(std::make_unique<EditBuffer>()), edit_(*edit_storage_),
      renderScratch_(std::make_unique_for_overwrite<progbrenik>()) {
    std::srand(unsigned(std::time(nullptr)));
    tg_.SetVoiceNumImmediately(voices);
    setBlockSize(1024);
    setSampleRate(44100.0f);
    tg_.SetHost(this);

    // The order matters: patches copy their wave sequences out of the sequence banks, and
    // performances copy their patches out of the patch banks.
    buildWaveSeqBanks_();
    buildPatchBanks_();
    buildPerformanceBanks_();
    // Entries stay at -2 until the first successful load, which overwrites all 82 of them.
    loadedState_.fill(-2);
    globals_.tuningTable.fill(0);

    applyTGControllers_();
    tg_.AllSoundOff();
    fx_.SetOutputGain(2.0f, 0);
    fx_.SetMasterLevel(1.0f, 0);
    notify_(0);
    notify_(12);
    notify_(13);

    // The generator keeps reading through this pointer, so later loads overwrite edit_.perf in
    // place and never replace the buffer.
    tg_.SetDataPtr(&edit_.perf);
    // LoadPerformance refuses any pair that is not the current selection, so these must be 0
    // before the call below.
    curBank_ = curPerf_ = 0;
    std::memset(&edit_.perf, 0, sizeof edit_.perf);
    std::memset(&edit_.fx, 0, sizeof edit_.fx);
    resetForSelection_();
    LoadPerformance(0, 0, 1);
}

// What every performance selection starts with: no part muted or soloed (each change
// reported), no oscillator muted, the joystick reset and all sound off.
void BrenikHost::resetForSelection_() {
    partMute_ = 0;
    notify_(15);
    partMute_ = partSolo_ = 0;
    notify_(15);
    oscMute_ = 0;
    afterOscMute_ = -1;
    tg_.SetMuteState(afterOscMute_, 0, 0, false);
    tg_.ResetJoyStickValue();
    tg_.MidiEvents(0xB0, 120, 0, 0, 0);
}

BrenikHost::~BrenikHost() = default;

void BrenikHost::notify_(int id, int a, int b, int c, int d) {
    if (core_) core_->ReceiveNotifyMessage(id, a, b, c, d);
}

// --- construction of the default memory ---

void BrenikHost::buildWaveSeqBanks_() {
    auto scratchBlock = [] {
        tagmvblockbrenik b{};
        // 0xFFFF lies outside the slots 1 to 127 that the walk in LoadFeldaneMSWaveData follows,
        // so an unlinked slot ends a sequence.
        for (auto& step : b.Steps) step.NextLink.set(0xFFFF);
        b.Header.LoopDirRepeats = 127;
        b.Header.StepRatio = 2;
        return b;
    };
    for (int bank = 0; bank < 3; ++bank) {
        tagmvblockbrenik block = velmar::brenik::InitWaveSeqBlock();
        // The derived fields are worked out once, on the block that is then copied into every
        // place of the bank.
        UpdateMvMarkers(block.Header, block.Steps);
        UpdateMvCount(block.Header, block.Steps);
        UpdateMvMod(block.Header, block.Steps);
        waveSeqBanks_[size_t(bank)].Assign(std::vector<tagmvblockbrenik>(NUM_BRENIK_WAVESEQS, block));
    }
    tagmvblockbrenik bank3 = scratchBlock();
    InsertWaveSeqStep(bank3.Header, bank3.Steps, 1, 3, 32, 500, 0, 99, 0, 0, 0);
    std::memcpy(bank3.Name, "Init WaveSe", 11);
    waveSeqBanks_[3].Assign(std::vector<tagmvblockbrenik>(NUM_BRENIK_WAVESEQS, bank3));

    const int waves = BrenikTG::GetFELDANEWaveNum();
    std::vector<tagmvblockbrenik> list;
    // With fewer than 32 waves the difference is negative, and converting it to size_t would ask
    // for an enormous reservation; 10 waves give -22, which becomes 0.
    list.reserve(size_t(std::max(0, waves - 32)));
    for (int w = 32; w < waves; ++w) {
        tagmvblockbrenik block = scratchBlock();
        InsertWaveSeqStep(block.Header, block.Steps, 1, 3, w, 500, 0, 99, 0, 0, 0);
        char name[11] = {};
        getWaveName(3, w, name);
        std::memcpy(block.Name, name, 11);
        // Entry w - 32 holds wave w, the index waveSeqBlock_ counts on, so no wave may be skipped
        // here.
        list.push_back(block);
    }
    multisampleList_.Assign(std::move(list));
}

void BrenikHost::buildPatchBanks_() {
    for (int bank = 0; bank < NUM_BRENIK_BANKS; ++bank) {
        std::vector<tagPATCH_BRENIK> list(NUM_BRENIK_PATCHES, velmar::brenik::PlaceholderPatch());
        InsertWaveSeqDataInPatchData(list);
        patchBanks_[size_t(bank)].Assign(std::move(list));
    }
}

void BrenikHost::buildPerformanceBanks_() {
    auto perf = std::make_unique<progbrenik>();
    for (int bank = 0; bank < NUM_BRENIK_BANKS; ++bank) {
        for (int p = 0; p < NUM_BRENIK_PERFORMANCES; ++p) {
            velmar::brenik::MakeInitStoredPerformance(*perf, patchBanks_[0][0]);
            for (int part = 0; part < NUM_BRENIK_PARTS; ++part) {
                const partbrenik& rec = perf->Part[part];
                const int b = velmar::brenik::PartPatchBank(rec);
                const int n = uint8_t(rec.PatchNum);
                // A part without a usable patch number gets an empty patch instead of the one
                // MakeInitStoredPerformance left in its place.
                perf->Patch[part] = tagPATCH_BRENIK{};
                if (b >= 0 && n <= 34) perf->Patch[part] = patchBanks_[size_t(b)][size_t(n)];
            }
            setPerformanceName_(bank, p, *perf);
            compress_(*perf, store_[size_t(bank)][size_t(p)]);
        }
    }
}

// Finds the block for an oscillator's wave number. Numbers below 32 are sequences of the given
// bank; from 32 on they are multisamples, which exist for bank 3 alone, so wave 40 of bank 3 is
// entry 8 of the list and wave 40 of bank 1 is null.
const tagmvblockbrenik* BrenikHost::waveSeqBlock_(int bankCode, int wave) const {
    const int bank = velmar::brenik::OscWaveSeqBank(uint8_t(bankCode));
    if (bank > 3) return nullptr;
    if (wave < 32) {
        const auto& list = waveSeqBanks_[size_t(bank)];
        return size_t(wave) < list.size() ? &list[size_t(wave)] : nullptr;
    }
    if (bank != 3 || size_t(wave - 32) >= multisampleList_.size()) return nullptr;
    return &multisampleList_[size_t(wave - 32)];
}

void BrenikHost::InsertWaveSeqDataInPatchData(std::vector<tagPATCH_BRENIK>& patches) const {
    for (auto& patch : patches) {
        for (int n = 0; n < NUM_BRENIK_OSCS; ++n) {
            INDIV_BRENIK& osc = patch.Osc[n];
            // An oscillator counts as playing when both of its flags are set, bit n and bit n + 4:
            // for oscillator 2 the mask is 0x44, and 0x04 alone is not enough.
            if ((patch.OscFlags & (0x11 << n)) != (0x11 << n)) continue;
            // When no block is found, the oscillator keeps the sequence it already had.
            if (const tagmvblockbrenik* block = waveSeqBlock_(osc.WaveBank, velmar::brenik::OscWaveNum(osc)))
                osc.WaveSeq = *block;
        }
    }
}

// Packs a whole performance record into a new block. `out` changes only on success, so a failure
// leaves the earlier block and its length in place.
bool BrenikHost::compress_(const progbrenik& performance, StoredBlock& out) {
    unsigned long length = 0;
    unsigned char* block = doBlockCompression2(
        const_cast<unsigned char*>(reinterpret_cast<const unsigned char*>(&performance)), sizeof performance, length,
        COMPRESSION_LZ4);
    if (!block || length == 0) {
        delete[] block;
        std::fputs("brenik: a performance could not be compressed; the stored one is kept\n", stderr);
        return false;
    }
    // The stored block takes ownership and frees it with delete[], as the failure path above does.
    out.block.reset(block);
    out.length = length;
    return true;
}

// Unpacks a stored performance into `out`, which must be a full record. False for an index out of
// range, for a place that holds no block, and when the decompression fails.
bool BrenikHost::decodeStored_(int bank, int performance, progbrenik& out) const {
    if (bank < 0 || bank >= NUM_BRENIK_BANKS || performance < 0 || performance >= NUM_BRENIK_PERFORMANCES) return false;
    const StoredBlock& stored = store_[size_t(bank)][size_t(performance)];
    if (!stored.block || stored.length == 0) return false;
    return doBlockDecompression(stored.block.get(), stored.length, reinterpret_cast<unsigned char*>(&out), sizeof out,
                                COMPRESSION_LZ4);
}

void BrenikHost::setPerformanceName_(int bank, int index, const progbrenik& performance) {
    auto& name = perfNames_[size_t(bank)][size_t(index)];
    // The array has 17 characters and at most 16 are copied, so a name that uses all 16 still ends
    // in a 0, and nothing of a longer earlier name remains.
    name.fill(0);
    std::memcpy(name.data(), performance.Name, strnlen(performance.Name, 16));
}

// --- audio and MIDI ---

void BrenikHost::setSampleRate(float rate) { sampleRate_ = rate; }

void BrenikHost::setBlockSize(int frames) {
    // Keeps the buses at least one sub-block long even when the host asks for 0 frames; an empty
    // bus would make the loop in processReplacing advance by 0 frames forever.
    const size_t n = size_t(std::max(frames, BrenikTG::kSubBlock));
    for (auto& bus : bus_) bus.assign(n, 0.0f);
}

int BrenikHost::processEvents(VstEvents* events) {
    if (!events) return 1;
    for (int i = 0; i < events->numEvents; ++i) {
        const VstEvent* e = events->events ? events->events[i] : nullptr;
        if (!e || e->type != kVstMidiType) continue;
        const auto* m = reinterpret_cast<const VstMidiEvent*>(e);
        // The data bytes are cut to 7 bits, while the status byte passes unchanged.
        tg_.MidiEvents(m->midiData[0], m->midiData[1] & 0x7F, m->midiData[2] & 0x7F, m->deltaFrames, 0);
    }
    return 1;
}

void BrenikHost::process(float** inputs, float** outputs, int frames) { processReplacing(inputs, outputs, frames); }

void BrenikHost::processReplacing(float**, float** outputs, int frames) {
    if (frames <= 0 || !outputs) return;
    // Works like RenderScope: a caller that already marked the thread keeps its mark when this
    // returns.
    const bool outer = !tlsInRender;
    tlsInRender = true;
    const int capacity = int(bus_[0].size());
    for (int done = 0; done < frames;) {
        // Long requests are cut into pieces no larger than a sub-block or a bus. With sub-blocks
        // of 32 frames, for example, 100 frames would run as 32, 32, 32 and 4.
        const int n = std::min({frames - done, int(BrenikTG::kSubBlock), capacity});
        float* buses[8];
        for (size_t c = 0; c < 8; ++c) buses[c] = bus_[c].data();
        float* out[4];
        // A missing output channel is rendered into a spare bus, channel 1 into bus 5, so the
        // effects always get four valid pointers.
        for (int c = 0; c < 4; ++c) out[c] = outputs[c] ? outputs[c] + done : bus_[size_t(4 + c)].data();
        tg_.ProcessReplacing(nullptr, buses, n);
        fx_.processReplacing(buses, out, n);
        // Runs between sub-blocks with the render flag still set, so a load started from here
        // takes the preallocated record.
        tg_.ApplyHostRequests();
        done += n;
    }
    if (outer) tlsInRender = false;
}

void BrenikHost::MidiEvents(int status, int data1, int data2, int offset, int flag) {
    tg_.MidiEvents(uint8_t(status & 0xFF), uint8_t(data1 & 0x7F), uint8_t(data2 & 0x7F), offset, flag);
}

void BrenikHost::suspend() {
    tg_.Suspend();
    fx_.Reset();
}

void BrenikHost::resume() {
    tg_.Resume();
    fx_.Reset();
}

void BrenikHost::SetFxDModValue(int source, float value, int offset) { fx_.SetDModValue(source, value, offset); }

void BrenikHost::SetFxFootSwitch(bool on, int offset) { fx_.SetParameter(2, 12, on ? 1 : 0, offset); }

void BrenikHost::SetMasterVolume(float volume) {
    // Written as a negated range test so that NaN, for which both comparisons are false, is
    // refused along with values outside 0 to 1.
    if (!(volume >= 0.0f && volume <= 1.0f)) return;
    fx_.SetMasterLevel(volume, 0);
    globals_.masterVolume = volume;
    notify_(0);
}

// The argument is ignored: the gain is fixed at 2.0, the value the constructor also sets.
void BrenikHost::setGlobalOutputGain(float) {
    fx_.SetOutputGain(2.0f, 0);
    globals_.outputGain = 2.0f;
}

void BrenikHost::SetBankIndex(int bank) {
    if (core_) core_->SetBankIndex(bank, 0);
}

void BrenikHost::SetProgramIndex(int program) {
    if (core_) core_->SetProgramIndex(program, 0);
}

void BrenikHost::SetPitchBendRange(int range) {
    if (core_) core_->SetPitchBendRange(range);
    globals_.bendRange = range;
}

void BrenikHost::ReciveNRPNMessage(int param, int part, int value) {
    if (param < 0 || param > 5 || part < 0 || part > 7) return;
    if (core_) core_->RecivePartParamMessage(param, part, value);
}

void BrenikHost::SetJoyStickValue(bool xAxis, int value, int offset) { tg_.SetJoyStickValue(xAxis, value, offset); }

void BrenikHost::setXAxisModDestination(int destination) {
    xDest_ = destination;
    tg_.setXAxisModDestination(destination);
    // The same id reports either axis, so a receiver cannot tell from the message which one
    // changed.
    notify_(14);
}

void BrenikHost::setYAxisModDestination(int destination) {
    yDest_ = destination;
    tg_.setYAxisModDestination(destination);
    notify_(14);
}

void BrenikHost::enableGlobalMidiOmniMode(bool omni) {
    omni_ = omni;
    tg_.SetOmni(omni, midiChannel_);
}

void BrenikHost::applyTGControllers_() {
    const auto& g = globals_;
    tg_.SetControllers(g.assignA, g.assignB, g.joyXCc, g.joyYCc);
    tg_.SetControllerFlags(g.bipolarA != 0, g.bipolarB != 0, g.filterControllers != 0, g.filterProgram != 0,
                           g.filterAftertouch != 0);
    tg_.SetMasterTuning(g.masterTuning);
    tg_.SetBendRange(g.bendRange);
    tg_.SetTempoSync(g.tempoSync != 0, externalClock_ != 0);
    // Copies all 144 entries, so the generator's table must have room for that many 32-bit values.
    std::memcpy(tg_.TuningTable(), g.tuningTable.data(), sizeof g.tuningTable);
}

// --- performance selection and loading ---

bool BrenikHost::setCurPerformance(int bank, int performance) {
    if (bank < 0 || bank >= NUM_BRENIK_BANKS || performance < 0 || performance >= NUM_BRENIK_PERFORMANCES) return false;
    {
        // The new selection and the silencing happen under one lock, so no block is rendered with
        // only part of them done. The lock is released before the load, which keeps the slow
        // decoding outside it.
        EditGuard guard(core_);
        curBank_ = bank;
        curPerf_ = performance;
        resetForSelection_();
    }
    LoadPerformance(bank, performance, 1);
    // True means that the selection was accepted; the result of the load is not passed on.
    return true;
}

// Loads the current selection and no other, so curBank_ and curPerf_ must be set first. Returns 1
// when the edit performance was replaced; every 0 leaves it as it was. A zero `effectsFlag` still
// unpacks the effect parameters into edit_.fx but does not send them to the effects.
int BrenikHost::LoadPerformance(int bank, int performance, int effectsFlag) {
    if (bank < 0 || bank >= NUM_BRENIK_BANKS || performance < 0 || performance >= NUM_BRENIK_PERFORMANCES) return 0;
    if (bank != curBank_ || performance != curPerf_) return 0;
    // The render thread decodes into the record kept for it; other threads into their own.
    std::unique_ptr<progbrenik> own;
    progbrenik* record = renderScratch_.get();
    if (!tlsInRender) {
        own = std::make_unique<progbrenik>();
        record = own.get();
    }
    freshPerformance(*record);
    if (!decodeStored_(bank, performance, *record)) {
        std::fprintf(stderr, "brenik: performance %d of bank %d does not decode; nothing loaded\n", performance, bank);
        return 0;
    }
    // The derived envelope fields are worked out on the private record, before the lock is taken.
    // Seen as uint8_t, a negative patch number such as -1 becomes 255 and the part is skipped.
    for (int p = 0; p < NUM_BRENIK_PARTS; ++p)
        if (uint8_t(record->Part[p].PatchNum) <= 34) UpdateMixEnvelope(record->Patch[p]);
    // A load from another thread that a newer selection overtook leaves that one in place.
    if (!applyEditPerformance_(*record, effectsFlag != 0, bank, performance)) return 0;
    LoadFeldaneMSWaveData();
    // Sent after the edit record and its wave requests are in place, so a receiver that reads the
    // host back sees the new performance.
    notify_(1, bank, performance);
    return 1;
}

bool BrenikHost::applyEditPerformance_(const progbrenik& performance, bool effects, int bank, int index) {
    EditGuard guard(core_);
    // The selection may have changed while the record was decoded, so it is compared again now
    // that the lock is held. A negative bank, the default, skips this test for records that come
    // from no stored place.
    if (bank >= 0 && (bank != curBank_ || index != curPerf_)) return false;
    std::memcpy(&edit_.perf, &performance, sizeof performance);
    loadedState_[0] = curBank_;
    loadedState_[1] = curPerf_;
    recordLoadedState_();
    // Reads the packed block from the edit record, so it has to follow the copy above.
    BrenikFxParamConverter::UnpackParams(edit_.perf.FxBlock, &edit_.fx);
    if (effects) applyFxParams_();
    return true;
}

// Fills the table behind LoadedState: bank and performance in 0 and 1, a bank and patch pair per
// part from 2, and a bank and wave pair per oscillator from 18. Part 2 is at 6 and 7, its
// oscillator 1 at 18 + 2 * (2 * 4 + 1) = 36 and 37; the last pair is 80 and 81.
void BrenikHost::recordLoadedState_() {
    for (int p = 0; p < NUM_BRENIK_PARTS; ++p) {
        const partbrenik& part = edit_.perf.Part[p];
        loadedState_[size_t(2 + 2 * p)] = velmar::brenik::PartPatchBank(part);
        loadedState_[size_t(3 + 2 * p)] = part.PatchNum;
        const tagPATCH_BRENIK& patch = edit_.perf.Patch[p];
        for (int o = 0; o < NUM_BRENIK_OSCS; ++o) {
            const bool plays = (patch.OscFlags & (0x11 << o)) == (0x11 << o);
            const size_t at = size_t(18 + 2 * (p * 4 + o));
            // A silent oscillator is recorded with bank 0xFFFF, though its wave number is still
            // stored beside it.
            loadedState_[at] = plays ? velmar::brenik::OscWaveSeqBank(patch.Osc[o].WaveBank) : 0xFFFF;
            loadedState_[at + 1] = velmar::brenik::OscWaveNum(patch.Osc[o]);
        }
    }
}

void BrenikHost::applyFxParams_() {
    const BRENIK_FX_PARAM& f = edit_.fx;
    fx_.SetParameter(2, 2, f.routing, 0);
    // The record counts effect codes from 2 where the effects count types from 0, so code 5
    // selects type 3.
    fx_.SetParameter(2, 0, f.fx1Code - 2, 0);
    fx_.SetParameter(2, 1, f.fx2Code - 2, 0);
    fx_.SetParameter(2, 4, f.mix3Level, 0);
    fx_.SetParameter(2, 5, f.mix3DModSrc, 0);
    fx_.SetParameter(2, 6, f.mix3DModAmount, 0);
    fx_.SetParameter(2, 8, f.mix4Level, 0);
    fx_.SetParameter(2, 9, f.mix4DModSrc, 0);
    fx_.SetParameter(2, 10, f.mix4DModAmount, 0);
    for (int k = 0; k < 14; ++k) {
        // The same position k means a different parameter in each effect type, so the index is
        // looked up by type, and values the type lacks (-1) are not sent.
        const int index = GetFxParamIndex(f.fx1Code - 2, k);
        if (index != -1) fx_.SetParameter(0, index, f.fx1Values[k], 0);
    }
    for (int k = 0; k < 14; ++k) {
        const int index = GetFxParamIndex(f.fx2Code - 2, k);
        if (index != -1) fx_.SetParameter(1, index, f.fx2Values[k], 0);
    }
}

// Copies a bank patch over the part's copy in the edit performance. The part's PatchNum and the
// stored performance keep their values.
bool BrenikHost::LoadPatch(int part, int bank, int patch) {
    if (part < 0 || part > 7 || bank < 0 || bank > 3 || patch < 0 || patch > 34) return false;
    const auto& list = patchBanks_[size_t(bank)];
    if (size_t(patch) >= list.size()) return false;
    {
        EditGuard guard(core_);
        edit_.perf.Patch[part] = list[size_t(patch)];
        UpdateMixEnvelope(edit_.perf.Patch[part]);
    }
    notify_(2, part, bank, patch);
    return true;
}

// Drops the loaded multisample waves and requests those the edit performance needs. On the render
// thread it only leaves a flag for ServiceDeferredWork.
void BrenikHost::LoadFeldaneMSWaveData() {
    if (tlsInRender) {
        wavesPending_.store(true, std::memory_order_release);
        return;
    }
    tg_.DeleteFeldaneWaveData();
    for (int p = 0; p < NUM_BRENIK_PARTS; ++p) {
        if (uint8_t(edit_.perf.Part[p].PatchNum) > 34) continue;
        const tagPATCH_BRENIK& patch = edit_.perf.Patch[p];
        // The structure decides which oscillators sound: 1 uses 0 and 2, 2 uses all four, and any
        // other value uses 0 alone.
        bool used[4] = {true, false, false, false};
        if (patch.Structure == 1 || patch.Structure == 2) used[2] = true;
        if (patch.Structure == 2) used[1] = used[3] = true;
        for (int o = 0; o < NUM_BRENIK_OSCS; ++o) {
            const INDIV_BRENIK& osc = patch.Osc[o];
            if (!used[o] || (patch.OscFlags & (0x11 << o)) != (0x11 << o)) continue;
            if (velmar::brenik::OscWaveSeqBank(osc.WaveBank) > 3 || velmar::brenik::OscWaveNum(osc) > 515) continue;
            const tagmvblockbrenik& seq = osc.WaveSeq;
            bool seen[NUM_BRENIK_WAVESEQ_STEPS_BRENIK] = {};
            // Follows the links from slot to slot until one leaves 1 to 127 or returns to a slot
            // already seen, so a sequence linked 1, 2, 3 and back to 1 ends after three steps. The
            // range test must come before seen[link], which it keeps inside the array.
            for (int link = seq.Header.FirstLink.get(), count = 0; link >= 1 && link <= 127 && !seen[link] && count < 127;
                 ++count) {
                seen[link] = true;
                const BRENIK_WAVESTEP& step = seq.Steps[link];
                // The bank sits in bits 10 to 13 of the field: 0x0C28 gives 3 and 0x1C28 gives 7,
                // the two values that lead to a request here.
                const int bankField = (step.WaveBankNum.get() >> 10) & 0xF;
                const int wave = velmar::brenik::StepWaveNum(step);
                if ((bankField == 7 || bankField == 3) && wave >= 32) tg_.LoadFeldaneMSWaveData(3, wave);
                link = step.NextLink.get();
            }
        }
    }
}

void BrenikHost::ServiceDeferredWork() {
    // The flag is cleared before the work starts, so a render-thread load that arrives meanwhile
    // sets it again for the next call. Several loads between two calls share one pass. Calling
    // this on the render thread would merely set the flag again.
    if (wavesPending_.exchange(false, std::memory_order_acq_rel)) LoadFeldaneMSWaveData();
}

// --- muting ---

// Stores new masks (under the critical section) and gives the tone generator its copy;
// the part masks are reported with notification 15.
int BrenikHost::setMuteMasks_(int partMute, int partSolo, int oscMute, bool notify) {
    {
        EditGuard guard(core_);
        partMute_ = partMute;
        partSolo_ = partSolo;
        oscMute_ = oscMute;
        tg_.SetMuteState(afterOscMute_, uint32_t(partMute_), uint32_t(oscMute_), false);
    }
    // Reported after the lock is released, so the receiver does not run inside it.
    if (notify) notify_(15);
    return 1;
}

int BrenikHost::setCurPerfPartMute(int mask) {
    // Muting a part takes it out of the solo mask: with parts 0 and 2 soloed (0x05), a mute mask
    // of 0x04 leaves solo 0x01.
    return setMuteMasks_(mask & 0xFF, partSolo_ & ~(mask & 0xFF), oscMute_, true);
}

int BrenikHost::setCurPerfPartSolo(int mask) {
    const int solo = mask & 0xFF;
    // Solo works by muting all the other parts: solo 0x01 gives mute 0xFE. An empty solo mask
    // clears the mutes too, including those set by hand before.
    return setMuteMasks_(solo ? (~solo & 0xFF) : 0, solo, oscMute_, true);
}

int BrenikHost::setCurPartOscMute(int mask) { return setMuteMasks_(partMute_, partSolo_, mask & 0xF, false); }

bool BrenikHost::isActivePart(int part) const {
    const partbrenik* p = part_(part);
    // False also for a part outside 0 to 7, for which part_ returns null. Patch numbers 0 to 34
    // are active; -1 reads as 255 and is not.
    return p && uint8_t(p->PatchNum) < 35;
}
