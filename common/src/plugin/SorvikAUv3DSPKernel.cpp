/*
 * Runs an instrument's engine inside an audio unit: builds the processor from the extension's
 * descriptor, publishes its parameters, and turns host render calls into engine blocks through a
 * sample-rate converter. Set-up must build the plugin before the parameters, which are read from
 * its controller. During a call, pending program changes go first, then timed events split the
 * frames into pieces, and the converter calls back for engine frames that land in the host's
 * buffers. Parameter changes from the host, controllers and saved states travel as queued
 * requests, so the engine takes them up while rendering. Flags raised on the render thread let a
 * main-thread timer bring the host's parameter tree up to date. Separate mutexes guard the
 * engine's chunk, the incoming and outgoing MIDI lists and the pending program changes.
 */
#include "plugin/SorvikAUv3DSPKernel.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <limits>
#include <new>
#include <optional>

#include "audiounit/Parameter.h"
#include "audiounit/ParameterTree.h"
#include "foundation/Bundle.h"
#include "foundation/Diagnostics.h"
#include "foundation/FileManager.h"
#include "foundation/HostClock.h"
#include "foundation/RunLoop.h"
#include "foundation/Timer.h"
#include "plugin/DenormalFrame.h"
#include "plugin/RenderThread.h"
#include "plugin/KernelProgramState.h"
#include "plugin/MacroController.h"
#include "plugin/ParameterRequest.h"
#include "plugin/SMSorvikPath.h"
#include "plugin/SVEventNotifier.h"
#include "plugin/SVMockController.h"
#include "plugin/SetupManifest.h"
#include "scale/ScaleHost.h"
#include "scale/ScaleHostEventListener.h"

namespace {

using velmar::pelk::MacroProgramIndex;
using velmar::pelk::MidiMessage;

// Room for what a block takes from the processor's requests: a whole state of the largest
// instrument (713 parameters) beside the usual traffic, from both of a call's passes.
constexpr uint32_t kRingCapacity = 4096;
// The same period in two units: seconds for the main-thread timer, nanoseconds for the render
// thread's own check, which initialize() converts to host clock ticks.
constexpr double kRefreshPeriodSeconds = 1.0 / 30.0;
constexpr uint64_t kRefreshPeriodNanoseconds = 33333333;
// Keyboard settings restored from a state stay where the surfaces can play them.
constexpr int kMaximumOctavePosition = 10;
constexpr int kMaximumOctaveRange = 10;

// False for an empty path and for a directory of that name, so callers can hand over the result of
// a failed lookup directly.
bool fileExists(const std::string& path) {
    bool isDirectory = false;
    return !path.empty() && fnd::FileManager::defaultManager().fileExists(path, &isDirectory) && !isDirectory;
}

bool directoryExists(const std::string& path) {
    bool isDirectory = false;
    return !path.empty() && fnd::FileManager::defaultManager().fileExists(path, &isDirectory) && isDirectory;
}

// The int a controller setting holds, if it holds one.
std::optional<int> intSetting(const velmar::pelk::SVController& controller, const char* key) {
    const velmar::ostin::core::boxed value = controller.getParameter(key);
    // A value of another type counts as no setting, so callers leave it alone instead of
    // converting it.
    if (!value.is<int>())
        return std::nullopt;
    return value.get<int>();
}

// Channel messages must have their standard length; anything else the runtime's
// MIDI value would refuse.
bool isWellFormedMessage(const std::vector<uint8_t>& bytes) {
    // Reads the first byte unchecked, so the caller must rule out an empty message first, as
    // pushMidiEvent does.
    const uint8_t status = bytes[0];
    if (bytes.size() > 3 || status >= 0xF0)
        return true;
    if (status < 0x80)
        return false;
    // Program change (0xC0) and channel pressure (0xD0) carry one data byte, the other channel
    // messages two. A note-on of only two bytes is therefore refused.
    const size_t standard = (status >= 0xC0 && status <= 0xDF) ? 2 : 3;
    return bytes.size() == standard;
}

} // namespace

// Snaps a value to the nearest of `steps` evenly spaced positions from minimum to maximum, both
// ends included. With a range of 0 to 1 and 128 steps, 0.5 gives position 0.5 * 127 + 0.5 = 64,
// hence 64 / 127, about 0.504.
float SorvikAUv3DSPKernel::Description::align(float x) const noexcept {
    const float range = maximum - minimum;
    // Both cases would spoil the division by the range below, so the value passes through
    // unsnapped.
    if (range == 0.0f || !std::isfinite(range))
        return x;
    // Fewer than two positions leave only the minimum, and `last` would be 0 as a divisor. Written
    // as a negated comparison so that a NaN step count ends here too.
    if (!(steps >= 2.0f))
        return minimum;
    // Counts beyond what a float resolves behave as continuous values.
    const float last = std::trunc(std::min(steps, 16777216.0f)) - 1.0f;
    // The added half turns the truncation below into rounding to the nearest position.
    const float position = (x - minimum) * last / range + 0.5f;
    float k = 0.0f;
    // Values outside the range end at its limits: too large takes the last position, too small
    // keeps k at 0. A NaN fails both comparisons and so yields the minimum.
    if (position >= last)
        k = last;
    else if (position > 0.0f)
        k = std::trunc(position);
    return range * k / last + minimum;
}

SorvikAUv3DSPKernel::SorvikAUv3DSPKernel() : SorvikAUv3DSPKernel(velmar::pelk::registeredExtension()) {}

// A null descriptor is replaced by an empty one, so the rest of the kernel can read descriptor_
// without testing it.
SorvikAUv3DSPKernel::SorvikAUv3DSPKernel(std::shared_ptr<const velmar::pelk::ExtensionDescriptor> descriptor)
    : descriptor_(descriptor ? std::move(descriptor)
                             : std::make_shared<const velmar::pelk::ExtensionDescriptor>()),
      fsConverter_(std::make_unique<SorvikiOS::AUv3::CFsConverterWrapper>(this, maximumFramesToRender_)),
      parameterChanges_(
          std::make_unique<velmar::pelk::RingBuffer<velmar::pelk::ValueChange<float>>>(kRingCapacity)),
      globalOutputParameterChanged_(
          std::make_unique<velmar::pelk::RingBuffer<velmar::pelk::ValueChange<float>>>(kRingCapacity)),
      processData_(std::make_unique<velmar::pelk::ProcessDataStructure<float>>()) {
    // The process data is wired once to the kernel's own queues and MIDI lists. Later calls change
    // only its buffers and frame count, so these members must stay in place as long as the kernel
    // lives.
    processData_->numInputs = 0;
    processData_->numOutputs = 2;
    processData_->parameterChanges = parameterChanges_.get();
    processData_->outputParameterChanges = globalOutputParameterChanged_.get();
    processData_->midiInEvents = &midiInEvents_;
    processData_->midiOutEvents = &midiOutEvents_;
    // Room beyond the kernel's own limit for what the processor adds from its MIDI
    // requests in the same block, so the render thread never grows the list.
    midiInEvents_.reserve(kMidiEventCapacity + size_t(Processor::kMidiRequestCapacity));
    // pushMidiEvent stops at this same capacity, so the list never outgrows what is reserved here.
    midiOutEvents_.reserve(kMidiEventCapacity);
    midiOutBuffer_.reserve(kMidiEventCapacity);
    programChangeArray_.reserve(16);
    // Two channels back to back: the left starts at 0, the right at half the size. That half is
    // what the render path takes as its capacity in frames.
    tempBufferForFsConverter_.resize(2 * size_t(maximumFramesToRender_));
    // A ring of fixed size, with every slot made here, so that queuing an event on the render
    // thread only overwrites a slot.
    pendingEvents_.resize(kPendingEventCapacity);
}

