// Import of SysEx dumps of the hardware wave-sequence synthesizer into the host's banks
// 0 to 2: the hardware records (426-byte patches, 181-byte performances, wave-sequence
// banks with step-numbered links) are converted into the engine's records, checked and
// stored. The importer remembers what it stored, so a later message of the same import
// (patches after their wave sequences, performances after their patches) reads it before
// the host has applied it.
#pragma once

#include <cstddef>
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <utility>

#include "BrenikLibrarySink.h"
#include "BrenikSysEx.h"

namespace velmar::brenik {

class BrenikSysExImporter {
public:
    explicit BrenikSysExImporter(BrenikLibrarySink& sink) : sink_(sink) {}

    // Imports one message; `length` counts the bytes from the message on. `type` is the
    // kind asked for (kBrenikSysExNone: any; kBrenikSysExMultiple: targets come from the
    // message), `bank` and `number` the target (-1: the message's own). A refused message
    // prints one line on standard error, is reported to the sink, stores nothing and
    // gives false. An all-data dump imports the messages behind it within `length`.
    bool ImportSysEx(const uint8_t* message, size_t length, int type, int bank, int number);

    // True when anything was stored (the caller then commits).
    bool stored() const noexcept { return stored_; }

    // Converts a hardware wave-sequence bank (the 8,784 bytes a dump carries) into 32
    // blocks; false, with the reason, when a chain links beyond step 483 or runs in a cycle.
    bool ConvertWaveSeqData(const uint8_t* hardware, tagmvblockbrenik* blocks, std::string* why) const;

private:
    bool import_(const uint8_t* message, const BrenikSysExFormat& format, int type, int bank, int number);
    bool importAllData_(const uint8_t* data);
    bool refuse_(const std::string& why);

    void storeWaveSeqBank_(int bank, const tagmvblockbrenik* blocks);
    void storePatch_(int bank, int index, const tagPATCH_BRENIK& patch);
    void convertPatch_(const uint8_t* old, int bank, tagPATCH_BRENIK& patch) const;
    void convertPerformance_(const uint8_t* old, progbrenik& performance) const;
    const tagmvblockbrenik* waveSequence_(int bank, int index) const;
    const tagPATCH_BRENIK* patch_(int bank, int index) const;
    template <typename Record, typename Read>
    const Record* kept_(std::map<std::pair<int, int>, std::unique_ptr<Record>>& kept, int bank, int index,
                        Read read) const;

    BrenikLibrarySink& sink_;
    // What this import stored or has read from the sink, by bank and number.
    mutable std::map<std::pair<int, int>, std::unique_ptr<tagmvblockbrenik>> waveSeqs_;
    mutable std::map<std::pair<int, int>, std::unique_ptr<tagPATCH_BRENIK>> patches_;
    bool stored_ = false;
};

} // namespace velmar::brenik
