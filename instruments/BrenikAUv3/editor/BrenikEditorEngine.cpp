/*
 * Adapts the processor to the interface the editor calls. brenikEditorEngine picks the
 * implementation by the generator's dynamic type, and the WrapperEngine it makes forwards to the
 * wrapper it refers to. The oscillator count and the current performance come from the published
 * snapshot once its generation is above 0; before that the wrapper or its core answers directly.
 */
#include "BrenikEditorEngine.h"

#include <algorithm>

#include "SorvikBrenikWrapper.h"

namespace velmar::brenik {

namespace {

// The editor's view of the Brenik processor: what the render thread changes comes from the
// snapshot the processor publishes (once it has rendered), the step waves from its
// main-thread copies, a chosen performance through its hand-over to the render thread.
class WrapperEngine : public BrenikEditorEngine {
public:
    explicit WrapperEngine(SorvikBrenikWrapper& wrapper) : w_(wrapper) {}

    int getNumOfValidOscs() override {
        const BrenikEditorSnapshot& s = w_.editorSnapshot();
        // The acquire load keeps the relaxed load below from moving ahead of it, so a generation
        // above 0 is not paired with a count read earlier.
        if (s.generation.load(std::memory_order_acquire) > 0)
            return s.validOscillators.load(std::memory_order_relaxed);
        return w_.getNumOfValidOscs();
    }
    int getNumSteps(int osc) override { return w_.getNumSteps(osc); }
    Samples getStepSamplePtr(int step, float& rate, int osc) override { return w_.getStepSamplePtr(step, rate, osc); }
    double getStepDuration(int step, int osc) override { return double(w_.getStepDuration(step, osc)); }
    void getCurrentStepArray(std::vector<int>& out, int ignored, int osc) override {
        w_.getCurrentStepArray(out, ignored, osc);
    }
    float getParameter(int index) override { return w_.getParameter(index); }
    std::string getParameterDisplay(int index) override { return w_.getParameterDisplay(index); }
    bool getParameterDescription(int index, velmar::pelk::ParameterDescription* description) override {
        return w_.getParameterDescription(index, description);
    }
    int scaleNormalizedParameterValue(float x, int index) override { return w_.scaleNormalizedParameterValue(x, index); }
    float normalizeParameterValue(int value, int index) override { return w_.normalizeParameterValue(value, index); }
    velmar::pelk::SampleLibrary* getSampleLibrary() override { return w_.getSampleLibrary(); }
    BrenikCore* getCore() override { return w_.core(); }
    void getCurrentPerformance(int& bank, int& index) override {
        const BrenikEditorSnapshot& s = w_.editorSnapshot();
        if (s.generation.load(std::memory_order_acquire) > 0) {
            bank = s.bank.load(std::memory_order_relaxed);
            index = s.program.load(std::memory_order_relaxed);
            return;
        }
        // Until the first snapshot the core answers; without a core both outputs become -1, so
        // they are set on every path.
        BrenikCore* core = w_.core();
        bank = core ? core->GetBankIndex() : -1;
        index = core ? core->GetProgramIndex() : -1;
    }
    void selectPerformance(int bank, int index) override { w_.selectPerformance(bank, index); }
    void waitForWaves() override { w_.waitForWaves(); }

private:
    // Held by reference, not owned: the processor must outlive the WrapperEngine made for it.
    SorvikBrenikWrapper& w_;
};

} // namespace

// The first branch uses the aliasing constructor with an empty owner: the pointer is non-null but
// its use count is 0, so dropping it deletes nothing and a weak_ptr taken from it counts as
// expired.
std::shared_ptr<BrenikEditorEngine> brenikEditorEngine(velmar::pelk::Generator<float>* generator) {
    // A processor that answers the editor itself (the tests' stand-in) shares no ownership.
    if (auto* engine = dynamic_cast<BrenikEditorEngine*>(generator))
        return std::shared_ptr<BrenikEditorEngine>(std::shared_ptr<void>(), engine);
    if (auto* wrapper = dynamic_cast<SorvikBrenikWrapper*>(generator))
        return std::make_shared<WrapperEngine>(*wrapper);
    // A null generator ends here too, since dynamic_cast of a null pointer gives null.
    return nullptr;
}

} // namespace velmar::brenik