SorvikAUv3DSPKernel::~SorvikAUv3DSPKernel() {
    // The timer's callback holds a plain pointer to this kernel and must not fire once the kernel
    // is gone.
    if (syncTimer_)
        syncTimer_->invalidate();
}

// Prepares the converter, then the plugin, then the parameter tables, which are read from the
// plugin's controller. The timer is created only once, even when this runs again.
void SorvikAUv3DSPKernel::initialize() {
    fsConverter_->reset();
    fsConverter_->setInputSampleRate(dspSampleRate_);
    fsConverter_->setOutputSampleRate(hostSampleRate_);
    setupPlugin_();
    setupParameters_();

    const fnd::Timebase timebase = fnd::hostTimebase();
    // Nanoseconds become ticks by the inverse of the timebase: at 125/3 nanoseconds per tick,
    // 33333333 * 3 / 125 = 799999 ticks. A zero numerator gives interval 0, and then every call at
    // which the clock has moved asks for a sync.
    interval_ = timebase.numer == 0 ? 0 : kRefreshPeriodNanoseconds * timebase.denom / timebase.numer;
    if (!syncTimer_) {
        syncTimer_ = fnd::RunLoop::main().scheduleTimer(kRefreshPeriodSeconds, true, [this](fnd::Timer&) {
            // Taking the flag with an exchange clears it in the same step, so a request raised
            // during the sync is kept for the next tick.
            if (syncRequested_.exchange(false))
                syncAllAUParameters_();
        });
    }
}

// The channel count is taken over even when the sample rate is refused.
void SorvikAUv3DSPKernel::reset(float sampleRate, unsigned int channelCount) {
    hostChannelCount_ = channelCount;
    // Refuses NaN, infinite, zero and negative rates before they can reach the converter; the
    // previous rate stays in use.
    if (!(std::isfinite(sampleRate) && sampleRate > 0.0f)) {
        std::fprintf(stderr, "kernel : host sample rate %g refused, keeping %g\n", double(sampleRate),
                     double(hostSampleRate_));
        return;
    }
    // An unchanged rate leaves the converter untouched.
    if (sampleRate != hostSampleRate_) {
        hostSampleRate_ = sampleRate;
        fsConverter_->setOutputSampleRate(hostSampleRate_);
    }
}

// ---- set-up ----

void SorvikAUv3DSPKernel::setupPlugin_() {
    const std::string& name = descriptor_->name;

    // The scale host receives the listener as a raw pointer, so the listener is held in a member
    // of its own beside it.
    scaleListener_ = std::make_shared<scale::ScaleHostEventListener>();
    scale_ = std::make_shared<scale::ScaleHost>(scaleListener_.get());
    scale_->SetScaleType(scale::ScaleType(0));
    scale_->SetKeyType(scale::KeyType(0));
    scale_->SetOctavePosition(3);
    scale_->SetOctaveRange(2);
    scale_->SetScaleSteps(12);

    if (descriptor_->createTooltipProvider)
        tooltipProvider_ = descriptor_->createTooltipProvider();

    // May be null when the extension offers no engine. The component is built all the same, and
    // the steps below that need a processor test for it.
    std::unique_ptr<Processor> processor = createPluginProcessor_();
    plugin_ =
        std::make_shared<Component>(std::move(processor), std::unique_ptr<velmar::pelk::EditInterface>(),
                                    std::make_unique<velmar::pelk::SVMockController>(), std::string());
    Processor* const proc = plugin_->getProcessor();
    if (proc) {
        // Publisher and delegate are attached before the manifest and the program files are
        // loaded.
        proc->setPublisher(SVEventNotifier::sharedInstance().getEventQueue());
        proc->setDelegate(this);
    }

    // The instrument's resource folder holds the setup manifest.
    if (!name.empty()) {
        const std::string folder = fnd::Bundle::main().pathForResource(name, "");
        // An instrument without a resource folder skips the manifest altogether.
        if (directoryExists(folder))
            velmar::pelk::readSetupManifest(*plugin_, folder, true, true);
    }

    // Runs after the manifest, which may have brought settings of its own: the scale host's state
    // is written over them so that both agree.
    if (velmar::pelk::SVController* controller = plugin_->getController()) {
        const uint64_t size = scale_->GetCurrentScaleSize();
        const uint64_t requested = scale_->requestedScaleSteps;
        // Overwrites only settings that are already there as integers, so a controller model
        // without keyboard settings does not gain any here.
        const auto replace = [controller](const char* key, int value) {
            if (intSetting(*controller, key))
                controller->setParameter(key, value);
        };
        // The requested steps count only within 1 to the scale's size; otherwise the whole scale
        // is used. A request of 12 on a scale of 7 notes gives 7.
        replace(SVPlugin_Parameter_ScaleSteps, int(requested >= 1 && requested <= size ? requested : size));
        // Held between 1 and the maximum range; the minimum is taken on the wide unsigned value,
        // before it is narrowed to int.
        replace(SVPlugin_Parameter_OctRange,
                scale_->octaveRange <= 1 ? 1
                                         : int(std::min<uint64_t>(scale_->octaveRange, kMaximumOctaveRange)));
        replace(SVPlugin_Parameter_OctPosition, scale_->octavePosition);
        replace(SVPlugin_Parameter_ScaleMode, 0);
    }

    if (proc) {
        if (const std::string factory = fnd::Bundle::main().pathForResource("Factory2", "prog");
            fileExists(factory))
            proc->getController()->loadProgramFile(factory, 1);
        if (const std::string user = getUserProgramFilePath(); fileExists(user))
            proc->getController()->loadProgramFile(user, 2);
        // Called after both program files, so the extension sees the banks as loaded. It runs even
        // when neither file exists.
        if (descriptor_->afterLoadingBanks)
            descriptor_->afterLoadingBanks(*proc);
    }
}

// Builds the engine and wraps it in a processor, with the extension's hooks called before the
// engine exists and after it is wrapped. An extension without a factory yields null quietly; a
// factory that returns nothing yields null with a message.
std::unique_ptr<SorvikAUv3DSPKernel::Processor> SorvikAUv3DSPKernel::createPluginProcessor_() {
    if (descriptor_->beforeCreatingEngine)
        descriptor_->beforeCreatingEngine();
    if (!descriptor_->createGenerator)
        return nullptr;
    std::unique_ptr<velmar::pelk::Generator<float>> generator = descriptor_->createGenerator();
    if (!generator) {
        std::fprintf(stderr, "kernel : %s created no engine; the instrument stays silent\n",
                     descriptor_->name.c_str());
        return nullptr;
    }
    // The processor takes ownership of the engine; from here on it is reached through
    // getGenerator().
    auto processor = std::make_unique<Processor>(descriptor_->name, std::move(generator));
    if (descriptor_->afterWrappingEngine)
        descriptor_->afterWrappingEngine(*processor);
    return processor;
}

