#include "plugin/SorvikAUv3.h"

#include <cstdio>
#include <cstring>

#include <nlohmann/json.hpp>

#include "foundation/JsonReader.h"
#include "plugin/KernelProgramState.h"
#include "plugin/LoadProblems.h"

namespace {

constexpr const char* kKernelDataKey = "kernelData";
constexpr const char* kGlobalDataKey = "globalData";
// The processor's own chunk (its stored programs, kits and globals), which the program
// state does not hold. States saved without it load as before.
constexpr const char* kProcessorChunkKey = "processorChunk";

// Base-class entries are merged in last, so one of the same key replaces ours.
fnd::Value mergeBaseEntries(fnd::Value::Dictionary state, const fnd::Value& base) {
    if (base.isDictionary()) {
        for (const auto& [key, value] : base.asDictionary())
            state[key] = value;
    }
    return fnd::Value(std::move(state));
}

// A state the host hands over is a dictionary; nothing (null) is ignored quietly, any
// other value is refused.
bool isHostState(const fnd::Value& state, std::string& error) {
    if (state.isNull())
        return false;
    if (!state.isDictionary()) {
        error = "not a dictionary";
        return false;
    }
    return true;
}

// The base class's entries name the component a state was saved from. A state that names
// another is refused, since its kernel data would be read as this instrument's; a state
// without them is read as before.
bool isOwnState(const fnd::Value& state, const au::ComponentDescription& own, std::string& error) {
    const struct {
        const char* key;
        au::FourCharCode code;
    } entries[] = {{"type", own.componentType},
                   {"subtype", own.componentSubType},
                   {"manufacturer", own.componentManufacturer}};
    for (const auto& entry : entries) {
        if (!state.contains(entry.key))
            continue;
        const fnd::Value& value = state[entry.key];
        if (value.isInt() && value.asInt() == int64_t(entry.code))
            continue;
        const std::string named = value.isInt() && value.asInt() >= 0 && value.asInt() <= int64_t(UINT32_MAX)
                                      ? au::fourCharDisplay(au::FourCharCode(value.asInt()))
                                      : "a value of another kind";
        error = std::string("it is the state of another component (") + entry.key + " " + named + ", not " +
                au::fourCharDisplay(entry.code) + ")";
        return false;
    }
    // Every state this version writes says version 0; another is one it cannot know.
    if (state.contains("version") && !(state["version"].isInt() && state["version"].asInt() == 0)) {
        error = "its \"version\" is not 0, the only version this one reads";
        return false;
    }
    return true;
}

void reportRefusal(const std::string& error) {
    if (!error.empty())
        std::fprintf(stderr, "SorvikAUv3 : host state refused: %s; state left unchanged\n", error.c_str());
}

} // namespace

// ---- BufferedOutputBus ----

void BufferedOutputBus::init(const au::AudioFormat& format, au::AUAudioChannelCount maxChannels) {
    maxFrames = 0;
    pcmBuffer.reset();
    originalAudioBufferList = nullptr;
    mutableAudioBufferList = nullptr;
    bus = std::make_shared<au::Bus>(format);
    bus->setMaximumChannelCount(maxChannels);
}

void BufferedOutputBus::allocateRenderResources(uint32_t inMaxFrames) {
    maxFrames = inMaxFrames;
    pcmBuffer = std::make_shared<au::PCMBuffer>(bus->format(), maxFrames);
    originalAudioBufferList = pcmBuffer->audioBufferList();
    mutableAudioBufferList = pcmBuffer->mutableAudioBufferList();
}

void BufferedOutputBus::deallocateRenderResources() {
    pcmBuffer.reset();
    originalAudioBufferList = nullptr;
    mutableAudioBufferList = nullptr;
}

bool BufferedOutputBus::prepareOutputBufferList(au::AudioBufferList* outBufferList,
                                                au::AUAudioFrameCount frameCount) noexcept {
    if (!outBufferList)
        return false;
    const uint32_t byteSize = frameCount * uint32_t(sizeof(float));
    for (uint32_t i = 0; i < outBufferList->mNumberBuffers; ++i) {
        au::AudioBuffer& buffer = outBufferList->mBuffers[i];
        const bool ours = originalAudioBufferList && i < originalAudioBufferList->mNumberBuffers;
        if (ours)
            buffer.mNumberChannels = originalAudioBufferList->mBuffers[i].mNumberChannels;
        if (!buffer.mData) {
            // Our own memory serves only up to its capacity.
            if (!ours || frameCount > maxFrames || !originalAudioBufferList->mBuffers[i].mData)
                return false;
            buffer.mData = originalAudioBufferList->mBuffers[i].mData;
        }
        buffer.mDataByteSize = byteSize;
        std::memset(buffer.mData, 0, byteSize);
    }
    return true;
}

