// The keyboard's PCM storage over its sample banks: the banks' multisample lists and
// zone lists, the choice between resident and streamed per multisample, resident reads
// on the process's sample reader queue, and the resident multisamples shared by every
// storage of the process. Loading runs on a loading thread; it takes the storage's lock
// only for short updates, and a streamed slot is handed to the voices once the pinned
// pages of its waves are read.
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <unordered_map>
#include <vector>

#include "pcm/PCMStorage.h"
#include "pcm/ZoneRecord.h"
#include "foundation/DispatchQueue.h"

namespace velmar::pellux::PCM {

struct BankDescriptor {
    std::string multisampleParameters; // "_mspara.bin.mod"
    std::string sampleParameters;      // "_smplpara.bin.mod"
    std::string sampleData;            // "_smpldata.bin.mod"
};

// The twenty-six banks of the keyboard, named by BastelBankNames.
std::vector<BankDescriptor> keyboardBankDescriptors();

// One loaded multisample; a resident one is shared through the process's registry.
struct MultisampleObject {
    int32_t bank = 0;
    int32_t multisample = 0;
    std::vector<ZoneRecord> zones; // rewritten by the load
    std::shared_ptr<SampleBuffer> buffer;
    int32_t topKey = 0;
    bool resident = false;
    ~MultisampleObject();
};

class PelluxPCMStorage : public PCMStorage {
public:
    enum LoadMode : int32_t { kNoLoad = 0, kLoadResident = 1, kLoadStreamed = 2 };
    static constexpr uint64_t kStreamThreshold = 1u << 22;

    PelluxPCMStorage(std::vector<BankDescriptor> banks, int32_t slots, int32_t maxWaves, int32_t maxStreams);
    ~PelluxPCMStorage() override;

    void loadBankParameters(int32_t bank);
    int32_t multisampleCount(int32_t bank);
    std::vector<MultisampleRecord> multisamples(int32_t bank);
    std::vector<ZoneRecord> zoneList(int32_t bank, int32_t multisample);
    void loadMultisample(int32_t bank, int32_t multisample, int32_t slot, bool asynchronous);
    // Forgets what was read from the bank files: every slot is emptied, and the next call
    // reads the multisample lists, zone lists and sample data afresh (after the files were
    // replaced). Loading thread.
    void forgetBankData();
    // The zones of the multisample loaded in a slot as the voices read them.
    std::vector<ZoneRecord> slotZones(int32_t slot);
    int32_t chooseLoadMode(int32_t bank, int32_t multisample, const std::vector<ZoneRecord>& zones);

    // The decision itself: total samples and the fastest playback each zone needs.
    static int32_t decideLoadMode(int32_t bank, const std::vector<ZoneRecord>& zones,
                                  const std::vector<uint8_t>* usable = nullptr);
    static uint64_t totalSamples(const std::vector<ZoneRecord>& zones, const std::vector<uint8_t>* usable = nullptr);

    static fnd::DispatchQueue& sampleReaderQueue();
    static uint64_t readJobsRun();
    // Whether a resident multisample of that bank is shared by some storage of the process.
    static bool isRegistered(int32_t bank, int32_t multisample);

private:
    struct ZoneList {
        std::vector<ZoneRecord> zones;
        std::vector<uint8_t> usable; // inside the data file, in order
    };
    struct SlotRecord {
        bool loaded = false;
        int32_t bank = -1;
        int32_t multisample = -1;
        int32_t mode = 0;
        std::shared_ptr<MultisampleObject> object;
    };

    ZoneList zoneList_(int32_t bank, int32_t multisample);
    std::string dataPath_(int32_t bank);
    void loadResident_(int32_t bank, int32_t multisample, int32_t slot, const ZoneList& list, bool asynchronous);
    void loadStreamed_(int32_t bank, int32_t multisample, int32_t slot, const ZoneList& list);
    void releaseSlot_(SlotRecord& record);
    bool validBank_(int32_t bank) const { return bank >= 0 && size_t(bank) < banks_.size(); }

    std::vector<BankDescriptor> banks_;
    std::mutex catalogueMutex_; // bank lists, caches and paths; never taken by the render thread
    std::vector<std::vector<MultisampleRecord>> bankLists_;
    std::unordered_map<uint64_t, ZoneList> zoneCache_;
    std::unordered_map<uint64_t, int32_t> modeCache_;
    std::map<int32_t, std::string> sampleParameterPaths_, sampleDataPaths_;
    std::mutex loadMutex_; // one load at a time; slot records
    std::vector<SlotRecord> slots_;
};

} // namespace velmar::pellux::PCM
