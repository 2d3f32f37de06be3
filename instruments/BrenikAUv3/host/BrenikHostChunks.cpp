// The "MVAL" chunks: the edit buffer (global settings and the performance being played,
// 75,336 bytes) and all data (banks 0..2 and the edit-buffer body, 12,378,480 bytes), with
// the three older all-data layouts read and converted. Restores check the whole input
// before anything changes, prepare the new store off the render thread and swap it in
// under the core's critical section.
#include <cstdio>
#include <cstring>

#include "BrenikHost.h"
#include "engine/BrenikBlockCompression.h"
#include "engine/BrenikCore.h"

namespace {

// The three regions follow each other without gaps after the 16-byte header: 16 + 3 * 50 * 74141 =
// 11121166, where the patches begin, plus 3 * 35 * 9242 = 12091576, where the wave sequences
// begin. Changing a record size or count moves every later offset.
constexpr int kPerformancesAt = 16;
constexpr int kBankPerformanceStride = 50 * 74141;
constexpr int kPatchesAt = 11121166;
constexpr int kBankPatchStride = 35 * 9242;
constexpr int kWaveSeqsAt = 12091576;
constexpr int kBankWaveSeqStride = 32 * 2204;
// Lies 16 bytes before the end of the wave sequences (12091576 + 3 * 32 * 2204 = 12303160),
// because the edit-body code counts its offsets from a base whose first 16 bytes are a header.
// That code starts at base + 16, so the last wave sequence is not touched, and 12303144 + 75336
// gives the full 12,378,480 bytes.
constexpr int kAllDataDisplacement = 12303144;
constexpr int kSizeGlobalsOnly = 100488, kSizePatches = 492728, kSizePerformances = 500912;
// An old performance is 37 bytes plus 8 parts of 18, which makes 181. An old patch is 90 bytes
// plus 4 oscillators of 84, which makes 426, without the wave sequence that the present format
// embeds in each oscillator.
constexpr int kOldPerformanceSize = 181, kOldPatchSize = 426;
constexpr int kOldPerformancesAt = 16, kOldPerformanceStride = 9050;
constexpr int kOldPatchesAt = 27166, kOldPatchStride = 14910;
constexpr int kOldWaveSeqsAt = 71896;

// Works byte by byte, so neither the machine's byte order nor the alignment of p matters. Chunk
// fields do sit at odd offsets, 75135 for instance.
void putLE32(uint8_t* p, uint32_t v) {
    for (int i = 0; i < 4; ++i) p[i] = uint8_t(v >> (8 * i));
}
uint32_t getLE32(const uint8_t* p) { return uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16 | uint32_t(p[3]) << 24; }
void putBE32(uint8_t* p, uint32_t v) {
    for (int i = 0; i < 4; ++i) p[i] = uint8_t(v >> (24 - 8 * i));
}
uint32_t getBE32(const uint8_t* p) { return uint32_t(p[0]) << 24 | uint32_t(p[1]) << 16 | uint32_t(p[2]) << 8 | p[3]; }
void putF32(uint8_t* p, float f) {
    uint32_t v;
    std::memcpy(&v, &f, 4);
    putLE32(p, v);
}
float getF32(const uint8_t* p) {
    const uint32_t v = getLE32(p);
    float f;
    std::memcpy(&f, &v, 4);
    return f;
}
int32_t getI32(const uint8_t* p) { return int32_t(getLE32(p)); }

// The size is big-endian, unlike most numbers in the body. Restores test the tag and the size
// passed by the caller, and do not consult bytes 4 to 15.
void writeHeader(uint8_t* p, uint32_t size) {
    std::memcpy(p, "MVAL", 4);
    putBE32(p + 4, size);
    p[8] = 1, p[9] = 6, p[10] = 0, p[11] = 0;
    putLE32(p + 12, 0);
}

// Counts without a case of their own give 0. The code is written to the chunk but not read back:
// restores set the voice count from the host's voices_.
int voiceCode(int voices) {
    switch (voices) {
    case 8: return -2;
    case 16: return -1;
    case 64: return 1;
    case 128: return 2;
    case 256: return 3;
    default: return 0;
    }
}

// FirstLink stays 0, which means an empty chain and passes CheckWaveSequence. The 0xFFFF marks a
// slot as unlinked; a chain that ran into such a slot would be refused, since 0xFFFF is no slot
// number.
tagmvblockbrenik emptyBlock() {
    tagmvblockbrenik b{};
    for (auto& step : b.Steps) step.NextLink.set(0xFFFF);
    return b;
}

} // namespace

// --- writing ---