// ---- SorvikAUv3 ----

SorvikAUv3::SorvikAUv3(std::shared_ptr<const velmar::pelk::ExtensionDescriptor> descriptor)
    : kernel_(std::move(descriptor)) {}

SorvikAUv3::~SorvikAUv3() {
    // The tree's callbacks hold only a weak reference, but a host may keep the tree.
    if (const std::shared_ptr<au::ParameterTree> tree = parameterTree()) {
        tree->setImplementorValueObserver(nullptr);
        tree->setImplementorValueProvider(nullptr);
        tree->setImplementorStringFromValueCallback(nullptr);
    }
}

bool SorvikAUv3::init(const au::ComponentDescription& description, std::string* error) {
    if (!au::AudioUnit::init(description, error))
        return false;
    setup_();
    return true;
}

void SorvikAUv3::setup_() {
    setupKernel_();
    setupBuses_();
    setupParameterTree_();
}

void SorvikAUv3::setupKernel_() {
    kernel_.setAudioUnit(weak_from_this());
    kernel_.initialize();
    setMaximumFramesToRender(kernel_.maximumFramesToRender());
}

void SorvikAUv3::setupBuses_() {
    const au::AudioFormat format = au::AudioFormat::standard(44100.0, kernel_.hostChannelCount());
    outputBusBuffer_.init(format, kernel_.hostChannelCount());
    outputBus_ = outputBusBuffer_.bus;
    outputBusArray_ = std::make_shared<au::BusArray>(this, au::AudioUnitBusType::Output,
                                                     std::vector<std::shared_ptr<au::Bus>>{outputBus_});
}

void SorvikAUv3::setupParameterTree_() {
    std::vector<std::shared_ptr<au::Parameter>> parameters;
    const size_t count = kernel_.getNumberOfAUParameters();
    parameters.reserve(count);
    for (size_t i = 0; i < count; ++i) {
        const uint64_t address = kernel_.getAUParameterAddress(i);
        std::shared_ptr<au::Parameter> parameter = au::ParameterTree::createParameter(
            "param" + std::to_string(address), kernel_.getAUParameterName(address), address,
            kernel_.getAUParameterMinimum(address), kernel_.getAUParametermaximum(address),
            au::kAudioUnitParameterUnit_Generic, std::string(), au::ParameterTree::kDefaultFlags);
        // Not yet in a tree, so this sets the initial value without reaching the kernel.
        parameter->setValue(kernel_.getAUParameter(address));
        parameters.push_back(std::move(parameter));
    }
    std::shared_ptr<au::ParameterTree> tree = au::ParameterTree::createTree(std::move(parameters));

    const std::weak_ptr<au::AudioUnit> weakSelf = weak_from_this();
    auto kernelOf = [](const std::shared_ptr<au::AudioUnit>& unit) {
        return static_cast<SorvikAUv3*>(unit.get())->getKernel();
    };
    // One observer for the unit's whole life, so the render thread never replaces it: until
    // the first render call a change reaches the kernel at once, from then on it is
    // scheduled for the render thread (setupImplementorValueObserver_ flips the route).
    tree->setImplementorValueObserver([weakSelf, kernelOf, schedule = scheduleParameterBlock()](
                                          const au::Parameter& parameter, au::AUValue value) {
        const std::shared_ptr<au::AudioUnit> self = weakSelf.lock();
        if (!self)
            return;
        // Either way the value reaches the engine on the render thread, which finds ready
        // what it needs (an effect type's memory).
        kernelOf(self)->prepareAUParameter(parameter.address(), value);
        if (static_cast<SorvikAUv3*>(self.get())->usesScheduledParameters_.load(std::memory_order_acquire))
            schedule(au::AUEventSampleTimeImmediate, 0, parameter.address(), value);
        else
            kernelOf(self)->setAUParameter(parameter.address(), value);
    });
    tree->setImplementorValueProvider([weakSelf, kernelOf](const au::Parameter& parameter) -> au::AUValue {
        const std::shared_ptr<au::AudioUnit> self = weakSelf.lock();
        return self ? kernelOf(self)->getAUParameter(parameter.address()) : 0.0f;
    });
    tree->setImplementorStringFromValueCallback(
        [weakSelf, kernelOf](const au::Parameter& parameter, const au::AUValue* value) -> std::string {
            const std::shared_ptr<au::AudioUnit> self = weakSelf.lock();
            if (!self)
                return {};
            SorvikAUv3DSPKernel* kernel = kernelOf(self);
            const float shown = value ? *value : kernel->getAUParameter(parameter.address());
            return kernel->getAUParameterExpression(parameter.address(), shown);
        });
    setParameterTree(std::move(tree));
}

