// The loop engine: eight loop slots played by one slice player, the timed event queue,
// the mapping of the global parameters onto the player, the 64-frame render loop, and the
// loading and audition of loop files.
//
// Threads. The render thread runs the events, the parameters and the player, and never
// allocates, locks, reads files or waits. Loads are requested with (slot, id) through a
// lock-free queue; the engine's loader thread hands each request to a thread of its slot,
// which resolves the id to a path, loads the slot's requests in order, builds a new loop
// record and publishes it with one atomic swap, so loads of different slots run at the same
// time. A slot's voices are released when a load of it is requested; a load that fails
// leaves the slot's loop in place. A replaced record is freed by the loader thread once the
// render thread has finished a block without it and no voice reads it.
// The slices' setting bytes stay in a table the render thread writes, so edits survive a
// load. The editor reads a snapshot the loader publishes, never the render thread's records.
#pragma once

#include <any>
#include <array>
#include <atomic>
#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <semaphore>
#include <string>
#include <thread>
#include <vector>

#include "CDLLREXLoopInfo.h"
#include "CEngineREXSlicePlayer.h"
#include "SorvikRexNotificationCenter.h"
#include "plugin/Mailbox.h"

namespace Tessaro {

// What the editor reads of a loaded slot.
struct LoopSnapshot {
    std::shared_ptr<const RexorvoPCMSample> sample;
    int32_t ppqLength = 0;
    int32_t tempo = 20;
    int32_t sliceCount = 0;
    std::array<int32_t, kRexMaxSlices> frameStarts{};
    std::array<int32_t, kRexMaxSlices> ppqPositions{};

    int32_t frameEnd(int i) const;
    int32_t ppqEnd(int i) const;
};

class SorvikRexEngine {
public:
    static constexpr int kSlots = 8;
    using Resolver = std::function<std::string(uint64_t)>;

    // `resolve` turns a catalogue id into a path on the loader thread.
    SorvikRexEngine(std::shared_ptr<SorvikRexNotificationCenter> centre, Resolver resolve);
    // Stops and joins the loader, then frees every record.
    ~SorvikRexEngine();
    SorvikRexEngine(const SorvikRexEngine&) = delete;
    SorvikRexEngine& operator=(const SorvikRexEngine&) = delete;

    // ---- render thread ----
    void ProcessEvents(uint8_t status, uint8_t data1, uint8_t data2, int frame, bool fromSequencer,
                       uint32_t extra) noexcept;
    void processReplacing(float** inputs, float** outputs, int frames) noexcept;
    void setParameter(int id, float value) noexcept;
    float getParameter(int id) const noexcept;
    void setSliceParameter(int id, int slot, int raw) noexcept;
    // Id parameter 0-7: the slot's file is the catalogue item `identifier` (0 empties it).
    void requestLoad(int slot, uint64_t identifier) noexcept;
    // Resets the render state; the first resume also ends deferred mode, and the loads
    // requested meanwhile (newest per slot) then run on the slots' loader threads.
    void resume() noexcept;
    void suspend() noexcept;
    // A processor call that reads loop records before rendering (the pattern sequencer)
    // brackets its whole block with these, so no record it reads is freed meanwhile.
    void beginRenderCall() noexcept;
    void endRenderCall() noexcept;
    // The slot's record as the render thread holds it inside a render call.
    const CDLLREXLoopInfo* renderRecord(int slot) const noexcept { return seenRecords_[size_t(slot & 7)]; }

    // ---- main thread ----
    // Runs the loads requested while deferred, newest per slot, in slot order, on the
    // calling thread, and ends deferred mode (the kernel's set-up hook).
    void runDeferredLoads();
    // Queues the load of a path (empty: empty the slot).
    void loadFileFromPath(int slot, const std::string& path);
    void previewRexLoop(const std::string& path);
    void cancelPreview() noexcept;
    std::string getParameterDisplay(int id) const;
    bool isLoopLoadedAtIndex(int slot) const;
    std::map<std::string, std::any> getRexFileInfo(int slot) const;
    std::shared_ptr<const LoopSnapshot> snapshot(int slot) const;
    CDLLSliceSettings sliceSettings(int slot, int slice) const noexcept;
    const SliceSettingsTable& sliceSettingsTable(int slot) const noexcept {
        return settings_[size_t(slot & 7)];
    }
    void getSliceParameterValues(int slot, int kind, float* out, int count) const;
    void getSliceParameterValues(int kind, float* out, int count) const;
    void setSliceParamSetterLoop(int slot) noexcept { setterLoop_.store(uint8_t(slot & 7)); }
    int currentLoop() const noexcept { return currentLoop_.load(std::memory_order_relaxed); }
    int timeSignatureCode(int slot) const noexcept { return timeSignatures_[size_t(slot & 7)].load(); }
    uint64_t rememberedId(int slot) const noexcept { return rememberedIds_[size_t(slot & 7)].load(); }
    bool isLoading(int slot) const noexcept;
    bool isDeferred() const noexcept { return deferred_.load(); }
    // Blocks until every load and audition requested so far is done (tests, offline use).
    void waitUntilIdle() const;

    // Normalised value of kind `kind` for a stored byte, and the stored byte for a raw one.
    static float normalisedSliceValue(int kind, const CDLLSliceSettings& settings) noexcept;

