/*
 * Keeps sample slots that are either one buffer in memory or a set of waves streamed by the
 * engine, and reads interpolated values from them for playing voices. A slot is filled by
 * setResident, or by setStreamed, then streamedPinned until it is true, then publishStreamed.
 * startVoice gives a handle, the lane reads resolve that handle to a window of samples, and
 * endVoice gives the zone back. Each slot's generation ties voices and cached windows to the
 * contents they began with. One lock covers slot changes and whole render blocks.
 */
#include "pcm/PCMStorage.h"

#include <algorithm>
#include <chrono>
#include <climits>
#include <cstring>
#include <thread>

#if defined(__x86_64__)
#include <immintrin.h>
#endif

#include "plugin/ProcessorFeatures.h"

namespace velmar::pellux::PCM {

namespace {
// What a voice above a slot's top key reads: one zero block for the process, never written,
// so its pages stay the system's shared zero page.
const int16_t kSilence[PCMStorage::kSilenceLength] = {};

#if defined(__x86_64__)
// The first steps - steps % 8 values of a stretch at one increment, eight at a time, as the
// stretch's scalar loop gives them; returns how many it gave. `at` is the sample of the
// first read; each lane's position is kept from it in 32 bits (the caller checks the
// stretch fits), and one 32-bit load reads a lane's two neighbouring samples (eight such
// loads cost less than a hardware gather on the machines measured, docs/kernels.md).
__attribute__((target("avx2"))) int readStretchAvx2(const int16_t* at, int32_t fraction, int32_t increment,
                                                    int steps, int32_t* out) noexcept {
    // Positions carry 13 fraction bits, so 8191 masks the fraction. The product below fits in 32
    // bits: at most 8191 * 65535 = 536797185.
    const __m256i fractions = _mm256_set1_epi32(8191);
    __m256i position = _mm256_add_epi32(
        _mm256_set1_epi32(fraction),
        _mm256_mullo_epi32(_mm256_set1_epi32(increment), _mm256_setr_epi32(0, 1, 2, 3, 4, 5, 6, 7)));
    const __m256i step = _mm256_set1_epi32(8 * increment);
    int k = 0;
    for (; k + 8 <= steps; k += 8) {
        const __m256i index = _mm256_srai_epi32(position, 13);
        alignas(32) int32_t offsets[8];
        _mm256_store_si256(reinterpret_cast<__m256i*>(offsets), index);
        auto pair = [at](int32_t offset) __attribute__((target("avx2"), always_inline)) {
            int32_t v;
            std::memcpy(&v, at + offset, sizeof v);
            return v;
        };
        const __m128i low =
            _mm_setr_epi32(pair(offsets[0]), pair(offsets[1]), pair(offsets[2]), pair(offsets[3]));
        const __m128i high =
            _mm_setr_epi32(pair(offsets[4]), pair(offsets[5]), pair(offsets[6]), pair(offsets[7]));
        const __m256i pairs = _mm256_set_m128i(high, low);
        // Each lane holds two neighbouring samples, the earlier in the low half. Shifting left and
        // then arithmetically right extends its sign; the later one needs the right shift alone.
        const __m256i s0 = _mm256_srai_epi32(_mm256_slli_epi32(pairs, 16), 16);
        const __m256i s1 = _mm256_srai_epi32(pairs, 16);
        const __m256i weight = _mm256_and_si256(position, fractions);
        const __m256i value =
            _mm256_add_epi32(s0, _mm256_srai_epi32(_mm256_mullo_epi32(weight, _mm256_sub_epi32(s1, s0)), 13));
        _mm256_storeu_si256(reinterpret_cast<__m256i*>(out + k), value);
        position = _mm256_add_epi32(position, step);
    }
    return k;
}
#endif
} // namespace

// The other per-slot vectors take their size from slotState_, which therefore has to be
// initialised first. A negative slot count gives no slots.
PCMStorage::PCMStorage(int32_t slots, int32_t maxWaves, int32_t maxStreams)
    : slotState_(size_t(std::max(slots, 0)), kEmpty), slotTopKey_(slotState_.size(), 0),
      slotGeneration_(slotState_.size(), 0), slotWaves_(slotState_.size()),
      streamZone_(size_t(std::max(maxStreams, 1)), 0), voiceMap_(4096), residentBuffers_(slotState_.size()),
      residentReady_(slotState_.size(), 0),
      engine_(std::make_unique<VirtualPCM::VirtualPCMEngine>(maxWaves, maxStreams)),
      wideReads_(velmar::ostin::core::math::is_avx2_available()) {
    // Room for one entry per stream, so that startVoice can append without allocating.
    activeVoiceStreams_.reserve(streamZone_.size());
    engine_->start();
}

PCMStorage::~PCMStorage() = default;

// An index out of range reads as empty, which makes startVoice fall back to returning the zone.
int32_t PCMStorage::slotState(int32_t slot) const {
    return slot >= 0 && slot < slotCount() ? slotState_[size_t(slot)] : kEmpty;
}

void PCMStorage::setResident(int32_t slot, int32_t topKey, std::shared_ptr<SampleBuffer> buffer) {
    if (slot < 0 || slot >= slotCount())
        return;
    std::lock_guard guard(lock_);
    // clearStreamed takes lock_ again while it is held here, so the lock must allow re-entry by
    // its own thread. Leftover waves are also cleared when a streamed slot was filled but not yet
    // published.
    if (slotState_[size_t(slot)] == kStreamed || !slotWaves_[size_t(slot)].empty())
        clearStreamed(slot);
    slotState_[size_t(slot)] = kResident;
    ++slotGeneration_[size_t(slot)];
    slotTopKey_[size_t(slot)] = topKey;
    residentBuffers_[size_t(slot)] = std::move(buffer);
    // The new buffer may still be loading, so resolve_ has to check its availability afresh.
    residentReady_[size_t(slot)] = 0;
}

void PCMStorage::setStreamed(int32_t slot, int32_t topKey, const std::string& dataPath,
                             const std::vector<int32_t>& starts, const std::vector<int32_t>& loopStarts,
                             const std::vector<int32_t>& ends, const std::vector<float>& rootFrequencies,
                             int32_t count) {
    if (slot < 0 || slot >= slotCount())
        return;
    // The file is opened before the lock is taken (an open slot is only found again).
    const int32_t file = engine_->openFile(dataPath);
    std::lock_guard guard(lock_);
    if (slotState_[size_t(slot)] == kStreamed || !slotWaves_[size_t(slot)].empty())
        clearStreamed(slot);
    // The slot stays empty while its waves load, so voices cannot start on it until
    // publishStreamed.
    slotState_[size_t(slot)] = kEmpty;
    ++slotGeneration_[size_t(slot)];
    slotTopKey_[size_t(slot)] = topKey;
    residentBuffers_[size_t(slot)].reset();
    auto& waves = slotWaves_[size_t(slot)];
    // The shortest list decides: a count of 5 with only four starts gives four zones, and a
    // negative count gives none.
    const size_t n = std::min({size_t(std::max(count, 0)), starts.size(), loopStarts.size(), ends.size(),
                               rootFrequencies.size()});
    for (size_t i = 0; i < n; ++i) {
        // A zone marked unusable (negative start) and a refused wave both stay silent.
        const int32_t id = file < 0 || starts[i] < 0
                               ? -1
                               : engine_->addWave(file, starts[i], loopStarts[i], ends[i], rootFrequencies[i]);
        // Refused zones keep their place as -1, because startVoice uses the zone number as the
        // index into this list.
        waves.push_back(id);
    }
    engine_->publish();
}

// Meant to be asked repeatedly until true. A bad slot answers true, so a caller waiting on it does
// not wait forever; so does a slot without waves.
bool PCMStorage::streamedPinned(int32_t slot) {
    if (slot < 0 || slot >= slotCount())
        return true;
    std::lock_guard guard(lock_);
    engine_->flushCompletions();
    bool ready = true;
    // The call stands left of the && so that every wave is asked, even after one has said no.
    for (const int32_t id : slotWaves_[size_t(slot)])
        ready = engine_->wavePinned(id) && ready;
    engine_->publish();
    return ready;
}

void PCMStorage::publishStreamed(int32_t slot) {
    if (slot < 0 || slot >= slotCount())
        return;
    std::lock_guard guard(lock_);
    slotState_[size_t(slot)] = kStreamed;
}

// Raising the generation cuts off voices still on the slot: resolve_ no longer matches them and
// they read zeros. The slot's state is left as it was, for the caller to set.
void PCMStorage::clearStreamed(int32_t slot) {
    if (slot < 0 || slot >= slotCount())
        return;
    std::lock_guard guard(lock_);
    ++slotGeneration_[size_t(slot)];
    for (const int32_t id : slotWaves_[size_t(slot)])
        engine_->releaseWave(id);
    slotWaves_[size_t(slot)].clear();
}

void PCMStorage::emptySlot(int32_t slot) {
    if (slot < 0 || slot >= slotCount())
        return;
    std::lock_guard guard(lock_);
    clearStreamed(slot);
    slotState_[size_t(slot)] = kEmpty;
    slotTopKey_[size_t(slot)] = 0;
    residentBuffers_[size_t(slot)].reset();
    residentReady_[size_t(slot)] = 0;
}

// Blocks the calling thread until the engine reports that it is done.
void PCMStorage::closeUnusedFiles() {
    for (;;) {
        {
            std::lock_guard guard(lock_);
            if (engine_->closeUnusedFiles())
                return;
        }
        // The lock is left between tries: the render thread never waits for the worker.
        std::this_thread::sleep_for(std::chrono::microseconds(100));
    }
}

// The returned pointer shares ownership, so the buffer outlives a later refill of the slot.
std::shared_ptr<SampleBuffer> PCMStorage::residentBuffer(int32_t slot) {
    std::lock_guard guard(lock_);
    return slot >= 0 && slot < slotCount() ? residentBuffers_[size_t(slot)] : nullptr;
}

// Takes no lock itself although it reads slot state that other calls change under lock_;
// beginRenderBlock holds that lock for the block. When no voice can be set up the plain zone is
// returned instead of a handle, so zones must stay below kHandleBase to be told apart. The number
// part of a handle wraps after 2^30 starts.
int32_t PCMStorage::startVoice(int32_t slot, int32_t zone, int32_t note) {
    const int32_t handle = kHandleBase + int32_t(handleCounter_ & 0x3FFFFFFFu);
    ++handleCounter_;
    ++voiceCounter_;
    const int32_t state = slotState(slot);
    if (state == kStreamed) {
        const auto& waves = slotWaves_[size_t(slot)];
        const int32_t wave = zone >= 0 && size_t(zone) < waves.size() ? waves[size_t(zone)] : -1;
        const int32_t stream = engine_->startStream(wave, note);
        if (stream < 0)
            return zone;
        // With the voice map full, the stream just started is given back, or nothing would ever
        // release it.
        if (!voiceMap_.insert(handle, {stream, note, true, slotGeneration_[size_t(slot)]})) {
            engine_->releaseStream(stream);
            return zone;
        }
        activeVoiceStreams_.push_back(stream);
        // A streamed entry stores its stream where a resident one stores its zone, so the zone is
        // kept here for endVoice.
        streamZone_[size_t(stream)] = zone;
        return handle;
    }
    if (state == kResident && voiceMap_.insert(handle, {zone, note, false, slotGeneration_[size_t(slot)]}))
        return handle;
    return zone;
}

// Call it once for every startVoice, even one that returned a plain zone: voiceCounter_ was raised
// there too, and such a value comes back unchanged.
int32_t PCMStorage::endVoice(int32_t handle, int32_t) {
    int32_t zone = handle;
    if (VoiceEntry* voice = handle >= kHandleBase ? voiceMap_.find(handle) : nullptr) {
        // Copied before the erase, which may shift another entry into this place.
        const VoiceEntry entry = *voice;
        voiceMap_.erase(handle);
        if (entry.streamed) {
            zone = streamZone_[size_t(entry.first)];
            const auto found = std::find(activeVoiceStreams_.begin(), activeVoiceStreams_.end(), entry.first);
            // The last entry fills the gap, so the list's order is not kept.
            if (found != activeVoiceStreams_.end()) {
                *found = activeVoiceStreams_.back();
                activeVoiceStreams_.pop_back();
            }
            engine_->deferStreamRelease(entry.first);
        } else {
            zone = entry.first;
        }
    }
    --voiceCounter_;
    return zone;
}

// Finds the samples from m onward for a lane's voice. An empty window means nothing can be read
// now, and sampleAt_ turns that into zero.
SampleWindow PCMStorage::resolve_(const VoiceLane& lane, int64_t m) noexcept {
    if (lane.handle < kHandleBase || lane.slot < 0 || lane.slot >= slotCount() || m < 0)
        return {};
    const VoiceEntry* voice = voiceMap_.find(lane.handle);
    if (!voice)
        return {};
    const size_t slot = size_t(lane.slot);
    const uint32_t generation = slotGeneration_[slot];
    // The slot was refilled or cleared since the voice started, so its zone or stream no longer
    // belongs to these contents.
    if (voice->generation != generation)
        return {};
    // A note above the top key gets real zeros rather than an empty window, so the quick path can
    // run over them without resolving each sample.
    if (slotTopKey_[slot] < voice->note)
        return {lane.handle, m, kSilence, kSilenceLength, generation};
    // A voice reads only the kind of slot it was started on.
    if (voice->streamed != (slotState_[slot] == kStreamed))
        return {};
    if (slotState_[slot] == kStreamed) {
        if (m > INT32_MAX)
            return {};
        const auto window = engine_->readStreamPage(voice->first, int32_t(m));
        return window.data ? SampleWindow{lane.handle, m, window.data, window.count, generation} : SampleWindow{};
    }
    if (slotState_[slot] == kResident) {
        SampleBuffer* buffer = residentBuffers_[slot].get();
        if (!buffer)
            return {};
        // Once the buffer has been seen available, the atomic load is skipped until the slot is
        // filled again.
        if (!residentReady_[slot]) {
            if (!buffer->available.load(std::memory_order_acquire))
                return {};
            residentReady_[slot] = 1;
        }
        if (m >= int64_t(buffer->length))
            return {};
        return {lane.handle, m, buffer->data.get() + m, int32_t(std::min<int64_t>(buffer->length - m, INT32_MAX)),
                generation};
    }
    return {};
}

int32_t PCMStorage::sampleAt_(VoiceLane& lane, int64_t m) noexcept {
    SampleWindow& window = lane.window;
    // The handle is compared first: only a window that resolve_ filled for this handle proves that
    // lane.slot is a valid index.
    if (window.handle != lane.handle || !window.data || m < window.base || m >= window.base + window.count ||
        window.generation != slotGeneration_[size_t(lane.slot)]) {
        window = resolve_(lane, m);
        if (!window.data) {
            // A failed window matches no voice, so the next read tries again, for instance once a
            // streamed page has arrived.
            window.handle = -1;
            return 0;
        }
    }
    return window.data[m - window.base];
}

int32_t PCMStorage::readLaneValueFull_(VoiceLane& lane, bool& reachedEnd) noexcept {
    reachedEnd = false;
    // Position 20480 is sample 2 with fraction 4096, halfway: neighbours 100 and 200 give 150.
    const int64_t m = lane.position >> 13;
    const int32_t fraction = int32_t(lane.position & 8191);
    const int32_t s0 = sampleAt_(lane, m);
    const int32_t s1 = sampleAt_(lane, m + 1);
    int32_t out = s0 + ((fraction * (s1 - s0)) >> 13);
    lane.position += m < lane.loopStart ? lane.increment[0] : lane.increment[1];
    if ((lane.position >> 13) >= lane.end) {
        reachedEnd = true;
        // Without a loop the step is taken back, so the lane holds at the end sample and later
        // reads report the end again.
        if (lane.loopStart >= lane.end) {
            lane.position -= lane.increment[0];
            out = sampleAt_(lane, lane.end);
        } else {
            // The part past the end carries over into the loop. With a loop from 100 to 110,
            // landing on 112.5 continues at 102.5; the remainder handles steps longer than the
            // loop, so 125 becomes 105.
            const int64_t span = (lane.end - lane.loopStart) << 13;
            const int64_t overshoot = lane.position - (lane.end << 13);
            lane.position = (lane.loopStart << 13) + overshoot % span;
        }
    }
    return out;
}

// Gives the same values as calling readLaneValueFull_ count times, but tests the window once per
// stretch where it can. reachedEnd is set if any value reached the end, a loop's wrap included.
void PCMStorage::readLaneValues(VoiceLane& lane, int32_t* out, int stride, int count, bool& reachedEnd) noexcept {
    reachedEnd = false;
    int k = 0;
    while (k < count) {
        const SampleWindow& window = lane.window;
        if (window.handle == lane.handle && window.data &&
            window.generation == slotGeneration_[size_t(lane.slot)]) {
            // Inside the window and short of the end, as readLaneValue's quick path reads.
            const int16_t* data = window.data;
            // last is the final sample of the window, which can serve only as the right-hand
            // neighbour, hence the strict comparisons with it.
            const int64_t base = window.base, last = window.base + window.count - 1;
            const int64_t loopStart = lane.loopStart, end = lane.end;
            const int64_t before = lane.increment[0], after = lane.increment[1];
            int64_t position = lane.position;
            // A stretch at one increment (up to the step that leaves the part before the
            // loop start) whose first and last reads lie inside the window and whose last
            // step stays short of the end: as the position only rises, every read between
            // does too, and the stretch needs no test a sample.
            const int64_t first = position >> 13;
            const int64_t increment = first < loopStart ? before : after;
            if (increment > 0 && first >= base) {
                int64_t steps = count - k;
                // Rounded up, so the step that crosses the loop start still uses the first
                // increment. From sample 9 with the loop at 10 and an increment of 3000, (8192 +
                // 2999) / 3000 gives 3 steps.
                if (first < loopStart)
                    steps = std::min(steps, ((loopStart << 13) - position + increment - 1) / increment);
                if (((position + (steps - 1) * increment) >> 13) < last &&
                    ((position + steps * increment) >> 13) < end) {
                    int64_t j = 0;
#if defined(__x86_64__)
                    // Contiguous values whose positions from the first read fit in 32 bits.
                    if (wideReads_ && stride == 1 && steps >= 8 &&
                        (position & 8191) + steps * increment <= INT32_MAX) {
                        const int given = readStretchAvx2(data + (first - base), int32_t(position & 8191),
                                                          int32_t(increment), int(steps), out + k);
                        j = given;
                        k += given;
                        position += given * increment;
                    }
#endif
                    // Does the whole stretch, or the up to seven values left by the wide read.
                    for (; j < steps; ++j, ++k) {
                        const int64_t m = position >> 13;
                        const int32_t fraction = int32_t(position & 8191);
                        const int32_t s0 = data[m - base];
                        const int32_t s1 = data[m + 1 - base];
                        out[k * stride] = s0 + ((fraction * (s1 - s0)) >> 13);
                        position += increment;
                    }
                    lane.position = position;
                    // Goes round again, since the stretch may have stopped at the loop start,
                    // where the other increment takes over.
                    continue;
                }
            }
            // One sample at a time up to the window's edge or the step that reaches the end; both
            // are left to the full read below.
            for (; k < count; ++k) {
                const int64_t m = position >> 13;
                if (m < base || m >= last)
                    break;
                const int64_t next = position + (m < loopStart ? before : after);
                if ((next >> 13) >= end)
                    break;
                const int32_t fraction = int32_t(position & 8191);
                const int32_t s0 = data[m - base];
                const int32_t s1 = data[m + 1 - base];
                out[k * stride] = s0 + ((fraction * (s1 - s0)) >> 13);
                position = next;
            }
            // Stored before the full read, which works from the lane's own position.
            lane.position = position;
            if (k == count)
                break;
        }
        bool ended = false;
        // Produces one value and renews the window if needed, after which the quick path can
        // resume.
        out[k * stride] = readLaneValueFull_(lane, ended);
        reachedEnd = reachedEnd || ended;
        ++k;
    }
}

// Holds lock_ until endRenderBlock, so the two must be paired on one thread, and slot changes from
// other threads wait for the block to finish.
void PCMStorage::beginRenderBlock() {
    lock_.lock();
    engine_->beginRenderBlock();
}

void PCMStorage::endRenderBlock() {
    // The engine closes its block while the lock is still held, before a waiting slot change can
    // get in.
    engine_->endRenderBlock();
    lock_.unlock();
}

// suspended_ makes repeated calls do nothing, and wakeStreaming acts only after this has run.
void PCMStorage::idleStreaming() {
    if (suspended_)
        return;
    engine_->setIdleWait(true);
    suspended_ = true;
}

void PCMStorage::wakeStreaming() {
    if (!suspended_)
        return;
    if (engine_->idleWait())
        engine_->setIdleWait(false);
    suspended_ = false;
}

} // namespace velmar::pellux::PCM