// Sorts the controller's parameters into those the host sees and those it does not. The
// controller's index serves as the AU address, so addresses may have gaps: if index 1 is excluded,
// the second entry of auAddresses_ is 2.
void SorvikAUv3DSPKernel::setupParameters_() {
    auAddresses_.clear();
    Processor* const processor = getProcessor();
    if (!processor)
        return;
    velmar::pelk::MacroController<velmar::pelk::Generator<float>>* const controller =
        processor->getController();
    const unsigned long count = controller->numParameters();
    for (unsigned long i = 0; i < count; ++i) {
        const velmar::pelk::MacroParameterControl* control = controller->getControl(i);
        const velmar::pelk::ParameterDescription* source =
            control ? control->getParameterDescription() : nullptr;
        // A parameter without a description appears in neither map, so the kernel's setters ignore
        // its index.
        if (!source)
            continue;
        Description description;
        // The name is a fixed-size array that may be filled to its end without a terminator, so
        // its length is bounded by the array.
        description.name.assign(source->name, strnlen(source->name, sizeof(source->name)));
        description.minimum = source->minimum;
        description.maximum = source->maximum;
        // A step count of 0 means none was given; 128 positions match the resolution of a 7-bit
        // controller.
        description.steps = source->steps == 0.0f ? 128.0f : source->steps;
        // Excluded parameters stay out of the host's list but keep a description, by which
        // macroParameterChange still recognises them.
        if (controller->isExcludedParameter(i)) {
            privateParamsMap_[i] = std::move(description);
        } else {
            auAddresses_.push_back(i);
            publicParamsMap_[i] = std::move(description);
        }
    }
    // Comes after the loop because getAUParameter answers 0 for an address that is not yet in the
    // public map. These values are the baseline against which syncAllAUParameters_ looks for
    // changes.
    for (const uint64_t address : auAddresses_)
        publishedValues_[size_t(address)] = getAUParameter(address);
}

void SorvikAUv3DSPKernel::syncAllAUParameters_() {
    // Cleared before the values are read, so a change the render thread reports during this pass
    // leads to another pass instead of being lost.
    if (!needToSync_.exchange(false))
        return;
    const std::shared_ptr<au::AudioUnit> audioUnit = audioUnit_.lock();
    if (!audioUnit)
        return;
    const std::shared_ptr<au::ParameterTree> tree = audioUnit->parameterTree();
    if (!tree)
        return;
    // A tree whose value provider answers with the engine value never differs from
    // it, so the value last published here decides as well; otherwise the host would
    // never hear of changes made by controllers or programs.
    for (const std::shared_ptr<au::Parameter>& parameter : tree->allParameters()) {
        const uint64_t address = parameter->address();
        const float value = getAUParameter(address);
        const auto published = publishedValues_.find(size_t(address));
        // An address without a published value is never stale by this test; it is then judged by
        // the tree's value alone.
        const bool stale = published != publishedValues_.end() && published->second != value;
        if (parameter->value() != value || stale) {
            // Updated before the tree is told, so the same value does not count as stale again at
            // the next sync.
            if (published != publishedValues_.end())
                published->second = value;
            parameter->setValue(value);
        }
    }
}

// ---- file naming ----

std::string SorvikAUv3DSPKernel::getProgramFileExtension() const {
    return descriptor_->resolvedProgramFileExtension();
}

std::string SorvikAUv3DSPKernel::getUserProgramFilePath() const {
    const std::optional<std::string> path =
        SMSorvikPath::pathForKey(nsSorvikPath_UserProgram, descriptor_->name);
    if (!path)
        return {};
    // Replaces the last "prog" and whatever follows it with the extension's own suffix:
    // "Bank.prog" with the suffix "abc" becomes "Bank.abc". A path without "prog" is returned as
    // it is.
    const size_t position = path->rfind("prog");
    if (position == std::string::npos)
        return *path;
    return path->substr(0, position) + getProgramFileExtension();
}

// ---- AU parameter queries ----

const SorvikAUv3DSPKernel::Description* SorvikAUv3DSPKernel::findDescription_(size_t index) const noexcept {
    if (const auto it = publicParamsMap_.find(index); it != publicParamsMap_.end())
        return &it->second;
    if (const auto it = privateParamsMap_.find(index); it != privateParamsMap_.end())
        return &it->second;
    // calculateAlignedValue_ takes null to mean that the value passes through unchanged.
    return nullptr;
}

// Maps a position in the host's list to an address. A position past the end gives the largest
// 64-bit number, which is no parameter's index.
uint64_t SorvikAUv3DSPKernel::getAUParameterAddress(size_t i) const {
    return i < auAddresses_.size() ? auAddresses_[i] : ~uint64_t(0);
}

// An address the host does not see reports the range 0 to 1 through this and the next getter,
// private parameters included.
float SorvikAUv3DSPKernel::getAUParameterMinimum(uint64_t address) const {
    const auto it = publicParamsMap_.find(size_t(address));
    return it == publicParamsMap_.end() ? 0.0f : it->second.minimum;
}

float SorvikAUv3DSPKernel::getAUParametermaximum(uint64_t address) const {
    const auto it = publicParamsMap_.find(size_t(address));
    return it == publicParamsMap_.end() ? 1.0f : it->second.maximum;
}

std::string SorvikAUv3DSPKernel::getAUParameterName(uint64_t address) const {
    const auto it = publicParamsMap_.find(size_t(address));
    return it == publicParamsMap_.end() ? std::string("N/A") : it->second.name;
}

float SorvikAUv3DSPKernel::getAUParameter(uint64_t address) const {
    Processor* const processor = getProcessor();
    // Private parameters read as 0 here, like unknown ones, although the controller holds a value
    // for them.
    if (!processor || !publicParamsMap_.count(size_t(address)))
        return 0.0f;
    const velmar::pelk::MacroParameterControl* control = processor->getController()->getControl(address);
    return control ? control->getParameter(true) : 0.0f;
}

// Looks for a text in three places: the extension's tooltip provider, then the parameter's own
// display, then the bare number.
std::string SorvikAUv3DSPKernel::getAUParameterExpression(uint64_t address, float value) const {
    Processor* const processor = getProcessor();
    const velmar::pelk::MacroParameterControl* control =
        processor ? processor->getController()->getControl(address) : nullptr;
    if (tooltipProvider_) {
        // The provider works from the value it was last given, so the value is set before the text
        // is asked for.
        tooltipProvider_->setParameter(address, value);
        std::string text = tooltipProvider_->getTooltip(address);
        // A provider without a text of its own leaves the parameter's display text.
        if (!text.empty() || !control)
            return text;
    }
    if (control)
        return control->getParameterDisplay(value);
    // Room for any float in this format: the largest has 39 digits before the point and 6 after
    // it.
    char text[64];
    std::snprintf(text, sizeof text, "%f", double(value));
    return text;
}