void BrenikHost::writeEditBody_(uint8_t* base, bool withChannel) const {
    // Fills base + 16 up to base + 75335 and leaves the header bytes alone, so one routine serves
    // both chunks. The offsets must stay in step with applyGlobalSettings_ and readEditBody_,
    // which read them back. Padding is written as zero because the buffers are reused between
    // calls.
    const auto& g = globals_;
    putF32(base + 16, g.masterVolume);
    putF32(base + 20, g.masterTuning);
    const int32_t ints[] = {g.assignA,          g.assignB,          g.joyXCc,    g.joyYCc,    g.bipolarA,
                            g.bipolarB,         g.filterControllers, g.filterProgram, g.filterAftertouch,
                            g.transpose,        g.bendRange,        g.tempoSync};
    for (size_t i = 0; i < std::size(ints); ++i) putLE32(base + 24 + 4 * i, uint32_t(ints[i]));
    for (size_t i = 0; i < g.tuningTable.size(); ++i) putLE32(base + 72 + 4 * i, uint32_t(g.tuningTable[i]));
    putLE32(base + 648, uint32_t(g.globalSwitch));
    // Stored for the layout's sake; applyGlobalSettings_ does not read it and sets the gain to
    // 2.0.
    putF32(base + 652, g.outputGain);
    base[656] = uint8_t(curBank_);
    base[657] = uint8_t(curPerf_);
    base[658] = uint8_t(reservedGroup_[0]);
    base[659] = uint8_t(reservedGroup_[1]);
    base[660] = uint8_t(partMute_);
    base[661] = uint8_t(oscMute_);
    base[662] = reservedByte_;
    base[663] = 0;
    // The space from 664 to 991 holds 82 words, so kLoadedStateSize must not exceed 82 or the
    // fields at 992 and 993 would be hit.
    for (int i = 0; i < kLoadedStateSize; ++i) putLE32(base + 664 + 4 * i, uint32_t(loadedState_[size_t(i)]));
    base[992] = externalClock_;
    base[993] = outputs34_;
    // The record is copied as raw memory and ends at 994 + 74141 = 75135, exactly where the effect
    // words start. A change to progbrenik's layout therefore changes the chunk format.
    std::memcpy(base + 994, &edit_.perf, sizeof(progbrenik));
    const auto* words = reinterpret_cast<const int32_t*>(&edit_.fx);
    // These 38 words are big-endian, in contrast to the integers around them; the reader swaps
    // them the same way.
    for (int i = 0; i < 38; ++i) putBE32(base + 75135 + 4 * i, uint32_t(words[i]));
    base[75287] = 0;
    putLE32(base + 75288, uint32_t(voiceCode(tg_.RequestedVoiceNum())));
    putLE32(base + 75292, uint32_t(xDest_));
    putLE32(base + 75296, uint32_t(yDest_));
    base[75300] = uint8_t(tg_.JoyStickValue(true));
    base[75301] = uint8_t(tg_.JoyStickValue(false));
    base[75302] = base[75303] = 0;
    putLE32(base + 75304, uint32_t(partSolo_));
    // All-data chunks carry zeros for channel and omni, and their restore skips both fields, so
    // loading one leaves the host's MIDI channel as it was.
    putLE32(base + 75308, withChannel ? uint32_t(midiChannel_) : 0u);
    putLE32(base + 75312, withChannel ? (omni_ ? 1u : 0u) : 0u);
    std::memset(base + 75316, 0, 20);
}

int BrenikHost::GetBrenikEditBufferData(void** out) {
    if (!out) return 0;
    if (!editChunk_)
        editChunk_ = std::make_unique<std::array<uint8_t, kEditBufferSize>>();
    // The host owns the buffer and hands out the same one each time, so the caller must not free
    // it, and the next call overwrites what it holds.
    uint8_t* p = editChunk_->data();
    writeHeader(p, kEditBufferSize);
    writeEditBody_(p, true);
    *out = p;
    return kEditBufferSize;
}

