/*
 * Provides the default behaviour of an audio unit and the render block that guards a subclass's
 * internal block. Parameter changes go from the schedule block into a queue that both blocks
 * share; a render call that passes the checks drains it and puts the due changes ahead of the
 * host's events. Render resources must be allocated before rendering, and the internal block is
 * fetched when the render block is made.
 */
#include "audiounit/AudioUnit.h"

#include <array>
#include <cmath>

namespace au {

// Carries parameter changes from any thread to the render thread. Producers
// push into a bounded lock-free queue (safe for several producers at once);
// the render thread drains it, keeps changes whose time lies beyond the
// current call, and links the others, in the order they were scheduled, in
// front of the host's event list. Nothing here allocates after construction.
class AudioUnit::Scheduler {
public:
    struct Change {
        AUEventSampleTime time = 0;
        AUAudioFrameCount ramp = 0;
        AUParameterAddress address = 0;
        AUValue value = 0.0f;
    };

    Scheduler() : cells_(new Cell[kScheduledEventCapacity]) {
        // A cell whose sequence equals a queue position is free for that position. Relaxed order
        // is enough, as no other thread can see the queue yet.
        for (size_t i = 0; i < kScheduledEventCapacity; ++i)
            cells_[i].sequence.store(i, std::memory_order_relaxed);
    }

    // Any thread; false when the queue is full.
    bool push(const Change& change) noexcept {
        size_t pos = enqueuePos_.load(std::memory_order_relaxed);
        Cell* cell = nullptr;
        for (;;) {
            cell = &cells_[pos & kMask];
            const size_t sequence = cell->sequence.load(std::memory_order_acquire);
            // Zero means the cell is free for this position, negative that it still holds a change
            // from one lap earlier, so the queue is full, and positive that another producer took
            // the position. With 1024 cells, position 1024 maps to cell 0, which reads 1 until its
            // change is popped and 1024 afterwards.
            const auto diff = static_cast<intptr_t>(sequence) - static_cast<intptr_t>(pos);
            if (diff == 0) {
                // Claims the position for this producer. On failure `pos` is refreshed and the
                // cell is looked up again.
                if (enqueuePos_.compare_exchange_weak(pos, pos + 1, std::memory_order_relaxed))
                    break;
            } else if (diff < 0) {
                return false;
            } else {
                pos = enqueuePos_.load(std::memory_order_relaxed);
            }
        }
        // Written before the release store below, so the render thread never sees a sequence that
        // announces a half-written change.
        cell->change = change;
        cell->sequence.store(pos + 1, std::memory_order_release);
        return true;
    }

    // Render thread only.
    const AURenderEvent* splice(AUEventSampleTime start, AUAudioFrameCount frames,
                                const AURenderEvent* hostEvents) noexcept {
        // The room is tested first, since a popped change has to be stored. What does not fit
        // stays in the queue for a later call.
        while (waitingCount_ < kScheduledEventCapacity && pop_(waiting_[waitingCount_]))
            ++waitingCount_;

        // The end is exclusive: with start 1000 and 512 frames, a change at 1511 is delivered now
        // and one at 1512 waits.
        const AUEventSampleTime end = start + AUEventSampleTime(frames);
        size_t delivered = 0;
        size_t kept = 0;
        for (size_t i = 0; i < waitingCount_; ++i) {
            const Change change = waiting_[i];
            if (change.time != AUEventSampleTimeImmediate && change.time >= end) {
                // Packs the kept changes to the front in their old order. `kept` never passes `i`,
                // so no unread entry is overwritten.
                waiting_[kept++] = change;
                continue;
            }
            AUParameterEvent& event = delivered_[delivered++].parameter;
            // The slots are reused from call to call, so the link and values of the last one are
            // cleared.
            event = AUParameterEvent();
            // Due changes take the first frame of the call, even one scheduled later within it or
            // already past, so they can stand ahead of the host's events.
            event.eventSampleTime = start;
            event.eventType = change.ramp > 0 ? AURenderEventParameterRamp : AURenderEventParameter;
            event.rampDurationSampleFrames = change.ramp;
            event.parameterAddress = change.address;
            event.value = change.value;
        }
        waitingCount_ = kept;

        if (delivered == 0)
            return hostEvents;
        for (size_t i = 0; i + 1 < delivered; ++i)
            delivered_[i].head.next = &delivered_[i + 1];
        // The last change leads on to the host's list, or ends the list if that is null. The cast
        // only fits the type of the link; the host's events are not written to here.
        delivered_[delivered - 1].head.next = const_cast<AURenderEvent*>(hostEvents);
        // Points into this object's own array, so the list holds until the next splice.
        return &delivered_[0];
    }

private:
    static constexpr size_t kMask = kScheduledEventCapacity - 1;
    static_assert((kScheduledEventCapacity & kMask) == 0, "capacity must be a power of two");

    struct Cell {
        std::atomic<size_t> sequence = 0;
        Change change;
    };

    // Takes the oldest change, or returns false if its cell has not been published yet. With a
    // single consumer the read position needs no atomic.
    bool pop_(Change& change) noexcept {
        Cell& cell = cells_[dequeuePos_ & kMask];
        const size_t sequence = cell.sequence.load(std::memory_order_acquire);
        if (static_cast<intptr_t>(sequence) - static_cast<intptr_t>(dequeuePos_ + 1) < 0)
            return false;
        change = cell.change;
        // Frees the cell for the producer one lap ahead: after position 0 it reads 1024. The
        // change must be copied out before this store.
        cell.sequence.store(dequeuePos_ + kScheduledEventCapacity, std::memory_order_release);
        ++dequeuePos_;
        return true;
    }

