/*
 * Drives one instrument through a render block. Requests wait in two rings, one for parameters and
 * one for MIDI; process() drains the due ones into the block's queues through the macro controller
 * or directly, then runs the generator or copies input to output, and finally tells the publisher
 * what changed. Time stamps become frame offsets on the way, and draining a ring stops at the
 * first request that falls beyond the block. applyRequests() does the draining alone, leaving the
 * filled queues for a later process().
 */
#include "plugin/PluginMacroControllable.h"

#include <algorithm>
#include <cstring>
#include <limits>
#include <utility>

namespace velmar::pelk {

namespace {

// Room for a whole state (one request per parameter) beside the usual traffic, so that
// restoring one never drops a request.
template <class G> int32_t parameterRequestCapacity(G* generator) {
    // A null generator counts as zero parameters. With 300 parameters the capacity is 812, which
    // leaves room for 811 waiting requests because a ring holds one fewer than its capacity.
    const int parameters = generator ? generator->numParameters() : 0;
    return PluginMacroControllable<G>::kParameterRequestCapacity + std::clamp(parameters, 0, 1 << 16);
}

} // namespace

// Members initialise in the order the class declares them, so generator_ must stay declared before
// controller_ and parameterRequests_: both initialisers read it after the argument has been moved
// from.
template <class G>
PluginMacroControllable<G>::PluginMacroControllable(const std::string& name, std::unique_ptr<G> generator)
    : generator_(std::move(generator)),
      controller_(std::make_unique<MacroController<G>>(generator_.get(), 4)),
      parameterRequests_(parameterRequestCapacity(generator_.get()), ParameterRequest{}),
      midiRequests_(kMidiRequestCapacity, MidiMessage{}), name_(name), processMutex_(&globalProcessMutex()) {
    if (generator_)
        generator_->setListener(this);
    controller_->setProcessor(this);
}

// The controller goes before the generator its controls drive.
template <class G> PluginMacroControllable<G>::~PluginMacroControllable() {
    // Resetting here, rather than leaving it to member destruction, keeps the rings and the name
    // alive while the controller and generator shut down; they are declared later and would
    // otherwise be destroyed first.
    controller_.reset();
    generator_.reset();
}

template <class G> std::recursive_mutex& PluginMacroControllable<G>::globalProcessMutex() {
    // A static in a template member exists once per G; the single instantiation at the end of this
    // file makes it common to these processors. Its initialisation is thread-safe.
    static std::recursive_mutex mutex;
    return mutex;
}

template <class G> void PluginMacroControllable<G>::parametersUpdated() {
    if (publisher_)
        publisher_->pluginParameterUpdated(pluginId_);
}

// Same rule as MidiMessage::isTarget: stamps at or before the block start give 0,
// and a stamp far in the future stays far in the future instead of wrapping.
template <class G>
uint32_t PluginMacroControllable<G>::sampleOffset_(uint64_t stamp, uint64_t hostTime,
                                                   uint64_t offsetNanoseconds,
                                                   float nanosecondsPerTick) const noexcept {
    // The unsigned difference is reinterpreted as signed, so a stamp of 900 against a host time of
    // 1000 gives -100 rather than a huge positive number.
    const float elapsed = static_cast<float>(static_cast<int64_t>(stamp - hostTime));
    // The delay is added before clamping, so a stamp slightly in the past can still land inside
    // the block.
    const float nanoseconds =
        std::max(0.0f, elapsed * nanosecondsPerTick + static_cast<float>(offsetNanoseconds));
    // For example, 1000 ticks of 1000 ns with no delay are 1,000,000 ns, or 44.1 frames at 44100
    // Hz, which truncates to frame 44.
    const float frame = sampleRate_ * 1e-9f * nanoseconds;
    if (!(frame < static_cast<float>(std::numeric_limits<int32_t>::max())))
        return static_cast<uint32_t>(std::numeric_limits<int32_t>::max());
    return static_cast<uint32_t>(frame);
}

template <class G>
void PluginMacroControllable<G>::process(ProcessDataStructure<float>& data, uint64_t hostTime,
                                         uint64_t offsetNanoseconds, float nanosecondsPerTick) noexcept {
    // Parameters are queued before MIDI whatever their stamps, so a program change reaches the
    // controller after the block's parameter requests.
    applyParameterRequests_(data, hostTime, offsetNanoseconds, nanosecondsPerTick);
    applyMidiRequests_(data, hostTime, offsetNanoseconds, nanosecondsPerTick);

    if (isProcessing()) {
        // resumed_ remembers the state the generator was last put in, so resume() and suspend()
        // run once per change of the processing flag, on the render thread. It starts true, so a
        // first active block goes straight to process2().
        if (!resumed_) {
            resumed_ = true;
            if (generator_)
                generator_->resume();
        }
        if (generator_)
            generator_->process2(data);
    } else {
        if (resumed_) {
            resumed_ = false;
            if (generator_)
                generator_->suspend();
        }
        passThrough_(data);
    }

    // Runs last so that changes the generator adds to the output queue during the block are
    // reported too.
    report_(data);
}

template <class G>
void PluginMacroControllable<G>::applyRequests(ProcessDataStructure<float>& data, uint64_t hostTime,
                                               uint64_t offsetNanoseconds,
                                               float nanosecondsPerTick) noexcept {
    applyParameterRequests_(data, hostTime, offsetNanoseconds, nanosecondsPerTick);
    applyMidiRequests_(data, hostTime, offsetNanoseconds, nanosecondsPerTick);
}

template <class G>
void PluginMacroControllable<G>::applyParameterRequests_(ProcessDataStructure<float>& data, uint64_t hostTime,
                                                         uint64_t offsetNanoseconds,
                                                         float nanosecondsPerTick) noexcept {
    // The first request of a block counts the block as at least one frame long, so a
    // zero-length block still takes a request due now.
    uint32_t limit = std::max<uint32_t>(1, data.frames);
    // At most one ring's worth per block: producers refilling the ring meanwhile cannot
    // keep the render thread here, and the block's queues cannot overflow.
    for (int32_t taken = 0; taken < parameterRequests_.capacity() - 1; ++taken) {
        const ParameterRequest* next = parameterRequests_.front();
        if (next == nullptr)
            break;
        const uint32_t offset =
            sampleOffset_(next->change.hostTime, hostTime, offsetNanoseconds, nanosecondsPerTick);
        if (offset >= limit)
            break; // later requests wait behind this one
        // Copied before popFront(), which frees the slot for a producer to overwrite.
        const ParameterRequest request = *next;
        parameterRequests_.popFront();
        applyParameterRequest_(request, offset, data);
        // In a zero-length block the limit falls from 1 to 0 here, so one due request is taken and
        // the rest wait.
        limit = data.frames;
    }
}

template <class G>
void PluginMacroControllable<G>::applyParameterRequest_(const ParameterRequest& request, uint32_t offset,
                                                        ProcessDataStructure<float>& data) noexcept {
    const ParameterChange& change = request.change;
    // Tested before the unsigned cast, which would turn -1 into a huge index. It covers every
    // kind, so ReturnFromAutomation needs a non-negative index too, although it ignores the value.
    if (change.index < 0)
        return;
    const unsigned long index = static_cast<unsigned long>(change.index);
    switch (request.kind) {
    case ParameterRequest::Kind::MacroParameter:
        if (change.idValue != 0)
            controller_->enqueueIdParameterChange(index, change.idValue, offset, data);
        else
            controller_->enqueueParameterChange(index, offset, data, change.value);
        break;
    case ParameterRequest::Kind::RestoredMacroParameter:
        controller_->enqueueStoredParameterChange(index, change.value, change.idValue, offset, data);
        break;
    case ParameterRequest::Kind::PluginParameter:
        // An engine index out of range would index the engine's own tables.
        if (generator_ && change.index < generator_->numParameters() && data.parameterChanges)
            data.parameterChanges->push(ValueChange<float>{change.index, change.value, offset, 0});
        break;
    case ParameterRequest::Kind::Automation:
        // getControl() is reached only with an index in range. The change is also queued for
        // output so that report_() can notify editors.
        if (index < controller_->numParameters()) {
            controller_->getControl(index)->enqueueAutomationParameterChanges(change.value, offset, data);
            if (data.outputParameterChanges)
                data.outputParameterChanges->push(ValueChange<float>{change.index, change.value, offset, 0});
        }
        break;
    case ParameterRequest::Kind::ReturnFromAutomation:
        for (unsigned long i = 0; i < controller_->numParameters(); ++i) {
            MacroParameterControl* control = controller_->getControl(i);
            // Controls that were not automated return false and produce no report.
            if (control->enqueueParameterChangesIfAutomated(offset, data) && data.outputParameterChanges)
                data.outputParameterChanges->push(
                    ValueChange<float>{static_cast<int32_t>(i), control->getParameter(true), offset, 0});
        }
        break;
    default:
        break; // unknown kinds are discarded
    }
}

template <class G>
void PluginMacroControllable<G>::applyMidiRequests_(ProcessDataStructure<float>& data, uint64_t hostTime,
                                                    uint64_t offsetNanoseconds,
                                                    float nanosecondsPerTick) noexcept {
    // frames is unsigned, so it is capped before the cast to keep the limit positive. Unlike the
    // parameter loop, this limit stays fixed, and a zero-length block takes every message due now,
    // up to the loop's bound.
    const int32_t limit = static_cast<int32_t>(std::min<uint32_t>(
        std::max<uint32_t>(1, data.frames), static_cast<uint32_t>(std::numeric_limits<int32_t>::max())));
    for (int32_t taken = 0; taken < kMidiRequestCapacity - 1; ++taken) {
        MidiMessage* next = midiRequests_.front();
        if (next == nullptr)
            break;
        const int32_t offset = next->isTarget(hostTime, nanosecondsPerTick, offsetNanoseconds, sampleRate_);
        if (offset >= limit)
            break;
        if (next->isProgramChange()) {
            // A program change selects a macro program; it never reaches the engine as MIDI.
            const int program = next->getProgramChangeNumber();
            // Both numbers are read before the pop because next points into the ring slot.
            const int bank = next->getProgramBankNumber();
            midiRequests_.popFront();
            controller_->enqueueProgramChange(
                MacroProgramIndex{static_cast<unsigned long>(std::max(0, program)),
                                  static_cast<unsigned long>(bank)},
                offset, data);
            if (publisher_)
                publisher_->macroProgramChanged(pluginId_, program);
        } else {
            // Moved out while the slot is still owned by the consumer. Without a midiInEvents list
            // the message is consumed and discarded.
            MidiMessage message = std::move(*next);
            midiRequests_.popFront();
            message.setTime(static_cast<uint64_t>(offset));
            if (data.midiInEvents)
                data.midiInEvents->push_back(std::move(message));
        }
    }
}

template <class G> void PluginMacroControllable<G>::passThrough_(ProcessDataStructure<float>& data) noexcept {
    if (data.outputs == nullptr || data.numOutputs <= 0)
        return;
    const int32_t inputs = data.inputs ? std::max(0, data.numInputs) : 0;
    if (data.frames != 0) {
        // Buffers shared between input and output need no copy, and memmove tolerates partial
        // overlap.
        for (int32_t i = 0; i < std::min(inputs, data.numOutputs); ++i)
            if (data.inputs[i] && data.outputs[i] && data.inputs[i] != data.outputs[i])
                std::memmove(data.outputs[i], data.inputs[i], data.frames * sizeof(float));
    }
    // With one input and two outputs, output 0 receives the copy and output 1 is silenced here.
    for (int32_t i = std::max(0, inputs); i < data.numOutputs; ++i)
        if (data.outputs[i])
            std::fill_n(data.outputs[i], data.frames, 0.0f);
}

template <class G> void PluginMacroControllable<G>::report_(ProcessDataStructure<float>& data) noexcept {
    if (data.outputParameterChanges) {
        ValueChange<float> change;
        // Drained even without a publisher, so stale entries do not fill the queue. The publisher
        // gets the index, not the value.
        while (data.outputParameterChanges->pop(change))
            if (publisher_)
                publisher_->macroParameterUpdated(pluginId_, change.index);
    }

    // Editors light their keys for host notes as well as their own.
    if (publisher_ && data.midiInEvents) {
        for (const MidiMessage& message : *data.midiInEvents) {
            // Packs the note into the high byte and the velocity into the low byte, seven bits
            // each: note 60 at velocity 100 gives 15460, or 0x3C64.
            const int value = (message.getNoteNumber() * 256 + message.getVelocity()) & 0x7F7F;
            if (message.isNoteOn(false))
                publisher_->midiNoteOnProceeded(pluginId_, value);
            else if (message.isNoteOff(true))
                publisher_->midiNoteOffProceeded(pluginId_, value);
        }
    }
}

// Matches the extern template declaration in the header. The member definitions are visible only
// here, so another G needs its own instantiation line.
template class PluginMacroControllable<Generator<float>>;

} // namespace velmar::pelk
