// A stand-in Brenik processor for the editor's tests: a runtime generator that answers
// the editor's questions from tables the test fills (wave sequences of part 0, the steps
// sounding, the rhythm parameters, a pattern list), and an audio unit around it whose
// manifest gives the page's 23 macro parameters.
#pragma once

#include <array>
#include <memory>
#include <string>
#include <vector>

#include "BrenikEditorEngine.h"
#include "KernelTestSupport.h"
#include "foundation/NotificationCenter.h"
#include "plugin/CParameter.h"
#include "plugin/SampleLibrary.h"
#include "ui/Image.h"

namespace brenik_test {

// Painted pixels of a strip's column x (at scale 1), or of all its columns for -1: a flat
// strip paints one pixel a column.
inline int paintedIn(const ui::Image& image, int x) {
    const auto& bitmap = *image.cgImage();
    int painted = 0;
    for (int c = x < 0 ? 0 : x; c < (x < 0 ? bitmap.width() : x + 1); ++c)
        for (int y = 0; y < bitmap.height(); ++y)
            painted += (bitmap.pixel(c, y) >> 24) > 0;
    return painted;
}

// A pattern list of `count` names "Pattern n".
class PatternList : public velmar::pelk::SampleLibrary {
public:
    int count = 64;
    int numberOfSamples() override { return count; }
    int numberOfSamples(int) override { return count; }
    std::string getSampleName(int index) override {
        return index >= 0 && index < count ? "Pattern " + std::to_string(index) : std::string();
    }
};

class FakeBrenik : public kernel_test::KernelTestGenerator, public velmar::brenik::BrenikEditorEngine {
public:
    // Engine parameters: 0 pattern, 1 variation, 2-5 the step range and ratio; macro 1
    // writes parameter kVariationMacroTarget so as not to move the variation itself.
    static constexpr int kParameters = 64;
    static constexpr int kVariationMacroTarget = 40;

    struct Step {
        Samples samples;
        float rate = 44100;
        double duration = 1;
    };

    FakeBrenik() : KernelTestGenerator(kParameters) {}

    // A step of `frames` samples of a sine at full scale (null samples: no data yet).
    static Samples sine(int frames, double amplitude = 0.9) {
        auto data = std::make_shared<std::vector<int32_t>>(size_t(frames));
        for (int i = 0; i < frames; ++i)
            (*data)[size_t(i)] = int32_t(amplitude * 2147483647.0 * std::sin(2 * M_PI * i / 64.0));
        return data;
    }

    int getNumOfValidOscs() override { return valid; }
    int getNumSteps(int osc) override { return osc >= 0 && osc < 4 ? int(sequences[size_t(osc)].size()) : 0; }
    Samples getStepSamplePtr(int step, float& rate, int osc) override {
        const Step* s = stepOf(step, osc);
        rate = s ? s->rate : 0.0f;
        return s ? s->samples : nullptr;
    }
    double getStepDuration(int step, int osc) override {
        const Step* s = stepOf(step, osc);
        return s ? s->duration : 0.0;
    }
    void getCurrentStepArray(std::vector<int>& out, int, int osc) override {
        out = osc >= 0 && osc < 4 ? sounding[size_t(osc)] : std::vector<int>{};
    }
    float getParameter(int index) override { return KernelTestGenerator::getParameter(index); }
    // A new pattern is a new performance, which the processor reports.
    void setParameter(int index, float value) override {
        const bool newPattern = index == 0 && value != KernelTestGenerator::getParameter(0);
        KernelTestGenerator::setParameter(index, value);
        if (newPattern)
            fnd::NotificationCenter::defaultCenter().post("BrenikHostEventPerformanceDidChange");
    }
    std::string getParameterDisplay(int index) override {
        if (index == 0)
            return "Pattern " + std::to_string(scaleNormalizedParameterValue(getParameter(0), 0));
        return "V" + std::to_string(index) + ":" + std::to_string(int(getParameter(index) * 100 + 0.5f));
    }
    bool getParameterDescription(int index, velmar::pelk::ParameterDescription* d) override {
        if (!d)
            return false;
        *d = {};
        d->maximum = index == 0 ? float(patterns - 1) : index == 1 ? 3.0f : index <= 5 ? 15.0f : 127.0f;
        return true;
    }
    int scaleNormalizedParameterValue(float x, int index) override {
        velmar::pelk::ParameterDescription d;
        getParameterDescription(index, &d);
        return CParameter::Quantize(x, int(d.maximum) + 1, 0);
    }
    float normalizeParameterValue(int value, int index) override {
        velmar::pelk::ParameterDescription d;
        getParameterDescription(index, &d);
        return (float(value) + 0.5f) / (d.maximum + 1);
    }
    velmar::pelk::SampleLibrary* getSampleLibrary() override { return &list; }
    BrenikCore* getCore() override { return core; }
    void getCurrentPerformance(int& bank, int& index) override {
        bank = currentBank;
        index = currentIndex;
    }
    void selectPerformance(int bank, int index) override { selections.push_back({bank, index}); }

    int valid = 4;
    int patterns = 64;
    std::array<std::vector<Step>, 4> sequences;
    std::array<std::vector<int>, 4> sounding;
    PatternList list;
    int currentBank = 0, currentIndex = 0;
    BrenikCore* core = nullptr; // not owned
    std::vector<std::pair<int, int>> selections;

private:
    const Step* stepOf(int step, int osc) const {
        if (osc < 0 || osc >= 4 || step < 0 || size_t(step) >= sequences[size_t(osc)].size())
            return nullptr;
        return &sequences[size_t(osc)][size_t(step)];
    }
};

// The page's macro parameters: 0 pattern and 2-13 engine parameters of the same number,
// 1 the variation's record, 15-18 engine parameters 2-5, the others engine parameters
// 20 on; resolutions as the page needs (toggles two steps, the variation four).
inline std::shared_ptr<velmar::pelk::ExtensionDescriptor> makeDescriptor(FakeBrenik** made = nullptr) {
    kernel_test::InstrumentSetup spec;
    spec.name = "Brenik";
    for (int i = 0; i < 23; ++i) {
        float steps = 128;
        if (i == 3 || i == 14 || i == 22)
            steps = 2;
        if (i == 0)
            steps = 64;
        if (i == 5)
            steps = 21;
        spec.parameters.push_back({"Macro " + std::to_string(i), 0.0f, 1.0f, steps});
    }
    auto descriptor = kernel_test::makeDescriptor(spec);
    descriptor->createGenerator = [made] {
        auto engine = std::make_unique<FakeBrenik>();
        if (made)
            *made = engine.get();
        return engine;
    };
    descriptor->afterWrappingEngine = [spec](velmar::pelk::ExtensionDescriptor::Processor& processor) {
        std::vector<std::vector<uint8_t>> controls;
        for (int i = 0; i < 23; ++i) {
            int target = i >= 20 ? i + 20 : i;
            if (i == 1)
                target = FakeBrenik::kVariationMacroTarget;
            if (i >= 15 && i <= 18)
                target = i - 13;
            controls.push_back(kernel_test::describedControl(target, spec.parameters[size_t(i)]));
        }
        const std::vector<float> values(23, 0.0f);
        const auto chunk = plugin_test::macroChunk(0x500, controls, plugin_test::programChunk(23, {}), values,
                                                   "Init Program");
        ASSERT_TRUE(processor.getController()->loadMacroChunk(chunk.data(), chunk.size(), true));
    };
    return descriptor;
}

} // namespace brenik_test