int BrenikHost::GetAllData(void** out) {
    if (!out) return 0;
    if (!dataChunk_) {
        // Allocated on first use and then kept, since the chunk is over 12 MB. The nothrow form
        // turns a lack of memory into a return of 0 with *out untouched.
        dataChunk_.reset(new (std::nothrow) uint8_t[kAllDataSize]);
        if (!dataChunk_) {
            std::fputs("brenik: no memory for the all-data chunk\n", stderr);
            return 0;
        }
        std::memset(dataChunk_.get(), 0, kAllDataSize);
        const tagmvblockbrenik empty = emptyBlock();
        for (int i = 0; i < 3 * 32; ++i) std::memcpy(dataChunk_.get() + kWaveSeqsAt + 2204 * i, &empty, 2204);
    }
    uint8_t* p = dataChunk_.get();
    writeHeader(p, kAllDataSize);
    for (int bank = 0; bank < 3; ++bank) {
        // The copies below read exactly 35 patches and 32 wave sequences from each bank, so a
        // shorter bank would be read past its end.
        if (patchBanks_[size_t(bank)].size() < 35 || waveSeqBanks_[size_t(bank)].size() < 32) {
            std::fprintf(stderr, "brenik: bank %d is incomplete; no all-data chunk written\n", bank);
            return 0;
        }
        for (int i = 0; i < 50; ++i) {
            auto* slot = p + kPerformancesAt + bank * kBankPerformanceStride + i * 74141;
            // Decodes straight into the chunk without a 74 KB temporary. Slot 1 starts at 16 +
            // 74141 = 74157, an odd offset, so the cast relies on progbrenik having no alignment
            // needs. A failure leaves the buffer half written, but *out is not set.
            if (!decodeStored_(bank, i, *reinterpret_cast<progbrenik*>(slot))) {
                std::fprintf(stderr, "brenik: performance %d of bank %d does not decode; no all-data chunk written\n",
                             i, bank);
                return 0;
            }
        }
        std::memcpy(p + kPatchesAt + bank * kBankPatchStride, patchBanks_[size_t(bank)].data(), 35 * 9242);
        std::memcpy(p + kWaveSeqsAt + bank * kBankWaveSeqStride, waveSeqBanks_[size_t(bank)].data(), 32 * 2204);
    }
    writeEditBody_(p + kAllDataDisplacement, false);
    *out = p;
    return kAllDataSize;
}

// --- checks ---

bool BrenikHost::CheckWaveSequence(const tagmvblockbrenik& seq, const char* what) {
    // Walks the links from FirstLink until a 0. Valid slots are 1 to 127 and each may appear once,
    // so the walk is sure to end: a step 3 whose NextLink is 3 is refused on its second visit.
    // Slots outside the chain are not examined.
    bool seen[NUM_BRENIK_WAVESEQ_STEPS_BRENIK] = {};
    int count = 0;
    int link = seq.Header.FirstLink.get();
    while (link != 0) {
        if (link < 1 || link > 127 || seen[link] || count == 127) {
            std::fprintf(stderr, "brenik: %s has a broken wave-sequence chain; refused\n", what);
            return false;
        }
        seen[link] = true;
        ++count;
        link = seq.Steps[link].NextLink.get();
    }
    return true;
}

bool BrenikHost::CheckPatch(const tagPATCH_BRENIK& patch, const char* what) {
    // Each oscillator carries its own copy of a wave sequence, so all of them are walked, whether
    // or not the oscillator uses it.
    for (const auto& osc : patch.Osc)
        if (!CheckWaveSequence(osc.WaveSeq, what)) return false;
    return true;
}

bool BrenikHost::CheckPerformance(const progbrenik& performance, const char* what) {
    for (const auto& patch : performance.Patch)
        if (!CheckPatch(patch, what)) return false;
    return true;
}

// --- reading ---

