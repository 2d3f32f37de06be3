// A recording stand-in for the engine host behind BrenikLibrarySink: four banks built like
// the host's initial memory, stores that take effect only at Commit, and a log of every
// call in order, so tests see what a loader stored, in which order, and what it refused.
#pragma once

#include <algorithm>
#include <cstring>
#include <memory>
#include <string>
#include <tuple>
#include <vector>

#include "host/BrenikLibrarySink.h"

namespace velmar::brenik::testing {

// Store calls queue into pending, Commit copies the queue into the flat committed tables, and the
// Read methods answer from those tables, so a loader that reads back before Commit gets the old
// contents. A slot's position is bank times slots per bank plus index: performance 1:7 is element
// 57. Discard drops the queue without touching the tables.
class BrenikLibraryFake : public BrenikLibrarySink {
public:
    static constexpr int kMultisamples = 8;

    // Patches go in before performances because each initial performance is built from
    // patches_[0]. Names such as B2S5 for a sequence and MS1 for a multisample let a test tell
    // which block ended up in a patch.
    BrenikLibraryFake() {
        for (int bank = 0; bank < NUM_BRENIK_BANKS; ++bank) {
            for (int i = 0; i < NUM_BRENIK_WAVESEQS; ++i) {
                tagmvblockbrenik block = InitWaveSeqBlock();
                nameBlock(block, "B" + std::to_string(bank) + "S" + std::to_string(i));
                waveSeqs_.push_back(block);
            }
            for (int i = 0; i < NUM_BRENIK_PATCHES; ++i)
                patches_.push_back(PlaceholderPatch());
        }
        for (int bank = 0; bank < NUM_BRENIK_BANKS; ++bank)
            for (int i = 0; i < NUM_BRENIK_PERFORMANCES; ++i) {
                performances_.push_back(std::make_unique<progbrenik>());
                MakeInitStoredPerformance(*performances_.back(), patches_[0]);
            }
        for (int i = 0; i < kMultisamples; ++i) {
            tagmvblockbrenik block = InitWaveSeqBlock();
            nameBlock(block, "MS" + std::to_string(i));
            multisamples_.push_back(block);
        }
    }

    static void nameBlock(tagmvblockbrenik& block, const std::string& name) {
        std::memset(block.Name, 0, sizeof block.Name);
        // A name as long as the field fills it with no terminating zero, which is why blockName
        // bounds its search with strnlen.
        std::memcpy(block.Name, name.data(), std::min(name.size(), sizeof block.Name));
    }
    static std::string blockName(const tagmvblockbrenik& block) {
        return std::string(block.Name, strnlen(block.Name, sizeof block.Name));
    }

    // Stored, not yet committed.
    struct Pending {
        // Held by pointer so that growing the list moves pointers, not whole performances. The
        // pointee is a copy made at the store.
        std::vector<std::tuple<int, int, std::shared_ptr<progbrenik>>> performances;
        std::vector<std::tuple<int, int, tagPATCH_BRENIK>> patches;
        std::vector<std::tuple<int, int, tagmvblockbrenik>> waveSeqs;
        std::vector<BrenikLibraryGlobals> globals;

        // Emptied, keeping what the lists hold room for (a fuzz target stores a library an input).
        void clear() {
            performances.clear();
            patches.clear();
            waveSeqs.clear();
            globals.clear();
        }
    };

