/*
 * Fills two stacks of small labels over the view: five live rows from the top and twelve identity
 * rows from the bottom. Loading the view creates the labels and writes the identity rows; each
 * layout pass places both stacks and rewrites the size row; a repeating timer, running from
 * appearance to disappearance, refreshes the other four live rows. The audio unit is held weakly
 * and locked for each reading, so rates and tempo read 0 once it is gone.
 */
#include "ui/SorvikAUv3DebugInfoViewController.h"

#include <charconv>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <optional>
#include <unistd.h>

#include "audiounit/ComponentDescription.h"
#include "foundation/Bundle.h"
#include "foundation/RunLoop.h"
#include "plugin/SorvikAUv3.h"
#include "ui/Font.h"

namespace {

// The platform's text for a missing object.
constexpr const char* kNull = "(null)";

// A number as the platform's number objects print it: "320", "320.5".
std::string numberText(double value) {
    char buffer[64];
    // to_chars writes the shortest text that reads back as the same double and adds no terminating
    // zero, so the string is built from the end pointer.
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
    return std::string(buffer, result.ptr);
}

std::string valueText(const fnd::Value& value) {
    if (value.isString())
        return value.asString();
    if (value.isBool())
        return value.asBool() ? "1" : "0";
    if (value.isInt())
        return std::to_string(value.asInt());
    if (value.isNumber())
        return numberText(value.asDouble());
    if (value.isNull())
        return kNull;
    return value.toJson().dump();
}

template <typename... Args> std::string format(const char* pattern, Args... args) {
    char buffer[256];
    // Longer text is cut to 255 characters. Each argument must match its conversion in the
    // pattern, so strings are passed as C strings.
    std::snprintf(buffer, sizeof buffer, pattern, args...);
    return buffer;
}

std::shared_ptr<ui::Label> makeDebugLabel() {
    auto label = std::make_shared<ui::Label>();
    label->setUserInteractionEnabled(false);
    label->setTextColor(ui::Color::whiteColor());
    label->setFont(ui::Font::systemFontOfSize(11));
    label->setAdjustsFontSizeToFitWidth(true);
    label->setTextAlignment(ui::TextAlignment::Right);
    label->setAlpha(1);
    label->setOpaque(false);
    label->setBackgroundColor(std::nullopt);
    label->setClipsToBounds(false);
    return label;
}

} // namespace

SorvikAUv3DebugInfoViewController::~SorvikAUv3DebugInfoViewController() {
    // The timer's callback holds a bare this, so the timer must not outlive the controller.
    stopTimer();
}

void SorvikAUv3DebugInfoViewController::viewDidLoad() {
    ui::ViewController::viewDidLoad();
    setupOutlets();
}

void SorvikAUv3DebugInfoViewController::viewWillAppear(bool animated) {
    ui::ViewController::viewWillAppear(animated);
    startTimer();
}

void SorvikAUv3DebugInfoViewController::viewWillDisappear(bool animated) {
    ui::ViewController::viewWillDisappear(animated);
    stopTimer();
}

void SorvikAUv3DebugInfoViewController::viewWillLayoutSubviews() {
    ui::ViewController::viewWillLayoutSubviews();
    layoutOutlets();
    updateViewSizeLabelText();
}

void SorvikAUv3DebugInfoViewController::setupOutlets() {
    auto& root = *view();
    root.setUserInteractionEnabled(false);
    root.setOpaque(false);
    root.setBackgroundColor(std::nullopt);
    infoLabels_.clear();
    auInfoLabels_.clear();
    for (size_t i = 0; i < kInfoRows; ++i) {
        infoLabels_.push_back(makeDebugLabel());
        root.addSubview(infoLabels_.back());
    }
    for (size_t i = 0; i < kAUInfoRows; ++i) {
        auInfoLabels_.push_back(makeDebugLabel());
        root.addSubview(auInfoLabels_.back());
    }
    // Needs all twelve labels, so it runs after both loops. An audio unit set later does not show
    // until this is called again.
    updateAUParamInfoLabels();
}

void SorvikAUv3DebugInfoViewController::layoutOutlets() {
    if (!isViewLoaded())
        return;
    // In a view 300 high the inset runs from y 5 to 295, and the top rows start at 5, 18, 31, 44
    // and 57.
    const cg::Rect inset = view()->bounds().insetBy(5, 5);
    for (size_t i = 0; i < infoLabels_.size(); ++i)
        infoLabels_[i]->setFrame(
            cg::Rect(inset.minX(), inset.minY() + kRowHeight * double(i), inset.width(), kRowHeight));
    // Row 0 is the lowest here and higher indices climb: at height 300, row 0 starts at y 282 and
    // row 11 at 139. The stacks stay apart from a height of 231, which is 17 rows of 13 plus both
    // insets.
    for (size_t i = 0; i < auInfoLabels_.size(); ++i)
        auInfoLabels_[i]->setFrame(cg::Rect(inset.minX(), inset.maxY() - kRowHeight - kRowHeight * double(i),
                                            inset.width(), kRowHeight));
}

void SorvikAUv3DebugInfoViewController::updateViewSizeLabelText() {
    if (infoLabels_.size() < kInfoRows)
        return;
    const cg::Rect bounds = view()->bounds();
    infoLabels_[0]->setText("View size: (" + numberText(bounds.width()) + ", " + numberText(bounds.height()) +
                            ")");
}