void BrenikHost::applyGlobalSettings_(const uint8_t* base) {
    // Reads from base + 16 to base + 651 and no further, which lets the old layouts pass a base
    // near their end. Values go into globals_ first; the tone generator and effects then receive
    // those that pass their range tests. It does not check the chunk itself, so callers must do
    // that beforehand.
    auto& g = globals_;
    g.masterTuning = getF32(base + 20);
    const float volume = getF32(base + 16);
    int32_t* ints[] = {&g.assignA,          &g.assignB,        &g.joyXCc,          &g.joyYCc,    &g.bipolarA,
                       &g.bipolarB,         &g.filterControllers, &g.filterProgram, &g.filterAftertouch,
                       &g.transpose,        &g.bendRange,      &g.tempoSync};
    // Must be taken before the loop overwrites these fields, as they are the fallback below. With
    // assignA at 16 and a chunk that says 200, the tone generator is given 16.
    const int32_t oldCc[4] = {g.assignA, g.assignB, g.joyXCc, g.joyYCc};
    for (size_t i = 0; i < std::size(ints); ++i) *ints[i] = getI32(base + 24 + 4 * i);
    for (size_t i = 0; i < g.tuningTable.size(); ++i) g.tuningTable[i] = getI32(base + 72 + 4 * i);
    g.globalSwitch = getI32(base + 648) ? 1 : 0;

    EditGuard guard(core_);
    // Controller numbers outside 0..95 keep the tone generator's value.
    int cc[4];
    const int32_t fromChunk[4] = {g.assignA, g.assignB, g.joyXCc, g.joyYCc};
    for (int i = 0; i < 4; ++i) cc[i] = fromChunk[i] >= 0 && fromChunk[i] <= 95 ? fromChunk[i] : oldCc[i];
    tg_.SetControllers(cc[0], cc[1], cc[2], cc[3]);
    tg_.SetControllerFlags(g.bipolarA != 0, g.bipolarB != 0, g.filterControllers != 0, g.filterProgram != 0,
                           g.filterAftertouch != 0);
    // A NaN fails both comparisons, so the tone generator then keeps its tuning; the volume test
    // further down works the same way.
    if (g.masterTuning >= 420.0f && g.masterTuning <= 460.0f) tg_.SetMasterTuning(g.masterTuning);
    std::memcpy(tg_.TuningTable(), g.tuningTable.data(), sizeof g.tuningTable);
    // Sounding notes are cut whenever a transpose in range is applied, even if it equals the
    // present one.
    if (g.transpose >= -24 && g.transpose <= 24) {
        tg_.SetGlobalTranspose(g.transpose);
        tg_.AllSoundOff();
    }
    tg_.SetTempoSync(g.tempoSync != 0, externalClock_ != 0);
    if (g.bendRange >= 0 && g.bendRange <= 12) tg_.SetBendRange(g.bendRange);
    fx_.SetOutputGain(2.0f, 0);
    g.outputGain = 2.0f;
    if (volume >= 0.0f && volume <= 1.0f) {
        g.masterVolume = volume;
        fx_.SetMasterLevel(volume, 0);
        notify_(0);
    }
}

void BrenikHost::readEditBody_(const uint8_t* base, bool withChannel) {
    {
        EditGuard guard(core_);
        // The bank and performance numbers are stored unchecked here. Callers must have run
        // editBodyAcceptable first, since the numbers later serve as positions in the banks.
        curBank_ = int8_t(base[656]);
        curPerf_ = int8_t(base[657]);
        reservedGroup_[0] = int8_t(base[658]);
        reservedGroup_[1] = int8_t(base[659]);
        partMute_ = base[660];
        // Four bits, one per oscillator; higher bits in the chunk are dropped.
        oscMute_ = base[661] & 0xF;
        reservedByte_ = base[662];
        partSolo_ = int(getLE32(base + 75304) & 0xFF);
        tg_.SetMuteState(afterOscMute_, uint32_t(partMute_), uint32_t(oscMute_), false);
        if (withChannel) {
            const int channel = int(getLE32(base + 75308) & 0xF);
            // Compares with the old omni_ and midiChannel_, so it has to come before both are
            // replaced. In omni mode a new channel number does not silence anything.
            if (!omni_ && channel != midiChannel_) tg_.AllSoundOff();
            midiChannel_ = channel;
            omni_ = getLE32(base + 75312) == 1;
            tg_.SetOmni(omni_, midiChannel_);
        }
        tg_.SetJoyStickValue(true, base[75300], 0);
        tg_.SetJoyStickValue(false, base[75301], 0);
    }
    // Takes the low byte of the little-endian word, so a destination from 0 to 255 comes back as
    // it was written. Both calls are made between the two guarded sections, not inside either.
    setXAxisModDestination(int(base[75292]));
    setYAxisModDestination(int(base[75296]));
    EditGuard guard(core_);
    for (int i = 0; i < kLoadedStateSize; ++i) loadedState_[size_t(i)] = getI32(base + 664 + 4 * i);
    externalClock_ = base[992] ? 1 : 0;
    // Repeated because applyGlobalSettings_ ran earlier and passed the previous externalClock_.
    tg_.SetTempoSync(globals_.tempoSync != 0, externalClock_ != 0);
    outputs34_ = base[993];
    std::memcpy(&edit_.perf, base + 994, sizeof(progbrenik));
    auto* words = reinterpret_cast<int32_t*>(&edit_.fx);
    for (int i = 0; i < 38; ++i) words[i] = int32_t(getBE32(base + 75135 + 4 * i));
}

// Whether the edit-buffer body's bank, performance and performance record may be applied.
static bool editBodyAcceptable(const uint8_t* base) {
    // The bytes are read as signed, so 0xFF becomes -1 and is refused. Bank 3 is accepted although
    // all-data chunks hold just banks 0 to 2, because the host keeps a fourth bank of its own that
    // the edit buffer may refer to.
    const int bank = int8_t(base[656]), perf = int8_t(base[657]);
    if (bank < 0 || bank > 3 || perf < 0 || perf > 49) {
        std::fprintf(stderr, "brenik: chunk names performance %d of bank %d; refused\n", perf, bank);
        return false;
    }
    progbrenik* record = reinterpret_cast<progbrenik*>(const_cast<uint8_t*>(base + 994));
    return BrenikHost::CheckPerformance(*record, "the chunk's edit performance");
}