// ---- render path ----

void SorvikAUv3DSPKernel::processWithEvents(const au::AudioTimeStamp* timestamp, uint32_t frameCount,
                                            const au::AURenderEvent* events,
                                            const au::AUMIDIOutputEventBlock& midiOut) noexcept {
    // This and the next two objects act until the call returns, so their scope has to cover all
    // rendering below.
    const velmar::ostin::core::math::DenormalFrame denormals(false);
    // Marks the thread as rendering. prepareEngine_ checks this mark and does nothing here, since
    // preparing may allocate memory.
    const velmar::pelk::RenderThread::Scope rendering;
    // Only tried, never waited for: a wait would stall the audio for as long as the main thread
    // saves or restores a chunk. Once taken, the lock covers the whole call.
    const std::unique_lock engine(chunkMutex_, std::try_to_lock);
    if (!engine.owns_lock()) {
        // The main thread is saving or restoring the processor's chunk: this call stays
        // silent (the host's buffers are zeroed) and its events wait for the next one.
        const double sampleTime = timestamp ? timestamp->mSampleTime : 0.0;
        // Needed even in a silent call, because takeEvents_ stamps the events still waiting with
        // this time.
        now_ = std::isfinite(sampleTime) ? std::trunc(sampleTime) : 0.0;
        // False because the engine must not be driven without the lock: when the queue is full,
        // its oldest event makes room without being applied.
        takeEvents_(events, false);
        // Comes before the zeroing, since buffers without memory may be given the kernel's own,
        // which still holds earlier sound.
        prepareHostBuffers_(frameCount);
        if (au::AudioBufferList* const list = outBufferListPtr_) {
            for (uint32_t b = 0; b < list->mNumberBuffers; ++b) {
                au::AudioBuffer& buffer = list->mBuffers[b];
                if (buffer.mData)
                    std::memset(buffer.mData, 0,
                                std::min<size_t>(size_t(frameCount) * sizeof(float), buffer.mDataByteSize));
            }
        }
        // Program changes and outgoing MIDI were not touched either and wait for the next call
        // that gets the lock.
        return;
    }
    paramChangedByMidi_ = false;
    // This only turns the latest program change into a request; applyRequestsBeforeEvents_ then
    // has the processor act on it.
    const bool programChanged = processProgramChange_();
    if (programChanged)
        applyRequestsBeforeEvents_();

    if (musicalContext_) {
        double tempo = 0.0;
        // A tempo that is missing, not finite or not positive is ignored, and the engine keeps the
        // one it had.
        if (musicalContext_(&tempo, nullptr, nullptr, nullptr, nullptr, nullptr) && std::isfinite(tempo) &&
            tempo > 0.0) {
            const float bpm = float(std::min(tempo, 100000.0));
            tempo_.store(bpm, std::memory_order_relaxed);
            if (Processor* processor = getProcessor())
                processor->getGenerator()->setTempo(bpm);
        }
    }

    const double sampleTime = timestamp ? timestamp->mSampleTime : 0.0;
    // Whole frames, so that the distances to the integer event times below are whole numbers too.
    // A missing or non-finite time stamp counts as 0.
    now_ = std::isfinite(sampleTime) ? std::trunc(sampleTime) : 0.0;
    takeEvents_(events);

    // The call goes through the converter in pieces that end where an event is due (and
    // where the kernel's buffer ends). The converter turns the host frames before an event
    // into the same engine frames however the host splits its calls, so the event reaches
    // the engine before the first engine frame at or after its host frame: one rule at any
    // rate and call length.
    const uint32_t capacity = uint32_t(tempBufferForFsConverter_.size() / 2);
    float* channels[2] = {tempBufferForFsConverter_.data(), tempBufferForFsConverter_.data() + capacity};
    prepareHostBuffers_(frameCount);
    for (uint32_t done = 0; done < frameCount;) {
        // Must run before the piece is measured. It removes each event due by now, so the next one
        // lies at least one whole frame ahead, the piece cannot be 0 and the loop advances. With
        // an event at frame 100 of 512 and enough capacity, the pieces are 100 and 412 frames.
        applyDueEvents_(now_ + double(done));
        uint32_t piece = std::min(frameCount - done, capacity);
        if (const au::AURenderEvent* next = pendingEvent_()) {
            // Worked out in double so that no host time stamp can overflow the arithmetic.
            const double until = double(next->head.eventSampleTime) - (now_ + double(done));
            if (until < double(piece))
                piece = uint32_t(until);
        }
        // The converter asks for the engine frames it needs through OnFsConvProcessReplacing. It
        // writes each piece from the start of the same buffer, so the copy to the host has to come
        // before the next piece.
        fsConverter_->processReplacing(nullptr, channels, piece);
        copyToHost_(done, piece);
        done += piece;
    }
    // Taken on a line of its own: inside the condition below, an earlier true operand would skip
    // the exchange and leave the flag set for another call.
    const bool stateChanged = stateChanged_.exchange(false);
    if (programChanged || paramChangedByMidi_ || stateChanged)
        needToSync_.store(true);

    sendMidiOutput_(midiOut);

    const uint64_t clock = fnd::hostTime();
    // Asks for a sync at most once per refresh period, however short the host's calls are.
    // needToSync_ says whether there is anything to sync, this flag only that it is time to look.
    if (clock - lastTimeStamp_ > interval_) {
        lastTimeStamp_ = clock;
        syncRequested_.store(true);
    }
}

void SorvikAUv3DSPKernel::OnFsConvProcessReplacing(float** inputs, float** outputs,
                                                   unsigned int frames) noexcept {
    (void)inputs;
    // The engine renders in stereo, so both channels must be there.
    if (frames == 0 || !outputs || !outputs[0] || !outputs[1])
        return;
    renderBlocks_(outputs, 0, frames);
}

void SorvikAUv3DSPKernel::applyDueEvents_(double hostFrame) noexcept {
    for (const au::AURenderEvent* event = pendingEvent_();
         event && double(event->head.eventSampleTime) <= hostFrame; event = pendingEvent_()) {
        // The event is applied while it is still in its slot and removed afterwards, because the
        // pointer leads into the queue itself.
        applyEvent_(*event);
        popPendingEvent_();
    }
}

