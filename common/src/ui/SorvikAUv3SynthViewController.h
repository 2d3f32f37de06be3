// The editor container: creates the instrument's editor (through the extension's
// descriptor), gives editors the kernel, the plug-in component and the processor,
// and carries the learn button that opens the control-change map panel. It is
// 802 x 468 points: the 768 x 468 editor and a 34-point strip on its left.
#pragma once

#include <memory>

#include "audiounit/AudioUnit.h"
#include "graphics/Geometry.h"
#include "plugin/SorvikAUv3DSPKernel.h"
#include "ui/Button.h"
#include "ui/ViewController.h"

class AUv3CCMapViewController;

class SorvikAUv3SynthViewController : public ui::ViewController {
public:
    static constexpr double kLearnButtonSide = 30.0;
    static constexpr double kCCListWidth = 320.0;

    // The audio unit is held weakly: the principal view controller owns it.
    explicit SorvikAUv3SynthViewController(const std::shared_ptr<au::AudioUnit>& audioUnit);
    ~SorvikAUv3SynthViewController() override;

    void viewDidLoad() override;
    void viewWillLayoutSubviews() override;

    // Null once the audio unit is gone.
    SorvikAUv3DSPKernel* getKernel() const;
    SorvikAUv3DSPKernel::Component* getPlugin() const;
    SorvikAUv3DSPKernel::Processor* getProcessor() const;

    // The descriptor's editor for the audio unit; its factory returns a
    // ui::ViewController (as std::shared_ptr<void>). Null when there is none.
    std::shared_ptr<ui::ViewController> createEditor() const;
    void setupEditor();
    void disposeEditor();
    void layoutOutlets();

    static cg::Size editorViewSize() { return {768, 468}; }
    static cg::EdgeInsets editorViewInsets() { return {0, -34, 0, 0}; }
    static cg::EdgeInsets invertInsets(const cg::EdgeInsets& insets) {
        return {-insets.top, -insets.left, -insets.bottom, -insets.right};
    }
    cg::Size preferredContentSize() const override;

    void ccButtonPushed(ui::Control& sender);
    void updateCCButton();
    void createCCList();
    void disposeCCList();

    std::shared_ptr<au::AudioUnit> audioUnit() const { return audioUnit_.lock(); }
    const std::shared_ptr<ui::ViewController>& editor() const { return editor_; }
    const std::shared_ptr<ui::Button>& ccButton() const { return ccButton_; }
    const std::shared_ptr<AUv3CCMapViewController>& ccList() const { return ccList_; }
    bool showCCList() const { return showCCList_; }
    void setShowCCList(bool show) { showCCList_ = show; }

private:
    static void detach_(const std::shared_ptr<ui::ViewController>& child);

    bool showCCList_ = false;
    std::weak_ptr<au::AudioUnit> audioUnit_;
    std::shared_ptr<ui::ViewController> editor_;
    std::shared_ptr<ui::Button> ccButton_;
    std::shared_ptr<AUv3CCMapViewController> ccList_;
};