int BrenikHost::SetBrenikEditBufferData(void* data, int size) {
    // The size must match exactly, which also guarantees that the fixed offsets used below lie
    // inside the input.
    if (!data || size != kEditBufferSize || std::memcmp(data, "MVAL", 4) != 0) return 0;
    const auto* base = static_cast<const uint8_t*>(data);
    if (!editBodyAcceptable(base)) return 0;
    // Nothing has changed up to here, so a refused chunk leaves the host as it was. From this
    // point there is no failure path.
    applyGlobalSettings_(base);
    readEditBody_(base, true);
    {
        EditGuard guard(core_);
        tg_.SetVoiceNumImmediately(voices_);
    }
    ReloadEditBuffer();
    notify_(1, curBank_, curPerf_);
    return 1;
}

void BrenikHost::ReloadEditBuffer() {
    // Brings derived state in line with an edit buffer that has already been filled: the record of
    // what is loaded, the mix envelopes and the effects. It must run after readEditBody_, whose
    // loadedState_ entries 0 and 1 it replaces with the current bank and performance.
    EditGuard guard(core_);
    loadedState_[0] = curBank_;
    loadedState_[1] = curPerf_;
    recordLoadedState_();
    // Read as unsigned, so a negative patch number becomes 128 or more and the part is skipped
    // along with numbers 35 to 127.
    for (int p = 0; p < NUM_BRENIK_PARTS; ++p)
        if (uint8_t(edit_.perf.Part[p].PatchNum) <= 34) UpdateMixEnvelope(edit_.perf.Patch[p]);
    applyFxParams_();
}

bool BrenikHost::SetAllData(void* data, int size) {
    // Sixteen bytes is the header's length. Beyond the tag, the size alone selects the layout, so
    // no two layouts may share one.
    if (!data || size < 16 || std::memcmp(data, "MVAL", 4) != 0) return false;
    const auto* p = static_cast<const uint8_t*>(data);
    if (size == kAllDataSize) return setAllDataCurrent_(p);
    if (size == kSizeGlobalsOnly || size == kSizePatches || size == kSizePerformances) return setAllDataOld_(p, size);
    // Reached by a tagged chunk of unknown size. Null, short or untagged input returns earlier and
    // leaves the flag alone.
    allDataLoaded_ = false;
    return false;
}

bool BrenikHost::setAllDataCurrent_(const uint8_t* p) {
    const uint8_t* body = p + kAllDataDisplacement;
    if (!editBodyAcceptable(body)) return false;
    // Everything is checked and compressed before any bank changes.
    struct Prepared {
        std::array<StoredBlock, 50> store;
        std::array<std::array<char, 17>, 50> names{};
        std::vector<tagPATCH_BRENIK> patches;
        std::vector<tagmvblockbrenik> seqs;
    };
    // Kept on the heap because three banks of stored blocks and names would weigh on the caller's
    // stack.
    auto prepared = std::make_unique<std::array<Prepared, 3>>();
    for (int bank = 0; bank < 3; ++bank) {
        Prepared& b = (*prepared)[size_t(bank)];
        for (int i = 0; i < 50; ++i) {
            const auto& perf = *reinterpret_cast<const progbrenik*>(p + kPerformancesAt + bank * kBankPerformanceStride + i * 74141);
            if (!CheckPerformance(perf, "an all-data performance")) return false;
            if (!compress_(perf, b.store[size_t(i)])) return false;
            // The array has 17 zeroed characters and at most 16 are copied, so the name ends in a
            // zero even when all 16 are in use.
            std::memcpy(b.names[size_t(i)].data(), perf.Name, strnlen(perf.Name, 16));
        }
        const auto* patches = reinterpret_cast<const tagPATCH_BRENIK*>(p + kPatchesAt + bank * kBankPatchStride);
        b.patches.assign(patches, patches + 35);
        for (const auto& patch : b.patches)
            if (!CheckPatch(patch, "an all-data patch")) return false;
        const auto* seqs = reinterpret_cast<const tagmvblockbrenik*>(p + kWaveSeqsAt + bank * kBankWaveSeqStride);
        b.seqs.assign(seqs, seqs + 32);
        for (const auto& seq : b.seqs)
            if (!CheckWaveSequence(seq, "an all-data wave sequence")) return false;
    }
    // Interned before the guard is taken, so the critical section has just the exchange of
    // finished banks to do. The move empties the vectors in prepared.
    std::array<BrenikSharedBank<tagPATCH_BRENIK>::Records, 3> patches;
    std::array<BrenikSharedBank<tagmvblockbrenik>::Records, 3> seqs;
    for (int bank = 0; bank < 3; ++bank) {
        Prepared& b = (*prepared)[size_t(bank)];
        patches[size_t(bank)] = BrenikSharedBank<tagPATCH_BRENIK>::Intern(std::move(b.patches));
        seqs[size_t(bank)] = BrenikSharedBank<tagmvblockbrenik>::Intern(std::move(b.seqs));
    }
    {
        EditGuard guard(core_);
        for (int bank = 0; bank < 3; ++bank) {
            Prepared& b = (*prepared)[size_t(bank)];
            // Swapping rather than assigning puts the old blocks into prepared, where they live
            // until the reset below, after the guard is gone. Freeing them therefore does not
            // lengthen the critical section.
            std::swap(store_[size_t(bank)], b.store);
            perfNames_[size_t(bank)] = b.names;
            patchBanks_[size_t(bank)].Swap(patches[size_t(bank)]);
            waveSeqBanks_[size_t(bank)].Swap(seqs[size_t(bank)]);
        }
    }
    prepared.reset();
    // Settings and edit buffer come after the banks, so the reload and the notification see the
    // new contents.
    applyGlobalSettings_(body);
    readEditBody_(body, false);
    {
        EditGuard guard(core_);
        tg_.SetVoiceNumImmediately(voices_);
    }
    ReloadEditBuffer();
    notify_(1, curBank_, curPerf_);
    allDataLoaded_ = true;
    return true;
}

