/*
 * Turns each block's MIDI messages and parameter changes into one sorted event list, then renders
 * the block in runs that stop where the next event falls due. process2 gathers and sorts the
 * events and hands slices to render_, which calls decodeEvent before every run; decodeEvent goes
 * through the same setParameter and setIdParameter that a host can call directly. Those setters
 * keep the raw value in values_ and pass it on to the engine, the effect slot, the lo-fi chain or
 * the gain target. The render thread's id is stored at the start of each block, so setIdParameter
 * can tell whether it may wait for sample loading.
 */
#include "TolvarPlugin.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>

#include "TolvarAUv3/TolvarLofiTypes.h"
#include "TolvarAUv3/TolvarTables.h"
#include "foundation/DispatchQueue.h"
#include "padengine/PadGainTables.h"
#include "plugin/CParameter.h"
#include "plugin/StableInsertionSort.h"
#include "synth/Lane4.h"

namespace velmar::sorvik::plugin::tolvar {

namespace {

namespace pad = velmar::tarnvex::pad;

constexpr float kEngineRate = 44100.0f;
constexpr float kMaximumSeconds = 30.0f;
constexpr int kLofiTypes = 8;
// Routing 0 uses neither processor, 1 the lo-fi chain, 2 the effect slot and 3 both.
constexpr int kRoutings = 4;
// Effect slot parameters of EffectType, EffectEdit1 and EffectEdit2.
constexpr int kSlotParameter[3] = {0, 2, 3};
// Indexed by parameter index minus kEffectType, so the order has to follow the Parameter enum.
const char* const kNames[6] = {"EffectType", "EffectEdit1", "EffectEdit2",
                               "LofiType",   "FxRouting",   "OutputLevel"};

// True for the first parameter of each pad's group, the one that carries a sample identifier;
// index / pad::kParameters then gives the pad. Negative event types fail the test, so decodeEvent
// can ask it before looking at the note types.
bool isWave(int index) noexcept {
    return index >= 0 && index < pad::kAll && index % pad::kParameters == 0;
}

} // namespace

// One flag for all processors in the process, not one for each instance.
std::atomic<bool> TolvarPlugin::DspActivity{false};

// Brings the effect and the lo-fi chain in line with the zeros in values_ without marking anything
// in applied_, so the first setParameter for each index still goes through. The gain target is not
// derived here: it stays at 1 until OutputLevel is first set.
TolvarPlugin::TolvarPlugin(const std::string& name)
    : engine_(std::make_unique<velmar::tarnvex::Tolvar>(kEngineRate, kMaximumSeconds)),
      library_(std::make_unique<velmar::pelk::CorvoSampleLibrary>()) {
    library_->import(name);
    engine_->setSampleLibrary(library_.get());
    events_ = std::make_unique_for_overwrite<TolvarEvent[]>(kEventCapacity);
    effect_ = std::make_unique<cadrix::effects::CadrixMultiEffector>();
    const int routing = CParameter::QuantizeToInt(values_[kFxRouting], kRoutings, 0);
    lofiOn_ = routing == 1 || routing == 3;
    effectOn_ = routing == 2 || routing == 3;
    // Has to run before setLofiType, which falls back to the slot's NoEffect when a chorus is
    // called for but has not been built. The lookup covers every type, so later type changes find
    // their chorus ready.
    for (int s = 0; s < int(lofiSlots_.size()); ++s)
        for (int type = 0; type < lofi::kTypes; ++type)
            if (lofi::getFxTypeIndex(type, s) == lofi::kChorus && !lofiSlots_[size_t(s)].chorus)
                lofiSlots_[size_t(s)].chorus = std::make_unique<velmar::tarnvex::Chorus>(44100.0f);
    setLofiType(values_[kLofiType]);
    // Left channel in the first kWorkFrames samples, right channel in the second. render_ relies
    // on process2 never passing it more than kWorkFrames frames.
    work_.assign(size_t(2) * kWorkFrames, 0);
    initializeEffect();
}

// The engine goes first: its loader resolves identifiers through the library.
TolvarPlugin::~TolvarPlugin() {
    // Members are destroyed in reverse order of declaration, which would take library_ before
    // engine_; the explicit reset turns that round.
    engine_.reset();
}

float TolvarPlugin::outputGain(float value) noexcept {
    const float scaled = value * 127.0f;
    // Rounds to the nearest table index, halves upwards: 0.5 gives 63.5 and so index 64. Negative
    // values and NaN fail the comparison and use index 0; values above 1 use 127.
    const int index = scaled >= 0.0f ? int(std::lround(std::min(scaled, 127.0f))) : 0;
    return float(velmar::sorvik::plugin::corvo::PadGainTables::kOutputLevel[size_t(index)]) / 32767.0f;
}

void TolvarPlugin::setEffectSlot_(int index, float value) noexcept {
    const int parameter = kSlotParameter[index - kEffectType];
    auto* slot = effect_->getParameterIF();
    const auto* description = slot->getParameterDescription(parameter);
    if (!description)
        return;
    // The step count includes both ends of the range: a minimum of 0 and a maximum of 10 make 11
    // steps.
    int32_t step = CParameter::QuantizeToInt(value, description->maximum - description->minimum + 1,
                                             description->minimum);
    slot->setParameter(parameter, step);
}

void TolvarPlugin::initializeEffect() noexcept {
    // Runs in enum order, so the effect type is set before its two edit values.
    for (int index = kEffectType; index <= kEffectEdit2; ++index)
        setEffectSlot_(index, values_[size_t(index)]);
}

// Rebuilds all three chain slots for the quantised type. Each unit lives inside its slot and keeps
// its address, so lofiChain_ can hold plain pointers without owning anything.
void TolvarPlugin::setLofiType(float value) noexcept {
    lofiType_ = CParameter::QuantizeToInt(value, kLofiTypes, 0);
    for (int s = 0; s < int(lofiChain_.size()); ++s) {
        LofiSlot& slot = lofiSlots_[size_t(s)];
        const int kind = lofi::getFxTypeIndex(lofiType_, s);
        // The default for a kind that no branch below takes; it also means no chain entry is null
        // once this method has run.
        velmar::tarnvex::EffectorBase* unit = &slot.none;
        if (kind == lofi::kChorus && slot.chorus) {
            // Reset in place, while the other kinds are overwritten with a newly constructed unit:
            // assigning a new chorus would mean allocating its delay memory.
            slot.chorus->reset();
            unit = slot.chorus.get();
        } else if (kind == lofi::kDecimator) {
            slot.decimator = velmar::tarnvex::Decimator(kEngineRate);
            unit = &slot.decimator;
        } else if (kind == lofi::kIsolator) {
            slot.isolator = velmar::tarnvex::Isolator(kEngineRate);
            unit = &slot.isolator;
        } else if (kind == lofi::kCompressor) {
            slot.compressor = velmar::tarnvex::Compressor(kEngineRate);
            unit = &slot.compressor;
        } else if (kind == lofi::kParametricEQ) {
            slot.equalizer = velmar::tarnvex::ParametricEQ(kEngineRate);
            unit = &slot.equalizer;
        }
        unit->prepareToPlay();
        // Presets are looked up by kind and lo-fi type, not by slot, and are written after
        // prepareToPlay.
        for (int j = 0; j < lofi::kKindParameters[kind]; ++j)
            unit->setParameter(unsigned(j), lofi::getSingleFxParameter(kind, lofiType_, j));
        lofiChain_[size_t(s)] = unit;
    }
}

void TolvarPlugin::setParameter(int index, float value) {
    if (index < 0 || index >= kNumParameters)
        return;
    // A repeated value does nothing. For LofiType this matters to the sound, because applying it
    // again would reset the units and cut off a chorus tail.
    if (applied_.test(size_t(index)) && values_[size_t(index)] == value)
        return;
    applied_.set(size_t(index));
    // The raw value is stored, before any quantising, so getParameter returns just what was set.
    values_[size_t(index)] = value;
    if (index < pad::kAll) {
        engine_->setParameter(unsigned(index), value);
        return;
    }
    switch (index) {
    case kEffectType:
    case kEffectEdit1:
    case kEffectEdit2:
        setEffectSlot_(index, value);
        break;
    case kLofiType:
        setLofiType(value);
        break;
    case kFxRouting: {
        const int routing = CParameter::QuantizeToInt(value, kRoutings, 0);
        lofiOn_ = routing == 1 || routing == 3;
        effectOn_ = routing == 2 || routing == 3;
        break;
    }
    case kOutputLevel:
        // Only the target moves here; render_ glides gain_ towards it.
        targetGain_ = outputGain(value);
        break;
    default:
        break;
    }
}

float TolvarPlugin::getParameter(int index) {
    return index >= 0 && index < kNumParameters ? values_[size_t(index)] : 0.0f;
}

void TolvarPlugin::prepareParameter(int index, float value) {
    // The effect's memory is made here, off the render thread.
    if (index != kEffectType)
        return;
    // Quantises the same way as setEffectSlot_, so the type prepared here is the one that a later
    // setParameter with the same value selects.
    if (const auto* description = effect_->getParameterIF()->getParameterDescription(0))
        effect_->PrepareType(CParameter::QuantizeToInt(value, description->maximum - description->minimum + 1,
                                                       description->minimum));
}

bool TolvarPlugin::getParameterDescription(int index, velmar::pelk::ParameterDescription* description) {
    if (!description || index < 0 || index >= kNumParameters)
        return false;
    *description = velmar::pelk::ParameterDescription{};
    std::string name;
    if (index < pad::kAll) {
        const auto& record = velmar::tarnvex::tolvarParameter(index);
        name = record.displayName;
        description->minimum = record.minimum;
        description->maximum = record.maximum;
        // Copies the bytes of the default as they stand, with no numeric conversion.
        std::memcpy(&description->value, &record.defaultValue, sizeof(float));
        description->steps = record.step;
    } else {
        name = kNames[index - kEffectType];
        description->minimum = 0.0f;
        description->maximum = 1.0f;
        // Stays 0 for OutputLevel, and for a slot parameter that the effect has no description
        // for.
        float steps = 0.0f;
        if (index <= kEffectEdit2) {
            const auto* slot =
                effect_->getParameterIF()->getParameterDescription(kSlotParameter[index - kEffectType]);
            steps = slot ? float(slot->maximum - slot->minimum + 1) : 0.0f;
        } else if (index == kLofiType) {
            steps = kLofiTypes;
        } else if (index == kFxRouting) {
            steps = kRoutings;
        }
        description->steps = steps;
    }
    // Sixteen bytes at most, with no terminator when the name fills them.
    std::memcpy(description->name, name.data(), std::min(name.size(), sizeof(description->name)));
    return true;
}

std::string TolvarPlugin::getParameterDisplay(int index) {
    if (index < 0 || index >= kNumParameters)
        return {};
    const float value = values_[size_t(index)];
    if (index < pad::kAll) {
        const auto& record = velmar::tarnvex::tolvarParameter(index);
        return record.formatter ? record.formatter(value, 0) : std::string();
    }
    switch (index) {
    case kEffectType:
    case kEffectEdit1:
    case kEffectEdit2: {
        auto* slot = effect_->getParameterIF();
        const int parameter = kSlotParameter[index - kEffectType];
        const auto* description = slot->getParameterDescription(parameter);
        if (!description)
            return {};
        return slot->getValueExpression(
            parameter, CParameter::QuantizeToInt(value, description->maximum - description->minimum + 1,
                                                 description->minimum));
    }
    case kLofiType:
        return lofi::getEffectName(unsigned(CParameter::QuantizeToInt(value, kLofiTypes, 0)));
    case kFxRouting:
        return lofi::getRoutingName(CParameter::QuantizeToInt(value, kRoutings, 0));
    case kOutputLevel: {
        // Shows the gain from the table, not the raw value, so nearby values that round to the
        // same index read the same. A gain of 0.5 prints as "-6.0 dB"; zero is caught first
        // because its logarithm is minus infinity.
        const float gain = outputGain(value);
        if (gain <= 0.0f)
            return "-Inf";
        char text[32];
        std::snprintf(text, sizeof text, "%.1f dB", 20.0 * std::log10(double(gain)));
        return text;
    }
    default:
        return {};
    }
}

void TolvarPlugin::setTempo(float bpm) {
    // The last good tempo stays for 0, negative or non-finite host tempi.
    if (!std::isfinite(bpm) || bpm <= 0.0f)
        return;
    engine_->setTempo(bpm);
    // The effect takes tenths of a beat per minute: 120 becomes 1200. The cap is the largest float
    // below 2^31, since converting anything larger to int32_t is undefined.
    effect_->SetTempo(int32_t(std::min(bpm * 10.0f, 2147483520.0f)));
}

void TolvarPlugin::resume() {
    engine_->resume();
    effect_->Reset();
    outputGate_.Reset();
}

// False until the first process2 call, because a default-constructed thread id equals that of no
// running thread.
bool TolvarPlugin::onRenderThread_() const noexcept {
    return renderThread_.load(std::memory_order_relaxed) == std::this_thread::get_id();
}

void TolvarPlugin::setIdParameter(int index, unsigned long long identifier) {
    if (!isWave(index))
        return;
    const int p = index / pad::kParameters;
    // Identifiers start at 0, so setting 0 on a pad that never had a sample also returns here.
    if (waveIds_[size_t(p)] == identifier)
        return;
    waveIds_[size_t(p)] = identifier;
    engine_->setSample(p, identifier);
    if (onRenderThread_()) {
        // Offline the block waits, so the note after this event hears the sample.
        if (offline_)
            engine_->settleSamples();
    } else {
        // Off the render thread the caller is held until the samples are ready. On the render
        // thread in real time neither wait is made, so the block is not held up by loading.
        engine_->waitForSamples();
    }
}

uint64_t TolvarPlugin::getIdParameter(int index) {
    return isWave(index) ? waveIds_[size_t(index / pad::kParameters)] : 0;
}

float TolvarPlugin::getStatus(int index) {
    if (index < 0 || index >= pad::kPads)
        return 0.0f;
    return engine_->getCurrentPlayPosition(index);
}

void TolvarPlugin::pushEvent_(const TolvarEvent& event) noexcept {
    // Events beyond the capacity are dropped. process2 pushes MIDI first, so in an overfull block
    // the parameter changes are the first to go.
    if (eventCount_ < kEventCapacity)
        events_[eventCount_++] = event;
}

void TolvarPlugin::decodeEvent(int frame) noexcept {
    // Takes every event due at or before this frame, in sorted order; nextEvent_ carries on across
    // the runs and slices of a block. A NoteOn with velocity 0 reaches the engine as a note off.
    while (nextEvent_ < eventCount_ && events_[nextEvent_].frame <= frame) {
        const TolvarEvent& event = events_[nextEvent_];
        if (isWave(event.type))
            setIdParameter(event.type, event.payload);
        else if (event.type == TolvarEvent::AllSoundOff)
            engine_->allSoundOff();
        else if (event.type == TolvarEvent::NoteOff)
            engine_->note(int(event.value), false);
        else if (event.type == TolvarEvent::NoteOn)
            engine_->note(int(event.value), event.payload != 0);
        else
            setParameter(event.type, event.value);
        ++nextEvent_;
    }
}

void TolvarPlugin::render_(float* const* outputs, uint32_t from, uint32_t frames) noexcept {
    // The work buffer is indexed from the start of the slice, the outputs from the start of the
    // block, hence i here and from + i there.
    int16_t* left = work_.data();
    int16_t* right = work_.data() + kWorkFrames;
    // Up to the next event (in slices of `mix`) the engine renders a run at once; a silent
    // engine gives exact zeros, its per-frame work skipped.
    constexpr uint32_t kSlice = 256;
    // Four floats for each frame: send left, send right, dry left, dry right.
    float mix[4 * kSlice];
    for (uint32_t i = 0; i < frames;) {
        decodeEvent(int(from + i));
        // With 512 frames and one event at frame 100 the runs are 100, 256 and 156 frames long.
        // The lower bound of 1 guarantees that the loop moves on.
        uint32_t run = std::min(frames - i, kSlice);
        if (nextEvent_ < eventCount_)
            run = uint32_t(std::clamp<int64_t>(int64_t(events_[nextEvent_].frame) - (from + i), 1, run));
        // The engine's position still advances, and the zeros still pass through the lo-fi chain,
        // so tails held there ring out.
        if (engine_->silent()) {
            engine_->skipSilence(run);
            std::fill_n(mix, size_t(4) * run, 0.0f);
        } else {
            engine_->processBlock(mix, run);
        }
        for (uint32_t k = 0; k < run; ++k, ++i) {
            float* send = mix + 4 * k;
            outputs[0][from + i] = send[2];
            outputs[1][from + i] = send[3];
            // Read at every frame, so a routing change lands at its own frame whatever the block.
            if (lofiOn_)
                for (velmar::tarnvex::EffectorBase* unit : lofiChain_)
                    unit->processSample(send);
            // Clamped first, because converting an out-of-range float to int16_t is undefined. The
            // cast drops the fraction: 0.5 becomes 16383.5 and is stored as 16383.
            left[i] = int16_t(std::clamp(send[0], -1.0f, 1.0f) * 32767.0f);
            right[i] = int16_t(std::clamp(send[1], -1.0f, 1.0f) * 32767.0f);
        }
    }
    if (effectOn_)
        effect_->ProcessReplacing(left, right, frames);
    // A settled ramp's step leaves it where it is: then four frames at a time. The gain in a
    // local, which the stores to the outputs cannot touch.
    const bool settled = gain_ == targetGain_ && std::isfinite(gain_);
    float* const outLeft = outputs[0] + from;
    float* const outRight = outputs[1] + from;
    const float target = targetGain_;
    float gain = gain_;
    uint32_t i = 0;
    if (settled) {
        namespace lane4 = velmar::sorvik::plugin::synth::lane4;
        for (; i + 4 <= frames; i += 4) {
            lane4::Store(outLeft + i,
                         (lane4::Load(outLeft + i) + lane4::LoadInt16(left + i) / 32767.0f) * gain);
            lane4::Store(outRight + i,
                         (lane4::Load(outRight + i) + lane4::LoadInt16(right + i) / 32767.0f) * gain);
        }
    }
    // Takes the last zero to three frames of a settled slice, or the whole slice while the gain is
    // moving.
    for (; i < frames; ++i) {
        // Each frame covers 1/256 of the remaining distance, so a change is about 63 percent done
        // after 256 frames. Gain starts at 0, which makes the first sound after construction fade
        // in.
        if (!settled)
            gain += (target - gain) / 256.0f;
        outLeft[i] = (outLeft[i] + float(left[i]) / 32767.0f) * gain;
        outRight[i] = (outRight[i] + float(right[i]) / 32767.0f) * gain;
    }
    // Stored back so that the next slice continues the ramp where this one stopped.
    gain_ = gain;
    float* const channels[2] = {outputs[0] + from, outputs[1] + from};
    outputGate_.Process(channels, channels, int(frames));
}

void TolvarPlugin::process2(velmar::pelk::ProcessDataStructure<float>& data) {
    // Comes before any event is decoded, since setIdParameter compares against it to choose
    // between waiting and not waiting.
    renderThread_.store(std::this_thread::get_id(), std::memory_order_relaxed);
    const uint32_t n = data.frames;
    // The acquire pairs with the release store in createTolvarProcessor. This return and the next
    // come before the parameter queue is read, so pending changes are not popped.
    if (!DspActivity.load(std::memory_order_acquire)) {
        if (data.outputs)
            for (int c = 0; c < 2; ++c)
                if (data.outputs[c])
                    std::fill(data.outputs[c], data.outputs[c] + n, 0.0f);
        return;
    }
    if (!data.outputs || !data.outputs[0] || !data.outputs[1])
        return;

    eventCount_ = 0;
    nextEvent_ = 0;
    // Caps the time so that the narrowing cannot wrap to a negative frame, which would make a
    // far-off event due at once.
    const auto frameOf = [](uint64_t time) { return int32_t(std::min<uint64_t>(time, INT32_MAX)); };
    if (data.midiInEvents) {
        for (const velmar::pelk::MidiMessage& message : *data.midiInEvents) {
            const int32_t frame = frameOf(message.getTime());
            if (message.isNoteOn(false))
                pushEvent_({frame, TolvarEvent::NoteOn, float(message.getNoteNumber()),
                            uint64_t(message.getVelocity())});
            else if (message.isNoteOff(true))
                pushEvent_({frame, TolvarEvent::NoteOff, float(message.getNoteNumber()),
                            uint64_t(message.getVelocity())});
            else if (message.isMidiSequencerEventCommand() && message.getMidiSequencerEventInfo() == 8)
                pushEvent_({frame, TolvarEvent::AllSoundOff, 0.0f, 0});
        }
    }
    bool consumed = false;
    if (data.parameterChanges) {
        velmar::pelk::ValueChange<float> change;
        // Empties the queue even when the event array is already full.
        while (data.parameterChanges->pop(change)) {
            pushEvent_({frameOf(change.offset), change.index, change.value, change.idValue});
            consumed = true;
        }
    }
    // Parameter changes of a frame land before its MIDI, so a program or state that arrives
    // with the first note is in place for it; each kind keeps its arrival order.
    velmar::pelk::stableInsertionSort(events_.get(), eventCount_,
                                      [](const TolvarEvent& a, const TolvarEvent& b) {
                                          // For a note and a parameter change both at frame 64,
                                          // the change sorts first. Two events of the same kind at
                                          // one frame compare as equal both ways, which leaves
                                          // their order to the stable sort.
                                          if (a.frame != b.frame)
                                              return a.frame < b.frame;
                                          return a.type >= 0 && b.type < 0;
                                      });

    // Set before rendering because setIdParameter reads it when a sample change is decoded within
    // the block.
    offline_ = data.renderingOffline;
    if (offline_)
        engine_->settleSamples();
    engine_->adoptSamples();
    // The pads this block strikes: work ahead for them would be lost, and their starts take
    // a share of the block.
    uint32_t struck = 0;
    for (size_t e = 0; e < eventCount_; ++e) {
        const TolvarEvent& event = events_[e];
        // Pads follow consecutive notes: kFirstNote + 2 is pad 2 and sets bit 2, adding 4 to the
        // mask. The range check on p has to come before the shift.
        const int p = int(event.value) - velmar::tarnvex::Tolvar::kFirstNote;
        if (event.type == TolvarEvent::NoteOn && event.payload != 0 && p >= 0 && p < pad::kPads)
            struck |= 1u << p;
    }
    engine_->prepareAhead(n, struck);
    // Blocks longer than the work buffer are rendered in slices of it.
    for (uint32_t from = 0; from < n; from += kWorkFrames)
        render_(data.outputs, from, std::min(kWorkFrames, n - from));

    // Told once for the block, after rendering, however many changes were popped; MIDI alone does
    // not trigger it.
    if (consumed && listener_)
        listener_->parametersUpdated();
    // Events at frame n or later go with the block.
    eventCount_ = 0;
    nextEvent_ = 0;
}

// The flag is set asynchronously, so the returned processor may give silent blocks until the main
// queue gets round to it.
std::unique_ptr<velmar::pelk::Generator<float>> createTolvarProcessor() {
    fnd::DispatchQueue::main().async(
        [] { TolvarPlugin::DspActivity.store(true, std::memory_order_release); });
    return std::make_unique<TolvarPlugin>("Tolvar");
}

} // namespace velmar::sorvik::plugin::tolvar