// The call's events join those still waiting from earlier calls (stamped beyond the
// calls they came with), which are due at the call's first frame. A full queue applies
// its oldest event at once rather than lose one; order is kept either way.
void SorvikAUv3DSPKernel::takeEvents_(const au::AURenderEvent* events, bool mayApply) noexcept {
    const auto start = au::AUEventSampleTime(now_);
    // Runs before the new events are appended, so older ones keep their place at the front. The
    // modulo lets the queue continue at the first slot after the last.
    for (size_t i = 0; i < pendingCount_; ++i)
        pendingEvents_[(pendingHead_ + i) % pendingEvents_.size()].head.eventSampleTime = start;
    for (const au::AURenderEvent* event = events; event; event = event->head.next) {
        // Room is made before the slot is worked out; otherwise the new event would overwrite the
        // oldest one while the count went past the capacity.
        if (pendingCount_ == pendingEvents_.size()) {
            if (mayApply)
                applyEvent_(*pendingEvent_());
            popPendingEvent_();
        }
        au::AURenderEvent& slot = pendingEvents_[(pendingHead_ + pendingCount_) % pendingEvents_.size()];
        // Copied as a whole, since the event may wait for a later call and the host's list belongs
        // to this one.
        slot = *event;
        // The link would lead back into the host's list. Order in the queue comes from the slots
        // alone.
        slot.head.next = nullptr;
        ++pendingCount_;
    }
}

const au::AURenderEvent* SorvikAUv3DSPKernel::pendingEvent_() const noexcept {
    return pendingCount_ > 0 ? &pendingEvents_[pendingHead_] : nullptr;
}

void SorvikAUv3DSPKernel::popPendingEvent_() noexcept {
    if (pendingCount_ == 0)
        return;
    pendingHead_ = (pendingHead_ + 1) % pendingEvents_.size();
    --pendingCount_;
}

// Cuts the converter's request into blocks the engine accepts. With a limit of 512, 1300 frames
// become blocks of 512, 512 and 276, each written directly behind the one before.
void SorvikAUv3DSPKernel::renderBlocks_(float** outputs, uint32_t offset, uint32_t frames) noexcept {
    while (frames > 0) {
        const uint32_t block = std::min(frames, maximumFramesToRender_);
        float* channels[2] = {outputs[0] + offset, outputs[1] + offset};
        processReplacing_(channels, block);
        offset += block;
        frames -= block;
    }
}

void SorvikAUv3DSPKernel::processReplacing_(float** outputs, uint32_t frames) noexcept {
    // An engine that skips a block (not yet active, suspended) leaves silence, not stale audio.
    std::fill(outputs[0], outputs[0] + frames, 0.0f);
    std::fill(outputs[1], outputs[1] + frames, 0.0f);
    // Held during the whole block because the processor reads midiInEvents_ through the process
    // data, while pushMidiEvent may append to it from another thread.
    std::lock_guard lock(midiEventsMutex_);
    if (Processor* processor = getProcessor()) {
        processData_->inputs = nullptr;
        processData_->outputs = outputs;
        processData_->frames = frames;
        const fnd::Timebase timebase = fnd::hostTimebase();
        // Numerator over denominator gives the length of a tick, about 41.67 ns for 125/3. A zero
        // denominator falls back to 1 instead of dividing by zero.
        const float nanosecondsPerTick =
            timebase.denom == 0 ? 1.0f : float(timebase.numer) / float(timebase.denom);
        processor->process(*processData_, fnd::hostTime(), 0, nanosecondsPerTick);
    }
    // Each queued message belongs to one block. Clearing also happens without a processor, so the
    // list cannot stay full of old notes.
    midiInEvents_.clear();
}

// A program load (and what was requested before it) takes effect ahead of the call's
// first event, so a controller at the call's first frame comes after it, not under it.
void SorvikAUv3DSPKernel::applyRequestsBeforeEvents_() noexcept {
    std::lock_guard lock(midiEventsMutex_);
    Processor* const processor = getProcessor();
    if (!processor)
        return;
    // Every request due at the first frame, and none later.
    processData_->frames = 1;
    const fnd::Timebase timebase = fnd::hostTimebase();
    const float nanosecondsPerTick =
        timebase.denom == 0 ? 1.0f : float(timebase.numer) / float(timebase.denom);
    // Unlike processReplacing_, this leaves midiInEvents_ filled, so notes queued by an editor
    // still reach the first rendered block.
    processor->applyRequests(*processData_, fnd::hostTime(), 0, nanosecondsPerTick);
}

void SorvikAUv3DSPKernel::applyEvent_(const au::AURenderEvent& event) noexcept {
    switch (event.head.eventType) {
    case au::AURenderEventParameter:
    // A ramp is treated like a plain change: its target value is set at once and its duration is
    // not used.
    case au::AURenderEventParameterRamp:
        setAUParameter(event.parameter.parameterAddress, event.parameter.value);
        break;
    case au::AURenderEventMIDI:
        if (event.MIDI.length != 0)
            processMidiEvent_(event.MIDI.data, event.MIDI.length);
        break;
    default:
        break;
    }
}

void SorvikAUv3DSPKernel::processMidiEvent_(const uint8_t* data, uint16_t length) noexcept {
    if (!data || length < 2)
        return;
    const uint8_t status = data[0];
    // Only channel messages go further; data bytes without a status and system messages end here.
    if (status < 0x80 || status > 0xEF)
        return;
    Processor* const processor = getProcessor();
    // Masking off the low four bits treats all sixteen MIDI channels alike.
    switch (status & 0xF0) {
    case 0x80:
        if (length == 3)
            queueNote_(0x80, data[1], data[2]);
        break;
    case 0x90:
        if (length == 3) {
            // With this option a note-off for the same key goes ahead of the note-on, so a key
            // that is still held is released before it starts again.
            if (descriptor_->retriggerHostNoteOn)
                queueNote_(0x80, data[1], data[2]);
            queueNote_(0x90, data[1], data[2]);
        }
        break;
    case 0xB0:
        if (length == 3 && processor) {
            auto* controller = processor->getController();
            // Learning sees the controller number before the map is asked, so an assignment made
            // here already applies to this message.
            controller->learnControlChange(data[1]);
            // The factor is about 1/127 and brings the 7-bit value to 0 to 1: 127 gives 1, and 64
            // gives about 0.504.
            if (controller->isConvertableFromCcToParameter(data[1]))
                setAUParameterFromController_(controller->ccToParameter(data[1]),
                                              float(data[2]) * 0.007874016f);
        }
        break;
    case 0xE0:
        if (length == 3 && processor && processor->getController()->isConvertableFromPitchBendToParameter()) {
            // The second data byte holds the upper seven bits. The factor is about 1/16383, so the
            // centre position (0, 64) gives 8192 and about 0.50003, and full bend gives 1.
            const float bend = float(data[2] * 128 + data[1]) * 0.00006103888f;
            setAUParameterFromController_(processor->getController()->pitchBendToParameter(), bend);
        }
        break;
    // Program changes, channel pressure and polyphonic pressure from the host have no effect here.
    default:
        break;
    }
}

void SorvikAUv3DSPKernel::queueNote_(uint8_t status, uint8_t key, uint8_t velocity) noexcept {
    std::lock_guard lock(midiEventsMutex_);
    // A full list drops the note rather than grow on the render thread. The remaining room up to
    // the reserved size is left for what the processor adds.
    if (midiInEvents_.size() < kMidiEventCapacity)
        midiInEvents_.emplace_back(status, key, velocity, uint64_t(0));
}

