/*
 * Lays out one column per parameter and keeps the controls and the audio unit's parameter tree in
 * step in both directions. A moved control goes through controlChanged_, which scales its 0 to 1
 * position to the parameter's range and sets the parameter. A change seen by the tree's observer
 * is stored in the shared Reported block and reaches showValue through one task on the main queue.
 * The audio unit is held weakly, so each access looks it up again and does nothing once it is
 * gone.
 */
#include "TestSynthEditor.h"

#include "TestSynthGenerator.h"
#include "audiounit/ParameterTree.h"
#include "foundation/DispatchQueue.h"
#include "ui/Image.h"
#include "ui/UIFontSorvik.h"

namespace testsynth {

namespace {

constexpr double kKnobSide = 96.0;
constexpr double kColumnWidth = 140.0;
constexpr double kFirstColumn = 34.0;
constexpr double kKnobTop = 170.0;
// The order must follow TestSynthGenerator's Parameter enum, because a column's index is also its
// parameter address.
const char* const kCaptions[TestSynthEditor::kParameters] = {"VOLUME", "ATTACK", "RELEASE", "DETUNE", "OCTAVE"};

cg::Rect columnRect(int column, double top, double height) {
    return {kFirstColumn + kColumnWidth * column, top, kColumnWidth, height};
}

} // namespace

TestSynthEditor::TestSynthEditor(const std::shared_ptr<au::AudioUnit>& audioUnit) : audioUnit_(audioUnit) {}

// The unit can be destroyed before the editor, so the observer is removed only if the unit and its
// tree can still be reached.
TestSynthEditor::~TestSynthEditor() {
    if (const auto unit = audioUnit_.lock(); unit && unit->parameterTree())
        unit->parameterTree()->removeParameterObserver(token_);
}

void TestSynthEditor::viewDidLoad() {
    ui::ViewController::viewDidLoad();
    const auto& root = view();
    root->setBackgroundColor(ui::Color::colorWithWhite(0.14));

    auto title = std::make_shared<ui::Label>(cg::Rect(34, 40, 700, 40));
    title->setText("TestSynth");
    title->setFont(UIFontSorvik::defaultBoldFontOfSize(28));
    title->setTextColor(ui::Color::colorWithRed(1.0, 0.55, 0.1));
    title->setBackgroundColor(ui::Color::clearColor());
    root->addSubview(title);

    const auto strip = ui::Image::imageNamed("knob");
    for (int i = 0; i < kParameters; ++i) {
        addCaption_(kCaptions[i], columnRect(i, kKnobTop - 34, 24));
        values_[size_t(i)] = std::make_shared<ui::Label>(columnRect(i, kKnobTop + kKnobSide + 10, 24));
        values_[size_t(i)]->setTextAlignment(ui::TextAlignment::Center);
        values_[size_t(i)]->setFont(UIFontSorvik::defaultFontOfSize(14));
        values_[size_t(i)]->setTextColor(ui::Color::whiteColor());
        values_[size_t(i)]->setBackgroundColor(ui::Color::clearColor());
        root->addSubview(values_[size_t(i)]);
    }
    // Only the first four columns get knobs; the fifth index belongs to the switch, so knobs_ must
    // not be indexed with it.
    for (int i = 0; i < kKnobs; ++i) {
        const cg::Rect column = columnRect(i, kKnobTop, kKnobSide);
        auto knob = std::make_shared<SVRotaryKnob>(
            cg::Rect(column.midX() - kKnobSide / 2, kKnobTop, kKnobSide, kKnobSide));
        knob->setImages(strip);
        knob->addTarget([this, i](ui::Control& sender) {
            controlChanged_(i, static_cast<SVRotaryKnob&>(sender).floatValue());
        }, ui::ControlEvents::ValueChanged);
        root->addSubview(knob);
        knobs_[size_t(i)] = std::move(knob);
    }
    // The octave is column 4, which starts at 34 + 4 * 140 = 594; the switch is inset by 10 on
    // both sides and centred on the knobs' row.
    const cg::Rect column = columnRect(TestSynthGenerator::kOctave, kKnobTop, kKnobSide);
    octave_ = std::make_shared<SVSwitch>(cg::Rect(column.minX() + 10, column.midY() - 16, column.width() - 20, 32));
    octave_->setNumberOfState(TestSynthGenerator::kOctaveSteps);
    octave_->addTarget([this](ui::Control& sender) {
        controlChanged_(TestSynthGenerator::kOctave, static_cast<SVSwitch&>(sender).value());
    }, ui::ControlEvents::ValueChanged);
    root->addSubview(octave_);

    if (const auto unit = audioUnit_.lock(); unit && unit->parameterTree()) {
        // The observer may be called on any thread; the controls change on the main queue.
        const std::weak_ptr<ui::ViewController> weakSelf = weak_from_this();
        // The callback holds the editor weakly but shares ownership of the reported values, so a
        // late call still has valid storage to write to.
        token_ = unit->parameterTree()->tokenByAddingParameterObserver(
            [weakSelf, reported = reported_](au::AUParameterAddress address, au::AUValue value) {
                // This bound protects both the array index and the shift below.
                if (address >= au::AUParameterAddress(kParameters))
                    return;
                reported->values[size_t(address)].store(value);
                // The value is stored before its bit is set, so whoever sees the bit finds the
                // value. A mask that was already non-zero means a refresh is waiting: volume then
                // octave gives 1, then 17, and only the first queues a task.
                if (reported->changed.fetch_or(1u << address) != 0)
                    return;
                fnd::DispatchQueue::main().async([weakSelf, reported] {
                    // The mask is cleared before the values are read, so a change arriving during
                    // the refresh queues another one and is not lost.
                    const uint32_t changed = reported->changed.exchange(0);
                    const auto self = weakSelf.lock();
                    if (!self)
                        return;
                    for (int i = 0; i < kParameters; ++i)
                        if (changed & (1u << i))
                            static_cast<TestSynthEditor&>(*self).showValue(i, reported->values[size_t(i)].load());
                });
            });
    }
    // This comes last because showValue dereferences the knobs, switch and labels created above.
    updateControls();
}

void TestSynthEditor::addCaption_(const std::string& text, const cg::Rect& frame) {
    auto caption = std::make_shared<ui::Label>(frame);
    caption->setText(text);
    caption->setTextAlignment(ui::TextAlignment::Center);
    caption->setFont(UIFontSorvik::defaultBoldFontOfSize(13));
    caption->setTextColor(ui::Color::lightGrayColor());
    caption->setBackgroundColor(ui::Color::clearColor());
    view()->addSubview(caption);
}

// Returns null when the unit is gone, has no tree or the tree gives no parameter; callers test for
// that.
std::shared_ptr<au::Parameter> TestSynthEditor::parameter_(int index) const {
    const auto unit = audioUnit_.lock();
    const auto tree = unit ? unit->parameterTree() : nullptr;
    return tree ? tree->parameterWithAddress(au::AUParameterAddress(index)) : nullptr;
}

void TestSynthEditor::controlChanged_(int index, float ratio) {
    if (const auto parameter = parameter_(index)) {
        // With a range of 0 to 10, a ratio of 0.25 sets 2.5; showValue does the inverse.
        const float value = parameter->minValue() + ratio * (parameter->maxValue() - parameter->minValue());
        parameter->setValue(value);
        values_[size_t(index)]->setText(parameter->stringFromValue(&value));
    }
}

void TestSynthEditor::updateControls() {
    for (int i = 0; i < kParameters; ++i)
        if (const auto parameter = parameter_(i))
            showValue(i, parameter->value());
}

void TestSynthEditor::showValue(int index, float value) {
    const auto parameter = parameter_(index);
    if (!isViewLoaded() || !parameter)
        return;
    const float range = parameter->maxValue() - parameter->minValue();
    // A parameter whose minimum equals its maximum shows as 0 instead of dividing by zero.
    const float ratio = range > 0 ? (value - parameter->minValue()) / range : 0.0f;
    if (index < kKnobs) {
        // A knob being dragged is not moved, but its text below is still updated.
        if (!knobs_[size_t(index)]->isTracking())
            knobs_[size_t(index)]->setFloatValue(ratio);
    } else if (!octave_->isTracking()) {
        octave_->setValue(ratio);
    }
    values_[size_t(index)]->setText(parameter->stringFromValue(&value));
}

} // namespace testsynth