// Turns 32 sequences of 256 slots each into blocks with slots up to 127 and appends them to out.
// Callers pass an empty vector, so that position equals sequence number. Each resulting chain
// meets the rules of CheckWaveSequence: it is either copied because it already fits, or rebuilt.
void BrenikHost::ConvertWaveSeqExToBrenik(const BRENIK_MV_BLOCK_EX* ex, std::vector<tagmvblockbrenik>& out) {
    for (int s = 0; s < 32; ++s) {
        tagmvblockbrenik block = emptyBlock();
        block.Header = ex->Header[s];
        const BRENIK_WAVESTEP* old = ex->Steps[s];
        // The chain in the 256-slot table, cut at 127 steps or at the first slot seen twice.
        int chain[127];
        int n = 0;
        bool seen[256] = {}, fits = true;
        int link = block.Header.FirstLink.get();
        while (link != 0) {
            // A bad link, a repeat or a 128th step ends the walk and forces the rebuild, which
            // keeps the steps gathered so far.
            if (link < 1 || link > 255 || seen[link] || n == 127) {
                fits = false;
                break;
            }
            seen[link] = true;
            // The step is valid in the old table but has no slot in the new one, so the walk goes
            // on and the chain is renumbered afterwards.
            if (link >= 128) fits = false;
            chain[n++] = link;
            link = old[link].NextLink.get();
        }
        if (block.Header.FirstLink.get() == 0 || fits) {
            std::memcpy(block.Steps, old, sizeof block.Steps);
        } else {
            // Compacted into slots 1..n in chain order; loop links follow their steps.
            int renumber[256] = {};
            // Example: a chain 200, 5 gives renumber[200] = 1 and renumber[5] = 2. Slot 1 then has
            // next 2 and previous 0, slot 2 has next 0 and previous 1, and a loop link from 5 to
            // 200 becomes 1.
            for (int k = 0; k < n; ++k) renumber[chain[k]] = k + 1;
            for (int k = 0; k < n; ++k) {
                BRENIK_WAVESTEP& step = block.Steps[k + 1];
                // Skips the first 6 bytes, the room of the three 16-bit links, which are set
                // afresh below, and copies the other 11.
                std::memcpy(reinterpret_cast<uint8_t*>(&step) + 6, reinterpret_cast<const uint8_t*>(&old[chain[k]]) + 6, 11);
                step.NextLink.set(uint16_t(k + 1 < n ? k + 2 : 0));
                step.PrevLink.set(uint16_t(k));
                const uint16_t loop = old[chain[k]].LoopLink.get();
                // A value with the top bit set is kept as it is. A target outside the kept chain,
                // 0 included, becomes 0xFFFF, since its old slot number would now point at a
                // different step or none.
                step.LoopLink.set(loop & 0x8000 ? loop : uint16_t(loop < 256 && renumber[loop] ? renumber[loop] : 0xFFFF));
            }
            block.Header.FirstLink.set(uint16_t(n ? 1 : 0));
            // The header was copied from the old table, so these run once the links are final; the
            // verbatim copy above needs no such update.
            UpdateMvMarkers(block.Header, block.Steps);
            UpdateMvCount(block.Header, block.Steps);
            UpdateMvMod(block.Header, block.Steps);
        }
        std::memset(block.Name, 0, sizeof block.Name);
        // Old names have 8 bytes; the clearing before this leaves any remaining bytes zero.
        std::memcpy(block.Name, ex->Name[s], 8);
        out.push_back(block);
    }
}