void SorvikAUv3DSPKernel::pushParameterRequest_(size_t index, float value, uint64_t idValue,
                                                velmar::pelk::ParameterRequest::Kind kind) noexcept {
    // Only queues the change; the engine takes it up when the processor next works through its
    // requests. Without a processor the change is dropped.
    if (Processor* processor = getProcessor()) {
        velmar::pelk::ParameterRequest request;
        request.kind = kind;
        request.change.index = int32_t(index);
        request.change.value = value;
        request.change.idValue = idValue;
        request.change.hostTime = 0;
        processor->getParameterRequests().push(request);
    }
}

void SorvikAUv3DSPKernel::setFutureParameter_(size_t index, float value) noexcept {
    // Tells the control the new value without waiting for the queued request to be taken. Callers
    // use it beside pushParameterRequest_ for plain values, not for identifier values.
    if (Processor* processor = getProcessor()) {
        if (velmar::pelk::MacroParameterControl* control = processor->getController()->getControl(index))
            control->setFutureParameter(value);
    }
}

// Takes a position from 0 to 1, as controllers and pitch bend deliver it, and spreads it over the
// parameter's range. Addresses the host does not see are ignored, even when a controller is mapped
// to one.
void SorvikAUv3DSPKernel::setAUParameterFromController_(uint64_t address, float value) noexcept {
    const auto it = publicParamsMap_.find(size_t(address));
    if (it == publicParamsMap_.end() || !getProcessor())
        return;
    const float range = it->second.maximum - it->second.minimum;
    if (range == 0.0f)
        return;
    // For a range of -1 to 1 in 128 steps, controller value 64 becomes about 0.0079, which is
    // exactly position 64 of 127, so each 7-bit value keeps its own step.
    const float aligned = calculateAlignedValue_(size_t(address), std::fma(range, value, it->second.minimum));
    pushParameterRequest_(size_t(address), aligned, 0);
    setFutureParameter_(size_t(address), aligned);
    // The host did not make this change, so the call's end has to ask for a sync of the parameter
    // tree.
    paramChangedByMidi_ = true;
}

// Lets the controller get ready for a change before it is queued, for instance by allocating
// memory. On the render thread it does nothing.
template <class Prepare> void SorvikAUv3DSPKernel::prepareEngine_(const Prepare& prepare) noexcept {
    Processor* const processor = getProcessor();
    if (!processor || velmar::pelk::RenderThread::current())
        return;
    // The callers are noexcept, so an exception leaving here would end the program. When memory
    // runs out, the change is still queued, only unprepared.
    try {
        prepare(*processor->getController());
    } catch (const std::bad_alloc&) {
    }
}

void SorvikAUv3DSPKernel::prepareParameter_(size_t index, float value) noexcept {
    prepareEngine_([&](auto& controller) { controller.prepareParameterChange(index, value); });
}

void SorvikAUv3DSPKernel::prepareAUParameter(uint64_t address, float value) noexcept {
    // Aligned exactly as setAUParameter will align it, so what is prepared belongs to the value
    // that arrives later.
    if (publicParamsMap_.count(size_t(address)))
        prepareParameter_(size_t(address), calculateAlignedValue_(size_t(address), value));
}

// Returns the value snapped to the parameter's steps. For an unknown or private address, or
// without a processor, the input comes back unchanged and nothing is queued.
float SorvikAUv3DSPKernel::setAUParameter(uint64_t address, float value) noexcept {
    if (!publicParamsMap_.count(size_t(address)) || !getProcessor())
        return value;
    const float aligned = calculateAlignedValue_(size_t(address), value);
    pushParameterRequest_(size_t(address), aligned, 0);
    setFutureParameter_(size_t(address), aligned);
    return aligned;
}

float SorvikAUv3DSPKernel::calculateAlignedValue_(size_t index, float value) const noexcept {
    const Description* description = findDescription_(index);
    return description ? description->align(value) : value;
}

void SorvikAUv3DSPKernel::macroParameterChange(Processor*, const velmar::pelk::ParameterChange& change,
                                               bool) {
    // Must precede the cast below, which would turn a negative index into a huge one.
    if (change.index < 0)
        return;
    const size_t index = size_t(change.index);
    // An identifier value goes to the engine as one, also for a parameter the host sees: the
    // host's parameter holds only the plain value.
    const bool carriesId = change.idValue != 0;
    if (publicParamsMap_.count(index) && !carriesId) {
        if (const std::shared_ptr<au::AudioUnit> audioUnit = audioUnit_.lock()) {
            if (const std::shared_ptr<au::ParameterTree> tree = audioUnit->parameterTree()) {
                if (const std::shared_ptr<au::Parameter> parameter = tree->parameterWithAddress(index)) {
                    // Noted before the tree is told, so the sync publishes this parameter again
                    // only if the engine's value ends up different.
                    publishedValues_[index] = change.value;
                    // SorvikAUv3's observer on the tree passes the value back to this kernel,
                    // which queues it. Returning here keeps the change from being queued twice.
                    parameter->setValue(change.value);
                    return;
                }
            }
        }
    }
    if ((privateParamsMap_.count(index) || (carriesId && publicParamsMap_.count(index))) && getProcessor()) {
        // Prepared ahead of the push, because the render thread may take the request as soon as it
        // is queued.
        if (change.idValue == 0)
            prepareParameter_(index, change.value);
        pushParameterRequest_(index, change.value, change.idValue);
        if (change.idValue == 0)
            setFutureParameter_(index, change.value);
    }
}

void SorvikAUv3DSPKernel::sendMidiOutput_(const au::AUMIDIOutputEventBlock& midiOut) noexcept {
    // The list is filled by pushMidiEvent on the editor's side, so it is locked while it is sent
    // and emptied.
    std::lock_guard lock(midiOutBufferMutex_);
    if (midiOut) {
        for (const MidiMessage& message : midiOutBuffer_) {
            if (message.getSize() > 0)
                midiOut(au::AUEventSampleTimeImmediate, 0, message.getSize(), message.getData());
        }
    }
    // Emptied even when the host offers no MIDI output; otherwise old messages would pile up and
    // come out late once it does.
    midiOutBuffer_.clear();
}

void SorvikAUv3DSPKernel::prepareHostBuffers_(uint32_t frames) noexcept {
    au::AudioBufferList* const list = outBufferListPtr_;
    if (!list)
        return;
    const uint32_t capacity = uint32_t(tempBufferForFsConverter_.size() / 2);
    // Only the first two buffers are served; further ones without memory stay as they are.
    const uint32_t written = std::min<uint32_t>(list->mNumberBuffers, 2);
    for (uint32_t b = 0; b < written; ++b) {
        au::AudioBuffer& buffer = list->mBuffers[b];
        if (buffer.mData)
            continue;
        // The host left the memory to the kernel: a call the converter's buffer holds
        // is served from it, a longer one from a buffer kept for such calls.
        float* memory = nullptr;
        if (frames <= capacity) {
            memory = tempBufferForFsConverter_.data() + size_t(b) * capacity;
        } else {
            try {
                // Sized for both channels at once, so the second pass does not resize again and
                // the pointer given to the first channel stays valid. The memory is kept for later
                // calls.
                if (ownOutput_.size() < 2 * size_t(frames))
                    ownOutput_.resize(2 * size_t(frames));
                memory = ownOutput_.data() + size_t(b) * frames;
            } catch (const std::bad_alloc&) {
                // The buffer stays without memory, and copyToHost_ skips it.
                continue;
            }
        }
        buffer.mData = memory;
        buffer.mDataByteSize = uint32_t(std::min<uint64_t>(uint64_t(frames) * sizeof(float), UINT32_MAX));
    }
}

