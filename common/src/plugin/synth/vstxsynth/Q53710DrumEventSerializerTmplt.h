#pragma once

// Queues parameter changes, MIDI and tempo with a frame time and plays them into an instrument
// at those frames, by cutting each block at the queued times. Any thread may queue (under a
// recursive mutex); the render thread fetches the pending events as one sorted play list
// (time, then program parameter before MIDI before global parameter, then queueing order).
// Both lists are reserved up front, so steady rendering allocates nothing.

#include "plugin/MidiMessage.h"
#include "plugin/ValueChange.h"

#include <algorithm>
#include <atomic>
#include <cstdint>
#include <mutex>
#include <vector>

namespace velmar::sorvik::plugin::cadrix {

template <typename Instrument> class Q53710DrumEventSerializerTmplt {
public:
    using ParameterChange = velmar::pelk::ValueChange<float>;
    static constexpr size_t kReservedEvents = 4096;

    enum Kind : int32_t { kProgramParameter = 0, kMidi = 1, kGlobalParameter = 2 };

    struct Event {
        int64_t time = 0;
        int32_t sequence = 0;
        int32_t kind = 0;
        velmar::pelk::MidiMessage message;
        ParameterChange change;
    };

    class IEventResponder {
    public:
        virtual ~IEventResponder() = default;
        virtual void onParameterChange(ParameterChange& change) = 0;
        virtual void onGlobalParameterChange(ParameterChange& change) = 0;
        virtual void onMidiEvent(velmar::pelk::MidiMessage& message) = 0;
    };

    class IEventSequencer {
    public:
        virtual ~IEventSequencer() = default;
        // Fetches a play list when none is active; the next event's time, or -1.
        virtual int64_t getNextEventTime() = 0;
        // Counts frames rendered and dispatches every event now due.
        virtual void advance(int frames) = 0;
    };

    class EventSequencer : public IEventSequencer {
    public:
        explicit EventSequencer(IEventResponder* responder) : responder_(responder) {
            pending_.reserve(kReservedEvents);
            play_.reserve(kReservedEvents);
        }

        void queue(Event&& event) {
            std::lock_guard<std::recursive_mutex> lock(mutex_);
            pending_.push_back(std::move(event));
        }

        void fetch() {
            if (active_)
                return;
            play_.clear();
            {
                std::lock_guard<std::recursive_mutex> lock(mutex_);
                pending_.swap(play_);
            }
            std::sort(play_.begin(), play_.end(), [](const Event& a, const Event& b) {
                if (a.time != b.time)
                    return a.time < b.time;
                if (a.kind != b.kind)
                    return a.kind < b.kind;
                return a.sequence < b.sequence;
            });
            total_ = 0;
            cursor_ = 0;
            active_ = true;
        }

        // The cursor's time (low 32 bits, signed), or -1 at the end.
        int32_t cursorTime() const noexcept {
            return cursor_ < play_.size() ? int32_t(uint32_t(uint64_t(play_[cursor_].time))) : -1;
        }

        int32_t total() const noexcept { return total_; }

        int64_t getNextEventTime() override {
            fetch();
            return cursorTime();
        }

        void advance(int frames) override {
            total_ += frames;
            if (cursor_ >= play_.size()) {
                active_ = false;
                return;
            }
            while (cursor_ < play_.size() && cursorTime() <= total_)
                dispatch_(play_[cursor_++]);
            if (cursor_ >= play_.size())
                active_ = false;
        }

    private:
        void dispatch_(Event& event) {
            switch (event.kind) {
            case kProgramParameter:
                responder_->onParameterChange(event.change);
                break;
            case kMidi:
                responder_->onMidiEvent(event.message);
                break;
            default:
                responder_->onGlobalParameterChange(event.change);
                break;
            }
        }

        std::vector<Event> pending_;
        IEventResponder* responder_;
        std::vector<Event> play_;
        int32_t total_ = 0;
        size_t cursor_ = 0;
        bool active_ = false;
        std::recursive_mutex mutex_;
    };

    Q53710DrumEventSerializerTmplt(Instrument* instrument, IEventResponder* responder)
        : instrument_(instrument), sequencer_(responder) {}

    void queueParameterChange(const ParameterChange& change) {
        queue_(kProgramParameter, change.offset, change, {});
    }
    void queueGlobalParameterChange(const ParameterChange& change) {
        queue_(kGlobalParameter, change.offset, change, {});
    }
    void queueMidiEvent(const velmar::pelk::MidiMessage& message) {
        ParameterChange none;
        none.index = -1;
        queue_(kMidi, int64_t(message.getTime()), none, message);
    }

    // Renders frames into outputs[0] and outputs[1], cut at the due events.
    void process(float**, float** outputs, int frames) {
        if (frames < 1)
            return;
        int offset = 0;
        int remaining = frames;
        for (;;) {
            sequencer_.fetch();
            const int32_t next = sequencer_.cursorTime();
            const int32_t ahead = next - sequencer_.total();
            const int n = next < 0 || ahead > remaining ? remaining : ahead;
            float* out[2] = {outputs[0] + offset, outputs[1] + offset};
            instrument_->processReplacing(nullptr, out, n);
            sequencer_.advance(n);
            if (n >= remaining)
                return;
            remaining -= n;
            offset += n;
        }
    }

    EventSequencer& sequencer() noexcept { return sequencer_; }

private:
    void queue_(int32_t kind, int64_t time, const ParameterChange& change,
                const velmar::pelk::MidiMessage& message) {
        Event event;
        event.time = time;
        event.sequence = sequence_.fetch_add(1, std::memory_order_relaxed);
        event.kind = kind;
        event.message = message;
        event.change = change;
        sequencer_.queue(std::move(event));
    }

    Instrument* instrument_;
    EventSequencer sequencer_;
    std::atomic<int32_t> sequence_{0}; // only breaks ties of equal time and kind
};

} // namespace velmar::sorvik::plugin::cadrix