    CEngineREXSlicePlayer& player() noexcept { return player_; }
    int blockCounter() const noexcept { return blockCounter_; }
    RexRandomState& random() noexcept { return random_; }

private:
    struct LoadRequest {
        int slot = 0;
        uint64_t identifier = 0;
        bool byPath = false;
        bool counted = false; // the request was counted in requested_
        std::string path;
    };
    struct Retired {
        CDLLREXLoopInfo* record = nullptr;
        uint64_t epoch = 0;
    };
    struct AuditionBuffer {
        std::vector<float> samples; // left, then right for stereo
        int length = 0;
        bool stereo = false;
        const float* left() const { return samples.data(); }
        const float* right() const { return stereo ? samples.data() + length : samples.data(); }
    };
    struct EventNode {
        int countdown = 0;
        uint8_t status = 0, data1 = 0, data2 = 0;
        uint32_t extra = 0;
        bool fromSequencer = false;
        EventNode* prev = nullptr;
        EventNode* next = nullptr;
    };

    void rexGlobalParamHelper(bool set, int id, float& value) noexcept;
    void DecodeEvents() noexcept;
    void OnNoteOnEvent(int slot, int note, int velocity, bool fromSequencer) noexcept;
    void OnNoteOffEvent(int tag) noexcept;
    void TriggerSliceFromNoteEvent(int slot, int note, int velocity, bool fromSequencer) noexcept;
    void adoptRecords_() noexcept;
    void mixAudition_(float** outputs, int frames) noexcept;
    void publishVoices_() noexcept;

    void loaderRun_();
    void handleRequest_(LoadRequest& request);
    void drainRequests_();
    // Queues a request on its slot and starts the slot's thread when it is idle.
    void dispatch_(LoadRequest request);
    void slotRun_(int slot);
    void performFileLoad(int slot, const std::string& path);
    void finishedLoadAttempt(int slot, bool counted);
    void performPreviewLoad(const std::string& path);
    void publishRecord_(int slot, CDLLREXLoopInfo* record, std::shared_ptr<const LoopSnapshot> snapshot);
    void reclaim_(bool everything);
    void signal_() noexcept;

    std::shared_ptr<SorvikRexNotificationCenter> centre_;
    Resolver resolve_;
    RexRandomState random_;
    CEngineREXSlicePlayer player_;

    // Render state.
    float renderLeft_[64] = {};
    float renderRight_[64] = {};
    int carry_ = 64;
    int renderDepth_ = 0;
    int blockCounter_ = 0;
    uint8_t noteSlot_ = 0;
    bool damper_ = false;
    std::array<EventNode, 1024> eventPool_{};
    EventNode* freeNodes_ = nullptr;
    EventNode* head_ = nullptr;
    EventNode* tail_ = nullptr;
    std::array<const CDLLREXLoopInfo*, kSlots> seenRecords_{};
    std::array<uint32_t, kSlots> seenRequests_{};
    AuditionBuffer* playing_ = nullptr;
    int auditionPosition_ = 0;

    // Shared between threads.
    std::array<std::atomic<CDLLREXLoopInfo*>, kSlots> records_{};
    std::array<SliceSettingsTable, kSlots> settings_{};
    std::array<std::atomic<uint64_t>, kSlots> rememberedIds_{};
    std::array<std::atomic<int>, kSlots> timeSignatures_{};
    std::array<std::atomic<int>, kSlots> sliceCounts_{}; // of the published records
    std::array<std::atomic<uint32_t>, kSlots> requested_{};
    std::array<std::atomic<uint32_t>, kSlots> finished_{};
    std::atomic<uint8_t> currentLoop_{0};
    std::atomic<uint8_t> setterLoop_{0};
    std::atomic<bool> deferred_{true};
    std::atomic<bool> resumeLoads_{false}; // resume asked the loader to run the deferred loads
    std::atomic<uint64_t> epoch_{0}; // odd while the render thread is inside a block call
    std::array<std::atomic<const CDLLREXLoopInfo*>, CEngineREXSlicePlayer::kVoices> voiceRecords_{};
    std::atomic<AuditionBuffer*> auditionIncoming_{nullptr};
    std::atomic<bool> auditionLoading_{false};
    std::atomic<bool> auditionCancel_{false};
    std::atomic<bool> previewRequested_{false};
    mutable std::atomic<int> outstanding_{0};

    // Loader side.
    velmar::ostin::core::Mailbox<LoadRequest> requests_{256};
    velmar::ostin::core::Mailbox<AuditionBuffer*> retiredAuditions_{64};
    std::mutex loaderMutex_;
    std::array<std::optional<LoadRequest>, kSlots> pending_;
    std::mutex retiredMutex_;
    std::vector<Retired> retired_;
    // Per slot: the requests of its thread, the head being the load in progress.
    std::mutex slotMutex_;
    std::array<std::deque<LoadRequest>, kSlots> slotQueues_;
    std::array<bool, kSlots> slotBusy_{};
    std::array<std::thread, kSlots> slotThreads_;
    std::mutex previewMutex_;
    std::string previewPath_;
    std::counting_semaphore<> wake_{0};
    std::atomic<bool> running_{true};

    // Editor side.
    mutable std::mutex editorMutex_;
    std::array<std::shared_ptr<const LoopSnapshot>, kSlots> snapshots_{};
    std::array<std::map<std::string, std::any>, kSlots> infos_{};

    std::thread loader_;
};

} // namespace Tessaro
