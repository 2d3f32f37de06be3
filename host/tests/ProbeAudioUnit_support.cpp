/*
 * Stands in for an instrument in renderer tests and keeps a record of what its render block
 * receives. init sets up the stereo output bus and the parameter tree, so it has to succeed before
 * a host asks for the busses. The render block appends to the public vectors and never clears
 * them; a test that wants clean records needs a new probe.
 */
#include "ProbeAudioUnit.h"

#include <algorithm>

namespace host::test {

bool ProbeAudioUnit::init(const au::ComponentDescription& description, std::string* error) {
    if (!AudioUnit::init(description, error))
        return false;
    auto bus = std::make_shared<au::Bus>(au::AudioFormat::standard(44100, 2));
    busses_ = std::make_shared<au::BusArray>(this, au::AudioUnitBusType::Output,
                                             std::vector<std::shared_ptr<au::Bus>>{bus});
    setParameterTree(
        au::ParameterTree::createTree({au::ParameterTree::createParameter("param0", "Level", 0, 0, 1)}));
    return true;
}

// The returned block captures this as a raw pointer, so the probe must outlive it. It writes
// floats to two separate output buffers, which must both hold the requested number of frames.
au::AUInternalRenderBlock ProbeAudioUnit::internalRenderBlock() {
    return [this](au::AudioUnitRenderActionFlags*, const au::AudioTimeStamp* timestamp,
                  au::AUAudioFrameCount frames, int64_t, au::AudioBufferList* output,
                  const au::AURenderEvent* event,
                  const au::AURenderPullInputBlock&) -> au::AUAudioUnitStatus {
        // The size of blockFrames is the number of calls rendered so far, so 2 lets two calls
        // through and fails the third. A failing call records nothing, so later calls fail as
        // well.
        if (int(blockFrames.size()) == failAtBlock)
            return au::kAudioUnitErr_NoConnection;
        blockFrames.push_back(frames);
        double tempo = 0.0;
        if (musicalContextBlock() &&
            musicalContextBlock()(&tempo, nullptr, nullptr, nullptr, nullptr, nullptr))
            tempos.push_back(tempo);

        const auto start = int64_t(timestamp->mSampleTime);
        float* left = static_cast<float*>(output->mBuffers[0].mData);
        float* right = static_cast<float*>(output->mBuffers[1].mData);
        std::fill(left, left + frames, 0.0f);
        uint32_t frame = 0;
        for (; event; event = event->head.next) {
            // Fills the right channel with the old value up to the event before applying the new
            // one. With a block start of 2000 and an event at 2300, frames 0 to 299 keep the old
            // level. Times outside the block are clamped to its edges but recorded unchanged.
            const auto offset = uint32_t(std::clamp<int64_t>(event->head.eventSampleTime - start, 0, frames));
            for (; frame < offset; ++frame)
                right[frame] = held_;
            Seen seen;
            seen.blockStart = start;
            seen.time = event->head.eventSampleTime;
            seen.type = event->head.eventType;
            if (event->head.eventType == au::AURenderEventMIDI) {
                std::copy(event->MIDI.data, event->MIDI.data + 3, seen.midi.begin());
                // The mask drops the channel. A note on with velocity 0 means note off and gives
                // no impulse, and an event clamped to the block's end has no frame to write to.
                if ((seen.midi[0] & 0xF0) == 0x90 && seen.midi[2] > 0 && offset < frames)
                    left[offset] = seen.midi[2] / 127.0f;
            } else {
                seen.address = event->parameter.parameterAddress;
                seen.value = event->parameter.value;
                if (seen.address == 0)
                    held_ = seen.value;
            }
            events.push_back(seen);
        }
        for (; frame < frames; ++frame)
            right[frame] = held_;
        return au::noErr;
    };
}

fnd::Value ProbeAudioUnit::fullState() const {
    fnd::Value state = AudioUnit::fullState();
    state["memory"] = fnd::Value(memory);
    state["bundle"] = fnd::Value(bundlePath);
    state["program"] = fnd::Value(program);
    return state;
}

void ProbeAudioUnit::setFullState(const fnd::Value& state) {
    // Leaves memory as it is when the state has no data under that key.
    if (state["memory"].isData())
        memory = state["memory"].asData();
}

} // namespace host::test