void SorvikAUv3DebugInfoViewController::updateInfolabels() {
    if (infoLabels_.size() < kInfoRows)
        return;
    // Rows 1 to 4 stay blank until the timer first fires, since startTimer does not fill them
    // itself.
    infoLabels_[1]->setText(
        format("Memory: %3.2f MB %s", double(realMemoryUsage()), buildConfigurationString().c_str()));
    infoLabels_[2]->setText(format("[Host] Sample rate: %6.1f Hz", double(sampleRateOnHost())));
    infoLabels_[3]->setText(format("[DSP] Sample rate: %6.1f Hz", double(sampleRateOnDsp())));
    infoLabels_[4]->setText(format("Tempo: %3.1f", double(retrieveTempo())));
}

void SorvikAUv3DebugInfoViewController::updateAUParamInfoLabels() {
    if (auInfoLabels_.size() < kAUInfoRows)
        return;
    const auto& bundle = fnd::Bundle::main();
    const char* bundleKeys[] = {"CFBundleVersion", "CFBundleShortVersionString", "CFBundleIdentifier"};
    for (size_t i = 0; i < 3; ++i)
        auInfoLabels_[i]->setText(std::string(bundleKeys[i]) + " = " +
                                  valueText(bundle.objectForInfoDictionaryKey(bundleKeys[i])));
    // The stack is built upwards, so row 11 reads as its heading and this empty row parts the
    // unit's data from the bundle's below.
    auInfoLabels_[3]->setText("");

    const auto unit = audioUnit_.lock();
    // Without an audio unit, rows 4 to 6 keep the text they had, while rows 7 to 10 print
    // "(null)".
    if (unit) {
        const auto& description = unit->componentDescription();
        auInfoLabels_[4]->setText("componentDescription.componentManufacturer = '" +
                                  au::fourCharString(description.componentManufacturer) + "'");
        auInfoLabels_[5]->setText("componentDescription.componentSubType = '" +
                                  au::fourCharString(description.componentSubType) + "'");
        auInfoLabels_[6]->setText("componentDescription.componentType = '" +
                                  au::fourCharString(description.componentType) + "'");
    }

    auto property = [](const char* key, const std::optional<std::string>& value) {
        return std::string(key) + " = \"" + value.value_or(kNull) + "\"";
    };
    auInfoLabels_[7]->setText(property("componentName", unit ? unit->componentName() : std::nullopt));
    auInfoLabels_[8]->setText(
        property("audioUnitShortName", unit ? unit->audioUnitShortName() : std::nullopt));
    auInfoLabels_[9]->setText(property("audioUnitName", unit ? unit->audioUnitName() : std::nullopt));
    auInfoLabels_[10]->setText(property("manufacturerName", unit ? unit->manufacturerName() : std::nullopt));
    auInfoLabels_[11]->setText("[AUAudioUnit]");
}

void SorvikAUv3DebugInfoViewController::startTimer() {
    // A second start without a stop would otherwise leave two timers running.
    stopTimer();
    timer_ = fnd::RunLoop::main().scheduleTimer(1.0, true, [this](fnd::Timer&) { timerFired(); });
}

void SorvikAUv3DebugInfoViewController::stopTimer() {
    // Invalidated first, because dropping this pointer alone need not end a timer that the run
    // loop also holds. With no timer the call does nothing.
    if (timer_ && timer_->isValid())
        timer_->invalidate();
    timer_.reset();
}

void SorvikAUv3DebugInfoViewController::timerFired() {
    updateInfolabels();
}

float SorvikAUv3DebugInfoViewController::sampleRateOnHost() const {
    const auto unit = audioUnit_.lock();
    // The locked pointer keeps the audio unit alive while its kernel is read.
    const SorvikAUv3DSPKernel* kernel = unit ? unit->getKernel() : nullptr;
    return kernel ? kernel->hostSampleRate() : 0.0f;
}

float SorvikAUv3DebugInfoViewController::sampleRateOnDsp() const {
    // Every engine runs at the processor's fixed rate; the kernel converts to the host's.
    const auto unit = audioUnit_.lock();
    // The rate is a constant of the processor; the kernel is fetched only to report 0 when there
    // is none.
    const SorvikAUv3DSPKernel* kernel = unit ? unit->getKernel() : nullptr;
    return kernel ? SorvikAUv3DSPKernel::Processor::kSampleRate : 0.0f;
}

float SorvikAUv3DebugInfoViewController::retrieveTempo() const {
    const auto unit = audioUnit_.lock();
    const SorvikAUv3DSPKernel* kernel = unit ? unit->getKernel() : nullptr;
    return kernel ? kernel->getTempo() : 0.0f;
}

float SorvikAUv3DebugInfoViewController::realMemoryUsage() const {
    // The second field of statm is the resident set in pages.
    std::ifstream statm("/proc/self/statm");
    unsigned long long size = 0, resident = 0;
    if (!(statm >> size >> resident))
        return 0.0f;
    const long pageSize = sysconf(_SC_PAGESIZE);
    if (pageSize <= 0)
        return 0.0f;
    // 25600 resident pages of 4096 bytes make 104857600 bytes, returned as 100. Multiplying as
    // doubles avoids integer overflow.
    return float(double(resident) * double(pageSize) / 1048576.0);
}
