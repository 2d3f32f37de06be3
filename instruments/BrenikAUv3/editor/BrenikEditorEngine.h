#pragma once

// What the Brenik editor reads of the instrument's processor and asks of it beside the
// macro layer: the engine parameters it shows (rhythm pattern, variation, step range and
// ratio), the wave-sequence steps of part 0 for the waveform strips, the steps sounding
// now, the rhythm-pattern list and the engine object for the sound selector. The editor
// calls it on the main thread only; whatever the render thread changes is answered from
// values the processor publishes for the editor, never from memory being written.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "plugin/Generator.h"
#include "plugin/ParameterDescription.h"
#include "plugin/SampleLibrary.h"

class BrenikCore;

namespace velmar::brenik {

class BrenikEditorEngine {
public:
    // A step's wave: its samples (full scale 2^31), immutable once published.
    using Samples = std::shared_ptr<const std::vector<int32_t>>;

    virtual ~BrenikEditorEngine() = default;

    // 1, 2 or 4 oscillators of the widest active part; 0 without one.
    virtual int getNumOfValidOscs() = 0;
    virtual int getNumSteps(int osc) = 0;
    // The step's samples (null when its wave has none yet) and their rate in `rate`.
    virtual Samples getStepSamplePtr(int step, float& rate, int osc) = 0;
    virtual double getStepDuration(int step, int osc) = 0;
    // The current step of each sounding voice of part 0 in oscillator slot `osc`.
    virtual void getCurrentStepArray(std::vector<int>& out, int ignored, int osc) = 0;

    // The processor's own parameters (not the macro layer's).
    virtual float getParameter(int index) = 0;
    virtual std::string getParameterDisplay(int index) = 0;
    virtual bool getParameterDescription(int index, velmar::pelk::ParameterDescription* description) = 0;
    virtual int scaleNormalizedParameterValue(float x, int index) = 0;
    virtual float normalizeParameterValue(int value, int index) = 0;

    // The rhythm-pattern list; null without one.
    virtual velmar::pelk::SampleLibrary* getSampleLibrary() = 0;
    // The engine object whose performance, patch and wave names the sound selector shows;
    // null without.
    virtual BrenikCore* getCore() = 0;
    // The performance that plays (bank, index), as last published.
    virtual void getCurrentPerformance(int& bank, int& index) = 0;
    // Asks for a performance to play; the render thread loads it.
    virtual void selectPerformance(int bank, int index) = 0;
    // Waits until the waves the performance asked for are loaded (drawing the editor).
    virtual void waitForWaves() {}
};

// The editor's view of `generator`: null when it is not the Brenik processor.
std::shared_ptr<BrenikEditorEngine> brenikEditorEngine(velmar::pelk::Generator<float>* generator);

} // namespace velmar::brenik
