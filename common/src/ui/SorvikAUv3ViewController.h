// The extension's principal view controller: the host instantiates it, asks it for
// the audio unit (it is the audio-unit factory) and embeds its view. The view is
// black; the editor container sits in a glue view scaled uniformly to the largest
// size that fits the host's view, centred on an integral origin.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "audiounit/ViewController.h"
#include "graphics/GradientLayer.h"
#include "ui/Image.h"
#include "ui/View.h"
#include "ui/ViewController.h"

class SorvikAUv3SynthViewController;

class SorvikAUv3ViewController : public ui::ViewController, public au::ViewController {
public:
    SorvikAUv3ViewController() = default;
    ~SorvikAUv3ViewController() override;

    // The factory; the host may call it on any thread. Null with the audio unit's
    // reason when its initialisation fails.
    std::shared_ptr<au::AudioUnit>
    createAudioUnitWithComponentDescription(const au::ComponentDescription& description,
                                            std::string* error) override;
    // Stores the audio unit; the editor is connected on the main queue once the view is loaded.
    void setAudioUnit(std::shared_ptr<au::AudioUnit> audioUnit) override;

    void viewDidLoad() override;
    void viewWillLayoutSubviews() override;

    void connectWithAudioUnit();
    void setupSubViewControllers();
    void layoutSubViewControllers();
    void setupBackgroundLayers();
    void layoutBackgroundLayers();
    void setupMainViewContoller();
    void layoutMainViewContoller();
    void setupDebugInfoViewContoller() {}
    void layoutDebugInfoViewContoller() {}

    const std::shared_ptr<ca::GradientLayer>& contentBackgroundLayer() const { return contentBackgroundLayer_; }
    void setContentBackgroundLayer(std::shared_ptr<ca::GradientLayer> layer) {
        contentBackgroundLayer_ = std::move(layer);
    }
    const std::shared_ptr<ui::View>& glueView() const { return glueView_; }
    void setGlueView(std::shared_ptr<ui::View> view) { glueView_ = std::move(view); }
    const std::shared_ptr<SorvikAUv3SynthViewController>& editorVc() const { return editorVc_; }
    void setEditorVc(std::shared_ptr<SorvikAUv3SynthViewController> editor) { editorVc_ = std::move(editor); }

    // Shows the view in a window of `size` points as a host would, runs the main
    // queue's pending work and draws it at one pixel per point. Null for an empty size.
    std::shared_ptr<ui::Image> drawEditor(cg::Size size);
    // The same into width * height premultiplied 0xAARRGGBB values, row by row.
    bool drawEditor(uint32_t width, uint32_t height, uint32_t* pixels);

private:
    std::shared_ptr<ca::GradientLayer> contentBackgroundLayer_;
    std::shared_ptr<ui::View> glueView_;
    std::shared_ptr<SorvikAUv3SynthViewController> editorVc_;
    // Lets a block queued by setAudioUnit see whether this controller still exists:
    // hosts may own it through a plain pointer, so there is no weak reference to it.
    std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};
