// A diagnostic overlay for the audio-unit view: transparent and touch-transparent, it
// prints in small white text the view's size, the process's resident memory, the host
// and engine sample rates and the host tempo (refreshed every second while on screen),
// and the bundle's version and the audio unit's identity (filled when the view loads).
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "foundation/Timer.h"
#include "ui/Label.h"
#include "ui/ViewController.h"

class SorvikAUv3;

class SorvikAUv3DebugInfoViewController : public ui::ViewController {
public:
    SorvikAUv3DebugInfoViewController() = default;
    ~SorvikAUv3DebugInfoViewController() override;

    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    void viewWillDisappear(bool animated) override;
    void viewWillLayoutSubviews() override;

    void setupOutlets();
    void layoutOutlets();
    void updateViewSizeLabelText();
    void updateInfolabels();
    void updateAUParamInfoLabels();
    void startTimer();
    void stopTimer();
    void timerFired();

    std::string buildConfigurationString() const { return "(Release Build)"; }
    float sampleRateOnHost() const;
    float sampleRateOnDsp() const;
    float retrieveTempo() const;
    // Resident memory in units of 1,048,576 bytes; 0 when it cannot be read.
    virtual float realMemoryUsage() const;

    std::shared_ptr<SorvikAUv3> audioUnit() const { return audioUnit_.lock(); }
    void setAudioUnit(const std::shared_ptr<SorvikAUv3>& audioUnit) { audioUnit_ = audioUnit; }
    const std::vector<std::shared_ptr<ui::Label>>& infoLabels() const { return infoLabels_; }
    const std::vector<std::shared_ptr<ui::Label>>& auInfoLabels() const { return auInfoLabels_; }
    const std::shared_ptr<fnd::Timer>& timer() const { return timer_; }

    static constexpr size_t kInfoRows = 5;
    static constexpr size_t kAUInfoRows = 12;
    static constexpr double kRowHeight = 13;

private:
    std::weak_ptr<SorvikAUv3> audioUnit_;
    std::vector<std::shared_ptr<ui::Label>> infoLabels_;
    std::vector<std::shared_ptr<ui::Label>> auInfoLabels_;
    std::shared_ptr<fnd::Timer> timer_;
};
