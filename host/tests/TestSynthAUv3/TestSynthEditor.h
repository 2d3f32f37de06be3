#pragma once

// The TestSynth editor: a filmstrip knob for each of volume, attack, release and
// detune and a five-position switch for the octave, each with its name and value
// text. Controls set the audio unit's parameters through its tree, so the host
// records the changes; changes from anywhere else come back through the tree's
// observer and are shown on the main queue.

#include <array>
#include <atomic>
#include <memory>

#include "audiounit/AudioUnit.h"
#include "audiounit/Parameter.h"
#include "ui/Label.h"
#include "ui/SVRotaryKnob.h"
#include "ui/SVSwitch.h"
#include "ui/ViewController.h"

namespace testsynth {

class TestSynthEditor : public ui::ViewController {
public:
    static constexpr int kKnobs = 4;
    static constexpr int kParameters = 5;

    explicit TestSynthEditor(const std::shared_ptr<au::AudioUnit>& audioUnit);
    ~TestSynthEditor() override;

    void viewDidLoad() override;

    // Shows the audio unit's current values; a control under a finger keeps its own.
    void updateControls();
    void showValue(int parameter, float value);

    const std::shared_ptr<SVRotaryKnob>& knob(int parameter) const { return knobs_.at(size_t(parameter)); }
    const std::shared_ptr<SVSwitch>& octaveSwitch() const { return octave_; }
    const std::shared_ptr<ui::Label>& valueLabel(int parameter) const { return values_.at(size_t(parameter)); }

private:
    std::shared_ptr<au::Parameter> parameter_(int index) const;
    void controlChanged_(int index, float ratio);
    void addCaption_(const std::string& text, const cg::Rect& frame);

    std::weak_ptr<au::AudioUnit> audioUnit_;
    std::array<std::shared_ptr<SVRotaryKnob>, kKnobs> knobs_;
    std::shared_ptr<SVSwitch> octave_;
    std::array<std::shared_ptr<ui::Label>, kParameters> values_;
    au::AUParameterObserverToken token_ = 0;
    // Values reported by the tree's observer, for the main queue to show. At most one
    // refresh waits there, however many values change.
    struct Reported {
        std::array<std::atomic<float>, kParameters> values{};
        std::atomic<uint32_t> changed{0};
    };
    std::shared_ptr<Reported> reported_ = std::make_shared<Reported>();
};

} // namespace testsynth
