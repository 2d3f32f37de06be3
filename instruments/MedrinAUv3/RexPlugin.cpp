/*
 * Joins a sequencer, a sample library and an engine into one plugin. Each process2 call runs the
 * sequencer, hands its events and the incoming MIDI to the engine, applies queued parameter
 * changes and then renders. A parameter change carries a float and a 64-bit value: ids 0 to 7 load
 * loops, 68 to 711 address slices and 712 is the latch, which the sequencer holds. The query
 * methods read the engine's loop snapshots or pass straight through to it.
 */
#include "RexPlugin.h"

#include <algorithm>
#include <cstring>

#include "NSDSPTableTools.h"
#include "RexParams.h"
#include "SliceSampleReaders.h"
#include "plugin/DenormalFrame.h"
#include "plugin/uuidgen_k.h"

namespace velmar::sorvik::plugin::rex {

// One flag for all instances; while it is false, processEvents returns before anything reaches the
// engine.
std::atomic<bool> RexPlugin::DspActivity{false};

namespace {

// The neutral byte of each slice-parameter kind.
constexpr uint8_t kNeutral[7] = {50, 64, 100, 127, 0, 64, 0};

} // namespace

RexPlugin::RexPlugin(float sampleRate) : sampleRate_(sampleRate) {
    sequencer_ = std::make_unique<Tessaro::SorvikRexPatternSequencer>();
    library_ = std::make_unique<velmar::pelk::RexSampleLibrary>();
    NSDSPTableTools::EnsureTables();
    InitializeInterpolationTables();
    centre_ = std::make_shared<Tessaro::SorvikRexNotificationCenter>();
    instanceId_ = velmar::ostin::uuidgen_k::toString(velmar::ostin::uuidgen_k::one());
    centre_->setInstanceId(instanceId_);
    velmar::pelk::RexSampleLibrary* library = library_.get();
    engine_ = std::make_unique<Tessaro::SorvikRexEngine>(
        centre_, [library](uint64_t id) { return library->getSamplePath(id); });
    library_->import("Medrin");
    library_->refresh();
    sequencer_->setEngine(engine_.get());
    sequencer_->setSampleRate(sampleRate_);
    // Applies the mode the sequencer already has, now with the engine and sample rate in place.
    sequencer_->setTriggerMode(sequencer_->triggerMode());
}

RexPlugin::~RexPlugin() {
    // The engine goes before the library because its path callback holds a raw pointer to the
    // library.
    engine_.reset();
    sequencer_.reset();
    library_.reset();
}

void RexPlugin::process2(velmar::pelk::ProcessDataStructure<float>& data) {
    const velmar::ostin::core::math::DenormalFrame denormals(false);
    // Offline the block may wait for the loads it asked for, so what plays never depends on timing.
    if (data.renderingOffline)
        engine_->waitUntilIdle();
    // The whole call reads loop records (the sequencer before the engine renders).
    engine_->beginRenderCall();
    const int frames = int(data.frames);
    // The clock messages are made before the sequencer runs; the engine receives them further
    // down.
    if (internalClock_)
        sequencer_->generatePPQMessages(frames);
    const bool active = DspActivity.load(std::memory_order_acquire);
    // Until the main queue has run MIDI is dropped, for the sequencer as for the engine.
    if (active)
        sequencer_->processEvents(data.midiInEvents);
    // The sequencer advances even while MIDI is held back; processEvents tests the flag again
    // before passing its output on.
    sequencer_->processSequencer(frames);
    // The engine gets the sequencer's events first, marked as such, then the incoming MIDI and the
    // internal clock.
    processEvents(sequencer_->output(), true);
    sequencer_->clearOutput();
    if (data.midiInEvents)
        processEvents(*data.midiInEvents, false);
    if (internalClock_)
        processEvents(sequencer_->clocks(), false);
    bool consumed = false;
    if (data.parameterChanges) {
        velmar::pelk::ValueChange<float> change;
        while (data.parameterChanges->pop(change)) {
            // Both setters see every change, and their order matters. For a slice id the float
            // call first resets all eight bytes to neutral, then the id call writes the real
            // values over them; swapped, the neutral bytes would win.
            setParameter(change.index, change.value);
            setIdParameter(change.index, change.idValue);
            consumed = true;
        }
    }
    if (consumed && listener_)
        listener_->parametersUpdated();
    // The changes just applied may have requested loads, so an offline render waits once more
    // before producing the block.
    if (consumed && data.renderingOffline)
        engine_->waitUntilIdle();
    engine_->processReplacing(nullptr, data.outputs, frames);
    engine_->endRenderCall();
}

// Reduces each message to a status and two data bytes for the engine. Missing data bytes read as 0
// and empty messages are skipped.
void RexPlugin::processEvents(const std::vector<velmar::pelk::MidiMessage>& events,
                              bool fromSequencer) noexcept {
    if (!DspActivity.load(std::memory_order_acquire))
        return;
    static constexpr uint8_t kSequencerStatus[10] = {0xF4, 0xF4, 0xF4, 0xFA, 0xF8,
                                                     0xF2, 0xFC, 0xF4, 0xFC, 0xFA};
    for (const velmar::pelk::MidiMessage& message : events) {
        const uint8_t* bytes = message.getData();
        const int size = message.getSize();
        if (size < 1)
            continue;
        uint8_t status = bytes[0];
        const uint8_t d1 = size > 1 ? bytes[1] : 0;
        const uint8_t d2 = size > 2 ? bytes[2] : 0;
        // A note-on status that isNoteOn(false) rejects becomes a note-off on the same channel:
        // 0x93 turns into 0x83.
        if ((status & 0xF0) == 0x90 && !message.isNoteOn(false))
            status = uint8_t(0x80 | (status & 0x0F));
        if (message.isMidiSequencerEventCommand()) {
            // The event code indexes the table: code 4 gives 0xF8, the MIDI clock byte, and a code
            // outside 0 to 9 gives 0xF4.
            const int info = message.getMidiSequencerEventInfo();
            status = info >= 0 && info <= 9 ? kSequencerStatus[info] : 0xF4;
        }
        engine_->ProcessEvents(status, d1, d2, int(int32_t(message.getTime())), fromSequencer,
                               uint32_t(message.getExtra()));
    }
}

// Routes by id: the latch goes to the sequencer, slice ids go to setIdParameter, and the remaining
// valid ids reach the engine as floats.
void RexPlugin::setParameter(int id, float x) {
    if (id == 712) {
        const bool on = int(x + 0.5f) != 0;
        if (on == sequencer_->latch())
            return;
        // Read before setLatch, which may change the answer. The note of a loop is its index plus
        // 28, so loop 3 is let go with note 31.
        const bool latched = sequencer_->holdsLatchedLoop();
        sequencer_->setLatch(on);
        // Turning the latch off lets go of the loop it kept.
        if (!on && latched)
            sequencer_->handleNoteOff(sequencer_->playingLoop() + 28, 100, 0);
        return;
    }
    if (id >= 68 && id <= 711) {
        const uint8_t neutral = kNeutral[(id - 68) % 7];
        // Repeats the neutral byte in all eight positions: 100, or 0x64, becomes
        // 0x6464646464646464. The value of x plays no part.
        setIdParameter(id, 0x0101010101010101ull * neutral);
        return;
    }
    if (id < 0 || id > 712)
        return;
    // Values below 0.5 give mode 0, values from there up to 1 give mode 1, and 1 gives mode 2. Ids
    // 57 and 58 inform the sequencer here and still go on to the engine.
    if (id == 57)
        sequencer_->setTriggerMode(int(2.0f * x));
    else if (id == 58)
        sequencer_->setNoteSlot(std::clamp(int(7.0f * x), 0, 7));
    engine_->setParameter(id, x);
}

float RexPlugin::getParameter(int id) {
    if (id == 712)
        return sequencer_->latch() ? 1.0f : 0.0f;
    // The sequencer owns the mode; halving it undoes the scaling in setParameter, so mode 1 reads
    // as 0.5.
    if (id == 57)
        return float(sequencer_->triggerMode()) * 0.5f;
    return engine_->getParameter(id);
}

bool RexPlugin::getParameterDescription(int id, velmar::pelk::ParameterDescription* description) {
    if (id < 0 || id > 712 || !description)
        return false;
    static_assert(sizeof(RexParamRecord) == sizeof(velmar::pelk::ParameterDescription));
    // The bytes are copied as they are, so RexParamRecord must keep the description's field layout
    // as well as its size.
    std::memcpy(static_cast<void*>(description), &RexParams()[size_t(id)], sizeof(RexParamRecord));
    return true;
}

std::string RexPlugin::getParameterDisplay(int id) {
    return engine_->getParameterDisplay(id);
}

void RexPlugin::resume() {
    engine_->resume();
}

void RexPlugin::suspend() {
    engine_->suspend();
    sequencer_->suspend();
    // Drops events still waiting, so they do not reach the engine after a resume.
    sequencer_->clearOutput();
}

void RexPlugin::setTempo(float bpm) {
    sequencer_->setTempo(bpm);
}

void RexPlugin::setSampleRate(float rate) {
    sampleRate_ = rate;
    sequencer_->setSampleRate(rate);
}

void RexPlugin::resumeFromSetup() {
    // Loads put off during set-up run before the engine resumes.
    engine_->runDeferredLoads();
    engine_->resume();
}

void RexPlugin::setIdParameter(int id, unsigned long long v) {
    if (id >= 0 && id <= 7) {
        engine_->requestLoad(id, v);
        return;
    }
    if (id < 68 || id > 711)
        return;
    // Byte k of v, counted from the lowest, goes to index k: 0x0500 sets 5 at index 1 and 0 at the
    // others.
    for (int k = 0; k < 8; ++k)
        engine_->setSliceParameter(id, k, int((v >> (8 * k)) & 0xFF));
    const int slice = (id - 68) / 7;
    const int kind = (id - 68) % 7;
    // Only kinds 4 and 6 keep their packed value, for getIdParameter to return; the other slice
    // kinds read back as 0.
    if (kind == 4)
        reverseIds_[size_t(slice)].store(v, std::memory_order_relaxed);
    else if (kind == 6)
        alternateIds_[size_t(slice)].store(v, std::memory_order_relaxed);
}

uint64_t RexPlugin::getIdParameter(int id) {
    if (id >= 0 && id <= 7)
        return engine_->rememberedId(id);
    if (id >= 68 && id <= 711) {
        const int slice = (id - 68) / 7;
        const int kind = (id - 68) % 7;
        if (kind == 4)
            return reverseIds_[size_t(slice)].load(std::memory_order_relaxed);
        if (kind == 6)
            return alternateIds_[size_t(slice)].load(std::memory_order_relaxed);
    }
    return 0;
}

void RexPlugin::previewRexLoop(const std::string& path) {
    const size_t dot = path.rfind('.');
    // A path without a dot counts as its own extension. The comparison is case-sensitive, so
    // "loop.RX2" is ignored.
    const std::string extension = dot == std::string::npos ? path : path.substr(dot + 1);
    if (extension == "rx2")
        engine_->previewRexLoop(path);
}

void RexPlugin::cancelRexLoopPreview() {
    engine_->cancelPreview();
}

void RexPlugin::getNoteMessagesFromLoop(std::vector<std::map<std::string, std::any>>& out, int loop,
                                        bool inOrder) {
    // The shared pointer keeps this snapshot alive until the method returns, even if the slot gets
    // another loop meanwhile.
    const std::shared_ptr<const Tessaro::LoopSnapshot> snap = engine_->snapshot(loop);
    if (!snap || !snap->sample || snap->sliceCount == 0)
        return;
    int chosen = -1;
    for (int i = 0; i < snap->sliceCount; ++i) {
        const int j = inOrder ? i
                              : CDLLREXLoopInfo::AlternateSliceIndex(snap->sliceCount, i, chosen,
                                                                     engine_->sliceSettingsTable(loop),
                                                                     engine_->random());
        // One index out of range discards the whole list, including anything out held before the
        // call. The early return above leaves out untouched.
        if (j < 0 || j >= snap->sliceCount) {
            out.clear();
            return;
        }
        // Slice 0 is note 36. Positions are divided by 32 and rounded by adding 0.5 before
        // truncation, so 15360 gives 480 ticks.
        out.push_back(
            {{"Note", (j + 36) % 256},
             {"Velocity", 100},
             {"Ticks", int(unsigned(double(snap->ppqPositions[size_t(j)]) * 0.03125 + 0.5))},
             {"Duration",
              int(unsigned(double(snap->ppqEnd(j) - snap->ppqPositions[size_t(j)]) * 0.03125 + 0.5))}});
    }
}

void RexPlugin::getSliceInfo(std::map<std::string, std::any>& out, int loop, int slice) const {
    const std::shared_ptr<const Tessaro::LoopSnapshot> snap = engine_->snapshot(loop);
    if (!snap || !snap->sample || slice < 0 || slice >= snap->sliceCount)
        return;
    const CDLLSliceSettings s = engine_->sliceSettings(loop, slice);
    // Cleared only after loop and slice have been checked, so a failed query leaves the caller's
    // map as it was.
    out.clear();
    out["Alternate"] = int(s.alternate);
    out["Decay"] = int(s.decay);
    out["FilterFreq"] = int(s.filterOffset);
    out["FramePos"] = int(snap->frameStarts[size_t(slice)]);
    out["Level"] = int(s.level);
    out["Reverse"] = int(s.reverse);
    out["OutputPair"] = int(s.outputPair);
    out["FrameEnd"] = int(snap->frameEnd(slice));
}

int RexPlugin::getCurrentNumSlices() const {
    return getNumSlicesForLoop(engine_->currentLoop());
}

int RexPlugin::getNumSlicesForLoop(int loop) const {
    const std::shared_ptr<const Tessaro::LoopSnapshot> snap = engine_->snapshot(loop);
    // An empty slot, or one without a sample, counts as 0 slices.
    return snap && snap->sample ? snap->sliceCount & 0xFF : 0;
}

bool RexPlugin::isLoopLoadedAtIndex(int loop) const {
    return engine_ && engine_->isLoopLoadedAtIndex(loop);
}

std::shared_ptr<const RexorvoPCMSample> RexPlugin::getSampleAtIndex(int loop) const {
    if (loop < 0 || loop > 7)
        return nullptr;
    const std::shared_ptr<const Tessaro::LoopSnapshot> snap = engine_->snapshot(loop);
    // The caller shares ownership of the sample and may keep it after the snapshot is gone.
    return snap ? snap->sample : nullptr;
}

std::map<std::string, std::any> RexPlugin::getRexFileInfo(int loop) const {
    // Without an engine the result is an empty map.
    return engine_ ? engine_->getRexFileInfo(loop) : std::map<std::string, std::any>{};
}

void RexPlugin::setSliceParamSetterLoop(int loop) {
    engine_->setSliceParamSetterLoop(loop);
}

void RexPlugin::getSliceParameterValues(int loop, int kind, float* out, int count) const {
    engine_->getSliceParameterValues(loop, kind, out, count);
}

void RexPlugin::getSliceParameterValues(int kind, float* out, int count) const {
    // No loop is passed, so the engine decides which one is read.
    engine_->getSliceParameterValues(kind, out, count);
}

} // namespace velmar::sorvik::plugin::rex