void SorvikAUv3::setupImplementorValueObserver_() {
    usesScheduledParameters_.store(true, std::memory_order_release);
}

void SorvikAUv3::setupOnceImplementorValueObserver_() {
    if (!usesScheduledParameters_.load(std::memory_order_acquire))
        setupImplementorValueObserver_();
}

bool SorvikAUv3::allocateRenderResources(std::string* error) {
    if (!au::AudioUnit::allocateRenderResources(error))
        return false;
    outputBusBuffer_.allocateRenderResources(maximumFramesToRender());
    const au::AudioFormat& format = outputBus_->format();
    kernel_.reset(float(format.sampleRate()), format.channelCount());
    kernel_.setMusicalContextBlock(musicalContextBlock());
    return true;
}

void SorvikAUv3::deallocateRenderResources() {
    outputBusBuffer_.deallocateRenderResources();
    au::AudioUnit::deallocateRenderResources();
}

au::AUInternalRenderBlock SorvikAUv3::internalRenderBlock() {
    return [self = this, kernel = &kernel_, busBuffer = &outputBusBuffer_, midiOut = MIDIOutputEventBlock()](
               au::AudioUnitRenderActionFlags*, const au::AudioTimeStamp* timestamp,
               au::AUAudioFrameCount frameCount, int64_t, au::AudioBufferList* outputData,
               const au::AURenderEvent* events, const au::AURenderPullInputBlock&) -> au::AUAudioUnitStatus {
        self->setupOnceImplementorValueObserver_();
        if (!busBuffer->prepareOutputBufferList(outputData, frameCount))
            return au::kAudioUnitErr_InvalidParameter;
        kernel->setBuffers(outputData);
        kernel->setRenderingOffline(self->renderingOffline());
        kernel->processWithEvents(timestamp, frameCount, events, midiOut);
        return 0;
    };
}

std::optional<fnd::Data> SorvikAUv3::getKernelData_() const {
    std::vector<uint8_t> bytes;
    kernel_.getProgramState(bytes);
    if (bytes.empty())
        return std::nullopt;
    return fnd::Data(std::move(bytes));
}

bool SorvikAUv3::checkKernelData_(const fnd::Value& data, std::optional<size_t> parameters,
                                  std::string& error) {
    if (!data.isData()) {
        error = std::string("\"") + kKernelDataKey + "\" is not data";
        return false;
    }
    const std::vector<uint8_t>& bytes = data.asData().bytes();
    if (bytes.empty())
        return true;
    // Only a JSON object reaches the kernel, so a damaged state changes nothing at all.
    std::string reason = "a JSON value of another kind";
    const nlohmann::json parsed = fnd::readJson(bytes, &reason);
    if (parsed.is_discarded() || !parsed.is_object()) {
        error = std::string("\"") + kKernelDataKey + "\" (" + std::to_string(bytes.size()) +
                " bytes) is not a JSON object: " + reason;
        return false;
    }
    // This instrument writes a value for each of its parameters: a state with another number
    // of them was written by another instrument.
    const auto values = parsed.find("param");
    if (parameters && values != parsed.end() && values->is_object() && values->size() != *parameters) {
        error = std::string("\"") + kKernelDataKey + "\" holds " + std::to_string(values->size()) +
                " parameter values (\"param\"), not the " + std::to_string(*parameters) +
                " of this instrument: it is another instrument's data";
        return false;
    }
    // A member of a kind this version never writes: the state is not one it wrote.
    if (const auto restored = KernelProgramState::read(bytes, parameters.value_or(0));
        restored && !restored->wrongKind.empty()) {
        error = std::string("\"") + kKernelDataKey + "\" " + restored->wrongKind.front();
        return false;
    }
    return true;
}

