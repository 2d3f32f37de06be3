#pragma once

// The Pendro instrument's editor: one panel with two wide sliders, eight filmstrip knobs
// of four sizes, four rings that turn slowly behind four of the knobs (growing in once
// the panel is built, paused while the application is in the background), the program
// section, the scaled keyboard with its octave and scale buttons (no chord pad) and value
// tooltips. Every control's tag is the macro parameter it edits; the common editor core
// moves values both ways.

#include <array>
#include <cstdint>
#include <memory>
#include <vector>

#include "PendroSlider.h"
#include "PendroTooltipProvider.h"
#include "PendroUILayout.h"
#include "SVPendroImageDistributor.h"
#include "foundation/NotificationCenter.h"
#include "graphics/Layer.h"
#include "ui/EditorLayoutCheck.h"
#include "ui/SinglePageEditorController.h"

class PendroAUv3ViewController
    : public SinglePageEditorController<PendroUILayout, PendroImageLocator, PendroTooltipProvider,
                                        SVPendroImageDistributor>,
      public EditorLayoutAllowances {
public:
    // A knob of the panel: its macro parameter, filmstrip (see KnobImage) and frame.
    struct KnobRec {
        int tag = 0;
        int image = 0;
        cg::Rect frame;
    };
    enum KnobImage : int { kKnob = 0, kKnobMedium = 1, kKnobSmall = 2, kKnobTwist = 3 };

    // A ring: its picture, square frame, the knob it surrounds, its turn and grow-in.
    struct RingRec {
        const char* image = "";
        cg::Rect frame;
        int knob = 0;
        double period = 0; // seconds per turn
        double delay = 0;  // seconds before it grows in
    };

    static constexpr int kKnobFrames = 128;
    static constexpr int kRingCount = 4;
    static constexpr double kGrowInDuration = 1.0;
    static constexpr double kRingBasePeriod = 10.0;

    explicit PendroAUv3ViewController(const std::shared_ptr<au::AudioUnit>& audioUnit);
    ~PendroAUv3ViewController() override;

    // The knobs in the order they are made; the sliders (macro 1 above macro 0).
    static const std::vector<KnobRec>& knobRecords();
    static const char* knobImageName(int image);
    static cg::Rect sliderFrame(int tag) {
        return tag == 1 ? cg::Rect{30, 164, 170, 50} : cg::Rect{30, 230, 170, 50};
    }
    static const std::array<RingRec, kRingCount>& ringRecords();
    // Each ring turns around its knob and the knob's caption.
    std::vector<EditorLayoutCheck::Allowance> layoutAllowances() const override;

    static cg::Rect pageFrame() { return {0, 0, 768, 374}; }
    static cg::Rect keyboardFrame() { return {79, 383, 673, 85}; }
    static cg::Rect octaveDownFrame() { return {19, 418, 28, 29}; }
    static cg::Rect octaveUpFrame() { return {48, 418, 28, 29}; }
    static cg::Rect scaleButtonFrame() { return {19, 389, 58, 30}; }
    static cg::Rect progDecFrame() { return {141, 31, 28, 32}; }
    static cg::EdgeInsets progDecInsets() { return {4, 4, 4, 0}; }
    static cg::Rect progIncFrame() { return {170, 31, 28, 32}; }
    static cg::EdgeInsets progIncInsets() { return {4, 0, 4, 4}; }
    static cg::Rect progButtonFrame() { return {34, 28, 103, 37}; }
    static cg::Rect progDisplayFrame() { return {43, 29, 90, 34}; }

    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    void viewWillLayoutSubviews() override;

    // The panel has no chord mode.
    bool retrieveChordMode() override { return false; }

    const std::shared_ptr<ui::View>& editView() const { return editView_; }

    // Panel.
    void setupOutlets();
    void setupTooltipColor();
    void setupRings();
    void setupMacroControls();
    void setupKeyboard();
    void setupProgramSection();
    void updateBackgroundImages();
    void showPageLayout(PendroUILayout* layout);
    void releaseOutlets();

    // Rings.
    void startRotateAnimation(PendroUILayout* layout);
    void suspendRotateAnimation(PendroUILayout* layout);
    void suspendRotateAnimation();
    void resumeRotateAnimation();
    static void pauseLayer(ca::Layer& layer);
    static void resumeLayer(ca::Layer& layer);
    void appHasGoneInBackground() { suspendRotateAnimation(); }
    void appHasGoneForeground() { resumeRotateAnimation(); }
    // The angle ring i shows now, in radians (0 down to -2 pi over one turn); 0 when it
    // does not turn.
    double ringAngle(size_t ring) const;

protected:
    void updatePage() override;

private:

    std::shared_ptr<ui::View> editView_;
    // Each ring's local time when its current turn began.
    std::array<double, kRingCount> rotationBegins_{};
};
