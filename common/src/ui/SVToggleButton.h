// A button that keeps an on/off state: a touch toggles it (or only switches it on), a
// momentary button turns off again when lifted. Its pictures are generated to fit its
// size unless the editor gives its own, and it may carry a caption.
#pragma once

#include <memory>

#include "ui/Control.h"
#include "ui/Image.h"
#include "ui/ImageView.h"
#include "ui/Label.h"

class SVToggleButton : public ui::Control {
public:
    SVToggleButton();
    explicit SVToggleButton(const cg::Rect& frame);
    // A button of zero size with the editor's two pictures.
    SVToggleButton(std::shared_ptr<ui::Image> offImage, std::shared_ptr<ui::Image> onImage);

    bool on() const { return on_; }
    bool buttonValue() const { return on_; }
    void setOn(bool on);
    bool momentary() const { return momentary_; }
    void setMomentary(bool momentary) { momentary_ = momentary; }
    bool ignoreButtonUp() const { return ignoreButtonUp_; }
    void setIgnoreButtonUp(bool ignore) { ignoreButtonUp_ = ignore; }
    bool defaultOnImage() const { return defaultOnImage_; }
    bool defaultOffImage() const { return defaultOffImage_; }
    std::shared_ptr<ui::Image> onImage() const { return imageView_->highlightedImage(); }
    void setOnImage(std::shared_ptr<ui::Image> image);
    std::shared_ptr<ui::Image> offImage() const { return imageView_->image(); }
    void setOffImage(std::shared_ptr<ui::Image> image);
    const std::shared_ptr<ui::ImageView>& imageView() const { return imageView_; }
    // The caption, made on first use.
    const std::shared_ptr<ui::Label>& label();
    const std::shared_ptr<ui::Label>& textLabel() const { return textLabel_; }
    cg::EdgeInsets imageEdgeInsets() const { return imageEdgeInsets_; }
    void setImageEdgeInsets(const cg::EdgeInsets& insets);

    void rebuildDefaultImages();
    void prepareLabel();
    // The generated picture; null for an empty size.
    static std::shared_ptr<ui::Image> createButtonImage(cg::Size size, bool isOn);

    void setEnabled(bool enabled) override;
    void setFrame(const cg::Rect& frame) override;
    void touchesBegan(const ui::TouchSet& touches, const ui::Event* event) override;
    void touchesEnded(const ui::TouchSet& touches, const ui::Event* event) override;
    void touchesCancelled(const ui::TouchSet& touches, const ui::Event* event) override;

private:
    void setUp_();
    cg::Rect imageRect_() const;
    // Lays the picture and caption out again; rebuilds generated pictures on a new size.
    void relayout_(const cg::Rect& oldImageRect);

    bool on_ = false;
    bool momentary_ = false;
    bool ignoreButtonUp_ = false;
    bool defaultOnImage_ = true;
    bool defaultOffImage_ = true;
    std::shared_ptr<ui::ImageView> imageView_ = std::make_shared<ui::ImageView>();
    std::shared_ptr<ui::Label> textLabel_;
    cg::EdgeInsets imageEdgeInsets_;
};
