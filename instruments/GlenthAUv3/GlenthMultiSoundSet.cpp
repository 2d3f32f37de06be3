/*
 * Loads every multisound of a path set into memory once and hands out read-only buffers. The
 * constructor reads the master list, then runs LoadMultiSound for each entry into one shared
 * scratch area and copies the result into a buffer of exactly the needed size. LoadMultiSound
 * turns the byte offsets of the file's zone records into sample indexes while packing the samples.
 * ForPaths keeps one live set per combination of paths, so equal requests share it. The entries of
 * master_ and buffers_ must stay parallel, because the getters check an index against the first
 * and use it on both.
 */
#include "GlenthAUv3/GlenthMultiSoundSet.h"

#include <algorithm>
#include <cstdio>
#include <map>
#include <mutex>
#include <optional>
#include <tuple>

#include "plugin/LoadProblems.h"
#include "plugin/MasterParameterReader.h"
#include "plugin/SampleParameterReader.h"

namespace velmar::sorvik::plugin::glenth {

using multisound::MultiSoundBuffer;
using multisound::MultiSoundInfo;
using multisound::SampleParameter;

namespace {

// Reads `count` little-endian 16-bit samples at byte offset `offset`; what the file does
// not hold stays as it was, and is reported.
void readSamples(const fnd::RegularFile* data, uint64_t offset, int16_t* to, uint64_t count) {
    // Without a data file the target keeps its contents, which are zeros when the constructor
    // calls, so the zones play silence.
    if (!data)
        return;
    std::vector<uint8_t> bytes(size_t(count * 2));
    // readAt counts bytes, so the result is halved: 7 bytes read give 3 whole samples and the odd
    // byte is dropped.
    const uint64_t got = data->readAt(offset, bytes.data(), bytes.size()) / 2;
    if (got < count) {
        const std::string problem = "Glenth multisounds: sample data " + data->path() +
                                    " refused: it is shorter than its records say";
        LoadProblems::reportAndPrint(problem);
    }
    // The low byte comes first: 0x34 then 0x12 gives 0x1234, and 0xFF 0xFF gives -1 after the cast
    // to a signed sample.
    for (uint64_t i = 0; i < got; ++i)
        to[i] = int16_t(uint16_t(bytes[size_t(2 * i)] | (bytes[size_t(2 * i + 1)] << 8)));
}

} // namespace

uint64_t GlenthMultiSoundSet::LoadMultiSound(int index, const std::vector<MultiSoundInfo>& master,
                                             const std::string& sampleParameterPath,
                                             const fnd::RegularFile* data, int16_t* pcm,
                                             SampleParameter* table, int& records) {
    SampleParameter loaded[kRecords];
    records = 0;
    uint64_t written = 0;
    if (!master.empty()) {
        const int m = std::clamp(index, 0, int(master.size()) - 1);
        std::vector<SampleParameter> read = multisound::SampleParameterReader::ReadFrom(sampleParameterPath, master[size_t(m)]);
        // The limit must be applied before the copy below, since loaded has room for kRecords
        // entries.
        if (read.size() > size_t(kRecords)) {
            std::fprintf(stderr, "Glenth multisounds: \"%s\" lists %zu zones; the first %d are used\n",
                         master[size_t(m)].displayName().c_str(), read.size(), kRecords);
            read.resize(size_t(kRecords));
        }
        records = int(read.size());
        // From here on loaded is rewritten to sample indexes while read keeps the file's byte
        // offsets. The search for shared data compares offsets, so it has to use read.
        std::copy(read.begin(), read.end(), loaded);

        // c: where the next zone's samples go.
        uint64_t c = 0;
        for (int r = 0; r < records; ++r) {
            SampleParameter& z = loaded[r];
            const SampleParameter& file = read[size_t(r)];
            // A zone starting where an earlier one starts shares its data.
            int earlier = -1;
            // The search stops at the first match, which is the zone that placed the data, so a
            // chain of sharing zones refers back to one owner.
            for (int e = 0; e < r && earlier < 0; ++e)
                if (read[size_t(e)].start == file.start)
                    earlier = e;
            if (earlier >= 0) {
                z.start = loaded[earlier].start;
                // The sharing zone takes the owner's loop and end as well as its start, and keeps
                // its own level unless the owner was silenced. Nothing is read and c does not
                // move.
                z.loopStart = loaded[earlier].loopStart;
                z.end = loaded[earlier].end;
                z.level = loaded[earlier].level == 0 ? 0 : z.level;
                continue;
            }
            // The end offset names the last sample, hence the + 1: start 100 and end 106 give 6 /
            // 2 + 1 = 4 samples, and equal offsets give one. The comparison comes first because
            // the unsigned subtraction would wrap.
            const uint64_t samples = file.start <= file.end ? uint64_t(file.end - file.start) / 2 + 1 : 0;
            if (samples == 0 || c + samples > kPcmSamples) {
                // An inconsistent zone, or one the PCM area cannot hold: it stays silent.
                std::fprintf(stderr, "Glenth multisounds: zone %d of \"%s\" %s; it is silent\n", r,
                             master[size_t(m)].displayName().c_str(),
                             samples == 0 ? "ends before it starts" : "does not fit the PCM buffer");
                z.level = 0;
                z.start = z.loopStart = z.end = 0;
                continue;
            }
            readSamples(data, file.start, pcm + c, samples);
            z.start = uint32_t(c);
            z.end = uint32_t(c + samples - 1);
            // A loop counts when it starts inside the zone and before its end. Otherwise loopStart
            // is set equal to end, which marks a zone without a loop.
            const bool loops = file.loopStart >= file.start && file.loopStart < file.end;
            // With c = 0, start 100, loopStart 104 and end 110, the zone has 6 samples, loops from
            // index 2 and ends at 5, so pcm[5] becomes a copy of pcm[2].
            z.loopStart = loops ? uint32_t(c + uint64_t(file.loopStart - file.start) / 2) : z.end;
            if (z.loopStart < z.end)
                pcm[z.end] = pcm[z.loopStart];
            c = uint64_t(z.end) + 1;
        }
        written = c;
    }
    // Entries past the last zone are reset, so no values from an earlier load remain in the
    // caller's table.
    for (int r = 0; r < kRecords; ++r)
        table[r] = r < records ? loaded[r] : SampleParameter{};
    return written;
}

GlenthMultiSoundSet::GlenthMultiSoundSet(const MultiSoundPaths& paths) {
    if (paths.master.empty())
        return;
    master_ = multisound::MasterParameterReader::ReadFrom(paths.master);
    if (master_.size() > size_t(kMaxMultiSounds)) {
        std::fprintf(stderr, "Glenth multisounds: %zu multisounds listed; the first %d are used\n", master_.size(),
                     kMaxMultiSounds);
        master_.resize(size_t(kMaxMultiSounds));
    }
    // A data file that is not there (reported when its path was resolved) or cannot be
    // read leaves every multisound silent.
    std::string why;
    std::optional<fnd::RegularFile> data;
    if (!paths.pcm.empty() && !(data = fnd::RegularFile::open(paths.pcm, &why))) {
        const std::string problem = "Glenth multisounds: sample data " + paths.pcm + " refused: " + why;
        LoadProblems::reportAndPrint(problem);
    }
    // One scratch area of the full size serves all loads. It starts as zeros and is cleared again
    // after each one.
    std::vector<int16_t> scratch(static_cast<size_t>(kPcmSamples));
    SampleParameter table[kRecords];
    uint64_t total = 0;
    for (int m = 0; m < int(master_.size()); ++m) {
        int records = 0;
        const uint64_t written = LoadMultiSound(m, master_, paths.sampleParameters, data ? &*data : nullptr,
                                                scratch.data(), table, records);
        uint64_t samples = written;
        // The extra 1 is the guard sample, which counts towards the set's limit too.
        if (total + samples + 1 > kSetSamples) {
            std::fprintf(stderr, "Glenth multisounds: \"%s\" does not fit the set; it is silent\n",
                         master_[size_t(m)].displayName().c_str());
            samples = 0;
            records = 0;
        }
        // One guard sample past the packed samples.
        auto buffer = std::make_unique<MultiSoundBuffer>(samples + 1, records);
        std::copy(scratch.begin(), scratch.begin() + long(samples), buffer->pcm);
        // What the next load does not write reads as silence.
        std::fill(scratch.begin(), scratch.begin() + long(std::min(written, kPcmSamples)), int16_t(0));
        std::copy(table, table + records, buffer->records);
        total += samples + 1;
        buffers_.push_back(std::move(buffer));
    }
}

// The map holds weak pointers, so a set is freed with its last user and loaded again on the next
// request. The lock stays held during loading: a second caller with the same paths waits and then
// shares the result instead of reading the files twice.
std::shared_ptr<const GlenthMultiSoundSet> GlenthMultiSoundSet::ForPaths(const MultiSoundPaths& paths) {
    static std::mutex mutex;
    static std::map<std::tuple<std::string, std::string, std::string>, std::weak_ptr<const GlenthMultiSoundSet>>
        sets;
    std::lock_guard<std::mutex> lock(mutex);
    std::weak_ptr<const GlenthMultiSoundSet>& entry = sets[{paths.master, paths.sampleParameters, paths.pcm}];
    std::shared_ptr<const GlenthMultiSoundSet> set = entry.lock();
    if (!set) {
        set = std::make_shared<const GlenthMultiSoundSet>(paths);
        entry = set;
    }
    return set;
}

std::string GlenthMultiSoundSet::GetMultiSoundName(int index) const {
    return index >= 0 && index < GetMultiSoundCount() ? master_[size_t(index)].displayName() : std::string();
}

const MultiSoundBuffer* GlenthMultiSoundSet::Buffer(int index) const noexcept {
    return index >= 0 && index < GetMultiSoundCount() ? buffers_[size_t(index)].get() : nullptr;
}

} // namespace velmar::sorvik::plugin::glenth