void SorvikAUv3DSPKernel::copyToHost_(uint32_t offset, uint32_t frames) noexcept {
    const size_t capacity = tempBufferForFsConverter_.size() / 2;
    float* const left = tempBufferForFsConverter_.data();
    float* const right = left + capacity;
    for (uint32_t i = 0; i < frames; ++i) {
        // Limits the output to full scale before the mono mix, so each channel is clipped on its
        // own and their average cannot exceed the range.
        left[i] = std::clamp(left[i], -1.0f, 1.0f);
        right[i] = std::clamp(right[i], -1.0f, 1.0f);
    }
    au::AudioBufferList* const list = outBufferListPtr_;
    if (!list || list->mNumberBuffers == 0)
        return;
    // A mono bus gets both channels mixed, so nothing panned to one side is lost.
    const bool mono = list->mNumberBuffers == 1;
    // The average goes into the left half, which is the only one copied then. A sound at 1.0 on
    // one side alone comes out at 0.5.
    if (mono) {
        for (uint32_t i = 0; i < frames; ++i)
            left[i] = 0.5f * (left[i] + right[i]);
    }
    const uint32_t written = mono ? 1 : 2;
    for (uint32_t b = 0; b < written; ++b) {
        const au::AudioBuffer& buffer = list->mBuffers[b];
        float* const destination = static_cast<float*>(buffer.mData);
        // The buffer's size in samples bounds the copy: with room for 256 and an offset of 200, a
        // piece of 100 frames delivers only 56.
        const uint32_t room = buffer.mDataByteSize / uint32_t(sizeof(float));
        if (!destination || offset >= room)
            continue;
        const float* const source = b == 0 ? left : right;
        if (destination + offset != source)
            std::memmove(destination + offset, source, std::min(frames, room - offset) * sizeof(float));
    }
}

// ---- programs ----

void SorvikAUv3DSPKernel::prepareProgramChange_(const MacroProgramIndex& index) {
    if (!getProcessor())
        return;
    // Done before the change is queued, so that the render thread finds the program ready when it
    // takes the entry.
    prepareEngine_([&](auto& controller) { controller.prepareProgramChange(index); });
    std::lock_guard lock(progChangeMutex_);
    programChangeArray_.push_back(index);
}

void SorvikAUv3DSPKernel::incrementProgram() {
    Processor* const processor = getProcessor();
    if (!processor)
        return;
    const MacroProgramIndex current = processor->getController()->getProgram();
    // Stops at the bank's last program instead of wrapping round, and does nothing in an empty
    // bank.
    if (current.program + 1 < processor->getController()->numPrograms(current.bank))
        prepareProgramChange_(MacroProgramIndex{current.program + 1, current.bank});
}

void SorvikAUv3DSPKernel::decrementProgram() {
    Processor* const processor = getProcessor();
    if (!processor)
        return;
    const MacroProgramIndex current = processor->getController()->getProgram();
    // The test for program 0 also guards the subtraction below, since the index is unsigned.
    if (processor->getController()->numPrograms(current.bank) != 0 && current.program != 0)
        prepareProgramChange_(MacroProgramIndex{current.program - 1, current.bank});
}

bool SorvikAUv3DSPKernel::processProgramChange_() noexcept {
    MacroProgramIndex index;
    {
        // The lock covers only taking the entry, so callers queuing a program wait no longer than
        // that.
        std::lock_guard lock(progChangeMutex_);
        if (programChangeArray_.empty())
            return false;
        // Only the latest choice counts: with 5, 6 and 7 queued since the last call, program 7
        // alone is requested.
        index = programChangeArray_.back();
        programChangeArray_.clear();
    }
    Processor* const processor = getProcessor();
    if (!processor)
        return false;
    // The message carries a 7-bit bank; a bank beyond that names none of the instrument's banks.
    if (index.bank <= 0x7F) {
        const int program =
            int(std::min<unsigned long>(index.program, unsigned(std::numeric_limits<int>::max())));
        MidiMessage message = MidiMessage::programChange(1, int(index.bank), program);
        message.setTime(fnd::hostTime());
        processor->getMidiRequests().push(message);
    }
    return true;
}

// ---- state ----

void SorvikAUv3DSPKernel::getProgramState(std::vector<uint8_t>& out) const {
    // Emptied first, so an empty result means there is no state; SorvikAUv3 then leaves the entry
    // out.
    out.clear();
    Processor* const processor = getProcessor();
    if (!processor)
        return;
    auto* const controller = processor->getController();
    const unsigned long count = controller->numParameters();
    if (count == 0)
        return;

    KernelProgramState::Snapshot snapshot;
    snapshot.programName = controller->getCurrentProgramName();
    snapshot.program = controller->getProgram();
    snapshot.parameters.reserve(count);
    for (unsigned long i = 0; i < count; ++i) {
        const velmar::pelk::MacroParameterControl* control = controller->getControl(i);
        // A missing control still gets an entry, because setProgramState assigns the values by
        // their position.
        snapshot.parameters.push_back(
            control ? KernelProgramState::Parameter{control->getParameter(true), control->getIdParameter()}
                    : KernelProgramState::Parameter{});
    }
    if (scale_)
        snapshot.scale = KernelProgramState::Scale{uint32_t(scale_->scaleType), uint32_t(scale_->keyType)};
    if (const velmar::pelk::SVController* model = plugin_->getController()) {
        nlohmann::json::object_t settings;
        model->store("", settings);
        snapshot.controller = nlohmann::json(std::move(settings));
    }
    nlohmann::json map = nlohmann::json::object();
    controller->controlChangeMap().store(map);
    snapshot.controlChangeMap = std::move(map);

    const std::string text = KernelProgramState::write(snapshot);
    out.assign(text.begin(), text.end());
}