// The bytes a kernel getter filled, as state data; nothing when it wrote none.
std::optional<fnd::Data> SorvikAUv3::dataOf_(void (SorvikAUv3DSPKernel::*get)(std::vector<uint8_t>&)
                                                 const) const {
    std::vector<uint8_t> bytes;
    (kernel_.*get)(bytes);
    if (bytes.empty())
        return std::nullopt;
    return fnd::Data(std::move(bytes));
}

std::optional<fnd::Data> SorvikAUv3::getProcessorChunk_() const {
    return dataOf_(&SorvikAUv3DSPKernel::getProcessorChunk);
}

bool SorvikAUv3::restoreKernelState_(const fnd::Value& state, std::string& error) {
    // Everything is checked before anything is applied, so a refused state changes nothing.
    const bool hasKernelData = state.contains(kKernelDataKey);
    std::optional<size_t> parameters;
    if (const auto* processor = kernel_.getProcessor(); processor && processor->getController())
        parameters = size_t(processor->getController()->numParameters());
    if (hasKernelData && !checkKernelData_(state[kKernelDataKey], parameters, error))
        return false;
    const bool hasChunk = state.contains(kProcessorChunkKey);
    if (hasChunk && !state[kProcessorChunkKey].isData()) {
        error = std::string("\"") + kProcessorChunkKey + "\" is not data";
        return false;
    }
    // The chunk first: the program state's parameter values then apply to the edit buffer
    // it brought back, as they did when the state was saved. The engine checks the chunk
    // itself and keeps its state when the chunk is not one of its layouts.
    if (hasChunk)
        kernel_.setProcessorChunk(state[kProcessorChunkKey].asData().bytes());
    if (hasKernelData)
        kernel_.setProgramState(state[kKernelDataKey].asData().bytes());
    return true;
}

std::optional<fnd::Data> SorvikAUv3::getGlobalData_() const {
    return dataOf_(&SorvikAUv3DSPKernel::getGlobalState);
}

void SorvikAUv3::setGlobalData_(const fnd::Value& data) {
    if (data.isData() && !data.asData().empty())
        kernel_.setGlobalState(data.asData().bytes());
}

fnd::Value SorvikAUv3::fullState() const {
    fnd::Value::Dictionary state;
    if (std::optional<fnd::Data> kernelData = getKernelData_())
        state[kKernelDataKey] = fnd::Value(std::move(*kernelData));
    if (std::optional<fnd::Data> chunk = getProcessorChunk_())
        state[kProcessorChunkKey] = fnd::Value(std::move(*chunk));
    return mergeBaseEntries(std::move(state), au::AudioUnit::fullState());
}

void SorvikAUv3::setFullState(const fnd::Value& state) {
    std::string error;
    restoreFullState(state, error);
    reportRefusal(error);
}

bool SorvikAUv3::restoreFullState(const fnd::Value& state, std::string& error) {
    if (!isHostState(state, error))
        return error.empty();
    if (!isOwnState(state, componentDescription(), error))
        return false;
    return restoreKernelState_(state, error);
}

std::vector<std::string> SorvikAUv3::loadProblems() const {
    return velmar::sorvik::plugin::LoadProblems::all();
}

fnd::Value SorvikAUv3::fullStateForDocument() const {
    fnd::Value::Dictionary state;
    if (std::optional<fnd::Data> kernelData = getKernelData_())
        state[kKernelDataKey] = fnd::Value(std::move(*kernelData));
    if (std::optional<fnd::Data> chunk = getProcessorChunk_())
        state[kProcessorChunkKey] = fnd::Value(std::move(*chunk));
    if (std::optional<fnd::Data> globalData = getGlobalData_())
        state[kGlobalDataKey] = fnd::Value(std::move(*globalData));
    return mergeBaseEntries(std::move(state), au::AudioUnit::fullState());
}

void SorvikAUv3::setFullStateForDocument(const fnd::Value& state) {
    std::string error;
    if (!isHostState(state, error) || !isOwnState(state, componentDescription(), error)) {
        reportRefusal(error);
        return;
    }
    if (!restoreKernelState_(state, error))
        reportRefusal(error);
    if (state.contains(kGlobalDataKey))
        setGlobalData_(state[kGlobalDataKey]);
}