bool BrenikHost::setAllDataOld_(const uint8_t* p, int size) {
    if (size == kSizeGlobalsOnly || size == kSizePatches) {
        if (size == kSizePatches) {
            std::array<BrenikSharedBank<tagPATCH_BRENIK>::Records, 3> patches;
            for (int bank = 0; bank < 3; ++bank) {
                // Starts from a copy of the present bank because old patches lack the embedded
                // wave sequences. Only the 90 common bytes and 84 bytes per oscillator are
                // replaced, so each oscillator keeps the 2204-byte sequence it has now.
                std::vector<tagPATCH_BRENIK> list = patchBanks_[size_t(bank)].Get();
                for (int i = 0; i < 35 && size_t(i) < list.size(); ++i) {
                    const uint8_t* old = p + kOldPatchesAt + bank * kOldPatchStride + i * kOldPatchSize;
                    auto* patch = reinterpret_cast<uint8_t*>(&list[size_t(i)]);
                    std::memcpy(patch, old, 90);
                    // Oscillator 2, for example, goes from old offset 90 + 2 * 84 = 258 to new
                    // offset 90 + 2 * 2288 = 4666.
                    for (int o = 0; o < 4; ++o) std::memcpy(patch + 90 + o * 2288, old + 90 + o * 84, 84);
                }
                patches[size_t(bank)] = BrenikSharedBank<tagPATCH_BRENIK>::Intern(std::move(list));
            }
            EditGuard guard(core_);
            for (int bank = 0; bank < 3; ++bank)
                patchBanks_[size_t(bank)].Swap(patches[size_t(bank)]);
        }
        // Both offsets leave 656 bytes to the end of their chunk (100488 - 99832 and 492728 -
        // 492072), enough for the last field read, which ends at 652.
        applyGlobalSettings_(p + (size == kSizeGlobalsOnly ? 99832 : 492072));
        curBank_ = curPerf_ = 0;
        // No bank or performance is numbered -2, so the record names nothing as loaded when
        // performance 0 of bank 0 is selected next.
        loadedState_.fill(-2);
        setCurPerformance(0, 0);
        allDataLoaded_ = true;
        return true;
    }

    // 500,912 bytes: every bank's wave sequences first, then the patches that name them,
    // then the performances that copy the patches, so references across banks resolve.
    std::array<std::vector<tagmvblockbrenik>, 3> seqs;
    std::array<std::vector<tagPATCH_BRENIK>, 3> patches;
    auto ex = std::make_unique<BRENIK_MV_BLOCK_EX>();
    for (int bank = 0; bank < 3; ++bank) {
        std::memcpy(ex.get(), p + kOldWaveSeqsAt + bank * int(sizeof(BRENIK_MV_BLOCK_EX)), sizeof(BRENIK_MV_BLOCK_EX));
        ConvertWaveSeqExToBrenik(ex.get(), seqs[size_t(bank)]);
    }
    ex.reset();
    // Banks 0 to 2 resolve to the sequences just converted, which are not yet in waveSeqBanks_;
    // looking there would find the old ones. Bank 3 and wave numbers from 32 up go to the host,
    // and a bank above 3 gives null.
    auto seqFor = [&](int code, int wave) -> const tagmvblockbrenik* {
        const int bank = velmar::brenik::OscWaveSeqBank(uint8_t(code));
        if (bank > 3) return nullptr;
        if (bank < 3 && wave < 32) return &seqs[size_t(bank)][size_t(wave)];
        return waveSeqBlock_(code, wave);
    };
    for (int bank = 0; bank < 3; ++bank) {
        for (int i = 0; i < 35; ++i) {
            const uint8_t* old = p + kOldPatchesAt + bank * kOldPatchStride + i * kOldPatchSize;
            tagPATCH_BRENIK patch{};
            auto* bytes = reinterpret_cast<uint8_t*>(&patch);
            std::memcpy(bytes, old, 90);
            for (int o = 0; o < 4; ++o) std::memcpy(bytes + 90 + o * 2288, old + 90 + o * 84, 84);
            for (int o = 0; o < 4; ++o) {
                INDIV_BRENIK& osc = patch.Osc[o];
                // Needs both bit o and bit o + 4, so 0x44 for oscillator 2. Without them the
                // embedded sequence stays zeroed, which is an empty chain.
                if ((patch.OscFlags & (0x11 << o)) != (0x11 << o)) continue;
                const int oscBank = velmar::brenik::OscWaveSeqBank(osc.WaveBank);
                if (oscBank == bank) {
                    // A bank has 32 sequences, so a number such as 40 in the patch's own bank is
                    // pulled down to the last one, 31.
                    if (osc.WaveNum.get() >= 32) osc.WaveNum.set(31);
                }
                if (const tagmvblockbrenik* block = seqFor(osc.WaveBank, velmar::brenik::OscWaveNum(osc)))
                    osc.WaveSeq = *block;
            }
            UpdateMixEnvelope(patch);
            patches[size_t(bank)].push_back(patch);
        }
    }
    std::array<std::array<StoredBlock, 50>, 3> store;
    std::array<std::array<std::array<char, 17>, 50>, 3> names{};
    auto perf = std::make_unique<progbrenik>();
    for (int bank = 0; bank < 3; ++bank) {
        for (int i = 0; i < 50; ++i) {
            const uint8_t* old = p + kOldPerformancesAt + bank * kOldPerformanceStride + i * kOldPerformanceSize;
            // The scratch record is reused, so it is cleared each time; otherwise a part without a
            // valid patch would inherit the one from the previous performance.
            std::memset(perf.get(), 0, sizeof(progbrenik));
            std::memcpy(perf.get(), old, 37);
            for (int part = 0; part < 8; ++part) {
                partbrenik& rec = perf->Part[part];
                std::memcpy(&rec, old + 37 + 18 * part, 18);
                // Old part records have no such field here, so it is derived: patch number 12
                // gives 1, and 200 gives 0.
                rec.Activity = uint8_t(rec.PatchNum) >= 128 ? 0 : 1;
                rec.Reserved[0] = rec.Reserved[1] = 0;
                const int b = velmar::brenik::PartPatchBank(rec);
                const int n = uint8_t(rec.PatchNum);
                // Copies the converted patch, sequences included, into the part. Bank 3 is not in
                // the chunk and comes from the host. For numbers above 34 the part's patch stays
                // zeroed.
                if (b >= 0 && n <= 34)
                    perf->Patch[part] = b < 3 ? patches[size_t(b)][size_t(n)] : patchBanks_[3][size_t(n)];
            }
            // Everything so far lives in locals, so giving up here leaves the host's banks
            // unchanged.
            if (!compress_(*perf, store[size_t(bank)][size_t(i)])) return false;
            std::memcpy(names[size_t(bank)][size_t(i)].data(), perf->Name, strnlen(perf->Name, 16));
        }
    }
    std::array<BrenikSharedBank<tagmvblockbrenik>::Records, 3> sharedSeqs;
    std::array<BrenikSharedBank<tagPATCH_BRENIK>::Records, 3> sharedPatches;
    for (int bank = 0; bank < 3; ++bank) {
        sharedSeqs[size_t(bank)] = BrenikSharedBank<tagmvblockbrenik>::Intern(std::move(seqs[size_t(bank)]));
        sharedPatches[size_t(bank)] =
            BrenikSharedBank<tagPATCH_BRENIK>::Intern(std::move(patches[size_t(bank)]));
    }
    {
        EditGuard guard(core_);
        for (int bank = 0; bank < 3; ++bank) {
            // The replaced blocks end up in the local store and are released on return, outside
            // the critical section.
            std::swap(store_[size_t(bank)], store[size_t(bank)]);
            perfNames_[size_t(bank)] = names[size_t(bank)];
            waveSeqBanks_[size_t(bank)].Swap(sharedSeqs[size_t(bank)]);
            patchBanks_[size_t(bank)].Swap(sharedPatches[size_t(bank)]);
        }
        // This path reads no edit-buffer body, so the joystick and the two axis destinations get
        // fixed values instead.
        tg_.SetJoyStickValue(true, 64, 0);
        tg_.SetJoyStickValue(false, 64, 0);
    }
    setXAxisModDestination(1);
    setYAxisModDestination(2);
    notify_(1, curBank_, curPerf_);
    allDataLoaded_ = true;
    return true;
}
