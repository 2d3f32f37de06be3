// The sample data of the multisamples that the keyboard plays, in a fixed number of
// slots: resident (every sample in one buffer) or streamed (every zone a wave of the
// virtual PCM engine). Voices get handles; the render thread reads samples of both kinds
// through one path. The render thread takes the storage's lock for each block; loading
// takes it only for short updates that read no file.
#pragma once

#include <atomic>
#include <cstdint>
#include <memory>
#include <mutex>
#include <vector>

#include "pcm/FixedIntMap.h"
#include "pcm/VirtualPCMEngine.h"

namespace velmar::pellux::PCM {

// One resident multisample's samples, zero until its read jobs have copied them.
struct SampleBuffer {
    explicit SampleBuffer(uint32_t samples) : length(samples), data(std::make_unique<int16_t[]>(samples)) {}
    uint32_t length = 0;
    std::atomic<bool> cancelled{false}; // the last user went away: queued reads are skipped
    std::atomic<bool> available{false}; // set by the first finished read
    std::unique_ptr<int16_t[]> data;
};

// The window a lane reads from until its position leaves it.
struct SampleWindow {
    int32_t handle = -1;
    int64_t base = 0;
    const int16_t* data = nullptr;
    int32_t count = 0;
    uint32_t generation = 0; // of the slot's content the window points into
};

// One voice lane as the render-time read sees it.
struct VoiceLane {
    int64_t position = 0; // 19.13 fixed point: sample index and 13 bits of fraction
    int32_t slot = 0;
    int32_t handle = 0;
    int64_t loopStart = 0; // samples
    int64_t end = 0;
    int64_t increment[2] = {8192, 8192}; // before and from the loop start on
    SampleWindow window;
};

class PCMStorage {
public:
    static constexpr int32_t kHandleBase = 4096;
    static constexpr int32_t kSilenceLength = 131072;
    enum SlotState : int32_t { kEmpty = 0, kResident = 1, kStreamed = 2 };

    PCMStorage(int32_t slots, int32_t maxWaves, int32_t maxStreams);
    virtual ~PCMStorage();
    PCMStorage(const PCMStorage&) = delete;
    PCMStorage& operator=(const PCMStorage&) = delete;

    std::recursive_mutex& lock() { return lock_; }
    VirtualPCM::VirtualPCMEngine& engine() { return *engine_; }
    int32_t slotCount() const { return int32_t(slotState_.size()); }
    int32_t slotState(int32_t slot) const;

    void setResident(int32_t slot, int32_t topKey, std::shared_ptr<SampleBuffer> buffer);
    // Registers every zone as a wave; the slot stays silent for voices until
    // publishStreamed, once the waves' pinned pages are read.
    void setStreamed(int32_t slot, int32_t topKey, const std::string& dataPath, const std::vector<int32_t>& starts,
                     const std::vector<int32_t>& loopStarts, const std::vector<int32_t>& ends,
                     const std::vector<float>& rootFrequencies, int32_t count);
    bool streamedPinned(int32_t slot);
    void publishStreamed(int32_t slot);
    void clearStreamed(int32_t slot);
    // Empties a slot: its waves are released and its voices read silence.
    void emptySlot(int32_t slot);
    // Closes the sample data files no wave reads any more, once the worker has run what
    // was asked of it (VirtualPCMEngine::closeUnusedFiles). Loading thread.
    void closeUnusedFiles();
    std::shared_ptr<SampleBuffer> residentBuffer(int32_t slot);

    // Render thread, inside a block.
    int32_t startVoice(int32_t slot, int32_t zone, int32_t note);
    // The slot is the one the voice was started on; the voice map knows its kind.
    int32_t endVoice(int32_t handle, int32_t slot);
    // The next output sample of a lane, advancing its position; reachedEnd tells that the
    // position reached the end (the caller's end-of-sample handling).
    float readLaneSample(VoiceLane& lane, bool& reachedEnd) noexcept {
        return float(readLaneValue(lane, reachedEnd)) / 32767.0f;
    }
    // The same sample before its scaling to float: the interpolated 16-bit value.
    int32_t readLaneValue(VoiceLane& lane, bool& reachedEnd) noexcept {
        reachedEnd = false;
        const int64_t m = lane.position >> 13;
        const SampleWindow& window = lane.window;
        // Both samples inside the lane's current window: read them here; anything else
        // (a window to find, the end of the sample) takes the full read.
        if (window.handle != lane.handle || !window.data || m < window.base ||
            m + 1 >= window.base + window.count || window.generation != slotGeneration_[size_t(lane.slot)])
            return readLaneValueFull_(lane, reachedEnd);
        const int32_t fraction = int32_t(lane.position & 8191);
        const int32_t s0 = window.data[m - window.base];
        const int32_t s1 = window.data[m + 1 - window.base];
        const int64_t next = lane.position + (m < lane.loopStart ? lane.increment[0] : lane.increment[1]);
        if ((next >> 13) >= lane.end)
            return readLaneValueFull_(lane, reachedEnd);
        lane.position = next;
        return s0 + ((fraction * (s1 - s0)) >> 13);
    }
    // The next `count` values of a lane, as `count` calls of readLaneValue give them, into
    // out[0], out[stride], ...; reachedEnd tells that any of them reached the end. The
    // window checks that hold for the whole run are made once.
    void readLaneValues(VoiceLane& lane, int32_t* out, int stride, int count, bool& reachedEnd) noexcept;
    int32_t voiceCount() const { return voiceCounter_; }

    // The render block protocol: the lock is held from begin to end.
    void beginRenderBlock();
    void endRenderBlock();
    void idleStreaming();
    void wakeStreaming();

private:
    struct VoiceEntry {
        int32_t first = 0; // stream for a streamed slot, zone for a resident one
        int32_t note = 0;
        bool streamed = false;
        uint32_t generation = 0; // of the slot's content the voice was started on
    };

    int32_t sampleAt_(VoiceLane& lane, int64_t m) noexcept;
    int32_t readLaneValueFull_(VoiceLane& lane, bool& reachedEnd) noexcept;
    SampleWindow resolve_(const VoiceLane& lane, int64_t m) noexcept;

    std::recursive_mutex lock_;
    std::vector<int32_t> slotState_;
    std::vector<int32_t> slotTopKey_;
    // Counts every change of a slot's content: a voice started on earlier content, and any
    // window into it, reads silence once the loader has replaced it.
    std::vector<uint32_t> slotGeneration_;
    std::vector<std::vector<int32_t>> slotWaves_;
    std::vector<int32_t> streamZone_;
    std::vector<int32_t> activeVoiceStreams_;
    FixedIntMap<VoiceEntry> voiceMap_;
    uint32_t handleCounter_ = 0;
    int32_t voiceCounter_ = 0;
    std::vector<std::shared_ptr<SampleBuffer>> residentBuffers_;
    std::vector<uint8_t> residentReady_;
    std::unique_ptr<VirtualPCM::VirtualPCMEngine> engine_;
    bool suspended_ = false;
    // Contiguous runs of reads take eight lanes at once (AVX2), probed at construction.
    bool wideReads_ = false;
};

} // namespace velmar::pellux::PCM