    std::unique_ptr<Cell[]> cells_;
    std::atomic<size_t> enqueuePos_ = 0;
    size_t dequeuePos_ = 0;
    // Changes already taken from the queue but not yet due, in order of arrival. Touched by the
    // render thread only.
    std::array<Change, kScheduledEventCapacity> waiting_{};
    size_t waitingCount_ = 0;
    // As large as the waiting list, so delivering all of it at once still fits.
    std::array<AURenderEvent, kScheduledEventCapacity> delivered_{};
};

AudioUnit::AudioUnit()
    : emptyOutputBusses_(std::make_shared<BusArray>(this, AudioUnitBusType::Output)),
      scheduler_(std::make_shared<Scheduler>()) {}

AudioUnit::~AudioUnit() = default;

bool AudioUnit::init(const ComponentDescription& description, std::string*) {
    componentDescription_ = description;
    return true;
}

std::optional<std::string> AudioUnit::audioUnitName() const {
    if (!componentName_)
        return std::nullopt;
    // Splits at the first separator: "Maker: Bass: Deep" gives the name "Bass: Deep" and the
    // manufacturer "Maker". Without a separator the whole string is the name and there is no
    // manufacturer.
    const auto colon = componentName_->find(": ");
    return colon == std::string::npos ? *componentName_ : componentName_->substr(colon + 2);
}

std::optional<std::string> AudioUnit::manufacturerName() const {
    if (!componentName_)
        return std::nullopt;
    const auto colon = componentName_->find(": ");
    if (colon == std::string::npos)
        return std::nullopt;
    return componentName_->substr(0, colon);
}

bool AudioUnit::allocateRenderResources(std::string* error) {
    auto fail = [error](std::string reason) {
        if (error)
            *error = std::move(reason);
        return false;
    };
    if (maximumFramesToRender_.load() == 0)
        return fail("maximumFramesToRender is 0");
    if (auto busses = outputBusses()) {
        for (size_t i = 0; i < busses->count(); ++i) {
            auto bus = busses->at(i);
            // Missing and disabled busses are passed over, so an invalid format on them does not
            // block allocation.
            if (bus && bus->isEnabled() && !bus->format().isValid())
                return fail("unsupported format on output bus " + std::to_string(i));
        }
    }
    renderResourcesAllocated_.store(true);
    return true;
}

void AudioUnit::deallocateRenderResources() {
    renderResourcesAllocated_.store(false);
}

std::shared_ptr<BusArray> AudioUnit::outputBusses() {
    return emptyOutputBusses_;
}

AUInternalRenderBlock AudioUnit::internalRenderBlock() {
    return nullptr;
}

AURenderBlock AudioUnit::renderBlock() {
    // Holds the audio unit by plain pointer but shares ownership of the scheduler. The internal
    // block is fetched once here, so a subclass that changes its own takes effect only in a render
    // block made afterwards.
    return [this, internal = internalRenderBlock(),
            scheduler = scheduler_](AudioUnitRenderActionFlags* actionFlags, const AudioTimeStamp* timestamp,
                                    AUAudioFrameCount frameCount, int64_t outputBusNumber,
                                    AudioBufferList* outputData, const AURenderEvent* events,
                                    const AURenderPullInputBlock& pullInputBlock) -> AUAudioUnitStatus {
        // The checks all come before the splice, so a refused call leaves scheduled changes queued
        // for the next accepted one.
        if (!internal || !renderResourcesAllocated_.load(std::memory_order_acquire))
            return kAudioUnitErr_Uninitialized;
        if (frameCount > maximumFramesToRender_.load(std::memory_order_relaxed))
            return kAudioUnitErr_TooManyFramesToProcess;
        if (!outputData)
            return kAudioUnitErr_InvalidParameter;
        const double sampleTime = timestamp ? timestamp->mSampleTime : 0.0;
        // Converting NaN or infinity to an integer is undefined, so those count as 0. Fractions
        // are cut off: 1000.7 becomes 1000.
        const AUEventSampleTime start = std::isfinite(sampleTime) ? AUEventSampleTime(sampleTime) : 0;
        const AURenderEvent* head = scheduler->splice(start, frameCount, events);
        return internal(actionFlags, timestamp, frameCount, outputBusNumber, outputData, head,
                        pullInputBlock);
    };
}

AUScheduleParameterBlock AudioUnit::scheduleParameterBlock() const {
    // Captures the scheduler and not the audio unit, so the block may be called after the unit is
    // gone. The result of push is not passed on: a change that meets a full queue is dropped
    // silently.
    return [scheduler = scheduler_](AUEventSampleTime time, AUAudioFrameCount ramp,
                                    AUParameterAddress address, AUValue value) {
        scheduler->push({time, ramp, address, value});
    };
}

fnd::Value AudioUnit::fullState() const {
    fnd::Value::Dictionary state;
    state["type"] = fnd::Value(componentDescription_.componentType);
    state["subtype"] = fnd::Value(componentDescription_.componentSubType);
    state["manufacturer"] = fnd::Value(componentDescription_.componentManufacturer);
    state["version"] = fnd::Value(0);
    return fnd::Value(std::move(state));
}

void AudioUnit::setFullState(const fnd::Value&) {}

bool AudioUnit::restoreFullState(const fnd::Value& state, std::string&) {
    // A virtual call, so a subclass that overrides only setFullState is still reached from here.
    setFullState(state);
    return true;
}

std::set<size_t> AudioUnit::supportedViewConfigurations(
    const std::vector<std::shared_ptr<AudioUnitViewConfiguration>>& configurations) {
    std::set<size_t> indexes;
    for (size_t i = 0; i < configurations.size(); ++i) {
        // Null entries are left out while the others keep their index: a list with null in the
        // middle of three gives 0 and 2.
        if (configurations[i])
            indexes.insert(i);
    }
    return indexes;
}

} // namespace au
