/*
 * Brings a multisample from its bank files into a slot: its zones are read and checked against the
 * data file's size, a mode is chosen from sample count and pitch ratios, and the slot is filled by
 * read jobs into one buffer or by waves of the streaming engine. catalogueMutex_ guards lists,
 * caches and paths, loadMutex_ the slot records. A load takes catalogueMutex_ while it holds
 * loadMutex_, so taking them the other way round could deadlock. Neither is recursive, so helpers
 * that lock are called before their caller locks the same mutex.
 */
#include "pcm/PelluxPCMStorage.h"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <thread>

#include "foundation/RegularFile.h"
#include "pcm/KrevisPCMPath.h"
#include "pcm/ParameterReader.h"
#include "pcm/SampleWordCoding.h"
#include "plugin/LoadProblems.h"
#include "bastel/BastelBankNames.h"

namespace velmar::pellux::PCM {

namespace {

// The bank fills the upper 32 bits: bank 2, multisample 5 gives 0x200000005. Going through
// uint32_t keeps a negative multisample from sign-extending over the bank.
uint64_t cacheKey(int32_t bank, int32_t multisample) {
    return uint64_t(uint32_t(bank)) << 32 | uint32_t(multisample);
}

std::atomic<uint64_t> gReadJobsRun{0};

// Resident multisamples of the process, shared by every storage; a weak entry goes
// stale with its last user.
struct ResidentRegistry {
    // Recursive because a search locks weak entries into temporary owners; if such a temporary
    // turns out to be the last owner, ~MultisampleObject runs inside the search and takes this
    // mutex again.
    std::recursive_mutex mutex;
    std::vector<std::weak_ptr<MultisampleObject>> objects;
};

ResidentRegistry& registry() {
    static ResidentRegistry shared;
    return shared;
}

// Holds the buffer but not the MultisampleObject: the memory outlives a queued read, while the
// object can still die and cancel that read.
struct ReadJob {
    uint32_t length = 0; // bytes from the zone's start to its end word
    std::string path;
    uint64_t fileOffset = 0;
    std::shared_ptr<SampleBuffer> buffer;
    uint32_t dest = 0, loopIndex = 0, endIndex = 0;
};

// Runs on the reader queue or directly on the loading thread. Cancellation is looked at once, on
// entry; a job already past that point finishes into the buffer it keeps alive. At the end the
// zone's last word is overwritten with the loop-start sample, so interpolation towards that index
// leads into the loop.
void readSampleJob(const ReadJob& job) {
    if (job.buffer->cancelled.load())
        return;
    // Whole words up to and with the end word: a zone of an odd number of bytes leaves out
    // its last byte.
    const size_t words = (size_t(job.length) + 2) / 2;
    // The end offset names the last word itself, hence the extra word: length 6 gives 4 words, at
    // offsets 0, 2, 4 and 6, and so does length 7.
    std::vector<uint8_t> bytes(words * 2, 0);
    if (std::ifstream file{job.path, std::ios::binary}) {
        file.seekg(std::streamoff(job.fileOffset));
        file.read(reinterpret_cast<char*>(bytes.data()), std::streamsize(bytes.size()));
    }
    descrambleWords(bytes.data(), words, job.fileOffset);
    SampleBuffer& buffer = *job.buffer;
    buffer.available.store(true, std::memory_order_release);
    // The copy is clamped to the zone's end index and to the buffer, so it cannot run into the
    // next zone. With dest 100 and endIndex 103 at most 4 words are copied.
    const size_t last = std::min<size_t>(job.endIndex, buffer.length - 1);
    const size_t count = job.dest <= last ? std::min(words, last - job.dest + 1) : 0;
    std::memcpy(buffer.data.get() + job.dest, bytes.data(), count * 2);
    // The word after the last sample holds the loop-start sample.
    if (job.endIndex < buffer.length && job.loopIndex < buffer.length)
        buffer.data[job.endIndex] = buffer.data[job.loopIndex];
    gReadJobsRun.fetch_add(1);
}

// The size of the sample data file, or 0 with the reason in `why` when it is no regular
// file (a FIFO or folder is never opened for reading).
uint64_t fileSizeOf(const std::string& path, std::string& why) {
    // An empty path leaves `why` empty too, so zoneList_ reports the zones as outside a file of 0
    // bytes instead of giving a reason.
    if (path.empty())
        return 0;
    const auto file = fnd::RegularFile::open(path, &why);
    return file ? file->size() : 0;
}

} // namespace

std::vector<BankDescriptor> keyboardBankDescriptors() {
    std::vector<BankDescriptor> banks;
    banks.reserve(kBankCount);
    for (int i = 0; i < kBankCount; ++i) {
        const auto files = bankFileNames(i);
        // Filled by position, so the three names must come in the order of BankDescriptor's
        // members.
        banks.push_back({files[0], files[1], files[2]});
    }
    return banks;
}

// By the time this runs the registry's weak entry has expired, so no load can pick the object up
// again. Queued jobs still own the buffer and see the flag there.
MultisampleObject::~MultisampleObject() {
    if (resident && buffer) {
        std::lock_guard lock(registry().mutex);
        buffer->cancelled.store(true);
    }
}

// bankLists_ is sized from banks_, not from the moved-from parameter; this depends on banks_ being
// declared before it.
PelluxPCMStorage::PelluxPCMStorage(std::vector<BankDescriptor> banks, int32_t slots, int32_t maxWaves,
                                   int32_t maxStreams)
    : PCMStorage(slots, maxWaves, maxStreams), banks_(std::move(banks)), bankLists_(banks_.size()),
      slots_(size_t(std::max(slots, 0))) {
    for (int32_t bank = 0; bank < int32_t(banks_.size()); ++bank)
        loadBankParameters(bank);
}

PelluxPCMStorage::~PelluxPCMStorage() {
    std::lock_guard guard(loadMutex_);
    // Dropping the records cancels queued reads of resident multisamples that no other storage
    // uses.
    for (auto& record : slots_)
        releaseSlot_(record);
}

fnd::DispatchQueue& PelluxPCMStorage::sampleReaderQueue() {
    static const std::shared_ptr<fnd::DispatchQueue> queue = fnd::DispatchQueue::makeSerial("org.sorvik.krevis.sample-reader");
    return *queue;
}

// Counts jobs that ran to their end; a cancelled job returns before the increment.
uint64_t PelluxPCMStorage::readJobsRun() {
    return gReadJobsRun.load();
}

bool PelluxPCMStorage::isRegistered(int32_t bank, int32_t multisample) {
    std::lock_guard lock(registry().mutex);
    for (const auto& entry : registry().objects) {
        const auto object = entry.lock();
        if (object && object->bank == bank && object->multisample == multisample)
            return true;
    }
    return false;
}

void PelluxPCMStorage::loadBankParameters(int32_t bank) {
    if (!validBank_(bank))
        return;
    std::lock_guard lock(catalogueMutex_);
    auto& list = bankLists_[size_t(bank)];
    // An empty list stands for "not read yet", so a bank whose file was missing or refused is
    // tried again on the next call.
    if (list.empty())
        ParameterReader::ReadFrom(resolvePCMPath(bank, banks_[size_t(bank)].multisampleParameters), list);
}

int32_t PelluxPCMStorage::multisampleCount(int32_t bank) {
    if (!validBank_(bank))
        return 0;
    // Locks catalogueMutex_ itself, so it has to finish before the lock below.
    loadBankParameters(bank);
    std::lock_guard lock(catalogueMutex_);
    return int32_t(bankLists_[size_t(bank)].size());
}

std::vector<MultisampleRecord> PelluxPCMStorage::multisamples(int32_t bank) {
    if (!validBank_(bank))
        return {};
    loadBankParameters(bank);
    std::lock_guard lock(catalogueMutex_);
    // Copied under the lock, so the caller's list survives a later forgetBankData.
    return bankLists_[size_t(bank)];
}

std::string PelluxPCMStorage::dataPath_(int32_t bank) {
    if (!validBank_(bank))
        return {};
    std::lock_guard lock(catalogueMutex_);
    if (const auto found = sampleDataPaths_.find(bank); found != sampleDataPaths_.end())
        return found->second;
    const std::string path = resolvePCMPath(bank, banks_[size_t(bank)].sampleData);
    // Only a path that was found is remembered; an empty one is resolved again next time.
    if (!path.empty())
        sampleDataPaths_[bank] = path;
    return path;
}

PelluxPCMStorage::ZoneList PelluxPCMStorage::zoneList_(int32_t bank, int32_t multisample) {
    if (!validBank_(bank) || multisample < 0)
        return {};
    loadBankParameters(bank);
    const std::string dataPath = dataPath_(bank);
    std::lock_guard lock(catalogueMutex_);
    const auto& list = bankLists_[size_t(bank)];
    if (size_t(multisample) >= list.size())
        return {};
    auto& cached = zoneCache_[cacheKey(bank, multisample)];
    // The entry is created by the lookup above, so emptiness, not presence, tells that nothing was
    // read. A multisample without zones is therefore read again on each call.
    if (!cached.zones.empty())
        return cached;
    std::string& path = sampleParameterPaths_[bank];
    if (path.empty())
        path = resolvePCMPath(bank, banks_[size_t(bank)].sampleParameters);
    ParameterReader::ReadSampleParameters(path, list[size_t(multisample)], cached.zones);
    // A zone plays only when its start, loop start and end word lie in order inside the data file.
    std::string why;
    const uint64_t dataSize = fileSizeOf(dataPath, why);
    cached.usable.assign(cached.zones.size(), 0);
    // A zone that cannot play leaves its keys silent, so the instrument cannot sound as asked:
    // one line for the multisample, and a load problem for the host.
    const std::string multisampleName =
        "bank " + std::to_string(bank) + " multisample " + std::to_string(multisample);
    if (!why.empty() && !cached.zones.empty())
        velmar::sorvik::plugin::LoadProblems::reportAndPrint(
            multisampleName + ": the sample data file " + dataPath + " " + why + "; its zones stay silent");
    size_t outside = 0;
    for (size_t i = 0; i < cached.zones.size(); ++i) {
        const ZoneRecord& zone = cached.zones[i];
        // The offsets are bytes and the end word takes two of them: in a file of 1000 bytes an end
        // of 998 passes and 999 fails. The sum is widened so that an end near the 32-bit limit
        // cannot wrap round and pass.
        const bool inside = zone.start <= zone.loopStart && zone.loopStart <= zone.end &&
                            uint64_t(zone.end) + 2 <= dataSize && zone.end <= uint32_t(INT32_MAX);
        cached.usable[i] = inside ? 1 : 0;
        outside += inside ? 0 : 1;
    }
    // If the file could not be opened, its size counts as 0 and the zones all fail; the reason was
    // reported above, so the count is left out.
    if (outside > 0 && why.empty())
        velmar::sorvik::plugin::LoadProblems::reportAndPrint(
            multisampleName + ": " + std::to_string(outside) + " of its " +
            std::to_string(cached.zones.size()) + " zones lie outside the sample data file " + dataPath +
            " (" + std::to_string(dataSize) + " bytes); they stay silent");
    return cached;
}

std::vector<ZoneRecord> PelluxPCMStorage::zoneList(int32_t bank, int32_t multisample) {
    return zoneList_(bank, multisample).zones;
}

uint64_t PelluxPCMStorage::totalSamples(const std::vector<ZoneRecord>& zones, const std::vector<uint8_t>* usable) {
    uint64_t total = 0;
    for (size_t i = 0; i < zones.size(); ++i) {
        if (usable && !(*usable)[i])
            continue;
        bool shared = false;
        for (size_t j = 0; j < i && !shared; ++j)
            shared = (!usable || (*usable)[j]) && zones[j].start == zones[i].start;
        if (!shared)
            total += (uint64_t(zones[i].end) - zones[i].start) / 2 + 1;
    }
    return total;
}

// Below kStreamThreshold (4,194,304 samples) the answer is resident whatever the pitch. Above it,
// streaming is chosen when no measured zone plays faster than 2.5 times its root, which allows 15
// semitones up (2.38) but not 16 (2.52). Unusable zones are left out of the total but not out of
// the ratios.
int32_t PelluxPCMStorage::decideLoadMode(int32_t bank, const std::vector<ZoneRecord>& zones,
                                         const std::vector<uint8_t>* usable) {
    if (zones.empty())
        return kNoLoad;
    const uint64_t total = totalSamples(zones, usable);
    const int32_t limit = bank == 5 ? 95 : 120;
    std::vector<double> ratios;
    double fastest = 1.0;
    for (const ZoneRecord& zone : zones) {
        const double top = std::min<int32_t>(limit, zone.topKey);
        const double root = zone.rootKey + zone.fineTune * 0.01;
        const double ratio = std::pow(2.0, (top - 69.0) / 12.0) / std::pow(2.0, (root - 69.0) / 12.0);
        ratios.push_back(ratio);
        fastest = std::max(fastest, ratio);
        // Zones after the first one to reach the limit are not measured, so the last ratio belongs
        // to this zone.
        if (zone.topKey >= limit)
            break;
    }
    if (total < kStreamThreshold)
        return kLoadResident;
    if (fastest <= 2.5)
        return kLoadStreamed;
    if (ratios.size() == 1)
        return kLoadResident;
    // The last measured zone is left out: with several zones, it alone may exceed 2.5 and the
    // multisample still streams. Ratios 1.8, 2.2, 3.0 stream; 1.8, 2.7, 2.0 stay resident.
    for (size_t i = 0; i + 1 < ratios.size(); ++i) {
        if (ratios[i] > 2.5)
            return kLoadResident;
    }
    return kLoadStreamed;
}

int32_t PelluxPCMStorage::chooseLoadMode(int32_t bank, int32_t multisample, const std::vector<ZoneRecord>& zones) {
    if (!validBank_(bank) || multisample < 0 || multisample >= multisampleCount(bank) || zones.empty())
        return kNoLoad;
    std::lock_guard lock(catalogueMutex_);
    const uint64_t key = cacheKey(bank, multisample);
    // The first decision for a key holds until forgetBankData, even if a later call passes other
    // zones.
    if (const auto found = modeCache_.find(key); found != modeCache_.end())
        return found->second;
    const auto cached = zoneCache_.find(key);
    // The usable flags are indexed like the cached zones, so they are used only for a list of
    // equal length.
    const bool sameList = cached != zoneCache_.end() && cached->second.zones.size() == zones.size();
    const int32_t mode = decideLoadMode(bank, zones, sameList ? &cached->second.usable : nullptr);
    modeCache_[key] = mode;
    return mode;
}

// Zones and mode are settled before loadMutex_ is taken. With kNoLoad, as for an invalid bank or
// an empty zone list, the slot keeps its previous content.
void PelluxPCMStorage::loadMultisample(int32_t bank, int32_t multisample, int32_t slot, bool asynchronous) {
    if (slot < 0 || size_t(slot) >= slots_.size())
        return;
    const ZoneList list = zoneList_(bank, multisample);
    const int32_t mode = chooseLoadMode(bank, multisample, list.zones);
    std::lock_guard guard(loadMutex_);
    if (mode == kLoadStreamed)
        loadStreamed_(bank, multisample, slot, list);
    else if (mode == kLoadResident)
        loadResident_(bank, multisample, slot, list, asynchronous);
}

void PelluxPCMStorage::forgetBankData() {
    {
        // Resetting the records also clears `loaded`; otherwise loading the same multisample into
        // its old slot would return early.
        std::lock_guard guard(loadMutex_);
        for (size_t slot = 0; slot < slots_.size(); ++slot) {
            releaseSlot_(slots_[slot]);
            emptySlot(int32_t(slot));
        }
        // Comes after the slots are emptied, since their waves keep the data files in use until
        // then.
        closeUnusedFiles();
    }
    std::lock_guard lock(catalogueMutex_);
    for (auto& list : bankLists_)
        list.clear();
    zoneCache_.clear();
    modeCache_.clear();
    sampleParameterPaths_.clear();
    sampleDataPaths_.clear();
}

// Positions are in samples, not the file's bytes: indices into the shared buffer for a resident
// slot, into the data file for a streamed one.
std::vector<ZoneRecord> PelluxPCMStorage::slotZones(int32_t slot) {
    std::lock_guard guard(loadMutex_);
    if (slot < 0 || size_t(slot) >= slots_.size() || !slots_[size_t(slot)].object)
        return {};
    return slots_[size_t(slot)].object->zones;
}

void PelluxPCMStorage::releaseSlot_(SlotRecord& record) {
    // The last user of a resident object cancels its queued reads (its destructor).
    record = SlotRecord{};
}

void PelluxPCMStorage::loadResident_(int32_t bank, int32_t multisample, int32_t slot, const ZoneList& list,
                                     bool asynchronous) {
    SlotRecord& record = slots_[size_t(slot)];
    if (record.loaded && record.bank == bank && record.multisample == multisample)
        return;
    releaseSlot_(record);
    {
        auto& shared = registry();
        std::lock_guard lock(shared.mutex);
        for (const auto& entry : shared.objects) {
            auto object = entry.lock();
            // A hit queues no reads: the slot takes the existing buffer, which jobs queued by the
            // first load may still be filling.
            if (object && object->bank == bank && object->multisample == multisample && !object->buffer->cancelled) {
                record = {true, bank, multisample, kLoadResident, object};
                setResident(slot, object->topKey, object->buffer);
                return;
            }
        }
    }
    auto object = std::make_shared<MultisampleObject>();
    object->bank = bank;
    object->multisample = multisample;
    object->zones = list.zones;
    object->resident = true;
    for (const auto& zone : list.zones)
        object->topKey = std::max<int32_t>(object->topKey, zone.topKey);
    const uint64_t total = totalSamples(list.zones, &list.usable);
    // One zero sample more: where unusable zones point.
    object->buffer = std::make_shared<SampleBuffer>(uint32_t(std::min<uint64_t>(total + 1, UINT32_MAX)));
    record = {true, bank, multisample, kLoadResident, object};
    // The slot gets its buffer before any read is queued, so with an asynchronous load voices can
    // start at once and read zeros until the data arrives.
    setResident(slot, object->topKey, object->buffer);

    const std::string path = dataPath_(bank);
    uint32_t dest = 0;
    auto& zones = object->zones;
    for (size_t i = 0; i < zones.size(); ++i) {
        ZoneRecord& zone = zones[i];
        if (!list.usable[i]) {
            // With a total of 7 the buffer has 8 samples, and the zone collapses onto index 7,
            // which no job fills.
            zone.start = zone.loopStart = zone.end = uint32_t(total);
            continue;
        }
        bool shared = false;
        for (size_t j = 0; j < i && !shared; ++j) {
            // Compares the file offsets in `list`, because zones[j] has already been rewritten to
            // buffer positions. Only the start counts: the later zone takes over the first one's
            // loop and end as well.
            if (list.usable[j] && list.zones[j].start == list.zones[i].start) {
                zone.start = zones[j].start;
                zone.loopStart = zones[j].loopStart;
                zone.end = zones[j].end;
                shared = true;
            }
        }
        if (shared)
            continue;
        // Kept because `zone` is rewritten below. Bytes 1000, 1200, 1400 (start, loop, end) at
        // dest 50 become samples 50, 150, 250; the job reads 201 words and the next zone starts at
        // 251.
        const ZoneRecord original = list.zones[i];
        ReadJob job;
        job.length = original.end - original.start;
        job.path = path;
        job.fileOffset = original.start;
        job.buffer = object->buffer;
        job.dest = dest;
        zone.start = dest;
        zone.loopStart = dest + (original.loopStart - original.start) / 2;
        zone.end = dest + (original.end - original.start) / 2;
        job.loopIndex = zone.loopStart;
        job.endIndex = zone.end;
        if (asynchronous)
            sampleReaderQueue().async([job] { readSampleJob(job); });
        else
            readSampleJob(job);
        dest = zone.end + 1;
    }
    auto& shared = registry();
    std::lock_guard lock(shared.mutex);
    // Expired entries are swept out here, so the registry does not grow with multisamples that are
    // gone.
    std::erase_if(shared.objects, [](const auto& entry) { return entry.expired(); });
    shared.objects.push_back(object);
}

void PelluxPCMStorage::loadStreamed_(int32_t bank, int32_t multisample, int32_t slot, const ZoneList& list) {
    SlotRecord& record = slots_[size_t(slot)];
    if (record.loaded && record.bank == bank && record.multisample == multisample)
        return;
    releaseSlot_(record);
    auto object = std::make_shared<MultisampleObject>();
    object->bank = bank;
    object->multisample = multisample;
    object->zones = list.zones;
    // The object has no buffer, is not marked resident and never enters the registry, so each
    // storage streams its own.
    record = {true, bank, multisample, kLoadStreamed, object};

    const size_t n = list.zones.size();
    std::vector<int32_t> starts(n), loopStarts(n), ends(n);
    std::vector<float> roots(n);
    for (size_t i = 0; i < n; ++i) {
        ZoneRecord& zone = object->zones[i];
        object->topKey = std::max<int32_t>(object->topKey, zone.topKey);
        zone.start /= 2;
        zone.loopStart /= 2;
        zone.end /= 2;
        // Start -1 marks an unusable zone for setStreamed. Halving brings any 32-bit byte offset
        // into int32_t range.
        starts[i] = list.usable[i] ? int32_t(zone.start) : -1;
        loopStarts[i] = int32_t(zone.loopStart);
        ends[i] = int32_t(zone.end);
        // fineTune is in hundredths of a semitone: root key 69 with 0 gives 440 Hz, key 57 gives
        // 220 Hz.
        roots[i] = float(440.0 * std::pow(2.0, (zone.rootKey + zone.fineTune * 0.01 - 69.0) / 12.0));
    }
    // The wait that follows polls every 100 microseconds with loadMutex_ held, so other loads,
    // slotZones and forgetBankData block until the pages are in.
    setStreamed(slot, object->topKey, dataPath_(bank), starts, loopStarts, ends, roots, int32_t(n));
    // No note starts on missing data: the voices get the slot once the pinned pages are read.
    while (!streamedPinned(slot))
        std::this_thread::sleep_for(std::chrono::microseconds(100));
    publishStreamed(slot);
}

} // namespace velmar::pellux::PCM