void SorvikAUv3DSPKernel::setProgramState(const std::vector<uint8_t>& in) {
    if (in.empty())
        return;
    Processor* const processor = getProcessor();
    if (!processor)
        return;
    auto* const controller = processor->getController();
    const unsigned long count = controller->numParameters();
    // A refused state changes nothing, pending program changes included.
    const std::optional<KernelProgramState::Restored> state = KernelProgramState::read(in, count);
    // Parsing comes before any change is made, so a state that cannot be read leaves the
    // instrument as it was.
    if (!state)
        return;
    for (const std::string& warning : state->warnings)
        fnd::warn(warning);
    {
        std::lock_guard lock(progChangeMutex_);
        // A program change still waiting would otherwise be loaded at the next render call, over
        // the values restored here.
        programChangeArray_.clear();
    }
    // Makes the next render call ask for a sync, through which the host hears of the restored
    // values.
    stateChanged_.store(true);

    if (state->programName)
        controller->setProgramName(*state->programName);
    if (state->program && controller->numBanks() > 0) {
        // The program is one of those the banks hold now (a bank may have shrunk since).
        MacroProgramIndex index = *state->program;
        // Bank 5 of a state becomes bank 2 when there are only three banks now. The test for
        // numBanks() above keeps the subtraction from wrapping.
        index.bank = std::min<unsigned long>(index.bank, controller->numBanks() - 1);
        const unsigned long programs = controller->numPrograms(index.bank);
        index.program = std::min<unsigned long>(index.program, programs == 0 ? 0 : programs - 1);
        const auto clamped = [](const char* field, unsigned long from, unsigned long to) {
            if (from != to)
                fnd::warn(std::string("kernel : program state member \"") + field + "\" (" +
                          std::to_string(from) + ") is out of range, taken as " + std::to_string(to));
        };
        clamped("program_param.bank", state->program->bank, index.bank);
        // An empty bank gives no warning about the number, since the search by name below may
        // still find the program.
        if (programs > 0)
            clamped("program_param.number", state->program->program, index.program);
        // A bank that holds nothing now (its factory programs moved to another bank):
        // the first program of the state's name, where the banks hold one.
        auto named = [&](const std::string& name) -> std::optional<MacroProgramIndex> {
            // Goes through the banks in order, so of several programs with the same name the one
            // in the lowest bank wins.
            for (unsigned long bank = 0; bank < controller->numBanks(); ++bank)
                for (unsigned long p = 0; p < controller->numPrograms(bank); ++p)
                    if (controller->getProgramName({p, bank}) == name)
                        return MacroProgramIndex{p, bank};
            return std::nullopt;
        };
        if (programs == 0 && state->programName)
            index = named(*state->programName).value_or(index);
        // Set directly, not through prepareProgramChange_, so no program change is queued that
        // would compete with the parameter values below.
        controller->setProgramIndex(index);
    }

    // Each parameter gets back its plain value and its id value, an id value of 0 included
    // (an engine that keeps the parameter in its id value loses the one it held).
    for (unsigned long i = 0; i < count && i < state->parameters.size(); ++i) {
        // A parameter the state holds no value for is skipped and keeps its current one.
        const std::optional<KernelProgramState::Parameter>& parameter = state->parameters[i];
        if (!parameter)
            continue;
        if (parameter->id == 0)
            prepareParameter_(i, parameter->value);
        // The distinct kind tells the processor that the value comes from a saved state and not
        // from a live change.
        pushParameterRequest_(i, parameter->value, parameter->id,
                              velmar::pelk::ParameterRequest::Kind::RestoredMacroParameter);
        if (parameter->id == 0)
            setFutureParameter_(i, parameter->value);
    }

    if (scale_ && state->hasScale) {
        if (state->scaleType)
            scale_->SetScaleType(scale::ScaleType(*state->scaleType));
        if (state->scaleKey)
            scale_->SetKeyType(scale::KeyType(*state->scaleKey));
    }

    // The model is rebuilt before the block below reads the scale steps, octave range and position
    // from it; the other way round the old settings would be applied.
    velmar::pelk::SVController* const model = plugin_->getController();
    if (model && state->controller)
        model->build("", *state->controller);

    if (state->controlChangeMap)
        controller->controlChangeMap().restore(*state->controlChangeMap);

    if (scale_ && model) {
        // Asked after the restored scale type is set, because the number of steps allowed depends
        // on that scale. A step count outside 1 to this size becomes the whole scale.
        const uint64_t size = scale_->GetCurrentScaleSize();
        if (const std::optional<int> steps = intSetting(*model, SVPlugin_Parameter_ScaleSteps))
            scale_->SetScaleSteps(*steps >= 1 && uint64_t(*steps) <= size ? uint64_t(*steps) : size);
        if (const std::optional<int> range = intSetting(*model, SVPlugin_Parameter_OctRange))
            scale_->SetOctaveRange(uint64_t(std::clamp(*range, 1, kMaximumOctaveRange)));
        if (const std::optional<int> position = intSetting(*model, SVPlugin_Parameter_OctPosition))
            scale_->SetOctavePosition(std::clamp(*position, 0, kMaximumOctavePosition));
    }
}

void SorvikAUv3DSPKernel::getProcessorChunk(std::vector<uint8_t>& out) const {
    out.clear();
    Processor* const processor = getProcessor();
    // Engines that do not want their chunk in the host's project give an empty result, and the
    // state is saved without it.
    if (!processor || !processor->getGenerator() || !processor->getGenerator()->savesChunkWithHostState())
        return;
    // While this is held, render calls fail their try and stay silent, so only the work that needs
    // the engine belongs under it.
    const std::lock_guard lock(chunkMutex_);
    // An engine without a chunk may leave both untouched.
    void* data = nullptr;
    unsigned long size = 0;
    processor->getGenerator()->getChunk(&data, size);
    if (data && size > 0) {
        const auto* bytes = static_cast<const uint8_t*>(data);
        // Copied while the lock is still held, since the pointer comes from the engine, which
        // could change the data once rendering resumes.
        out.assign(bytes, bytes + size);
    }
}

void SorvikAUv3DSPKernel::setProcessorChunk(const std::vector<uint8_t>& in) {
    Processor* const processor = getProcessor();
    if (in.empty() || !processor || !processor->getGenerator() ||
        !processor->getGenerator()->savesChunkWithHostState())
        return;
    // The engine reads its own copy: setChunk takes a mutable pointer.
    std::vector<uint8_t> chunk(in);
    // Taken after the copy is made, so the allocation does not lengthen the silence.
    const std::lock_guard lock(chunkMutex_);
    processor->getGenerator()->restoreChunk(chunk.data(), chunk.size());
    // The chunk may change parameter values behind the host's back, so the next render call asks
    // for a sync.
    stateChanged_.store(true);
}

// ---- MIDI from the editors ----

void SorvikAUv3DSPKernel::pushMidiEvent(const std::vector<uint8_t>& bytes) {
    // Has to come first, because the length check reads the first byte.
    if (bytes.empty())
        return;
    if (!isWellFormedMessage(bytes)) {
        std::fprintf(stderr, "kernel : malformed MIDI message of %zu bytes (status 0x%02X) ignored\n",
                     bytes.size(), unsigned(bytes[0]));
        return;
    }
    // Both lists keep their reserved size: a full list (no render call for a while)
    // drops the message instead of reallocating under a lock the render thread takes.
    const MidiMessage message(bytes.data(), int(bytes.size()), 0);
    {
        // The two locks are taken one after the other, never together, so this cannot deadlock
        // with the render thread.
        std::lock_guard lock(midiEventsMutex_);
        if (midiInEvents_.size() < kMidiEventCapacity)
            midiInEvents_.push_back(message);
    }
    // The message also goes out to the host: the next render call sends it through
    // sendMidiOutput_, besides playing it on this instrument.
    std::lock_guard lock(midiOutBufferMutex_);
    if (midiOutBuffer_.size() < kMidiEventCapacity)
        midiOutBuffer_.push_back(message);
}
