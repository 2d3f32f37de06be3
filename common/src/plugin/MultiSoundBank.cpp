#include "plugin/MultiSoundBank.h"

#include <algorithm>
#include <iostream>
#include <map>
#include <mutex>
#include <tuple>

#include "foundation/RegularFile.h"
#include "plugin/LoadProblems.h"
#include "plugin/MasterParameterReader.h"
#include "plugin/SampleParameterReader.h"

namespace velmar::sorvik::plugin::multisound {

class MultiSoundBankImpl {
public:
    std::string masterPath;
    std::string sampleParameterPath;
    std::string pcmDataPath;
    bool allocated = false;
    uint64_t bufferCount = 0;
    uint64_t bufferSize = 0;
    int recordCount = 0;
    std::vector<MultiSoundInfo> sources;
    // The bank's own buffers, made by the first load into each; until then a buffer is
    // the process's silent buffer of this shape (read-only, shared).
    std::vector<std::unique_ptr<MultiSoundBuffer>> buffers;
    std::shared_ptr<MultiSoundBuffer> silent;
    // One image per source once preloaded; read-only and shared by every bank of the
    // process preloaded from the same files with the same buffer size and record count.
    std::shared_ptr<const MultiSoundImages> images;
};

MultiSoundBuffer::MultiSoundBuffer(uint64_t samples, int recordCount)
    : samples_(size_t(samples), 0), records_(size_t(std::max(recordCount, 0)))
{
    pcm = samples_.data();
    records = records_.data();
}

void MultiSoundBuffer::resetRecords()
{
    std::fill(records_.begin(), records_.end(), SampleParameter{});
    recordsLoaded = 0;
}

MultiSoundBank::MultiSoundBank(const std::string& masterPath, const std::string& sampleParameterPath,
                               const std::string& pcmDataPath)
    : impl_(std::make_unique<MultiSoundBankImpl>())
{
    impl_->masterPath = masterPath;
    impl_->sampleParameterPath = sampleParameterPath;
    impl_->pcmDataPath = pcmDataPath;
    if (!masterPath.empty())
        impl_->sources = MasterParameterReader::ReadFrom(masterPath);
}

MultiSoundBank::~MultiSoundBank() = default;

int MultiSoundBank::GetMultiSoundSourceCount() const { return int(impl_->sources.size()); }

std::string MultiSoundBank::GetMultiSoundName(int source) const
{
    if (source < 0 || source >= GetMultiSoundSourceCount())
        return {};
    return impl_->sources[size_t(source)].displayName();
}

namespace {

// The silent buffer of one shape, shared by every bank of the process while one holds it:
// a bank that only points its buffers at preloaded images never needs buffers of its own.
std::shared_ptr<MultiSoundBuffer> silentBuffer(uint64_t samples, int records)
{
    static std::mutex mutex;
    static std::map<std::pair<uint64_t, int>, std::weak_ptr<MultiSoundBuffer>> shared;
    const std::lock_guard<std::mutex> lock(mutex);
    std::weak_ptr<MultiSoundBuffer>& entry = shared[{samples, records}];
    std::shared_ptr<MultiSoundBuffer> buffer = entry.lock();
    if (!buffer) {
        buffer = std::make_shared<MultiSoundBuffer>(samples, records);
        entry = buffer;
    }
    return buffer;
}

void allocate(MultiSoundBankImpl& impl, std::vector<MultiSoundBuffer*>& pointers)
{
    if (impl.allocated || impl.bufferCount == 0 || impl.bufferSize == 0 || impl.recordCount <= 0)
        return;
    impl.allocated = true;
    impl.silent = silentBuffer(impl.bufferSize, impl.recordCount);
    impl.buffers.clear();
    impl.buffers.resize(size_t(impl.bufferCount));
    pointers.assign(size_t(impl.bufferCount), impl.silent.get());
}

bool damaged(const SampleParameter& record)
{
    return record.end < record.start || record.loopStart < record.start || record.loopStart > record.end;
}

// The samples a source's distinct, undamaged records need, packed; `limit` at most.
uint64_t samplesNeeded(const std::vector<SampleParameter>& read, size_t n, uint64_t limit)
{
    uint64_t need = 0;
    for (size_t i = 0; i < n; ++i) {
        const SampleParameter& record = read[i];
        const bool shared = std::any_of(read.begin(), read.begin() + std::ptrdiff_t(i),
                                        [&](const SampleParameter& r) { return r.start == record.start; });
        if (shared || damaged(record))
            continue;
        const uint64_t frames = uint64_t(record.end - record.start) / 2 + 1;
        if (need + frames > limit)
            break;
        need += frames;
    }
    return need;
}

// Copies `source`'s records into `buffer` and packs its distinct samples from index 0,
// never past `capacity` samples. Damaged records (a start after the end, a loop outside
// the sample) and records whose samples do not fit stay silent defaults that keep their
// top key, so the zones stay in key order.
void loadInto(const MultiSoundBankImpl& impl, MultiSoundBuffer& buffer, const MultiSoundInfo& info,
              const std::vector<SampleParameter>& read, uint64_t capacity)
{
    buffer.resetRecords();
    const size_t n = std::min(read.size(), size_t(buffer.recordCount()));
    capacity = std::min(capacity, buffer.sampleCount());
    for (size_t i = 0; i < n; ++i)
        buffer.records[i].topKey = read[i].topKey;
    buffer.recordsLoaded = int(n);
    if (n == 0)
        return;

    std::string why;
    const auto pcm = fnd::RegularFile::open(impl.pcmDataPath, &why);
    // Samples the data file does not hold are silent, so the instrument cannot sound as asked.
    auto refuse = [&](const std::string& reason) {
        const std::string problem = "multisound: sample data " + impl.pcmDataPath + " refused: " + reason;
        LoadProblems::reportAndPrint(problem);
    };
    if (!pcm) {
        // A missing file was reported when its path was resolved. Nothing can be read, so
        // the zones stay silent defaults.
        if (!impl.pcmDataPath.empty())
            refuse(why);
        return;
    }
    uint64_t w = 0;
    bool dataLeft = true;
    // Whether each record of the load was converted.
    std::vector<char> stored(n, 0);
    for (size_t i = 0; i < n; ++i) {
        const SampleParameter& record = read[i];
        // A sample that shares its start with an earlier one shares its PCM too.
        size_t shared = n;
        for (size_t j = 0; j < i; ++j)
            if (read[j].start == record.start) {
                shared = j;
                break;
            }
        if (shared < n) {
            if (stored[shared] == 0)
                continue;
            SampleParameter& target = buffer.records[i];
            target = record;
            target.start = buffer.records[shared].start;
            target.loopStart = buffer.records[shared].loopStart;
            target.end = buffer.records[shared].end;
            stored[i] = 1;
            continue;
        }
        if (damaged(record))
            continue;
        const uint64_t frames = uint64_t(record.end - record.start) / 2 + 1;
        const bool inFile = uint64_t(record.start) + frames * 2 <= pcm->size();
        if (!inFile)
            refuse("it is shorter than its records say");
        if (w + frames > capacity) {
            // A capacity cut down to a short file was reported as that.
            if (!inFile)
                break;
            // The buffer, or the data file, holds fewer samples than the source needs.
            const std::string problem = "multisound: \"" + info.displayName() + "\" needs more than the " +
                                        std::to_string(capacity) + " samples the buffer and " +
                                        impl.pcmDataPath + " hold; the rest is left out";
            LoadProblems::reportAndPrint(problem);
            break;
        }
        if (dataLeft) {
            const uint64_t got = pcm->readAt(record.start, buffer.pcm + w, size_t(frames * 2)) / 2;
            if (got < frames) {
                // A short file is the end of the data: later samples read nothing.
                dataLeft = false;
                if (inFile)
                    refuse("it cannot be read whole");
            }
#if __BYTE_ORDER__ == __ORDER_BIG_ENDIAN__
            for (uint64_t k = 0; k < got; ++k)
                buffer.pcm[w + k] = int16_t(__builtin_bswap16(uint16_t(buffer.pcm[w + k])));
#endif
        }
        SampleParameter& target = buffer.records[i];
        target = record;
        target.start = uint32_t(w);
        target.loopStart = uint32_t(w + (record.loopStart - record.start) / 2);
        target.end = uint32_t(w + frames - 1);
        // The last value repeats the loop start, so interpolation across the seam reads
        // the right neighbour.
        buffer.pcm[target.end] = buffer.pcm[target.loopStart];
        stored[i] = 1;
        w = uint64_t(target.end) + 1;
    }
}

} // namespace

void MultiSoundBank::SetBufferCount(unsigned long count)
{
    impl_->bufferCount = count;
    allocate(*impl_, buffers);
}

void MultiSoundBank::SetBufferSize(unsigned long long samples)
{
    impl_->bufferSize = samples;
    allocate(*impl_, buffers);
}

void MultiSoundBank::SetBufferWaveformCount(int records)
{
    impl_->recordCount = records;
    allocate(*impl_, buffers);
}

void MultiSoundBank::LoadMultiSound(unsigned long source, unsigned long bufferIndex)
{
    if (source >= impl_->sources.size() || bufferIndex >= impl_->buffers.size())
        return;
    const MultiSoundInfo& info = impl_->sources[source];
    if (info.sampleCount() > impl_->recordCount) {
        std::cerr << "multisound: \"" << info.displayName() << "\" has " << info.sampleCount()
                  << " samples, a buffer holds " << impl_->recordCount << "; not loaded\n";
        return;
    }
    std::unique_ptr<MultiSoundBuffer>& own = impl_->buffers[bufferIndex];
    if (!own)
        own = std::make_unique<MultiSoundBuffer>(impl_->bufferSize, impl_->recordCount);
    MultiSoundBuffer& buffer = *own;
    // A slot pointed at a preloaded image or the silent buffer takes its own buffer back.
    buffers[bufferIndex] = &buffer;
    loadInto(*impl_, buffer, info, SampleParameterReader::ReadFrom(impl_->sampleParameterPath, info),
             buffer.sampleCount());
}

void MultiSoundBank::PreloadSources()
{
    if (!impl_->allocated)
        return;
    impl_->images.reset();
    using Key = std::tuple<std::string, std::string, std::string, uint64_t, int>;
    static std::mutex mutex;
    static std::map<Key, std::weak_ptr<const MultiSoundImages>> shared;
    const std::lock_guard<std::mutex> lock(mutex);
    std::weak_ptr<const MultiSoundImages>& entry =
        shared[Key{impl_->masterPath, impl_->sampleParameterPath, impl_->pcmDataPath, impl_->bufferSize,
                   impl_->recordCount}];
    impl_->images = entry.lock();
    if (impl_->images)
        return;
    auto images = std::make_shared<MultiSoundImages>();
    // The images hold no more samples than the data file has, and together no more than
    // kPreloadBuffers buffers: damaged files cannot make them grow without bound.
    const auto data = fnd::RegularFile::open(impl_->pcmDataPath);
    const uint64_t fileSamples = data ? data->size() / 2 : 0;
    const uint64_t budget = kPreloadBuffers * impl_->bufferSize;
    uint64_t used = 0;
    bool reported = false;
    for (const MultiSoundInfo& info : impl_->sources) {
        std::vector<SampleParameter> read;
        if (info.sampleCount() <= impl_->recordCount)
            read = SampleParameterReader::ReadFrom(impl_->sampleParameterPath, info);
        else
            std::cerr << "multisound: \"" << info.displayName() << "\" has " << info.sampleCount()
                      << " samples, a buffer holds " << impl_->recordCount << "; not loaded\n";
        size_t n = std::min(read.size(), size_t(impl_->recordCount));
        uint64_t need = samplesNeeded(read, n, std::min<uint64_t>(impl_->bufferSize, fileSamples));
        if (used + need > budget) {
            if (!reported)
                std::cerr << "multisound: the sources need more than " << budget
                          << " samples in all; the rest stay silent\n";
            reported = true;
            read.clear();
            n = 0;
            need = 0;
        }
        used += need;
        auto image = std::make_unique<MultiSoundBuffer>(need + 1, std::max<int>(1, int(n)));
        loadInto(*impl_, *image, info, read, need);
        images->push_back(std::move(image));
    }
    impl_->images = images;
    entry = impl_->images;
}

bool MultiSoundBank::Preloaded() const noexcept { return impl_->images && !impl_->images->empty(); }

bool MultiSoundBank::SelectMultiSound(unsigned long source, unsigned long bufferIndex) noexcept
{
    if (!impl_->images || source >= impl_->images->size() || bufferIndex >= buffers.size())
        return false;
    buffers[bufferIndex] = (*impl_->images)[source].get();
    return true;
}

} // namespace velmar::sorvik::plugin::multisound
