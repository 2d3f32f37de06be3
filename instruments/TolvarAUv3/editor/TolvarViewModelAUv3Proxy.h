// The editor's view of the six pads: its own display copy of each pad's sample (at most
// 180 s, loaded synchronously, and again only when the pad's file changes), their lengths,
// names and reduced values, the pads' play positions, the Bpm parameter's value of a tempo,
// and the knobs' step counts. Main thread.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <string>

#include "samples/CorvoPCMSample.h"
#include "ui/CParameterQuantizer.h"
#include "ui/SorvikInstrumentEditorController.h"

class TolvarViewModelAUv3Proxy {
public:
    using Processor = SorvikInstrumentEditorController::Processor;
    static constexpr int kPads = 6;
    static constexpr float kDisplaySeconds = 180.0f;

    explicit TolvarViewModelAUv3Proxy(Processor* processor);

    // Reloads the display samples whose pad names another file than the one loaded (or
    // whose load gave no frames); the others stay as they are.
    void updatePCMSamples();
    void setupPCMSample(int pad);
    std::shared_ptr<const velmar::sorvik::plugin::corvo::CorvoPCMSample> pcmSample(int pad) const {
        return pad >= 0 && pad < kPads ? pcmSamples_[size_t(pad)] : nullptr;
    }
    std::string getAudioSamplePath(int pad) const;
    // The file name without folder and extension, "N/A" without one.
    std::string getCurrentAudioSampleName(int pad) const;
    uint32_t getWaveformLength(int pad) const;
    // The first channel from frame `first` on, scaled by 1/32767; 0 past the sample's end.
    void getWaveform(int pad, uint32_t first, float* buffer, uint32_t count) const;
    // The pad's play position as a fraction of its sample, negative while silent.
    float getStatus(int pad) const;
    static float convertRegulatedValueFromBpm(float bpm) { return (bpm - 20.0f) / 979.0f; }
    uint64_t getMacroParameterResolution(int index) const;

    const std::shared_ptr<IParameterQuantizer>& parameterQuantizer() const { return parameterQuantizer_; }
    void setParameterQuantizer(std::shared_ptr<IParameterQuantizer> quantizer) { parameterQuantizer_ = std::move(quantizer); }
    Processor* processor() const { return processor_; }
    void setProcessor(Processor* processor) { processor_ = processor; }

private:
    Processor* processor_ = nullptr;
    std::shared_ptr<IParameterQuantizer> parameterQuantizer_;
    std::array<std::shared_ptr<velmar::sorvik::plugin::corvo::CorvoPCMSample>, kPads> pcmSamples_;
    std::array<std::string, kPads> loadedPaths_;
};