    bool StorePerformance(int bank, int index, const progbrenik& performance) override {
        // Logged before the refusal check, so a refused store still appears in log although it
        // does not reach pending.
        log.push_back("performance " + std::to_string(bank) + ":" + std::to_string(index));
        if (refuseStore_()) return false;
        pending.performances.emplace_back(bank, index, std::make_shared<progbrenik>(performance));
        return true;
    }
    bool StorePatch(int bank, int index, const tagPATCH_BRENIK& patch) override {
        log.push_back("patch " + std::to_string(bank) + ":" + std::to_string(index));
        if (refuseStore_()) return false;
        pending.patches.emplace_back(bank, index, patch);
        return true;
    }
    bool StoreWaveSequence(int bank, int index, const tagmvblockbrenik& block) override {
        log.push_back("wave sequence " + std::to_string(bank) + ":" + std::to_string(index));
        if (refuseStore_()) return false;
        pending.waveSeqs.emplace_back(bank, index, block);
        return true;
    }
    bool StoreEditPerformance(const progbrenik&) override {
        // Neither counted by refuseStore_ nor queued: the log entry is the sole trace of the call.
        log.push_back("edit performance");
        return true;
    }
    void StoreGlobals(const BrenikLibraryGlobals& g) override {
        log.push_back("globals");
        pending.globals.push_back(g);
    }
    void Commit() override {
        log.push_back("commit");
        ++commits;
        // Entries are applied in store order, so the last store to a slot wins. Assigning through
        // the pointer keeps each performance at its address, so a reference from performance()
        // survives a commit and shows the new contents.
        for (auto& [bank, index, p] : pending.performances)
            *performances_[size_t(bank * 50 + index)] = *p;
        for (auto& [bank, index, p] : pending.patches)
            patches_[size_t(bank * 35 + index)] = p;
        for (auto& [bank, index, b] : pending.waveSeqs)
            waveSeqs_[size_t(bank * 32 + index)] = b;
        for (auto& g : pending.globals)
            globals.push_back(g);
        pending.clear();
    }
    void Discard() override {
        log.push_back("discard");
        pending.clear();
    }
    void ReportRefused(const std::string& why) override { refused.push_back(why); }

    bool ReadPerformance(int bank, int index, progbrenik& out) const override {
        // undecodable holds the flat position, so 54 makes performance 1:4 unreadable. On failure
        // out is left as it was.
        if (bank < 0 || bank > 3 || index < 0 || index >= 50 || undecodable == bank * 50 + index)
            return false;
        out = *performances_[size_t(bank * 50 + index)];
        return true;
    }
    bool ReadPatch(int bank, int index, tagPATCH_BRENIK& out) const override {
        if (bank < 0 || bank > 3 || index < 0 || index >= 35)
            return false;
        out = patches_[size_t(bank * 35 + index)];
        return true;
    }
    bool ReadWaveSequence(int bank, int index, tagmvblockbrenik& out) const override {
        if (bank < 0 || bank > 3 || index < 0 || index >= 32)
            return false;
        out = waveSeqs_[size_t(bank * 32 + index)];
        return true;
    }
    const tagmvblockbrenik* Multisample(int entry) const override {
        // Entries count from 0 within the multisample list, so 0 to 7 are valid and anything else
        // gives null.
        return entry < 0 || entry >= kMultisamples ? nullptr : &multisamples_[size_t(entry)];
    }
    int WaveCount() const override { return kMultisamples + 32; }
    void UpdateWaveSeqTiming(tagmvblockbrenik&) const override { ++timingPasses; }

    // These give writable access to the committed tables, past the queue and the log, so a test
    // can seed a slot before an import. bank must be 0 to 3 and index within its bank.
    progbrenik& performance(int bank, int index) { return *performances_[size_t(bank * 50 + index)]; }
    tagPATCH_BRENIK& patch(int bank, int index) { return patches_[size_t(bank * 35 + index)]; }
    tagmvblockbrenik& waveSeq(int bank, int index) { return waveSeqs_[size_t(bank * 32 + index)]; }

    std::vector<std::string> log;
    std::vector<std::string> refused;
    std::vector<BrenikLibraryGlobals> globals;
    Pending pending;
    int commits = 0;
    int undecodable = -1; // bank * 50 + index of a performance that does not decode
    int refuseStore = -1; // the store (counted from 0) the host refuses after its own checks
    mutable int timingPasses = 0;

private:
    // The counter is shared by the performance, patch and wave-sequence stores and advances on a
    // refusal too, so at most one store fails: with refuseStore = 2 the third is refused and the
    // fourth accepted. The default -1 matches none.
    bool refuseStore_() { return stores_++ == refuseStore; }

    int stores_ = 0;
    std::vector<std::unique_ptr<progbrenik>> performances_;
    std::vector<tagPATCH_BRENIK> patches_;
    std::vector<tagmvblockbrenik> waveSeqs_;
    std::vector<tagmvblockbrenik> multisamples_;
};

} // namespace velmar::brenik::testing
