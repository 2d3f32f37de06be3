/*
 * Resolves a pad to its sample in two hops: the pad's wave control holds an id, and the
 * generator's library turns that id into a path. The path decides whether setupPCMSample builds a
 * new display sample or keeps the old one. The waveform getters read only those held samples, so
 * updatePCMSamples has to run after a pad's sample changes. Processor, generator, library and
 * control may each be null, and the lookups then give an empty path, 0 or a default step count.
 */
#include "TolvarViewModelAUv3Proxy.h"

#include <algorithm>

#include "TolvarAUv3/TolvarParameterTable.h"
#include "plugin/SampleLibrary.h"
#include "plugin/SorvikPath.h"
#include "samples/CorvoSampleLibrary.h"

namespace pad = velmar::tarnvex::pad;

namespace {

// The sign test comes before the cast, which would turn -1 into a huge unsigned index.
velmar::pelk::MacroParameterControl* control(TolvarViewModelAUv3Proxy::Processor* processor, int index) {
    if (!processor || index < 0 || !processor->getController())
        return nullptr;
    return processor->getController()->getControl(static_cast<unsigned long>(index));
}

} // namespace

TolvarViewModelAUv3Proxy::TolvarViewModelAUv3Proxy(Processor* processor)
    : processor_(processor), parameterQuantizer_(std::make_shared<CParameterQuantizer>()) {
    updatePCMSamples();
}

void TolvarViewModelAUv3Proxy::updatePCMSamples() {
    for (int p = 0; p < kPads; ++p)
        setupPCMSample(p);
}

void TolvarViewModelAUv3Proxy::setupPCMSample(int pad) {
    if (pad < 0 || pad >= kPads)
        return;
    const std::string path = getAudioSamplePath(pad);
    const auto& loaded = pcmSamples_[size_t(pad)];
    // An empty path counts as loaded once its entry exists, while a named file that gave no frames
    // is tried again on the next call.
    if (loaded && path == loadedPaths_[size_t(pad)] && (path.empty() || loaded->length() > 0))
        return;
    // A fresh object replaces the pointer, so whoever still holds the earlier sample from
    // pcmSample keeps valid data.
    pcmSamples_[size_t(pad)] = std::make_shared<velmar::sorvik::plugin::corvo::CorvoPCMSample>(path, kDisplaySeconds, false);
    loadedPaths_[size_t(pad)] = path;
}

std::string TolvarViewModelAUv3Proxy::getAudioSamplePath(int pad) const {
    auto* generator = processor_ ? processor_->getGenerator() : nullptr;
    auto* library = generator ? dynamic_cast<velmar::pelk::CorvoSampleLibrary*>(generator->getSampleLibrary()) : nullptr;
    // Controls lie pad after pad, kParameters apart. Before :: only namespaces and types are
    // looked up, so the int named pad does not hide the namespace pad.
    const auto* wave = control(processor_, pad::kParameters * pad + pad::kWave);
    if (!library || !wave)
        return {};
    return library->getSamplePath(wave->getIdParameter());
}

std::string TolvarViewModelAUv3Proxy::getCurrentAudioSampleName(int pad) const {
    const std::string name = SorvikPath::Utility::RemovePathExtension(SorvikPath::Utility::GetLastPathComponent(getAudioSamplePath(pad)));
    return name.empty() ? "N/A" : name;
}

uint32_t TolvarViewModelAUv3Proxy::getWaveformLength(int pad) const {
    if (pad < 0 || pad >= kPads || !pcmSamples_[size_t(pad)])
        return 0;
    return pcmSamples_[size_t(pad)]->length();
}

void TolvarViewModelAUv3Proxy::getWaveform(int pad, uint32_t first, float* buffer, uint32_t count) const {
    if (count == 0 || !buffer)
        return;
    // Cleared before the pad is checked, so an invalid pad or a short sample leaves zeros and not
    // old contents.
    std::fill(buffer, buffer + count, 0.0f);
    if (pad < 0 || pad >= kPads || !pcmSamples_[size_t(pad)])
        return;
    const auto& sample = *pcmSamples_[size_t(pad)];
    const uint64_t c = sample.channels(), frames = sample.length();
    const auto& data = sample.data();
    if (c == 0)
        return;
    for (uint32_t k = 0; k < count; ++k) {
        // Widened to 64 bits first, as first + k could wrap in 32 bits and read from the sample's
        // start again.
        const uint64_t frame = uint64_t(first) + k;
        const uint64_t at = frame * c;
        if (frame >= frames || at >= data.size())
            break;
        // Index frame * c is the first channel of an interleaved frame: with two channels, frame 3
        // reads data[6].
        buffer[k] = float(data[at]) / 32767.0f;
    }
}

float TolvarViewModelAUv3Proxy::getStatus(int pad) const {
    auto* generator = processor_ ? processor_->getGenerator() : nullptr;
    return generator ? generator->getStatus(pad) : 0.0f;
}

uint64_t TolvarViewModelAUv3Proxy::getMacroParameterResolution(int index) const {
    if (index >= 0 && index < pad::kAll) {
        const int n = index % pad::kParameters;
        switch (n) {
        case pad::kEgAttack:
        case pad::kEgRelease:
        case pad::kStart:
        case pad::kLength:
        case pad::kLoopStart:
        case pad::kLevel:
        case pad::kPan:
        case pad::kPitch: {
            const auto& record = velmar::tarnvex::tolvarParameter(n);
            // Both ends count as positions, hence the + 1: a range of 0 to 10 in steps of 0.5
            // gives 21. Without a positive step the control's own description decides below.
            if (record.step > 0.0f)
                return uint64_t((record.maximum - record.minimum) / record.step + 1.0f);
            break;
        }
        // One position for each whole tempo from 20 to 999.
        case pad::kBpm: return 980;
        default: break;
        }
    }
    if (index == 113)
        return 128;
    const auto* c = control(processor_, index);
    const auto* description = c ? c->getParameterDescription() : nullptr;
    const float steps = description ? description->steps : 0.0f;
    return steps >= 1.0f ? uint64_t(steps) : 128;
}
